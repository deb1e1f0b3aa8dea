// What the Snapshots page's buttons, list and entries read of the console in one evaluation: the
// target and current snapshot, the number of snapshots, the selection, the target's lock and the
// modes. The snapshot records are read under the counted snapshots lock, taken and released
// within Read; no record pointer is kept.
#pragma once

#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include <cstdint>

inline constexpr int32_t cGUI_SnapshotDomain = 5;
inline constexpr int32_t cGUI_MaxNumberSnapshots = 999;

// The target snapshot's number, 0 for none (and without a console).
inline int32_t GUI_TargetSnapshotNumber()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr ? console->GetImageValue(console->mCurrentSnapshot).mValue : 0;
}

struct GUI_SnapshotState
{
    bool console = false;
    int32_t target = 0;
    int32_t current = 0;
    int32_t count = 0;
    int32_t selected = 0;
    bool targetExists = false;
    bool targetLocked = false;
    bool systemDisabled = false;
    bool editMode = false;
    bool propagateMode = false;

    bool EditOrPropagate() const { return editMode || propagateMode; }

    static GUI_SnapshotState Read()
    {
        GUI_SnapshotState state;
        DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        if (console == nullptr)
            return state;
        state.console = true;
        state.target = console->GetImageValue(console->mCurrentSnapshot).mValue;
        state.current = console->GetImageValue(console->mLastRecalledSnapshotNumber);
        state.systemDisabled = console->GetImageValue(console->mSnapshotSystemIsDisabled);
        state.editMode = console->GetImageValue(console->mSnapshotEditModeActive);
        state.propagateMode = console->GetImageValue(console->mPropagateModeActive);
        DM_SnapshotsLock lock;
        state.count = console->GetNumberSnapshots();
        state.selected = console->GetNumberSelectedSnapshots();
        if (const DM_Snapshot* snapshot =
                state.target != 0 ? console->GetSnapshotRecord(state.target) : nullptr)
        {
            state.targetExists = true;
            state.targetLocked = snapshot->IsLocked();
        }
        return state;
    }
};
