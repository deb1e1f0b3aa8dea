/*
 * Numbers pointers and turns the numbers back, through one mutex-guarded table. A vector answers
 * from handle to pointer and a map from pointer to handle; both grow under the same lock, so they
 * stay in step.
 */
#include "Platform/Plt_QELHandles.h"

#include <map>
#include <mutex>
#include <vector>

namespace
{
// Handle n is entry n - 1; entries are never removed.
struct Plt_QELHandleTable
{
    std::mutex mLock;
    std::vector<const void*> mPointers;
    std::map<const void*, uint32_t> mHandles;
};

Plt_QELHandleTable& HandleTable()
{
    static Plt_QELHandleTable sTable;
    return sTable;
}
} // namespace

uint32_t Plt_QELHandleOf(const void* inPointer)
{
    if (inPointer == nullptr)
        return 0;
    Plt_QELHandleTable& table = HandleTable();
    std::lock_guard lock(table.mLock);
    // The size is read before the push: with two pointers stored, a new one gets 3. For a known
    // pointer emplace changes nothing and yields its old handle.
    const auto [entry, added] =
        table.mHandles.emplace(inPointer, static_cast<uint32_t>(table.mPointers.size() + 1));
    if (added)
        table.mPointers.push_back(inPointer);
    return entry->second;
}

const void* Plt_QELPointerOf(uint32_t inHandle)
{
    Plt_QELHandleTable& table = HandleTable();
    std::lock_guard lock(table.mLock);
    // Testing for 0 first keeps the subtraction from wrapping round.
    return inHandle >= 1 && inHandle <= table.mPointers.size() ? table.mPointers[inHandle - 1]
                                                               : nullptr;
}
