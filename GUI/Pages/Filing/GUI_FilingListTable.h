// The filing lists: a one-column table of a collection level's rows (through its adapter), with
// renaming in place, the folder or file context menu and the mouse selection rules of the
// adapter. The table draws each visible row's text as it is now; nothing is cached.
#pragma once

#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Tables/GUI_ListTable.h"
#include "GUI/Toolkit/Text/GUI_TextEditPane.h"

#include <memory>

class GUI_FilingListAdapter;
class GUI_FilingListTable;
class GUI_PopupMenu;

// The name field over a row under renaming: typed path characters become '-'; Tab and
// Shift+Tab go on to the next and previous row.
class GUI_FilingRenameEdit : public GUI_TextEditPane
{
public:
    static constexpr int32_t cTextLimit = 31;

    explicit GUI_FilingRenameEdit(GUI_FilingListTable* inTable);
    Cmn_String GetText() const override;
    void SetText(const Cmn_String& inText) override;
    void EditNextField() override;
    void EditPreviousField() override;
    bool FilterChar(uint32_t& inOutChar) override;
    void OnDraw() override;
    void SetRow(int32_t inRow) { mRow = inRow; }
    int32_t GetRow() const { return mRow; }

private:
    GUI_FilingListTable* mTable;
    int32_t mRow = -1;
};

class GUI_FilingListTable : public GUI_ListTable
{
public:
    static constexpr Plt_Colour cTextColour = 0x00DEDEDE;

    // The adapter is not owned.
    GUI_FilingListTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                        Plt_Size inSize, int32_t inRows, int32_t inColumns,
                        GUI_FilingListAdapter* inAdapter, bool inRenameAllowed);
    ~GUI_FilingListTable() override;

    void BeginRename(int32_t inRow, int32_t inColumn);
    // Renaming goes on at the row inDelta away, wrapping around.
    void RenameNext(int32_t inRow, int32_t inDelta);
    void SetAdapter(GUI_FilingListAdapter* inAdapter);
    GUI_FilingListAdapter* GetAdapter() const { return mAdapter; }
    // The next entry the collection reports added opens for renaming.
    void MarkRenamePending() { mRenamePending = 1; }
    bool IsRenamePending() const { return mRenamePending != 0; }
    void ClearRenamePending() { mRenamePending = 0; }
    bool IsRenameAllowed() const { return mRenameAllowed != 0; }
    // Selects and shows the match; false when there is none.
    bool FindRow(const char* inText, bool inFirst, int32_t inDirection);
    // The rows follow the adapter's count.
    void SyncRowCount(bool inRedraw);
    GUI_FilingRenameEdit* GetRenameEdit() const { return mRenameEdit.get(); }
    // The context menu a right click on the row would show (Ctrl held or not).
    virtual GUI_PopupMenu* BuildContextMenu(bool inControl);

    bool IsRowHighlighted(int32_t inRow) override;
    void DrawCell(Plt_DC* inDC, int32_t inRow, int32_t inColumn, const Plt_Rect& inCell) override;
    void OnCellPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow, int32_t inColumn,
                     const Plt_Rect& inCell) override;
    void OnCellRightPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                          int32_t inColumn, const Plt_Rect& inCell) override;
    bool OnCellDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                           int32_t inColumn, const Plt_Rect& inCell) override;
    void OnPopupText(const Cmn_String& inText, int32_t inRow, int32_t inColumn) override;

protected:
    // The filing state is busy, or the collection is not writable.
    bool IsBusy() const;
    GUI_FilingListAdapter* mAdapter;
    GUI_Font mFont;

private:
    std::unique_ptr<GUI_FilingRenameEdit> mRenameEdit;
    uint8_t mRenameAllowed;
    uint8_t mRenamePending = 0;
};

// The files of the open folder, with the file menu.
class GUI_FilingItemListTable : public GUI_FilingListTable
{
public:
    using GUI_FilingListTable::GUI_FilingListTable;
    GUI_PopupMenu* BuildContextMenu(bool inControl) override;
    void OnPopupText(const Cmn_String& inText, int32_t inRow, int32_t inColumn) override;
};
