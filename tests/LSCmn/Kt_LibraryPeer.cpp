// kt_library_peer: a program as the library finds it at load. Before calling any function of the
// library it notes whether the folder finder is installed and whether the crash handlers are;
// then prints
//   finder <0|1>              the process-wide folder finder exists before main
//   built <n> <n> ...         the library's objects built so far, in order
//   crash-before <0|1>        the abort handler is installed by loading alone
//   crash-after <0|1>         ... after the ordered initialisation has run
// and returns from main. A static object of the program reports a failure from its destructor
// ("program static released"); the library's objects print "released <n>" as they go.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_OrderedInit.h"
#include "LSCmn/Cmn_TestSupport.h"

#include <signal.h>

#include <cstdio>

namespace
{
bool AbortHandlerInstalled()
{
    struct sigaction action = {};
    sigaction(SIGABRT, nullptr, &action);
    return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

// Built after the library's objects, so released before them: its report still finds them.
struct KtProgramStatic
{
    ~KtProgramStatic()
    {
        Cmn_Assert::FailedVerify("reported at exit", __FILE__, __LINE__);
        std::printf("program static released\n");
        std::fflush(stdout);
    }
} sProgramStatic;
} // namespace

int main()
{
    const bool finder = Cmn_FolderFinder::sFolderFinder != nullptr;
    const bool crashBefore = AbortHandlerInstalled();
    std::printf("finder %d\nbuilt", finder);
    for (int32_t entry : Cmn_TestSupport::GetLibraryJournal())
        std::printf(" %d", entry);
    std::printf("\ncrash-before %d\n", crashBefore);
    Cmn_Log::TraceInTerminal = false;
    Cmn_OrderedInit(nullptr, EOrderedInitPriority_Run);
    std::printf("crash-after %d\n", AbortHandlerInstalled());
    std::fflush(stdout);
    Cmn_TestSupport::EchoLibraryReleases();
    return 0;
}
