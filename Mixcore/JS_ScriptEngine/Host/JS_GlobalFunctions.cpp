// The global functions of every script. They run on the script thread; Wait and Ask hand the
// baton back at every turn, so that the console keeps running while they wait.
#include "Mixcore/JS_ScriptEngine/Host/JS_GlobalFunctions.h"

#include "LSCmn/Cmn_Time.h"
#include "LSCmn/Cmn_WaitDialog.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"
#include "Shared/LS_Startel.h"

#include <memory>

namespace
{
// Message-box styles and the button results of the system's boxes.
constexpr uint32_t cBoxOK = 0;
constexpr uint32_t cBoxAbortRetryIgnore = 2;
constexpr uint32_t cBoxYesNo = 4;
constexpr uint32_t cBoxTopMost = 0x40000;
constexpr int cResultAbort = 3;
constexpr int cResultRetry = 4;
constexpr int cResultIgnore = 5;
constexpr int cResultYes = 6;
constexpr int cResultNo = 7;
constexpr int32_t cRestartComputer = 7;

bool GlobalTrace(JS_Call& ioCall)
{
    // A pause holds the script inside this call until it is resumed or stopped. A stop gives
    // false, which ends the script without an error report.
    if (!gJS_ScriptEngine.CheckStopOrPause())
        return false;
    if (!ioCall.CheckCount("Trace", 1))
        return false;
    // The text is passed as an argument and not as the format, so a percent sign in a script's
    // message is printed as it stands.
    gJS_ScriptEngine.Trace("%s\n", ioCall.GetText(0).c_str());
    return true;
}

bool GlobalStoreVar(JS_Call& ioCall)
{
    if (!gJS_ScriptEngine.CheckStopOrPause())
        return false;
    if (!ioCall.CheckCount("StoreVar", 2))
        return false;
    // Both are kept as text, so a stored number comes back from LoadVar as its text form. The
    // engine clears the variables when the run ends.
    gJS_ScriptEngine.SetVariable(ioCall.GetText(0), ioCall.GetText(1));
    return true;
}

bool GlobalLoadVar(JS_Call& ioCall)
{
    if (!gJS_ScriptEngine.CheckStopOrPause())
        return false;
    if (!ioCall.CheckCount("LoadVar", 2))
        return false;
    Cmn_String value;
    // The second argument is the value to give when the name is unknown; it is returned but not
    // stored.
    if (!gJS_ScriptEngine.FindVariable(ioCall.GetText(0), value))
        value = ioCall.GetText(1);
    ioCall.SetText(value);
    return true;
}

bool GlobalRestart(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Restart", 2))
        return false;
    const bool restartComputer = ioCall.GetBool(0);
    if (ioCall.GetBool(1))
        gJS_ScriptEngine.SetAutoRun(nullptr);
    // The computer is restarted only on the embedded system; elsewhere a request for it restarts
    // the software instead.
    if (restartComputer && LS_Startel::IsXPEmbedded())
        LS_Startel::Request(static_cast<EStartelCommand>(cRestartComputer), 0);
    else
        LS_Startel::SoftwareRestart();
    // The script ends at once, whatever became of the request.
    return false;
}

// Hands the baton back until the deadline; false when the script must end.
bool WaitUntil(uint64_t inDeadline)
{
    // A deadline already passed returns true without giving up the baton. Otherwise the wait ends
    // at the first turn after the deadline, so it can run somewhat longer than asked.
    while (Cmn_Time::GetInMilliseconds() < inDeadline)
    {
        gJS_ScriptEngine.YieldToEventManager();
        // Checked after the yield, because a stop or pause can be set while the event thread has
        // the baton.
        if (!gJS_ScriptEngine.CheckStopOrPause())
            return false;
    }
    return true;
}

bool GlobalWait(JS_Call& ioCall)
{
    if (ioCall.GetCount() != 1)
        return false;
    // Collects before the wait, while the script has nothing else to do.
    gJS_ScriptEngine.MaybeCollect();
    const int64_t milliseconds = ioCall.GetInt(0);
    // Zero or a negative time returns at once and does not hand the baton back.
    if (milliseconds <= 0)
        return true;
    return WaitUntil(Cmn_Time::GetInMilliseconds() + static_cast<uint64_t>(milliseconds));
}

// Turns the button into the index of its label: Yes and Abort are 0, No and Retry 1, Ignore 2.
// With one label the box still has two buttons, and the second gives index 1, which has no label
// and so answers with empty text.
Cmn_String AnswerOf(int inResult, const Cmn_String* inLabels, int32_t inLabelCount)
{
    int32_t label = -1;
    if (inResult == cResultYes || inResult == cResultAbort)
        label = 0;
    else if (inResult == cResultNo || inResult == cResultRetry)
        label = 1;
    else if (inResult == cResultIgnore)
        label = 2;
    return label >= 0 && label < inLabelCount ? inLabels[label] : Cmn_String("");
}

bool GlobalAsk(JS_Call& ioCall)
{
    const int32_t count = ioCall.GetCount();
    if (count < 3 || count > 6)
        return ioCall.WrongCount("Ask", "3 to 6");
    const Cmn_String title = ioCall.GetText(0);
    const Cmn_String message = ioCall.GetText(1);
    const int32_t seconds = ioCall.GetInt(2);
    Cmn_String labels[3];
    // What follows title, message and seconds is button labels: five arguments make two labels and
    // a Yes/No box, three make none and a plain OK box.
    const int32_t labelCount = count - 3;
    for (int32_t i = 0; i < labelCount; ++i)
        labels[i] = ioCall.GetText(3 + i);
    const uint32_t style = labelCount == 3  ? cBoxAbortRetryIgnore
                           : labelCount > 0 ? cBoxYesNo
                                            : cBoxOK;
    auto label = [&](int32_t inIndex)
    {
        // The pointers lead into labels, which is declared before the box and so outlives it. A
        // missing label is passed as null.
        return inIndex < labelCount ? labels[inIndex].c_str() : nullptr;
    };
    auto box = std::make_unique<Cmn_WaitDialog>(message, title, style | cBoxTopMost, label(0),
                                                label(1), label(2));
    // Set before the box is shown, so that the exits without an answer, such as a timeout, leave
    // empty text as the result.
    ioCall.SetText(Cmn_String(""));
    // Another wait dialog is up: no box, no answer. A box answered before Show saw it shown
    // has its result all the same.
    if (!box->Show() && box->GetResult() == 0)
        return true;
    // Zero stands for no time limit. The seconds are widened before the multiplication, so that a
    // large number does not overflow 32 bits.
    const uint64_t deadline =
        seconds >= 1 ? Cmn_Time::GetInMilliseconds() + static_cast<uint64_t>(seconds) * 1000 : 0;
    // Waits with a time of 0, which only polls the box; the real waiting happens in the yield,
    // where the console gets its turn.
    while (box->Wait(nullptr, 0) != eWaitDialogCause_DialogEnded)
    {
        gJS_ScriptEngine.YieldToEventManager();
        if (!gJS_ScriptEngine.CheckStopOrPause())
        {
            // The box is closed before the script ends, so that it does not stay up without a
            // script to answer.
            box->Close();
            return false;
        }
        if (deadline && Cmn_Time::GetInMilliseconds() >= deadline)
        {
            box->Close();
            return true;
        }
    }
    if (labelCount > 0)
        ioCall.SetText(AnswerOf(box->GetResult(), labels, labelCount));
    return true;
}

// Takes no notice of its arguments, so unlike its neighbours it does not test their count.
bool GlobalShowTrace(JS_Call&)
{
    gJS_ScriptEngine.ShowTrace();
    return true;
}

bool GlobalTraceTo(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("TraceTo", 2))
        return false;
    const Cmn_String name = ioCall.GetText(0);
    // A script names a file of the log folder, never a path elsewhere.
    if (name.FindInSet("/\\", 0) >= 0 || name.Equal("..", true) || name.Equal(".", true))
    {
        gJS_ScriptEngine.Trace("TraceTo: the trace file '%s' is not a file name of the log "
                               "folder.\n",
                               name.c_str());
        // A refused name is traced but is no script error: the script goes on and no file is
        // opened.
        return true;
    }
    gJS_ScriptEngine.OpenTraceFile(name, ioCall.GetBool(1));
    return true;
}

constexpr JS_FunctionDef cGlobalFunctions[] = {
    {"Trace", GlobalTrace, 1},         {"StoreVar", GlobalStoreVar, 2},
    {"LoadVar", GlobalLoadVar, 2},     {"Restart", GlobalRestart, 0},
    {"Wait", GlobalWait, 1},           {"Ask", GlobalAsk, 3},
    {"ShowTrace", GlobalShowTrace, 0}, {"TraceTo", GlobalTraceTo, 2},
};
} // namespace

std::span<const JS_FunctionDef> JS_GetGlobalFunctions()
{
    // The table has static storage, so the span stays valid for the life of the program.
    return cGlobalFunctions;
}
