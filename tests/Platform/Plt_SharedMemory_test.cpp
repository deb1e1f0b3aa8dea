#include "Platform/Plt_Mutex.h"
#include "Platform/Plt_SharedMemory.h"
#include "tests/Platform/Plt_TestPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace
{
bool AllBytesAre(const Plt_SharedMemory& inBlock, uint8_t inByte)
{
    return std::all_of(inBlock.UserData(), inBlock.UserData() + inBlock.UserSize(),
                       [inByte](uint8_t inValue) { return inValue == inByte; });
}
} // namespace

TEST(Plt_SharedMemory, CreateGivesAlignedZeroesAndASecondHolderSharesThem)
{
    Plt_SharedMemory creator;
    bool existed = true;
    ASSERT_TRUE(creator.Create("Kestro Shared Memory - Test", 1000, existed));
    EXPECT_FALSE(existed);
    EXPECT_EQ(1000u, creator.UserSize());
    EXPECT_EQ(1016u, reinterpret_cast<const Plt_BlockHeader*>(creator.View())->mTotalSize);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(creator.UserData()) % 16);
    EXPECT_TRUE(AllBytesAre(creator, 0));
    creator.UserData()[999] = 42;

    // A second creator asking for more re-uses the live block as it is.
    Plt_SharedMemory second;
    ASSERT_TRUE(second.Create("Kestro Shared Memory - Test", 5000, existed));
    EXPECT_TRUE(existed);
    EXPECT_EQ(1000u, second.UserSize());
    EXPECT_EQ(42, second.UserData()[999]);

    Plt_SharedMemory reader;
    ASSERT_TRUE(reader.Open("Kestro Shared Memory - Test", true));
    EXPECT_EQ(42, reader.UserData()[999]);
}

TEST(Plt_SharedMemory, OpenFindsOnlyLiveBlocks)
{
    Plt_SharedMemory block;
    EXPECT_FALSE(block.Open("Kestro Shared Memory - Missing", false));
    EXPECT_EQ(ENOENT, errno);

    // The block ceases to exist with its last holder.
    {
        Plt_SharedMemory creator;
        bool existed = true;
        ASSERT_TRUE(creator.Create("Kestro Shared Memory - Short", 64, existed));
        ASSERT_TRUE(block.Open("Kestro Shared Memory - Short", false));
    }
    block.Close();
    EXPECT_FALSE(block.Open("Kestro Shared Memory - Short", false));
}

TEST(Plt_SharedMemory, AnOpenerWaitsForTheCreatorToReleaseTheAccessMutex)
{
    Kt::ReadyEvent ready;
    Plt_Event go;
    bool existed = true;
    ASSERT_TRUE(go.CreateNamed("Test Go", false, false, existed));
    Kt::Peer creator;
    ASSERT_TRUE(creator.Start(
        {"access", "Kestro Shared Memory - Access", "4096", "171", ready.Name(), "Test Go"}));
    ASSERT_TRUE(ready.Wait());

    // The creator holds the access mutex and has not filled the block yet.
    Plt_Mutex access;
    ASSERT_TRUE(access.Open("Kestro Shared Memory - Access - Mutex"));
    EXPECT_EQ(ePlt_Lock_Timeout, access.Lock(100));

    ASSERT_TRUE(go.Set());
    ASSERT_EQ(ePlt_Lock_Acquired, access.Lock(Kt::kPeerBound));
    Plt_SharedMemory block;
    ASSERT_TRUE(block.Open("Kestro Shared Memory - Access", true));
    EXPECT_EQ(4096u, block.UserSize());
    EXPECT_TRUE(AllBytesAre(block, 171));
    EXPECT_TRUE(access.Unlock());
}

// A new run never inherits a dead run's block, but a block that some process still holds is
// re-used with its contents.
TEST(Plt_SharedMemory, ANewCreatorZeroesABlockOnlyWhenNoHolderIsLeft)
{
    for (bool holderStays : {false, true})
    {
        SCOPED_TRACE(holderStays ? "a holder stays" : "every holder killed");
        Kt::ReadyEvent ready;
        Kt::Peer creator;
        ASSERT_TRUE(
            creator.Start({"block", "Kestro Shared Memory - Killed", "256", "7", ready.Name()}));
        ASSERT_TRUE(ready.Wait());
        Plt_SharedMemory holder;
        if (holderStays)
        {
            ASSERT_TRUE(holder.Open("Kestro Shared Memory - Killed", true));
        }
        ASSERT_TRUE(creator.KillAndWait());

        Plt_SharedMemory block;
        bool existed = !holderStays;
        ASSERT_TRUE(block.Create("Kestro Shared Memory - Killed", 256, existed));
        EXPECT_EQ(holderStays, existed);
        EXPECT_TRUE(AllBytesAre(block, holderStays ? 7 : 0));
    }
}
