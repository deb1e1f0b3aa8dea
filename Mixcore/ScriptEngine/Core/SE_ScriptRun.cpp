// Running a script: the states, the time slices of the timer on the event thread, and the
// execution of one line. A waiting command returns false and gives the thread back at once.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "Platform/Plt_Time.h"

namespace
{
// When the trace file is flushed next while a script runs; one engine runs at a time.
uint64_t sNextFlush = 0;

// The end of a time slice on the millisecond clock, for the lines it runs. Reading the clock
// costs about as much as a line of arithmetic, so while lines run fast it is read once every few
// lines: a batch of lines between two reads doubles, up to cMaxBatch, after a batch whose lines
// took less than cFastLineNs each on average, and is one line again after one that took longer.
// The slice ends at the first read at or after its end, as when the clock is read before each
// line, but for the rest of a batch: at most cMaxBatch - 1 lines, run only right after fast ones.
class SE_SliceClock
{
public:
    explicit SE_SliceClock(uint64_t inSliceLength)
        : mLastRead(Plt_MonotonicNanoseconds()),
          mEnd((mLastRead / cNanosecondsPerMillisecond + inSliceLength) *
               cNanosecondsPerMillisecond)
    {
    }
    // The slice's end in milliseconds, as the millisecond clock reads.
    uint64_t GetEnd() const { return mEnd / cNanosecondsPerMillisecond; }
    // Whether the next line may run.
    bool IsBeforeEnd()
    {
        if (mUnread > 0)
        {
            --mUnread;
            return true;
        }
        const uint64_t now = Plt_MonotonicNanoseconds();
        if (now >= mEnd)
            return false;
        const bool fast = now - mLastRead < mBatch * cFastLineNs;
        mBatch = !fast ? 1 : mBatch < cMaxBatch ? mBatch * 2 : cMaxBatch;
        mUnread = mBatch - 1;
        mLastRead = now;
        return true;
    }

private:
    static constexpr uint64_t cNanosecondsPerMillisecond = 1000000;
    static constexpr uint64_t cMaxBatch = 32;
    static constexpr uint64_t cFastLineNs = 1000;
    uint64_t mLastRead;
    const uint64_t mEnd;
    // Lines of the current batch: the first read runs one line.
    uint64_t mBatch = 1;
    uint64_t mUnread = 0;
};
} // namespace

void SE_ScriptEngine::SetSpeed(uint32_t inPeriod, double inPercent)
{
    const uint32_t period = inPeriod >= 10000 ? 10000 : inPeriod <= 1 ? 1 : inPeriod;
    if (period != mTimerPeriod)
    {
        mTimerPeriod = period;
        if (mTimer)
            mTimer = std::make_unique<IPC_Timer>(mTimerPeriod, this);
    }
    const double slice = mTimerPeriod * inPercent / 100.0;
    const uint64_t length = slice >= 1.0 ? static_cast<uint64_t>(slice) : 1;
    mSliceLength = length > mTimerPeriod ? mTimerPeriod : length;
}

void SE_ScriptEngine::Reset(bool inClearPreference)
{
    mTimer.reset();
    SetState(eSE_State_Loaded);
    FlushTraceFile();
    mCurrentCommand = 0;
    mLastTracedCommand = UINT32_MAX;
    ResetVariables();
    mScriptStack.clear();
    mScriptStack.reserve(20);
    mLoops.clear();
    for (const std::unique_ptr<SE_Command>& command : mCommands)
        command->Reset();
    SetSpeed(10, 50);
    mInheritValues = false;
    mReseedRandom = false;
    mForceOnlineChanges = false;
    FlushTraceFile();
    // Written by a console command while a script runs; it lasts no longer than the script.
    if (inClearPreference)
        Cmn_Preferences::Delete("DizezErevi Underreporting Disabled for Script");
}

void SE_ScriptEngine::StartRunning()
{
    if (mState == eSE_State_Error)
        return;
    if (!mTimer)
        mTimer = std::make_unique<IPC_Timer>(mTimerPeriod, this);
    SetState(eSE_State_Running);
}

bool SE_ScriptEngine::Load(const char* inScriptName)
{
    if (mState != eSE_State_Running)
        ResetTrace();
    Cmn_String message;
    TellMessage(message.Printf("Loaded script '%s'.", inScriptName ? inScriptName : ""));
    if (!SelectScript(inScriptName))
    {
        TellError(message.Printf("Could not find '%s'.", inScriptName ? inScriptName : ""));
        return false;
    }
    if (!LoadScript(inScriptName))
    {
        TellError(message.Printf("Could not parse '%s'.", inScriptName));
        return false;
    }
    SetState(eSE_State_Loaded);
    return true;
}

bool SE_ScriptEngine::Start()
{
    if (mState != eSE_State_None && mState != eSE_State_Loaded)
        return false;
    Cmn_String name = mScriptName;
    if (name.IsEmpty() && mSettings.Inited())
        mSettings.Read("SE Last Script", name);
    if (!name.IsEmpty())
        Load(name);
    if (mState != eSE_State_Loaded)
        return false;
    if (mCommands.empty())
        return true;
    Reset(true);
    OpenTraceFile("Script.log", false);
    Cmn_Trace("Started script '%s'\n", mScriptName.c_str());
    Cmn_String message;
    TellMessage(message.Printf("Started script '%s'.", mScriptName.c_str()));
    StartRunning();
    return true;
}

bool SE_ScriptEngine::Pause()
{
    mTimer.reset();
    SetState(eSE_State_Paused);
    FlushTraceFile();
    Cmn_Trace("Paused script '%s'\n", mScriptName.c_str());
    Cmn_String message;
    TellMessage(message.Printf("Paused script '%s'.", mScriptName.c_str()));
    FlushTraceFile();
    return true;
}

bool SE_ScriptEngine::Resume()
{
    Cmn_Trace("Resumed script '%s'\n", mScriptName.c_str());
    Cmn_String message;
    TellMessage(message.Printf("Resumed script '%s'.", mScriptName.c_str()));
    StartRunning();
    DeleteSavedState();
    return true;
}

bool SE_ScriptEngine::Stop()
{
    if (mState != eSE_State_Running && mState != eSE_State_Paused)
        return true;
    DeleteSavedState();
    Reset(true);
    Cmn_Trace("Stopped script '%s'\n", mScriptName.c_str());
    Cmn_String message;
    TellMessage(message.Printf("Stopped script '%s'.", mScriptName.c_str()));
    return true;
}

bool SE_ScriptEngine::Step()
{
    const bool result = ExecuteCurrentLine();
    FlushTraceFile();
    return result;
}

void SE_ScriptEngine::RespondToEvent()
{
    SE_SliceClock clock(mSliceLength);
    while (clock.IsBeforeEnd() && ExecuteCurrentLine())
    {
    }
    const uint64_t end = clock.GetEnd();
    if (mTraceFile && end > sNextFlush)
    {
        FlushTraceFile();
        sNextFlush = end + 1000;
    }
}

bool SE_ScriptEngine::ExecuteCurrentLine()
{
    if (mCurrentCommand >= mCommands.size())
    {
        if (!ReturnToCallingScript())
        {
            Cmn_String message;
            TellMessage(message.Printf("End of Script '%s'.", mScriptName.c_str()));
            return false;
        }
        // The ended script's call scope.
        PopScope();
        return true;
    }
    if ((mTraceExecution || mState == eSE_State_Paused) && mCurrentCommand != mLastTracedCommand)
    {
        Cmn_String line;
        if (Cmn_VERIFY(GetLine(mCurrentCommand, line)))
        {
            if (mTraceExecution)
                Trace(" -> %s", line.c_str());
            else
                std::printf(" -> %s", line.c_str());
        }
    }
    mLastTracedCommand = mCurrentCommand;
    if (!mCommands[mCurrentCommand]->Execute())
        return false;
    ++mCurrentCommand;
    return true;
}

void SE_ScriptEngine::PushScriptReturn(const char* inScriptName, uint32_t inLine)
{
    Cmn_String point;
    point.Push(inScriptName ? inScriptName : mScriptName.c_str());
    point.Push(inScriptName ? inLine : mCurrentCommand + 1);
    mScriptStack.emplace_back().SetText(point);
}

bool SE_ScriptEngine::PopScriptReturn(Cmn_String& outScriptName, uint32_t& outLine)
{
    if (mScriptStack.empty())
        return false;
    const SE_Value top = std::move(mScriptStack.back());
    mScriptStack.pop_back();
    if (top.IsNumber())
        return false;
    Cmn_String point = top.GetText();
    return point.Pop(outLine) && point.Pop(outScriptName);
}

bool SE_ScriptEngine::ReturnToCallingScript()
{
    Cmn_String name;
    uint32_t line = 0;
    if (!PopScriptReturn(name, line))
    {
        Reset(true);
        return false;
    }
    if (!SelectScript(name))
    {
        ScriptError("The script '%s' could not be located.\n", name.c_str());
        Reset(true);
        return false;
    }
    if (!LoadScript(name))
    {
        Reset(true);
        return false;
    }
    StartRunning();
    mCurrentCommand = line;
    return true;
}
