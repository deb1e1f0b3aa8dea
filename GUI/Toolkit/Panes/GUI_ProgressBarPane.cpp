/*
 * Draws a frame and, inside it, either the filled fraction or a sweeping block. A non-zero timer
 * id is what marks the bar busy; ticks of that timer advance a step counter and invalidate, and
 * OnDraw works out the block's place from the counter.
 */
#include "GUI/Toolkit/Panes/GUI_ProgressBarPane.h"

#include "GUI/Toolkit/Page/GUIPage.h"
#include "Platform/GUI/Plt_DC.h"

#include <algorithm>

GUI_ProgressBarPane::GUI_ProgressBarPane(CGUIPage* inOwner, GUI_Pane* inParent,
                                         Plt_Point inPosition, Plt_Size inSize)
    : GUI_Pane(inOwner, inParent, inPosition, inSize)
{
}

GUI_ProgressBarPane::~GUI_ProgressBarPane()
{
    SetBusy(false);
}

void GUI_ProgressBarPane::SetFraction(float inFraction, bool inRedraw)
{
    mFraction = inFraction;
    if (inRedraw)
        Invalidate(false, true);
}

void GUI_ProgressBarPane::SetBusy(bool inBusy)
{
    // A second start would overwrite the running timer's id, which is needed to kill it.
    if (inBusy == IsBusy())
        return;
    if (inBusy)
    {
        mBusyStep = 0;
        mBusyTimer = mOwner->SetPaneTimer(this, cBusyInterval);
    }
    else
    {
        mOwner->KillPaneTimer(this, mBusyTimer);
        mBusyTimer = 0;
    }
    Invalidate(false, true);
}

void GUI_ProgressBarPane::OnTimer(uint32_t inTimerID)
{
    if (inTimerID != mBusyTimer)
        return;
    ++mBusyStep;
    Invalidate(false, true);
}

void GUI_ProgressBarPane::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    Plt_Rect area{0, 0, GetWidth(), GetHeight()};
    dc->FrameRect(area, Plt_Brush::Solid(cColour));
    area = {1, 1, GetWidth() - 1, GetHeight() - 1};
    const int32_t inside = area.Width();
    if (IsBusy())
    {
        // The block enters at the left and leaves at the right, then starts again.
        const int32_t span = inside + cBusyBlock;
        // The right edge advances 10 pixels a step. With 100 inside, the span is 120: step 5 fills
        // 31 to 51, step 11 is cut at 101, and step 12 wraps to an empty block.
        const int32_t right = area.left + (mBusyStep * cBusyBlock / 2) % span;
        area = {std::max(area.left, right - cBusyBlock), area.top, std::min(area.right, right),
                area.bottom};
    }
    else
    {
        // Adding 0.5 rounds to the nearest pixel.
        area.right =
            static_cast<int32_t>(inside * static_cast<double>(mFraction) + 0.5 + area.left);
    }
    dc->FillSolidRect(area, cColour);
}
