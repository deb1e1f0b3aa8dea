#include "IPC/IPC_SingletonProcess.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/Plt_Runtime.h"
#include "Platform/Plt_SystemActions.h"

#include <cerrno>

IPC_SingletonProcess::IPC_SingletonProcess(const char* inName)
{
    // A runtime folder that cannot be used is the program's to report, at its start.
    if (!mMarker.Create(inName) && errno != EEXIST && Plt_RuntimeFolderProblem().empty())
        Cmn_Assert::FailedVerify("mFileMapping != 0", __FILE__, __LINE__);
}

IPC_SingletonProcess::~IPC_SingletonProcess() = default;

bool IPC_SingletonProcess::ProbeExistance(const char* inName, uint32_t& outProcessID)
{
    return Plt_SingletonMarker::Probe(inName, outProcessID);
}

bool IPC_SingletonProcess::ShutDown(uint32_t inFlags)
{
    EPlt_PowerAction action = ePlt_PowerAction_LogOff;
    if (inFlags & kReboot)
        action = ePlt_PowerAction_Reboot;
    else if (inFlags & kPowerOff)
        action = ePlt_PowerAction_PowerOff;
    else if (inFlags & kShutDown)
        action = ePlt_PowerAction_ShutDown;
    if (!Plt_GetSystemActions().Power(action, (inFlags & (kForce | kForceIfHung)) != 0))
    {
        Cmn_Trace("Shutdown request failed: %s\n", Cmn_FS::GetLastErrorDescription().c_str());
        return false;
    }
    Cmn_Trace("Shutdown successfuly requested to Windows...!\n");
    return true;
}
