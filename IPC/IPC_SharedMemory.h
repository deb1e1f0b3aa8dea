// Named blocks of shared memory, each with its own access mutex (the block's name followed by
// " - Mutex"). A creator holds the mutex from the moment the block exists until it has filled
// it; an opener takes it while it maps the block, so it never sees a half-made block. The view
// begins with the size word (the total size, header included); the user data follows at a
// 16-byte aligned offset.
#pragma once

#include "Corekit/Corekit_API.h"
#include "IPC/IPC_Mutex.h"
#include "LSCmn/Cmn_String.h"
#include "Platform/Plt_SharedMemory.h"

#include <cstdint>

class COREKIT_API IPC_SharedMemory
{
public:
    explicit IPC_SharedMemory(const char* inName);
    ~IPC_SharedMemory();
    IPC_SharedMemory(const IPC_SharedMemory&) = delete;
    IPC_SharedMemory& operator=(const IPC_SharedMemory&) = delete;

    // Creates the block (or re-uses the live one of that name, contents and size included) and
    // returns true with the access mutex held: fill the user data, then Lock(false).
    bool Create(uint32_t inUserSize);
    // True when the last Create made the block, whose user data are then all zeroes; false when it
    // re-used a live one.
    bool IsNew() const { return mIsNew; }
    // Maps the existing block once its creator has released it; false at once when there is no
    // block yet (callers retry).
    bool Open(bool inReadOnlyAccess = false);
    // Locks (true) or releases (false) the access mutex.
    bool Lock(bool inLock) { return mAccessMutex.Lock(inLock); }

    void* GetUserDataPtr() const { return mBlock.UserData(); }
    uint32_t GetUserDataSize() const { return mTotalSize ? mTotalSize - kUserDataOffset : 0; }

    // Copies between a caller's buffer and the view; offsets count from the start of the view
    // (the size word) and the copy stops at the total size. False when the offset is past it.
    bool Write(const void* inSource, uint32_t inSize, uint32_t* outCount, uint32_t inOffset);
    bool Read(void* outDestination, uint32_t inSize, uint32_t* outCount, uint32_t inOffset);

    // Unmaps the block and closes the access mutex.
    void Delete();

    const Cmn_String& GetName() const { return mName; }

    static constexpr uint32_t kUserDataOffset = Plt_SharedMemory::kHeaderSize;

private:
    uint32_t mTotalSize = 0;
    Plt_SharedMemory mBlock;
    IPC_Mutex mAccessMutex;
    Cmn_String mName;
    bool mReadOnly = false;
    bool mIsNew = false;
};

class COREKIT_API IPC_SharedMemoryLocker
{
public:
    explicit IPC_SharedMemoryLocker(IPC_SharedMemory& inSharedMemory);
    ~IPC_SharedMemoryLocker();
    IPC_SharedMemoryLocker(const IPC_SharedMemoryLocker&) = delete;
    IPC_SharedMemoryLocker& operator=(const IPC_SharedMemoryLocker&) = delete;

private:
    IPC_SharedMemory& mSharedMemory;
};
