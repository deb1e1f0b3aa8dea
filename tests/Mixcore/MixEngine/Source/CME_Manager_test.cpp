// The mix-engine manager on the simulated cards of the front-of-house system, in this process:
// the reset start in node order, the node lookups, the route-around and its thread, the Meter
// thread and its end on a host-port failure, the plug-in mutes, and the ordered teardown.
#include "LSCmn/Cmn_DelayedAction.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/MixEngine/DSP/CME_DSP.h"
#include "Mixcore/MixEngine/HostPortProtocol/CHostPortException.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Time.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_IF_MixEngine.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"
#include "Mixcore/MixEngine/Source/CME_RoutingImage.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/MixEngine/Kt_EngineCards.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
constexpr int32_t kLastNode = 12;
constexpr double kEventBound = 10000; // ms; a loaded machine may be slow

uint32_t TDMSource(int32_t inDestination, bool inFromDSP)
{
    const uint32_t address = CME_ImageAddress(0, 138480 + 12 * uint32_t(inDestination));
    return inFromDSP ? CME_ImageTypes::ReadImageFieldFromDSP(address, 12, false)
                     : CME_ImageTypes::ReadImageField(address, 12, true, false);
}

class CME_ManagerTest : public Kt::SimulatedDSPs
{
protected:
    static void SetUpTestSuite()
    {
        // The DSP kinds read the dither preference.
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        MakeCards(Kt::ReadyConfig("foh-two-card"));
    }

    void SetUp() override
    {
        Kt::SimulatedDSPs::SetUp();
        CME_ConfigInfo::IdentifyHardware();
        const CME_HWEnvironment environment = CME_ConfigInfo::GetIdentifiedEnvironment();
        CME_ConfigInfo::sDesiredConfiguration.MakeDefaultConfig(environment);
        ASSERT_TRUE(CME_ConfigInfo::sDesiredConfiguration.MakeBestConfig(environment));
        ASSERT_EQ(eCME_ManagerError_None, Manager().Init(false));
    }
    void TearDown() override
    {
        CME_Manager::TearDown();
        Kt::SimulatedDSPs::TearDown();
    }

    static CME_Manager& Manager() { return CME_Manager::GetInstance(); }
    // The run log since the test began; traces are written out first.
    std::string LogSince() const
    {
        Cmn_Log::Flush();
        return mMark.Since();
    }

    KtLog::Mark mMark;
};
} // namespace

// The default layout of two cards: the master, six channel DSPs, two effect returns, the output
// helper and output, two graphic-EQ DSPs; each started and reachable by its node.
TEST_F(CME_ManagerTest, AResetStartsEveryDSPOfTheLayoutInNodeOrder)
{
    EXPECT_NE(std::string::npos, LogSince().find("DSP usage: 5, 0, 0, M, C, C, C, C, C, C, "
                                                 "F, F, OH, O, G, G\r"));
    struct NodeRow
    {
        int32_t mNode;
        ECME_DSPKind mKind;
        uint32_t mImage;
        CME_DSP* mByKind;
    };
    CME_Manager& manager = Manager();
    const NodeRow rows[] = {
        {0, eCME_DSPKind_Master, 0x00000000, manager.GetMasterDSP()},
        {1, eCME_DSPKind_Channel, 0x10000000, manager.GetChannelDSP(0)},
        {6, eCME_DSPKind_Channel, 0x15000000, manager.GetChannelDSP(5)},
        {7, eCME_DSPKind_FXReturn, 0x40000000, manager.GetFXReturnDSP(0)},
        {8, eCME_DSPKind_FXReturn, 0x41000000, manager.GetFXReturnDSP(1)},
        {9, eCME_DSPKind_OutputHelper, 0x50000000, manager.GetOutputHelperDSP(0)},
        {10, eCME_DSPKind_Output, 0x20000000, manager.GetOutputDSP(0)},
        {11, eCME_DSPKind_OutFilter, 0x30000000, manager.GetOutFilterDSP(0)},
        {12, eCME_DSPKind_OutFilter, 0x31000000, manager.GetOutFilterDSP(1)},
    };
    for (const NodeRow& row : rows)
    {
        SCOPED_TRACE(row.mNode);
        CME_DSP* dsp = manager.GetDSPForNode(row.mNode);
        ASSERT_NE(nullptr, dsp);
        EXPECT_EQ(row.mByKind, dsp);
        EXPECT_EQ(row.mNode, dsp->GetNode());
        EXPECT_EQ(row.mKind, dsp->GetKind());
        EXPECT_EQ(row.mImage, manager.GetImageNumberForNode(row.mNode));
        // Its start bit reached the DSP; the first effect return has one more.
        EXPECT_EQ(1u, CME_ImageTypes::ReadImageFieldFromDSP(row.mImage | 384, 1, false));
    }
    EXPECT_EQ(1u, CME_ImageTypes::ReadImageFieldFromDSP(0x40000000 | 385, 1, false));
    EXPECT_EQ(nullptr, manager.GetSlaveDSP());

    // Past the layout: nothing, reported.
    EXPECT_EQ(nullptr, manager.GetDSPForNode(kLastNode + 1));
    EXPECT_EQ(0u, manager.GetImageNumberForNode(kLastNode + 1));
    EXPECT_NE(std::string::npos, LogSince().find("condition false: (false)"));
}

// Switching on moves the plug-in returns (sources 561-584) to the sends that feed them and tells
// the DSP; the thread settles, then sets the done event. The same switch again does nothing.
TEST_F(CME_ManagerTest, TheRouteAroundMovesPlugInReturnsAndSignalsWhenDone)
{
    CME_Manager& manager = Manager();
    int reroutes = 0;
    manager.SetRackRerouting([&reroutes] { ++reroutes; });
    const uint32_t setup[][2] = {{370, 570}, {371, 560}, {393, 584}, {369, 570}};
    for (const auto& destination : setup)
        CME_ImageTypes::WriteImageField(CME_ImageAddress(0, 138480 + 12 * destination[0]), 12,
                                        false, destination[1]);

    manager.SetRouteAround(true);
    EXPECT_EQ(kLST_WaitObject0, LST_Wait(manager.GetRouteAroundDoneEvent(), kEventBound));
    EXPECT_EQ(546u, TDMSource(370, true));
    EXPECT_EQ(560u, TDMSource(371, true)) << "not a plug-in return";
    EXPECT_EQ(560u, TDMSource(393, true));
    EXPECT_EQ(570u, TDMSource(369, true)) << "outside the plug-in destinations";
    EXPECT_EQ(1u, CME_ImageTypes::ReadImageFieldFromDSP(108962, 1, false));
    EXPECT_EQ(1, reroutes);

    manager.GetRouteAroundDoneEvent().Reset();
    manager.SetRouteAround(true);
    EXPECT_EQ(1, reroutes);
    EXPECT_EQ(546u, TDMSource(370, false));
    EXPECT_EQ(kLST_WaitTimeout, LST_Wait(manager.GetRouteAroundDoneEvent(), 0));

    manager.SetRouteAround(false);
    EXPECT_EQ(kLST_WaitObject0, LST_Wait(manager.GetRouteAroundDoneEvent(), kEventBound));
    EXPECT_EQ(0u, CME_ImageTypes::ReadImageFieldFromDSP(108962, 1, false));
    EXPECT_EQ(546u, TDMSource(370, true)) << "switching off leaves the sources";
    EXPECT_EQ(2, reroutes);
}

namespace
{
// The images of the DSPs that mix (the master, six channel and two effect-return DSPs and the
// output DSP), which every plug-in mute reaches.
constexpr uint32_t kMixingImages[] = {0x00, 0x10, 0x11, 0x12, 0x13, 0x14,
                                      0x15, 0x40, 0x41, 0x20};
constexpr uint32_t kReturnsMute = 108974, kBusSourcesMute = 108975, kPickOff = 108984;

uint32_t OnDSP(uint32_t inImage, uint32_t inBit)
{
    return CME_ImageTypes::ReadImageFieldFromDSP(CME_ImageAddress(inImage, inBit), 1, false);
}
// The images whose DSP does not hold the bit at the value.
std::vector<uint32_t> ImagesWithout(uint32_t inBit, uint32_t inValue)
{
    std::vector<uint32_t> images;
    for (uint32_t image : kMixingImages)
        if (OnDSP(image, inBit) != inValue)
            images.push_back(image);
    return images;
}
// The engine holds a linked console: bus-source switches then go in around a mute.
void MarkLinked()
{
    CME_ImageTypes::WriteImageField(CME_ImageAddress(0, cEngineLinkedBit), 1, true, 1);
}
// Runs what the delayed list holds as it comes due, until the condition holds.
template <class Condition> bool RunTasksUntil(Condition inCondition)
{
    return Kt::WaitUntil(
        [&]
        {
            Cmn_DeferredTaskList::RunDueDelayedTasks();
            return inCondition();
        },
        uint32_t(kEventBound));
}
// Comes due a fixed time after it was set; it does nothing then.
class Kt_Deadline : public Cmn_DelayedAction
{
    void Action() override {}
};
} // namespace

// Muting writes the returns' mute and holds the bus-source plug-ins muted on every DSP that mixes,
// and returns only once the bus-source mute has settled: a bus-source switch refreshed right
// after goes into its bit at once. Unmuting lets the returns play at once and the bus sources
// once the switch's write has settled.
TEST_F(CME_ManagerTest, MutingThePlugInsReachesEveryMixingDSPAndWaitsForTheBusSources)
{
    Cmn_DeferredTaskList queue;
    Cmn_DelayedTaskList delayed;
    CME_Manager& manager = Manager();
    MarkLinked();
    manager.SetPlugInsMuted(true);
    EXPECT_EQ(ImagesWithout(kReturnsMute, 1), std::vector<uint32_t>{});
    EXPECT_EQ(ImagesWithout(kBusSourcesMute, 1), std::vector<uint32_t>{});

    DM_Property<bool> pickOff(true);
    manager.AddBusSourcePlugInMute(pickOff, CME_ImageAddress(0, kPickOff));
    manager.RefreshBusSourcePlugInMutes();
    EXPECT_EQ(1u, OnDSP(0, kPickOff)) << "the mute had settled";

    manager.SetPlugInsMuted(false);
    EXPECT_EQ(ImagesWithout(kReturnsMute, 0), std::vector<uint32_t>{});
    EXPECT_TRUE(RunTasksUntil([] { return ImagesWithout(kBusSourcesMute, 0).empty(); }));
    manager.RemoveBusSourcePlugInMute(pickOff);
}

// A mute that finds the bus-source plug-ins held muted already (a switch's write still settling)
// has nothing of the switch to wait for: it still gives the DSPs 75 ms.
TEST_F(CME_ManagerTest, AMuteWaitsAtLeast75MsWhenTheBusSourcesAreMutedAlready)
{
    Cmn_DeferredTaskList queue;
    Cmn_DelayedTaskList delayed;
    CME_Manager& manager = Manager();
    MarkLinked();
    DM_Property<bool> pickOff(true);
    manager.AddBusSourcePlugInMute(pickOff, CME_ImageAddress(0, kPickOff));
    manager.RefreshBusSourcePlugInMutes();
    EXPECT_EQ(1u, OnDSP(0, kBusSourcesMute));
    ASSERT_TRUE(RunTasksUntil([] { return OnDSP(0, kPickOff) == 1; }));

    Kt_Deadline deadline;
    deadline.DelayAtLeast(75);
    manager.SetPlugInsMuted(true);
    EXPECT_EQ(0u, deadline.GetRemainingTime());
    EXPECT_EQ(ImagesWithout(kReturnsMute, 1), std::vector<uint32_t>{});
    // Muted twice: nothing more is written.
    const uint64_t mark = LogMark(0);
    manager.SetPlugInsMuted(true);
    EXPECT_TRUE(EventsSince(0, mark, ePlt_DSPSimEvent_ImageWrite).empty());
    manager.RemoveBusSourcePlugInMute(pickOff);
}

// Threads that ask for the manager at once all get the one manager.
TEST(CME_ManagerInstance, ThreadsAskingAtOnceShareOneManager)
{
    constexpr int kThreads = 8;
    for (int round = 0; round < 5; ++round)
    {
        std::atomic<int> ready = 0;
        std::vector<CME_Manager*> seen(kThreads, nullptr);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back(
                [&, t]
                {
                    ++ready;
                    while (ready < kThreads)
                        std::this_thread::yield();
                    seen[size_t(t)] = &CME_Manager::GetInstance();
                });
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), CME_Manager::GetInstanceIfMade()), kThreads)
            << round;
        CME_Manager::TearDown();
    }
}

// The done event follows the switch's work: when the rack's rerouting (the last of it) runs, the
// thread has not been asked yet, even when switching off, which needs no settling.
TEST_F(CME_ManagerTest, TheRouteAroundIsDoneOnlyAfterItsWork)
{
    CME_Manager& manager = Manager();
    std::vector<uint32_t> doneDuringReroute;
    manager.SetRackRerouting(
        [&]
        {
            doneDuringReroute.push_back(
                LST_Wait(manager.GetRouteAroundDoneEvent(), 0) == kLST_WaitObject0 ? 1 : 0);
        });
    for (bool on : {true, false, true, false})
    {
        manager.GetRouteAroundDoneEvent().Reset();
        manager.SetRouteAround(on);
        EXPECT_EQ(kLST_WaitObject0, LST_Wait(manager.GetRouteAroundDoneEvent(), kEventBound));
    }
    EXPECT_EQ(doneDuringReroute, (std::vector<uint32_t>{0, 0, 0, 0}));
}

// The Meter thread runs its pass until a pass fails on the host port: one warning that names the
// failure and the node, and the thread ends.
TEST_F(CME_ManagerTest, TheMeterThreadEndsOnAHostPortFailureWithOneWarning)
{
    std::atomic<int> passes{0};
    LST_Event failed(true, false);
    Manager().StartMeterThread(
        [&]
        {
            if (++passes < 3)
                return;
            failed.Set();
            throw CHostPortException(eHostPortError_GotTimeout, 4);
        });
    ASSERT_EQ(kLST_WaitObject0, LST_Wait(failed, kEventBound));
    // The teardown waits for the thread's end.
    CME_Manager::TearDown();
    const std::string log = LogSince();
    EXPECT_EQ(1u, KtLog::Count(log, "Meter thread caught a host port exception 'GotTimeout' on "
                                    "node 4."));
    EXPECT_EQ(1u, KtLog::Count(log, "Exiting meter thread."));
    EXPECT_EQ(3, passes);
}

// A thread that asks for the manager while it is torn down is not handed the dying one: the Meter
// pass, which the deletion waits for, finds no manager before the deletion ends it.
TEST_F(CME_ManagerTest, ATeardownHandsTheDyingManagerToNoThread)
{
    std::atomic<bool> entered{false};
    std::atomic<bool> sawNoManager{false};
    Manager().StartMeterThread(
        [&]
        {
            if (entered.exchange(true))
                return;
            // Bounded, so that without the mend the deletion still ends and the test fails.
            const double deadline = LST_Time::TB() + kEventBound * LST_Time::TicksPerMillisecond();
            while (CME_Manager::GetInstanceIfMade() != nullptr && LST_Time::TB() < deadline)
                std::this_thread::yield();
            sawNoManager = CME_Manager::GetInstanceIfMade() == nullptr;
        });
    while (!entered)
        std::this_thread::yield();
    CME_Manager::TearDown();
    EXPECT_TRUE(sawNoManager);
}

// The teardown disconnects every TDM destination on the master DSP, then lets every DSP go.
TEST_F(CME_ManagerTest, TheTeardownDisconnectsEveryDestinationAndFreesTheDSPs)
{
    CME_ImageTypes::WriteImageField(CME_ImageAddress(0, 138480 + 12 * 10), 12, false, 7);
    CME_Manager::TearDown();
    EXPECT_EQ(nullptr, CME_Manager::GetInstanceIfMade());
    const uint32_t first = 138480 / 24;
    const uint32_t last =
        (cTDMDestinationTableBase + cTDMDestinationBits * eMI_NumTDMDestinations) / 24;
    for (uint32_t word = first; word < last; ++word)
        ASSERT_EQ(0xFFFFFFu, State(0).mImage[0][word]) << "word " << word;
    for (uint32_t node = 0; node <= kLastNode; ++node)
        EXPECT_EQ(0, State(node).mOwner.mPid) << node;
    EXPECT_EQ(1u, KtLog::Count(LogSince(), "Exiting route-around thread."));
}

// A reconnect whose shells cannot be restarted (a DSP held in reset) is a failed start with its
// error, as the data model's start expects of the engine, not an exception that ends the program.
TEST_F(CME_ManagerTest, AReconnectWhoseShellsCannotRestartFailsWithItsError)
{
    CME_Manager::TearDown();
    State(3).mResetPin = 1;
    EXPECT_EQ(eCME_ManagerError_RestartShells, CME_GetMixEngine().InitManager(true));
    State(3).mResetPin = 0;
}
