// The heartbeat counter advances at most every 500 ms, in order when two threads beat at once, and
// not at all while no mix engine runs;
// the link tables start unassigned and refuse indices beyond their size.
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Link/DM_EngineHeartbeat.h"
#include "Mixcore/Link/DM_LinkTables.h"
#include "Mixcore/Link/DM_MeterReadback.h"
#include "Mixcore/MixEngine/Source/CME_Image.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Link/Kt_InformImages.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int32_t kHeartbeatWord = 345024 / 24;

class EngineHeartbeat : public Kt::InformImages
{
};

// A mix-engine manager made by the test goes after the DSPs that the images hold.
class MeterPassHeartbeat : public EngineHeartbeat
{
protected:
    void TearDown() override
    {
        EngineHeartbeat::TearDown();
        CME_Manager::TearDown();
    }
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

// A master DSP that stopped answering (its host port turned off by the failure, which reported it)
// is said once by the heartbeat, which then writes nothing and adds no line per beat; a master
// port that takes the heartbeat again (as a recovery gives it) hears it, said once too.
TEST_F(EngineHeartbeat, AStoppedMasterIsSaidOnceAndOnceMoreWhenItTakesTheBeatAgain)
{
    SendEngineHeartbeatAt(1000);
    const uint32_t counter = DSPWord(kMaster, kHeartbeatWord);
    HostPortDevice& device = gImages[kMaster]->GetDevice();
    EXPECT_THROW(device.RaiseError(eHostPortError_PutTimeout, "A stalled DSP", __FILE__, __LINE__),
                 CHostPortException);
    const KtLog::Mark log;
    const std::vector<uint64_t> marks = Marks();
    for (uint64_t now = 2000; now < 10000; now += 20)
        SendEngineHeartbeatAt(now);
    EXPECT_EQ(Writes{}, WritesSince(marks, kMaster));
    EXPECT_EQ(1u, KtLog::Count(log.Since(), "The engine heartbeat does not reach the master DSP"));
    EXPECT_EQ(0u, KtLog::Count(log.Since(), "already stopped"));

    constexpr uint32_t kOtherNode = 8;
    CME_ImageTypes::UnregisterImage(CME_ImageAddress(kMaster, 0));
    CME_ImageTypes::RegisterImage(CME_ImageAddress(kMaster, 0), kImageBits, Attach(kOtherNode), 0);
    for (const uint64_t now : {20000, 20100, 20600})
        SendEngineHeartbeatAt(now);
    EXPECT_EQ(counter + 2, State(kOtherNode).mImage[0][kHeartbeatWord]) << "every 500 ms again";
    EXPECT_EQ(1u, KtLog::Count(log.Since(), "The engine heartbeat reaches the master DSP again."));
}

// The tick and the Meter thread beat at once: the DSP receives the counter's values in order, one
// step each, however the two threads interleave (a lost step or a value sent late would show).
TEST_F(EngineHeartbeat, TwoThreadsBeatingAtOnceSendTheCounterInOrder)
{
    constexpr int kBeatsPerThread = 100;
    // A clock of its own that ends before the present, behind which later tests beat.
    constexpr uint64_t kSpanMs = 2 * kBeatsPerThread * 501 + 2000;
    std::atomic<uint64_t> clockMs{
        std::max<uint64_t>(Cmn_Time::GetInMilliseconds(), kSpanMs + 10'000) - kSpanMs};
    std::atomic<int> ready{0};
    const uint64_t mark = LogMark(NodeOf(kMaster));
    auto beat = [&]
    {
        ++ready;
        while (ready < 2)
            std::this_thread::yield();
        for (int i = 0; i < kBeatsPerThread; ++i)
            SendEngineHeartbeatAt(clockMs.fetch_add(501));
    };
    std::thread tick(beat);
    std::thread meter(beat);
    tick.join();
    meter.join();

    std::vector<uint32_t> sent;
    for (const auto& entry : EventsSince(NodeOf(kMaster), mark, ePlt_DSPSimEvent_ImageWrite))
        if (entry.mArg[1] == kHeartbeatWord)
            sent.push_back(uint32_t(entry.mArg[3]));
    ASSERT_FALSE(sent.empty());
    for (size_t i = 1; i < sent.size(); ++i)
        ASSERT_EQ(sent[0] + i, sent[i]) << "write " << i;
    EXPECT_EQ(sent.back(), DSPWord(kMaster, kHeartbeatWord));
}

// The meter pass beats on the tick's own counter: the DSP's counter goes on from the tick's (or
// stays, within the half second), where a counter of its own would set it back to 1. Without a
// console or a manager the pass writes nothing at all.
TEST_F(MeterPassHeartbeat, BeatsOnTheTicksCounterAndOnlyWithAConsoleAndAManager)
{
    const uint64_t now = Cmn_Time::GetInMilliseconds();
    SendEngineHeartbeatAt(now - 1000);
    SendEngineHeartbeatAt(now);
    const uint32_t count = DSPWord(kMaster, kHeartbeatWord);
    ASSERT_GE(count, 2u);
    DM_MeterReadback meters;
    const struct
    {
        const char* mName;
        bool mConsole;
        bool mManager;
    } kCases[] = {{"no manager", true, false}, {"no console", false, true}, {"both", true, true}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mName);
        auto console = c.mConsole ? std::make_unique<DM_SharedConsole>(nullptr) : nullptr;
        if (c.mManager)
            CME_Manager::GetInstance();
        const KtLog::Mark log;
        const std::vector<uint64_t> marks = Marks();
        meters.UpdateMeters();
        const uint32_t beat = DSPWord(kMaster, kHeartbeatWord);
        if (c.mConsole && c.mManager)
            EXPECT_TRUE(beat == count || beat == count + 1) << beat << " after " << count;
        else
        {
            EXPECT_EQ(Writes{}, WritesSince(marks, kMaster));
            EXPECT_EQ(count, beat);
        }
        EXPECT_EQ(c.mConsole ? 0u : 1u, KtLog::Count(log.Since(), "gConsole!=NULL"));
    }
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
    GetTalkbackAssignment(cNumberLinkedStrips);
    GetOscillatorAssignment(-1);
    EXPECT_EQ(2u, KtLog::Count(log.Since(), "outputIndex < cMaxNumberOutputs"));
    EXPECT_EQ(1u, KtLog::Count(log.Since(), "eqIndex < eMI_Max31BandEQs"));
    EXPECT_EQ(2u, KtLog::Count(log.Since(), "pos < size"));
    GetOutputAssignedSource(7) = -1;
}
