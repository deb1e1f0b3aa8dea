#include "Mixcore/Clients/DM_UpdateBlocks.h"

#include "LSCmn/Cmn_Assert.h"

#include <cstdint>
#include <new>

namespace
{
// The words are changed by atomic operations of both processes.
bool SupportsAtomicOperations(const void* inWords)
{
    return reinterpret_cast<uintptr_t>(inWords) % alignof(uint32_t) == 0;
}
} // namespace

bool DM_UpdateBlock::Create()
{
    if (!Cmn_VERIFY(mBlock.Create(cUpdateBlockSize)))
        return false;
    void* words = mBlock.GetUserDataPtr();
    if (!Cmn_VERIFY(mBlock.GetUserDataSize() >= cUpdateBlockSize))
    {
        mBlock.Lock(false);
        return false;
    }
    // Built over the block with every word zero: a re-used block starts clear too.
    mBits = new (words) DM_UpdateBits;
    mBlock.Lock(false);
    if (!SupportsAtomicOperations(mBits))
        Cmn_Assert::FailedAssert("SupportsAtomicOperations()", __FILE__, __LINE__);
    return true;
}

void DM_UpdateBlock::ClearAll()
{
    if (mBits != nullptr)
        DM_ClearUpdateBits(*mBits);
}

DM_UpdateBlocks::DM_UpdateBlocks()
    : mBlocks{
          DM_UpdateBlock(cDMClients[0].mUpdateBlock), DM_UpdateBlock(cDMClients[1].mUpdateBlock),
          DM_UpdateBlock(cDMClients[2].mUpdateBlock), DM_UpdateBlock(cDMClients[3].mUpdateBlock)}
{
}

bool DM_UpdateBlocks::Create()
{
    for (DM_UpdateBlock& block : mBlocks)
        if (!block.Create())
            return false;
    return true;
}
