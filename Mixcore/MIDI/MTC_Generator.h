// The console's running time code (gMTC_Generator). In generate mode its "MTC Generator" thread
// sends quarter frames at the chosen frame rate from the start time (full frames when it starts,
// pauses or stops) and moves the console's current time code every frame; in read mode it chases
// the quarter frames and full frames that arrive, detects their rate and tells whether time code
// is present. ProcessData, on the event-manager thread, publishes the current time code to the
// clients and to the snapshot chase.
//
// The schedule is recomputed from the time code at every cycle of eight quarter frames, so the
// 8 or 10 ms interval's rounding never accumulates; a change of the clock correction factor moves
// it by at most 1 ms a quarter frame. The clock, the waits, the sends and the services' event are
// injectable, so that tests run the thread on a clock of their own.
#pragma once

#include "IPC/IPC_Event.h"
#include "LSCmn/Cmn_Thread.h"
#include "Mixcore/MIDI/HW_IF_TimeCodeGenerator.h"
#include "Mixcore/MIDI/MIDI_Data_Receiver.h"
#include "Mixcore/Public/Vocabulary/DM_TimeCode.h"

#include <atomic>
#include <cstdint>
#include <functional>

class DM_IF_TimeCodeOperations;
class DM_SharedConsole;

class MTC_Generator : public MIDI_Data_Receiver, public HW_IF_TimeCodeGenerator
{
public:
    struct Sources
    {
        std::function<uint64_t()> mClock;        // milliseconds
        std::function<bool(double&)> mGetFactor; // the clock correction factor
        std::function<void(uint64_t)> mWait;     // on the wake event, up to ms
        std::function<void(uint32_t)> mSendShort;
        std::function<void(const uint8_t*, uint32_t)> mSendLong;
        std::function<void()> mSignal; // the services' event
        std::function<bool(MIDI_Data_Receiver*)> mAddReceiver;
    };
    static constexpr uint64_t kNoLimit = ~uint64_t{0};
    static constexpr uint64_t kLateLimit = 2000;
    static constexpr uint64_t kLockTimeout = 500;

    // Sources left empty are the process's: Cmn_Time, the wake event, gMIDI_Services.
    MTC_Generator();
    explicit MTC_Generator(Sources inSources);
    ~MTC_Generator() override;
    MTC_Generator(const MTC_Generator&) = delete;
    MTC_Generator& operator=(const MTC_Generator&) = delete;

    // Reads the console's time-code settings, joins the MIDI services and starts the thread.
    void Start(DM_IF_TimeCodeOperations& inConsole);
    void Stop();

    void SetMode(int32_t inMode) override;
    void SetFrameRate(int32_t inRate) override;
    void SetGenerateState(EMTCGenerateState inState) override;
    void SetStartTime(DM_TimeCode inStart) override;
    void SetChase(bool inChase) override;

    bool OnShortData(uint32_t inMessage, uint32_t inTime) override;
    bool OnLongData(const uint8_t* inData, uint32_t inLength, uint32_t inTime) override;
    bool OnShortError(uint32_t, uint32_t) override { return false; }
    bool OnLongError(const uint8_t*, uint32_t, uint32_t) override { return false; }
    void ProcessData() override;

    int32_t GetMode() const { return mMode; }
    uint64_t GetQuarterFrameInterval() const { return mQuarterFrameInterval; }

    // The full-frame message of a time code at a rate (9 bytes).
    static void MakeFullFrame(DM_TimeCode inTimeCode, int32_t inRate, uint8_t outBytes[9]);
    // The quarter frame of piece 0-7 of a time code at a rate.
    static uint32_t MakeQuarterFrame(DM_TimeCode inTimeCode, int32_t inPiece, int32_t inRate);

private:
    int32_t Run(void*);
    void ApplyState(uint64_t inNow);
    void SendQuarterFrameAndAdvance(uint64_t inNow);
    void Schedule(uint64_t inNow);
    void CatchUp(uint64_t inNow, uint64_t inLateness);
    void SendFullFrame(DM_TimeCode inTimeCode);
    bool WriteCurrent(DM_TimeCode inTimeCode);
    DM_TimeCode Current() const;
    void WriteFlag(int32_t inWhich, bool inValue);
    void WriteFrameRate(int32_t inRate);
    int32_t FramesPerSecond() const { return DM_TimeCode::FramesPerSecond(mFrameRate); }

    Sources mSources;
    DM_IF_TimeCodeOperations* mOperations = nullptr;
    DM_SharedConsole* mConsole = nullptr;

    std::atomic<int32_t> mMode{0};
    std::atomic<int32_t> mGenerateState{0};
    std::atomic<uint32_t> mPublished{~0u};
    std::atomic<int32_t> mFrameRate{0};
    std::atomic<uint64_t> mQuarterFrameInterval{10};
    std::atomic<bool> mChase{false};
    uint64_t mStartClockTime = 0;
    uint64_t mStartTimeInMs = 0;
    uint64_t mCycleBaseTime = 0;
    std::atomic<uint32_t> mStartTimeCode{0};
    DM_TimeCode mGeneratorTimeCode;
    int32_t mPiece = 0;
    int32_t mAppliedState = 0;
    int64_t mSlew = 0;
    double mPreviousFactor = 1.0;
    IPC_Event mWake{nullptr, false, false};
    std::atomic<bool> mRestart{true};
    std::atomic<bool> mRunning{false};

    // The chaser's, on the MIDI system's thread.
    uint64_t mLastQuarterFrameTime = 0;
    std::atomic<uint64_t> mLastLockTime{0};
    uint32_t mReceivedPieces = 0;
    uint32_t mPieceHistory = ~0u;
    uint32_t mNibbles = 0;
    DM_TimeCode mAssembled;
    int32_t mDirection = 0;
    std::atomic<int32_t> mReceivedRate{-1};
    std::atomic<bool> mRateUpdate{false};
    bool mFromFullFrame = true;
    bool mMovingForward = false;

    Cmn_TThread<MTC_Generator> mThread;
};

extern MTC_Generator gMTC_Generator;
