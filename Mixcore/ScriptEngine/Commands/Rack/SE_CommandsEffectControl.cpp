// One control of a rack effect at a time, through the page observer reserved for scripts: its
// pages are the plug-in's controls, one each, so the page's only control is always control 1 of
// the page. A script targets a control, then reads its count, value and description or sets or
// offsets its value; the commands that send wait up to a second for the host's confirmation.
#include "Mixcore/ScriptEngine/Commands/Rack/SE_RackCommand.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"

namespace
{
// Added to Now() when a request goes out; the target command and both value commands share this
// limit, so none of them can hold up a script for longer than this.
constexpr uint64_t cConfirmationWait = 1000;

// The target's number of controls; 0 without the observer or a target.
int32_t TargetControlCount()
{
    const FX_IF_EffectPageObserver* observer = SE_GetEffectPageObserver();
    if (!observer)
        return 0;
    int32_t control = 0;
    int32_t count = 0;
    // A returned slot of 0 means that nothing is targeted, and the count is then ignored in favour
    // of 0.
    return observer->GetObservedPage(control, count) != 0 ? count : 0;
}

// Works over several Execute calls. The first one checks the arguments, starts listening and sends
// the request; the later ones poll until the observer shows the wanted page or the deadline
// passes. PageChanged only marks the wait as ended and leaves the finishing to the next Execute.
class SE_CommandTargetEffectControl : public SE_EffectPageCommand
{
public:
    using SE_EffectPageCommand::SE_EffectPageCommand;
    bool Execute() override
    {
        FX_IF_EffectPageObserver* observer = SE_GetEffectPageObserver();
        if (!observer)
            return true;
        int32_t control = 0;
        int32_t count = 0;
        // A deadline of 0 marks the first call; any other value means that the request has been
        // sent and is being waited for.
        if (mDeadline == 0)
        {
            const int32_t slot = Slot(1);
            if (slot == 0)
                return Finish();
            const int32_t wanted = Integer(2);
            // Asking for the page that is already targeted ends at once, as no change would follow
            // to be confirmed. The call must stand left of the &&, since it fills control before
            // the comparison, and count for the range check below.
            if (observer->GetObservedPage(control, count) == slot && control == wanted)
                return Finish();
            // The count is the one of the effect targeted so far.
            if (wanted < 0 || (count != 0 && count < wanted))
            {
                gSE_ScriptEngine.ScriptWarning("Invalid control number: %d\n", wanted);
                return Finish();
            }
            // The wanted page and the deadline are stored before Listen and Observe, because
            // PageChanged compares against them: a notification that arrived during Observe would
            // otherwise find zeros, or have its cWaitEnded overwritten by the new deadline.
            mSlot = slot;
            mControl = wanted;
            mDeadline = Now() + cConfirmationWait;
            Listen(*observer);
            observer->Observe(slot, wanted);
            // The effect has no such control: the host will not confirm it.
            if (observer->GetNumberPages(false) < wanted)
                return Finish();
            return false;
        }
        // The observer's own state decides first, so the command also completes when the page is
        // right but no matching notification was noted.
        if (observer->GetObservedPage(control, count) == mSlot && control == mControl)
            return Finish();
        if (!IsPast(mDeadline))
            return false;
        // A deadline of cWaitEnded was put there by PageChanged, so the host did answer and the
        // timeout message would be false.
        if (mDeadline != cWaitEnded)
            gSE_ScriptEngine.ScriptWarning("TargetEffectControl command timedout...\n");
        return Finish();
    }
    // Stops listening and forgets the request, but leaves the observer on its page: the target has
    // to outlive this command, because the commands that read or change a control work on it.
    void Reset() override
    {
        StopListening();
        mSlot = 0;
        mControl = 0;
        mDeadline = 0;
    }
    // Notifications for other pages are ignored, so a late answer to an earlier request does not
    // end this wait.
    void PageChanged(int32_t inNthEffect, int32_t inPage, int32_t) override
    {
        if (inNthEffect == mSlot && inPage == mControl)
            mDeadline = cWaitEnded;
    }
    static void Help()
    {
        SE_WriteHelpLine("TargetEffectControl N1 N2",
                         "Make control N2 of N1th rack effect target of EffectControl commands.");
    }
    static SE_CommandRegistration sRegistration;

private:
    // Clears the state before reporting completion, so that the same command object starts from
    // its first phase when it is executed again.
    bool Finish()
    {
        Reset();
        return true;
    }

    int32_t mSlot = 0;
    int32_t mControl = 0;
    // 0 before the request is sent, cWaitEnded once the page is confirmed, otherwise the time at
    // which waiting stops.
    uint64_t mDeadline = 0;
};
// The two numbers are the fewest and the most arguments accepted, followed by the kind of each
// argument; both are required here.
SE_CommandRegistration SE_CommandTargetEffectControl::sRegistration(
    "TargetEffectControl", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandTargetEffectControl, 2, 2, cSE_Number, cSE_Number>,
    &SE_CommandTargetEffectControl::Help, nullptr);

// Answers in a single Execute from what the observer holds, without listening or waiting. Without
// an observer the script's variables keep their old values.
class SE_CommandGetTargetEffectControl : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const FX_IF_EffectPageObserver* observer = SE_GetEffectPageObserver();
        if (!observer)
            return true;
        int32_t control = 0;
        int32_t count = 0;
        // The rack slot itself, not its rack number.
        Result(1).SetNumber(observer->GetObservedPage(control, count));
        // The second variable is optional and must not be touched unless the script named it.
        if (HasWord(2))
            Result(2).SetNumber(control);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine(
            "GetTargetEffectControl V1 [V2]",
            "Get targetted effect control infos. V1: effect number. V2: Control number.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetTargetEffectControl::sRegistration(
    "GetTargetEffectControl", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandGetTargetEffectControl, 1, 2, cSE_Variable, cSE_Variable>,
    &SE_CommandGetTargetEffectControl::Help, nullptr);

// Writes 0 both when there is no observer and when nothing is targeted, so the variable gets a
// fresh number in either case.
class SE_CommandGetEffectControlCount : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        Result(1).SetNumber(TargetControlCount());
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetEffectControlCount V",
                         "Returns number of controls of the targetted effect.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetEffectControlCount::sRegistration(
    "GetEffectControlCount", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandGetEffectControlCount, 1, 1, cSE_Variable>,
    &SE_CommandGetEffectControlCount::Help, nullptr);

// Sends the value (absolute) or the offset to the target's control and waits up to a second for
// the host to report the control's new value. The messages name the command.
template <bool tAbsolute> class SE_ControlChange : public SE_EffectPageCommand
{
public:
    using SE_EffectPageCommand::SE_EffectPageCommand;
    // The first call notes the target and lets Send do the work; later calls only watch the
    // deadline. Confirmation, a changed target and an expired wait all end in the same branch,
    // because the notifications merely set the deadline to cWaitEnded.
    bool Execute() override
    {
        FX_IF_EffectPageObserver* observer = SE_GetEffectPageObserver();
        if (!observer)
            return true;
        if (mDeadline != 0)
        {
            if (!IsPast(mDeadline))
                return false;
            Reset();
            return true;
        }
        int32_t count = 0;
        // Slot and control are kept as members so that PageChanged can tell whether the target is
        // still the one the value was meant for.
        mSlot = observer->GetObservedPage(mControl, count);
        mValue = Integer(1);
        // Both must be set: an effect can be observed with control 0, which leaves no control to
        // change.
        if (mSlot != 0 && mControl != 0)
            Send(*observer);
        else
            gSE_ScriptEngine.ScriptWarning("%s failed: no valid target control!\n", Keyword());
        // Send has no return value; a deadline other than 0 is its sign that something was sent
        // and must be waited for. After a refusal, or when the value was already right, the
        // command ends in this same call.
        if (mDeadline != 0)
            return false;
        Reset();
        return true;
    }
    void Reset() override
    {
        StopListening();
        mSlot = 0;
        mControl = 0;
        mValue = 0;
        mDeadline = 0;
    }
    // A repeated notification for the same page is harmless. Any other page means that the awaited
    // confirmation would belong to a different control, so the wait is given up.
    void PageChanged(int32_t inNthEffect, int32_t inPage, int32_t) override
    {
        if (inNthEffect == mSlot && inPage == mControl)
            return;
        gSE_ScriptEngine.ScriptWarning("%s failed: target changed unexpectedly!\n", Keyword());
        mDeadline = cWaitEnded;
    }
    // The reported value is not compared with the requested one: the notification alone ends the
    // wait, so a host that rounds the value does not cause a timeout.
    void ControlChanged(int32_t inNthControl, int32_t, int32_t, const Cmn_String&,
                        const Cmn_String&) override
    {
        // An offset is confirmed by any change of the page.
        if (!tAbsolute || inNthControl == cSE_PageControl)
            mDeadline = cWaitEnded;
    }

private:
    // The base cannot see the registration of the class derived from it, so these names must be
    // kept equal to the ones registered below.
    static const char* Keyword()
    {
        return tAbsolute ? "SetEffectControlValue" : "OffsetEffectControlValue";
    }
    // Leaves mDeadline at 0 on every path that sends nothing, which Execute relies on to end at
    // once.
    void Send(FX_IF_EffectPageObserver& ioObserver)
    {
        if (tAbsolute)
        {
            int32_t value = 0;
            int32_t value2 = 0;
            Cmn_String shortText;
            Cmn_String longText;
            if (!ioObserver.GetControlValue(cSE_PageControl, value, value2, shortText, longText))
            {
                gSE_ScriptEngine.ScriptWarning("%s failed: no valid target control!\n", Keyword());
                return;
            }
            // With the control at 500 and 500 requested, nothing is sent and there is no wait for
            // a change that need not come. An offset skips this comparison and is sent whatever
            // the current value is.
            if (value == mValue)
                return;
        }
        const bool sent = tAbsolute ? ioObserver.SetControlValue(cSE_PageControl, mValue)
                                    : ioObserver.OffsetControlValue(cSE_PageControl, mValue);
        if (!sent)
        {
            gSE_ScriptEngine.ScriptWarning("%s failed to set value...\n", Keyword());
            return;
        }
        mDeadline = Now() + cConfirmationWait;
        Listen(ioObserver);
    }

    int32_t mSlot = 0;
    int32_t mControl = 0;
    int32_t mValue = 0;
    uint64_t mDeadline = 0;
};

// All behaviour comes from the template; the true argument selects setting over offsetting, the
// read beforehand and the stricter confirmation.
class SE_CommandSetEffectControlValue : public SE_ControlChange<true>
{
public:
    using SE_ControlChange::SE_ControlChange;
    static void Help()
    {
        SE_WriteHelpLine("SetEffectControlValue N", "Set value of targetted control to N.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSetEffectControlValue::sRegistration(
    "SetEffectControlValue", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandSetEffectControlValue, 1, 1, cSE_Number>,
    &SE_CommandSetEffectControlValue::Help, nullptr);

class SE_CommandOffsetEffectControlValue : public SE_ControlChange<false>
{
public:
    using SE_ControlChange::SE_ControlChange;
    static void Help()
    {
        SE_WriteHelpLine("OffsetEffectControlValue N", "Offset value of targetted control by N.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandOffsetEffectControlValue::sRegistration(
    "OffsetEffectControlValue", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandOffsetEffectControlValue, 1, 1, cSE_Number>,
    &SE_CommandOffsetEffectControlValue::Help, nullptr);

// Reads the current value in one call, without waiting. The second value is fetched because the
// observer's call requires it, but it is not handed to the script.
class SE_CommandGetEffectControlValue : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const FX_IF_EffectPageObserver* observer = SE_GetEffectPageObserver();
        if (!observer)
            return true;
        int32_t value = 0;
        int32_t value2 = 0;
        Cmn_String shortText;
        Cmn_String longText;
        if (!observer->GetControlValue(cSE_PageControl, value, value2, shortText, longText))
        {
            // Whatever a failed call left behind is replaced, so the script sees 0 and empty texts
            // instead of partial data.
            value = 0;
            shortText = Cmn_String();
            longText = Cmn_String();
        }
        Result(1).SetNumber(value);
        if (HasWord(2))
            Result(2).SetText(shortText);
        if (HasWord(3))
            Result(3).SetText(longText);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetEffectControlValue V1 [V2 V3]",
                         "Get targetted control value. V1 is the numerical value.");
        SE_WriteHelpLine("", "V2 is the short string value, V3 the long string value.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetEffectControlValue::sRegistration(
    "GetEffectControlValue", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandGetEffectControlValue, 1, 3, cSE_Variable, cSE_Variable,
                           cSE_Variable>,
    &SE_CommandGetEffectControlValue::Help, nullptr);

// Follows the pattern of the value getter. The three flags and the info number only satisfy the
// observer's call and are dropped.
class SE_CommandGetEffectControlInfo : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const FX_IF_EffectPageObserver* observer = SE_GetEffectPageObserver();
        if (!observer)
            return true;
        Cmn_String name;
        bool discrete = false;
        int32_t steps = 0;
        bool flags[3] = {};
        int32_t info = 0;
        if (!observer->GetControlInfo(cSE_PageControl, name, discrete, steps, flags[0], flags[1],
                                      flags[2], info))
        {
            // A failed read gives an empty name, a control that is not discrete and no steps,
            // which a script can test for.
            name = Cmn_String();
            discrete = false;
            steps = 0;
        }
        Result(1).SetText(name);
        if (HasWord(2))
            Result(2).SetBool(discrete);
        if (HasWord(3))
            Result(3).SetNumber(steps);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetEffectControlInfo V1 [V2 V3]",
                         "Get targetted control info. V1: control name.");
        SE_WriteHelpLine("", "V2: control is discrete, V3: number of steps for discrete controls.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetEffectControlInfo::sRegistration(
    "GetEffectControlInfo", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandGetEffectControlInfo, 1, 3, cSE_Variable, cSE_Variable,
                           cSE_Variable>,
    &SE_CommandGetEffectControlInfo::Help, nullptr);

// Uses the same helper as GetEffectControlCount, so the operation and the command cannot disagree.
void PushEffectControlCount()
{
    gSE_ScriptEngine.PushNumber(TargetControlCount());
}

const SE_OperationRegistration cEffectControlOperations[] = {
    {"EffectControlCount", cSE_RackCategory, &PushEffectControlCount,
     "Number of controls of the targetted effect."},
};
} // namespace
