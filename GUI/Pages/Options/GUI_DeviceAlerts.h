// The hardware alerts of the devices pane: failing power supplies (the watcher over the consoles'
// supply and stage status words), lost units, bad stage cards and stuck faders of one unit.
// Alerts are made on first need and kept; "Review" shows the Devices pane.
#pragma once

#include "GUI/Toolkit/Alerts/GUI_Alert.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class GUI_DevicesOptionsPane;
class GUI_DeviceUnitPane;

class GUI_PSUWatcher
{
public:
    // The alert slots.
    enum ESlot : int32_t
    {
        eSlot_MainRack = 0,
        eSlot_MainConsole,
        eSlot_Console,
        eSlot_Sidecars,
        eSlot_Stage1,
        eSlot_Stage2,
        eSlot_Count,
    };

    explicit GUI_PSUWatcher(GUI_DevicesOptionsPane* inDevices);
    ~GUI_PSUWatcher();

    // inGroup: 0 or 2 the FOH supply status of that group, 1 or 3 the stage status of that side.
    void Evaluate(int32_t inGroup);
    void ShowPSUAlert(int32_t inSlot, int32_t inMonitorDevice, const std::string& inUnit,
                      bool inWorkingNow);
    GUI_Alert* GetAlert(int32_t inSlot) const { return mAlerts[inSlot].Get(); }

    static bool IsStageSupplyFailing(uint32_t inStageStatus);

private:
    void EvaluateFOH();
    void EvaluateSidecars();
    void EvaluateStage(int32_t inSide);
    static bool AlertsMinimised();

    GUI_DevicesOptionsPane* mDevices;
    std::array<GUI_KeptAlert<GUI_Alert>, eSlot_Count> mAlerts;
    std::shared_ptr<GUI_PSUWatcher*> mLink;
};

// The alert that lists the units lost since the user last said OK.
class GUI_UnitsLostAlert : public GUI_Alert
{
public:
    explicit GUI_UnitsLostAlert(GUI_DevicesOptionsPane* inDevices);

    // Sets the module's flag once and rebuilds the list.
    void ReportUnitLost(int32_t inGroup, int32_t inModule);
    bool IsLost(int32_t inIndex) const { return mLost[inIndex]; }
    void OnLeftButton() override;
    void OnRightButton() override;

private:
    void Rebuild();

    GUI_DevicesOptionsPane* mDevices;
    std::array<bool, 40> mLost{};
};

// The title and text of a unit's card-or-fader alert; an empty text: nothing to tell.
struct GUI_ModuleAlertText
{
    std::string mTitle;
    std::string mText;

    // A stage module's bad card slots (bit 0 slot A).
    static GUI_ModuleAlertText ForCards(const std::string& inName, uint32_t inMask);
    // A FOH module's stuck faders; inUnit is the unit's name in the text.
    static GUI_ModuleAlertText ForFaders(int32_t inModule, const std::string& inUnit,
                                         uint32_t inMask);
};

// A unit's card-or-fader alert: "Reset" closes it and resets the unit.
class GUI_ModuleResetAlert : public GUI_Alert
{
public:
    explicit GUI_ModuleResetAlert(std::weak_ptr<GUI_DeviceUnitPane*> inUnit);
    void OnLeftButton() override;
    void OnRightButton() override { Close(); }

private:
    std::weak_ptr<GUI_DeviceUnitPane*> mUnit;
};
