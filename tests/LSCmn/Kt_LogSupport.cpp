#include "tests/LSCmn/Kt_LogSupport.h"

#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_String.h"
#include "tests/Support/Kt_TestEnv.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

std::string KtLog::ReadFile(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string KtLog::OwnLog()
{
    // The test process logs where the console's programs do, once its folders are set up.
    Cmn_FolderFinder::Get()->Init(false, "Kestro");
    const std::string path = Cmn_Log::GetLogFilePath().c_str();
    // Read through the process's own open file: a launcher that a test starts deletes the logs of
    // the run number it takes, this process's among them once the numbers come round, and the
    // process goes on writing to the file it has open.
    std::error_code ignored;
    for (const std::filesystem::directory_entry& descriptor :
         std::filesystem::directory_iterator("/proc/self/fd", ignored))
    {
        const std::filesystem::path target = std::filesystem::read_symlink(descriptor, ignored);
        if (!path.empty() && (target == path || target == path + " (deleted)"))
            return ReadFile(descriptor.path().string());
    }
    return ReadFile(path);
}

size_t KtLog::Count(const std::string& inText, const std::string& inNeedle)
{
    size_t count = 0;
    for (size_t at = inText.find(inNeedle); at != std::string::npos;
         at = inText.find(inNeedle, at + inNeedle.size()))
        ++count;
    return count;
}

namespace
{
// Each test's peers get a console home of their own, so tests that share one process (when the
// test program runs whole) do not see each other's log files.
std::string PeerHome()
{
    return Kt::HomeFolder() + "/peer-" +
           testing::UnitTest::GetInstance()->current_test_info()->name();
}
} // namespace

std::string KtLog::Folder()
{
    return PeerHome() + "/Kestro/Logs/";
}

std::string KtLog::PeerHomeFolder()
{
    return PeerHome();
}

std::string KtLog::HomeLogFolder()
{
    return PeerHome() + "/Logs/";
}

KtLog::PeerResult KtLog::RunPeer(const std::vector<std::string>& inSteps, bool inJoinError)
{
    std::string program = Kt::BinFolder() + "/kt_log_peer";
    std::string output = PeerHome() + "-output.txt";
    std::string error = PeerHome() + "-error.txt";
    std::vector<char*> argv{program.data()};
    std::vector<std::string> steps = inSteps;
    for (std::string& step : steps)
        argv.push_back(step.data());
    argv.push_back(nullptr);

    std::vector<std::string> environment{"KESTRO_HOME=" + PeerHome()};
    for (char** variable = environ; *variable; ++variable)
        if (std::string(*variable).rfind("KESTRO_HOME=", 0) != 0)
            environment.emplace_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (inJoinError)
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {-1, "spawn failed", ""};
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadFile(output),
            inJoinError ? std::string() : ReadFile(error)};
}
