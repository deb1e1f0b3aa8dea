/*
 * Puts a deletion command on the rows of the installer list and carries it out. BuildRowMenu
 * decides whether a row gets a menu and whether its single item can be chosen, ShowRowMenu
 * displays the result, and OnPopupText takes the command and has the installer collection delete.
 * The table itself adds a width and its help text to the shared file list.
 */
#include "GUI/Pages/Options/GUI_InstallerListTable.h"

#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUI_FooterMessages.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

std::unique_ptr<GUI_PopupMenu> GUI_InstallerListModel::BuildRowMenu(int32_t inRow)
{
    // A row outside the selection gets no menu, because the command acts on the whole selection
    // and not on the row under the pointer.
    if (!mModel->IsPreviousInstalls() || !mModel->IsInstallerSelected(inRow))
        return nullptr;
    const int32_t selected = mModel->GetSelectedInstallerCount();
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const int32_t fileOperation =
        gGUIMixcore != nullptr ? gGUIMixcore->mFilingOperationMode.Get() : 1;
    // At least one selected installer must not be installed: with 3 selected, 2 installed ones
    // leave the item enabled and 3 disable it.
    const bool enabled = console != nullptr && DM_ConfigModeSwitch(*console).GetValue() &&
                         fileOperation != 0 && fileOperation != 2 &&
                         mModel->CountSelectedInstalled() < selected;
    // Only the label varies; OnPopupText compares with the bare cDeleteCommand, so the name must
    // stay out of the command.
    const Cmn_String text = selected > 1
                                ? Cmn_String("Delete Selection")
                                : Cmn_String(cDeleteCommand) + mModel->GetInstallerName(inRow);
    auto menu = std::make_unique<GUI_PopupMenu>();
    menu->InsertItem(menu->GetRoot(), text, cDeleteCommand, enabled, 0);
    return menu;
}

void GUI_InstallerListModel::ShowRowMenu(GUI_TextListTable* inTable, int32_t inRow,
                                         Plt_Point inScreenPoint, Plt_Window* /*owner*/)
{
    // After release() nothing here deletes the menu.
    if (std::unique_ptr<GUI_PopupMenu> menu = BuildRowMenu(inRow))
        menu.release()->ShowAt(inTable, inScreenPoint.x, inScreenPoint.y, 0, 0);
}

void GUI_InstallerListModel::OnPopupText(GUI_TextListTable* /*table*/, const Cmn_String& inText,
                                         int32_t /*first*/, int32_t /*second*/)
{
    // View and selection are tested again when the command arrives, not assumed from when the menu
    // was built.
    if (inText != cDeleteCommand || !mModel->IsPreviousInstalls() ||
        mModel->GetSelectedInstallerCount() == 0)
        return;
    if (!mModel->DeleteUnusedSelected())
        GUI_Shell::Get().SetFooterMessage(eFooterPriority_Notice, cInstalledKept, -1);
}

GUI_InstallerListTable::GUI_InstallerListTable(CGUIPage* inOwner, GUI_Pane* inParent,
                                               GUI_InstallerListModel* inSource,
                                               GUI_KeyHandler* inPartner)
    : GUI_FileListTable(inOwner, inParent, {0, 0}, 361, inSource, inPartner)
{
    SetHelpText(cHelp);
}
