// A namespace of the benchmark's own ($KESTRO_NAMESPACE "bench<pid>"), so that it never meets a
// running console, whose named objects go when the benchmark ends: its runtime folder and the
// shared memory that a killed peer leaves behind, as the tests clean up after theirs.
#pragma once

#include "Platform/Plt_Runtime.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace KtBench
{
class OwnNamespace
{
public:
    OwnNamespace() { setenv("KESTRO_NAMESPACE", ("bench" + std::to_string(getpid())).c_str(), 1); }
    // When no peer runs any more.
    ~OwnNamespace() { Plt_RemoveNamespaceObjects(); }
    OwnNamespace(const OwnNamespace&) = delete;
    OwnNamespace& operator=(const OwnNamespace&) = delete;
};
} // namespace KtBench
