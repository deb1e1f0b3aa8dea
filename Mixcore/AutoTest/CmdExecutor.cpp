/*
 * Turns a request's elements into the words of a script command, runs that command and gathers
 * what its reply holds. Prepare builds the command and leaves an execute code; Run then either
 * replies at once or makes the first attempt through RespondToEvent, which starts a poll timer if
 * the command is not done. Results leave through the owner's SendReply, which reads GetResults and
 * then calls Clear. The restart flag is shared by the whole process and may be set from another
 * thread.
 */
#include "Mixcore/AutoTest/CmdExecutor.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/AutoTest/DM_AutoTestProcessing.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "Shared/LS_Startel.h"

#include <atomic>
#include <iterator>
#include <mutex>

namespace
{
// Set by the launcher's callback on whichever thread posts the restart; read on the event thread.
std::atomic<bool> sRestartPending{false};
} // namespace

const char* DM_ExecuteCodeText(int32_t inCode)
{
    // Indexed by the code itself, so the order must follow EDM_ExecuteCode: code 3 gives "Command
    // not found."
    static const char* const sTexts[] = {
        "",
        "Command prepared but not yet executed.",
        "Not initialized command.",
        "Command not found.",
        "Invalid arguments passed.",
        "Command execution failed.",
        "System going to shutdown/restart.",
        "System still executes command. Pls check the result using IsCmdFinished command later.",
        "Previous command raise a system failure message(s).",
        "Another test session is active at the moment.",
    };
    if (inCode < 0 || inCode >= static_cast<int32_t>(std::size(sTexts)))
        return "Unknown execute code!";
    return sTexts[inCode];
}

bool CmdExecutor::IsRestartPending()
{
    return sRestartPending.load(std::memory_order_relaxed);
}

void CmdExecutor::OnSoftwareRestart()
{
    sRestartPending.store(true, std::memory_order_relaxed);
}

CmdExecutor::CmdExecutor(DM_AutoTestProcessing& inOwner) : mOwner(inOwner)
{
    // The launcher keeps one callback for the process; the flag it sets is the process's too.
    static std::once_flag sInstalled;
    std::call_once(sInstalled, [] { LS_Startel::SetSoftwareRestartCallback(&OnSoftwareRestart); });
}

void CmdExecutor::Clear()
{
    mPollTimer.reset();
    // Destroyed before the words below, since the command keeps pointers into them.
    mCurrentCommand.reset();
    mWords = SE_Parameters();
    mWordTexts.clear();
    mOutputNames.clear();
    mKeyword.clear();
    mExecuteCode = eDM_ExecuteCode_NotInitialized;
}

bool CmdExecutor::Prepare(const DM_AutoTestSequence& inElements)
{
    if (inElements.empty())
        return false;
    Clear();
    mKeyword = inElements.front().GetText();
    mWords.Append(mKeyword.c_str());
    mWordTexts.reserve(inElements.size() - 1);
    for (size_t i = 1; i < inElements.size(); ++i)
    {
        const ValueHolder& element = inElements[i];
        const std::string text = element.GetText();
        // Text goes back into quotes, as in a script line: the text abc becomes the word "abc",
        // while an integer 12 stays 12.
        if (element.mType == ValueHolder::eType_Text)
            mWordTexts.push_back('"' + text + '"');
        else
            mWordTexts.push_back(text);
        if (element.mType == ValueHolder::eType_VariableName)
            mOutputNames.push_back(text);
        mWords.Append(mWordTexts.back().c_str());
    }
    if (!SE_FindCommandConstructor(mKeyword.c_str()))
    {
        mExecuteCode = eDM_ExecuteCode_NotFound;
        return false;
    }
    mCurrentCommand.reset(SE_CreateCommand(mWords));
    mExecuteCode = mCurrentCommand ? eDM_ExecuteCode_Prepared : eDM_ExecuteCode_InvalidArguments;
    return mCurrentCommand != nullptr;
}

void CmdExecutor::Run()
{
    // The code stays at Prepared while a command is being polled, so a Run with that command still
    // held makes another attempt at it.
    if (mCurrentCommand &&
        (mExecuteCode == eDM_ExecuteCode_Finished || mExecuteCode == eDM_ExecuteCode_Prepared))
    {
        if (!IsRestartPending())
        {
            RespondToEvent();
            return;
        }
        mExecuteCode = eDM_ExecuteCode_ShuttingDown;
    }
    mOwner.SendReply(false);
}

void CmdExecutor::RespondToEvent()
{
    // A poll that outlived its command (a new request discarded it) stops.
    if (!mCurrentCommand)
    {
        mPollTimer.reset();
        return;
    }
    if (mCurrentCommand->Execute())
    {
        mPollTimer.reset();
        mExecuteCode = eDM_ExecuteCode_Finished;
        // SendReply clears this executor, the command included, so nothing here may use the
        // members after it.
        mOwner.SendReply(IsRestartPending());
        return;
    }
    // A running timer calls this method again by itself, so a second one is not needed.
    if (mPollTimer)
        return;
    Cmn_Trace("The automatic-test command '%s' waits: it is polled every %u ms.\n",
              mKeyword.c_str(), cPollPeriod);
    mPollTimer = std::make_unique<IPC_Timer>(cPollPeriod, this);
}

void CmdExecutor::GetResults(DM_AutoTestSequence& outElements) const
{
    outElements.push_back({ValueHolder::eType_Integer, int64_t(mExecuteCode)});
    // A finished command with two output variables gives three elements, 0 and the two values; an
    // unknown keyword gives 3 and its text.
    if (mExecuteCode != eDM_ExecuteCode_Finished)
    {
        outElements.push_back(
            {ValueHolder::eType_Text, std::string(DM_ExecuteCodeText(mExecuteCode))});
        return;
    }
    for (const std::string& name : mOutputNames)
    {
        Cmn_String lowered(name.c_str());
        const Cmn_String value = gSE_ScriptEngine.GetVariable(lowered.ToLower()).AsString();
        outElements.push_back({ValueHolder::eType_Text, std::string(value.c_str())});
    }
}
