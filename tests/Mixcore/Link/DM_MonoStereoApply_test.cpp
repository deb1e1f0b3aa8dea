// The channels' places on the channel DSPs, from their stereo switches, on simulated DSPs: what the
// master image (stereo bits, physical indexes) and the channel DSPs' input maps hold afterwards,
// and that an unchanged layout writes nothing.
#include "Mixcore/Link/DM_MonoStereoApply.h"

#include "Mixcore/Link/CME_ImagePositions.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Link/Kt_InformImages.h"

#include <memory>

namespace
{
class MonoStereoApply : public Kt::InformImages
{
protected:
    void SetUp() override
    {
        Kt::InformImages::SetUp();
        mConsole = std::make_unique<DM_SharedConsole>(nullptr);
        MarkChannelsUnmapped(16);
    }
    void TearDown() override
    {
        mConsole.reset();
        Kt::InformImages::TearDown();
    }
    void SetStereo(std::initializer_list<int32_t> inStrips, bool inStereo = true)
    {
        for (int32_t strip : inStrips)
            mConsole->GetStrip(DM_StripType(eStripType_Input_MicLine, strip))
                ->mIsStereo.SetValue(inStereo);
    }
    // Each strip's physical index and the input map of each DSP channel, as the DSPs hold them.
    static int32_t IndexOnDSP(int32_t inStrip)
    {
        const uint32_t word = CME_ImageTypes::ReadImageFieldFromDSP(
            CME_PhysicalIndexAddress(CME_ChannelBlockBase(inStrip)), 24, true);
        return int32_t(word);
    }
    static uint32_t MapOnDSP(int32_t inChannel)
    {
        return DSPWord(eCME_Image_Channel + uint32_t(inChannel / 8), uint32_t(inChannel % 8));
    }

    std::unique_ptr<DM_SharedConsole> mConsole;
};
} // namespace

TEST_F(MonoStereoApply, AStereoStripThatDoesNotFitMovesToTheNextDSPAndAMonoStripFillsTheHole)
{
    SetStereo({7});
    ApplyMonoStereo(*mConsole, 16);
    for (int32_t strip = 0; strip < 7; ++strip)
    {
        EXPECT_EQ(strip, IndexOnDSP(strip));
        EXPECT_EQ(uint32_t(strip), MapOnDSP(strip));
    }
    EXPECT_EQ(8, IndexOnDSP(7));
    EXPECT_EQ(7u, MapOnDSP(8));
    EXPECT_EQ(7u, MapOnDSP(9));
    EXPECT_EQ(1u, DSPWord(kMaster, CME_ChannelBlockBase(7) / 24) & 1) << "its stereo bit";
    EXPECT_EQ(7, IndexOnDSP(8));
    EXPECT_EQ(8u, MapOnDSP(7));
    EXPECT_EQ(10, IndexOnDSP(9));
}

TEST_F(MonoStereoApply, AStripLeftWithoutAChannelReleasesItAndTheNewOwnerTakesItOver)
{
    SetStereo({0, 1, 2});
    ApplyMonoStereo(*mConsole, 8);
    const int32_t expected[] = {0, 2, 4, 6, 7};
    for (int32_t strip = 0; strip < 5; ++strip)
        EXPECT_EQ(expected[strip], IndexOnDSP(strip)) << strip;

    SetStereo({3});
    const std::vector<uint64_t> marks = Marks();
    ApplyMonoStereo(*mConsole, 8);
    EXPECT_EQ(6, IndexOnDSP(3));
    EXPECT_EQ(-1, IndexOnDSP(4));
    EXPECT_EQ(3u, MapOnDSP(6));
    EXPECT_EQ(3u, MapOnDSP(7));
    // Channel 7 goes back to "no strip" (strip 4 loses it) before strip 3 takes 6 and 7.
    const Writes writes = WritesSince(marks, eCME_Image_Channel);
    ASSERT_EQ(3u, writes.size());
    EXPECT_EQ(7, writes[0].first);
    EXPECT_EQ(6, writes[1].first);
    EXPECT_EQ(7, writes[2].first);
}

TEST_F(MonoStereoApply, AnUnchangedLayoutWritesNothing)
{
    SetStereo({1, 4});
    ApplyMonoStereo(*mConsole, 16);
    const std::vector<uint64_t> marks = Marks();
    ApplyMonoStereo(*mConsole, 16);
    EXPECT_TRUE(WritesSince(marks, kMaster).empty());
    EXPECT_TRUE(WritesSince(marks, eCME_Image_Channel).empty());
    EXPECT_TRUE(WritesSince(marks, eCME_Image_Channel + 1).empty());
}

TEST_F(MonoStereoApply, AnImpossibleLayoutInTheImagesIsReportedAndLaidOutAfresh)
{
    // Two strips claim DSP channel 3, a third one a channel beyond the eight configured.
    for (int32_t strip : {0, 1})
        CME_ImageTypes::WriteImageField(CME_PhysicalIndexAddress(CME_ChannelBlockBase(strip)), 24,
                                        true, 3);
    CME_ImageTypes::WriteImageField(CME_PhysicalIndexAddress(CME_ChannelBlockBase(2)), 24, true, 9);
    const KtLog::Mark log;
    ApplyMonoStereo(*mConsole, 8);
    EXPECT_EQ(1u, KtLog::Count(log.Since(), "mOldChanUsage[leftChan] == -1")) << log.Since();
    EXPECT_EQ(1u, KtLog::Count(log.Since(), "UInt32(leftChan) < mNumStrips")) << log.Since();
    for (int32_t strip = 0; strip < 8; ++strip)
        EXPECT_EQ(strip, IndexOnDSP(strip)) << strip;
}
