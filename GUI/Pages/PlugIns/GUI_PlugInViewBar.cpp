/*
 * Builds the bar's controls once and from then on only redraws, relabels or re-aims them. Retarget
 * is the central step: the constructor ends with it, and a page show or a change to the target's
 * own slot runs it again. The bar stores no slot number, so each of these paths asks the console
 * for the current target. The other handlers refresh just the controls that their event can
 * affect.
 */
#include "GUI/Pages/PlugIns/GUI_PlugInViewBar.h"

#include "GUI/Pages/Filing/GUI_FilingButton.h"
#include "GUI/Pages/PlugIns/GUIPage_PlugIns.h"
#include "GUI/Pages/PlugIns/GUI_RackSlotMenus.h"
#include "GUI/Strips/GUI_RoutingPopup.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
constexpr Plt_Size cSideChainAreaSize{752, 62};
constexpr Plt_Size cSideChainPopupSize{170, 30};
constexpr int32_t cLongPopupButton = -644;
constexpr int32_t cSnapshotsCountButton = -645;

// Gives 0 when there is no console, the same value Retarget takes as no slot.
int32_t BarTarget()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr ? console->GetImageValue(console->mSelectedRackSlot) : 0;
}
} // namespace

GUI_PlugInViewBar::GUI_PlugInViewBar(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                     Plt_Size inSize)
    : GUI_Pane(inOwner, inParent, inPosition, inSize)
{
    mPlugInWindow =
        new GUI_ActionButton(inOwner, this, {972, 7}, -639, new GUI_PlugInWindowAction, 2, true);
    mFilingButton =
        new GUI_FilingButton(inOwner, this, {921, 7}, GUI_FilingButton::cPlugInPresets, 0,
                             GUI_FilingWindowRect(eGUI_FilingWindowPlace_PlugIns), 0);
    mLink = new GUI_ActionButton(inOwner, this, {871, 7}, -1001, new GUI_PlugInWindowLinkAction, 2,
                                 true);
    mPower = new GUI_ActionButton(inOwner, this, {288, 11}, -638, new GUI_RackPowerAction(true), 3,
                                  true);
    mInCircuit = new GUI_ActionButton(inOwner, this, {335, 16}, -488,
                                      new GUI_RackInCircuitAction(true), 2, true);
    mInput = new GUI_RackMenuButton(inOwner, this, {426, 9}, cLongPopupButton,
                                    new GUI_PlugInInputPatchMenuAction(true), 1);
    mOutput = new GUI_RackMenuButton(inOwner, this, {602, 9}, cLongPopupButton,
                                     new GUI_PlugInOutputPatchMenuAction(true), 1);
    mSnapshots = new GUI_RackMenuButton(inOwner, this, {803, 9}, cSnapshotsCountButton,
                                        new GUI_PlugInSnapshotsMenuAction(true), 2);
    mSideChainArea =
        new GUI_ImagePane(inOwner, this, {272, 55}, cSideChainAreaSize, cSideChainArea);
    // The image is created before the popup at the same place and size, so it serves as the
    // popup's button face. Both lie inside the side-chain area and are shown or hidden with it.
    new GUI_ImagePane(inOwner, mSideChainArea, {247, 9}, cSideChainPopupSize, cLongPopupButton);
    auto* source =
        new GUI_SideChainSourcePopup(inOwner, mSideChainArea, {247, 9}, cSideChainPopupSize, true);
    source->mNeedsConfigMode = true;
    mSideChainSource = source;
    new GUI_ImagePane(inOwner, mSideChainArea, {471, 9}, cSideChainPopupSize, cLongPopupButton);
    mSideChainPoint =
        new GUI_SideChainPickOffPopup(inOwner, mSideChainArea, {471, 9}, cSideChainPopupSize, true);
    // This has to come last, because Retarget uses the child panes without checking them for null.
    Retarget(BarTarget());
}

void GUI_PlugInViewBar::Retarget(int32_t inRackSlot)
{
    for (GUI_Pane* pane : {static_cast<GUI_Pane*>(mPower), static_cast<GUI_Pane*>(mInCircuit),
                           static_cast<GUI_Pane*>(mInput), static_cast<GUI_Pane*>(mOutput),
                           static_cast<GUI_Pane*>(mSnapshots)})
        pane->Invalidate(false, true);
    mFilingButton->SetTarget(GUI_FilingButton::cPlugInPresets, inRackSlot);
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // The test against 0 keeps an empty target from matching a side-chain slot that is itself 0.
    const bool sideChain =
        console != nullptr && inRackSlot != 0 && GUI_SideChainRackSlot(*console) == inRackSlot;
    mSideChainArea->SetVisible(sideChain, true);
    OnSideChainChanged();
}

void GUI_PlugInViewBar::OnSlotChanged(int32_t inIndex)
{
    // The index counts from 0 and the target from 1, so index 4 refreshes the bar only while slot
    // 5 is the target.
    if (inIndex + 1 == BarTarget())
        Retarget(inIndex + 1);
}

void GUI_PlugInViewBar::OnSideChainChanged()
{
    mSideChainSource->UpdateLabel();
    mSideChainPoint->UpdateLabel();
    mSideChainArea->Invalidate(false, true);
}

void GUI_PlugInViewBar::OnLinkOptionChanged()
{
    mLink->Invalidate(false, true);
}

void GUI_PlugInViewBar::OnConfigModeChanged()
{
    // The source popup is in this list because it was given mNeedsConfigMode; the pick-off popup
    // was not, and is left alone.
    for (GUI_Pane* pane :
         {static_cast<GUI_Pane*>(mPower), static_cast<GUI_Pane*>(mInCircuit),
          static_cast<GUI_Pane*>(mInput), static_cast<GUI_Pane*>(mOutput),
          static_cast<GUI_Pane*>(mSnapshots), static_cast<GUI_Pane*>(mSideChainSource)})
        pane->Invalidate(false, true);
}

void GUI_PlugInViewBar::OnPageShown()
{
    GUI_Pane::OnPageShown();
    // The target may have moved while the page was hidden, so it is read afresh here.
    Retarget(BarTarget());
}
