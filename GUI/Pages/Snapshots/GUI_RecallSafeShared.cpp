/*
 * Gathers the state and actions that the tables of one recall-safe panel have in common. The
 * settings are handed out as pointers, so tables of the same side observe and write the same hover
 * cell. The grid is read from the console at each call and changed by request; without a console,
 * reads give a clear grid and edits are dropped.
 */
#include "GUI/Pages/Snapshots/GUI_RecallSafeShared.h"

#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "GUI/Toolkit/Tables/GUI_Table.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include <algorithm>

GUI_RecallSafeSettings GUI_RecallSafeSettings::ForSide(ERecallSafePanel inSide)
{
    const int32_t side = inSide == eRecallSafePanel_Output ? 1 : 0;
    if (gGUIMixcore != nullptr)
        return {side == 0 ? &gGUIMixcore->mRecallSafeInputStripsTab
                          : &gGUIMixcore->mRecallSafeOutputStripsTab,
                &gGUIMixcore->mRecallSafePositions[side], &gGUIMixcore->mRecallSafeFlags[side]};
    // Static storage keeps the returned pointers valid after the call, and the two sides stay
    // separate here as well.
    static GUI_RangedSettingValue sGroups[2] = {{0, 3}, {0, 63}};
    static GUI_SettingValue<GUI_SettingPair> sHover[2];
    static GUI_SettingValue<bool> sWarp[2];
    return {&sGroups[side], &sHover[side], &sWarp[side]};
}

DM_SnapshotRecallSafe GUI_CurrentRecallSafe()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr ? console->GetImageValue(console->mRecallSafe[0])
                              : DM_SnapshotRecallSafe();
}

void GUI_SendRecallSafeEdit(const DM_SnapshotRecallSafe& inNew,
                            const DM_SnapshotRecallSafe& inReplaced)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    console->mRecallSafe[0].RequestValue(inNew);
    console->mRecallSafe[1].RequestValue(inReplaced);
}

void GUI_LeaveRecallSafeTable(GUI_Pane& inPane, const GUI_RecallSafeSettings& inSettings)
{
    inSettings.mHover->Set({-1, -1});
    GUI_KeyHandler::Remove(&inPane);
    if (!inSettings.mPointerWarp->Get())
        GUI_Pane::ShowMouseCursor();
}

void GUI_StepRecallSafeRow(GUI_Table& ioTable, const GUI_RecallSafeSettings& inSettings,
                           int32_t inHighlightedRow, int32_t inDelta)
{
    const int32_t rows = ioTable.GetRowCount();
    if (rows == 0)
        return;
    // With five rows, row 4 and a step of 1 clamp back to 4 and nothing moves; with no highlighted
    // row (-1), a step either way lands on row 0.
    const int32_t row = std::clamp(inHighlightedRow + inDelta, 0, rows - 1);
    if (row == inHighlightedRow)
        return;
    // Scroll first, so that the rectangle read next is that of a row in view.
    ioTable.BringCellIntoView(row, 0);
    const Plt_Rect cell = ioTable.CellRect(row, 0);
    GUI_WarpPointer(ioTable, {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2},
                    *inSettings.mPointerWarp);
}
