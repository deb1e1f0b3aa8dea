// The auto-saver's background saves killed at random moments: the auto-save file always holds a
// show that the start-up loads whole. The savers are forked by a peer (kt_autosave_loop) and
// killed by a real signal; KT_AUTOSAVE_KILLS sets how many (20 unless set).
#include "tests/Support/Kt_Child.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

namespace
{
int NumberOfKills()
{
    const char* kills = std::getenv("KT_AUTOSAVE_KILLS");
    return kills != nullptr && std::atoi(kills) > 0 ? std::atoi(kills) : 20;
}
} // namespace

TEST(DM_AutoSaveKill, AKilledBackgroundSaveAlwaysLeavesAShowThatLoads)
{
    const int kills = NumberOfKills();
    std::mt19937 random(20261219);
    Kt::Child peer("kt_autosave_loop", {});
    int differentShows = 0;
    int lastFader = 1;
    for (int round = 0; round < kills; ++round)
    {
        ASSERT_TRUE(peer.Write("save\n")) << round;
        std::string line;
        ASSERT_TRUE(peer.ReadLine(line, 120000)) << round;
        int saver = 0;
        long long saveUs = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "saved %d %lld", &saver, &saveUs), 2) << line;
        // Anywhere in the next two saves: every step of a save is hit.
        std::uniform_int_distribution<long long> delayUs(0, 2 * saveUs);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ASSERT_EQ(::kill(saver, SIGKILL), 0) << round;
        ASSERT_TRUE(peer.ReadLine(line, 120000)) << round;
        ASSERT_EQ(line, "ended -9") << round;

        ASSERT_TRUE(peer.Write("check\n")) << round;
        ASSERT_TRUE(peer.ReadLine(line, 120000)) << round;
        int result = -1;
        int status = -1;
        int fader = 1;
        ASSERT_EQ(std::sscanf(line.c_str(), "loaded %d %d %d", &result, &status, &fader), 3)
            << line;
        // Loaded, as a show of this version, holding one of the saves whole.
        ASSERT_EQ(result, 0) << "after kill " << round;
        ASSERT_EQ(status, 9) << "after kill " << round;
        ASSERT_TRUE(fader <= 0 && fader % 10 == 0) << fader << " after kill " << round;
        differentShows += fader != lastFader ? 1 : 0;
        lastFader = fader;
    }
    std::printf("%d kills, %d times a show other than the one before\n", kills, differentShows);
}
