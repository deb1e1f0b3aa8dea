// The row header of a recall-safe grid: which strips a panel lists, from its strip-group setting,
// and in which order, drawn as the strips' names with the target and hover rows marked. A click
// targets the row's strip. It also answers the per-row questions of the other tables (which rows a
// data scope applies to, how many are safe) and carries the whole-column edits of a scope and of
// the strips' Safe switches. The input and output sides differ in their strip groups. Main thread
// only.
#pragma once

#include "GUI/Pages/Snapshots/GUI_RecallSafeShared.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Tables/GUI_Table.h"
#include "GUI/Toolkit/Text/GUI_TextEditPane.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class DM_Strip;
class GUI_RecallSafeVTable;

// The editor laid over a row's cell while the row's strip is renamed: it draws nothing (the table
// draws the names). The edit's text becomes the strip's 16-byte name; an empty one gives the
// strip (or, with several selected, the selected strips of its side) the default name back. Tab
// and Shift+Tab go on to the next or previous row, round the list.
class GUI_RecallSafeNameEditor : public GUI_TextEditPane
{
public:
    static constexpr int32_t cTextLimit = 31;

    explicit GUI_RecallSafeNameEditor(GUI_RecallSafeVTable& inTable);
    Cmn_String GetText() const override;
    void SetText(const Cmn_String& inText) override;
    void EditNextField() override;
    void EditPreviousField() override;
    void OnDraw() override {}
    void SetRow(int32_t inRow) { mRow = inRow; }
    int32_t GetRow() const { return mRow; }

private:
    void EditAdjacent(int32_t inDelta);

    GUI_RecallSafeVTable& mTable;
    int32_t mRow = -1;
};

class GUI_RecallSafeVTable : public GUI_Table
{
public:
    static constexpr int32_t cHoverBitmap = -1018;
    static constexpr int32_t cStereoBitmap = -969;

    GUI_RecallSafeVTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         Plt_Size inSize, int32_t inRows, int32_t inColumns,
                         const GUI_RecallSafeSettings& inSettings);

    virtual void BuildStripList() {}
    // The row's strip; none for a row outside the list, reported.
    DM_StripType GetStripType(int32_t inRow) const;
    const std::vector<DM_StripType>& GetStripTypeList() const { return mStripTypeList; }
    // The hover row becomes -1 (its column stays), then the list is built again.
    void Rebuild();
    // Rebuilds when the strip-group setting moved since it was last seen.
    void SyncStripGroups();
    bool IsScopeActive(int32_t inRow, int32_t inScope) const;
    int32_t CountApplicableRows(int32_t inScope) const;
    int32_t CountSafeRows(int32_t inScope) const;
    // Makes the scope safe for every listed strip it applies to, or clears it when all are safe.
    void ToggleScopeForAll(int32_t inScope);
    int32_t CountSafeSwitches() const;
    // Switches every listed strip's Safe switch on, or off when all are on: one request each.
    void ToggleSafeSwitchForAll();
    void ScrollToStrip(DM_StripType inStrip, bool inMoveHover);
    // Type-to-find over the names, from the first row or from the hover row on, either way.
    bool FindByName(const Cmn_String& inText, bool inFromFirst, int32_t inDirection);
    int32_t GetHighlightedRow() const { return mHighlightedRow; }
    // Shows the row's cell and starts the edit of its strip's name over it.
    void BeginNameEdit(int32_t inRow);
    // Starts editing row (row + delta), round the list.
    void MoveNameEdit(int32_t inRow, int32_t inDelta);
    GUI_RecallSafeNameEditor& GetNameEditor() { return *mNameEditor; }

    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;
    bool WillGiveUpFocus(GUI_KeyHandler*) override { return true; }
    bool WantsKeyFocus() override { return true; }
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
    void DrawCell(Plt_DC* inDC, int32_t inRow, int32_t inColumn, const Plt_Rect& inCell) override;
    void OnCellPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow, int32_t inColumn,
                     const Plt_Rect& inCell) override;
    bool OnCellDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                           int32_t inColumn, const Plt_Rect& inCell) override;

    // The Safe switch of a strip (none: reported, reads off).
    static DM_Strip* SafeSwitchStrip(DM_StripType inStrip);
    static bool IsSafeSwitchOn(DM_StripType inStrip);

protected:
    // The strips of each group whose bit is set, groups in the order given.
    void BuildFromGroups(std::span<const EStripType> inGroups);
    GUI_RecallSafeSettings mSettings;

private:
    void OnHoverChanged();
    void MoveHoverRow(int32_t inDelta);

    GUI_SettingCallback mHoverObserver;
    std::vector<DM_StripType> mStripTypeList;
    int32_t mLastStripGroups;
    int32_t mHighlightedRow = -1;
    GUI_Font mNameFont;
    std::unique_ptr<GUI_RecallSafeNameEditor> mNameEditor;
};

class GUI_RecallSafeInputVTable : public GUI_RecallSafeVTable
{
public:
    GUI_RecallSafeInputVTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                              Plt_Size inSize);
    void BuildStripList() override;
};

class GUI_RecallSafeOutputVTable : public GUI_RecallSafeVTable
{
public:
    GUI_RecallSafeOutputVTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                               Plt_Size inSize);
    void BuildStripList() override;
};
