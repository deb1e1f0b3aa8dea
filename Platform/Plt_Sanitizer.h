// Memory that a program's own allocator keeps out of use: under AddressSanitizer a use of it is
// reported as a use of freed memory; elsewhere the marks cost nothing.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

inline void Plt_MarkUnusable(void* inMemory, size_t inSize)
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(inMemory, inSize);
#else
    (void)inMemory;
    (void)inSize;
#endif
}

inline void Plt_MarkUsable(void* inMemory, size_t inSize)
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(inMemory, inSize);
#else
    (void)inMemory;
    (void)inSize;
#endif
}
