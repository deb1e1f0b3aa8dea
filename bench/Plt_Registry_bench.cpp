// The registry's cost per call: reads of one value (beside the same read made on the database
// with SQLite directly, the floor the registry stands on), single writes (one transaction each),
// writes grouped in a batch, and the enumeration of a large key. Runs on a database of its own in
// a temporary folder.
#include "Platform/Plt_Registry.h"
#include "bench/Kt_Runs.h"

#include <benchmark/benchmark.h>

// The raw baseline reads the registry's tables directly, as nothing in the system does.
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace Reg = Plt_Registry;

namespace
{
std::string gFolder; // the run's database folder, removed at the end

Reg::HKey BenchKey()
{
    static Reg::HKey sKey = []
    {
        gFolder = std::filesystem::temp_directory_path() / "kestro-bench-XXXXXX";
        if (!mkdtemp(gFolder.data()))
            std::abort();
        Reg::UseDatabase(gFolder + "/registry.db");
        Reg::HKey key;
        if (Reg::CreateKey(Reg::kCurrentUser, "Software\\Bench", true, key) != Reg::eStatus_Ok)
            std::abort();
        uint32_t value = 5;
        Reg::SetValue(key, "Test Mode", Reg::eType_DWord, &value, 4);
        return key;
    }();
    return sKey;
}

void ReadDWord(benchmark::State& ioState)
{
    Reg::HKey key = BenchKey();
    for (auto _ : ioState)
    {
        uint32_t type, value, size = 4;
        benchmark::DoNotOptimize(Reg::QueryValue(key, "TEST MODE", &type, &value, &size));
    }
}
BENCHMARK(ReadDWord);

// One prepared statement in autocommit on a connection of its own: the least a read can cost.
void ReadDWord_RawSqlite(benchmark::State& ioState)
{
    BenchKey();
    sqlite3* db = nullptr;
    sqlite3_stmt* read = nullptr;
    sqlite3_int64 keyId = 0;
    if (sqlite3_open_v2(Reg::DatabasePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK)
    {
        sqlite3_stmt* find = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT k.id FROM reg_keys p JOIN reg_keys k ON k.parent = p.id "
                           "WHERE p.parent = 2 AND p.folded = CAST('SOFTWARE' AS BLOB) "
                           "AND k.folded = CAST('BENCH' AS BLOB)",
                           -1, &find, nullptr);
        if (find && sqlite3_step(find) == SQLITE_ROW)
            keyId = sqlite3_column_int64(find, 0);
        sqlite3_finalize(find);
        sqlite3_prepare_v3(db,
                           "SELECT type, data FROM reg_values WHERE key_id = ?1 AND folded = ?2",
                           -1, SQLITE_PREPARE_PERSISTENT, &read, nullptr);
    }
    if (!read || keyId == 0)
        ioState.SkipWithError("the raw connection could not read the registry");
    else
        for (auto _ : ioState)
        {
            uint32_t value = 0;
            sqlite3_bind_int64(read, 1, keyId);
            sqlite3_bind_blob(read, 2, "TEST MODE", 9, SQLITE_STATIC);
            if (sqlite3_step(read) == SQLITE_ROW && sqlite3_column_bytes(read, 1) == 4)
                std::memcpy(&value, sqlite3_column_blob(read, 1), 4);
            benchmark::DoNotOptimize(value);
            sqlite3_reset(read);
        }
    sqlite3_finalize(read);
    sqlite3_close_v2(db);
}
BENCHMARK(ReadDWord_RawSqlite);

void WriteDWord(benchmark::State& ioState)
{
    Reg::HKey key = BenchKey();
    uint32_t value = 0;
    for (auto _ : ioState)
    {
        ++value;
        Reg::SetValue(key, "Counter", Reg::eType_DWord, &value, 4);
    }
}
BENCHMARK(WriteDWord);

// 50 values in one batch; the time is per batch.
void WriteBatchOf50(benchmark::State& ioState)
{
    Reg::HKey key = BenchKey();
    uint32_t value = 0;
    for (auto _ : ioState)
    {
        Reg::Batch batch;
        for (int i = 0; i < 50; ++i)
            Reg::SetValue(key, "Value " + std::to_string(i), Reg::eType_DWord, &++value, 4);
        batch.Commit();
    }
}
BENCHMARK(WriteBatchOf50);

// Every value of a key of inState.range(0) values, by index; the time is per whole enumeration.
void EnumerateValues(benchmark::State& ioState)
{
    BenchKey();
    const uint32_t count = static_cast<uint32_t>(ioState.range(0));
    const std::string path = "Software\\Bench\\Enumerated " + std::to_string(count);
    Reg::HKey key;
    if (Reg::CreateKey(Reg::kCurrentUser, path, true, key) != Reg::eStatus_Ok)
    {
        ioState.SkipWithError("no key");
        return;
    }
    {
        Reg::Batch batch;
        for (uint32_t i = 0; i < count; ++i)
            Reg::SetValue(key, "Value " + std::to_string(i), Reg::eType_DWord, &i, 4);
        batch.Commit();
    }
    for (auto _ : ioState)
    {
        std::string name;
        uint32_t type;
        std::vector<uint8_t> data;
        uint32_t index = 0;
        while (Reg::EnumValue(key, index, name, type, data) == Reg::eStatus_Ok)
            ++index;
        if (index != count)
            ioState.SkipWithError("the enumeration stopped early");
    }
    Reg::CloseKey(key);
}
BENCHMARK(EnumerateValues)->Arg(16001)->Unit(benchmark::kMillisecond)->Iterations(KtBench::Runs(2));
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Reg::UseDatabase(""); // closes the bench's database
    if (!gFolder.empty())
        std::filesystem::remove_all(gFolder);
    return 0;
}
