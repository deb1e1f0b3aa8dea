// The base of every visible element of the GUI: each widget, each panel of a page and each page's
// root is a pane. Panes form a tree per page window (CGUIPage): one owner window, one parent (none
// for the root) and an ordered list of sub-panes, which the pane owns. Sub-panes are drawn in list
// order (later ones over earlier ones) and hit-tested in reverse order.
//
// Coordinates: window coordinates are the page window's client area (every pane keeps its
// rectangle in them); pane coordinates have their origin at the pane's top-left, and every mouse
// operation and drawing call receives them. Constructor positions are relative to the parent.
//
// Panes never draw to the screen: a redraw is an invalidation, and the page draws its tree into
// its off-screen image. One mouse capture, one hover chain and one pane that waits for a popup
// answer exist per process. Main thread only.
#pragma once

#include "GUI/Toolkit/Page/GUI_KeyHandler.h"
#include "Platform/GUI/Plt_GfxTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class CGUIPage;
class Cmn_String;
class GUI_HelpDisplay;
class GUI_HelpText;
class GUI_PopupMenu;
class Plt_DC;

class GUI_Pane : public GUI_KeyHandler
{
public:
    // Links itself into the parent's sub-pane list; inPosition is relative to the parent.
    GUI_Pane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize);
    // Leaves the parent, deletes the sub-panes, and leaves no stale capture, hover or popup
    // pointer and no key-handler stack entry behind.
    ~GUI_Pane() override;

    // Tree.
    virtual void AddSubPane(GUI_Pane* inSubPane);
    void RemoveSubPane(GUI_Pane* inSubPane);
    // Last in the parent's list: drawn last, hit first.
    void BringToFront();
    GUI_Pane* GetParent() const { return mParent; }
    CGUIPage* GetOwner() const { return mOwner; }
    const std::vector<GUI_Pane*>& GetSubPanes() const { return mSubPaneList; }

    // Drawing: the part of the rectangle (window coordinates) inside the pane's clip rectangle.
    // With inNow outside the window's paint, what is drawn reaches the screen at once.
    virtual void Draw(const Plt_Rect& inRect, bool inNow);
    virtual void DrawAll();

    // Mouse dispatch from the page (window coordinates); the press answers the pane that took it.
    virtual GUI_Pane* DispatchLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY,
                                          bool inResetCapture);
    virtual GUI_Pane* DispatchRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY,
                                          bool inResetCapture);
    virtual void DispatchLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY);
    virtual void DispatchRButtonUp(uint32_t inFlags, int32_t inX, int32_t inY);
    virtual void UpdateHoverChain(GUI_Pane* inNewHovered);
    virtual GUI_Pane* FindPaneAt(uint32_t inFlags, int32_t inX, int32_t inY);
    GUI_Pane* DispatchDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY);
    void DispatchMouseMove(uint32_t inFlags, int32_t inX, int32_t inY);

    // What a pane does (pane coordinates).
    virtual void OnDraw() {}
    virtual bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) { return false; }
    virtual bool OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) { return false; }
    // Opens the menu at a press (pane coordinates) and then ends the press, whose release the
    // modal menu took, so that no capture outlives the menu. The press is handled: true.
    bool ShowMenuAtPress(GUI_PopupMenu& inMenu, uint32_t inFlags, int32_t inX, int32_t inY);
    virtual void OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) {}
    virtual void OnRButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) {}
    // Passes the double click to the parent; false at the root.
    virtual bool OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY);
    virtual void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) {}
    virtual void OnMouseEnter() {}
    // The mouse came back from a sub-pane; calls OnMouseEnter.
    virtual void OnMouseEnterSelf();
    virtual void OnMouseLeave() {}
    virtual void OnTimer(uint32_t inTimerID) {}
    virtual void OnCaptureCancelled(int32_t inValue) {}
    virtual bool OnBeginDrag(Plt_Point inStart, Plt_Point inCurrent) { return false; }
    virtual void OnPageShown() {}
    // Leaves the key-handler stack when the pane wants key focus.
    virtual void OnPageHidden();
    // Only when visible with its ancestors: redraws the clip rectangle now, or invalidates it.
    virtual void Refresh(bool inNow);
    // Asks the ancestors to scroll the rectangle (window coordinates) into view.
    virtual void RequestBringIntoView(const Plt_Rect& inRect);
    virtual void MoveBy(int32_t inDX, int32_t inDY);
    virtual bool IsVisible(bool inWithAncestors) const;
    // False when the flag is unchanged; with inInvalidate the clip rectangle is invalidated.
    virtual bool SetVisible(bool inVisible, bool inInvalidate);
    virtual void PropagateVisibility(GUI_Pane* inChanged, bool inVisible);
    virtual void OnAncestorVisibilityChanged(GUI_Pane* inChanged, bool inVisible) {}
    virtual void OnSubPaneResized(GUI_Pane* inSubPane) {}
    virtual void SetHeight(int32_t inHeight);
    virtual void SetWidth(int32_t inWidth);
    virtual void CapturedLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY);
    virtual void CapturedRButtonUp(uint32_t inFlags, int32_t inX, int32_t inY);
    virtual void CapturedMouseMove(uint32_t inFlags, int32_t inX, int32_t inY);
    virtual void CancelCapture(int32_t inValue);
    virtual void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) {}
    virtual void OnPopupNumber(int32_t inFirst, int32_t inSecond) {}
    virtual void OnClipRectChanged() {}
    // Whether the pane draws every pixel of its rectangle, so that nothing under it shows: a
    // scroll pane may then move its pixels on the screen instead of drawing them again.
    virtual bool IsOpaque() { return false; }

    // Geometry.
    Plt_Point GetOrigin() const { return {mWindowRect.left, mWindowRect.top}; }
    Plt_Point GetPosition() const;
    Plt_Point GetTopRight() const;
    Plt_Point GetBottomLeft() const;
    Plt_Point GetBottomRight() const;
    Plt_Rect GetFrame() const;
    const Plt_Rect& GetWindowRect() const { return mWindowRect; }
    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    Plt_Point LocalToScreen(Plt_Point inPanePoint) const;
    Plt_Point ScreenToWindow(Plt_Point inScreenPoint) const;
    Plt_Rect WindowToLocalRect(const Plt_Rect& inWindowRect) const;
    bool ContainsWindowPoint(int32_t inX, int32_t inY) const;
    bool ContainsLocalPoint(int32_t inX, int32_t inY) const;
    bool IsPointVisible(int32_t inX, int32_t inY) const;
    // The window rectangle cut to every ancestor's clip rectangle (window coordinates).
    const Plt_Rect& GetClipRect();
    // The owner window's drawing context (its off-screen image).
    Plt_DC* GetDC() const;

    // Moving and sizing.
    bool MoveTo(int32_t inX, int32_t inY);
    void SetPosition(Plt_Point inPosition, bool inInvalidate);
    void SetX(int32_t inX, bool inInvalidate);
    void SetY(int32_t inY, bool inInvalidate);
    void SetSize(int32_t inWidth, int32_t inHeight);
    // The larger of the old and new areas is redrawn when asked.
    void ResizeWidth(int32_t inWidth, bool inRedraw);
    void ResizeHeight(int32_t inHeight, bool inRedraw);
    void ResetClipCache();
    // Whether the clip rectangle is known (OnClipRectChanged is told both when it becomes known
    // and when it is dropped).
    bool IsClipRectValid() const { return mClipCacheValid; }

    // Redrawing (window coordinates); no erasing ever.
    void InvalidateArea(const Plt_Rect& inRect, bool inNow, bool inOnlyIfVisible);
    void Invalidate(bool inNow, bool inOnlyIfVisible);

    // Drawing outside OnDraw.
    void ClipToPane();
    void RestorePageClip();
    void ClipToUpdateRect();
    const Plt_Rect& GetUpdateRect() const { return mUpdateRect; }

    // Clipping of the pane's drawing and its sub-panes' to its rectangle (scroll containers).
    void SetClipSubPanes(bool inClip) { mClipSubPanes = inClip; }
    bool GetClipSubPanes() const { return mClipSubPanes; }
    int32_t GetHorizontalScrollUnit() const { return mHorizontalScrollUnit; }
    int32_t GetVerticalScrollUnit() const { return mVerticalScrollUnit; }
    void SetScrollUnits(int32_t inHorizontal, int32_t inVertical);
    Plt_Point GetLastPressPoint() const { return mLastPress; }

    // Capture and input.
    static void SetMouseCapture(GUI_Pane* inPane, bool inPrimary);
    static GUI_Pane* GetMouseCapture() { return sMouseCapturePane; }
    static bool IsPrimaryCapture() { return sMouseCapturePrimary; }
    void CancelMouseCapture(int32_t inValue);
    bool BeginDrag(Plt_Point inStart, Plt_Point inCurrent);
    bool BubbleWheel(int32_t inScrollCode, bool inShift, bool inControl);
    static void HideMouseCursor();
    static void ShowMouseCursor();
    static GUI_Pane* GetHoveredPane() { return sHoveredPane; }

    // Help texts. The pane owns its help-text object.
    void SetHelpText(const Cmn_String& inText);
    void SetHelpTextObject(GUI_HelpText* inHelpText);
    GUI_HelpText* GetHelpTextObject() const { return mHelpText.get(); }
    static void SetHelpDisplay(GUI_HelpDisplay* inDisplay) { sHelpDisplay = inDisplay; }
    // Shows the innermost hovered help text, when the pane is on the hover chain up to it.
    static void UpdateHelpDisplay(GUI_Pane* inPane);
    static void RefreshHelpDisplay();

    void SetVisibilityPropagation(bool inPropagate) { mPropagateVisibility = inPropagate; }
    void PropagateVisibilityFromAncestors();

    // Popup answers: the pane waits for the answer of a popup menu; the answer arrives as a heap
    // text "first:second|answer", which HandlePopupAnswer takes over and frees.
    static void SetPopupPane(GUI_Pane* inPane);
    static GUI_Pane* GetPopupPane() { return sPopupPane; }
    static void HandlePopupAnswer(GUI_Pane* inPane, Cmn_String* inAnswer);
    // Closes the open popup menu (the popup-menu service installs it).
    static void SetPopupMenuCloser(void (*inCloser)()) { sPopupMenuCloser = inCloser; }

    // The page's walks.
    void NotifyPageShown();
    void NotifyPageHidden();

protected:
    // The frame relative to the parent, as the constructor takes it.
    void SetFrame(Plt_Point inPosition, Plt_Size inSize);

    Plt_Point mLastPress;
    CGUIPage* mOwner;
    GUI_Pane* mParent;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    Plt_Rect mWindowRect;
    Plt_Rect mUpdateRect;
    std::vector<GUI_Pane*> mSubPaneList;

private:
    GUI_Pane* DispatchPress(bool inLeft, uint32_t inFlags, int32_t inX, int32_t inY,
                            bool inResetCapture);
    void SetClipRectValid();
    void PageHiddenWalk();
    static void LeavePane(GUI_Pane* inPane, bool inTouchHelp);
    static void ShowHelpOf(GUI_Pane* inPane);
    static void ClosePopupOf(GUI_Pane* inPane);

    bool mClipCacheValid = false;
    Plt_Rect mClipRect;
    bool mVisible = true;
    bool mClipSubPanes = false;
    int32_t mHorizontalScrollUnit = 1;
    int32_t mVerticalScrollUnit = 1;
    std::unique_ptr<GUI_HelpText> mHelpText;
    bool mPropagateVisibility = false;

    static GUI_Pane* sMouseCapturePane;
    static bool sMouseCapturePrimary;
    static GUI_Pane* sHoveredPane;
    static std::vector<GUI_Pane*> sHoverChain; // innermost first
    static std::vector<GUI_Pane*> sScratchChain;
    static GUI_Pane* sPopupPane;
    static GUI_HelpDisplay* sHelpDisplay;
    static void (*sPopupMenuCloser)();
};
