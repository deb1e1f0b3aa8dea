// What the programs ask of the desktop and the machine: opening a file in the program that the
// desktop associates with it, and logging off, shutting down or restarting. The default
// implementation asks the system's own tools (run from an argument list, never through a shell);
// tests install the recording implementation.
#pragma once

#include "Corekit/Corekit_API.h"
#include "Platform/Plt_Process.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

enum EPlt_PowerAction : int32_t
{
    ePlt_PowerAction_LogOff,
    ePlt_PowerAction_ShutDown,
    ePlt_PowerAction_Reboot,
    ePlt_PowerAction_PowerOff,
};

class COREKIT_API Plt_SystemActions
{
public:
    virtual ~Plt_SystemActions();
    // Does the verb to the file, in inFolder (empty: ours). "open" (or an empty verb) and "edit"
    // open a document in its associated program (the desktop keeps one association per type, so
    // both are the same here); "open" of a program file runs it with the parameters. outProcess
    // holds the started process when there is one to hold. False (errno) when nothing started
    // (ENOTSUP for another verb).
    virtual bool Open(const std::string& inVerb, const std::string& inFile,
                      const std::vector<std::string>& inParameters, const std::string& inFolder,
                      Plt_Process& outProcess) = 0;
    // Asks the machine to log the user off, shut down or restart (inForce: without waiting for
    // programs that hold it back); false when it refused.
    virtual bool Power(EPlt_PowerAction inAction, bool inForce) = 0;
    // Runs one of the machine's tools, found in PATH, from its argument list (never through a
    // shell) and waits up to inBoundMs for its end. True when it ended with code 0; false with
    // errno ENOENT when the tool is not installed, ETIMEDOUT when it did not end in time (it is
    // left to end by itself, unless inEndWhenLate: then it is ended) and EPERM when it failed.
    virtual bool RunTool(const std::vector<std::string>& inArguments, uint32_t inBoundMs,
                         bool inEndWhenLate = false) = 0;
};

// The program of that name in the folders of PATH (the usual folders when PATH is empty); empty
// (errno ENOENT) when there is none.
COREKIT_API std::string Plt_FindProgram(const std::string& inName);

// The installed implementation.
COREKIT_API Plt_SystemActions& Plt_GetSystemActions();
// Installs an implementation (null: the system's) and returns the previous one (null: the
// system's).
COREKIT_API Plt_SystemActions* Plt_SetSystemActions(Plt_SystemActions* inActions);

// Records every request instead of acting on it; Open starts the stand-in program, when one is
// set, with the file appended to its arguments, so that callers get a real process to watch.
class COREKIT_API Plt_RecordingSystemActions : public Plt_SystemActions
{
public:
    struct Request
    {
        std::string mAction; // "open" with the verb, "power" or "tool"
        std::string mVerb;
        std::string mFile;
        std::vector<std::string> mParameters;
        std::string mFolder;
        EPlt_PowerAction mPower = ePlt_PowerAction_LogOff;
        bool mForce = false;
    };

    // Installs itself; the previous implementation comes back when it is destroyed.
    Plt_RecordingSystemActions();
    ~Plt_RecordingSystemActions() override;

    bool Open(const std::string& inVerb, const std::string& inFile,
              const std::vector<std::string>& inParameters, const std::string& inFolder,
              Plt_Process& outProcess) override;
    bool Power(EPlt_PowerAction inAction, bool inForce) override;
    // Recorded as "tool" with the tool's name as the file and the rest as parameters.
    bool RunTool(const std::vector<std::string>& inArguments, uint32_t inBoundMs,
                 bool inEndWhenLate = false) override;

    // The program (a path) and first arguments of the stand-in; empty: nothing is started.
    void SetStandIn(std::vector<std::string> inArguments);
    // What the requests answer (true unless told otherwise).
    void SetResult(bool inResult);
    std::vector<Request> Requests();

private:
    std::mutex mLock;
    std::vector<Request> mRequests;
    std::vector<std::string> mStandIn;
    bool mResult = true;
    Plt_SystemActions* mPrevious = nullptr;
};
