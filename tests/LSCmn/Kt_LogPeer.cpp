// A program whose run log the tests inspect: it runs the steps given on its command line, in
// order, in a process of its own (the log writer's state is per process).
//   init                 sets up the folders (after --no-folders as the first argument)
//   newrun <runs> <kb>   Cmn_Log::NewRun
//   suffix <text>        Cmn_Log::LogFileSuffix
//   stamps on|off        time stamps
//   terminal on|off      Cmn_Log::TraceInTerminal (off at start, so that stdout holds answers)
//   trace <text>         Cmn_Trace of the text as it stands
//   fill <bytes>         numbered lines of 99 characters (101 bytes in the file) up to the size
//   level <n>            the test level
//   answer <n>           queues an answer of the message box
//   verify               a failed verification; prints "continued" after it
//   failwith <errno>     a failed verification after a call that failed with the error; prints
//                        "errno <n>" of what the caller finds after it
//   path                 prints the log file's path
//   info                 prints the run number and the maximum file size
//   headless             message boxes go to the headless backend (answered and logged)
//   version <text>       Cmn_Assert::SoftwareVersion
//   crash                dereferences null in KtCrashingFunction
//   terminate            throws an exception that nobody catches
//   dump small|large     Cmn_Assert::CrashDump without a crash
//   staticfailure        makes a static object whose destructor reports a failure at exit
//   prefs                opens the product's preferences key
//   try <name> <max>     Cmn_CrashMonitor::Try; prints "tried 1" or "tried 0"
//   complete <name>      Cmn_CrashMonitor::Complete
//   count <name>         prints "count <n>" of the operation's attempts
//   clearall             Cmn_CrashMonitor::ClearAll
//   orderedinit          runs the start-up slots (the peer registers functions at priorities 3,
//                        1 and 3 while it loads; each prints its name); prints "ran" after it
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_CrashMonitor.h"
#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_OrderedInit.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_String.h"
#include "LSCmn/Cmn_TestSupport.h"
#include "Platform/Plt_MessageBox.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

void KtCrashingFunction(int* inPointer);

// The faulting function that the crash report's stack trace must name. The sanitizer's null check
// is left out here, so that the fault reaches the program's own handler.
__attribute__((noinline, no_sanitize("undefined"))) void KtCrashingFunction(int* inPointer)
{
    *inPointer = 1;
    asm volatile("" ::: "memory");
}

namespace
{
// Reports a failure from its destructor, during the process's static destruction.
struct Kt_FailsAtExit
{
    ~Kt_FailsAtExit() { Cmn_FAILURE("failure at exit"); }
};

// Start-up functions registered by static objects, chained as every registering module does.
void InitThreeA();
void InitOne();
void InitThreeB();
Cmn_OrderedInitFunction sBeforeThreeA = Cmn_OrderedInit(InitThreeA, EOrderedInitPriority_3);
Cmn_OrderedInitFunction sBeforeOne = Cmn_OrderedInit(InitOne, EOrderedInitPriority_1);
Cmn_OrderedInitFunction sBeforeThreeB = Cmn_OrderedInit(InitThreeB, EOrderedInitPriority_3);
void RunChained(Cmn_OrderedInitFunction inBefore, const char* inName)
{
    if (inBefore)
        inBefore();
    std::printf("%s ", inName);
}
void InitThreeA()
{
    RunChained(sBeforeThreeA, "3a");
}
void InitOne()
{
    RunChained(sBeforeOne, "1");
}
void InitThreeB()
{
    RunChained(sBeforeThreeB, "3b");
}
} // namespace

int main(int argc, char** argv)
{
    // Without --no-folders the folders are set up first; else the step "init" does it.
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--no-folders") == 0)
        first = 2;
    else
        Cmn_FolderFinder::Get()->Init(false, "Kestro");
    Cmn_Log::TraceInTerminal = false;
    Plt_ScriptedMessageBox box;
    Plt_SetMessageBoxBackend(&box);
    for (int i = first; i < argc; ++i)
    {
        std::string step = argv[i];
        auto next = [&]
        {
            return i + 1 < argc ? argv[++i] : "";
        };
        if (step == "newrun")
        {
            int runs = std::atoi(next());
            Cmn_Log::NewRun(runs, std::atoi(next()));
        }
        else if (step == "init")
            Cmn_FolderFinder::Get()->Init(false, "Kestro");
        else if (step == "suffix")
            Cmn_Log::LogFileSuffix = next();
        else if (step == "stamps")
            Cmn_Log::SuspendTraceTimeStamp(std::strcmp(next(), "off") == 0);
        else if (step == "terminal")
            Cmn_Log::TraceInTerminal = std::strcmp(next(), "on") == 0;
        else if (step == "trace")
            Cmn_Trace("%s", next());
        else if (step == "fill")
        {
            long bytes = std::atol(next());
            for (long line = 0; line * 101 < bytes; ++line)
                Cmn_Trace("line %06ld %087d\n", line, 0);
        }
        else if (step == "level")
            Cmn_TestSupport::SetTestModeLevel(std::atoi(next()));
        else if (step == "answer")
            box.QueueAnswer(std::atoi(next()));
        else if (step == "verify")
        {
            Cmn_VERIFY(argc < 0);
            std::printf("continued\n");
        }
        else if (step == "failwith")
        {
            errno = std::atoi(next());
            Cmn_VERIFY(argc < 0);
            std::printf("errno %d\n", errno);
        }
        else if (step == "prefs")
            Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        else if (step == "try")
        {
            Cmn_CrashMonitor monitor(next());
            std::printf("tried %d\n", monitor.Try(std::atoi(next())));
        }
        else if (step == "complete")
            Cmn_CrashMonitor(next()).Complete();
        else if (step == "count")
            std::printf("count %d\n", Cmn_CrashMonitor(next()).GetAttemptsCount());
        else if (step == "clearall")
            Cmn_CrashMonitor::ClearAll();
        else if (step == "headless")
            Plt_SetMessageBoxBackend(nullptr);
        else if (step == "version")
            Cmn_Assert::SoftwareVersion = next();
        else if (step == "crash")
        {
            int* volatile nowhere = nullptr;
            KtCrashingFunction(nowhere);
        }
        else if (step == "terminate")
            throw std::runtime_error("nobody catches this");
        else if (step == "dump")
            Cmn_Assert::CrashDump(std::strcmp(next(), "large") == 0, nullptr);
        else if (step == "staticfailure")
        {
            static Kt_FailsAtExit sFailsAtExit;
        }
        else if (step == "path")
            std::printf("%s\n", Cmn_Log::GetLogFilePath().c_str());
        else if (step == "orderedinit")
        {
            Cmn_OrderedInit(nullptr, EOrderedInitPriority_Run);
            std::printf("ran\n");
        }
        else if (step == "info")
            std::printf("run %d max %u\n", Cmn_Log::CurrentRunNumber, Cmn_Log::MaxFileSize);
        else
        {
            std::fprintf(stderr, "unknown step %s\n", step.c_str());
            return 2;
        }
        std::fflush(stdout);
    }
    return 0;
}
