// The channels' places on the channel DSPs, from their stereo switches, on simulated DSPs: what the
// master image (stereo bits, physical indexes) and the channel DSPs' input maps hold afterwards,
// and that an unchanged layout writes nothing.
#include "Mixcore/Link/DM_MonoStereoApply.h"

#include "Mixcore/Link/CME_ImagePositions.h"
#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Link/Kt_InformImages.h"

#include <memory>
#include <string>
#include <vector>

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

namespace
{
// Writes the name of the property it sits on into a journal each time it runs.
template <class T> class Kt_RerunRecorder final : public DM_ValueChangedBehavior<T>
{
public:
    Kt_RerunRecorder(std::vector<std::string>& ioJournal, std::string inName)
        : mJournal(ioJournal), mName(std::move(inName))
    {
    }
    void OnValueChanged(DM_Property<T>*, const T*) override { mJournal.push_back(mName); }

private:
    std::vector<std::string>& mJournal;
    std::string mName;
};

class MonoStereoReruns : public MonoStereoApply
{
protected:
    template <class T> void Record(DM_Property<T>& ioProperty, const std::string& inName)
    {
        ioProperty.AddOnlineValueChangedBehavior(new Kt_RerunRecorder<T>(mJournal, inName));
    }
    // One property of each section the move re-runs, on channel inStrip.
    void RecordSections(int32_t inStrip)
    {
        DM_MicLineInputStrip& strip = mConsole->mStrips.mMicLineStrips[inStrip];
        const std::string name = std::to_string(inStrip);
        Record<bool>(strip.mHPF.mIsIn, "HPF " + name);
        Record<int32_t>(strip.mEQBands[5].mGain, "EQ " + name);
        Record<bool>(strip.mExpGate.mIsIn, "gate " + name);
        Record<DM_ExternalSource>(strip.mCompLim.mSidechain.mKeySource, "key source " + name);
    }
    std::vector<std::string> mJournal;
};
} // namespace

// The channels a change moves have their sections' behaviours run again, so that their
// coefficients land in their new DSP channels: every moved channel's high-pass filter, then every
// EQ, then the dynamics with their side chains. A channel that stays, or that is left without a
// DSP channel, runs none; the rack slots' side-chain sources follow every layout.
TEST_F(MonoStereoReruns, TheMovedChannelsSectionsRunAgainSectionBySection)
{
    ApplyMonoStereo(*mConsole, 16);
    RecordSections(0);
    RecordSections(1);
    RecordSections(2);
    RecordSections(15);
    Record<DM_ExternalSource>(mConsole->mRackSlots[99].mExternalSource, "rack slot 100");
    SetStereo({1}); // channel 0 stays, 1 takes 1 and 2, 2 moves to 3, ..., 15 loses its channel
    ApplyMonoStereo(*mConsole, 16);
    EXPECT_EQ((std::vector<std::string>{"HPF 1", "HPF 2", "EQ 1", "EQ 2", "key source 1", "gate 1",
                                        "key source 2", "gate 2", "rack slot 100"}),
              mJournal)
        << "the compressor's key source before the gate";
}

// A configured channel's stereo switch asks the tick for a new layout; a channel beyond the
// configuration does not.
TEST_F(MonoStereoApply, AStereoSwitchOfAConfiguredChannelAsksForANewLayout)
{
    WatchStereoSwitches(*mConsole, 8);
    gMonoStereoDirty = false;
    SetStereo({8});
    EXPECT_FALSE(gMonoStereoDirty.load());
    SetStereo({7});
    EXPECT_TRUE(gMonoStereoDirty.load());
    gMonoStereoDirty = false;
}
