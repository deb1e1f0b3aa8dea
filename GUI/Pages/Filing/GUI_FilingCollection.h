// The model behind every filing list: for one filing kind (shows, backup shows, the three preset
// kinds, route maps, scripts) it keeps up to three collections in step, each built on the
// selection in the one before: the volume list, the console folders of the selected volume, and
// the kind's folders (on the console's own disk, or inside the selected console folder) with the
// one folder that is open, whose files form the file list. Every change of a listed object is
// told to the observers; the last folder of a kind is remembered while the lists are hidden. All
// on the GUI's main thread.
#pragma once

#include "Filing/Cmn_CopyTypes.h"
#include "Filing/FL_Partition.h"
#include "GUI/Pages/Filing/GUI_FilingCollectionObserver.h"
#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "LSCmn/Cmn_ObserverList.h"
#include "Shared/LS_Collection.h"

#include <vector>

// The four lists of the model, as their adapters name them.
enum EGUI_FilingList : int32_t
{
    eGUI_FilingList_Folders = 0,
    eGUI_FilingList_Files = 1,
    eGUI_FilingList_Volumes = 2,
    eGUI_FilingList_Consoles = 3,
};

// What the observers are told of an object of a list.
enum EGUI_FilingNotice : int32_t
{
    eGUI_FilingNotice_Added = 0,
    eGUI_FilingNotice_Removed = 1,
    eGUI_FilingNotice_SelectionChanged = 2,
    eGUI_FilingNotice_Renamed = 3,
    eGUI_FilingNotice_Changed = 4,
};

class GUI_FilingCollection
{
public:
    // The kind that builds no folder collection.
    static constexpr int32_t cNoKind = 11;

    // Internal: the kind's folders of the console's own disk, no volume list. External: the
    // kind's folders inside the console folder chosen on the volume chosen.
    GUI_FilingCollection(GUI_FilingProgressReceiver* inProgressReceiver, bool inInternal);
    ~GUI_FilingCollection();
    GUI_FilingCollection(const GUI_FilingCollection&) = delete;
    GUI_FilingCollection& operator=(const GUI_FilingCollection&) = delete;

    // The kind and its arguments (an effect-preset kind's plug-in); rebuilds the folders.
    void SetKind(int32_t inKind, const char* inName, int32_t inId1, int32_t inId2);
    // 0: no folder collection; 1: folders, none opened; 2: selecting a folder opens it.
    void SetMode(int32_t inMode);
    void SetSuffix(const Cmn_String& inSuffix);
    // The panes that show the lists are shown or hidden: monitoring follows.
    void Activate();
    void Deactivate();
    void CreateVolumeList(int32_t inDriveKinds);
    void RescanVolumes();
    void AddObserver(GUI_FilingCollectionObserver* inObserverInterface);
    void RemoveObserver(GUI_FilingCollectionObserver* inObserver);

    LS_Collection* GetFolderCollection() const { return mFolderCollection; }
    LS_Collection* GetConsoleCollection() const { return mConsoleCollection; }
    FL_Collection* GetOpenFolder() const;
    // False while the selected volume is read-only or no volume is selected.
    bool IsWritable() const;
    int32_t GetKind() const { return mKind; }
    int32_t GetMode() const { return mMode; }
    const Cmn_String& GetSuffix() const { return mSuffix; }

    int32_t GetNumConsoles() const;
    int32_t GetNumSelectedConsoles() const;
    Cmn_String GetConsoleName(int32_t inIndex) const;
    bool IsConsoleSelected(int32_t inIndex) const;
    int32_t GetIndexOfFirstSelectedConsole() const;
    FL_Collection* GetFirstSelectedConsole() const;
    void SelectConsole(int32_t inIndex, bool inSelected);
    void ClearConsoleSelection();
    void SelectAllConsoles();
    int32_t MoveConsoleSelection(int32_t inStep);
    bool FindConsole(const char* inPrefix, bool inFromStart, int32_t inStep,
                     int32_t& outIndex) const;
    int32_t FindConsoleByName(const char* inName) const;

    int32_t GetNumFolders() const;
    int32_t GetNumSelectedFolders() const;
    Cmn_String GetFolderName(int32_t inIndex) const;
    bool IsFolderSelected(int32_t inIndex) const;
    int32_t GetIndexOfFirstSelectedFolder() const;
    int32_t GetIndexOfNextSelectedFolder(int32_t inIndex) const;
    void SelectFolder(int32_t inIndex, bool inSelected);
    void ClearFolderSelection();
    void SelectAllFolders();
    int32_t MoveFolderSelection(int32_t inStep);
    bool FindFolder(const char* inPrefix, bool inFromStart, int32_t inStep,
                    int32_t& outIndex) const;

    int32_t GetNumFiles() const;
    int32_t GetNumSelectedFiles() const;
    // Without the extension.
    Cmn_String GetFileName(int32_t inIndex) const;
    // A backup show's time of day with its colons.
    Cmn_String GetFileDisplayName(int32_t inIndex) const;
    bool IsFileSelected(int32_t inIndex) const;
    int32_t GetIndexOfFirstSelectedFile() const;
    int32_t GetIndexOfNextSelectedFile(int32_t inIndex) const;
    FL_Item* GetFirstSelectedFile() const;
    bool HasSelectedFile() const { return GetFirstSelectedFile() != nullptr; }
    FL_Item* GetFile(int32_t inIndex) const;
    void SelectFile(int32_t inIndex, bool inSelected);
    void ClearFileSelection();
    void SelectAllFiles();
    int32_t MoveFileSelection(int32_t inStep);
    bool FindFile(const char* inPrefix, bool inFromStart, int32_t inStep, int32_t& outIndex) const;

    int32_t GetNumVolumes() const;
    Cmn_String GetVolumeName(int32_t inIndex) const;
    int32_t GetIndexOfFirstSelectedVolume() const;
    // None when the selected entry is not a volume.
    FL_Partition* GetSelectedVolume() const;
    void SelectVolume(int32_t inIndex);
    void ClearVolumeSelection();

    // The copy handler's progress callback: it forwards to the receiver of the collection that
    // last handed it to a copy (MakeCurrent).
    static void ProgressCallback(int32_t inKind, const char* inText, int32_t inValue);
    void MakeCurrent() { sCurrent = this; }

    // ---- Store commands: the data model loads and saves; the GUI only asks.
    // The store-command values, and the filing state while an operation runs.
    static constexpr int32_t cStoreSaveNew = 0;
    static constexpr int32_t cStoreOverwrite = 1;
    static constexpr int32_t cStoreLoad = 2;
    static constexpr int32_t cStoreRemember = 3;
    static constexpr int32_t cStoreRestore = 4;
    static constexpr int32_t cFilingRunning = 2;
    bool IsNewFileAllowed() const;
    // The first free "Untitled N" (or, for input-channel presets, the strip's name) in the open
    // folder, saved there from the target.
    void SaveNewItem();
    void OverwriteItem(int32_t inIndex);
    void LoadItem(int32_t inIndex);
    void RememberTargetSettings();
    void RestoreTargetSettings();
    // The name SaveNewItem would take (with the suffix), empty when no new file is allowed.
    Cmn_String MakeNewItemName() const;

    // ---- Files and folders. Renames refuse, in the footer, names that are not plain names.
    void NewFolder();
    void RenameFile(int32_t inIndex, const Cmn_String& inNewName);
    void RenameFolder(int32_t inIndex, const Cmn_String& inNewName);
    void RenameConsole(int32_t inIndex, const Cmn_String& inNewName);
    ECopyProgress DuplicateFile(int32_t inIndex);
    ECopyProgress DuplicateFolder(int32_t inIndex);
    ECopyProgress DuplicateConsole(int32_t inIndex);
    ECopyProgress DuplicateSelectedFiles();
    ECopyProgress DuplicateSelectedFolders();
    ECopyProgress DuplicateSelectedConsoles();
    void DeleteFileAt(int32_t inIndex);
    void DeleteFolder(int32_t inIndex);
    void DeleteConsole(int32_t inIndex);
    // 1 the selected files, 2 folders, 3 consoles: asked first unless an Alt key is held.
    void ConfirmDeleteSelected(int32_t inWhat);
    // The confirmation's OK: the pending deletion is carried out.
    void DeleteConfirmed(int32_t inWhat);
    // The question goes unanswered when what it asks about changes.
    void CloseConfirmation();
    GUI_Alert* GetConfirmAlert() const;
    void ViewItemAsXML(int32_t inIndex);
    void UseItemAsCompareReference(int32_t inIndex);
    // "Show", "Backup Show", ... "File".
    Cmn_String GetKindLabel() const;

    // ---- The transfer operations: copies into, out of and between volumes (3 = failure).
    ECopyProgress ImportIntoKindFolder(FL_Collection* inSource);
    ECopyProgress ImportIntoMatchingFolder(FL_Collection* inSource);
    ECopyProgress SyncOpenFolderWith(FL_Object* inObject);
    ECopyProgress SyncFolderCollectionWith(LS_Collection* inCollection);
    ECopyProgress BackupTo(LS_Collection* inConsoleCollection, const char* inName);
    ECopyProgress BackupTo(LS_Collection* inConsoleCollection);
    ECopyProgress BackupSettingsTo(LS_Collection* inConsoleCollection);
    ECopyProgress RestoreFrom(LS_Collection* inConsoleCollection, int32_t inIndex);
    ECopyProgress RestoreSettingsFrom(LS_Collection* inConsoleCollection, int32_t inIndex);

    // The filing target of the store commands: the controllers set it.
    int32_t mFilingType = 0;
    int32_t mFilingArg = -1;
    int32_t mSavedFilingType = 0;
    int32_t mSavedFilingArg = -1;

private:
    friend class GUI_FilingObjectAdapter;

    // An adapter's object changed its selection: the list's reaction, then the report.
    void OnSelectionChanged(EGUI_FilingList inList, FL_Object* inObject, bool inSelected);
    // Tells every observer, in registration order.
    void Tell(EGUI_FilingList inList, EGUI_FilingNotice inNotice, int32_t inIndex,
              bool inSelected = false, const char* inNewName = nullptr);

    void RebuildFolderCollection();
    void RebuildConsoleCollection();
    void SendStoreCommand(int32_t inCommand, const Cmn_String& inPath) const;
    LS_Collection* FindOrMakeTolvaConsole();
    void DestroyFolderCollection();
    void DestroyConsoleCollection();
    void DestroyVolumeList();
    void OpenFolder(int32_t inIndex);
    void RememberSelectedFolder(int32_t inIndex);
    void RestoreSelectedFolder();
    Cmn_String* RememberedFolderOfKind();

    static void AdoptFolder(FL_Object* inObject, uintptr_t inData);
    static void AdoptFile(FL_Object* inObject, uintptr_t inData);
    static void AdoptConsole(FL_Object* inObject, uintptr_t inData);
    static void AdoptVolume(FL_Object* inObject, uintptr_t inData);
    static bool IsOfferedVolume(FL_Partition& inVolume);

    bool mInternal;
    LS_Collection* mFolderCollection = nullptr;
    LS_Collection* mConsoleCollection = nullptr;
    FL_PartitionCollection* mPartitionCollection = nullptr;
    int32_t mKind = cNoKind;
    Cmn_String mName;
    int32_t mId1 = 0;
    int32_t mId2 = 0;
    int32_t mMode = 0;
    Cmn_String mSuffix;
    GUI_FilingProgressReceiver* mProgressReceiver;
    Cmn_ObserverList<GUI_FilingCollectionObserver> mObservers;
    // The last folder of a kind: a spare slot (scope sets and route maps), input-channel
    // presets, effect presets, shows.
    Cmn_String mFourthFolder;
    Cmn_String mInputChannelFolder;
    Cmn_String mEffectPresetFolder;
    Cmn_String mShowsFolder;
    bool mLive = false;
    // The delete question, made on first use.
    GUI_KeptAlert<GUI_Alert> mConfirmAlert;

    static GUI_FilingCollection* sCurrent;
};
