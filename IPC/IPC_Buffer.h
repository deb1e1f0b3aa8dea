// The byte buffer that one message is read into: a maximum size, the size in use, and the
// storage. Derived buffers may do more when recycled (go back to a pool, say).
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>

class COREKIT_API IPC_Buffer
{
public:
    explicit IPC_Buffer(int32_t inMaxSize = 0);
    virtual ~IPC_Buffer();
    IPC_Buffer(const IPC_Buffer&) = delete;
    IPC_Buffer& operator=(const IPC_Buffer&) = delete;

    // Marks the buffer empty.
    virtual void Recycle() { mUsedSize = 0; }

    // A new maximum drops the contents and empties the buffer; the same maximum keeps both.
    void SetMaxSize(int32_t inMaxSize);
    int32_t GetMaxSize() const { return mMaxSize; }
    int32_t GetUsedSize() const { return mUsedSize; }
    void SetUsedSize(int32_t inUsedSize) { mUsedSize = inUsedSize; }
    // The storage; null while the maximum is 0.
    char* Data() const { return mData; }
    operator char*() const { return mData; }

private:
    int32_t mMaxSize = 0;
    int32_t mUsedSize = 0;
    char* mData = nullptr;
};
