#include "LSCmn/Cmn_CrashMonitor.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_LibraryStartup.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"

#define CRASHMONITORING_KEY "Crash Monitoring"

namespace
{
// Shared by every monitor of the process; open from the first monitor until ClearAll.
Cmn_LibraryGlobal<Cmn_Registry, eCmn_LibraryGlobal_CrashMonitorRegistry>
    sMonitorRegistry Cmn_LIBRARY_GLOBAL(eCmn_LibraryGlobal_CrashMonitorRegistry);
} // namespace

Cmn_CrashMonitor::Cmn_CrashMonitor(const Cmn_String& inName) : mName(inName)
{
    if (sMonitorRegistry.Inited() || !Cmn_VERIFY(Cmn_Preferences::Registry.Inited()))
        return;
    if (!sMonitorRegistry.Create(Cmn_Preferences::Registry, CRASHMONITORING_KEY))
        Cmn_Assert::FailedVerify(
            "sMonitorRegistry.Create(Cmn_Preferences::Registry, CRASHMONITORING_KEY)",
            "Cmn_CrashMonitor", __LINE__);
}

int32_t Cmn_CrashMonitor::GetAttemptsCount()
{
    int32_t count = 0;
    if (!sMonitorRegistry.Inited() || !sMonitorRegistry.Read(mName.c_str(), count))
        count = 0;
    if (count >= 1)
        Cmn_Trace("The operation '%s' already failed %d time(s).\n", mName.c_str(), count);
    return count;
}

bool Cmn_CrashMonitor::Try(int32_t inMaximum)
{
    mTried = true;
    int32_t count = GetAttemptsCount() + 1;
    sMonitorRegistry.Write(mName.c_str(), count);
    sMonitorRegistry.Flush();
    return count <= inMaximum;
}

void Cmn_CrashMonitor::Complete()
{
    sMonitorRegistry.Write(mName.c_str(), int32_t{0});
    sMonitorRegistry.Flush();
    mTried = false;
}

void Cmn_CrashMonitor::ClearAll()
{
    Cmn_Preferences::Registry.DeleteKey(CRASHMONITORING_KEY);
    sMonitorRegistry.Close();
}
