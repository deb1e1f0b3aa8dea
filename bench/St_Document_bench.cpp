// Saving and loading a large document (2,000 strip storages and 4 MB of serial data) beside plain
// file I/O doing the same work, in alternating blocks under the same load (Kt_Interleaved.h): the
// save beside writing the same bytes to a temporary file, syncing it to the disk, renaming it over
// the target and syncing the folder, as the save does, on the disk and on tmpfs; the load beside
// one read() of the file into memory. That peer only brings the bytes in: it leaves out decoding
// them into a tree (2,000 storages of five entries, their names, texts and 32,000 array values),
// the tree's memory and its release, and the document's own making and ending (its save thread's
// events), which the timed load does each time. The peer's buffer, as large as the file, raises
// glibc's allocator thresholds as a side effect, so that the loads beside it keep their freed
// memory: a program does not have that for free. The same load is therefore also timed in fresh
// processes where nothing raised them first, one with the programs' memory policy
// (Plt_KeepFreedMemory) and one at the allocator's defaults, in blocks alternating with the same
// peer in this process (LoadInFreshProcesses: ratio is the policy's load to the read, ratio2 the
// policy's load to the default one). Then: loading one long text against the same bytes
// in short texts, and listing the difference of a large array against writing the same text where
// no chunk chain grows. Every file lies in folders of this run, removed at its end.
#include "Kt_Interleaved.h"
#include "Kt_Pinning.h"
#include "Kt_PlainFile.h"
#include "LSCmn/Cmn_String.h"
#include "Platform/Plt_MemoryPolicy.h"
#include "Storage/St_Array.h"
#include "Storage/St_Document.h"
#include "bench/Kt_Runs.h"

#include <benchmark/benchmark.h>

// The peers talk to the kernel directly, as nothing in the system does.
#include <fcntl.h>
#include <linux/magic.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace
{
// The run's folders: on the temporary folder's file system ($TMPDIR, else /tmp: the disk here)
// and on tmpfs ($KESTRO_BENCH_TMPFS, else /dev/shm).
enum EFolder : int64_t
{
    eFolder_Temp = 0,
    eFolder_Tmpfs = 1,
};
std::string gFolders[2];

bool MakeFolders()
{
    const char* temp = std::getenv("TMPDIR");
    const char* tmpfs = std::getenv("KESTRO_BENCH_TMPFS");
    const std::string name = "/kestro-bench-document-" + std::to_string(getpid());
    gFolders[eFolder_Temp] = std::string(temp && *temp ? temp : "/tmp") + name;
    gFolders[eFolder_Tmpfs] = std::string(tmpfs && *tmpfs ? tmpfs : "/dev/shm") + name;
    std::error_code error;
    return std::filesystem::create_directory(gFolders[eFolder_Temp], error) &&
           std::filesystem::create_directory(gFolders[eFolder_Tmpfs], error);
}

void RemoveFolders()
{
    std::error_code ignored;
    for (const std::string& folder : gFolders)
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
}

// The folder of the argument, and what file system it is on as the benchmark's label.
const std::string& FolderOf(benchmark::State& ioState)
{
    const std::string& folder = gFolders[ioState.range(0) == eFolder_Tmpfs];
    struct statfs status;
    const bool tmpfs = statfs(folder.c_str(), &status) == 0 && status.f_type == TMPFS_MAGIC;
    ioState.SetLabel(folder + (tmpfs ? " (tmpfs)" : " (not tmpfs)"));
    return folder;
}

void FillLargeDocument(St_Document& outDocument)
{
    St_Storage& document = outDocument.GetDocument();
    auto* strips = document.ProvideElement<St_Array<St_Storage>>("MicLine Strips");
    strips->SetSize(2000);
    for (uint32_t i = 0; i < 2000; ++i)
    {
        St_Storage& strip = (*strips)[i];
        strip.ProvideElement<St_String>("Name")->mValue = Cmn_String("Input ") + Cmn_String(i);
        strip.ProvideElement<St_Int32>("Fader")->mValue = int32_t(i % 1000) - 500;
        strip.ProvideElement<St_Bool>("Mute")->mValue = i % 3 == 0;
        strip.ProvideElement<St_Float32>("Pan")->mValue = float(i % 64) / 63.0f;
        auto* sends = strip.ProvideElement<St_Array<St_Int32>>("Aux Sends");
        sends->SetSize(16);
        for (uint32_t j = 0; j < 16; ++j)
            (*sends)[j].mValue = int32_t(i * 16 + j);
    }
    // Snapshot-like serials: structured words with some noise, 40 KB each.
    std::mt19937 random(7);
    auto* serials = document.ProvideElement<St_Array<St_Serial>>("Snapshot List");
    serials->SetSize(100);
    for (uint32_t i = 0; i < 100; ++i)
    {
        St_Serial& serial = (*serials)[i];
        serial.Reserve(40960);
        for (uint32_t j = 0; j < 10240; ++j)
            serial.Put<uint32_t>(j % 97 == 0 ? random() : (j * 2654435761u) >> 20);
    }
}

std::string ReadAll(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool Save(St_Document& ioDocument)
{
    St_SaveParameters parameters;
    return ioDocument.ImmediateSave(&parameters) == eSTResult_Success;
}

void SaveBesidePlainWrite(benchmark::State& ioState)
{
    const std::string& folder = FolderOf(ioState);
    St_Document document(".kro");
    document.SetPath((folder + "/save.kro").c_str());
    FillLargeDocument(document);
    if (!Save(document))
    {
        ioState.SkipWithError("save failed");
        return;
    }
    const std::string bytes = ReadAll(folder + "/save.kro");
    KtBench::Interleave(
        ioState, 2,
        [&](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
                if (!Save(document))
                    return false;
            return true;
        },
        [&](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
                if (!KtBench::PlainSave(bytes.data(), bytes.size(), folder))
                    return false;
            return true;
        });
    ioState.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(SaveBesidePlainWrite)
    ->ArgName("tmpfs")
    ->Arg(eFolder_Temp)
    ->Arg(eFolder_Tmpfs)
    ->UseRealTime()
    ->Iterations(KtBench::Runs(25));

// The large document as saved, in the folder of the argument.
std::string SavedLargeDocument(benchmark::State& ioState)
{
    const std::string path = FolderOf(ioState) + "/large.kro";
    St_Document document(".kro");
    document.SetPath(path.c_str());
    FillLargeDocument(document);
    return Save(document) ? path : std::string();
}

bool Load(const std::string& inPath)
{
    St_Document document(".kro");
    document.SetPath(inPath.c_str());
    return document.Load(false) == eSTResult_Success;
}

void LoadBesidePlainRead(benchmark::State& ioState)
{
    const std::string path = SavedLargeDocument(ioState);
    if (path.empty())
    {
        ioState.SkipWithError("save failed");
        return;
    }
    KtBench::Interleave(
        ioState, 5,
        [&](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
                if (!Load(path))
                    return false;
            return true;
        },
        [&](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
                if (!KtBench::PlainRead(path))
                    return false;
            return true;
        });
}
BENCHMARK(LoadBesidePlainRead)
    ->ArgName("tmpfs")
    ->Arg(eFolder_Temp)
    ->Arg(eFolder_Tmpfs)
    ->UseRealTime()
    ->Iterations(KtBench::Runs(40));

// This program started again to load one document in blocks on request: it reads a block's count
// (int32_t) from its input and answers the block's time a load in ns (double, negative when a load
// failed), until its input ends.
constexpr const char* cLoadChildFlag = "--load-child";

int RunLoadChild(const std::string& inPath, bool inKeepFreedMemory)
{
    if (inKeepFreedMemory && !Plt_KeepFreedMemory() && Plt_MemoryPolicyApplies())
        return 1;
    int32_t count = 0;
    while (read(STDIN_FILENO, &count, sizeof count) == sizeof count)
    {
        const auto start = std::chrono::steady_clock::now();
        bool loaded = true;
        for (int32_t i = 0; i < count && loaded; ++i)
            loaded = Load(inPath);
        const std::chrono::duration<double, std::nano> spent =
            std::chrono::steady_clock::now() - start;
        const double perLoad = loaded ? spent.count() / count : -1.0;
        if (write(STDOUT_FILENO, &perLoad, sizeof perLoad) != sizeof perLoad)
            return 1;
    }
    return 0;
}

// A load child, started fresh (its allocator as a program's at its start) on this process's CPUs.
class LoadChild
{
public:
    LoadChild(const std::string& inPath, bool inKeepFreedMemory)
    {
        int toChild[2], fromChild[2];
        if (pipe2(toChild, O_CLOEXEC) != 0)
            return;
        if (pipe2(fromChild, O_CLOEXEC) != 0)
        {
            close(toChild[0]);
            close(toChild[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        std::string program = "/proc/self/exe", flag = cLoadChildFlag, path = inPath;
        std::string policy = inKeepFreedMemory ? "1" : "0";
        char* arguments[] = {program.data(), flag.data(), path.data(), policy.data(), nullptr};
        if (posix_spawn(&mPid, program.c_str(), &actions, nullptr, arguments, environ) != 0)
            mPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        mToChild = toChild[1];
        mFromChild = fromChild[0];
    }
    ~LoadChild()
    {
        close(mToChild);
        close(mFromChild);
        if (mPid > 0)
            waitpid(mPid, nullptr, 0);
    }
    LoadChild(const LoadChild&) = delete;
    LoadChild& operator=(const LoadChild&) = delete;

    // The time a load of a block of inCount loads, in ns; negative when the child failed.
    double Block(int32_t inCount)
    {
        double perLoad = -1;
        if (mPid <= 0 || write(mToChild, &inCount, sizeof inCount) != sizeof inCount ||
            read(mFromChild, &perLoad, sizeof perLoad) != sizeof perLoad)
            return -1;
        return perLoad;
    }

private:
    pid_t mPid = -1;
    int mToChild = -1;
    int mFromChild = -1;
};

void LoadInFreshProcesses(benchmark::State& ioState)
{
    const std::string path = SavedLargeDocument(ioState);
    if (path.empty())
    {
        ioState.SkipWithError("save failed");
        return;
    }
    // The children start at the allocator's defaults whatever this run was given.
    unsetenv("GLIBC_TUNABLES");
    constexpr int32_t cBlock = 5;
    LoadChild keeping(path, true);
    LoadChild defaults(path, false);
    // The first load of each process faults its memory in whatever the policy: not timed.
    if (keeping.Block(1) < 0 || defaults.Block(1) < 0)
    {
        ioState.SkipWithError("a load child failed");
        return;
    }
    auto plainRead = [&]
    {
        const auto start = std::chrono::steady_clock::now();
        for (int32_t i = 0; i < cBlock; ++i)
            if (!KtBench::PlainRead(path))
                return -1.0;
        const std::chrono::duration<double, std::nano> spent =
            std::chrono::steady_clock::now() - start;
        return spent.count() / cBlock;
    };
    KtBench::InterleaveTimed(
        ioState, [&] { return keeping.Block(cBlock); }, plainRead,
        [&] { return defaults.Block(cBlock); });
    ioState.counters["policy_applies"] = Plt_MemoryPolicyApplies() ? 1 : 0;
}
BENCHMARK(LoadInFreshProcesses)
    ->ArgName("tmpfs")
    ->Arg(eFolder_Temp)
    ->Arg(eFolder_Tmpfs)
    ->UseRealTime()
    ->Iterations(KtBench::Runs(40));

void LoadEachIteration(benchmark::State& ioState, const std::string& inPath)
{
    for (auto _ : ioState)
        if (!Load(inPath))
            ioState.SkipWithError("load failed");
    ioState.SetBytesProcessed(int64_t(ioState.iterations()) * int64_t(ReadAll(inPath).size()));
}

// A document file whose Document holds inBytes of text, as one string or in strings of 1 KiB.
const std::string& TextDocumentPath(uint32_t inBytes, bool inOneString)
{
    static std::map<std::pair<uint32_t, bool>, std::string> sPaths;
    std::string& path = sPaths[{inBytes, inOneString}];
    if (path.empty())
    {
        path = gFolders[eFolder_Temp] + "/text-" + std::to_string(inBytes) +
               (inOneString ? "-long" : "-short") + ".kro";
        St_Document document(".kro");
        document.SetPath(path.c_str());
        const uint32_t length = inOneString ? inBytes - 1 : 1023;
        const Cmn_String text = std::string(length, 'a').c_str();
        for (uint32_t i = 0; i < inBytes / (length + 1); ++i)
            document.GetDocument().ProvideElement<St_String>(Cmn_String(i))->mValue = text;
        St_SaveParameters parameters;
        document.ImmediateSave(&parameters);
    }
    return path;
}

void LoadText(benchmark::State& ioState, bool inOneString)
{
    LoadEachIteration(ioState, TextDocumentPath(uint32_t(ioState.range(0)) << 20, inOneString));
}

// One string of 1 or 4 MiB: longer than the 256 KiB read buffer.
void LoadOneLongString(benchmark::State& ioState)
{
    LoadText(ioState, true);
}
BENCHMARK(LoadOneLongString)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void LoadSameBytesInShortStrings(benchmark::State& ioState)
{
    LoadText(ioState, false);
}
BENCHMARK(LoadSameBytesInShortStrings)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

St_Storage& BoolArrayStorage(uint32_t inCount)
{
    static std::map<uint32_t, St_Storage> sStorages;
    St_Storage& storage = sStorages[inCount];
    auto* flags = storage.ProvideElement<St_Array<St_Bool>>("Flags");
    if (flags->GetSize() != inCount)
    {
        flags->SetSize(inCount);
        for (uint32_t i = 0; i < inCount; i += 3)
            (*flags)[i].mValue = true;
    }
    return storage;
}

// The listing of an array of bools against an empty storage: every element is listed as removed.
void DiffBoolArrayAgainstEmpty(benchmark::State& ioState)
{
    const St_Storage& storage = BoolArrayStorage(uint32_t(ioState.range(0)));
    const St_Storage empty;
    size_t bytes = 0;
    for (auto _ : ioState)
    {
        St_Serial listing;
        listing.Reserve(102400);
        storage.Diff(empty, listing);
        bytes = listing.GetUsed();
    }
    ioState.SetBytesProcessed(int64_t(ioState.iterations()) * int64_t(bytes));
}
BENCHMARK(DiffBoolArrayAgainstEmpty)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same array's XML into one buffer that holds it whole: the text's cost without a chain.
void WriteBoolArrayXmlInOneChunk(benchmark::State& ioState)
{
    const St_Storage& storage = BoolArrayStorage(uint32_t(ioState.range(0)));
    size_t bytes = 0;
    for (auto _ : ioState)
    {
        St_Serial xml;
        xml.Reserve(uint32_t(ioState.range(0)) * 64);
        storage.WriteXML(xml);
        bytes = xml.GetUsed();
    }
    ioState.SetBytesProcessed(int64_t(ioState.iterations()) * int64_t(bytes));
}
BENCHMARK(WriteBoolArrayXmlInOneChunk)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], cLoadChildFlag) == 0)
        return RunLoadChild(argv[2], std::strcmp(argv[3], "1") == 0);
    KtBench::Pin(false);
    if (!MakeFolders())
    {
        RemoveFolders();
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RemoveFolders();
    return 0;
}
