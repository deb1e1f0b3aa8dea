#include "GUI/Pages/Snapshots/GUI_RecallSafeShared.h"

#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

GUI_RecallSafeSettings GUI_RecallSafeSettings::ForSide(ERecallSafePanel inSide)
{
    const int32_t side = inSide == eRecallSafePanel_Output ? 1 : 0;
    if (gGUIMixcore != nullptr)
        return {side == 0 ? &gGUIMixcore->mRecallSafeInputStripsTab
                          : &gGUIMixcore->mRecallSafeOutputStripsTab,
                &gGUIMixcore->mRecallSafePositions[side], &gGUIMixcore->mRecallSafeFlags[side]};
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
