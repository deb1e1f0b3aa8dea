// The commands that steer the running script itself: End, Pause, Wait, RunScript and SetSpeed.
// Wait returns false while it is not finished, so the engine ends its slice and runs the same line
// again in the next one; Pause and a RunScript that switches scripts move the line themselves.
#include "IPC/IPC_Event.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/ScriptEngine/Core/SE_ArgumentCheck.h"
#include "Mixcore/ScriptEngine/Core/SE_Command.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "Shared/LS_StartelCommands.h"

#include <cstdint>

namespace
{
constexpr const char* cFlowControl = "Flow Control";
// A wait without end.
constexpr uint64_t cForever = UINT64_MAX;

// Set by other programs (the key filter's Win-G, the user interface's start) to end a Wait.
IPC_Event& ContinueScriptEvent()
{
    static IPC_Event sEvent(kLS_ContinueScriptEventName, true, false);
    return sEvent;
}

class SE_CommandEnd : public SE_Command
{
public:
    bool Execute() override
    {
        // No line follows: the script ends, or returns to the script that ran it.
        gSE_ScriptEngine.JumpToEnd();
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckArguments(inWords, 0, 0) ? new SE_CommandEnd : nullptr;
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandEnd::sRegistration(
    "End", cFlowControl, &SE_CommandEnd::Create, "End execution of the current script.",
    "If 'failures &gt; 0'<br>&nbsp;&nbsp;End // stop the script here<br>EndIf");

class SE_CommandPause : public SE_Command
{
public:
    bool Execute() override
    {
        SE_ScriptEngine& engine = gSE_ScriptEngine;
        engine.Pause();
        // A resume goes on after the Pause, never with the Pause again.
        engine.SetCurrentCommand(engine.GetCurrentCommand() + 1);
        return false;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckArguments(inWords, 0, 0) ? new SE_CommandPause : nullptr;
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandPause::sRegistration(
    "Pause", cFlowControl, &SE_CommandPause::Create, "Pause script execution.",
    "Pause // pause the execution of the script, which can be resumed from the UI.");

// Saves the engine's state for the next start, whose resume goes on at the line after this one,
// and pauses. As Pause, it moves the line itself and ends the slice: a true result would run the
// following lines at once, in the same slice, while the engine says it is paused.
class SE_CommandSuspend : public SE_Command
{
public:
    bool Execute() override
    {
        SE_ScriptEngine& engine = gSE_ScriptEngine;
        engine.Suspend();
        engine.SetCurrentCommand(engine.GetCurrentCommand() + 1);
        return false;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckArguments(inWords, 0, 0) ? new SE_CommandSuspend : nullptr;
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSuspend::sRegistration(
    "Suspend", cFlowControl, &SE_CommandSuspend::Create,
    "Suspend script execution until next software restart.",
    "Suspend // the script goes on at the next start of the software");

class SE_CommandHelp : public SE_Command
{
public:
    bool Execute() override
    {
        gSE_ScriptEngine.WriteHelp();
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckArguments(inWords, 0, 0) ? new SE_CommandHelp : nullptr;
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration
    SE_CommandHelp::sRegistration("Help", &SE_CommandHelp::Create,
                                  "Print some help for all available commands.",
                                  "Help // Show the help in the system's default web browser.");

class SE_CommandWait : public SE_Command
{
public:
    explicit SE_CommandWait(const SE_Parameters& inWords)
        : mSeconds(inWords.Size() > 1 ? inWords[1] : nullptr)
    {
    }
    bool Execute() override
    {
        if (mDeadline == 0)
        {
            if (mSeconds)
            {
                const double seconds = gSE_ScriptEngine.EvalDouble(mSeconds);
                if (seconds <= 0)
                    return true;
                mDeadline = Cmn_Time::GetInMilliseconds() + static_cast<uint64_t>(seconds * 1000);
            }
            else
                mDeadline = cForever;
            ContinueScriptEvent().ResetEvent();
        }
        if (Cmn_Time::GetInMilliseconds() < mDeadline && !ContinueScriptEvent().WaitForEvent(0))
            return false;
        mDeadline = 0;
        return true;
    }
    // A script stopped and started again does not inherit a running wait.
    void Reset() override { mDeadline = 0; }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        if (!SE_CheckArguments(inWords, 0, 1, eSE_WordType_Number))
            return nullptr;
        ContinueScriptEvent();
        return new SE_CommandWait(inWords);
    }
    static void Help()
    {
        SE_HelpLine(
            "Wait [F]",
            "Wait for F seconds before resuming operations, or forever if F isn't specified.",
            gSE_HelpLinked);
        SE_HelpLine("", "Hit 'Win-G' to end the wait immediately.", gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    const char* mSeconds;
    // Milliseconds of the common clock; 0 while not waiting.
    uint64_t mDeadline = 0;
};
SE_CommandRegistration SE_CommandWait::sRegistration(
    "Wait", cFlowControl, &SE_CommandWait::Create, &SE_CommandWait::Help,
    "Wait 2.5 // wait two and a half seconds<br>Wait // wait until Win-G is hit");

class SE_CommandRunScript : public SE_Command
{
public:
    explicit SE_CommandRunScript(const SE_Parameters& inWords) : mWords(inWords) {}
    bool Execute() override
    {
        SE_ScriptEngine& engine = gSE_ScriptEngine;
        engine.PushScriptReturn();
        Cmn_String name;
        engine.EvalString(mWords[1], name);
        if (name.IsEmpty())
        {
            Cmn_String ignoredName;
            uint32_t ignoredLine = 0;
            engine.PopScriptReturn(ignoredName, ignoredLine);
            return true;
        }
        engine.PushScriptReturn(name.c_str(), 0);
        // The further words are the sub-script's arguments, as a Call's are.
        engine.PushCallScope(mWords, 2);
        // On failure the engine has been reset and stops.
        return !engine.ReturnToCallingScript();
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        if (inWords.Size() < 2 || !SE_CheckWords(inWords, 1))
            return nullptr;
        return new SE_CommandRunScript(inWords);
    }
    static void Help()
    {
        SE_HelpLine("RunScript S [F|S]*",
                    "Run the script S and pass the arguments provided as local variables.",
                    gSE_HelpLinked);
        SE_HelpLine("",
                    "Execution will resume after the RunScript command when the subscript ends.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    const SE_Parameters mWords;
};
SE_CommandRegistration SE_CommandRunScript::sRegistration(
    "RunScript", cFlowControl, &SE_CommandRunScript::Create, &SE_CommandRunScript::Help,
    "RunScript \"Check inputs.txt\" 1 48 // p_1 is 1 and p_2 is 48 in the script");

class SE_CommandSetSpeed : public SE_Command
{
public:
    explicit SE_CommandSetSpeed(const SE_Parameters& inWords)
        : mPeriod(inWords.Size() > 1 ? inWords[1] : nullptr),
          mPercent(inWords.Size() > 2 ? inWords[2] : nullptr)
    {
    }
    bool Execute() override
    {
        SE_ScriptEngine& engine = gSE_ScriptEngine;
        const int32_t period = mPeriod ? engine.EvalInteger(mPeriod) : 10;
        const double percent = mPercent ? engine.EvalDouble(mPercent) : 50;
        // The engine clamps both; a negative period reads as the smallest.
        engine.SetSpeed(period < 1 ? 1u : static_cast<uint32_t>(period), percent);
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckArguments(inWords, 0, 2, eSE_WordType_Number, eSE_WordType_Number)
                   ? new SE_CommandSetSpeed(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("SetSpeed [N1 N2]",
                    "Set processing speed of the script engine. Run every N1 ms, for up to N2 % of "
                    "the period.",
                    gSE_HelpLinked);
        SE_HelpLine("", "By default, run every 10 ms for up to 50% of that time.", gSE_HelpLinked);
        SE_HelpLine("", "This command is helpful if you need a greater timing accuracy.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    const char* mPeriod;
    const char* mPercent;
};
SE_CommandRegistration
    SE_CommandSetSpeed::sRegistration("SetSpeed", &SE_CommandSetSpeed::Create,
                                      &SE_CommandSetSpeed::Help,
                                      "SetSpeed 1 20 // Schedule the script engine to wake up "
                                      "every 1ms and run for up to 20% of that.");
} // namespace
