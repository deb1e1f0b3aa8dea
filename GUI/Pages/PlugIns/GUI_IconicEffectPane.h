// One cell of the rack table: a rack slot with its row number, its plug-in as an effect icon, the
// buttons that put the plug-in in or out of circuit and turn it on or off, and the menu buttons of
// its plug-in type, input and output patches and of the snapshots that hold it. A normal form (233
// x 122) and a collapsed one (233 x 55) follow the "Rack Collapsed" setting. Everything it shows is
// read from the console when drawn; every change is a request to the data model. A click selects
// the slot as the rack's target, a double click opens its plug-in window, and a drag in config mode
// carries the plug-in to another slot (the table takes the drag). Main thread only.
#pragma once

#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Panes/GUI_ValuePane.h"

#include <cstdint>

class GUI_ActionButton;
class GUI_EffectIconPane;
class GUI_RackEffectTable;

// What the slot pane's buttons read: the rack slot of the pane that holds them.
class GUI_RackSlotAction : public GUI_ButtonAction
{
public:
    int32_t GetRackSlot() const;
    // 1..100.
    bool HasValidSlot() const;
};

// The in-circuit switch: a press asks for the opposite.
class GUI_RackInCircuitAction : public GUI_RackSlotAction
{
public:
    int32_t GetState() override;
    void OnPress(uint32_t inFlags) override;
};

// The power switch (config mode only): off, on but unable to run (states 2 to 6), or running. A
// press asks for the opposite and makes the slot the target.
class GUI_RackPowerAction : public GUI_RackSlotAction
{
public:
    bool IsDisabled() override;
    int32_t GetState() override;
    void OnPress(uint32_t inFlags) override;
};

class GUI_IconicEffectPane : public GUI_ValuePane
{
public:
    static constexpr Plt_Size cNormalSize{233, 122};
    static constexpr int32_t cCollapsedHeight = 55;
    static constexpr int32_t cTargetBackground = -654;
    static constexpr int32_t cCollapsedTargetBackground = -653;
    static constexpr uint32_t cSlowClick = 1000;

    GUI_IconicEffectPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition);

    // The cell: row (first) and column (second); -1 shows no slot.
    void SetValues(int32_t inRow, int32_t inColumn) override;
    void SetCollapsed(bool inCollapsed);
    bool IsCollapsed() const { return mCollapsed; }
    int32_t GetRow() const { return mFirstValue; }
    int32_t GetColumn() const { return mSecondValue; }
    // 1..100, or 0 for a cell that shows none.
    int32_t GetRackSlot() const { return mRackSlot; }
    GUI_EffectIconPane* GetIcon() const { return mIcon; }
    GUI_ActionButton* GetInCircuitButton() const { return mInCircuit; }
    GUI_ActionButton* GetPowerButton() const { return mPower; }
    // The type menu's button of the form shown.
    GUI_ActionButton* GetTypeButton() const
    {
        return mCollapsed ? mCollapsedTypeButton : mTypeButton;
    }
    GUI_ActionButton* GetSnapshotsButton() const { return mSnapshotsButton; }
    GUI_ActionButton* GetPatchButton(bool inInput) const
    {
        return inInput ? mInputButton : mOutputButton;
    }
    // The frame colour the cell shows, or -1 for none.
    int32_t FrameColour() const;

    void OnDraw() override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
    void OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    bool OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY) override;

private:
    GUI_RackEffectTable* Table() const;
    static uint64_t Now();

    int32_t mRackSlot = 0;
    bool mCollapsed = false;
    uint64_t mPressTime = 0;
    Plt_Point mPressPoint;
    bool mPressed = false;
    bool mDragging = false;
    GUI_ActionButton* mInCircuit = nullptr;
    GUI_ActionButton* mPower = nullptr;
    GUI_EffectIconPane* mIcon = nullptr;
    GUI_ActionButton* mTypeButton = nullptr;
    GUI_ActionButton* mCollapsedTypeButton = nullptr;
    GUI_ActionButton* mInputButton = nullptr;
    GUI_ActionButton* mOutputButton = nullptr;
    GUI_ActionButton* mSnapshotsButton = nullptr;
};
