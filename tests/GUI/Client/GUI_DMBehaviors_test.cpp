// The GUI-side behaviours on a console of the test's own, installed as the start-up installs them:
// which hook of the page on screen, of the footer, of the Snapshots page or of every page a change
// calls; the strips' controls with their footer text; the targets; the VCA members; and the GUI
// commands that arrive as texts, with the requests they send and the reports of bad arguments.
#include "GUI/Client/GUI_DMBehaviors.h"

#include "GUI/Client/GUI_GUICommands.h"
#include "GUI/Client/GUI_StripBehaviors.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Messages/DM_CommandMessage.h"
#include "Mixcore/Public/Model/DM_Control.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/GUI/Kt_HookPage.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
using Bytes = std::vector<uint8_t>;

// A kind-1 request as the writer sees it.
template <class T> Bytes SetValue(const DM_PropertyBase& inProperty, const T& inValue)
{
    // The first four bytes are the property's number, low byte first, and the kind. Number
    // 0x000123 gives 23 01 00 01. Only the low 24 bits of the number go in, since the fourth byte
    // is taken by the kind.
    const uint32_t id = inProperty.GetPropertyID();
    Bytes bytes{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8),
                static_cast<uint8_t>(id >> 16), 0x01};
    // The value follows as it lies in memory, so T has to be a plain type without pointers: a bool
    // adds one byte, an int32_t four. A command is compared with its whole record, unused
    // arguments included.
    const auto* value = reinterpret_cast<const uint8_t*>(&inValue);
    bytes.insert(bytes.end(), value, value + sizeof(T));
    return bytes;
}

// Strips appear in the recorded hooks as their raw value in decimal, so the expected texts are
// built the same way.
std::string Number(DM_StripType inStrip)
{
    return std::to_string(inStrip.mValue);
}

// Each test gets a fresh console in its block, both sets of behaviours installed on it, and fakes
// that record what the behaviours do: hooks on two pages, calls to the shell, and requests to the
// data model. The recorders are emptied by Take, so an expectation covers just what happened since
// the last one.
class GUI_DMBehaviorsTest : public Kt::ConsoleInBlock
{
protected:
    // The order matters. The base makes the console that the behaviours are installed on, and the
    // pages are handed to the shell last, after the console has been flagged, so that neither of
    // them records a hook from the set-up itself.
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        DM_PropertyBase::SetRequestWriter(&mWriter);
        GUI_InstallDMBehaviors(*mConsole);
        GUI_InstallStripBehaviors(*mConsole);
        // The data model flags its first change as a difference from the snapshot recalled last:
        // flagged here, so that the changes of the tests are heard alone.
        mConsole->mLastRecalledSnapshotDirty.SetValue(true);
        mShell.pageOnScreen = &mPage;
        mShell.footerWindow = &mFooter;
        // Drops whatever the set-up made the shell record, so that a test's first Take starts from
        // nothing.
        mShell.Take();
    }
    // The request writer is a process-wide pointer to a member of this fixture. It is cleared
    // before the fixture goes, or the next request made in the process would go through a dangling
    // pointer.
    void TearDown() override
    {
        DM_PropertyBase::SetRequestWriter(nullptr);
        Kt::ConsoleInBlock::TearDown();
    }
    // Gives the property a value it does not have, whatever it held before, so that a change is
    // certain as long as the two values differ. With 0 and 1, a property at 0 goes to 1, and one
    // at 1 or at 5 goes to 0.
    template <class T> void Toggle(DM_Property<T>& inProperty, const T& inA, const T& inB)
    {
        inProperty.SetValue(inProperty.GetValue() == inA ? inB : inA);
    }
    void Toggle(DM_Property<bool>& inProperty) { inProperty.SetValue(!inProperty.GetValue()); }
    // Runs a command without the detour through text. The first argument has a place of its own in
    // the record and the second opens the argument list, so Command(2, 0, 1) executes {2, 0, {1}}.
    // The accompanying text is empty.
    void Command(int32_t inCommand, int32_t inFirst, int32_t inSecond)
    {
        GUI_CommandMessageWatcher::Execute(DM_Command{inCommand, inFirst, {inSecond}},
                                           Cmn_String());
    }
    // Makes the strip the one the console targets.
    void Target(DM_StripType inStrip)
    {
        const bool input = inStrip.IsAnInput();
        // Inputs and outputs have a target property each. Both steps are needed: this one names
        // the strip on its side, the next says which side counts.
        DM_StripTarget(*mConsole, input).SetValue(inStrip);
        DM_CSTargetIsInput(*mConsole).SetValue(input);
        // Targeting calls hooks and may send requests of its own. They are dropped here so that
        // the test sees those of its command alone.
        mPage.Take();
        mWriter.Take();
    }

    // The shell keeps plain pointers to the pages, and a test may set them to null or to pages of
    // its own to play a page that is not there.
    KtGUI::FakeShell mShell;
    KtGUI::HookPage mPage;
    KtGUI::HookPage mFooter;
    Kt::Kt_RecordingWriter mWriter;
};
} // namespace

// The rows share one console and run in order, so a row starts from what the earlier ones left.
// Rows that depend on this, such as those of the core control mode, must keep their places.
TEST_F(GUI_DMBehaviorsTest, ConsoleChangesCallTheirHookOnThePageAndSomeOnTheFooter)
{
    // One change and the complete list of hooks it may call on each of the two pages. An empty
    // list means that the page must hear nothing.
    struct Row
    {
        std::function<void()> mChange;
        std::vector<std::string> mPage;
        std::vector<std::string> mFooter;
    };
    // The expected texts are made while the table is built, before any change runs. That is why a
    // toggle's text holds the opposite of the present value: a flag that is on now gives 0, the
    // value it will have after its row. It holds as long as no earlier row touches the same
    // property.
    const Row rows[] = {
        {[&] { mConsole->mLastRecalledSnapshotNumber.SetValue(12); },
         {"OnSnapshotPositionChanged 12"},
         {"OnSnapshotPositionChanged 12"}},
        {[&] { Toggle(mConsole->mSnapshotEditModeActive); },
         {"OnEditModeChanged " +
          std::to_string(mConsole->mSnapshotEditModeActive.GetValue() ? 0 : 1)},
         {"OnEditModeChanged " +
          std::to_string(mConsole->mSnapshotEditModeActive.GetValue() ? 0 : 1)}},
        {[&] { Toggle(mConsole->mRackState, EFX_RackState(0), EFX_RackState(1)); },
         {"OnSystemStatusChanged"},
         {"OnSystemStatusChanged"}},
        {[&] { Toggle(DM_PlugInRacksOn(*mConsole)); },
         {"OnSystemStatusChanged"},
         {"OnSystemStatusChanged"}},
        {[&] { mConsole->mEventChangeTriggers[2].SetValue(true); }, {"OnOptionsNotice 4"}, {}},
        {[&] { Toggle(mConsole->mMIDIControlSwitch); }, {"OnSnapshotMIDIChanged"}, {}},
        {[&] { Toggle(DM_SnapshotListColumn(*mConsole, eSnapshotListColumn_MIDIStatus)); },
         {"OnSnapshotTableFlagDChanged"},
         {}},
        // The show's recall-input options are no column options.
        {[&] { Toggle(DM_SnapshotRecallsInput(*mConsole, 3)); }, {}, {}},
        {[&]
         {
             // Two different masks, so that one of them is sure to differ from the mask the
             // console starts with.
             Toggle(mConsole->mMuteGroupSet, Cmn_SimpleBitMask<8, unsigned char>{1},
                    Cmn_SimpleBitMask<8, unsigned char>{2});
         },
         {"OnMuteGroupsChanged"},
         {}},
        {[&] { mConsole->mSelectedRackSlot.SetValue(17); }, {"OnRackValueChanged 17"}, {}},
        {[&] { mConsole->mDiagnosticType.SetValue(EDiagnosticType(3)); }, {"OnPageCommand 62"}, {}},
        {[&] { Toggle(DM_MatrixUserAssignPanelOpen(*mConsole)); },
         {"OnInputPanelChanged " +
          std::to_string(DM_MatrixUserAssignPanelOpen(*mConsole).GetValue() ? 0 : 1)},
         {}},
        {[&] { mConsole->mSnapshotListTrigger.SetValue(true); },
         {"OnSnapshotListChanged"},
         {"OnSnapshotTargetChanged " +
          std::to_string(mConsole->mCurrentSnapshot.GetValue().mValue)}},
        // The core control mode's sections: the page hears of the effect page of each section
        // the mode leaves or takes.
        {[&] { mConsole->mCoreControlMode.SetValue(static_cast<ECoreControlMode>(4)); },
         {"OnTargetEffectPageChanged 3"},
         {}},
        {[&] { mConsole->mCoreControlMode.SetValue(static_cast<ECoreControlMode>(5)); },
         {"OnTargetEffectPageChanged 3", "OnTargetEffectPageChanged 4"},
         {}},
        {[&] { mConsole->mCoreControlMode.SetValue(static_cast<ECoreControlMode>(1)); },
         {"OnTargetEffectPageChanged 4"},
         {}},
        // Last: any later change would flag the console again.
        {[&] { mConsole->mLastRecalledSnapshotDirty.SetValue(false); },
         {"OnSnapshotStateChanged 0"},
         {"OnSnapshotStateChanged 0"}},
    };
    for (const Row& row : rows)
    {
        // Both pages are emptied after each change, so a hook too many shows up in its own row.
        // For the modes 4, 5 and 1 the page hears 3, then 3 and 4, then 4: the section being left
        // is named as well as the one taken.
        row.mChange();
        EXPECT_EQ(mPage.Take(), row.mPage);
        EXPECT_EQ(mFooter.Take(), row.mFooter);
    }
}

TEST_F(GUI_DMBehaviorsTest, WithoutAPageOnScreenPreviewModeStillReachesTheFooter)
{
    // The hook is told whether a preview is on, not which one: mode 2 arrives as 1, and the off
    // mode as 0.
    mConsole->mPreviewMode.SetValue(EPreviewMode(2));
    EXPECT_THAT(mPage.Take(), ElementsAre("OnPreviewModeChanged 1"));
    EXPECT_THAT(mFooter.Take(), ElementsAre("OnPreviewModeChanged 1"));
    // The page object lives on but is no longer on screen, so it must stay silent. The footer is
    // reached through a pointer of its own and hears the change all the same.
    mShell.pageOnScreen = nullptr;
    mConsole->mPreviewMode.SetValue(ePreviewMode_Off);
    EXPECT_THAT(mPage.Take(), IsEmpty());
    EXPECT_THAT(mFooter.Take(), ElementsAre("OnPreviewModeChanged 0"));
}

TEST_F(GUI_DMBehaviorsTest, RefreshRequestsReachEveryPageThatExists)
{
    KtGUI::HookPage first, last;
    // Slots 0 and 6 are filled and the ones between are left alone, so a refresh has to step over
    // slots without a page instead of stopping at the first.
    mShell.pages[0] = &first;
    mShell.pages[6] = &last;
    mConsole->mLayoutTrigger.SetValue(true);
    // One less than the present count, which makes it a change whatever the count is.
    mConsole->mNumberChannels.SetValue(mConsole->mNumberChannels.GetValue() - 1);
    for (KtGUI::HookPage* page : {&first, &last})
        EXPECT_THAT(page->Take(), ElementsAre("OnConsoleRefresh", "RefreshStripPanes"));
}

TEST_F(GUI_DMBehaviorsTest, TheSnapshotsPanelFlagsReachTheSnapshotsPageWhereverItIs)
{
    KtGUI::HookPage snapshots;
    mShell.pages[3] = &snapshots;
    // Two flags of the same array call different hooks: index 2 the one for the panel being shown,
    // index 3 the one for the panel's flag.
    mConsole->mSnapshotMoreOptions[2].SetValue(true);
    mConsole->mSnapshotMoreOptions[3].SetValue(true);
    EXPECT_THAT(snapshots.Take(),
                ElementsAre("OnSnapshotPanelShownChanged 1", "OnSnapshotPanelFlagChanged 1"));
    // The page on screen is a different one here, so these hooks go by the page's slot and not by
    // what is on screen.
    EXPECT_THAT(mPage.Take(), IsEmpty());

    // With the slot empty there is no page to call. The change must come back with a report that
    // names the missing page, not with a crash.
    mShell.pages[3] = nullptr;
    mConsole->mSnapshotMoreOptions[3].SetValue(false);
    EXPECT_THAT(TakeReports(), HasSubstr("snapshotPage"));
}

TEST_F(GUI_DMBehaviorsTest, ATargetWatcherPassesThePreviousTargetAndTheNewOne)
{
    const DM_StripType first = Channel(3).GetStripType();
    const DM_StripType second = Channel(9).GetStripType();
    // Read before the first change, because the first hook has to name the target the console
    // started with. The second hook then names the first strip as the previous one, which shows
    // that the remembered target moves along with each change.
    const DM_StripType before = mConsole->mLastInputTarget.GetValue();
    mConsole->mLastInputTarget.SetValue(first);
    mConsole->mLastInputTarget.SetValue(second);
    EXPECT_THAT(mPage.Take(),
                ElementsAre("OnInputTargetChanged " + Number(before) + " " + Number(first),
                            "OnInputTargetChanged " + Number(first) + " " + Number(second)));
}

TEST_F(GUI_DMBehaviorsTest, AStripControlCallsItsHookAndShowsItsTextUnlessSynchronising)
{
    DM_Control& fader = Aux(1).mFader;
    const DM_StripType aux = Aux(1).GetStripType();
    // The hook is checked up to the strip's number and the space after it, leaving the control's
    // own number open. The footer text is checked in full, with the wording that the fader itself
    // gives for its value.
    fader.SetValue(fader.mMaximum);
    // Stops the test here if no hook came, since the next line takes the first element.
    ASSERT_EQ(mPage.hooks.size(), 1u);
    EXPECT_THAT(mPage.Take()[0], HasSubstr("OnStripLevelChanged " + Number(aux) + " "));
    EXPECT_THAT(mShell.Take(), ElementsAre(std::string("footer 3 ") +
                                           fader.GetValueText(fader.mMaximum).c_str() + " -1"));

    // While this flag is set the page still follows the fader, but the footer stays quiet.
    mConsole->mSyncFlags[0].SetValue(true);
    fader.SetValue(fader.mMinimum);
    EXPECT_EQ(mPage.Take().size(), 1u);
    EXPECT_THAT(mShell.Take(), IsEmpty());
}

TEST_F(GUI_DMBehaviorsTest, ABatchShowsTheTextOfItsLastControlWhenItEnds)
{
    DM_Control& first = Aux(1).mFader;
    DM_Control& last = Aux(2).mFader;
    {
        // The batch lasts as long as this object. The text is due when the block closes, hence the
        // check for silence inside it and the check for the text after it.
        const GUI_FeedbackBatch batch;
        first.SetValue(first.mMaximum);
        last.SetValue(last.mMinimum);
        EXPECT_THAT(mShell.Take(), IsEmpty());
    }
    EXPECT_THAT(mShell.Take(), ElementsAre(std::string("footer 3 ") +
                                           last.GetValueText(last.mMinimum).c_str() + " -1"));
    // The hooks are not merged: both faders reached the page, though only the last one's text was
    // shown.
    EXPECT_EQ(mPage.Take().size(), 2u);

    // A change made while the data model suppressed change messages shows no text, also when the
    // flag is cleared again before the batch ends.
    {
        const GUI_FeedbackBatch batch;
        DM_SuppressChangeMessages(*mConsole).SetValue(true);
        first.SetValue(first.mMinimum);
        DM_SuppressChangeMessages(*mConsole).SetValue(false);
    }
    EXPECT_THAT(mShell.Take(), IsEmpty());
}

TEST_F(GUI_DMBehaviorsTest, StripSettingsCallTheirHooksWithTheStripAndTheirNumbers)
{
    const DM_StripType channel = Channel(2).GetStripType();
    const DM_StripType matrix = mConsole->mStrips.mMatrixStrips[1].GetStripType();
    Toggle(Channel(2).mPhaseIsInverted);
    Channel(2).mName.SetValue(DM_Name<16>("Kick"));
    // Raw values come back in decimal in the hooks: 0x105 is 261 and 0x203 is 515. The number
    // before each is the index that was set, 1 for the input and 0 for the insert.
    Channel(2).mInput[1].SetValue(DM_PatchBayIO::FromRaw(0x105));
    Channel(2).mHWInsertPatch[0].SetValue(DM_PatchBayIO::FromRaw(0x203));
    Channel(2).mDirectOutPickOffPoint.SetValue(2);
    mConsole->mStrips.mMatrixStrips[1].m31BandEQsAssigned.SetValue(DM_31BandEQsAssigned{0x30000});
    mConsole->mStrips.mMatrixStrips[1].mVCAMembership.SetValue(
        Cmn_SimpleBitMask<8, unsigned char>{0x80});
    const std::vector<std::string> hooks = mPage.Take();
    // Seven changes give eight hooks, because the VCA membership calls two. The count is asserted
    // before the elements are picked apart.
    ASSERT_EQ(hooks.size(), 8u) << testing::PrintToString(hooks);
    EXPECT_THAT(hooks[0], HasSubstr("OnStripSwitchChanged " + Number(channel) + " "));
    // The membership is also control 0 of the strip.
    EXPECT_THAT(std::vector<std::string>(hooks.begin() + 1, hooks.end()),
                ElementsAre("OnStripNameChanged " + Number(channel),
                            "OnStripAssignmentChanged " + Number(channel) + " 1 261",
                            "OnStripRoutingChanged " + Number(channel) + " 0 515",
                            "OnStripDirectOutChanged " + Number(channel),
                            "OnOutputStripViewChanged " + Number(matrix),
                            "OnStripLevelChanged " + Number(matrix) + " 0",
                            "OnOutputStripChanged " + Number(matrix)));
}

TEST_F(GUI_DMBehaviorsTest, TheVCAMembersHearOfTheirVCAsFader)
{
    const DM_StripType channel = Channel(4).GetStripType();
    const DM_StripType aux = Aux(0).GetStripType();
    // VCA 3 (bit 2) holds both strips, VCA 1 only the aux.
    Channel(4).mVCAMembership.SetValue(Cmn_SimpleBitMask<8, unsigned char>{0x04});
    // 0x05 sets bits 0 and 2. Setting a membership calls the same level hook as a moved VCA fader
    // does, so these hooks are taken before the fader is touched.
    Aux(0).mVCAMembership.SetValue(Cmn_SimpleBitMask<8, unsigned char>{0x05});
    EXPECT_THAT(mPage.Take(), ElementsAre("OnStripLevelChanged " + Number(channel) + " 0",
                                          "OnOutputStripChanged " + Number(channel),
                                          "OnStripLevelChanged " + Number(aux) + " 0",
                                          "OnOutputStripChanged " + Number(aux)));

    // Index 2 is VCA 3, the one that held both strips.
    DM_Control& vca = mConsole->mStrips.mVCAStrips[2].mFader;
    // Moves the fader while no page is on screen, which must pass without harm. It also leaves the
    // fader at its minimum, so that the later move to the maximum is a real change.
    mShell.pageOnScreen = nullptr;
    vca.SetValue(vca.mMinimum);
    mShell.pageOnScreen = &mPage;
    // The channel leaves the VCA and its own hooks are dropped. Who hears of the fader next has to
    // follow the present membership, not the one at the time the behaviours were installed.
    Channel(4).mVCAMembership.SetValue(Cmn_SimpleBitMask<8, unsigned char>{0});
    mPage.Take();
    vca.SetValue(vca.mMaximum);
    const std::vector<std::string> hooks = mPage.Take();
    // The VCA's own fader, then its one remaining member.
    EXPECT_THAT(hooks, testing::Contains("OnStripLevelChanged " + Number(aux) + " 0"));
    // Both checks look for single hooks in the list, because the VCA strip's own hooks are in it
    // too.
    EXPECT_THAT(hooks,
                testing::Not(testing::Contains("OnStripLevelChanged " + Number(channel) + " 0")));
}

TEST_F(GUI_DMBehaviorsTest, GUICommandsArriveAsTextsAndUnreadableTextsAreReported)
{
    // The GUI's own texts are delivered locally, as the data model's reach the GUI.
    DM_GUICommander(*mConsole).SendTextMessage(
        DM_Commander::ConvertToString(DM_Command{1, 0, {3}}, Cmn_String()), kClientMask_GUI);
    EXPECT_THAT(mPage.Take(), ElementsAre("ShowTab 3"));

    // A text that cannot be converted is reported with the failed condition and carries out
    // nothing, as the empty page record shows.
    DM_GUICommander(*mConsole).SendTextMessage("no record here", kClientMask_GUI);
    EXPECT_THAT(TakeReports(), HasSubstr("DM_Commander::ConvertFromString(inMessage, cmd, arg)"));
    EXPECT_THAT(mPage.Take(), IsEmpty());
}

TEST_F(GUI_DMBehaviorsTest, GUICommandsRequestPagesAndReportArgumentsOutOfRange)
{
    KtGUI::HookPage routing, options;
    // Pages for the slots that commands 0 and 10 ask for.
    mShell.pages[4] = &routing;
    mShell.pages[6] = &options;
    // A command with its two arguments, the shell calls it must make in order, and a part of the
    // report it must give. A null report means that nothing at all may be reported.
    struct Row
    {
        int32_t mCommand, mFirst, mSecond;
        std::vector<std::string> mShell;
        const char* mReport;
    };
    const Row rows[] = {
        {0, 2, 1, {"page 4", "reveal 2 1"}, nullptr},
        // The page is requested before the tab is found wanting.
        {0, 4, 0, {"page 4"}, "tabType >= eGUIRevealInPatchBayCommand_FirstChoice"},
        {0, 0, 3, {"page 4"}, "targetType == eTargetType_Input"},
        {2, 0, 1, {"page 0", "inputs section 1"}, nullptr},
        {2, 0, 2, {"page 1"}, nullptr},
        {2, 0, 3, {}, nullptr},
        {6, 0, 0, {"close filing 1"}, nullptr},
        {7, 1, 0, {}, nullptr},
        {9, 12, 34, {"handler 12 34"}, nullptr},
        {10, 7, 0, {"page 6", "options tab 7"}, nullptr},
        {10, 10, 0, {"page 6"}, "tabType >= eGUIRevealInOptionsCommand_FirstChoice"},
        {11, 0, 0, {}, nullptr},
    };
    for (const Row& row : rows)
    {
        // Shell calls and reports are both emptied for every row. In the first row, command 0 with
        // 2 and 1 requests page 4 and then reveals 2 1; with 4 and 0 the page is still requested,
        // but a report takes the place of the second step.
        Command(row.mCommand, row.mFirst, row.mSecond);
        EXPECT_EQ(mShell.Take(), row.mShell) << row.mCommand << " " << row.mFirst;
        const std::string reports = TakeReports();
        if (row.mReport != nullptr)
            EXPECT_THAT(reports, HasSubstr(row.mReport)) << row.mCommand;
        else
            EXPECT_EQ(reports, "") << row.mCommand;
    }
    // A command handler is handed the text that came with its record.
    GUI_CommandMessageWatcher watcher;
    // Goes the whole way from text to handler. The "row 3" at the end is what Command leaves
    // empty, which is why the same command in the table gives just "handler 12 34".
    watcher.OnText(DM_Commander::ConvertToString(DM_Command{9, 12, {34}}, "row 3"));
    EXPECT_THAT(mShell.Take(), ElementsAre("handler 12 34 row 3"));
}

TEST_F(GUI_DMBehaviorsTest, GUICommandFourFollowsTheTargetedStripsKind)
{
    DM_Commander& commander = DM_GUICommander(*mConsole);
    Target(Channel(0).GetStripType());
    // For an input strip the command requests page 0 and sends command 5 with the same first
    // argument on to the data model. The request is compared byte for byte.
    Command(4, 2, 0);
    EXPECT_THAT(mShell.Take(), ElementsAre("page 0"));
    EXPECT_THAT(mWriter.Take(), ElementsAre(SetValue(commander, DM_Command{5, 2, {}})));

    // An output strip has no input sections: nothing is done.
    Target(Aux(3).GetStripType());
    Command(4, 2, 0);
    EXPECT_THAT(mShell.Take(), IsEmpty());
    EXPECT_THAT(mWriter.Take(), IsEmpty());
    // The same strip with argument 4 does lead somewhere: page 1, and again command 5 with the
    // argument passed on.
    Command(4, 4, 0);
    EXPECT_THAT(mShell.Take(), ElementsAre("page 1"));
    EXPECT_THAT(mWriter.Take(), ElementsAre(SetValue(commander, DM_Command{5, 4, {}})));

    // The insert last accessed: its rack slot becomes the targeted rack.
    Aux(3).mSWInsert[1].SetValue(42);
    // The slot counts from one and the array from zero: slot 2 is mSWInsert[1], which was just
    // given rack slot 42.
    Aux(3).mSWInsertLastAccessed.SetValue(EInsertSlot(2));
    mWriter.Take();
    Command(4, 0, 0);
    EXPECT_THAT(mShell.Take(), ElementsAre("page 5"));
    // The rack slot is requested before the command that follows it, and the expectation holds the
    // two to that order.
    EXPECT_THAT(mWriter.Take(), ElementsAre(SetValue(mConsole->mSelectedRackSlot, int32_t{42}),
                                            SetValue(commander, DM_Command{5, 0, {}})));
}

TEST_F(GUI_DMBehaviorsTest, GUICommandEightOpensTheRackSlotsPlugInWindow)
{
    Target(Channel(1).GetStripType());
    Command(8, 2, 7);
    EXPECT_THAT(mShell.Take(), ElementsAre("page 5"));
    // The slot is selected first and the window asked for second. The window's request has a
    // single value byte, as its property is a bool.
    EXPECT_THAT(mWriter.Take(),
                ElementsAre(SetValue(mConsole->mSelectedRackSlot, int32_t{7}),
                            SetValue(DM_RackPlugInWindowIsShowing(*mConsole), true)));
    // The pairs 2, 101 and -1, 0 must be turned down before anything is done: no page is
    // requested, no slot selected and no window opened.
    Command(8, 2, 101);
    Command(8, -1, 0);
    EXPECT_THAT(mShell.Take(), IsEmpty());
    EXPECT_THAT(mWriter.Take(), IsEmpty());
}
