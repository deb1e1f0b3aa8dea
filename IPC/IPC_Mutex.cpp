#include "IPC/IPC_Mutex.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/Plt_Runtime.h"

#include <cerrno>

IPC_Mutex::IPC_Mutex(const char* inName) : mName(inName) {}

IPC_Mutex::~IPC_Mutex()
{
    Close();
}

bool IPC_Mutex::Create()
{
    bool existed = false;
    if (!mMutex.Create(mName.c_str(), true, existed))
    {
        Cmn_Trace("The mutex '%s' cannot be made: %s\n", mName.c_str(),
                  Plt_NamedObjectProblem(ePlt_ObjectKind_Mutex, mName.c_str(), errno).c_str());
        return Cmn_Assert::FailedVerify("mMutex != 0", __FILE__, __LINE__);
    }
    if (existed)
    {
        Cmn_Trace("'%s' found, will re-use existing copy!\n", mName.c_str());
        Cmn_VERIFY(Lock(true));
    }
    return true;
}

bool IPC_Mutex::Open()
{
    return mMutex.Open(mName.c_str());
}

void IPC_Mutex::Close()
{
    mMutex.Close();
}

bool IPC_Mutex::Acquired(EPlt_Lock inResult)
{
    if (inResult == ePlt_Lock_Abandoned)
        Cmn_Trace("'%s' was abandonned!\n", mName.c_str());
    return inResult == ePlt_Lock_Acquired || inResult == ePlt_Lock_Abandoned;
}

bool IPC_Mutex::Lock(bool inLock)
{
    if (!mMutex.IsOpen())
        return inLock ? Cmn_Assert::FailedVerify("mMutex != 0", __FILE__, __LINE__) : false;
    if (!inLock)
    {
        if (!mMutex.Unlock())
            Cmn_Assert::FailedVerify("::ReleaseMutex(mMutex)", __FILE__, __LINE__);
        return true;
    }
    EPlt_Lock result = mMutex.Lock();
    if (Acquired(result))
        return true;
    return Cmn_Assert::FailedVerify("result == WAIT_OBJECT_0", __FILE__, __LINE__);
}

bool IPC_Mutex::Lock(uint32_t inMilliseconds)
{
    if (!mMutex.IsOpen())
        return Cmn_Assert::FailedVerify("mMutex != 0", __FILE__, __LINE__);
    EPlt_Lock result = mMutex.Lock(inMilliseconds);
    if (Acquired(result))
        return true;
    if (result == ePlt_Lock_Timeout)
        return false;
    return Cmn_Assert::FailedVerify("result == WAIT_TIMEOUT", __FILE__, __LINE__);
}

IPC_MutexLocker::IPC_MutexLocker(IPC_Mutex& inMutex) : mMutex(inMutex)
{
    Cmn_VERIFY(mMutex.Lock(true));
}

IPC_MutexLocker::~IPC_MutexLocker()
{
    if (!mMutex.Lock(false))
    {
        Cmn_Assert::FailedVerify("mMutex != 0", __FILE__, __LINE__);
        Cmn_Assert::FailedVerify("mMutex.Lock(false)", __FILE__, __LINE__);
    }
}
