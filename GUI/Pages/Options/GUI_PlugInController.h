// The list of installed plug-ins on the plug-ins tab: the one controller owns the model and the
// list table, feeds the table from the model and keeps it in step with the files.
#pragma once

#include "GUI/Pages/Options/GUI_PlugInCollection.h"
#include "GUI/Toolkit/Tables/GUI_TextListTable.h"

class GUI_PlugInController : public GUI_TextListSource, public GUI_PlugInCollectionObserver
{
public:
    static constexpr const char* cListHelp =
        "Right click a plug-in to uninstall (permanently delete) or disable it. Disable unused "
        "plug-ins to initialize plug-in racks faster.";

    GUI_PlugInController(CGUIPage* inOwner, GUI_Pane* inParent,
                         GUI_SingleSelectionObserver* inObserver);
    ~GUI_PlugInController();

    static GUI_PlugInController* GetUniqueInstance() { return sUniqueInstance; }
    GUI_PlugInCollection& GetModel() { return mModel; }
    GUI_TextListTable* GetTable() const { return mTable; }
    // The list is opened at the first activation and watched while the tab is shown.
    void SetActive(bool inOn);

    // The table's source.
    Cmn_String GetRowText(int32_t inRow) override;
    void SelectRow(int32_t inRow, uint32_t inFlags) override;
    void ShowRowMenu(GUI_TextListTable* inTable, int32_t inRow, Plt_Point inScreenPoint,
                     Plt_Window* inOwner) override;
    bool IsRowSelected(int32_t inRow) override { return mModel.IsSelected(inRow); }
    bool FindRow(const Cmn_String& inText, bool inFromFirst, int32_t inDirection,
                 int32_t& outRow) override;
    int32_t GetRowCount() override { return mModel.GetPlugInCount(); }
    int32_t GetSelectedRow() override;
    int32_t GetSelectedCount() override { return mModel.GetSelectedCount(); }
    void OnPopupText(GUI_TextListTable* inTable, const Cmn_String& inText, int32_t inFirst,
                     int32_t inSecond) override;

    // The model's notices redraw the list.
    void OnPlugInAdded(int32_t inIndex) override { Follow(); }
    void OnPlugInRemoved(int32_t inIndex) override { Follow(); }
    void OnPlugInSelected(int32_t inIndex, bool inSelected) override { Follow(); }
    void OnPlugInRenamed(int32_t inIndex, const char* inNewName) override { Follow(); }
    void OnPlugInChanged(int32_t inIndex) override { Follow(); }
    void OnPlugInStateChanged(int32_t inIndex, GUI_PlugInState inState) override { Follow(); }
    void OnPlugInChangesApplied() override { Follow(); }

private:
    void Follow();

    static GUI_PlugInController* sUniqueInstance;
    GUI_PlugInCollection mModel;
    GUI_TextListTable* mTable = nullptr;
    int32_t mAnchor = 0;
};
