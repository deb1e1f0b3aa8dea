// Saving and loading a large document (2,000 strip storages and 4 MB of serial data) against zlib
// compressing and expanding the same file bytes alone at the same level. Loading one long text
// against the same bytes in short texts, and listing the difference of a large array against
// writing the same text where no chunk chain grows.
#include "LSCmn/Cmn_String.h"
#include "Storage/St_Array.h"
#include "Storage/St_Document.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::string BenchFolder()
{
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder ? folder : "/tmp") + "/";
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

const std::string& SavedPath()
{
    static const std::string sPath = []
    {
        const std::string path = BenchFolder() + "kestro-bench-large.kro";
        St_Document document(".kro");
        document.SetPath(path.c_str());
        FillLargeDocument(document);
        St_SaveParameters parameters;
        document.ImmediateSave(&parameters);
        return path;
    }();
    return sPath;
}

void SaveLargeDocument(benchmark::State& ioState)
{
    St_Document document(".kro");
    document.SetPath((BenchFolder() + "kestro-bench-save.kro").c_str());
    FillLargeDocument(document);
    for (auto _ : ioState)
    {
        St_SaveParameters parameters;
        if (document.ImmediateSave(&parameters) != eSTResult_Success)
            ioState.SkipWithError("save failed");
    }
    ioState.SetBytesProcessed(int64_t(ioState.iterations()) * int64_t(ReadAll(SavedPath()).size()));
}
BENCHMARK(SaveLargeDocument)->Unit(benchmark::kMillisecond);

void LoadEachIteration(benchmark::State& ioState, const std::string& inPath)
{
    for (auto _ : ioState)
    {
        St_Document document(".kro");
        document.SetPath(inPath.c_str());
        if (document.Load(false) != eSTResult_Success)
            ioState.SkipWithError("load failed");
    }
    ioState.SetBytesProcessed(int64_t(ioState.iterations()) * int64_t(ReadAll(inPath).size()));
}

void LoadLargeDocument(benchmark::State& ioState)
{
    LoadEachIteration(ioState, SavedPath());
}
BENCHMARK(LoadLargeDocument)->Unit(benchmark::kMillisecond);

// A document file whose Document holds inBytes of text, as one string or in strings of 1 KiB.
const std::string& TextDocumentPath(uint32_t inBytes, bool inOneString)
{
    static std::map<std::pair<uint32_t, bool>, std::string> sPaths;
    std::string& path = sPaths[{inBytes, inOneString}];
    if (path.empty())
    {
        path = BenchFolder() + "kestro-bench-text-" + std::to_string(inBytes) +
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

void ZlibCompressSameBytes(benchmark::State& ioState)
{
    const std::string bytes = ReadAll(SavedPath());
    std::vector<Bytef> out(compressBound(uLong(bytes.size())));
    for (auto _ : ioState)
    {
        uLongf size = uLongf(out.size());
        compress2(out.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  uLong(bytes.size()), 1);
        benchmark::DoNotOptimize(size);
    }
    ioState.SetBytesProcessed(int64_t(ioState.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(ZlibCompressSameBytes)->Unit(benchmark::kMillisecond);

void ZlibExpandSameBytes(benchmark::State& ioState)
{
    const std::string bytes = ReadAll(SavedPath());
    std::vector<Bytef> packed(compressBound(uLong(bytes.size())));
    uLongf packedSize = uLongf(packed.size());
    compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(bytes.data()),
              uLong(bytes.size()), 1);
    std::vector<Bytef> out(bytes.size());
    for (auto _ : ioState)
    {
        uLongf size = uLongf(out.size());
        uncompress(out.data(), &size, packed.data(), packedSize);
        benchmark::DoNotOptimize(size);
    }
    ioState.SetBytesProcessed(int64_t(ioState.iterations()) * int64_t(bytes.size()));
    ioState.counters["packed_bytes"] = double(packedSize);
}
BENCHMARK(ZlibExpandSameBytes)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
