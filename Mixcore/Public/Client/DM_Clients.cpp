#include "Mixcore/Public/Client/DM_Clients.h"

#include <atomic>

// Each word's store is atomic, which is all a concurrent compare-and-swap of the other side
// needs; one fence then orders the whole clearing before what this thread does next (a message
// that tells the other side about it). A sequentially consistent store per word fenced each of
// the 1,125 words and took longer than the rest of a client's connection.
void DM_ClearUpdateBits(DM_UpdateBits& inOutBits)
{
    for (uint32_t& word : inOutBits.mWords)
        std::atomic_ref<uint32_t>(word).store(0, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_seq_cst);
}
