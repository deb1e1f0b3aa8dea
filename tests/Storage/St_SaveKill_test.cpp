// A save killed at any moment leaves the target holding the whole old or the whole new document.
#include "Storage/St_Document.h"
#include "tests/Storage/Kt_StorageDocument.h"
#include "tests/Storage/Kt_StorageSupport.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <random>
#include <thread>

TEST(St_SaveKill, AKilledSaveAlwaysLeavesACompleteTarget)
{
    const std::string path = Kt::HomeFolder() + "/Killed.kro";
    KtSt::Bytes expected[2];
    for (int32_t variant = 0; variant < 2; ++variant)
    {
        St_Document document(".kro");
        KtSt::FillDocument(document, variant, 40);
        expected[variant] = KtSt::Encode(document.GetDocument());
    }
    std::mt19937 random(20261216);
    constexpr int cKills = 200;
    int seen[2] = {0, 0};
    // Each save runs in a process of its own, forked by the peer, and is killed by a real signal.
    Kt::Child peer("kt_save_loop", {path});
    for (int round = 0; round < cKills; ++round)
    {
        ASSERT_TRUE(peer.Write("save\n")) << round;
        std::string line;
        ASSERT_TRUE(peer.ReadLine(line)) << round;
        int saver = 0;
        long long saveUs = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "saved %d %lld", &saver, &saveUs), 2) << line;
        // The random moment of the kill, anywhere in the next two saves of this machine's speed:
        // every step of a save is hit, and either content can be left.
        std::uniform_int_distribution<long long> delayUs(0, 2 * saveUs);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ASSERT_EQ(::kill(saver, SIGKILL), 0) << round;
        // The saver has ended, so nothing writes the target any more.
        ASSERT_TRUE(peer.ReadLine(line)) << round;
        ASSERT_EQ(line, "ended -9") << round;
        St_Document loaded(".kro");
        loaded.SetPath(path.c_str());
        ASSERT_EQ(loaded.Load(false), eSTResult_Success) << "after kill " << round;
        const KtSt::Bytes content = KtSt::Encode(loaded.GetDocument());
        const bool isFirst = content == expected[0];
        ASSERT_TRUE(isFirst || content == expected[1]) << "after kill " << round;
        ++seen[isFirst ? 0 : 1];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    std::printf("targets left: %d first, %d second\n", seen[0], seen[1]);
}
