/*
 * Paints the backgrounds of a single-column list from pictures that the list tables share: one for
 * plain rows, three for highlighted ones. DrawBackground fills the update rectangle with the row
 * picture, then DrawCellBackground can lay a highlight over a row the derived class marks. Both go
 * through DrawStretched, which works out the picture column and row from the position in the
 * table, so a partial repaint lines up with what is already on the screen.
 */
#include "GUI/Toolkit/Tables/GUI_ListTable.h"

#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"

#include <algorithm>

namespace
{
constexpr int32_t cCap = 4;

// Loaded by the first list table, shared by all for the rest of the run.
struct ListImages
{
    GUI_Bitmap* mRow = nullptr;
    int32_t mRowWidth = 0;
    int32_t mRowHeight = 0;
    GUI_Bitmap* mHighlights[3] = {};
};
ListImages sListImages;

const ListImages& LoadListImages()
{
    // mRow doubles as the loaded flag, so later calls go straight to the return.
    if (!sListImages.mRow)
    {
        sListImages.mRow = gBitmapMap.GetBitmap(-813);
        sListImages.mRowWidth = sListImages.mRow->GetWidth();
        sListImages.mRowHeight = sListImages.mRow->GetHeight();
        sListImages.mHighlights[0] = gBitmapMap.GetBitmap(391);
        sListImages.mHighlights[1] = gBitmapMap.GetBitmap(-1052);
        sListImages.mHighlights[2] = gBitmapMap.GetBitmap(-1065);
    }
    return sListImages;
}
} // namespace

GUI_ListTable::GUI_ListTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                             Plt_Size inSize, int32_t inRows, int32_t inColumns)
    : GUI_Table(inOwner, inParent, inPosition, inSize, inRows, inColumns)
{
    LoadListImages();
    mColumnWidth = inSize.cx;
    mRowHeight = cRowHeight;
    // One vertical step is one row, so three steps of the scroll bar move the list 60 pixels.
    SetScrollUnits(GetHorizontalScrollUnit(), cRowHeight);
}

bool GUI_ListTable::IsOpaque()
{
    const ListImages& images = LoadListImages();
    // GUI_ScrollPane shifts pixels on the screen only if its content answers true here, so a
    // picture that leaves part of a row bare has to answer false.
    return images.mRowWidth > 0 && images.mRowHeight >= mRowHeight && !images.mRow->HasAlpha();
}

void GUI_ListTable::DrawBackground(Plt_DC* inDC)
{
    const ListImages& images = LoadListImages();
    if (images.mRowHeight <= 0)
    {
        return;
    }
    const Plt_Rect& update = mUpdateRect;
    for (int32_t y = update.top; y < update.bottom;)
    {
        const int32_t source = y % mRowHeight;
        // The first piece may begin inside a row: with a 20-pixel picture and an update from 30 to
        // 65, the pieces are 30 to 40 from picture row 10, then 40 to 60 and 60 to 65 from row 0.
        const int32_t height = std::min(images.mRowHeight - source, update.bottom - y);
        if (height <= 0)
        {
            break; // a picture shorter than the row leaves the rest of the row alone
        }
        DrawStretched(inDC, images.mRow, update.left, y, update.Width(), height);
        y += height;
    }
}

void GUI_ListTable::DrawCellBackground(Plt_DC* inDC, int32_t inRow, int32_t, const Plt_Rect& inCell)
{
    if (!IsRowHighlighted(inRow))
    {
        return;
    }
    const int32_t kind = GetHighlightKind(inRow);
    // The kind indexes the three entries of mHighlights, so any other value has to stop here.
    if (kind < 0 || kind > 2)
    {
        return;
    }
    const Plt_Rect part = inCell.Intersect(mUpdateRect);
    if (!part.IsEmpty())
    {
        DrawStretched(inDC, LoadListImages().mHighlights[kind], part.left, part.top, part.Width(),
                      part.Height());
    }
}

void GUI_ListTable::DrawStretched(Plt_DC* inDC, GUI_Bitmap* inImage, int32_t inX, int32_t inY,
                                  int32_t inWidth, int32_t inHeight)
{
    const int32_t w = inImage->GetWidth();
    const int32_t column = mColumnWidth;
    if (w <= 0 || column <= 0)
    {
        return;
    }
    const int32_t end = inX + inWidth;
    const int32_t sourceY = mRowHeight > 0 ? inY % mRowHeight : 0;
    // A 100-pixel picture over a 250-pixel column, drawn from x 0, gives 96 pixels from picture
    // column 0, 92 from column 4 and the last 62 from column 38, which end in the right cap.
    for (int32_t x = inX; x < end;)
    {
        const int32_t p = x % column;
        int32_t sourceX, width;
        if (w == column)
        {
            sourceX = p;
            width = w - p;
        }
        else if (p >= column - cCap)
        {
            width = column - p;
            sourceX = w - width;
        }
        else if (p < cCap)
        {
            sourceX = p;
            width = p + w - p - cCap == column ? w - p : w - p - cCap;
        }
        else if (p + w - cCap >= column)
        {
            width = column - p;
            sourceX = w - width;
        }
        else
        {
            sourceX = cCap;
            width = w - 2 * cCap;
        }
        width = std::min(width, end - x);
        if (width <= 0 || sourceX < 0)
        {
            break; // a picture narrower than its two caps
        }
        inImage->Draw(inDC, x, inY, width, inHeight, sourceX, sourceY);
        x += width;
    }
}
