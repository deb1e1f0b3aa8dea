// Inform behaviours on simulated DSPs: the master image and the slave images the low-latency
// copies reach, each on a DSP of its own, with a property world to change values in. A change is
// checked as the image-write commands each DSP received for it.
#pragma once

#include "Mixcore/Link/CME_ImagePositions.h"
#include "Mixcore/Link/DM_LinkToMixEngine.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "tests/Mixcore/MixEngine/Kt_SimulatedDSPs.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Kt
{
class InformImages : public SimulatedDSPs
{
public:
    using Writes = std::vector<std::pair<int32_t, int32_t>>; // (word, count) per command

protected:
    static constexpr uint32_t kImageBits = 369144;
    static constexpr uint32_t kMaster = eCME_Image_MasterMain;
    // The DSP of each image the tests use.
    static constexpr std::pair<uint32_t, uint32_t> kImageNodes[] = {
        {eCME_Image_MasterMain, 1}, {eCME_Image_Channel, 2},      {eCME_Image_Channel + 1, 3},
        {eCME_Image_Output, 4},     {eCME_Image_EffectReturn, 5}, {eCME_Image_EffectReturn + 1, 6},
    };
    void SetUp() override
    {
        SimulatedDSPs::SetUp();
        for (const auto& [image, node] : kImageNodes)
            CME_ImageTypes::RegisterImage(CME_ImageAddress(image, 0), kImageBits, Attach(node), 0);
        gResyncWithMixEngine = false;
        gDelayCompDirty = false;
        gStripLatencyDirty = false;
    }
    void TearDown() override
    {
        gResyncWithMixEngine = false;
        SimulatedDSPs::TearDown();
    }

    static uint32_t NodeOf(uint32_t inImage)
    {
        for (const auto& [image, node] : kImageNodes)
            if (image == inImage)
                return node;
        ADD_FAILURE() << "no DSP for image " << inImage;
        return 0;
    }
    // The word as the DSP of the image holds it.
    static uint32_t DSPWord(uint32_t inImage, uint32_t inWord)
    {
        return State(NodeOf(inImage)).mImage[0][inWord];
    }
    // A mark per image, for WritesSince.
    static std::vector<uint64_t> Marks()
    {
        std::vector<uint64_t> marks;
        for (const auto& [image, node] : kImageNodes)
            marks.push_back(LogMark(node));
        return marks;
    }
    static Writes WritesSince(const std::vector<uint64_t>& inMarks, uint32_t inImage)
    {
        Writes writes;
        for (size_t i = 0; i < std::size(kImageNodes); ++i)
            if (kImageNodes[i].first == inImage)
                for (const auto& entry :
                     EventsSince(kImageNodes[i].second, inMarks[i], ePlt_DSPSimEvent_ImageWrite))
                    writes.emplace_back(entry.mArg[1], entry.mArg[2]);
        return writes;
    }
    // Images other than those named that received anything since the marks.
    static std::vector<uint32_t> OtherImagesWritten(const std::vector<uint64_t>& inMarks,
                                                    std::vector<uint32_t> inNamed)
    {
        std::vector<uint32_t> others;
        for (const auto& [image, node] : kImageNodes)
            if (std::find(inNamed.begin(), inNamed.end(), image) == inNamed.end() &&
                !WritesSince(inMarks, image).empty())
                others.push_back(image);
        return others;
    }

    // As the master program starts: no channel is on a DSP input yet (the first inChannels).
    static void MarkChannelsUnmapped(int32_t inChannels)
    {
        for (int32_t strip = 0; strip < inChannels; ++strip)
            CME_ImageTypes::WriteImageField(CME_PhysicalIndexAddress(CME_ChannelBlockBase(strip)),
                                            24, true, 0xFFFFFF);
    }

    Kt_PropertyWorld mWorld;
};
} // namespace Kt
