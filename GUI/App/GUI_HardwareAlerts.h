// The alerts of the console's hardware: temperature and voltage out of specification, fans in
// trouble, a DSP error, changes reported by the control surfaces, a changed stage input card and
// the option cards' mode changes. Main thread only.
#pragma once

#include "GUI/Client/GUI_DMAlert.h"

#include <cstdint>
#include <functional>
#include <string>

class DM_SharedConsole;

// "Hardware Monitoring Alert" for temperature or voltage: "Show Hardware Monitor" closes it and
// asks for the hardware monitor's page (the TN48's second page for a critical voltage there).
class GUI_HardwareMonitoringAlert : public GUI_DMAlert
{
public:
    GUI_HardwareMonitoringAlert(DM_SharedConsole& inConsole, bool inVoltage);
    void OnLeftButton() override;
    void OnStateChanged() override;
    // The voltage text for the critical flag the console holds.
    void UpdateVoltageText();

private:
    DM_SharedConsole& mConsole;
    bool mVoltage;
};

// The fans' alert, raised once per run when the fan status first reports trouble.
class GUI_FanAlert : public GUI_Alert
{
public:
    explicit GUI_FanAlert(DM_SharedConsole& inConsole);
    // 1 not working as expected, 2 working again; others change nothing.
    void OnFanStatus(int32_t inStatus);
    void OnLeftButton() override;

private:
    DM_SharedConsole& mConsole;
    bool mReported = false;
};

// "Input Card Configuration Changed": shown as a bar, not open, while the show-file conversion
// notice is open, so that it does not cover the notice.
class GUI_InputCardAlert : public GUI_DMAlert
{
public:
    explicit GUI_InputCardAlert(DM_SharedConsole& inConsole);
    void Respond(int32_t inCode) override;
};

// Confirms an option card's mode change (which resets the input gains); "Cancel" is kept in the
// GUI's own settings for the options pane that asked.
class GUI_OptionCardModeAlert : public GUI_DMAlert
{
public:
    GUI_OptionCardModeAlert(DM_SharedConsole& inConsole, bool inSecond);
    void OnLeftButton() override;
    void UpdateWindow() override;

private:
    DM_SharedConsole& mConsole;
    bool mSecond;
};

// "I/O Configuration Error" of stage rack 1 or 2: cards in slots that cannot take them, reported
// once each time the rack is connected and ready. "Review" shows the Options page's devices pane.
class GUI_StageRackIOAlert : public GUI_Alert
{
public:
    static constexpr int32_t cDevicesPane = 7;
    GUI_StageRackIOAlert(DM_SharedConsole& inConsole, int32_t inRack);
    // Checks the card list (the rack's current one without an argument).
    void Check();
    void Check(const int32_t (&inCards)[12]);
    void OnLeftButton() override;

private:
    DM_SharedConsole& mConsole;
    int32_t mRack; // 0 or 1
    bool mReportPending = true;
};

// On the console's own machine at start-up: a BIOS in need of its critical update raises
// "<main rack> BIOS Outdated", an alert that goes once it is closed. 0 when it raised the alert or
// the board is not known, else what the BIOS check found (none or a recommended update).
int32_t GUI_CheckBIOS(const DM_SharedConsole& inConsole);

// The operating-system check at start-up, on the console's own machine only (inEmbedded): the
// BIOS check, then the service pack of the operating system (inReadServicePack, asked only
// there): when the last character of its text, read as a number, is below 2 (none reads 0),
// "Incompatible OS Version", an alert that goes once it is closed.
void GUI_CheckOperatingSystem(const DM_SharedConsole& inConsole, bool inEmbedded,
                              const std::function<std::string()>& inReadServicePack);

// Builds the hardware alerts on the console's properties (start-up, before the pipes connect); the
// stage racks' checks only with hardware (not stand-alone).
void GUI_InstallHardwareAlerts(DM_SharedConsole& inConsole, bool inStandAlone);
