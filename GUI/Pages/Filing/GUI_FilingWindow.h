// The floating filing window in which the pages load and save their presets: the preset folders
// of the target's kind in a drop-down, the chosen folder's presets in a list, Save and Cancel (or
// Load, for route maps), a close button and a resize grip. For every kind but route maps a plain
// click on a preset loads it at once, so that the user can step through presets and hear them;
// Cancel or Escape puts the target's settings back as they were when the window was shown. One
// window for the whole GUI, made hidden at start-up and handed from filing button to filing
// button, each keeping where the window stood on its page. Main thread only.
#pragma once

#include "GUI/Pages/Filing/GUI_FilingListAdapters.h"
#include "GUI/Pages/Filing/GUI_FilingListTable.h"
#include "GUI/Pages/Filing/GUI_LoadSaveController.h"
#include "GUI/Toolkit/Page/GUIPage.h"

#include <cstdint>
#include <memory>

class GUI_ActionButton;
class GUI_FilingButton;
class GUI_FilingListLink;
class GUI_FilingWindowController;
class GUI_ScrollBar;
class GUI_ScrollPane;
class GUI_TextButton;

class GUI_FilingWindow : public CGUIPage
{
public:
    static constexpr Plt_Size cMinimumSize = {290, 376};
    static constexpr Plt_Size cMaximumSize = {360, 676};
    static constexpr Plt_Rect cStartRect = {2, 53, 292, 429};

    GUI_FilingWindow();
    ~GUI_FilingWindow() override;
    // The window, hidden, owned by the main window.
    bool CreateWindow(Plt_Window* inMainWindow);
    void SetController(GUI_FilingWindowController* inController) { mController = inController; }
    GUI_FilingWindowController* GetController() const { return mController; }
    // The rectangle's size held between the smallest and the largest the window takes.
    static Plt_Rect LimitSize(const Plt_Rect& inRect);

protected:
    intptr_t WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam) override;
    int32_t OnCreate(const Plt_CreateStruct* inCreate) override;

private:
    enum class EDrag
    {
        None,
        Move,
        Size,
    };
    // A press in the caption moves the window, one in the bottom-right corner sizes it.
    bool BeginDrag(int32_t inX, int32_t inY);
    void Drag(int32_t inX, int32_t inY);

    GUI_FilingWindowController* mController = nullptr;
    EDrag mDrag = EDrag::None;
    Plt_Point mDragStart{};
    Plt_Rect mStartRect{};
};

// The window's background, drawn from the pieces of the image file: corners, edges, the centre,
// the list's ground, the scroll track, the folder label and the header of the kind.
class GUI_FilingWndBG : public GUI_Pane
{
public:
    GUI_FilingWndBG(CGUIPage* inPage, GUI_Pane* inParent, Plt_Size inSize);
    // 693 the presets' header, 699 the route maps'; anything else is refused.
    void SetHeader(int32_t inWhich);
    int32_t GetHeader() const { return mHeader; }
    void OnDraw() override;

private:
    int32_t mHeader = -693;
};

// The window's preset list: renaming in place, the file menu, and its own keys, type-to-find and
// navigation; it always wants the key focus.
class GUI_FilingItemTable : public GUI_FilingItemListTable
{
public:
    GUI_FilingItemTable(CGUIPage* inPage, GUI_Pane* inParent, GUI_FilingListAdapter* inAdapter,
                        GUI_FilingWindowController* inController);
    bool OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags) override;
    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;
    int32_t FindByName(const Cmn_String& inText, int32_t inMode) override;
    bool WantsKeyFocus() override { return true; }
    bool OnCellDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                           int32_t inColumn, const Plt_Rect& inCell) override;
    void OnPageShown() override;

private:
    // Selects the row as a plain click does (loading it when the window loads on click).
    void ClickRow(int32_t inRow);
    GUI_FilingWindowController* mController;
};

class GUI_FilingWindowController : public GUI_FilingController
{
public:
    GUI_FilingWindowController(GUI_FilingWindow* inWindow, GUI_Pane* inRootPane);
    ~GUI_FilingWindowController() override;

    void BuildPanes() override;
    void OnFolderSelectionChanged(GUI_FilingCollection* inCollection, bool inSelected) override;
    void OnFileSelectionChanged(GUI_FilingCollection* inCollection, bool inSelected) override;
    void OnProgress(int32_t, const char*, int32_t) override {}
    void SetTarget(int32_t inType, int32_t inArgument) override;
    void Activate() override;

    void Show();
    void Hide();
    bool IsShown() const;
    // The window changes hands: the previous owner keeps where the window stood.
    void SetOwnerButton(GUI_FilingButton* inButton);
    GUI_FilingButton* GetOwnerButton() const { return mOwnerButton; }
    // The owner goes without the window keeping anything of it.
    void ForgetOwnerButton() { mOwnerButton = nullptr; }
    // The target's settings as they were when the window was shown (for the kinds that keep
    // them).
    void RestoreTargetSettings();
    void Relayout(int32_t inWidth, int32_t inHeight);
    // The selected preset loaded (also for route maps), then the window hidden.
    void LoadSelectedAndHide();

    GUI_FilingWindow* GetWindow() const { return mWindow; }
    GUI_FilingWndBG* GetBackground() const { return mBackground; }
    GUI_FilingItemTable* GetItemTable() const { return mItemTable; }
    GUI_ActionButton* GetSaveButton() const { return mSaveButton; }
    GUI_ActionButton* GetLoadButton() const { return mLoadButton; }
    GUI_ActionButton* GetCancelButton() const { return mCancelButton; }
    GUI_ActionButton* GetCloseButton() const { return mCloseButton; }
    GUI_ActionButton* GetGrip() const { return mGrip; }
    GUI_TextButton* GetFolderDropDown() const { return mFolderDropDown; }
    GUI_ChoicePopupPane* GetFolderChoicePane() const { return mFolderChoicePane; }
    GUI_ScrollPane* GetListArea() const { return mListArea; }
    GUI_ScrollBar* GetScrollBar() const { return mScrollBar; }
    bool LoadsOnClick() const { return mItemAdapter && mItemAdapter->mLoadOnClick != 0; }

private:
    void StoreRectInOwner();

    GUI_FilingWindow* mWindow;
    GUI_FilingButton* mOwnerButton = nullptr;
    std::unique_ptr<GUI_LoadOnClickItemAdapter> mItemAdapter;
    std::unique_ptr<GUI_FolderChoiceSource> mFolderSource;
    std::unique_ptr<GUI_FilingListLink> mListLink;
    std::unique_ptr<GUI_FilingCollectionObserver> mFolderLink;
    std::unique_ptr<GUI_FilingCollectionObserver> mControllerLink;
    GUI_ActionButton* mLoadButton = nullptr;
    GUI_ActionButton* mSaveButton = nullptr;
    GUI_ActionButton* mCancelButton = nullptr;
    GUI_ActionButton* mCloseButton = nullptr;
    GUI_FilingWndBG* mBackground = nullptr;
    GUI_TextButton* mFolderDropDown = nullptr;
    GUI_ActionButton* mGrip = nullptr;
    GUI_ChoicePopupPane* mFolderChoicePane = nullptr;
    GUI_ScrollPane* mListArea = nullptr;
    GUI_ScrollBar* mScrollBar = nullptr;
    GUI_FilingItemTable* mItemTable = nullptr;
};

// The one filing window's controller of the program; null while there is none.
extern GUI_FilingWindowController* gGUI_FilingWindowController;
