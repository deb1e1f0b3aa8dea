// The status polling's own parts: the clock calibration against the 48 kHz counter on a clock of
// the test's own, the decoding of the hub and main I/O status words, and the names of the DSP
// error bits; and the thread's start over an engine on the simulated cards.
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_TestSupport.h"
#include "Mixcore/HWMonitor/DM_ClockCalibration.h"
#include "Mixcore/HWMonitor/DM_StatusPollingThread.h"
#include "Mixcore/MixEngine/HostPortProtocol/CHostPortException.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortDeviceGate.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortManager.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/DSPSim/Plt_DSPSimControl.h"
#include "Platform/Plt_MessageBox.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/MixEngine/Kt_EngineCards.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A clock of the test's, a sample counter running at a rate of its own, and the factor's store.
class Kt_CalibrationBench
{
public:
    explicit Kt_CalibrationBench(double inSamplesPerMillisecond)
        : mRate(inSamplesPerMillisecond),
          mCalibration(DM_ClockCalibration::Sources{[this] { return Read(); },
                                                    [this] { return Counter(); },
                                                    [this](double& outFactor)
                                                    {
                                                        if (!mHasFactor)
                                                            return false;
                                                        outFactor = mFactor;
                                                        return true;
                                                    },
                                                    [this](double inFactor)
                                                    {
                                                        mFactor = inFactor;
                                                        mHasFactor = true;
                                                        mFactors.push_back(inFactor);
                                                        mTimes.push_back(mNow);
                                                    }})
    {
    }

    double Read()
    {
        const double now = mNow;
        mNow += mReadCost;
        return now;
    }
    uint32_t Counter() const
    {
        return static_cast<uint32_t>(std::llround(mNow * mRate)) & 0xFFFFFF;
    }

    double mRate;
    double mNow = 1000;
    double mReadCost = 0; // what each clock reading moves the clock on by
    double mFactor = 0;
    bool mHasFactor = false;
    std::vector<double> mFactors;
    std::vector<double> mTimes;
    DM_ClockCalibration mCalibration;
};
} // namespace

TEST(DM_ClockCalibration, ACounterRunningOnePerMilleFastDrivesTheFactorThereAtGrowingIntervals)
{
    Kt_CalibrationBench bench(48.048);
    ASSERT_TRUE(bench.mCalibration.TryFirstSample());
    EXPECT_DOUBLE_EQ(bench.mCalibration.GetNextTime(), 4000);
    // Passes every 100 ms for three hours, the counter wrapping every 349 s.
    while (bench.mNow < 1000 + 3 * 3600000.0)
    {
        bench.mNow += 100;
        bench.mCalibration.Step();
    }
    ASSERT_GE(bench.mFactors.size(), 20u);
    // Each calibration averages the measured 1.001 with the factor before it (1.0 at first).
    double expected = 1.0;
    for (double factor : bench.mFactors)
    {
        expected = (1.001 + expected) * 0.5;
        EXPECT_NEAR(factor, expected, 1e-6); // the counter counts whole samples
    }
    EXPECT_NEAR(bench.mFactors.back(), 1.001, 1e-7);
    // The first calibration comes at the first pass after 3,000 ms, then the intervals grow by
    // 1.25 (3,750, 4,687.5, ...) to one step above 60,000 ms, then stay at 60,000 ms; nothing
    // after two hours.
    EXPECT_DOUBLE_EQ(bench.mTimes[0], 4100);
    EXPECT_NEAR(bench.mTimes[1] - bench.mTimes[0], 3800, 1e-6);
    EXPECT_NEAR(bench.mTimes[2] - bench.mTimes[1], 4700, 1e-6);
    double interval = 3000;
    size_t steps = 0;
    while (interval < 60000)
    {
        interval *= 1.25;
        ++steps;
    }
    for (size_t i = steps + 2; i < bench.mTimes.size(); ++i)
        EXPECT_NEAR(bench.mTimes[i] - bench.mTimes[i - 1], 60000, 100.001) << i;
    EXPECT_LT(bench.mTimes.back(), 1000 + 7200000.0);
    EXPECT_GT(bench.mTimes.back(), 1000 + 7200000.0 - 60100);
}

TEST(DM_ClockCalibration, OnlyReadsTakenWithinAFractionOfAMillisecondCount)
{
    Kt_CalibrationBench bench(48.0);
    bench.mReadCost = 1.0; // each clock reading lasts a millisecond: no sample is exact
    EXPECT_FALSE(bench.mCalibration.TryFirstSample());
    EXPECT_FALSE(bench.mCalibration.IsCalibrated());
    bench.mReadCost = 0.25;
    ASSERT_TRUE(bench.mCalibration.TryFirstSample());
    bench.mReadCost = 1.0;
    bench.mNow += 5000;
    bench.mCalibration.Step();
    EXPECT_TRUE(bench.mFactors.empty());
    bench.mReadCost = 0;
    bench.mCalibration.Step();
    ASSERT_EQ(bench.mFactors.size(), 1u);
    EXPECT_NEAR(bench.mFactors[0], 1.0, 1e-4);
}

TEST(DM_StatusPolling, TheHubAndMainIOWordsDecodeIntoTheirRecords)
{
    const DM_HubStatusRecord hub = DM_HubStatusRecord::Decode(0x800000 | 0x400 | 0x40 | 0x8 | 3);
    EXPECT_FALSE(hub.mPowerAGood);
    EXPECT_TRUE(hub.mPowerBGood);
    EXPECT_TRUE(hub.mPLLLocked);
    EXPECT_EQ(hub.mWordClockState, 3u);
    EXPECT_FALSE(hub.mWordClockLost);
    EXPECT_TRUE(hub.mWordClockSelected);
    const CME_Brel48Status value = hub.AsValue();
    EXPECT_EQ(value.mWords[0], 0u);
    EXPECT_EQ(value.mWords[1], 1u);
    EXPECT_EQ(DM_HubStatusRecord::Decode(0x204).AsValue().mWords[2], 8u);

    const DM_MainIOStatusRecord io = DM_MainIOStatusRecord::Decode(0x800000 | 4 | 3);
    EXPECT_TRUE(io.mPLLLocked);
    EXPECT_TRUE(io.mPLLLockLost);
    EXPECT_EQ(io.mWordClockState, 3u);
}

TEST(DM_StatusPolling, DSPErrorBitsAreNamedInOrderJoinedWithAndBeforeTheLast)
{
    EXPECT_STREQ(DM_DescribeDSPErrors(0x09).c_str(), "stack error and Critical thread too late");
    EXPECT_STREQ(DM_DescribeDSPErrors(0x130).c_str(),
                 "unhandled error, rogue SPI interrupt error and Non-critical thread too late");
    EXPECT_STREQ(DM_DescribeDSPErrors(0x80).c_str(), "CAN manager fault");
    const KtLog::Mark mark;
    EXPECT_STREQ(DM_DescribeDSPErrors(0x201).c_str(), "stack error and unnamed error(s)");
    EXPECT_EQ(KtLog::Count(mark.Since(), "(inErrors & ~allErrorsMask) == 0"), 1u);
}

namespace
{
// The polling over an engine on the simulated cards of the front-of-house system in this process:
// snake A's link, on node 1's serial port, answers as a healthy stage box.
class DM_StatusPollingOnCards : public Kt::SimulatedDSPs
{
protected:
    static void SetUpTestSuite()
    {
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
        ASSERT_EQ(eCME_ManagerError_None, CME_Manager::GetInstance().Init(false));
    }
    void TearDown() override
    {
        mPolling.reset();
        CME_SnakeSPI::sBeforeFirstWord = nullptr;
        CME_Manager::TearDown();
        Kt::SimulatedDSPs::TearDown();
    }
    std::string LogSince() const
    {
        Cmn_Log::Flush();
        return mMark.Since();
    }
    bool WaitForLine(const std::string& inText) const
    {
        return Kt::WaitUntil([&] { return KtLog::Count(LogSince(), inText) == 1; }, kEventBound);
    }
    // Snake A's port, node 1's, turned off as a failed read turns it off.
    static void TurnOffSnakeAsPort()
    {
        HostPortDevice* port = HostPortManager::GetInstance()->GetHostPort(*Node(1));
        ASSERT_NE(nullptr, port);
        EXPECT_THROW(
            port->RaiseError(eHostPortError_GotTimeout, "A failed read", __FILE__, __LINE__),
            CHostPortException);
    }

    static constexpr uint32_t kEventBound = 10000; // ms; a loaded machine may be slow
    KtLog::Mark mMark;
    std::unique_ptr<DM_SharedConsole> mConsole = std::make_unique<DM_SharedConsole>(nullptr);
    std::unique_ptr<DM_StatusPollingThread> mPolling;
};
} // namespace

// The engine's teardown, begun while the polling's start is opening snake A's link, waits for the
// opening and the first reads of the link to end before it frees the DSPs; the polling then finds
// no engine and holds off until it is stopped.
TEST_F(DM_StatusPollingOnCards, ATeardownDuringTheLinksOpeningWaitsForItsFirstReads)
{
    std::atomic<bool> held{false};
    std::atomic<bool> tornDown{false};
    std::atomic<bool> engineAtRelease{false};
    CME_SnakeSPI::sBeforeFirstWord = [&](int32_t inNode)
    {
        if (inNode != 1 || held.exchange(true))
            return;
        // Until the teardown waits for the opening or, without the gate, has freed the engine.
        while (!tornDown && !HostPortDeviceGate::IsChangeWaiting())
            std::this_thread::yield();
        engineAtRelease = !tornDown;
    };
    mPolling = std::make_unique<DM_StatusPollingThread>(*mConsole);
    ASSERT_TRUE(Kt::WaitUntil([&] { return held.load(); }, kEventBound));
    CME_Manager::TearDown();
    tornDown = true;
    EXPECT_TRUE(engineAtRelease);
    const std::string started = LogSince();
    for (const char* line : {"Stage 1 FOH Snake FPGA revision 5", "There is no Snake 2 board."})
        EXPECT_EQ(1u, KtLog::Count(started, line)) << line;
    ASSERT_TRUE(WaitForLine("Status polling holds off: the host port of node 0 is off or being "
                            "replaced."));
    mPolling.reset();
    const std::string log = LogSince();
    EXPECT_EQ(1u, KtLog::Count(log, "Exiting status polling thread."));
    EXPECT_EQ(0u, KtLog::Count(log, "in status polling thread"));
}

// A link's port that is off when the polling starts is not opened: the start holds off until the
// engine has revived it, then opens the link and reads it.
TEST_F(DM_StatusPollingOnCards, TheStartHoldsOffWhileALinksPortIsOffAndGoesOnOnceItIsRevived)
{
    TurnOffSnakeAsPort();
    mPolling = std::make_unique<DM_StatusPollingThread>(*mConsole);
    ASSERT_TRUE(WaitForLine("Status polling holds off: the host port of node 1 is off or being "
                            "replaced."));
    EXPECT_EQ(0u, KtLog::Count(LogSince(), "Stage 1 FOH Snake"));
    // A try that a loaded machine lets time out is tried again a second later.
    ASSERT_TRUE(Kt::WaitUntil([] { return CME_Manager::GetInstance().RecoverHostPorts() == 1; },
                              kEventBound));
    ASSERT_TRUE(WaitForLine("There is no Snake 2 board."));
    const std::string log = LogSince();
    const size_t goesOn = log.find("Status polling goes on: the host port of node 1 answers.");
    ASSERT_NE(std::string::npos, goesOn);
    EXPECT_LT(goesOn, log.find("Stage 1 FOH Snake FPGA revision 5"));
    EXPECT_EQ(0u, KtLog::Count(log, "in status polling thread"));
}

// A stop while the start holds off ends the thread at once, the link never opened.
TEST_F(DM_StatusPollingOnCards, AStopWhileTheStartHoldsOffEndsTheThreadWithTheLinkUnopened)
{
    TurnOffSnakeAsPort();
    std::atomic<int32_t> opened{0};
    CME_SnakeSPI::sBeforeFirstWord = [&](int32_t)
    {
        ++opened;
    };
    mPolling = std::make_unique<DM_StatusPollingThread>(*mConsole);
    ASSERT_TRUE(WaitForLine("Status polling holds off: the host port of node 1 is off or being "
                            "replaced."));
    EXPECT_TRUE(mPolling->Stop(kEventBound));
    EXPECT_EQ(0, opened);
    EXPECT_EQ(1u, KtLog::Count(LogSince(), "Exiting status polling thread."));
}

// The question of a link's out-of-date firmware waits for the user with the gate open: the engine
// may go meanwhile, and after the answer the start finds it gone and holds off instead of reading
// the link through the freed DSPs.
TEST_F(DM_StatusPollingOnCards, AnEngineGoneWhileTheFirmwareQuestionWaitsIsNotReadAfterTheAnswer)
{
    ASSERT_EQ("", Plt_DSPSimControl::Snake(sBlock, 0, "revisions", {0x104, 0x105}));
    Plt_ScriptedMessageBox box;
    box.QueueAnswer(Plt_ScriptedMessageBox::kHold);
    Plt_MessageBoxBackend* const previous = Plt_SetMessageBoxBackend(&box);
    Cmn_TestSupport::SetTestModeLevel(0); // the question is asked, not answered by itself
    mPolling = std::make_unique<DM_StatusPollingThread>(*mConsole);
    const bool held = box.WaitUntilHeld(kEventBound);
    if (held)
    {
        CME_Manager::TearDown();
        EXPECT_TRUE(box.Press(1));
        EXPECT_TRUE(WaitForLine("Status polling holds off: the host port of node 0 is off or "
                                "being replaced."));
        mPolling.reset();
    }
    Cmn_TestSupport::SetTestModeLevel(0);
    Plt_SetMessageBoxBackend(previous);
    EXPECT_EQ("", Plt_DSPSimControl::Snake(sBlock, 0, "present", {}));
    ASSERT_TRUE(held);
    ASSERT_EQ(1u, box.GetShown().size());
    EXPECT_EQ("FOH Snake 1 firmware is out of date.\nPlease contact Corvane Live Sound Support.",
              box.GetShown()[0].mText);
    const std::string log = LogSince();
    EXPECT_EQ(1u, KtLog::Count(log, "Stage 1 FOH Snake FPGA revision 4"));
    EXPECT_EQ(0u, KtLog::Count(log, "in status polling thread"));
}
