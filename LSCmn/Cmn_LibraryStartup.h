// The library's process-wide objects. They are built when the library is loaded, in the order of
// ECmn_LibraryGlobal and before any program code runs, and released in the reverse order when it
// is unloaded (at the latest when the process exits). Each stays with the module that uses it;
// its place in the order is given here, through the static-initialisation priority, so that the
// order holds across the library's source files. Loading runs no program logic: start-up
// functions run only when the program calls Cmn_OrderedInit with EOrderedInitPriority_Run.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>
#include <utility>

enum ECmn_LibraryGlobal : int32_t
{
    eCmn_LibraryGlobal_ContextTracers = 1,
    eCmn_LibraryGlobal_FailureLock = 2,
    eCmn_LibraryGlobal_RepeatFilter = 3,
    eCmn_LibraryGlobal_CrashStartup = 4,
    eCmn_LibraryGlobal_TraceSink = 5,
    eCmn_LibraryGlobal_CrashMonitorRegistry = 6,
    eCmn_LibraryGlobal_DialogLock = 7,
    eCmn_LibraryGlobal_LocationWarnings = 8,
    eCmn_LibraryGlobal_MessageWarnings = 9,
    eCmn_LibraryGlobal_Preferences = 10,
    // 11: the stack walker here needs no lock of its own.
    eCmn_LibraryGlobal_EmptyString = 12,
    eCmn_LibraryGlobal_WaitDialogLock = 13,
    eCmn_LibraryGlobal_FolderFinder = 14,
    eCmn_LibraryGlobal_Count = 14,
};

// Above the priorities that the C++ runtime keeps for itself, and below the default of every
// other static object, so that those are built after the library's objects and released before.
constexpr int kCmn_LibraryInitPriority = 1000;
#define Cmn_LIBRARY_GLOBAL(inOrder)                                                                \
    __attribute__((init_priority(kCmn_LibraryInitPriority + (inOrder))))

namespace Cmn_LibraryStartup
{
COREKIT_API void Built(ECmn_LibraryGlobal inGlobal);
COREKIT_API void Released(ECmn_LibraryGlobal inGlobal);
} // namespace Cmn_LibraryStartup

// A process-wide object of the library: the object itself, which notes when it is built and
// released. Define one with Cmn_LIBRARY_GLOBAL(tOrder).
template <class T, ECmn_LibraryGlobal tOrder> class COREKIT_API Cmn_LibraryGlobal : public T
{
public:
    template <class... A> explicit Cmn_LibraryGlobal(A&&... inArgs) : T(std::forward<A>(inArgs)...)
    {
        Cmn_LibraryStartup::Built(tOrder);
    }
    ~Cmn_LibraryGlobal() { Cmn_LibraryStartup::Released(tOrder); }
    Cmn_LibraryGlobal(const Cmn_LibraryGlobal&) = delete;
    Cmn_LibraryGlobal& operator=(const Cmn_LibraryGlobal&) = delete;
};
