// A data model's console in its real block for the programs that have no test fixture to make it
// (the fuzz targets and the replays of their kept inputs). The console lives in shared memory,
// which the leak checker does not scan: what it owns would count as leaked at the fuzzer's checks
// between inputs, so the block is one of the checker's roots while the console lives.
#pragma once

#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define KT_LSAN_ROOTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KT_LSAN_ROOTS 1
#endif
#endif
#ifdef KT_LSAN_ROOTS
#include <sanitizer/lsan_interface.h>
#endif

namespace KtDM
{
class BlockConsole
{
public:
    // Stops the process when the block cannot be made.
    BlockConsole()
    {
        mConsole = DM_ServerConsole::CreateInBlock(mBlock);
        if (mConsole == nullptr)
            std::abort();
#ifdef KT_LSAN_ROOTS
        __lsan_register_root_region(mConsole, cDataModelDataSize);
#endif
    }
    ~BlockConsole()
    {
#ifdef KT_LSAN_ROOTS
        __lsan_unregister_root_region(mConsole, cDataModelDataSize);
#endif
        mConsole->~DM_ServerConsole();
        mBlock.Delete();
    }
    BlockConsole(const BlockConsole&) = delete;
    BlockConsole& operator=(const BlockConsole&) = delete;

    DM_ServerConsole& operator*()
    {
        return *mConsole;
    }
    DM_ServerConsole* operator->()
    {
        return mConsole;
    }

private:
    IPC_SharedMemory mBlock{cDataModelDataName};
    DM_ServerConsole* mConsole = nullptr;
};
} // namespace KtDM
