// The list of installed plug-ins on the plug-ins tab: its data source over the plug-in model, the
// observer that keeps the rows in step with the model, and the table, which gives the key focus
// up to any list that wants it.
#pragma once

#include "GUI/Pages/Options/GUI_FileListTable.h"
#include "GUI/Pages/Options/GUI_PlugInCollection.h"

// The rows are the model's plug-ins in its order; without a model, an empty list.
class GUI_PlugInListModel : public GUI_FileListSource
{
public:
    explicit GUI_PlugInListModel(GUI_PlugInCollection* inModel) : mModel(inModel) {}
    virtual ~GUI_PlugInListModel() = default;

    Cmn_String GetRowText(int32_t inRow) override;
    void ShowRowMenu(GUI_TextListTable* inTable, int32_t inRow, Plt_Point inScreenPoint,
                     Plt_Window* inOwner) override;
    void OnPopupText(GUI_TextListTable* inTable, const Cmn_String& inText, int32_t inFirst,
                     int32_t inSecond) override;
    bool IsRowSelected(int32_t inRow) override;
    int32_t GetRowCount() override;
    int32_t GetSelectedCount() override;
    int32_t GetRowState(int32_t inRow) override;
    void SelectAllRows() override;
    void DeselectAllRows() override;

private:
    void SetRowSelected(int32_t inRow, bool inOn) override;

    GUI_PlugInCollection* mModel;
};

class GUI_PlugInListTable : public GUI_FileListTable
{
public:
    GUI_PlugInListTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                        int32_t inWidth, GUI_PlugInListModel* inListModel);
};

// Registered with the model while it lives.
class GUI_PlugInListObserver : public GUI_PlugInCollectionObserver
{
public:
    GUI_PlugInListObserver(GUI_PlugInCollection* inModel, GUI_FileListTable* inTable);
    ~GUI_PlugInListObserver() override;

    void OnPlugInAdded(int32_t inIndex) override { mTable->FollowRow(inIndex); }
    void OnPlugInRemoved(int32_t) override { mTable->Follow(); }
    void OnPlugInSelected(int32_t inIndex, bool) override { mTable->FollowRow(inIndex); }
    void OnPlugInRenamed(int32_t inIndex, const char*) override { mTable->FollowRow(inIndex); }
    void OnPlugInChanged(int32_t inIndex) override { mTable->FollowRow(inIndex); }
    void OnPlugInStateChanged(int32_t inIndex, GUI_PlugInState) override
    {
        mTable->FollowRow(inIndex);
    }
    void OnPlugInChangesReverted() override { mTable->Follow(); }
    void OnPlugInChangesApplied() override { mTable->Follow(); }

private:
    GUI_PlugInCollection* mModel;
    GUI_FileListTable* mTable;
};
