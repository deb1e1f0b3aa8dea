// Alerts of the real console: the data model (Mixcore) raises an alert on its alert property as a
// second client asks it to; the GUI, in its window on a private X server, shows it; clicks through
// the server answer it, the data model takes the answer, and the GUI shows what the data model
// made of it. The quit confirmation closes the console only when it is confirmed.
#include "IPC/IPC_SharedMemory.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/Plt_WindowEndpoint.h"
#include "Shared/LS_StartelCommands.h"
#include "tests/GUI/App/Kt_GUIPrograms.h"
#include "tests/Platform/GUI/Kt_Pictures.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The open alert's window and the bars below it, on the 1024 x 768 screen.
constexpr Plt_Rect cOpenAlert = {40, 510, 490, 768};
constexpr int32_t cBarY = 756;
// The buttons' row; the right button ends at 430 in the window and is at least 50 wide, the left
// one ends 10 pixels before it: these points lie inside them for any label up to 80 pixels wide.
constexpr int32_t cButtonY = 510 + 198 + 17;
constexpr int32_t cRightButtonX = 40 + 430 - 20;
constexpr int32_t cLeftButtonX = 40 + 430 - 80 - 10 - 20;
constexpr int32_t cMinimiseX = 40 + 450 - 37 + 12;
constexpr int32_t cMinimiseY = 510 + 9 + 12;

// The bars pulse between a dim and a full colour, so only their hue tells them apart: type 1 is
// red (green and blue alike), type 2 amber (green well above blue), at every phase.
bool IsRed(Plt_Pixel inPixel)
{
    const Plt_Colour colour = Plt_PixelToColour(inPixel);
    return Plt_GetRValue(colour) > Plt_GetGValue(colour) + 35 &&
           Plt_GetGValue(colour) < Plt_GetBValue(colour) + 15;
}
bool IsAmber(Plt_Pixel inPixel)
{
    const Plt_Colour colour = Plt_PixelToColour(inPixel);
    return Plt_GetRValue(colour) > Plt_GetGValue(colour) + 10 &&
           Plt_GetGValue(colour) > Plt_GetBValue(colour) + 25;
}

class GUIConsoleAlerts : public Kt::GUIProgramsTest
{
protected:
    GUIConsoleAlerts() : Kt::GUIProgramsTest(true) {}

    // The data model, a second client that sends what the test asks, and the GUI on screen.
    void StartDataModelAndGUI()
    {
        ASSERT_NO_FATAL_FAILURE(StartDataModel());
        ASSERT_NO_FATAL_FAILURE(StartClient());
        StartGUI();
        mStart = Screen();
        ASSERT_TRUE(mX.FindWindow("Kestro"));
    }

    void Send(const DM_ClientRequest& inRequest) { ASSERT_TRUE(mClient->Send(inRequest)); }
    // The data model sets the alert's text and then shows it as the value asks.
    void Raise(const DM_AlertControlProperty& inAlert, const char* inText, EAlertControl inValue)
    {
        Send(DM_ClientRequest::Text(inAlert.GetPropertyID(), kClientMask_DataModel,
                                    (std::string(inText) + "X").c_str()));
        Send(DM_ClientRequest::Set(inAlert.GetPropertyID(), inValue));
    }

    bool WaitForPixelChange(Plt_Point inAt, bool inChanged)
    {
        const Plt_Pixel start = mStart.GetPixel(inAt.x, inAt.y);
        return WaitForScreen([&](const Plt_Bitmap& inScreen)
                             { return (inScreen.GetPixel(inAt.x, inAt.y) != start) == inChanged; });
    }
    // The screen's pixel at the point comes to equal the given one, or to differ from it.
    bool WaitForPixel(Plt_Point inAt, Plt_Pixel inPixel, bool inEqual)
    {
        return WaitForScreen([&](const Plt_Bitmap& inScreen)
                             { return (inScreen.GetPixel(inAt.x, inAt.y) == inPixel) == inEqual; });
    }
    // The data model writes its value into the console block that this test reads.
    bool WaitForValue(const DM_AlertControlProperty& inAlert, EAlertControl inValue)
    {
        return Kt::WaitUntil([&] { return mConsole->GetImageValue(inAlert) == inValue; },
                             kScreenBoundMs);
    }
    // The stand-alone data model starts in config mode; these tests start outside it.
    void LeaveConfigMode()
    {
        const DM_Property<bool>& configMode = DM_ConfigModeSwitch(*mConsole);
        Send(DM_ClientRequest::Set(configMode.GetPropertyID(), false));
        ASSERT_TRUE(
            Kt::WaitUntil([&] { return !mConsole->GetImageValue(configMode); }, kScreenBoundMs));
    }
    // The open alert's window as the screen shows it.
    static Plt_Bitmap OpenAlertOf(Plt_Bitmap& inScreen)
    {
        Plt_Bitmap window(cOpenAlert.Width(), cOpenAlert.Height());
        Plt_DC(&window).BitBlt(0, 0, window.Width(), window.Height(), Plt_DC(&inScreen),
                               cOpenAlert.left, cOpenAlert.top);
        return window;
    }

    Plt_Bitmap mStart;
};
} // namespace

TEST_F(GUIConsoleAlerts, AnAlertOfTheDataModelIsShownAndEachButtonsAnswerIsActedOn)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModelAndGUI());
    const DM_AlertControlProperty& alert = mConsole->mEventAlerts[0];
    Raise(alert, "The event \"Kick Gate\" was disabled.", eAlertControl_Open);
    ASSERT_TRUE(WaitForPixelChange({cOpenAlert.left + 200, cOpenAlert.top + 60}, true));
    Plt_Bitmap screen = Screen();
    EXPECT_TRUE(Kt::MatchesGolden(OpenAlertOf(screen), "console_event_alert"));

    // "Review" answers 4: the data model takes it and the GUI shows the alert as a bar, and the
    // Options page comes up on its events tab behind it.
    const Plt_Point inAlert{cOpenAlert.left + 200, cOpenAlert.top + 60};
    const Plt_Pixel open = screen.GetPixel(inAlert.x, inAlert.y);
    mX.Click(cLeftButtonX, cButtonY);
    EXPECT_TRUE(WaitForValue(alert, eAlertControl_Minimize));
    EXPECT_TRUE(Kt::WaitUntil(
        [&] { return mConsole->GetImageValue(mConsole->mGUIActivePage) == 6; }, kScreenBoundMs));
    EXPECT_TRUE(WaitForPixel(inAlert, open, false));
    EXPECT_NE(Screen().GetPixel(cOpenAlert.left + 150, cBarY), mStart.GetPixel(190, cBarY));

    // A click on the bar opens it again; "OK" answers 0 and the data model's 0 closes it.
    const Plt_Pixel bar = Screen().GetPixel(cOpenAlert.left + 150, cBarY);
    mX.Click(cOpenAlert.left + 150, cBarY);
    ASSERT_TRUE(WaitForPixel(inAlert, open, true));
    mX.Click(cRightButtonX, cButtonY);
    EXPECT_TRUE(WaitForValue(alert, eAlertControl_Close));
    EXPECT_TRUE(WaitForPixel(inAlert, open, false));
    EXPECT_TRUE(WaitForPixel({cOpenAlert.left + 150, cBarY}, bar, false));
}

// A mode alert's left button does the GUI's own work: "Exit Preview" ends preview, enters config
// mode and closes the alert, each through the data model.
TEST_F(GUIConsoleAlerts, ExitPreviewOnTheConfigModeBlockerEntersConfigModeInTheDataModel)
{
    StartDataModelAndGUI();
    const DM_AlertControlProperty& blocker = DM_ConfigModeBlockerAlert(*mConsole, 0);
    LeaveConfigMode();
    Send(DM_ClientRequest::Set(blocker.GetPropertyID(), eAlertControl_Open));
    ASSERT_TRUE(WaitForPixelChange({cOpenAlert.left + 200, cOpenAlert.top + 60}, true));
    mX.Click(cLeftButtonX, cButtonY);
    EXPECT_TRUE(WaitForValue(blocker, eAlertControl_Close));
    // The three requests are the data model's to order: each is waited for.
    EXPECT_TRUE(Kt::WaitUntil(
        [&] { return mConsole->GetImageValue(DM_ConfigModeSwitch(*mConsole)); }, kScreenBoundMs));
    EXPECT_TRUE(Kt::WaitUntil(
        [&] { return mConsole->GetImageValue(mConsole->mPreviewMode) == ePreviewMode_Off; },
        kScreenBoundMs));
    EXPECT_TRUE(WaitForPixelChange({cOpenAlert.left + 200, cOpenAlert.top + 60}, false));
}

// A snapshot deletion asked for waits in the data model while the GUI asks the user: "Cancel"
// drops it and deletes nothing; asked again, "Delete" has the data model delete the selected
// snapshot and clear the waiting operation, which closes the confirmation.
TEST_F(GUIConsoleAlerts, ASnapshotDeletionWaitsForTheUsersConfirmation)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModelAndGUI());
    LeaveConfigMode();
    const DM_Property<DM_ConfirmedCommand>& request = DM_OperationRequest(*mConsole);
    for (int32_t snapshot = 0; snapshot < 2; ++snapshot)
        Send(DM_ClientRequest::Set(mConsole->mCommanders[0].GetPropertyID(),
                                   DM_Command{5, 0, {0, 0, 0}}));
    ASSERT_TRUE(Kt::WaitUntil([&] { return mConsole->GetNumberSnapshots() == 2; }, kScreenBoundMs));
    DM_ConfirmedCommand deletion;
    deletion.mID = 5;
    deletion.mCommand = 2;
    const Plt_Point inAlert = {cOpenAlert.left + 200, cOpenAlert.top + 60};
    const auto waitingFor = [&](int32_t inDomain)
    {
        return Kt::WaitUntil([&] { return mConsole->GetImageValue(request).mID == inDomain; },
                             kScreenBoundMs);
    };

    Send(DM_ClientRequest::Set(request.GetPropertyID(), deletion));
    ASSERT_TRUE(WaitForPixelChange(inAlert, true));
    EXPECT_TRUE(waitingFor(5));
    mX.Click(cLeftButtonX, cButtonY);
    EXPECT_TRUE(WaitForPixelChange(inAlert, false));
    EXPECT_TRUE(waitingFor(0));
    EXPECT_EQ(mConsole->GetNumberSnapshots(), 2);

    Send(DM_ClientRequest::Set(request.GetPropertyID(), deletion));
    ASSERT_TRUE(WaitForPixelChange(inAlert, true));
    mX.Click(cRightButtonX, cButtonY);
    EXPECT_TRUE(Kt::WaitUntil([&] { return mConsole->GetNumberSnapshots() == 1; }, kScreenBoundMs));
    EXPECT_TRUE(waitingFor(0));
    EXPECT_TRUE(WaitForPixelChange(inAlert, false));
}

// A client (the control surface) spills a VCA onto its faders and shows the spill alert; the GUI
// names the VCA, and "Exit VCA Spill" ends the spill and closes the alert in the data model.
TEST_F(GUIConsoleAlerts, ExitingAFaderSpillEndsItInTheDataModel)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModelAndGUI());
    const DM_AlertControlProperty& alert = DM_SpillAlert(*mConsole);
    const DM_Property<DM_StripType>& target = DM_SpillTarget(*mConsole);
    Send(DM_ClientRequest::Set(target.GetPropertyID(), DM_StripType(eStripType_VCA, 1)));
    Send(DM_ClientRequest::Set(alert.GetPropertyID(), eAlertControl_Open));
    ASSERT_TRUE(WaitForPixelChange({cOpenAlert.left + 200, cOpenAlert.top + 60}, true));
    Plt_Bitmap screen = Screen();
    EXPECT_TRUE(Kt::MatchesGolden(OpenAlertOf(screen), "console_spill_alert"));
    mX.Click(cLeftButtonX, cButtonY);
    EXPECT_TRUE(WaitForValue(alert, eAlertControl_Close));
    EXPECT_TRUE(mConsole->GetImageValue(target).IsNone());
    EXPECT_TRUE(WaitForPixelChange({cOpenAlert.left + 200, cOpenAlert.top + 60}, false));
}

// The data model's report that it lost its DSPs opens the alert; "Reset" ends the data model.
TEST_F(GUIConsoleAlerts, ResetOnTheDSPCommunicationAlertEndsTheDataModel)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModelAndGUI());
    const DM_TriggerProperty& failure = DM_DSPCommunicationFailure(*mConsole);
    Send(DM_ClientRequest::Set(failure.GetPropertyID(), false));
    ASSERT_TRUE(WaitForPixelChange({cOpenAlert.left + 200, cOpenAlert.top + 60}, true));
    Plt_Bitmap screen = Screen();
    EXPECT_TRUE(Kt::MatchesGolden(OpenAlertOf(screen), "console_dsp_communication_alert"));
    mX.Click(cRightButtonX, cButtonY);
    EXPECT_NE(mDataModel->Wait(), 0);
    mClient.reset();
    mDataModel.reset();
}

// "Show Hardware Monitor" on the temperature alert closes it and asks the data model for the
// hardware monitor's main rack page.
TEST_F(GUIConsoleAlerts, TheTemperatureAlertAsksTheDataModelForTheHardwareMonitor)
{
    StartDataModelAndGUI();
    const DM_AlertControlProperty& temperature = DM_TemperatureAlert(*mConsole);
    Send(DM_ClientRequest::Set(temperature.GetPropertyID(), eAlertControl_Open));
    ASSERT_TRUE(WaitForPixelChange({cOpenAlert.left + 200, cOpenAlert.top + 60}, true));
    mX.Click(cLeftButtonX, cButtonY);
    EXPECT_TRUE(WaitForValue(temperature, eAlertControl_Close));
    // The page request follows the close: wait for it too.
    EXPECT_TRUE(Kt::WaitUntil(
        [&] {
            return mConsole->GetImageValue(mConsole->mHWMonitoringDevice) == EHWMonitoringDevice(1);
        },
        kScreenBoundMs));
    EXPECT_TRUE(WaitForPixelChange({cOpenAlert.left + 200, cOpenAlert.top + 60}, false));
}

// The launcher's request to show the hardware monitor asks the data model for the main rack's page.
TEST_F(GUIConsoleAlerts, TheHardwareMonitorRequestAsksTheDataModelForTheMainRack)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModelAndGUI());
    const Plt_WindowHandle host = Plt_FindWindow("KAZ Host Window Class", nullptr);
    ASSERT_TRUE(Plt_PostWindowMessage(host, {kWM_App + 4, eIPCGUIRequest_ShowHardwareMonitor, 0}));
    EXPECT_TRUE(Kt::WaitUntil(
        [&] {
            return mConsole->GetImageValue(mConsole->mHWMonitoringDevice) == EHWMonitoringDevice(1);
        },
        kScreenBoundMs));
}

// "Deactivate Plug-In & Try Again" selects the suspect effect, takes it out of use in config mode
// and answers 6; the data model holds each request's result.
TEST_F(GUIConsoleAlerts, DeactivatingASuspectPlugInReachesTheDataModelInItsOrder)
{
    StartDataModelAndGUI();
    const DM_AlertControlProperty& problem = DM_PlugInProblemAlert(*mConsole);
    LeaveConfigMode();
    Send(DM_ClientRequest::Set(DM_PlugInProblemEffect(*mConsole).GetPropertyID(), uint32_t(26)));
    Send(DM_ClientRequest::Set(mConsole->mRackSlots[25].mUserActive.GetPropertyID(), true));
    Send(DM_ClientRequest::Set(problem.GetPropertyID(), eAlertControl_Open));
    ASSERT_TRUE(WaitForPixelChange({cOpenAlert.left + 200, cOpenAlert.top + 60}, true));
    mX.Click(cRightButtonX, cButtonY);
    EXPECT_TRUE(WaitForValue(problem, EAlertControl(6)));
    EXPECT_EQ(mConsole->GetImageValue(mConsole->mSelectedRackSlot), 26);
    EXPECT_FALSE(mConsole->GetImageValue(mConsole->mRackSlots[25].mUserActive));
    EXPECT_FALSE(mConsole->GetImageValue(DM_ConfigModeSwitch(*mConsole)));
}

// The plug-in host recovery's question after the host died, asked in the data model: the GUI
// shows it, and its "Reset" reaches the data model as the answer 6 (kept as it came: a
// console without DSP cards runs no recovery to act on it).
TEST_F(GUIConsoleAlerts, ARecoveryQuestionOfTheDataModelIsShownAndItsAnswerReachesIt)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModelAndGUI());
    const DM_AlertControlProperty& died = DM_PlugInHostRecoveryAlert(*mConsole, 3);
    Send(DM_ClientRequest::Set(died.GetPropertyID(), eAlertControl_OpenUnlessMinimized));
    ASSERT_TRUE(WaitForPixelChange({cOpenAlert.left + 200, cOpenAlert.top + 60}, true));
    mX.Click(cRightButtonX, cButtonY);
    EXPECT_TRUE(WaitForValue(died, EAlertControl(6)));
}

// While the console is locked its alerts are not shown (the locked screen's black ground is
// where the alert was); unlocked, the open alert is back.
TEST_F(GUIConsoleAlerts, LockingTheConsoleHidesItsAlertsUntilItIsUnlocked)
{
    StartDataModelAndGUI();
    const Plt_Point inAlert = {cOpenAlert.left + 200, cOpenAlert.top + 60};
    Raise(mConsole->mEventAlerts[0], "The event \"Kick Gate\" was disabled.", eAlertControl_Open);
    ASSERT_TRUE(WaitForPixelChange(inAlert, true));
    Send(DM_ClientRequest::Set(mConsole->mSystemLocked.GetPropertyID(), true));
    EXPECT_TRUE(WaitForPixel(inAlert, Plt_Pixel(0), true));
    Send(DM_ClientRequest::Set(mConsole->mSystemLocked.GetPropertyID(), false));
    EXPECT_TRUE(WaitForPixelChange(inAlert, true));
}

// The newer alert opens and the older one becomes the first bar; minimised and opened again, an
// alert keeps its place among the bars.
TEST_F(GUIConsoleAlerts, TwoAlertsStackInTheOrderTheyCameAndKeepTheirPlaces)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModelAndGUI());
    const DM_AlertControlProperty& first = mConsole->mEventAlerts[0];
    const DM_AlertControlProperty& second = mConsole->mEventAlerts[1];
    Raise(first, "The event \"Kick Gate\" was disabled.", eAlertControl_Open);
    ASSERT_TRUE(WaitForPixelChange({cOpenAlert.left + 200, cOpenAlert.top + 60}, true));
    Send(DM_ClientRequest::Set(second.GetPropertyID(), eAlertControl_Open));
    // The first alert's bar (type 2) lies under the second, open one; minimised, the second alert
    // becomes the second bar, 215 wide after a gap of 20.
    ASSERT_TRUE(WaitForScreen(
        [&](const Plt_Bitmap& inScreen) {
            return inScreen.GetPixel(cMinimiseX, cMinimiseY) !=
                   mStart.GetPixel(cMinimiseX, cMinimiseY);
        }));
    mX.Click(cMinimiseX, cMinimiseY);
    ASSERT_TRUE(WaitForPixelChange({cOpenAlert.left + 200, cOpenAlert.top + 60}, false));
    const Plt_Bitmap bars = Screen();
    EXPECT_TRUE(IsAmber(bars.GetPixel(40 + 100, cBarY + 8)));
    EXPECT_TRUE(IsRed(bars.GetPixel(275 + 100, cBarY + 8)));

    // The second bar opens and is minimised again: both bars are as they were.
    mX.Click(275 + 100, cBarY);
    ASSERT_TRUE(WaitForPixelChange({cOpenAlert.left + 200, cOpenAlert.top + 60}, true));
    mX.Click(cMinimiseX, cMinimiseY);
    ASSERT_TRUE(WaitForPixelChange({cOpenAlert.left + 200, cOpenAlert.top + 60}, false));
    const Plt_Bitmap again = Screen();
    EXPECT_TRUE(IsAmber(again.GetPixel(40 + 100, cBarY + 8)));
    EXPECT_TRUE(IsRed(again.GetPixel(275 + 100, cBarY + 8)));
}

// The launcher's console: a quit confirmation answered "Cancel" leaves every program running;
// confirmed, the launcher closes them in order.
TEST_F(GUIConsoleAlerts, AQuitConfirmationClosesTheConsoleOnlyWhenConfirmed)
{
    StartLauncher();
    mStart = Screen();
    ASSERT_TRUE(mX.FindWindow("Kestro"));
    const Plt_WindowHandle host = Plt_FindWindow("KAZ Host Window Class", nullptr);
    ASSERT_TRUE(Plt_PostWindowMessage(host, {kWM_App + 4, eIPCGUIRequest_ShutDownPrompt, 0}));
    ASSERT_TRUE(WaitForPixelChange({cOpenAlert.left + 200, cOpenAlert.top + 60}, true));
    Plt_Bitmap screen = Screen();
    EXPECT_TRUE(Kt::MatchesGolden(OpenAlertOf(screen), "console_quit_confirmation"));

    mX.Click(cLeftButtonX, cButtonY);
    ASSERT_TRUE(WaitForPixelChange({cOpenAlert.left + 200, cOpenAlert.top + 60}, false));
    EXPECT_TRUE(mLauncher->Running());

    ASSERT_TRUE(Plt_PostWindowMessage(host, {kWM_App + 4, eIPCGUIRequest_ShutDownPrompt, 0}));
    ASSERT_TRUE(WaitForPixelChange({cOpenAlert.left + 200, cOpenAlert.top + 60}, true));
    mX.Click(cRightButtonX, cButtonY);
    EXPECT_EQ(mLauncher->Wait(), 0);
}
