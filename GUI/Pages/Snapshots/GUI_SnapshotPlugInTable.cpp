/*
 * Lists the plug-in entries stored in the target snapshot and lets the user open, update or remove
 * them. ReadEntry copies one entry out under the snapshots lock; labels and search texts are then
 * built from that copy under the effect types lock, so this code doesn't hold one lock while
 * taking the other. Opening an entry sends requests to the console's shared values, while update
 * and remove go to the shell as commands. Whether a rack slot is available on the current hardware
 * decides both the font of a row and what opening it does.
 */
#include "GUI/Pages/Snapshots/GUI_SnapshotPlugInTable.h"

#include "GUI/Pages/Snapshots/GUI_SnapshotMIDI.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotState.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "Platform/GUI/Plt_DC.h"

#include <string>

namespace
{
constexpr uint32_t cPlugInKeyA = 'A';
constexpr int32_t cPlugInFontHeight = 14;
constexpr const char* cMenuUpdate = "Update Plug-In";
constexpr const char* cMenuEditPlugIn = "Edit";
constexpr const char* cMenuRemove = "Remove Plug-In";
constexpr const char* cMenuSelectAllPlugIns = "Select All";
constexpr const char* cMenuDeselectAllPlugIns = "Deselect All";

DM_SharedConsole* PlugInConsole()
{
    return DM_SharedConsole::GetConsole();
}

// A copy of one entry, usable after the lock is gone. The other fields mean something only when
// read is true; rack positions count from 1, and 0 means no slot.
struct PlugInEntry
{
    bool read = false;
    int32_t rackPos = 0;
    bool inCircuit = false;
    DM_EffectPatch patch;
    bool hasSettings = false;
};

// Takes the entry number counted from 1, so callers add one to the row. Without a console, target
// or record the entry comes back with read false, and only the missing record is reported.
PlugInEntry ReadEntry(int32_t inNth)
{
    PlugInEntry entry;
    const DM_SharedConsole* console = PlugInConsole();
    const int32_t target = GUI_TargetSnapshotNumber();
    if (console == nullptr || target == 0)
        return entry;
    DM_SnapshotsLock lock;
    const DM_Snapshot* snapshot = console->GetSnapshotRecord(target);
    if (snapshot == nullptr)
    {
        Cmn_Assert::FailedVerify("snapshot", __FILE__, __LINE__);
        return entry;
    }
    entry.read = snapshot->GetNthPlugIn(inNth, entry.rackPos, entry.inCircuit, entry.patch,
                                        entry.hasSettings);
    return entry;
}

// Asks the console's current hardware environment; without a console no slot counts as available.
bool SlotIsAvailable(int32_t inRackPos)
{
    const DM_SharedConsole* console = PlugInConsole();
    return console != nullptr &&
           console->GetImageValue(console->mCurrentHWEnvironment).IsNthRackSlotAvailable(inRackPos);
}
} // namespace

GUI_SnapshotPlugInTable::GUI_SnapshotPlugInTable(CGUIPage* inOwner, GUI_Pane* inParent,
                                                 int32_t inWidth, GUI_SnapshotMIDI* inPane)
    : GUI_SnapshotRowList(
          inOwner, inParent, inWidth, inPane,
          PlugInConsole() != nullptr ? &PlugInConsole()->mSelectedPlugInRow : nullptr,
          PlugInConsole() != nullptr ? PlugInConsole()->mPlugInRowsSelected : nullptr,
          GUI_SnapshotMIDI::cMaxPlugIns, false)
{
    mFont.Create(-cPlugInFontHeight, "Arial", false, 0);
    // For entries whose rack slot isn't available on this system.
    mItalicFont.Create(-cPlugInFontHeight, "Arial Italic", false, 0);
}

// Joins the parts in a fixed order: slot label, colon, effect type name, then the notes. A
// bypassed entry without settings ends in " - NO SETTINGS - BYPASSED"; an entry in circuit gets
// the description of its patch in place of the bypass note.
Cmn_String GUI_SnapshotPlugInTable::GetEntryText(int32_t inNth)
{
    const PlugInEntry entry = ReadEntry(inNth);
    DM_SharedConsole* console = PlugInConsole();
    if (!entry.read || entry.rackPos == 0 || console == nullptr)
        return Cmn_String();
    Cmn_String text = DM_SharedConsole::GetRackSlotLabel(entry.rackPos) + ": ";
    {
        // The block limits the lock to the type check and the name lookup; it is released before
        // the patch is described.
        DM_EffectTypesLock lock;
        // Rack position 1 is element 0 of the array. A slot without an effect type is reported,
        // and the text stops after the label and colon.
        if (console->GetImageValue(console->mRackSlots[entry.rackPos - 1].mEffectType) <= 0)
        {
            Cmn_Assert::FailedVerify("fxTypeNumber > 0", __FILE__, __LINE__);
            return text;
        }
        text += console->GetRackSlotEffectTypeName(entry.rackPos);
    }
    if (!entry.hasSettings)
        text += " - NO SETTINGS";
    if (entry.inCircuit)
        text += console->DescribeEffectPatch(entry.patch);
    else
        text += " - BYPASSED";
    return text;
}

// Only the effect type name, without the slot label that starts the visible text, so typing the
// plug-in's name finds the row.
Cmn_String GUI_SnapshotPlugInTable::GetRowFindText(int32_t inRow)
{
    const PlugInEntry entry = ReadEntry(inRow + 1);
    const DM_SharedConsole* console = PlugInConsole();
    if (!entry.read || entry.rackPos == 0 || console == nullptr)
        return Cmn_String();
    DM_EffectTypesLock lock;
    return console->GetRackSlotEffectTypeName(entry.rackPos);
}

void GUI_SnapshotPlugInTable::DrawCell(Plt_DC* inDC, int32_t inRow, int32_t, const Plt_Rect& inCell)
{
    if (GUI_TargetSnapshotNumber() == 0)
        return;
    const PlugInEntry entry = ReadEntry(inRow + 1);
    const Cmn_String text = GetEntryText(inRow + 1);
    Plt_Rect area{inCell.left + 4, inCell.top, inCell.right - 2, inCell.bottom};
    inDC->SelectFont(SlotIsAvailable(entry.rackPos) ? mFont.Get() : mItalicFont.Get());
    inDC->SetBkMode(ePlt_BkMode_Transparent);
    inDC->SetTextColor(cTextColour);
    inDC->DrawText(text.c_str(), area, cTextFormat);
}

bool GUI_SnapshotPlugInTable::OnCellDoubleClick(uint32_t, int32_t, int32_t, int32_t inRow, int32_t,
                                                const Plt_Rect&)
{
    OpenPlugIn(inRow);
    return true;
}

// The page change is requested before the slot is checked, so the plug-ins page is asked for even
// when the entry can't be opened.
void GUI_SnapshotPlugInTable::OpenPlugIn(int32_t inRow)
{
    DM_SharedConsole* console = PlugInConsole();
    if (console == nullptr || GUI_TargetSnapshotNumber() == 0)
        return;
    const PlugInEntry entry = ReadEntry(inRow + 1);
    console->mGUIActivePage.RequestValue(cPlugInsPage);
    if (entry.read && entry.rackPos != 0 && SlotIsAvailable(entry.rackPos))
    {
        // A slot can be available and still lie beyond the range that may be selected here. This
        // is reported, and the selected slot and the window stay as they were.
        if (entry.rackPos > cMaxNumberRackEffects)
        {
            Cmn_Assert::FailedVerify("rackPos <= cMaxNumberRackEffects", __FILE__, __LINE__);
            return;
        }
        console->mSelectedRackSlot.RequestValue(entry.rackPos);
        DM_RackPlugInWindowIsShowing(*console).RequestValue(true);
        return;
    }
    // No usable slot: the selection is cleared and the plug-in window is asked to close, so that
    // neither keeps showing an earlier plug-in. Entries that couldn't be read or have no rack
    // position end here too.
    console->mSelectedRackSlot.RequestValue(0);
    DM_RackPlugInWindowIsShowing(*console).RequestValue(false);
    DM_FooterMessage(*console, 0)
        .SendTextMessage("The plug-in is in a rack slot that isn't available on this system.",
                         kClientMask_GUI);
}

// Returns null, so no menu, without a target or a selected row. The labels depend on the
// selection: one selected plug-in and one selected snapshot named Verse give: Update Plug-In in
// Target Snapshot "Verse".
GUI_PopupMenu* GUI_SnapshotPlugInTable::BuildContextMenu()
{
    const GUI_SnapshotState state = GUI_SnapshotState::Read();
    const int32_t selected = CountSelectedRows();
    if (state.target == 0 || selected == 0)
        return nullptr;
    const bool locked = !state.targetExists || state.targetLocked;
    const int32_t rows = GetRowCount();
    const Cmn_String noun = selected > 1 ? "Selected Plug-Ins" : "Plug-In";
    Cmn_String in = " in Selected Snapshots";
    Cmn_String from = " from Selected Snapshots";
    if (state.selected == 1)
    {
        in = " in Target Snapshot";
        from = " from Target Snapshot";
        const DM_SharedConsole* console = PlugInConsole();
        // Held while the name is copied from the record into the two label endings.
        DM_SnapshotsLock lock;
        const DM_Snapshot* snapshot =
            console != nullptr ? console->GetSnapshotRecord(state.target) : nullptr;
        // The menu is still built without a record, only without the name in its labels; Update,
        // Edit and Remove are then disabled through locked.
        if (snapshot == nullptr)
            Cmn_Assert::FailedVerify("theSnapshot != NULL", __FILE__, __LINE__);
        else
        {
            const Cmn_String name = Cmn_String(" \"") + snapshot->GetName() + "\"";
            in += name;
            from += name;
        }
    }
    auto* menu = new GUI_PopupMenu;
    const GUI_PopupMenuHandle root = menu->GetRoot();
    // The label varies, so a fixed answer string goes with it; OnPopupText compares that one and
    // not the visible text.
    menu->InsertItem(root, Cmn_String("Update ") + noun + in, cMenuUpdate, !locked, 0);
    menu->InsertSeparator(root);
    menu->InsertItem(root, Cmn_String("Edit ") + noun, cMenuEditPlugIn, selected == 1 && !locked,
                     0);
    menu->InsertSeparator(root);
    menu->InsertItem(root, Cmn_String("Remove ") + noun + from, cMenuRemove, !locked, 0);
    menu->InsertSeparator(root);
    menu->InsertItem(root, cMenuSelectAllPlugIns, cMenuSelectAllPlugIns,
                     rows >= 1 && selected != rows, 0);
    menu->InsertItem(root, cMenuDeselectAllPlugIns, cMenuDeselectAllPlugIns,
                     rows >= 1 && selected > 1, 0);
    return menu;
}

// Edit works on the focused row and not on the flags; BuildContextMenu enables it only when
// exactly one row is selected.
void GUI_SnapshotPlugInTable::OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t)
{
    const std::string answer = inText.c_str();
    if (answer == cMenuSelectAllPlugIns)
        SelectAllRows();
    else if (answer == cMenuDeselectAllPlugIns)
        DeselectAllRows();
    else if (answer == cMenuEditPlugIn)
        OpenPlugIn(GetFocusIndex());
    else if (answer == cMenuUpdate || answer == cMenuRemove)
    {
        // Snapshot number 0 stands for no target, so only numbers above 0 are sent on. Neither
        // command names the plug-in rows.
        if (inFirst <= 0)
        {
            Cmn_Assert::FailedVerify("inA > 0", __FILE__, __LINE__);
            return;
        }
        if (answer == cMenuUpdate)
            GUI_Shell::Get().SendCommand(cGUI_SnapshotDomain, cUpdatePlugIn, inFirst, 1, 0);
        else
            GUI_Shell::Get().SendCommand(cGUI_SnapshotDomain, cRemovePlugIn, inFirst, 0, 0);
    }
}

// Gives the target snapshot's number, or 0 without a target, as the context of this list's menu.
int32_t GUI_SnapshotPlugInTable::GetMenuContext()
{
    return GUI_TargetSnapshotNumber();
}

bool GUI_SnapshotPlugInTable::OnKeyDown(uint32_t inKey, uint32_t, uint32_t)
{
    if (inKey != cPlugInKeyA || !GUI_Utilities::IsControlKeyDown())
        return false;
    // Flags existing rows only, unlike the MIDI list, which sets all of its flags: with 3 entries,
    // rows 0 to 2 are sent out of the 100 possible.
    for (int32_t row = 0; row < GetRowCount(); ++row)
        SendFlag(row, true);
    return true;
}
