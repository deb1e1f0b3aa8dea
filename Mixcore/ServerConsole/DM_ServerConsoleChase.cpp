// The time-code chase: the snapshots whose time code recalls them, in time order, and the place
// in that list that the current time code has passed. Each new time code walks on from that place
// and stops at the first entry still ahead, so the walk never scans the whole list; of the entries
// it passes only those at most the recall window behind the time code are recalled.
#include "IPC/IPC_Event.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_TimeCodeEvent.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <algorithm>

namespace
{
constexpr uint32_t kChaseWindowNotRead = UINT32_MAX;
constexpr uint32_t kChaseDefaultWindow = 900; // ms
constexpr uint32_t kChaseWindowLimit = 60000; // ms; a preference at or above it is ignored
constexpr int32_t kChaseGeneratorMode = 2;    // the console makes its own time code
constexpr int32_t kChaseTransportStop = 0;
constexpr int32_t kChaseTransportRun = 1;
constexpr int32_t kChaseTransportPause = 2;
constexpr auto kChaseGeneratorStopped = static_cast<EMTCGenerateState>(0);
constexpr auto kChaseGeneratorPaused = static_cast<EMTCGenerateState>(1);
constexpr auto kChaseGeneratorRunning = static_cast<EMTCGenerateState>(2);

int32_t ChaseSigned(uint32_t inTimeCode)
{
    return static_cast<int32_t>(inTimeCode);
}
} // namespace

void DM_ServerConsole::SetCurrentTimeCode(DM_TimeCode inTimeCode)
{
    SetCurrentTimeCodeWord(inTimeCode);
    // One event for the process, made on first use (or opened when the GUI made it first).
    static IPC_Event sTimeCodeEvent(cTimeCodeEventName, false, false);
    sTimeCodeEvent.SetEvent();
}

void DM_ServerConsole::UpdateChaseList()
{
    const bool hadPosition =
        mChasePosition >= 0 && mChasePosition < static_cast<int32_t>(mChaseList.size());
    const ChaseEntry remembered = hadPosition ? mChaseList[mChasePosition] : ChaseEntry{};
    mChaseList.clear();
    mChasePosition = -1;
    {
        DM_SnapshotsLock lock;
        for (int32_t number = 1; number <= GetNumberSnapshots(); ++number)
        {
            const DM_Snapshot* snapshot = GetSnapshotRecord(number);
            if (!Cmn_VERIFY(snapshot != nullptr))
                continue;
            if (snapshot->IsTimeCodeTriggered())
                mChaseList.push_back(
                    {snapshot->GetTimeCode().mValue, snapshot->GetSnapshotUID(), number});
        }
    }
    std::sort(mChaseList.begin(), mChaseList.end(),
              [](const ChaseEntry& inLeft, const ChaseEntry& inRight)
              {
                  if (inLeft.mTimeCode != inRight.mTimeCode)
                      return ChaseSigned(inLeft.mTimeCode) < ChaseSigned(inRight.mTimeCode);
                  return inLeft.mNumber < inRight.mNumber;
              });
    // The entries of the remembered time code: the remembered snapshot among them keeps its place.
    if (remembered.mUID != 0)
    {
        const auto first =
            std::lower_bound(mChaseList.begin(), mChaseList.end(), remembered.mTimeCode,
                             [](const ChaseEntry& inEntry, uint32_t inTimeCode)
                             { return ChaseSigned(inEntry.mTimeCode) < ChaseSigned(inTimeCode); });
        for (auto it = first; it != mChaseList.end() && it->mTimeCode == remembered.mTimeCode; ++it)
            if (it->mUID == remembered.mUID)
            {
                mChasePosition = static_cast<int32_t>(it - mChaseList.begin());
                break;
            }
    }
    // Otherwise the place is found again by time, without recalling anything.
    if (mChasePosition < 0)
    {
        if (hadPosition)
            ChaseSnapshots(DM_TimeCode{remembered.mTimeCode}, true, true, false);
        else
            ChaseSnapshots(GetCurrentTimeCode(), true, false, false);
    }
    ++mChangeCounter;
}

uint32_t DM_ServerConsole::ChaseWindow()
{
    if (mChaseWindow != kChaseWindowNotRead)
        return mChaseWindow;
    uint32_t value = 0;
    if (Cmn_Preferences::Registry.Read("Snapshot Recall Window", value) &&
        value < kChaseWindowLimit)
    {
        Cmn_Trace("Custom Snapshot Recall Window: %u\n", value);
        mChaseWindow = value;
    }
    else
        mChaseWindow = kChaseDefaultWindow;
    return mChaseWindow;
}

void DM_ServerConsole::ChaseSnapshots(const DM_TimeCode& inNow, bool inRestart, bool inInclusive,
                                      bool inRecall)
{
    if (!DM_IsChasingTimeCode(*this).GetValue())
        return;
    const uint64_t window = ChaseWindow();
    if (mChaseList.empty())
    {
        mChasePosition = -1;
        return;
    }
    if (inRestart)
        mChasePosition = -1;
    const int32_t rate = mMTCFrameRate.GetValue();
    for (auto i = static_cast<size_t>(mChasePosition + 1); i < mChaseList.size(); ++i)
    {
        const ChaseEntry entry = mChaseList[i];
        const DM_Snapshot* snapshot = GetSnapshotRecord(entry.mNumber);
        if (snapshot == nullptr || !snapshot->IsTimeCodeTriggered())
            Cmn_Assert::FailedVerify("gotIt", __FILE__, __LINE__);
        else
        {
            const DM_TimeCode time = snapshot->GetTimeCode();
            if (inInclusive ? ChaseSigned(time.mValue) > ChaseSigned(inNow.mValue)
                            : ChaseSigned(time.mValue) >= ChaseSigned(inNow.mValue))
                break;
            // A time code far ahead of an entry passes it without recalling it.
            if (inRecall &&
                (time == inNow || inNow.ToMilliseconds(rate) <= time.ToMilliseconds(rate) + window))
            {
                Cmn_TestTrace("Chase recalling snapshot #%d\n", entry.mNumber);
                RecallSnapshotOnline(entry.mNumber, true);
            }
        }
        mChasePosition = static_cast<int32_t>(i);
    }
}

void DM_ServerConsole::SetChasingTimeCode(bool inOn)
{
    DM_Property<bool>& chasing = DM_IsChasingTimeCode(*this);
    if (!inOn)
    {
        chasing.SetValue(false);
        return;
    }
    if (chasing.GetValue())
        return;
    chasing.SetValue(true);
    ChaseSnapshots(GetCurrentTimeCode(), true, true, false);
}

void DM_ServerConsole::SetMTCTransport(int32_t inCommand)
{
    if (mMTCMode.GetValue() != kChaseGeneratorMode)
        return;
    const EMTCGenerateState state = mMTCGenerateState.GetValue();
    switch (inCommand)
    {
    case kChaseTransportRun:
        if (state == kChaseGeneratorRunning)
            return;
        mMTCGenerateState.SetValue(kChaseGeneratorRunning);
        {
            // From stop the chase starts over and recalls; from pause it goes on from its place.
            const bool fromStop = state == kChaseGeneratorStopped;
            ChaseSnapshots(GetCurrentTimeCode(), fromStop, fromStop, fromStop);
        }
        return;
    case kChaseTransportStop:
        mMTCGenerateState.SetValue(kChaseGeneratorStopped);
        SetCurrentTimeCode(mMTCStartTime.GetValue());
        return;
    case kChaseTransportPause:
        mMTCGenerateState.SetValue(kChaseGeneratorPaused);
        return;
    default:
        return;
    }
}
