// Gains that the processing DSPs read from their own image: the master field and the copy of its
// word in the DSP the strip is mapped to (or every processing DSP, for VCAs and suspended
// smoothing), one packet each; the resync read-back; the refused copies.
#include "Mixcore/Link/DM_FXReturnInputs.h"
#include "Mixcore/Link/DM_FaderInforms.h"

#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Link/Kt_InformImages.h"

#include <string>

namespace
{
// These tests change a DM_Property that has an inform behaviour attached, then look at which
// simulated DSPs received a write. The behaviour writes the master image and, depending on its
// kind and on the strip's mapping, repeats the word at the same offset in other images. Marks()
// taken just before an action separates its writes from earlier ones, so marking, acting and
// comparing must keep that order. A strip needs its physical index stored before its fader can
// find the DSP for the copy. The resync flag and the configuration are globals, so the code that
// changes them also puts them back.
constexpr uint32_t kMasterImage = eCME_Image_MasterMain;
constexpr uint32_t kStripBase = 92640; // a strip's 960-bit block
// The block starts at word 92640 / 24 = 3860, which makes the fader word 3865; a copy has the same
// word number in its own image.
constexpr uint32_t kFaderWord = kStripBase / 24 + 5;
constexpr uint32_t kFader = CME_ImageAddress(kMasterImage, 24 * kFaderWord);

class FaderInforms : public Kt::InformImages
{
protected:
    // Stores the index in the 24-bit field at bit 888 of the block, word 3897 of the master image,
    // where the strip behaviour looks up the DSP for its copy; -1 leaves the strip unmapped.
    static void MapStrip(int32_t inPhysicalIndex)
    {
        CME_ImageTypes::WriteImageField(CME_ImageAddress(kMasterImage, kStripBase + 888), 24, true,
                                        static_cast<uint32_t>(inPhysicalIndex));
    }
};
} // namespace

TEST_F(FaderInforms, AStripFaderIsCopiedToTheDSPItsChannelIsMappedTo)
{
    struct Case
    {
        bool mIsEffectReturn;
        int32_t mPhysicalIndex;
        int32_t mCopyImage; // -1: no copy
    };
    // Indices 3 and 13 fall on two different channel DSPs, 5 and 17 on two different effect-return
    // DSPs. -1 is unmapped, and 96 and 32 are beyond what can be mapped, so in those cases the
    // master alone is written.
    const Case kCases[] = {
        {false, -1, -1},
        {false, 3, eCME_Image_Channel},
        {false, 13, eCME_Image_Channel + 1},
        {false, 96, -1},
        {true, -1, -1},
        {true, 5, eCME_Image_EffectReturn},
        {true, 17, eCME_Image_EffectReturn + 1},
        {true, 32, -1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.mIsEffectReturn) + " " + std::to_string(c.mPhysicalIndex));
        MapStrip(c.mPhysicalIndex);
        DM_Property<int32_t> fader(0);
        AttachInformBehavior(
            fader, new SInt32InformChannelResyncLowLatency(kFader, kStripBase, c.mIsEffectReturn));
        // Marked after attaching, so that anything the attachment writes is not counted with the
        // new value.
        const std::vector<uint64_t> marks = Marks();
        fader.SetValue(-1000);
        EXPECT_EQ((Writes{{int32_t(kFaderWord), 1}}), WritesSince(marks, kMasterImage));
        // -1000 as a 24-bit two's complement word: 0x1000000 - 1000 = 0xFFFC18.
        EXPECT_EQ(0xFFFC18u, DSPWord(kMasterImage, kFaderWord));
        // Collects the images that may change, so that the last check catches a copy sent to a
        // wrong DSP as well as one that should not exist.
        std::vector<uint32_t> named{kMasterImage};
        if (c.mCopyImage >= 0)
        {
            named.push_back(uint32_t(c.mCopyImage));
            EXPECT_EQ((Writes{{int32_t(kFaderWord), 1}}), WritesSince(marks, c.mCopyImage));
            EXPECT_EQ(0xFFFC18u, DSPWord(c.mCopyImage, kFaderWord));
        }
        EXPECT_EQ(std::vector<uint32_t>{}, OtherImagesWritten(marks, named));
    }
}

TEST_F(FaderInforms, AnOutputGainIsCopiedToTheFirstOutputDSP)
{
    DM_Property<int32_t> gain(0);
    // This behaviour gets no strip block, so its copy does not depend on a mapping and no MapStrip
    // is needed.
    AttachInformBehavior(gain, new SInt32InformOutputDSPResyncLowLatency(kFader));
    const std::vector<uint64_t> marks = Marks();
    gain.SetValue(0x200000);
    EXPECT_EQ((Writes{{int32_t(kFaderWord), 1}}), WritesSince(marks, kMasterImage));
    EXPECT_EQ((Writes{{int32_t(kFaderWord), 1}}), WritesSince(marks, eCME_Image_Output));
    EXPECT_EQ(0x200000u, DSPWord(eCME_Image_Output, kFaderWord));
    EXPECT_EQ(std::vector<uint32_t>{},
              OtherImagesWritten(marks, {kMasterImage, eCME_Image_Output}));
}

TEST_F(FaderInforms, DuringAResyncTheRunningFaderBecomesThePropertysValue)
{
    MapStrip(13);
    CME_ImageTypes::WriteImageWord(kFader, true, 0xFFFED4); // -300, as a reconnect found it
    DM_Property<int32_t> fader(0);
    // The flag must be up while the behaviour is attached: the attachment then takes the word from
    // the image into the property, in place of the 0 it was built with.
    gResyncWithMixEngine = true;
    // Marked before attaching this time, because the attachment itself does the writing that is
    // checked.
    const std::vector<uint64_t> marks = Marks();
    AttachInformBehavior(fader, new SInt32InformChannelResyncLowLatency(kFader, kStripBase, false));
    EXPECT_EQ(-300, fader.GetValue());
    // The nested run writes the value back and refreshes the channel DSP's copy.
    EXPECT_EQ((Writes{{int32_t(kFaderWord), 1}}), WritesSince(marks, kMasterImage));
    EXPECT_EQ(0xFFFED4u, DSPWord(eCME_Image_Channel + 1, kFaderWord));

    // With the flag down a new value goes outwards again: -200 stays in the property and reaches
    // the master as 0xFFFF38.
    gResyncWithMixEngine = false;
    const std::vector<uint64_t> after = Marks();
    fader.SetValue(-200);
    EXPECT_EQ(-200, fader.GetValue());
    EXPECT_EQ(0xFFFF38u, DSPWord(kMasterImage, kFaderWord));
    EXPECT_EQ((Writes{{int32_t(kFaderWord), 1}}), WritesSince(after, kMasterImage));
}

TEST_F(FaderInforms, ACopyFromOutsideTheMasterImageOrBeyondSixteenDSPsIsRefused)
{
    const KtLog::Mark log;
    const std::vector<uint64_t> marks = Marks();
    // Each call breaks one rule and keeps the other: the first has slave index 0 but a source in a
    // channel image, the second a master source but index 16, one past the highest allowed.
    DM_CopyMasterWordToSlave(CME_ImageAddress(eCME_Image_Channel, 240), eCME_Image_Output, 0);
    DM_CopyMasterWordToSlave(kFader, eCME_Image_Channel, 16);
    EXPECT_EQ(std::vector<uint32_t>{}, OtherImagesWritten(marks, {}));
    EXPECT_EQ(1u, KtLog::Count(log.Since(), "(masterElemAddr >> 24) == eDSPImageUpperByte_Master"));
    EXPECT_EQ(1u, KtLog::Count(log.Since(), "slaveIndex < 16"));
}

namespace
{
// A configuration of two channel DSPs and two effect-return DSPs, as the fixture's images are.
class AllDSPInforms : public FaderInforms
{
protected:
    void SetUp() override
    {
        FaderInforms::SetUp();
        // The configuration is static and outlives the test, so it is saved before the counts are
        // changed.
        mSaved = CME_ConfigInfo::sActualConfiguration;
        CME_ConfigInfo::sActualConfiguration.mNumChannels = 16;
        CME_ConfigInfo::sActualConfiguration.mNumFXReturns = 16;
    }
    void TearDown() override
    {
        CME_ConfigInfo::sActualConfiguration = mSaved;
        FaderInforms::TearDown();
    }
    // This list has to agree with the counts set in SetUp: 16 channels give two channel DSPs and
    // 16 returns give two effect-return DSPs.
    static constexpr uint32_t kEveryImage[] = {eCME_Image_MasterMain,       eCME_Image_Channel,
                                               eCME_Image_Channel + 1,      eCME_Image_EffectReturn,
                                               eCME_Image_EffectReturn + 1, eCME_Image_Output};

    CME_ConfigDescriptor mSaved;
};
} // namespace

TEST_F(AllDSPInforms, AVCAGainReachesEveryProcessingDSPOncePerImage)
{
    DM_Property<int32_t> gain(0);
    // The behaviour gets the gain's address alone; the configured DSPs, not a strip's mapping,
    // decide where the copies go.
    AttachInformBehavior(gain, new SInt32InformVCAGain(kFader));
    const std::vector<uint64_t> marks = Marks();
    gain.SetValue(0x123456);
    for (uint32_t image : kEveryImage)
    {
        SCOPED_TRACE(image);
        EXPECT_EQ((Writes{{int32_t(kFaderWord), 1}}), WritesSince(marks, image));
        EXPECT_EQ(0x123456u, DSPWord(image, kFaderWord));
    }
}

TEST_F(AllDSPInforms, SuspendingSmoothingFetchesTheMasterWordAndCopiesItEverywhere)
{
    // Bit 108977 is bit 17 of word 4540, since 4540 * 24 = 108960. The helpers' solo-type bit,
    // 108969, lies in the same word.
    constexpr uint32_t kWord = 108977 / 24;
    DM_Property<bool> suspend(false);
    AttachInformBehavior(suspend, new SuspendSmoothingInformMixEngine);

    std::vector<uint64_t> marks = Marks();
    suspend.SetValue(true);
    const uint32_t held = 1u << (108977 % 24);
    for (uint32_t image : kEveryImage)
    {
        SCOPED_TRACE(image);
        EXPECT_EQ((Writes{{int32_t(kWord), 1}}), WritesSince(marks, image));
        EXPECT_EQ(held, DSPWord(image, kWord));
    }
    // The master word is read back from the DSP once and that one result serves all the copies; a
    // read for each copy would show here as more events.
    const auto reads = EventsSince(NodeOf(kMasterImage), marks[0], ePlt_DSPSimEvent_ImageRead);
    ASSERT_EQ(1u, reads.size());
    EXPECT_EQ(int32_t(kWord), reads[0].mArg[1]);

    marks = Marks();
    suspend.SetValue(false);
    // Ending the suspension writes the master word alone, with no copy to the other five images.
    EXPECT_EQ((Writes{{int32_t(kWord), 1}}), WritesSince(marks, kMasterImage));
    EXPECT_EQ(std::vector<uint32_t>{}, OtherImagesWritten(marks, {kMasterImage}));
}

TEST_F(AllDSPInforms, AnEffectReturnsDSPChannelsCarryItAndItsFaderFollowsTheFirst)
{
    constexpr uint32_t kReturn1 = 92640 + 960; // return 1's block
    constexpr uint32_t kIndexWord = (kReturn1 + 888) / 24;
    constexpr uint32_t kReturn1Fader = CME_ImageAddress(kMasterImage, kReturn1 + 24 * 5);
    // Channel 18 is 16 + 2, so return number 1 goes into word 2 of the second effect-return DSP,
    // and channel 19 into its word 3. The true marks the channel whose number becomes the return's
    // physical index.
    AssignFXReturnDSPInput(18, 1, true);
    AssignFXReturnDSPInput(19, 1, false); // carries the return too; the index stays 18
    EXPECT_EQ(1u, DSPWord(eCME_Image_EffectReturn + 1, 2));
    EXPECT_EQ(1u, DSPWord(eCME_Image_EffectReturn + 1, 3));
    EXPECT_EQ(18u, DSPWord(kMasterImage, kIndexWord));

    DM_Property<int32_t> fader(0);
    // The index 18 stored by the assignment above is what sends this fader's copy to the second
    // effect-return DSP.
    AttachInformBehavior(fader,
                         new SInt32InformChannelResyncLowLatency(kReturn1Fader, kReturn1, true));
    fader.SetValue(77);
    EXPECT_EQ(77u, DSPWord(eCME_Image_EffectReturn + 1, (kReturn1 + 24 * 5) / 24));

    // Beyond the 32 channels of 16 returns: nothing mapped, the return left unmapped.
    CME_ImageTypes::WriteImageWord(CME_ImageAddress(kMasterImage, kReturn1), false, 0xFFFFFF);
    const std::vector<uint64_t> marks = Marks();
    AssignFXReturnDSPInput(32, 1, true);
    EXPECT_EQ(0xFFFFFFu, DSPWord(kMasterImage, kIndexWord));
    // The word was filled with ones beforehand so that clearing its lowest bit can be seen; the
    // index word above now holds -1 as 24 bits.
    EXPECT_EQ(0xFFFFFEu, DSPWord(kMasterImage, kReturn1 / 24));
    EXPECT_EQ(std::vector<uint32_t>{}, OtherImagesWritten(marks, {kMasterImage}));
    const std::vector<uint64_t> unmapped = Marks();
    fader.SetValue(78);
    EXPECT_EQ(std::vector<uint32_t>{}, OtherImagesWritten(unmapped, {kMasterImage}));
}
