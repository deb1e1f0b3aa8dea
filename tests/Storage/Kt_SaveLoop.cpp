// The save-loop peer. Each line "save" on its input starts a saver: a process forked from this one
// that saves one document over the same file again and again, alternating two contents (and
// keeping a history copy every fourth time), until it is killed. Once its second save is complete
// the saver prints "saved <pid> <microseconds that save took>"; when it has ended, this program
// prints "ended <code>" (minus the signal that ended it). Forking saves each kill the start of a
// program.
#include "LSCmn/Cmn_FolderFinder.h"
#include "tests/Storage/Kt_StorageDocument.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace
{
[[noreturn]] void SaveUntilKilled(const char* inPath, pid_t inServer)
{
    // A saver never outlives the program that reports on it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != inServer)
        _exit(3);
    St_Document document(".kro");
    document.SetPath(inPath);
    for (int32_t count = 0;; ++count)
    {
        const auto started = std::chrono::steady_clock::now();
        document.Clear();
        KtSt::FillDocument(document, count % 2, 40);
        St_SaveParameters parameters;
        if (count % 4 == 3)
            parameters.mHistoryComment = "loop";
        if (document.ImmediateSave(&parameters) != eSTResult_Success)
            _exit(1);
        // The first save of a process sets up what the others reuse: the second is the one whose
        // length the later ones have.
        if (count == 1)
        {
            const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now() - started);
            std::printf("saved %d %lld\n", static_cast<int>(getpid()),
                        static_cast<long long>(took.count()));
            std::fflush(stdout);
        }
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    Cmn_FolderFinder finder;
    finder.Init(false, "Kestro");
    const pid_t server = getpid();
    char line[64];
    while (std::fgets(line, sizeof line, stdin))
    {
        if (std::strcmp(line, "save\n") != 0)
            return 2;
        std::fflush(stdout);
        const pid_t saver = fork();
        if (saver < 0)
            return 1;
        if (saver == 0)
            SaveUntilKilled(argv[1], server);
        int status = 0;
        if (waitpid(saver, &status, 0) != saver)
            return 1;
        std::printf("ended %d\n", WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status));
        std::fflush(stdout);
    }
    return 0;
}
