// How the program's allocator treats the memory it frees. A console program frees and takes again
// the same large blocks all the time (a document load's tree and read buffers, a page's images):
// given back to the system at each free, each is faulted in again, page by page, at its next use.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstddef>

// Blocks below this size come from the heap and stay there when freed; larger ones are mapped
// alone and given back at once.
inline constexpr size_t kPlt_HeapBlockLimit = size_t(32) << 20;
// The most freed memory each heap keeps at its top for the next use instead of giving it back.
inline constexpr size_t kPlt_KeptFreeMemory = size_t(64) << 20;
// What the heap grows by beyond each request, so that a growing load asks the system less often.
inline constexpr size_t kPlt_HeapGrowthPad = size_t(1) << 20;

// True where the policy can be set: the system's own allocator, not one a sanitizer put in its
// place.
COREKIT_API bool Plt_MemoryPolicyApplies();

// Makes the allocator keep what the program frees, within the sizes above, for its next use. The
// cost is memory kept: the heap's resident size follows the program's peak use rather than its
// use of the moment, with at most kPlt_KeptFreeMemory free at each heap's top; blocks from
// kPlt_HeapBlockLimit up are given back at once as before. Call once, first thing in main, before
// any thread starts. False where the policy does not apply, where the environment sets the
// allocator's own tunables (GLIBC_TUNABLES glibc.malloc.*, which then hold), or where the allocator
// refused a setting (it then keeps its own adjustment for the others).
COREKIT_API bool Plt_KeepFreedMemory();
