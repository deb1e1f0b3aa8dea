#include "IPC/IPC_SingletonProcess.h"

#include "LSCmn/Cmn_Assert.h"

#include <cerrno>

IPC_SingletonProcess::IPC_SingletonProcess(const char* inName)
{
    if (!mMarker.Create(inName) && errno != EEXIST)
        Cmn_Assert::FailedVerify("mFileMapping != 0", __FILE__, __LINE__);
}

IPC_SingletonProcess::~IPC_SingletonProcess() = default;

bool IPC_SingletonProcess::ProbeExistance(const char* inName, uint32_t& outProcessID)
{
    return Plt_SingletonMarker::Probe(inName, outProcessID);
}
