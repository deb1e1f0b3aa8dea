// The grid of the Plug-ins page: four racks (columns) of 25 slots, one slot pane per visible
// cell, inside the rack scroll pane. Slot n lies at column (n - 1) / 25, row (n - 1) mod 25. The
// table keeps the target slot in view, redraws the cells whose marks change (the target, the four
// effect page observers, the drop cell of a drag) and copies or moves a plug-in from one slot to
// another by drag and drop, asking first when snapshots refer to the plug-in being replaced. It
// owns that question (one at a time for the program), which the slot's type menu asks too. Main
// thread only.
#pragma once

#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "GUI/Toolkit/Tables/GUI_DynamicPaneTable.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"

#include <array>
#include <cstdint>

class GUI_Bitmap;

enum EPlugInWithSnapshotsBeingRemoved : int32_t
{
    ePlugInWithSnapshotsBeingRemoved_ChangeEffect = 0,
    ePlugInWithSnapshotsBeingRemoved_Move = 1,
    ePlugInWithSnapshotsBeingRemoved_Copy = 2,
};

// "Confirm Removal of Plug-In": the plug-in in the destination slot, which snapshots refer to,
// is about to be replaced by a move, a copy or a change of type.
class GUI_PlugInWithSnapshotsBeingRemovedAlert : public GUI_Alert
{
public:
    GUI_PlugInWithSnapshotsBeingRemovedAlert(EPlugInWithSnapshotsBeingRemoved inType,
                                             int32_t inSrcRackSlot, int32_t inDstRackSlot,
                                             int32_t inNewEffectTypeNumber);
    ~GUI_PlugInWithSnapshotsBeingRemovedAlert() override;

    // Posts a new alert (disposing of one already posted, which is reported) and opens it.
    static void Post(EPlugInWithSnapshotsBeingRemoved inType, int32_t inSrcRackSlot,
                     int32_t inDstRackSlot, int32_t inNewEffectTypeNumber);
    static bool IsPosted();
    static GUI_PlugInWithSnapshotsBeingRemovedAlert* GetPosted();
    static void DisposePosted();
    // The message for the destination slot as the console holds it now.
    static Cmn_String BuildText(EPlugInWithSnapshotsBeingRemoved inType, int32_t inDstRackSlot,
                                int32_t inNewEffectTypeNumber);

    void OnLeftButton() override;
    void OnRightButton() override;

    EPlugInWithSnapshotsBeingRemoved mType;
    int32_t mSrcRackSlot;
    int32_t mDstRackSlot;
    int32_t mNewEffectTypeNumber;
};

class GUI_RackEffectTable : public GUI_DynamicPaneTable
{
public:
    static constexpr int32_t cRows = 25;
    static constexpr int32_t cColumns = 4;
    static constexpr int32_t cColumnWidth = 233;
    static constexpr int32_t cRowHeight = 122;
    static constexpr int32_t cCollapsedRowHeight = 55;
    static constexpr uint32_t cFirstAutoScroll = 330;
    static constexpr uint32_t cFastAutoScroll = 110;
    static constexpr const char* cCopyHere = "Copy Plug-In Here";
    static constexpr const char* cMoveHere = "Move Plug-In Here";

    GUI_RackEffectTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                        Plt_Size inSize);
    ~GUI_RackEffectTable() override;

    GUI_ValuePane* CreateCellPane() override;

    // The number of slots the hardware offers (100, or 40 on a rack of the small type), and so the
    // rows of each column.
    static int32_t GetNumberRackSlots();
    static int32_t GetRowsPerColumn() { return GetNumberRackSlots() / cColumns; }
    static int32_t SlotOf(int32_t inRow, int32_t inColumn) { return inColumn * cRows + inRow + 1; }

    void SetCollapsed(bool inCollapsed);
    bool IsCollapsed() const { return mCollapsed; }
    // The rows follow the hardware's slot count.
    void SyncRowCount();
    // Scrolls the target slot's cell into view.
    void ShowTarget();
    void TargetChanged(int32_t inNewSlot);
    // Slot inIndex + 1.
    void RedrawSlot(int32_t inIndex);
    // Observer kind 1 main, 2 EQ, 3 compressor, 4 gate; byte 2 of the value is its slot.
    void ObserverMarkChanged(int32_t inKind, const DM_TargetEffectPage& inValue);
    void MoveTarget(int32_t inRowDelta, int32_t inColumnDelta);

    int32_t GetTarget() const { return mTarget; }
    // The slot that observer kind 1..4 shows, 0 none.
    int32_t GetObserverSlot(int32_t inKind) const;
    bool IsDropCell(int32_t inRow, int32_t inColumn) const
    {
        return mDropRow >= 0 && mDropRow == inRow && mDropColumn == inColumn;
    }
    bool IsDragging() const { return mDragImage != nullptr; }
    uint32_t GetAutoScrollInterval() const { return mAutoScrollInterval; }

    // A drag of a slot's plug-in (from a slot pane, in table coordinates).
    bool OnBeginDrag(Plt_Point inStart, Plt_Point inCurrent) override;
    // While the drag holds the capture (table coordinates).
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
    void OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnTimer(uint32_t inTimerID) override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;
    // The drop menu's choice (either item's text) from slot to slot.
    void DropChosen(const Cmn_String& inChoice, int32_t inSrcRackSlot, int32_t inDstRackSlot);
    GUI_Pane* DispatchLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY,
                                  bool inResetCapture) override;
    GUI_Pane* DispatchRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY,
                                  bool inResetCapture) override;
    void OnPageShown() override;
    void Draw(const Plt_Rect& inRect, bool inNow) override;

private:
    void ReadMarks();
    void RedrawCellOfSlot(int32_t inSlot);
    Plt_Rect VisibleRect();
    void UpdateDrop(Plt_Point inPoint);
    void SetDropCell(int32_t inRow, int32_t inColumn);
    void AutoScrollTick();
    void KillAutoScroll();
    void EndDrag();
    Plt_Rect DragImageRect() const;
    // The cell under a point of the table.
    bool CellAt(Plt_Point inPoint, int32_t& outRow, int32_t& outColumn) const;

    bool mRefresh = true;
    bool mCollapsed = false;
    int32_t mTarget = 0;
    std::array<int32_t, 4> mObserverSlot{};
    int32_t mSourceRow = -1;
    int32_t mSourceColumn = -1;
    int32_t mDropRow = -1;
    int32_t mDropColumn = -1;
    GUI_Bitmap* mDragImage = nullptr;
    Plt_Point mPointer;
    Plt_Point mPointerOnPage;
    uint32_t mAutoScrollTimer = 0;
    uint32_t mAutoScrollInterval = 0;
    int32_t mAutoScrollTicks = 0;
};
