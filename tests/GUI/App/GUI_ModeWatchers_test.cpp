// The mode alerts on a console replica of the test's own, on the headless window system: what each
// button asks of the data model (the requests, in order, land in a recording writer), the texts
// each builds, and the lock screen's hold on the alerts.
#include "GUI/App/GUI_ModeWatchers.h"

#include "GUI/App/GUIApp.h"
#include "GUI/App/GUI_AppShell.h"

#include "GUI/Toolkit/Alerts/GUI_AlertPage.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Mixcore/Public/Snapshots/DM_Snapshot.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "tests/GUI/App/Kt_AlertSupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"
#include "tests/Platform/GUI/Kt_Desk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
using KtGUI::Bytes;
using KtGUI::RequestBytes;
// Builds the bytes expected for a command that a button sends: the given domain and command number
// with three zero arguments, on the console's first commander. The match is byte for byte, so an
// expectation made here holds only if the alert sends its command on that same commander with zero
// arguments.
Bytes CommandOf(DM_SharedConsole& inConsole, int32_t inDomain, int32_t inCommand)
{
    return RequestBytes(inConsole.mCommanders[0], DM_Command{inDomain, inCommand, {0, 0, 0}});
}

// No data model answers in this fixture. What an alert requests goes into mWriter and the
// console's values stay as they are until the test sets them, so an alert that has asked to be
// closed still counts as open until Drive closes it. The tests rely on this when they press both
// buttons of one alert in turn.
class GUI_ModeWatchersTest : public testing::Test
{
protected:
    GUI_ModeWatchersTest()
    {
        gBitmapMap.SetPackPath(KT_IMAGE_PACK);
        // The writer is static, so it takes the requests of all properties, not just those of this
        // console. The members are already built when this body runs, so mWriter exists by the
        // time its address is handed out.
        DM_PropertyBase::SetRequestWriter(&mWriter);
    }
    // This body runs before the members go, and that order matters: the alerts hold references
    // into the console and must be destroyed while it still exists. Visibility and the request
    // writer are static state that would outlive the test, so the first is put back for the next
    // test and the second is cleared before mWriter is destroyed.
    ~GUI_ModeWatchersTest() override
    {
        GUI_Alert::DestroyAll();
        GUI_AlertPage::SetAlertsVisible(true);
        DM_PropertyBase::SetRequestWriter(nullptr);
    }
    // The data model's value on the alert's property.
    static void Drive(GUI_DMAlert& inAlert, EAlertControl inValue)
    {
        // SetValue plays the part of the data model: it changes the replica and adds no request of
        // its own. What mWriter holds afterwards is therefore the alert's reaction alone.
        inAlert.GetProperty().SetValue(inValue);
    }

    Plt_HeadlessDisplay mDisplay;
    Kt::Desk mDesk{mDisplay, [this](const Kt::Raw& inInput)
                   {
                       mDisplay.Inject(inInput);
                   }};
    Kt::Kt_RecordingWriter mWriter;
    std::unique_ptr<DM_SharedConsole> mConsole = std::make_unique<DM_SharedConsole>(nullptr);
    // A short name for the console. It has to stay below mConsole, which it dereferences, and
    // above mShell, which is built from it.
    DM_SharedConsole& c = *mConsole;
    // The application's shell sends the command records.
    GUI_AppShell mShell{theApp, c};
};

// Each blocker, once open, closes the other two; its left button ends its own mode, enters config
// mode and closes the alert, in that order; "OK" only closes it.
TEST_F(GUI_ModeWatchersTest, AConfigModeBlockerEndsItsModeThenEntersConfigMode)
{
    // The alerts are created with new and not deleted by the tests; DestroyAll in the fixture's
    // destructor disposes of them.
    GUI_ConfigModeBlocker* blockers[3];
    for (int32_t which = 0; which < 3; ++which)
        blockers[which] = new GUI_ConfigModeBlocker(c, which);
    // The order follows the index given to each blocker: 0 is preview, 1 snapshot edit, 2
    // propagate. The pointers are to the base class because the preview mode is an enumeration
    // while the other two are booleans.
    const DM_PropertyBase* modes[3] = {&c.mPreviewMode, &c.mSnapshotEditModeActive,
                                       &c.mPropagateModeActive};
    const char* labels[3] = {"Exit Preview", "Cancel Edit", "Cancel Propagate"};
    for (int32_t which = 0; which < 3; ++which)
    {
        SCOPED_TRACE(which);
        GUI_ConfigModeBlocker& blocker = *blockers[which];
        EXPECT_STREQ(blocker.GetLeftButton().c_str(), labels[which]);
        Drive(blocker, eAlertControl_Open);
        std::vector<Bytes> closes;
        // The expected closes run in ascending order without the blocker itself, so for blocker 1
        // they are 0 and then 2. They are expected even for blockers that have not been opened
        // yet, as in the first round, where 1 and 2 are still untouched.
        for (int32_t other = 0; other < 3; ++other)
        {
            if (other != which)
                closes.push_back(RequestBytes(DM_ConfigModeBlockerAlert(c, other),
                                              int32_t(eAlertControl_Close)));
        }
        EXPECT_THAT(mWriter.Take(), ElementsAreArray(closes));

        blocker.OnLeftButton();
        // The value's type matters because requests are compared as bytes: preview mode ends with
        // a 32-bit enumeration value, the other two modes with a boolean false.
        const Bytes endMode = which == 0 ? RequestBytes(c.mPreviewMode, int32_t(ePreviewMode_Off))
                                         : RequestBytes(*modes[which], false);
        EXPECT_THAT(mWriter.Take(),
                    ElementsAre(endMode, RequestBytes(DM_ConfigModeSwitch(c), true),
                                RequestBytes(blocker.GetProperty(), int32_t(eAlertControl_Close))));
        // The close requested by the left button was only recorded, so the blocker is still open
        // here and the right button sends a close of its own.
        blocker.OnRightButton();
        EXPECT_THAT(mWriter.Take(),
                    ElementsAre(RequestBytes(blocker.GetProperty(), int32_t(eAlertControl_Close))));
    }
    // Opened again while open, it closes nothing again.
    Drive(*blockers[2], eAlertControl_Open);
    EXPECT_THAT(mWriter.Take(), IsEmpty());
}

// Left asks for solo type 0 and right for type 1, and neither adds a close request. The alert
// stays open after both presses because only a new value on its own property would close it.
TEST_F(GUI_ModeWatchersTest, SoloInPlaceSwitchesTheSoloModeAndLeavesTheAlertToTheDataModel)
{
    auto* alert = new GUI_SoloInPlaceAlert(c);
    Drive(*alert, eAlertControl_Open);
    alert->OnLeftButton();
    alert->OnRightButton();
    EXPECT_THAT(mWriter.Take(), ElementsAre(RequestBytes(c.mSoloOperationType, int32_t(0)),
                                            RequestBytes(c.mSoloOperationType, int32_t(1))));
    EXPECT_TRUE(alert->IsOpen());
}

TEST_F(GUI_ModeWatchersTest, MultiSelectNamesItsSideEndsThroughTheDataModelAndOKMinimises)
{
    // The alert of the first round stays open while the second one is built and driven, so the two
    // kinds must not disturb each other's texts or requests.
    for (const bool inputs : {true, false})
    {
        SCOPED_TRACE(inputs);
        auto* alert = new GUI_MultiSelectAlert(c, inputs);
        Drive(*alert, eAlertControl_Open);
        const std::string kind = inputs ? "Input" : "Output";
        EXPECT_EQ(alert->GetTitle().c_str(), "Multiple " + kind + " Strips Selected");
        EXPECT_EQ(alert->GetText().c_str(),
                  "There are multiple " + kind +
                      " strips currently selected. Control changes made to a selected " + kind +
                      " strip will affect ALL selected " + kind + " strips.");
        EXPECT_STREQ(alert->GetLeftButton().c_str(), "Exit Multi-Select");
        alert->OnLeftButton();
        alert->OnRightButton();
        // Left sends command 1 of domain 15 for inputs and command 2 for outputs. Right asks for
        // the minimized state, not for a close. That the list holds nothing else also shows that
        // opening the alert sent no request.
        EXPECT_THAT(mWriter.Take(), ElementsAre(CommandOf(c, 15, inputs ? 1 : 2),
                                                RequestBytes(alert->GetProperty(),
                                                             int32_t(eAlertControl_Minimize))));
    }
}

// The alert is never opened here. Its title, text and labels are rebuilt from the console's
// current values each time the message "A" arrives, so one alert can serve all the rows.
TEST_F(GUI_ModeWatchersTest, TheSelectButtonModeAlertIsBuiltOnTheActivationMessage)
{
    struct Case
    {
        int32_t mode;
        int32_t extra; // the mute group index (mode 5) or the route source (mode 7)
        const char* title;
        const char* text;
        const char* left;
        const char* right;
    };
    // The mute group index counts from zero, so index 2 gives "Mute Group 3". In mode 7 source 1
    // reads as the 2-Track and source 9 as the Oscillator, and the left label is empty. Modes 0
    // and 9 stand for modes without texts: they keep the bare frame of the title and a "Cancel"
    // label.
    const Case cases[] = {
        {1, 0, "In \"Bus Multi-Assign\" Mode",
         "Select the Group and Main busses you wish to assign, and select the input strips you "
         "wish to assign to those busses.",
         "Cancel", "Assign"},
        {5, 2, "In \"Assign to Mute Group 3\" Mode",
         "Select the strips you wish to assign to Mute Group 3.", "Cancel", "Assign"},
        {6, 0, "In \"Make Stereo\" Mode",
         "Select one or more pairs of mono strips to be combined into stereo strips. "
         "Alternatively, select one or more stereo strips to be split into mono strips.",
         "Cancel", "Make"},
        {7, 1, "In \"Route 2-Track to Selected\" Mode",
         "Select the output strips into which the 2-Track will be immediately injected.", "",
         "Done"},
        {7, 9, "In \"Route Oscillator to Selected\" Mode",
         "Select the output strips into which the Oscillator will be immediately injected.", "",
         "Done"},
        {0, 0, "In \"\" Mode", "", "Cancel", ""},
        {9, 0, "In \"\" Mode", "", "Cancel", ""},
    };
    auto* alert = new GUI_SelectButtonModeAlert(c);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mode);
        c.mSelectButtonMode.SetValue(ESelectButtonMode(test.mode));
        // Both properties get the same number, which is harmless because each row's expected text
        // depends on at most one of them.
        c.mMuteGroupIndexToAssignTo.SetValue(test.extra);
        DM_RouteToSelectedSource(c).SetValue(test.extra);
        // The values have to be in place before this message, since it is what makes the alert
        // read them.
        alert->OnText("A");
        EXPECT_STREQ(alert->GetTitle().c_str(), test.title);
        EXPECT_STREQ(alert->GetText().c_str(), test.text);
        EXPECT_STREQ(alert->GetLeftButton().c_str(), test.left);
        EXPECT_STREQ(alert->GetRightButton().c_str(), test.right);
    }
    // The buttons are pressed with the last row's mode 9 still set. Left sends command 0 of domain
    // 15; right first sends value 6 on the alert's property and then asks for select button mode
    // 0, in that order.
    alert->OnLeftButton();
    alert->OnRightButton();
    EXPECT_THAT(mWriter.Take(),
                ElementsAre(CommandOf(c, 15, 0), RequestBytes(alert->GetProperty(), 6),
                            RequestBytes(c.mSelectButtonMode, int32_t(0))));
}

TEST_F(GUI_ModeWatchersTest, TheFlexChannelAlertLatchesTheTargetedStrip)
{
    auto* alert = new GUI_FlexChannelAlert(c);
    Drive(*alert, eAlertControl_Open);
    // Read from the console rather than written out, so the expected name and the expected request
    // both follow whatever strip the console has targeted.
    const DM_StripType target = c.GetTargetedStrip();
    EXPECT_STREQ(alert->GetTitle().c_str(), "Confirm Flex Channel Assignment");
    EXPECT_EQ(alert->GetText().c_str(), "Latch \"" + std::string(c.GetDisplayName(target).c_str()) +
                                            "\" to the Flex Channel?\nPress the Latch Button "
                                            "again to confirm.");
    alert->OnLeftButton();
    alert->OnRightButton();
    const Bytes close = RequestBytes(alert->GetProperty(), int32_t(eAlertControl_Close));
    const std::vector<Bytes> requests = mWriter.Take();
    // The first close belongs to the left button, which assigns nothing. The right button requests
    // the strip first and its close after it, so the assignment sits at index 1, the entry whose
    // size is checked next.
    EXPECT_THAT(requests, ElementsAre(close, RequestBytes(DM_FlexChannelStrip(c), target), close));
    EXPECT_EQ(requests[1].size(), 6u);
}

// The spill alert names the spilled group or VCA and its kind; "Exit ... Spill" ends the spill and
// closes the alert. A strip of another kind is reported and shows nothing, as does no spill.
TEST_F(GUI_ModeWatchersTest, TheSpillAlertNamesTheSpilledStripAndEndsTheSpill)
{
    auto* alert = new GUI_SpillAlert(c);
    const DM_StripType vca(eStripType_VCA, 1);
    c.mStrips.mVCAStrips[1].mName.SetValue(DM_Name<16>("Drums"));
    DM_SpillTarget(c).SetValue(vca);
    Drive(*alert, eAlertControl_Open);
    const std::string name = c.mStrips.mVCAStrips[1].GetDisplayNameWithDefault(true).c_str();
    // Searching backwards from position 0 can only match at the start, so this checks a prefix.
    // What follows the opening bracket is left open, and the full name is reused in the title and
    // text below.
    EXPECT_EQ(name.rfind("\"Drums\" (", 0), 0u) << name;
    EXPECT_EQ(alert->GetTitle().c_str(), name + " Spilled");
    EXPECT_EQ(alert->GetText().c_str(),
              name + " is currently spilled.\nSelect another VCA to spill its contents, or press "
                     "the VCA's flashing Select button to resume normal fader control.");
    EXPECT_STREQ(alert->GetLeftButton().c_str(), "Exit VCA Spill");
    EXPECT_STREQ(alert->GetRightButton().c_str(), "OK");
    EXPECT_EQ(GUI_AlertPage::GetOpenAlert(), alert);

    // The activation message shows the strip spilled now.
    DM_SpillTarget(c).SetValue(DM_StripType(eStripType_Output_Group, 0));
    // The alert is still open from the VCA, so the new target is picked up through the message and
    // not through another opening.
    alert->OnText("A");
    EXPECT_STREQ(alert->GetLeftButton().c_str(), "Exit Group Spill");
    alert->OnLeftButton();
    alert->OnRightButton();
    const Bytes close = RequestBytes(alert->GetProperty(), int32_t(eAlertControl_Close));
    const std::vector<Bytes> requests = mWriter.Take();
    // Left ends the spill by requesting an empty strip type and then closes; the last close is the
    // right button's.
    EXPECT_THAT(requests,
                ElementsAre(RequestBytes(DM_SpillTarget(c), DM_StripType()), close, close));
    // The buttons only asked for the close. Without this the property would still be open, and the
    // openings in the loop below would not be a change.
    Drive(*alert, eAlertControl_Close);

    for (const DM_StripType target : {DM_StripType(), DM_StripType(eStripType_Input_MicLine, 0)})
    {
        DM_SpillTarget(c).SetValue(target);
        // Marks the place in the log, so that Since returns only what this round's opening
        // reports.
        const KtLog::Mark mark;
        Drive(*alert, eAlertControl_Open);
        EXPECT_EQ(GUI_AlertPage::GetOpenAlert(), nullptr);
        // Both sides are booleans. For no spill the report must be absent and the right side is
        // false; for the mic/line strip the report must be there and the right side is true.
        EXPECT_EQ(mark.Since().find("target.IsNone()") != std::string::npos, !target.IsNone());
        Drive(*alert, eAlertControl_Close);
    }
}

TEST_F(GUI_ModeWatchersTest, ClearingTheChannelControlAssignmentsCommentsUnassignsClosesRetargets)
{
    auto* alert = new GUI_ClearChannelControlAlert(c);
    Drive(*alert, eAlertControl_Open);
    EXPECT_STREQ(alert->GetText().c_str(), "Clear all Channel Control assignments?");
    alert->OnRightButton();
    // The list is in sending order: the history comment comes before the changes it describes,
    // then each encoder is set to -1000, then the alert closes, and the channel control target
    // goes back to 0 last.
    std::vector<Bytes> expected = {
        RequestBytes(DM_ClientRequest::Text(DM_HistoryComment(c).GetPropertyID(),
                                            kClientMask_DataModel,
                                            "clearing all Channel Control assignments")),
    };
    for (const auto& encoder : c.mExtIntControlTypes)
        expected.push_back(RequestBytes(encoder, int32_t(-1000)));
    expected.push_back(RequestBytes(alert->GetProperty(), int32_t(eAlertControl_Close)));
    expected.push_back(RequestBytes(c.mChannelControlTarget, int32_t(0)));
    EXPECT_THAT(mWriter.Take(), ElementsAreArray(expected));
}

// The assignments as they were when the alert showed go back on "Cancel" and on the data model's
// "Cancel" message; the text follows the target encoder.
TEST_F(GUI_ModeWatchersTest, UserAssignmentCancelPutsBackTheAssignmentsKeptWhenShown)
{
    auto* alert = new GUI_ChannelControlUserAssignAlert(c);
    // Eight different values, 100 to 107, so that a restore to the wrong encoder would show up in
    // the bytes.
    for (int32_t i = 0; i < 8; ++i)
        c.mExtIntControlTypes[i].SetValue(EExtIntControlType(100 + i));
    c.mChannelControlTarget.SetValue(2);
    // Opening is the moment at which the alert copies the assignments, so they must be set before
    // this line. The target counts from zero: 2 reads as encoder 3.
    Drive(*alert, eAlertControl_Open);
    EXPECT_STREQ(alert->GetTitle().c_str(), "In \"Channel Control User Assignment\" Mode");
    EXPECT_THAT(alert->GetText().c_str(),
                HasSubstr("assign its parameter to Channel Control encoder 3.\n\n"));
    // No message is sent here. A change of the target alone must rebuild the text, and 6 reads as
    // encoder 7.
    c.mChannelControlTarget.SetValue(6);
    EXPECT_THAT(alert->GetText().c_str(), HasSubstr("Channel Control encoder 7.\n\n"));
    // Wipes the console's own assignments, so the values 100 to 107 requested below can only come
    // from the copy the alert made when it opened.
    for (auto& encoder : c.mExtIntControlTypes)
        encoder.SetValue(EExtIntControlType(-1000));

    std::vector<Bytes> restore;
    for (int32_t i = 0; i < 8; ++i)
        restore.push_back(RequestBytes(c.mExtIntControlTypes[i], int32_t(100 + i)));
    // The message restores the assignments and requests no close, while the left button sends the
    // same eight requests followed by a close. The right button keeps the assignments as they are
    // and only closes.
    alert->OnText("CancelM");
    EXPECT_THAT(mWriter.Take(), ElementsAreArray(restore));
    alert->OnLeftButton();
    restore.push_back(RequestBytes(alert->GetProperty(), int32_t(eAlertControl_Close)));
    EXPECT_THAT(mWriter.Take(), ElementsAreArray(restore));
    alert->OnRightButton();
    EXPECT_THAT(mWriter.Take(),
                ElementsAre(RequestBytes(alert->GetProperty(), int32_t(eAlertControl_Close))));
}

// Flip to faders, disabled mute groups and cue on mains: the left button undoes the mode, "OK"
// closes; the labels are put back at each showing.
TEST_F(GUI_ModeWatchersTest, TheSimpleModeAlertsUndoTheirModeOnTheLeftButton)
{
    // Here the watchers create the alerts themselves, so the test has no pointers to them. It
    // opens each one through its property and fetches it as the open alert.
    GUI_InstallModeWatchers(c);
    struct Case
    {
        DM_AlertControlProperty& property;
        const char* left;
        Bytes action;
    };
    const Case cases[] = {
        {DM_FlipToFadersAlert(c), "Exit Flip to Faders", CommandOf(c, 15, 3)},
        {DM_MuteGroupsDisabledAlert(c), "Enable Mute Groups",
         RequestBytes(DM_MuteGroupsDisabled(c), false)},
        {DM_CueOnMainsAlert(c), "Exit", RequestBytes(DM_CueOnMainsFader(c), false)},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.left);
        test.property.SetValue(eAlertControl_Open);
        // GetOpenAlert returns the base type. The cast relies on the open alert being the one just
        // driven through its property; a null passes through it and stops the test on the next
        // line.
        auto* alert = static_cast<GUI_DMAlert*>(GUI_AlertPage::GetOpenAlert());
        ASSERT_NE(alert, nullptr);
        alert->OnText("Something elseL");
        alert->Minimize();
        alert->Open();
        EXPECT_STREQ(alert->GetLeftButton().c_str(), test.left);
        EXPECT_STREQ(alert->GetRightButton().c_str(), "OK");
        alert->OnLeftButton();
        alert->OnRightButton();
        // The list covers everything since the round began, so it also shows that the relabelling,
        // the minimizing and the reopening sent no requests.
        EXPECT_THAT(
            mWriter.Take(),
            ElementsAre(test.action, RequestBytes(test.property, int32_t(eAlertControl_Close))));
        // Closes this alert, so that the next round finds its own alert as the open one.
        test.property.SetValue(eAlertControl_Close);
    }
}

// The lock acts through a watcher on the property, so the watchers must be installed first. The
// visibility flag it changes is static, which is why the fixture's destructor puts it back.
TEST_F(GUI_ModeWatchersTest, LockingTheConsoleHidesTheAlertsUntilItIsUnlocked)
{
    GUI_InstallModeWatchers(c);
    c.mSystemLocked.SetValue(true);
    EXPECT_FALSE(GUI_AlertPage::AreAlertsVisible());
    c.mSystemLocked.SetValue(false);
    EXPECT_TRUE(GUI_AlertPage::AreAlertsVisible());
}
// The snapshot and event confirmations read the "Snapshots" block, so they run over a data model's
// console in its real blocks.
class GUI_OperationConfirmationTest : public Kt::ConsoleInBlock
{
protected:
    // The base class comes first because it provides the console that the watchers are installed
    // on. The writer is in place before the installation and emptied after it, so requests made
    // during set-up do not count in the tests.
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        gBitmapMap.SetPackPath(KT_IMAGE_PACK);
        DM_PropertyBase::SetRequestWriter(&mWriter);
        GUI_InstallModeWatchers(*mConsole);
        mWriter.mMessages.clear();
    }
    // The alerts go first, while the console still exists, and the base class is torn down last.
    // The writer is cleared here because mWriter is destroyed with the fixture soon after.
    void TearDown() override
    {
        GUI_Alert::DestroyAll();
        DM_PropertyBase::SetRequestWriter(nullptr);
        Kt::ConsoleInBlock::TearDown();
    }
    // Snapshots named "S1".."Sn"; '1' in inSelected (inLocked) selects (locks) that place.
    void MakeSnapshots(const std::string& inSelected, const std::string& inLocked)
    {
        // Held to the end of the function, so the list and the selection range are both changed
        // under the one lock.
        DM_SnapshotsLock lock;
        DM_SnapshotList& list = *mConsole->GetSnapshotList();
        list.Resize(static_cast<uint32_t>(inSelected.size()));
        // The length of inSelected sets the number of snapshots, and inLocked is read at the same
        // places, so it must be at least as long.
        for (size_t i = 0; i < inSelected.size(); ++i)
        {
            list[static_cast<uint32_t>(i)].SetName(("S" + std::to_string(i + 1)).c_str());
            list[static_cast<uint32_t>(i)].SetIsSelected(inSelected[i] == '1');
            list[static_cast<uint32_t>(i)].SetIsLocked(inLocked[i] == '1');
        }
        // The range counts from 1, includes its end and spans the whole list whatever is selected:
        // for "010" it is 1 to 3, and the flags on the snapshots tell which of them count.
        mConsole->mSnapshotSelectionRange.SetValue(
            DM_Range{1, static_cast<int32_t>(inSelected.size())});
    }
    // Sets the request as if it had arrived from the data model, which makes the watchers react.
    // The ID chooses the family, 5 for snapshots and 27 for events in these tests, and the
    // operation number is read within that family.
    void Ask(int32_t inRequest, int32_t inOperation)
    {
        DM_ConfirmedCommand request;
        request.mID = inRequest;
        request.mCommand = inOperation;
        DM_OperationRequest(*mConsole).SetValue(request);
    }

    Plt_HeadlessDisplay mDisplay;
    Kt::Desk mDesk{mDisplay, [this](const Kt::Raw& inInput)
                   {
                       mDisplay.Inject(inInput);
                   }};
    Kt::Kt_RecordingWriter mWriter;
};

TEST_F(GUI_OperationConfirmationTest, ASnapshotOperationIsConfirmedForWhatItTouches)
{
    struct Case
    {
        const char* selected;
        const char* locked;
        int32_t operation;
        const char* text;
        const char* label;
    };
    // What counts is the number of selected snapshots that are not locked. "110" with "100" leaves
    // only S2, so the text names it; "111" with "001" leaves two, so the text speaks of the
    // selected snapshots and adds the line about locked ones.
    const Case cases[] = {
        {"010", "000", 2,
         "Are you sure you want to delete the snapshot \"S2\"?\n\nPress the Delete button again "
         "to confirm.",
         "Delete"},
        // One touched and one locked: the line about locked snapshots is only for several.
        {"110", "100", 6,
         "Are you sure you want to clear the contents of the snapshot \"S2\"?\n\nPress the Clear "
         "button again to confirm.",
         "Clear"},
        {"111", "001", 4,
         "Are you sure you want to overwrite the selected snapshots?\n\nOnly unlocked snapshots "
         "will be overwritten.\n\nPress the Store button again to confirm.",
         "Store"},
    };
    // Places count from 1 here too. Snapshot 2 is unlocked in each row, so the notice for a locked
    // current snapshot does not come into play.
    mConsole->mCurrentSnapshot.SetValue(DM_SnapshotTarget{2});
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.text);
        MakeSnapshots(test.selected, test.locked);
        // The question of the row before is still open at this point. Each row has a different
        // operation, so each request is a change, and the open alert must show the new question
        // afterwards.
        Ask(5, test.operation);
        GUI_Alert* alert = GUI_AlertPage::GetOpenAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_STREQ(alert->GetTitle().c_str(), "Confirm Snapshot Operation");
        EXPECT_STREQ(alert->GetText().c_str(), test.text);
        EXPECT_STREQ(alert->GetRightButton().c_str(), test.label);
    }
    // "OK" sends the request back as it came (28 bytes); "Cancel" clears it.
    GUI_Alert* alert = GUI_AlertPage::GetOpenAlert();
    // Copied before the buttons are pressed, so that the comparison is with the request as it was
    // asked.
    const DM_ConfirmedCommand request = DM_OperationRequest(*mConsole).GetValue();
    mWriter.Take();
    alert->OnRightButton();
    alert->OnLeftButton();
    const std::vector<Bytes> requests = mWriter.Take();
    EXPECT_THAT(requests,
                ElementsAre(RequestBytes(DM_OperationRequest(*mConsole), request),
                            RequestBytes(DM_OperationRequest(*mConsole), DM_ConfirmedCommand())));
    EXPECT_EQ(requests[0].size(), 28u);
    // This alert closes on its own when a button is pressed, although the requests were only
    // recorded and nothing answered them.
    EXPECT_EQ(alert->GetState(), eGUI_AlertState_Closed);
}

// With the current snapshot locked nothing is touched: no question, the locked notice fires and
// the request is cleared after it. An open question is closed first, which clears it once more.
TEST_F(GUI_OperationConfirmationTest, NothingToTouchFiresTheLockedNoticeInsteadOfAsking)
{
    for (const bool openBefore : {false, true})
    {
        SCOPED_TRACE(openBefore ? "a question open" : "no question open");
        // Resets the request left by the round before. The second round ends with the same request
        // as the first, and it has to be a change again to get a reaction.
        Ask(0, 0);
        mConsole->mCurrentSnapshot.SetValue(DM_SnapshotTarget{1});
        // With nothing locked the request below opens a question, which gives the second round its
        // starting state. The lock on S1, the current snapshot, is set only after that.
        MakeSnapshots("11", "00");
        if (openBefore)
            Ask(5, 6);
        ASSERT_EQ(GUI_AlertPage::GetOpenAlert() != nullptr, openBefore);
        // Drops what the preparation sent, so that the list below starts with the reaction to the
        // last request.
        mWriter.Take();
        MakeSnapshots("11", "10");
        Ask(5, 2);
        EXPECT_EQ(GUI_AlertPage::GetOpenAlert(), nullptr);
        const Bytes clear = RequestBytes(DM_OperationRequest(*mConsole), DM_ConfirmedCommand());
        const Bytes notice = RequestBytes(mConsole->mSnapshotLockedTrigger, false);
        // With a question open, closing it sends the first clear, then comes the notice, then the
        // clear for the new request. Without one, only the last two are sent.
        const std::vector<Bytes> expected = openBefore ? std::vector<Bytes>{clear, notice, clear}
                                                       : std::vector<Bytes>{notice, clear};
        EXPECT_EQ(mWriter.Take(), expected);
    }
}

TEST_F(GUI_OperationConfirmationTest, AnEventOperationNamesTheOneSelectedEvent)
{
    {
        DM_SnapshotsLock lock;
        // The event list is filled as raw bytes: a 4-byte count, then records of cEventRecordSize
        // bytes each, with the selected flag in a record's first byte and its name from offset 2.
        // A change to that layout has to be followed here.
        auto* list = reinterpret_cast<uint8_t*>(mConsole->GetEventList());
        const uint32_t count = 3;
        std::memcpy(list, &count, 4);
        // Clears all three records, which leaves events 1 and 3 unselected and unnamed.
        std::memset(list + 4, 0, 3 * cEventRecordSize);
        list[4 + 1 * cEventRecordSize] = 1; // event 2 selected
        // Ten bytes are the nine characters of the name and its terminating zero.
        std::memcpy(list + 4 + 1 * cEventRecordSize + 2, "Kick Gate", 10);
    }
    mConsole->mEventSelectionRange.SetValue(DM_Range{1, 3});
    // Operation 4 means Clear for events, whereas for snapshots it means Store, so the two
    // families read the number differently.
    Ask(27, 4);
    GUI_Alert* alert = GUI_AlertPage::GetOpenAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_STREQ(alert->GetTitle().c_str(), "Confirm Event Operation");
    EXPECT_STREQ(alert->GetText().c_str(),
                 "Are you sure you want to clear the contents of the event \"Kick Gate\"?\n\nPress "
                 "the Clear button again to confirm.");
    EXPECT_STREQ(alert->GetRightButton().c_str(), "Clear");

    // An operation the table does not know is reported and asks nothing.
    Ask(27, 6);
    EXPECT_EQ(alert->GetState(), eGUI_AlertState_Closed);
    EXPECT_THAT(TakeReports(), HasSubstr("'false' failed"));
}
} // namespace
