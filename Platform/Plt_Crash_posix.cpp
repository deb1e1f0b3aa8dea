#include "Platform/Plt_Crash.h"

#include "Platform/Plt_SignalFreeThread.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>

namespace
{
const int cFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Room for the handler and for what the kernel saves of the registers.
constexpr size_t cAlternateStackSize = 64 * 1024;
// How long a crashed thread waits for the watchdog before it ends the process itself, so that a
// report stuck on a lock that the crash left held cannot keep a dead program alive.
constexpr time_t cReportSeconds = 20;
// Reserved regions beyond this size (a sanitizer's shadow memory) are left out of large dumps.
constexpr unsigned long long cLargestRegion = 1ull << 30;

std::atomic<Plt_CrashReporter> sReporter{nullptr};
std::atomic<bool> sCrashing{false};
std::atomic<bool> sWatchdogStarted{false};
std::atomic<pid_t> sWatchdogID{0};
pid_t sOwnerProcess = 0;
int sWakePipe[2] = {-1, -1};
// Filled by the crashed thread before it wakes the watchdog.
Plt_CrashInfo sInfo;
ucontext_t sContext;

thread_local void* tAlternateStack = nullptr;

pid_t CurrentThreadID()
{
    return static_cast<pid_t>(syscall(SYS_gettid));
}

void WriteText(const char* inText)
{
    ssize_t ignored = write(STDERR_FILENO, inText, std::strlen(inText));
    (void)ignored;
}

// Only async-signal-safe work here: the record is copied, the watchdog woken, and this thread
// waits for the watchdog to end the process.
void OnFatalSignal(int inSignal, siginfo_t* inInfo, void* inContext)
{
    bool again = sCrashing.exchange(true);
    if (again && CurrentThreadID() == sWatchdogID.load())
    {
        WriteText("Crash while reporting a crash.\n");
        _exit(1);
    }
    if (!again && sWatchdogStarted.load() && getpid() == sOwnerProcess)
    {
        sInfo.mSignal = inSignal;
        sInfo.mCode = inInfo->si_code;
        sInfo.mFaultAddress = reinterpret_cast<uint64_t>(inInfo->si_addr);
        std::memcpy(&sContext, inContext, sizeof sContext);
        sInfo.mInstructionAddress = static_cast<uint64_t>(sContext.uc_mcontext.gregs[REG_RIP]);
        sInfo.mContext = &sContext;
        char wake = 1;
        ssize_t ignored = write(sWakePipe[1], &wake, 1);
        (void)ignored;
    }
    else if (!again)
    {
        // No watchdog in this process (a child made by fork): nothing safe is left to do.
        WriteText("Fatal signal without a crash watchdog.\n");
        _exit(1);
    }
    // Another thread that crashes meanwhile waits here too; the first crash is the one reported.
    timespec rest{cReportSeconds, 0};
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR)
        ;
    _exit(1);
}

void* Watchdog(void*)
{
    sWatchdogID.store(CurrentThreadID());
    char wake = 0;
    while (read(sWakePipe[0], &wake, 1) != 1)
        ;
    if (Plt_CrashReporter reporter = sReporter.load())
        reporter(sInfo);
    std::fflush(nullptr);
    _exit(1);
}

[[noreturn]] void OnTerminate()
{
    if (!sCrashing.exchange(true))
    {
        Plt_CrashInfo info{0, 0, 0, 0, nullptr};
        if (Plt_CrashReporter reporter = sReporter.load())
            reporter(info);
    }
    std::fflush(nullptr);
    _exit(1);
}

bool StartWatchdog()
{
    // The watchdog still takes the fatal signals, so that its own crash is reported.
    if (pipe2(sWakePipe, O_CLOEXEC) != 0 ||
        !Plt_StartSignalFreeThread(Watchdog, "Crash Watchdog", cFatalSignals))
        return false;
    sWatchdogStarted.store(true);
    return true;
}
} // namespace

bool Plt_InstallCrashHandlers(Plt_CrashReporter inReporter)
{
    sReporter.store(inReporter);
    static std::once_flag sOnce;
    static bool sInstalled = false;
    std::call_once(sOnce,
                   []
                   {
                       sOwnerProcess = getpid();
                       if (!StartWatchdog())
                           return;
                       struct sigaction action;
                       std::memset(&action, 0, sizeof action);
                       action.sa_sigaction = OnFatalSignal;
                       action.sa_flags = SA_SIGINFO | SA_ONSTACK;
                       sigfillset(&action.sa_mask);
                       for (int fatal : cFatalSignals)
                           sigaction(fatal, &action, nullptr);
                       std::set_terminate(OnTerminate);
                       sInstalled = true;
                   });
    Plt_PrepareCrashStack();
    return sInstalled;
}

void Plt_PrepareCrashStack()
{
    if (tAlternateStack)
        return;
    void* stack = mmap(nullptr, cAlternateStackSize, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (stack == MAP_FAILED)
        return;
    stack_t alternate{};
    alternate.ss_sp = stack;
    alternate.ss_size = cAlternateStackSize;
    if (sigaltstack(&alternate, nullptr) != 0)
    {
        munmap(stack, cAlternateStackSize);
        return;
    }
    tAlternateStack = stack;
}

void Plt_ReleaseCrashStack()
{
    if (!tAlternateStack)
        return;
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    munmap(tAlternateStack, cAlternateStackSize);
    tAlternateStack = nullptr;
}

namespace
{
bool WriteAll(int inFile, const char* inData, size_t inLength)
{
    while (inLength > 0)
    {
        ssize_t written = write(inFile, inData, inLength);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        inData += written;
        inLength -= static_cast<size_t>(written);
    }
    return true;
}

// Copies one writable region of our own memory through /proc/self/mem, which reports pages that
// cannot be read instead of faulting on them.
bool WriteRegion(int inFile, int inMemory, uint64_t inBegin, uint64_t inEnd)
{
    char buffer[65536];
    for (uint64_t at = inBegin; at < inEnd;)
    {
        size_t chunk = static_cast<size_t>(std::min<uint64_t>(sizeof buffer, inEnd - at));
        ssize_t got = pread(inMemory, buffer, chunk, static_cast<off_t>(at));
        if (got <= 0)
            std::memset(buffer, 0, chunk), got = static_cast<ssize_t>(chunk);
        if (!WriteAll(inFile, buffer, static_cast<size_t>(got)))
            return false;
        at += static_cast<uint64_t>(got);
    }
    return true;
}
} // namespace

bool Plt_WriteProcessDump(const char* inPath, const std::string& inHeader, bool inLarge)
{
    int file = open(inPath, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0)
        return false;
    std::string maps;
    if (FILE* input = std::fopen("/proc/self/maps", "re"))
    {
        char line[4096];
        while (std::fgets(line, sizeof line, input))
            maps += line;
        std::fclose(input);
    }
    std::string text = inHeader + "Memory Map:\n" + maps;
    bool written = WriteAll(file, text.data(), text.size());
    if (written && inLarge)
    {
        int memory = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
        size_t begin = 0;
        while (written && memory >= 0 && begin < maps.size())
        {
            size_t end = maps.find('\n', begin);
            std::string line = maps.substr(begin, end - begin);
            begin = end == std::string::npos ? maps.size() : end + 1;
            unsigned long long from = 0, to = 0;
            char permissions[5] = {};
            if (std::sscanf(line.c_str(), "%llx-%llx %4s", &from, &to, permissions) != 3 ||
                permissions[0] != 'r' || permissions[1] != 'w' || to - from > cLargestRegion)
                continue;
            char title[96];
            int length = std::snprintf(title, sizeof title, "\nRegion %016llx-%016llx\n", from, to);
            written = WriteAll(file, title, static_cast<size_t>(length)) &&
                      WriteRegion(file, memory, from, to);
        }
        if (memory >= 0)
            close(memory);
    }
    int error = errno;
    if (close(file) != 0 && written)
        return false;
    errno = error;
    return written;
}

const char* Plt_CrashExceptionName(int inSignal, int inCode)
{
    switch (inSignal)
    {
    case SIGSEGV:
        return "ACCESS_VIOLATION";
    case SIGBUS:
        return inCode == BUS_ADRALN ? "DATATYPE_MISALIGNMENT" : "IN_PAGE_ERROR";
    case SIGILL:
        return inCode == ILL_PRVOPC || inCode == ILL_PRVREG ? "PRIV_INSTRUCTION"
                                                            : "ILLEGAL_INSTRUCTION";
    case SIGFPE:
        switch (inCode)
        {
        case FPE_INTDIV:
            return "INT_DIVIDE_BY_ZERO";
        case FPE_INTOVF:
            return "INT_OVERFLOW";
        case FPE_FLTDIV:
            return "FLT_DIVIDE_BY_ZERO";
        case FPE_FLTOVF:
            return "FLT_OVERFLOW";
        case FPE_FLTUND:
            return "FLT_UNDERFLOW";
        case FPE_FLTRES:
            return "FLT_INEXACT_RESULT";
        case FPE_FLTSUB:
            return "ARRAY_BOUNDS_EXCEEDED";
        default:
            return "FLT_INVALID_OPERATION";
        }
    case SIGABRT:
        return "ABORT";
    default:
        return nullptr;
    }
}

void Plt_RaiseFault()
{
    raise(SIGSEGV);
    // Without a handler the signal has ended the process already; a handler that returned
    // leaves the abort.
    std::abort();
}
