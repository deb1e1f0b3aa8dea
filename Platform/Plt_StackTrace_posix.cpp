#include "Platform/Plt_Crash.h"
#include "Platform/Plt_StackTrace.h"

#define UNW_LOCAL_ONLY
#include <cxxabi.h>
#include <dlfcn.h>
#include <libunwind.h>

#include <cstdlib>
#include <cstring>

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
void Walk(unw_cursor_t& inCursor, std::vector<Plt_StackFrame>& outFrames, size_t inMaxFrames)
{
    do
    {
        unw_word_t ip = 0;
        if (unw_get_reg(&inCursor, UNW_REG_IP, &ip) != 0 || ip == 0)
            break;
        Plt_StackFrame frame;
        frame.mAddress = ip;
        frame.mSymbol = DescribeSymbol(inCursor);
        DescribeModule(ip, frame);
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
    Walk(cursor, outFrames, inMaxFrames);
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
    Walk(cursor, outFrames, inMaxFrames);
    return true;
}
