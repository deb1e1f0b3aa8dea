// A list of text rows fed by a source that the page owns: the source gives the rows' texts and
// says which are selected, and hears the presses, the row menus and the popup answers. A double
// click on a row the source lets rename edits its text in place, through the page's text-edit
// host: Enter, Tab or a click elsewhere renames, Escape leaves the row as it was.
#pragma once

#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Tables/GUI_ListTable.h"
#include "GUI/Toolkit/Text/GUI_TextEditPane.h"
#include "LSCmn/Cmn_String.h"

#include <memory>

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

// The pane the page's edit control is laid over while a row is renamed. It belongs to no pane
// tree and draws nothing; its text is the edited row's.
class GUI_TextListRenameField : public GUI_TextEditPane
{
public:
    static constexpr int32_t cTextLimit = 31;

    explicit GUI_TextListRenameField(GUI_TextListTable* inTable);

    // Characters a file name cannot hold become '-'.
    bool FilterChar(uint32_t& inOutChar) override;
    // Tab and Shift+Tab rename the next (previous) row, round the list.
    void EditNextField() override;
    void EditPreviousField() override;
    Cmn_String GetText() const override;
    // Every commit renames, also to an unchanged or empty text.
    void SetText(const Cmn_String& inText) override;
    void OnDraw() override {}

    void SetRow(int32_t inRow) { mRow = inRow; }
    int32_t GetRow() const { return mRow; }

private:
    void RenameAdjacent(int32_t inStep);

    GUI_TextListTable* mTable;
    int32_t mRow = -1;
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
    // Renames the row when the source allows it; always handled.
    bool OnCellDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                           int32_t inColumn, const Plt_Rect& inCell) override;
    bool IsRowHighlighted(int32_t inRow) override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;

    Cmn_String GetRowText(int32_t inRow);
    // Selects the row (flags 2), shows it and starts the edit of its text over the cell.
    void BeginRename(int32_t inRow, int32_t inColumn);
    GUI_TextListRenameField& GetRenameField() { return *mRenameField; }
    // The row count becomes the source's (without a redraw).
    void SyncRowCount();
    GUI_TextListSource* GetSource() const { return mSource; }

protected:
    GUI_TextListSource* mSource;
    GUI_Font mRowFont;
    std::unique_ptr<GUI_TextListRenameField> mRenameField;
};
