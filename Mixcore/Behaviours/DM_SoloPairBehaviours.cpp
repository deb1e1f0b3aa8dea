/*
 * Applies solo, side-chain and pair-link requests, where one press usually alters more than its
 * own property. The behaviours share state through the server console: its solo and key counters,
 * the current side-chain listener and the history. Order matters in several of them, because
 * counts and listeners are read before the change and corrected after it.
 */
#include "Mixcore/Behaviours/DM_SoloPairBehaviours.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Vocabulary/DM_ExternalSource.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Mixcore/ServerConsole/DM_TickFlags.h"

#include <string>

namespace
{
constexpr int32_t kSoloInPlace = 2;
constexpr int32_t kFirstVarGroupPair = 8;

bool IsAutoCancelOn(DM_ServerConsole& inConsole)
{
    return DM_MonitorSwitch(inConsole, 0).GetValue();
}
} // namespace

bool DM_SetStripSoloRequestValueBehavior::SetRequestedValue(DM_Property<DM_SoloRequest>*,
                                                            const DM_SoloRequest* inValue)
{
    // The low byte is the solo state and the bits above it ask to add: 0x0001 solos alone, 0x0101
    // adds to the current solos, 0x0000 ends the solo.
    const bool solo = (inValue->mValue & 0xFF) != 0;
    const bool addToCurrentSolos = (inValue->mValue >> 8) != 0;
    if (solo && mStrip.IsAnAudioMaster() && mConsole.mSoloOperationType.GetValue() == kSoloInPlace)
        return false;

    // A count kept above zero while the other solos go, so that the solo bus never drops out.
    DM_Property<int32_t>* raised = nullptr;
    if (solo && IsAutoCancelOn(mConsole) && !addToCurrentSolos)
    {
        DM_Property<int32_t>& inputs = mConsole.mConsoleCounters[cDM_SoloedInputsCounter];
        DM_Property<int32_t>& outputs = mConsole.mConsoleCounters[cDM_SoloedOutputsCounter];
        // Soloed VCAs have no hold of their own: when no input is soloed they are covered by
        // raising the outputs' count.
        if (inputs.GetValue() > 0)
            raised = &inputs;
        else if (outputs.GetValue() > 0 ||
                 mConsole.mConsoleCounters[cDM_SoloedVCAsCounter].GetValue() > 0)
            raised = &outputs;
        // With one input soloed and another taking over, the count goes 1, 2, then 1 after the
        // cancel, 2 with the new solo and back to 1, without touching 0.
        if (raised != nullptr)
            raised->RequestSetValue(raised->GetValue() + 1);
        const bool inputPriority = mConsole.IsInputPriorityOn();
        const bool input = mStrip.IsAnInput();
        // With input priority on, an input sets only the first flag and any other strip only the
        // second; with it off both are set.
        mConsole.CancelSolosOutside({mStrip}, !inputPriority || input, !inputPriority || !input);
    }
    const bool result = mConsole.SetStripSoloState(mStrip, solo, true);
    DM_StripType partner;
    bool isFirstSide = false;
    // The partner must follow before the raised count is lowered; its own result does not alter
    // the one returned.
    if (mConsole.GetLinkedPartnerStrip(mStrip, partner, isFirstSide))
        mConsole.SetStripSoloState(partner, solo, false);
    if (raised != nullptr)
        raised->RequestSetValue(raised->GetValue() - 1);
    return result;
}

bool DM_SetSidechainListenValueBehavior::SetRequestedValue(DM_Property<bool>* inProperty,
                                                           const bool* inValue)
{
    DM_Property<bool>*& current = mConsole.mCurrentSidechainListen;
    // This comes before the new listener is recorded, since a request that ends the old listen may
    // itself clear the current listener and the key-listen solo.
    if (*inValue && current != nullptr && current != inProperty)
        current->RequestSetValue(false);
    const bool result = inProperty->SetValue(*inValue);
    // Switching off a listen that is not the current one must leave the current listener and the
    // key-listen solo alone.
    if (!*inValue && current != inProperty)
        return result;
    current = *inValue ? inProperty : nullptr;
    mConsole.mKeyListenIsSolod.RequestSetValue(current != nullptr);
    return result;
}

bool DM_SetSoloOperationTypeValueBehavior::SetRequestedValue(
    DM_Property<ESoloOperationType>* inProperty, const ESoloOperationType* inValue)
{
    if (*inValue == eSoloOperationType_SoloInPlace)
        Cmn_Trace("Solo Type: Solo in Place\n");
    else if (*inValue == eSoloOperationType_AFL)
        Cmn_Trace("Solo Type: AFL\n");
    else
        Cmn_Trace("Solo Type: PFL\n");
    if (*inValue == eSoloOperationType_SoloInPlace)
        mConsole.CancelSolosOutside({}, true, true);
    const bool result = inProperty->SetValue(*inValue);
    DM_SoloInPlaceAlert(mConsole).RequestSetValue(
        inProperty->GetValue() == eSoloOperationType_SoloInPlace ? eAlertControl_MinimizeUnlessOpen
                                                                 : eAlertControl_Close);
    return result;
}

bool DM_SetExpGateSidechainSignalValueBehavior::SetRequestedValue(
    DM_Property<DM_ExternalSource>* inProperty, const DM_ExternalSource* inValue)
{
    const bool wasInside = inProperty->GetValue().IsTappedInsideStrip();
    const bool isInside = inValue->IsTappedInsideStrip();
    DM_Property<int32_t>& count = mConsole.mConsoleCounters[cDM_InsideExpGateKeysCounter];
    const int32_t numSpecialInUse = count.GetValue();
    // Only a move from outside to inside needs a free place; swapping one inside source for
    // another passes even at the maximum.
    if (wasInside != isInside && isInside &&
        !Cmn_VERIFY(numSpecialInUse < cMaxNumberExpGateSpecialSidechainSources))
        return false;
    const bool result = inProperty->SetValue(*inValue);
    if (wasInside != isInside)
        count.RequestSetValue(numSpecialInUse + (isInside ? 1 : -1));
    return result;
}

bool DM_SetBusPairIsLinkedValueBehavior::SetRequestedValue(DM_Property<bool>* inProperty,
                                                           const bool* inValue)
{
    if (inProperty->GetValue() == *inValue)
        return false;
    std::string text = *inValue ? "linking " : "unlinking ";
    // Pair 2 reads "5&6"; as an aux pair, index 9 is var group pair 1 and reads "3&4".
    int32_t first = 2 * mPairIndex + 1;
    if (!mAuxNotMatrix)
        text += "matrixes ";
    else if (mPairIndex < kFirstVarGroupPair)
        text += "aux bus ";
    else
    {
        text += "var group bus ";
        first = 2 * (mPairIndex - kFirstVarGroupPair) + 1;
    }
    text += std::to_string(first) + "&" + std::to_string(first + 1);
    // A request that changes nothing has already returned, so it leaves no history comment.
    mConsole.AddHistoryComment(Cmn_String(text.c_str()), 0, false);
    const bool result = mConsole.SetBusPairLinked(mPairIndex, *inValue, mAuxNotMatrix);
    gPairLinksDirty = true;
    return result;
}

bool DM_SetCSShowVarGroupsOnInputRotaries::SetRequestedValue(DM_Property<bool>*,
                                                             const bool* inValue)
{
    return mConsole.SetSpillKind(*inValue);
}
