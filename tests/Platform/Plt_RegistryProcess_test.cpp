// The registry shared by real processes: a writer program (kt_reg_writer) and this test.
#include "Platform/Plt_Registry.h"
#include "tests/Platform/Kt_RegPattern.h"
#include "tests/Support/Kt_Child.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>

namespace Reg = Plt_Registry;
namespace P = Kt_RegPattern;

namespace
{
// The batch of every value of the pattern: 0 when it is missing, -1 when it is damaged.
std::vector<int64_t> ReadBatches(Reg::HKey inKey)
{
    std::vector<int64_t> batches;
    for (int i = 0; i < P::kValueCount; ++i)
    {
        uint32_t type = 0;
        std::vector<uint8_t> data;
        Reg::EStatus st = Reg::QueryValue(inKey, P::Name(i), type, data);
        batches.push_back(st == Reg::eStatus_NotFound ? 0
                          : st == Reg::eStatus_Ok     ? P::Decode(i, type, data)
                                                      : -1);
    }
    return batches;
}

// Every value holds batch inBatch.
void ExpectAllFrom(Reg::HKey inKey, int64_t inBatch)
{
    EXPECT_EQ(ReadBatches(inKey), std::vector<int64_t>(P::kValueCount, inBatch));
}

// The key of the pattern, empty and open for reading (made here, so that it exists before the
// writer).
Reg::HKey PatternKey()
{
    Reg::DeleteKeyTree(Reg::kCurrentUser, P::kKey);
    Reg::HKey key = Reg::kNoKey;
    EXPECT_EQ(Reg::CreateKey(Reg::kCurrentUser, P::kKey, false, key), Reg::eStatus_Ok)
        << Reg::LastErrorDetail();
    return key;
}

std::vector<std::string> Args(std::initializer_list<int64_t> inNumbers)
{
    std::vector<std::string> args;
    for (int64_t n : inNumbers)
        args.push_back(std::to_string(n));
    return args;
}

TEST(RegistryProcesses, ReaderSeesWholeValuesAndWholeBatchesWhileAnotherProgramWrites)
{
    constexpr int kBatches = 120;
    Reg::HKey key = PatternKey();
    Kt::Child writer("kt_reg_writer", Args({1, kBatches}));
    writer.CloseInput();

    std::vector<int64_t> latest(P::kValueCount, 0);
    int snapshots = 0;
    while (writer.Running())
    {
        // Value by value: each one whole, and never older than what was seen before.
        std::vector<int64_t> now = ReadBatches(key);
        for (int i = 0; i < P::kValueCount; ++i)
        {
            ASSERT_GE(now[i], latest[i]) << P::Name(i);
            latest[i] = now[i];
        }
        // In one snapshot: every value from the same batch.
        Reg::Snapshot snapshot;
        ASSERT_EQ(snapshot.Status(), Reg::eStatus_Ok) << Reg::LastErrorDetail();
        now = ReadBatches(key);
        ASSERT_EQ(now, std::vector<int64_t>(P::kValueCount, now[0]));
        ++snapshots;
    }
    ASSERT_EQ(writer.Wait(), 0);
    ExpectAllFrom(key, kBatches);
    RecordProperty("snapshots", snapshots);
    Reg::CloseKey(key);
}

// SIGKILL in the middle of a batch, at a place where the writer waits, and at whatever place it
// has reached a moment after a commit: afterwards every value is from one batch, the last one
// committed or (after a kill right at the commit) the next.
TEST(RegistryProcesses, WriterKilledInTheMiddleOfABatchLeavesOldOrNewValues)
{
    Reg::HKey key = PatternKey();
    int64_t committed = 0;
    std::string line;

    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE("paused kill " + std::to_string(round));
        const int64_t next = committed + 1;
        const int pauseIndex = 1 + round * 13; // spread over the value types
        Kt::Child writer("kt_reg_writer", Args({next, 3, next + 1, pauseIndex}));
        ASSERT_TRUE(writer.ReadLine(line));
        ASSERT_EQ(line, "committed " + std::to_string(next));
        ASSERT_TRUE(writer.ReadLine(line));
        ASSERT_EQ(line, "paused " + std::to_string(next + 1));
        writer.Kill(SIGKILL);
        ASSERT_EQ(writer.Wait(), -SIGKILL);
        ExpectAllFrom(key, next);
        committed = next + 1; // the next writer starts past the lost batch
    }
    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE("running kill " + std::to_string(round));
        const int64_t first = committed + 1;
        Kt::Child writer("kt_reg_writer", Args({first, 100000}));
        for (int i = 0; i <= round; ++i)
            ASSERT_TRUE(writer.ReadLine(line));
        writer.Kill(SIGKILL);
        ASSERT_EQ(writer.Wait(), -SIGKILL);
        const int64_t reported = std::stoll(line.substr(line.find(' ') + 1));
        const std::vector<int64_t> batches = ReadBatches(key);
        ASSERT_EQ(batches, std::vector<int64_t>(P::kValueCount, batches[0]));
        EXPECT_GE(batches[0], reported);
        committed = batches[0];
    }

    // The database is still whole and writable after the kills.
    Kt::Child writer("kt_reg_writer", Args({committed + 1, 1}));
    writer.CloseInput();
    ASSERT_EQ(writer.Wait(), 0);
    ExpectAllFrom(key, committed + 1);
    Reg::CloseKey(key);
}

// While another program holds the write lock, writes give up after the busy time, but reads and
// the opening of keys that exist (also when asked to create them) go on at once.
TEST(RegistryProcesses, DatabaseLockedByAnotherProgramGivesBusyToWritesOnly)
{
    Reg::HKey key = PatternKey();
    Kt::Child writer("kt_reg_writer", Args({1, 2, 2, 5}));
    std::string line;
    ASSERT_TRUE(writer.ReadLine(line));
    ASSERT_TRUE(writer.ReadLine(line));
    ASSERT_EQ(line, "paused 2");

    Reg::SetBusyTimeout(50);
    EXPECT_EQ(Reg::SetValue(Reg::kCurrentUser, "Blocked", Reg::eType_DWord, "1234", 4),
              Reg::eStatus_Busy);
    EXPECT_NE(Reg::LastErrorDetail().find("locked"), std::string::npos) << Reg::LastErrorDetail();
    ExpectAllFrom(key, 1);
    Reg::HKey opened = Reg::kNoKey;
    bool created = true;
    EXPECT_EQ(Reg::CreateKey(Reg::kCurrentUser, P::kKey, true, opened, &created), Reg::eStatus_Ok)
        << Reg::LastErrorDetail();
    EXPECT_FALSE(created);
    ExpectAllFrom(opened, 1);
    Reg::CloseKey(opened);
    EXPECT_EQ(Reg::CreateKey(Reg::kCurrentUser, "Software\\Not There Yet", true, opened),
              Reg::eStatus_Busy);

    // A program whose write at its end fails records the failure and ends cleanly.
    Kt::Child ending("kt_reg_writer", {"at-exit"});
    for (int write = 0; write < 2; ++write)
    {
        ASSERT_TRUE(ending.ReadLine(line)) << "write " << write;
        EXPECT_NE(line.find("locked"), std::string::npos) << line;
    }
    EXPECT_EQ(ending.Wait(), 0);

    writer.CloseInput(); // lets the writer finish its batches
    ASSERT_EQ(writer.Wait(), 0);
    Reg::SetBusyTimeout(10000);
    EXPECT_EQ(Reg::SetValue(Reg::kCurrentUser, "Blocked", Reg::eType_DWord, "1234", 4),
              Reg::eStatus_Ok);
    ExpectAllFrom(key, 2);
    Reg::CloseKey(key);
}

// Mended: every program left the database's write-ahead log and its index behind when it ended.
TEST(RegistryProcesses, AProgramThatEndsClosesTheDatabase)
{
    std::string output;
    EXPECT_EQ(Kt::RunProgram("kt_reg_writer", {"at-exit"}, &output), 0);
    EXPECT_EQ(output, "written\nwritten\n") << "one write in main, one while it ended";
    const std::string database = Reg::DatabasePath();
    EXPECT_TRUE(std::filesystem::exists(database));
    EXPECT_FALSE(std::filesystem::exists(database + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(database + "-shm"));
}

// Mended: a key flushed after the exit had closed the database opened it again and made its
// folder anew, so every benchmark left its removed home behind.
TEST(RegistryProcesses, AFlushAfterTheExitClosedTheDatabaseMakesNoFolderAgain)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kestro-flushed-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string output;
    EXPECT_EQ(Kt::RunProgram("kt_reg_writer", {"flush-at-exit", (folder / "registry.db").string()},
                             &output),
              0);
    EXPECT_EQ(output, std::string("flushed: ") + Reg::DescribeStatus(Reg::eStatus_Ok) + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The thread's own objects are gone before the program's globals and exit handlers: a failure
// recorded then (a global flushing its key) still has its detail.
TEST(RegistryProcesses, AFailureWhileTheProgramEndsIsStillRecorded)
{
    std::string output;
    EXPECT_EQ(Kt::RunProgram("kt_reg_writer", {"failure-at-exit"}, &output), 0);
    EXPECT_NE(output.find("at exit: invalid key handle"), std::string::npos) << output;
}
} // namespace
