/*
 * Holds one other process in mProcess and works on it from outside. A process gets there by being
 * spawned, by opening a file through the desktop, or by being adopted from a handle, a window, a
 * process ID, a marker name or a program name. The remaining methods then post messages to its
 * windows, ask it to exit, kill it, wait for it or read its exit code. They check that a process
 * is held before using it, and what they return when none is held differs from method to method.
 */
#include "IPC/IPC_RemoteProcess.h"

#include "IPC/IPC_SingletonProcess.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_CodePage.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_OrderedInit.h"
#include "LSCmn/Cmn_Time.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/Plt_SystemActions.h"
#include "Platform/Plt_Thread.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace
{
// How often SetForeground looks again for a window that is not there yet.
constexpr uint32_t kForegroundRetryMs = 20;

// Every program that runs the library's start-up leaves through its own exit when asked to.
Cmn_OrderedInitFunction sBeforeAcceptExitRequests = nullptr;
// Runs the function that Cmn_OrderedInit returned at registration before its own work, so the
// start-up chain stays unbroken.
void AcceptExitRequests()
{
    if (sBeforeAcceptExitRequests)
        sBeforeAcceptExitRequests();
    Cmn_VERIFY(Plt_AcceptExitRequests());
}
// The comma expression stores the chained function and yields true, so initialising this otherwise
// unread constant performs the registration before main.
[[maybe_unused]] const bool sRegistered =
    (sBeforeAcceptExitRequests = Cmn_OrderedInit(AcceptExitRequests, EOrderedInitPriority_2), true);

bool IsBlank(char inChar)
{
    return inChar == ' ' || inChar == '\t';
}
} // namespace

IPC_RemoteProcess::~IPC_RemoteProcess() = default;

uint32_t IPC_RemoteProcess::GetProcessID() const
{
    return mProcess.IsValid() ? static_cast<uint32_t>(mProcess.Pid()) : kNoProcessID;
}

// Splits in two phases, because quotes and backslashes mean different things in the program name
// and in the arguments behind it. Null, empty or blank text gives an empty vector; otherwise the
// first element is the program.
std::vector<std::string> IPC_RemoteProcess::SplitCommandLine(const char* inCommandLine)
{
    std::vector<std::string> arguments;
    const char* at = inCommandLine ? inCommandLine : "";
    while (IsBlank(*at))
        ++at;
    if (*at == 0)
        return arguments;

    // The program name: up to the closing quote, or the first blank.
    std::string program;
    bool quoted = false;
    // Backslashes are plain characters here and quotes only switch blank handling, so "C:\My
    // Tools\a.exe" gives C:\My Tools\a.exe.
    for (; *at && (quoted || !IsBlank(*at)); ++at)
    {
        if (*at == '"')
            quoted = !quoted;
        else
            program += *at;
    }
    arguments.push_back(program);

    for (;;)
    {
        while (IsBlank(*at))
            ++at;
        if (*at == 0)
            break;
        std::string argument;
        quoted = false;
        while (*at && (quoted || !IsBlank(*at)))
        {
            // Backslashes count as escapes only in front of a quote: each pair becomes one
            // backslash, and an odd one left over makes the quote literal. Three backslashes and a
            // quote thus give one backslash and a quote character, while two give one backslash
            // and a quote that opens or closes quoting.
            size_t backslashes = 0;
            while (at[backslashes] == '\\')
                ++backslashes;
            if (at[backslashes] != '"')
            {
                // Backslashes that no quote follows are themselves.
                argument.append(backslashes, '\\');
                at += backslashes;
                // With no backslash to skip, one ordinary character is taken; without this step
                // the loop would not advance.
                if (backslashes == 0)
                    argument += *at++;
                continue;
            }
            argument.append(backslashes / 2, '\\');
            at += backslashes;
            if (backslashes % 2 == 1)
                argument += '"';
            else if (quoted && at[1] == '"')
            {
                // A doubled quote inside quotes is one literal quote and quoting goes on, so
                // "a""b" gives a"b.
                argument += '"';
                ++at;
            }
            else
                quoted = !quoted;
            ++at;
        }
        // Pushed even when empty, so "" on the command line remains an argument of its own. An
        // unclosed quote runs to the end of the text.
        arguments.push_back(argument);
    }
    return arguments;
}

bool IPC_RemoteProcess::Start(const Cmn_String& inExecutable, const Cmn_String& inArguments,
                              uint32_t inCreationFlags, const char* inCurrentFolder)
{
    // Comes before the steps that can fail, unlike in ShellCommand, which resets only once the
    // open has succeeded.
    Reset();
    Cmn_String commandLine;
    const char* executable = inExecutable.c_str();
    // An unquoted path with a space would be cut at that space by SplitCommandLine; one that
    // already starts with a quote is left as it is.
    if (executable[0] != '"' && std::strchr(executable, ' '))
    {
        commandLine = "\"";
        commandLine += inExecutable;
        commandLine += "\"";
    }
    else
        commandLine = inExecutable;
    if (!inArguments.IsEmpty())
    {
        commandLine += " ";
        commandLine += inArguments;
    }
    Cmn_Trace("Starting: %s\n", commandLine.c_str());
    std::vector<std::string> arguments = SplitCommandLine(commandLine.c_str());
    if (arguments.empty())
        return false;
    // Of the creation flags, only kCreateNoWindow has an effect here.
    return mProcess.Spawn(arguments, inCurrentFolder ? inCurrentFolder : "",
                          (inCreationFlags & kCreateNoWindow) != 0);
}

bool IPC_RemoteProcess::StartLocal(const Cmn_String& inExecutable, const Cmn_String& inArguments,
                                   uint32_t inCreationFlags, const char* inCurrentFolder)
{
    Cmn_String path;
    if (!Cmn_FolderFinder::Get()->FindFolder(path, eCmn_Folder_Bin, true))
        return Cmn_Assert::FailedVerify("Cmn_FolderFinder::Get()->FindFolder(path, "
                                        "eCmn_Folder_Bin, true)",
                                        __FILE__, __LINE__);
    // No separator is added between the folder and the executable name.
    path += inExecutable;
    return Start(path, inArguments, inCreationFlags, inCurrentFolder);
}

bool IPC_RemoteProcess::ShellCommand(const char* inVerb, const char* inFile,
                                     const char* inParameters, const char* inFolder,
                                     Plt_WindowHandle)
{
    std::vector<std::string> parameters;
    if (inParameters && *inParameters)
    {
        // The parameters are a command line without its program.
        parameters = SplitCommandLine((std::string("x ") + inParameters).c_str());
        // The placeholder program "x" makes the split treat the first parameter by the argument
        // rules; it is dropped again here.
        parameters.erase(parameters.begin());
    }
    // The file and folder are the system's text; the desktop gets the names the file system has.
    Plt_Process started;
    if (!Plt_GetSystemActions().Open(inVerb ? inVerb : "",
                                     Cmn_FS::ToSystemPath(inFile ? inFile : ""), parameters,
                                     Cmn_FS::ToSystemPath(inFolder ? inFolder : ""), started))
        return false;
    Reset();
    // The open can succeed without yielding a process. The result is then false, although the
    // request was carried out.
    if (!started.IsValid())
        return false;
    mProcess = std::move(started);
    return true;
}

bool IPC_RemoteProcess::UseProcessHandle(int inProcessHandle)
{
    return mProcess.AdoptHandle(inProcessHandle);
}

bool IPC_RemoteProcess::UseWindow(Plt_WindowHandle inWindow)
{
    if (inWindow == kPlt_NoWindow || inWindow == 0xFFFFFFFFu)
        return false;
    int32_t processID = Plt_WindowProcessId(inWindow);
    return processID != 0 && UseProcessID(processID);
}

bool IPC_RemoteProcess::UseProcessID(int32_t inProcessID)
{
    if (!mProcess.Adopt(inProcessID))
    {
        Cmn_Trace("IPC_RemoteProcess::FindProcess couldn't find the process: %s\n",
                  Cmn_FS::GetLastErrorDescription().c_str());
        return false;
    }
    return true;
}

bool IPC_RemoteProcess::FindSingleInstance(const char* inMarkerName)
{
    // The probe supplies the ID of the process behind the marker. Adopting it is a second step,
    // which can still fail if that process has ended in between.
    uint32_t processID = 0;
    if (!IPC_SingletonProcess::ProbeExistance(inMarkerName, processID))
        return false;
    return UseProcessID(static_cast<int32_t>(processID));
}

bool IPC_RemoteProcess::FindRunningProcess(const char* inExecutableName)
{
    std::vector<Plt_ProcessEntry> processes;
    if (!Plt_ListProcesses(processes))
        return Cmn_Assert::FailedVerify("processes != INVALID_HANDLE_VALUE", __FILE__, __LINE__);
    for (const Plt_ProcessEntry& process : processes)
    {
        if (Cmn_CodePage::CompareNoCase(process.mProgram.c_str(), inExecutableName) != 0)
            continue;
        // The list is read one process after another, not at one instant: a match that has ended
        // since it was read is no longer among the running ones, and the next match is the first.
        Plt_Process match;
        // Adopted into a local first, so mProcess keeps what it held until a running match is
        // found.
        if (!match.Adopt(process.mPid))
        {
            if (errno == ESRCH)
                continue;
            // For another error the adoption is repeated through UseProcessID, which traces the
            // reason; the search ends with its result instead of trying later matches.
            return UseProcessID(process.mPid);
        }
        if (match.WaitGone(0) != kPlt_WaitTimeout)
            continue;
        mProcess = std::move(match);
        return true;
    }
    return false;
}

bool IPC_RemoteProcess::IsRunning()
{
    if (!mProcess.IsValid())
        return false;
    // A wait of zero only asks: a timeout means the process is still running.
    int gone = mProcess.WaitGone(0);
    if (gone == kPlt_WaitError)
        return Cmn_Assert::FailedVerify("::GetExitCodeProcess(mProcessHandle, &status)", __FILE__,
                                        __LINE__);
    return gone == kPlt_WaitTimeout;
}

std::vector<Plt_WindowHandle> IPC_RemoteProcess::Windows(bool inVisibleOnly) const
{
    std::vector<Plt_WindowHandle> handles;
    std::vector<Plt_WindowInfo> windows;
    if (!mProcess.IsValid() || !Plt_ListWindows(windows))
        return handles;
    for (const Plt_WindowInfo& window : windows)
        if (window.mProcessId == mProcess.Pid() && (window.mVisible || !inVisibleOnly))
            handles.push_back(window.mHandle);
    return handles;
}

bool IPC_RemoteProcess::PostToWindows(uint32_t inMessage, uint32_t inWParam, int32_t inLParam)
{
    bool posted = false;
    // The post stands left of the ||, so an earlier success does not keep later windows from
    // getting the message.
    for (Plt_WindowHandle window : Windows(false))
        posted = Plt_PostWindowMessage(window, {inMessage, inWParam, inLParam}) || posted;
    return posted;
}

bool IPC_RemoteProcess::BroadCastMessage(uint32_t inMessage, uint32_t inWParam, int32_t inLParam)
{
    return mProcess.IsValid() && PostToWindows(inMessage, inWParam, inLParam);
}

// The message is only a request, and whether it could be posted is ignored: the result is whether
// the process ended in time. With no process held it is true.
bool IPC_RemoteProcess::Close(uint32_t inMilliseconds)
{
    PostToWindows(kWM_Close, 0, 0);
    return WaitGone(inMilliseconds);
}

bool IPC_RemoteProcess::Quit(uint32_t inMilliseconds)
{
    PostToWindows(kWM_Quit, 0, 0);
    return WaitGone(inMilliseconds);
}

// Either inWindow gets one message per window of the process, naming that window, or each of those
// windows gets one naming inWindow. True when at least one post succeeded.
bool IPC_RemoteProcess::BringToFront(Plt_WindowHandle inWindow, bool inAfterGiven)
{
    bool placed = false;
    for (Plt_WindowHandle window : Windows(false))
        placed = (inAfterGiven ? Plt_PostWindowMessage(inWindow, {kPlt_WM_SetZOrder, window, 0})
                               : Plt_PostWindowMessage(window, {kPlt_WM_SetZOrder, inWindow, 0})) ||
                 placed;
    return placed;
}

// Looks for visible windows at least once, even with a time of 0. The time is checked before each
// sleep, so 50 ms gives looks at about 0, 20, 40 and 60 ms. True means a request was posted, not
// that a window has come forward.
bool IPC_RemoteProcess::SetForeground(uint32_t inMilliseconds) const
{
    if (!mProcess.IsValid())
        return false;
    const uint64_t start = Cmn_Time::GetInMilliseconds();
    std::vector<Plt_WindowHandle> windows = Windows(true);
    while (windows.empty() && Cmn_Time::GetInMilliseconds() - start < inMilliseconds)
    {
        Plt_Sleep(kForegroundRetryMs);
        windows = Windows(true);
    }
    bool accepted = false;
    for (Plt_WindowHandle window : windows)
        accepted = Plt_PostWindowMessage(window, {kPlt_WM_SetForeground, 0, 0}) || accepted;
    return accepted;
}

// Nothing held or nothing running counts as success. Otherwise the exit is requested first, and
// false means either that the request failed or that the process was not seen to end in time.
bool IPC_RemoteProcess::CallExitProcess(uint32_t inMilliseconds, uint32_t inExitCode)
{
    if (!mProcess.IsValid() || !IsRunning())
        return true;
    if (!mProcess.RequestExit(inExitCode))
        return false;
    return mProcess.WaitGone(inMilliseconds) == 0;
}

bool IPC_RemoteProcess::Kill()
{
    return mProcess.IsValid() && mProcess.Kill();
}

// No process counts as gone. False covers both a timeout and a failed wait;
// WaitGoneAndGetErrorCode tells them apart.
bool IPC_RemoteProcess::WaitGone(uint32_t inMilliseconds)
{
    return !mProcess.IsValid() || mProcess.WaitGone(inMilliseconds) == 0;
}

// Returns the outcome of the wait, not the exit code of the process, which GetExitCode reads.
uint32_t IPC_RemoteProcess::WaitGoneAndGetErrorCode(uint32_t inMilliseconds)
{
    if (!mProcess.IsValid())
        return kInvalidHandle;
    switch (mProcess.WaitGone(inMilliseconds))
    {
    case 0:
        return kWaitEnded;
    case kPlt_WaitTimeout:
        return kWaitTimeout;
    default:
        return kWaitFailed;
    }
}

// Also true while the process runs, with kStillActive as the code, so a caller must compare the
// code before taking the process as ended.
bool IPC_RemoteProcess::GetExitCode(uint32_t& outExitCode)
{
    if (!mProcess.IsValid())
        return false;
    if (mProcess.IsRunning())
    {
        outExitCode = kStillActive;
        return true;
    }
    return mProcess.GetExitCode(outExitCode);
}
