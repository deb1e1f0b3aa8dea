// One row of the snapshot list, 360 x 20: row r shows snapshot r + 1 with its number, name, event
// use, MIDI status, time or tempo, trigger or tempo scope, marker and lock, with dividers and the
// highlight of the target, the current (last recalled) and the selected snapshots. Which optional
// columns appear follows four column options; every row lays out the same way and the table reads
// the column positions for its in-place editors. A press on a state cell sends its snapshot
// command; any other press goes on to the table. Main thread only; every read of the snapshot
// takes the snapshots lock for that read.
#pragma once

#include "GUI/Toolkit/Panes/GUI_MultiStatePane.h"
#include "GUI/Toolkit/Panes/GUI_ValuePane.h"

#include <array>
#include <cstdint>

class GUI_SnapshotTable;
class GUI_TextPane;

// The optional columns the list shows.
struct GUI_SnapshotColumns
{
    bool tempo = false;
    bool timeCode = false;
    bool markers = false;
    bool midiStatus = false;
};

// Where the cells of a row lie for a set of columns (x positions inside the row; -1 hidden).
struct GUI_SnapshotRowLayout
{
    int32_t nameWidth = 0;
    int32_t eventsX = 0;
    int32_t midiStatusX = -1;
    int32_t timeX = -1;
    int32_t timeWidth = 0;
    int32_t timeCodeTriggerX = -1;
    int32_t tempoScopeX = -1;
    int32_t markerX = -1;
    // Dividers 1 to 4 (0 and 5 never move).
    std::array<int32_t, 4> dividerX{};
    // Published for the editors.
    int32_t timeLeftDivider = 0;
    int32_t midiStatusLeft = 0;
    int32_t toggleDivider = 0;
    bool showsTempo = false;
    bool showsTimeCode = false;
    // The rows' highlight leaves room for times while the console reads or generates time code.
    bool timeCodeOn = false;
};

// inTapTempoOn: the console's tap tempo; inTimeCodeMode 0 off, 1 read, 2 generate.
GUI_SnapshotRowLayout GUI_LayOutSnapshotRow(const GUI_SnapshotColumns& inColumns, bool inTapTempoOn,
                                            int32_t inTimeCodeMode);

// A state cell of the row; its state is read from the row's snapshot.
class GUI_SnapshotStateCell : public GUI_MultiStatePane
{
public:
    enum EKind : int32_t
    {
        eKind_Events,
        eKind_MIDIStatus,
        eKind_TimeCodeTrigger,
        eKind_TempoScope,
        eKind_Marker,
        eKind_Lock,
        eKind_Divider,
    };

    GUI_SnapshotStateCell(GUI_SnapshotTable* inTable, GUI_Pane* inRow, Plt_Point inPosition,
                          Plt_Size inSize, int32_t inBitmapID, int32_t inStates, EKind inKind);

    int32_t GetState() override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void SetRow(int32_t inRow) { mRow = inRow; }
    EKind GetKind() const { return mKind; }

private:
    GUI_SnapshotTable* mTable;
    EKind mKind;
    int32_t mRow = -1;
};

class GUI_SnapshotCellPane : public GUI_ValuePane
{
public:
    static constexpr int32_t cWidth = 360;
    static constexpr int32_t cHeight = 20;
    static constexpr int32_t cNameX = 36;

    GUI_SnapshotCellPane(GUI_SnapshotTable* inTable, Plt_Point inPosition);

    // The row index; every cell follows it.
    void SetValues(int32_t inRow, int32_t inColumn) override;
    int32_t GetRow() const { return mFirstValue; }
    // Places the cells for the table's columns.
    void LayOut(const GUI_SnapshotRowLayout& inLayout);
    void OnDraw() override;

    GUI_TextPane* GetNameCell() const { return mName; }
    GUI_SnapshotStateCell* GetCell(GUI_SnapshotStateCell::EKind inKind) const;

private:
    GUI_SnapshotTable* mTable;
    GUI_TextPane* mNumber = nullptr;
    GUI_TextPane* mName = nullptr;
    GUI_TextPane* mTime = nullptr;
    std::array<GUI_SnapshotStateCell*, 6> mStates{};
    std::array<GUI_SnapshotStateCell*, 6> mDividers{};
};
