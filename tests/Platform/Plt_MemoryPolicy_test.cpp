// The programs' memory policy seen in the allocator's own figures: a freed block within the heap's
// limit stays in the heap for the next use, a larger one is still given back at once; the
// allocator's tunables set in the environment hold over it.
#include "Platform/Plt_MemoryPolicy.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace
{
// Takes and touches inSize bytes; the figures while the block is held and once it is freed.
void HoldAndFree(size_t inSize, struct mallinfo2& outHeld, struct mallinfo2& outFreed)
{
    char* volatile block = static_cast<char*>(std::malloc(inSize));
    ASSERT_NE(nullptr, block);
    std::memset(block, 1, inSize);
    outHeld = mallinfo2();
    std::free(block);
    outFreed = mallinfo2();
}

// 24 MiB: mapped alone and given back at glibc's defaults (128 KiB), and above what glibc's own
// adjustment would have raised them to in a test that frees no larger mapped block.
constexpr size_t cWithinTheLimit = size_t(24) << 20;
static_assert(cWithinTheLimit < kPlt_HeapBlockLimit && cWithinTheLimit < kPlt_KeptFreeMemory);

class Plt_MemoryPolicy : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!Plt_MemoryPolicyApplies())
            GTEST_SKIP() << "the allocator is not glibc's own here (the sanitizers replace it)";
        ASSERT_TRUE(Plt_KeepFreedMemory());
    }
};
} // namespace

// First in the file, so that the policy is not set yet where the tests share one process.
TEST(Plt_MemoryPolicyTunables, TheEnvironmentsTunablesHold)
{
    if (!Plt_MemoryPolicyApplies())
        GTEST_SKIP() << "the allocator is not glibc's own here (the sanitizers replace it)";
    setenv("GLIBC_TUNABLES", "glibc.malloc.trim_threshold=131072", 1);
    const bool set = Plt_KeepFreedMemory();
    unsetenv("GLIBC_TUNABLES");
    EXPECT_FALSE(set);
    const struct mallinfo2 before = mallinfo2();
    struct mallinfo2 held, freed;
    HoldAndFree(cWithinTheLimit, held, freed);
    EXPECT_GE(held.hblkhd, before.hblkhd + cWithinTheLimit) << "the policy was set";
}

TEST_F(Plt_MemoryPolicy, AFreedBlockWithinTheLimitStaysInTheHeap)
{
    const size_t size = cWithinTheLimit;
    const struct mallinfo2 before = mallinfo2();
    struct mallinfo2 held, freed;
    HoldAndFree(size, held, freed);
    EXPECT_EQ(before.hblkhd, held.hblkhd) << "the block was mapped alone";
    EXPECT_GE(freed.arena, before.arena + size) << "the heap was trimmed";
    EXPECT_GE(freed.fordblks, before.fordblks + size) << "the heap gave the block back";
}

TEST_F(Plt_MemoryPolicy, ABlockAboveTheLimitIsStillGivenBack)
{
    const size_t size = kPlt_HeapBlockLimit + (size_t(8) << 20);
    const struct mallinfo2 before = mallinfo2();
    struct mallinfo2 held, freed;
    HoldAndFree(size, held, freed);
    EXPECT_GE(held.hblkhd, before.hblkhd + size);
    EXPECT_EQ(before.hblkhd, freed.hblkhd);
    EXPECT_LT(freed.arena, before.arena + size);
}
