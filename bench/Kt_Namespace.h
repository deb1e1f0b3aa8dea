// A namespace of the benchmark's own ($KESTRO_NAMESPACE "bench<pid>"), so that it never meets a
// running console, whose named objects go when the benchmark ends: its runtime folder and the
// shared memory that a killed peer leaves behind, as the tests clean up after theirs.
#pragma once

#include "Platform/Plt_Runtime.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace KtBench
{
class OwnNamespace
{
public:
    // A benchmark killed earlier with our pid left its objects here: they are not ours to meet.
    OwnNamespace()
    {
        setenv("KESTRO_NAMESPACE", ("bench" + std::to_string(getpid())).c_str(), 1);
        Plt_RemoveNamespaceObjects();
    }
    // When no peer runs any more.
    ~OwnNamespace() { Plt_RemoveNamespaceObjects(); }
    OwnNamespace(const OwnNamespace&) = delete;
    OwnNamespace& operator=(const OwnNamespace&) = delete;
};

// A console home of the benchmark's own ($KESTRO_HOME and $XDG_DATA_HOME in a new temporary
// folder), removed with everything in it when the benchmark ends.
class OwnHome
{
public:
    OwnHome() : mFolder(std::filesystem::temp_directory_path().string() + "/kestro-bench-XXXXXX")
    {
        if (!mkdtemp(mFolder.data()))
        {
            mFolder.clear();
            return;
        }
        setenv("KESTRO_HOME", mFolder.c_str(), 1);
        setenv("XDG_DATA_HOME", (mFolder + "/xdg-data").c_str(), 1);
    }
    ~OwnHome()
    {
        std::error_code ignored;
        if (!mFolder.empty())
            std::filesystem::remove_all(mFolder, ignored);
    }
    OwnHome(const OwnHome&) = delete;
    OwnHome& operator=(const OwnHome&) = delete;
    // False when no folder could be made.
    bool IsMade() const { return !mFolder.empty(); }

private:
    std::string mFolder;
};
} // namespace KtBench
