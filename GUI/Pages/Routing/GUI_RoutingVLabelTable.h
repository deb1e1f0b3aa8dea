// The row labels at the left of a patchbay: one row per side of a strip (or of the monitor bus),
// lined up with the grid's rows. A stereo pair shows its name once across its two rows with the
// side letters beside it; the current row and the current target strip are highlighted. The table
// follows the hover, selects a row's strip on a click, finds a row by typed name and moves between
// rows with the keys (the pointer follows, so that the grid's crosshair does too). Each patchbay
// says which rows its V tabs list. Main thread only.
#pragma once

#include "GUI/Pages/Routing/GUIPatchbayGrid.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Text/GUI_TextEditPane.h"

#include <cstdint>
#include <memory>
#include <vector>

class GUI_RoutingVLabelTable;

// One row: a strip's side, or a side of the monitor bus (kind 1, no strip).
struct GUI_RoutingRowEntry
{
    DM_StripType mStrip;
    int32_t mSide = 0;
    int32_t mKind = 0;
};

// Renames a row's strip in place: an empty name gives the strip its default name back; Tab and
// Shift+Tab go on to the next and previous strip.
class GUI_RoutingNameEditor : public GUI_TextEditPane
{
public:
    static constexpr int32_t cTextLimit = 31;

    explicit GUI_RoutingNameEditor(GUI_RoutingVLabelTable* inTable);
    Cmn_String GetText() const override;
    void SetText(const Cmn_String& inText) override;
    void EditNextField() override;
    void EditPreviousField() override;
    void EndEdit() override;
    void SetRow(int32_t inRow) { mRow = inRow; }
    int32_t GetRow() const { return mRow; }

private:
    void EditAdjacent(int32_t inStep);

    GUI_RoutingVLabelTable* mTable;
    int32_t mRow = -1;
};

class GUI_RoutingVLabelTable : public GUI_Table, public GUI_PatchbayRows
{
public:
    static constexpr int32_t cRowHeight = GUIPatchbayGrid::cCellSize;
    static constexpr int32_t cMonitorKind = 1;

    GUI_RoutingVLabelTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                           Plt_Size inSize, GUI_PatchbaySettings* inSettings);
    ~GUI_RoutingVLabelTable() override;

    // ---- What a patchbay supplies
    // The rows the V tabs list, in order; the row count follows.
    void RebuildRows() override = 0;
    virtual int32_t GetRightHandWidth() const { return 0; }
    // The name editor's edit of the row ended (committed or not).
    virtual void OnEditFinished(int32_t inRow) {}
    virtual Cmn_String GetRowText(int32_t inRow) const;

    // ---- Rows
    int32_t GetNumberRows() const override { return static_cast<int32_t>(mRowsList.size()); }
    DM_StripType GetRowStrip(int32_t inRow) const override { return GetRowEntry(inRow).mStrip; }
    // The row's entry; empty for a row outside the list, a channel beyond those in use and the
    // right side of a mono channel.
    GUI_RoutingRowEntry GetRowEntry(int32_t inRow) const;
    bool IsStereoRow(int32_t inRow) const;
    // Rebuilds and redraws.
    void RefreshRows();
    // Rebuilds when the V tabs changed since the rows were built (the current row goes).
    void RowsChanged();
    // Scrolls to the strip's first row; with inMoveCursor the current cell moves onto it unless
    // it already stands on one of the strip's rows.
    void RevealStrip(DM_StripType inStrip, bool inMoveCursor);
    // Scrolls to the monitor bus's row of that side.
    void RevealMonitor(int32_t inSide);
    // Type-to-find over the row texts, from the first row or on from the current row.
    bool FindRowByName(const Cmn_String& inText, bool inRestart, int32_t inStep);
    int32_t GetCursorRow() const { return mCursorRow; }
    // Places the name editor on the row (centred across a stereo pair) and starts the edit.
    void BeginEdit(int32_t inRow);
    // The edit moves on to the next (inStep 1) or previous (-1) strip, a stereo pair counting as
    // one, with wrap-around.
    void StepEditRow(int32_t inRow, int32_t inStep);
    GUI_RoutingNameEditor* GetNameEditor() const { return mNameEditor.get(); }

    // ---- Table and pane
    bool OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags) override;
    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;
    bool WillGiveUpFocus(GUI_KeyHandler*) override { return true; }
    bool WantsKeyFocus() override { return true; }
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
    void OnCellPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow, int32_t inColumn,
                     const Plt_Rect& inCell) override;
    bool OnCellDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                           int32_t inColumn, const Plt_Rect& inCell) override;
    void DrawCell(Plt_DC* inDC, int32_t inRow, int32_t inColumn, const Plt_Rect& inCell) override;
    void InvalidateCell(int32_t inRow, int32_t inColumn, bool inNow) override;
    void BringCellIntoView(int32_t inRow, int32_t inColumn) override;

protected:
    // Every side of each strip of the kind, a stereo strip's right side after its left.
    void AddStripRows(EStripType inType);
    // By the V tab bits: every channel (bit 0), every FX return (bit 1), every output strip in
    // the console's master order (bit 2).
    void AddStripKindRows(int32_t inTabs);
    // The monitor bus's left and right sides.
    void AddMonitorRows();
    void ClearRows() { mRowsList.clear(); }
    GUI_PatchbaySettings* GetSettings() const { return mSettings; }
    // The row count follows the list.
    void TakeRowCount();

private:
    void OnCursorChanged();
    void MoveRow(int32_t inStep);
    int32_t PartnerRow(int32_t inRow) const;
    void SetCurrentRow(int32_t inRow);

    GUI_PatchbaySettings* mSettings;
    GUI_SettingCallback mCursorObserver;
    std::unique_ptr<GUI_RoutingNameEditor> mNameEditor;
    GUI_Font mLabelFont;
    int32_t mLastVerticalTab;
    int32_t mCursorRow = -1;
    std::vector<GUI_RoutingRowEntry> mRowsList;
};
