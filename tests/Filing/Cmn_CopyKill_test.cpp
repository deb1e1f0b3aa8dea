// A copy killed at any moment never leaves a partial file under a final name: every file there
// holds either its old content or the whole new one.
#include "tests/Filing/Kt_CopyTree.h"
#include "tests/Filing/Kt_VolumeLimits.h"
#include "tests/Support/Kt_Child.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace
{
// A name the copy writes under before the file is complete: NAME.tmp, NAME.tmp.N or, on a
// volume without unnamed files, NAME.tmp~ and 16 hexadecimal digits.
bool IsTemporary(const std::string& inEntry)
{
    const std::string name = inEntry.substr(0, inEntry.find('='));
    const size_t tmp = name.rfind(".tmp");
    if (tmp == std::string::npos)
        return false;
    const std::string rest = name.substr(tmp + 4);
    const auto only = [&](const char* inDigits, size_t inLength)
    {
        return rest.size() > 1 && (!inLength || rest.size() == inLength + 1) &&
               rest.find_first_not_of(inDigits, 1) == std::string::npos;
    };
    return rest.empty() || (rest[0] == '.' && only("0123456789", 0)) ||
           (rest[0] == '~' && only("0123456789abcdef", 16));
}

std::string Content(int inFile, char inFill)
{
    return std::string(16 * 1024 * (1 + inFile % 8), inFill) + std::to_string(inFile);
}

TEST(Cmn_CopyKill, AKilledCopyLeavesEachTargetWholeOldOrWholeNew)
{
    const std::string root = Kt::FreshFolder("kill");
    Kt::Tree source, old;
    std::set<std::string> allowed;
    for (int i = 0; i < 16; ++i)
    {
        const std::string name = "Shows/" + std::to_string(i) + ".kro";
        source.push_back({name, Content(i, 'n'), 100});
        allowed.insert(name + "=" + Content(i, 'n'));
        if (i % 2)
        {
            old.push_back({name, Content(i + 3, 'o'), 1});
            allowed.insert(name + "=" + Content(i + 3, 'o'));
        }
    }
    allowed.insert("Shows/");
    Kt::WriteTree(root + "/A", source);
    // How many steps one whole copy takes, so that every kill falls within a copy: after a
    // random number of them and a random part of the next.
    std::string output;
    ASSERT_EQ(0, Kt::RunProgram("kt_copy_peer", {root + "/A", root + "/whole"}, &output));
    int steps = 0;
    for (size_t at = output.find("step\n"); at != std::string::npos;
         at = output.find("step\n", at + 1))
        ++steps;
    ASSERT_GT(steps, 0);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> step(0, steps - 1);
    std::uniform_int_distribution<int> moment(0, 300);
    int killedWithin = 0;
    for (int run = 0; run < 50; ++run)
    {
        const std::string destination = root + "/B";
        fs::remove_all(destination);
        Kt::WriteTree(destination, old);
        Kt::Child peer("kt_copy_peer", {root + "/A", destination});
        std::string line;
        ASSERT_TRUE(peer.ReadLine(line));
        bool running = true;
        for (int i = step(random); running && i > 0; --i)
            running = peer.ReadLine(line);
        // The random moment of the kill is what is tested: nothing to wait for.
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        peer.Kill(SIGKILL);
        killedWithin += peer.Wait() == -SIGKILL;
        for (const std::string& entry : Kt::ReadTree(destination))
            EXPECT_TRUE(IsTemporary(entry) || allowed.count(entry))
                << "run " << run << ": " << entry.substr(0, 40);
    }
    // Most kills must land while the copy runs, or the test shows nothing.
    EXPECT_GT(killedWithin, 25) << killedWithin;
}

// The copy after a killed one deletes the temporary files the killed one left, and no file that
// only looks like one: the user's own "X.tmp" stays. On every kind of volume: one with unnamed
// files, one without (the file is made under a name of its own first), one that cannot even
// rename without replacing (the file keeps that name).
class Cmn_CopyKillOn : public testing::TestWithParam<int>
{
};

TEST_P(Cmn_CopyKillOn, TheNextCopyDeletesWhatAKilledCopyLeft)
{
    const std::string root = Kt::FreshFolder("leftovers" + std::to_string(GetParam()));
    std::vector<std::string> limit;
    if (GetParam() >= 0)
        limit.push_back(std::to_string(GetParam()));
    const auto peerArguments = [&](const std::string& inDestination)
    {
        std::vector<std::string> arguments = {root + "/A", inDestination};
        arguments.insert(arguments.end(), limit.begin(), limit.end());
        return arguments;
    };
    Kt::Tree source;
    std::vector<std::string> expected = {"Shows/"};
    const Kt::Tree mine = {{"Shows/3.kro.tmp", "mine", 5}, {"Shows/notes.tmp", "notes", 5}};
    for (int i = 0; i < 16; ++i)
        source.push_back({"Shows/" + std::to_string(i) + ".kro", Content(i, 'n'), 100});
    for (const Kt::Tree* tree : {static_cast<const Kt::Tree*>(&source), &mine})
        for (const Kt::TreeEntry& entry : *tree)
            expected.push_back(entry.mPath + "=" + entry.mContent);
    std::sort(expected.begin(), expected.end());
    Kt::WriteTree(root + "/A", source);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> steps(1, 12);
    int leftBehind = 0;
    for (int run = 0; run < 20; ++run)
    {
        const std::string destination = root + "/B";
        fs::remove_all(destination);
        Kt::WriteTree(destination, mine);
        Kt::Child peer("kt_copy_peer", peerArguments(destination));
        std::string line;
        bool running = peer.ReadLine(line);
        for (int i = steps(random); running && i > 0; --i)
            running = peer.ReadLine(line);
        peer.Kill(SIGKILL);
        peer.Wait();
        for (const std::string& entry : Kt::ReadTree(destination))
            leftBehind += IsTemporary(entry) && entry.rfind("Shows/3.kro.tmp=", 0) != 0 &&
                          entry.rfind("Shows/notes.tmp=", 0) != 0;
        ASSERT_EQ(0, Kt::RunProgram("kt_copy_peer", peerArguments(destination))) << "run " << run;
        EXPECT_EQ(Kt::ReadTree(destination), expected) << "run " << run;
    }
    // The kills must have left something to delete, or the test shows nothing.
    EXPECT_GT(leftBehind, 0);
}

INSTANTIATE_TEST_SUITE_P(Volumes, Cmn_CopyKillOn,
                         testing::Values(-1, Kt::eVolumeLimit_NoUnnamedFiles,
                                         Kt::eVolumeLimit_NoExclusiveNaming));
} // namespace
