// A list of text rows fed by a source that the page owns: the source gives the rows' texts and
// says which are selected, and hears the presses, the row menus and the popup answers.
#pragma once

#include "GUI/Toolkit/GUI_Font.h"
#include "GUI/Toolkit/GUI_ListTable.h"
#include "LSCmn/Cmn_String.h"

class GUI_TextListTable;
class Plt_Window;

// The page's side of a text list. The table never frees it.
class GUI_TextListSource
{
public:
    virtual Cmn_String GetRowText(int32_t inRow) = 0;
    virtual bool CanRename(int32_t /*row*/) { return false; }
    // Flags: the mouse flags of a press, 2 when renaming starts, 1 for a selection by keys or by
    // a find.
    virtual void SelectRow(int32_t inRow, uint32_t inFlags) = 0;
    virtual void ShowRowMenu(GUI_TextListTable* /*table*/, int32_t /*row*/,
                             Plt_Point /*screenPoint*/, Plt_Window* /*owner*/)
    {
    }
    virtual bool IsRowSelected(int32_t inRow) = 0;
    virtual void RenameRow(int32_t /*row*/, const Cmn_String& /*text*/) {}
    // Type-to-find over the rows: a new search passes inFromFirst and direction +1, the next match
    // 0 and +1, the previous one 0 and -1. The lists of the pages call it; the table does not.
    virtual bool FindRow(const Cmn_String& inText, bool inFromFirst, int32_t inDirection,
                         int32_t& outRow) = 0;
    virtual int32_t GetRowCount() = 0;
    // -1 when none.
    virtual int32_t GetSelectedRow() = 0;
    virtual int32_t GetSelectedCount() = 0;
    virtual void OnPopupText(GUI_TextListTable* /*table*/, const Cmn_String& /*text*/,
                             int32_t /*first*/, int32_t /*second*/)
    {
    }

protected:
    ~GUI_TextListSource() = default;
};

class GUI_TextListTable : public GUI_ListTable
{
public:
    static constexpr Plt_Colour cTextColour = 0xDEDEDE;
    static constexpr uint32_t cTextFormat = 0x8824; // single line, centred, no prefix, ellipsis

    GUI_TextListTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                      int32_t inRows, int32_t inColumns, GUI_TextListSource* inSource);

    void DrawCell(Plt_DC* inDC, int32_t inRow, int32_t inColumn, const Plt_Rect& inCell) override;
    void OnCellPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow, int32_t inColumn,
                     const Plt_Rect& inCell) override;
    void OnCellRightPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                          int32_t inColumn, const Plt_Rect& inCell) override;
    bool IsRowHighlighted(int32_t inRow) override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;

    Cmn_String GetRowText(int32_t inRow);
    // The row count becomes the source's (without a redraw).
    void SyncRowCount();
    GUI_TextListSource* GetSource() const { return mSource; }

protected:
    GUI_TextListSource* mSource;
    GUI_Font mRowFont;
};
