// A clipping window onto one larger content pane (its first sub-pane), which it moves under
// itself. Scroll bars attached to it show and change the position in steps of the content's
// scroll units; the content must be in place before the pane is resized, synchronised or asked
// for offsets.
#pragma once

#include "GUI/Toolkit/Panes/GUI_Pane.h"

class GUI_ScrollBar;

class GUI_ScrollPane : public GUI_Pane
{
public:
    GUI_ScrollPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize);
    // Leaves the bars that drive it.
    ~GUI_ScrollPane() override;

    // The request goes no further up: BringIntoView answers it.
    void RequestBringIntoView(const Plt_Rect& inRect) override { BringIntoView(inRect); }
    // Scrolls the window rectangle into view.
    void BringIntoView(const Plt_Rect& inRect);
    // The content changed size: the bars' ranges follow and the position stays within them.
    void OnSubPaneResized(GUI_Pane* inSubPane) override;
    void SetHeight(int32_t inHeight) override;
    void SetWidth(int32_t inWidth) override;

    virtual void ScrollBySteps(int32_t inStepsX, int32_t inStepsY);
    // Nothing without content.
    virtual void ScrollByPixels(int32_t inDX, int32_t inDY);
    // How far the content lies left of and above the pane, in pixels and in steps.
    virtual Plt_Point GetScrollOffset();
    virtual Plt_Point GetScrollOffsetSteps();
    virtual void ScrollToSteps(int32_t inStepsX, int32_t inStepsY);
    virtual void ScrollToPixels(int32_t inX, int32_t inY);
    virtual int32_t GetHorizontalUnit();
    virtual int32_t GetVerticalUnit();
    virtual int32_t GetContentWidth();
    virtual int32_t GetContentHeight();
    virtual void SyncScrollBars();

    GUI_Pane* GetContent() const { return mSubPaneList.empty() ? nullptr : mSubPaneList.front(); }
    // The unit on one axis, at least 1.
    int32_t GetUnit(bool inVertical);
    // The bars are not owned; either may be absent.
    void SetScrollBar(bool inVertical, GUI_ScrollBar* inBar);
    GUI_ScrollBar* GetScrollBar(bool inVertical) const { return inVertical ? mVBar : mHBar; }

private:
    void UpdateScrollBars();
    // The content moved: shown moved on the window's surface where it can be, else drawn anew.
    void ShowContentMoved(int32_t inDX, int32_t inDY);
    bool ShowsOnlyContent(const Plt_Rect& inClip, int32_t inDX, int32_t inDY);
    void FollowPaneSize(bool inVertical);

    GUI_ScrollBar* mVBar = nullptr;
    GUI_ScrollBar* mHBar = nullptr;
};
