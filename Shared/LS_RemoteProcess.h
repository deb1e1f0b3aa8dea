// The handle on one of the console's own programs: its executable name, the marker under which it
// registers its single instance ("Kestro Process " and the program's name), and a start that guards
// against a program that keeps crashing at start-up. Every start is counted in the registry until
// the started program reports that it runs; after three unreported starts in a row the user is
// asked before a fourth.
#pragma once

#include "Corekit/Corekit_API.h"
#include "IPC/IPC_RemoteProcess.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>

class COREKIT_API LS_RemoteProcess : public IPC_RemoteProcess
{
public:
    // What StartProcess answers when no process was started (the handle with all bits set).
    static constexpr Plt_Waitable kNoProcessHandle{-1, ePlt_Consume_None};
    // Unreported starts that pass without a question.
    static constexpr int32_t kMaxUnreportedStarts = 3;

    LS_RemoteProcess(const Cmn_String& inProcessName, const Cmn_String& inProcessSignature);
    ~LS_RemoteProcess() override;

    const Cmn_String& ProcessName() const { return mProcessName; }
    const Cmn_String& ProcessSignature() const { return mProcessSignature; }

    // Adopts the running instance when its marker exists.
    bool LocateRunningInstance();
    // Starts the program from our own program folder. A monitored start counts itself and asks
    // the user when the program failed to report three times in a row or cannot be started;
    // "Try Again" starts anew. The creation flags are those of IPC_RemoteProcess::Start. The new
    // process's handle, or kNoProcessHandle.
    Plt_Waitable StartProcess(const Cmn_String& inArguments, uint32_t inCreationFlags,
                              bool inUnmonitored);
    // Ends the program's count (also without a process), then the process itself.
    bool Kill();

    // The name of the program's start count.
    Cmn_String LaunchOperation() const;

private:
    Cmn_String mProcessName;
    Cmn_String mProcessSignature;
};
