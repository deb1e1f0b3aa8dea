// A reader of the "Snapshots" block as the GUI reads it: opens the block read-only and prints, per
// record, its number, name, identity, unique identifier, tempo, plug-in count and whether the
// first plug-in has settings, and the digest of the record's bytes.
#include "IPC/IPC_SharedMemory.h"
#include "Mixcore/Public/Snapshots/DM_Snapshot.h"

#include "tests/Mixcore/Public/Snapshots/Kt_SnapshotBytes.h"

#include <cstdio>

int main()
{
    IPC_SharedMemory block(Kt::kSnapshotsBlockName);
    if (!block.Open(true))
        return 3;
    const auto* list = static_cast<const DM_SnapshotList*>(block.GetUserDataPtr());
    for (uint32_t i = 0; i < list->GetSize(); ++i)
    {
        const DM_Snapshot& record = (*list)[i];
        int32_t slot = 0;
        bool inCircuit = false;
        bool hasSettings = false;
        DM_EffectPatch patch;
        record.GetNthPlugIn(1, slot, inCircuit, patch, hasSettings);
        std::printf(Kt::kSnapshotLineFormat, i + 1, record.GetName().c_str(),
                    record.GetSnapshotID(), record.GetSnapshotUID(), record.GetTempo(),
                    record.GetNumberPlugIns(), hasSettings ? 1 : 0,
                    Kt::BytesDigest(&record, sizeof(record)));
    }
    return 0;
}
