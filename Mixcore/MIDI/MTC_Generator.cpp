/*
 * Generates time code on its own thread and chases incoming time code on the MIDI system's thread,
 * with the console's current time code as the meeting point. Neither path tells the console's
 * clients directly: each writes the time-code word, then signals the MIDI services so that
 * ProcessData publishes it on the event-manager thread. Setters store a value and, where the
 * thread may be asleep, set the wake event; the loop in Run picks the change up on its next pass.
 * Start must run first, because the chaser, the flags and the publishing need the console pointer.
 */
#include "Mixcore/MIDI/MTC_Generator.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_TestMode.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/MIDI/MIDI_Services.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_TimeCodeOperations.h"
#include "Shared/LS_Startel.h"

MTC_Generator gMTC_Generator;
HW_IF_TimeCodeGenerator* gMTCGenerator = &gMTC_Generator;

namespace
{
constexpr int32_t kOff = 0;
constexpr int32_t kRead = 1;
constexpr int32_t kGenerate = 2;
constexpr int32_t kStopped = 0;
constexpr int32_t kPaused = 1;
constexpr int32_t kRunning = 2;
constexpr uint8_t kQuarterFrame = 0xF1;
constexpr uint64_t kPieceGap = 40;
constexpr uint64_t kDirectionMemory = 4000;
// The low nibble of a cleared history (all ones). Real pieces are 0-7, so 15 can't be mistaken for
// one.
constexpr uint32_t kNoPiece = 15;
// Eight piece numbers shifted in four bits at a time: 0 to 7 in order leaves 0x01234567, and 7
// down to 0 leaves 0x76543210.
constexpr uint32_t kForwardSequence = 0x01234567;
constexpr uint32_t kBackwardSequence = 0x76543210;
// Keeps hours (5 bits), minutes (6), seconds (6) and frames (5), and strips the rate bits that
// arrive with the hours.
constexpr uint32_t kTimeCodeBits = 0x1F3F3F1F;
constexpr int kMTCThreadPriority = 19;

// The signed order of two time-code words, as the chaser compares them.
bool Before(DM_TimeCode inFirst, DM_TimeCode inSecond)
{
    // Hours sit in the top byte and frames in the lowest, so comparing the words compares the
    // times. The unpublished mark ~0 becomes -1 here, below every real time code.
    return static_cast<int32_t>(inFirst.mValue) < static_cast<int32_t>(inSecond.mValue);
}

// The flags that the chaser writes: rate detected (0) and present (1).
DM_Property<bool>& ChaseFlag(DM_SharedConsole& inConsole, int32_t inWhich)
{
    return inWhich == 0 ? DM_MTCRateDetected(inConsole) : DM_MTCPresent(inConsole);
}
} // namespace

MTC_Generator::MTC_Generator() : MTC_Generator(Sources{}) {}

MTC_Generator::MTC_Generator(Sources inSources)
    : mSources(std::move(inSources)),
      mThread("MTC Generator", Cmn_ThreadPriority(kMTCThreadPriority))
{
    if (!mSources.mClock)
        mSources.mClock = &Cmn_Time::GetInMilliseconds;
    if (!mSources.mGetFactor)
        mSources.mGetFactor = &Cmn_Time::GetCorrectionFactor;
    if (!mSources.mWait)
        mSources.mWait = [this](uint64_t inMilliseconds)
        {
            // Clamps to 32 bits, so kNoLimit becomes the event's unlimited wait instead of being
            // cut to some arbitrary length.
            mWake.WaitForEvent(inMilliseconds >= 0xFFFFFFFFu
                                   ? 0xFFFFFFFFu
                                   : static_cast<uint32_t>(inMilliseconds));
        };
    if (!mSources.mSendShort)
        mSources.mSendShort = [](uint32_t inMessage)
        {
            gMIDI_Services.SendShortMsg(inMessage);
        };
    if (!mSources.mSendLong)
        mSources.mSendLong = [](const uint8_t* inData, uint32_t inLength)
        {
            gMIDI_Services.SendLongMsg(inData, inLength);
        };
    if (!mSources.mSignal)
        mSources.mSignal = []
        {
            gMIDI_Services.Signal();
        };
    if (!mSources.mAddReceiver)
        mSources.mAddReceiver = [](MIDI_Data_Receiver* inReceiver)
        {
            return gMIDI_Services.AddReceiver(inReceiver);
        };
}

MTC_Generator::~MTC_Generator()
{
    Stop();
}

void MTC_Generator::Start(DM_IF_TimeCodeOperations& inConsole)
{
    mOperations = &inConsole;
    // The console must be set before the setters below run: SetMode writes flags and a command
    // through it.
    mConsole = &inConsole.GetSharedConsole();
    DM_SharedConsole& console = *mConsole;
    mPiece = 0;
    mCycleBaseTime = 0;
    SetFrameRate(console.mMTCFrameRate.GetValue());
    SetMode(console.mMTCMode.GetValue());
    SetStartTime(console.mMTCStartTime.GetValue());
    mChase = DM_IsChasingTimeCode(console).GetValue();
    SetGenerateState(console.mMTCGenerateState.GetValue());
    // No real time code equals this mark, so the first ProcessData publishes whatever the console
    // holds.
    mPublished = ~0u;
    mReceivedRate = -1;
    mRateUpdate = false;
    mMovingForward = false;
    mLastLockTime = 0;
    mLastQuarterFrameTime = 0;
    mAssembled = DM_TimeCode();
    mReceivedPieces = mNibbles = 0;
    mDirection = 0;
    mPieceHistory = ~0u;
    mFromFullFrame = true;
    mSources.mAddReceiver(this);
    mWake.ResetEvent();
    // Set before the launch, or Run could find it false and end at once.
    mRunning = true;
    mThread.Launch(this, &MTC_Generator::Run);
}

void MTC_Generator::Stop()
{
    // Cleared before the wake, so that the thread, which may be in an unlimited wait, sees it when
    // it wakes and leaves the loop.
    mRunning = false;
    if (mThread.IsLaunched() && !mThread.IsGone())
    {
        mWake.SetEvent();
        mThread.WaitForEnd(Cmn_Thread::kInfinite);
    }
}

void MTC_Generator::SetMode(int32_t inMode)
{
    if (inMode == mMode)
        return;
    mMode = inMode;
    if (inMode == kRead && mConsole != nullptr)
    {
        // Entering read mode drops both flags; they rise again once a rate has been received.
        WriteFlag(0, false);
        WriteFlag(1, false);
    }
    else if (inMode == kGenerate)
    {
        mRestart = true;
        // Generating always begins stopped at the start time.
        if (mConsole != nullptr)
            mConsole->mCommanders[0].RequestSetValue(DM_Command{7, 0, {0, 0, 0}});
    }
    // In the off mode the thread waits without limit, so a new mode would go unnoticed without
    // this.
    mWake.SetEvent();
}

void MTC_Generator::SetFrameRate(int32_t inRate)
{
    mFrameRate = inRate;
    // A quarter frame is 1000 / (4 x rate) ms, cut to whole milliseconds: 250 / 25 = 10, 250 / 30
    // = 8. At 30 the eight pieces leave at 0, 8 ... 56 ms and the next cycle starts near 67, so
    // the last gap absorbs the remainder.
    mQuarterFrameInterval = static_cast<uint64_t>(250 / DM_TimeCode::FramesPerSecond(inRate));
}

void MTC_Generator::SetGenerateState(EMTCGenerateState inState)
{
    const auto state = static_cast<int32_t>(inState);
    if (state == mGenerateState)
        return;
    mGenerateState = state;
    mWake.SetEvent();
}

void MTC_Generator::SetStartTime(DM_TimeCode inStart)
{
    // Stored before the restart is asked for, so the thread finds the new value. While running or
    // paused, the new start time waits for the next stop.
    mStartTimeCode = inStart.mValue;
    if (mAppliedState == kStopped)
        mRestart = true;
}

void MTC_Generator::SetChase(bool inChase)
{
    mChase = inChase;
}

DM_TimeCode MTC_Generator::Current() const
{
    return mConsole != nullptr ? mConsole->GetCurrentTimeCode() : DM_TimeCode();
}

bool MTC_Generator::WriteCurrent(DM_TimeCode inTimeCode)
{
    // The result tells callers whether the word changed, which decides if a signal is worthwhile.
    if (mConsole == nullptr || mConsole->GetCurrentTimeCode() == inTimeCode)
        return false;
    mConsole->SetCurrentTimeCodeWord(inTimeCode);
    return true;
}

void MTC_Generator::WriteFlag(int32_t inWhich, bool inValue)
{
    ChaseFlag(*mConsole, inWhich).RequestSetValue(inValue);
}

void MTC_Generator::WriteFrameRate(int32_t inRate)
{
    mConsole->mMTCFrameRate.RequestSetValue(inRate);
}

void MTC_Generator::MakeFullFrame(DM_TimeCode inTimeCode, int32_t inRate, uint8_t outBytes[9])
{
    // The rate goes above the five hour bits: hour 10 at rate 3 gives 10 + 96 = 0x6A. OnLongData
    // accepts this same nine-byte layout.
    const uint8_t bytes[9] = {
        0xF0,
        0x7F,
        0x01,
        0x01,
        static_cast<uint8_t>(inTimeCode.GetField(eTimeCodeField_Hours) + inRate * 32),
        static_cast<uint8_t>(inTimeCode.GetField(eTimeCodeField_Minutes)),
        static_cast<uint8_t>(inTimeCode.GetField(eTimeCodeField_Seconds)),
        static_cast<uint8_t>(inTimeCode.GetField(eTimeCodeField_Frames)),
        0xF7};
    std::copy(std::begin(bytes), std::end(bytes), outBytes);
}

uint32_t MTC_Generator::MakeQuarterFrame(DM_TimeCode inTimeCode, int32_t inPiece, int32_t inRate)
{
    // Two pieces per field, low nibble first. Minutes 45 (0x2D) go out as piece 4 with nibble D
    // (0x4DF1) and piece 5 with nibble 2 (0x52F1).
    const int32_t field = inTimeCode.GetField(static_cast<ETimeCodeField>(inPiece / 2));
    int32_t nibble = inPiece % 2 == 0 ? field & 0xF : field >> 4;
    // The last piece shares its nibble between the hours' top bit and the rate: hour 17 at rate 3
    // gives 1 + 6 = 7, so the message is 0x77F1.
    if (inPiece == 7)
        nibble = inTimeCode.GetField(eTimeCodeField_Hours) / 16 + inRate * 2;
    return kQuarterFrame | static_cast<uint32_t>((inPiece * 16 + (nibble & 0xF)) << 8);
}

void MTC_Generator::SendFullFrame(DM_TimeCode inTimeCode)
{
    uint8_t bytes[9];
    MakeFullFrame(inTimeCode, mFrameRate, bytes);
    mSources.mSendLong(bytes, sizeof bytes);
}

int32_t MTC_Generator::Run(void*)
{
    mSlew = 0;
    mPreviousFactor = 1.0;
    while (mRunning)
    {
        switch (mMode)
        {
        case kOff:
            mSources.mWait(kNoLimit);
            break;
        case kRead:
            // When messages stop coming, nothing else would call ProcessData, which is where the
            // present flag is lowered.
            if (mSources.mClock() - mLastLockTime > kLockTimeout)
                mSources.mSignal();
            mSources.mWait(100);
            break;
        case kGenerate:
        {
            const uint64_t now = mSources.mClock();
            if (mGenerateState != mAppliedState || mRestart)
                ApplyState(now);
            SendQuarterFrameAndAdvance(now);
            Schedule(now);
            break;
        }
        default:
            mSources.mWait(kNoLimit);
            break;
        }
    }
    return 0;
}

void MTC_Generator::ApplyState(uint64_t inNow)
{
    // Cleared before the state and start time are read, so a change made meanwhile raises it again
    // and is applied on the next pass.
    mRestart = false;
    const int32_t state = mGenerateState;
    const DM_TimeCode start{mStartTimeCode.load()};
    if (state == kRunning)
    {
        // This clock time and the time code's milliseconds below form the anchor from which every
        // running cycle is scheduled. A run from stopped begins at the start time; a run from
        // paused continues from the console's current time code.
        mStartClockTime = inNow;
        mGeneratorTimeCode = mAppliedState == kStopped ? start : Current();
        mStartTimeInMs = mGeneratorTimeCode.ToMilliseconds(mFrameRate);
        WriteCurrent(mGeneratorTimeCode);
    }
    else if (state == kStopped)
        mGeneratorTimeCode = start;
    else
        mGeneratorTimeCode = Current();
    mAppliedState = state;
    SendFullFrame(Current());
    // Receivers need eight pieces of one time code, so a new state begins a fresh cycle that is
    // due now.
    mPiece = 0;
    mCycleBaseTime = inNow;
    if (WriteCurrent(mGeneratorTimeCode))
        mSources.mSignal();
}

void MTC_Generator::SendQuarterFrameAndAdvance(uint64_t)
{
    // Sent when stopped or paused too, repeating the same time code. It changes only between
    // cycles, so all eight pieces agree.
    mSources.mSendShort(MakeQuarterFrame(mGeneratorTimeCode, mPiece, mFrameRate));
    mPiece = (mPiece + 1) % 8;
    if (mPiece == 0)
    {
        // Eight quarter frames last two frames, hence the step of 2. When not running, the time
        // code stands still and only the cycle base moves, by 2000 / 30 = 66 ms at 30 frames.
        if (mAppliedState == kRunning)
        {
            mGeneratorTimeCode.Offset(eTimeCodeField_Frames, 2, mFrameRate);
            WriteCurrent(mGeneratorTimeCode);
            mSources.mSignal();
            const auto elapsed = static_cast<double>(
                static_cast<int64_t>(mGeneratorTimeCode.ToMilliseconds(mFrameRate)) -
                static_cast<int64_t>(mStartTimeInMs));
            double factor = 0;
            if (mSources.mGetFactor(factor) && factor > 0 && factor != mPreviousFactor)
            {
                // A new factor would shift the whole schedule at once, so the difference is kept
                // for Schedule to work off. After 3,600,000 ms, going from 1.0 to 1.0001 brings
                // the base about 360 ms earlier; mSlew becomes 359 and holds the due times back
                // accordingly.
                mSlew += static_cast<int64_t>(elapsed / mPreviousFactor - elapsed / factor);
                mPreviousFactor = factor;
            }
            mCycleBaseTime = mStartClockTime +
                             static_cast<uint64_t>(static_cast<int64_t>(elapsed / mPreviousFactor));
        }
        else
            mCycleBaseTime += static_cast<uint64_t>(2000 / FramesPerSecond());
    }
    else if (mPiece == 4 && mAppliedState == kRunning)
    {
        // The displayed time code moves every frame; the quarter frames carry every second one.
        DM_TimeCode shown = Current();
        // Moves the console's word only; mGeneratorTimeCode must hold still until its eighth piece
        // is sent.
        shown.Offset(eTimeCodeField_Frames, 1, mFrameRate);
        WriteCurrent(shown);
        mSources.mSignal();
    }
}

void MTC_Generator::Schedule(uint64_t)
{
    uint64_t due = mCycleBaseTime + static_cast<uint64_t>(mPiece) * mQuarterFrameInterval;
    // Each call takes the pending correction 1 ms nearer to zero, from either side.
    if (mSlew > 0)
    {
        --mSlew;
        due += static_cast<uint64_t>(mSlew);
    }
    else if (mSlew < 0)
    {
        ++mSlew;
        due -= static_cast<uint64_t>(-mSlew);
    }
    // Read again because sending took time since the loop's own reading.
    const uint64_t now = mSources.mClock();
    if (now <= due)
    {
        if (due > now)
            mSources.mWait(due - now);
        return;
    }
    // Below kLateLimit there is no wait, so the loop sends the overdue pieces one after another
    // until it is back on schedule. From 2000 ms on, the time code jumps instead.
    const uint64_t lateness = now - due;
    if (lateness >= kLateLimit)
        CatchUp(now, lateness);
}

void MTC_Generator::CatchUp(uint64_t inNow, uint64_t inLateness)
{
    Cmn_String text;
    text.Printf("MTC thread late to generate!\nLast emitted MTC: %s, late: %llu ms\n",
                mGeneratorTimeCode.AsString(mFrameRate).c_str(),
                static_cast<unsigned long long>(inLateness));
    // 2500 ms late at 25 frames gives 2 seconds and 25 x 500 / 1000 = 12 frames. The anchor stays,
    // so while running the next cycle's base again follows from it and the dropped fraction
    // doesn't build up.
    const auto seconds = static_cast<int32_t>(inLateness / 1000);
    const auto frames =
        static_cast<int32_t>(static_cast<uint64_t>(FramesPerSecond()) * (inLateness % 1000) / 1000);
    mGeneratorTimeCode.Offset(eTimeCodeField_Seconds, seconds, mFrameRate);
    mGeneratorTimeCode.Offset(eTimeCodeField_Frames, frames, mFrameRate);
    mPiece = 0;
    mSlew = 0;
    mCycleBaseTime = inNow;
    text.AppendPrintf("New MTC: %s, late by %d second %d frames.",
                      mGeneratorTimeCode.AsString(mFrameRate).c_str(), seconds, frames);
    Cmn_Warning("%s", text.c_str());
    if (LS_Startel::IsXPEmbedded() && Cmn_InTestMode())
        Cmn_Assert::Failure(text.c_str(), __FILE__, __LINE__);
}

bool MTC_Generator::OnShortData(uint32_t inMessage, uint32_t)
{
    // Returning false passes the message on to the other receivers; a quarter frame taken in read
    // mode is consumed.
    if ((inMessage & 0xFF) != kQuarterFrame || mMode != kRead || mConsole == nullptr)
        return false;
    const uint64_t now = mSources.mClock();
    const uint32_t data = (inMessage >> 8) & 0x7F;
    const uint32_t piece = data / 16;
    // After a pause of more than 40 ms the collected pieces may belong to different time codes, so
    // collecting starts over. Direction and history survive until 4 seconds have passed.
    if (now - mLastQuarterFrameTime > kPieceGap)
    {
        mReceivedPieces = 0;
        if (now - mLastQuarterFrameTime > kDirectionMemory)
        {
            mPieceHistory = ~0u;
            mDirection = 0;
        }
    }
    mLastQuarterFrameTime = now;
    // Taken before the shift below pushes the new piece into the low nibble.
    const uint32_t previous = mPieceHistory & 0xF;
    mPieceHistory = mPieceHistory << 4 | piece;
    mReceivedPieces |= 1u << piece;
    // Piece n fills bits 4n to 4n+3, so eight pieces build the time-code word directly, frames
    // lowest.
    mNibbles = (mNibbles & ~(0xFu << (4 * piece))) | (data % 16) << (4 * piece);
    bool completed = false;
    // The pieces must have come without a gap and in strict order; forward completes on piece 7,
    // backward on piece 0.
    if (mReceivedPieces == 0xFF &&
        (mPieceHistory == kForwardSequence || mPieceHistory == kBackwardSequence))
    {
        completed = true;
        mLastLockTime = now;
        mFromFullFrame = false;
        mDirection = mPieceHistory == kForwardSequence ? 1 : 2;
        // Makes the next piece one without a predecessor. Otherwise the 0 after a completing 7
        // would count as a wrap and add two frames that the shift below already adds.
        mPieceHistory = ~0u;
        const DM_TimeCode assembled{mNibbles & kTimeCodeBits};
        // Compared before mAssembled is replaced. A sender standing still repeats its time code,
        // which gives false, so its position is shown unshifted.
        mMovingForward = Before(mAssembled, assembled);
        mAssembled = assembled;
        mReceivedPieces = mNibbles = 0;
    }
    if (mDirection == 0)
        mDirection = piece < 4 ? 1 : 2;
    // Completed cycles clear the history, so a wrap seen here ended a cycle that did not complete;
    // the position is then carried on by estimate.
    if (!completed && previous != kNoPiece)
    {
        // A piece number that wrapped: two frames went by.
        if (mDirection == 1 && piece < previous)
            mAssembled.Offset(eTimeCodeField_Frames, 2, mFrameRate);
        else if (mDirection == 2 && piece > previous)
            mAssembled.Offset(eTimeCodeField_Frames, -2, mFrameRate);
    }
    DM_TimeCode shown = mAssembled;
    if (now - mLastLockTime < kDirectionMemory && mMovingForward)
    {
        // A time code is complete only when its two frames have nearly passed, so the display runs
        // ahead of it. If frame 10 completes going forward, 12 is shown, also during pieces 0-3 of
        // the next cycle; pieces 4-6 show 13, and completing frame 12 shows 14.
        int32_t shift = 0;
        if (mDirection == 1)
            shift = (mFromFullFrame ? 0 : 2) + (!completed && piece >= 4 ? 1 : 0);
        else
            shift = (mFromFullFrame ? 0 : -2) - (!completed && piece < 4 ? 1 : 0);
        shown.Offset(eTimeCodeField_Frames, shift, mFrameRate);
    }
    const bool changed = WriteCurrent(shown);
    if (piece == 7)
    {
        // The rate sits above the hours' top bit: data 0x77 / 2 = 59, and 59 % 4 = 3.
        const auto rate = static_cast<int32_t>((data / 2) % 4);
        mReceivedRate = rate;
        if (rate != mConsole->mMTCFrameRate.GetValue() ||
            !DM_MTCRateDetected(*mConsole).GetValue() || !DM_MTCPresent(*mConsole).GetValue())
        {
            // The properties are left to ProcessData. The rate is stored first, so whoever sees
            // this flag finds it.
            mRateUpdate = true;
            mSources.mSignal();
            return true;
        }
    }
    if (changed)
        mSources.mSignal();
    return true;
}

bool MTC_Generator::OnLongData(const uint8_t* inData, uint32_t inLength, uint32_t)
{
    // The length is tested before any byte is read. Every path returns false, so other receivers
    // get the message as well.
    if (mMode != kRead || mConsole == nullptr || inLength != 9 || inData[0] != 0xF0 ||
        inData[1] != 0x7F || inData[2] != 0x01 || inData[3] != 0x01 || inData[8] != 0xF7)
        return false;
    const DM_TimeCode timeCode{uint32_t{inData[7] & 0x1Fu} | uint32_t{inData[6] & 0x3Fu} << 8 |
                               uint32_t{inData[5] & 0x3Fu} << 16 |
                               uint32_t{inData[4] & 0x1Fu} << 24};
    bool changed = false;
    // A new position makes the half-collected pieces and the known motion worthless. A full frame
    // that repeats the current one leaves the chase undisturbed.
    if (WriteCurrent(timeCode))
    {
        mAssembled = timeCode;
        mMovingForward = false;
        mReceivedPieces = mNibbles = 0;
        changed = true;
    }
    const auto rate = static_cast<int32_t>((inData[4] / 32) % 4);
    mReceivedRate = rate;
    if (rate != mConsole->mMTCFrameRate.GetValue() || !DM_MTCRateDetected(*mConsole).GetValue() ||
        !DM_MTCPresent(*mConsole).GetValue())
    {
        mRateUpdate = true;
        changed = true;
    }
    // Counts as a lock like a completed sequence, so it too holds off the time-out of the present
    // flag.
    mLastLockTime = mSources.mClock();
    mFromFullFrame = true;
    if (changed)
        mSources.mSignal();
    return false;
}

void MTC_Generator::ProcessData()
{
    if (mConsole == nullptr)
        return;
    // Taken and cleared in one step: a rate that arrives during the writes raises it again for the
    // next call.
    if (mRateUpdate.exchange(false))
    {
        WriteFrameRate(mReceivedRate);
        WriteFlag(0, true);
        WriteFlag(1, true);
    }
    const DM_TimeCode current = Current();
    if (current.mValue != mPublished)
    {
        // Allows small steps back. With frame 20 published, 16 gives 20 and is no jump, while 15
        // gives 19 and is one. The first publication never counts as a jump, since its mark
        // compares as -1.
        DM_TimeCode ahead = current;
        ahead.Offset(eTimeCodeField_Frames, 4, mFrameRate);
        const bool jumpedBack = Before(ahead, DM_TimeCode{mPublished.load()});
        mPublished = current.mValue;
        mOperations->SetCurrentTimeCode(current);
        mOperations->ChaseSnapshots(current, jumpedBack, true, true);
    }
    // Lone quarter frames don't renew the lock; only a full sequence or a full frame does. The
    // rate-detected flag stays as it is.
    if (mSources.mClock() - mLastLockTime > kLockTimeout && DM_MTCPresent(*mConsole).GetValue())
        WriteFlag(1, false);
}
