// Scroll-bar buttons, tracks and thumbs in both directions, and the rows and highlights of lists.
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_Style.h"

#include <utility>

namespace
{
// Builds the images of scroll bars and list rows and appends them to the caller's vector.
// Art_AddScrollBarsAndLists is the entry point: it walks a table of arrow buttons, then adds the
// thumbs, tracks, plain row and highlights through small factory functions. An image is described
// by id, name, width, height, picture count, bit depth and a paint function, and the drawing
// itself is left to that function. For buttons and thumbs, Art_ButtonFace paints the face and
// returns the ink in which the arrows or grip lines are then drawn.
constexpr int32_t cButton = 16;

// Arrows picks the triangle by these values; a direction without a case there would leave the
// point list empty.
enum EDirection
{
    eUp,
    eDown,
    eLeft,
    eRight,
};

// The values 0, 1 and 2 also index the ids of a Button and the cLooks suffixes, so the order here
// must match both.
enum ELook
{
    eNormal,
    eHover,
    ePressed,
};

// One arrow, or two stacked for a page button.
void Arrows(Art_Canvas& inCanvas, EDirection inDirection, bool inDouble, const Art_Colour& inInk)
{
    // The centre of the button, 8 for a size of 16. An up arrow without offset thus has its base
    // from (4, 10) to (12, 10) and its tip at (8, 5).
    const float c = cButton / 2.0f;
    const auto arrow = [&](float inOffset)
    {
        std::vector<std::pair<float, float>> points;
        // The offset is added to y for up and down and to x for left and right, so a pair of
        // arrows is stacked along the direction in which it points.
        switch (inDirection)
        {
        case eUp:
            points = {{c - 4, c + 2 + inOffset}, {c + 4, c + 2 + inOffset}, {c, c - 3 + inOffset}};
            break;
        case eDown:
            points = {{c - 4, c - 2 + inOffset}, {c + 4, c - 2 + inOffset}, {c, c + 3 + inOffset}};
            break;
        case eLeft:
            points = {{c + 2 + inOffset, c - 4}, {c + 2 + inOffset, c + 4}, {c - 3 + inOffset, c}};
            break;
        case eRight:
            points = {{c - 2 + inOffset, c - 4}, {c - 2 + inOffset, c + 4}, {c + 3 + inOffset, c}};
            break;
        }
        inCanvas.PolygonF(points, inInk);
    };
    if (inDouble)
    {
        arrow(-2.5f);
        arrow(2.5f);
    }
    else
    {
        arrow(0);
    }
}

Art_Image ScrollButton(int32_t inID, const std::string& inName, EDirection inDirection,
                       bool inDouble, ELook inLook)
{
    // The paint function captures by value because it is kept in the returned image and outlives
    // this call's parameters; captured references would dangle.
    return {inID,
            inName,
            cButton,
            cButton,
            1,
            24,
            [=](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                // The picture is 24 bits deep and has no alpha, so the whole cell gets a ground
                // colour before the face is laid on it.
                canvas.FillRect(cell, Art_Look::PanelDark());
                // Pressed uses the normal row; what sets it apart is the separate flag passed to
                // Art_ButtonFace.
                const EArt_Row row = inLook == eHover ? eArt_Row_Hovered : eArt_Row_Normal;
                Art_Colour ink = Art_ButtonFace(canvas, Art_RectF::Of(cell), 3, row,
                                                inLook == ePressed, Art_Look::Selected());
                Arrows(canvas, inDirection, inDouble, ink);
            }};
}

Art_Image Thumb(int32_t inID, const char* inName, bool inVertical, ELook inLook)
{
    // Drawn at the thumb's size plus 2 across and 5 along the bar.
    const int32_t width = inVertical ? 18 : 23;
    const int32_t height = inVertical ? 23 : 18;
    return {
        inID,
        inName,
        width,
        height,
        1,
        32,
        [=](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
        {
            const EArt_Row row = inLook == eHover ? eArt_Row_Hovered : eArt_Row_Normal;
            // The face is 16 across and 18 along the bar. In the 18 x 23 vertical picture that
            // leaves 1 pixel at the left, top and right and 4 at the bottom; the horizontal
            // picture has the 4 at the right.
            const Art_RectF face = inVertical ? Art_RectF{1, 1, 17, 19} : Art_RectF{1, 1, 19, 17};
            const Art_Colour ink =
                Art_ButtonFace(canvas, face, 4, row, inLook == ePressed, Art_Look::Selected());
            // The lines lie at 7, 10 and 13 along the bar and run from 5 to 13 across it, which
            // centres them on the face, not on the larger picture.
            for (int i = -1; i <= 1; ++i)
            {
                // Three grip lines across the thumb.
                if (inVertical)
                {
                    canvas.Line(5, 10 + 3.0f * i, 13, 10 + 3.0f * i, 1, ink.WithAlpha(0.6f));
                }
                else
                {
                    canvas.Line(10 + 3.0f * i, 5, 10 + 3.0f * i, 13, 1, ink.WithAlpha(0.6f));
                }
            }
            (void)cell;
        }};
}

Art_Image Track(int32_t inID, const char* inName, bool inVertical)
{
    // Laid under the whole bar: a cap under the line-back arrow, a cap under the three buttons at
    // the far end, and between them the band that repeats along the track.
    const int32_t width = inVertical ? 20 : 160;
    const int32_t height = inVertical ? 160 : 20;
    return {inID,
            inName,
            width,
            height,
            1,
            24,
            [=](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                canvas.FillRect(cell, Art_Look::Panel());
                // The groove is 10 pixels wide, so the corner radius of 5 makes its ends full half
                // circles.
                const Art_RectF groove =
                    inVertical ? Art_RectF{5, 2, 15, 158} : Art_RectF{2, 5, 158, 15};
                canvas.FillRoundRect(groove, 5, Art_Look::PanelDark());
            }};
}

Art_Image Highlight(int32_t inID, const char* inName, int32_t inBits, const Art_Colour& inColour)
{
    // Stretched across a list row with 4-pixel caps.
    return {inID,
            inName,
            64,
            20,
            1,
            inBits,
            [=](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                canvas.FillRect(cell, Art_Look::Panel());
                // An inset of 1 plus a radius of 3 ends the rounded corners 4 pixels in, just
                // inside the caps. A larger sum would push the curve into the part that is
                // stretched.
                canvas.GradientRoundRect(Art_RectF::Of(cell).Inset(1), 3, inColour,
                                         inColour.Mix(Art_Look::PanelDark(), 0.3f));
            }};
}
} // namespace

void Art_AddScrollBarsAndLists(std::vector<Art_Image>& outImages)
{
    // One row of the table yields three images, one for each ELook value.
    struct Button
    {
        int32_t ids[3]; // normal, hover, pressed
        const char* name;
        EDirection direction;
        bool page;
    };
    const Button buttons[] = {
        {{169, 172, 366}, "vertical page-back button", eUp, true},
        {{168, 175, 365}, "vertical page-forward button", eDown, true},
        {{167, 174, 364}, "vertical line-back arrow", eUp, false},
        {{166, 173, 363}, "vertical line-forward button", eDown, false},
        {{243, 244, 370}, "horizontal page-back button", eLeft, true},
        {{245, 246, 367}, "horizontal page-forward button", eRight, true},
        {{239, 240, 368}, "horizontal line-back arrow", eLeft, false},
        {{241, 242, 369}, "horizontal line-forward button", eRight, false},
    };
    static const char* const cLooks[] = {"", " (hovered)", " (pressed)"};
    for (const Button& button : buttons)
    {
        // Relies on the looks being consecutive from 0. For the first row, look 1 gives id 172 and
        // the name "vertical page-back button (hovered)".
        for (int look = eNormal; look <= ePressed; ++look)
        {
            outImages.push_back(
                ScrollButton(button.ids[look], std::string(button.name) + cLooks[look],
                             button.direction, button.page, static_cast<ELook>(look)));
        }
    }
    outImages.push_back(Thumb(-655, "vertical thumb", true, eNormal));
    outImages.push_back(Thumb(-656, "vertical thumb (hovered)", true, eHover));
    outImages.push_back(Thumb(-657, "vertical thumb (pressed)", true, ePressed));
    outImages.push_back(Thumb(-658, "horizontal thumb", false, eNormal));
    outImages.push_back(Thumb(-659, "horizontal thumb (hovered)", false, eHover));
    outImages.push_back(Thumb(-660, "horizontal thumb (pressed)", false, ePressed));
    outImages.push_back(Track(170, "vertical track", true));
    outImages.push_back(Track(238, "horizontal track", false));

    outImages.push_back({-813, "list row", 64, 20, 1, 24,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             canvas.FillRect(cell, Art_Look::Panel());
                             canvas.Line(0, 19.5f, 64, 19.5f, 1, Art_Look::PanelDark());
                         }});
    outImages.push_back(Highlight(391, "list highlight: selection", 24, Art_Look::Info()));
    outImages.push_back(Highlight(-1052, "list highlight: current", 32, Art_Look::Selected()));
    outImages.push_back(Highlight(-1065, "list highlight: active", 32, Art_Look::On()));
}
