/*
 * Turns the notices of a filing collection into updates of the screens that show it. A list link
 * changes its table's row count one entry at a time and redraws, a choice link has its drop-down
 * read its text again, and a controller link passes selection changes on with the collection they
 * came from. A rename asked for on the table passes through two notices: Added takes the request
 * over, and the next Changed, which brings an index, opens the field.
 */
#include "GUI/Pages/Filing/GUI_FilingListLinks.h"

#include "GUI/Pages/Filing/GUI_FilingListTable.h"
#include "GUI/Pages/Filing/GUI_LoadSaveController.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenuPane.h"

GUI_FilingListLink::GUI_FilingListLink(GUI_FilingCollection& inCollection,
                                       GUI_FilingListTable* inTable, EGUI_FilingList inList)
    : GUI_FilingCollectionObserver(inCollection), mTable(inTable), mList(inList)
{
}

void GUI_FilingListLink::OnNotice(EGUI_FilingList inList, EGUI_FilingNotice inNotice,
                                  int32_t inIndex)
{
    // Notices of all lists can arrive here; a folder table must not count rows for files.
    if (inList != mList)
        return;
    switch (inNotice)
    {
    case eGUI_FilingNotice_Added:
        Added();
        break;
    case eGUI_FilingNotice_Removed:
        Removed();
        break;
    case eGUI_FilingNotice_SelectionChanged:
    case eGUI_FilingNotice_Renamed:
        mTable->InvalidateCell(inIndex, 0, false);
        break;
    case eGUI_FilingNotice_Changed:
        Changed(inIndex);
        break;
    }
}

// An entry is told added before it takes its place in the list (its index is not known yet) and
// removed after it left it: the table counts the rows itself.
void GUI_FilingListLink::Added()
{
    mTable->AddRows(1, false);
    // The first entry reported after a new folder or file was asked for is the new one.
    if (mTable->IsRenamePending())
    {
        // The request moves from the table to the link, so a second Added does not claim it again.
        mArmed = 1;
        mTable->ClearRenamePending();
    }
    mTable->Invalidate(false, true);
}

void GUI_FilingListLink::Removed()
{
    // The count never goes below zero, even if the table was already emptied.
    if (mTable->GetRowCount() > 0)
        mTable->AddRows(-1, false);
    mTable->Invalidate(false, true);
}

void GUI_FilingListLink::Changed(int32_t inIndex)
{
    if (mArmed)
    {
        // Disarmed before BeginRename, which changes the selection, so that a Changed notice
        // raised meanwhile does not start a second rename.
        mArmed = 0;
        mTable->BeginRename(inIndex, 0);
    }
    mTable->InvalidateCell(inIndex, 0, false);
}

GUI_FilingChoiceLink::GUI_FilingChoiceLink(GUI_FilingCollection& inCollection,
                                           GUI_ChoicePopupPane* inPane, EGUI_FilingList inList)
    : GUI_FilingCollectionObserver(inCollection), mPane(inPane), mList(inList)
{
    Update();
}

GUI_FilingChoiceLink::~GUI_FilingChoiceLink()
{
    // The pane is used once more here, so it must outlive the link unless it is null.
    Update();
}

void GUI_FilingChoiceLink::OnNotice(EGUI_FilingList inList, EGUI_FilingNotice inNotice, int32_t)
{
    if (inList == mList && inNotice != eGUI_FilingNotice_Added)
        Update();
}

void GUI_FilingChoiceLink::Update()
{
    if (!mPane)
        return;
    mPane->UpdateText();
    mPane->Invalidate(false, true);
}

GUI_FilingControllerLink::GUI_FilingControllerLink(GUI_FilingCollection& inCollection,
                                                   GUI_FilingController* inController)
    : GUI_FilingCollectionObserver(inCollection), mController(inController)
{
}

void GUI_FilingControllerLink::OnFolderSelectionChanged(int32_t, bool inSelected)
{
    mController->OnFolderSelectionChanged(&mFilingCollection, inSelected);
}

void GUI_FilingControllerLink::OnFileSelectionChanged(int32_t, bool inSelected)
{
    mController->OnFileSelectionChanged(&mFilingCollection, inSelected);
}
