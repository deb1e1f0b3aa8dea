// One device module on the devices pane: its picture, its name with the unit ID, its state and
// download progress, and warning icons; its right-click menu carries the module commands (resets,
// firmware downloads, hardware monitoring, forgetting a missing unit and, in stand-alone mode,
// the stage rack's cards, the rack type and the console kind). It turns the changes of its
// module's state into loss reports, the firmware-download notice and the module's alerts.
#pragma once

#include "GUI/Pages/Options/GUI_DeviceModules.h"
#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"

#include <cstdint>
#include <memory>
#include <string>

class GUI_Bitmap;
class GUI_DevicesOptionsPane;
class GUI_PopupMenu;

// A box of the devices pane's map: a unit or a group of sections drawn as one unit.
class GUI_DeviceUnitGroup : public GUI_Pane
{
public:
    GUI_DeviceUnitGroup(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                        Plt_Size inSize);

    virtual void OnModuleStateChanged() {}
    // -1: none. Drawn as " [" + (ID + 1) + "]".
    void SetShownUnitID(int32_t inID);
    int32_t GetShownUnitID() const { return mShownUnitID; }
    void SetFaderLabel(const std::string& inLabel);
    const std::string& GetFaderLabel() const { return mFaderLabel; }
    // The section pane that shows this group's unit ID (a group's first section).
    void SetSectionPane(GUI_DeviceUnitGroup* inPane) { mSection = inPane; }
    GUI_DeviceUnitGroup* GetSectionPane() { return mSection != nullptr ? mSection : this; }
    const std::string& GetName() const { return mName; }

protected:
    std::string mName;
    int32_t mShownUnitID = -1;
    std::string mFaderLabel;
    GUI_DeviceUnitGroup* mSection = nullptr;
};

class GUI_DeviceUnitPane : public GUI_DeviceUnitGroup
{
public:
    static constexpr int32_t cMissingIcon = 778;
    static constexpr int32_t cPowerIcon = 854;
    static constexpr uint64_t cLossWarningDelayMs = 5000;

    GUI_DeviceUnitPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                       GUI_DevicesOptionsPane* inDevices, int32_t inGroup, int32_t inModule,
                       int32_t inPicture);
    ~GUI_DeviceUnitPane() override;

    void OnDraw() override;
    bool OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;
    void OnModuleStateChanged() override;
    void OnPageShown() override;
    bool SetVisible(bool inVisible, bool inInvalidate) override;
    virtual void DrawPicture(Plt_DC* inDC, uint8_t inAlpha);

    // The menu as the press builds it (tests read it before it is shown).
    std::unique_ptr<GUI_PopupMenu> BuildMenu(bool inControl);
    // "Sidecar [2]", "console", "ACS section of the Main unit", or the stage module's name.
    std::string GetUnitName() const;
    void MarkUpdating();
    void RequestReset();
    int32_t GetGroup() const { return mGroup; }
    int32_t GetModule() const { return mModule; }
    int32_t GetModuleIndex() const { return GUI_ModuleIndex(mGroup, mModule); }
    bool IsAwaitingReady() const { return mAwaitingReady; }
    GUI_Alert* GetModuleAlert() const { return mModuleAlert.Get(); }

    // The one reset confirmation and the one firmware-download notice of the program.
    static GUI_Alert* GetResetConfirmation();
    static GUI_Alert* GetFirmwareNotice();
    // Counts the updating modules of the devices pane and shows, changes or closes the notice.
    static void RefreshFirmwareNotice(GUI_DevicesOptionsPane* inDevices);

protected:
    bool IsStage() const { return GUI_IsStageGroup(mGroup); }
    void SendControl(int32_t inControl);
    bool IsSupplyFailing() const;
    void DrawTexts(Plt_DC* inDC, bool inFull, const GUI_ModuleState& inState);
    void UpdateCardOrFaderAlert(uint32_t inMask);
    void ReportErrorCondition();
    void UpdateControllerMask();
    void AddStandAloneItems(GUI_PopupMenu& ioMenu);
    void AddCommandItems(GUI_PopupMenu& ioMenu, bool inControl, const GUI_ModuleState& inState);
    void SetHardwareMonitoringDevice();

    GUI_DevicesOptionsPane* mDevices;
    int32_t mGroup;
    int32_t mModule;
    int32_t mPicture;
    GUI_Bitmap* mBitmap = nullptr;
    int32_t mPictureOffset = 0;
    int32_t mLastState = -1;
    int32_t mLastSubState = 0;
    uint32_t mLastErrorMask = 0;
    bool mAwaitingReady = true;
    uint64_t mLossWarningsFrom = 0;
    GUI_KeptAlert<GUI_Alert> mModuleAlert;
    bool mErrorConditionReported = false;
    std::shared_ptr<GUI_DeviceUnitPane*> mLink;
};

// The stage rack of a side: its twelve card slots in the picture, and their editing in stand-alone
// mode.
class GUI_StageRackUnitPane : public GUI_DeviceUnitPane
{
public:
    GUI_StageRackUnitPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                          GUI_DevicesOptionsPane* inDevices, int32_t inGroup, int32_t inPicture);

    void DrawPicture(Plt_DC* inDC, uint8_t inAlpha) override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;

    // The card items of the menu (the unit pane's menu starts with them).
    void AddCardItems(GUI_PopupMenu& ioMenu);
    // Sets a slot's card as the menus do (the A-Net pair rules) and sends the twelve cards.
    void ChangeCard(const std::string& inItem, int32_t inSlot);

private:
    static int32_t InputSlotCount();
    SStageCards<PStageRackCards> ReadCards() const;
    static bool CardFits(int32_t inType, int32_t inSlot);
};
