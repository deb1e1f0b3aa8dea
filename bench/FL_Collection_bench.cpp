// The first scan of a tree of folders (10,000 files in 500 folders) into collections, every
// object adopted as a screen adopts what it shows, beside `find` on the same tree, in alternating
// blocks. And the time from an outside change to the observer's notice on a monitored folder:
// notice_ms_median and notice_ms_max.
//
// `find` with no test or action does less than the scan: it reads each folder's entries (names
// and kinds, which the folder listing gives) and the status of the folders only, never of a file,
// so it leaves out the 10,000 file status reads (fstatat: size, write time, permissions) that the
// scan needs for every item, and makes no objects. A second peer does read them:
// `find -printf "%s %T@ %m\n"` (size, write time, mode of every entry, its lines to /dev/null),
// in BM_FirstScanBesideFindWithStatus. Both run on a warm cache (the tree was just written):
// a cold one would need the machine's caches dropped, which disturbs whatever else runs on it.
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

// `find` on the tree with the further arguments, its output to /dev/null.
double ScanWithFind(const std::string& inRoot, std::vector<const char*> inArguments = {})
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<const char*> args{"find", inRoot.c_str()};
    args.insert(args.end(), inArguments.begin(), inArguments.end());
    args.push_back(nullptr);
    const auto start = BenchClock::now();
    pid_t pid = 0;
    const int spawned =
        posix_spawnp(&pid, "find", &actions, nullptr, const_cast<char**>(args.data()), environ);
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

// The same scan beside a `find` that reads the status of every entry, as the scan does.
void BM_FirstScanBesideFindWithStatus(benchmark::State& ioState)
{
    const std::string root = BenchRoot("scan-status-bench");
    MakeTree(root);
    size_t objects = 0;
    KtBench::InterleaveTimed(
        ioState, [&] { return ScanWithCollections(root, objects); },
        [&] {
            return ScanWithFind(root, {"-printf", "%s %T@ %m\\n"});
        });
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
BENCHMARK(BM_FirstScanBesideFindWithStatus)
    ->Iterations(KtBench::Runs(9))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutsideChangeToNotice)->Iterations(KtBench::Runs(50))->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
