/*
 * Builds the copy and paste items and the reset label that several strip menus share, and turns a
 * clicked copy or paste into a console command. Labels and enabling depend on two things read at
 * the call: how many strips are selected on the strip's own side, inputs or outputs, and whether
 * the select buttons are in the scope mode. Nothing is kept between calls. A caller appends the
 * items first and later offers each clicked command to the handler, going on to its own commands
 * when that returns false.
 */
#include "GUI/Strips/GUI_StripMenus.h"

#include "GUI/Strips/GUI_StripActions.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_Strip.h"

namespace
{
// The console domain's strip-settings copy (argument 1 the strip) and paste (argument 1: 1 onto
// the selected input strips, 0 onto the output strips).
constexpr int32_t cMenuConsoleDomain = 1;
constexpr int32_t cMenuCopyStrip = 7;
constexpr int32_t cMenuPasteStrip = 8;

// In the scope mode the select buttons edit the snapshot's scope, not gather strips for edits.
bool SelectsForEdits(const DM_SharedConsole& inConsole)
{
    return GUI_SelectButtonMode(inConsole) != cSelectModeScope;
}
} // namespace

bool GUI_StripSelectionApplies(DM_SharedConsole& inConsole, DM_Strip& inStrip)
{
    // With two inputs and one output selected, this holds for either of those inputs but not for
    // the output, whose side has only one.
    return inStrip.mIsSelected.GetValue() && SelectsForEdits(inConsole) &&
           inConsole.CountSelectedStrips(inStrip.GetStripType().IsAnInput()) >= 2;
}

void GUI_AddStripCopyItems(GUI_PopupMenu& ioMenu, DM_SharedConsole& inConsole, DM_Strip& inStrip)
{
    const int32_t selected = inConsole.CountSelectedStrips(inStrip.GetStripType().IsAnInput());
    const bool selects = SelectsForEdits(inConsole);
    ioMenu.InsertItem(ioMenu.GetRoot(),
                      Cmn_String("Copy ") + inStrip.GetDisplayNameWithDefault(true),
                      cGUI_CopyStripCommand, true, 0);
    // Only the label gains the plural "s"; the command passed below stays the same, so the handler
    // matches it for any number of strips.
    Cmn_String paste = cGUI_PasteStripCommand;
    if (selected > 1 && selects)
        paste += "s";
    // Paste must remain the last item appended, since GUI_StripFader greys the menu's last item
    // for an unselected strip.
    ioMenu.InsertItem(ioMenu.GetRoot(), paste, cGUI_PasteStripCommand, selected >= 1 && selects, 0);
}

bool GUI_HandleStripCopyCommand(DM_SharedConsole& inConsole, DM_Strip& inStrip,
                                const Cmn_String& inCommand)
{
    GUI_Shell& shell = GUI_Shell::Get();
    if (inCommand == cGUI_CopyStripCommand)
        shell.SendCommand(cMenuConsoleDomain, cMenuCopyStrip, inStrip.GetStripType().mValue);
    else if (inCommand == cGUI_PasteStripCommand)
        shell.SendCommand(cMenuConsoleDomain, cMenuPasteStrip,
                          inStrip.GetStripType().IsAnInput() ? 1 : 0);
    else
        return false;
    return true;
}

Cmn_String GUI_StripResetLabel(DM_SharedConsole& inConsole, DM_Strip& inStrip)
{
    // A None strip has no name to show, so it is dealt with before the side and the name are asked
    // for.
    if (inStrip.GetStripType().IsNone())
        return "";
    if (GUI_StripSelectionApplies(inConsole, inStrip))
        return inStrip.GetStripType().IsAnInput() ? "Reset Selected Input Strips"
                                                  : "Reset Selected Output Strips";
    return Cmn_String("Reset ") + inStrip.GetDisplayNameWithDefault(true);
}
