// The lock-free bit set: bit positions by table, the atomic changes, and bits taken by racing
// threads never handed out twice.
#include "LSCmn/Cmn_AtomicBitMask.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
TEST(Cmn_AtomicBitMask, BitPositionsComeFromTheTables)
{
    struct Case
    {
        uint32_t mValue;
        int32_t mLowest;
        int32_t mHighest;
    };
    for (const Case& test : std::initializer_list<Case>{{0, -1, -1},
                                                        {1, 0, 0},
                                                        {0xFF, 0, 7},
                                                        {0x100, 8, 8},
                                                        {0xFFFF, 0, 15},
                                                        {0x10000, 16, 16},
                                                        {0xFFFFFF, 0, 23},
                                                        {0x1000000, 24, 24},
                                                        {0x80000000, 31, 31},
                                                        {0xFFFFFFFF, 0, 31},
                                                        {0x00F0F000, 12, 23}})
    {
        EXPECT_EQ(LowestSetBit(test.mValue), test.mLowest) << std::hex << test.mValue;
        EXPECT_EQ(HighestSetBit(test.mValue), test.mHighest) << std::hex << test.mValue;
    }
    const int8_t lowest[] = {-1, 0, 1, 0, 2, 0, 1, 0, 3};
    const int8_t highest[] = {-1, 0, 1, 1, 2, 2, 2, 2, 3};
    for (int n = 0; n < 9; ++n)
    {
        EXPECT_EQ(Cmn_BitTables::cLowest[n], lowest[n]) << n;
        EXPECT_EQ(Cmn_BitTables::cHighest[n], highest[n]) << n;
    }
    for (uint32_t bit = 0; bit < 32; ++bit)
    {
        EXPECT_EQ(LowestSetBit(0xFFFFFFFFu << bit), static_cast<int32_t>(bit));
        EXPECT_EQ(HighestSetBit(0xFFFFFFFFu >> bit), static_cast<int32_t>(31 - bit));
    }
}

TEST(Cmn_AtomicBitMask, TakingAndGivingBackTags)
{
    AtomicBitMask tags;
    uint32_t& word = *tags.GetWordPointer();
    word = 0;
    for (uint32_t tag = 0; tag < 16; ++tag)
        tags.Or(1u << tag);
    EXPECT_EQ(word, 0xFFFFu);
    EXPECT_EQ(tags.TakeLowestSetBit(), 0);
    EXPECT_EQ(word, 0xFFFEu);
    EXPECT_EQ(tags.TakeLowestSetBit(), 1);
    EXPECT_EQ(word, 0xFFFCu);
    word = 0xFFFF;
    EXPECT_EQ(tags.TakeHighestSetBit(), 15);
    EXPECT_EQ(word, 0x7FFFu);
    word = 0xFFFF;
    for (int32_t tag = 0; tag < 16; ++tag)
        EXPECT_EQ(tags.TakeLowestSetBit(), tag);
    EXPECT_EQ(word, 0u);
    EXPECT_EQ(tags.TakeLowestSetBit(), -1);
    EXPECT_EQ(tags.TakeHighestSetBit(), -1);
    EXPECT_EQ(word, 0u);
    EXPECT_EQ(tags.Or(0x20), 0x20u);
    EXPECT_EQ(tags.Or(0x20), 0x20u);
    EXPECT_EQ(tags.TakeLowestSetBit(), 5);
}

TEST(Cmn_AtomicBitMask, AddWrapsAndTestAndSetTakesOnlyAZero)
{
    AtomicBitMask mask;
    uint32_t& word = *mask.GetWordPointer();
    word = 0xFFFFFFFF;
    EXPECT_EQ(mask.Add(1), 0u);
    EXPECT_EQ(word, 0u);
    EXPECT_EQ(mask.Add(0xFFFFFFFF), 0xFFFFFFFFu);
    word = 0;
    EXPECT_TRUE(mask.TestAndSet());
    EXPECT_FALSE(mask.TestAndSet());
    EXPECT_EQ(word, 1u);
    word = 2;
    EXPECT_FALSE(mask.TestAndSet());
    EXPECT_EQ(word, 2u);
    uint32_t other = 7;
    EXPECT_EQ(AtomicCompareExchange(&other, 7, 9), 7u);
    EXPECT_EQ(other, 9u);
    EXPECT_EQ(AtomicCompareExchange(&other, 7, 1), 9u);
    EXPECT_EQ(other, 9u);
    EXPECT_EQ(&mask.SetWordPointer(&other), &mask);
    EXPECT_EQ(mask.GetWordPointer(), &other);
}

TEST(Cmn_AtomicBitMask, TheWordSitsOnTheFirstFourByteBoundaryOfItsStorage)
{
    alignas(8) unsigned char storage[16];
    EXPECT_EQ(reinterpret_cast<unsigned char*>(AtomicBitMask::WordIn(storage)), storage);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(AtomicBitMask::WordIn(storage + 2)), storage + 4);
    EXPECT_EQ(AtomicBitMask::WordIn(storage + 1), nullptr);
    EXPECT_EQ(AtomicBitMask::WordIn(storage + 3), nullptr);
    AtomicBitMask mask;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(mask.GetWordPointer()) % 4, 0u);
}

// Threads that take and give back bits at once never hold one bit together.
TEST(Cmn_AtomicBitMask, RacingThreadsNeverShareABit)
{
    AtomicBitMask tags;
    *tags.GetWordPointer() = 0xFFFF;
    std::vector<std::atomic<int>> holders(16);
    std::atomic<bool> shared{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 20000; ++i)
                {
                    const int32_t tag = tags.TakeLowestSetBit();
                    if (tag < 0)
                        continue;
                    if (holders[tag].fetch_add(1) != 0)
                        shared = true;
                    holders[tag].fetch_sub(1);
                    tags.Or(1u << tag);
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(shared);
    EXPECT_EQ(*tags.GetWordPointer(), 0xFFFFu);
}
} // namespace
