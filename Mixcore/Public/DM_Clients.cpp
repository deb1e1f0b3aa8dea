#include "Mixcore/Public/DM_Clients.h"

#include <atomic>

void DM_ClearUpdateBits(DM_UpdateBits& inOutBits)
{
    for (uint32_t& word : inOutBits.mWords)
        std::atomic_ref<uint32_t>(word).store(0);
}
