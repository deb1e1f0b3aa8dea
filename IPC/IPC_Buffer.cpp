#include "IPC/IPC_Buffer.h"

IPC_Buffer::IPC_Buffer(int32_t inMaxSize)
{
    SetMaxSize(inMaxSize);
}

IPC_Buffer::~IPC_Buffer()
{
    delete[] mData;
}

void IPC_Buffer::SetMaxSize(int32_t inMaxSize)
{
    if (inMaxSize == mMaxSize)
        return;
    delete[] mData;
    mData = inMaxSize > 0 ? new char[static_cast<uint32_t>(inMaxSize)] : nullptr;
    mMaxSize = inMaxSize;
    mUsedSize = 0;
}
