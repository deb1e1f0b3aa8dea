// The plug-in installers as the plug-ins tab shows them: the drives that hold an installers folder
// and the console's cache of installers ("Previous Installs") as sources, the installers of the
// chosen source, the observers of both lists, the batch install with its questions, and the file
// work of uninstalling, each with the plug-in racks off. One instance, on the GUI's main thread.
#pragma once

#include "Filing/Cmn_CopyTypes.h"
#include "Filing/FL_Object.h"
#include "GUI/Pages/Options/GUI_InstallConfirmAlert.h"
#include "LSCmn/Cmn_ObserverList.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>
#include <memory>
#include <vector>

class FL_Partition;
class FL_PartitionCollection;
class GUI_PlugInCollection;
class GUI_SingleSelectionObserver;
class LS_InstallerCollection;
class LS_InstallerItem;
class LS_PluginItem;

class GUI_InstallerCollection;

// Registers with the model while it lives (a null model: none).
class GUI_InstallerCollectionObserver
{
public:
    explicit GUI_InstallerCollectionObserver(GUI_InstallerCollection* inModel);
    virtual ~GUI_InstallerCollectionObserver();
    GUI_InstallerCollectionObserver(const GUI_InstallerCollectionObserver&) = delete;
    GUI_InstallerCollectionObserver& operator=(const GUI_InstallerCollectionObserver&) = delete;

    virtual void OnInstallerAdded(int32_t /*index*/) {}
    virtual void OnInstallerRemoved(int32_t /*index*/) {}
    virtual void OnInstallerSelected(int32_t /*index*/, bool /*selected*/) {}
    virtual void OnInstallerRenamed(int32_t /*index*/, const char* /*newName*/) {}
    virtual void OnInstallerChanged(int32_t /*index*/) {}
    virtual void OnSourceAdded(int32_t /*index*/) {}
    virtual void OnSourceRemoved(int32_t /*index*/) {}
    virtual void OnSourceSelected(int32_t /*index*/, bool /*selected*/) {}
    virtual void OnSourceRenamed(int32_t /*index*/, const char* /*newName*/) {}
    virtual void OnSourceChanged(int32_t /*index*/) {}

protected:
    GUI_InstallerCollection* mModel;
};

// The install's progress: kind 0 begins (text: the title), 1 progresses (the step, 0 to 100
// percent), 2 ends, 3 fails (the message, the error kind).
class GUI_InstallProgressListener
{
public:
    virtual void OnProgress(int32_t inKind, const Cmn_String& inText, int32_t inValue) = 0;

protected:
    ~GUI_InstallProgressListener() = default;
};

class GUI_InstallerCollection
{
public:
    static constexpr int32_t cDriveKinds = 7; // fixed, removable and CD-ROM drives

    GUI_InstallerCollection(GUI_PlugInCollection* inPlugIns,
                            GUI_InstallProgressListener* inProgressListener);
    ~GUI_InstallerCollection();
    GUI_InstallerCollection(const GUI_InstallerCollection&) = delete;
    GUI_InstallerCollection& operator=(const GUI_InstallerCollection&) = delete;

    void SetSingleSelectionObserver(GUI_SingleSelectionObserver* inObserver);
    void ClearSingleSelectionObserver(GUI_SingleSelectionObserver* inObserver);
    void AddObserver(GUI_InstallerCollectionObserver* inObserverInterface);
    void RemoveObserver(GUI_InstallerCollectionObserver* inObserverInterface);

    // The drives of those kinds, listed when they hold the installers folder.
    void OpenSources(int32_t inKinds);
    void ShowPreviousInstalls();
    bool IsPreviousInstalls() const { return mPreviousInstalls; }
    // The folders of the sources and of the installers are watched while on.
    void SetLiveMonitoring(bool inOn);

    // The installers of the current source; none without one.
    LS_InstallerCollection* GetInstallers() const { return mInstallers; }
    int32_t GetInstallerCount() const;
    Cmn_String GetInstallerName(int32_t inIndex) const;
    LS_InstallerItem* GetInstaller(int32_t inIndex) const;
    bool IsInstallerSelected(int32_t inIndex) const;
    int32_t GetSelectedInstallerCount() const;
    // -1 when there is none.
    int32_t GetFirstSelectedInstaller() const;
    int32_t GetNextSelectedInstaller(int32_t inIndex) const;
    void SelectInstaller(int32_t inIndex, bool inOn);
    void SelectAllInstallers();
    void DeselectAllInstallers();
    // By the start of the rows' names, letter case aside, from row 0 or after the selection,
    // by the step with wrap-around; outIndex: the last row tried.
    bool FindInstaller(const Cmn_String& inText, bool inFromStart, int32_t inStep,
                       int32_t& outIndex) const;

    int32_t GetSourceCount() const;
    Cmn_String GetSourceName(int32_t inIndex) const;
    bool IsSourceSelected(int32_t inIndex) const;
    int32_t GetFirstSelectedSource() const;
    FL_Partition* GetSelectedSource() const;
    // Selecting a source lists its installers.
    void SelectSource(int32_t inIndex);
    void DeselectAllSources();

    // An installer is selected, the console is in configuration mode and no question is open.
    bool CanInstall() const;
    // Asks about the selected installers that would install an older plug-in, then installs.
    void Install();
    // In "Previous Installs": the selected installers whose plug-in is installed, and the deletion
    // of the others (true when every selected installer went).
    int32_t CountSelectedInstalled() const;
    bool DeleteUnusedSelected();

    // The file work of the plug-ins list, with the racks off.
    void Uninstall(LS_InstallerItem* inInstaller);
    void RemovePlugIn(LS_PluginItem* inPlugIn);
    void UninstallSelectedPlugIns();

    // Made with the model; made again should the program's end have taken it.
    GUI_InstallConfirmAlert& GetConfirmAlert() const;
    GUI_PlugInCollection* GetPlugInCollection() const { return mPlugIns; }
    // The progress of the install under way, to the listener of the model that started it.
    static void ReportProgress(int32_t inKind, const char* inText, int32_t inValue);

    // From the objects' observers.
    void OnInstallerAdded(int32_t inIndex);
    void OnInstallerRemoved(int32_t inIndex);
    void OnInstallerSelected(int32_t inIndex, bool inSelected);
    void OnInstallerRenamed(int32_t inIndex, const char* inNewName);
    void OnInstallerChanged(int32_t inIndex);
    void OnSourceAdded(int32_t inIndex);
    void OnSourceRemoved(int32_t inIndex);
    void OnSourceSelected(int32_t inIndex, bool inSelected);
    void OnSourceRenamed(int32_t inIndex, const char* inNewName);
    void OnSourceChanged(int32_t inIndex);

private:
    void OpenInstallers();
    void ReleaseInstallers();
    void ReleaseSources();
    // An installer changed under an open question: the batch is abandoned.
    void AbandonBatch();
    // Without a selected drive, the first one is chosen.
    void KeepASourceSelected();
    bool IsInstalled(LS_InstallerItem* inInstaller) const;
    template <class F> void Notify(F inNotice);
    // The file work with the racks off; the installed plug-ins are listed again afterwards.
    template <class F> void WithRacksOff(F inWork);

    LS_InstallerCollection* mInstallers = nullptr;
    mutable GUI_KeptAlert<GUI_InstallConfirmAlert> mConfirmAlert;
    Cmn_ObserverList<GUI_InstallerCollectionObserver> mObservers;
    GUI_SingleSelectionObserver* mSingleSelectionObserver = nullptr;
    GUI_InstallProgressListener* mProgressListener;
    FL_PartitionCollection* mSources = nullptr;
    GUI_PlugInCollection* mPlugIns;
    bool mLiveMonitoring = false;
    bool mPreviousInstalls = false;
};

// Placed on each installer of the current source, and on each drive that holds the installers
// folder: forwards the object's notices with its index.
class GUI_InstallerItemObserver : public FL_ObjectObserver
{
public:
    GUI_InstallerItemObserver(GUI_InstallerCollection* inModel, FL_Object* inObject);
    ~GUI_InstallerItemObserver() override;
    void SelectionChanged(bool inSelected) override;
    void Renamed(const char* inNewName) override;
    void Changed() override;

private:
    GUI_InstallerCollection* mModel;
    FL_Object* mObject;
};

class GUI_InstallerSourceItemObserver : public FL_ObjectObserver
{
public:
    GUI_InstallerSourceItemObserver(GUI_InstallerCollection* inModel, FL_Object* inObject);
    ~GUI_InstallerSourceItemObserver() override;
    void SelectionChanged(bool inSelected) override;
    void Renamed(const char* inNewName) override;
    void Changed() override;

private:
    GUI_InstallerCollection* mModel;
    FL_Object* mObject;
};
