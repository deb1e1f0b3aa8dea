// What the trigger table and the action table of the events pane share: one row per trigger (or
// action) in use of the shown event, the event selected alone; a selection of rows that is the
// table's own; Control and Shift presses, a choice deferred to the release on a multiple
// selection, the arrows, Control+A and type-to-find; a context menu that edits, duplicates and
// deletes the selected rows; and the row editor laid over a row. The rows are rebuilt when the
// data model reports a change; every change goes to it as a command of the event domain.
// Main thread only; the event is read under the snapshots lock.
#pragma once

#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Panes/GUI_EditorPane.h"
#include "GUI/Toolkit/Tables/GUI_ListTable.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>
#include <set>

class DM_Event;
class GUI_EventsOptionsPane;
class GUI_PopupMenu;

// The editor of one trigger or action, over its row: it reads its item whenever it draws and
// closes on Enter or when key focus leaves it and its parts.
class GUI_EventItemEditor : public GUI_EditorPane
{
public:
    static constexpr int32_t cHeight = 33;

    GUI_EventItemEditor(CGUIPage* inOwner, GUI_Pane* inParent, int32_t inWidth);

    // inEvent and inSlot 0-based.
    void SetItem(int32_t inEvent, int32_t inSlot);
    int32_t GetEventNumber() const { return mEvent + 1; }
    int32_t GetSlotNumber() const { return mSlot + 1; }
    void Open();
    void Close();
    // Shows the controls the item has.
    virtual void Layout() = 0;

    bool OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags) override;
    bool WillGiveUpFocus(GUI_KeyHandler* inNewFocus) override;
    bool WantsKeyFocus() override { return true; }
    bool OnLButtonDown(uint32_t, int32_t, int32_t) override { return true; }
    void OnDraw() override;

protected:
    int32_t mEvent = -1;
    int32_t mSlot = -1;
};

class GUI_EventItemTable : public GUI_ListTable
{
public:
    static constexpr Plt_Colour cTextColour = Plt_RGB(222, 222, 222);
    static constexpr int32_t cFontHeight = 14;
    static constexpr uint32_t cTextFormat = 0x8824;

    // inMaxItems: the event's slots (8).
    GUI_EventItemTable(CGUIPage* inOwner, GUI_Pane* inParent, int32_t inWidth,
                       GUI_EventsOptionsPane* inPane, int32_t inMaxItems);

    void SetEditor(GUI_EventItemEditor* inEditor) { mEditor = inEditor; }
    GUI_EventItemEditor* GetEditor() const { return mEditor; }
    // Follows the shown event: rows for its items, the added rows selected.
    void Refresh();
    // Refreshes when another event (or none) is shown now.
    void FollowShownEvent();
    // False without rows; else key focus with row 0 current and alone selected.
    bool TakeFocus();
    void EditRow(int32_t inRow);
    int32_t GetCurrentRow() const { return mCurrentRow; }
    const std::set<int32_t>& GetSelection() const { return mSelectionList; }
    void SelectOnly(int32_t inRow);

    // The context menu for the selection (the caller shows and owns it).
    GUI_PopupMenu* BuildContextMenu();
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;

    void OnDraw() override;
    void OnCellPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow, int32_t inColumn,
                     const Plt_Rect& inCell) override;
    void OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnCellRightPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                          int32_t inColumn, const Plt_Rect& inCell) override;
    bool OnCellDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                           int32_t inColumn, const Plt_Rect& inCell) override;
    bool IsRowHighlighted(int32_t inRow) override { return mSelectionList.count(inRow) != 0; }
    bool OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags) override;
    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;
    int32_t FindByName(const Cmn_String& inText, int32_t inMode) override;
    bool WantsKeyFocus() override { return true; }

protected:
    // The items in use of an event.
    virtual int32_t CountItems(const DM_Event& inEvent) const = 0;
    // A row's text for type-to-find (the shown event's item).
    virtual Cmn_String GetRowText(int32_t inRow) = 0;
    // Sends the copies of the selected rows (in ascending order) after the last row.
    virtual void DuplicateSelection(int32_t inEvent) = 0;
    // Sends the empty word into slot inSlot (1-based).
    virtual void DeleteSlot(int32_t inEvent, int32_t inSlot) = 0;
    // The condition reported when a duplication would overfill the event.
    virtual const char* DuplicateCheckText() const = 0;
    // The action table has no separator between Duplicate and Delete.
    virtual bool SeparatesDelete() const { return true; }

    // The items in use of the shown event; 0 without one.
    int32_t CountShownItems() const;

    GUI_Font mFont;
    GUI_Font mItalicFont;
    int32_t mMaxItems;
    std::set<int32_t> mSelectionList;

private:
    void ClearSelection();

    GUI_EventsOptionsPane* mPane;
    GUI_EventItemEditor* mEditor = nullptr; // owned through the pane tree
    int32_t mCurrentRow = -1;
    int32_t mShownEvent = 0;
    bool mDeferredClick = false;
};
