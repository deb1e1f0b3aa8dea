// The Plug-ins page's hooks (what the data model's changes redraw), its keys and its
// type-to-find.
#include "GUI/Pages/PlugIns/GUIPage_PlugIns.h"

#include "GUI/Pages/Filing/GUI_FilingButton.h"
#include "GUI/Pages/PlugIns/GUI_PlugInViewBar.h"
#include "GUI/Pages/PlugIns/GUI_RackEffectTable.h"
#include "GUI/Pages/PlugIns/GUI_RackScrollPane.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_WindowMessages.h"

#include <algorithm>

namespace
{
constexpr int32_t cPlugInWindowLinkedOption = 104;
constexpr int32_t cSlotsPerRack = GUI_RackEffectTable::cRows;
// Column indexes run from 0, so this is the highest one FindByNumber may step to.
constexpr int32_t cLastColumn = GUI_RackEffectTable::cColumns - 1;

// The selected slot as the console holds it, counted from 1. Without a console it is 0, which no
// index of 0 or more can match after the + 1 used in the comparisons below.
int32_t TargetSlot()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr ? console->GetImageValue(console->mSelectedRackSlot) : 0;
}
} // namespace

void GUIPage_PlugIns::OnConfigModeChanged(bool inOn)
{
    // Leaving config mode closes a menu that is still open. The table is redrawn in either
    // direction, because the icon labels and the frames of its slots depend on the mode.
    if (!inOn)
        GUI_PopupMenu::CloseOpenMenu();
    if (mTable != nullptr)
        mTable->Invalidate(false, true);
    if (mViewBar != nullptr)
        mViewBar->OnConfigModeChanged();
}

void GUIPage_PlugIns::OnStripNameChanged(DM_StripType)
{
    if (mTable != nullptr)
        mTable->Invalidate(false, true);
    if (mViewBar != nullptr)
        mViewBar->Invalidate(false, true);
}

void GUIPage_PlugIns::OnRackSlotChanged(int32_t inIndex)
{
    // When RedrawTestView returns true, the ordinary panes are left as they are. The same early
    // return is used for target and observer changes.
    if (RedrawTestView())
        return;
    if (mTable != nullptr)
        mTable->RedrawSlot(inIndex);
    // inIndex counts from 0 and the target from 1, so index 4 is slot 5. The filing button follows
    // the target alone, and changes in other slots leave it untouched.
    if (inIndex + 1 == TargetSlot())
        RetargetFilingButton();
    if (mViewBar != nullptr)
        mViewBar->OnSlotChanged(inIndex);
}

void GUIPage_PlugIns::OnRackSideChainChanged(int32_t inIndex)
{
    // Just the view bar is told, and then only while the plug-in window shows and the changed slot
    // is the target.
    if (mViewBar != nullptr && PlugInWindowShowing() && inIndex + 1 == TargetSlot())
        mViewBar->OnSideChainChanged();
}

void GUIPage_PlugIns::OnRackValueChanged(int32_t inSlot)
{
    if (RedrawTestView())
        return;
    // Any open menu is closed before the table and the bar move to the new target, so it cannot
    // stay up over another slot.
    GUI_PopupMenu::CloseOpenMenu();
    if (mTable != nullptr)
        mTable->TargetChanged(inSlot);
    RetargetFilingButton();
    if (mViewBar != nullptr)
        mViewBar->Retarget(inSlot);
}

void GUIPage_PlugIns::OnRackStateChanged(uint8_t inShowing)
{
    // The result is ignored here, unlike in the slot hooks: the plug-in view has to be shown or
    // hidden even when the test view was redrawn.
    RedrawTestView();
    ShowPlugInView(inShowing != 0);
    if (mPlugInWindowButton != nullptr)
        mPlugInWindowButton->Invalidate(false, true);
}

void GUIPage_PlugIns::OnRackColumnChanged(int32_t inColumn)
{
    if (mScrollPane != nullptr)
        mScrollPane->InvalidateHeader(inColumn);
}

void GUIPage_PlugIns::OnTargetEffectPageChanged(int32_t inKind, const DM_TargetEffectPage* inValue)
{
    if (RedrawTestView())
        return;
    if (mTable != nullptr && inValue != nullptr)
        mTable->ObserverMarkChanged(inKind, *inValue);
}

void GUIPage_PlugIns::OnSnapshotTargetChanged(const DM_SnapshotTarget*)
{
    if (mTable != nullptr)
        mTable->Invalidate(false, true);
}

void GUIPage_PlugIns::OnSnapshotListChanged()
{
    if (mTable != nullptr)
        mTable->Invalidate(false, true);
}

void GUIPage_PlugIns::OnPageCommand(int32_t inOption)
{
    if (inOption != cPlugInWindowLinkedOption)
        return;
    if (mLinkButton != nullptr)
        mLinkButton->Invalidate(false, true);
    if (mViewBar != nullptr)
        mViewBar->OnLinkOptionChanged();
}

void GUIPage_PlugIns::OnHWEnvironmentChanged(const CME_HWEnvironment*)
{
    if (mTable != nullptr)
        mTable->SyncRowCount();
}

void GUIPage_PlugIns::ShowTab(int32_t inFlag)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    // A nonzero flag toggles the window, so a second such call asks for the opposite. Zero asks
    // for it to be closed and may be repeated without effect.
    if (inFlag != 0)
        DM_RackPlugInWindowIsShowing(*console).RequestToggle();
    else
        DM_RackPlugInWindowIsShowing(*console).RequestValue(false);
}

void GUIPage_PlugIns::OnRevealSection(int32_t inFlag)
{
    if (inFlag == 0 && mFilingButton != nullptr)
        mFilingButton->OnPress(0);
}

intptr_t GUIPage_PlugIns::WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam)
{
    // Ctrl+Shift+T flips the rack test view, in test mode only. The key is used up here by
    // returning 0; every other message goes on to the base page.
    if (inMessage == kWM_KeyDown && inWParam == 'T' && Cmn_InTestMode() &&
        GUI_Utilities::IsControlKeyDown() && GUI_Utilities::IsShiftKeyDown())
    {
        ShowRackTestView(!mTestViewShown);
        return 0;
    }
    return CGUIPage::WindowProc(inMessage, inWParam, inLParam);
}

// Moves the target or the shown column by a code from 0 to 11. Codes come in pairs, the even one
// stepping back and the odd one forward. With Shift or Control held the code is turned down before
// anything moves.
bool GUIPage_PlugIns::OnWheel(int32_t inCode, bool inShift, bool inControl)
{
    GUI_PlugInWithSnapshotsBeingRemovedAlert::DisposePosted();
    if (inShift || inControl)
        return false;
    if (mTable == nullptr)
        return true;
    if (inCode < 0 || inCode > 11)
        return false;
    // The range check above must come first: a negative odd code would give a remainder of -1 and
    // be taken for an even one.
    const int32_t step = inCode % 2 == 1 ? 1 : -1;
    const int32_t rows = GUI_RackEffectTable::GetRowsPerColumn();
    const bool showing = PlugInWindowShowing();
    switch (inCode)
    {
    case 0:
    case 1:
        mTable->MoveTarget(0, step);
        break;
    case 2:
    case 3:
        mTable->MoveTarget(step, 0);
        break;
    case 6:
    case 7:
        mTable->MoveTarget(4 * step, 0);
        break;
    case 10:
    case 11:
        // A jump of rows - 1 leads from the first row of a column to its last, or back.
        mTable->MoveTarget(step * (rows - 1), 0);
        break;
    case 4:
    case 5:
        // With the plug-in window showing, codes 4 and 5 step three columns and codes 8 and 9 one.
        // Otherwise both pairs move the target four columns.
        if (showing)
            StepRackColumn(3 * step);
        else
            mTable->MoveTarget(0, 4 * step);
        break;
    default:
        if (showing)
            StepRackColumn(step);
        else
            mTable->MoveTarget(0, 4 * step);
        break;
    }
    return true;
}

// Takes the typed text as a row number and selects that row in a column chosen by inMode: 0 keeps
// the target's column, 1 takes the next and 2 the previous, held at the ends of the rack. Without
// a target, mode 0 uses the first column and the other modes find nothing.
int32_t GUIPage_PlugIns::FindByNumber(const Cmn_String& inText, int32_t inMode)
{
    const int32_t row = inText.AsInt32();
    if (row < 1 || row > GUI_RackEffectTable::GetRowsPerColumn())
        return eGUI_Find_NoMatch;
    const int32_t target = TargetSlot();
    const bool hasTarget = target >= 1 && target <= cMaxNumberRackEffects;
    const int32_t column = hasTarget ? (target - 1) / cSlotsPerRack : 0;
    int32_t newColumn = column;
    if (inMode == 1 && hasTarget)
        newColumn = std::min(column + 1, cLastColumn);
    else if (inMode == 2 && hasTarget)
        newColumn = std::max(column - 1, 0);
    else if (inMode != 0)
        return eGUI_Find_NoMatch;
    // Were there 10 slots to a column, target 13 would lie in column 1, and typing 4 would give
    // slot 14 in mode 0 and slot 4 in mode 2.
    const int32_t slot = newColumn * cSlotsPerRack + row;
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // A slot outside the rack is reported and the selection kept, but the text still counts as
    // found.
    if (slot < 1 || slot > cMaxNumberRackEffects)
    {
        Cmn_Assert::FailedVerify("IsRackSlotValid(newSlot)", __FILE__, __LINE__);
        return eGUI_Find_Found;
    }
    if (console != nullptr)
        console->mSelectedRackSlot.RequestValue(slot);
    return eGUI_Find_Found;
}
