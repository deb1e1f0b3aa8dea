#include "IPC/IPC_Event.h"
#include "IPC/IPC_SharedMemory.h"
#include "tests/IPC/Kt_IPCLog.h"
#include "tests/Platform/Plt_TestPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <future>

namespace
{
bool AllBytesAre(const IPC_SharedMemory& inBlock, uint8_t inByte)
{
    auto* data = static_cast<const uint8_t*>(inBlock.GetUserDataPtr());
    return std::all_of(data, data + inBlock.GetUserDataSize(),
                       [inByte](uint8_t inValue) { return inValue == inByte; });
}

// Whether another thread gets the block's access mutex at once.
bool OtherThreadHoldsMutex(const char* inMutexName)
{
    return std::async(std::launch::async,
                      [=]
                      {
                          IPC_Mutex other(inMutexName);
                          if (!other.Open() || !other.Lock(0))
                              return false;
                          other.Lock(false);
                          return true;
                      })
        .get();
}
} // namespace

TEST(IPC_SharedMemory, AnOpenerWaitsUntilTheCreatorHasFilledTheBlock)
{
    Kt::ReadyEvent ready;
    IPC_Event go("Test Go");
    Kt::Peer creator("ipc_peer");
    ASSERT_TRUE(creator.Start(
        {"create", "Kestro Shared Memory - Filled", "1000", "90", ready.Name(), "Test Go"}));
    ASSERT_TRUE(ready.Wait());

    IPC_SharedMemory block("Kestro Shared Memory - Filled");
    auto opened = std::async(std::launch::async, [&] { return block.Open(true); });
    EXPECT_EQ(std::future_status::timeout, opened.wait_for(std::chrono::milliseconds(100)));
    ASSERT_TRUE(go.SetEvent());
    ASSERT_EQ(std::future_status::ready,
              opened.wait_for(std::chrono::milliseconds(Kt::kPeerBound)));
    ASSERT_TRUE(opened.get());

    EXPECT_EQ(1000u, block.GetUserDataSize());
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block.GetUserDataPtr()) % 16);
    EXPECT_TRUE(AllBytesAre(block, 90));
    uint32_t sizeWord = 0, count = 0;
    ASSERT_TRUE(block.Read(&sizeWord, sizeof sizeWord, &count, 0));
    EXPECT_EQ(1000u + IPC_SharedMemory::kUserDataOffset, sizeWord);
    // Released by the opener too.
    EXPECT_TRUE(OtherThreadHoldsMutex("Kestro Shared Memory - Filled - Mutex"));
}

TEST(IPC_SharedMemory, CreatingALiveBlockReusesItWithTheMutexHeld)
{
    IPC_SharedMemory first("Kestro Shared Memory - Reuse");
    ASSERT_TRUE(first.Create(64));
    EXPECT_TRUE(first.IsNew());
    EXPECT_TRUE(AllBytesAre(first, 0));
    std::memset(first.GetUserDataPtr(), 3, 64);
    EXPECT_FALSE(OtherThreadHoldsMutex("Kestro Shared Memory - Reuse - Mutex"));
    ASSERT_TRUE(first.Lock(false));

    IPC_SharedMemory second("Kestro Shared Memory - Reuse");
    ASSERT_TRUE(second.Create(128));
    EXPECT_FALSE(second.IsNew());
    EXPECT_TRUE(KtIPC::LogHas("'Kestro Shared Memory - Reuse' found, will re-use existing copy!"));
    EXPECT_EQ(64u, second.GetUserDataSize());
    EXPECT_TRUE(AllBytesAre(second, 3));
    EXPECT_FALSE(OtherThreadHoldsMutex("Kestro Shared Memory - Reuse - Mutex"));
    ASSERT_TRUE(second.Lock(false));
    EXPECT_TRUE(OtherThreadHoldsMutex("Kestro Shared Memory - Reuse - Mutex"));

    const size_t before = KtIPC::FailureCount();
    EXPECT_FALSE(second.Create(64));
    EXPECT_GT(KtIPC::FailureCount(), before);
}

TEST(IPC_SharedMemory, OpenBeforeCreateFailsWithoutAReport)
{
    IPC_SharedMemory block("Kestro Shared Memory - Early");
    const size_t before = KtIPC::FailureCount();
    EXPECT_FALSE(block.Open(false));
    EXPECT_EQ(before, KtIPC::FailureCount());
    EXPECT_EQ(0u, block.GetUserDataSize());
    EXPECT_EQ(nullptr, block.GetUserDataPtr());
}

TEST(IPC_SharedMemory, WriteAndReadStayInsideTheBlock)
{
    IPC_SharedMemory block("Kestro Shared Memory - Bounds");
    ASSERT_TRUE(block.Create(16));
    ASSERT_TRUE(block.Lock(false));
    const uint32_t total = 16 + IPC_SharedMemory::kUserDataOffset;
    const char text[] = "0123456789";
    struct
    {
        uint32_t mOffset;
        bool mDone;
        uint32_t mCount;
    } cases[] = {{IPC_SharedMemory::kUserDataOffset, true, 10},
                 {total - 4, true, 4},
                 {total, false, 0},
                 {total + 100, false, 0}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.mOffset);
        uint32_t count = 99;
        EXPECT_EQ(test.mDone, block.Write(text, 10, &count, test.mOffset));
        EXPECT_EQ(test.mCount, count);
        char back[10] = {};
        count = 99;
        EXPECT_EQ(test.mDone, block.Read(back, 10, &count, test.mOffset));
        EXPECT_EQ(test.mCount, count);
        EXPECT_EQ(0, std::memcmp(back, text, test.mCount));
    }

    // A read-only view refuses to be written.
    IPC_SharedMemory reader("Kestro Shared Memory - Bounds");
    ASSERT_TRUE(reader.Open(true));
    uint32_t count = 99;
    EXPECT_FALSE(reader.Write(text, 4, &count, IPC_SharedMemory::kUserDataOffset));
    EXPECT_EQ(0u, count);
}
