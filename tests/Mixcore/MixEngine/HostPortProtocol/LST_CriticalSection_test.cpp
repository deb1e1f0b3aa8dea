// The mix engine's critical section: recursive for its holder, a try that fails while another
// thread holds it, and mutual exclusion under contention.
#include "Mixcore/MixEngine/HostPortProtocol/LST_CriticalSection.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

TEST(LST_CriticalSection, TheHolderEntersAgainAndOthersOnlyOnceItHasLeftEveryTime)
{
    LST_CriticalSection section;
    // The try has to run on another thread, since the section would let its holder in again. The
    // async policy guarantees that; a deferred call would run inside get() on the holder's own
    // thread.
    const auto tryElsewhere = [&]
    {
        return std::async(std::launch::async,
                          [&]
                          {
                              LST_Lock lock(section, false);
                              return lock.IsLocked();
                          })
            .get();
    };
    {
        LST_Lock outer(section, true);
        LST_Lock inner(section, false);
        EXPECT_TRUE(inner.IsLocked());
        // The section is held twice here; both locks are released at the closing brace, before the
        // next try.
        EXPECT_FALSE(tryElsewhere());
    }
    EXPECT_TRUE(tryElsewhere());
}

TEST(LST_CriticalSection, ThreadsThatWaitForItTakeTurns)
{
    LST_CriticalSection section;
    uint64_t counter = 0; // guarded by the section alone
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < kRounds; ++i)
                {
                    // Every third round only tries, the others wait. A failed try falls back to a
                    // waiting lock, so each round adds exactly one and the total must be 4 * 20000
                    // = 80000; a lost update would leave it short.
                    LST_Lock lock(section, i % 3 != 0);
                    if (lock.IsLocked())
                        ++counter;
                    else
                    {
                        LST_Lock wait(section, true);
                        ++counter;
                    }
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(uint64_t(kThreads) * kRounds, counter);
}
