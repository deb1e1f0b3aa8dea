// The auto-save kill peer. Each line "save" on its input starts a saver: a process forked from
// this one that builds the data model's console in its block, then changes it and auto-saves it on
// the storage's background-save thread again and again, until it is killed. Once its second save
// is complete the saver prints "saved <pid> <microseconds that save took>"; when it has ended,
// this program prints "ended <code>" (minus the signal that ended it). Each line "check" forks a
// process that loads the auto-save file into a new console as the start-up does and prints
// "loaded <load result> <show-file status> <fader of channel 1>". Forking keeps each kill from
// costing the start of a program.
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/ServerConsole/DM_IF_AutoSaver.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Shared/LS_FolderFinder.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace
{
DM_ServerConsole* BuildConsole(IPC_SharedMemory& inOutBlock)
{
    DM_ServerConsole* console = DM_ServerConsole::CreateInBlock(inOutBlock);
    if (console == nullptr)
        _exit(4);
    CME_ConfigDescriptor configuration{};
    configuration.mNumChannels = 48;
    configuration.mNumFXReturns = 8;
    console->mConfiguration.SetValue(configuration);
    console->mNumberChannels.SetValue(configuration.mNumChannels);
    DM_IF_AutoSaver& autoSaver = DM_GetAutoSaver();
    autoSaver.Init();
    console->SetAutoSaver(&autoSaver);
    return console;
}

[[noreturn]] void SaveUntilKilled(pid_t inServer)
{
    // A saver never outlives the program that reports on it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != inServer)
        _exit(3);
    IPC_SharedMemory block(cDataModelDataName);
    DM_ServerConsole& console = *BuildConsole(block);
    DM_IF_AutoSaver& autoSaver = DM_GetAutoSaver();
    for (int32_t count = 0;; ++count)
    {
        const auto started = std::chrono::steady_clock::now();
        // Every channel's fader moves, so that each save writes a different show.
        for (DM_MicLineInputStrip& channel : console.mStrips.mMicLineStrips)
            channel.mFader.SetValue(-10 * (count % 100));
        // As the program's change counter counts them.
        ++console.mChangeCounter;
        autoSaver.SaveIfChanged(true, false);
        if (!console.CompleteBackgroundSave())
            _exit(1);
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

[[noreturn]] void LoadTheAutoSavedShow()
{
    IPC_SharedMemory block(cDataModelDataName);
    DM_ServerConsole& console = *BuildConsole(block);
    int32_t status = 0;
    const ELoadResult result =
        console.LoadFromShowFile(eLoadOperation_AutoSaved, DM_GetAutoSaver().GetAutoSavePath(),
                                 cLoadFlags_WholeShow, false, false, status);
    std::printf("loaded %d %d %d\n", static_cast<int>(result), static_cast<int>(status),
                static_cast<int>(console.mStrips.mMicLineStrips[0].mFader.GetValue()));
    std::fflush(stdout);
    _exit(0);
}
} // namespace

int main()
{
    Cmn_Log::TraceInTerminal = false;
    gLSFolderFinder.Init();
    const pid_t server = getpid();
    char line[64];
    while (std::fgets(line, sizeof line, stdin))
    {
        const bool save = std::strcmp(line, "save\n") == 0;
        if (!save && std::strcmp(line, "check\n") != 0)
            return 2;
        std::fflush(stdout);
        const pid_t child = fork();
        if (child < 0)
            return 1;
        if (child == 0)
        {
            if (save)
                SaveUntilKilled(server);
            LoadTheAutoSavedShow();
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child)
            return 1;
        if (save)
        {
            std::printf("ended %d\n",
                        WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status));
            std::fflush(stdout);
        }
    }
    return 0;
}
