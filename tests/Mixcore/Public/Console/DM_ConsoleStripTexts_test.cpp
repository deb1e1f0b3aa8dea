// The console's strip operations and strip texts over a data model's console in its real block:
// the user's reset, names, graphic-EQ flattening, selection, the solo source, and the texts that
// name strips, matrix sources and the strips that use a plug-in.
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;
using testing::HasSubstr;
using DM_ConsoleStripTexts = Kt::ConsoleInBlock;

// The option bits add up. Bit 1 appends the mono or stereo word, bit 4 puts a given name in
// quotes, and 7, which adds bit 2, also shows the default name in parentheses. An unnamed strip
// gets neither quotes nor parentheses: with options 6, channel 2 is just "Ch 2".
TEST_F(DM_ConsoleStripTexts, StripTextsNameStripsAndLinkedPairs)
{
    Channel(0).mName.SetValue(DM_Name<16>("Kick"));
    Channel(2).mIsStereo.SetValue(true);
    mConsole->mAuxBusPairLinks[0][0].SetValue(true); // auxes 1 and 2
    const DM_StripType kick = Channel(0).GetStripType();
    // This is the second aux, index 1, yet its text covers the whole linked pair, "Aux 1-2",
    // whichever side is asked for.
    const DM_StripType aux2(eStripType_Output_Aux, 1);
    const struct
    {
        DM_StripType mStrip;
        int32_t mOptions;
        const char* mText;
    } cases[] = {
        {kick, 7, "\"Kick\" (Ch 1) - mono"},
        {kick, 0, "Kick"},
        {aux2, 3, "Aux 1-2 - stereo"},
        {Channel(2).GetStripType(), 1, "Ch 3 - stereo"},
        {Channel(1).GetStripType(), 6, "Ch 2"},
        {DM_StripType(eStripType_Output_LCR, 1), 0, "Left-Right"},
        {DM_StripType(eStripType_Output_LCR, 2), 1, "Mono - mono"},
    };
    for (const auto& test : cases)
        EXPECT_STREQ(mConsole->BuildStripText(test.mStrip, 0, test.mOptions).c_str(), test.mText)
            << test.mText;

    // A named side shows the pair by its display names.
    Aux(0).mName.SetValue(DM_Name<16>("Mon"));
    // Option 4 alone quotes the joined names without the default name after them. The unnamed side
    // contributes its default, "Aux 2".
    EXPECT_STREQ(mConsole->BuildStripText(aux2, 0, 4).c_str(), "\"Mon-Aux 2\"");
    Cmn_String text;
    // This form writes into the caller's string and adds the default pair name, but no quotes.
    mConsole->FormatStripText(text, aux2, 0);
    EXPECT_STREQ(text.c_str(), "Mon-Aux 2 (Aux 1-2)");
    EXPECT_EQ(TakeReports(), "");
    // An empty strip type is a caller error: it is reported, and the text comes back empty.
    EXPECT_STREQ(mConsole->BuildStripText(DM_StripType(), 0, 7).c_str(), "");
    EXPECT_THAT(TakeReports(), HasSubstr("'!inStrip.IsNone()' failed"));

    // The strip's own forms.
    EXPECT_STREQ(Channel(0).GetDisplayNameWithDefault(true).c_str(), "\"Kick\" (Ch 1)");
    // A given name equal to the default one counts as no name, so "Ch 2" is shown once and
    // unquoted.
    Channel(1).mName.SetValue(DM_Name<16>("Ch 2"));
    EXPECT_STREQ(Channel(1).GetDisplayNameWithDefault(true).c_str(), "Ch 2");
    EXPECT_STREQ(Channel(3).GetDisplayName().c_str(), "Ch 4");
}

TEST_F(DM_ConsoleStripTexts, ADisplayNameInModeOneReadsTheLiveNameDuringAPreview)
{
    // The name is written once in preview mode and once in online mode, which leaves two different
    // values in one property. The mode then returns to preview, where a plain read gives the
    // previewed name and mode 1 gives the live one.
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, true);
    Channel(0).mName.SetValue(DM_Name<16>("Previewed"));
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Online, true);
    Channel(0).mName.SetValue(DM_Name<16>("Live"));
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, true);
    EXPECT_STREQ(Channel(0).GetDisplayName().c_str(), "Previewed");
    EXPECT_STREQ(Channel(0).GetDisplayName(1).c_str(), "Live");
    // The preview mode is static, so it must be turned off again or later tests would start inside
    // a preview.
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, true);
}

TEST_F(DM_ConsoleStripTexts, AFaderTextShowsTheVCAsThatCutTheStrip)
{
    // With no VCA cutting the strip, the text is simply the fader's own value text.
    EXPECT_STREQ(Channel(0).GetFaderText().c_str(),
                 Channel(0).mFader.GetValueText(Channel(0).mFader.GetValue()).c_str());
    // Membership is a bit mask with bit n standing for VCA n + 1: 0x04 is bit 2, hence
    // mVCAStrips[2] and the text "VCA3".
    Channel(0).mVCAMembership.SetValue(Cmn_SimpleBitMask<8, unsigned char>{0x04});
    mConsole->mStrips.mVCAStrips[2].mFader.SetValue(-1000);
    EXPECT_STREQ(Channel(0).GetFaderText().c_str(), "(VCA3)");
    // 0x05 is bits 0 and 2. Once the first VCA is pulled down as well, two VCAs cut the strip, and
    // a star replaces the number.
    Channel(0).mVCAMembership.SetValue(Cmn_SimpleBitMask<8, unsigned char>{0x05});
    mConsole->mStrips.mVCAStrips[0].mFader.SetValue(-1000);
    EXPECT_STREQ(Channel(0).GetFaderText().c_str(), "(VCA*)");
}

// What a source number means depends on the bus mode. In mode 0 a group takes two numbers, so 5 is
// "Grp 1-R", 6 is "Grp 2-L" and aux 1 is 20; in mode 1 number 4 is "Grp 1" and 24 is "Aux 13".
// User sources follow 28 + index: 30 is index 2, "User 3".
TEST_F(DM_ConsoleStripTexts, MatrixSourcesAreNamedByTheBusConfiguration)
{
    DM_MatrixMasterStrip& matrix = mConsole->mStrips.mMatrixStrips[0];
    Channel(4).mIsStereo.SetValue(true);
    DM_ExternalSource channel5;
    channel5.InitFromStrip(Channel(4).GetStripType().mValue, true, 0);
    // Strip index 3 is source 28 + 3 = 31 in the table. Channel 5 is stereo, so its name carries a
    // side, "Ch 5-L".
    mConsole->mStrips.mMatrixStrips[3].mUserSource.SetValue(channel5);
    const struct
    {
        int32_t mBusMode;
        int32_t mSource;
        const char* mName;
    } cases[] = {
        {0, 0, "None"},   {0, 2, "Right"},   {1, 24, "Aux 13"},
        {1, 4, "Grp 1"},  {0, 5, "Grp 1-R"}, {0, 6, "Grp 2-L"},
        {0, 20, "Aux 1"}, {0, 30, "User 3"}, {0, 31, "Ch 5-L"},
    };
    for (const auto& test : cases)
    {
        Configure([&](CME_ConfigDescriptor& inOut) { inOut.mBusConfigMode = test.mBusMode; });
        matrix.mSends[1].mSource.SetValue(test.mSource);
        // Both flags start at the opposite of what is expected, so a call that left them untouched
        // would fail the test.
        bool isOn = true;
        bool isValid = false;
        // The arguments select matrix strip 0 and its send 1, the send whose source was just set.
        EXPECT_STREQ(mConsole->GetMatrixSourceName(true, 0, 1, &isOn, &isValid).c_str(), test.mName)
            << test.mSource;
        EXPECT_FALSE(isOn);
        EXPECT_TRUE(isValid);
    }

    // A raw input of hardware that is not there is named, and marked not valid.
    DM_PatchBayIO input;
    input.SetFromNthInput(60);
    DM_ExternalSource raw;
    raw.InitFromRawInput(input.GetRaw());
    // The ZK strips have user sources of their own: index 1 is source 28 + 1 = 29, used by the
    // send below.
    mConsole->mStrips.mZKStrips[1].mUserSource.SetValue(raw);
    DM_ZKMasterStrip& zk = mConsole->mStrips.mZKStrips[0];
    zk.mSends[0].mSource.SetValue(29);
    zk.mSends[0].mIsOn.SetValue(true);
    bool isOn = false;
    bool isValid = true;
    // With false as the first argument the lookup goes to the ZK strips instead of the matrix
    // strips.
    EXPECT_STREQ(mConsole->GetMatrixSourceName(false, 0, 0, &isOn, &isValid).c_str(),
                 DM_PatchBayIO::FormatRangeLabel(input, input, false, false, false).c_str());
    EXPECT_TRUE(isOn);
    EXPECT_FALSE(isValid);
    EXPECT_EQ(TakeReports(), "");
}

// The patch kinds lead to different wording: an insert says "used by", a strip output or the
// monitor says "fed by", and an empty patch gives no text.
TEST_F(DM_ConsoleStripTexts, EffectPatchesNameTheStripThatFeedsThePlugIn)
{
    const DM_StripType kick = Channel(0).GetStripType();
    Channel(0).mName.SetValue(DM_Name<16>("Kick"));
    const DM_StripType aux(eStripType_Output_Aux, 0);
    // The pick-off point appears as "Post-Fader" only in the patch made with true as its last
    // argument; the one made with false names the aux alone.
    Aux(0).mDirectOutPickOffPoint.SetValue(4);
    DM_EffectPatch insert;
    // Insert slots count from 0, so slot 1 reads "Insert 2". Slot 9 below has no number to show
    // and reads "Insert ?".
    insert.InitAsInsert(kick, 1);
    DM_EffectPatch noSlot;
    noSlot.InitAsInsert(kick, 9);
    DM_EffectPatch stripFeed;
    stripFeed.InitAsStripOutput(aux, DM_StripType(eStripType_Input_FXReturn, 0), true);
    DM_EffectPatch masterFeed;
    masterFeed.InitAsStripOutput(aux, DM_StripType(eStripType_Input_FXReturn, 0), false);
    DM_EffectPatch monitor;
    monitor.InitAsMonitor(DM_StripType(eStripType_Input_FXReturn, 1));
    const struct
    {
        DM_EffectPatch mPatch;
        const char* mText;
    } cases[] = {
        {insert, " - used by \"Kick\" (Ch 1) Insert 2"},
        {noSlot, " - used by \"Kick\" (Ch 1) Insert ?"},
        {stripFeed, " - fed by \"Aux 1 - Post-Fader\""},
        {masterFeed, " - fed by \"Aux 1\""},
        {monitor, " - fed by Monitor"},
        {DM_EffectPatch(), ""},
    };
    for (const auto& test : cases)
        EXPECT_STREQ(mConsole->DescribeEffectPatch(test.mPatch).c_str(), test.mText) << test.mText;
}

TEST_F(DM_ConsoleStripTexts, AResetReachesTheStripOrItsSidesSelection)
{
    RecordTexts();
    // A strip that is not selected is reset alone. The reset shows as a request property on the
    // strip, which the test reads back.
    mConsole->ResetStrip(&Channel(0));
    EXPECT_THAT(mTexts, ElementsAre("resetting input strip \"Ch 1\""));
    EXPECT_TRUE(Channel(0).mResetRequest.GetValue());

    // Three input strips selected in select-button mode 0: all three are reset.
    for (DM_InputStrip* strip :
         {static_cast<DM_InputStrip*>(&Channel(1)), static_cast<DM_InputStrip*>(&Channel(5)),
          static_cast<DM_InputStrip*>(&mConsole->mStrips.mFXReturnStrips[2])})
        strip->mIsSelected.SetValue(true);
    // The console takes the number of selected input strips from this counter, so the test sets it
    // to match the three selections. An FX return counts as an input strip here.
    mConsole->mConsoleCounters[2].SetValue(3);
    mTexts.clear();
    // Channel 6 is itself part of the selection, so its reset spreads to the other selected
    // strips, while channel 3, not selected, stays untouched.
    mConsole->ResetStrip(&Channel(5));
    EXPECT_THAT(mTexts, ElementsAre("resetting 3 input strips"));
    EXPECT_TRUE(Channel(1).mResetRequest.GetValue());
    EXPECT_TRUE(mConsole->mStrips.mFXReturnStrips[2].mResetRequest.GetValue());
    EXPECT_FALSE(Channel(2).mResetRequest.GetValue());

    // In another select-button mode the selection does not count.
    mConsole->mSelectButtonMode.SetValue(static_cast<ESelectButtonMode>(3));
    Channel(1).mName.SetValue(DM_Name<16>("Tom"));
    Channel(5).mName.SetValue(DM_Name<16>("Snare"));
    // Both channels are still selected, but in mode 3 only the strip that was passed in loses its
    // name.
    mConsole->ClearStripName(&Channel(5));
    EXPECT_STREQ(Channel(1).mName.GetValue().mText, "Tom");
    EXPECT_EQ(Channel(5).mName.GetValue().GetLength(), 0u);
    mConsole->mSelectButtonMode.SetValue(static_cast<ESelectButtonMode>(0));
    // The name is set again because the call above cleared it; back in mode 0 the same call also
    // clears "Tom" on channel 2.
    Channel(5).mName.SetValue(DM_Name<16>("Snare"));
    mConsole->ClearStripName(&Channel(5));
    EXPECT_EQ(Channel(1).mName.GetValue().GetLength(), 0u);
    EXPECT_EQ(TakeReports(), "");

    mConsole->ResetStrip(nullptr);
    mConsole->ClearStripName(nullptr);
    EXPECT_THAT(TakeReports(), HasSubstr("'inStrip' failed"));
}

TEST_F(DM_ConsoleStripTexts, GraphicEQsOfTheSelectedOutputStripsAreFlattened)
{
    // EQ numbers count from 1 while m31BandEQs counts from 0, hence the minus one here and in the
    // next lambda.
    const auto raise = [this](int32_t inEQ)
    {
        mConsole->m31BandEQs[inEQ - 1].mBandGains[0].SetValue(90);
        mConsole->m31BandEQs[inEQ - 1].mInCircuit.SetValue(true);
    };
    const auto flat = [this](int32_t inEQ)
    {
        const DM_31BandEQ& eq = mConsole->m31BandEQs[inEQ - 1];
        // Band 0 can stand for the whole EQ because raise changes no other band.
        return eq.mBandGains[0].GetValue() == eq.mBandGains[0].mDefault;
    };
    Aux(0).m31BandEQsAssigned.SetValue(DM_31BandEQsAssigned(1, 2));
    // Aux 4 uses EQ 5 only; the 0 means that it has no second EQ.
    Aux(3).m31BandEQsAssigned.SetValue(DM_31BandEQsAssigned(5, 0));
    for (int32_t eq : {1, 2, 5})
        raise(eq);
    // Nothing is selected yet, so just the two EQs of aux 1 go flat, and EQ 5 keeps its gain.
    mConsole->ResetStripGEQs(&Aux(0));
    EXPECT_TRUE(flat(1) && flat(2));
    EXPECT_FALSE(flat(5));
    // Flattening restores the gains and leaves the in-circuit switch on.
    EXPECT_TRUE(mConsole->m31BandEQs[0].mInCircuit.GetValue());

    // EQ 1 was flattened above and has to be raised again; EQ 5 is still raised from the start.
    raise(1);
    Aux(0).mIsSelected.SetValue(true);
    Aux(3).mIsSelected.SetValue(true);
    // Counter 3 holds the number of selected output strips, as counter 2 does for the input side.
    mConsole->mConsoleCounters[3].SetValue(2);
    mConsole->ResetStripGEQs(&Aux(0));
    EXPECT_TRUE(flat(1) && flat(5));
}

TEST_F(DM_ConsoleStripTexts, SelectionAndSoloFindTheirStrips)
{
    EXPECT_EQ(mConsole->GetFirstSelectedStrip(true), nullptr);
    // FX return 9 is beyond the configuration's 8.
    mConsole->mStrips.mFXReturnStrips[8].mIsSelected.SetValue(true);
    EXPECT_EQ(mConsole->GetFirstSelectedStrip(true), nullptr);
    Channel(3).mIsSelected.SetValue(true);
    EXPECT_EQ(mConsole->GetFirstSelectedStrip(true), &Channel(3));
    DM_VCAStrip& vca = mConsole->mStrips.mVCAStrips[1];
    vca.mIsSelected.SetValue(true);
    EXPECT_EQ(mConsole->GetFirstSelectedStrip(false), &vca);
    Aux(2).mIsSelected.SetValue(true);
    // The aux is found ahead of the VCA although the VCA was selected earlier, so the search order
    // decides and not the time of selection.
    EXPECT_EQ(mConsole->GetFirstSelectedStrip(false), &Aux(2));

    // Keeping the targets leaves the input and output targets selected.
    Channel(0).mIsSelected.SetValue(true);
    mConsole->mLastInputTarget.SetValue(Channel(0).GetStripType());
    mConsole->mLastOutputTarget.SetValue(Aux(2).GetStripType());
    // Deselecting writes a request into each strip and leaves mIsSelected as it is, so the same
    // strips still count as selected for the second call below.
    mConsole->DeselectStrips(false, false, true);
    const DM_SelectionRequest deselect{0x0100};
    EXPECT_EQ(Channel(3).mSelectionRequest.GetValue(), deselect);
    EXPECT_EQ(vca.mSelectionRequest.GetValue(), deselect);
    EXPECT_EQ(Channel(0).mSelectionRequest.GetValue(), DM_SelectionRequest{});
    EXPECT_EQ(Aux(2).mSelectionRequest.GetValue(), DM_SelectionRequest{});
    // The requests are emptied first, so that whatever the next call writes can be told from what
    // the last one left.
    Channel(3).mSelectionRequest.SetValue(DM_SelectionRequest{});
    vca.mSelectionRequest.SetValue(DM_SelectionRequest{});
    // The first argument spares the input strips. The targets are no longer kept, so aux 3 is
    // asked to deselect this time.
    mConsole->DeselectStrips(true, false, false);
    EXPECT_EQ(Channel(3).mSelectionRequest.GetValue(), DM_SelectionRequest{});
    EXPECT_EQ(vca.mSelectionRequest.GetValue(), deselect);
    EXPECT_EQ(Aux(2).mSelectionRequest.GetValue(), deselect);
}

TEST_F(DM_ConsoleStripTexts, TheSoloPathFollowsASingleSoloedStrip)
{
    // Both flags start as true to show that the call clears them even when nothing is soloed.
    bool unused = true;
    bool notSingle = true;
    EXPECT_EQ(mConsole->GetSingleSoloedStrip(&unused, &notSingle), nullptr);
    EXPECT_FALSE(unused || notSingle);

    // Solo in place: one soloed input strip is followed; two are not.
    mConsole->mSoloOperationType.SetValue(eSoloOperationType_SoloInPlace);
    Channel(7).mIsSoloed.SetValue(true);
    EXPECT_EQ(mConsole->GetSingleSoloedStrip(&unused, &notSingle), &Channel(7));
    EXPECT_FALSE(notSingle);
    // An FX return is an input strip too, so with channel 8 it makes two soloed strips and there
    // is no single one to follow.
    mConsole->mStrips.mFXReturnStrips[0].mIsSoloed.SetValue(true);
    EXPECT_EQ(mConsole->GetSingleSoloedStrip(&unused, &notSingle), nullptr);
    EXPECT_TRUE(notSingle);

    // Listening on the solo bus follows no strip.
    mConsole->mStrips.mFXReturnStrips[0].mIsSoloed.SetValue(false);
    mConsole->mSoloOperationType.SetValue(eSoloOperationType_PFL);
    // Channel 8 is the only soloed strip, yet in PFL mode no strip is returned and the flag is
    // set. The first pointer may be null when the caller does not need that answer.
    EXPECT_EQ(mConsole->GetSingleSoloedStrip(nullptr, &notSingle), nullptr);
    EXPECT_TRUE(notSingle);
    Channel(7).mIsSoloed.SetValue(false);
    Aux(0).mIsSoloed.SetValue(true);
    EXPECT_EQ(mConsole->GetSingleSoloedStrip(nullptr, &notSingle), nullptr);
    EXPECT_TRUE(notSingle);
    Aux(0).mIsSoloed.SetValue(false);
    // Key listen has the same effect with no strip soloed at all.
    mConsole->mKeyListenIsSolod.SetValue(true);
    EXPECT_EQ(mConsole->GetSingleSoloedStrip(nullptr, &notSingle), nullptr);
    EXPECT_TRUE(notSingle);
}
} // namespace
