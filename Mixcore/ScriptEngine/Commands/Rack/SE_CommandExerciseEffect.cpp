// The exerciser of a plug-in: every control of the effect in one rack slot is targeted in turn
// through the script's page observer and driven across its whole range in steps, each step waiting
// for the plug-in host to confirm the new value and logging the text the host gives it; a control
// that does not answer in time is reported and skipped, and each control is reset when its sweep
// ends. The notifications drive the sweep; Execute only enforces the deadlines.
#include "Mixcore/ScriptEngine/Commands/Rack/SE_RackCommand.h"

#include <algorithm>

namespace
{
constexpr int32_t cDefaultSteps = 10;
constexpr int32_t cMaxSteps = 1000;
constexpr uint64_t cTargetWait = 1000;
constexpr uint64_t cStepWait = 500;
constexpr int64_t cRangeBottom = INT32_MIN;
constexpr int64_t cRangeSpan = int64_t{INT32_MAX} - INT32_MIN;

// The value of step inStep (1-based) of a sweep of inSteps: the range's bottom first, its top
// last, evenly between.
int32_t StepValue(int32_t inStep, int32_t inSteps)
{
    if (inSteps < 2)
        return INT32_MIN;
    if (inStep >= inSteps)
        return INT32_MAX;
    return static_cast<int32_t>((inStep - 1) * cRangeSpan / (inSteps - 1) + cRangeBottom);
}

class SE_CommandExerciseEffect : public SE_EffectPageCommand
{
public:
    using SE_EffectPageCommand::SE_EffectPageCommand;
    ~SE_CommandExerciseEffect() override { Release(); }

    bool Execute() override
    {
        FX_IF_EffectPageObserver* observer = SE_GetEffectPageObserver();
        if (!observer)
        {
            gSE_ScriptEngine.ScriptWarning("ExerciseEffect failed: can't find the observer!\n");
            return true;
        }
        if (mSlot == cNotStarted)
            return Start(*observer);
        if (!mRunning)
            return Finish();
        if (IsPast(mDeadline))
        {
            gSE_ScriptEngine.ScriptWarning("Control '%s' has timedout.\n", mControlName.c_str());
            NextControl(*observer);
        }
        // Completed here, the command keeps the observer's target and its place as receiver until
        // the next reset.
        return !mRunning;
    }
    void Reset() override
    {
        mSlot = cNotStarted;
        mControl = 0;
        mControlCount = 0;
        mPageControl = 0;
        mRunning = false;
        mDeadline = 0;
        Release();
    }
    void PageChanged(int32_t inNthEffect, int32_t inControl, int32_t inControlCount) override
    {
        if (!mRunning || inNthEffect != mSlot)
            return;
        mControl = inControl;
        mControlCount = inControlCount;
        mPageControl = 0;
        if (FX_IF_EffectPageObserver* observer = SE_FindEffectPageObserver())
            NextControl(*observer);
    }
    void ControlChanged(int32_t inNthControl, int32_t, int32_t, const Cmn_String&,
                        const Cmn_String& inLongText) override
    {
        if (!mRunning || mControl <= 0 || mControlCount <= 0 || inNthControl != mPageControl)
            return;
        if (gSE_ScriptEngine.GetTraceProgress())
            gSE_ScriptEngine.TraceProgress("Control '%s': %s.", mControlName.c_str(),
                                           inLongText.c_str());
        if (FX_IF_EffectPageObserver* observer = SE_FindEffectPageObserver())
            NextStep(*observer);
    }
    static void Help()
    {
        SE_WriteHelpLine("ExerciseEffect N1 [N2]",
                         "Exercise all parameters of the effect in the rack slot N1.");
        SE_WriteHelpLine("", "If the parameter is continuous, make N2 steps (10 by default).");
    }
    static SE_CommandRegistration sRegistration;

private:
    static constexpr int32_t cNotStarted = -1;

    bool Start(FX_IF_EffectPageObserver& ioObserver)
    {
        const int32_t slot = Slot(1);
        if (slot == 0)
            return Finish();
        mDefaultSteps = HasWord(2) ? Integer(2) : cDefaultSteps;
        const FX_Rack* rack = SE_GetRack();
        const FX_EffectType* type = rack ? rack->GetEffectType(slot) : nullptr;
        // Only a ready plug-in of a known type answers.
        if (!type || type->GetTypeID() == FX_EffectTypeID{} ||
            rack->GetEffectState(slot) != eFX_EffectState_Ready)
            return Finish();
        mSlot = slot;
        Listen(ioObserver);
        mRunning = ioObserver.Observe(mSlot, 1);
        mDeadline = Now() + cTargetWait;
        if (mRunning)
            return false;
        gSE_ScriptEngine.ScriptWarning("Couldn't set target on effect %d\n", mSlot);
        return Finish();
    }
    bool Finish()
    {
        Reset();
        return true;
    }
    // Lets go of the observer: no receiver, no target.
    void Release()
    {
        StopListening();
        FX_IF_EffectPageObserver* observer = SE_FindEffectPageObserver();
        int32_t control = 0;
        int32_t count = 0;
        if (observer && observer->GetObservedPage(control, count) != 0)
            observer->Observe(0, 0);
    }
    // Ends the control being swept and targets the next one, or starts sweeping the control just
    // targeted.
    void NextControl(FX_IF_EffectPageObserver& ioObserver)
    {
        if (mPageControl == cSE_PageControl)
            ioObserver.ResetControl(cSE_PageControl);
        if (mPageControl >= cSE_PageControl)
        {
            if (mControl >= mControlCount)
            {
                mRunning = false;
                return;
            }
            ++mControl;
            mPageControl = 0;
            ioObserver.Observe(mSlot, mControl);
            mDeadline = Now() + cTargetWait;
            mRunning = true;
            return;
        }
        mPageControl = cSE_PageControl;
        bool discrete = false;
        int32_t steps = 0;
        bool flags[3] = {};
        int32_t info = 0;
        if (!ioObserver.GetControlInfo(cSE_PageControl, mControlName, discrete, steps, flags[0],
                                       flags[1], flags[2], info))
            return NextControl(ioObserver);
        mSteps = std::min(discrete ? steps : mDefaultSteps, cMaxSteps);
        mStep = 1;
        ioObserver.SetControlValue(cSE_PageControl, StepValue(mStep, mSteps));
        mDeadline = Now() + cStepWait;
    }
    void NextStep(FX_IF_EffectPageObserver& ioObserver)
    {
        ++mStep;
        if (mStep > mSteps)
            NextControl(ioObserver);
        else
            ioObserver.SetControlValue(cSE_PageControl, StepValue(mStep, mSteps));
        mDeadline = Now() + cStepWait;
    }

    bool mRunning = false;
    uint64_t mDeadline = 0;
    int32_t mSlot = cNotStarted;
    int32_t mControl = 0;
    int32_t mControlCount = 0;
    int32_t mPageControl = 0;
    Cmn_String mControlName;
    int32_t mStep = 0;
    int32_t mSteps = 0;
    int32_t mDefaultSteps = cDefaultSteps;
};
SE_CommandRegistration SE_CommandExerciseEffect::sRegistration(
    "ExerciseEffect", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandExerciseEffect, 1, 2, cSE_Number, cSE_Number>,
    &SE_CommandExerciseEffect::Help, nullptr);
} // namespace
