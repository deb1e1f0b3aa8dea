// What the target snapshot's MIDI list and plug-in list share: rows of 20 pixels in a scroll pane
// and a selection that lives in the data model (a focused row and one selected flag per row),
// so that it outlives page switches and every client sees it. A press, Control, Shift, a deferred
// choice on release, the arrows, Select All and Deselect All and type-to-find all become plain
// value requests on those properties; the list draws what the console reports back. Main thread
// only.
#pragma once

#include "GUI/Toolkit/Tables/GUI_ListTable.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <cstdint>

class GUI_SnapshotMIDI;

class GUI_SnapshotRowList : public GUI_ListTable
{
public:
    static constexpr int32_t cRowHeight = 20;
    static constexpr uint32_t cTextFormat = 0x8824;

    // inFlags: the console's inFlagCount row-selected flags; inFocus: its focused row.
    GUI_SnapshotRowList(CGUIPage* inOwner, GUI_Pane* inParent, int32_t inWidth,
                        GUI_SnapshotMIDI* inPane, DM_Property<int32_t>* inFocus,
                        DM_Property<bool>* inFlags, int32_t inFlagCount,
                        bool inSelectionCoversAllFlags);

    int32_t GetFocusIndex() const;
    bool IsRowSelected(int32_t inRow) const;
    int32_t CountSelectedRows() const;
    // The rows follow; no redraw.
    void SetRowCount(int32_t inRows);
    // The list and its column take the width.
    virtual void SetListWidth(int32_t inWidth) { SetColumnWidth(inWidth); }

    // The focus becomes the row and it the only selected one; the list scrolls to it.
    void SelectOnly(int32_t inRow);
    void SelectAllRows();
    void DeselectAllRows();
    // Every flag false and no focus (also those beyond the rows).
    void ClearSelection();

    void OnCellPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow, int32_t inColumn,
                     const Plt_Rect& inCell) override;
    void OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    // The selection as for a left press, then the context menu of the selection as it stands.
    void OnCellRightPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                          int32_t inColumn, const Plt_Rect& inCell) override;
    bool IsRowHighlighted(int32_t inRow) override;
    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;
    int32_t FindByName(const Cmn_String& inText, int32_t inMode) override;
    bool WillGiveUpFocus(GUI_KeyHandler* inNewFocus) override;
    bool WantsKeyFocus() override { return true; }

    GUI_SnapshotMIDI* GetSnapshotPane() const { return mPane; }

protected:
    // The context menu for the selection; null for none.
    virtual GUI_PopupMenu* BuildContextMenu() = 0;
    // The first number the menu's answer brings back.
    virtual int32_t GetMenuContext() { return 0; }
    // What type-to-find compares, in any case.
    virtual Cmn_String GetRowFindText(int32_t inRow) = 0;
    // Sends flag inRow; the focus stays.
    void SendFlag(int32_t inRow, bool inSelected);
    void SendFocus(int32_t inRow);
    // The flags a whole-selection change sends: all of them, or only the rows'.
    int32_t FlagsToSend() const;

private:
    DM_Property<int32_t>* mFocus;
    DM_Property<bool>* mFlags;
    int32_t mFlagCount;
    bool mSelectionCoversAllFlags;
    GUI_SnapshotMIDI* mPane;
    bool mDeferredSelect = false;
};
