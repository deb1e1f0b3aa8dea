/*
 * Runs a floating window from which presets are saved, loaded and browsed by folder. The window
 * handles its own moving and sizing and passes each new size to the controller, which lays out the
 * panes that it built over a drawn background. Clicks, keys, the wheel and name searches in the
 * list go through the list's adapter to a filing collection, whose links report changes back to
 * the panes. The controller must have its panes built and its target set before it is shown; the
 * target decides between loading on click and a separate load button. Showing and hiding also tell
 * the console whether the panel is open, and keep the window's place with the button that owns it.
 */
#include "GUI/Pages/Filing/GUI_FilingWindow.h"

#include "GUI/Pages/Filing/GUI_FilingActions.h"
#include "GUI/Pages/Filing/GUI_FilingButton.h"
#include "GUI/Pages/Filing/GUI_FilingListLinks.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Page/GUI_KeyHandler.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Shared/LS_Startel.h"

#include <algorithm>

// The destructor of the controller clears this when it points to the one being destroyed, so it
// may be null at any time.
GUI_FilingWindowController* gGUI_FilingWindowController = nullptr;

namespace
{
// The coordinate is a signed 16-bit value: while the mouse is captured it can lie left of the
// window, and 0xFFF6 must then read as -10, not 65526.
int32_t MessageX(intptr_t inLParam)
{
    return int32_t(int16_t(inLParam & 0xFFFF));
}

int32_t MessageY(intptr_t inLParam)
{
    return int32_t(int16_t((inLParam >> 16) & 0xFFFF));
}

// The window's images, loaded once for every instance.
GUI_Bitmap* Image(int32_t inID)
{
    return gBitmapMap.GetBitmap(inID);
}

// A missing image counts as having no size, so layouts built on it shrink instead of failing.
int32_t WidthOf(int32_t inID)
{
    GUI_Bitmap* bitmap = Image(inID);
    return bitmap ? bitmap->GetWidth() : 0;
}

int32_t HeightOf(int32_t inID)
{
    GUI_Bitmap* bitmap = Image(inID);
    return bitmap ? bitmap->GetHeight() : 0;
}

// Part of an image, unscaled: the source rectangle starting at (inSourceX, inSourceY).
void DrawPart(Plt_DC* inDC, int32_t inID, int32_t inX, int32_t inY, int32_t inWidth,
              int32_t inHeight, int32_t inSourceX, int32_t inSourceY)
{
    // Spans that come out as zero or negative in a small window are skipped here, so callers need
    // not test them.
    if (GUI_Bitmap* bitmap = Image(inID); bitmap && inWidth > 0 && inHeight > 0)
        bitmap->Draw(inDC, inX, inY, inWidth, inHeight, inSourceX, inSourceY);
}

// A vertical edge: the upper half of the span from the image's top, the rest from its bottom.
void DrawVerticalEdge(Plt_DC* inDC, int32_t inID, int32_t inX, int32_t inTop, int32_t inSpan)
{
    // Keeps both ends of the image intact and leaves out its middle. With an image 400 high and a
    // span of 101, the upper 50 rows come from rows 0 to 49 and the lower 51 from rows 349 to 399.
    const int32_t width = WidthOf(inID);
    const int32_t upper = inSpan / 2;
    DrawPart(inDC, inID, inX, inTop, width, upper, 0, 0);
    DrawPart(inDC, inID, inX, inTop + upper, width, inSpan - upper, 0,
             HeightOf(inID) - (inSpan - upper));
}

// A horizontal edge: the left half from the image's left, the rest from its right end.
void DrawHorizontalEdge(Plt_DC* inDC, int32_t inID, int32_t inLeft, int32_t inY, int32_t inSpan)
{
    // The odd pixel of an uneven span goes to the right half, as it goes to the lower half of a
    // vertical edge.
    const int32_t height = HeightOf(inID);
    const int32_t left = inSpan / 2;
    DrawPart(inDC, inID, inLeft, inY, left, height, 0, 0);
    DrawPart(inDC, inID, inLeft + left, inY, inSpan - left, height, WidthOf(inID) - (inSpan - left),
             0);
}

// The window's buttons' actions.
class HideAction : public GUI_ButtonAction
{
public:
    explicit HideAction(GUI_FilingWindowController& inController) : mController(inController) {}
    void OnRelease() override { mController.Hide(); }

private:
    GUI_FilingWindowController& mController;
};

// Holds its own reference to the controller because the one in the base class is private.
class CancelAction : public HideAction
{
public:
    explicit CancelAction(GUI_FilingWindowController& inController)
        : HideAction(inController), mController(inController)
    {
    }
    void OnRelease() override
    {
        // The settings are put back first, while the collection is still active; hiding
        // deactivates it.
        mController.RestoreTargetSettings();
        HideAction::OnRelease();
    }

private:
    GUI_FilingWindowController& mController;
};
} // namespace

// ---- the window

GUI_FilingWindow::GUI_FilingWindow() = default;

GUI_FilingWindow::~GUI_FilingWindow() = default;

bool GUI_FilingWindow::CreateWindow(Plt_Window* inMainWindow)
{
    // A tool window gets no taskbar button. It is kept above all others only where the window
    // order is to be enforced; Show renews that each time.
    const uint32_t exStyle = LS_Startel::EnforceWindowOrdering()
                                 ? kWS_EX_ToolWindow | kWS_EX_TopMost
                                 : kWS_EX_ToolWindow;
    return Create(CGUIPage::cWindowClass, "GUI Filing Window", kWS_Popup, exStyle, cStartRect,
                  inMainWindow);
}

// Keeps the top left corner and moves only the right and bottom edges, so sizing by the grip never
// shifts the window.
Plt_Rect GUI_FilingWindow::LimitSize(const Plt_Rect& inRect)
{
    Plt_Rect rect = inRect;
    rect.right = rect.left + std::clamp(rect.Width(), cMinimumSize.cx, cMaximumSize.cx);
    rect.bottom = rect.top + std::clamp(rect.Height(), cMinimumSize.cy, cMaximumSize.cy);
    return rect;
}

int32_t GUI_FilingWindow::OnCreate(const Plt_CreateStruct* inCreate)
{
    if (CGUIPage::OnCreate(inCreate) == -1)
        return -1;
    // The root pane takes its size from the client area, which is known only once the base class
    // has finished creating the window. Returning -1 makes the creation fail.
    const Plt_Rect client = GetClientRect();
    SetRootPane(new GUI_FilingRootPane(this, nullptr, {0, 0}, {client.Width(), client.Height()}));
    AttachOffscreenDC();
    return 0;
}

// Decides by position whether a press starts a drag. The top 33 rows move the window, except for
// the last 37 columns, where the close button sits: at a width of 400, x = 362 moves and x = 363
// does not. The bottom right corner of about 40 by 40 sizes it. Any other press returns false and
// goes on to the panes.
bool GUI_FilingWindow::BeginDrag(int32_t inX, int32_t inY)
{
    const Plt_Rect client = GetClientRect();
    if (inY < 33 && inX < client.Width() - 37)
        mDrag = EDrag::Move;
    else if (inY > client.Height() - 40 && inX > client.Width() - 40)
        mDrag = EDrag::Size;
    else
        return false;
    // Screen coordinates are needed because the window moves under the mouse, which would shift
    // client coordinates with every step. Each step is worked out from this start, so rounding or
    // limits do not add up.
    mDragStart = ClientToScreen({inX, inY});
    mStartRect = GetWindowRect();
    // With the mouse captured, moves and the release still arrive when the pointer leaves the
    // window.
    SetCapture();
    return true;
}

void GUI_FilingWindow::Drag(int32_t inX, int32_t inY)
{
    const Plt_Point now = ClientToScreen({inX, inY});
    const int32_t dx = now.x - mDragStart.x;
    const int32_t dy = now.y - mDragStart.y;
    Plt_Rect rect = mStartRect;
    if (mDrag == EDrag::Move)
    {
        rect.left += dx;
        rect.right += dx;
        rect.top += dy;
        rect.bottom += dy;
    }
    else
    {
        rect.right += dx;
        rect.bottom += dy;
        // The limits apply only when sizing; a move keeps the size as it is.
        rect = LimitSize(rect);
    }
    MoveWindow(rect, true);
}

intptr_t GUI_FilingWindow::WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam)
{
    switch (inMessage)
    {
    case kWM_LButtonDown:
        if (BeginDrag(MessageX(inLParam), MessageY(inLParam)))
            return 0;
        break;
    case kWM_MouseMove:
        // During a drag the mouse messages are used up here, so the panes below see neither the
        // moves nor the release.
        if (mDrag != EDrag::None)
        {
            Drag(MessageX(inLParam), MessageY(inLParam));
            return 0;
        }
        break;
    case kWM_LButtonUp:
        if (mDrag != EDrag::None)
        {
            mDrag = EDrag::None;
            ReleaseCapture();
            return 0;
        }
        break;
    case kWM_Size:
    {
        // The base class handles the new size first, then the panes are laid out. The controller
        // may not be set yet when the first size message arrives. The low word is the width, the
        // high word the height.
        const intptr_t answer = CGUIPage::WindowProc(inMessage, inWParam, inLParam);
        if (mController)
            mController->Relayout(int32_t(inLParam & 0xFFFF), int32_t((inLParam >> 16) & 0xFFFF));
        return answer;
    }
    default:
        break;
    }
    return CGUIPage::WindowProc(inMessage, inWParam, inLParam);
}

// ---- the background

GUI_FilingWndBG::GUI_FilingWndBG(CGUIPage* inPage, GUI_Pane* inParent, Plt_Size inSize)
    : GUI_Pane(inPage, inParent, {0, 0}, inSize)
{
}

// Accepts 693 or 699 and stores the negative as the image's number; any other value is reported
// and the header in use stays.
void GUI_FilingWndBG::SetHeader(int32_t inWhich)
{
    if (inWhich == 693 || inWhich == 699)
        mHeader = -inWhich;
    else
        Cmn_Assert::FailedVerify("GUI_FilingWndBG", __FILE__, __LINE__);
    const Plt_Point origin = GetOrigin();
    // Only the header strip is redrawn. Its width, and the 18 and 88 it starts at, must match what
    // OnDraw uses, or part of the old header would remain.
    const Plt_Rect area{origin.x + 18, origin.y + 88,
                        origin.x + 18 + GetWidth() - WidthOf(-692) - 36,
                        origin.y + 88 + HeightOf(mHeader)};
    InvalidateArea(area, false, true);
}

// Paints from the frame inwards: corners, edges, tiled centre, then the list's frame and the
// header, which lie on top of the centre and so must come after it. The fixed offsets match those
// in BuildPanes and Relayout and have to change together with them.
void GUI_FilingWndBG::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (!dc)
        return;
    const int32_t W = GetWidth();
    const int32_t H = GetHeight();
    DrawPart(dc, 686, 0, 0, WidthOf(686), HeightOf(686), 0, 0);
    DrawPart(dc, 685, W - WidthOf(685), 0, WidthOf(685), HeightOf(685), 0, 0);
    DrawPart(dc, 680, 0, H - HeightOf(680), WidthOf(680), HeightOf(680), 0, 0);
    DrawPart(dc, 681, W - WidthOf(681), H - HeightOf(681), WidthOf(681), HeightOf(681), 0, 0);
    // The edges fill exactly what the corners leave free, so their spans follow from the corner
    // images' sizes.
    DrawVerticalEdge(dc, 684, 0, HeightOf(686), H - HeightOf(686) - HeightOf(680));
    DrawVerticalEdge(dc, 683, W - WidthOf(683), HeightOf(685), H - HeightOf(685) - HeightOf(681));
    DrawHorizontalEdge(dc, 682, WidthOf(686), 0, W - WidthOf(686) - WidthOf(685));
    DrawHorizontalEdge(dc, 687, WidthOf(680), H - HeightOf(687), W - WidthOf(680) - WidthOf(681));
    // The centre, as often as the window's size needs the picture.
    const int32_t centreWidth = W - WidthOf(684) - WidthOf(683);
    const int32_t centreHeight = H - HeightOf(682) - HeightOf(687);
    // At least 1, because a missing image has size 0 and the loops below would then never end.
    const int32_t tileWidth = std::max(1, WidthOf(-679));
    const int32_t tileHeight = std::max(1, HeightOf(-679));
    // The last column and row are cut to what is left: a centre 250 wide with tiles of 100 gets
    // pieces of 100, 100 and 50.
    for (int32_t y = 0; y < centreHeight; y += tileHeight)
        for (int32_t x = 0; x < centreWidth; x += tileWidth)
            DrawPart(dc, -679, WidthOf(684) + x, HeightOf(682) + y,
                     std::min(tileWidth, centreWidth - x), std::min(tileHeight, centreHeight - y),
                     0, 0);
    // The frame's upper part ends at H - 53, where the next line sets the image's own last row as
    // the closing border. The scroll bar's strip beside it is split likewise: H - 243 rows from
    // 121 down to H - 122, then the image's last 70 rows, ending at H - 52 like the frame.
    DrawPart(dc, -869, 18, 121, W - 58, H - 174, 0, 0);
    DrawPart(dc, -869, 18, H - 53, W - 58, 1, 0, HeightOf(-869) - 1);
    DrawPart(dc, 688, W - 40, 121, WidthOf(688), H - 243, 0, 0);
    DrawPart(dc, 688, W - 40, H - 122, WidthOf(688), 70, 0, HeightOf(688) - 70);
    DrawPart(dc, -691, 18, 40, WidthOf(-691), HeightOf(-691), 0, 0);
    const int32_t end = WidthOf(-692);
    // The header starts at 18 and is W - end - 36 wide, so it stops exactly where the end piece
    // begins, at W - end - 18.
    DrawPart(dc, mHeader, 18, 88, W - end - 36, HeightOf(mHeader), 0, 0);
    DrawPart(dc, -692, W - end - 18, 88, end, HeightOf(-692), 0, 0);
}

// ---- the preset list

GUI_FilingItemTable::GUI_FilingItemTable(CGUIPage* inPage, GUI_Pane* inParent,
                                         GUI_FilingListAdapter* inAdapter,
                                         GUI_FilingWindowController* inController)
    : GUI_FilingItemListTable(inPage, inParent, {0, 0}, {inParent->GetWidth(), 0}, 0, 1, inAdapter,
                              true),
      mController(inController)
{
}

// Wheel steps and name searches select through here with the left flag, so what the adapter does
// on a left click happens for them too.
void GUI_FilingItemTable::ClickRow(int32_t inRow)
{
    if (mAdapter)
        mAdapter->Select(inRow, eGUI_SelectFlag_Left);
}

bool GUI_FilingItemTable::OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags)
{
    // Key combinations with Control are left unhandled, so that others can use them.
    if (GUI_Utilities::IsControlKeyDown())
        return false;
    if (inKey == kVK_Return)
    {
        mController->LoadSelectedAndHide();
        return true;
    }
    if (inKey == kVK_Escape)
    {
        // Escape first serves an open alert by pressing its Cancel button. Only when there was
        // none does it act as the window's own cancel: settings back, then hide.
        if (!GUI_Shell::Get().PressAlertButtonByLabel("Cancel"))
        {
            mController->RestoreTargetSettings();
            mController->Hide();
        }
        return true;
    }
    return GUI_FilingItemListTable::OnKeyDown(inKey, inRepeat, inFlags);
}

bool GUI_FilingItemTable::OnWheel(int32_t inScrollCode, bool inShift, bool inControl)
{
    if (inShift || inControl || !mAdapter)
        return false;
    const int32_t rows = GetRowCount();
    const int32_t selected = mAdapter->GetSelectedIndex();
    // The number of whole rows that fit the scroll pane, which is the parent here, sets the length
    // of a page step.
    const int32_t visible = GetParent() ? GetParent()->GetHeight() / cRowHeight : 1;
    int32_t step = 0;
    if (!GUI_ListStep(inScrollCode, visible, rows, step))
        return false;
    // With nothing selected a page down lands on the page's last row.
    if (inScrollCode == eGUI_Scroll_PageDown && selected < 0)
        ++step;
    // Nothing selected is -1, so one step down lands on row 0. The result is kept in the list:
    // with 20 rows and row 18 selected, a step of 5 gives 19. In an empty list the row comes out
    // as 0, and the test below rejects it.
    const int32_t row = std::clamp(selected + step, 0, std::max(0, rows - 1));
    // At either end the row does not change and is not selected again, which would otherwise
    // repeat the adapter's action with every turn of the wheel.
    if (row != selected && row < rows)
    {
        BringCellIntoView(row, 0);
        ClickRow(row);
    }
    return true;
}

// The first mode starts the search anew, the others go on in their direction, -1 for the previous
// match and 1 for the next. A match is brought into view and selected like a click.
int32_t GUI_FilingItemTable::FindByName(const Cmn_String& inText, int32_t inMode)
{
    if (!mAdapter || inMode < eGUI_FindMode_First || inMode > eGUI_FindMode_Previous)
        return eGUI_Find_NoMatch;
    int32_t row = -1;
    if (!mAdapter->FindByName(inText.c_str(), inMode == eGUI_FindMode_First,
                              inMode == eGUI_FindMode_Previous ? -1 : 1, row) ||
        row < 0)
        return eGUI_Find_NoMatch;
    BringCellIntoView(row, 0);
    ClickRow(row);
    return eGUI_Find_Found;
}

bool GUI_FilingItemTable::OnCellDoubleClick(uint32_t, int32_t, int32_t, int32_t inRow, int32_t,
                                            const Plt_Rect&)
{
    if (!mAdapter || inRow < 0 || inRow >= mAdapter->GetCount())
        return true;
    // Loading takes the first selected file, so the clicked row must be the only one selected.
    mAdapter->SelectOnly(inRow);
    mController->LoadSelectedAndHide();
    return true;
}

void GUI_FilingItemTable::OnPageShown()
{
    GUI_FilingItemListTable::OnPageShown();
    // The list takes the keyboard as soon as the page is shown, so Return and Escape work without
    // a click first.
    GUI_KeyHandler::SetFocus(this);
}

// ---- the controller

GUI_FilingWindowController::GUI_FilingWindowController(GUI_FilingWindow* inWindow,
                                                       GUI_Pane* inRootPane)
    : GUI_FilingController(inWindow, inRootPane), mWindow(inWindow)
{
}

GUI_FilingWindowController::~GUI_FilingWindowController()
{
    // Global and window are cleared only if they still point to this controller, since another may
    // have taken its place. A size message after this would otherwise reach a destroyed object.
    if (gGUI_FilingWindowController == this)
        gGUI_FilingWindowController = nullptr;
    if (mWindow && mWindow->GetController() == this)
        mWindow->SetController(nullptr);
    // The links leave the collection before the panes they hold go with the window.
    mControllerLink.reset();
    mFolderLink.reset();
    mListLink.reset();
}

// Builds the collection first, as the adapters, actions and links all refer to it, then the panes
// from the background up. The links come last because they report into panes that must exist by
// then.
void GUI_FilingWindowController::BuildPanes()
{
    CreateCollection();
    mCollection->SetMode(2);
    const int32_t W = mParentPane->GetWidth();
    const int32_t H = mParentPane->GetHeight();
    mBackground = new GUI_FilingWndBG(mPage, mParentPane, {W, H});
    mTitlePane =
        new GUI_TextPane(mPage, mBackground, {37, 10}, {W - 74, 20}, "", 0x00676767, 14,
                         "Arial Bold", cPlt_DT_Center | cPlt_DT_VCenter | cPlt_DT_SingleLine);
    // The action is needed to make the button, and the button to make the pane that the action
    // refers to. The circle is broken by setting the action's pane afterwards.
    auto* enabled = new GUI_PopupEnabledAction;
    mFolderDropDown =
        new GUI_TextButton(mPage, mBackground, {78, 40}, -697, enabled, 1, false, 4, 4);
    mFolderDropDown->SetWidth(W - 96);
    mFolderSource = std::make_unique<GUI_FolderChoiceSource>(mCollection);
    mFolderChoicePane = new GUI_ChoicePopupPane(
        mPage, mFolderDropDown, {4, 2},
        {mFolderDropDown->GetWidth() - 8, mFolderDropDown->GetHeight() - 4}, mFolderSource.get(),
        0x00EEEEEE, 13, "Arial Bold", 0, GUI_PopupMenuPane::ePlacement_Below);
    enabled->mPane = mFolderChoicePane;
    mFolderLink = std::make_unique<GUI_FilingFolderChoiceLink>(*mCollection, mFolderChoicePane);

    mListArea = new GUI_ScrollPane(mPage, mBackground, {20, 123}, {W - 60, H - 176});
    // The table gets a bare pointer to the adapter, which the controller owns and must keep for as
    // long as the table uses it.
    mItemAdapter = std::make_unique<GUI_LoadOnClickItemAdapter>(mCollection);
    mItemTable = new GUI_FilingItemTable(mPage, mListArea, mItemAdapter.get(), this);
    auto* bar = new GUI_VScrollBar(mPage, mBackground, {W - 40, 121}, {22, H - 172});
    bar->AttachScrollPane(mListArea);
    mScrollBar = bar;
    mPage->SetScrollTargets(nullptr, mItemTable);

    GUI_FilingListTable* table = mItemTable;
    mSaveButton = new GUI_TwoStateActionButton(mPage, mBackground, {18, H - 46}, -695,
                                               new GUI_NewItemAction(mCollection, table));
    mLoadButton = new GUI_TwoStateActionButton(mPage, mBackground, {105, H - 46}, -698,
                                               new GUI_LoadItemAction(mCollection));
    // Shares its place with the load button, so only one of them may be visible. The load button
    // starts hidden, and SetTarget swaps the two.
    mCancelButton = new GUI_TwoStateActionButton(mPage, mBackground, {105, H - 46}, -694,
                                                 new CancelAction(*this));
    mCloseButton =
        new GUI_TwoStateActionButton(mPage, mBackground, {W - 37, 9}, -696, new HideAction(*this));
    // The grip has only the plain base action; the sizing is done by the window's BeginDrag, which
    // tests the same corner.
    mGrip = new GUI_ActionButton(mPage, mBackground, {W - 40, H - 40}, -700, new GUI_ButtonAction,
                                 2, false);
    mLoadButton->SetVisible(false, false);
    mListLink = std::make_unique<GUI_FilingFileListLink>(*mCollection, mItemTable);
    mControllerLink = std::make_unique<GUI_FilingControllerLink>(*mCollection, this);
}

// A change of selection only redraws the save and load buttons; the file version below does the
// same by calling this one.
void GUI_FilingWindowController::OnFolderSelectionChanged(GUI_FilingCollection*, bool)
{
    for (GUI_Pane* pane :
         {static_cast<GUI_Pane*>(mSaveButton), static_cast<GUI_Pane*>(mLoadButton)})
        if (pane)
            pane->Invalidate(false, true);
}

void GUI_FilingWindowController::OnFileSelectionChanged(GUI_FilingCollection* inCollection,
                                                        bool inSelected)
{
    OnFolderSelectionChanged(inCollection, inSelected);
}

// Fits the window to what is being filed. For type 9 a click only selects, and the load button
// replaces the cancel button; for other types a click loads at once and cancel can undo it. The
// base class must set the target first, because the settings remembered below belong to it.
void GUI_FilingWindowController::SetTarget(int32_t inType, int32_t inArgument)
{
    GUI_FilingController::SetTarget(inType, inArgument);
    const bool routeMaps = inType == 9;
    if (mItemAdapter)
        mItemAdapter->mLoadOnClick = routeMaps ? 0 : 1;
    if (mBackground)
        mBackground->SetHeader(routeMaps ? 699 : 693);
    if (mLoadButton)
        mLoadButton->SetVisible(routeMaps, true);
    if (mCancelButton)
        mCancelButton->SetVisible(!routeMaps, true);
    if (mCollection)
    {
        mCollection->ClearFileSelection();
        // Remembered here, before the user can load anything, so that cancel returns to the state
        // on opening.
        mCollection->RememberTargetSettings();
    }
    if (mItemTable)
        mItemTable->SyncRowCount(true);
}

void GUI_FilingWindowController::Activate()
{
    GUI_FilingController::Activate();
    if (mItemTable)
        mItemTable->SyncRowCount(true);
}

bool GUI_FilingWindowController::IsShown() const
{
    return mWindow && mWindow->Exists() && mWindow->IsVisible();
}

// Tells the console first, then activates the collection, and only then places, lays out and shows
// the window, so that it appears with its contents ready.
void GUI_FilingWindowController::Show()
{
    if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
        DM_FilingPanelOpen(*console).RequestValue(true);
    Activate();
    if (!mWindow || !mWindow->Exists())
        return;
    if (mOwnerButton && mOwnerButton->GetWindowRect())
    {
        // The stored place may come from another screen layout or be too small, so it is limited
        // in size and then fitted to the work area.
        Plt_Rect rect = GUI_FilingWindow::LimitSize(mOwnerButton->GetWindowRect()->Get());
        GUI_Utilities::FitRectToWorkArea(rect);
        mWindow->MoveWindow(rect, true);
    }
    const Plt_Rect client = mWindow->GetClientRect();
    // Called directly because moving the window to a rectangle of the same size sends no size
    // message.
    Relayout(client.Width(), client.Height());
    mWindow->RefreshPanes();
    if (LS_Startel::EnforceWindowOrdering())
        mWindow->SetWindowPos(kPlt_HWND_TopMost, 0, 0, 0, 0, kSWP_NoMove | kSWP_NoSize);
    mWindow->ShowWindow(kSW_Show);
    if (mOwnerButton)
        mOwnerButton->Update(false);
}

// Must run while mOwnerButton is still the button whose place is to be kept, so callers use it
// before changing that pointer.
void GUI_FilingWindowController::StoreRectInOwner()
{
    if (mOwnerButton && mOwnerButton->GetWindowRect() && mWindow && mWindow->Exists())
        mOwnerButton->GetWindowRect()->Set(mWindow->GetWindowRect());
}

void GUI_FilingWindowController::Hide()
{
    if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
        DM_FilingPanelOpen(*console).RequestValue(false);
    if (mCollection)
        mCollection->Deactivate();
    if (mWindow && mWindow->Exists())
    {
        mWindow->DeactivatePanes();
        mWindow->ShowWindow(kSW_Hide);
    }
    // The owner is let go before its button is updated, so that the button no longer finds itself
    // the owner. The place is stored first, as that needs the pointer.
    if (GUI_FilingButton* owner = mOwnerButton)
    {
        StoreRectInOwner();
        mOwnerButton = nullptr;
        owner->Update(false);
    }
}

// Hands the window from one button to another: the old owner keeps the present place, then both
// buttons are updated after the change, so that each shows the new state. Setting the same button
// again only updates it.
void GUI_FilingWindowController::SetOwnerButton(GUI_FilingButton* inButton)
{
    GUI_FilingButton* previous = mOwnerButton;
    if (previous && previous != inButton)
        StoreRectInOwner();
    mOwnerButton = inButton;
    if (previous && previous != inButton)
        previous->Update(false);
    if (inButton)
        inButton->Update(false);
}

void GUI_FilingWindowController::RestoreTargetSettings()
{
    if (mCollection)
        mCollection->RestoreTargetSettings();
}

// Without a selected file nothing happens and the window stays open. The load is sent before
// hiding, which deactivates the collection; the remembered settings are not restored, so the
// loaded ones stay.
void GUI_FilingWindowController::LoadSelectedAndHide()
{
    if (!mCollection || !mCollection->HasSelectedFile())
        return;
    mCollection->LoadItem(mCollection->GetIndexOfFirstSelectedFile());
    Hide();
}

// Repeats the margins of BuildPanes for a new size. At 400 by 500 the list is 340 by 324, and the
// scroll bar stands at x = 360 with a height of 328.
void GUI_FilingWindowController::Relayout(int32_t inWidth, int32_t inHeight)
{
    const int32_t W = inWidth;
    const int32_t H = inHeight;
    // Size messages can come before the panes are built; the background is made first, so it
    // stands for the others.
    if (!mBackground)
        return;
    mParentPane->SetSize(W, H);
    mBackground->SetSize(W, H);
    mTitlePane->SetWidth(W - 74);
    mFolderDropDown->SetWidth(W - 96);
    // Reads the width set in the line before, so the order matters; the table below follows the
    // list area in the same way.
    mFolderChoicePane->SetWidth(mFolderDropDown->GetWidth() - 8);
    mListArea->SetSize(W - 60, H - 176);
    mItemTable->SetWidth(mListArea->GetWidth());
    mScrollBar->SetPosition({W - 40, 121}, false);
    mScrollBar->SetHeight(H - 172);
    // These buttons stay at their distance from the left and move only with the bottom edge.
    for (GUI_Pane* button :
         {static_cast<GUI_Pane*>(mSaveButton), static_cast<GUI_Pane*>(mLoadButton),
          static_cast<GUI_Pane*>(mCancelButton)})
        button->SetPosition({button->GetOrigin().x, H - 46}, false);
    mCloseButton->SetPosition({W - 37, 9}, false);
    mGrip->SetPosition({W - 40, H - 40}, false);
    // The moves above ask for no redraw of their own; one redraw of the whole parent at the end
    // covers them.
    mParentPane->Invalidate(false, true);
}
