// The strips overview's button actions over a data model's console: what each shows and what a
// press sends, to the byte (through a recording writer).
#include "GUI/Strips/GUI_StripActions.h"

#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/GUI/Strips/Kt_StripRequests.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{

// Fixture that records what the strip actions ask for. A test sets properties with SetValue, which
// leaves nothing in the recording, presses an action, and compares the recorded requests byte for
// byte with those built by the KtStrip helpers.
class GUI_StripActionsTest : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        // The base must run first, because the next line already takes a commander out of
        // mConsole.
        Kt::ConsoleInBlock::SetUp();
        mShell.commander = &mConsole->mCommanders[0];
        // The writer is installed through a static call, so it applies to properties in general
        // and not to one test's objects. TearDown has to take it out again.
        DM_PropertyBase::SetRequestWriter(&mWriter);
    }
    void TearDown() override
    {
        // Every report a test expects it takes; any other is a fault.
        EXPECT_EQ(TakeReports(), "");
        // mWriter is a member and dies with the fixture, so the static pointer to it is cleared
        // before that.
        DM_PropertyBase::SetRequestWriter(nullptr);
        Kt::ConsoleInBlock::TearDown();
    }
    // Hands over the requests recorded so far and leaves the recording empty. A test that presses
    // twice before calling it gets both presses' requests, in the order they were sent.
    std::vector<KtStrip::Bytes> Take() { return mWriter.Take(); }
    DM_LCRMasterStrip& Mains(int32_t inIndex) { return mConsole->mStrips.mLCRStrips[inIndex]; }
    DM_FXReturnInputStrip& FXReturn(int32_t inIndex)
    {
        return mConsole->mStrips.mFXReturnStrips[inIndex];
    }
    DM_Commander& Commander() { return mConsole->mCommanders[0]; }
    // Fills all 96 slots but sets mCount to inCount. With 44, slots 44 to 47 still hold real strip
    // types, so code that reads past mCount returns extra strips and fails the test.
    void SetLayout(int32_t inCount)
    {
        DM_InputStripLayout layout;
        for (int32_t slot = 0; slot < 96; ++slot)
            layout.mStrips[slot] = DM_StripType(eStripType_Input_MicLine, slot);
        layout.mCount = inCount;
        mConsole->mInputStripLayout.SetValue(layout);
    }

    KtGUI::FakeShell mShell;
    Kt::Kt_RecordingWriter mWriter;
};
} // namespace

// A press asks for the opposite of the output's flag, except when the pressed output is the only
// one set: then nothing is sent. Switching on is never refused, even when no output is set.
TEST_F(GUI_StripActionsTest, OneMainsOutputAlwaysStaysUnderTheMasterFader)
{
    struct Case
    {
        bool left, right, centre;
        int32_t pressed;
        // An int and not a bool, because a refused press is a third outcome beside requesting on
        // and off.
        int sent; // -1 nothing, else the value requested
    };
    // With right and centre set, pressing right (1) sends off, since centre remains. With only
    // left set, pressing left (0) sends nothing, but pressing centre (2) sends on.
    const Case cases[] = {
        {false, true, false, 1, -1}, // the last one under the Master Fader stays
        {false, true, true, 1, 0},   // centre still follows it: right may leave
        {true, true, true, 0, 0},    {false, false, false, 2, 1}, {true, false, false, 0, -1},
        {false, false, true, 2, -1}, {true, false, false, 2, 1},
    };
    for (const Case& c : cases)
    {
        const bool values[] = {c.left, c.right, c.centre};
        for (int32_t mains = 0; mains < 3; ++mains)
            DM_MasterFaderControls(Mains(mains)).SetValue(values[mains]);
        GUI_MasterFaderControlAction action(c.pressed);
        // The state mirrors the pressed output's own flag. It is read before the press, while the
        // flags still hold the values of the case.
        EXPECT_EQ(action.GetState(), values[c.pressed] ? 1 : 0);
        action.OnPress(0);
        const std::vector<KtStrip::Bytes> sent = Take();
        if (c.sent < 0)
            EXPECT_THAT(sent, IsEmpty()) << c.pressed;
        else
            EXPECT_THAT(sent, ElementsAre(KtStrip::RawBool(DM_MasterFaderControls(Mains(c.pressed)),
                                                           c.sent != 0)))
                << c.pressed;
    }
}

// One button serves three modes: automation safe (0), solo safe (1) and bank safe (2). The two
// actions are built once and the mode is changed under them, so they have to read it at each call.
TEST_F(GUI_StripActionsTest, TheSafeButtonOfInputStripsFollowsTheSafeButtonMode)
{
    DM_FXReturnInputStrip& fx = FXReturn(1);
    GUI_StripSafeAction fxSafe(&fx, -1);
    GUI_StripSafeAction auxSafe(&Aux(0), -1);
    // The two strips get opposite flags on purpose: the aux is automation safe, the FX return only
    // solo safe. A state read from the wrong flag then shows up as the wrong value.
    Aux(0).mIsAutoIsolated.SetValue(true);
    fx.mIsSoloSafe.SetValue(true);

    // Automation safe: both show and switch it.
    EXPECT_EQ(fxSafe.GetState(), 0);
    // The flag is off, so the press asks for true. The solo safe flag, which is on, plays no part
    // in mode 0.
    fxSafe.OnPress(0);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Switch(fx.mIsAutoIsolated, fx, 7, true)));

    // Solo safe blinks with the first blink phase; the aux still shows automation safe.
    DM_SafeButtonMode(*mConsole).SetValue(1);
    for (bool blink : {true, false})
    {
        mConsole->mBlinkPhases[0].SetValue(blink);
        EXPECT_EQ(fxSafe.GetState(), blink ? 1 : 0);
        EXPECT_EQ(auxSafe.GetState(), 1);
    }
    // Both blink phases have been tried and the phase is now off, yet the press asks for solo safe
    // false: it goes by the strip's flag and not by what the button shows.
    fxSafe.OnPress(0);
    auxSafe.OnPress(0);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Switch(fx.mIsSoloSafe, fx, 8, false),
                                    KtStrip::Switch(Aux(0).mIsAutoIsolated, Aux(0), 7, false)));

    // Bank safe blinks with the second phase while the FX return's fader is kept to its bank.
    DM_SafeButtonMode(*mConsole).SetValue(2);
    int32_t position = -1;
    // The index returned selects the entry of mBankSafeTypes that governs this strip. A negative
    // one would make the array access below invalid, hence the ASSERT.
    const int32_t fader = mConsole->GetBankSafeIndex(fx.GetStripType(), position);
    ASSERT_GE(fader, 0);
    // Tries the values 1 to 15 in turn and stops at the first that makes the strip bank safe, so
    // the test does not depend on which bank the FX return sits in.
    for (int32_t bank = 1; bank < 16 && !mConsole->IsStripBankSafe(fx.GetStripType()); ++bank)
        mConsole->mBankSafeTypes[fader].SetValue(static_cast<EBankSafeType>(bank));
    // The loop also ends when no value worked. Without this check the blink expectations would
    // fail for a reason that is hard to see.
    ASSERT_TRUE(mConsole->IsStripBankSafe(fx.GetStripType()));
    for (bool blink : {true, false})
    {
        mConsole->mBlinkPhases[1].SetValue(blink);
        EXPECT_EQ(fxSafe.GetState(), blink ? 1 : 0);
    }
    // Bank safe is not a flag of the strip, so the press sends a commander command that carries
    // the strip type's value.
    fxSafe.OnPress(0);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Command(Commander(), 1, 1, fx.GetStripType().mValue)));

    // A blank place does nothing.
    GUI_StripSafeAction blank(nullptr, 3);
    // The mode is still 2 here, so the missing strip is tried where the other modes' flags are not
    // involved.
    blank.OnPress(0);
    EXPECT_EQ(blank.GetState(), 0);
    EXPECT_THAT(Take(), IsEmpty());
}

// The picture depends on the mode and on the kind of strip. The FX return has one for each mode,
// while the aux keeps the automation safe picture throughout.
TEST_F(GUI_StripActionsTest, TheSafeButtonShowsThePictureOfItsMode)
{
    // The picture pack has to be in place before the buttons are built and drawn.
    KtGUI::UseBuiltPack();
    KtGUI::PageDesk desk({0, 0, 60, 30});
    auto* fx = new GUI_StripSafeButton(&desk.Page(), desk.Root(), {0, 0},
                                       new GUI_StripSafeAction(&FXReturn(0), -1));
    auto* aux = new GUI_StripSafeButton(&desk.Page(), desk.Root(), {20, 0},
                                        new GUI_StripSafeAction(&Aux(0), -1));
    // Rows are the modes 0 to 2; the columns are the FX return and the aux.
    const int32_t expected[][2] = {{-1079, -1079}, {-1081, -1079}, {-1080, -1079}};
    for (int32_t mode = 0; mode < 3; ++mode)
    {
        DM_SafeButtonMode(*mConsole).SetValue(mode);
        EXPECT_EQ(fx->GetImageForMode(), expected[mode][0]);
        EXPECT_EQ(aux->GetImageForMode(), expected[mode][1]);
    }
    // Draws the page once with the mode left at 2. No pixels are compared; a report raised while
    // drawing would fail the check in TearDown.
    desk.Page().Invalidate();
    desk.Pump();
}

TEST_F(GUI_StripActionsTest, AMuteTogglesAndAStripMutedElsewhereBlinks)
{
    GUI_StripMuteAction mute(&Channel(2));
    mute.OnPress(0);
    // The recording writer does not carry out the request, so the test sets the flag itself. Only
    // then does the second press ask for false.
    Channel(2).mIsMuted.SetValue(true);
    EXPECT_EQ(mute.GetState(), 1);
    mute.OnPress(0);
    GUI_StripMuteAction vca(&mConsole->mStrips.mVCAStrips[0]);
    vca.OnPress(0);
    // The requests stand in the order of the presses. The closing command follows the VCA's switch
    // and belongs to that press; the channel's two presses send a switch alone.
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Switch(Channel(2).mIsMuted, Channel(2), 3, true),
                                    KtStrip::Switch(Channel(2).mIsMuted, Channel(2), 3, false),
                                    KtStrip::Switch(mConsole->mStrips.mVCAStrips[0].mIsMuted,
                                                    mConsole->mStrips.mVCAStrips[0], 3, true),
                                    KtStrip::Command(Commander(), 1, 0)));

    // Muted by a mute group only: lit with the blink.
    Channel(2).mIsMuted.SetValue(false);
    Cmn_SimpleBitMask<8, unsigned char> groups;
    // The same bit is set in the strip's groups and in the console's active set. That overlap is
    // what mutes the strip while its own flag stays off.
    groups.mBits = 1;
    Channel(2).mMuteGroups.SetValue(groups);
    mConsole->mMuteGroupSet.SetValue(groups);
    ASSERT_TRUE(Channel(2).IsShownImplicitlyMuted());
    for (bool blink : {true, false})
    {
        mConsole->mBlinkPhases[0].SetValue(blink);
        EXPECT_EQ(mute.GetState(), blink ? 1 : 0);
    }

    // The target form follows the input target.
    mConsole->mLastInputTarget.SetValue(Channel(5).GetStripType());
    // This form is given no strip. It finds channel 5 through the input target set just before.
    GUI_TargetStripMuteAction target(0);
    target.OnPress(0);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Switch(Channel(5).mIsMuted, Channel(5), 3, true)));
}

// One button clears one kind of solo per press, in a fixed order: key listen, then soloed inputs,
// then the other two counters.
TEST_F(GUI_StripActionsTest, ClearSolosClearsTheKindThatIsActive)
{
    struct Case
    {
        bool keyListen;
        int32_t counters[3];
        int32_t command; // -1 nothing
    };
    // Key listen with two soloed inputs gives command 0, so key listen comes first. Counters {2,
    // 1, 0} give 1, so inputs come before the rest. {0, 1, 0} and {0, 0, 3} both give 2, and all
    // zero sends nothing.
    const Case cases[] = {
        {true, {2, 0, 0}, 0},  {false, {2, 1, 0}, 1},  {false, {0, 1, 0}, 2},
        {false, {0, 0, 3}, 2}, {false, {0, 0, 0}, -1},
    };
    GUI_ClearSolosAction action;
    for (const Case& c : cases)
    {
        mConsole->mKeyListenIsSolod.SetValue(c.keyListen);
        // The three counters lie one after another, starting at cDM_SoloedInputsCounter.
        for (int32_t i = 0; i < 3; ++i)
            mConsole->mConsoleCounters[cDM_SoloedInputsCounter + i].SetValue(c.counters[i]);
        mConsole->mBlinkPhases[0].SetValue(true);
        EXPECT_EQ(action.GetState(), c.command >= 0 ? 1 : 0);
        // With the phase off the button is dark in every case. The press that follows is made in
        // this state, so what it sends cannot depend on the button being lit.
        mConsole->mBlinkPhases[0].SetValue(false);
        EXPECT_EQ(action.GetState(), 0);
        action.OnPress(0);
        if (c.command < 0)
            EXPECT_THAT(Take(), IsEmpty());
        else
            EXPECT_THAT(Take(), ElementsAre(KtStrip::Command(Commander(), 11, c.command)));
    }
}

TEST_F(GUI_StripActionsTest, MuteGroupAssignIsGreyedInPreviewAndTogglesTheMode)
{
    GUI_MuteGroupAssignAction action;
    EXPECT_FALSE(action.IsDisabled());
    mConsole->mPreviewMode.SetValue(static_cast<EPreviewMode>(1));
    EXPECT_TRUE(action.IsDisabled());

    // Builds the expected requests by hand: the property's header followed by the new mode as 32
    // bits, 5 for assigning and 0 for going back.
    KtStrip::Bytes toAssign = KtStrip::Header(mConsole->mSelectButtonMode);
    KtStrip::Append32(toAssign, 5);
    KtStrip::Bytes toNormal = KtStrip::Header(mConsole->mSelectButtonMode);
    KtStrip::Append32(toNormal, 0);
    action.OnPress(0);
    // Stands in for the data model, which would have applied the first request. From mode 5 the
    // second press asks for 0.
    mConsole->mSelectButtonMode.SetValue(static_cast<ESelectButtonMode>(5));
    mConsole->mBlinkPhases[0].SetValue(true);
    EXPECT_EQ(action.GetState(), 1);
    action.OnPress(0);
    EXPECT_THAT(Take(), ElementsAre(toAssign, toNormal));
}

TEST_F(GUI_StripActionsTest, AGroupLabelActsOnTheLayoutEntriesInUse)
{
    // Channels 41-48 of a layout of 44 strips: entries 40 to 43.
    SetLayout(44);
    // The last two arguments count from one, so 41 to 48 means entries 40 to 47, of which the
    // layout's count leaves four.
    GUI_StripGroupAction label(0, 5, eStripType_Input_MicLine, false, 41, 48);
    std::vector<DM_StripType> strips;
    for (DM_Strip* strip : label.GetStrips())
        strips.push_back(strip->GetStripType());
    EXPECT_THAT(strips, ElementsAre(Channel(40).GetStripType(), Channel(41).GetStripType(),
                                    Channel(42).GetStripType(), Channel(43).GetStripType()));

    // A press selects them in place of the selection; the input target elsewhere is left.
    mConsole->mLastInputTarget.SetValue(Channel(3).GetStripType());
    Channel(3).mIsSelected.SetValue(true);
    label.OnPress(0);
    const DM_Commander& gui = DM_GUICommander(*mConsole);
    // The first request has false as its last argument and so replaces the selection; the others
    // add to it. That is why channel 3 needs no request of its own to be deselected.
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Selection(Channel(40), true, false),
                                    KtStrip::Selection(Channel(41), true, true),
                                    KtStrip::Selection(Channel(42), true, true),
                                    KtStrip::Selection(Channel(43), true, true),
                                    KtStrip::Command(gui, 2, 0, 0)));

    // With every strip selected: the target inside the group stays selected, nothing else.
    for (int32_t i = 40; i < 44; ++i)
        Channel(i).mIsSelected.SetValue(true);
    mConsole->mLastInputTarget.SetValue(Channel(42).GetStripType());
    label.OnPress(0);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Selection(Channel(42), true, true),
                                    KtStrip::Command(gui, 2, 0, 0)));

    // Shift deselects them, adding to the selection.
    mConsole->mStateSwitches[1].SetValue(true);
    // Makes sure that the switch set above is the one read as Shift, or the press would take the
    // plain path.
    ASSERT_TRUE(GUI_IsShiftHeld(*mConsole));
    label.OnPress(0);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Selection(Channel(40), false, true),
                                    KtStrip::Selection(Channel(41), false, true),
                                    KtStrip::Selection(Channel(42), false, true),
                                    KtStrip::Selection(Channel(43), false, true),
                                    KtStrip::Command(gui, 2, 0, 0)));
}

TEST_F(GUI_StripActionsTest, AGroupLabelScopesItsStripsOrSelectsThemInScopeSelection)
{
    // The true makes this a scope label. The range 1 to 2 covers Aux(0) and Aux(1).
    GUI_StripGroupAction label(2, 14, eStripType_Output_Aux, true, 1, 2);
    DM_SnapshotStripScope scope(true);
    mConsole->mEditedStripScope.SetValue(scope);
    label.OnPress(0);
    // Leaves the range mixed. With both strips in scope the first press sent 0 to take them out;
    // with one of them out, the second sends 1 to bring both in.
    scope.SetStripInScope(Aux(1).GetStripType(), false);
    mConsole->mEditedStripScope.SetValue(scope);
    label.OnPress(0);
    // The scope form declines the double click and sends nothing for it: only the two presses are
    // recorded.
    EXPECT_FALSE(label.OnDoubleClick());
    EXPECT_THAT(Take(),
                ElementsAre(KtStrip::Command(Commander(), 5, 39, Aux(0).GetStripType().mValue,
                                             Aux(1).GetStripType().mValue, 0),
                            KtStrip::Command(Commander(), 5, 39, Aux(0).GetStripType().mValue,
                                             Aux(1).GetStripType().mValue, 1)));

    mConsole->mSelectButtonMode.SetValue(static_cast<ESelectButtonMode>(9));
    DM_ScopeSelection(*mConsole).SetValue(true);
    label.OnPress(0);
    // Unlike a plain label press, the first request here also adds to the selection, and no
    // command follows.
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Selection(Aux(0), true, true),
                                    KtStrip::Selection(Aux(1), true, true)));
}

TEST_F(GUI_StripActionsTest, ADoubleClickSelectsEveryStripOfTheSide)
{
    // Shrinks the console to two channels and one FX return, so that the whole input side can be
    // listed below.
    Configure([](CME_ConfigDescriptor& c) { c.mNumChannels = 2, c.mNumFXReturns = 1; });
    // The label names FX returns only, yet the double click selects the channels as well. It goes
    // by the label's side and not by its range.
    GUI_StripGroupAction label(0, 6, eStripType_Input_FXReturn, false, 1, 8);
    EXPECT_TRUE(label.OnDoubleClick());
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Selection(Channel(0), true, true),
                                    KtStrip::Selection(Channel(1), true, true),
                                    KtStrip::Selection(FXReturn(0), true, true),
                                    KtStrip::Command(DM_GUICommander(*mConsole), 2, 0, 0)));
}

TEST_F(GUI_StripActionsTest, TheHelpTextsNameTheStrip)
{
    Channel(0).mName.SetValue(DM_Name<16>("Kick"));
    struct Case
    {
        GUI_StripHelpText::EKind kind;
        bool scope, propagate;
        int32_t safeMode;
        const char* text;
    };
    // For a column, the propagate flag and the scope flag each replace the ACS target text. For
    // the safe button, the mode picks the wording.
    const Case cases[] = {
        {GUI_StripHelpText::eColumn, false, false, 0,
         "Click to make \"Kick\" (Ch 1) the ACS target."},
        {GUI_StripHelpText::eColumn, false, true, 0,
         "Click to toggle the temporary propagate scope of \"Kick\" (Ch 1)."},
        {GUI_StripHelpText::eColumn, true, false, 0,
         "Click to toggle the scope of \"Kick\" (Ch 1)."},
        {GUI_StripHelpText::eMute, false, false, 0,
         "Click to toggle the mute state of \"Kick\" (Ch 1)."},
        {GUI_StripHelpText::eSolo, false, false, 0,
         "Click to toggle the solo state of \"Kick\" (Ch 1)."},
        {GUI_StripHelpText::eSafe, false, false, 2,
         "Click to toggle the bank safe state of \"Kick\" (Ch 1)."},
        {GUI_StripHelpText::eSafe, false, false, 1,
         "Click to toggle the solo safe state of \"Kick\" (Ch 1)."},
    };
    for (const Case& c : cases)
    {
        DM_TemporaryPropagate(*mConsole).SetValue(c.propagate);
        DM_SafeButtonMode(*mConsole).SetValue(c.safeMode);
        GUI_StripHelpText help(c.kind, &Channel(0), c.scope);
        EXPECT_TRUE(help.HasText());
        EXPECT_STREQ(help.GetText().c_str(), c.text);
    }
    // The loop leaves the safe button mode at 1, but an aux still speaks of automation safe. It
    // has no name set here, so the text uses the default name without quotes.
    GUI_StripHelpText aux(GUI_StripHelpText::eSafe, &Aux(0));
    EXPECT_STREQ(aux.GetText().c_str(), "Click to toggle the automation safe state of Aux 1.");
    GUI_StripHelpText mains(GUI_StripHelpText::eMasterFader, &Mains(0));
    EXPECT_STREQ(mains.GetText().c_str(), "Click to toggle control of Left by the Master Fader.");
    // Without a strip there is nothing to name, so no text is offered.
    EXPECT_FALSE(GUI_StripHelpText(GUI_StripHelpText::eMute, nullptr).HasText());
}
