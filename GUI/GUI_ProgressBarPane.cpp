/*
 * Draws a one-pixel frame and fills its inside from the left in proportion to a stored fraction.
 */
#include "GUI/GUI_ProgressBarPane.h"

#include "Platform/GUI/Plt_DC.h"

GUI_ProgressBarPane::GUI_ProgressBarPane(CGUIPage* inOwner, GUI_Pane* inParent,
                                         Plt_Point inPosition, Plt_Size inSize)
    : GUI_Pane(inOwner, inParent, inPosition, inSize)
{
}

void GUI_ProgressBarPane::SetFraction(float inFraction, bool inRedraw)
{
    mFraction = inFraction;
    if (inRedraw)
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
    // Adding 0.5 before the cast rounds to the nearest pixel: a pane 102 wide has 100 inside, so
    // 0.5 gives right = 51, a fill of 50 pixels.
    area.right = static_cast<int32_t>(inside * static_cast<double>(mFraction) + 0.5 + area.left);
    dc->FillSolidRect(area, cColour);
}
