// One command of the automatic-test program: built from a request's elements as a script line
// would be, run to its end on the event-manager thread outside any script (a command that waits
// is polled every cPollPeriod ms), and its output variables collected for the reply.
#pragma once

#include "IPC/IPC_Timer.h"
#include "LSCmn/Cmn_EventManager.h"
#include "Mixcore/AutoTest/DM_AutoTestArchive.h"
#include "Mixcore/ScriptEngine/Core/SE_Command.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DM_AutoTestProcessing;

// The result of a request, the first element of its reply.
enum EDM_ExecuteCode : int32_t
{
    eDM_ExecuteCode_Finished = 0,
    eDM_ExecuteCode_Prepared = 1,
    eDM_ExecuteCode_NotInitialized = 2,
    eDM_ExecuteCode_NotFound = 3,
    eDM_ExecuteCode_InvalidArguments = 4,
    eDM_ExecuteCode_Failed = 5,
    eDM_ExecuteCode_ShuttingDown = 6,
    eDM_ExecuteCode_StillExecuting = 7,
    eDM_ExecuteCode_FailureMessages = 8,
    eDM_ExecuteCode_OtherSession = 9,
};
// The text of a code; "Unknown execute code!" for any other.
const char* DM_ExecuteCodeText(int32_t inCode);

class CmdExecutor : public IF_EventHandler
{
public:
    static constexpr uint32_t cPollPeriod = 10;

    // The replies go through the owner's SendReply.
    explicit CmdExecutor(DM_AutoTestProcessing& inOwner);
    CmdExecutor(const CmdExecutor&) = delete;
    CmdExecutor& operator=(const CmdExecutor&) = delete;
    virtual ~CmdExecutor() = default;

    Plt_Waitable GetEventToWaitOn() override { return Plt_Waitable(); }
    // One attempt to finish the command; also the poll timer's handler.
    void RespondToEvent() override;

    // Builds the command of the elements (throws when an element has no text form); whether
    // it was built. An empty sequence changes nothing.
    bool Prepare(const DM_AutoTestSequence& inElements);
    // Runs the prepared command, or replies at once.
    void Run();
    // Appends the reply's elements: the code, then its text or the output variables' values.
    void GetResults(DM_AutoTestSequence& outElements) const;
    // Forgets the command and its lists; the code is 2 again.
    void Clear();
    int32_t GetExecuteCode() const { return mExecuteCode; }
    bool IsPolling() const { return mPollTimer != nullptr; }

    // Whether a software restart has been asked for since the program started; set by the
    // launcher's callback, from any thread, and never cleared.
    static bool IsRestartPending();
    static void OnSoftwareRestart();

private:
    DM_AutoTestProcessing& mOwner;
    std::unique_ptr<SE_Command> mCurrentCommand;
    std::string mKeyword;
    std::vector<std::string> mOutputNames;
    int32_t mExecuteCode = eDM_ExecuteCode_NotInitialized;
    // Reserved for all the words before the first is added: the command keeps pointers to them.
    std::vector<std::string> mWordTexts;
    SE_Parameters mWords;
    std::unique_ptr<IPC_Timer> mPollTimer;
};
