// Named shared memory that outlives the processes that use it, as a device's memory outlives the
// programs that drive it: the block stays (with its contents) when its last user ends or is
// killed, until it is removed or the machine restarts. It lives in the runtime namespace of the
// user (Plt_Runtime.h). Every process that maps a block keeps a shared flock on it, so a block
// is never replaced under a running user.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>
#include <string>
#include <string_view>

class COREKIT_API Plt_DeviceBlock
{
public:
    // Called on the new, zeroed block before any other process can map it.
    using InitFunction = bool (*)(uint8_t* inBlock, uint64_t inSize, void* inContext);

    Plt_DeviceBlock() = default;
    ~Plt_DeviceBlock() { Close(); }
    Plt_DeviceBlock(const Plt_DeviceBlock&) = delete;
    Plt_DeviceBlock& operator=(const Plt_DeviceBlock&) = delete;

    // Makes a new block of inSize zeroed bytes in place of any block of that name and maps it.
    // False with errno set: EBUSY while a process maps the block it would replace; the errno of
    // inInit when that refuses (the new block is then removed again).
    bool Create(std::string_view inName, uint64_t inSize, InitFunction inInit, void* inContext);
    // Maps the block of that name; false (errno ENOENT) when there is none.
    bool Open(std::string_view inName);
    // Removes the name; a process that maps the block keeps its mapping. False (errno ENOENT)
    // when there is none.
    static bool Remove(std::string_view inName);
    void Close();

    bool IsOpen() const { return mView != nullptr; }
    uint8_t* View() const { return mView; }
    uint64_t Size() const { return mSize; }

private:
    bool Map(int inFd);

    int mFd = -1;
    uint8_t* mView = nullptr;
    uint64_t mSize = 0;
};
