// The handle by which one program of the console starts, finds, watches and ends another.
// Programs are started from a command line split as the console's first platform split it
// (never through a shell). Holding a process says nothing about it running: every question
// asks the system again.
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_String.h"
#include "Platform/Plt_Process.h"
#include "Platform/Plt_WindowEndpoint.h"

#include <cstdint>
#include <string>
#include <vector>

class COREKIT_API IPC_RemoteProcess
{
public:
    static constexpr uint32_t kNoProcessID = 0xFFFFFFFFu;
    // Results of WaitGoneAndGetErrorCode: the system's wait results, and its invalid-handle
    // error for an object that holds no process.
    static constexpr uint32_t kWaitEnded = 0;
    static constexpr uint32_t kWaitTimeout = 258;
    static constexpr uint32_t kWaitFailed = 0xFFFFFFFFu;
    static constexpr uint32_t kInvalidHandle = 6;
    // The exit code of a process that still runs.
    static constexpr uint32_t kStillActive = 259;

    IPC_RemoteProcess() = default;
    virtual ~IPC_RemoteProcess();
    IPC_RemoteProcess(const IPC_RemoteProcess&) = delete;
    IPC_RemoteProcess& operator=(const IPC_RemoteProcess&) = delete;

    // Forgets the process (it runs on).
    void Reset() { mProcess.Close(); }
    bool IsValid() const { return mProcess.IsValid(); }
    uint32_t GetProcessID() const;
    // What an event manager waits on: readable once the process has ended.
    Plt_Waitable GetProcessHandle() const { return mProcess.Waitable(); }
    bool IsRunning();

    // The creation flag that starts a program without a terminal window of its own: here the
    // program gets a process group of its own, so that the keys typed in our terminal (Ctrl+C)
    // reach only us and we end it in order.
    static constexpr uint32_t kCreateNoWindow = 0x08000000;

    // Starts the executable with the arguments appended to its command line (an executable
    // path with a blank is quoted), in inCurrentFolder (null: ours). Of the first platform's
    // creation flags only kCreateNoWindow has a meaning here; the others are ignored. True when
    // the program started.
    bool Start(const Cmn_String& inExecutable, const Cmn_String& inArguments,
               uint32_t inCreationFlags = 0, const char* inCurrentFolder = nullptr);
    // The same for a program in our own program folder.
    bool StartLocal(const Cmn_String& inExecutable, const Cmn_String& inArguments,
                    uint32_t inCreationFlags = 0, const char* inCurrentFolder = nullptr);

    // Starts through the desktop (Plt_SystemActions): the verb ("open", "edit") done to the
    // file, with the parameters split as a command line, in inFolder (null: ours). The owner
    // window has no use here. True when the desktop started a process, which is then held; the
    // process held before is forgotten unless the start failed.
    bool ShellCommand(const char* inVerb, const char* inFile, const char* inParameters,
                      const char* inFolder, Plt_WindowHandle inOwnerWindow = kPlt_NoWindow);

    // Adopt a running process: by its process descriptor (which the object then owns; what was
    // held before is forgotten even when the descriptor names no process), by id (a failure
    // keeps what was held), by the owner of a window, by its single-instance marker, or by its
    // program's file name (any letter case; the first in process id order).
    bool UseProcessHandle(int inProcessHandle);
    bool UseProcessID(int32_t inProcessID);
    bool UseWindow(Plt_WindowHandle inWindow);
    bool FindSingleInstance(const char* inMarkerName);
    bool FindRunningProcess(const char* inExecutableName);

    // The window operations act on the process's windows (every top-level window that it owns)
    // and answer false when there is no process, unless said otherwise.
    // Posts the message to each window; true when at least one post succeeded.
    bool BroadCastMessage(uint32_t inMessage, uint32_t inWParam, int32_t inLParam);
    // Posts the close (or quit) message to each of them, then waits up to the time for the
    // process to end; true when it ended or there is no process.
    bool Close(uint32_t inMilliseconds);
    bool Quit(uint32_t inMilliseconds);
    // Asks each window to take its place in the z-order: with inAfterGiven false right after
    // inWindow (a window or one of the insert-after values), with true inWindow asks to take its
    // place right after each of them. True when at least one request was posted.
    bool BringToFront(Plt_WindowHandle inWindow, bool inAfterGiven);
    // Waits up to the time (20 ms at a time) for a visible window, then asks each visible window
    // to become the foreground window; true when at least one request was posted.
    bool SetForeground(uint32_t inMilliseconds) const;

    // Asks the process to leave through its own orderly exit with the code (see
    // Plt_Process::RequestExit) and waits up to the time; true when it ended, when it had ended
    // already or when there is no process.
    bool CallExitProcess(uint32_t inMilliseconds, uint32_t inExitCode);
    // Ends the process at once; false when there is none or the system refused.
    bool Kill();
    // True when there is no process or it ended within the time.
    bool WaitGone(uint32_t inMilliseconds);
    uint32_t WaitGoneAndGetErrorCode(uint32_t inMilliseconds);
    // The exit code (kStillActive while it runs); false when there is no process or the code
    // cannot be read (a process that is not our child).
    bool GetExitCode(uint32_t& outExitCode);

    // The argument list of a command line, split by the first platform's rules: blanks
    // separate; double quotes group; 2n backslashes before a quote give n and the quote
    // groups, 2n+1 give n and a literal quote; "" inside a group is a literal quote; the
    // program name ends at its closing quote and knows no backslash rule.
    static std::vector<std::string> SplitCommandLine(const char* inCommandLine);

private:
    std::vector<Plt_WindowHandle> Windows(bool inVisibleOnly) const;
    bool PostToWindows(uint32_t inMessage, uint32_t inWParam, int32_t inLParam);

    Plt_Process mProcess;
};
