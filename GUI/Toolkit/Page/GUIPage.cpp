// The page window: painting through the shared off-screen image, mouse messages, pane timers and
// the window messages that reach the panes. The keyboard is in GUIPage_Keys.cpp.
#include "GUI/Toolkit/Page/GUIPage.h"

#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "GUI/Toolkit/Text/GUI_TextEditHost.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_String.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowDC.h"
#include "Platform/GUI/Plt_WindowSystem.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

// One list for all pages: slot i holds the pane whose timer ID is i + 1, and null marks a free
// slot. An ID is therefore unique across pages, although the timer itself belongs to the window of
// the page that set it.
std::vector<GUI_Pane*> CGUIPage::sTimerPaneList;

namespace
{
// The image every page draws into and copies to its window: one of the screen's size.
struct OffscreenImage
{
    Plt_Bitmap bitmap;
    // Declared after the bitmap so that it is destroyed first, while the bitmap selected into it
    // still exists.
    Plt_DC dc;
};
// Made by the first page that attaches to it and then shared, so a paint scope must set origin and
// clipping anew and copy its result out before another page draws.
std::unique_ptr<OffscreenImage> sOffscreen;

// The preview overlay, shown while the console previews a snapshot.
constexpr int32_t cPreviewOverlayBitmapID = -1002;
// Fetched by the first page constructed that finds it null; the flag below is likewise common to
// all pages.
GUI_Bitmap* sPreviewOverlay = nullptr;
bool sPreviewOverlayFlag = false;
// Its centre lies this far below the window's centre.
constexpr int32_t cPreviewOverlayOffset = 283;

// A report of a second paint scope is not repeated while it is still on show.
bool sReportingPendingScope = false;

// The control surface's own Shift and Control count as held on the mouse.
uint32_t WithSurfaceModifiers(uint32_t inFlags)
{
    // The bits are only added: a modifier already held in the mouse flags stays held whatever the
    // surface says.
    const GUI_Shell& shell = GUI_Shell::Get();
    return inFlags | (shell.IsSurfaceShiftDown() ? kMK_Shift : 0) |
           (shell.IsSurfaceControlDown() ? kMK_Control : 0);
}

int32_t PointX(intptr_t inLParam)
{
    // The position is packed with x in the low and y in the high 16 bits: 0x00500064 is x 100, y
    // 80.
    return Plt_LowWord(static_cast<uintptr_t>(inLParam));
}

int32_t PointY(intptr_t inLParam)
{
    return Plt_HighWord(static_cast<uintptr_t>(inLParam));
}
} // namespace

void CGUIPage::RegisterWindowClass()
{
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    // The lookup makes repeated calls harmless. The double-click style is needed for
    // kWM_LButtonDblClk to arrive at all.
    if (system && !system->FindClass(cWindowClass))
    {
        system->RegisterClass({cWindowClass, kCS_DblClks, false, ePlt_Cursor_Arrow});
    }
}

// ---- The paint scope

CGUIPage::OffscreenCopy::OffscreenCopy(CGUIPage* inPage, const Plt_Rect& inRect, bool inActive,
                                       const Plt_Region* inRegion)
    : mActive(inActive)
{
    // An inactive scope touches nothing, and its destructor checks the same flag before it does
    // any work.
    if (!mActive)
    {
        return;
    }
    mGUIWnd = inPage;
    mRect = inRect;
    // No drawing is claimed while a failed assertion is being handled. The scope stays a
    // non-owner, so its destructor only invalidates the rectangle and leaves the drawing to a
    // later paint.
    if (!mGUIWnd || Cmn_Assert::IsFailing())
    {
        return;
    }
    // A page has one clip region and one scope at a time. A nested scope must not replace them
    // under the outer one, so it stays a non-owner and has its area painted later.
    if (mGUIWnd->mPaintScope)
    {
        if (!sReportingPendingScope)
        {
            sReportingPendingScope = true;
            Cmn_Assert::Failure("GetOffscreenCopyPending!", __FILE__, __LINE__);
            sReportingPendingScope = false;
        }
        return;
    }
    // From here on the destructor is responsible for copying the image out and for freeing the
    // page's scope slot.
    mOwner = true;
    mGUIWnd->mPaintScope = this;
    if (inRegion)
    {
        mGUIWnd->mClipRegion = *inRegion;
    }
    else
    {
        mGUIWnd->mClipRegion.SetRect(inRect);
    }
    if (Plt_DC* dc = mGUIWnd->mDrawingDC)
    {
        // The drawing context is shared and may carry another drawing's origin; it must be back at
        // the window's corner before the clip region, given in window coordinates, is applied.
        dc->SetViewportOrg(0, 0);
        dc->SelectClipRgn(&mGUIWnd->mClipRegion);
    }
}

CGUIPage::OffscreenCopy::~OffscreenCopy()
{
    if (!mActive)
    {
        return;
    }
    if (!Cmn_VERIFY(mGUIWnd))
        return;
    if (!mOwner)
    {
        if (mGUIWnd->Exists())
        {
            mGUIWnd->InvalidateRect(&mRect);
        }
        return;
    }
    Plt_DC* dc = mGUIWnd->mDrawingDC;
    if (dc && mGUIWnd->Exists())
    {
        // Drawing may have moved the origin; without this reset the copy would read from a shifted
        // place in the image.
        dc->SetViewportOrg(0, 0);
        const int32_t w = mRect.Width();
        const int32_t h = mRect.Height();
        // Inside OnPaint the copy goes through that paint's context; a scope opened outside a
        // paint message needs a client context of its own.
        if (mGUIWnd->mPaintDC)
        {
            mGUIWnd->mPaintDC->BitBlt(mRect.left, mRect.top, w, h, *dc, mRect.left, mRect.top);
        }
        else
        {
            Plt_ClientDC client(*mGUIWnd);
            client->BitBlt(mRect.left, mRect.top, w, h, *dc, mRect.left, mRect.top);
        }
    }
    // Freed even when the window or the drawing context is gone, otherwise every later scope of
    // this page would be refused.
    mGUIWnd->mPaintScope = nullptr;
}

// ---- Construction

CGUIPage::CGUIPage()
{
    ResetFind();
    if (!sPreviewOverlay)
    {
        sPreviewOverlay = gBitmapMap.GetBitmap(cPreviewOverlayBitmapID);
        Cmn_VERIFY(sPreviewOverlay);
    }
}

CGUIPage::~CGUIPage()
{
    // The tree goes first, while the window (its owner) still exists; its panes no longer reach
    // the editor, which goes with them.
    mTextEditor = nullptr;
    delete mRootPane;
    mRootPane = nullptr;
    Destroy();
    // The key-handler part leaves the stack in its own destructor.
}

void CGUIPage::SetRootPane(GUI_Pane* inRootPane)
{
    // The page owns the tree and deletes the old one. Setting the same root again must do nothing,
    // or the pane just handed in would be deleted.
    if (mRootPane != inRootPane)
    {
        // The editor was made as a child of the old root, so its pointer is dropped before the
        // tree goes; GetTextEditor makes a new one under the new root.
        mTextEditor = nullptr;
        delete mRootPane;
        mRootPane = inRootPane;
    }
}

void CGUIPage::SetScrollTargets(GUI_KeyHandler* inHorizontal, GUI_KeyHandler* inVertical)
{
    // The targets are kept as plain pointers and not deleted here, so they must outlive their use;
    // null means that the direction does not scroll.
    mHorizontalScrollTarget = inHorizontal;
    mVerticalScrollTarget = inVertical;
}

void CGUIPage::AttachOffscreenDC()
{
    if (!sOffscreen)
    {
        Plt_WindowSystem* system = Plt_WindowSystem::Get();
        // Without a window system the fixed display size is used, so the image can still be made.
        const Plt_Rect screen = system ? system->Display().FrameBuffer().Bounds()
                                       : Plt_Rect{0, 0, Plt_Display::kWidth, Plt_Display::kHeight};
        sOffscreen = std::make_unique<OffscreenImage>();
        sOffscreen->bitmap = Plt_DC::CreateCompatibleBitmap(screen.Width(), screen.Height());
        sOffscreen->dc.SelectBitmap(&sOffscreen->bitmap);
    }
    mDrawingDC = &sOffscreen->dc;
}

int32_t CGUIPage::OnCreate(const Plt_CreateStruct*)
{
    return 0;
}

// ---- Painting

void CGUIPage::OnPaint()
{
    // The background is fetched at the first paint that needs it, and again at each later one
    // while the lookup yields nothing.
    if (mBackgroundBitmapID != 0 && !mBackgroundBitmap)
    {
        mBackgroundBitmap = gBitmapMap.GetBitmap(mBackgroundBitmapID);
    }
    Plt_PaintDC paint(*this);
    const Plt_Rect area = paint.PaintRect();
    if (area.IsEmpty() || !mDrawingDC)
    {
        return;
    }
    // Set before the scope opens, because the scope's destructor copies through it. The inner
    // block makes that destructor run before the pointer is cleared and the paint context ends.
    mPaintDC = &paint.DC();
    {
        OffscreenCopy scope(this, area, true, &paint.PaintRegion());
        if (mBackgroundBitmap)
        {
            // Only the damaged part is drawn; passing the area's corner as the source offset keeps
            // the picture aligned with the window.
            mBackgroundBitmap->Draw(mDrawingDC, area.left, area.top, area.Width(), area.Height(),
                                    area.left, area.top, nullptr, false, 255);
        }
        if (mRootPane)
        {
            mRootPane->Draw(area, false);
        }
        // Drawn after the panes so that it lies on top of them, but still inside the scope so that
        // it reaches the window in the same copy.
        if (mShowsPreviewOverlay && sPreviewOverlayFlag && sPreviewOverlay &&
            GUI_Shell::Get().IsInPreviewMode())
        {
            const Plt_Rect overlay = PreviewOverlayRect();
            const Plt_Rect part = overlay.Intersect(area);
            if (!part.IsEmpty())
            {
                // The panes may have left their own origin and clipping behind, so both are set
                // back to the paint's before drawing over them.
                mDrawingDC->SetViewportOrg(0, 0);
                mDrawingDC->SelectClipRgn(&mClipRegion);
                // The source offset is the visible part's distance from the overlay's corner: an
                // overlay at 200 in an area starting at 250 is drawn from its column 50.
                sPreviewOverlay->Draw(mDrawingDC, part.left, part.top, part.Width(), part.Height(),
                                      part.left - overlay.left, part.top - overlay.top, nullptr,
                                      false, 255);
            }
        }
    }
    mPaintDC = nullptr;
}

bool CGUIPage::IsOverlaid(const Plt_Rect& inRect) const
{
    // These conditions must stay the same as those in OnPaint, or the answer would differ from
    // what is on the screen.
    return mShowsPreviewOverlay && sPreviewOverlayFlag && sPreviewOverlay &&
           GUI_Shell::Get().IsInPreviewMode() && !PreviewOverlayRect().Intersect(inRect).IsEmpty();
}

Plt_Rect CGUIPage::PreviewOverlayRect() const
{
    // The size is known only once the picture is loaded. Until then the rectangle is empty and
    // meets no area, so nothing is drawn or reported as covered.
    if (!sPreviewOverlay || !sPreviewOverlay->Load())
    {
        return {};
    }
    const Plt_Rect client = GetClientRect();
    const int32_t width = sPreviewOverlay->GetWidth();
    const int32_t height = sPreviewOverlay->GetHeight();
    const int32_t left = (client.Width() - width) / 2;
    // In a client area of 1024 x 768 an overlay of 400 x 100 gets left 312 and top 384 + 283 - 50
    // = 617.
    const int32_t top = client.Height() / 2 + cPreviewOverlayOffset - height / 2;
    return {left, top, left + width, top + height};
}

void CGUIPage::UpdatePreviewOverlay(bool inFlag)
{
    sPreviewOverlayFlag = inFlag;
    const bool previewing = GUI_Shell::Get().IsInPreviewMode();
    // mOverlayShown remembers the state of the last call, so the first call after the preview ends
    // still invalidates the rectangle and the overlay is wiped away.
    if (mShowsPreviewOverlay && (previewing || mOverlayShown) && Exists())
    {
        const Plt_Rect overlay = PreviewOverlayRect();
        InvalidateRect(&overlay);
    }
    mOverlayShown = previewing;
}

void CGUIPage::RefreshPanes()
{
    if (mRootPane)
    {
        mRootPane->NotifyPageShown();
    }
}

void CGUIPage::DeactivatePanes()
{
    if (mRootPane)
    {
        mRootPane->NotifyPageHidden();
        GUI_Pane::ShowMouseCursor();
    }
}

// ---- Pane timers

uint32_t CGUIPage::SetPaneTimer(GUI_Pane* inPane, uint32_t inElapse)
{
    if (!inPane)
    {
        Cmn_Assert::FailedVerify("inPaneP != 0", __FILE__, __LINE__);
        return 0;
    }
    // The walk goes downwards over the whole list, so a pane already listed is found wherever it
    // is and free ends as the lowest empty slot: with {A, null, B, null} a new pane gets slot 1
    // and timer ID 2.
    size_t free = sTimerPaneList.size();
    for (size_t i = sTimerPaneList.size(); i-- > 0;)
    {
        if (sTimerPaneList[i] == inPane)
        {
            // A pane has one timer. A second request gets the running one's ID and its inElapse is
            // not applied; RestartPaneTimer changes the period.
            return static_cast<uint32_t>(i + 1);
        }
        if (!sTimerPaneList[i])
        {
            free = i;
        }
    }
    if (free == sTimerPaneList.size())
    {
        sTimerPaneList.push_back(inPane);
    }
    else
    {
        sTimerPaneList[free] = inPane;
    }
    const uint32_t timerID = static_cast<uint32_t>(free + 1);
    if (SetTimer(timerID, inElapse) != timerID)
    {
        Cmn_Assert::FailedVerify("this->SetTimer(timerID, inElapse, NULL) == timerID", __FILE__,
                                 __LINE__);
    }
    return timerID;
}

namespace
{
bool IsTimerIDInRange(uint32_t inTimerID, size_t inListSize)
{
    // IDs start at 1, so 0 is never a timer and the slot is always the ID less one.
    if (inTimerID > 0 && inTimerID <= inListSize)
    {
        return true;
    }
    return Cmn_Assert::FailedVerify("inTimerID > 0 && inTimerID <= CGUIPage::sTimerPaneList.size()",
                                    __FILE__, __LINE__);
}
} // namespace

bool CGUIPage::RestartPaneTimer(GUI_Pane*, uint32_t inTimerID, uint32_t inElapse)
{
    if (!IsTimerIDInRange(inTimerID, sTimerPaneList.size()))
    {
        return false;
    }
    // The timer is stopped and set again under the same ID, so the new period starts now and the
    // slot keeps its pane.
    KillTimer(inTimerID);
    if (SetTimer(inTimerID, inElapse) != inTimerID)
    {
        Cmn_Assert::FailedVerify("this->SetTimer(inTimerID, inElapse, NULL) == inTimerID", __FILE__,
                                 __LINE__);
    }
    return true;
}

bool CGUIPage::KillPaneTimer(GUI_Pane*, uint32_t inTimerID)
{
    if (!IsTimerIDInRange(inTimerID, sTimerPaneList.size()))
    {
        return false;
    }
    KillTimer(inTimerID);
    sTimerPaneList[inTimerID - 1] = nullptr;
    // A slot freed in the middle stays as null, since removing it would shift the IDs of the
    // timers behind it. Only empty slots at the end are cut: killing ID 3 of {A, null, B} leaves
    // {A}.
    if (inTimerID == sTimerPaneList.size())
    {
        while (!sTimerPaneList.empty() && !sTimerPaneList.back())
        {
            sTimerPaneList.pop_back();
        }
    }
    return true;
}

void CGUIPage::ForgetPaneTimer(GUI_Pane* inPane)
{
    for (size_t i = sTimerPaneList.size(); i-- > 0;)
    {
        if (sTimerPaneList[i] != inPane)
        {
            continue;
        }
        // The timer has to be stopped at the page that owns the pane, as the list spans all pages.
        // Without an owner there is no window to ask, and only the slot is cleared.
        if (CGUIPage* owner = inPane->GetOwner())
        {
            owner->KillPaneTimer(inPane, static_cast<uint32_t>(i + 1));
        }
        else
        {
            sTimerPaneList[i] = nullptr;
        }
    }
    while (!sTimerPaneList.empty() && !sTimerPaneList.back())
    {
        sTimerPaneList.pop_back();
    }
}

bool CGUIPage::OnTimerMessage(uint32_t inTimerID)
{
    if (!IsTimerIDInRange(inTimerID, sTimerPaneList.size()))
    {
        return false;
    }
    GUI_Pane* pane = sTimerPaneList[inTimerID - 1];
    // A timer message that arrives after its slot was freed is reported and dropped.
    if (!Cmn_VERIFY(pane))
        return false;
    // The pane may stop its own timer in this call, which can shorten the list, so the list is not
    // read again afterwards.
    pane->OnTimer(inTimerID);
    return true;
}

// ---- Mouse

void CGUIPage::ReleaseMouseCapture()
{
    // There are two captures, the pane's within the toolkit and the window's; both are given up
    // here.
    GUI_Pane::SetMouseCapture(nullptr, false);
    Plt_Window::ReleaseCapture();
}

intptr_t CGUIPage::OnMouseButton(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam)
{
    // Captured before any check, so that the release reaches this page even outside its window.
    // When the press is ignored below, OnButtonUp still lets the capture go.
    SetCapture();
    Plt_Window::SetFocus();
    const int32_t x = PointX(inLParam);
    const int32_t y = PointY(inLParam);
    if (!mRootPane || !mRootPane->ContainsWindowPoint(x, y) || !GUI_Shell::Get().HasConsole())
    {
        return 0;
    }
    const uint32_t flags = WithSurfaceModifiers(static_cast<uint32_t>(inWParam));
    switch (inMessage)
    {
    case kWM_LButtonDown:
        mRootPane->DispatchLButtonDown(flags, x, y, false);
        break;
    case kWM_RButtonDown:
        mRootPane->DispatchRButtonDown(flags, x, y, false);
        break;
    default:
        mRootPane->DispatchDoubleClick(flags, x, y);
        break;
    }
    return 0;
}

intptr_t CGUIPage::OnButtonUp(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam)
{
    // A release counts only while this page holds the window capture, that is, when the press was
    // made on it too.
    if (Plt_Window::GetCapture() != this)
    {
        return 0;
    }
    if (mRootPane)
    {
        const uint32_t flags = static_cast<uint32_t>(inWParam);
        if (inMessage == kWM_LButtonUp)
        {
            mRootPane->DispatchLButtonUp(flags, PointX(inLParam), PointY(inLParam));
        }
        else
        {
            mRootPane->DispatchRButtonUp(flags, PointX(inLParam), PointY(inLParam));
        }
    }
    // Asked after the dispatch, because the release may have ended the pane's capture; while a
    // pane keeps it, the window must keep its own.
    if (!GUI_Pane::GetMouseCapture())
    {
        Plt_Window::ReleaseCapture();
    }
    return 0;
}

bool CGUIPage::OnMouseWheel(uintptr_t inWParam)
{
    const GUI_Shell& shell = GUI_Shell::Get();
    if (!shell.HasConsole() || shell.IsConsoleLocked())
    {
        return false;
    }
    const int32_t delta = Plt_HighWord(inWParam);
    // A delta of 0 has to leave here: the rounding below would turn it into one notch.
    if (delta == 0)
    {
        return false;
    }
    const uint32_t flags = static_cast<uint32_t>(inWParam) & 0xFFFF;
    // Rounds up to whole notches, so a small turn still scrolls: with a kWheelDelta of 120, deltas
    // of 1 and 120 give 1 notch, 121 and 240 give 2.
    const int32_t notches = (std::abs(delta) - 1) / kWheelDelta + 1;
    // Alt turns the wheel to horizontal scrolling by leaving out the vertical bit; a negative
    // delta scrolls forward.
    const int32_t code = (GUI_Utilities::IsAltKeyDownNow() ? 0 : cGUI_ScrollVertical) |
                         (delta < 0 ? cGUI_ScrollForward : 0);
    const bool shift = (flags & kMK_Shift) != 0 || shell.IsSurfaceShiftDown();
    const bool control = (flags & kMK_Control) != 0 || shell.IsSurfaceControlDown();
    bool handled = false;
    for (int32_t i = 0; i < notches; ++i)
    {
        // The dispatch stands before the "or" so that it runs for every notch, also after an
        // earlier one was handled.
        handled = GUI_KeyHandler::DispatchWheel(code, shift, control) || handled;
    }
    return handled;
}

bool CGUIPage::OnWheel(int32_t inScrollCode, bool inShift, bool inControl)
{
    if (GUI_Shell::Get().IsConsoleLocked())
    {
        return false;
    }
    // Any code without the vertical bit goes to the horizontal target; a direction without a
    // target answers unhandled.
    GUI_KeyHandler* target =
        (inScrollCode & cGUI_ScrollVertical) ? mVerticalScrollTarget : mHorizontalScrollTarget;
    return target && target->OnWheel(inScrollCode, inShift, inControl);
}

// ---- Showing

void CGUIPage::OnShowWindow(bool inShown)
{
    mShown = inShown;
    if (inShown)
    {
        // The page takes the key focus before its panes hear that they are shown, so a pane that
        // claims the focus on that notice is not overridden.
        GUI_KeyHandler::SetFocus(this);
        RefreshPanes();
    }
    else
    {
        // The panes are told first, while the page is still among the key handlers.
        DeactivatePanes();
        if (WantsKeyFocus())
        {
            GUI_KeyHandler::Remove(this);
        }
    }
}

// ---- Small services of the page

void CGUIPage::SelectStrip(DM_StripType inStrip)
{
    if (!inStrip.IsNone())
    {
        GUI_Shell::Get().SelectStrip(inStrip.mValue);
    }
}

void CGUIPage::CloseFilingWindow(bool inApply)
{
    GUI_Shell::Get().CloseFilingWindow(inApply);
}

int32_t CGUIPage::RegisterEditPane(GUI_TabStop* inPane)
{
    mTabStopList.push_back(inPane);
    // The index is the field's place in the tab order and is what EditNextPane and
    // EditPreviousPane expect back.
    return static_cast<int32_t>(mTabStopList.size()) - 1;
}

void CGUIPage::UnregisterEditPane(GUI_TabStop* inPane)
{
    // The entry is emptied and not erased, because erasing would shift the indexes already given
    // to the fields behind it.
    std::replace(mTabStopList.begin(), mTabStopList.end(), inPane,
                 static_cast<GUI_TabStop*>(nullptr));
}

GUI_TextEditHost* CGUIPage::GetTextEditor()
{
    // Made on first use and placed under the root pane, whose tree it goes with. Without a root
    // the failure is reported and the answer is null.
    if (mTextEditor == nullptr && Cmn_VERIFY(mRootPane))
        mTextEditor = new GUI_TextEditHost(this, mRootPane, {0, 0}, {20, 20});
    return mTextEditor;
}

void CGUIPage::EditNextPane(int32_t inIndex)
{
    EditAdjacentPane(inIndex, 1);
}

void CGUIPage::EditPreviousPane(int32_t inIndex)
{
    EditAdjacentPane(inIndex, -1);
}

void CGUIPage::EditAdjacentPane(int32_t inIndex, int32_t inStep)
{
    const int32_t count = static_cast<int32_t>(mTabStopList.size());
    if (count == 0 || inIndex < 0 || inIndex >= count)
    {
        return;
    }
    // Adding count keeps the remainder from going negative: of 4 fields, stepping back from 0
    // gives 3. The walk ends on returning to the start, so the starting field is not reopened and
    // a list of one does nothing.
    for (int32_t i = (inIndex + inStep + count) % count; i != inIndex;
         i = (i + inStep + count) % count)
    {
        GUI_TabStop* entry = mTabStopList[i];
        // An empty entry is a field that has been unregistered.
        if (entry == nullptr)
            continue;
        // Only a field that is both hidden and selected is passed over.
        if (entry->GetTabStopPane().IsVisible(true) || !entry->IsSelected())
        {
            entry->BeginEditOnPage();
            return;
        }
    }
}

// ---- Messages

intptr_t CGUIPage::WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam)
{
    // Key messages carry the repeat count in the low and the key flags in the high 16 bits:
    // 0x001E0001 is one repeat with flags 0x1E.
    const uint32_t repeat = static_cast<uint32_t>(inLParam) & 0xFFFF;
    const uint32_t keyFlags = (static_cast<uint32_t>(inLParam) >> 16) & 0xFFFF;
    const uint32_t key = static_cast<uint32_t>(inWParam);
    switch (inMessage)
    {
    case kWM_Create:
    {
        // The base class goes first; its -1 refuses the window, and OnCreate is then not run.
        if (Plt_Window::WindowProc(inMessage, inWParam, inLParam) == -1)
        {
            return -1;
        }
        return OnCreate(reinterpret_cast<const Plt_CreateStruct*>(inLParam));
    }
    case kWM_Paint:
        OnPaint();
        return 0;
    case kWM_LButtonDown:
    case kWM_RButtonDown:
    case kWM_LButtonDblClk:
        return OnMouseButton(inMessage, inWParam, inLParam);
    case kWM_LButtonUp:
    case kWM_RButtonUp:
        return OnButtonUp(inMessage, inWParam, inLParam);
    case kWM_MouseMove:
        if (mRootPane)
        {
            mRootPane->DispatchMouseMove(static_cast<uint32_t>(inWParam), PointX(inLParam),
                                         PointY(inLParam));
        }
        return 0;
    case kWM_MouseWheel:
        return OnMouseWheel(inWParam) ? 1 : 0;
    case kWM_Timer:
        OnTimerMessage(key);
        return 0;
    case kWM_KeyDown:
        if (OnKeyDownMessage(key, repeat, keyFlags))
        {
            return 0;
        }
        break;
    case kWM_KeyUp:
        // Without a console a key release is swallowed here and does not reach the default
        // handling.
        if (!GUI_Shell::Get().HasConsole() || GUI_KeyHandler::DispatchKeyUp(key, repeat, keyFlags))
        {
            return 0;
        }
        break;
    case kWM_Char:
        if (OnCharMessage(key, repeat, keyFlags))
        {
            return 0;
        }
        break;
    case kWM_SysKeyDown:
        // System keys never reach the default handling: Alt+F4 must not close a page.
        OnSysKeyDownMessage(key, repeat, keyFlags);
        return 0;
    case kWM_SysKeyUp:
        if (GUI_Shell::Get().HasConsole())
        {
            GUI_KeyHandler::DispatchSysKeyUp(key, repeat, keyFlags);
        }
        return 0;
    case kWM_ShowWindow:
        OnShowWindow(inWParam != 0);
        // Leaving the switch lets the base class see the show message as well.
        break;
    case kWM_Command:
        if (mRootPane)
        {
            mRootPane->CancelMouseCapture(static_cast<int32_t>(inWParam & 0xFFFF));
        }
        return 0;
    case kWM_App:
        // The sender puts the opening pane in the first parameter and the answer text in the
        // second, so kWM_App must not be sent to a page for anything else.
        GUI_Pane::HandlePopupAnswer(reinterpret_cast<GUI_Pane*>(inWParam),
                                    reinterpret_cast<Cmn_String*>(inLParam));
        return 0;
    case kWM_ActivateApp:
    {
        const intptr_t answer = Plt_Window::WindowProc(inMessage, inWParam, inLParam);
        // When the application loses activation, the button's release may go elsewhere, so both
        // captures are dropped and no pane is left waiting for it.
        if (inWParam == 0)
        {
            ReleaseMouseCapture();
        }
        return answer;
    }
    default:
        break;
    }
    return Plt_Window::WindowProc(inMessage, inWParam, inLParam);
}
