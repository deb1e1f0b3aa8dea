// Named shared memory: one file per block in the user's memory folder (private to the user, kept
// in memory), mapped whole. The view starts
// with a 16-byte header whose first word is the total size in bytes (header included); the user
// data follows at offset 16, so it is aligned for any type. Every process that holds a block
// keeps a shared flock on it: a creator that finds no holder knows the block is stale (its
// processes ended or were killed) and starts from zeroes; a live block is re-used as it is.
#pragma once

#include "Corekit/Corekit_API.h"
#include "Platform/Plt_Runtime.h"

#include <cstdint>
#include <string>
#include <string_view>

struct Plt_BlockHeader
{
    uint32_t mTotalSize; // the size word: header and user data
    uint32_t mReserved[3];
};
static_assert(sizeof(Plt_BlockHeader) == 16);

class COREKIT_API Plt_SharedMemory
{
public:
    static constexpr uint32_t kHeaderSize = sizeof(Plt_BlockHeader);

    // Called under the namespace guard on a new (zeroed) block, before any other process can
    // open it: objects that live in a block are built there.
    using InitFunction = bool (*)(uint8_t* inUserData, void* inContext);

    Plt_SharedMemory() = default;
    ~Plt_SharedMemory() { Close(); }
    Plt_SharedMemory(const Plt_SharedMemory&) = delete;
    Plt_SharedMemory& operator=(const Plt_SharedMemory&) = delete;

    // Creates the block with inUserSize bytes of zeroes, or maps the live block of that name
    // (outExisted true) with its contents and its own size. False with errno set on failure.
    bool Create(std::string_view inName, uint32_t inUserSize, bool& outExisted)
    {
        return CreateObject(ePlt_ObjectKind_Block, inName, inUserSize, outExisted, nullptr,
                            nullptr);
    }
    // Maps the live block of that name; false (errno ENOENT) when no process holds one.
    bool Open(std::string_view inName, bool inReadOnly)
    {
        return OpenObject(ePlt_ObjectKind_Block, inName, inReadOnly);
    }
    // Unmaps; the last holder removes the name.
    void Close();
    // Removes the name when this is its last holder, and keeps the view and the hold: for a view
    // that the process still points into, kept until it ends. Nothing opens it by name afterwards.
    void RemoveNameIfLast();

    bool CreateObject(EPlt_ObjectKind inKind, std::string_view inName, uint32_t inUserSize,
                      bool& outExisted, InitFunction inInit, void* inContext);
    bool OpenObject(EPlt_ObjectKind inKind, std::string_view inName, bool inReadOnly);

    bool IsOpen() const { return mView != nullptr; }
    uint8_t* View() const { return mView; }
    uint32_t ViewSize() const { return mViewSize; }
    uint8_t* UserData() const { return mView ? mView + kHeaderSize : nullptr; }
    uint32_t UserSize() const { return mView ? mViewSize - kHeaderSize : 0; }

private:
    bool MapHeld(int inFd, bool inReadOnly);

    int mFd = -1;
    uint8_t* mView = nullptr;
    uint32_t mViewSize = 0;
    std::string mPath; // the block's file, removed by its last holder
};
