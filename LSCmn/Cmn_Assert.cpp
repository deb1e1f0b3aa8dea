#include "LSCmn/Cmn_Assert.h"

#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_LibraryStartup.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_OrderedInit.h"
#include "LSCmn/Cmn_RepeatCounter.h"
#include "LSCmn/Cmn_StackWalker.h"
#include "LSCmn/Cmn_TestMode.h"
#include "LSCmn/Cmn_Thread.h"
#include "LSCmn/Cmn_Time.h"
#include "Platform/Plt_Crash.h"
#include "Platform/Plt_Diagnostics.h"
#include "Platform/Plt_Failure.h"
#include "Platform/Plt_File.h"
#include "Platform/Plt_Process.h"
#include "Platform/Plt_StackTrace.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

const char* Cmn_Assert::SoftwareVersion = nullptr;

namespace
{
// One call site: pointers compared by identity, since a site always passes the same literals.
struct Cmn_FailureLocation
{
    const char* mFile;
    int32_t mLine;
    const char* mText;

    bool operator<(const Cmn_FailureLocation& inOther) const
    {
        auto file = reinterpret_cast<uintptr_t>(mFile);
        auto otherFile = reinterpret_cast<uintptr_t>(inOther.mFile);
        if (file != otherFile)
            return file < otherFile;
        if (mLine != inOther.mLine)
            return mLine < inOther.mLine;
        return reinterpret_cast<uintptr_t>(mText) < reinterpret_cast<uintptr_t>(inOther.mText);
    }
};

// Failure messages are keyed by file and line alone, whatever their text.
const char cEmptyText[] = "";

// The failure records are library globals (Cmn_LibraryStartup.h): a failure that a program's
// static destructor reports at exit still finds them, since the program's statics go first.
// Filled during start-up, before failures are expected.
Cmn_LibraryGlobal<std::vector<void (*)()>, eCmn_LibraryGlobal_ContextTracers>
    sContextTracers Cmn_LIBRARY_GLOBAL(eCmn_LibraryGlobal_ContextTracers);
// Serialises failure dialogs, crash dumps and the crash report.
Cmn_LibraryGlobal<Cmn_CriticalSection, eCmn_LibraryGlobal_FailureLock>
    sFailureLock Cmn_LIBRARY_GLOBAL(eCmn_LibraryGlobal_FailureLock);

struct Cmn_RepeatFilter
{
    Cmn_Benaphore mLock;
    std::map<Cmn_FailureLocation, Cmn_RepeatCounter> mRepeats;
    // Guarded by sFailureLock, which the dialog holds.
    std::set<Cmn_FailureLocation> mAlwaysContinue;
};
Cmn_LibraryGlobal<Cmn_RepeatFilter, eCmn_LibraryGlobal_RepeatFilter>
    sRepeatFilter Cmn_LIBRARY_GLOBAL(eCmn_LibraryGlobal_RepeatFilter);

std::atomic<int32_t> sInProgress{0};
std::atomic<uint64_t> sNextMemoryTrace{0};

bool ShouldReport(const Cmn_FailureLocation& inLocation)
{
    Cmn_BenaphoreLocker lock(&sRepeatFilter.mLock);
    return sRepeatFilter.mRepeats[inLocation].ShouldReport(Cmn_Time::GetInMilliseconds());
}

// The "Stop" answer's way out: the dump the tester asks for, then the process ends at once with
// the log flushed.
[[noreturn]] void StopAtUsersRequest()
{
    Cmn_Trace("The user decides to abort execution! Should we make a crash dump?\n");
    char question[1024];
    std::snprintf(question, sizeof question,
                  "%s will stop now at your request.\n\nWhat type of crash dump do you want?",
                  Cmn_ModuleName());
    EDialogButton answer = Cmn_Dialog::AskUser(question, "Crash Dump?", 0x51212, "Small Crash Dump",
                                               "Large Crash Dump", "None");
    if (answer == eDialogButton_Action3)
        Cmn_Trace("No crash dump requested.\n");
    else
        Cmn_Assert::CrashDump(answer == eDialogButton_Action2, nullptr);
    Cmn_Log::Flush();
    Plt_ExitNow(0);
}

void ShowFailureDialog(const char* inMessage, const char* inContinueLabel, const char* inTitle,
                       const Cmn_FailureLocation& inLocation)
{
    if (Cmn_TestModeLevel() < 2)
        return;
    Cmn_CriticalSectionLocker lock(&sFailureLock);
    sInProgress.fetch_add(1);
    if (Plt_IsDebuggerPresent())
    {
        std::fflush(nullptr);
        Plt_BreakIntoDebugger();
    }
    else if (sRepeatFilter.mAlwaysContinue.count(inLocation))
        Cmn_Trace("Auto continue...\n");
    else
    {
        char caption[128];
        std::snprintf(caption, sizeof caption, "%s in %s...", inTitle, Cmn_ModuleName());
        char question[1024];
        std::snprintf(question, sizeof question, "'%s' %s %s(%d)\n\nShould we try to continue?",
                      inMessage, inLocation.mText == inMessage ? "failed in" : "in",
                      inLocation.mFile, inLocation.mLine);
        char always[128];
        std::snprintf(always, sizeof always, "Always %s", inContinueLabel);

        EDialogButton answer =
            Cmn_Dialog::AskUser(question, caption, 0x11112, "Stop", inContinueLabel, always);
        if (answer == eDialogButton_Action1)
            StopAtUsersRequest();
        if (answer == eDialogButton_Action3)
        {
            Cmn_Trace("The user wants to always ignore this error...\n");
            sRepeatFilter.mAlwaysContinue.insert(inLocation);
        }
        else
            Cmn_Trace("The user wants to continue...\n");
        if (Plt_IsDebuggerPresent())
            Plt_BreakIntoDebugger();
    }
    sInProgress.fetch_sub(1);
}

// The system error that the failing call left: taken when the report begins, since every system
// call of the report (the repeat filter, the log, the preferences) may change it, put back for the
// context trace, and left to the caller as it found it.
class Cmn_FailingCallsError
{
public:
    Cmn_FailingCallsError() : mError(Plt_File::GetLastError()) {}
    ~Cmn_FailingCallsError() { Restore(); }
    Cmn_FailingCallsError(const Cmn_FailingCallsError&) = delete;
    Cmn_FailingCallsError& operator=(const Cmn_FailingCallsError&) = delete;
    void Restore() const { Plt_File::SetLastError(mError); }

private:
    uint32_t mError;
};

// The report line, the context and the dialog of a failure that the repeat filter let through.
// Not inlined: the stack trace leaves out a fixed number of frames to begin at the failing code.
__attribute__((noinline)) void Report(EFailureType inType, const char* inFormat,
                                      const char* inMessage, const char* inContinueLabel,
                                      const char* inTitle, const Cmn_FailureLocation& inLocation,
                                      const Cmn_FailingCallsError& inError)
{
    Cmn_TraceFailure(inType, inFormat, inMessage, inLocation.mFile, inLocation.mLine);
    inError.Restore();
    Cmn_Assert::TraceContext();
    ShowFailureDialog(inMessage, inContinueLabel, inTitle, inLocation);
}
} // namespace

bool Cmn_Assert::FailedAssert(const char* inExpression, const char* inFile, int inLine)
{
    const Cmn_FailingCallsError error;
    Cmn_FailureLocation location{inFile, inLine, inExpression};
    if (ShouldReport(location))
        Report(eFailureType_FailedAssert, "'%s' failed in %s(%d).", inExpression, "Throw", "Assert",
               location, error);
    char text[1024];
    std::snprintf(text, sizeof text, "Assertion \"%s\" in \"%s\", line %d", inExpression, inFile,
                  inLine);
    throw std::runtime_error(text);
}

bool Cmn_Assert::FailedVerify(const char* inExpression, const char* inFile, int inLine)
{
    const Cmn_FailingCallsError error;
    Cmn_FailureLocation location{inFile, inLine, inExpression};
    if (ShouldReport(location))
        Report(eFailureType_FailedVerify, "'%s' failed in %s(%d).", inExpression, "Continue",
               "Failed Verify", location, error);
    return false;
}

void Cmn_Assert::Failure(const char* inMessage, const char* inFile, int inLine)
{
    const Cmn_FailingCallsError error;
    Cmn_FailureLocation location{inFile, inLine, cEmptyText};
    if (ShouldReport(location))
        Report(eFailureType_Failure, "%s in %s(%d).", inMessage, "Continue", "Failure", location,
               error);
    // Keeps the report from becoming a jump, which would hide this frame from the stack trace.
    asm volatile("" ::: "memory");
}

bool Cmn_Assert::FailedCheck(const char* inExpression, const char* inFile, int inLine)
{
    if (ShouldReport({inFile, inLine, inExpression}))
        Cmn_Trace("%s, '%s' check failed in %s(%d).\n",
                  Cmn_Time::GetAsString("MMM d yyyy", "H:mm:ss", " @ ").c_str(), inExpression,
                  inFile, inLine);
    return false;
}

namespace
{
// The platform layer's failures are reported as the program's own, from the library's load on.
[[maybe_unused]] const bool sReportsPlatformFailures = []
{
    Plt_Failure::gVerify = &Cmn_Assert::FailedVerify;
    Plt_Failure::gAssert = &Cmn_Assert::FailedAssert;
    return true;
}();
} // namespace

bool Cmn_Assert::IsFailing()
{
    return sInProgress.load() > 0;
}

namespace
{
// The context trace without its stack trace: memory, counts, tracers and the last error.
void TraceContextWithoutStack()
{
    uint32_t lastError = Plt_File::GetLastError();

    uint64_t now = Cmn_Time::GetInMilliseconds();
    uint64_t allowed = sNextMemoryTrace.load();
    if (now >= allowed && sNextMemoryTrace.compare_exchange_strong(allowed, now + 500))
    {
        // No window system yet: the process holds no GDI or USER objects.
        const unsigned gdiObjects = 0, userObjects = 0;
        Plt_MemoryStatus memory;
        if (Plt_GetMemoryStatus(memory))
            Cmn_Trace("Free RAM: %lld MB, Page File left: %lld MB, Load: %ld%%, GDI Objects: %u, "
                      "User Objects: %u.\n",
                      static_cast<long long>(memory.mAvailablePhysical >> 20),
                      static_cast<long long>(memory.mAvailablePageFile >> 20),
                      static_cast<long>(memory.mLoad), gdiObjects, userObjects);
        else
            Cmn_Trace("GDI Objects: %u, User Objects: %u.\n", gdiObjects, userObjects);
        for (void (*tracer)() : sContextTracers)
            tracer();
    }

    if (lastError != 0)
        Cmn_Trace("Last Win32 error: %s\n", Cmn_FS::GetErrorDescription(lastError).c_str());
}
} // namespace

__attribute__((noinline)) void Cmn_Assert::TraceContext()
{
    TraceContextWithoutStack();
    PrintStackTrace(5);
    // Keeps the call above from becoming a jump, which would hide this frame from the walk.
    asm volatile("" ::: "memory");
}

void Cmn_Assert::AddContextTracer(void (*inTracer)())
{
    sContextTracers.push_back(inTracer);
}

namespace
{
void TraceFrames(const std::vector<Plt_StackFrame>& inFrames, bool inWalked, long inSkipFrames)
{
    std::string text = "Stack Trace:\n";
    if (!inWalked)
        text += "StackTrace unavailable because DbgHelp initialization failed.\n";
    for (size_t i = inSkipFrames > 0 ? static_cast<size_t>(inSkipFrames) : 0; i < inFrames.size();
         ++i)
    {
        char line[1024];
        std::snprintf(line, sizeof line, "0x%08llX : %s (%s @ 0x%08llX)\n",
                      static_cast<unsigned long long>(inFrames[i].mAddress),
                      inFrames[i].mSymbol.c_str(), inFrames[i].mModule.c_str(),
                      static_cast<unsigned long long>(inFrames[i].mModuleBase));
        text += line;
    }
    Cmn_Trace("%s", text.c_str());
}
} // namespace

__attribute__((noinline)) void Cmn_Assert::PrintStackTrace(long inSkipFrames)
{
    const Cmn_StackWalker walker;
    TraceFrames(walker.GetFrames(), walker.IsWalked(), inSkipFrames);
}

namespace
{
// Set while the crash report runs.
std::atomic<bool> sHandlerRunning{false};

// The dump's file name: the run log's name without ".log", the version and the moment to the
// second (so two dumps of one minute stay apart), with characters that a file name cannot hold
// made hyphens.
Cmn_String DumpFileName()
{
    std::string name = Cmn_Log::GetLogFilePath().c_str();
    name = name.substr(name.find_last_of("/\\") + 1);
    if (name.size() >= 4 &&
        Cmn_String(name.substr(name.size() - 4).c_str()).Compare(".log", false) == 0)
        name.erase(name.size() - 4);
    if (Cmn_Assert::SoftwareVersion)
        name += std::string(" - ") + Cmn_Assert::SoftwareVersion;
    name += " ";
    name += Cmn_Time::GetAsString("MMM-dd-yy", "HH-mm-ss", " ").c_str();
    name += ".dmp";
    for (char& c : name)
        if (std::string("/\\?*:\"<>|").find(c) != std::string::npos)
            c = '-';
    return Cmn_String(name.substr(0, 255).c_str());
}

std::string DumpHeader(bool inLarge, const Plt_CrashInfo* inException)
{
    char text[512];
    std::snprintf(text, sizeof text, "Kestro %s dump of %s (version %s, process %d)\n",
                  inLarge ? "large" : "small", Cmn_ModuleName(),
                  Cmn_Assert::SoftwareVersion ? Cmn_Assert::SoftwareVersion : "unknown",
                  Plt_CurrentProcessId());
    std::string header = text;
    const void* crashContext = nullptr;
    if (inException)
    {
        std::snprintf(text, sizeof text,
                      "Signal %d, code %d, fault address 0x%08llX, at 0x%08llX\n",
                      inException->mSignal, inException->mCode,
                      static_cast<unsigned long long>(inException->mFaultAddress),
                      static_cast<unsigned long long>(inException->mInstructionAddress));
        header += text;
        crashContext = inException->mContext;
    }
    Cmn_StackWalker walker(crashContext);
    if (walker.GetFrames().empty() && crashContext)
        walker = Cmn_StackWalker();
    header += "Stack:\n";
    for (const Plt_StackFrame& frame : walker.GetFrames())
    {
        std::snprintf(text, sizeof text, "0x%08llX : %s (%s)\n",
                      static_cast<unsigned long long>(frame.mAddress), frame.mSymbol.c_str(),
                      frame.mModule.c_str());
        header += text;
    }
    return header;
}

// Takes the failure lock unless the crashed thread left it held (a crash inside a failure
// dialog); the report then goes on without it.
bool EnterFailureLockForCrash()
{
    for (int attempt = 0; attempt < 200; ++attempt)
    {
        if (sFailureLock.TryToEnter())
            return true;
        Plt_Sleep(10);
    }
    return false;
}

// The report of a crash: runs on the watchdog thread (or the thread that called std::terminate),
// outside any signal handler; the process ends with exit code 1 when it returns.
void UnhandledExceptionHandler(const Plt_CrashInfo& inInfo)
{
    sInProgress.fetch_add(1);
    bool locked = EnterFailureLockForCrash();
    if (!sHandlerRunning.exchange(true))
    {
        TraceContextWithoutStack();
        const Cmn_StackWalker walker(inInfo.mContext);
        TraceFrames(walker.GetFrames(), walker.IsWalked(), 0);
        std::fflush(nullptr);

        std::string text;
        if (inInfo.mSignal != 0)
        {
            char name[16];
            const char* known = Plt_CrashExceptionName(inInfo.mSignal, inInfo.mCode);
            if (!known)
                std::snprintf(name, sizeof name, "0x%08X", static_cast<unsigned>(inInfo.mSignal));
            char line[256];
            std::snprintf(line, sizeof line, "An unhandled exception occurred: %s @ 0x%08llX.",
                          known ? known : name,
                          static_cast<unsigned long long>(inInfo.mInstructionAddress));
            Cmn_Warning("%s", line);
            text = std::string(line) + Cmn_ModuleName() +
                   " will now abort.\n\nWhat type of crash dump do you want?";
        }
        else
        {
            text =
                std::string("An unspecified & unhandled exception occurred in ") + Cmn_ModuleName();
            Cmn_Warning("%s.", text.c_str());
            text += ".\n\nWhat type of crash dump do you want?";
        }
        text = text.substr(0, 1023);

        if (Cmn_InTestMode())
        {
            char caption[128];
            std::snprintf(caption, sizeof caption, "Unhandled Exception in %s", Cmn_ModuleName());
            EDialogButton answer = Cmn_Dialog::AskUser(
                text.c_str(), caption, 0x51012, "Small Crash Dump", "Large Crash Dump", "None");
            if (answer != eDialogButton_Action3)
                Cmn_Assert::CrashDump(answer == eDialogButton_Action2, &inInfo);
        }
    }
    sHandlerRunning.store(false);
    Cmn_Log::Flush();
    (void)locked;
}

// The library's start-up step: the earlier function of its slot first, then the crash handlers.
Cmn_OrderedInitFunction sBeforeInstall = nullptr;
void InstallExceptionFilter()
{
    if (sBeforeInstall)
        sBeforeInstall();
    Plt_InstallCrashHandlers(UnhandledExceptionHandler);
}
struct Cmn_CrashStartup
{
    Cmn_CrashStartup()
    {
        sBeforeInstall = Cmn_OrderedInit(InstallExceptionFilter, EOrderedInitPriority_2);
    }
};
Cmn_LibraryGlobal<Cmn_CrashStartup, eCmn_LibraryGlobal_CrashStartup>
    sCrashStartup Cmn_LIBRARY_GLOBAL(eCmn_LibraryGlobal_CrashStartup);
} // namespace

void Cmn_Assert::CrashDump(bool inLarge, const Plt_CrashInfo* inException)
{
    Cmn_CriticalSectionLocker lock(&sFailureLock);
    // The folder that stands for the root of drive C.
    Cmn_String folder = Cmn_FolderFinder::GetHomeFolder() + "/C";
    Cmn_String path = folder + "/" + DumpFileName();
    Cmn_Log::Flush();
    bool written =
        Cmn_FS::CreateFolder(folder, false) &&
        Plt_WriteProcessDump(path.ToUTF8().c_str(), DumpHeader(inLarge, inException), inLarge);
    if (written)
        Cmn_Trace("%s crash dump done!\n", inLarge ? "Large" : "Small");
    else
    {
        Cmn_Trace("Crash dump failed: %s\n", Cmn_FS::GetLastErrorDescription().c_str());
        Cmn_Dialog::Ask("No crash dump could be created...", "No Crash Dump", 0x51010);
    }
}
