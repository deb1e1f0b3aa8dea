// Input gains of channels and FX returns (a stereo strip's right side keeps its offset from the
// left), the simple group panning mode, the auto-safe switches of whole strip groups, and the
// events that stand in for the footswitch functions of older shows.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Events/DM_EventActionInfo.h"
#include "Mixcore/Public/Model/DM_Control.h"
#include "Mixcore/Public/Vocabulary/DM_ConsoleConversions.h"
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <algorithm>
#include <iterator>

namespace
{
// The gain controls of one input strip. mLeft is null when the strip is not a valid input or has
// no gain control, and callers must test it before using either pointer.
struct GainControls
{
    DM_Control* mLeft = nullptr;
    // Null unless the strip is stereo.
    DM_Control* mRight = nullptr;
};

GainControls FindGainControls(DM_ServerConsole& inConsole, DM_StripType inStrip)
{
    GainControls controls;
    if (!inStrip.IsAnInput() || !inStrip.IsValid())
        return controls;
    // Both lookups need a patch to fill in, but its content is not used here.
    DM_PatchBayIO patch;
    controls.mLeft = inConsole.GetInputStripGainControl(inStrip, true, patch);
    if (inConsole.GetStrip(inStrip)->mIsStereo.GetValue())
        controls.mRight = inConsole.GetInputStripGainControl(inStrip, false, patch);
    return controls;
}
// An input strip without an input patched has no gain of its own.
void NoGainToSet(DM_StripType inStrip)
{
    Cmn_Trace("Input strip 0x%03X has no input patched: no gain to set.\n", inStrip.mValue);
}
} // namespace

// An absolute value is in the control's own units; a relative one is a step on its normalized
// scale. With left at 10, right at 13 and a new left value of 20, the right side is asked for 23.
void DM_ServerConsole::SetInputGain(DM_StripType inStrip, bool inAbsolute, int32_t inValue)
{
    const GainControls controls = FindGainControls(*this, inStrip);
    DM_Control* left = controls.mLeft;
    if (left == nullptr)
        return NoGainToSet(inStrip);
    const int32_t current = left->GetValue();
    int32_t target = inValue;
    if (!inAbsolute)
    {
        // The step is added on the normalized scale and converted back; the saturating sum keeps a
        // huge step from overflowing.
        target = left->ExtIntToValue(DM_SaturatingAdd(left->GetNormalizedValue(), inValue));
        // A step too small to move the value moves it by one unit.
        if (inValue != 0 && target == current)
        {
            // On an inverted control the value falls as the normalized position rises, so a
            // positive step means -1 there and a negative one +1. The clamp keeps a control at its
            // limit from being pushed past it.
            const int32_t unit = (inValue > 0) != left->IsInverted() ? 1 : -1;
            target = std::clamp(DM_SaturatingAdd(current, unit), left->mMinimum, left->mMaximum);
        }
    }
    // Must be taken before the left side changes, or the distance between the two sides would be
    // lost.
    const int32_t offset = controls.mRight ? controls.mRight->GetValue() - current : 0;
    left->RequestSetValue(target);
    // The value is read back after the request, so the text shows what the control holds and not
    // merely what was asked for.
    SendTextToGUI(left->GetValueText(left->GetValue()));
    if (controls.mRight)
        controls.mRight->RequestSetValue(DM_SaturatingAdd(target, offset));
}

// Places the right side relative to the left, which does not move: with left at 10, an offset of
// -4 asks for 6 on the right.
void DM_ServerConsole::SetRightGainOffset(DM_StripType inStrip, int32_t inOffset)
{
    const GainControls controls = FindGainControls(*this, inStrip);
    if (controls.mLeft == nullptr)
        return NoGainToSet(inStrip);
    // A mono strip has no right control, which counts as a caller's mistake here: it is reported
    // and nothing changes.
    DM_Control* rightGain = controls.mRight;
    if (!Cmn_VERIFY(rightGain != 0))
        return;
    rightGain->RequestSetValue(DM_SaturatingAdd(controls.mLeft->GetValue(), inOffset));
    // The text shows the distance from the left side, not the right side's own gain.
    SendTextToGUI(rightGain->GetValueText(rightGain->GetValue() - controls.mLeft->GetValue()));
}

// Turning the mode on rewrites the bus assignments to fit it. Turning it off changes only the
// switch; the earlier assignments are not brought back.
void DM_ServerConsole::SetIsSimpleGroupPanningMode(bool inOn)
{
    if (inOn)
    {
        DM_GroupBusLinkMode(*this).RequestSetValue(false);
        const auto makeStereo = [](DM_BusAssigns& ioAssigns)
        {
            // Read across the whole strip before any link is written: a single link that is on
            // turns them all on, and with none on they all stay off.
            const bool linked =
                std::any_of(std::begin(ioAssigns.mIsLinked), std::end(ioAssigns.mIsLinked),
                            [](const DM_Property<bool>& inLink) { return inLink.GetValue(); });
            for (DM_Property<bool>& link : ioAssigns.mIsLinked)
                link.RequestSetValue(linked);
            for (DM_Property<bool>& stereo : ioAssigns.mIsStereo)
                stereo.RequestSetValue(true);
        };
        for (DM_InputStrip& channel : mStrips.mMicLineStrips)
            makeStereo(channel.mBusAssigns);
        for (DM_InputStrip& fxReturn : mStrips.mFXReturnStrips)
            makeStereo(fxReturn.mBusAssigns);
        for (DM_Property<bool>& groupSwitch : mGroupBusSwitches)
            groupSwitch.RequestSetValue(false);
        for (int32_t group = 0; group < cNumberGroupBuses; ++group)
        {
            // The group buses' own assignments are cleared as well as made stereo, and their links
            // go off regardless of their state, unlike those of the strips above.
            mGroupBusAssigns.mIsAssigned[group].RequestSetValue(false);
            mGroupBusAssigns.mIsStereo[group].RequestSetValue(true);
        }
        for (DM_Property<bool>& link : mGroupBusAssigns.mIsLinked)
            link.RequestSetValue(false);
    }
    DM_SimpleGroupPanningMode(*this).SetValue(inOn);
}

// Groups 1 to 9 pick a row of the table and 0 stands for all of them. inRefresh lets a caller that
// sets several groups leave the indicator update for later; group 0 updates after each group
// whatever it says.
bool DM_ServerConsole::SetSafeForStripGroup(int32_t inGroup, bool inState, bool inRefresh)
{
    struct Group
    {
        EStripType mType;
        int32_t mFirst;
        int32_t mCount;
    };
    // The row order is the group numbering: row 0 is group 1. The aux strips take two rows, so
    // group 4 covers strips 0 to 7 and group 5 strips 8 to 15. A row put in between would renumber
    // those after it, and the 9 in the loop and in the range check must match the row count.
    static constexpr Group kGroups[] = {
        {eStripType_Input_MicLine, 0, cMaxNumberMicLineInputStrips},
        {eStripType_Input_FXReturn, 0, cMaxNumberFXReturnInputStrips},
        {eStripType_Output_LCR, 0, cMaxNumberLCROutputStrips},
        {eStripType_Output_Aux, 0, 8},
        {eStripType_Output_Aux, 8, 8},
        {eStripType_Output_ZK, 0, cMaxNumberZKOutputStrips},
        {eStripType_Output_Matrix, 0, cMaxNumberMatrixOutputStrips},
        {eStripType_Output_Group, 0, cMaxNumberGroupOutputStrips},
        {eStripType_VCA, 0, cMaxNumberVCAStrips},
    };
    bool result = false;
    if (inGroup == 0)
    {
        // Each group recomputes the indicators after it, as if chosen on its own.
        for (int32_t group = 1; group <= 9; ++group)
            result = SetSafeForStripGroup(group, inState, true);
        return result;
    }
    if (inGroup < 1 || inGroup > 9)
        return Cmn_VERIFY(false);
    const Group& group = kGroups[inGroup - 1];
    for (int32_t i = group.mFirst; i < group.mFirst + group.mCount; ++i)
        result = GetStrip(DM_StripType(group.mType, i))->mIsAutoIsolated.SetValue(inState);
    if (inRefresh)
        UpdateAllSafeFlags(DM_StripType());
    return result;
}

// The gain is held back only if the input is on a stage, that stage's source is 1 or 2 and its
// soundcheck switch is on. Each stage looks at its own pair of settings, so one can keep its gains
// while the other is recalled; other patch types get the snapshot's gain.
void DM_ServerConsole::ApplySnapshotInputGain(DM_PatchBayIO inInput, int32_t inGain,
                                              DM_Control& ioControl)
{
    // Inputs played back from an option card for a virtual soundcheck keep the gains they have.
    const CME_ConfigDescriptor configuration = mConfiguration.GetValue();
    const auto fromCard = [](int32_t inSource)
    {
        return inSource == 1 || inSource == 2;
    };
    if (inInput.GetType() == ePatchBayType_Stage1 && fromCard(configuration.mInputSource1To48) &&
        configuration.mUseOrvend1ForVSC)
        return;
    if (inInput.GetType() == ePatchBayType_Stage2 && fromCard(configuration.mInputSource49To96) &&
        configuration.mUseOrvend2ForVSC)
        return;
    ioControl.RequestSetValue(inGain);
}

// Adds to the mask without resetting it, so one mask can be carried through many patches and must
// start at 0. An unavailable Stage 1 input and an unavailable FOH one with index 3 give 4 | 1 = 5.
// Empty or available patches change neither the mask nor the patch.
void DM_ServerConsole::CollectIOUse(DM_Property<DM_PatchBayIO>& ioPatch, uint32_t& ioGroupMask,
                                    bool inClear)
{
    const uint32_t group = GetUnavailableIOGroupBit(ioPatch.GetValue());
    if (group == 0)
        return;
    ioGroupMask |= group;
    if (inClear)
        ioPatch.RequestSetValue(DM_PatchBayIO());
}

// Each group has its own bit so that results can be combined; 0 means that there is nothing to
// report.
uint32_t DM_ServerConsole::GetUnavailableIOGroupBit(DM_PatchBayIO inPatch)
{
    if (inPatch.IsNone() || inPatch.IsAvailable())
        return 0;
    switch (inPatch.GetType())
    {
    case ePatchBayType_Stage1:
        return 4;
    case ePatchBayType_Stage2:
        return 8;
    case ePatchBayType_FOH:
        // FOH is split into two groups by index: 7 still gives 1, 8 gives 2.
        return inPatch.GetIndex() < 8 ? 1 : 2;
    case ePatchBayType_FOHMisc:
        return 32;
    case ePatchBayType_Assignables:
        return 16;
    default:
        // A group no hardware has: its kind cannot be told, which the top bit says.
        return 0x80000000u;
    }
}

// Starts from the "none" action, so a function number without a match, such as 0 or 20, yields the
// word of an action that does nothing.
uint32_t DM_ServerConsole::FootswitchFunctionToAction(int32_t inFunction)
{
    DM_EventActionInfo action;
    action.InitAsType(eEventActionType_None);
    constexpr int32_t kToggle = 3;
    constexpr int32_t kResetOnRelease = 2;
    // Relies on the order of EEventActionType: functions 1 to 6 are the action types 2 to 7, so
    // reordering that enum would change what older shows trigger.
    if (inFunction >= 1 && inFunction <= 6)
        action.InitAsType(EEventActionType(inFunction + 1));
    else if (inFunction >= 9 && inFunction <= 16)
        action.InitAsMuteGroup(eEventActionType_MuteGroup, inFunction - 9, kToggle,
                               kResetOnRelease);
    else if (inFunction == 19)
        action.InitAsType(eEventActionType_RecallSelectedSnapshot);
    else
    {
        // These functions follow no numeric pattern, so they are paired with their actions one by
        // one. If none matches, the loop leaves the "none" action in place.
        constexpr struct
        {
            int32_t mFunction;
            EEventActionType mAction;
        } kSwitches[] = {{7, eEventActionType_Talkback},
                         {8, eEventActionType_MuteAllStageOutputs},
                         {17, eEventActionType_TopRowFlipToFaders},
                         {18, eEventActionType_BottomRowFlipToFaders}};
        for (const auto& entry : kSwitches)
            if (entry.mFunction == inFunction)
                action.InitAsSwitchAction(entry.mAction, kToggle, kResetOnRelease);
    }
    return action.GetWord();
}
