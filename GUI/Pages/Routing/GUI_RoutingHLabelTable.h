// The column labels above a patchbay: one column per physical input or output, as wide as the
// grid's. A band along the top captions the runs of columns that belong to one card or group
// (the stage cards by type and slot letter, the front-of-house analog and AES inputs, the 2-track
// connectors, the option cards); below it each column shows its number or short name, and the
// current column is highlighted. The table follows the hover, finds a column by typed number and
// moves between columns with the keys (the pointer follows). Each patchbay says which columns its
// H tabs list. Main thread only.
#pragma once

#include "GUI/Pages/Routing/GUIPatchbayGrid.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"

class GUI_PopupMenu;

#include <cstdint>
#include <vector>

class GUI_RoutingHLabelTable : public GUI_Table, public GUI_PatchbayColumns
{
public:
    static constexpr int32_t cColumnWidth = GUIPatchbayGrid::cCellSize;
    static constexpr int32_t cHeight = 50;
    static constexpr int32_t cCaptionHeight = 25;

    GUI_RoutingHLabelTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                           Plt_Size inSize, bool inInputs, GUI_PatchbaySettings* inSettings);
    ~GUI_RoutingHLabelTable() override;

    // ---- What a patchbay supplies
    void RebuildColumns() override = 0;
    virtual bool IsColumnInUse(int32_t inColumn) const { return false; }

    // ---- Columns
    int32_t GetNumberColumns() const override
    {
        return static_cast<int32_t>(mPatchBayIOList.size());
    }
    DM_PatchBayIO GetColumnIO(int32_t inColumn) const override { return GetIOAt(inColumn); }
    // The column's I/O; none, reported, for an index outside the list.
    DM_PatchBayIO GetIOAt(int32_t inIndex) const;
    // Only front-of-house talkback, communication and oscillator columns.
    bool IsSpecialColumn(int32_t inColumn) const;
    // What the column shows under the captions.
    Cmn_String GetColumnLabel(int32_t inColumn) const;
    // The captions of the runs of columns, left to right, as drawn.
    struct CaptionRun
    {
        int32_t mFirst = 0;
        int32_t mCount = 1;
        Cmn_String mText;
        bool mMenu = false;
        // Where a combined card's two halves meet, the edge is dashed.
        bool mDashedLeft = false;
        bool mDashedRight = false;
    };
    std::vector<CaptionRun> GetCaptionRuns() const;
    // Rebuilds when the H tabs changed since the columns were built (the current column goes).
    void GroupMaskChanged();
    // Scrolls to the I/O's first column; with inMoveCursor the current cell's column moves to it.
    void SelectIO(DM_PatchBayIO inIO, bool inMoveCursor);
    // Type-to-find over the column numbers: from the first column (eGUI_FindMode_First) or on
    // from the current one either way.
    bool FindColumnByNumber(const Cmn_String& inText, int32_t inMode);

    // ---- The output header's menus and reveal
    // The A-Net link menu of a stage output column's card pair; null for a column of another
    // card.
    GUI_PopupMenu* BuildLinkMenu(int32_t inColumn) const;
    // The MADI output format menu of an option-card column; null without that MADI card.
    GUI_PopupMenu* BuildFormatMenu(int32_t inColumn) const;
    // A stage output column whose A-Net output pair is linked.
    bool IsLinkedPair(int32_t inColumn) const;
    // The run of columns that holds the column.
    CaptionRun RunOf(int32_t inColumn) const;
    // The answers of both menus.
    void OnPopupText(const Cmn_String& inText, int32_t, int32_t) override;
    // On an output header: a click on a caption opens its menu, a click on a used column shows
    // the output's user.
    void OnCellPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow, int32_t inColumn,
                     const Plt_Rect& inCell) override;

    // ---- Table and pane
    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;
    bool WillGiveUpFocus(GUI_KeyHandler*) override { return true; }
    bool WantsKeyFocus() override { return true; }
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
    void DrawBackground(Plt_DC* inDC) override;
    void DrawCell(Plt_DC* inDC, int32_t inRow, int32_t inColumn, const Plt_Rect& inCell) override;
    void DrawOverlay(Plt_DC* inDC) override;

protected:
    std::vector<DM_PatchBayIO>& GetList() { return mPatchBayIOList; }
    GUI_PatchbaySettings* GetSettings() const { return mSettings; }
    // The column count follows the list.
    void TakeColumnCount();

private:
    void OnCursorChanged();
    void MoveColumn(int32_t inStep);
    void SetCurrentColumn(int32_t inColumn);
    CaptionRun RunAt(int32_t inFirst) const;
    void DrawStepBackgrounds(Plt_DC* inDC, const Plt_Rect& inArea);

    std::vector<DM_PatchBayIO> mPatchBayIOList;
    bool mInputs;
    GUI_PatchbaySettings* mSettings;
    GUI_SettingCallback mCursorObserver;
    GUI_Font mLabelFont;
    GUI_Font mVerticalFont;
    int32_t mLastGroupMask;
    int32_t mCursorColumn = -1;
};
