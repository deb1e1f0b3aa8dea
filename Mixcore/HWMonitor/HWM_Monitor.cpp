/*
 * Holds the process's one hardware monitor and the services that the chip classes share.
 * HWM_CreateMonitor takes the board kind, lets the installed maker pick a chip class and, on
 * success, registers HWM_TraceContext so that failure reports carry the sensors' status. Polls
 * take their time from HWM_Now and HWM_Pause, whose functions can be replaced together with the
 * maker. The history of the 3.3 V rail lives here as well, outside any monitor object, so it
 * outlasts a deleted monitor until Reset3V3History.
 */
#include "Mixcore/HWMonitor/HWM_Monitor.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/HWMonitor/HWM_IT8712F.h"
#include "Mixcore/HWMonitor/HWM_SMB.h"
#include "Mixcore/HWMonitor/HWM_Winbond83627hf.h"
#include "Platform/Plt_Thread.h"
#include "Shared/LS_Startel.h"
#include "Shared/LS_SystemInfo.h"

#include <vector>

HWM_Monitor* gHWM_Monitor = nullptr;
// Must stay defined above sHWM_CleanUp: statics of one source file are destroyed in reverse order,
// and the clean-up still enters this lock.
Cmn_CriticalSection sHWM_Lock;

namespace
{
// Deletes the monitor at the end of the process, before the lock goes.
struct HWM_CleanUp
{
    ~HWM_CleanUp() { HWM_DeleteMonitor(); }
} sHWM_CleanUp;
} // namespace

namespace
{
// The run log tells once why the console runs without a monitor.
void SayOnce(const char* inText)
{
    // One flag serves all texts: after the first message a different one stays silent too.
    // HWM_CreateMonitor asks the maker again on each call while there is no monitor, which would
    // otherwise repeat the text.
    static bool sSaid = false;
    if (!sSaid)
        Cmn_Trace("%s", inText);
    sSaid = true;
}

// The family of chips of the board; there is no fallback from one family to another.
HWM_Monitor* BoardChip(int32_t inMotherboard)
{
    HWM_Monitor* monitor = nullptr;
    switch (inMotherboard)
    {
    case eMotherboard_IntelD865GBF:
        monitor = SMB_Monitor::Find();
        break;
    case eMotherboard_AdvantechAIMB742:
    case eMotherboard_KontronMBATX865G:
        monitor = HWM_Winbond83627hf::Create(inMotherboard);
        break;
    case eMotherboard_PortwellPEB7603:
        monitor = HWM_IT8712F::Create();
        break;
    default:
        SayOnce("HW monitoring: the motherboard is not identified, so no sensor chip is looked "
                "for: no temperature, fan or voltage is monitored.\n");
        return nullptr;
    }
    if (monitor == nullptr)
        SayOnce("HW monitoring: no sensor chip was found: no temperature, fan or voltage is "
                "monitored.\n");
    return monitor;
}

HWM_ChipMaker& ChipMaker()
{
    // Built on first use, so it is ready even for a call made while other statics are being
    // initialised. The reference lets HWM_SetChipMaker replace it; Clock and Pause work the same
    // way.
    static HWM_ChipMaker sMaker = &BoardChip;
    return sMaker;
}

std::function<uint64_t()>& Clock()
{
    static std::function<uint64_t()> sClock = &Cmn_Time::GetInMilliseconds;
    return sClock;
}

std::function<void(uint32_t)>& Pause()
{
    static std::function<void(uint32_t)> sPause = &Plt_Sleep;
    return sPause;
}

// The context tracer stays silent up to and including this time.
uint64_t sNextContextTrace = 0;
bool sNotAvailableSaid = false;

// The 3.3 V rail's history: the last N values in a ring, their running sum and the reference sum.
struct DriftHistory
{
    std::vector<double> mValues;
    uint32_t mSize = 10;
    // In volts per value; it is multiplied by the history size before sums are compared.
    double mRelativeThreshold = 0.025;
    double mAbsoluteThreshold = 0.05;
    double mSum = 0;
    // The sum that later sums are measured against; it moves only when a drift is found.
    double mReference = 0;
    // Slot of the newest value; the one after it holds the oldest.
    uint32_t mPosition = 0;
};
DriftHistory sDrift;

// A threshold kept as text in the preferences; written with its default when missing.
double ReadThreshold(const char* inName, double inDefault, const char* inFormat, double inNudge)
{
    Cmn_String text;
    if (Cmn_Preferences::Registry.Read(inName, text))
        return text.AsFloat64();
    // The nudge is too small to alter the printed digits: 0.025 + 0.000001 is written as "0.025".
    // The caller gets the plain default.
    text.Printf(inFormat, inDefault + inNudge);
    Cmn_Preferences::Registry.Write(inName, text.c_str());
    return inDefault;
}

void FillDriftHistory(double inValue)
{
    uint32_t size = 0;
    // A stored size of 0 is replaced as well, since the ring position is taken modulo the size.
    if (!Cmn_Preferences::Registry.Read("HM 3.3V History Size", size) || size == 0)
    {
        size = 10;
        Cmn_Preferences::Registry.Write("HM 3.3V History Size", size);
    }
    sDrift.mSize = size;
    sDrift.mRelativeThreshold =
        ReadThreshold("HM 3.3V History Threshold", 0.025, "%0.3f", 0.000001);
    sDrift.mAbsoluteThreshold = ReadThreshold("HM 3.3V Absolute Threshold", 0.05, "%0.2f", 0.00001);
    // Every slot gets the first value, so the rail starts with no drift: ten times 3.30 gives a
    // sum of 33.0.
    while (sDrift.mValues.size() < sDrift.mSize)
    {
        sDrift.mValues.push_back(inValue);
        sDrift.mSum += inValue;
    }
    // On the last slot, so that the next value wraps round to slot 0.
    sDrift.mPosition = sDrift.mSize - 1;
    sDrift.mReference = sDrift.mSum;
}
} // namespace

bool HWM_Monitor::Has3V3Drifted(double inValue)
{
    if (sDrift.mValues.size() < sDrift.mSize)
    {
        FillDriftHistory(inValue);
        return false;
    }
    sDrift.mPosition = (sDrift.mPosition + 1) % sDrift.mSize;
    // The value of mSize calls ago, about to be overwritten; taking it out of the sum saves adding
    // up the ring again.
    const double old = sDrift.mValues[sDrift.mPosition];
    sDrift.mValues[sDrift.mPosition] = inValue;
    sDrift.mSum += inValue - old;
    // With the defaults 10 x 0.025 = 0.25 V on the sum. From a steady 3.30, readings of 3.34 add
    // 0.04 each: six make 0.24 and pass, the seventh makes 0.28 and is a drift. A single value
    // more than 0.05 V away from the one it replaces is a drift at once.
    const double margin = sDrift.mSize * sDrift.mRelativeThreshold;
    const bool drifted =
        sDrift.mReference > sDrift.mSum + margin || sDrift.mReference + margin < sDrift.mSum ||
        inValue + sDrift.mAbsoluteThreshold < old || inValue > old + sDrift.mAbsoluteThreshold;
    // The reference goes halfway, from 33.0 to 33.14 for a sum of 33.28, so a lasting shift is not
    // reported on every following call.
    if (drifted)
        sDrift.mReference = (sDrift.mReference + sDrift.mSum) / 2;
    return drifted;
}

void HWM_Monitor::Reset3V3History()
{
    sDrift = DriftHistory();
}

bool HWM_CreateMonitor()
{
    if (gHWM_Monitor != nullptr)
        return true;
    Cmn_CriticalSectionLocker lock(&sHWM_Lock);
    const auto board = static_cast<int32_t>(LS_Startel::GetMotherboard());
    // Looked at again under the lock, because another thread may have created the monitor while
    // this one waited.
    if (gHWM_Monitor == nullptr)
    {
        gHWM_Monitor = ChipMaker()(board);
        if (gHWM_Monitor != nullptr)
        {
            Cmn_Trace("HW Monitoring provided by: %s.\n", gHWM_Monitor->GetName());
            // Done in the call that creates the monitor, so calls that find it already there do
            // not register the tracer again.
            Cmn_Assert::AddContextTracer(&HWM_TraceContext);
        }
    }
    return gHWM_Monitor != nullptr;
}

void HWM_DeleteMonitor()
{
    // Waits for a poll that is running on another thread, whose sensors would otherwise vanish
    // under it.
    Cmn_CriticalSectionLocker lock(&sHWM_Lock);
    delete gHWM_Monitor;
    gHWM_Monitor = nullptr;
}

void HWM_TraceContext()
{
    const uint64_t now = HWM_Now();
    // A trace at 12000 sets the limit to 17000; the next one can come at 17001.
    if (now <= sNextContextTrace)
        return;
    // Advanced first: a failure inside the poll below reports again, and that nested call must
    // return at once.
    sNextContextTrace = now + 5000;
    if (gHWM_Monitor != nullptr)
        gHWM_Monitor->TraceStatus(true);
    else if (LS_Startel::IsXPEmbedded() && !sNotAvailableSaid)
    {
        Cmn_Warning("HW monitoring not available.");
        sNotAvailableSaid = true;
    }
}

void HWM_SetChipMaker(HWM_ChipMaker inMaker)
{
    ChipMaker() = inMaker ? std::move(inMaker) : HWM_ChipMaker(&BoardChip);
}

uint64_t HWM_Now()
{
    return Clock()();
}

void HWM_Pause(uint32_t inMilliseconds)
{
    Pause()(inMilliseconds);
}

void HWM_SetTiming(std::function<uint64_t()> inClock, std::function<void(uint32_t)> inPause)
{
    Clock() =
        inClock ? std::move(inClock) : std::function<uint64_t()>(&Cmn_Time::GetInMilliseconds);
    Pause() = inPause ? std::move(inPause) : std::function<void(uint32_t)>(&Plt_Sleep);
    // A new clock may start far below the old one, and the old limit would then keep the tracer
    // silent.
    sNextContextTrace = 0;
}
