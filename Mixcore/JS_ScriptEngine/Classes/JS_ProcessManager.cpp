#include "Mixcore/JS_ScriptEngine/Classes/JS_ProcessManager.h"

#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Keywords.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"
#include "Platform/Plt_ProcessStats.h"
#include "Shared/LS_RemoteProcess.h"
#include "Shared/LS_Startel.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace
{
constexpr JS_FunctionDef cProcessManagerFunctions[] = {
    {"GetPHCPULoad", &JS_ProcessManager::GetPHCPULoad, 1},
    {"GetPHMemoryUsage", &JS_ProcessManager::GetPHMemoryUsage, 1},
    {"GetGDICount", &JS_ProcessManager::GetGDICount, 0},
    {"GetIsXPEmbedded", &JS_ProcessManager::GetIsXPEmbedded, 0},
    {"SetPreference", &JS_ProcessManager::SetPreference, 2},
    {"GetPreference", &JS_ProcessManager::GetPreference, 1},
    {"CheckParamImage", &JS_ProcessManager::CheckParamImage, 3},
};

// The plug-in host, adopted by its marker on first need and held from then on.
LS_RemoteProcess& PlugInHost()
{
    static LS_RemoteProcess sHost("Palisk", "Kestro Process Palisk");
    return sHost;
}

// The running host's process id; with outFound, whether it was found now rather than held.
bool HostPid(int32_t& outPid, bool* outFound = nullptr)
{
    LS_RemoteProcess& host = PlugInHost();
    const bool held = host.IsValid() && host.IsRunning();
    if (!held && !host.LocateRunningInstance())
        return false;
    if (outFound != nullptr)
        *outFound = !held;
    outPid = static_cast<int32_t>(host.GetProcessID());
    return true;
}

// The host's processor time in whole milliseconds; 0 when it is gone.
int64_t HostMilliseconds()
{
    int32_t pid = 0;
    uint64_t kernel = 0, user = 0;
    if (!HostPid(pid) || !Plt_GetProcessTimes(pid, kernel, user))
        return 0;
    return static_cast<int64_t>(kernel / 10000 + user / 10000);
}
} // namespace

const JS_ClassDef JS_ProcessManager::cClass = {
    "ProcessManager", &JS_ProcessManager::Constructor, cProcessManagerFunctions, {}};
namespace
{
const JS_ClassRegistrar sProcessManagerRegistration(JS_ProcessManager::cClass);
} // namespace

bool JS_ProcessManager::Constructor(JS_Call& ioCall)
{
    return ioCall.SetPrivate(new Record);
}

bool JS_ProcessManager::GetPHCPULoad(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("ProcessManager::GetPHCPULoad", 1))
        return false;
    if (ioCall.GetThis<Record>() == nullptr)
        return false;
    const int32_t measuringTime = ioCall.GetInt(0);
    int32_t pid = 0;
    // No time to measure over gives no load.
    if (measuringTime <= 0 || !HostPid(pid))
    {
        ioCall.SetNumber(0);
        return true;
    }
    const int64_t before = HostMilliseconds();
    const uint64_t start = Cmn_Time::GetInMilliseconds();
    // The console runs on meanwhile. A stop ends the measurement and the script: held until the
    // time is over, it would hold the event thread that asked for it.
    while (Cmn_Time::GetInMilliseconds() - start < static_cast<uint64_t>(measuringTime))
    {
        gJS_ScriptEngine.YieldToEventManager();
        if (!gJS_ScriptEngine.CheckStopOrPause())
            return false;
    }
    const int64_t used = HostMilliseconds() - before;
    const auto elapsed = static_cast<int64_t>(Cmn_Time::GetInMilliseconds() - start);
    ioCall.SetNumber(static_cast<double>(std::clamp<int64_t>(used * 100 / elapsed, 0, 100)));
    return true;
}

bool JS_ProcessManager::GetPHMemoryUsage(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("ProcessManager::GetPHMemoryUsage", 1))
        return false;
    if (ioCall.GetThis<Record>() == nullptr)
        return false;
    int32_t pid = 0;
    bool found = false;
    Plt_ProcessMemory memory;
    if (!HostPid(pid, &found))
    {
        ioCall.SetNumber(0);
        return true;
    }
    // A host found now gives back what it does not use before it is measured. This system may
    // refuse that to a process without the right to advise another's memory: the figures are
    // then those of the host as it stands, and the run log says so.
    if (found && !Plt_TrimWorkingSet(pid))
        Cmn_Trace("ProcessManager: the plug-in host's working set could not be emptied (%s).\n",
                  std::strerror(errno));
    if (!Plt_GetProcessMemory(pid, memory))
    {
        ioCall.SetNumber(0);
        return true;
    }
    const Cmn_String kind = ioCall.GetText(0);
    uint64_t bytes = 0;
    if (kind.Equal("CurrentMemory", false))
        bytes = memory.mWorkingSet;
    else if (kind.Equal("PeakMemory", false))
        bytes = memory.mPeakWorkingSet;
    else if (kind.Equal("CurrentPageFile", false))
        bytes = memory.mCommitted;
    else if (kind.Equal("PeakPageFile", false))
        bytes = memory.mPeakCommitted;
    else
        JS_Trace("Bad parameter, '%s'.", kind.c_str());
    ioCall.SetNumber(static_cast<double>(bytes / 1024));
    return true;
}

bool JS_ProcessManager::GetGDICount(JS_Call& ioCall)
{
    if (ioCall.GetThis<Record>() == nullptr)
        return false;
    // This system keeps no count of a process's graphics objects.
    static bool sTold = false;
    if (!sTold)
    {
        Cmn_Trace("ProcessManager::GetGDICount: this system keeps no count of a process's "
                  "graphics objects; the count is 0.\n");
        sTold = true;
    }
    ioCall.SetInt(0);
    return true;
}

bool JS_ProcessManager::GetIsXPEmbedded(JS_Call& ioCall)
{
    if (ioCall.GetThis<Record>() == nullptr)
        return false;
    ioCall.SetBool(LS_Startel::IsXPEmbedded());
    return true;
}

bool JS_ProcessManager::SetPreference(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("ProcessManager::SetPreference", 2))
        return false;
    if (ioCall.GetThis<Record>() == nullptr)
        return false;
    const Cmn_String name = ioCall.GetText(0);
    if (!Cmn_Preferences::Registry.Write(name.c_str(), ioCall.GetText(1)))
        JS_Trace("Could not write preference '%s'.\n", name.c_str());
    return true;
}

bool JS_ProcessManager::GetPreference(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("ProcessManager::GetPreference", 1))
        return false;
    if (ioCall.GetThis<Record>() == nullptr)
        return false;
    const Cmn_String name = ioCall.GetText(0);
    Cmn_String value;
    if (!Cmn_Preferences::Registry.Read(name.c_str(), value))
    {
        JS_Trace("Could not read preference '%s'.\n", name.c_str());
        value = Cmn_String();
    }
    ioCall.SetText(value);
    return true;
}

bool JS_ProcessManager::CheckParamImage(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("ProcessManager::CheckParamImage", 3))
        return false;
    return ioCall.GetThis<Record>() != nullptr;
}
