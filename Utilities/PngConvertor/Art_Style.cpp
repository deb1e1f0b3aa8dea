/*
 * Supplies the palette, the fonts and the shared shapes of the artwork. The lower helpers paint a
 * button face, a label or a lamp straight onto a canvas, while the upper ones return an Art_Image
 * whose painter calls them for one picture at a time. A painter learns the control's state only
 * from the picture number, which it splits into a row and a column. Painters hold copies of their
 * parameters, so they can run after the function that built them has returned. The font cache is
 * the only state kept between calls.
 */
#include "Utilities/PngConvertor/Art_Style.h"

#include "Platform/GUI/Plt_Font.h"
#include "Utilities/PngConvertor/Art_Catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

Art_Colour Art_Look::Panel()
{
    return Art_Colour::Hex(0x2B3036);
}

Art_Colour Art_Look::PanelLight()
{
    return Art_Colour::Hex(0x3C434B);
}

// The darkest grey, used for rims and as the colour that disabled faces and unlit lamps are mixed
// towards, so a change here shifts them all.
Art_Colour Art_Look::PanelDark()
{
    return Art_Colour::Hex(0x16191C);
}

Art_Colour Art_Look::Bevel()
{
    return Art_Colour::Hex(0x59626C);
}

Art_Colour Art_Look::Label()
{
    return Art_Colour::Hex(0xECEFF2);
}

Art_Colour Art_Look::LabelDim()
{
    return Art_Colour::Hex(0x7C848D);
}

Art_Colour Art_Look::On()
{
    return Art_Colour::Hex(0x4CD964);
}

Art_Colour Art_Look::Selected()
{
    return Art_Colour::Hex(0xF5A623);
}

Art_Colour Art_Look::Alarm()
{
    return Art_Colour::Hex(0xE5413A);
}

Art_Colour Art_Look::Info()
{
    return Art_Colour::Hex(0x3D9BE9);
}

// The cache owns the fonts until the program ends, so the returned reference stays valid while
// later calls add more. Nothing locks the map, so calls must not overlap on several threads.
const Plt_Font& Art_Font(int32_t inPixelHeight, bool inBold)
{
    static std::map<std::pair<int32_t, bool>, std::unique_ptr<Plt_Font>> sFonts;
    // A new key inserts an empty pointer, and the reference lets the code below fill that same
    // slot. If creation fails the slot stays empty, and a later call tries again.
    std::unique_ptr<Plt_Font>& font = sFonts[{inPixelHeight, inBold}];
    if (!font)
    {
        Plt_LogFont request;
        // Follows the LOGFONT convention, where a negative height asks for the character height
        // and a positive one for the whole line cell.
        request.height = -inPixelHeight;
        request.weight = inBold ? 700 : 400;
        // Bold is asked for by face name as well as by weight. The name field must hold at least
        // 11 bytes, "Arial Bold" and its terminator.
        std::strcpy(request.faceName, inBold ? "Arial Bold" : "Arial");
        font = Plt_Font::Create(request);
        if (!font)
        {
            throw std::runtime_error("no font faces: the artwork needs the Liberation Sans fonts");
        }
    }
    return *font;
}

// The order of the mixes matters: the accent goes in first, then hover or disabled acts on the
// result. A disabled face that is on therefore keeps a trace of the accent, about 0.55 x 0.45 = 25
// % at its top.
Art_Colour Art_ButtonFace(Art_Canvas& inCanvas, const Art_RectF& inRect, float inRadius,
                          EArt_Row inRow, bool inOn, const Art_Colour& inAccent)
{
    Art_Colour top = Art_Look::PanelLight();
    Art_Colour bottom = Art_Look::Panel();
    if (inOn)
    {
        top = top.Mix(inAccent, 0.55f);
        bottom = bottom.Mix(inAccent, 0.35f);
    }
    if (inRow == eArt_Row_Hovered)
    {
        top = top.Mix(Art_Colour::Hex(0xFFFFFF), 0.18f);
        bottom = bottom.Mix(Art_Colour::Hex(0xFFFFFF), 0.10f);
    }
    if (inRow == eArt_Row_Disabled)
    {
        top = top.Mix(Art_Look::PanelDark(), 0.55f);
        bottom = bottom.Mix(Art_Look::PanelDark(), 0.55f);
    }
    // A dark rim, the face, and a highlight along the top edge.
    inCanvas.FillRoundRect(inRect, inRadius, Art_Look::PanelDark());
    const Art_RectF face = inRect.Inset(1);
    // The radius shrinks with the one-pixel inset so that the rim keeps an even width round the
    // corners; the maximum stops a radius below 1 from turning negative.
    inCanvas.GradientRoundRect(face, std::max(0.0f, inRadius - 1), top, bottom);
    if (inRow != eArt_Row_Disabled)
    {
        // The highlight starts and ends a radius in from the sides, so it stays on the straight
        // part of the edge.
        inCanvas.Line(face.left + inRadius, face.top + 0.5f, face.right - inRadius, face.top + 0.5f,
                      1.0f, Art_Colour::Hex(0xFFFFFF, inOn ? 0.35f : 0.18f));
    }
    // Tested before the on state, so a disabled button that is on gets dim text too. Otherwise the
    // text is near black on the accent and light on the plain face.
    if (inRow == eArt_Row_Disabled)
    {
        return Art_Look::LabelDim();
    }
    return inOn ? Art_Colour::Hex(0x111316) : Art_Look::Label();
}

void Art_Label(Art_Canvas& inCanvas, std::string_view inText, const Plt_Rect& inRect,
               const Art_Colour& inColour, int32_t inPixelHeight, bool inBold)
{
    // The colour is used as given; a label dims only because the caller passes on what
    // Art_ButtonFace returned.
    inCanvas.Text(Art_Font(inPixelHeight, inBold), inText, inRect, inColour);
}

void Art_Lamp(Art_Canvas& inCanvas, float inX, float inY, float inRadius,
              const Art_Colour& inColour, float inLevel)
{
    // The rim reaches one pixel beyond inRadius, so a lamp of radius 3 needs 8 pixels across.
    inCanvas.FillCircle(inX, inY, inRadius + 1, Art_Look::PanelDark());
    // An unlit lamp keeps a fifth of its colour and so still hints at it. inLevel runs from 0,
    // this dark shade, to 1, the full colour.
    const Art_Colour dark = inColour.Mix(Art_Look::PanelDark(), 0.8f);
    inCanvas.FillCircle(inX, inY, inRadius, dark.Mix(inColour, inLevel));
    if (inLevel > 0)
    {
        // A glint up and to the left of the centre, which fades along with the level.
        inCanvas.FillCircle(inX - inRadius * 0.3f, inY - inRadius * 0.3f, inRadius * 0.35f,
                            Art_Colour::Hex(0xFFFFFF, 0.45f * inLevel));
    }
}

Art_Image Art_Button(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight,
                     std::string inLabel, Art_Colour inAccent, int32_t inTextHeight,
                     int32_t inStatesPerRow)
{
    return {inID,
            inName,
            inWidth,
            inHeight,
            3 * inStatesPerRow,
            32,
            [inLabel, inAccent, inTextHeight, inStatesPerRow](Art_Canvas& canvas, int32_t picture,
                                                              const Plt_Rect& cell)
            {
                // With two states per row, picture 5 is column 1 of row 2: on and hovered. With
                // three it is column 2 of row 1: the lighter accent, normal. inStatesPerRow must
                // be at least 1, as it divides here.
                const int32_t column = picture % inStatesPerRow;
                const Art_Colour accent =
                    column == 2 ? inAccent.Mix(Art_Colour::Hex(0xFFFFFF), 0.35f) : inAccent;
                const Art_Colour text =
                    Art_ButtonFace(canvas, Art_RectF::Of(cell).Inset(0.5f), 2,
                                   Art_RowOf(picture, inStatesPerRow), column != 0, accent);
                Art_Label(canvas, inLabel, cell, text, inTextHeight);
            }};
}

Art_Image Art_LampButton(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight,
                         Art_Colour inAccent, int32_t inStatesPerRow)
{
    return {inID,
            inName,
            inWidth,
            inHeight,
            3 * inStatesPerRow,
            32,
            [inAccent, inStatesPerRow](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
            {
                const int32_t column = picture % inStatesPerRow;
                const EArt_Row row = Art_RowOf(picture, inStatesPerRow);
                // The face is drawn as off in every column, so the lamp alone shows the state. The
                // returned text colour is dropped because there is no label.
                Art_ButtonFace(canvas, Art_RectF::Of(cell).Inset(0.5f), 3, row, false, inAccent);
                const Art_Colour lamp =
                    column == 2 ? inAccent.Mix(Art_Colour::Hex(0xFFFFFF), 0.4f) : inAccent;
                // A fifth of the shorter side: a 30 x 20 cell gets a radius of 4.
                const float radius = std::min(cell.Width(), cell.Height()) * 0.2f;
                // A disabled button that is on still glows faintly, which keeps it distinct from
                // one that is off.
                const float level = row == eArt_Row_Disabled ? 0.35f : 1.0f;
                Art_Lamp(canvas, cell.left + cell.Width() / 2.0f, cell.top + cell.Height() / 2.0f,
                         radius, lamp, column != 0 ? level : 0.0f);
            }};
}

Art_Image Art_Caption(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight,
                      std::string inText, int32_t inTextHeight, EArt_Align inAlign)
{
    return {inID,
            inName,
            inWidth,
            inHeight,
            1,
            32,
            [inText, inTextHeight, inAlign](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                canvas.Text(Art_Font(inTextHeight, true), inText, cell, Art_Look::LabelDim(),
                            inAlign);
            }};
}

Art_Image Art_Panel(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight,
                    std::string inTitle, Art_Colour inTint)
{
    // A left column of -1 means that none was given, which selects the left-aligned title.
    return Art_Panel(inID, inName, inWidth, inHeight, std::move(inTitle), inTint, -1, -1);
}

Art_Image Art_Panel(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight,
                    std::string inTitle, Art_Colour inTint, int32_t inTitleLeft,
                    int32_t inTitleRight)
{
    return {
        inID,
        inName,
        inWidth,
        inHeight,
        1,
        32,
        [inTitle, inTint, inTitleLeft, inTitleRight](Art_Canvas& canvas, int32_t,
                                                     const Plt_Rect& cell)
        {
            const Art_RectF well = Art_RectF::Of(cell).Inset(0.5f);
            canvas.FillRoundRect(well, 4,
                                 Art_Look::PanelDark().Mix(inTint, 0.12f).WithAlpha(0.85f));
            canvas.StrokeRoundRect(well, 4, 1, Art_Look::Bevel().Mix(inTint, 0.3f));
            if (inTitle.empty())
                return;
            // Only the left column is tested: 0 counts as given, and inTitleRight matters only
            // then.
            const bool between = inTitleLeft >= 0;
            // Both title columns count from the panel's left edge, so inTitleRight is a position
            // and not a margin: 20 and 80 centre the title between those columns.
            const Plt_Rect line{between ? cell.left + inTitleLeft : cell.left + 4, cell.top + 1,
                                between ? cell.left + inTitleRight : cell.right - 4, cell.top + 12};
            canvas.Text(Art_Font(9, true), inTitle, line, Art_Look::LabelDim().Mix(inTint, 0.4f),
                        between ? eArt_Align_Centre : eArt_Align_Left);
        }};
}

// inPositions must be at least 2, because the angle step divides by inPositions - 1.
Art_Image Art_Ring(int32_t inID, const char* inName, int32_t inPositions)
{
    return {inID,
            inName,
            40,
            40,
            2 * inPositions,
            32,
            [inPositions](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
            {
                constexpr float cPi = 3.14159265f;
                // With 11 positions, picture 13 is position 2 of the alternate row.
                const int32_t lit = picture % inPositions;
                const Art_Colour colour = picture < inPositions
                                              ? Art_Look::On()
                                              : Art_Look::Selected().Mix(Art_Look::Alarm(), 0.3f);
                const float cx = cell.left + 20.0f, cy = 20.0f;
                for (int32_t led = 0; led < inPositions; ++led)
                {
                    // The LEDs run clockwise from 225 degrees, lower left, over the top to -45
                    // degrees, lower right. With 11 positions the step is 27 degrees, which puts
                    // LED 5 at 90 degrees, the top.
                    const float angle = (225.0f - led * 270.0f / (inPositions - 1)) * cPi / 180.0f;
                    // The sine is subtracted because y grows downwards. Rim included, a lamp
                    // reaches 17 + 1.6 + 1 = 19.6 pixels from the centre, just within the 40-pixel
                    // cell. Position 0 still lights the first LED.
                    Art_Lamp(canvas, cx + 17.0f * std::cos(angle), cy - 17.0f * std::sin(angle),
                             1.6f, colour, led <= lit ? 1.0f : 0.0f);
                }
            }};
}
