// The list of installed plug-ins on the plug-ins tab: the one controller owns the model, the
// list's data source, the list table and the observer that keeps the table in step with the files.
#pragma once

#include "GUI/Pages/Options/GUI_PlugInCollection.h"
#include "GUI/Pages/Options/GUI_PlugInListTable.h"

#include <memory>

class GUI_PlugInController
{
public:
    static constexpr const char* cListHelp =
        "Right click a plug-in to uninstall (permanently delete) or disable it. Disable unused "
        "plug-ins to initialize plug-in racks faster.";

    GUI_PlugInController(CGUIPage* inOwner, GUI_Pane* inParent,
                         GUI_SingleSelectionObserver* inObserver);
    ~GUI_PlugInController();
    GUI_PlugInController(const GUI_PlugInController&) = delete;
    GUI_PlugInController& operator=(const GUI_PlugInController&) = delete;

    static GUI_PlugInController* GetUniqueInstance() { return sUniqueInstance; }
    GUI_PlugInCollection& GetModel() { return mModel; }
    GUI_PlugInListTable* GetTable() const { return mTable; }
    // The list is opened at the first activation and watched while the tab is shown.
    void SetActive(bool inOn);
    // Selects the first plug-in when none is, takes the key focus and scrolls to the top.
    void FocusList();

private:
    static GUI_PlugInController* sUniqueInstance;
    GUI_PlugInCollection mModel;
    GUI_PlugInListModel mListModel{&mModel};
    GUI_PlugInListTable* mTable = nullptr;
    std::unique_ptr<GUI_PlugInListObserver> mListObserver;
};
