/*
 * Paints a panel with nested bevel lines and a textured middle, working from the outer edge
 * inwards in pane coordinates. The texture is looked up by the constructor and shared by all
 * panels, and the fill is left out when there is none. The four editor operations here only report
 * a failed check, so a derived editor has to override the ones its users call.
 */
#include "GUI/Toolkit/Panes/GUI_EditorPane.h"

#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "LSCmn/Cmn_Assert.h"
#include "Platform/GUI/Plt_DC.h"

namespace
{
constexpr int32_t cEditorTextureID = -863;

// A polyline of the pen's colour; as with LineTo, the last point is not drawn.
void DrawEditorLines(Plt_DC& inDC, Plt_Colour inColour, std::initializer_list<Plt_Point> inPoints)
{
    // The DC belongs to the page and is used by other panes too, so the former pen is put back at
    // the end.
    const Plt_Pen previous = inDC.SelectPen(Plt_Pen::Solid(inColour));
    const Plt_Point* point = inPoints.begin();
    inDC.MoveTo(point->x, point->y);
    for (++point; point != inPoints.end(); ++point)
        inDC.LineTo(point->x, point->y);
    inDC.SelectPen(previous);
}
} // namespace

GUI_Bitmap* GUI_EditorPane::sTexture = nullptr;

GUI_EditorPane::GUI_EditorPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                               Plt_Size inSize)
    : GUI_Pane(inOwner, inParent, inPosition, inSize)
{
    // A lookup that gave null is tried again by the next panel made.
    if (sTexture == nullptr)
        sTexture = gBitmapMap.GetBitmap(cEditorTextureID);
}

void GUI_EditorPane::OpenEditor()
{
    Cmn_VERIFY(false);
}

void GUI_EditorPane::ApplyChanges()
{
    Cmn_VERIFY(false);
}

void GUI_EditorPane::CloseEditor()
{
    Cmn_VERIFY(false);
}

bool GUI_EditorPane::HasChanges()
{
    Cmn_VERIFY(false);
    return false;
}

void GUI_EditorPane::DrawSunkenFrame()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    const int32_t w = GetWidth();
    const int32_t h = GetHeight();
    dc->FrameRect({0, 0, w - 1, h - 1}, Plt_Brush::Solid(0));
    DrawEditorLines(*dc, 0, {{1, h - 1}, {w - 1, h - 1}, {w - 1, 1}});
    DrawEditorLines(*dc, Plt_RGB(255, 255, 255), {{w - 4, 1}, {1, 1}, {1, h - 3}});
    DrawEditorLines(*dc, 0x808080, {{1, h - 3}, {w - 3, h - 3}});
    // Limits the fill to the part being repainted. Subtracting 2 from the corner ties the texture
    // to the frame: a repaint starting at x = 30 reads from texture column 28, so partial repaints
    // join without a seam.
    const Plt_Rect inside = Plt_Rect{2, 2, w - 3, h - 3}.Intersect(GetUpdateRect());
    if (sTexture != nullptr && !inside.IsEmpty())
    {
        sTexture->Draw(dc, inside.left, inside.top, inside.Width(), inside.Height(),
                       inside.left - 2, inside.top - 2);
    }
    DrawEditorLines(*dc, 0xB0B0B0, {{w - 5, 3}, {3, 3}, {3, h - 4}});
    DrawEditorLines(*dc, 0xE0E0E0, {{4, h - 5}, {w - 5, h - 5}, {w - 5, 3}});
}
