// The Devices tab of the Options page: a live map of the console's hardware. The main rack with its
// option cards and DSP cards stands in the middle, a stage column (stage rack, personal-mixer rack,
// eight controllers) on each side with the snake links between, and the control-surface units in
// a row below. Every box is a device unit pane over one module's state.
//
// The pane also detects changes of the control-surface layout (which units with which IDs are
// there against the approved layout), approves the first one of a run on its own, keeps the
// console's first three status LEDs and the stage modules-expected flags, and owns the device
// alerts: the units-lost alert, the layout change alert and the power-supply watcher.
#pragma once

#include "GUI/Pages/Options/GUI_DeviceModules.h"
#include "GUI/Pages/Options/GUI_OptionsPane.h"
#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class GUI_DeviceUnitGroup;
class GUI_DeviceUnitPane;
class GUI_Font;
class GUI_MainRackPane;
class GUI_PSUWatcher;
class GUI_SnakeLinkPane;
class GUI_UnitsLostAlert;

class GUI_DevicesOptionsPane : public GUI_OptionsPane
{
public:
    // Unit slots of the control-surface row: 0 the main unit, 1-6 the sidecars.
    static constexpr int32_t cUnitSlotCount = 7;
    // How long after the first change of a run the layout is approved without asking.
    static constexpr uint64_t cAutoApproveWindowMs = 15000;

    GUI_DevicesOptionsPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                           Plt_Size inSize, bool inStandAlone);
    ~GUI_DevicesOptionsPane() override;

    void OnDraw() override;
    void OnPageShown() override;
    void OnHardwareEnvironmentChanged(const CME_HWEnvironment& inEnvironment) override;
    void OnOptionChanged(int32_t inOptionCode) override;

    // With false only marks the layout dirty (detected at the next idle pass or draw).
    void CheckControlSurface(bool inNow);
    void SetLEDsDirty();
    // With false only marks them dirty.
    void UpdateLEDs(bool inNow);
    // inSide is the CAN group (1 or 3).
    void SetStageModulePresent(int32_t inSide, int32_t inModule, bool inPresent, bool inSend);
    void NotifyModulePresent(int32_t inGroup, int32_t inModule);
    bool IsModulePresent(int32_t inGroup, int32_t inModule) const;
    bool IsStageModuleExpected(int32_t inSide, int32_t inModule) const;
    bool WasModuleSeen(int32_t inIndex) const { return mSeen[inIndex] != 0; }
    bool IsModuleLossReported(int32_t inIndex) const;
    void ReportUnitLost(int32_t inGroup, int32_t inModule);
    // The idle pass: the layout and the LEDs when dirty. A change that dirties either asks for
    // one through a short page timer.
    void OnIdle();
    void OnTimer(uint32_t inTimerID) override;

    void RegisterModule(int32_t inIndex, GUI_DeviceUnitPane* inPane) { mModules[inIndex] = inPane; }
    GUI_DeviceUnitPane* GetModulePane(int32_t inIndex) const { return mModules[inIndex]; }
    const std::array<GUI_DeviceUnitPane*, cDeviceModuleCount>& GetModulePanes() const
    {
        return mModules;
    }
    GUI_DeviceUnitGroup* GetUnitSlot(int32_t inSlot) const { return mUnitSlots[inSlot]; }
    const std::map<uint8_t, int32_t>& GetFOHUnits() const { return mFOHUnits; }
    GUI_MainRackPane* GetMainRack() const { return mMainRack; }
    GUI_SnakeLinkPane* GetSnakePane(int32_t inSide) const { return mSnakes[inSide == 1 ? 0 : 1]; }
    GUI_PSUWatcher* GetPSUWatcher() const { return mPSUWatcher.get(); }
    GUI_Alert* GetChangeAlert() const { return mChangeAlert.Get(); }
    GUI_UnitsLostAlert* GetUnitsLostAlert() const { return mUnitsLost.Get(); }
    const CME_HWEnvironment& GetHWEnvironment() const { return mHWEnvironment; }
    bool IsStandAlone() const { return mStandAlone; }

    // Fires the layout trigger: the control-surface program adopts the units now detected.
    static void FireLayoutTrigger();
    // The fonts shared by every device pane.
    static const GUI_Font& NormalFont();
    static const GUI_Font& BoldFont();
    // Where the run's first layout change was found and whether its preference was read (tests).
    static void ResetAutoApproval();

private:
    class ChangeAlert;

    void Build();
    GUI_DeviceUnitPane* AddUnit(GUI_Pane* inParent, int32_t inGroup, int32_t inModule,
                                int32_t inPicture, Plt_Point inAt);
    void BuildStageColumn(int32_t inSide, int32_t inCentre);
    void BuildSurfaceUnits();
    void LayOutUnitRow();
    void RunControlSurfaceCheck();
    bool ApproveOnce();
    void SendStageModules(int32_t inSide);
    void ApplyStageExpected(int32_t inSide, bool inExpected);
    int32_t FOHLEDValue() const;
    int32_t StageLEDValue() const;
    int32_t ControllerLEDValue() const;
    int32_t MissingValue(int32_t inIndex) const;
    bool IsOnMap(const GUI_DeviceUnitPane* inPane) const;
    void DrawConnections();
    void RequestIdlePass();

    bool mStandAlone;
    std::shared_ptr<GUI_DevicesOptionsPane*> mLink;
    std::array<GUI_DeviceUnitPane*, cDeviceModuleCount> mModules{};
    // The three main-unit groups (Kestro, Sarvel, TN48), the sidecar slots 1-6.
    std::array<GUI_DeviceUnitGroup*, 3> mMainGroups{};
    std::array<GUI_DeviceUnitGroup*, cUnitSlotCount> mUnitSlots{};
    std::map<uint8_t, int32_t> mFOHUnits;
    std::array<SStageModulesPresent, 2> mStageModules{};
    std::array<uint8_t, cDeviceModuleCount> mSeen{};
    CME_HWEnvironment mHWEnvironment;
    bool mLayoutDirty = true;
    bool mLEDsDirty = true;
    GUI_MainRackPane* mMainRack = nullptr;
    std::array<GUI_SnakeLinkPane*, 2> mSnakes{};
    std::unique_ptr<GUI_PSUWatcher> mPSUWatcher;
    GUI_KeptAlert<GUI_UnitsLostAlert> mUnitsLost;
    GUI_KeptAlert<GUI_Alert> mChangeAlert;
    uint32_t mIdleTimer = 0;
    // The LED values last sent (-1: not read yet).
    std::array<int32_t, 3> mLEDs{-1, -1, -1};
};
