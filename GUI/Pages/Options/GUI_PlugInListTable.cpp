/*
 * Passes the list's questions and commands on to the plug-in model. A row number is used unchanged
 * as the plug-in's index, so no order, selection or state is kept here. Notices come back the
 * other way, through an observer that makes the table follow the model.
 */
#include "GUI/Pages/Options/GUI_PlugInListTable.h"

Cmn_String GUI_PlugInListModel::GetRowText(int32_t inRow)
{
    return mModel != nullptr ? mModel->GetPlugInName(inRow) : Cmn_String();
}

void GUI_PlugInListModel::ShowRowMenu(GUI_TextListTable* inTable, int32_t inRow,
                                      Plt_Point inScreenPoint, Plt_Window* /*owner*/)
{
    if (mModel != nullptr)
        mModel->ShowPlugInMenu(inTable, inRow, inScreenPoint);
}

void GUI_PlugInListModel::OnPopupText(GUI_TextListTable* /*table*/, const Cmn_String& inText,
                                      int32_t /*first*/, int32_t /*second*/)
{
    // Only the text of the chosen entry goes on, so the model has to tell its commands apart by
    // that text.
    if (mModel != nullptr)
        mModel->OnPlugInCommand(inText);
}

bool GUI_PlugInListModel::IsRowSelected(int32_t inRow)
{
    return mModel != nullptr && mModel->IsPlugInSelected(inRow);
}

int32_t GUI_PlugInListModel::GetRowCount()
{
    return mModel != nullptr ? mModel->GetPlugInCount() : 0;
}

int32_t GUI_PlugInListModel::GetSelectedCount()
{
    return mModel != nullptr ? mModel->GetSelectedPlugInCount() : 0;
}

int32_t GUI_PlugInListModel::GetRowState(int32_t inRow)
{
    // The state travels as the plain number of its enum value.
    return mModel != nullptr ? mModel->GetPlugInState(inRow) : ePlugInState_Disabled;
}

void GUI_PlugInListModel::SelectAllRows()
{
    if (mModel != nullptr)
        mModel->SelectAllPlugIns();
}

void GUI_PlugInListModel::DeselectAllRows()
{
    if (mModel != nullptr)
        mModel->DeselectAllPlugIns();
}

void GUI_PlugInListModel::SetRowSelected(int32_t inRow, bool inOn)
{
    if (mModel != nullptr)
        mModel->SelectPlugIn(inRow, inOn);
}

GUI_PlugInListTable::GUI_PlugInListTable(CGUIPage* inOwner, GUI_Pane* inParent,
                                         Plt_Point inPosition, int32_t inWidth,
                                         GUI_PlugInListModel* inListModel)
    : GUI_FileListTable(inOwner, inParent, inPosition, inWidth, inListModel, nullptr)
{
}

GUI_PlugInListObserver::GUI_PlugInListObserver(GUI_PlugInCollection* inModel,
                                               GUI_FileListTable* inTable)
    : mModel(inModel), mTable(inTable)
{
    // The model is called again in the destructor and so must outlive this object; the table is
    // used by every notice and must last as long as notices can come.
    mModel->AddObserver(this);
}

GUI_PlugInListObserver::~GUI_PlugInListObserver()
{
    mModel->RemoveObserver(this);
}
