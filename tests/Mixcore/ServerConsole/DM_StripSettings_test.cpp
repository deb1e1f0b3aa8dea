// The strip settings record: copied from one strip of a data model's console and pasted onto
// another, with the rules between strip kinds, stereo and mono strips, bus modes and aux pair
// links.
#include "Mixcore/ServerConsole/DM_StripSettings.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

#include <string>

namespace
{
using testing::HasSubstr;

// Each test copies one strip of a console held in a block into mRecord, pastes the record onto
// another strip and reads the target back through the console's properties. gtest builds a new
// fixture for each test, so no record or strip setting carries over from one test to the next.
class DM_StripSettingsRecord : public Kt::ConsoleInBlock
{
protected:
    // Strip indices count from 0 while the constants count from 1: kChannel2 is index 1, which is
    // the strip that shows "Ch 2" as its default name.
    static inline const DM_StripType kChannel1{eStripType_Input_MicLine, 0};
    static inline const DM_StripType kChannel2{eStripType_Input_MicLine, 1};
    static inline const DM_StripType kFXReturn1{eStripType_Input_FXReturn, 0};
    static inline const DM_StripType kAux1{eStripType_Output_Aux, 0};
    static inline const DM_StripType kAux2{eStripType_Output_Aux, 1};
    static inline const DM_StripType kGroup1{eStripType_Output_Group, 0};
    static inline const DM_StripType kMatrix1{eStripType_Output_Matrix, 0};
    static inline const DM_StripType kZK1{eStripType_Output_ZK, 0};
    static inline const DM_StripType kZK2{eStripType_Output_ZK, 1};
    // The pointer from GetStrip is dereferenced unchecked, so pass only strips that this console
    // has.
    DM_Strip& Strip(DM_StripType inStrip) { return *mConsole->GetStrip(inStrip); }
    DM_MicLineInputStrip& Ch(int32_t inIndex) { return Channel(inIndex); }
    // Only the bus mode changes in the configuration. Tests call this between a copy and a paste
    // to make the record's mode differ from the console's.
    void SetBusMode(int32_t inMode)
    {
        Configure([inMode](CME_ConfigDescriptor& ioConfig) { ioConfig.mBusConfigMode = inMode; });
    }

    // Channel 1 with settings in every section.
    void DressChannel1()
    {
        DM_MicLineInputStrip& ch = Ch(0);
        ch.mName.SetValue(DM_Name<16>("Kick"));
        ch.mIsMuted.SetValue(true);
        ch.mFader.SetValue(-120);
        ch.mPhaseIsInverted.SetValue(true);
        ch.mDelay.mIsIn.SetValue(true);
        ch.mDelay.mTime.SetValue(480);
        ch.mDirectOutIsOn.SetValue(true);
        ch.mDirectOutLevel.SetValue(-60);
        ch.mVCAMembership.SetValue(Bits(0x05));
        ch.mMuteGroups.SetValue(Bits(0x80));
        ch.mMainPan.SetValue(-30);
        ch.mInputDirect.SetValue(true);
        ch.mEQIsIn.SetValue(true);
        for (DM_EQBand& band : ch.mEQBands)
        {
            band.mIsIn.SetValue(true);
            // The band's own minimum is used because it is within range whatever the band is, and
            // the checks can ask the target band for the same limit instead of repeating a number.
            band.mGain.SetValue(band.mGain.mMinimum);
        }
        ch.mBusAssigns.mIsAssigned[2].SetValue(true);
        ch.mAuxSends[0].mSends[0].mIsOn.SetValue(true);
        ch.mAuxSends[0].mSends[0].mLevel.SetValue(-50);
        ch.mAuxSends[0].mSends[1].mIsPre.SetValue(true);
        ch.mHPF.mIsIn.SetValue(true);
        ch.mCompLim.mIsIn.SetValue(true);
        ch.mCompLim.mThreshold.SetValue(-200);
        ch.mExpGate.mIsIn.SetValue(true);
        ch.mExpGate.mSidechain.mHPFIsIn.SetValue(true);
    }
    // SetValue takes a whole mask, so the raw bits are wrapped here. For example, 0x05 sets bits 0
    // and 2, and 0x80 sets bit 7 alone.
    static Cmn_SimpleBitMask<8, unsigned char> Bits(uint8_t inBits)
    {
        Cmn_SimpleBitMask<8, unsigned char> mask;
        mask.mBits = inBits;
        return mask;
    }

    DM_StripSettings mRecord;
};

TEST_F(DM_StripSettingsRecord, AChannelPastedOntoAChannelTakesEverySection)
{
    DressChannel1();
    // The record holds values and not a reference to the strip, which is why its type and name can
    // be checked before anything is pasted.
    mRecord.CopyFromStrip(kChannel1);
    EXPECT_EQ(mRecord.mStripType, kChannel1);
    EXPECT_EQ(std::string(mRecord.mName.c_str()), "Kick");
    mRecord.PasteToStrip(kChannel2, false);

    DM_MicLineInputStrip& ch = Ch(1);
    EXPECT_TRUE(ch.mIsMuted.GetValue());
    // DressChannel1 sets only mIsMuted, yet the target must also end up with its explicit mute on.
    EXPECT_TRUE(ch.mExplicitMute.GetValue());
    EXPECT_EQ(ch.mFader.GetValue(), -120);
    EXPECT_TRUE(ch.mPhaseIsInverted.GetValue());
    EXPECT_TRUE(ch.mDelay.mIsIn.GetValue());
    EXPECT_EQ(ch.mDelay.mTime.GetValue(), 480);
    EXPECT_TRUE(ch.mDirectOutIsOn.GetValue());
    EXPECT_EQ(ch.mDirectOutLevel.GetValue(), -60);
    EXPECT_EQ(ch.mVCAMembership.GetValue().mBits, 0x05);
    EXPECT_EQ(ch.mMuteGroups.GetValue().mBits, 0x80);
    EXPECT_EQ(ch.mMainPan.GetValue(), -30);
    EXPECT_TRUE(ch.mInputDirect.GetValue());
    EXPECT_TRUE(ch.mEQIsIn.GetValue());
    for (int32_t band = 0; band < eEQBand_TotalNumber; ++band)
    {
        EXPECT_TRUE(ch.mEQBands[band].mIsIn.GetValue()) << band;
        EXPECT_EQ(ch.mEQBands[band].mGain.GetValue(), ch.mEQBands[band].mGain.mMinimum) << band;
    }
    EXPECT_TRUE(ch.mBusAssigns.mIsAssigned[2].GetValue());
    EXPECT_TRUE(ch.mAuxSends[0].mSends[0].mIsOn.GetValue());
    EXPECT_EQ(ch.mAuxSends[0].mSends[0].mLevel.GetValue(), -50);
    EXPECT_TRUE(ch.mAuxSends[0].mSends[1].mIsPre.GetValue());
    EXPECT_TRUE(ch.mHPF.mIsIn.GetValue());
    EXPECT_TRUE(ch.mCompLim.mIsIn.GetValue());
    EXPECT_EQ(ch.mCompLim.mThreshold.GetValue(), -200);
    EXPECT_TRUE(ch.mExpGate.mSidechain.mHPFIsIn.GetValue());
    // The name only with the paste name flag.
    EXPECT_EQ(ch.GetDisplayName(), Cmn_String("Ch 2"));
    // A refused copy or paste leaves an assertion text in the reports, so an empty string shows
    // that both calls accepted their strips.
    EXPECT_EQ(TakeReports(), "");
}

TEST_F(DM_StripSettingsRecord, TheBulkChangeFlagIsHeldForThePaste)
{
    struct Recorder : DM_ValueChangedBehavior<bool>
    {
        explicit Recorder(std::string& outLog) : mLog(outLog) {}
        void OnValueChanged(DM_Property<bool>*, const bool* inValue) override
        {
            // One character is added per notification, so the log keeps the number of changes as
            // well as their order.
            mLog += *inValue ? "1" : "0";
        }
        std::string& mLog;
    };
    std::string log;
    // The recorder is attached before the copy, so the log covers both calls.
    mConsole->mSyncFlags[0].AddValueChangedBehavior(new Recorder(log));
    mRecord.CopyFromStrip(kChannel1);
    mRecord.PasteToStrip(kChannel2, false);
    // "10" means raised once and lowered once. A paste that toggled the flag for each section
    // would give a longer log such as "1010".
    EXPECT_EQ(log, "10");
    EXPECT_FALSE(mConsole->mSyncFlags[0].GetValue());
}

TEST_F(DM_StripSettingsRecord, AnFXReturnTakesOnlyTheHighAndLowBandsAndNoChannelSection)
{
    DressChannel1();
    DM_FXReturnInputStrip& fx = mConsole->mStrips.mFXReturnStrips[0];
    // The gain is read before the paste, so the later check compares with what the FX return had
    // and needs no knowledge of the default.
    const int32_t midGain = fx.mEQBands[eEQBand_HiMid].mGain.GetValue();
    mRecord.CopyFromStrip(kChannel1);
    mRecord.PasteToStrip(kFXReturn1, false);
    EXPECT_EQ(fx.mEQBands[eEQBand_Hi].mGain.GetValue(), fx.mEQBands[eEQBand_Hi].mGain.mMinimum);
    EXPECT_EQ(fx.mEQBands[eEQBand_Lo].mGain.GetValue(), fx.mEQBands[eEQBand_Lo].mGain.mMinimum);
    EXPECT_EQ(fx.mEQBands[eEQBand_HiMid].mGain.GetValue(), midGain);
    // All bands of channel 1 are in, so a band still out here was skipped by the paste.
    EXPECT_FALSE(fx.mEQBands[eEQBand_LoMid].mIsIn.GetValue());
    // The fader belongs to the sections that both input kinds share, so it crosses although the
    // channel sections do not.
    EXPECT_EQ(fx.mFader.GetValue(), -120);

    // And back: the FX return's settings onto a channel leave its mid bands and channel
    // sections alone.
    mRecord = DM_StripSettings();
    mRecord.CopyFromStrip(kFXReturn1);
    // The FX return's low-mid band is out, as checked above. Switching the channel's band in first
    // makes a wrongly pasted band visible as a change to false.
    Ch(1).mEQBands[eEQBand_LoMid].mIsIn.SetValue(true);
    Ch(1).mHPF.mIsIn.SetValue(true);
    mRecord.PasteToStrip(kChannel2, false);
    EXPECT_TRUE(Ch(1).mEQBands[eEQBand_LoMid].mIsIn.GetValue());
    EXPECT_TRUE(Ch(1).mEQBands[eEQBand_Hi].mIsIn.GetValue());
    EXPECT_TRUE(Ch(1).mHPF.mIsIn.GetValue());
}

TEST_F(DM_StripSettingsRecord, PansTravelOnlyBetweenStripsOfOneForm)
{
    Ch(0).mIsStereo.SetValue(true);
    Ch(0).mMainPan.SetValue(40);
    Ch(0).mMainPanWidth.SetValue(-20);
    Ch(1).mMainPan.SetValue(-10);
    // Channel 2 is still mono here. Its width is noted, not assumed, so that the check after the
    // paste holds for whatever default it has.
    const int32_t monoWidth = Ch(1).mMainPanWidth.GetValue();
    mRecord.CopyFromStrip(kChannel1);
    EXPECT_EQ(mRecord.mPanWidth, -20);
    // Stereo onto mono: balance and width stay.
    mRecord.PasteToStrip(kChannel2, false);
    EXPECT_EQ(Ch(1).mMainPan.GetValue(), -10);
    EXPECT_EQ(Ch(1).mMainPanWidth.GetValue(), monoWidth);

    // Mono onto stereo: neither.
    mRecord = DM_StripSettings();
    // The record now holds a pan of -10 from a mono strip. Channel 1 is stereo and must keep its
    // 40 and -20.
    mRecord.CopyFromStrip(kChannel2);
    mRecord.PasteToStrip(kChannel1, false);
    EXPECT_EQ(Ch(0).mMainPan.GetValue(), 40);
    EXPECT_EQ(Ch(0).mMainPanWidth.GetValue(), -20);

    // Stereo onto stereo: both.
    Ch(1).mIsStereo.SetValue(true);
    mRecord.CopyFromStrip(kChannel1);
    mRecord.PasteToStrip(kChannel2, false);
    EXPECT_EQ(Ch(1).mMainPan.GetValue(), 40);
    EXPECT_EQ(Ch(1).mMainPanWidth.GetValue(), -20);
}

TEST_F(DM_StripSettingsRecord, TheNameIsPastedOnRequestAndCutToSixteenCharacters)
{
    Ch(1).mName.SetValue(DM_Name<16>("Snare"));
    // A record without a name keeps the target's.
    mRecord.mStripType = kChannel1;
    mRecord.PasteToStrip(kChannel2, true);
    EXPECT_EQ(Ch(1).GetDisplayName(), Cmn_String("Snare"));

    mRecord.mName = "Thirty-one characters long name";
    // The record's name can be longer than the 16 characters of a strip's name, so the cut happens
    // on pasting. The first 16 of these 31 characters end at "chara".
    ASSERT_EQ(mRecord.mName.GetLength(), 31);
    mRecord.PasteToStrip(kChannel2, true);
    EXPECT_EQ(Ch(1).GetDisplayName(), Cmn_String("Thirty-one chara"));
}

TEST_F(DM_StripSettingsRecord, StripsOfAnotherKindAreRefusedUntouched)
{
    const struct
    {
        DM_StripType mFrom;
        DM_StripType mTo;
    } cases[] = {{kAux1, kGroup1}, {kGroup1, kMatrix1}, {kChannel1, kAux1}, {kAux1, kChannel1}};
    for (const auto& c : cases)
    {
        // The two faders get different levels, so a paste that went through would show -300 on the
        // target instead of -100.
        Strip(c.mFrom).mFader.SetValue(-300);
        Strip(c.mTo).mFader.SetValue(-100);
        DM_StripSettings record;
        record.CopyFromStrip(c.mFrom);
        record.PasteToStrip(c.mTo, false);
        EXPECT_EQ(Strip(c.mTo).mFader.GetValue(), -100);
        // The report quotes the asserted expression word for word, so rewording that condition in
        // the paste breaks this match even if the rule stays the same.
        EXPECT_THAT(TakeReports(),
                    HasSubstr("'inPasteStripType.IsValid() && mStripType.IsValid() && "
                              "(inPasteStripType.IsAnInput() && mStripType.IsAnInput() || "
                              "inPasteStripType.GetType() == mStripType.GetType())'"));
    }
    DM_StripSettings empty;
    // A new record has no valid strip type, so this paste is refused and channel 2 is not touched.
    // The check below matches only the report of the copy that follows.
    empty.PasteToStrip(kChannel2, false);
    empty.CopyFromStrip(DM_StripType::Make(9, 0));
    EXPECT_THAT(TakeReports(), HasSubstr("'inCopyStripType.IsValid()'"));
}

TEST_F(DM_StripSettingsRecord, GroupBusesFollowOnlyTheBusModeTheyWereCopiedIn)
{
    SetBusMode(eBusConfigMode_16AuxSends_MonoGroups);
    Ch(0).mBusAssigns.mIsAssigned[0].SetValue(true);
    Ch(0).mBusAssigns.mIsLinked[1].SetValue(true);
    mRecord.CopyFromStrip(kChannel1);
    EXPECT_TRUE(mRecord.mGroupPairLinks[1]);

    SetBusMode(eBusConfigMode_8AuxSends_StereoGroups);
    // This gives the target a setting of its own in the present mode. It must survive, which shows
    // that the bus section is skipped and not reset.
    Ch(1).mBusAssigns.mIsStereo[3].SetValue(true);
    mRecord.PasteToStrip(kChannel2, false);
    EXPECT_FALSE(Ch(1).mBusAssigns.mIsAssigned[0].GetValue());
    EXPECT_FALSE(Ch(1).mBusAssigns.mIsLinked[1].GetValue());
    EXPECT_TRUE(Ch(1).mBusAssigns.mIsStereo[3].GetValue());

    SetBusMode(eBusConfigMode_16AuxSends_MonoGroups);
    // The same record is pasted again without a new copy. The earlier paste skipped the group
    // buses but did not drop them from the record, so they apply once the mode matches.
    mRecord.PasteToStrip(kChannel2, false);
    EXPECT_TRUE(Ch(1).mBusAssigns.mIsAssigned[0].GetValue());
    EXPECT_TRUE(Ch(1).mBusAssigns.mIsLinked[1].GetValue());
}

TEST_F(DM_StripSettingsRecord, AuxPairsTravelOnlyWhereTheirLinkStateIsTheSame)
{
    SetBusMode(eBusConfigMode_16AuxSends_MonoGroups);
    // The second index is the aux pair. Only pair 1 is linked when the record is made, and pair 0
    // stays unlinked.
    mConsole->mAuxBusPairLinks[0][1].SetValue(true);
    for (int32_t pair : {0, 1})
        for (DM_AuxSend& send : Ch(0).mAuxSends[pair].mSends)
            send.mIsOn.SetValue(true);
    Ch(0).mAuxSends[1].mPan.SetValue(25);
    mRecord.CopyFromStrip(kChannel1);

    // Pair 1 is linked in the record and unlinked now; pair 0 the other way round.
    mConsole->mAuxBusPairLinks[0][1].SetValue(false);
    // Both pairs now differ from the record, one in each direction, so neither may paste although
    // all four sends were on when copied.
    mConsole->mAuxBusPairLinks[0][0].SetValue(true);
    mRecord.PasteToStrip(kChannel2, false);
    for (int32_t pair : {0, 1})
        for (DM_AuxSend& send : Ch(1).mAuxSends[pair].mSends)
            EXPECT_FALSE(send.mIsOn.GetValue()) << pair;

    // Linked in both: the first side and the pair pan; the second side follows the first.
    mConsole->mAuxBusPairLinks[0][0].SetValue(false);
    mConsole->mAuxBusPairLinks[0][1].SetValue(true);
    mRecord.PasteToStrip(kChannel2, false);
    EXPECT_TRUE(Ch(1).mAuxSends[1].mSends[0].mIsOn.GetValue());
    EXPECT_EQ(Ch(1).mAuxSends[1].mPan.GetValue(), 25);
    // Pair 0 is unlinked in the record and now, so its sends travel separately and the second side
    // arrives on its own.
    EXPECT_TRUE(Ch(1).mAuxSends[0].mSends[1].mIsOn.GetValue());
}

TEST_F(DM_StripSettingsRecord, OutputStripsTakeTheirOwnSections)
{
    mConsole->mStrips.mZKStrips[0].mLimiter.mIsIn.SetValue(true);
    mConsole->mStrips.mZKStrips[0].mLimiter.mLevel.SetValue(-40);
    mConsole->mStrips.mZKStrips[0].mFader.SetValue(-70);
    mRecord.CopyFromStrip(kZK1);
    mRecord.PasteToStrip(kZK2, false);
    EXPECT_TRUE(mConsole->mStrips.mZKStrips[1].mLimiter.mIsIn.GetValue());
    EXPECT_EQ(mConsole->mStrips.mZKStrips[1].mLimiter.mLevel.GetValue(), -40);

    // A mono aux linked to its partner moves the partner's fader too.
    mConsole->mAuxBusPairLinks[0][0].SetValue(true);
    Aux(2).mFader.SetValue(-90);
    DM_StripSettings aux;
    aux.CopyFromStrip(DM_StripType(eStripType_Output_Aux, 2));
    aux.PasteToStrip(kAux1, false);
    // The paste names only index 0. Index 1 reaches -90 because the pasted fader value takes the
    // linked partner along.
    EXPECT_EQ(Aux(0).mFader.GetValue(), -90);
    EXPECT_EQ(Aux(1).mFader.GetValue(), -90);
    EXPECT_EQ(TakeReports(), "");
}
} // namespace
