// The three narrow tables around a recall-safe grid, each summarising or switching a whole row or
// column: above it one cell per data scope (all listed strips safe for that scope?), left of it
// one cell per strip (the strip safe for all its scopes?), and beside the names each strip's Safe
// switch. A press on a scope cell sets or clears that scope for all listed strips; a press or a
// vertical drag down the other two sets or clears whole strips. They share the grid's hover cell.
// Main thread only.
#pragma once

#include "GUI/Pages/Snapshots/GUI_RecallSafeShared.h"
#include "GUI/Toolkit/Tables/GUI_Table.h"

#include <cstdint>
#include <vector>

class GUI_RecallSafeHTable;
class GUI_RecallSafeVTable;

// The summary states and where each lies in the images of the two summary tables.
enum ERecallSafeSummary : int32_t
{
    eRecallSafeSummary_Some = 0,
    eRecallSafeSummary_All = 1,
    eRecallSafeSummary_None = 2,
};
ERecallSafeSummary GUI_RecallSafeSummary(int32_t inSafe, int32_t inApplicable);

class GUI_RecallSafeAllStripsTable : public GUI_Table
{
public:
    static constexpr int32_t cBitmap = -970;

    GUI_RecallSafeAllStripsTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                 Plt_Size inSize, GUI_RecallSafeHTable& inHeader,
                                 GUI_RecallSafeVTable& inRows,
                                 const GUI_RecallSafeSettings& inSettings);

    void MatchColumns();
    ERecallSafeSummary GetSummary(int32_t inColumn) const;
    virtual void DrawFrameLines(Plt_DC* inDC, const Plt_Rect& inCell);

    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;
    bool WillGiveUpFocus(GUI_KeyHandler*) override { return true; }
    bool WantsKeyFocus() override { return true; }
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
    void DrawCell(Plt_DC* inDC, int32_t inRow, int32_t inColumn, const Plt_Rect& inCell) override;
    void OnCellPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow, int32_t inColumn,
                     const Plt_Rect& inCell) override;

private:
    void OnHoverChanged();
    void MoveHighlight(int32_t inDelta);

    GUI_RecallSafeHTable& mHeader;
    GUI_RecallSafeVTable& mRowTable;
    GUI_RecallSafeSettings mSettings;
    GUI_SettingCallback mHoverObserver;
    int32_t mHighlightedColumn;
};

// A one-column table beside the grid's rows: a press anchors a row, a drag down the column paints
// the rows from the anchor to the pointer, and the release sends the painted rows' change. It
// follows the grid's hover row.
class GUI_RecallSafePaintedColumn : public GUI_Table
{
public:
    const std::vector<int32_t>& GetPaintedRows() const { return mPainted; }

    bool WillGiveUpFocus(GUI_KeyHandler*) override { return true; }
    bool WantsKeyFocus() override { return true; }
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
    void OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnPageHidden() override;
    void OnCellPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow, int32_t inColumn,
                     const Plt_Rect& inCell) override;

protected:
    GUI_RecallSafePaintedColumn(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                Plt_Size inSize, int32_t inRows, int32_t inColumns,
                                GUI_RecallSafeVTable& inRowTable,
                                const GUI_RecallSafeSettings& inSettings);

    // Sends the change of the painted rows and empties them.
    virtual void CommitPainted() = 0;
    // The drag reached inRow (-1 above the table).
    virtual void ExtendPainted(int32_t inRow) = 0;
    void ClearPainted(bool inInvalidate);
    // Paints the rows from the anchor to inRow (kept within the rows) and shows inRow; the row
    // reached, or -1 when nothing is painted (no anchor, no rows, or the anchor alone when
    // inAnchorAlone is false).
    int32_t PaintFromAnchor(int32_t inRow, bool inAnchorAlone);
    bool IsPainted(int32_t inRow) const;

    GUI_RecallSafeVTable& mRowTable;
    GUI_RecallSafeSettings mSettings;
    int32_t mHighlightedRow;
    int32_t mAnchorRow = -1;
    std::vector<int32_t> mPainted;

private:
    void OnHoverChanged();

    GUI_SettingCallback mHoverObserver;
};

class GUI_RecallSafeAllTypesTable : public GUI_RecallSafePaintedColumn
{
public:
    static constexpr int32_t cBitmap = -1019;

    GUI_RecallSafeAllTypesTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                Plt_Size inSize, GUI_RecallSafeHTable& inHeader,
                                GUI_RecallSafeVTable& inRows,
                                const GUI_RecallSafeSettings& inSettings);

    void MatchRows();
    // Over the header's scopes: those that apply to the row's strip, and those of them safe.
    void CountRow(const DM_SnapshotRecallSafe& inGrid, int32_t inRow, int32_t& outSafe,
                  int32_t& outApplicable) const;
    ERecallSafeSummary GetSummary(int32_t inRow) const;
    // Every active scope of the row gets the target in ioGrid: with the strips that follow it
    // (linked partner, user sends), or the strip's own bits alone.
    void SetRowSafe(DM_SnapshotRecallSafe& ioGrid, int32_t inRow, bool inSafe) const;
    void SetRowSafePlain(DM_SnapshotRecallSafe& ioGrid, int32_t inRow, bool inSafe) const;
    virtual void DrawFrameLines(Plt_DC* inDC, const Plt_Rect& inCell);

    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;
    void DrawCell(Plt_DC* inDC, int32_t inRow, int32_t inColumn, const Plt_Rect& inCell) override;

private:
    void CommitPainted() override;
    void ExtendPainted(int32_t inRow) override;

    GUI_RecallSafeHTable& mHeader;
};

class GUI_RecallSafeChannelSafeTable : public GUI_RecallSafePaintedColumn
{
public:
    static constexpr int32_t cBitmap = -1079;

    GUI_RecallSafeChannelSafeTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                   Plt_Size inSize, int32_t inRows, int32_t inColumns,
                                   GUI_RecallSafeVTable& inRowTable,
                                   const GUI_RecallSafeSettings& inSettings);

    // The row table syncs its strip groups first.
    void MatchRows();

    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;
    void DrawCell(Plt_DC* inDC, int32_t inRow, int32_t inColumn, const Plt_Rect& inCell) override;

private:
    void CommitPainted() override;
    void ExtendPainted(int32_t inRow) override;
    void MoveHighlight(int32_t inDelta);
};
