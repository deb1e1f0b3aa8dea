// What the plug-in host costs the machine, for scripts that exercise plug-ins: its processor load
// over a time, its memory and its graphics objects. The host is a program outside this system,
// found by the marker it holds and kept once found; without it every figure is 0 or left alone.
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/ScriptEngine/Commands/Rack/SE_RackCommand.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Platform/Plt_ProcessStats.h"
#include "Shared/LS_RemoteProcess.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace
{
constexpr double cDefaultLoadSeconds = 0.1;
constexpr uint64_t cTicksPerMillisecond = 10000;

// The plug-in host, made once and attached on first need.
LS_RemoteProcess& PlugInHost()
{
    static LS_RemoteProcess sHost("Palisk", "Kestro Process Palisk");
    return sHost;
}

// Attaches the running host; the run log says when none runs (once until one is found again), as
// on a machine where the console runs without it.
bool LocateHost()
{
    static bool sToldMissing = false;
    const bool found = PlugInHost().LocateRunningInstance();
    if (!found && !sToldMissing)
        Cmn_Trace("The plug-in host does not run: its load and memory figures are 0 or left as "
                  "they were.\n");
    sToldMissing = !found;
    return found;
}

int32_t HostPid()
{
    return static_cast<int32_t>(PlugInHost().GetProcessID());
}

// The host's processor times in 100 ns units, from the process held or, failing that, from the
// running host found anew; false without a running host.
bool ReadHostTimes(uint64_t& outKernel, uint64_t& outUser)
{
    LS_RemoteProcess& host = PlugInHost();
    const bool read = (host.IsValid() && Plt_GetProcessTimes(HostPid(), outKernel, outUser)) ||
                      (LocateHost() && Plt_GetProcessTimes(HostPid(), outKernel, outUser));
    return read && host.IsRunning();
}

// This system keeps no count of a process's graphics objects: the count of a running host is 0,
// as the run log says once.
int32_t GDIObjectsCount()
{
    LS_RemoteProcess& host = PlugInHost();
    if (!host.IsRunning() && !LocateHost())
        return 0;
    static bool sTold = false;
    if (!sTold)
    {
        Cmn_Trace("GetGDIObjectsCount: this system keeps no count of a process's graphics "
                  "objects; the count is 0.\n");
        sTold = true;
    }
    return 0;
}

class SE_CommandGetGDIObjectsCount : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        Result(1).SetNumber(GDIObjectsCount());
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetGDIObjectsCount V",
                         "Returns in V the number of GDI objects used by Palisk.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetGDIObjectsCount::sRegistration(
    "GetGDIObjectsCount", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandGetGDIObjectsCount, 1, 1, cSE_Variable>,
    &SE_CommandGetGDIObjectsCount::Help, nullptr);

// The host's processor share over the time asked for (0.1 s by default), 0 to 100: the script
// waits meanwhile, the console does not.
class SE_GetPHCPULoad : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        if (mDeadline == 0)
            return Begin();
        const uint64_t now = Cmn_Time::GetInMilliseconds();
        if (now < mDeadline)
            return false;
        mDeadline = 0;
        uint64_t kernel = 0;
        uint64_t user = 0;
        if (!ReadHostTimes(kernel, user))
            return Give(0);
        const uint64_t used = (kernel / cTicksPerMillisecond - mKernel / cTicksPerMillisecond) +
                              (user / cTicksPerMillisecond - mUser / cTicksPerMillisecond);
        const uint64_t elapsed = now - mStart;
        // A measurement shorter than the clock's step shows no load.
        if (elapsed == 0)
            return Give(0);
        const double load = static_cast<double>(used) * 100 / static_cast<double>(elapsed);
        return Give(load >= 100 ? 100 : load <= 0 ? 0 : load);
    }
    void Reset() override { mDeadline = 0; }
    static void Help()
    {
        SE_WriteHelpLine("GetPHCPULoad V [F]",
                         "Get the CPU load (0-100%) of Plug-In Host in V over F "
                         "seconds (0.1s by default).");
    }
    static SE_CommandRegistration sRegistration;

private:
    bool Begin()
    {
        const double seconds =
            HasWord(2) ? gSE_ScriptEngine.EvalDouble(Word(2)) : cDefaultLoadSeconds;
        if (seconds <= 0 || !ReadHostTimes(mKernel, mUser))
            return Give(0);
        mStart = Cmn_Time::GetInMilliseconds();
        mDeadline = mStart + static_cast<uint64_t>(seconds * 1000);
        // A deadline of 0 would read as no measurement running.
        if (mDeadline == 0)
            mDeadline = 1;
        return false;
    }
    bool Give(double inLoad)
    {
        Result(1).SetNumber(inLoad);
        return true;
    }

    uint64_t mStart = 0;
    uint64_t mDeadline = 0;
    uint64_t mKernel = 0;
    uint64_t mUser = 0;
};
SE_CommandRegistration SE_GetPHCPULoad::sRegistration(
    "GetPHCPULoad", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_GetPHCPULoad, 1, 2, cSE_Variable, cSE_Number>, &SE_GetPHCPULoad::Help,
    "repeat<br>&nbsp;&nbsp;GetPHCPULoad load 0.5 // over half a second<br>until load 5 < // wait "
    "for PI activity be under 5% of the CPU activity.");

class SE_GetPHMemoryUsage : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        LS_RemoteProcess& host = PlugInHost();
        if (!host.IsRunning())
        {
            if (!LocateHost())
                return true;
            // A host found now first gives back what it does not use. This system may refuse
            // that to a process without the right to advise another's memory: the figures are
            // then those of the host as it stands, and the run log says so.
            if (!Plt_TrimWorkingSet(HostPid()))
                Cmn_Trace("GetPHMemoryUsage: the plug-in host's working set could not be "
                          "emptied (%s).\n",
                          std::strerror(errno));
        }
        Plt_ProcessMemory memory;
        if (!Plt_GetProcessMemory(HostPid(), memory))
            return true;
        const uint64_t figures[4] = {memory.mWorkingSet, memory.mPeakWorkingSet, memory.mCommitted,
                                     memory.mPeakCommitted};
        for (uint32_t i = 0; i < 4; ++i)
            if (HasWord(1 + i))
                Result(1 + i).SetNumber(static_cast<double>(figures[i] / 1024));
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetPHMemoryUsage V1 [V2 V3 V4]",
                         "Get the Plug-In Host's current memory usage information in KB.");
        SE_WriteHelpLine("", "V1 is the current memory usage, V2 the peak memory usage.");
        SE_WriteHelpLine("", "V3 is the current pagefile usage, V4 the peak pagefile usage.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_GetPHMemoryUsage::sRegistration(
    "GetPHMemoryUsage", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_GetPHMemoryUsage, 1, 4, cSE_Variable, cSE_Variable, cSE_Variable,
                           cSE_Variable>,
    &SE_GetPHMemoryUsage::Help,
    "GetPHMemoryUsage currentMemory maxMemory currentPageFile maxPageFile<br>GetPHMemoryUsage "
    "currentMemory maxMemory // if you don't care about page file usage...");

void PushGDIObjectsCount()
{
    gSE_ScriptEngine.PushNumber(GDIObjectsCount());
}

const SE_OperationRegistration cPlugInHostOperations[] = {
    {"GDIObjectsCount", cSE_RackCategory, &PushGDIObjectsCount,
     "The number of GDI objects used by Palisk.",
     "ZoomEffect 0<br>Set gdiCountBefore $GDIObjectsCount<br>DisplayEffect 12 // Select the 12th "
     "plug-in slot<br>ZoomEffect 1 // show the plug-in<br>Set gdiCountAfter $GDIObjectsCount<br>"
     "Trace \"Showing the plug-in used \" gdiCountAfter gdiCountBefore - \" GDI objects\\\\n\""},
};
} // namespace
