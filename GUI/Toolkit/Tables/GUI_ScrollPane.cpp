#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"

#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "LSCmn/Cmn_Assert.h"

#include <algorithm>

GUI_ScrollPane::GUI_ScrollPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                               Plt_Size inSize)
    : GUI_Pane(inOwner, inParent, inPosition, inSize)
{
    SetClipSubPanes(true);
}

GUI_ScrollPane::~GUI_ScrollPane()
{
    for (GUI_ScrollBar* bar : {mVBar, mHBar})
    {
        if (bar)
        {
            bar->RemoveLinkedPane(this);
        }
    }
}

void GUI_ScrollPane::SetScrollBar(bool inVertical, GUI_ScrollBar* inBar)
{
    (inVertical ? mVBar : mHBar) = inBar;
}

int32_t GUI_ScrollPane::GetUnit(bool inVertical)
{
    return std::max(1, inVertical ? GetVerticalUnit() : GetHorizontalUnit());
}

int32_t GUI_ScrollPane::GetHorizontalUnit()
{
    GUI_Pane* content = GetContent();
    return Cmn_VERIFY(content) ? content->GetHorizontalScrollUnit() : 1;
}

int32_t GUI_ScrollPane::GetVerticalUnit()
{
    GUI_Pane* content = GetContent();
    return Cmn_VERIFY(content) ? content->GetVerticalScrollUnit() : 1;
}

int32_t GUI_ScrollPane::GetContentWidth()
{
    GUI_Pane* content = GetContent();
    return Cmn_VERIFY(content) ? content->GetWidth() : 0;
}

int32_t GUI_ScrollPane::GetContentHeight()
{
    GUI_Pane* content = GetContent();
    return Cmn_VERIFY(content) ? content->GetHeight() : 0;
}

// ---- Scrolling

void GUI_ScrollPane::ScrollBySteps(int32_t inStepsX, int32_t inStepsY)
{
    ScrollByPixels(inStepsX * GetUnit(false), inStepsY * GetUnit(true));
}

void GUI_ScrollPane::ScrollByPixels(int32_t inDX, int32_t inDY)
{
    GUI_Pane* content = GetContent();
    if (!content)
    {
        return;
    }
    content->MoveBy(inDX, inDY);
    ShowContentMoved(inDX, inDY);
}

Plt_Point GUI_ScrollPane::GetScrollOffset()
{
    GUI_Pane* content = GetContent();
    if (!Cmn_VERIFY(content))
    {
        return {};
    }
    return {mWindowRect.left - content->GetWindowRect().left,
            mWindowRect.top - content->GetWindowRect().top};
}

Plt_Point GUI_ScrollPane::GetScrollOffsetSteps()
{
    const Plt_Point offset = GetScrollOffset();
    return {offset.x / GetUnit(false), offset.y / GetUnit(true)};
}

void GUI_ScrollPane::ScrollToSteps(int32_t inStepsX, int32_t inStepsY)
{
    ScrollToPixels(inStepsX * GetUnit(false), inStepsY * GetUnit(true));
}

void GUI_ScrollPane::ScrollToPixels(int32_t inX, int32_t inY)
{
    GUI_Pane* content = GetContent();
    if (!Cmn_VERIFY(content))
    {
        return;
    }
    const Plt_Point before = content->GetOrigin();
    if (content->MoveTo(mWindowRect.left - inX, mWindowRect.top - inY))
    {
        ShowContentMoved(content->GetOrigin().x - before.x, content->GetOrigin().y - before.y);
    }
    SyncScrollBars();
}

void GUI_ScrollPane::SyncScrollBars()
{
    const Plt_Point offset = GetScrollOffset();
    if (mHBar)
    {
        mHBar->SetValueFrom(static_cast<int32_t>(double(offset.x) / GetUnit(false) + 0.5), this);
    }
    if (mVBar)
    {
        mVBar->SetValueFrom(static_cast<int32_t>(double(offset.y) / GetUnit(true) + 0.5), this);
    }
}

void GUI_ScrollPane::BringIntoView(const Plt_Rect& inRect)
{
    const auto shift = [](int32_t inStart, int32_t inEnd, int32_t inRectStart, int32_t inRectEnd)
    {
        // A rectangle longer than the pane is aligned at its start.
        if (inRectStart < inStart || inRectEnd - inRectStart > inEnd - inStart)
        {
            return inStart - inRectStart;
        }
        return inRectEnd > inEnd ? inEnd - inRectEnd : 0;
    };
    ScrollByPixels(shift(mWindowRect.left, mWindowRect.right, inRect.left, inRect.right),
                   shift(mWindowRect.top, mWindowRect.bottom, inRect.top, inRect.bottom));
    SyncScrollBars();
}

// What stays in view is moved on the screen, as a window system scrolls, and only what comes into
// view is drawn; the content is still asked for every row it draws.
void GUI_ScrollPane::ShowContentMoved(int32_t inDX, int32_t inDY)
{
    const Plt_Rect clip = GetClipRect();
    if (ShowsOnlyContent(clip, inDX, inDY))
    {
        mOwner->ScrollWindow(inDX, inDY, clip);
    }
    else
    {
        Invalidate(false, true);
    }
}

// Moving pixels is exact only when every pixel the pane shows, before and after, is the content's
// own: no backdrop showing through, nothing drawn over it, no paint half done.
bool GUI_ScrollPane::ShowsOnlyContent(const Plt_Rect& inClip, int32_t inDX, int32_t inDY)
{
    GUI_Pane* content = GetContent();
    const auto covers = [&inClip](const Plt_Rect& inRect)
    {
        return inRect.Intersect(inClip) == inClip;
    };
    if (inClip.IsEmpty() || !mOwner || !mOwner->Exists() || mOwner->GetOffscreenCopy() ||
        !IsVisible(true) || !content || !content->IsVisible(false) || !content->IsOpaque() ||
        !covers(content->GetWindowRect()) ||
        !covers(content->GetWindowRect().Offset(-inDX, -inDY)) || mOwner->IsOverlaid(inClip))
    {
        return false;
    }
    const auto drawnOver = [&inClip](GUI_Pane* inPane)
    {
        return inPane->IsVisible(false) && !inPane->GetWindowRect().Intersect(inClip).IsEmpty();
    };
    // Panes drawn later: the pane's other sub-panes, and the later siblings of it and of its
    // ancestors.
    if (std::any_of(mSubPaneList.begin() + 1, mSubPaneList.end(), drawnOver))
    {
        return false;
    }
    for (GUI_Pane* pane = this; pane->GetParent(); pane = pane->GetParent())
    {
        const std::vector<GUI_Pane*>& siblings = pane->GetParent()->GetSubPanes();
        const auto after = std::find(siblings.begin(), siblings.end(), pane) + 1;
        if (std::any_of(after, siblings.end(), drawnOver))
        {
            return false;
        }
    }
    return true;
}

// ---- Sizes

void GUI_ScrollPane::SetHeight(int32_t inHeight)
{
    GUI_Pane::SetHeight(inHeight);
    FollowPaneSize(true);
}

void GUI_ScrollPane::SetWidth(int32_t inWidth)
{
    GUI_Pane::SetWidth(inWidth);
    FollowPaneSize(false);
}

// Only the page follows the pane's size; the range and the content's place are the content's,
// and follow its next resize (an owner that locks the range keeps its content where it put it).
void GUI_ScrollPane::FollowPaneSize(bool inVertical)
{
    GUI_ScrollBar* bar = GetScrollBar(inVertical);
    if (!bar || !GetContent())
    {
        return;
    }
    if (!bar->IsRangeLocked())
    {
        bar->SetPage((inVertical ? mHeight : mWidth) / GetUnit(inVertical));
        bar->UpdateThumb();
        bar->InvalidatePart(eGUI_ScrollPart_Track);
    }
    SyncScrollBars();
    // What the new size shows is drawn, and the content takes its new clip rectangle then.
    Invalidate(false, true);
}

void GUI_ScrollPane::OnSubPaneResized(GUI_Pane* inSubPane)
{
    if (inSubPane == GetContent())
    {
        UpdateScrollBars();
    }
}

void GUI_ScrollPane::UpdateScrollBars()
{
    GUI_Pane* content = GetContent();
    if (!Cmn_VERIFY(content))
    {
        return;
    }
    Plt_Point topLeft = content->GetOrigin();
    for (bool vertical : {true, false})
    {
        GUI_ScrollBar* bar = GetScrollBar(vertical);
        if (!bar)
        {
            continue;
        }
        const int32_t unit = GetUnit(vertical);
        const int32_t total = (vertical ? content->GetHeight() : content->GetWidth()) / unit;
        const int32_t page = (vertical ? mHeight : mWidth) / unit;
        const int32_t maximum = std::max(bar->GetMinimum(), total - page + bar->GetMinimum());
        if (!bar->IsRangeLocked())
        {
            bar->SetMaximum(maximum);
            bar->SetPage(page);
            bar->UpdateThumb();
            bar->InvalidatePart(eGUI_ScrollPart_Track);
        }
        const int32_t position = std::min(bar->GetValue(), maximum);
        (vertical ? topLeft.y : topLeft.x) =
            (vertical ? mWindowRect.top : mWindowRect.left) - position * unit;
    }
    content->MoveTo(topLeft.x, topLeft.y);
    Invalidate(false, true);
    SyncScrollBars();
}
