// What the tables of one recall-safe panel share: the side's three GUI settings (the listed strip
// groups, the hover cell and the pointer-warp flag), the edit that every table sends, and the
// pointer warp through which the keyboard moves the hover cell. Main thread only.
#pragma once

#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Panes/GUI_PointerWarp.h"
#include "Mixcore/Public/Model/DM_SnapshotScopes.h"
#include "Platform/GUI/Plt_GfxTypes.h"

#include <cstdint>

class GUI_Pane;
class GUI_Table;

enum ERecallSafePanel : int32_t
{
    eRecallSafePanel_Input = 0,
    eRecallSafePanel_Output = 1,
    eRecallSafePanel_FirstChoice = 0,
    eRecallSafePanel_LastChoice = 1,
};

// Every cell of the recall-safe tables is this many pixels square; scrolling steps by one cell.
constexpr int32_t cRecallSafeCell = 20;
constexpr Plt_Colour cRecallSafeDarkLine = 0x6C5B4E;
constexpr Plt_Colour cRecallSafeLightLine = 0xBBAB90;

struct GUI_RecallSafeSettings
{
    GUI_RangedSettingValue* mStripGroups = nullptr;
    GUI_SettingValue<GUI_SettingPair>* mHover = nullptr;
    GUI_SettingValue<bool>* mPointerWarp = nullptr;

    // The settings of a side; without the GUI's settings, a set that lives for the run.
    static GUI_RecallSafeSettings ForSide(ERecallSafePanel inSide);
};

// The recall-safe grid in force as the console holds it now (all clear without a console).
DM_SnapshotRecallSafe GUI_CurrentRecallSafe();
// An edit: the new value to the grid in force, then the value it replaced to the undo copy.
void GUI_SendRecallSafeEdit(const DM_SnapshotRecallSafe& inNew,
                            const DM_SnapshotRecallSafe& inReplaced);
// Leaving a table: no hover cell, no key focus, and the cursor back unless a warp is under way.
void GUI_LeaveRecallSafeTable(GUI_Pane& inPane, const GUI_RecallSafeSettings& inSettings);
// The wheel or a key moving the hover row of a one-column table of rows: the row inDelta away,
// held to the table's rows, is shown and the pointer warps onto its middle (the hover follows the
// pointer); nothing when the row stays.
void GUI_StepRecallSafeRow(GUI_Table& ioTable, const GUI_RecallSafeSettings& inSettings,
                           int32_t inHighlightedRow, int32_t inDelta);
