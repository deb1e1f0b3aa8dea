#include "Platform/Plt_MemoryPolicy.h"

#if defined(__SANITIZE_ADDRESS__)
#define PLT_ALLOCATOR_REPLACED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) ||                         \
    __has_feature(thread_sanitizer)
#define PLT_ALLOCATOR_REPLACED 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define PLT_ALLOCATOR_REPLACED 1
#endif

#if defined(__GLIBC__) && !defined(PLT_ALLOCATOR_REPLACED)
#include <malloc.h>
#define PLT_GLIBC_ALLOCATOR 1
#endif

#include <cstdlib>
#include <cstring>

bool Plt_MemoryPolicyApplies()
{
#ifdef PLT_GLIBC_ALLOCATOR
    return true;
#else
    return false;
#endif
}

bool Plt_KeepFreedMemory()
{
#ifdef PLT_GLIBC_ALLOCATOR
    // Whoever tunes the allocator for a machine from the environment has the last word.
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables != nullptr && std::strstr(tunables, "glibc.malloc.") != nullptr)
        return false;
    // Left alone, glibc maps every block above 128 KiB on its own and trims the heap's top above
    // 128 KiB free; it raises both only after a large mapped block is freed, and then no further
    // than 32 MiB and 64 MiB. These are those limits, set from the start and fixed, so that no
    // order of allocations leaves a program paying page faults for memory it had a moment ago.
    // Setting them ends glibc's own adjustment: blocks above the limit are still given back. The
    // pad is address space the heap takes beyond each growth, resident only once used.
    bool set = mallopt(M_MMAP_THRESHOLD, int(kPlt_HeapBlockLimit)) == 1;
    set = mallopt(M_TRIM_THRESHOLD, int(kPlt_KeptFreeMemory)) == 1 && set;
    return mallopt(M_TOP_PAD, int(kPlt_HeapGrowthPad)) == 1 && set;
#else
    return false;
#endif
}
