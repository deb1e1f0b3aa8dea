// The installed plug-ins as the plug-ins tab shows them: the collection of the plug-in folder,
// the wanted state of each plug-in beside its file's, the observers of the list, and the list's
// menu with its commands (disable, enable, uninstall), whose file work runs with the plug-in racks
// off. One instance, on the GUI's main thread.
#pragma once

#include "Filing/FL_Object.h"
#include "LSCmn/Cmn_ObserverList.h"
#include "LSCmn/Cmn_String.h"
#include "Platform/GUI/Plt_GfxTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class GUI_InstallerCollection;
class GUI_Pane;
class GUI_PopupMenu;
class GUI_SingleSelectionObserver;
class LS_InstallerCollection;
class LS_PluginCollection;
class LS_PluginItem;

// A plug-in's file state and wanted state.
enum GUI_PlugInState : int32_t
{
    ePlugInState_Enabled = 0,
    ePlugInState_MarkedForDisabling = 1,
    ePlugInState_Disabled = 2,
    ePlugInState_MarkedForEnabling = 3,
};

class GUI_PlugInCollectionObserver
{
public:
    virtual ~GUI_PlugInCollectionObserver() = default;
    virtual void OnPlugInAdded(int32_t /*index*/) {}
    virtual void OnPlugInRemoved(int32_t /*index*/) {}
    virtual void OnPlugInSelected(int32_t /*index*/, bool /*selected*/) {}
    virtual void OnPlugInRenamed(int32_t /*index*/, const char* /*newName*/) {}
    virtual void OnPlugInChanged(int32_t /*index*/) {}
    virtual void OnPlugInStateChanged(int32_t /*index*/, GUI_PlugInState /*state*/) {}
    virtual void OnPlugInChangesReverted() {}
    virtual void OnPlugInChangesApplied() {}
};

class GUI_PlugInCollection
{
public:
    GUI_PlugInCollection();
    ~GUI_PlugInCollection();
    GUI_PlugInCollection(const GUI_PlugInCollection&) = delete;
    GUI_PlugInCollection& operator=(const GUI_PlugInCollection&) = delete;

    // Opens the plug-in folder afresh (watched while inLiveMonitoring); false when it is missing.
    bool Open(bool inLiveMonitoring);
    void SetLiveMonitoring(bool inOn);
    // Lists the folder again (when it is not watched, the list follows the files only so).
    void Rescan();
    LS_PluginCollection* GetCollection() const { return mPlugIns; }
    // Fresh: opened (and listed) when needed, listed again unless its folder is watched.
    LS_PluginCollection* GetPlugInCollection(bool inFresh);
    // The cache of the installers of installed plug-ins; null without a collection.
    LS_InstallerCollection* GetInstalledInstallers() const;

    void AddObserver(GUI_PlugInCollectionObserver* inObserverInterface);
    void RemoveObserver(GUI_PlugInCollectionObserver* inObserver);
    void SetSingleSelectionObserver(GUI_SingleSelectionObserver* inObserver);
    void ClearSingleSelectionObserver(GUI_SingleSelectionObserver* inObserver);

    int32_t GetPlugInCount() const;
    LS_PluginItem* GetPlugIn(int32_t inIndex) const;
    // The installers' names, else the module's name; " (Disabled)" is the list's.
    Cmn_String GetPlugInName(int32_t inIndex) const;
    GUI_PlugInState GetPlugInState(int32_t inIndex) const;
    int32_t GetChangeCount() const { return mChangeCount; }
    bool IsPlugInSelected(int32_t inIndex) const;
    int32_t GetSelectedPlugInCount() const;
    void SelectPlugIn(int32_t inIndex, bool inOn);
    void SelectAllPlugIns();
    void DeselectAllPlugIns();
    // -1 when there is none.
    int32_t GetFirstSelectedPlugIn() const;
    int32_t GetNextSelectedPlugIn(int32_t inIndex) const;

    // The list's order: by display name (letter case aside) or by state, either way round. The
    // list is sorted by name, A to Z.
    void SetSort(bool inByState, bool inAscending);
    static int ComparePlugInsByName(const FL_Object* inA, const FL_Object* inB);
    static int ComparePlugInsByState(const FL_Object* inA, const FL_Object* inB);

    // The installer pane's model, which carries out the uninstalls; set by it.
    void SetInstallerModel(GUI_InstallerCollection* inModel) { mInstallerModel = inModel; }
    GUI_InstallerCollection* GetInstallerModel() const { return mInstallerModel; }

    void ToggleEnabled(int32_t inIndex);
    void SetAllEnabled(int32_t inIndex);
    // Marks the selection and renames the files that differ, with the racks off.
    void SetSelectedEnabled(bool inOn);

    // The row's menu; null without a collection or a plug-in at the row.
    std::unique_ptr<GUI_PopupMenu> BuildPlugInMenu(int32_t inRow) const;
    void ShowPlugInMenu(GUI_Pane* inTable, int32_t inRow, Plt_Point inPoint);
    void OnPlugInCommand(const Cmn_String& inText);

    // From the plug-ins' observers.
    void OnItemAdded(int32_t inIndex);
    void OnItemRemoved(int32_t inIndex);
    void OnItemSelected(int32_t inIndex, bool inSelected);
    void OnItemRenamed(int32_t inIndex, const char* inNewName);
    void OnItemChanged(int32_t inIndex);

private:
    void Release();
    static GUI_PlugInState StateOf(const FL_Object* inObject);
    void ReportToggle(int32_t inIndex);

    LS_PluginCollection* mPlugIns = nullptr;
    Cmn_ObserverList<GUI_PlugInCollectionObserver> mObservers;
    GUI_SingleSelectionObserver* mSingleSelectionObserver = nullptr;
    int32_t mChangeCount = 0;
    bool mLiveMonitoring = false;
    bool mSortByState = false;
    bool mAscending = true;
    GUI_InstallerCollection* mInstallerModel = nullptr;
};

// Placed on each plug-in of the collection: forwards the plug-in's notices with its index.
class GUI_PlugInItemObserver : public FL_ObjectObserver
{
public:
    GUI_PlugInItemObserver(GUI_PlugInCollection* inModel, FL_Object* inObject);
    ~GUI_PlugInItemObserver() override;
    void SelectionChanged(bool inSelected) override;
    void Renamed(const char* inNewName) override;
    void Changed() override;

private:
    GUI_PlugInCollection* mModel;
    FL_Object* mObject;
};
