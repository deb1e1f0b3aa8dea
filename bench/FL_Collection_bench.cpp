// The first scan of a tree of folders (10,000 files in 500 folders) into collections, every
// object adopted as a screen adopts what it shows, beside `find` on the same tree, in alternating
// blocks. And the time from an outside change to the observer's notice on a monitored folder:
// notice_ms_median and notice_ms_max.
#include "Filing/FL_Collection.h"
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
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

extern char** environ;

namespace
{
using BenchClock = std::chrono::steady_clock;

// Adopts an object for the scan, as a list's row does; deleted with it.
class RowObserver : public FL_ObjectObserver
{
public:
    explicit RowObserver(FL_Object* inObject) : mObject(inObject)
    {
        inObject->SetObjectObserver(this);
    }
    ~RowObserver() override { mObject->SetObjectObserver(nullptr); }

private:
    FL_Object* mObject;
};

void Adopt(FL_Object* inObject, uintptr_t)
{
    new RowObserver(inObject);
}

void MakeTree(const std::string& inRoot)
{
    const int folders = KtBench::Brief() ? 10 : 500;
    for (int f = 0; f < folders; ++f)
    {
        const fs::path folder = fs::path(inRoot) / ("Folder " + std::to_string(f));
        fs::create_directories(folder);
        for (int i = 0; i < 20; ++i)
            std::ofstream(folder / ("Show " + std::to_string(i) + ".kro")) << i;
    }
}

void ScanTree(FL_Collection& inCollection, size_t& ioObjects)
{
    inCollection.ScanWithCallback(&Adopt, 0);
    ioObjects += inCollection.mItems.size() + inCollection.mCollections.size();
    for (FL_Collection* below : inCollection.mCollections)
        ScanTree(*below, ioObjects);
}

double ScanWithCollections(const std::string& inRoot, size_t& outObjects)
{
    const auto start = BenchClock::now();
    FL_Collection* root = FL_Collection::Create(inRoot.c_str());
    if (!root)
        return -1;
    outObjects = 0;
    ScanTree(*root, outObjects);
    const std::chrono::duration<double, std::nano> spent = BenchClock::now() - start;
    root->Destroy();
    return spent.count();
}

double ScanWithFind(const std::string& inRoot)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const char* args[] = {"find", inRoot.c_str(), nullptr};
    const auto start = BenchClock::now();
    pid_t pid = 0;
    const int spawned =
        posix_spawnp(&pid, "find", &actions, nullptr, const_cast<char**>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const std::chrono::duration<double, std::nano> spent = BenchClock::now() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? spent.count() : -1;
}

std::string BenchRoot(const char* inName)
{
    const std::string root =
        fs::temp_directory_path().string() + "/kestro-" + inName + "-" + std::to_string(getpid());
    fs::remove_all(root);
    return root;
}

void BM_FirstScan(benchmark::State& ioState)
{
    const std::string root = BenchRoot("scan-bench");
    MakeTree(root);
    size_t objects = 0;
    KtBench::InterleaveTimed(
        ioState, [&] { return ScanWithCollections(root, objects); },
        [&] { return ScanWithFind(root); });
    ioState.counters["objects"] = static_cast<double>(objects);
    fs::remove_all(root);
}

void BM_OutsideChangeToNotice(benchmark::State& ioState)
{
    static Cmn_EventManager sManager;
    const std::string root = BenchRoot("notice-bench");
    fs::create_directories(root);
    FL_Collection* folder = FL_Collection::Create(root.c_str());
    folder->SetNewObjectCallback(&Adopt, 0);
    folder->StartLiveUpdate();
    std::vector<double> notices;
    int n = 0;
    for (auto _ : ioState)
    {
        const std::string name = "Show " + std::to_string(n++) + ".kro";
        const auto start = BenchClock::now();
        std::ofstream(root + "/" + name) << "x";
        while (!folder->FindItem(name.c_str()))
            if (sManager.ProcessOneEvent(1000) != eIF_Event_Handled)
            {
                ioState.SkipWithError("no notice within a second");
                break;
            }
        const std::chrono::duration<double, std::milli> spent = BenchClock::now() - start;
        notices.push_back(spent.count());
    }
    std::sort(notices.begin(), notices.end());
    if (!notices.empty())
    {
        ioState.counters["notice_ms_median"] = notices[notices.size() / 2];
        ioState.counters["notice_ms_max"] = notices.back();
    }
    folder->Destroy();
    fs::remove_all(root);
}

BENCHMARK(BM_FirstScan)->Iterations(KtBench::Runs(9))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutsideChangeToNotice)->Iterations(KtBench::Runs(50))->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
