#include "LSCmn/Cmn_Assert.h"

#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_RepeatCounter.h"
#include "LSCmn/Cmn_TestMode.h"
#include "LSCmn/Cmn_Thread.h"
#include "LSCmn/Cmn_Time.h"
#include "Platform/Plt_Diagnostics.h"
#include "Platform/Plt_File.h"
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

struct Cmn_FailureState
{
    Cmn_Benaphore mRepeatLock;
    std::map<Cmn_FailureLocation, Cmn_RepeatCounter> mRepeats;
    // Guarded by mFailureLock, which the dialog holds.
    std::set<Cmn_FailureLocation> mAlwaysContinue;
    Cmn_CriticalSection mFailureLock;
    // Filled during start-up, before failures are expected.
    std::vector<void (*)()> mContextTracers;
};

Cmn_FailureState& State()
{
    static Cmn_FailureState sState;
    return sState;
}

std::atomic<int32_t> sInProgress{0};
std::atomic<uint64_t> sNextMemoryTrace{0};

bool ShouldReport(const Cmn_FailureLocation& inLocation)
{
    Cmn_FailureState& state = State();
    Cmn_BenaphoreLocker lock(&state.mRepeatLock);
    return state.mRepeats[inLocation].ShouldReport(Cmn_Time::GetInMilliseconds());
}

// Asks for the "Stop" answer's way out: the process ends at once, the log flushed.
[[noreturn]] void StopAtUsersRequest()
{
    Cmn_Trace("The user decides to abort execution! Should we make a crash dump?\n");
    Cmn_Log::Flush();
    Plt_ExitNow(0);
}

void ShowFailureDialog(const char* inMessage, const char* inContinueLabel, const char* inTitle,
                       const Cmn_FailureLocation& inLocation)
{
    if (Cmn_TestModeLevel() < 2)
        return;
    Cmn_FailureState& state = State();
    Cmn_CriticalSectionLocker lock(&state.mFailureLock);
    sInProgress.fetch_add(1);
    if (Plt_IsDebuggerPresent())
    {
        std::fflush(nullptr);
        Plt_BreakIntoDebugger();
    }
    else if (state.mAlwaysContinue.count(inLocation))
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
            state.mAlwaysContinue.insert(inLocation);
        }
        else
            Cmn_Trace("The user wants to continue...\n");
        if (Plt_IsDebuggerPresent())
            Plt_BreakIntoDebugger();
    }
    sInProgress.fetch_sub(1);
}

// The report line, the context and the dialog of a failure that the repeat filter let through.
// Not inlined: the stack trace leaves out a fixed number of frames to begin at the failing code.
__attribute__((noinline)) void Report(EFailureType inType, const char* inFormat,
                                      const char* inMessage, const char* inContinueLabel,
                                      const char* inTitle, const Cmn_FailureLocation& inLocation)
{
    Cmn_TraceFailure(inType, inFormat, inMessage, inLocation.mFile, inLocation.mLine);
    Cmn_Assert::TraceContext();
    ShowFailureDialog(inMessage, inContinueLabel, inTitle, inLocation);
}
} // namespace

bool Cmn_Assert::FailedAssert(const char* inExpression, const char* inFile, int inLine)
{
    Cmn_FailureLocation location{inFile, inLine, inExpression};
    if (ShouldReport(location))
        Report(eFailureType_FailedAssert, "'%s' failed in %s(%d).", inExpression, "Throw", "Assert",
               location);
    char text[1024];
    std::snprintf(text, sizeof text, "Assertion \"%s\" in \"%s\", line %d", inExpression, inFile,
                  inLine);
    throw std::runtime_error(text);
}

bool Cmn_Assert::FailedVerify(const char* inExpression, const char* inFile, int inLine)
{
    Cmn_FailureLocation location{inFile, inLine, inExpression};
    if (ShouldReport(location))
        Report(eFailureType_FailedVerify, "'%s' failed in %s(%d).", inExpression, "Continue",
               "Failed Verify", location);
    return false;
}

void Cmn_Assert::Failure(const char* inMessage, const char* inFile, int inLine)
{
    Cmn_FailureLocation location{inFile, inLine, cEmptyText};
    if (ShouldReport(location))
        Report(eFailureType_Failure, "%s in %s(%d).", inMessage, "Continue", "Failure", location);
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

bool Cmn_Assert::IsFailing()
{
    return sInProgress.load() > 0;
}

__attribute__((noinline)) void Cmn_Assert::TraceContext()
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
        for (void (*tracer)() : State().mContextTracers)
            tracer();
    }

    if (lastError != 0)
        Cmn_Trace("Last Win32 error: %s\n", Cmn_FS::GetErrorDescription(lastError).c_str());
    PrintStackTrace(5);
    // Keeps the call above from becoming a jump, which would hide this frame from the walk.
    asm volatile("" ::: "memory");
}

void Cmn_Assert::AddContextTracer(void (*inTracer)())
{
    State().mContextTracers.push_back(inTracer);
}

__attribute__((noinline)) void Cmn_Assert::PrintStackTrace(long inSkipFrames)
{
    std::vector<Plt_StackFrame> frames;
    std::string text = "Stack Trace:\n";
    if (!Plt_CaptureStack(frames, 100))
        text += "StackTrace unavailable because DbgHelp initialization failed.\n";
    for (size_t i = inSkipFrames > 0 ? static_cast<size_t>(inSkipFrames) : 0; i < frames.size();
         ++i)
    {
        char line[1024];
        std::snprintf(line, sizeof line, "0x%08llX : %s (%s @ 0x%08llX)\n",
                      static_cast<unsigned long long>(frames[i].mAddress),
                      frames[i].mSymbol.c_str(), frames[i].mModule.c_str(),
                      static_cast<unsigned long long>(frames[i].mModuleBase));
        text += line;
    }
    Cmn_Trace("%s", text.c_str());
}
