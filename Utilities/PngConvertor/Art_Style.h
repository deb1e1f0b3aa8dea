// The building blocks the artwork is drawn from: fonts, and the faces of buttons in their rows
// (disabled, normal, hovered) and columns (off, on).
#pragma once

#include "Utilities/PngConvertor/Art_Canvas.h"

#include <string>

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

struct Art_Image;

// A button of inStatesPerRow columns in three rows (disabled, normal, hovered) with a short label;
// column 0 is off, the others on (the last of three columns in the lighter accent).
Art_Image Art_Button(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight,
                     std::string inLabel, Art_Colour inAccent, int32_t inTextHeight,
                     int32_t inStatesPerRow = 2);
// The same without a label: a lamp in the face's middle lights in the accent while on.
Art_Image Art_LampButton(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight,
                         Art_Colour inAccent, int32_t inStatesPerRow = 2);
// A label on a transparent ground, in the label colour.
Art_Image Art_Caption(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight,
                      std::string inText, int32_t inTextHeight,
                      EArt_Align inAlign = eArt_Align_Centre);
// A section's panel: a rounded, darker well with a title along its top (none when empty), from
// its left or, given the panel's columns that its buttons leave free, centred between them.
Art_Image Art_Panel(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight,
                    std::string inTitle, Art_Colour inTint);
Art_Image Art_Panel(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight,
                    std::string inTitle, Art_Colour inTint, int32_t inTitleLeft,
                    int32_t inTitleRight);
// The LED ring of a knob: inPositions LEDs over 270 degrees, lit up to the ring position, in a
// normal row (green) and an alternate row (a switched-off control, amber): 2 x inPositions
// pictures of the knob's size.
Art_Image Art_Ring(int32_t inID, const char* inName, int32_t inPositions);
