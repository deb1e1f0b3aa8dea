// The strips overview: every strip of the console as a narrow column (a mini fader, two meters,
// safe, solo and mute buttons) in banks of groups of eight, one bank shown at a time: input bank 1
// (places 1-48 of the input strip layout and FX returns 1-8), input bank 2 (places 49-96 and FX
// returns 9-16) and the output bank. Beside the banks stand the bank tabs and, outside scope mode,
// the clear-solos and mute-group buttons; in scope mode (the Snapshots page) a click on a strip
// edits the current snapshot's scope instead of selecting it.
//
// The input banks show the places of the input strip layout, each re-bound to whatever strip the
// layout puts there. The pane keeps no console values: its owning page calls its refresh
// operations from the page hooks, and every widget reads the console when it draws. Main thread
// only.
#pragma once

#include "GUI/Settings/GUI_SettingValue.h"
#include "GUI/Toolkit/Buttons/GUI_Button.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "Mixcore/Public/Model/DM_StripType.h"
#include "Mixcore/Public/Strips/DM_StripControlTypes.h"

#include <array>
#include <memory>
#include <vector>

class DM_Strip;
class GUI_ActionButton;
class GUI_FixedStripHoldBoolAction;
class GUI_FlexChannelMarker;
class GUI_MultiStatePane;
class GUI_MuteGroupCluster;
class GUI_StripColumnBase;
class GUI_StripFader;
class GUI_StripHelpText;
class GUI_StripLEDMeter;
class GUI_StripMeterImageSource;
class GUI_StripMuteAction;
class GUI_StripSafeAction;
class GUI_StripSlotPane;
class GUI_StripsBankPane;
class GUI_StripsPane;

// A bank tab: makes its bank current; shows 2 while current, else 1 while its bank holds a
// selected strip (in scope mode, a strip in scope), else 0.
class GUI_InputPanelSelect : public GUI_Button
{
public:
    GUI_InputPanelSelect(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         Plt_Size inSize, int32_t inBitmapID, GUI_StripsPane* inStripsPane,
                         int32_t inBank, bool inScopeMode);

    int16_t GetColumn() override;
    void OnPress(uint32_t inFlags) override;

private:
    GUI_StripsPane* mStripsPane;
    int32_t mBank;
    bool mScopeMode;
};

// Scope all (inOn) or de-scope all: a press acts on the current bank, a double click on every
// bank; disabled while the current snapshot cannot be edited.
class GUI_ScopeAllAction : public GUI_ButtonAction
{
public:
    GUI_ScopeAllAction(GUI_StripsPane* inStripsPane, bool inOn)
        : mStripsPane(inStripsPane), mOn(inOn)
    {
    }
    bool IsDisabled() override;
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
    bool OnDoubleClick() override;

private:
    GUI_StripsPane* mStripsPane;
    bool mOn;
};
using GUI_DescopeAllAction = GUI_ScopeAllAction;

class GUI_StripsPane : public GUI_Pane
{
public:
    static constexpr int32_t cNumberBanks = 3;
    static constexpr int32_t cOutputBank = 2;
    static constexpr int32_t cNumberSlots = 96;
    static constexpr int32_t cNumberGroups = 21;
    static constexpr int32_t cNumberStripTypes = 9;

    // One place of the input strip layout and everything bound to it.
    struct Slot
    {
        GUI_StripSlotPane* pane = nullptr;
        GUI_StripColumnBase* column = nullptr;
        GUI_StripHelpText* columnHelp = nullptr;
        GUI_StripSafeAction* safe = nullptr;
        GUI_StripHelpText* safeHelp = nullptr;
        GUI_StripFader* fader = nullptr;
        GUI_FixedStripHoldBoolAction* solo = nullptr;
        GUI_StripHelpText* soloHelp = nullptr;
        GUI_StripMuteAction* mute = nullptr;
        GUI_StripHelpText* muteHelp = nullptr;
        std::array<GUI_StripMeterImageSource*, 2> meterSources{};
        std::array<GUI_StripLEDMeter*, 2> meters{};
        GUI_FlexChannelMarker* marker = nullptr;
    };

    GUI_StripsPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                   bool inShowInputs, bool inShowOutputs, bool inScopeMode);
    ~GUI_StripsPane() override;

    // Banks.
    void SelectBank(int32_t inBank);
    int32_t GetCurrentBank() const { return mCurrentBank; }
    void CycleBank(int32_t inDirection);
    void ShowBankOfStrip(DM_StripType inStrip);
    // Input bank 2 is needed for the layout's places above 48 or the FX returns above 8.
    bool IsInputBank2Needed() const;

    // Following the console.
    void ApplyInputStripLayout();
    void RefreshAll();
    void UpdateOutputVisibility();
    void RefreshStrip(DM_StripType inStrip);
    void RefreshFader(DM_StripType inStrip, int32_t inDeferred);
    void OnStripBoolControlChanged(DM_StripType inStrip, int32_t inControl);
    // A strip's continuous control changed: its fader (control 0) refreshes when the pane shows
    // the strip; a strip it does not show (an output, a channel the layout leaves out) is passed
    // over.
    void OnStripIntControlChanged(DM_StripType inStrip, int32_t inControl);
    void RefreshMeters();
    void RefreshButtons();
    void RefreshSafeButtons();
    void RefreshMuteGroups();
    void UpdateMuteGroupDisableButton();
    void UpdateMuteGroupAssignButton();
    void RefreshGroupLabel(int32_t inGroup);
    void SetHoveredStrip(DM_StripType inStrip);

    // The bank panes' queries and scope operation; false or nothing for a bank without a pane.
    bool BankHasSelectedStrip(int32_t inBank) const;
    bool BankHasScopedStrip(int32_t inBank) const;
    bool BankAllInScope(int32_t inBank) const;
    void ScopeBank(int32_t inBank, bool inOn);

    // What the pane is made of.
    // The bank pane of a number; null for a bank the pane does not show or a number out of range.
    GUI_StripsBankPane* GetBankPane(int32_t inBank) const;
    GUI_InputPanelSelect* GetBankTab(int32_t inBank) const { return mTabs[inBank]; }
    const Slot& GetSlot(int32_t inSlot) const { return mSlots[inSlot]; }
    GUI_ActionButton* GetGroupLabel(int32_t inGroup) const { return mGroupLabels[inGroup]; }
    GUI_ActionButton* GetClearSolosButton() const { return mClearSolos; }
    GUI_ActionButton* GetMuteGroupAssignButton() const { return mMuteGroupAssign; }
    GUI_ActionButton* GetMuteGroupDisableButton() const { return mMuteGroupDisable; }
    GUI_ActionButton* GetScopeButton(bool inAll) const { return inAll ? mScopeAll : mDescopeAll; }
    GUI_MuteGroupCluster* GetMuteGroupCluster() const { return mMuteGroups; }
    // The column of a strip (channels by their place in the layout); null when there is none.
    GUI_StripColumnBase* FindColumn(DM_StripType inStrip) const;
    GUI_StripFader* FindFader(DM_StripType inStrip) const;
    DM_StripType GetHoveredStrip() const { return mHoveredStrip; }

private:
    // What one column is built of.
    struct Built
    {
        GUI_StripColumnBase* column = nullptr;
        GUI_MultiStatePane* safe = nullptr;
        GUI_MultiStatePane* solo = nullptr;
        GUI_MultiStatePane* mute = nullptr;
        GUI_StripFader* fader = nullptr;
    };

    void BuildInputBank(int32_t inBank);
    void BuildOutputBank();
    void BuildBesideBanks();
    void BuildTabs();
    GUI_Pane* BuildGroup(GUI_StripsBankPane* inBank, int32_t inX, int32_t inWidth, int32_t inGroup,
                         int32_t inLabelImage, EStripType inType, int32_t inFirst, int32_t inLast,
                         int32_t inLabelX);
    // A fixed strip's column (FX returns, outputs, VCAs) and a layout place's.
    void BuildStrip(GUI_Pane* inGroup, int32_t inX, DM_StripType inStrip,
                    GUI_StripsBankPane* inBank);
    void BuildSlot(GUI_Pane* inGroup, int32_t inSlot, int32_t inX, GUI_StripsBankPane* inBank);
    // The parts common to both; inSlot is -1 for a fixed strip.
    Built BuildColumn(GUI_Pane* inGroup, int32_t inX, DM_Strip* inStrip, EStripType inType,
                      int32_t inSlot, GUI_StripsBankPane* inBank);
    void BuildMeters(Built& inBuilt, DM_StripType inStrip, GUI_StripsBankPane* inBank,
                     Slot* outSlot);
    void AddToBoolControlList(EStripType inType, int32_t inControl, GUI_MultiStatePane* inButton);
    // Binds slot inSlot to the layout entry.
    void BindSlot(int32_t inSlot, DM_StripType inEntry, bool inShown);
    void RefreshTabs();
    void OnHoveredStripSetting();
    // The index of a strip in its type's lists (channels: their place in the layout); -1.
    int32_t ListIndexOf(DM_StripType inStrip) const;

    int32_t mCurrentBank = 0;
    bool mShowInputs;
    bool mShowOutputs;
    bool mScopeMode;
    std::array<GUI_StripsBankPane*, cNumberBanks> mBanks{};
    std::array<GUI_InputPanelSelect*, cNumberBanks> mTabs{};
    GUI_MuteGroupCluster* mMuteGroups = nullptr;
    GUI_ActionButton* mClearSolos = nullptr;
    GUI_ActionButton* mMuteGroupDisable = nullptr;
    GUI_ActionButton* mMuteGroupAssign = nullptr;
    std::array<GUI_ActionButton*, cNumberGroups> mGroupLabels{};
    std::array<Slot, cNumberSlots> mSlots{};
    std::array<std::vector<GUI_StripColumnBase*>, cNumberStripTypes> mStripList;
    std::array<std::vector<GUI_StripFader*>, cNumberStripTypes> mFaderList;
    std::array<std::array<std::vector<GUI_MultiStatePane*>, cNumberStripBoolControlTypes>,
               cNumberStripTypes>
        mStripBoolControlList;
    DM_StripType mHoveredStrip;
    std::unique_ptr<GUI_SettingCallback> mHoverObserver;
    GUI_ActionButton* mScopeAll = nullptr;
    GUI_ActionButton* mDescopeAll = nullptr;
    // The meters' sources, which the meters do not own.
    std::vector<std::unique_ptr<GUI_StripMeterImageSource>> mMeterSources;
};
