// The shell's alerts over properties of the GUI's own, on the headless window system: the free-form
// alerts of the generic alert property (unpacking, the malformed message, the button rule), the
// shut-down confirmation's modes, and the events' review alert. Requests land in a recording
// writer.
#include "GUI/App/GUI_AlertWatchers.h"

#include "GUI/App/GUIApp.h"
#include "GUI/Toolkit/Alerts/GUI_AlertPage.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_ScopeExit.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "Shared/LS_Startel.h"
#include "Shared/LS_SystemInfo.h"
#include "Shared/LS_TestSupport.h"
#include "tests/GUI/App/Kt_AlertSupport.h"
#include "tests/IPC/Kt_WindowSupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Platform/GUI/Kt_Desk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace
{
using KtGUI::Bytes;

// The message a sender builds: the flag, the type and five texts, each after a carriage return.
std::string Message(const char* inFlag, const char* inType, const char* inTitle, const char* inText,
                    const char* inLeft, const char* inRight, const char* inFarLeft)
{
    std::string message;
    // The return comes before each field, the first included, so there are seven of them even when
    // texts are empty. An empty last field leaves a bare return at the end.
    for (const char* field : {inFlag, inType, inTitle, inText, inLeft, inRight, inFarLeft})
        message += std::string("\r") + field;
    return message;
}

class GUI_AlertWatchersTest : public testing::Test
{
protected:
    GUI_AlertWatchersTest()
    {
        gBitmapMap.SetPackPath(KT_IMAGE_PACK);
        DM_PropertyBase::SetRequestWriter(&mWriter);
        mGeneric.AddValueChangedBehavior(new GUI_GenericAlertWatcher(mGeneric));
    }
    ~GUI_AlertWatchersTest() override
    {
        // The body runs before the members are destroyed, so the alerts go while the display, the
        // desk and the shell still exist.
        GUI_Alert::DestroyAll();
        // The writer is shared by all properties and would otherwise keep pointing at a member of
        // a fixture that has ended.
        DM_PropertyBase::SetRequestWriter(nullptr);
    }
    GUI_Alert* Last() const
    {
        // New alerts are added at the back, so this is the latest one made, or null when there is
        // none.
        return GUI_Alert::GetAllAlerts().empty() ? nullptr : GUI_Alert::GetAllAlerts().back();
    }

    Plt_HeadlessDisplay mDisplay;
    // Input made by the desk goes straight into the display. The display is declared first because
    // the desk takes a reference to it.
    Kt::Desk mDesk{mDisplay, [this](const Kt::Raw& inInput)
                   {
                       mDisplay.Inject(inInput);
                   }};
    KtGUI::PaneShell mShell;
    Kt::Kt_RecordingWriter mWriter;
    DM_Property<bool> mGeneric{false};
};

TEST_F(GUI_AlertWatchersTest, EachMessageMakesAnAlertOpenOrMinimisedAsItsFlagSays)
{
    struct Case
    {
        const char* flag;
        int32_t state;
    };
    const Case cases[] = {
        {"1", eGUI_AlertState_Open}, {"0", eGUI_AlertState_Minimized}, {"2", eGUI_AlertState_Open}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flag);
        mGeneric.DeliverMessage(Message(c.flag, "2", "I/O Configuration Error",
                                        "Line one\nLine two", "Review", "Shut Down", "")
                                    .c_str());
        GUI_Alert* alert = Last();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->GetState(), c.state);
        EXPECT_EQ(alert->GetType(), 2);
        EXPECT_STREQ(alert->GetTitle().c_str(), "I/O Configuration Error");
        EXPECT_STREQ(alert->GetText().c_str(), "Line one\nLine two");
        EXPECT_STREQ(alert->GetLeftButton().c_str(), "Review");
        EXPECT_STREQ(alert->GetRightButton().c_str(), "Shut Down");
        EXPECT_STREQ(alert->GetFarLeftButton().c_str(), "");
    }
    // Each message made an alert of its own, although title and texts were the same.
    EXPECT_EQ(GUI_Alert::GetAllAlerts().size(), 3u);
}

TEST_F(GUI_AlertWatchersTest, AMessageOfSixFieldsIsReportedAndDropped)
{
    const KtLog::Mark mark;
    // Fields are taken from the end. The far left button gets the empty text, then come "OK",
    // "Review", "Text", "Title" and "2" for the type, and nothing is left for the flag. The
    // seventh pop fails and no alert is made.
    mGeneric.DeliverMessage("\r2\rTitle\rText\rReview\rOK\r");
    EXPECT_TRUE(GUI_Alert::GetAllAlerts().empty());
    EXPECT_THAT(mark.Since(),
                HasSubstr("message.Pop(farLeftButton) && message.Pop(rightButton) && "
                          "message.Pop(leftButton) && message.Pop(text) && message.Pop(title) && "
                          "message.Pop(type) && message.Pop(maximizedNotMinimized)"));
}

TEST_F(GUI_AlertWatchersTest, TheButtonRuleGoesByTheLabel)
{
    mGeneric.DeliverMessage(Message("1", "2", "T", "X", "Review", "Shut Down", "").c_str());
    GUI_Alert* io = Last();
    // "Review" on the left minimises the alert and brings up pane 7, without a request to the data
    // model.
    io->OnLeftButton();
    EXPECT_TRUE(io->IsMinimized());
    EXPECT_THAT(mShell.panes, ElementsAre("7 with page"));
    // "Shut Down" is an exception to the rule for other labels below: the alert stays in the list
    // and no request is written.
    io->OnRightButton();
    EXPECT_EQ(GUI_Alert::GetAllAlerts().size(), 1u);
    EXPECT_THAT(mWriter.Take(), IsEmpty());

    // "OK" removes the alert and tells nobody; any other label goes to the data model first.
    mGeneric.DeliverMessage(Message("0", "3", "A Suggestion...", "X", "", "OK", "").c_str());
    Last()->OnRightButton();
    // The count is read after the desk has worked off its events, so that a removal still under
    // way is finished.
    mDesk.Pump();
    EXPECT_EQ(GUI_Alert::GetAllAlerts().size(), 1u);
    EXPECT_THAT(mWriter.Take(), IsEmpty());
    mGeneric.DeliverMessage(Message("1", "1", "T", "X", "", "Retry Now", "").c_str());
    Last()->OnRightButton();
    mDesk.Pump();
    // The alert goes here too, leaving the first one; the difference from "OK" is the request,
    // which carries the button's label under the property's own id.
    EXPECT_EQ(GUI_Alert::GetAllAlerts().size(), 1u);
    EXPECT_THAT(mWriter.Take(),
                ElementsAre(KtGUI::RequestBytes(DM_ClientRequest::Text(
                    mGeneric.GetPropertyID(), kClientMask_DataModel, "Retry Now"))));
}

TEST_F(GUI_AlertWatchersTest, TheShutDownConfirmationIsFilledForItsModeAndReused)
{
    struct Case
    {
        int32_t mode;
        const char* title;
        const char* text;
        const char* button;
    };
    const Case cases[] = {
        {1, "Confirm Quit", "Are you sure you want to quit the Tolva software?", "Quit"},
        {2, "Confirm Restart", "Are you sure you want to restart the system?", "Restart"},
        {3, "Confirm Software Restart", "Are you sure you want to restart the Kestro software?",
         "Restart Software"},
        {4, "Confirm Exit to Desktop",
         "Are you sure you want to quit the Kestro software and go to the Desktop?",
         "Exit to Desktop"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        GUI_ShutDownConfirmation::Show(c.mode);
        GUI_ShutDownConfirmation* confirmation = GUI_ShutDownConfirmation::Find();
        ASSERT_NE(confirmation, nullptr);
        EXPECT_TRUE(confirmation->IsOpen());
        EXPECT_STREQ(confirmation->GetTitle().c_str(), c.title);
        EXPECT_STREQ(confirmation->GetText().c_str(), c.text);
        EXPECT_STREQ(confirmation->GetLeftButton().c_str(), "Cancel");
        EXPECT_STREQ(confirmation->GetRightButton().c_str(), c.button);
    }
    // Four modes were shown and one alert exists, so each call refilled the same object.
    EXPECT_EQ(GUI_Alert::GetAllAlerts().size(), 1u);
    // Mode 0 closes the confirmation and is no error, unlike 5 further down.
    GUI_ShutDownConfirmation::Show(0);
    EXPECT_EQ(GUI_ShutDownConfirmation::Find()->GetState(), eGUI_AlertState_Closed);

    GUI_ShutDownConfirmation::Show(2);
    // Cancel also sets the mode back to 0, so a closed confirmation keeps no trace of the restart
    // it offered.
    GUI_ShutDownConfirmation::Find()->OnLeftButton();
    EXPECT_EQ(GUI_ShutDownConfirmation::Find()->GetState(), eGUI_AlertState_Closed);
    EXPECT_EQ(GUI_ShutDownConfirmation::Find()->GetMode(), 0);

    const KtLog::Mark mark;
    GUI_ShutDownConfirmation::Show(5);
    EXPECT_FALSE(GUI_ShutDownConfirmation::Find()->IsOpen());
    EXPECT_THAT(mark.Since(), HasSubstr("inMode >= 1 && inMode <= 4"));
}

// The launcher's request for the versions opens an alert of type 3 with the version texts, made on
// first use and kept for the next request.
TEST_F(GUI_AlertWatchersTest, TheVersionsRequestOpensTheVersionAlertAndReusesIt)
{
    Cmn_String heading, details, summary, label;
    // The expected texts come from the function itself, so the test holds for whatever versions
    // are built in.
    LS_Startel::GetVersionStrings(heading, details, summary, label);
    theApp.OnGUIRequest(eIPCGUIRequest_ShowVersions, 0);
    GUI_VersionAlert* alert = GUI_VersionAlert::Find();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->IsOpen());
    EXPECT_EQ(alert->GetType(), 3);
    EXPECT_STREQ(alert->GetTitle().c_str(), heading.c_str());
    EXPECT_STREQ(alert->GetText().c_str(), details.c_str());
    EXPECT_STREQ(alert->GetLeftButton().c_str(), "");
    EXPECT_STREQ(alert->GetRightButton().c_str(), "OK");
    // "OK" closes this alert but does not destroy it, so the second request finds the same object
    // and opens it again.
    alert->OnRightButton();
    EXPECT_FALSE(alert->IsOpen());
    theApp.OnGUIRequest(eIPCGUIRequest_ShowVersions, 0);
    EXPECT_EQ(GUI_VersionAlert::Find(), alert);
    EXPECT_TRUE(alert->IsOpen());
    EXPECT_EQ(GUI_Alert::GetAllAlerts().size(), 1u);
}

namespace
{
// The studio presets' import flag in the GUI's settings; -1 when it is not there.
int32_t ImportPresetsFlag()
{
    Cmn_Registry settings;
    // Set before the read, so that a missing value can be told from a stored 0.
    int32_t flag = -1;
    if (settings.Create(Cmn_Preferences::Registry, "GUI Settings"))
        settings.Read("Import Trackmill Presets on Next Start", flag);
    return flag;
}
} // namespace

// The right button asks the launcher for what the mode's texts promise; only the exit to the
// desktop marks the studio presets for import at the next start. A mode out of range leaves the
// one on show, and its button.
TEST_F(GUI_AlertWatchersTest, TheShutDownConfirmationsRightButtonAsksTheLauncherForItsMode)
{
    // Gives the test a settings root of its own before anything reads or writes there.
    ASSERT_TRUE(Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro"));
    {
        // Removes a flag left by an earlier run, as the first three cases expect to find none.
        Cmn_Registry settings;
        ASSERT_TRUE(settings.Create(Cmn_Preferences::Registry, "GUI Settings"));
        settings.Delete("Import Trackmill Presets on Next Start");
    }
    // On the console's machine the software restart starts no second launcher.
    LS_TestSupport::SetInstallation(true, false);
    // Puts the installation back even when a failed ASSERT leaves the test early.
    const Cmn_ScopeExit standAlone([] { LS_TestSupport::SetInstallation(false, true); });
    // Stands in for the launcher by carrying its window class and title, so the posted commands
    // arrive here.
    KtIPC::RecordingWindow launcher;
    ASSERT_TRUE(
        launcher.Create(LS_Startel::kLauncherWindowClass, LS_Startel::kLauncherWindowTitle));

    // Each row is mode, command and import flag afterwards: mode 2 posts command 7 and leaves the
    // flag missing. Mode 4 has to come last, since the flag it sets stays and would spoil the -1
    // of a later row.
    const struct
    {
        int32_t mMode;
        uint32_t mCommand;
        int32_t mImportFlag;
    } cases[] = {{1, 9, -1}, {2, 7, -1}, {3, 6, -1}, {4, 10, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mMode);
        GUI_ShutDownConfirmation::Show(c.mMode);
        GUI_ShutDownConfirmation::Find()->OnRightButton();
        EXPECT_EQ(GUI_ShutDownConfirmation::Find()->GetState(), eGUI_AlertState_Closed);
        ASSERT_TRUE(launcher.WaitFor(1));
        EXPECT_EQ(launcher.mMessages[0], (Plt_PostedMessage{0x8000, c.mCommand, 0}));
        // Emptied so that the next mode's command is again the first message.
        launcher.mMessages.clear();
        EXPECT_EQ(ImportPresetsFlag(), c.mImportFlag);
    }

    GUI_ShutDownConfirmation::Show(2);
    // Taken after the valid mode, so the log from here on covers the refused one and the button
    // press.
    const KtLog::Mark mark;
    GUI_ShutDownConfirmation::Show(5);
    EXPECT_STREQ(GUI_ShutDownConfirmation::Find()->GetRightButton().c_str(), "Restart");
    GUI_ShutDownConfirmation::Find()->OnRightButton();
    ASSERT_TRUE(launcher.WaitFor(1));
    EXPECT_EQ(launcher.mMessages[0], (Plt_PostedMessage{0x8000, 7, 0}));
    // The one failed check is the mode's; the button found nothing wrong.
    EXPECT_THAT(mark.Since(), HasSubstr("inMode >= 1 && inMode <= 4"));
    EXPECT_THAT(mark.Since(), Not(HasSubstr("'false' failed")));
}

TEST_F(GUI_AlertWatchersTest, AnEventsReviewMinimisesThroughTheDataModelAndShowsTheEventList)
{
    DM_AlertControlProperty property;
    auto* alert = new GUI_EventReviewAlert(property, 1, "Events Disabled", "Text");
    property.SetValue(eAlertControl_Open);
    alert->OnLeftButton();
    alert->OnRightButton();
    const uint32_t id = property.GetPropertyID();
    EXPECT_THAT(mWriter.Take(),
                ElementsAre(KtGUI::RequestBytes(DM_ClientRequest::Set(id, int32_t(4))),
                            KtGUI::RequestBytes(DM_ClientRequest::Set(id, int32_t(0)))));
    EXPECT_THAT(mShell.panes, ElementsAre("8 with page"));
    // The buttons merely write requests, 4 and then 0. The recording writer does not pass them on,
    // so the property keeps its value and the alert stays open.
    EXPECT_TRUE(alert->IsOpen());
}

TEST_F(GUI_AlertWatchersTest, SnakesSwitchingToBackupShowABarThatOKClears)
{
    DM_Property<bool> switches[2] = {DM_Property<bool>(false), DM_Property<bool>(false)};
    auto* alert = new GUI_SnakeBackupAlert(switches);
    switches[0].SetValue(true);
    EXPECT_TRUE(alert->IsMinimized());
    EXPECT_STREQ(alert->GetText().c_str(), "The snake to Stage Rack 1 switched to backup cables.");
    switches[1].SetValue(true);
    EXPECT_STREQ(alert->GetText().c_str(),
                 "The snake to Stage Rack 1 and the snake to Stage Rack 2 "
                 "switched to backup cables.");
    // One switch going back does not take the bar away while the other is still on.
    switches[1].SetValue(false);
    EXPECT_TRUE(alert->IsMinimized());

    alert->Open();
    alert->OnLeftButton();
    EXPECT_TRUE(alert->IsMinimized());
    EXPECT_THAT(mShell.panes, ElementsAre("7 with page"));
    alert->OnRightButton();
    EXPECT_EQ(alert->GetState(), eGUI_AlertState_Closed);
    // "OK" asks for both switches to be reset, even the second, which is already off.
    EXPECT_THAT(mWriter.Take(), ElementsAre(KtGUI::RequestBytes(switches[0], false),
                                            KtGUI::RequestBytes(switches[1], false)));
    // The first switch still reads true, because nothing carried out the reset request. Its change
    // was cleared with "OK", though, so the new text names Stage Rack 2 alone.
    switches[1].SetValue(true);
    EXPECT_STREQ(alert->GetText().c_str(), "The snake to Stage Rack 2 switched to backup cables.");
}

// Has static storage so that the watcher's callback can count without capturing anything.
int sGoneDown = 0;

// Only the 0 that follows the GUI's own acknowledgement of a 4 takes the GUI down.
TEST_F(GUI_AlertWatchersTest, ACrashRequestIsAcknowledgedAndOnlyItsEchoEndsTheGUI)
{
    DM_Property<ELumoProcess> request;
    request.AddValueChangedBehavior(new GUI_CrashRequestWatcher([] { ++sGoneDown; }));
    // Starts from zero even when the tests are repeated in one process.
    sGoneDown = 0;
    request.SetValue(ELumoProcess(0));
    // A 3 is not for the GUI: it is not acknowledged, so the 0 after it has no effect either.
    request.SetValue(ELumoProcess(3));
    request.SetValue(ELumoProcess(0));
    EXPECT_EQ(sGoneDown, 0);
    EXPECT_THAT(mWriter.Take(), IsEmpty());
    request.SetValue(ELumoProcess(4));
    EXPECT_THAT(mWriter.Take(), ElementsAre(KtGUI::RequestBytes(request, int32_t(0))));
    // The acknowledgement has been sent, but the GUI stays up until the 0 comes back as the
    // property's value.
    EXPECT_EQ(sGoneDown, 0);
    request.SetValue(ELumoProcess(0));
    EXPECT_EQ(sGoneDown, 1);
}
} // namespace
