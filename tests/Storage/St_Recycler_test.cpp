#include "Storage/St_Fragment.h"
#include "Storage/St_Recycler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

// A recycled block must hold every size of its class, whichever size freed it: under
// AddressSanitizer a block too small for what it is handed out for is caught as an overflow.
TEST(St_Recycler, ABlockHoldsEverySizeItIsHandedOutFor)
{
    std::vector<std::pair<void*, size_t>> blocks;
    for (size_t size = 1; size <= St_Recycler::cLargestBlock + 16; ++size)
    {
        void* block = St_Recycler::Allocate(size);
        std::memset(block, 0x5A, size);
        blocks.emplace_back(block, size);
    }
    for (const auto& [block, size] : blocks)
        St_Recycler::Release(block, size);
    // The sizes again from the largest down: each takes a block another size freed.
    for (size_t size = St_Recycler::cLargestBlock + 16; size >= 1; --size)
    {
        void* block = St_Recycler::Allocate(size);
        std::memset(block, 0xA5, size);
        St_Recycler::Release(block, size);
    }
}

namespace
{
// A thread's object whose end comes after the thread's kept blocks are gone: it was made first.
struct Kt_EndsLast
{
    std::unique_ptr<St_Int32> mFragment;
};
thread_local Kt_EndsLast tEndsLast;
} // namespace

// Blocks move between threads (a tree built on one and freed on another), and a thread that ends
// frees what it kept, also what is freed while it ends: under LeakSanitizer a block kept by a
// thread that ended, or freed twice, is caught.
TEST(St_Recycler, BlocksFreedOnOtherThreadsOrAsAThreadEndsAreNotLost)
{
    std::vector<std::unique_ptr<St_Int32>> built;
    for (int i = 0; i < 1000; ++i)
        built.push_back(std::make_unique<St_Int32>(i));
    std::thread freeing([&] { built.clear(); });
    freeing.join();
    std::thread ending(
        []
        {
            tEndsLast.mFragment = nullptr; // made first, so it ends last
            auto kept = std::make_unique<St_Int32>(1);
            tEndsLast.mFragment = std::make_unique<St_Int32>(2);
            kept.reset(); // the thread keeps its block until it ends
        });
    ending.join();
    for (int i = 0; i < 1000; ++i)
        built.push_back(std::make_unique<St_Int32>(i));
    EXPECT_EQ(built.back()->mValue, 999);
}
