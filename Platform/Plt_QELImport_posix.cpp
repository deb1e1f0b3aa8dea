/*
 * Defines the library's functions as forwarders that find the real ones at run time. A call goes
 * through Resolve, which keeps the address in that function's own slot and turns to Library while
 * the slot is empty. Missing supplies the answer when there is no address, whether the library or
 * just that symbol is absent.
 */
#include "Platform/Plt_QELImport.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <mutex>
#include <string>
#include <string_view>

namespace
{
constexpr const char* kLibraryFile = "libQEL.so";

void* Library()
{
    static std::once_flag sOnce;
    static void* sLibrary = nullptr;
    // A failed attempt uses up the flag too, so a library not found on the first call stays absent
    // for the life of the process.
    std::call_once(sOnce,
                   []
                   {
                       char self[PATH_MAX];
                       const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
                       if (length <= 0)
                           return;
                       // readlink writes no terminating zero, so the length it returned marks the
                       // end.
                       std::string folder(self, static_cast<size_t>(length));
                       // Keeps the slash: "/opt/a/prog" becomes "/opt/a/", and the second place
                       // tried is "/opt/a/../libQEL.so".
                       folder.erase(folder.rfind('/') + 1);
                       for (const char* place : {"", "../"})
                           if ((sLibrary = dlopen((folder + place + kLibraryFile).c_str(),
                                                  RTLD_NOW | RTLD_LOCAL)))
                               break;
                   });
    return sLibrary;
}

// What a call answers without the library: the predicates answer "no".
constexpr QelStatus Missing(std::string_view inName)
{
    return inName == "QelIsDSP321" || inName == "QelIsTDM2" || inName == "QelIsRimbel"
               ? QelStatus(0)
               : QelStatus(eQelErrNoLibrary);
}

void* Resolve(std::atomic<void*>& ioSlot, const char* inName)
{
    void* function = ioSlot.load(std::memory_order_acquire);
    if (!function)
    {
        void* library = Library();
        function = library ? dlsym(library, inName) : nullptr;
        // Threads racing here look up the same name in the same library, so either store will do.
        // A null leaves the slot empty, and the next call looks again.
        ioSlot.store(function, std::memory_order_release);
    }
    return function;
}
} // namespace

bool Plt_QELLoaded()
{
    return Library() != nullptr;
}

extern "C"
{
#define KESTRO_QEL_IMPORT(name, parameters, arguments)                                             \
    QelStatus name parameters                                                                      \
    {                                                                                              \
        static std::atomic<void*> sFunction;                                                       \
        void* function = Resolve(sFunction, #name);                                                \
        return function ? reinterpret_cast<QelStatus(*) parameters>(function) arguments            \
                        : Missing(#name);                                                          \
    }
    KESTRO_QEL_FUNCTIONS(KESTRO_QEL_IMPORT)
#undef KESTRO_QEL_IMPORT
}
