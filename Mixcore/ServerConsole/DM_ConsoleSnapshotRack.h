// The console's rack as the snapshot records reach it: a recalled plug-in's patch and in-circuit
// flag go to its rack slot's record as requests, its settings to the effect rack. The server
// console installs one for its life.
#pragma once

#include "Mixcore/Public/Snapshots/DM_Snapshot.h"

class DM_SharedConsole;

class DM_ConsoleSnapshotRack final : public DM_IF_SnapshotRack
{
public:
    explicit DM_ConsoleSnapshotRack(DM_SharedConsole& inConsole);
    ~DM_ConsoleSnapshotRack();
    DM_ConsoleSnapshotRack(const DM_ConsoleSnapshotRack&) = delete;
    DM_ConsoleSnapshotRack& operator=(const DM_ConsoleSnapshotRack&) = delete;

    bool IsPatchValidForRackPos(DM_EffectPatch inPatch, int32_t inRackPos) const override;
    void SetRackSlot(int32_t inRackPos, bool inIsInCircuit, DM_EffectPatch inPatch) override;
    // Without an effect rack the failure is reported and nothing is loaded.
    void LoadRackSlotSettings(int32_t inRackPos, const FX_EffectSetting& inSettings) override;

private:
    DM_SharedConsole& mConsole;
};
