// The bar the Plug-ins page shows over its buttons while the plug-in window shows: the target
// slot's power and in-circuit switches, its input and output patch and snapshots menus (the long
// labels: the strip's name, "Insert n", the number of snapshots), the page's plug-in window,
// filing and link buttons, and, for a plug-in with a side-chain input, the side chain's source
// and pick-off point. Every control works on the console's target rack slot and follows it.
// Main thread only.
#pragma once

#include "GUI/Toolkit/Panes/GUI_Pane.h"

#include <cstdint>

class GUI_ActionButton;
class GUI_FilingButton;
class GUI_RoutingPopup;

class GUI_PlugInViewBar : public GUI_Pane
{
public:
    static constexpr int32_t cSideChainArea = -690;

    GUI_PlugInViewBar(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize);

    // The controls take the slot (the console's target): redrawn, the filing button retargeted,
    // the side-chain area shown while the slot's plug-in has a side-chain input.
    void Retarget(int32_t inRackSlot);
    // Slot inIndex + 1 changed.
    void OnSlotChanged(int32_t inIndex);
    void OnSideChainChanged();
    void OnLinkOptionChanged();
    void OnConfigModeChanged();
    void OnPageShown() override;

    GUI_ActionButton* GetPowerButton() const { return mPower; }
    GUI_ActionButton* GetInCircuitButton() const { return mInCircuit; }
    GUI_ActionButton* GetPatchButton(bool inInput) const { return inInput ? mInput : mOutput; }
    GUI_ActionButton* GetSnapshotsButton() const { return mSnapshots; }
    GUI_FilingButton* GetFilingButton() const { return mFilingButton; }
    GUI_Pane* GetSideChainArea() const { return mSideChainArea; }

private:
    GUI_ActionButton* mPlugInWindow = nullptr;
    GUI_FilingButton* mFilingButton = nullptr;
    GUI_ActionButton* mLink = nullptr;
    GUI_ActionButton* mPower = nullptr;
    GUI_ActionButton* mInCircuit = nullptr;
    GUI_ActionButton* mInput = nullptr;
    GUI_ActionButton* mOutput = nullptr;
    GUI_ActionButton* mSnapshots = nullptr;
    GUI_Pane* mSideChainArea = nullptr;
    GUI_RoutingPopup* mSideChainSource = nullptr;
    GUI_RoutingPopup* mSideChainPoint = nullptr;
};
