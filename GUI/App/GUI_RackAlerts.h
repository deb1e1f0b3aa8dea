// The alerts of the plug-in racks and of converted show files: the plug-in host recovery's
// questions (the racks to reset after a reconnection or after the host died, the racks ready
// again, the racks that cannot start and a plug-in that may cause it), the notice and the question
// after a show was converted while loading, and the confirmation of resetting the racks. Main
// thread only.
#pragma once

#include "GUI/Client/GUI_DMAlert.h"

#include <cstdint>

class DM_SharedConsole;

// "Can't Initialize Plug-In Racks": "Try Again" answers 5; "Enable/Disable Plug-Ins" answers 6
// and shows the Options page's plug-ins pane.
class GUI_RacksCantInitialiseAlert : public GUI_DMAlert
{
public:
    static constexpr int32_t cPlugInsPane = 3;
    explicit GUI_RacksCantInitialiseAlert(DM_SharedConsole& inConsole);
    void OnRightButton() override;
};

// "Possible Plug-In Problem": names the rack slot of the effect the data model suspects; its right
// button takes that effect out of use (in config mode) before the racks try again.
class GUI_PlugInProblemAlert : public GUI_DMAlert
{
public:
    explicit GUI_PlugInProblemAlert(DM_SharedConsole& inConsole);
    void OnRightButton() override;
    // Not shown for an effect number outside 1 to 100.
    void UpdateWindow() override;

private:
    DM_SharedConsole& mConsole;
    int32_t mEffect = 0;
};

// The notice that the show loaded last was converted, with what to check; made on the first
// conversion and kept.
class GUI_ConversionNotice : public GUI_Alert
{
public:
    GUI_ConversionNotice();
    ~GUI_ConversionNotice() override;
    // The text for the conversion flags.
    static Cmn_String TextFor(uint32_t inFlags);
    // The notice of the run, when it exists and is open.
    static bool IsShowing();
    // 0 closes the notice; other flags make it (once), fill it and open it.
    static void OnConversion(int32_t inFlags);

private:
    static GUI_ConversionNotice* sNotice;
};

// The confirmation of resetting the plug-in racks, made on the first request and kept. The reset
// restarts the plug-in host: the racks go out of use until it has ended (at most 5 s), then back.
class GUI_RacksResetConfirmation : public GUI_Alert
{
public:
    explicit GUI_RacksResetConfirmation(DM_SharedConsole& inConsole);
    // 0 asks the user; any other parameter resets at once.
    static void Request(DM_SharedConsole& inConsole, int32_t inParameter);
    static GUI_RacksResetConfirmation* Find() { return sConfirmation; }
    void OnRightButton() override { Reset(); }
    void Reset();
    ~GUI_RacksResetConfirmation() override;

private:
    static GUI_RacksResetConfirmation* sConfirmation;
    DM_SharedConsole& mConsole;
};

// The recovery's three questions that only answer 6 with their one button: "Plug-In Racks Need
// Reset" after a reconnection and after the host died ("Reset"), "Plug-In Racks Ready" ("Use
// Racks"). Start-up builds them after the pages.
void GUI_InstallRackRecoveryAlerts(DM_SharedConsole& inConsole);

// Builds the other rack and show-file alerts on the console's properties (start-up).
void GUI_InstallRackAlerts(DM_SharedConsole& inConsole);
