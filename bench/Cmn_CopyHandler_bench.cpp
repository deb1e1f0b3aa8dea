// A show folder copied by the copy handler beside two peers on the same folder, in alternating
// blocks, on the temporary folder's disk and on tmpfs ($KESTRO_BENCH_TMPFS, else /dev/shm). The
// handler flushes every file to the disk before it takes its final name. Each block starts with
// the last one's copy removed and that removal on the disk. The first peer (peer_ns,
// ratio) is `cp -r`, which leaves the copy in the page cache and writes nothing to the disk in its
// time; the second (peer2_ns, ratio2) is `cp -r` followed by `sync -f` of the copy's file system,
// which has the copy on the disk when it ends, as the handler has (it also writes whatever else
// that file system holds unwritten). max_stall_ms is the longest the handler kept its thread (the
// GUI's) in one call; start_stall_ms that of its first call, which maps both trees, and
// copy_stall_ms that of the calls after it (copy_stall_cpu_ms: the most processor time one of
// them took).
#include "Filing/Cmn_CopyHandler.h"
#include "Kt_Interleaved.h"
#include "Kt_Runs.h"
#include "LSCmn/Cmn_EventManager.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

extern char** environ;

namespace
{
using BenchClock = std::chrono::steady_clock;

// 2,000 files of 1 GB in all in 20 folders; a few small ones when the tests run it briefly.
void MakeShowFolder(const std::string& inRoot)
{
    const bool brief = std::getenv("KESTRO_BENCH_BRIEF");
    const int files = brief ? 40 : 2000;
    const size_t bytes = brief ? 16384 : 512 * 1024;
    std::string content(bytes, 0);
    for (size_t i = 0; i < bytes; ++i)
        content[i] = static_cast<char>(i * 131 + i / 4096);
    for (int i = 0; i < files; ++i)
    {
        const fs::path folder = fs::path(inRoot) / ("Show " + std::to_string(i % 20));
        fs::create_directories(folder);
        content[0] = static_cast<char>(i);
        std::ofstream(folder / (std::to_string(i) + ".kro"), std::ios::binary) << content;
    }
}

// Removes the last block's copy, untimed, and has its removal on the disk (the file system's
// journal commit and the discards of its blocks), so that no block pays for the one before.
void RemoveCopy(const std::string& inDestination)
{
    fs::remove_all(inDestination);
    const int folder = open(fs::path(inDestination).parent_path().c_str(), O_RDONLY | O_CLOEXEC);
    if (folder >= 0)
    {
        syncfs(folder);
        close(folder);
    }
}

// The longest calls of the handler: the first (which maps both trees) and the rest (the copy),
// on the wall clock, and the most processor time that one of the copy's calls took on its thread
// (on a loaded machine a call's wall time also holds the time other programs had the processor).
struct Stalls
{
    double mStartMs = 0;
    double mCopyMs = 0;
    double mCopyCpuMs = 0;
};

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double CopyWithHandler(const std::string& inSource, const std::string& inDestination,
                       Stalls& ioStalls)
{
    RemoveCopy(inDestination);
    static Cmn_CopyHandler sHandler;
    const auto start = BenchClock::now();
    auto stall = [](BenchClock::time_point inFrom, double& ioLongest)
    {
        const std::chrono::duration<double, std::milli> spent = BenchClock::now() - inFrom;
        ioLongest = std::max(ioLongest, spent.count());
    };
    ECopyProgress result = sHandler.MergeCopy(inSource.c_str(), inDestination.c_str(), nullptr);
    stall(start, ioStalls.mStartMs);
    while (result == eCopyProgress_InProgress)
    {
        // The wait is the thread's free time; only the handler's own work counts as a stall.
        const Plt_Waitable event = sHandler.GetAsyncIOHandle();
        if (Plt_WaitAny(&event, 1, kPlt_Infinite) != 0)
            return -1;
        const auto served = BenchClock::now();
        const double cpuFrom = ThreadCpuMs();
        result = sHandler.WaitAndContinue();
        stall(served, ioStalls.mCopyMs);
        ioStalls.mCopyCpuMs = std::max(ioStalls.mCopyCpuMs, ThreadCpuMs() - cpuFrom);
    }
    const std::chrono::duration<double, std::nano> spent = BenchClock::now() - start;
    return result == eCopyProgress_Complete ? spent.count() : -1;
}

// Runs the tool to its end; whether it succeeded.
bool RunTool(const char* const* inArgs)
{
    pid_t pid = 0;
    if (posix_spawnp(&pid, inArgs[0], nullptr, nullptr, const_cast<char**>(inArgs), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double CopyWithCp(const std::string& inSource, const std::string& inDestination, bool inSync)
{
    RemoveCopy(inDestination);
    const auto start = BenchClock::now();
    const char* copy[] = {"cp", "-r", inSource.c_str(), inDestination.c_str(), nullptr};
    const char* sync[] = {"sync", "-f", inDestination.c_str(), nullptr};
    if (!RunTool(copy) || (inSync && !RunTool(sync)))
        return -1;
    const std::chrono::duration<double, std::nano> spent = BenchClock::now() - start;
    return spent.count();
}

void CopyShowFolder(benchmark::State& ioState, const std::string& inBase)
{
    static Cmn_EventManager sManager;
    const std::string root = inBase + "/kestro-copy-bench-" + std::to_string(getpid());
    fs::remove_all(root);
    MakeShowFolder(root + "/Shows");
    Stalls stalls;
    KtBench::InterleaveTimed(
        ioState, [&] { return CopyWithHandler(root + "/Shows", root + "/Copy", stalls); },
        [&] { return CopyWithCp(root + "/Shows", root + "/CpCopy", false); },
        [&] { return CopyWithCp(root + "/Shows", root + "/CpCopy", true); });
    ioState.counters["max_stall_ms"] = std::max(stalls.mStartMs, stalls.mCopyMs);
    ioState.counters["start_stall_ms"] = stalls.mStartMs;
    ioState.counters["copy_stall_ms"] = stalls.mCopyMs;
    ioState.counters["copy_stall_cpu_ms"] = stalls.mCopyCpuMs;
    fs::remove_all(root);
}

void BM_CopyShowFolder_Disk(benchmark::State& ioState)
{
    CopyShowFolder(ioState, fs::temp_directory_path().string());
}

void BM_CopyShowFolder_Tmpfs(benchmark::State& ioState)
{
    const char* tmpfs = std::getenv("KESTRO_BENCH_TMPFS");
    CopyShowFolder(ioState, tmpfs && *tmpfs ? tmpfs : "/dev/shm");
}

BENCHMARK(BM_CopyShowFolder_Disk)->Iterations(KtBench::Runs(5))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyShowFolder_Tmpfs)->Iterations(KtBench::Runs(5))->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
