#include "LSCmn/Cmn_Thread.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
// Threads that add to a plain counter under the lock lose no addition.
template <typename Lock, typename Locker> int64_t CountUnderContention(Lock& inLock)
{
    constexpr int cThreads = 4, cRounds = 20000;
    int64_t counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < cThreads; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < cRounds; ++i)
                {
                    Locker locker(&inLock);
                    counter = counter + 1;
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    return counter;
}
} // namespace

TEST(Cmn_Thread, BenaphoreExcludesUnderContention)
{
    Cmn_Benaphore lock;
    EXPECT_EQ((CountUnderContention<Cmn_Benaphore, Cmn_BenaphoreLocker>(lock)), 4 * 20000);
}

TEST(Cmn_Thread, CriticalSectionExcludesUnderContention)
{
    Cmn_CriticalSection section;
    EXPECT_EQ((CountUnderContention<Cmn_CriticalSection, Cmn_CriticalSectionLocker>(section)),
              4 * 20000);
}

TEST(Cmn_Thread, CriticalSectionIsRecursiveForItsOwnerOnly)
{
    Cmn_CriticalSection section;
    Cmn_CriticalSectionLocker outer(&section);
    ASSERT_TRUE(section.TryToEnter());
    section.Leave();

    bool otherEntered = true;
    std::thread([&] { otherEntered = section.TryToEnter(); }).join();
    EXPECT_FALSE(otherEntered);
}
