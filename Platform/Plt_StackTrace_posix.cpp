#include "Platform/Plt_Crash.h"
#include "Platform/Plt_StackTrace.h"

#define UNW_LOCAL_ONLY
#include <cxxabi.h>
#include <dlfcn.h>
#include <libunwind.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace
{
std::string DescribeSymbol(unw_cursor_t& inCursor)
{
    char mangled[2001];
    unw_word_t displacement = 0;
    if (unw_get_proc_name(&inCursor, mangled, sizeof mangled, &displacement) != 0)
        return "<No Symbol>";
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string text = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    text += " + " + std::to_string(static_cast<long long>(displacement));
    // A symbol text holds at most 511 characters.
    if (text.size() > 511)
        text.resize(511);
    return text;
}

void DescribeModule(uint64_t inAddress, Plt_StackFrame& outFrame)
{
    Dl_info info;
    outFrame.mModule = "<Unknown Module>";
    outFrame.mModuleBase = 0;
    if (dladdr(reinterpret_cast<void*>(inAddress), &info) == 0)
        return;
    outFrame.mModuleBase = reinterpret_cast<uint64_t>(info.dli_fbase);
    if (info.dli_fname && *info.dli_fname)
    {
        const char* slash = std::strrchr(info.dli_fname, '/');
        outFrame.mModule = slash ? slash + 1 : info.dli_fname;
    }
}
} // namespace

namespace
{
// Naming a frame reads its module's symbol table from the file, milliseconds each time, and a
// failure reported again walks the same addresses: the names are kept, each with the module it
// was found in, so that an address in a module loaded since in the same place is named afresh.
class SymbolCache
{
public:
    std::string Describe(unw_cursor_t& inCursor, const Plt_StackFrame& inFrame)
    {
        std::string symbol;
        if (Find(inFrame, symbol))
            return symbol;
        symbol = DescribeSymbol(inCursor);
        Keep(inFrame, symbol);
        return symbol;
    }

private:
    static constexpr size_t cMaxNames = 4096;
    struct Entry
    {
        std::string mModule;
        uint64_t mModuleBase;
        std::string mSymbol;
    };

    // The cache is only tried, never waited for: a walk that finds it busy (another thread's
    // walk, or a failure report of a crash inside it) names its frames itself.
    bool TryEnter() { return !mBusy.test_and_set(std::memory_order_acquire); }
    void Leave() { mBusy.clear(std::memory_order_release); }

    bool Find(const Plt_StackFrame& inFrame, std::string& outSymbol)
    {
        if (!TryEnter())
            return false;
        auto found = mNames.find(inFrame.mAddress);
        bool known = found != mNames.end() && found->second.mModuleBase == inFrame.mModuleBase &&
                     found->second.mModule == inFrame.mModule;
        if (known)
            outSymbol = found->second.mSymbol;
        Leave();
        return known;
    }
    void Keep(const Plt_StackFrame& inFrame, const std::string& inSymbol)
    {
        if (!TryEnter())
            return;
        if (mNames.size() >= cMaxNames)
            mNames.clear();
        mNames[inFrame.mAddress] = {inFrame.mModule, inFrame.mModuleBase, inSymbol};
        Leave();
    }

    std::atomic_flag mBusy = ATOMIC_FLAG_INIT;
    std::unordered_map<uint64_t, Entry> mNames;
};

SymbolCache& TheSymbolCache()
{
    static SymbolCache* sCache = new SymbolCache; // never destroyed: traces run until the end
    return *sCache;
}

// inCached: a crashed thread's walk names every frame itself, taking no lock that the crash may
// have left held.
void Walk(unw_cursor_t& inCursor, std::vector<Plt_StackFrame>& outFrames, size_t inMaxFrames,
          bool inCached)
{
    do
    {
        unw_word_t ip = 0;
        if (unw_get_reg(&inCursor, UNW_REG_IP, &ip) != 0 || ip == 0)
            break;
        Plt_StackFrame frame;
        frame.mAddress = ip;
        DescribeModule(ip, frame);
        frame.mSymbol =
            inCached ? TheSymbolCache().Describe(inCursor, frame) : DescribeSymbol(inCursor);
        outFrames.push_back(std::move(frame));
    } while (outFrames.size() < inMaxFrames && unw_step(&inCursor) > 0);
}
} // namespace

__attribute__((noinline)) bool Plt_CaptureStack(std::vector<Plt_StackFrame>& outFrames,
                                                size_t inMaxFrames)
{
    outFrames.clear();
    unw_context_t context;
    unw_cursor_t cursor;
    if (unw_getcontext(&context) != 0 || unw_init_local(&cursor, &context) != 0)
        return false;
    Walk(cursor, outFrames, inMaxFrames, true);
    return true;
}

bool Plt_CaptureCrashedStack(std::vector<Plt_StackFrame>& outFrames, size_t inMaxFrames,
                             const void* inContext)
{
    outFrames.clear();
    // The saved registers of a signal are a ucontext_t, which is what libunwind's local context
    // is on this platform; the crashed thread stays stopped in its handler while we walk.
    unw_context_t context;
    std::memcpy(&context, inContext, sizeof context);
    unw_cursor_t cursor;
    if (unw_init_local2(&cursor, &context, UNW_INIT_SIGNAL_FRAME) != 0)
        return false;
    Walk(cursor, outFrames, inMaxFrames, false);
    return true;
}
