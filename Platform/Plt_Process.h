// Processes: starting a program from an argument list (never through a shell), holding a
// pollable handle on a running process (a pidfd), reading a child's exit code, ending it, and
// listing the running programs.
#pragma once

#include "Corekit/Corekit_API.h"
#include "Platform/Plt_Wait.h"

#include <cstdint>
#include <string>
#include <vector>

class COREKIT_API Plt_Process
{
public:
    Plt_Process() = default;
    ~Plt_Process() { Close(); }
    Plt_Process(const Plt_Process&) = delete;
    Plt_Process& operator=(const Plt_Process&) = delete;
    // The process moves with its descriptor; the source is left empty.
    Plt_Process& operator=(Plt_Process&& inOther) noexcept;

    // Starts the program at inArguments[0] (a path, not searched for) with inArguments as its
    // argument list, in inFolder (empty: ours), with our environment and no descriptor but 0 to 2.
    // With inOwnProcessGroup the program leads a process group of its own, so that the keys of
    // our terminal (Ctrl+C) and its hang-up reach only us. False with errno set; what was held
    // before is let go either way.
    bool Spawn(const std::vector<std::string>& inArguments, const std::string& inFolder = {},
               bool inOwnProcessGroup = false);
    // Holds the running process inPid; false (errno ESRCH) when there is none, and what was held
    // before stays held.
    bool Adopt(int32_t inPid);
    // Holds the process behind a process descriptor (a pidfd), which the object then owns; false
    // (errno ESRCH) when it names no process, and the descriptor stays the caller's. What was
    // held before is let go either way.
    bool AdoptHandle(int inPidFd);
    // Lets go of the process (it runs on); an ended child of ours is reaped.
    void Close();

    bool IsValid() const { return mPidFd >= 0; }
    int32_t Pid() const { return mPid; }
    // Readable once the process has ended.
    Plt_Waitable Waitable() const { return {mPidFd, ePlt_Consume_None}; }
    bool IsRunning() const;
    // 0 when the process has ended within the time, else kPlt_WaitTimeout or kPlt_WaitError.
    int WaitGone(uint32_t inMilliseconds) const;
    // The exit code of an ended child of ours (128 + the signal number when a signal ended it);
    // false while it runs, or when it is not our child.
    bool GetExitCode(uint32_t& outCode);
    // Ends the process at once (SIGKILL).
    bool Kill();
    // Asks the process to leave through its own orderly exit with the exit code (only its low 8
    // bits reach a parent on this system). A process that does not accept exit requests (see
    // Plt_AcceptExitRequests) is ended by the request's signal instead.
    bool RequestExit(uint32_t inExitCode);

private:
    int mPidFd = -1;
    int32_t mPid = -1;
    bool mReaped = false;
    uint32_t mExitCode = 0;
};

struct Plt_ProcessEntry
{
    int32_t mPid;
    std::string mProgram; // the file name of its program, without the folder
};

// The running processes that can be seen, in ascending process id order; false (errno set) when
// the system's process list cannot be read.
COREKIT_API bool Plt_ListProcesses(std::vector<Plt_ProcessEntry>& outEntries);
COREKIT_API int32_t Plt_CurrentProcessId();

// From now on, an exit request of a process of the same user ends this process through exit()
// with the requested code, run on a thread of its own ("Exit Request"); requests of other users
// are ignored. False when the thread could not be started. Later calls do nothing.
COREKIT_API bool Plt_AcceptExitRequests();
