// The handle by which one program of the console starts, finds, watches and ends another.
// Programs are started from a command line split as the console's first platform split it
// (never through a shell). Holding a process says nothing about it running: every question
// asks the system again.
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_String.h"
#include "Platform/Plt_Process.h"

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

    // Starts the executable with the arguments appended to its command line (an executable
    // path with a blank is quoted), in inCurrentFolder (null: ours). The creation flags of the
    // first platform have no meaning here and are ignored. True when the program started.
    bool Start(const Cmn_String& inExecutable, const Cmn_String& inArguments,
               uint32_t inCreationFlags = 0, const char* inCurrentFolder = nullptr);
    // The same for a program in our own program folder.
    bool StartLocal(const Cmn_String& inExecutable, const Cmn_String& inArguments,
                    uint32_t inCreationFlags = 0, const char* inCurrentFolder = nullptr);

    // Adopt a running process: by id, by its single-instance marker, or by its program's file
    // name (any letter case; the first in process id order).
    bool UseProcessID(int32_t inProcessID);
    bool FindSingleInstance(const char* inMarkerName);
    bool FindRunningProcess(const char* inExecutableName);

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
    Plt_Process mProcess;
};
