// The controllers behind the filing screens. Each builds its panes on a tab (or a window's root),
// holds a filing collection for its lists and turns buttons, menu answers and keys into the
// collection's operations; shows are loaded and saved by the data model through the store
// commands the collection sends. The show tabs (Load, Save, History) add the description and
// comment of the selected show and the current show's name and time. Main thread only.
#pragma once

#include "GUI/Pages/Filing/GUI_FilingCollection.h"
#include "GUI/Settings/GUI_SettingValue.h"
#include "LSCmn/Cmn_String.h"
#include "Platform/GUI/Plt_GfxTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class CGUIPage;
class GUI_ActionButton;
class GUI_FilingControllerLink;
class GUI_FilingListAdapter;
class GUI_FilingListLink;
class GUI_FilingListTable;
class GUI_Pane;
class GUI_ShowCommentPane;
class GUI_ShowInfoPane;
class GUI_TextPane;

class GUI_FilingController
{
public:
    GUI_FilingController(CGUIPage* inPage, GUI_Pane* inParentPane);
    virtual ~GUI_FilingController();
    GUI_FilingController(const GUI_FilingController&) = delete;
    GUI_FilingController& operator=(const GUI_FilingController&) = delete;

    virtual void BuildPanes() = 0;
    virtual void OnFolderSelectionChanged(GUI_FilingCollection*, bool) {}
    virtual void OnFileSelectionChanged(GUI_FilingCollection*, bool) {}
    // A report of a collection operation (the copy handler's report kinds).
    virtual void OnProgress(int32_t, const char*, int32_t) {}
    // What the collection lists: the filing target and the kind it gives.
    virtual void SetTarget(int32_t inType, int32_t inArgument);
    // The panes are about to be shown.
    virtual void Activate();

    GUI_FilingCollection* GetCollection() const { return mCollection; }
    // The Save tab shows the Load tab's collection.
    void ShareCollection(GUI_FilingCollection* inCollection) { mCollection = inCollection; }
    CGUIPage* GetPage() const { return mPage; }
    GUI_Pane* GetParentPane() const { return mParentPane; }
    const Cmn_String& GetTitle() const { return mTitle; }

protected:
    // A collection of the console's own disk whose reports reach OnProgress, in mode 2.
    void CreateCollection();

    GUI_TextPane* mTitlePane = nullptr;
    GUI_FilingCollection* mCollection = nullptr;
    CGUIPage* mPage;
    GUI_Pane* mParentPane;
    Cmn_String mTitle;

private:
    class ProgressReceiver;
    std::unique_ptr<ProgressReceiver> mReceiver;
    std::unique_ptr<GUI_FilingCollection> mOwnedCollection;
};

class GUI_LoadSaveController : public GUI_FilingController
{
public:
    GUI_LoadSaveController(CGUIPage* inPage, GUI_Pane* inTabPane);
    ~GUI_LoadSaveController() override;

    void OnFolderSelectionChanged(GUI_FilingCollection* inCollection, bool inSelected) override;
    void OnFileSelectionChanged(GUI_FilingCollection* inCollection, bool inSelected) override;
    void OnProgress(int32_t inStatus, const char* inText, int32_t inPercent) override;
    void SetTarget(int32_t inType, int32_t inArgument) override;
    void Activate() override;
    // Ctrl+A; the key flags are those of the key message (the modifiers are read as they are).
    virtual bool OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags);

    // 1 found (selected and shown), 2 no match.
    int32_t FindByName(const Cmn_String& inText, int32_t inMode);
    bool Navigate(int32_t inCode);
    void SelectCurrentShow();
    // The filing state to ready, the footer's activity cleared.
    void EndOperation();

    GUI_FilingListTable* GetFolderTable() const;
    GUI_FilingListTable* GetItemTable() const;
    GUI_ActionButton* GetLoadButton() const { return mLoadButton; }
    GUI_Pane* GetFolderButtons() const { return mFolderButtons; }
    GUI_Pane* GetItemButtons() const { return mItemButtons; }
    GUI_ShowInfoPane* GetDescriptionPane() const { return mDescriptionPane; }
    GUI_ShowCommentPane* GetCommentPane() const { return mCommentPane; }
    const Cmn_String& GetOperationName() const { return mOperationName; }

protected:
    struct Layout
    {
        int32_t mBackground;
        int32_t mListHeight;
        bool mRenaming;
        bool mLoadButton;
        bool mButtonGroups;
        int32_t mDescriptionTop;
        int32_t mPanesHeight;
        int32_t mCommentTop;
    };
    void Build(const Layout& inLayout);
    void BuildButtonGroups();

    GUI_Pane* mFolderButtons = nullptr;
    GUI_Pane* mItemButtons = nullptr;
    GUI_ActionButton* mLoadButton = nullptr;
    std::unique_ptr<GUI_FilingListLink> mFolderListLink;
    std::unique_ptr<GUI_FilingListLink> mItemListLink;
    GUI_ShowInfoPane* mDescriptionPane = nullptr;
    GUI_ShowCommentPane* mCommentPane = nullptr;
    Cmn_String mOperationName;
    uint8_t mFirstActivation = 1;

private:
    std::unique_ptr<GUI_FilingControllerLink> mControllerLink;
    std::unique_ptr<GUI_FilingListAdapter> mFolderAdapter;
    std::unique_ptr<GUI_FilingListAdapter> mItemAdapter;
};

class GUI_ShowLoadTab : public GUI_LoadSaveController
{
public:
    using GUI_LoadSaveController::GUI_LoadSaveController;
    void BuildPanes() override;
};

class GUI_ShowSaveTab : public GUI_LoadSaveController
{
public:
    using GUI_LoadSaveController::GUI_LoadSaveController;
    void BuildPanes() override;
};

class GUI_ShowHistoryTab : public GUI_LoadSaveController
{
public:
    using GUI_LoadSaveController::GUI_LoadSaveController;
    void BuildPanes() override;
    // Adds Ctrl+Shift+H: the selected history copies zipped.
    bool OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags) override;
    // What Ctrl+Shift+H hands on: the history folder and the paths below it.
    struct ZipRequest
    {
        Cmn_String mRoot;
        std::vector<Cmn_String> mFiles;
        std::vector<Cmn_String> mFolders;
    };
    ZipRequest MakeZipRequest() const;
    // The zipping routine; a test may put another in its place.
    using ZipRoutine = bool (*)(const Cmn_String&, const std::vector<Cmn_String>&,
                                const std::vector<Cmn_String>&);
    static void SetZipRoutine(ZipRoutine inRoutine);
};

// The current show's name and when it was saved, on every show tab; one per GUI, made by the
// first Attach.
class GUI_CurrentShowDisplay
{
public:
    static constexpr Plt_Point cNamePosition = {646, 625};
    static constexpr Plt_Point cTimePosition = {693, 645};

    // Adds a name pane and a time pane to the tab for the controller.
    static void Attach(GUI_LoadSaveController* inController, CGUIPage* inPage,
                       GUI_Pane* inParentPane);
    // The display, null before the first Attach and after Destroy.
    static GUI_CurrentShowDisplay* Get();
    // The pages that held its panes go (the program's end, or a test's).
    static void Destroy();
    ~GUI_CurrentShowDisplay();

    const Cmn_String& GetNameText() const { return mNameText; }
    const Cmn_String& GetTimeText() const { return mTimeText; }
    // The console's current-show path changed: the name again, and every tab selects the show.
    void OnShowPathChanged();
    // The last-saved time or the 24-hour setting changed.
    void OnTimeChanged();

    static Cmn_String MakeNameText(const Cmn_String& inPath);
    static Cmn_String MakeTimeText(const Cmn_String& inPath, uint64_t inSavedTime, bool in24Hours);

    // What hears a console value for the display.
    class Watcher;

private:
    GUI_CurrentShowDisplay();

    std::vector<GUI_LoadSaveController*> mControllers;
    std::vector<GUI_TextPane*> mNamePanes;
    std::vector<GUI_TextPane*> mTimePanes;
    Cmn_String mNameText;
    Cmn_String mTimeText;
    std::unique_ptr<Watcher> mPathWatcher;
    std::unique_ptr<Watcher> mTimeWatcher;
    std::unique_ptr<GUI_SettingCallback> mHoursObserver;
};

// The console's current show: its folder and name without the extension.
Cmn_String GUI_CurrentShowPath();
