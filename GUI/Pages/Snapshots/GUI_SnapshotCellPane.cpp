/*
 * Shows one row of the snapshot list as a highlighted background with text cells and state cells
 * on top. The row stores no snapshot data: its cells keep a row index and look the record up when
 * they draw or are pressed, so SetValues just hands out a new index. GUI_LayOutSnapshotRow turns
 * the column options into x positions, and LayOut applies them to the existing cells. A press on a
 * state cell reads the present flag under the snapshots lock, releases the lock and sends the
 * opposite value; nothing is changed locally, so the cell shows the new state once the record
 * holds it.
 */
#include "GUI/Pages/Snapshots/GUI_SnapshotCellPane.h"

#include "GUI/Pages/Snapshots/GUI_DataScopeButton.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotActions.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotState.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotTable.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowMessages.h"

namespace
{
constexpr Plt_Colour cCellTextColour = 0xDEDEDE;
constexpr Plt_Colour cInvalidTimeColour = 0x0000FF;
constexpr Plt_Colour cInsertionMarkColour = 0xFFFFFF;
constexpr int32_t cDividerBitmap = -1169;
// Starting places only for the four in the middle, which LayOut moves or hides; the first and last
// stay at 31 and 341.
constexpr std::array<int32_t, 6> cDividerX = {31, 183, 205, 296, 319, 341};

// The row's snapshot under the lock; the reader gets null (after a report) when it is missing.
template <class F> auto ReadSnapshot(int32_t inRow, F inRead) -> decltype(inRead(nullptr))
{
    // A missing console or an unset row is a normal case and gives null without a report or a
    // lock. Only a row whose record can't be found is reported.
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || inRow < 0)
        return inRead(nullptr);
    // Held until the reader has returned, so a reader may use the pointer freely but must hand
    // back a value, not the pointer or a reference into the record.
    DM_SnapshotsLock lock;
    const DM_Snapshot* snapshot = console->GetSnapshotRecord(inRow + 1);
    if (snapshot == nullptr)
        Cmn_Assert::FailedVerify("snapshot", __FILE__, __LINE__);
    return inRead(snapshot);
}

// The number, name and time texts of a row.
class GUI_SnapshotTextCell : public GUI_TextPane
{
public:
    enum EKind : int32_t
    {
        eKind_Number,
        eKind_Name,
        eKind_Time,
    };

    GUI_SnapshotTextCell(GUI_Pane* inRow, Plt_Point inPosition, Plt_Size inSize, EKind inKind,
                         uint32_t inFormat)
        : GUI_TextPane(inRow->GetOwner(), inRow, inPosition, inSize, "", cCellTextColour, 14,
                       "Arial", inFormat | cPlt_DT_SingleLine | cPlt_DT_VCenter),
          mKind(inKind)
    {
    }
    // Stores the index without redrawing; the row's SetValues invalidates once after all cells
    // have theirs.
    void SetRow(int32_t inRow) { mRow = inRow; }
    Cmn_String GetText() const override
    {
        // The number comes from the row index alone, so it needs neither the console nor the lock.
        // It is padded to three digits: row 6 gives "007", and an unset row gives an empty text.
        if (mKind == eKind_Number)
        {
            Cmn_String number;
            if (mRow >= 0)
                number.Printf("%.3d", mRow + 1);
            return number;
        }
        // The lambda returns a Cmn_String by value, so the text is complete before ReadSnapshot
        // releases the lock.
        return ReadSnapshot(mRow,
                            [this](const DM_Snapshot* inSnapshot)
                            {
                                if (inSnapshot == nullptr)
                                    return Cmn_String();
                                if (mKind == eKind_Name)
                                    return inSnapshot->GetName();
                                return TimeText(*inSnapshot);
                            });
    }
    // Font and colour depend on console state that can change between draws, so they are worked
    // out again here before the base class draws the text.
    void OnDraw() override
    {
        if (mKind == eKind_Name)
            SetFontFace(IsModifiedCurrent() ? "Arial Italic" : "Arial", false);
        if (mKind == eKind_Time)
            SetColour(TimeIsValid() ? cCellTextColour : cInvalidTimeColour, false);
        GUI_TextPane::OnDraw();
    }

private:
    // True for the last recalled snapshot while the console marks it as changed since. Row 4 is
    // compared with number 5, as the console counts snapshots from 1.
    bool IsModifiedCurrent() const
    {
        const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        return console != nullptr && mRow >= 0 &&
               console->GetImageValue(console->mLastRecalledSnapshotNumber) == mRow + 1 &&
               console->GetImageValue(console->mLastRecalledSnapshotDirty);
    }
    static int32_t FrameRate()
    {
        const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        return console != nullptr
                   ? static_cast<int32_t>(console->GetImageValue(console->mMTCFrameRate))
                   : 0;
    }
    // Called from GetText's reader, with the lock already held. The tempo is formatted by the
    // console's tap tempo property, so the list writes it the way that property does; a time code
    // is formatted for the current MTC frame rate.
    Cmn_String TimeText(const DM_Snapshot& inSnapshot) const
    {
        const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        if (mShowsTempo && console != nullptr)
            return console->mTapTempo.GetValueText(inSnapshot.GetTempo());
        return inSnapshot.GetTimeCode().AsString(FrameRate());
    }
    // Validity depends on the frame rate, so the same time code can change colour when the rate
    // changes. A tempo has no invalid form here, and a missing snapshot counts as valid, which
    // keeps the normal colour.
    bool TimeIsValid() const
    {
        if (mShowsTempo)
            return true;
        return ReadSnapshot(
            mRow, [](const DM_Snapshot* inSnapshot)
            { return inSnapshot == nullptr || inSnapshot->GetTimeCode().IsValid(FrameRate()); });
    }

    EKind mKind;
    int32_t mRow = -1;

public:
    // Set by the row's LayOut; switches this one cell between tempo and time code for the text as
    // well as the validity check.
    bool mShowsTempo = false;
};
} // namespace

// Works from the right edge to the left: each shown column takes its width off the running edge,
// and the name gets what remains. With markers, time code and MIDI status shown, the edge goes
// 339, 318, 206, 183, which puts the events at 163 and makes the name 124 wide.
GUI_SnapshotRowLayout GUI_LayOutSnapshotRow(const GUI_SnapshotColumns& inColumns, bool inTapTempoOn,
                                            int32_t inTimeCodeMode)
{
    GUI_SnapshotRowLayout layout;
    // Tempo and time code share one place in the row, and tempo wins. With both options on, tap
    // tempo on and time code being read, showsTempo is true and showsTimeCode false, while
    // timeCodeOn still becomes true.
    layout.showsTempo = inColumns.tempo && inTapTempoOn;
    layout.showsTimeCode = !layout.showsTempo && inColumns.timeCode && inTimeCodeMode != 0;
    layout.timeCodeOn = inTimeCodeMode != 0;
    layout.dividerX = {-1, -1, -1, -1};
    // The left edge of what has been placed so far, starting just before the fixed divider at 341.
    int32_t e = 339;
    if (inColumns.markers)
    {
        layout.markerX = 321;
        layout.dividerX[3] = 318;
        e = 318;
    }
    int32_t l = e;
    layout.toggleDivider = e;
    if (layout.showsTempo || layout.showsTimeCode)
    {
        (layout.showsTempo ? layout.tempoScopeX : layout.timeCodeTriggerX) = e - 20;
        // The toggle takes 20 pixels and its divider 3. From an edge of 318 the toggle lies at 298
        // and the divider at 295, and a time code of width 86 starts at 209 and ends exactly at
        // that divider.
        layout.dividerX[2] = e - 23;
        layout.toggleDivider = e - 23;
        layout.timeX = layout.showsTempo ? e - 93 : e - 109;
        layout.timeWidth = layout.showsTempo ? 70 : 86;
        layout.dividerX[1] = layout.timeX - 3;
        l = layout.timeX - 3;
    }
    // Taken before the MIDI status column moves the edge, so it marks the left side of the time
    // column, or the unchanged edge when no time is shown.
    layout.timeLeftDivider = l;
    if (inColumns.midiStatus)
    {
        layout.midiStatusX = l - 20;
        layout.dividerX[0] = l - 23;
        l -= 23;
    }
    layout.midiStatusLeft = l;
    layout.eventsX = l - 20;
    // The name starts at cNameX, 36, and stops 3 pixels before the events cell: 20 + 36 + 3 = 59.
    // A change to cNameX or the cell width must be carried into this number.
    layout.nameWidth = l - 59;
    return layout;
}

// ---- State cells

GUI_SnapshotStateCell::GUI_SnapshotStateCell(GUI_SnapshotTable* inTable, GUI_Pane* inRow,
                                             Plt_Point inPosition, Plt_Size inSize,
                                             int32_t inBitmapID, int32_t inStates, EKind inKind)
    : GUI_MultiStatePane(inRow->GetOwner(), inRow, inPosition, inSize, inBitmapID, inStates, false),
      mTable(inTable), mKind(inKind)
{
}

// Picks the bitmap state for the cell's kind; the result must stay below the state count given to
// the constructor. Without a console, row or record it is 0.
int32_t GUI_SnapshotStateCell::GetState()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || mRow < 0)
        return 0;
    // The console values are fetched before ReadSnapshot, so the lock covers just the reading of
    // the record.
    const int32_t number = mRow + 1;
    const int32_t target = console->GetImageValue(console->mCurrentSnapshot).mValue;
    const int32_t current = console->GetImageValue(console->mLastRecalledSnapshotNumber);
    const bool eventsOn = console->GetImageValue(console->mEventsActive);
    return ReadSnapshot(mRow,
                        [&](const DM_Snapshot* inSnapshot) -> int32_t
                        {
                            if (inSnapshot == nullptr)
                                return 0;
                            switch (mKind)
                            {
                            case eKind_Events:
                                // With events switched off for the whole console the cell looks
                                // empty whatever the snapshot holds. Otherwise one enabled event
                                // is enough for state 2, and state 1 means that there are events
                                // but all are disabled.
                                if (!eventsOn)
                                    return 0;
                                if (inSnapshot->GetNumberEnabledTriggeredEvents() >= 1)
                                    return 2;
                                return inSnapshot->GetNumberDisabledTriggeredEvents() >= 1 ? 1 : 0;
                            case eKind_MIDIStatus:
                                return inSnapshot->GetNumberMIDIMsgs() > 0 ? 1 : 0;
                            case eKind_TimeCodeTrigger:
                                return inSnapshot->IsTimeCodeTriggered() ? 1 : 0;
                            case eKind_TempoScope:
                                return inSnapshot->GetDataTypeScope()->Get(eSnapshotScopeBit_Tempo)
                                           ? 1
                                           : 0;
                            case eKind_Marker:
                                return inSnapshot->GetNotifyLinkOnRecall() ? 1 : 0;
                            case eKind_Lock:
                                return inSnapshot->IsLocked() ? 1 : 0;
                            case eKind_Divider:
                                // Target adds 2 and current adds 1, so a snapshot that is both
                                // gives 3. Being selected shows as 4 only when it is neither,
                                // which makes the five states of the divider bitmap.
                                if (number == target || number == current)
                                    return (number == target ? 2 : 0) + (number == current ? 1 : 0);
                                return inSnapshot->IsSelected() ? 4 : 0;
                            }
                            return 0;
                        });
}

// Returns false to leave the press to the table: for the two kinds that just display, and for any
// press with Shift or Control, so that those reach the table's own handling even over a toggle.
bool GUI_SnapshotStateCell::OnLButtonDown(uint32_t inFlags, int32_t, int32_t)
{
    if (mKind == eKind_MIDIStatus || mKind == eKind_Divider ||
        (inFlags & (kMK_Shift | kMK_Control)) != 0)
        return false;
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || mRow < 0)
        return false;
    const int32_t number = mRow + 1;
    bool selected = false;
    // The value to send, the opposite of what the record holds now. It is copied out in the block
    // below so that no request or command is sent with the lock held.
    int32_t flag = 0;
    {
        DM_SnapshotsLock lock;
        const DM_Snapshot* snapshot = console->GetSnapshotRecord(number);
        if (snapshot == nullptr)
            return Cmn_Assert::FailedVerify("snapshot", __FILE__, __LINE__);
        selected = snapshot->IsSelected();
        switch (mKind)
        {
        case eKind_TimeCodeTrigger:
            flag = snapshot->IsTimeCodeTriggered() ? 0 : 1;
            break;
        case eKind_TempoScope:
            flag = snapshot->GetDataTypeScope()->Get(eSnapshotScopeBit_Tempo) ? 0 : 1;
            break;
        case eKind_Lock:
            flag = snapshot->IsLocked() ? 0 : 1;
            break;
        case eKind_Marker:
            flag = snapshot->GetNotifyLinkOnRecall() ? 0 : 1;
            break;
        default:
            break;
        }
    }
    // Read after the block above has released the lock, because GetState takes it itself. A result
    // of 0 means there is nothing to switch, and no event command goes out.
    const int32_t events = mKind == eKind_Events ? GetState() : 0;
    // The commands below carry no snapshot number, so a row outside the selection must be
    // requested as the target before the command is sent. A row already selected leaves the
    // selection as it is, and the toggle can then apply to all of it.
    if (!selected)
        console->mCurrentSnapshot.RequestValue(DM_SnapshotTarget{number});
    switch (mKind)
    {
    case eKind_TimeCodeTrigger:
        GUI_SendSnapshotCommand(25, flag);
        break;
    case eKind_TempoScope:
        GUI_SendSnapshotCommand(eSnapshotCommand_SetDataTypeScope, eSnapshotScopeBit_Tempo, flag);
        break;
    case eKind_Lock:
        GUI_SendSnapshotCommand(eSnapshotCommand_SetLocked, 0, flag);
        break;
    case eKind_Marker:
        GUI_SendSnapshotCommand(eSnapshotCommand_SetMarker, 0, flag);
        break;
    case eKind_Events:
        // The event references to the selected snapshots go on (state 1) or off (state 2).
        if (events != 0)
            GUI_Shell::Get().SendCommand(27, events == 1 ? 15 : 16);
        break;
    default:
        break;
    }
    return true;
}

// ---- The row

GUI_SnapshotCellPane::GUI_SnapshotCellPane(GUI_SnapshotTable* inTable, Plt_Point inPosition)
    : GUI_ValuePane(inTable->GetOwner(), inTable, inPosition, {cWidth, cHeight}), mTable(inTable)
{
    using Cell = GUI_SnapshotStateCell;
    mNumber = new GUI_SnapshotTextCell(this, {4, 1}, {27, 19}, GUI_SnapshotTextCell::eKind_Number,
                                       cPlt_DT_Left);
    mName = new GUI_SnapshotTextCell(this, {cNameX, 1}, {124, 19}, GUI_SnapshotTextCell::eKind_Name,
                                     cPlt_DT_Left | cPlt_DT_EndEllipsis);
    // The array is indexed by kind, so the six kinds before eKind_Divider must keep the values 0
    // to 5.
    mStates[Cell::eKind_Events] =
        new Cell(inTable, this, {163, 0}, {20, 20}, -1032, 3, Cell::eKind_Events);
    mStates[Cell::eKind_MIDIStatus] =
        new Cell(inTable, this, {185, 0}, {20, 20}, -442, 2, Cell::eKind_MIDIStatus);
    mTime = new GUI_SnapshotTextCell(this, {210, 1}, {86, 19}, GUI_SnapshotTextCell::eKind_Time,
                                     cPlt_DT_Right);
    // The trigger and the tempo scope start at the same place; the layout shows at most one of
    // them.
    mStates[Cell::eKind_TimeCodeTrigger] =
        new Cell(inTable, this, {299, 0}, {20, 20}, -443, 2, Cell::eKind_TimeCodeTrigger);
    mStates[Cell::eKind_TempoScope] =
        new Cell(inTable, this, {299, 0}, {20, 20}, -1150, 2, Cell::eKind_TempoScope);
    mStates[Cell::eKind_Marker] =
        new Cell(inTable, this, {321, 0}, {20, 20}, -1168, 2, Cell::eKind_Marker);
    mStates[Cell::eKind_Lock] =
        new Cell(inTable, this, {342, 0}, {20, 20}, -1033, 2, Cell::eKind_Lock);
    for (size_t i = 0; i < mDividers.size(); ++i)
        mDividers[i] = new Cell(inTable, this, {cDividerX[i], 0}, {3, 20}, cDividerBitmap, 5,
                                Cell::eKind_Divider);
    // Must come last, as it uses every cell made above. It replaces the starting x of the time,
    // the optional cells and the middle dividers, but keeps their y.
    LayOut(inTable->GetRowLayout());
}

// The dividers have no entry in mStates; asking for that kind gives the first of them, since all
// six show the same state.
GUI_SnapshotStateCell* GUI_SnapshotCellPane::GetCell(GUI_SnapshotStateCell::EKind inKind) const
{
    return inKind < GUI_SnapshotStateCell::eKind_Divider ? mStates[static_cast<size_t>(inKind)]
                                                         : mDividers.front();
}

// Lets a row pane be used for another snapshot. The casts hold because the constructor creates
// these three panes as GUI_SnapshotTextCell, a type the header doesn't know.
void GUI_SnapshotCellPane::SetValues(int32_t inRow, int32_t inColumn)
{
    GUI_ValuePane::SetValues(inRow, inColumn);
    static_cast<GUI_SnapshotTextCell*>(mNumber)->SetRow(inRow);
    static_cast<GUI_SnapshotTextCell*>(mName)->SetRow(inRow);
    static_cast<GUI_SnapshotTextCell*>(mTime)->SetRow(inRow);
    for (GUI_SnapshotStateCell* cell : mStates)
        cell->SetRow(inRow);
    for (GUI_SnapshotStateCell* cell : mDividers)
        cell->SetRow(inRow);
    Invalidate(false, true);
}

void GUI_SnapshotCellPane::LayOut(const GUI_SnapshotRowLayout& inLayout)
{
    using Cell = GUI_SnapshotStateCell;
    // A negative x hides the pane and leaves its old position alone; a pane shown again gets its
    // new x in the same call.
    const auto place = [](GUI_Pane* inPane, int32_t inX)
    {
        inPane->SetVisible(inX >= 0, false);
        if (inX >= 0)
            inPane->SetPosition({inX, inPane->GetPosition().y}, false);
    };
    place(mStates[Cell::eKind_Marker], inLayout.markerX);
    place(mStates[Cell::eKind_TempoScope], inLayout.tempoScopeX);
    place(mStates[Cell::eKind_TimeCodeTrigger], inLayout.timeCodeTriggerX);
    place(mStates[Cell::eKind_MIDIStatus], inLayout.midiStatusX);
    place(mStates[Cell::eKind_Events], inLayout.eventsX);
    place(mTime, inLayout.timeX);
    if (inLayout.timeX >= 0)
        mTime->SetSize(inLayout.timeWidth, mTime->GetHeight());
    static_cast<GUI_SnapshotTextCell*>(mTime)->mShowsTempo = inLayout.showsTempo;
    // The layout leaves out the fixed first divider, so its entry 0 belongs to mDividers[1] and
    // its entry 3 to mDividers[4].
    for (size_t i = 0; i < inLayout.dividerX.size(); ++i)
        place(mDividers[i + 1], inLayout.dividerX[i]);
    mName->SetSize(inLayout.nameWidth, mName->GetHeight());
    Invalidate(false, true);
}

// Paints the background in layers: selection first, then target or current over it, then the
// insertion mark of a drag on top.
void GUI_SnapshotCellPane::OnDraw()
{
    Plt_DC* dc = GetDC();
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const int32_t row = GetRow();
    if (dc == nullptr || console == nullptr || row < 0)
        return;
    const int32_t number = row + 1;
    const bool isTarget = console->GetImageValue(console->mCurrentSnapshot).mValue == number;
    const bool isCurrent = console->GetImageValue(console->mLastRecalledSnapshotNumber) == number;
    bool selected = false;
    bool many = false;
    {
        // Both answers are copied under one lock, so they agree with each other, and the lock is
        // gone before any drawing.
        DM_SnapshotsLock lock;
        const DM_Snapshot* snapshot = console->GetSnapshotRecord(number);
        selected = snapshot != nullptr && snapshot->IsSelected();
        many = console->HasMultipleSnapshotsInSelection();
    }
    const GUI_SnapshotRowLayout& layout = mTable->GetRowLayout();
    // Uses timeCodeOn, not showsTimeCode, so the bitmaps change with the console's time code mode
    // even while the time column is hidden.
    const bool plain = !layout.showsTempo && !layout.timeCodeOn;
    // Target, current, both, selected.
    const int32_t set[4] = {plain ? 663 : 437, plain ? 664 : 438, plain ? 665 : 441,
                            plain ? 666 : 439};
    const int32_t width = GetWidth();
    if (selected)
        gBitmapMap.GetBitmap(set[3])->Draw(dc, 0, 0, width, cHeight, 0, 0);
    if (isTarget || isCurrent)
    {
        GUI_Bitmap* bitmap = gBitmapMap.GetBitmap(isTarget && isCurrent ? set[2]
                                                  : isTarget            ? set[0]
                                                                        : set[1]);
        // In a multiple selection the target or current bitmap starts at x = 33, so the selection
        // stays visible behind the number. The same offset is used in the source, which keeps the
        // picture aligned: 327 of 360 pixels are drawn.
        const int32_t left = selected && many ? 33 : 0;
        bitmap->Draw(dc, left, 0, width - left, cHeight, left, 0);
    }
    if (mTable->IsDragging())
    {
        // The destination is a gap between rows, and both neighbours draw their half. For
        // destination 3, row 2 fills its bottom two pixels and row 3 its top two, giving a mark
        // four pixels high.
        const int32_t index = mTable->GetDragDestRow();
        if (index == row + 1)
            dc->FillSolidRect({0, cHeight - 2, width, cHeight}, cInsertionMarkColour);
        else if (index == row)
            dc->FillSolidRect({0, 0, width, 2}, cInsertionMarkColour);
    }
}
