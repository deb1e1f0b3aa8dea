#include "LSCmn/Cmn_Thread.h"

void Cmn_Benaphore::Enter()
{
    if (mCount.fetch_add(1, std::memory_order_acquire) + 1 > 1)
        mSemaphore.acquire();
}

void Cmn_Benaphore::Leave()
{
    if (mCount.fetch_sub(1, std::memory_order_release) - 1 > 0)
        mSemaphore.release();
}
