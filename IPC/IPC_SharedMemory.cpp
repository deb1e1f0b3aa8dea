#include "IPC/IPC_SharedMemory.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/Plt_Runtime.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace
{
Cmn_String MutexName(const char* inName)
{
    Cmn_String name(inName);
    name += " - Mutex";
    return name;
}
} // namespace

IPC_SharedMemory::IPC_SharedMemory(const char* inName)
    : mAccessMutex(MutexName(inName).c_str()), mName(inName)
{
}

IPC_SharedMemory::~IPC_SharedMemory()
{
    Delete();
}

bool IPC_SharedMemory::Create(uint32_t inUserSize)
{
    if (mBlock.IsOpen())
        return Cmn_Assert::FailedVerify("mFileMappingHandle == 0", __FILE__, __LINE__);
    if (!mAccessMutex.Create())
    {
        Cmn_Assert::FailedVerify("mAccessMutex.Create()", __FILE__, __LINE__);
        Delete();
        return false;
    }
    bool existed = false;
    if (!mBlock.Create(mName.c_str(), inUserSize, existed))
    {
        Cmn_Trace("The shared memory '%s' cannot be made: %s\n", mName.c_str(),
                  Plt_NamedObjectProblem(ePlt_ObjectKind_Block, mName.c_str(), errno).c_str());
        Cmn_Assert::FailedVerify("mFileMappingHandle != 0", __FILE__, __LINE__);
        mAccessMutex.Lock(false);
        Delete();
        return false;
    }
    // A live block keeps the size it was made with (its size word says so), whatever was asked.
    if (existed)
        Cmn_Trace("'%s' found, will re-use existing copy!\n", mName.c_str());
    mReadOnly = false;
    mIsNew = !existed;
    mTotalSize = mBlock.ViewSize();
    return true;
}

bool IPC_SharedMemory::Open(bool inReadOnlyAccess)
{
    if (mBlock.IsOpen())
    {
        Cmn_Assert::FailedVerify("mFileMappingHandle == 0", __FILE__, __LINE__);
        return true;
    }
    // No mutex yet: the creator has not got so far.
    if (!mAccessMutex.Open())
        return false;
    mAccessMutex.Lock(true);
    if (!mBlock.Open(mName.c_str(), inReadOnlyAccess))
    {
        Cmn_Assert::FailedVerify("(mFileMappingHandle = ::OpenFileMapping(inReadOnlyAccess ? "
                                 "FILE_MAP_READ : FILE_MAP_ALL_ACCESS, FALSE, mName)) != 0",
                                 __FILE__, __LINE__);
        mAccessMutex.Lock(false);
        Delete();
        return false;
    }
    // The size word as the creator wrote it, never past the mapping.
    uint32_t sizeWord = 0;
    std::memcpy(&sizeWord, mBlock.View(), sizeof sizeWord);
    mTotalSize = std::clamp(sizeWord, kUserDataOffset, mBlock.ViewSize());
    mReadOnly = inReadOnlyAccess;
    mAccessMutex.Lock(false);
    return true;
}

bool IPC_SharedMemory::Write(const void* inSource, uint32_t inSize, uint32_t* outCount,
                             uint32_t inOffset)
{
    if (!mBlock.IsOpen())
        Cmn_Assert::FailedAssert("mFileMappingHandle != 0", __FILE__, __LINE__);
    // A read-only view cannot take the bytes; writing them would fault.
    if (mReadOnly || inOffset >= mTotalSize)
    {
        if (mReadOnly)
            Cmn_Assert::FailedVerify("!mReadOnly", __FILE__, __LINE__);
        if (outCount)
            *outCount = 0;
        return false;
    }
    uint32_t count = std::min(inSize, mTotalSize - inOffset);
    std::memcpy(mBlock.View() + inOffset, inSource, count);
    if (outCount)
        *outCount = count;
    return true;
}

bool IPC_SharedMemory::Read(void* outDestination, uint32_t inSize, uint32_t* outCount,
                            uint32_t inOffset)
{
    if (!mBlock.IsOpen())
        Cmn_Assert::FailedAssert("mFileMappingHandle != 0", __FILE__, __LINE__);
    if (inOffset >= mTotalSize)
    {
        if (outCount)
            *outCount = 0;
        return false;
    }
    uint32_t count = std::min(inSize, mTotalSize - inOffset);
    std::memcpy(outDestination, mBlock.View() + inOffset, count);
    if (outCount)
        *outCount = count;
    return true;
}

void IPC_SharedMemory::Delete()
{
    mTotalSize = 0;
    mBlock.Close();
    mAccessMutex.Close();
}

IPC_SharedMemoryLocker::IPC_SharedMemoryLocker(IPC_SharedMemory& inSharedMemory)
    : mSharedMemory(inSharedMemory)
{
    Cmn_VERIFY(mSharedMemory.Lock(true));
}

IPC_SharedMemoryLocker::~IPC_SharedMemoryLocker()
{
    if (!mSharedMemory.Lock(false))
    {
        Cmn_Assert::FailedVerify("mMutex != 0", __FILE__, __LINE__);
        Cmn_Assert::FailedVerify("mSharedMemory.Lock(false)", __FILE__, __LINE__);
    }
}
