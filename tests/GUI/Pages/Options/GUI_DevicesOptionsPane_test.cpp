// The devices pane over a data model's console, with a stand-in for the control-surface program:
// it reports the modules' states as the program does and, when the layout trigger fires, adopts the
// units it sees as the approved layout. The pane's look on three racks; the layout change
// detection and its approval; the units, their menus and commands; the main rack's stand-alone
// edits and DSP reservation; the hardware alerts and the snake links.
#include "GUI/Pages/Options/GUI_DSPCardList.h"
#include "GUI/Pages/Options/GUI_DeviceAlerts.h"
#include "GUI/Pages/Options/GUI_DeviceModules.h"
#include "GUI/Pages/Options/GUI_DeviceUnitPane.h"
#include "GUI/Pages/Options/GUI_DevicesOptionsPane.h"
#include "GUI/Pages/Options/GUI_MainRackPane.h"
#include "GUI/Pages/Options/GUI_PageOptions.h"
#include "GUI/Pages/Options/GUI_SnakeLinkPane.h"

#include "GUI/Client/GUI_ValueCallback.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Panes/GUI_DrawLedger.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_TestSupport.h"
#include "Shared/LS_TestSupport.h"
#include "tests/GUI/Kt_TextLayout.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
constexpr Plt_Rect cDevicesFrame{0, 0, 1024, 675};
constexpr const char* cPreferencesRoot = "Software\\Kestro Devices Pane Test";
// One millisecond past the pane's window, so a Wait of this length lands outside it whether the
// pane compares with < or <=.
constexpr uint64_t cWindowMs = GUI_DevicesOptionsPane::cAutoApproveWindowMs + 1;

// What the control-surface program does for the pane: it reports each module's state and, when
// the layout trigger fires, takes the units it sees as the approved layout.
class StandInSurface
{
public:
    explicit StandInSurface(DM_ServerConsole& inConsole) : mConsole(inConsole)
    {
        // The callback ignores the value: the firing itself is the message. In the tests the
        // trigger's request reaches this point only once the requests are handed back through
        // Apply, so a test can look at the console before and after the adoption.
        GUI_OnValueChanged(mConsole.mLayoutTrigger, [this](const bool&) { Adopt(); });
    }
    // Writes a complete state, not a change to the last one: an argument left out puts its field
    // back to the default. Report(0, 3, 1) would thus also set the unit ID to 0, so tests that
    // mean the same sidecar repeat its ID. The default sub-state 0x3FFF is the one that reads as
    // "OK".
    void Report(int32_t inGroup, int32_t inModule, int32_t inState, int32_t inSubState = 0x3FFF,
                uint8_t inUnitID = 0, uint32_t inMask = 0, uint16_t inProgress = 0)
    {
        GUI_ModuleState state;
        state.mState = inState;
        state.mSubState = inSubState;
        state.mUnitID = inUnitID;
        state.mErrorMask = inMask;
        state.mProgress = inProgress;
        // Group and module are folded into one index of a flat array: the Inputs section (0, 2) is
        // at 2 and the first stage rack (1, 0) at 10, the indices some tests use directly.
        mConsole.mModuleStates[GUI_ModuleIndex(inGroup, inModule)].SetValue(state.ToValue());
    }
    // The main unit of the first console kind with its three sections, ID 0.
    void MainUnit(uint8_t inID = 0)
    {
        // All three sections carry the same unit ID, but Adopt reads the main unit from module 2
        // alone, so that section has to be among those reported.
        for (int32_t module = 0; module <= 2; ++module)
            Report(0, module, 2, 0x3FFF, inID);
    }
    // The units now seen become the approved layout (the trigger's effect; tests also start from
    // an approved layout with it).
    void Adopt()
    {
        // Starts from an empty layout and not from the approved one, so a unit that is no longer
        // present drops out: adoption replaces the layout, it does not merge into it.
        DM_FOHUnitsLayout layout;
        const GUI_ModuleState main = GUI_ModuleState::From(mConsole.mModuleStates[2].GetValue());
        // The layout is indexed by unit ID and holds the kind of unit there; 0 is the main unit.
        if (main.IsPresent())
            layout.mUnits[main.mUnitID] = 0;
        for (int32_t group : {0, 2})
            for (int32_t module = 3; module <= 5; ++module)
            {
                // A sidecar's kind depends on its group and module: group 0 gives module - 2, so
                // modules 3 to 5 become 1 to 3, and group 2 gives module + 1, so they become 4 to
                // 6. With two units on one ID the later one in this order wins, and a sidecar on
                // the main unit's ID replaces the main unit's entry.
                const GUI_ModuleState state = GUI_ModuleState::From(
                    mConsole.mModuleStates[GUI_ModuleIndex(group, module)].GetValue());
                // IDs from 8 up have no place in the layout; such a sidecar is left out of the
                // approval.
                if (state.IsPresent() && state.mUnitID < 8)
                    layout.mUnits[state.mUnitID] = group == 0 ? module - 2 : module + 1;
            }
        mConsole.mFOHUnitsLayout.SetValue(layout);
    }

private:
    DM_ServerConsole& mConsole;
};

// Console and page talk in two steps here. A value set on the console reaches the pane at once,
// while what the pane asks for waits as bytes until Take() collects it, and changes the console
// only when a test passes it to Apply. The usual course is: report the modules, Adopt, Open,
// report a change, Idle, then look at the requests and the alerts.
class GUI_DevicesOptionsPaneTest : public KtStrip::PaneTest
{
protected:
    GUI_DevicesOptionsPaneTest() : KtStrip::PaneTest(cDevicesFrame) {}

    void SetUp() override
    {
        KtStrip::PaneTest::SetUp();
        // A preferences root of its own keeps the remembered auto-approval apart from the
        // program's settings; TearDown deletes the whole key, so each test starts without it.
        Cmn_Preferences::SetRoot(cPreferencesRoot);
        // This is called on the class and not on a pane: the auto-approval's state outlasts a
        // page, and an earlier test would otherwise have used up the approval that a run gets.
        GUI_DevicesOptionsPane::ResetAutoApproval();
        mSurface = std::make_unique<StandInSurface>(*mConsole);
        DM_FOHCS surface;
        surface.SetUnit(0, 2, false);
        mConsole->mConsoleType.SetValue(surface);
    }
    void TearDown() override
    {
        // The pane's traces of units and snakes are expected; any other report is a fault.
        std::string others;
        // TakeReports empties the log, so a test that provokes another report must take it itself
        // before it ends. What is left here has to match one of the three expected traces, line by
        // line, or the test fails.
        std::istringstream lines(TakeReports());
        for (std::string line; std::getline(lines, line);)
            if (line.find("Enabling loss warnings for module ") == std::string::npos &&
                line.find("Now reporting ") == std::string::npos &&
                line.find("had CRC errors") == std::string::npos)
                others += line + "\n";
        EXPECT_EQ(others, "");
        // The page goes before the base class tears down, since its panes still refer to the
        // console and the desk.
        Close();
        // The key is opened at "Software", so the name here is cPreferencesRoot without that
        // prefix; the two have to change together. The recursive delete also removes the "GUI
        // Settings" key below it.
        Cmn_Registry(HKEY_CURRENT_USER, "Software").DeleteKeyRecursive("Kestro Devices Pane Test");
        // The installation is a setting shared by the whole process. It is left as stand-alone,
        // the same pair of flags that Open(true) sets.
        LS_TestSupport::SetInstallation(false, true);
        KtStrip::PaneTest::TearDown();
    }

    // The Options page on its devices tab, on the console (false) or stand-alone.
    void Open(bool inStandAlone)
    {
        // The installation and the tab are set before the page is built, so that the page finds
        // both in place from its constructor on.
        LS_TestSupport::SetInstallation(!inStandAlone, inStandAlone);
        gGUIMixcore->mOptionsTab.Set(GUI_PageOptions::GetTabOfPane(eOptionsPane_Devices));
        // The old page and its alerts are gone before the new one is built, so a test may call
        // Open again, and two devices panes are never on the same console at once.
        Close();
        mDesk = std::make_unique<KtGUI::PageDesk>(
            cDevicesFrame,
            std::make_unique<GUI_PageOptions>(&gGUIMixcore->mOptionsTab, inStandAlone, false));
        mPane = static_cast<GUI_DevicesOptionsPane*>(
            static_cast<GUI_PageOptions&>(mDesk->Page()).GetPane(eOptionsPane_Devices));
        // The first pass lets the pane compare the console with its layout, and Deliver applies
        // what it asked for on opening. Deliver ends with a further pass whose requests may stay
        // queued, hence the Take() with which some tests start after Open.
        Idle();
        Deliver();
    }
    // The page goes with its alerts, as at the program's end.
    void Close()
    {
        // Alerts are kept by GUI_Alert and not by the page, so dropping the desk alone would leave
        // them behind. After Close, mPane and every alert pointer a test has fetched are dangling
        // until they are fetched anew.
        GUI_Alert::DestroyAll();
        mDesk.reset();
    }
    // How often the requests fired the layout trigger.
    int32_t Fired(const std::vector<KtStrip::Bytes>& inRequests)
    {
        // The trigger's bytes are learnt by firing it here, so the test needs no knowledge of the
        // message format. The queue must be empty at this point, as at(0) takes the first message
        // for the firing; callers have already taken theirs. The extra firing is taken out again
        // and not applied.
        mConsole->mLayoutTrigger.Fire();
        const KtStrip::Bytes firing = Take().at(0);
        return static_cast<int32_t>(std::count(inRequests.begin(), inRequests.end(), firing));
    }
    // The requests that the property's request makes.
    template <class T> std::vector<KtStrip::Bytes> Requested(DM_Property<T>& inProperty, T inValue)
    {
        // Makes the same request the pane should have made and returns its bytes for comparison.
        // It empties the queue, so the pane's own requests must be taken before this is called,
        // and the value itself is not applied to the console.
        inProperty.RequestValue(inValue);
        return Take();
    }
    // The pane's idle pass, as its timer brings it.
    void Idle()
    {
        mDesk->Desk().Advance(20);
        mDesk->Pump();
    }
    void Wait(uint64_t inMs)
    {
        // The clock jumps in one step and the desk is pumped once afterwards, so the pane sees the
        // time as passed in one go and not as a series of idle passes.
        mDesk->Desk().Advance(inMs);
        mDesk->Pump();
    }
    // The data model applies what the GUI requested.
    void Deliver()
    {
        // The idle pass comes after the requests are applied, so that the pane can react to the
        // values it asked for, for example by closing an alert.
        Apply(Take());
        Idle();
    }
    GUI_DeviceUnitPane* Unit(int32_t inGroup, int32_t inModule)
    {
        return mPane->GetModulePane(GUI_ModuleIndex(inGroup, inModule));
    }
    void SetEnvironment(int32_t inRackType, bool inMADI1 = false, bool inMADI2 = false)
    {
        // The environment is built from its defaults and replaces the current one whole. A MADI
        // argument left out removes that card, and the Jessek flags go back to their defaults.
        CME_HWEnvironment environment;
        environment.SetMainRackType(inRackType);
        environment.SetMADI1Present(inMADI1);
        environment.SetMADI2Present(inMADI2);
        mConsole->mCurrentHWEnvironment.SetValue(environment);
    }
    // Flattens a menu into texts, with submenus joined by "/" and disabled items marked, so that
    // one comparison covers the order, the wording and the enabling of the items.
    static std::vector<std::string> Answers(const GUI_PopupMenu& inMenu)
    {
        std::vector<std::string> answers;
        for (const KtStrip::MenuEntry& entry : KtStrip::AllMenuItems(inMenu))
            answers.push_back(entry.path + (entry.enabled ? "" : " (off)"));
        return answers;
    }

    std::unique_ptr<StandInSurface> mSurface;
    // Owned by the page; valid from Open until the next Close.
    GUI_DevicesOptionsPane* mPane = nullptr;
};

TEST(GUI_DeviceModulesTest, ModulesAreNamedByTheirGroupAndNumber)
{
    // In groups 1 and 3 modules 0 and 1 are racks and the numbered ZK units start at module 2, so
    // a unit's number is the module less one: module 9 of group 3 is "ZK 2-8". An unknown group
    // gives a text and no failure, since the name goes straight into messages.
    const struct
    {
        int32_t group;
        int32_t module;
        const char* name;
    } cases[] = {{0, 0, "ACS"},        {0, 2, "Inputs"},
                 {2, 4, "Sidecar"},    {0, 7, "Sarvel Right"},
                 {2, 9, "TN48 Right"}, {1, 0, "Stage Rack 1"},
                 {3, 1, "ZK Rack 2"},  {1, 2, "ZK 1-1"},
                 {3, 9, "ZK 2-8"},     {4, 0, "Invalid CAN Group ID"}};
    for (const auto& c : cases)
        EXPECT_STREQ(BI_CANGroup::GetCANModuleName(c.group, c.module), c.name)
            << c.group << "/" << c.module;
}

TEST(GUI_DeviceModulesTest, SubStatesReadAsTheUnitWritesThem)
{
    const struct
    {
        int32_t subState;
        uint16_t progress;
        const char* text;
    } cases[] = {{0, 0, "Init"},           {0x202, 0, "Diags."},    {0x3FFF, 0, "OK"},
                 {0x7FFE, 40, "Main 40%"}, {0x7FFC, 5, "Fader 5%"}, {0x7FFF, 7, "Waiting7%"},
                 {0x204, 3, "Flashing"},   {0x1234, 0, "???"}};
    for (const auto& c : cases)
        EXPECT_EQ(GUI_ModuleSubStateText(c.subState, c.progress), c.text) << c.subState;
    EXPECT_EQ(GUI_JoinItems({"a", "b", "c"}), "a, b and c");
    // The slot letters skip I, so index 7 is H and index 8 is J.
    EXPECT_EQ((std::string{GUI_CardSlotLetter(7), GUI_CardSlotLetter(8)}), "HJ");
}

// The first change of a run inside 15 s approves itself without a word; a later one asks, as a
// bar; the approval (the surface adopts the units) takes the alert away.
TEST_F(GUI_DevicesOptionsPaneTest, TheFirstNewSidecarIsApprovedOnceThenChangesAskAsABar)
{
    // The surface is adopted before the page opens, so the pane starts from a layout that matches
    // and the sidecar is the first change it sees.
    mSurface->MainUnit();
    mSurface->Adopt();
    Open(false);
    mSurface->Report(0, 3, 2, 0x3FFF, 1);
    Idle();
    std::vector<KtStrip::Bytes> sent = Take();
    EXPECT_EQ(Fired(sent), 1);
    Apply(sent);
    Idle();
    EXPECT_EQ(mConsole->mFOHUnitsLayout.GetValue().mUnits[1], 1);
    EXPECT_EQ(mPane->GetChangeAlert()->GetState(), eGUI_AlertState_Closed);
    bool approved = false;
    Cmn_Registry settings;
    ASSERT_TRUE(settings.Create(Cmn_Preferences::Registry, "GUI Settings"));
    // The approval is also stored in the preferences, which is what makes a later run ask at once.
    EXPECT_TRUE(settings.Read("Layout Auto-Approved Once", approved) && approved);

    // Inside the window a further change is approved again; after it, the user is asked.
    Wait(cWindowMs);
    mSurface->Report(0, 4, 2, 0x3FFF, 2);
    Idle();
    sent = Take();
    EXPECT_EQ(Fired(sent), 0);
    Apply(sent);
    Idle();
    GUI_Alert* alert = mPane->GetChangeAlert();
    EXPECT_EQ(alert->GetState(), eGUI_AlertState_Minimized);
    EXPECT_EQ(std::string(alert->GetTitle()), "Control Surface Change");
    EXPECT_EQ(std::string(alert->GetText()),
              "The control surface has changed:\n\n  - a new sidecar has been detected.\n");
    // The button only fires the trigger. The alert closes when the surface has adopted the units
    // and the next pass finds the layout in agreement, so the answer has to be applied first.
    alert->OnRightButton();
    sent = Take();
    EXPECT_EQ(Fired(sent), 1);
    Apply(sent);
    Idle();
    EXPECT_EQ(alert->GetState(), eGUI_AlertState_Closed);
}

TEST_F(GUI_DevicesOptionsPaneTest, AChangeOnceApprovedInAnEarlierRunAsksAtOnce)
{
    Cmn_Registry settings;
    ASSERT_TRUE(settings.Create(Cmn_Preferences::Registry, "GUI Settings"));
    // Stored before Open, as an earlier run would have left it. The change below comes well inside
    // the time window, so only this flag can be the reason that the pane asks.
    settings.Write("Layout Auto-Approved Once", true);
    mSurface->MainUnit();
    mSurface->Adopt();
    Open(false);
    mSurface->Report(0, 3, 2, 0x3FFF, 1);
    Idle();
    EXPECT_EQ(Fired(Take()), 0);
    EXPECT_EQ(mPane->GetChangeAlert()->GetState(), eGUI_AlertState_Minimized);
}

TEST_F(GUI_DevicesOptionsPaneTest, ConflictsAndMissingSidecarsAreTold)
{
    Cmn_Registry settings;
    ASSERT_TRUE(settings.Create(Cmn_Preferences::Registry, "GUI Settings"));
    // With the one silent approval already used, the conflict below is shown to the user and not
    // approved away.
    settings.Write("Layout Auto-Approved Once", true);
    mSurface->MainUnit();
    mSurface->Report(0, 3, 2, 0x3FFF, 1);
    mSurface->Adopt();
    Open(false);
    EXPECT_EQ(mPane->GetChangeAlert()->GetState(), eGUI_AlertState_Closed);
    EXPECT_EQ(mPane->GetUnitSlot(1)->GetShownUnitID(), 1);
    // The fader numbers run on from unit to unit: the main unit has 1 to 8, so the sidecar's
    // sixteen begin at 9.
    EXPECT_EQ(mPane->GetUnitSlot(1)->GetFaderLabel(), "9 - 24");
    EXPECT_EQ(mPane->GetUnitSlot(0)->GetSectionPane()->GetFaderLabel(), "1 - 8");

    // Only a missing sidecar: told, but no change to approve.
    mSurface->Report(0, 3, 1, 0x3FFF, 1);
    Idle();
    EXPECT_EQ(mPane->GetChangeAlert()->GetState(), eGUI_AlertState_Closed);
    EXPECT_EQ(mPane->GetUnitSlot(1)->GetShownUnitID(), 1);

    // A sidecar set to the main unit's ID.
    mSurface->Report(0, 3, 2, 0x3FFF, 0);
    // One report causes two messages: the sidecar now shares ID 0 with the main unit, and nobody
    // answers to the approved ID 1 any more. Its slot shows 8, one past the last ID a layout can
    // hold.
    Idle();
    GUI_Alert* alert = mPane->GetChangeAlert();
    EXPECT_EQ(alert->GetState(), eGUI_AlertState_Minimized);
    EXPECT_EQ(alert->GetType(), 1);
    EXPECT_THAT(std::string(alert->GetText()),
                HasSubstr("  - a sidecar has the same ID as the main console unit.\n"));
    EXPECT_THAT(std::string(alert->GetText()), HasSubstr("  - a referenced sidecar is missing.\n"));
    EXPECT_EQ(mPane->GetUnitSlot(1)->GetShownUnitID(), 8);
}

TEST_F(GUI_DevicesOptionsPaneTest, TheUnitMenusCarryTheModuleCommands)
{
    mSurface->MainUnit();
    mSurface->Adopt();
    mSurface->Report(0, 3, 0);
    Open(false);
    // Drops what opening the page requested, so that the exact comparisons below see the commands
    // alone.
    Take();
    GUI_DeviceUnitPane* inputs = Unit(0, 2);
    EXPECT_THAT(Answers(*inputs->BuildMenu(true)),
                ElementsAre("Reset Inputs", "Reset to Boot Sector", "Download Boot Firmware",
                            "Download Main Firmware", "Download Fader Firmware"));
    inputs->OnPopupText("Main", 0, 0);
    std::vector<KtStrip::Bytes> sent = Take();
    EXPECT_EQ(sent, Requested(mConsole->mModuleControls[2], eModuleControl_DownloadMainFirmware));
    // A reset asks first, naming the unit.
    inputs->OnPopupText("Reset", 0, 0);
    GUI_Alert* confirmation = GUI_DeviceUnitPane::GetResetConfirmation();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(std::string(confirmation->GetText()),
              "Are you sure that you want to reset the Inputs section of the Main unit?");
    // Nothing may be sent before the answer; the reset is requested only by the right button.
    EXPECT_THAT(Take(), IsEmpty());
    confirmation->OnRightButton();
    sent = Take();
    EXPECT_EQ(sent, Requested(mConsole->mModuleControls[2], eModuleControl_Reset));
    // A missing sidecar offers to forget it; while downloading the download can be cancelled.
    EXPECT_THAT(Answers(*Unit(0, 3)->BuildMenu(false)),
                ElementsAre("Forget Missing Sidecars", "Reset Sidecar (off)"));
    mSurface->Report(1, 0, 2, 0x7FFE, 0, 0, 40);
    EXPECT_THAT(Answers(*Unit(1, 0)->BuildMenu(true)), testing::Contains("Cancel this Download"));
    EXPECT_THAT(Answers(*Unit(1, 0)->BuildMenu(false)),
                testing::Contains("Hardware Monitoring (off)"));
    mSurface->Report(1, 0, 2, 0x3FFF);
    Unit(1, 0)->OnPopupText("HWMonitoring", 0, 0);
    sent = Take();
    // Monitoring takes two requests, first the device to watch and then the command to the module.
    // The vectors are compared whole, so the order counts too.
    std::vector<KtStrip::Bytes> expected =
        Requested(mConsole->mHWMonitoringDevice, static_cast<EHWMonitoringDevice>(2));
    const std::vector<KtStrip::Bytes> control =
        Requested(mConsole->mModuleControls[10], eModuleControl_HardwareMonitoring);
    expected.insert(expected.end(), control.begin(), control.end());
    EXPECT_EQ(sent, expected);
}

// After a reset the rack's units stay quiet until each has said it is ready and five seconds
// passed; then a loss is reported once.
TEST_F(GUI_DevicesOptionsPaneTest, AResetRackRaisesNoLossUntilReadyAndFiveSeconds)
{
    for (int32_t module : {0, 1, 2})
        mSurface->Report(1, module, 2);
    Open(false);
    // Brings the units past their quiet time after opening, so that the silence which follows can
    // only come from the reset.
    Wait(6000);
    // The reset is asked of the rack, module 0, but the quiet applies to the units behind it as
    // well: the losses below are those of module 2.
    Unit(1, 0)->RequestReset();
    mSurface->Report(1, 2, 0);
    EXPECT_FALSE(mPane->IsModuleLossReported(GUI_ModuleIndex(1, 2)));
    mSurface->Report(1, 2, 2, 0x3FFF);
    // Four seconds after the unit said it was ready is still too early, so the loss that follows
    // is not reported either.
    Wait(4000);
    mSurface->Report(1, 2, 0);
    EXPECT_FALSE(mPane->IsModuleLossReported(GUI_ModuleIndex(1, 2)));
    mSurface->Report(1, 2, 2, 0x3FFF);
    Wait(6000);
    // No idle pass is needed before the check: the pane handles the loss while the state is being
    // set.
    mSurface->Report(1, 2, 1);
    EXPECT_TRUE(mPane->IsModuleLossReported(GUI_ModuleIndex(1, 2)));
    EXPECT_EQ(std::string(mPane->GetUnitsLostAlert()->GetTitle()), "A Unit Has Been Lost");
    EXPECT_EQ(std::string(mPane->GetUnitsLostAlert()->GetText()), "The ZK 1-1 has been lost.");
    EXPECT_THAT(TakeReports(), HasSubstr("Now reporting ZK 1-1 lost (is actually Lost)"));
}

TEST_F(GUI_DevicesOptionsPaneTest, LosingAStageRackAndTwoSidecarsLosesThreeUnits)
{
    mSurface->MainUnit();
    mSurface->Report(0, 3, 2, 0x3FFF, 1);
    mSurface->Report(0, 4, 2, 0x3FFF, 2);
    mSurface->Report(1, 0, 2);
    mSurface->Adopt();
    Open(false);
    Wait(6000);
    mSurface->Report(0, 3, 1, 0x3FFF, 1);
    // State 0 counts as a loss just as state 1 does. The title counts units, 3, while the text
    // puts the sidecars together and names the rack.
    mSurface->Report(0, 4, 0, 0x3FFF, 2);
    mSurface->Report(1, 0, 1);
    GUI_UnitsLostAlert* alert = mPane->GetUnitsLostAlert();
    EXPECT_EQ(std::string(alert->GetTitle()), "3 Units Have Been Lost");
    EXPECT_EQ(std::string(alert->GetText()), "2 Sidecars and the Stage Rack 1 have been lost.");
    EXPECT_EQ(alert->GetState(), eGUI_AlertState_Minimized);
    // Seen and reported: the LEDs say so; OK forgets the losses.
    Idle();
    // The LEDs are requested by the pane and change only when the request is applied. LED 0 stands
    // for the control surface and LED 1 for the stage.
    Deliver();
    EXPECT_EQ(static_cast<int32_t>(mConsole->mBicolorLEDs[0].GetValue()), 2);
    EXPECT_EQ(static_cast<int32_t>(mConsole->mBicolorLEDs[1].GetValue()), 2);
    alert->OnRightButton();
    EXPECT_EQ(alert->GetState(), eGUI_AlertState_Closed);
    EXPECT_FALSE(mPane->IsModuleLossReported(GUI_ModuleIndex(1, 0)));
    Idle();
    Deliver();
    // The rack is still in state 1, yet the LED goes from 2 to 3: it follows the losses still
    // reported, not the state of the module.
    EXPECT_EQ(static_cast<int32_t>(mConsole->mBicolorLEDs[1].GetValue()), 3);
}

// The LEDs follow the map while another tab is on screen.
TEST_F(GUI_DevicesOptionsPaneTest, TheLEDsCountTheMapsUnitsWhileAnotherTabShows)
{
    mSurface->MainUnit();
    mSurface->Report(0, 3, 2, 0x3FFF, 1);
    mSurface->Adopt();
    Open(false);
    // The devices pane is no longer on screen from here on, so the LED can change only if its idle
    // pass also runs while hidden.
    gGUIMixcore->mOptionsTab.Set(GUI_PageOptions::GetTabOfPane(eOptionsPane_Misc));
    Wait(6000);
    mSurface->Report(0, 3, 1, 0x3FFF, 1);
    Idle();
    Deliver();
    EXPECT_EQ(static_cast<int32_t>(mConsole->mBicolorLEDs[0].GetValue()), 2);
}

TEST_F(GUI_DevicesOptionsPaneTest, WithoutAStageRackExpectedTheStageLEDIsOff)
{
    SetEnvironment(eFOHRackType_MixRack);
    mConsole->mStageUnits[0].SetValue(SStageModulesPresent{});
    Open(false);
    Deliver();
    EXPECT_EQ(static_cast<int32_t>(mConsole->mBicolorLEDs[1].GetValue()), 0);
    EXPECT_FALSE(mPane->IsStageModuleExpected(1, 0));
}

TEST_F(GUI_DevicesOptionsPaneTest, APresentStageRackCannotBeForgotten)
{
    mSurface->Report(1, 0, 2);
    Open(false);
    // Refused because the rack is in state 2. Once it reports state 0 the menu's command does the
    // same thing with success, and the unit's pane disappears.
    mPane->SetStageModulePresent(1, 0, false, true);
    EXPECT_TRUE(mPane->IsStageModuleExpected(1, 0));
    mSurface->Report(1, 0, 0);
    Unit(1, 0)->OnPopupText("RemoveUnit", 0, 0);
    EXPECT_FALSE(mPane->IsStageModuleExpected(1, 0));
    EXPECT_FALSE(Unit(1, 0)->IsVisible(false));
}

// Card faults and stuck faders, as the unit's alert words them.
TEST(GUI_DeviceAlertTextTest, CardsAndFadersAreWordedByUnit)
{
    EXPECT_EQ(
        GUI_ModuleAlertText::ForCards("Stage Rack 1", 0x1).mText,
        "The card in slot A of Stage Rack 1 is not functioning properly.\nCheck all "
        "connections or power cycle Stage Rack 1.\n\nIf the problem persists, you may need to "
        "have this unit serviced.");
    // Bit n of the mask is slot n: 0x181 has bits 0, 7 and 8, which are slots A, H and J.
    EXPECT_THAT(GUI_ModuleAlertText::ForCards("Stage Rack 2", 0x181).mText,
                HasSubstr("The cards in slots A, H and J of Stage Rack 2 are not"));
    // Bits count faders from 1, but some have a meaning that depends on the module. For module 2,
    // 0x105 has bits 0, 2 and 8: input faders 1 and 3 and the selected channel's fader. For module
    // 1 bit 8 is the Mains fader, while for the sidecar 0x8000 is plainly fader 16.
    const struct
    {
        int32_t module;
        uint32_t mask;
        const char* start;
        const char* title;
    } faders[] = {
        {2, 0x105,
         "Input faders 1 and 3 and the ACS Selected Channel fader on the Main unit appear "
         "to be stuck.",
         "Some Faders Appear to Be Stuck"},
        {1, 0x100, "The Mains fader on the Main unit appears to be stuck.",
         "A Fader Appears to Be Stuck"},
        {4, 0x8000, "Input fader 16 on the Sidecar [2] appears", "A Fader Appears to Be Stuck"},
        {7, 0x301, "Output fader 1, the Mains fader and input fader 17 on the console appear",
         "Some Faders Appear to Be Stuck"},
        {8, 0x10001, "The Flex Channel fader and input fader 1 appear",
         "Some Faders Appear to Be Stuck"},
    };
    for (const auto& c : faders)
    {
        const GUI_ModuleAlertText text = GUI_ModuleAlertText::ForFaders(
            c.module, c.module == 4 ? "Sidecar [2]" : "console", c.mask);
        // Finding the text at position 0 means that it starts with the expected words; the common
        // advice after them is not repeated in each case.
        EXPECT_EQ(text.mText.rfind(c.start, 0), 0u) << text.mText;
        EXPECT_EQ(text.mTitle, c.title);
    }
    EXPECT_TRUE(GUI_ModuleAlertText::ForFaders(2, "x", 0).mText.empty());
}

TEST_F(GUI_DevicesOptionsPaneTest, AnErrorConditionIsReportedOnceAndStuckFadersOpenTheirAlert)
{
    mSurface->MainUnit();
    mSurface->Adopt();
    Open(false);
    const size_t before = GUI_Alert::GetAllAlerts().size();
    // The current state is read back and only one field changed, so that nothing but the error
    // condition is new to the pane.
    GUI_ModuleState state = GUI_ModuleState::From(mConsole->mModuleStates[1].GetValue());
    state.mErrorCondition = 1;
    mConsole->mModuleStates[1].SetValue(state.ToValue());
    // A second change with the condition still set must not add another alert; this is what the
    // count of exactly one more checks.
    state.mProgress = 3;
    mConsole->mModuleStates[1].SetValue(state.ToValue());
    EXPECT_EQ(GUI_Alert::GetAllAlerts().size(), before + 1);
    EXPECT_EQ(std::string(GUI_Alert::GetAllAlerts().back()->GetTitle()), "Error Condition");

    mSurface->Report(0, 1, 2, 0x3FFF, 0, 0x100);
    GUI_Alert* faders = Unit(0, 1)->GetModuleAlert();
    ASSERT_NE(faders, nullptr);
    EXPECT_TRUE(faders->IsOpen());
    EXPECT_EQ(std::string(faders->GetTitle()), "A Fader Appears to Be Stuck");
    mSurface->Report(0, 1, 2, 0x3FFF, 0, 0);
    EXPECT_EQ(faders->GetState(), eGUI_AlertState_Closed);
}

TEST_F(GUI_DevicesOptionsPaneTest, TheFirmwareNoticeCountsTheUpdatingUnits)
{
    mSurface->MainUnit();
    mSurface->Adopt();
    Open(false);
    mSurface->Report(0, 0, 2, 0x7FFE, 0, 0, 10);
    GUI_Alert* notice = GUI_DeviceUnitPane::GetFirmwareNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->IsOpen());
    EXPECT_THAT(std::string(notice->GetText()),
                HasSubstr("The firmware for ACS is being updated."));
    // Flashing counts as an update as well, so the notice that is already open goes from naming
    // one unit to counting two.
    mSurface->Report(0, 1, 2, 0x204);
    EXPECT_THAT(std::string(notice->GetText()), HasSubstr("The firmware for 2 devices is being"));
    notice->OnRightButton();
    EXPECT_TRUE(notice->IsMinimized());
    // The notice stays until no unit is updating; with both back at 0x3FFF it closes by itself.
    mSurface->Report(0, 0, 2, 0x3FFF);
    mSurface->Report(0, 1, 2, 0x3FFF);
    EXPECT_EQ(notice->GetState(), eGUI_AlertState_Closed);
    // It comes back as it went: a bar.
    mSurface->Report(0, 1, 2, 0x7FFD);
    EXPECT_TRUE(notice->IsMinimized());
}

TEST_F(GUI_DevicesOptionsPaneTest, TheStageRackCardsAreEditedInPairsStandAlone)
{
    Open(true);
    GUI_DeviceUnitPane* rack = Unit(1, 0);
    ASSERT_TRUE(rack->IsVisible(false));
    auto* stage = static_cast<GUI_StageRackUnitPane*>(rack);
    SStageCards<PStageRackCards> cards{};
    cards.mCards[0] = 1;
    mConsole->mStageCards[0].SetValue(cards);
    Take();
    // Slots are counted from 0. An A-Net output card fills a pair, so asking for it at 11 writes 5
    // into slot 10 and 6 into slot 11, in one request for the whole set of cards.
    stage->ChangeCard("Add A-Net Output Card", 11);
    std::vector<KtStrip::Bytes> sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    Apply(sent);
    EXPECT_EQ(mConsole->mStageCards[0].GetValue().mCards[10], 5);
    EXPECT_EQ(mConsole->mStageCards[0].GetValue().mCards[11], 6);
    // Overwriting the second half clears the first.
    stage->ChangeCard("Add Analog Output Card", 11);
    Apply(Take());
    EXPECT_EQ(mConsole->mStageCards[0].GetValue().mCards[10], 0);
    EXPECT_EQ(mConsole->mStageCards[0].GetValue().mCards[11], 2);
    const std::vector<std::string> menu = Answers(*rack->BuildMenu(false));
    EXPECT_THAT(menu, testing::Contains("A: Analog Input Card/Add Analog Input Card (off)"));
    // Index 11 is slot M, as the letters skip I. The kind already in a slot is disabled, other
    // kinds are offered as a replacement, and an empty slot has nothing to remove.
    EXPECT_THAT(menu, testing::Contains("M: Analog Output Card/Add A-Net Output Card"));
    EXPECT_THAT(menu, testing::Contains("B/Remove Card (off)"));
}

// Removing the first MADI card of a Mix Rack takes both second cards with it, and asks only when
// the configuration would have to shrink.
TEST_F(GUI_DevicesOptionsPaneTest, RemovingMADIOneOnAMixRackAsksOnlyWhenTheConfigurationShrinks)
{
    for (bool shrinks : {false, true})
    {
        SCOPED_TRACE(shrinks);
        SetEnvironment(eFOHRackType_MixRack, true, true);
        Configure(
            [&](CME_ConfigDescriptor& ioConfiguration)
            {
                // In the second round the configuration takes inputs 1-48 from a source that
                // depends on the cards, so removing them forces a change; in the first round
                // nothing depends on them.
                ioConfiguration.mInputSource1To48 = shrinks ? 2 : 0;
                ioConfiguration.mEnableOrvend2 = shrinks;
            });
        Open(true);
        Take();
        const std::vector<std::string> menu = Answers(*mPane->GetMainRack()->BuildMenu(10, 10));
        ASSERT_THAT(menu, testing::Contains("Remove MADI 1 Option"));
        mPane->GetMainRack()->OnPopupText("Remove MADI 1 Option", 0, 0);
        GUI_Alert* confirmation = GUI_MainRackPane::GetConfirmation();
        // The alert exists in both rounds, so whether the user was asked is told by its state and
        // not by its presence.
        ASSERT_NE(confirmation, nullptr);
        if (shrinks)
        {
            EXPECT_THAT(Take(), IsEmpty());
            EXPECT_TRUE(confirmation->IsOpen());
            EXPECT_EQ(std::string(confirmation->GetTitle()), "Confirm Configuration Change");
            EXPECT_THAT(std::string(confirmation->GetText()),
                        HasSubstr("The following changes are required:\n"));
            EXPECT_THAT(std::string(confirmation->GetText()),
                        HasSubstr("\n - Inputs 1-48 will come from "));
            confirmation->OnRightButton();
        }
        else
            EXPECT_EQ(confirmation->GetState(), eGUI_AlertState_Closed);
        Apply(Take());
        const CME_HWEnvironment environment = mConsole->mCurrentHWEnvironment.GetValue();
        EXPECT_FALSE(environment.mMADI1Present);
        EXPECT_FALSE(environment.mMADI2Present);
        EXPECT_FALSE(environment.mJessek2Present);
        // Closed before the next round restores the cards, so that the first round's page does not
        // react to the new environment and configuration.
        Close();
    }
}

// A hub card goes with its slot's connection; a tampered key is refused whole.
TEST_F(GUI_DevicesOptionsPaneTest, HubCardsChangeWithTheirConnectionAndBadKeysAreRefused)
{
    SetEnvironment(eFOHRackType_MixRack);
    Open(true);
    GUI_MainRackPane* rack = mPane->GetMainRack();
    const std::vector<KtStrip::MenuEntry> menu = KtStrip::AllMenuItems(*rack->BuildMenu(10, 10));
    // The first slot that offers the card is used, and its answer string is passed on as a press
    // on the item would do. That slot is D, index 3.
    const auto item =
        std::find_if(menu.begin(), menu.end(),
                     [](const KtStrip::MenuEntry& inEntry)
                     { return inEntry.path.find("/Add A-Net Output Card") != std::string::npos; });
    ASSERT_NE(item, menu.end());
    EXPECT_EQ(item->path.substr(0, 2), "D/");
    rack->OnPopupText(item->answer.c_str(), 0, 0);
    Apply(Take());
    // The slot now holds the hub card and has lost its connection, which went back to 0 in the
    // same step.
    EXPECT_EQ(DM_HubCards(*mConsole).GetValue().mCards[3], 11);
    EXPECT_EQ(mConsole->mBrel48SlotConnections.GetValue().mSlots[3], 0u);
    // Shaped like a menu answer, a command name with numbers pushed after it, but with a slot out
    // of range. The range is checked before anything is requested, so the queue stays empty and
    // the failed condition is traced.
    Cmn_String tampered("ChangeStageCard");
    tampered.Push(int32_t(7));
    tampered.Push(int32_t(8));
    rack->OnPopupText(tampered, 0, 0);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_THAT(TakeReports(), HasSubstr("'slot >= 0 && slot < cBrel48SlotCount' failed"));
}

TEST(GUI_MainRackTest, AShrinkingConfigurationListsItsChanges)
{
    CME_ConfigDescriptor current{};
    current.mNumChannels = 48;
    current.mNumFXReturns = 8;
    // A copy of the current configuration, so only the fields changed below can appear in the
    // list. A count that falls to 0 is worded "none".
    CME_ConfigDescriptor best = current;
    best.mNumChannels = 40;
    best.mNumFXReturns = 0;
    best.mEnableStage2 = true;
    EXPECT_EQ(GUI_MainRackPane::ChangeLines(current, best, CME_HWEnvironment()),
              "\n - 48 input channels are currently used, only 40 will be used"
              "\n - 8 FX Returns are currently used, none will be used"
              "\n - Stage 2 will be enabled");
}

TEST_F(GUI_DevicesOptionsPaneTest, OnlyAFirstStudioLinkWithoutTheSecondRedrawsThePage)
{
    const struct
    {
        uint8_t first;
        uint8_t second;
        bool redraw;
    } cases[] = {{1, 0, true}, {1, 1, false}, {0, 1, false}, {0, 0, false}};
    for (const auto& c : cases)
    {
        CME_JessekStatus status;
        const uint8_t links[2] = {c.first, c.second};
        // The two links are neighbouring bytes at the start of the status's second word; copying
        // them as bytes puts them there whatever the byte order of the machine.
        std::memcpy(&status.mWords[1], links, sizeof links);
        mConsole->mJessekStatus.SetValue(status);
        EXPECT_EQ(GUI_MainRackPane::IsFirstStudioLinkOnly(), c.redraw)
            << int(c.first) << int(c.second);
    }
}

TEST_F(GUI_DevicesOptionsPaneTest, TheOptionCardLabelNamesTheCards)
{
    Open(false);
    const struct
    {
        bool j1, j2, m1, m2;
        const char* label;
    } cases[] = {{true, true, false, false, "Jessek 1&2"},
                 {true, false, false, true, "Jessek1 & MADI 2"},
                 {true, false, false, false, "Jessek1"},
                 {false, false, true, true, "MADI 1&2"},
                 {false, true, true, false, "MADI 1 & Jessek2"},
                 {false, false, true, false, "MADI 1"},
                 {false, true, false, false, "Jessek2"},
                 {false, false, false, true, "MADI 2"},
                 {false, false, false, false, ""}};
    for (const auto& c : cases)
    {
        CME_HWEnvironment environment;
        environment.mJessek1Present = c.j1;
        environment.mJessek2Present = c.j2;
        environment.mMADI1Present = c.m1;
        environment.mMADI2Present = c.m2;
        mPane->OnHardwareEnvironmentChanged(environment);
        EXPECT_EQ(mPane->GetMainRack()->GetOptionCardLabel(), c.label) << c.label;
    }
    // Without an option card the Yarrik card names itself.
    mConsole->mDaskelStatus.SetValue(DM_DaskelStatus{0x00120002});
    EXPECT_EQ(mPane->GetMainRack()->GetOptionCardLabel(), "Yarrik");
    Take();
}

TEST(GUI_MainRackTest, TheWordClockStateSetsTheFooterIndicator)
{
    // States 1 and 2 share an indicator, and state 4 gives the same one as state 0.
    const struct
    {
        uint32_t state;
        int32_t indicator;
    } cases[] = {{0, 1}, {1, 3}, {2, 3}, {3, 2}, {4, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(GUI_WordClockLinkPane::FooterIndicatorState(c.state), c.indicator) << c.state;
}

TEST_F(GUI_DevicesOptionsPaneTest, DSPsAreReservedAndReleasedByCommandRecords)
{
    DM_FXCards cards;
    // The count limits what the list shows: the card's own row and one for each of the three DSPs
    // filled in below, four rows in all.
    cards.mCount = 1;
    std::strcpy(cards.mCards[0].mName, "Mix Engine 1");
    cards.mCards[0].mType = 3;
    cards.mCards[0].mEntries[0].mKind = 1; // reserved
    cards.mCards[0].mEntries[1].mSlot = 0; // free
    cards.mCards[0].mEntries[2].mSlot = 1; // in use
    cards.mCards[0].mEntries[2].mEffect = 40;
    std::strcpy(cards.mCards[0].mEntries[2].mName, "Reverb");
    mConsole->mFXCards.SetValue(cards);
    Open(false);
    mPane->OnOptionChanged(63);
    GUI_DSPCardList* list = mPane->GetMainRack()->GetCardList();
    ASSERT_EQ(list->GetItems().size(), 4u);
    const struct
    {
        size_t row;
        const char* text;
        const char* action;
    } rows[] = {{0, "Mix Engine 1", "Unreserve All"},
                {1, "DSP 1: Reserved", "Unreserve"},
                {2, "DSP 2: Available", "Reserve"},
                {3, "DSP 3: 40% Reverb", ""}};
    for (const auto& r : rows)
    {
        EXPECT_EQ(list->GetItems()[r.row]->GetText(), r.text);
        EXPECT_EQ(list->GetItems()[r.row]->GetActionText(), r.action);
    }
    mShell.log.clear();
    list->GetItems()[2]->DoAction("Reserve");
    list->GetItems()[0]->DoAction("Unreserve All");
    // Reserving goes out as commands recorded by the shell, not as property requests, so the log
    // is checked here and not Take().
    EXPECT_THAT(mShell.log, ElementsAre("command 10 0", "command 10 1"));
    // Collapsing the card hides its DSPs and is kept.
    list->ToggleExpanded(0);
    EXPECT_EQ(list->GetItems().size(), 1u);
    EXPECT_FALSE(list->IsExpanded(0));
}

TEST_F(GUI_DevicesOptionsPaneTest, ASidecarSupplyOnTheSecondGroupRaisesItsAlertAndClearsToText)
{
    Open(false);
    mConsole->mFOHPSUStatus[1].SetValue(DM_FOHPSUStatus{0x10});
    GUI_Alert* alert = mPane->GetPSUWatcher()->GetAlert(GUI_PSUWatcher::eSlot_Sidecars);
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->IsMinimized());
    EXPECT_EQ(std::string(alert->GetTitle()), "Power Supply Alert");
    mConsole->mFOHPSUStatus[1].SetValue(DM_FOHPSUStatus{0});
    // The alert does not close when the supply recovers: it stays as a bar and its text changes,
    // so that the user still learns of the failure.
    EXPECT_TRUE(alert->IsMinimized());
    EXPECT_THAT(std::string(alert->GetText()), HasSubstr("they are now working normally."));
    EXPECT_TRUE(GUI_PSUWatcher::IsStageSupplyFailing(0x22));
    // The value 0x02 alone is no failure; together with 0x20 or with 0x08 it is.
    EXPECT_FALSE(GUI_PSUWatcher::IsStageSupplyFailing(0x02));
    EXPECT_TRUE(GUI_PSUWatcher::IsStageSupplyFailing(0x0A));
}

// Ten new CRC errors between the two sides raise the snake's alert, nine do not; a saturated
// counter does at once; in test mode one error is enough.
TEST_F(GUI_DevicesOptionsPaneTest, TenNewCRCErrorsRaiseTheSnakeAlertAndNineDoNot)
{
    mSurface->Report(1, 0, 2);
    Open(false);
    GUI_SnakeLinkPane* snake = mPane->GetSnakePane(1);
    CME_SnakeDescription value;
    value.mType = 1;
    // All calls change the same description, so its type and the words not named here stay as they
    // are from one step to the next.
    auto counts = [&](uint32_t inFOH, uint32_t inStage, bool inSaturated = false)
    {
        value.mWords[5] = inFOH;
        value.mWords[6] = inStage;
        value.mFlags[4] = inSaturated ? 1 : 0;
        mConsole->mSnakes[0].SetValue(value);
    };
    // Gives the pane its starting counts. The errors of both sides are added: 5 + 4 is nine and
    // stays quiet, 6 + 4 is ten and opens the alert.
    counts(0, 0);
    counts(5, 4);
    EXPECT_EQ(snake->GetCRCAlert(), nullptr);
    counts(6, 4);
    ASSERT_NE(snake->GetCRCAlert(), nullptr);
    EXPECT_TRUE(snake->GetCRCAlert()->IsOpen());
    EXPECT_EQ(std::string(snake->GetCRCAlert()->GetTitle()), "CRC Errors Detected on Snake 1");
    snake->GetCRCAlert()->Close();
    // Nine more after the alert: nothing; in test mode one is enough.
    counts(11, 8);
    EXPECT_EQ(snake->GetCRCAlert()->GetState(), eGUI_AlertState_Closed);
    Cmn_TestSupport::SetTestModeLevel(1);
    counts(12, 8);
    EXPECT_TRUE(snake->GetCRCAlert()->IsOpen());
    snake->GetCRCAlert()->Close();
    // The level is shared by the whole process; it goes back to 0 so that the saturated counter
    // has to raise the alert without the help of test mode.
    Cmn_TestSupport::SetTestModeLevel(0);
    // A saturated counter raises it at once, counting from nothing.
    counts(12, 8, true);
    EXPECT_TRUE(snake->GetCRCAlert()->IsOpen());
    EXPECT_THAT(TakeReports(),
                HasSubstr("Snake 1 had CRC errors: 12 on the FOH side (counter maxed "
                          "out), 0 on the Stage side."));
}

TEST_F(GUI_DevicesOptionsPaneTest, TheSnakeMenuClearsTheWarningAndDrivesTheTestControl)
{
    mSurface->Report(1, 0, 2);
    Open(false);
    GUI_SnakeLinkPane* snake = mPane->GetSnakePane(1);
    EXPECT_THAT(Answers(*snake->BuildMenu(true, true)),
                ElementsAre("Clear Stage Link Warning (off)"));
    // One of the two switches is enough to enable the item, while clearing resets both: the
    // requests below cover index 0 and then index 1.
    mConsole->mSnakeSwitches[1].SetValue(true);
    Cmn_TestSupport::SetTestModeLevel(1);
    EXPECT_THAT(Answers(*snake->BuildMenu(true, false)),
                ElementsAre("Clear Stage Link Warning", "Generate FOH CRC erorrs",
                            "Generate Stage CRC errors", "Stop Generate CRC errors"));
    EXPECT_THAT(Answers(*snake->BuildMenu(true, true)), testing::Contains("FOH PFGA rev 0 (off)"));
    Take();
    snake->OnPopupText("ClearWarning", 0, 0);
    std::vector<KtStrip::Bytes> sent = Take();
    std::vector<KtStrip::Bytes> expected = Requested(mConsole->mSnakeSwitches[0], false);
    const std::vector<KtStrip::Bytes> second = Requested(mConsole->mSnakeSwitches[1], false);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(sent, expected);
    snake->OnPopupText("GenerateStage", 0, 0);
    sent = Take();
    EXPECT_EQ(sent, Requested(mConsole->mSnakeControls[0], static_cast<ESnakeControl>(2)));
}

TEST_F(GUI_DevicesOptionsPaneTest, TheSecondSnakeAsksForTheClockCable)
{
    Open(false);
    // Pane 3 shows the second snake, mSnakes[1]. Word 4 at 1 opens the question about the cable,
    // and 3 takes it away without an answer from the user.
    GUI_SnakeLinkPane* snake = mPane->GetSnakePane(3);
    CME_SnakeDescription value;
    value.mType = 0;
    value.mWords[4] = 1;
    mConsole->mSnakes[1].SetValue(value);
    ASSERT_NE(snake->GetClockAlert(), nullptr);
    EXPECT_TRUE(snake->GetClockAlert()->IsOpen());
    value.mWords[4] = 3;
    mConsole->mSnakes[1].SetValue(value);
    EXPECT_EQ(snake->GetClockAlert()->GetState(), eGUI_AlertState_Closed);
}

// The pane's look: a FOH rack console with its surface and stage racks, a Mix Rack stand-alone
// with MADI cards, and a TN48 rack.
TEST_F(GUI_DevicesOptionsPaneTest, ThePaneLooksAsItsGoldenPictures)
{
    mSurface->MainUnit();
    mSurface->Report(0, 3, 2, 0x7FFE, 1, 0, 60);
    mSurface->Report(1, 0, 2);
    mSurface->Report(1, 1, 2);
    mSurface->Report(1, 2, 2);
    mSurface->Report(1, 3, 1);
    // Adopted after all the reports, so that no alert about a changed surface covers the picture.
    mSurface->Adopt();
    SStageCards<PStageRackCards> cards{};
    for (int32_t slot = 0; slot < 6; ++slot)
        cards.mCards[slot] = 1;
    cards.mCards[6] = 5;
    cards.mCards[7] = 6;
    mConsole->mStageCards[0].SetValue(cards);
    CME_SnakeDescription snake;
    snake.mType = 1;
    snake.mWords[0] = 3;
    snake.mWords[1] = 3;
    snake.mWords[2] = 1;
    snake.mWords[3] = 3;
    snake.mWords[4] = 1;
    mConsole->mSnakes[0].SetValue(snake);
    DM_FXCards fx;
    fx.mCount = 2;
    for (int32_t card = 0; card < 2; ++card)
    {
        std::snprintf(fx.mCards[card].mName, sizeof fx.mCards[card].mName, "Mix Engine %d",
                      card + 1);
        fx.mCards[card].mType = 3;
    }
    fx.mCards[0].mEntries[0].mKind = 1;
    fx.mCards[0].mEntries[1].mSlot = 1;
    fx.mCards[0].mEntries[1].mEffect = 35;
    std::strcpy(fx.mCards[0].mEntries[1].mName, "Plate Reverb");
    mConsole->mFXCards.SetValue(fx);
    Open(false);
    mPane->OnOptionChanged(63);
    // The download's notice as a bar, so that the units show.
    GUI_DeviceUnitPane::GetFirmwareNotice()->OnRightButton();
    {
        // The ledger must exist before Draw() to record the texts, and it ends with this block so
        // that the later pictures are not added to it.
        GUI_DrawLedger ledger;
        EXPECT_TRUE(Kt::MatchesGolden(Draw(), "options_devices_foh"));
        EXPECT_THAT(KtGUI::TextLayoutFaults(ledger), IsEmpty());
    }
    // Stand-alone: no module reports, and no stage rack on these racks (the data model clears
    // the flags of a rack type without one).
    for (DM_ModuleStateInformationProperty& module : mConsole->mModuleStates)
        module.SetValue(SModuleStateInformation{});
    mConsole->mStageUnits[0].SetValue(SStageModulesPresent{});
    SetEnvironment(eFOHRackType_MixRack, true, false);
    Open(true);
    EXPECT_TRUE(Kt::MatchesGolden(Draw(), "options_devices_mixrack"));
    SetEnvironment(eFOHRackType_TN48);
    DM_FOHCS surface;
    surface.SetUnit(0, 8, false);
    mConsole->mConsoleType.SetValue(surface);
    // Only ID 0 is filled in, which drops the sidecar adopted for the first picture.
    DM_FOHUnitsLayout mainOnly;
    mainOnly.mUnits[0] = 0;
    mConsole->mFOHUnitsLayout.SetValue(mainOnly);
    Open(true);
    EXPECT_TRUE(Kt::MatchesGolden(Draw(), "options_devices_tn48"));
}
} // namespace
