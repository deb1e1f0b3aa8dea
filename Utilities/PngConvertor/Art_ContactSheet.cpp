/*
 * Lays the strips out one below another on a sheet of fixed width, in two passes over the entries.
 * The first adds up the height, because the bitmap must be sized before anything is drawn; the
 * second draws and moves y down by the same amounts. Both take the scale from Divisor, so they
 * agree. Strips are borrowed by pointer and must be valid throughout the call.
 */
#include "Utilities/PngConvertor/Art_ContactSheet.h"

#include "Platform/GUI/Plt_DC.h"
#include "Utilities/PngConvertor/Art_Style.h"

#include <algorithm>
#include <string>

namespace
{
constexpr int32_t cSheetWidth = 1100;
constexpr int32_t cMargin = 10;
constexpr int32_t cCaptionHeight = 18;
constexpr int32_t cNumberHeight = 12;
constexpr int32_t cGap = 12;
constexpr int32_t cChecker = 6;
constexpr Plt_Colour cBackground = Plt_RGB(0x20, 0x24, 0x28);

// Integer scale-down that fits the strip into the sheet.
int32_t Divisor(const Plt_Bitmap& inStrip)
{
    // Rounds the division up: with 1080 pixels of room, a strip 1080 wide keeps its size, 1081 is
    // halved and 2161 is divided by 3.
    const int32_t room = cSheetWidth - 2 * cMargin;
    return std::max(1, (inStrip.Width() + room - 1) / room);
}

// Squares are counted from the rectangle's own corner, so each strip starts with a dark one. The
// last column and row are cut to fit: a width of 16 gives 6, 6 and 4.
void Checkerboard(Plt_DC& inDC, const Plt_Rect& inRect)
{
    for (int32_t y = inRect.top; y < inRect.bottom; y += cChecker)
    {
        for (int32_t x = inRect.left; x < inRect.right; x += cChecker)
        {
            const bool dark = ((x - inRect.left) / cChecker + (y - inRect.top) / cChecker) % 2 == 0;
            inDC.FillSolidRect(
                {x, y, std::min(x + cChecker, inRect.right), std::min(y + cChecker, inRect.bottom)},
                dark ? Plt_RGB(0x55, 0x55, 0x55) : Plt_RGB(0x88, 0x88, 0x88));
        }
    }
}
} // namespace

Plt_Bitmap Art_ComposeContactSheet(const std::vector<Art_SheetEntry>& inEntries)
{
    int32_t height = cMargin;
    for (const Art_SheetEntry& entry : inEntries)
    {
        // Must match the steps of y below. A strip 16 high at full size takes 18 + 12 + 16 + 12 =
        // 58.
        height +=
            cCaptionHeight + cNumberHeight + entry.strip->Height() / Divisor(*entry.strip) + cGap;
    }
    Plt_Bitmap sheet(cSheetWidth, height);
    Plt_DC dc(&sheet);
    dc.FillSolidRect(sheet.Bounds(), cBackground);
    dc.SetBkMode(ePlt_BkMode_Transparent);
    const Plt_Font& captionFont = Art_Font(13, true);
    const Plt_Font& numberFont = Art_Font(10, false);
    int32_t y = cMargin;
    for (const Art_SheetEntry& entry : inEntries)
    {
        const Plt_Bitmap& strip = *entry.strip;
        const int32_t divisor = Divisor(strip);
        const int32_t width = strip.Width() / divisor;
        const int32_t stripHeight = strip.Height() / divisor;
        dc.SelectFont(&captionFont);
        dc.SetTextColor(Plt_RGB(0xEC, 0xEF, 0xF2));
        dc.TextOut(cMargin, y, entry.caption);
        y += cCaptionHeight;
        // Each picture's number above it.
        dc.SelectFont(&numberFont);
        dc.SetTextColor(Plt_RGB(0xF5, 0xA6, 0x23));
        // In unscaled pixels; an entry needs at least one picture, or this divides by zero.
        const int32_t pictureWidth = strip.Width() / entry.pictures;
        for (int32_t i = 0; i < entry.pictures; ++i)
        {
            // Multiplies before dividing, so rounding does not add up along the strip: picture 3
            // of width 101, halved, starts at 151 and not 150.
            const int32_t x = cMargin + i * pictureWidth / divisor;
            dc.TextOut(x + 1, y, std::to_string(i));
        }
        y += cNumberHeight;
        const Plt_Rect area{cMargin, y, cMargin + width, y + stripHeight};
        Checkerboard(dc, area);
        // The entry lends its strip as const, so the source context is set on a copy.
        Plt_Bitmap copy = strip;
        Plt_DC source(&copy);
        if (entry.alpha)
        {
            dc.AlphaBlend(area.left, area.top, width, stripHeight, source, 0, 0, strip.Width(),
                          strip.Height(), {255, true});
        }
        else
        {
            dc.StretchBlt(area.left, area.top, width, stripHeight, source, 0, 0, strip.Width(),
                          strip.Height());
        }
        // Thin marks between the pictures.
        for (int32_t i = 1; i < entry.pictures; ++i)
        {
            const int32_t x = cMargin + i * pictureWidth / divisor;
            // Ends at y, the strip's top, so the marks cover no artwork; y may only move on
            // afterwards.
            dc.FillSolidRect({x, y - 3, x + 1, y}, Plt_RGB(0xF5, 0xA6, 0x23));
        }
        y += stripHeight + cGap;
    }
    return sheet;
}
