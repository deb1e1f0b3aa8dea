// The events list of the events pane: one row per console event (row r shows event r + 1) with its
// number, name, active switch and status, inside a scrolled frame of 20-pixel rows. Through it the
// user selects events (Control and Shift too), reorders the selection by dragging it, types an
// event's new number or name in place, finds events by number or name and steps through them with
// the keys. The selection is the data model's: every change goes to it as a command of the event
// domain and the list redraws from what comes back. The current event (the one the keys move
// from) is the list's own. Main thread only; the event list is read under the snapshots lock.
#pragma once

#include "GUI/Pages/GUI_ReorderableList.h"
#include "GUI/Toolkit/Panes/GUI_ValuePane.h"
#include "GUI/Toolkit/Text/GUI_TextEditPane.h"

#include <cstdint>
#include <memory>

class DM_SharedConsole;
class GUI_EventsOptionsPane;
class GUI_EventsTable;
class GUI_PopupMenu;

// The in-place entries of a row: the commit sends the change, leaving hides the entry.
class GUI_EventsTableEntry : public GUI_TextEditPane
{
public:
    static constexpr Plt_Colour cTextColour = Plt_RGB(255, 255, 0);
    static constexpr int32_t cHeight = 19;

    GUI_EventsTableEntry(GUI_EventsTable* inTable, int32_t inWidth, int32_t inLimit,
                         bool inNumeric);
    void SetRow(int32_t inRow) { mRow = inRow; }
    int32_t GetRow() const { return mRow; }
    void EndEdit() override;
    void OnDraw() override {}

protected:
    GUI_EventsTable* mTable;
    int32_t mRow = -1;
};

// The event's number as three digits; the commit moves the selection so that this event lands on
// the typed number.
class GUI_EventNumberEntry : public GUI_EventsTableEntry
{
public:
    static constexpr int32_t cX = 3;
    static constexpr int32_t cWidth = 27;

    explicit GUI_EventNumberEntry(GUI_EventsTable* inTable);
    Cmn_String GetText() const override;
    void SetText(const Cmn_String& inText) override;
};

// The event's name (31 characters); Tab and Shift+Tab go on to the next or previous event.
class GUI_EventNameEntry : public GUI_EventsTableEntry
{
public:
    static constexpr int32_t cX = 33;
    static constexpr int32_t cWidth = 252;
    static constexpr int32_t cLimit = 31;

    explicit GUI_EventNameEntry(GUI_EventsTable* inTable);
    Cmn_String GetText() const override;
    void SetText(const Cmn_String& inText) override;
    void EditNextField() override;
    void EditPreviousField() override;
};

// The argument d of the move {27, 3, d} for number inTyped typed into the row of event inEvent,
// with the selection as the console holds it; 0 when the event is not selected.
int32_t GUI_EventMoveDestination(const DM_SharedConsole& inConsole, int32_t inEvent,
                                 int32_t inTyped);

// One cell of an event row; it reads its event whenever it draws.
class GUI_EventCellPane : public GUI_Pane
{
public:
    enum EKind : int32_t
    {
        eKind_Number,
        eKind_Name,
        eKind_Active,
        eKind_Status,
    };
    static constexpr int32_t cActiveBitmap = -1309;
    static constexpr Plt_Colour cTextColour = Plt_RGB(222, 222, 222);
    static constexpr Plt_Colour cReadyColour = Plt_RGB(151, 254, 18);
    static constexpr Plt_Colour cActiveColour = Plt_RGB(249, 162, 0);
    static constexpr Plt_Colour cUnarmedColour = Plt_RGB(255, 255, 255);

    GUI_EventCellPane(GUI_EventsTable* inTable, GUI_Pane* inRow, Plt_Point inPosition,
                      int32_t inWidth, EKind inKind);
    void SetRow(int32_t inRow) { mRow = inRow; }
    EKind GetKind() const { return mKind; }
    // The texts and colours the cell shows (empty for the active switch).
    Cmn_String GetText(Plt_Colour& outColour) const;
    // The active switch's picture: the active flag, + 2 while the event is not idle.
    int32_t GetSwitchState() const;
    void OnDraw() override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;

private:
    GUI_EventsTable* mTable;
    EKind mKind;
    int32_t mRow = -1;
};

class GUI_EventRowPane : public GUI_ValuePane
{
public:
    static constexpr int32_t cWidth = 360;
    static constexpr int32_t cHeight = 20;
    static constexpr int32_t cSelectionBitmap = 666;
    static constexpr Plt_Colour cInsertionColour = Plt_RGB(255, 255, 255);

    explicit GUI_EventRowPane(GUI_EventsTable* inTable);
    void SetValues(int32_t inRow, int32_t inColumn) override;
    int32_t GetRow() const { return mFirstValue; }
    GUI_EventCellPane* GetCell(GUI_EventCellPane::EKind inKind) const { return mCells[inKind]; }
    void OnDraw() override;

private:
    GUI_EventsTable* mTable;
    GUI_EventCellPane* mCells[4] = {};
};

class GUI_EventsTable : public GUI_ReorderableList
{
public:
    static constexpr int32_t cRowHeight = 20;
    static constexpr int32_t cWidth = 360;
    static constexpr int32_t cStripesBitmap = -662;

    GUI_EventsTable(CGUIPage* inOwner, GUI_Pane* inParent, GUI_EventsOptionsPane* inPane);
    ~GUI_EventsTable() override;

    GUI_ValuePane* CreateCellPane() override;

    // Keeps the rows equal to the events, scrolls the current event into view and opens a
    // requested rename.
    void Refresh();
    // Makes inNumber the current and only selected event.
    void SelectEvent(int32_t inNumber);
    int32_t GetCurrentEvent() const { return mCurrentEvent; }
    // Opens the name entry on the current event at the next refresh.
    void RequestRename();
    // Moves the current event by inStep round the list and renames it (the name entry's Tab).
    void RenameAdjacent(int32_t inStep);
    // A double click at a table point opens the entry there.
    bool StartEditAt(int32_t inRow, int32_t inX);
    void SetEditing(bool inEditing) { mEditing = inEditing; }
    bool IsEditing() const { return mEditing; }
    int32_t VisibleRows() const;
    GUI_EventNumberEntry* GetNumberEntry() const { return mNumberEntry.get(); }
    GUI_EventNameEntry* GetNameEntry() const { return mNameEntry.get(); }

    // The context menu for the pressed event (the caller shows and owns it).
    GUI_PopupMenu* BuildContextMenu(int32_t inPressed);
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;

    void OnCellPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow, int32_t inColumn,
                     const Plt_Rect& inCell) override;
    void OnCellRightPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                          int32_t inColumn, const Plt_Rect& inCell) override;
    bool OnCellDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                           int32_t inColumn, const Plt_Rect& inCell) override;
    void OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    bool OnBeginDrag(Plt_Point inStart, Plt_Point inCurrent) override;
    void DrawBackground(Plt_DC* inDC) override;
    void OnPageShown() override;

    bool OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags) override;
    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;
    int32_t FindByNumber(const Cmn_String& inText, int32_t inMode) override;
    int32_t FindByName(const Cmn_String& inText, int32_t inMode) override;
    bool WantsKeyFocus() override { return true; }

private:
    void OpenEntry(GUI_EventsTableEntry& inEntry, int32_t inRow, int32_t inX);
    void OpenRenameEntry();

    GUI_EventsOptionsPane* mPane;
    std::unique_ptr<GUI_EventNumberEntry> mNumberEntry;
    std::unique_ptr<GUI_EventNameEntry> mNameEntry;
    int32_t mCurrentEvent = 0;

    bool mDeferredClick = false;
    bool mRangeClick = false;
    bool mRenameRequested = false;
    bool mEditing = false;
};
