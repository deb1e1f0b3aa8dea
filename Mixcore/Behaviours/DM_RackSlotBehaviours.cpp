/*
 * Turns requests to change a rack slot's patch, effect type, side chain, user switch, in-circuit
 * state or column name into updates of the console and the effects rack. A patch request runs in a
 * fixed order: Undo releases what a complete old patch held, Prepare clears the new place of its
 * former user, the value is stored, and Apply enters this slot at its new insert, input strip or
 * outputs. The strip fields involved hold rack slot numbers from 1, with 0 for no plug-in. Type
 * requests go to gFXRack and leave their own property unstored.
 */
#include "Mixcore/Behaviours/DM_RackSlotBehaviours.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/FXMgr/FX_EffectType.h"
#include "Mixcore/FXMgr/FX_Mgr.h"
#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/Public/Engine/FX_Interface.h"
#include "Mixcore/Recovery/DM_PIHostRecovery.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Mixcore/ServerConsole/DM_TickFlags.h"
#include "Shared/LS_Startel.h"

namespace
{
// The line is passed in because __LINE__ used here would name this helper instead of the check
// that failed.
bool RefusePatch(const char* inExpression, int inLine)
{
    return Cmn_Assert::FailedVerify(inExpression, __FILE__, inLine);
}

// Splits patches by where they are mirrored: an insert in a strip's mSWInsert, any other patch in
// an input strip's source field or in assigned outputs.
bool FeedsStripOrOutputs(const DM_EffectPatch& inPatch)
{
    return inPatch.GetInputType() != eEffectsPatchInput_Insert;
}

// Narrower than FeedsStripOrOutputs: a patch whose input is neither an insert nor one of the two
// feeds passes that test but fails this one, and Prepare then frees nothing for it.
bool IsStripFeed(const DM_EffectPatch& inPatch)
{
    return inPatch.GetInputType() == eEffectsPatchInput_MasterFeed ||
           inPatch.GetInputType() == eEffectsPatchInput_StripFeed;
}
} // namespace

bool DM_SetRackEffectPatchValueBehavior::SetRequestedValue(DM_Property<DM_EffectPatch>* inProperty,
                                                           const DM_EffectPatch* inValue)
{
    // Checked before anything is touched, so an invalid patch leaves strips and outputs as they
    // were.
    if (!inValue->IsValidForRackPos(mRackSlotNumber))
        return RefusePatch("inNewValue.IsValidForRackPos(mRackSlotNumber)", __LINE__);
    const DM_EffectPatch oldValue = inProperty->GetValue();
    if (*inValue == oldValue)
        return false;
    // A patch with only one end defined is stored but occupies nothing, so Prepare and Apply are
    // skipped for it. The same test on the old value decides whether there is anything to undo.
    const bool takesPlace = inValue->IsInputDefined() && inValue->IsOutputDefined();
    // Undo has to come before Apply: when the old and new patch share a strip or outputs,
    // releasing them afterwards would wipe out the new assignment.
    if (oldValue.IsInputDefined() && oldValue.IsOutputDefined())
        Undo(oldValue);
    // Prepare reads the strip's field to find the former plug-in; after Apply that field would
    // hold this slot's own number.
    if (takesPlace)
        Prepare(*inValue);
    const bool result = inProperty->SetValue(*inValue);
    if (takesPlace)
        Apply(*inValue);
    if (result)
    {
        gStripLatencyDirty = true;
        gDelayCompDirty = true;
    }
    return result;
}

// Takes the same three branches as Apply, writing 0 or false where Apply writes the slot number or
// true. A change to one needs its match in the other, or a moved plug-in stays entered at its old
// place.
void DM_SetRackEffectPatchValueBehavior::Undo(const DM_EffectPatch& inOld)
{
    if (!FeedsStripOrOutputs(inOld))
    {
        if (DM_AudioStrip* strip = mConsole.mStrips.GetAudioStrip(inOld.GetInputStripType()))
            strip->mSWInsert[inOld.GetInsertSlot()].RequestSetValue(0);
        return;
    }
    if (!inOld.IsStripNotAToDOutput())
    {
        mConsole.SetPlugInOutputsAssigned(false, mRackSlotNumber, inOld.GetAToDOutput());
        return;
    }
    const DM_StripType stripType = inOld.GetOutputStripType();
    // Only an input strip has mFXInputSourceRackPos, so this test must stand before the
    // static_cast below.
    if (!stripType.IsAnInput())
        return (void)RefusePatch("stripType.IsAnInput()", __LINE__);
    static_cast<DM_InputStrip*>(mConsole.mStrips.GetAudioStrip(stripType))
        ->mFXInputSourceRackPos.RequestSetValue(0);
}

void DM_SetRackEffectPatchValueBehavior::Prepare(const DM_EffectPatch& inNew)
{
    if (!FeedsStripOrOutputs(inNew))
    {
        // The plug-in that had the insert leaves it.
        DM_AudioStrip* strip = mConsole.mStrips.GetAudioStrip(inNew.GetInputStripType());
        const int32_t occupant =
            strip != nullptr ? strip->mSWInsert[inNew.GetInsertSlot()].GetValue() : 0;
        // Slot numbers start at 1 and mRackSlots at 0, so occupant 7 is mRackSlots[6]. The range
        // test keeps 0, an empty insert, from becoming index -1, and this slot is left out so that
        // it does not free its own patch.
        if (occupant > 0 && occupant <= cMaxNumberRackEffects && occupant != mRackSlotNumber)
        {
            DM_EffectPatch freed;
            // The displaced plug-in keeps its strip as input, but insert slot -1 means it holds no
            // insert there.
            freed.InitAsInsert(inNew.GetInputStripType(), -1);
            mConsole.mRackSlots[occupant - 1].mEffectPatch.RequestSetValue(freed);
        }
        return;
    }
    if (!IsStripFeed(inNew))
        return;
    if (inNew.IsStripNotAToDOutput())
    {
        const DM_StripType stripType = inNew.GetOutputStripType();
        if (!stripType.IsAnInput())
            return (void)RefusePatch("stripType.IsAnInput()", __LINE__);
        // The plug-in that fed the strip keeps its input, no longer the strip.
        const int32_t feeder =
            static_cast<DM_InputStrip*>(mConsole.mStrips.GetAudioStrip(stripType))
                ->mFXInputSourceRackPos.GetValue();
        if (feeder > 0 && feeder <= cMaxNumberRackEffects && feeder != mRackSlotNumber)
        {
            DM_Property<DM_EffectPatch>& feederPatch = mConsole.mRackSlots[feeder - 1].mEffectPatch;
            const DM_EffectPatch current = feederPatch.GetValue();
            DM_EffectPatch freed;
            // The input strip and the kind of feed are carried over; the empty strip type leaves
            // the output open.
            freed.InitAsStripOutput(current.GetInputStripType(), DM_StripType(),
                                    current.GetInputType() == eEffectsPatchInput_StripFeed);
            feederPatch.RequestSetValue(freed);
        }
        return;
    }
    const DM_PatchBayIO baseOutput = inNew.GetAToDOutput();
    if (baseOutput.IsNone())
        return (void)RefusePatch("baseOutput.GetType() != ePatchBayType_None", __LINE__);
    // Frees one output per channel, counting up from the base: two channels on raw value 20 free
    // 20 and 21. Values that are not real outputs are passed over.
    for (int32_t output = 0; output < inNew.GetAToDOutputChannel(); ++output)
    {
        const DM_PatchBayIO taken =
            DM_PatchBayIO::FromRaw(static_cast<uint16_t>(baseOutput.GetRaw() + output));
        if (taken.IsRealOutput())
            mConsole.FreeOutput(taken);
    }
}

// Overwrites the strip's field without looking at it, and so relies on Prepare having moved any
// former plug-in out.
void DM_SetRackEffectPatchValueBehavior::Apply(const DM_EffectPatch& inNew)
{
    if (!FeedsStripOrOutputs(inNew))
    {
        if (DM_AudioStrip* strip = mConsole.mStrips.GetAudioStrip(inNew.GetInputStripType()))
            strip->mSWInsert[inNew.GetInsertSlot()].RequestSetValue(mRackSlotNumber);
        return;
    }
    if (!inNew.IsStripNotAToDOutput())
    {
        mConsole.SetPlugInOutputsAssigned(true, mRackSlotNumber, inNew.GetAToDOutput());
        return;
    }
    const DM_StripType stripType = inNew.GetOutputStripType();
    if (!stripType.IsAnInput())
        return (void)RefusePatch("stripType.IsAnInput()", __LINE__);
    auto* strip = static_cast<DM_InputStrip*>(mConsole.mStrips.GetAudioStrip(stripType));
    strip->mFXInputSourceRackPos.RequestSetValue(mRackSlotNumber);
    strip->mSWInsertLastAccessed.RequestSetValue(static_cast<EInsertSlot>(0));
}

// All tests come first, then patch, snapshots and side chain are put in order, and the rack gets
// its new type after that. The property is left alone, so even a successful request returns false.
bool DM_SetRackEffectTypeValueBehavior::SetRequestedValue(DM_Property<int32_t>*,
                                                          const int32_t* inValue)
{
    if (!DM_ConfigModeSwitch(mConsole).GetValue())
        return false;
    if (const DM_PIHostRecovery* recovery = DM_PIHostRecovery::GetInstance();
        recovery && !recovery->AreAlertsCleared())
        return false;
    if (!gFXMgr || !gFXRack)
        return RefusePatch("gFXMgr && gFXRack", __LINE__);
    int32_t number = *inValue;
    // A number outside the catalogue is reported but not rejected. It becomes 0, so with 40 types
    // a request for 41 empties the slot.
    if (number < 0 || number > gFXMgr->GetNumberEffectTypes())
    {
        RefusePatch("inNewValue >= 0 && inNewValue <= gFXMgr->GetNumberEffectTypes()", __LINE__);
        number = 0;
    }
    const FX_IF_EffectType* newType = number >= 1 ? gFXMgr->GetNthEffectType(number) : nullptr;
    const FX_EffectTypeID newID = newType ? newType->GetTypeID() : FX_EffectTypeID{};
    // A type with the default ID counts as no effect, which keeps newType and newID in agreement
    // for the rest of the method.
    if (newID == FX_EffectTypeID{})
        newType = nullptr;
    DM_RackSlot& slot = mConsole.mRackSlots[mRackSlotNumber - 1];
    if (newType)
    {
        // The slot keeps its patch when the type changes, so the patch must suit the new plug-in's
        // inputs and outputs. The test runs before the rack is touched, and a refusal leaves the
        // old plug-in in place.
        if (!slot.mEffectPatch.GetValue().PlugInIsCompatible(newType->GetNumberInputs(),
                                                             newType->GetNumberOutputs()))
        {
            RefusePatch("curPatch.PlugInIsCompatible( newType->GetNumberInputs(), "
                        "newType->GetNumberOutputs())",
                        __LINE__);
            mConsole.ClearHistoryList();
            return false;
        }
    }
    else
    {
        slot.mEffectPatch.RequestSetValue(DM_EffectPatch());
        mConsole.RemovePlugInFromAllSnapshots(mRackSlotNumber);
    }
    // Settings of another maker's or product's plug-in mean nothing to the new one.
    const FX_EffectTypeID oldID = gFXRack->GetEffectTypeID(mRackSlotNumber);
    // Two types that agree in manufacturer and product but differ elsewhere in the ID keep their
    // snapshot settings, although the history is still cleared below.
    if (newType && oldID != FX_EffectTypeID{} &&
        (oldID.mManufacturerID != newID.mManufacturerID || oldID.mProductID != newID.mProductID))
        mConsole.RemovePlugInFromAllSnapshots(mRackSlotNumber);
    // An emptied slot loses its side chain here too.
    if (!newType || !newType->SupportsSideChain())
        slot.mExternalSource.RequestSetValue(DM_ExternalSource());
    gFXRack->SetEffectTypeID(mRackSlotNumber, newID);
    // The history copies hold the settings of the plug-in that was there: none can be restored.
    if (oldID != FX_EffectTypeID{} && oldID != newID)
        mConsole.ClearHistoryList();
    return false;
}

bool DM_SetRackEffectSideChainValueBehavior::SetRequestedValue(
    DM_Property<DM_ExternalSource>* inProperty, const DM_ExternalSource* inValue)
{
    const DM_ExternalSource oldValue = inProperty->GetValue();
    if (!DM_ConfigModeSwitch(mConsole).GetValue() && inValue->IsNone() != oldValue.IsNone())
        return RefusePatch("inNewValue.IsNone() == oldValue.IsNone()", __LINE__);
    // Only adding a side chain needs a free slot: with 0 left, changing from one source to another
    // still passes, because the old value is not none.
    if (oldValue.IsNone() && !inValue->IsNone() && !LS_Startel::IsStandAlone() &&
        mConsole.mTDMSlotsAvailableForFXSends.GetValue() < 1)
        return RefusePatch("gConsole->mTDMSlotsAvailableForFXSends.GetValue() >= 1", __LINE__);
    return inProperty->SetValue(*inValue);
}

bool DM_SetRackEffectUserActiveValueBehavior::SetRequestedValue(DM_Property<bool>* inProperty,
                                                                const bool* inValue)
{
    if (!DM_ConfigModeSwitch(mConsole).GetValue())
        return false;
    // A missing rack is reported, yet the value is stored all the same.
    if (Cmn_VERIFY(gFXRack))
        gFXRack->SetActive(mRackSlotNumber, *inValue);
    return inProperty->SetValue(*inValue);
}

bool DM_SetRackEffectIsInCircuitValueBehavior::SetRequestedValue(DM_Property<bool>* inProperty,
                                                                 const bool* inValue)
{
    // In circuit is the opposite of bypassed, so outside preview a request for true reaches the
    // rack as SetBypass(false).
    if (DM_PropertyBase::GetPreviewMode() == ePreviewMode_Preview)
        inProperty->SetValue(*inValue);
    else if (Cmn_VERIFY(gFXRack))
        gFXRack->SetBypass(mRackSlotNumber, !*inValue);
    return false;
}

bool DM_SetRackColumnNameValueBehavior::SetRequestedValue(DM_Property<DM_Name<31>>* inProperty,
                                                          const DM_Name<31>* inValue)
{
    // Clearing a column's name is therefore how a client gets the default back.
    return inProperty->SetValue(inValue->GetLength() == 0 ? mDefaultName : *inValue);
}
