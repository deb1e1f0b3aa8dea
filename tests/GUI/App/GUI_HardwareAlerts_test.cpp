// The hardware alerts on a console replica of the test's own, on the headless window system: the
// texts each condition gives, what "Show Hardware Monitor" asks for, and when each alert opens,
// shows as a bar, closes or goes. Requests land in a recording writer.
#include "GUI/App/GUI_HardwareAlerts.h"

#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Alerts/GUI_AlertPage.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "tests/GUI/App/Kt_AlertSupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Platform/GUI/Kt_Desk.h"
#include "tests/Shared/Kt_FakeFirmware.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
using KtGUI::Bytes;
using KtGUI::RequestBytes;
class GUI_HardwareAlertsTest : public testing::Test
{
protected:
    GUI_HardwareAlertsTest()
    {
        gBitmapMap.SetPackPath(KT_IMAGE_PACK);
        DM_PropertyBase::SetRequestWriter(&mWriter);
    }
    ~GUI_HardwareAlertsTest() override
    {
        GUI_Alert::DestroyAll();
        DM_PropertyBase::SetRequestWriter(nullptr);
    }
    // The alert made last (the GUI-only alerts are made on first need).
    static GUI_Alert* Last()
    {
        return GUI_Alert::GetAllAlerts().empty() ? nullptr : GUI_Alert::GetAllAlerts().back();
    }
    void SetRackType(int32_t inType)
    {
        CME_HWEnvironment hardware;
        hardware.mMainRackType = inType;
        c.mCurrentHWEnvironment.SetValue(hardware);
    }

    Plt_HeadlessDisplay mDisplay;
    Kt::Desk mDesk{mDisplay, [this](const Kt::Raw& inInput)
                   {
                       mDisplay.Inject(inInput);
                   }};
    Kt::Kt_RecordingWriter mWriter;
    std::unique_ptr<DM_SharedConsole> mConsole = std::make_unique<DM_SharedConsole>(nullptr);
    DM_SharedConsole& c = *mConsole;
};

// "Show Hardware Monitor" closes the alert and asks for the main rack's page, or for the TN48's
// second page for a critical voltage on a TN48; the voltage text follows the critical flag, whose
// every change is logged.
TEST_F(GUI_HardwareAlertsTest, ShowHardwareMonitorAsksForThePageOfTheCondition)
{
    auto* voltage = new GUI_HardwareMonitoringAlert(c, true);
    auto* temperature = new GUI_HardwareMonitoringAlert(c, false);
    EXPECT_THAT(temperature->GetText().c_str(), HasSubstr("a temperature out of specifications"));
    EXPECT_STREQ(voltage->GetText().c_str(), "The system has measured a voltage out of "
                                             "specifications.\n\nYour system may need to be "
                                             "serviced.");
    const KtLog::Mark mark;
    DM_CriticalVoltageFlag(c).SetValue(true);
    EXPECT_STREQ(voltage->GetText().c_str(),
                 "The system has measured a critical voltage out of specifications.\n\nPlease "
                 "contact Corvane Live Sound Support immediately.");
    EXPECT_THAT(mark.Since(), HasSubstr("The user is warned of a critical 3.3V rail failure!"));

    struct Case
    {
        GUI_HardwareMonitoringAlert* alert;
        int32_t rackType;
        int32_t page;
    };
    const Case cases[] = {{voltage, 2, 8}, {voltage, 0, 1}, {temperature, 2, 1}};
    for (const Case& test : cases)
    {
        SetRackType(test.rackType);
        test.alert->OnLeftButton();
        test.alert->OnRightButton();
        EXPECT_THAT(mWriter.Take(),
                    ElementsAre(RequestBytes(test.alert->GetProperty(), int32_t(0)),
                                RequestBytes(c.mHWMonitoringDevice, test.page),
                                RequestBytes(test.alert->GetProperty(), int32_t(0))));
    }
}

// The first trouble opens the alert; "working again" changes only its text; trouble after that is
// not reported again.
TEST_F(GUI_HardwareAlertsTest, FansOpenTheAlertOnceAndTellWhenTheyWorkAgain)
{
    auto* fans = new GUI_FanAlert(c);
    c.mFanStatus.SetValue(EFanStatus(1));
    EXPECT_TRUE(fans->IsOpen());
    EXPECT_STREQ(fans->GetText().c_str(), "One or more fans is not working as expected.\n\nYour "
                                          "system may need to be serviced.");
    fans->OnRightButton();
    c.mFanStatus.SetValue(EFanStatus(2));
    EXPECT_EQ(fans->GetState(), eGUI_AlertState_Closed);
    EXPECT_STREQ(fans->GetText().c_str(),
                 "One or more fans reported issues but they are now working normally.");
    c.mFanStatus.SetValue(EFanStatus(1));
    EXPECT_EQ(fans->GetState(), eGUI_AlertState_Closed);
    EXPECT_THAT(fans->GetText().c_str(), HasSubstr("now working normally"));

    // "Show Hardware Monitor" asks for the page of the device whose fans are in trouble.
    const std::pair<int32_t, int32_t> kindPages[] = {{3, 8}, {2, 6}, {0, 1}, {1, 1}};
    for (const auto& [kind, page] : kindPages)
    {
        DM_HardwareMonitorDeviceKind(c).SetValue(kind);
        fans->Open();
        fans->OnLeftButton();
        EXPECT_EQ(fans->GetState(), eGUI_AlertState_Closed);
        EXPECT_THAT(mWriter.Take(), ElementsAre(RequestBytes(c.mHWMonitoringDevice, page)))
            << "kind " << kind;
    }
}

TEST_F(GUI_HardwareAlertsTest, TheSurfaceChangeCountShowsABarThatCountsAndGoesBelowZero)
{
    GUI_InstallHardwareAlerts(c, true);
    const size_t before = GUI_Alert::GetAllAlerts().size();
    DM_Property<int32_t>& count = DM_SurfaceChangeCount(c);
    count.SetValue(1);
    GUI_Alert* alert = Last();
    ASSERT_EQ(GUI_Alert::GetAllAlerts().size(), before + 1);
    EXPECT_TRUE(alert->IsMinimized());
    EXPECT_STREQ(alert->GetText().c_str(),
                 "Since the begining of monitoring for any change from the control surfaces, 1 "
                 "change has occurred. See CS's log for details.\n");
    alert->Open();
    count.SetValue(3);
    EXPECT_TRUE(alert->IsOpen());
    EXPECT_THAT(alert->GetText().c_str(), HasSubstr(", 3 changes have occurred."));
    count.SetValue(0);
    EXPECT_EQ(alert->GetState(), eGUI_AlertState_Closed);
    count.SetValue(-1);
    mDesk.Pump();
    EXPECT_EQ(GUI_Alert::GetAllAlerts().size(), before);
    count.SetValue(2);
    EXPECT_TRUE(Last()->IsMinimized());
}

TEST_F(GUI_HardwareAlertsTest, ADSPErrorOpensItsAlertAndTheClearedFlagClosesIt)
{
    GUI_InstallHardwareAlerts(c, true);
    DM_DSPErrorFlag(c).SetValue(true);
    GUI_Alert* alert = Last();
    EXPECT_STREQ(alert->GetTitle().c_str(), "A DSP Error Occurred");
    EXPECT_TRUE(alert->IsOpen());
    DM_DSPErrorFlag(c).SetValue(false);
    EXPECT_EQ(alert->GetState(), eGUI_AlertState_Closed);
    DM_DSPErrorFlag(c).SetValue(true);
    EXPECT_EQ(Last(), alert);
    EXPECT_TRUE(alert->IsOpen());
}

// The card names come from the hardware as it is when the alert shows; "Cancel" is kept in the
// GUI's own settings and sends nothing.
TEST_F(GUI_HardwareAlertsTest, AnOptionCardModeChangeNamesTheCardAndKeepsTheCancel)
{
    GUI_Mixcore settings;
    GUI_Mixcore* const previous = gGUIMixcore;
    gGUIMixcore = &settings;
    auto* second = new GUI_OptionCardModeAlert(c, true);
    CME_HWEnvironment hardware;
    hardware.mMADI2Present = true;
    c.mCurrentHWEnvironment.SetValue(hardware);
    second->GetProperty().SetValue(eAlertControl_Open);
    EXPECT_STREQ(second->GetTitle().c_str(), "Confirm MADI 2 Mode Change");
    EXPECT_STREQ(second->GetText().c_str(),
                 "Changing the MADI 2 mode will reset all input gain settings to 0 dB.\n\nAre you "
                 "sure you wish to proceed?\n");
    second->OnLeftButton();
    EXPECT_TRUE(settings.mAlertCancelled[1].Get());
    EXPECT_FALSE(settings.mAlertCancelled[0].Get());
    second->OnRightButton();
    EXPECT_THAT(mWriter.Take(), ElementsAre(RequestBytes(second->GetProperty(), int32_t(0))));
    gGUIMixcore = previous;
}
// The errors wait for the rack to be ready, are shown once per connection, and an empty list
// closes the alert.
TEST_F(GUI_HardwareAlertsTest, AStageRacksCardErrorsAreShownOnceItIsReady)
{
    KtGUI::PaneShell shell;
    auto* alert = new GUI_StageRackIOAlert(c, 1);
    auto setStatus = [&](uint32_t inState)
    {
        DM_DeviceStatus(c, 3, 0).AssignValue(KtGUI::DeviceStatus(inState, 0x3FFF));
        alert->Check();
    };
    SStageCards<PStageRackCards> cards;
    cards.mCards[0] = 1;
    cards.mCards[2] = 2;  // an output card in an input slot
    cards.mCards[7] = 7;  // a 16-channel card
    cards.mCards[9] = -1; // no card
    const KtLog::Mark mark;
    c.mStageCards[1].SetValue(cards);
    EXPECT_EQ(alert->GetState(), eGUI_AlertState_Closed);

    const char* lines = " - Input slot C: output card detected\n"
                        " - Output slot H: unsupported card detected\n";
    setStatus(2);
    EXPECT_TRUE(alert->IsOpen());
    EXPECT_EQ(std::string(alert->GetText().c_str()),
              std::string("I/O configuration errors have been detected for Stage Rack 2.\n\n") +
                  lines);
    // The log writes its line ends as CR LF.
    EXPECT_THAT(mark.Since(), HasSubstr("Stage Rack configuration error(s):\r\n - Input slot C: "
                                        "output card detected\r\n - Output slot H: unsupported "
                                        "card detected"));
    alert->OnRightButton();
    setStatus(2);
    EXPECT_EQ(alert->GetState(), eGUI_AlertState_Closed);

    // Connected again: reported again, now with one line.
    setStatus(1);
    cards.mCards[7] = 0;
    c.mStageCards[1].SetValue(cards);
    setStatus(2);
    EXPECT_TRUE(alert->IsOpen());
    EXPECT_STREQ(alert->GetText().c_str(),
                 "An I/O configuration error has been detected for Stage Rack 2.\n\n - Input "
                 "slot C: output card detected\n");
    alert->OnLeftButton();
    EXPECT_TRUE(alert->IsMinimized());
    EXPECT_THAT(shell.panes, ElementsAre("7 with page"));
    c.mStageCards[1].SetValue(SStageCards<PStageRackCards>());
    EXPECT_EQ(alert->GetState(), eGUI_AlertState_Closed);
}

// Only a critical update of a known board raises the alert, named after the main rack; it goes
// once it is closed.
TEST_F(GUI_HardwareAlertsTest, AnOutdatedBIOSRaisesAnAlertThatGoesWhenClosed)
{
    Kt::FakeFirmware firmware;
    struct Case
    {
        const char* board; // the Intel board's name, or another
        const char* biosDate;
        int32_t result;
        bool raised;
    };
    const Case cases[] = {
        {"D865GBF", "01/15/04", 0, true},  // below the critical update
        {"D865GBF", "01/15/05", 1, false}, // below the recommended one only
        {"D865GBF", "12/01/05", 0, false},
        {"Other", "01/15/04", 0, false}, // a board that is not the console's
    };
    SetRackType(1);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.board) + " " + test.biosDate);
        firmware.Set({{"board_vendor", "Intel Corporation"},
                      {"board_name", test.board},
                      {"bios_date", test.biosDate}});
        const size_t before = GUI_Alert::GetAllAlerts().size();
        EXPECT_EQ(GUI_CheckBIOS(c), test.result);
        ASSERT_EQ(GUI_Alert::GetAllAlerts().size(), before + (test.raised ? 1 : 0));
        if (!test.raised)
            continue;
        GUI_Alert* alert = Last();
        EXPECT_TRUE(alert->IsOpen());
        EXPECT_STREQ(alert->GetTitle().c_str(), "Mix Rack BIOS Outdated");
        EXPECT_STREQ(alert->GetText().c_str(),
                     "The BIOS of your Mix Rack is outdated.\n\nPlease contact Corvane Live "
                     "Sound Support for instructions on how to update your system.");
        EXPECT_STREQ(alert->GetLeftButton().c_str(), "");
        alert->OnRightButton();
        mDesk.Pump();
        EXPECT_EQ(GUI_Alert::GetAllAlerts().size(), before);
    }
}

// On the console's own machine the start-up checks the BIOS, then the service pack: one below 2
// raises "Incompatible OS Version", which goes once closed. Elsewhere nothing is asked of the
// system at all.
TEST_F(GUI_HardwareAlertsTest, AServicePackBelowTwoRaisesItsAlertOnlyOnTheConsolesMachine)
{
    Kt::FakeFirmware firmware;
    // A board whose BIOS needs its critical update, so that the BIOS check's alert shows too.
    firmware.Set({{"board_vendor", "Intel Corporation"},
                  {"board_name", "D865GBF"},
                  {"bios_date", "01/15/04"}});
    SetRackType(1);
    const struct
    {
        bool mEmbedded;
        const char* mServicePack;
        bool mRaised;
    } cases[] = {
        {true, "Service Pack 1", true},  {true, "", true},
        {true, "Service Pack", true},    {true, "Service Pack 2", false},
        {true, "Service Pack 3", false}, {false, "Service Pack 1", false},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.mEmbedded) + " \"" + test.mServicePack + "\"");
        int reads = 0;
        GUI_CheckOperatingSystem(c, test.mEmbedded,
                                 [&]
                                 {
                                     ++reads;
                                     return std::string(test.mServicePack);
                                 });
        EXPECT_EQ(reads, test.mEmbedded ? 1 : 0);
        std::vector<std::string> titles;
        for (GUI_Alert* alert : GUI_Alert::GetAllAlerts())
            titles.push_back(alert->GetTitle().c_str());
        std::vector<std::string> expected;
        if (test.mEmbedded)
            expected.push_back("Mix Rack BIOS Outdated");
        if (test.mRaised)
            expected.push_back("Incompatible OS Version");
        ASSERT_EQ(titles, expected);
        if (test.mRaised)
        {
            GUI_Alert* alert = Last();
            EXPECT_TRUE(alert->IsOpen());
            EXPECT_EQ(alert->GetType(), 1);
            EXPECT_STREQ(alert->GetText().c_str(),
                         "This version of the software is incompatible with the version of the "
                         "OS that is currently installed.\n\nTo fix the problem, please update "
                         "your system using the System Restore CD that corresponds to this "
                         "version of the software.");
            EXPECT_STREQ(alert->GetLeftButton().c_str(), "");
            EXPECT_STREQ(alert->GetRightButton().c_str(), "OK");
            alert->OnRightButton();
            mDesk.Pump();
            EXPECT_EQ(GUI_Alert::GetAllAlerts().size(), expected.size() - 1);
        }
        GUI_Alert::DestroyAll();
    }
}
} // namespace
