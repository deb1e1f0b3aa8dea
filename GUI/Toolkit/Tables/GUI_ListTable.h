// A one-column list with 20-pixel rows: the row picture stretched across each row, and a
// highlight picture behind the rows the list kind marks. A scroll bar moves it by whole rows.
#pragma once

#include "GUI/Toolkit/Tables/GUI_Table.h"

class GUI_Bitmap;

class GUI_ListTable : public GUI_Table
{
public:
    static constexpr int32_t cRowHeight = 20;

    GUI_ListTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                  int32_t inRows, int32_t inColumns);

    // The row picture tiled down the update rectangle, each piece from the matching picture row.
    // Its row picture covers every row when it has no alpha.
    bool IsOpaque() override;
    void DrawBackground(Plt_DC* inDC) override;
    // The highlight of a highlighted row, over the part of the cell being repainted.
    void DrawCellBackground(Plt_DC* inDC, int32_t inRow, int32_t inColumn,
                            const Plt_Rect& inCell) override;

    virtual bool IsRowHighlighted(int32_t inRow) = 0;
    // 0, 1 or 2: which highlight picture; any other kind draws none.
    virtual int32_t GetHighlightKind(int32_t /*row*/) { return 0; }

    // The picture across a span of the column: a 4-pixel left cap, the middle repeated as often
    // as needed and a 4-pixel right cap, drawn from picture row inY modulo the row height.
    void DrawStretched(Plt_DC* inDC, GUI_Bitmap* inImage, int32_t inX, int32_t inY, int32_t inWidth,
                       int32_t inHeight);
};
