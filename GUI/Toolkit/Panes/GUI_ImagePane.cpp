/*
 * Centres one cached bitmap in its pane and copies just the part that needs repainting, either
 * leaving out a key colour or through the bitmap's own Draw. A pane without a width is sized
 * before the base class hears that the page is shown, so later drawing centres on the final size.
 */
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"

#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "LSCmn/Cmn_Assert.h"
#include "Platform/GUI/Plt_DC.h"

GUI_ImagePane::GUI_ImagePane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                             Plt_Size inSize, int32_t inBitmapID, bool inTransparentColourMode,
                             Plt_Colour inKeyColour)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mBitmap(gBitmapMap.GetBitmap(inBitmapID)),
      mTransparentColourMode(inTransparentColourMode), mKeyColour(inKeyColour)
{
}

void GUI_ImagePane::OnPageShown()
{
    // Only the width is tested, so a height given together with width 0 is replaced as well.
    if (GetWidth() == 0 && mBitmap != nullptr)
        SetSize(mBitmap->GetWidth(), mBitmap->GetHeight());
    GUI_Pane::OnPageShown();
}

void GUI_ImagePane::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (!Cmn_VERIFY(mBitmap) || dc == nullptr)
        return;
    const int32_t width = mBitmap->GetWidth();
    const int32_t height = mBitmap->GetHeight();
    // A picture larger than the pane gets a negative start: 140 wide in a pane of 100 gives -20,
    // which hides 20 columns on either side.
    const int32_t x0 = (GetWidth() - width) / 2;
    const int32_t y0 = (GetHeight() - height) / 2;
    // Only the part of the picture inside the rectangle being drawn.
    const Plt_Rect part = Plt_Rect{x0, y0, x0 + width, y0 + height}.Intersect(GetUpdateRect());
    if (part.IsEmpty())
        return;
    if (mTransparentColourMode)
    {
        Plt_DC source;
        source.SelectBitmap(const_cast<Plt_Bitmap*>(&mBitmap->GetBitmap()));
        dc->TransparentBlt(part.left, part.top, part.Width(), part.Height(), source, part.left - x0,
                           part.top - y0, part.Width(), part.Height(), mKeyColour);
        return;
    }
    mBitmap->Draw(dc, part.left, part.top, part.Width(), part.Height(), part.left - x0,
                  part.top - y0);
}
