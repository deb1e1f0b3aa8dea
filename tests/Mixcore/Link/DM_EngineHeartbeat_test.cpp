// The heartbeat counter advances at most every 500 ms, and not at all while no mix engine runs;
// the link tables start unassigned and refuse indices beyond their size.
#include "Mixcore/Link/DM_EngineHeartbeat.h"
#include "Mixcore/Link/DM_LinkTables.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Link/Kt_InformImages.h"

#include <string>

namespace
{
constexpr int32_t kHeartbeatWord = 345024 / 24;

class EngineHeartbeat : public Kt::InformImages
{
};
} // namespace

TEST_F(EngineHeartbeat, TheCounterAdvancesOncePerHalfSecondAndOnlyWithAnEngine)
{
    const struct
    {
        uint64_t mNowMs;
        bool mWrites;
    } kCalls[] = {{1000, true}, {1300, false}, {1500, false}, {1501, true}, {1600, false}};
    uint32_t count = DSPWord(kMaster, kHeartbeatWord);
    for (const auto& c : kCalls)
    {
        SCOPED_TRACE(std::to_string(c.mNowMs));
        const std::vector<uint64_t> marks = Marks();
        SendEngineHeartbeatAt(c.mNowMs);
        count += c.mWrites ? 1 : 0;
        const Writes expected = c.mWrites ? Writes{{kHeartbeatWord, 1}} : Writes{};
        EXPECT_EQ(expected, WritesSince(marks, kMaster));
        EXPECT_EQ(count, DSPWord(kMaster, kHeartbeatWord));
    }

    CME_ImageTypes::UnregisterImage(CME_ImageAddress(kMaster, 0));
    const KtLog::Mark log;
    const std::vector<uint64_t> marks = Marks();
    SendEngineHeartbeatAt(5000);
    EXPECT_EQ(Writes{}, WritesSince(marks, kMaster));
    EXPECT_EQ(0u, KtLog::Count(log.Since(), "image")) << "no engine is no fault";
}

TEST(LinkTables, StartUnassignedAndRefuseIndicesBeyondTheirSize)
{
    EXPECT_EQ(-1, GetOutputAssignedSource(159));
    EXPECT_EQ(-1, GetOutputOverrideSource(0));
    GetOutputAssignedSource(7) = 321;
    EXPECT_EQ(321, GetOutputAssignedSource(7));
    EXPECT_EQ(-1, GetOutputOverrideSource(7)) << "two tables";
    EXPECT_FALSE(GetGEQLink(23).mIsConfigured);
    EXPECT_EQ(0, GetGEQLink(23).mValues[1]);

    const KtLog::Mark log;
    GetOutputOverrideSource(160);
    GetOutputAssignedSource(-1);
    GetGEQLink(24);
    EXPECT_EQ(2u, KtLog::Count(log.Since(), "outputIndex < cMaxNumberOutputs"));
    EXPECT_EQ(1u, KtLog::Count(log.Since(), "eqIndex < eMI_Max31BandEQs"));
    GetOutputAssignedSource(7) = -1;
}
