// The building blocks the artwork is drawn from: fonts, and the faces of buttons in their rows
// (disabled, normal, hovered) and columns (off, on).
#pragma once

#include "Utilities/PngConvertor/Art_Canvas.h"

#include <string_view>

class Plt_Font;

enum EArt_Row
{
    eArt_Row_Disabled = 0,
    eArt_Row_Normal = 1,
    eArt_Row_Hovered = 2,
};

// A font of the drawing layer ("Arial" faces on Liberation Sans), made once.
const Plt_Font& Art_Font(int32_t inPixelHeight, bool inBold);

// The row and column of a picture in a strip of rows of inPerRow pictures.
inline EArt_Row Art_RowOf(int32_t inPicture, int32_t inPerRow)
{
    return static_cast<EArt_Row>(inPicture / inPerRow);
}

// A raised rounded face: its fill darker when disabled, lighter when hovered, and tinted with the
// accent when on. Answers the colour its label should take.
Art_Colour Art_ButtonFace(Art_Canvas& inCanvas, const Art_RectF& inRect, float inRadius,
                          EArt_Row inRow, bool inOn, const Art_Colour& inAccent);

// A label on a face, dimmed for the disabled row.
void Art_Label(Art_Canvas& inCanvas, std::string_view inText, const Plt_Rect& inRect,
               const Art_Colour& inColour, int32_t inPixelHeight = 13, bool inBold = true);

// A small round lamp: dark when off, glowing in its colour when lit.
void Art_Lamp(Art_Canvas& inCanvas, float inX, float inY, float inRadius,
              const Art_Colour& inColour, float inLevel);
