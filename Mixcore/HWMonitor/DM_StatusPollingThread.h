// The data model's watch over the hardware outside the DSP parameter images' settings: the stage
// I/O hub, the main I/O of a TN48, the DSP nodes of the mix engine, the option cards, the Daskel
// unit and the computer's sensors. The "Status Polling" thread reads their status words from the
// master image about every 100 ms, logs every change and hands a collected set of changes to the
// event-manager thread, whose Publish (from the 20 ms tick) writes the console properties and
// raises the alerts, then lets the thread go on; while a publish is pending nothing is polled.
// The same thread calibrates the millisecond clock against the 48 kHz sample counter.
// A pass reads the engine under a HostPortDeviceGate::Use, so the engine never replaces a port or
// an image under it; while the master DSP's port (or the one a read failed on) is off or gone, the
// polling holds off, and goes on once the engine has revived it.
// The snakes' control links are polled through the snake service (status, error counts shown
// against the counts at start, control requests). The thread's start opens them and reads their
// revisions under the same gate, holding off as a pass does until the engine and the links' ports
// are there and on. The Jessek card's status and the early exit
// on an unusual engine are not built: the engine has neither a Jessek card object nor such a
// flag, and the run log says so.
#pragma once

#include "IPC/IPC_Event.h"
#include "LSCmn/Cmn_WorkThread.h"
#include "Mixcore/HWMonitor/DM_ClockCalibration.h"
#include "Mixcore/HWMonitor/HWM_Reading.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortDeviceGate.h"
#include "Mixcore/MixEngine/Source/CME_SnakeSrv.h"
#include "Mixcore/Public/DM_PropertySystem/DM_EngineValueTypes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CME_Manager;
class DM_SharedConsole;

// The decoded hub status, as the console's hub status property holds it: its first two words are
// the power supplies (the power-supply observer reads them), the third the clock's bits.
struct DM_HubStatusRecord
{
    bool mPowerAGood = false;
    bool mPowerBGood = false;
    bool mPLLLocked = false;
    uint32_t mWordClockState = 0; // 0 "-", 1 ready, 2 failed, 3 in use
    bool mWordClockLost = false;
    bool mWordClockSelected = false;

    static DM_HubStatusRecord Decode(uint32_t inStatusWord);
    CME_Brel48Status AsValue() const;
    bool operator==(const DM_HubStatusRecord&) const = default;
};

// The decoded main I/O status: word 0 PLL locked (bit 0) and lock lost (bit 1), word 1 the word
// clock's state (3: healthy).
struct DM_MainIOStatusRecord
{
    bool mPLLLocked = false;
    bool mPLLLockLost = false;
    uint32_t mWordClockState = 0;

    static DM_MainIOStatusRecord Decode(uint32_t inStatusWord);
    CME_MainIOStatus AsValue() const;
    bool operator==(const DM_MainIOStatusRecord&) const = default;
};

// One snake as the thread keeps it: the query result (0 success, 2 no snake board), its status,
// the error counts as shown (relative to the bases), the wrapped flags, the revisions, the bases
// and the control request that waits.
struct DM_SnakeRecord
{
    int32_t mIndex = 0;
    int32_t mResult = 2;
    CME_SnakeStatus mStatus;
    uint32_t mFOHCount = 0;
    uint32_t mSTGCount = 0;
    bool mFOHWrapped = false;
    bool mSTGWrapped = false;
    CME_SnakeRevisions mRevisions;
    int64_t mFOHBase = 0;
    int64_t mSTGBase = 0;
    bool mSTGBasePending = false;
    std::atomic<int32_t> mRequest{0};

    char Letter() const { return mIndex == 0 ? '1' : '2'; }
    // The console's description: the query result, then the status, counts and revisions.
    CME_SnakeDescription AsValue() const;
};

// The names of the DSP general error bits set in inErrors, joined with ", " and " and ".
Cmn_String DM_DescribeDSPErrors(uint32_t inErrors);

class DM_StatusPollingThread : public Cmn_WorkThread
{
public:
    // The master image's status words (bit offsets).
    static constexpr uint32_t kHubStatusBit = 334008;
    static constexpr uint32_t kMainIOStatusBit = 334032;
    static constexpr uint32_t kDaskelFirmwareBit = 356064;
    static constexpr uint32_t kBackupPersonalityBit = 353736;
    static constexpr uint32_t kHubTimeoutsBit = 333768;
    static constexpr uint32_t kMainIOTimeoutsBit = 333840;
    static constexpr uint32_t kLurrenSourceBits[2] = {368616, 368624};
    static constexpr uint32_t kLurrenFormatBits[2] = {368592, 368593};
    static constexpr uint32_t kLurrenByteBits[2] = {368640, 368664};
    static constexpr uint32_t kSampleCounterBit = 149256;

    // Starts the thread when a mix-engine manager exists.
    explicit DM_StatusPollingThread(DM_SharedConsole& inConsole);
    // Stops the thread, waiting for its end.
    ~DM_StatusPollingThread();
    DM_StatusPollingThread(const DM_StatusPollingThread&) = delete;
    DM_StatusPollingThread& operator=(const DM_StatusPollingThread&) = delete;

    // Sets the stop flag and wakes the thread; true when it ended within inMilliseconds.
    bool Stop(uint32_t inMilliseconds) override;
    // On the event-manager thread: the collected changes to the console, then the thread goes on.
    void Publish();
    // Shows the readings text when the alert is 1 or 3 and the device is 1.
    void SetShowReadings(int32_t inAlert, int32_t inDevice);

    bool IsCalibrated() const { return mCalibrated.load(std::memory_order_acquire); }
    // A test's gate on the thread at its start, once the snakes' links are open and before their
    // first reads (the host-port gate held), given the thread's stop flag: it holds the thread
    // there while the test brings the engine's end about. Nothing sets it outside the tests.
    static inline std::function<void(const std::atomic<bool>& inStop)> sBeforeSnakeReads;
    // A control request (1-3) for snake inSnake, carried out at its next poll.
    void RequestSnakeControl(int32_t inSnake, int32_t inRequest);

private:
    int32_t Body(void* inArgument) override;
    // The start: the snakes' links opened and their revisions, status and counts read under the
    // gate, once the engine and the links' ports are there and on (holding off until then);
    // returns at once when the thread is stopped.
    void StartSnakes();
    // One try of the start under the Use; false when it holds off.
    bool TryStartSnakes(std::optional<HostPortDeviceGate::Use>& ioUse);
    // False, holding off, while the engine is gone or unreachable or a link's port is off; true
    // ends a hold-off.
    bool AreTheSnakesReachable();
    // False, holding off, when the engine or a link's port went while a question waited for the
    // user (the Use open).
    bool CheckSnakeRevisions(DM_SnakeRecord& ioSnake,
                             std::optional<HostPortDeviceGate::Use>& ioUse);
    void PollSnake(DM_SnakeRecord& ioSnake, bool& ioChanged);
    void CarryOutSnakeRequest(DM_SnakeRecord& ioSnake);
    void PublishSnakes(bool& ioLost, bool& ioMomentary, bool inHub);
    // One pass over the hardware; false, with nothing read from the engine, while the master
    // DSP's port, or the port a read last failed on, is off or being replaced.
    bool Pass(bool& ioChanged);
    bool IsEngineReachable() const;
    // True when the node's port is off or gone: the engine revives or replaces it.
    bool IsPortOff(int32_t inNode) const;
    void HoldOff(int32_t inNode);
    void WaitWhileHeldOff();
    bool TryFirstSample();
    void PollDaskel(bool& ioChanged);
    void PollDSPNodeErrors();
    void PollCounters();
    void PollHubStatus(bool& ioChanged);
    void PollMainIOStatus(bool& ioChanged);
    void PollLurrenValues();
    void PollSensors();
    void Wait(bool& ioChanged);
    void InstallBehaviours();

    DM_SharedConsole& mConsole;
    // The engine the thread was started on: a pass reads nothing once it is gone.
    CME_Manager* mManager = nullptr;
    // The node whose port the polling waits for, or -1.
    int32_t mHeldOffNode = -1;
    std::atomic<bool> mPublishPending{false};
    DM_SnakeRecord mSnakes[2];
    std::unique_ptr<CME_SnakeSrv> mSnakeService;
    bool mCriticalDSPErrorSeen = false;
    int32_t mDaskelFirmware = 0;
    int32_t mBackupPersonalityCount = 0;
    int32_t mSynchronousTimeouts[2] = {};
    // Stays at its default: the engine has no Jessek card object to compute it.
    CME_JessekStatus mJessekStatus;
    CME_LurrenStatus mLurrenRevisions;
    bool mLurrenRevisionsStored = false;
    DM_HubStatusRecord mHub;
    DM_MainIOStatusRecord mMainIO;
    bool mNoMainIOReported = false;
    bool mDaskelVersionTraced = false;
    std::atomic<bool> mShowReadings{false};
    HWM_Readings mReadings;
    std::atomic<bool> mSensorPollFailed{false};
    bool mTemperatureReported = false;
    bool mVoltageReported = false;
    uint64_t mLastTemperatureTime = 0;
    int32_t mNode = 0;
    bool mFirstSweep = true;
    std::unique_ptr<DM_ClockCalibration> mCalibration;
    std::atomic<bool> mCalibrated{false};
    IPC_Event mWake{nullptr, true, false};
};

extern DM_StatusPollingThread* gDM_StatusPollingThread;
