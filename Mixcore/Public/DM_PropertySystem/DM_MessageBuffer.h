// The room for one message to the clients while it is built: on the stack up to 512 bytes, so
// that ordinary values and texts allocate nothing, on the heap beyond.
#pragma once

#include <cstddef>
#include <memory>

class DM_MessageBuffer
{
public:
    static constexpr size_t kStackSize = 512;

    explicit DM_MessageBuffer(size_t inLength)
        : mHeap(inLength > kStackSize ? new char[inLength] : nullptr)
    {
    }
    DM_MessageBuffer(const DM_MessageBuffer&) = delete;
    DM_MessageBuffer& operator=(const DM_MessageBuffer&) = delete;

    char* Data() { return mHeap ? mHeap.get() : mStack; }

private:
    std::unique_ptr<char[]> mHeap;
    char mStack[kStackSize];
};
