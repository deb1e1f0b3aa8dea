// Snapshot records in a real "Snapshots" block, read by another process as the GUI reads them.
#include "IPC/IPC_SharedMemory.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Mixcore/Public/Snapshots/DM_Snapshot.h"

#include "tests/Mixcore/Public/Snapshots/Kt_SnapshotBytes.h"
#include "tests/Support/Kt_Child.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <string>

namespace
{
std::string Line(uint32_t inNumber, const DM_Snapshot& inRecord, bool inHasSettings)
{
    char line[256];
    std::snprintf(line, sizeof line, Kt::kSnapshotLineFormat, inNumber, inRecord.GetName().c_str(),
                  inRecord.GetSnapshotID(), inRecord.GetSnapshotUID(), inRecord.GetTempo(),
                  inRecord.GetNumberPlugIns(), inHasSettings ? 1 : 0,
                  Kt::BytesDigest(&inRecord, sizeof(inRecord)));
    return line;
}

TEST(DM_SnapshotBlock, RecordsBehindTheCountReadTheSameInAnotherProcess)
{
    IPC_SharedMemory block(Kt::kSnapshotsBlockName);
    ASSERT_TRUE(block.Create(sizeof(DM_SnapshotList)));
    auto* list = new (block.GetUserDataPtr()) DM_SnapshotList;
    list->Resize(2);
    // The user data is 16-byte aligned and the records follow the 4-byte count, so every record
    // starts 4 bytes off an 8-byte boundary; its identifier must still read and write whole.
    for (uint32_t i = 0; i < 2; ++i)
        EXPECT_EQ(reinterpret_cast<uintptr_t>(&(*list)[i]) % 8, 4u);
    const struct
    {
        const char* mName;
        uint64_t mUID;
        int32_t mTempo;
    } values[] = {{"Intro", 0xFEDCBA9876543210ull, 96000}, {"Outro", 0x0000000100000002ull, 1}};
    for (uint32_t i = 0; i < 2; ++i)
    {
        DM_Snapshot& record = (*list)[i];
        record.SetName(values[i].mName);
        record.SetSnapshotUID(values[i].mUID);
        record.SetTempo(values[i].mTempo);
        EXPECT_EQ(record.GetSnapshotUID(), values[i].mUID);
    }
    auto* settings = new FX_EffectSetting;
    settings->InitFromPtr("chunk", 5);
    (*list)[1].SetPlugIn(4, true, DM_EffectPatch(), settings);
    (*list)[1].GetStripData().mAudioStripDelayData[154] = 0x80000123;
    block.Lock(false);

    std::string output;
    ASSERT_EQ(Kt::RunProgram("kt_snapshot_reader", {}, &output), 0);
    EXPECT_EQ(output, Line(1, (*list)[0], false) + Line(2, (*list)[1], true));
    list->Clear();
}
} // namespace
