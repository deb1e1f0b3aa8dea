/*
 * Keeps both ends of a routing in step when one is requested: strip inserts and input sources
 * against the rack slots' effect patches, and hardware inserts and strip outputs against the
 * console's output assignments. A request usually releases what held the place before it claims
 * the new one, and changes on the other end go through that end's own request where it has one.
 * Several of these rules can therefore set each other off, and the tests for zero, none and the
 * present owner keep them from undoing one another. Default input patching drives the same
 * requests for a whole console.
 */
#include "Mixcore/Behaviours/DM_StripRoutingBehaviours.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Mixcore/ServerConsole/DM_TickFlags.h"

namespace
{
constexpr int32_t kDefaultPatchFaderLevel = -1440;

bool IsRackSlotNumberValid(int32_t inSlot)
{
    // Slot numbers count from 1 and 0 means no plug-in, so slot 3 is mRackSlots[2]. Callers test
    // here before they subtract 1, which keeps the index inside the array.
    return inSlot >= 1 && inSlot <= cMaxNumberRackEffects;
}

bool RefuseRouting(const char* inExpression, int inLine)
{
    return Cmn_Assert::FailedVerify(inExpression, __FILE__, inLine);
}

// Whether the strip is the one the surface shows: the targeted strip, or the first side of the
// targeted second side of a linked output pair (whose first side holds the pair's settings).
bool IsShownOnSurface(const DM_ServerConsole& inConsole, DM_StripType inStrip)
{
    DM_StripType shown = inConsole.GetTargetedStrip();
    DM_StripType partner;
    bool isFirstSide = true;
    if (shown.IsAnAudioMaster() && inConsole.GetLinkedPartnerStrip(shown, partner, isFirstSide) &&
        !isFirstSide)
        shown = partner;
    return shown == inStrip;
}

// Input group 1 or 2, input inIndex from 0.
DM_PatchBayIO StageInput(int32_t inGroup, int32_t inIndex)
{
    // The group sits above the low eight bits, which hold the input: group 2, input 5 gives 0x800
    // | 0x200 | 0x05 = 0xA05. An index of 256 or more would run into the group's bits.
    return DM_PatchBayIO::FromRaw(static_cast<uint16_t>(0x800 | inGroup << 8 | inIndex));
}
} // namespace

bool DM_SetStripSWInsertSetValueBehavior::SetRequestedValue(DM_Property<int32_t>*,
                                                            const int32_t* inValue)
{
    if (mIndex < 0)
        return RefuseRouting("index >= 0", __LINE__);
    if (mIndex >= cNumberSWInserts)
        return RefuseRouting("index < cNumberSWInserts", __LINE__);
    // Nothing is written to the insert here; only the rack slots' patches are requested. Asking
    // for the slot that is already in the insert unpatches that plug-in and then patches it again.
    const int32_t oldValue = mStrip.mSWInsert[mIndex].GetValue();
    if (oldValue != 0)
    {
        // The plug-in that had the insert is unpatched; its patch clears the insert.
        if (IsRackSlotNumberValid(oldValue))
            mConsole.mRackSlots[oldValue - 1].mEffectPatch.RequestSetValue(DM_EffectPatch());
        else
            RefuseRouting("IsRackSlotValid(oldValue)", __LINE__);
    }
    const int32_t newValue = *inValue;
    if (newValue == 0)
        return true;
    // The old plug-in has already been released at this point, so a slot number out of range
    // leaves it unpatched.
    if (!IsRackSlotNumberValid(newValue))
    {
        RefuseRouting("IsRackSlotValid(inNewValue)", __LINE__);
        return true;
    }
    DM_EffectPatch patch;
    patch.InitAsInsert(mStrip.GetStripType(), mIndex);
    mConsole.mRackSlots[newValue - 1].mEffectPatch.RequestSetValue(patch);
    return true;
}

bool DM_SetStripSWInsertValueBehavior::SetRequestedValue(DM_Property<int32_t>* inProperty,
                                                         const int32_t* inValue)
{
    const int32_t current = inProperty->GetValue();
    // An emptied insert also takes its plug-in out of the strip's compressor, gate and EQ
    // positions, but only where they hold that same slot. With slot 4 leaving, a position holding
    // 4 goes to 0 and one holding 7 stays. This runs before the store, while the old slot number
    // is still known.
    if (*inValue == 0 && current != 0)
        for (DM_PlugInRackPos* mapped : {&mStrip.mCompLimPlugInRackPos,
                                         &mStrip.mExpGatePlugInRackPos, &mStrip.mEQPlugInRackPos})
            if (mapped->GetValue() == current)
                mapped->RequestSetValue(0);
    if (!inProperty->SetValue(*inValue))
        return false;
    if (!IsShownOnSurface(mConsole, mStrip.GetStripType()))
        return true;
    // The index counts from 0 and the insert slot from 1, so index 0 gives slot 1. Emptying an
    // insert does not make it the last one accessed.
    if (*inValue != 0)
        mStrip.mSWInsertLastAccessed.RequestSetValue(static_cast<EInsertSlot>(mIndex + 1));
    mConsole.RequestAvailabilityUpdateAll(0);
    mConsole.ShowTargetedStripEffect();
    return true;
}

bool DM_SetStripSWInsertLastAccessedValueBehavior::SetRequestedValue(
    DM_Property<EInsertSlot>* inProperty, const EInsertSlot* inValue)
{
    if (!inProperty->SetValue(*inValue))
        return false;
    if (IsShownOnSurface(mConsole, mStrip))
    {
        mConsole.RequestAvailabilityUpdatePart1();
        mConsole.ShowTargetedStripEffect();
    }
    return true;
}

bool DM_SetStripHWInsertSetValueBehavior::SetRequestedValue(DM_Property<DM_PatchBayIO>* inProperty,
                                                            const DM_PatchBayIO* inValue)
{
    const DM_PatchBayIO oldValue = inProperty->GetValue();
    // The insert's owner exists only for a side the strip has; none is needed to patch nothing.
    DM_OutputUser user;
    // With nothing before and nothing after, InitAsHWInsert is not called and user stays as
    // constructed; both blocks below are then skipped, so it is not used.
    const bool hasUser =
        (oldValue.IsNone() && inValue->IsNone()) ||
        user.InitAsHWInsert(mStrip.GetStripType(), mIsLeftSide ? eSide_Left : eSide_Right);
    // Only the assignment of this insert goes: freeing the output would come back here.
    DM_OutputUser oldUser;
    // The old output is released only if it still belongs to this very insert. If another user has
    // taken it over in the meantime, that assignment stays.
    if (!oldValue.IsNone() && hasUser &&
        mConsole.mOutputAssignments.GetValue().GetAssignment(oldValue, oldUser) && oldUser == user)
        mConsole.UnassignOutput(oldValue);
    if (!inValue->IsNone())
    {
        if (hasUser)
            mConsole.AssignOutput(*inValue, user);
        else
            RefuseRouting("user.InitAsHWInsert(mStrip.GetStripType(), mIsLeftSide ? eSide_Left : "
                          "eSide_Right)",
                          __LINE__);
    }
    if (!inProperty->SetValue(*inValue))
        return false;
    gStripLatencyDirty = true;
    gDelayCompDirty = true;
    return true;
}

bool DM_SetStripInputValueBehavior::SetRequestedValue(DM_Property<DM_PatchBayIO>* inProperty,
                                                      const DM_PatchBayIO* inValue)
{
    const DM_PatchBayIO newValue = *inValue;
    if (!newValue.IsInput())
        return RefuseRouting("inNewValue.IsInput()", __LINE__);
    // Input B of a mono strip accepts only none, so it can still be cleared after the strip has
    // stopped being stereo.
    if (!mFirst && !mStrip.mIsStereo.GetValue() && !newValue.IsNone())
        return RefuseRouting("inNewValue.GetType() == ePatchBayType_None", __LINE__);
    const int32_t feedingSlot = mStrip.mFXInputSourceRackPos.GetValue();
    // Clearing an input leaves the plug-in alone. When a plug-in starts to feed the strip, the
    // source position's rule requests none on the inputs, and releasing the plug-in for that would
    // break the feed being set up.
    if (!newValue.IsNone() && feedingSlot > 0)
    {
        // The plug-in stops feeding this strip; its patch clears the strip's source.
        DM_EffectPatch freed;
        if (IsRackSlotNumberValid(feedingSlot))
        {
            const DM_EffectPatch curPatch =
                mConsole.mRackSlots[feedingSlot - 1].mEffectPatch.GetValue();
            // The plug-in keeps its own input strip and loses only its output, given here as an
            // empty strip type. If its input is undefined or an insert, freed stays as constructed
            // and that is what the slot is asked to take.
            if (curPatch.IsInputDefined() && curPatch.GetInputType() != eEffectsPatchInput_Insert)
                freed.InitAsStripOutput(curPatch.GetInputStripType(), DM_StripType(),
                                        curPatch.GetInputType() == eEffectsPatchInput_StripFeed);
            else
                RefuseRouting("curPatch.IsInputDefined() && curPatch.GetInputType() != "
                              "eEffectsPatchInput_Insert",
                              __LINE__);
            mConsole.mRackSlots[feedingSlot - 1].mEffectPatch.RequestSetValue(freed);
        }
        else
            RefuseRouting("IsRackSlotValid(rackPos)", __LINE__);
    }
    return inProperty->SetValue(newValue);
}

bool DM_SetStripFXInputSourceRackPosValueBehavior::SetRequestedValue(
    DM_Property<int32_t>* inProperty, const int32_t* inValue)
{
    // A strip is fed either by a plug-in or by the patch bay, so a slot above 0 clears its inputs
    // first. A request for 0 leaves them as they are, which lets a newly patched input stand.
    if (*inValue > 0)
        for (DM_Property<DM_PatchBayIO>& input : mStrip.mInput)
            input.RequestSetValue(DM_PatchBayIO());
    if (!inProperty->SetValue(*inValue))
        return false;
    if (mConsole.GetTargetedStrip() == mStrip.GetStripType())
        mConsole.RequestAvailabilityUpdatePart1();
    return true;
}

bool DM_SetStripOutputAssignValueBehavior::SetRequestedValue(
    DM_Property<DM_StripOutputAssignCommand>* inProperty,
    const DM_StripOutputAssignCommand* inValue)
{
    const DM_PatchBayIO newOutput = inValue->mOutput;
    if (newOutput.IsNone())
        return RefuseRouting("newOutput.GetType() != ePatchBayType_None", __LINE__);
    const DM_StripType newStripType = inValue->mStripType;
    DM_OutputUser newStripUser;
    // The monitor bus comes first: when it is set, the command's strip type is ignored. With
    // neither a bus nor a strip, the user stays as constructed and is left to the validity test
    // below.
    if (inValue->mMonitorBus)
        newStripUser.InitAsMonitorBus(inValue->mSide);
    else if (!newStripType.IsNone())
    {
        DM_Strip* strip = mConsole.GetStrip(newStripType);
        // Any side but the left needs a strip that exists and is stereo; a strip that is not found
        // counts as not stereo.
        if (inValue->mSide != eSide_Left && !(strip != nullptr && strip->mIsStereo.GetValue()))
            return RefuseRouting(
                "inNewValue.IsLeftSide() || gConsole->GetStrip(newStripType).mIsStereo.GetValue()",
                __LINE__);
        newStripUser.InitAsStripOutput(newStripType, inValue->mSide, inValue->mDirectOut);
    }
    if (newStripUser.IsValid())
        mConsole.AssignOutput(newOutput, newStripUser);
    else
        RefuseRouting("newStripUser.IsValid()", __LINE__);
    inProperty->SetValue(*inValue);
    return false;
}

void DM_ApplyDefaultInputPatching(DM_ServerConsole& inConsole)
{
    const int32_t channels = inConsole.GetNumberStrips(eStripType_Input_MicLine);
    const int32_t group1 = DM_PatchBayIO::GetNumberInputsInGroup(ePatchBayType_Stage1);
    const int32_t group2 = DM_PatchBayIO::GetNumberInputsInGroup(ePatchBayType_Stage2);
    // Without stage inputs nothing is touched, and the effect returns are not assigned to the LR
    // bus either.
    if (group1 + group2 == 0)
        return;
    int32_t channel = 0;
    bool onInputA = true;
    // Inputs are dealt out in order until they or the channels run out; channels left over keep
    // their patch. With channel 1 stereo and its neighbours mono, input 0 goes to channel 0,
    // inputs 1 and 2 to A and B of channel 1, and input 3 to channel 2. If group 1 has two inputs,
    // input 2 is the first of group 2.
    for (int32_t input = 0; input < group1 + group2 && channel < channels; ++input)
    {
        DM_MicLineInputStrip& strip = inConsole.mStrips.mMicLineStrips[channel];
        const DM_PatchBayIO patch = input < group1
                                        ? StageInput(ePatchBayType_Stage1, input)
                                        : StageInput(ePatchBayType_Stage2, input - group1);
        strip.mInput[onInputA ? eSide_Left : eSide_Right].RequestSetValue(patch);
        // The fader and bus are set with input A only, so a stereo channel gets them once.
        if (onInputA)
        {
            strip.mFader.RequestSetValue(kDefaultPatchFaderLevel);
            strip.mLRBusIsAssigned.RequestSetValue(true);
        }
        // A stereo channel's input B takes the next input; else the next channel's input A.
        onInputA = !(onInputA && strip.mIsStereo.GetValue());
        if (onInputA)
            ++channel;
    }
    for (int32_t fxReturn = 0; fxReturn < inConsole.GetNumberStrips(eStripType_Input_FXReturn);
         ++fxReturn)
        inConsole.mStrips.mFXReturnStrips[fxReturn].mLRBusIsAssigned.RequestSetValue(true);
}
