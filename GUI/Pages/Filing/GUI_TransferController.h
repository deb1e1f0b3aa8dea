// The Transfer tab of the Filing page: the console's own disk on the left, an external volume on
// the right, and between them the diagram of the eight kinds of transfer (whole console backups,
// console settings, show and preset folders, single shows, built-in and plug-in presets, scope
// sets). The chosen kind decides what both sides list and what the import, export and sync
// buttons do. Copies run through the collections and so through the copy handler; the transfers
// that need the console's current state first have the data model save its settings and run once
// the filing state says the data model has done so. Progress goes to the footer, failures to the
// "Transfer Operation Failed" alert. Main thread only.
#pragma once

#include "GUI/Pages/Filing/GUI_FilingCollection.h"
#include "GUI/Settings/GUI_SettingValue.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "LSCmn/Cmn_String.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class GUI_ActionButton;
class GUI_ButtonAction;
class GUI_ChoicePopupPane;
class GUI_ChoiceSource;
class GUI_ConsoleChoiceSource;
class GUI_FilingListAdapter;
class GUI_FilingListTable;
class GUI_TextPane;
class GUI_VolumeChoiceSource;

enum ETransferKind : int32_t
{
    eTransferKind_Console = 0,
    eTransferKind_ConsoleSettings = 1,
    eTransferKind_ShowFolder = 2,
    eTransferKind_PresetFolder = 3,
    eTransferKind_Show = 4,
    eTransferKind_BuiltInPreset = 5,
    eTransferKind_PluginPreset = 6,
    eTransferKind_ScopeSet = 7,
    eTransferKind_Count = 8,
};

// A transfer that waits until the data model has saved the console settings.
enum EPendingTransfer : int32_t
{
    ePendingTransfer_None = 0,
    ePendingTransfer_BackupSettings = 1,
    ePendingTransfer_Backup = 2,
    ePendingTransfer_SyncCollections = 3,
    ePendingTransfer_DatedBackup = 4,
};

// The diagram of the eight transfer kinds: the current kind's picture, and a click on a box
// chooses its kind.
class GUI_TransferSelectionPanel : public GUI_Pane
{
public:
    static constexpr Plt_Point cPosition = {320, 151};
    static constexpr Plt_Size cSize = {384, 410};

    GUI_TransferSelectionPanel(CGUIPage* inOwner, GUI_Pane* inParent,
                               GUI_RangedSettingValue* inSelection);
    // The kind whose box holds the point (panel coordinates), -1 outside every box.
    static int32_t KindAt(int32_t inX, int32_t inY);

    void OnDraw() override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;

    std::vector<int32_t> mTabBitmapIDList;

private:
    GUI_RangedSettingValue* mSelection;
};

class GUI_TransferController
{
public:
    GUI_TransferController(CGUIPage* inPage, GUI_Pane* inTabPane);
    ~GUI_TransferController();
    GUI_TransferController(const GUI_TransferController&) = delete;
    GUI_TransferController& operator=(const GUI_TransferController&) = delete;

    // The Transfer tab is shown or left.
    void ActivateCollections();
    void DeactivateCollections();
    // Rebuilds the tab for the kind the setting holds.
    void ApplyTransferKind();
    void OnTransferSelectionChanged();
    // Runs the pending transfer once the data model has saved the settings.
    void OnFilingStateChanged();
    // Every report of either side's copies.
    void OnCopyProgress(int32_t inKind, const char* inText, int32_t inValue);
    // 1 to 5 the built-in types, 6 and up the effect types of the shared table.
    void SelectPresetKind(int32_t inKind);

    // Keys of the tab in front: type-to-find (1 found, 2 not), Ctrl+A, the arrows.
    int32_t Find(const Cmn_String& inText, int32_t inMode);
    bool OnKeyDown(uint32_t inKey);
    bool Navigate(int32_t inCode);

    // What the transfer actions do and ask.
    GUI_FilingCollection& Internal() { return *mInternalCollection; }
    GUI_FilingCollection& External() { return *mExternalCollection; }
    EPendingTransfer GetPendingTransfer() const { return mPendingTransfer; }
    bool IsRestoring() const { return mRestoring; }
    // Stores the transfer and has the data model save the console settings.
    void StartPendingTransfer(EPendingTransfer inTransfer);
    // The selected external console into the user data, whole or the settings only.
    void Restore(bool inSettingsOnly);
    // The selected internal folders or files onto the volume; the external selection cleared
    // without the other side hearing of it.
    void ExportFolders();
    void ExportFiles();
    // The first name the time gives that the console collection does not hold yet.
    static Cmn_String MakeDatedBackupName(LS_Collection* inCollection);

    int32_t GetAppliedKind() const { return mAppliedKind; }
    int32_t GetPresetKind() const { return mPresetKind; }
    const Cmn_String& GetTitle() const { return mTitle; }
    GUI_TextPane* GetTitlePane() const { return mTitlePane; }
    GUI_ActionButton* GetImportButton() const { return mImportButton; }
    GUI_ActionButton* GetExportButton() const { return mExportButton; }
    GUI_ActionButton* GetSyncButton() const { return mSyncButton; }
    GUI_TransferSelectionPanel* GetSelectionPanel() const { return mSelectionPanel; }
    GUI_FilingListTable* GetInternalTable() const;
    GUI_FilingListTable* GetExternalTable() const;
    GUI_ChoicePopupPane* GetVolumeChooser() const { return mVolumePopup; }
    GUI_ChoicePopupPane* GetConsoleChooser() const { return mConsolePopup; }
    GUI_ChoicePopupPane* GetBuiltInChooser() const { return mBuiltInPopup; }
    GUI_ChoicePopupPane* GetPlugInChooser() const { return mPlugInPopup; }
    GUI_Pane* GetInternalButtons() const { return mInternalButtons; }
    GUI_Pane* GetExternalButtons() const { return mExternalButtons; }
    // The small buttons of a side: duplicate, delete, rename, new folder.
    GUI_ActionButton* GetSmallButton(bool inExternal, int32_t inIndex) const;

    class SideObserver;

private:
    class ProgressReceiver;
    class BuiltInSource;
    class PlugInSource;
    struct Side;

    void BuildPanes();
    GUI_ActionButton* Chooser(Plt_Point inAt, int32_t inBitmap, GUI_ChoiceSource* inSource,
                              GUI_ChoicePopupPane*& outPopup);
    void SetTitle(const Cmn_String& inTitle);
    void SetPaneKind(int32_t inKind);
    void DetachLinks();
    void ShowFolderLevel(bool inFiles);
    void SetLargeActions(GUI_ButtonAction* inImport, GUI_ButtonAction* inExport,
                         GUI_ButtonAction* inSync);
    void SetSmallActions(Side& inSide, int32_t inLevel);
    void RunPendingTransfer(EPendingTransfer inTransfer);
    void FinishOperation();
    void RedrawButtons(bool inInternalPanel);
    void OnSelectionNotice(GUI_FilingCollection& inReporter, int32_t inNotice, bool inSelected);
    friend class SideObserver;
    // The side whose level Find, Ctrl+A and the arrows act on.
    GUI_FilingCollection* KeySide(bool inFiles) const;
    GUI_FilingListTable* TableOf(const GUI_FilingCollection* inSide) const;

    CGUIPage* mPage;
    GUI_Pane* mTabPane;
    std::unique_ptr<ProgressReceiver> mReceiver;
    std::unique_ptr<GUI_FilingCollection> mInternalCollection;
    std::unique_ptr<GUI_FilingCollection> mExternalCollection;
    std::unique_ptr<Side> mInternal;
    std::unique_ptr<Side> mExternal;

    GUI_TransferSelectionPanel* mSelectionPanel = nullptr;
    GUI_TextPane* mTitlePane = nullptr;
    GUI_TextPane* mCaptionPane = nullptr;
    GUI_ChoicePopupPane* mVolumePopup = nullptr;
    GUI_ChoicePopupPane* mConsolePopup = nullptr;
    GUI_ChoicePopupPane* mBuiltInPopup = nullptr;
    GUI_ChoicePopupPane* mPlugInPopup = nullptr;
    std::vector<GUI_Pane*> mConsoleChooser;
    std::vector<GUI_Pane*> mInternalList;
    GUI_ActionButton* mImportButton = nullptr;
    GUI_ActionButton* mExportButton = nullptr;
    GUI_ActionButton* mSyncButton = nullptr;
    GUI_Pane* mInternalButtons = nullptr;
    GUI_Pane* mExternalButtons = nullptr;
    std::unique_ptr<BuiltInSource> mBuiltInSource;
    std::unique_ptr<PlugInSource> mPlugInSource;
    std::unique_ptr<GUI_VolumeChoiceSource> mVolumeSource;
    std::unique_ptr<GUI_ConsoleChoiceSource> mConsoleSource;
    std::unique_ptr<GUI_FilingCollectionObserver> mVolumeLink;
    std::unique_ptr<GUI_FilingCollectionObserver> mConsoleLink;
    // The ten transfer actions, lent to the large buttons in turn.
    std::vector<std::unique_ptr<GUI_ButtonAction>> mTransferActions;

    int32_t mAppliedKind = -1;
    EPendingTransfer mPendingTransfer = ePendingTransfer_None;
    bool mRestoring = false;
    bool mSilenceFolders = false;
    bool mSilenceFiles = false;
    int32_t mPresetKind = 1;
    Cmn_String mPhaseText;
    Cmn_String mTitle;
    std::unique_ptr<GUI_SettingCallback> mSelectionObserver;
    std::unique_ptr<GUI_SettingCallback> mFilingStateObserver;
};
