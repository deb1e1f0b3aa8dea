// The column header of a recall-safe grid: which data scopes a panel shows as columns and in which
// order, drawn as slanted labels that overlap their neighbours (a mask image tells which label
// the pointer is over). It highlights the hover column and shows that scope's tooltip. The input
// and output sides differ only in their lists; the hardware insert scope is listed only where the
// hardware has inserts. Main thread only.
#pragma once

#include "GUI/Pages/Snapshots/GUI_RecallSafeShared.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"

#include <cstdint>
#include <span>
#include <vector>

class CME_HWEnvironment;

class GUI_RecallSafeHTable : public GUI_Pane
{
public:
    static constexpr int32_t cEndBitmap = -1014;
    static constexpr int32_t cMaskBitmap = -952;
    static constexpr int32_t cHeight = 66;
    static constexpr int32_t cHardwareInsertFeature = 20;

    GUI_RecallSafeHTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         Plt_Size inSize, const GUI_RecallSafeSettings& inSettings);

    // The side's list for a hardware environment (null: the console's current one).
    virtual void RebuildDataTypes(const CME_HWEnvironment*) {}
    // The data scope of a column; fader (7) for one outside the list, reported.
    int32_t GetDataType(int32_t inIndex) const;
    int32_t GetColumnCount() const { return mNumCols; }
    const std::vector<int32_t>& GetDataTypeList() const { return mDataTypeList; }
    int32_t GetHighlightedColumn() const { return mHighlightedColumn; }
    // The column whose slanted label covers the pane point; -1 for none.
    int32_t HitColumn(int32_t inX, int32_t inY) const;
    Plt_Rect HeaderRect(int32_t inColumn) const;
    static int32_t HeaderBitmap(int32_t inDataScope);
    static const char* HeaderTooltip(int32_t inDataScope);

    void OnDraw() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;
    bool WillGiveUpFocus(GUI_KeyHandler*) override { return true; }
    bool WantsKeyFocus() override { return true; }

protected:
    // The list with the hardware insert scope, when the environment has it, placed after inAfter.
    void SetDataTypes(std::span<const int32_t> inList, int32_t inAfter,
                      const CME_HWEnvironment* inEnvironment);

private:
    void OnHoverChanged();
    void MoveHighlight(int32_t inDelta);

    GUI_RecallSafeSettings mSettings;
    GUI_SettingCallback mHoverObserver;
    int32_t mHighlightedColumn = -1;
    int32_t mNumCols = 0;
    std::vector<int32_t> mDataTypeList;
};

class GUI_RecallSafeInputHTable : public GUI_RecallSafeHTable
{
public:
    GUI_RecallSafeInputHTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                              Plt_Size inSize);
    void RebuildDataTypes(const CME_HWEnvironment* inEnvironment) override;
};

class GUI_RecallSafeOutputHTable : public GUI_RecallSafeHTable
{
public:
    GUI_RecallSafeOutputHTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                               Plt_Size inSize);
    void RebuildDataTypes(const CME_HWEnvironment* inEnvironment) override;
};
