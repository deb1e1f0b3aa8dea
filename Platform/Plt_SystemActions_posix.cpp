#include "Platform/Plt_SystemActions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace
{
// How long the machine's own tools may take to accept a power request.
constexpr uint32_t kPowerToolBound = 30000;
// How long a tool that was ended may take to go.
constexpr uint32_t kEndedToolBound = 1000;

bool IsProgramFile(const std::string& inFile)
{
    struct stat st;
    return stat(inFile.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           access(inFile.c_str(), X_OK) == 0;
}

// Runs one of the machine's tools to its end; true when it succeeded.
bool RunToolToEnd(std::vector<std::string> inArguments, uint32_t inBoundMs,
                  bool inEndWhenLate = false)
{
    if (inArguments.empty())
    {
        errno = ENOENT;
        return false;
    }
    inArguments[0] = Plt_FindProgram(inArguments[0]);
    if (inArguments[0].empty())
        return false;
    Plt_Process tool;
    if (!tool.Spawn(inArguments))
        return false;
    if (tool.WaitGone(inBoundMs) != 0)
    {
        // The kill is followed by a short wait, so that the child is reaped when it is let go.
        if (inEndWhenLate && tool.Kill())
            tool.WaitGone(kEndedToolBound);
        errno = ETIMEDOUT;
        return false;
    }
    uint32_t code = 1;
    if (!tool.GetExitCode(code) || code != 0)
    {
        errno = EPERM;
        return false;
    }
    return true;
}

class Plt_DesktopActions : public Plt_SystemActions
{
public:
    bool Open(const std::string& inVerb, const std::string& inFile,
              const std::vector<std::string>& inParameters, const std::string& inFolder,
              Plt_Process& outProcess) override
    {
        const bool open = inVerb.empty() || inVerb == "open";
        if (!open && inVerb != "edit")
        {
            errno = ENOTSUP;
            return false;
        }
        if (open && IsProgramFile(inFile))
        {
            std::vector<std::string> arguments{inFile};
            arguments.insert(arguments.end(), inParameters.begin(), inParameters.end());
            return outProcess.Spawn(arguments, inFolder);
        }
        std::string opener = Plt_FindProgram("xdg-open");
        return !opener.empty() && outProcess.Spawn({opener, inFile}, inFolder);
    }

    bool Power(EPlt_PowerAction inAction, bool inForce) override
    {
        if (inAction == ePlt_PowerAction_LogOff)
            return RunToolToEnd({"loginctl", "terminate-user", std::to_string(getuid())},
                                kPowerToolBound);
        std::vector<std::string> arguments{
            "systemctl", inAction == ePlt_PowerAction_Reboot ? "reboot" : "poweroff"};
        if (inForce)
            arguments.push_back("--ignore-inhibitors");
        return RunToolToEnd(arguments, kPowerToolBound);
    }

    bool RunTool(const std::vector<std::string>& inArguments, uint32_t inBoundMs,
                 bool inEndWhenLate) override
    {
        return RunToolToEnd(inArguments, inBoundMs, inEndWhenLate);
    }
};

Plt_DesktopActions sDesktopActions;
std::atomic<Plt_SystemActions*> sInstalled{nullptr};
} // namespace

std::string Plt_FindProgram(const std::string& inName)
{
    const char* path = std::getenv("PATH");
    std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size())
    {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && folder[0] == '/')
        {
            std::string candidate = folder + "/" + inName;
            if (access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    errno = ENOENT;
    return {};
}

Plt_SystemActions& Plt_GetSystemActions()
{
    Plt_SystemActions* installed = sInstalled.load();
    return installed ? *installed : sDesktopActions;
}

Plt_SystemActions* Plt_SetSystemActions(Plt_SystemActions* inActions)
{
    return sInstalled.exchange(inActions);
}
