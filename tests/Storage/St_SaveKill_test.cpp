// A save killed at any moment leaves the target holding the whole old or the whole new document.
#include "Storage/St_Document.h"
#include "tests/Storage/Kt_StorageDocument.h"
#include "tests/Storage/Kt_StorageSupport.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <csignal>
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
    std::uniform_int_distribution<int> delayUs(0, 4000);
    constexpr int cKills = 200;
    int seen[2] = {0, 0};
    for (int kill = 0; kill < cKills; ++kill)
    {
        {
            Kt::Child saver("kt_save_loop", {path});
            std::string line;
            ASSERT_TRUE(saver.ReadLine(line)) << kill;
            ASSERT_EQ(line, "saved");
            // The random moment of the kill, somewhere inside the following saves.
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
            saver.Kill(SIGKILL);
            ASSERT_EQ(saver.Wait(), -SIGKILL) << kill;
        }
        St_Document loaded(".kro");
        loaded.SetPath(path.c_str());
        ASSERT_EQ(loaded.Load(false), eSTResult_Success) << "after kill " << kill;
        const KtSt::Bytes content = KtSt::Encode(loaded.GetDocument());
        const bool isFirst = content == expected[0];
        ASSERT_TRUE(isFirst || content == expected[1]) << "after kill " << kill;
        ++seen[isFirst ? 0 : 1];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    std::printf("targets left: %d first, %d second\n", seen[0], seen[1]);
}
