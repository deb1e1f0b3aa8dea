// A strip's mute on the DSPs: the effective mute in the master bit and in the word of the DSP that
// processes the strip, solo in place muting the others, the resync read-backs; the VCA mask with
// the solo behaviours it re-runs, and the explicit mute.
#include "Mixcore/Link/DM_StripMuteInforms.h"

#include "Mixcore/Link/CME_ImagePositions.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"

#include "tests/Mixcore/Link/Kt_InformImages.h"
#include "tests/Mixcore/Public/Kt_StripFakes.h"

#include <algorithm>
#include <functional>

namespace
{
// Image words are 24 bits wide and fields are addressed by bit, so word 4000 starts at bit 96000
// of the master image. Adding n to kMuteField names bit n of that word, which is how the tests
// below place a mask at bit 3 or a mute at bit 4.
constexpr uint32_t kMuteWord = 4000;
constexpr uint32_t kMuteField = CME_ImageAddress(eCME_Image_MasterMain, 24 * kMuteWord);

// Each test attaches inform behaviours to strips of a fake console, takes Marks(), changes a
// property and then compares the writes since those marks with the expected words. Marks taken
// after the attach keep its own initial writes out of the count.
class StripMuteInforms : public Kt::InformImages
{
protected:
    void SetUp() override
    {
        Kt::InformImages::SetUp();
        // The actual configuration is static and so shared with other tests; TearDown puts this
        // copy back.
        mSaved = CME_ConfigInfo::sActualConfiguration;
        CME_ConfigInfo::sActualConfiguration.mNumChannels = 16;
        CME_ConfigInfo::sActualConfiguration.mNumFXReturns = 16;
        // These two counts decide how many input bits a VCA mute rewrites: three channels and two
        // returns.
        mConsole.mNumberStrips[eStripType_Input_MicLine] = 3;
        mConsole.mNumberStrips[eStripType_Input_FXReturn] = 2;
    }
    void TearDown() override
    {
        CME_ConfigInfo::sActualConfiguration = mSaved;
        Kt::InformImages::TearDown();
    }
    // The input strip's block in the master image and the DSP input it is mapped to (-1 none).
    static uint32_t Block(DM_StripType inStrip) { return CME_InputBlockBase(inStrip); }
    // Stores which DSP input the strip is mapped to, which selects the image that gets the copy of
    // its mute word: 3 leads to the first channel DSP and 13 to the second. The field is 24 bits
    // wide, so -1 fills it as 0xFFFFFF. Map before attaching or changing a mute, as the mapping is
    // looked up when the mute is written.
    static void Map(DM_StripType inStrip, int32_t inPhysicalIndex)
    {
        CME_ImageTypes::WriteImageField(CME_PhysicalIndexAddress(Block(inStrip)), 24, true,
                                        uint32_t(inPhysicalIndex));
    }
    // The mute is bit 5 of the strip's block; the solo test uses the bit just below it, bit 4, for
    // the solo.
    static uint32_t MuteBit(DM_StripType inStrip)
    {
        return CME_ImageAddress(eCME_Image_MasterMain, Block(inStrip) + 5);
    }
    CME_ConfigDescriptor mSaved;
    DM_AudioStrip& Strip()
    {
        return static_cast<DM_AudioStrip&>(
            *mConsole.GetStrip(DM_StripType(eStripType_Input_MicLine, 4)));
    }
    Kt::Kt_FakeStripConsole mConsole;
};
} // namespace

TEST_F(StripMuteInforms, AVCAMaskIsOnePacketAndTheStripsSoloFollows)
{
    DM_AudioStrip& strip = Strip();
    // The pointer is kept after it is handed to the property, because the loop resets and reads
    // mLastValue through it.
    auto* solo = new Kt::Kt_RecordingBehavior<bool>("solo");
    strip.mIsSoloed.AddOnlineValueChangedBehavior(solo);
    strip.mIsSoloed.SetValue(true);
    AttachInformBehavior(strip.mVCAMembership,
                         new VCAGroupMembershipInformMixEngine(&strip, kMuteField + 3));
    // Each mask differs from the one before, so each SetValue is a real change. 0x81 has its top
    // bit set and would smear ones above bit 10 if it were sign-extended; zero-extended and
    // shifted by 3 it gives 0x408.
    for (const unsigned char mask : {0x81, 0x00, 0xFF})
    {
        SCOPED_TRACE(int(mask));
        // Cleared so that a true afterwards can come only from the solo behaviour running again,
        // as mIsSoloed itself does not change in the loop.
        solo->mLastValue = false;
        Kt::gEvents.clear();
        const std::vector<uint64_t> marks = Marks();
        strip.mVCAMembership.SetValue(Cmn_SimpleBitMask<8, unsigned char>{mask});
        // The eight membership bits go out in a single write of one word, not one write per bit.
        EXPECT_EQ((Writes{{int32_t(kMuteWord), 1}}), WritesSince(marks, kMaster));
        EXPECT_EQ(uint32_t(mask) << 3, DSPWord(kMaster, kMuteWord)); // zero-extended, in place
        EXPECT_EQ(1, std::count(Kt::gEvents.begin(), Kt::gEvents.end(), "solo"));
        EXPECT_TRUE(solo->mLastValue) << "re-run with the solo's current value";
    }
}

TEST_F(StripMuteInforms, TheExplicitMuteBitCarriesTheOnlineValueAndIsReadBackOnAResync)
{
    DM_AudioStrip& strip = Strip();
    // Starts as the opposite of the DSP's bit, so that the read-back shows as a change of the
    // flag.
    strip.mExplicitMute.SetValue(false);
    CME_ImageTypes::WriteImageWord(kMuteField, true,
                                   0x000010); // bit 4 set, as a reconnect found it
    // Must be set before the attach, because attaching runs the behaviour at once and that first
    // run does the read-back.
    gResyncWithMixEngine = true;
    const std::vector<uint64_t> resync = Marks();
    AttachInformBehavior<bool>(strip.mExplicitMute,
                               new ExplicitMuteBoolInformMixEngine(&strip, kMuteField + 4));
    EXPECT_TRUE(strip.mExplicitMute.GetValue());
    // The read-back changes the property, which runs the behaviour again inside the first run.
    // That inner run does the one write; the outer run must not add a second.
    EXPECT_EQ((Writes{{int32_t(kMuteWord), 1}}), WritesSince(resync, kMaster))
        << "written back nested";
    // The flag is global. Left set, it would let the DSP's bit override the values set below and
    // would leak into later tests.
    gResyncWithMixEngine = false;

    // The resync left the flag true, so starting with false makes both steps real changes.
    for (const bool mute : {false, true})
    {
        const std::vector<uint64_t> marks = Marks();
        strip.mExplicitMute.SetValue(mute);
        EXPECT_EQ((Writes{{int32_t(kMuteWord), 1}}), WritesSince(marks, kMaster));
        EXPECT_EQ(mute ? 0x10u : 0u, DSPWord(kMaster, kMuteWord));
        // Unlike the effective mute, the explicit mute stays in the master image and no processing
        // DSP gets a copy.
        EXPECT_EQ(std::vector<uint32_t>{}, OtherImagesWritten(marks, {kMaster}));
    }
}

TEST_F(StripMuteInforms, AMuteReachesTheMasterBitAndTheDSPThatProcessesTheStrip)
{
    const std::vector<uint32_t> kEveryProcessingDSP = {
        eCME_Image_Channel, eCME_Image_Channel + 1, eCME_Image_EffectReturn,
        eCME_Image_EffectReturn + 1, eCME_Image_Output};
    // mCopies lists the images expected to receive the word besides the master. An input's list
    // follows from its mapping, so an unmapped one (-1) has none; outputs go to the output DSP and
    // a VCA to all five processing DSPs. mPhysicalIndex is not used for masters.
    const struct
    {
        DM_StripType mStrip;
        int32_t mPhysicalIndex;
        std::vector<uint32_t> mCopies;
    } kCases[] = {
        {DM_StripType(eStripType_Input_MicLine, 1), 13, {eCME_Image_Channel + 1}},
        {DM_StripType(eStripType_Input_MicLine, 2), -1, {}},
        {DM_StripType(eStripType_Input_FXReturn, 1), 17, {eCME_Image_EffectReturn + 1}},
        {DM_StripType(eStripType_Output_Aux, 3), 0, {eCME_Image_Output}},
        {DM_StripType(eStripType_Output_LCR, 0), 0, {eCME_Image_Output}},
        {DM_StripType(eStripType_VCA, 2), 0, kEveryProcessingDSP},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mStrip.GetShortName().c_str());
        DM_Strip& strip = *mConsole.GetStrip(c.mStrip);
        // A master's bit: any bit of the master image, as the linker picks it.
        const uint32_t bit = c.mStrip.IsAnInput() ? MuteBit(c.mStrip) : kMuteField + 7;
        if (c.mStrip.IsAnInput())
            Map(c.mStrip, c.mPhysicalIndex);
        auto* behaviour = c.mStrip.GetType() == eStripType_VCA
                              ? new VCAMuteBoolInformMixEngine(&strip, bit)
                              : new MuteBoolInformMixEngine(&strip, bit);
        AttachInformBehavior<bool>(strip.mIsMuted, behaviour);
        // The low 24 bits of an address are the bit offset within the image, and the part above
        // them names the image. For kMuteField + 7 the offset is 96007, which gives word 4000 and
        // mask 0x80.
        const int32_t word = int32_t((bit & 0xFFFFFF) / 24);
        const uint32_t mask = 1u << ((bit & 0xFFFFFF) % 24);
        // Ending on false leaves the bit clear for the next case, which matters because the master
        // strips share one bit.
        for (const bool mute : {true, false})
        {
            const std::vector<uint64_t> marks = Marks();
            strip.mIsMuted.SetValue(mute);
            EXPECT_EQ((Writes{{word, 1}}), WritesSince(marks, kMaster));
            // Only the mute bit is compared, since an input's word holds other fields of its block
            // too.
            EXPECT_EQ(mute ? mask : 0u, DSPWord(kMaster, uint32_t(word)) & mask);
            for (const uint32_t image : c.mCopies)
            {
                EXPECT_EQ((Writes{{word, 1}}), WritesSince(marks, image)) << image;
                // A copy carries the whole word, so it must equal the master's word and not just
                // agree in the mute bit.
                EXPECT_EQ(DSPWord(kMaster, uint32_t(word)), DSPWord(image, uint32_t(word)));
            }
            std::vector<uint32_t> named = c.mCopies;
            named.push_back(kMaster);
            EXPECT_EQ(std::vector<uint32_t>{}, OtherImagesWritten(marks, named));
        }
    }
}

TEST_F(StripMuteInforms, InSoloInPlaceTheSoloOfOthersMutesAndAVCAMuteRewritesEveryInput)
{
    const DM_StripType channel(eStripType_Input_MicLine, 0);
    DM_AudioStrip& strip = static_cast<DM_AudioStrip&>(*mConsole.GetStrip(channel));
    Map(channel, 3);
    AttachInformBehavior<bool>(strip.mIsMuted,
                               new MuteBoolInformMixEngine(&strip, MuteBit(channel)));
    mConsole.mSoloCounts[0] = 1; // another strip is soloed
    for (const auto type : {eSoloOperationType_PFL, eSoloOperationType_SoloInPlace})
    {
        mConsole.mSoloType = type;
        // mIsMuted keeps its value and the behaviour is merely re-run, so a bit that turns on
        // comes from the solo state: clear for PFL, set for solo in place.
        strip.mIsMuted.NotifyBehaviors();
        EXPECT_EQ(type == eSoloOperationType_SoloInPlace ? 1u << 5 : 0u,
                  DSPWord(eCME_Image_Channel, Block(channel) / 24) & (1u << 5))
            << "solo type " << int(type);
    }

    // The console is still in solo in place with one strip soloed, as the loop left it, so each
    // input's effective mute is on when the VCA rewrites it.
    DM_Strip& vca = *mConsole.GetStrip(DM_StripType(eStripType_VCA, 0));
    AttachInformBehavior<bool>(vca.mIsMuted, new VCAMuteBoolInformMixEngine(&vca, kMuteField));
    const std::vector<uint64_t> marks = Marks();
    // Only the first channel has a mute behaviour attached; the bits of the other four inputs must
    // therefore be written by the VCA's own run.
    vca.mIsMuted.SetValue(true);
    // The VCA's own bit, then the three channels' and two returns' bits.
    EXPECT_EQ(6u, WritesSince(marks, kMaster).size());
    for (const DM_StripType input :
         {DM_StripType(eStripType_Input_MicLine, 0), DM_StripType(eStripType_Input_MicLine, 1),
          DM_StripType(eStripType_Input_MicLine, 2), DM_StripType(eStripType_Input_FXReturn, 0),
          DM_StripType(eStripType_Input_FXReturn, 1)})
        EXPECT_EQ(1u, CME_ImageTypes::ReadImageField(MuteBit(input), 1, true, false))
            << input.GetShortName().c_str();
}

TEST_F(StripMuteInforms, DuringAResyncTheDSPsMuteBitBecomesTheMuteFlag)
{
    const DM_StripType channel(eStripType_Input_MicLine, 1);
    DM_Strip& strip = *mConsole.GetStrip(channel);
    strip.mIsMuted.SetValue(false);
    Map(channel, 13);
    // Written before the marks are taken, so this seeding does not count as a write of the
    // behaviour.
    CME_ImageTypes::WriteImageField(MuteBit(channel), 1, true, 1); // as a reconnect found it
    gResyncWithMixEngine = true;
    const std::vector<uint64_t> marks = Marks();
    AttachInformBehavior<bool>(strip.mIsMuted,
                               new MuteBoolInformMixEngine(&strip, MuteBit(channel)));
    EXPECT_TRUE(strip.mIsMuted.GetValue());
    // The nested run writes the bit again and refreshes the channel DSP's copy.
    const uint32_t word = Block(channel) / 24;
    EXPECT_EQ((Writes{{int32_t(word), 1}}), WritesSince(marks, eCME_Image_Channel + 1));
    EXPECT_EQ(1u << 5, DSPWord(eCME_Image_Channel + 1, word) & (1u << 5));

    gResyncWithMixEngine = false;
    strip.mIsMuted.NotifyBehaviors();
    EXPECT_TRUE(strip.mIsMuted.GetValue()) << "no read-back once the resync is over";
}

TEST_F(StripMuteInforms, AVCAsGainAndMuteReachEveryProcessingDSP)
{
    auto& vca = static_cast<DM_VCAStrip&>(*mConsole.GetStrip(DM_StripType(eStripType_VCA, 5)));
    // A VCA's block is 48 bits, two words. VCA 5 starts at bit 110352, so its gain is word 4598,
    // and its mute at offset 27 is bit 3 of word 4599.
    constexpr uint32_t kVCABase = 110112 + 48 * 5;
    InstallVCAInforms(&vca, CME_ImageAddress(kMaster, kVCABase));
    const std::vector<uint32_t> kEvery = {kMaster,
                                          eCME_Image_Channel,
                                          eCME_Image_Channel + 1,
                                          eCME_Image_EffectReturn,
                                          eCME_Image_EffectReturn + 1,
                                          eCME_Image_Output};
    const int32_t gainWord = kVCABase / 24, muteWord = (kVCABase + 27) / 24;
    // The expected values are computed while the table is built, before any mChange runs. The mute
    // entry thus reads the old state: an unmuted VCA is expected to end with 1 << 3. The gain of
    // -100 is expected as 24-bit two's complement, 0xFFFF9C.
    const struct
    {
        const char* mName;
        std::function<void()> mChange;
        int32_t mWord;
        uint32_t mValue;
    } kCases[] = {
        {"gain", [&] { vca.mFader.SetValue(-100); }, gainWord, uint32_t(-100) & 0xFFFFFF},
        {"mute", [&] { vca.mIsMuted.SetValue(!vca.mIsMuted.GetValue()); }, muteWord,
         vca.mIsMuted.GetValue() ? 0u : 1u << 3},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mName);
        const std::vector<uint64_t> marks = Marks();
        c.mChange();
        for (const uint32_t image : kEvery)
        {
            EXPECT_EQ((Writes{{c.mWord, 1}}), WritesSince(marks, image)) << image;
            EXPECT_EQ(c.mValue, DSPWord(image, uint32_t(c.mWord))) << image;
        }
    }
}

TEST_F(StripMuteInforms, ASoloWritesTheStripsMuteThenItsSoloBit)
{
    const DM_StripType soloed(eStripType_Input_MicLine, 0), safe(eStripType_Input_MicLine, 1);
    auto& first = static_cast<DM_AudioStrip&>(*mConsole.GetStrip(soloed));
    auto& second = static_cast<DM_AudioStrip&>(*mConsole.GetStrip(safe));
    Map(soloed, 3);
    Map(safe, 12);
    const uint32_t firstWord = Block(soloed) / 24, secondWord = Block(safe) / 24;
    // The behaviour takes two addresses, the mute bit and the solo bit below it, because a solo
    // also changes the effective mute and so has to write both.
    AttachInformBehavior<bool>(
        first.mIsSoloed, new SoloBoolInformMixEngine(&first, MuteBit(soloed), MuteBit(soloed) - 1));
    AttachInformBehavior<bool>(second.mIsSoloSafe, new SoloSafeBoolInformMixEngine(
                                                       &second, MuteBit(safe), MuteBit(safe) - 1));
    // AFL does not mute the other strips, so the mute bits stay clear here and the solo bits can
    // be checked on their own.
    mConsole.mSoloType = eSoloOperationType_AFL;
    mConsole.mSoloCounts[0] = 1;

    const std::vector<uint64_t> marks = Marks();
    first.mIsSoloed.SetValue(true);
    // The mute bit (sent with its copy), then the solo bit: bits 5 and 4 of the block's first word.
    EXPECT_EQ((Writes{{int32_t(firstWord), 1}, {int32_t(firstWord), 1}}),
              WritesSince(marks, kMaster));
    // Only the mute is copied to the DSP that processes the strip; the solo bit goes to the master
    // alone.
    EXPECT_EQ((Writes{{int32_t(firstWord), 1}}), WritesSince(marks, eCME_Image_Channel));
    // 0x30 covers bits 5 and 4 together, so this checks that the solo is set and the mute is
    // clear.
    EXPECT_EQ(1u << 4, DSPWord(kMaster, firstWord) & 0x30);

    // Solo safe while another strip is soloed (not PFL) solos the strip implicitly.
    second.mIsSoloSafe.SetValue(true);
    EXPECT_EQ(1u << 4, DSPWord(kMaster, secondWord) & 0x30);
    mConsole.mSoloType = eSoloOperationType_PFL;
    // Changing the console's solo type runs no behaviour by itself, so the strip is notified by
    // hand; under PFL the implicit solo is dropped.
    second.mIsSoloSafe.NotifyBehaviors();
    EXPECT_EQ(0u, DSPWord(kMaster, secondWord) & 0x30);

    // A new VCA mask re-runs the solo behaviours: the mask, the mute and the solo bit.
    AttachInformBehavior(first.mVCAMembership,
                         new VCAGroupMembershipInformMixEngine(&first, kMuteField));
    const std::vector<uint64_t> vca = Marks();
    first.mVCAMembership.SetValue(Cmn_SimpleBitMask<8, unsigned char>{0x04});
    EXPECT_EQ(3u, WritesSince(vca, kMaster).size());
    // The strip's own solo still holds under PFL, unlike the implicit one of the solo-safe strip.
    EXPECT_EQ(1u << 4, DSPWord(kMaster, firstWord) & 0x30);
}
