/*
 * Keeps two records in step: the EQ numbers stored on each master strip and the owner stored on
 * each EQ. An assignment request frees the strip's old EQs, takes the new ones from whoever holds
 * them, stores the numbers and then requests the matching assignment on the linked partner. These
 * requests nest, so the code rereads values that an inner request may have changed. Setting
 * changes are mirrored to the paired EQ, and the last two behaviours handle the EQ bank and the
 * strip EQ's type.
 */
#include "Mixcore/Behaviours/DM_GraphicEQBehaviours.h"

#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Mixcore/ServerConsole/DM_TickFlags.h"

#include <algorithm>

namespace
{
constexpr int32_t kNumberGEQs = CME_HWEnvironment::cMaxNumberGEQs;

// Graphic EQ n (1-24); null for none (0) and, reported, past the console's EQs.
DM_31BandEQ* FindEQ(DM_ServerConsole& inConsole, int32_t inEQNum)
{
    if (inEQNum < 1 || !Cmn_VERIFY(inEQNum <= CME_HWEnvironment::cMaxNumberGEQs))
        return nullptr;
    return &inConsole.m31BandEQs[inEQNum - 1];
}

DM_AudioMasterStrip* MasterStripOf(DM_ServerConsole& inConsole, DM_StripType inStrip)
{
    // The cast below relies on this check, and an EQ without an owner ends here with null.
    if (!inStrip.IsAnAudioMaster() || !inStrip.IsValid())
        return nullptr;
    return static_cast<DM_AudioMasterStrip*>(inConsole.GetStrip(inStrip));
}

// The strips whose graphic EQ changes the processing delay of the buses.
bool DelaysDependOnGEQ(DM_StripType inStrip)
{
    const EStripType kind = inStrip.GetType();
    return kind == eStripType_Output_Aux || kind == eStripType_Output_Group ||
           kind == eStripType_Output_LCR;
}
} // namespace

bool DM_Set31BandEQsAssignedValueBehavior::SetRequestedValue(
    DM_Property<DM_31BandEQsAssigned>* inProperty, const DM_31BandEQsAssigned* inValue)
{
    // This also ends the exchange between linked strips: the partner's request comes back with the
    // value already stored here.
    if (*inValue == inProperty->GetValue())
        return false;
    // Both numbers are checked before anything changes, so a refused request leaves every owner as
    // it was.
    const int32_t leftEQNum = inValue->GetLeftSideEQNum();
    const int32_t rightEQNum = inValue->GetRightSideEQNum();
    // Nothing reaches past the console's EQs, and one EQ serves one side.
    if (!Cmn_VERIFY(leftEQNum >= 0 && leftEQNum <= CME_HWEnvironment::cMaxNumberGEQs) ||
        !Cmn_VERIFY(rightEQNum >= 0 && rightEQNum <= CME_HWEnvironment::cMaxNumberGEQs) ||
        !Cmn_VERIFY(rightEQNum == 0 || rightEQNum != leftEQNum))
        return false;
    const DM_StripType strip = mStrip.GetStripType();
    const bool stereo = mStrip.mIsStereo.GetValue();
    DM_StripType partner;
    bool isFirstSide = false;
    const bool linked = mConsole.GetLinkedPartnerStrip(strip, partner, isFirstSide);

    bool changed = false;
    int32_t partnerEQ = 0;
    // Only a linked mono strip that asks for a left EQ brings its partner along. The partner's EQ
    // is taken from a third strip, but not from either member of the pair.
    if (leftEQNum != 0 && rightEQNum == 0 && !stereo && linked)
    {
        partnerEQ = ChoosePartnerEQ(leftEQNum, isFirstSide);
        const DM_31BandEQ* eq = FindEQ(mConsole, partnerEQ);
        const DM_StripType owner =
            eq != nullptr ? eq->mOwner.GetValue().GetStripType() : DM_StripType();
        if (owner.IsAnAudioMaster() && owner != strip && owner != partner)
            Release(partnerEQ);
    }
    ChangeSide(true, inProperty->GetValue().GetLeftSideEQNum(), leftEQNum, changed);
    int32_t newRightSideEQNum = rightEQNum;
    if (!stereo && !Cmn_VERIFY(newRightSideEQNum == 0))
        newRightSideEQNum = 0;
    // The old right number is read only now because taking the left EQ can clear this strip's own
    // assignment. When 5 and 6 are swapped, taking 6 releases the strip, and the old right side is
    // then 0 instead of 6.
    ChangeSide(false, inProperty->GetValue().GetRightSideEQNum(), newRightSideEQNum, changed);
    // Stored before the partner is asked, so that the partner's request in return finds an equal
    // value and stops.
    inProperty->SetValue(DM_31BandEQsAssigned(leftEQNum, newRightSideEQNum));

    DM_AudioMasterStrip* partnerStrip = linked ? MasterStripOf(mConsole, partner) : nullptr;
    if (partnerEQ != 0)
    {
        // The higher-numbered EQ takes over the settings of the lower one, whichever strip made
        // the request: with 5 and 6, EQ 6 is overwritten.
        mConsole.m31BandEQs[std::max(leftEQNum, partnerEQ) - 1].CopySettings(
            mConsole.m31BandEQs[std::min(leftEQNum, partnerEQ) - 1]);
        if (Cmn_VERIFY(partnerStrip))
            partnerStrip->m31BandEQsAssigned.RequestSetValue(DM_31BandEQsAssigned(partnerEQ, 0));
    }
    else if (inValue->mValue == 0 && partnerStrip != nullptr)
        partnerStrip->m31BandEQsAssigned.RequestSetValue(DM_31BandEQsAssigned());
    // The flag reports that an EQ changed hands, not merely that the stored numbers differ.
    if (changed && DelaysDependOnGEQ(strip))
    {
        gStripLatencyDirty = true;
        gDelayCompDirty = true;
    }
    return changed;
}

int32_t DM_Set31BandEQsAssignedValueBehavior::ChoosePartnerEQ(int32_t inLeftEQ, bool inIsFirstSide)
{
    const int32_t newLeftSideEQNum = inLeftEQ;
    // The pair's EQs are n and n + 1 with n odd; a number on the wrong side is reported and its
    // neighbour taken all the same, within the console's EQs.
    int32_t partnerEQ = 0;
    if (inIsFirstSide)
    {
        Cmn_VERIFY((newLeftSideEQNum % 2) == 1);
        partnerEQ = newLeftSideEQNum + 1;
    }
    else
    {
        Cmn_VERIFY((newLeftSideEQNum % 2) == 0);
        partnerEQ = newLeftSideEQNum - 1;
    }
    // On the first side 5 gives 6, and on the second side 6 gives 5. A misplaced 24 on the first
    // side would give 25 and a misplaced 1 on the second side 0; both return 0, and no EQ is
    // assigned to the partner.
    return partnerEQ >= 1 && partnerEQ <= kNumberGEQs ? partnerEQ : 0;
}

void DM_Set31BandEQsAssignedValueBehavior::ChangeSide(bool inLeftSide, int32_t inOldEQ,
                                                      int32_t inNewEQ, bool& ioChanged)
{
    if (inNewEQ == inOldEQ)
        return;
    DM_31BandEQ* old = FindEQ(mConsole, inOldEQ);
    // An EQ already free (its owner released it on the way here) needs nothing; one that serves
    // another strip keeps serving it.
    if (old != nullptr && !old->mOwner.GetValue().GetStripType().IsNone())
    {
        const DM_StripTypeAndSide typeAndSide = old->mOwner.GetValue();
        bool owned = false;
        if (inLeftSide)
        {
            const DM_StripTypeAndSide leftSideOfStrip = SideOfStrip(true);
            owned = Cmn_VERIFY(typeAndSide == leftSideOfStrip);
        }
        else
        {
            const DM_StripTypeAndSide rightSideOfStrip = SideOfStrip(false);
            owned = Cmn_VERIFY(typeAndSide == rightSideOfStrip);
        }
        if (owned)
        {
            old->mOwner.RequestSetValue(DM_StripTypeAndSide());
            ioChanged = true;
        }
    }
    if (inNewEQ != 0)
        Take(inNewEQ, SideOfStrip(inLeftSide), ioChanged);
}

void DM_Set31BandEQsAssignedValueBehavior::Take(int32_t inEQNum, DM_StripTypeAndSide inSide,
                                                bool& ioChanged)
{
    // Release finds the strip to clear through the EQ's owner, so it must run before the new owner
    // is written; otherwise it would clear the strip that is taking the EQ.
    Release(inEQNum);
    DM_31BandEQ* eq = FindEQ(mConsole, inEQNum);
    if (eq == nullptr)
        return;
    // A newly taken EQ is switched in, whatever its state was before.
    eq->mInCircuit.RequestSetValue(true);
    eq->mOwner.RequestSetValue(inSide);
    ioChanged = true;
}

void DM_Set31BandEQsAssignedValueBehavior::Release(int32_t inEQNum)
{
    if (inEQNum < 1 || !Cmn_VERIFY(inEQNum <= CME_HWEnvironment::cMaxNumberGEQs))
        return;
    const DM_StripTypeAndSide owner = mConsole.m31BandEQs[inEQNum - 1].mOwner.GetValue();
    DM_AudioMasterStrip* ownerStrip = MasterStripOf(mConsole, owner.GetStripType());
    if (ownerStrip == nullptr)
        return;
    // Asked before the owner lets go, while the pairing still stands.
    const int32_t paired = mConsole.GetPairedGEQ(owner);
    ownerStrip->m31BandEQsAssigned.RequestSetValue(DM_31BandEQsAssigned());
    // The first request may already have freed the paired EQ through the linked strip; its owner
    // then yields no strip and nothing more is done.
    const DM_31BandEQ* pairedEQ = FindEQ(mConsole, paired);
    if (pairedEQ == nullptr)
        return;
    if (DM_AudioMasterStrip* pairedOwner =
            MasterStripOf(mConsole, pairedEQ->mOwner.GetValue().GetStripType()))
        pairedOwner->m31BandEQsAssigned.RequestSetValue(DM_31BandEQsAssigned());
}

DM_StripTypeAndSide DM_Set31BandEQsAssignedValueBehavior::SideOfStrip(bool inLeftSide) const
{
    DM_StripTypeAndSide side;
    side.Set(mStrip.GetStripType(), inLeftSide);
    return side;
}

template <class T>
bool DM_Set31BandEQSettingValueBehavior<T>::SetRequestedValue(DM_Property<T>* inProperty,
                                                              const T* inValue)
{
    // The pairing as it stands before the change.
    const int32_t paired = mConsole.GetPairedGEQ(mConsole.m31BandEQs[mEQNum - 1].mOwner.GetValue());
    const bool result = inProperty->SetValue(*inValue);
    // The paired EQ is written with SetValue, which does not pass through its own behaviour, so
    // the change is not mirrored back. The result speaks only for the EQ that was asked.
    if (paired != mEQNum)
        if (DM_31BandEQ* eq = FindEQ(mConsole, paired))
            SettingOf(*eq).SetValue(*inValue);
    return result;
}
// The member template is defined in this source file, so the two value types in use must be
// instantiated here for other files to link.
template class DM_Set31BandEQSettingValueBehavior<bool>;
template class DM_Set31BandEQSettingValueBehavior<int32_t>;

DM_Property<bool>& DM_Set31BandEQInCircuitChangeValueBehavior::SettingOf(DM_31BandEQ& inEQ) const
{
    return inEQ.mInCircuit;
}

DM_Property<int32_t>&
DM_Set31BandEQOutputTrimChangeValueBehavior::SettingOf(DM_31BandEQ& inEQ) const
{
    return inEQ.mOutputTrim;
}

DM_Property<int32_t>& DM_Set31BandEQGainChangeValueBehavior::SettingOf(DM_31BandEQ& inEQ) const
{
    // Bands count from 1, the array from 0.
    return inEQ.mBandGains[mBand - 1];
}

bool DM_SetCS31BandEQBankUnderControl::SetRequestedValue(DM_Property<int32_t>* inProperty,
                                                         const int32_t* inValue)
{
    mConsole.CancelGainGuessOnInputStrips();
    const bool outputTargeted = mConsole.GetTargetedStrip().IsAnAudioMaster();
    // Unless an output master is targeted, any requested bank is stored as 0. Running gain guesses
    // are cancelled beforehand in either case.
    return inProperty->SetValue(outputTargeted ? *inValue : 0);
}

bool DM_SetEQIsAnalogType::SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue)
{
    const bool toAnalog = *inValue;
    if (toAnalog == inProperty->GetValue())
        return false;
    // One array holds both sets of bands, the digital ones first and the analog ones after them.
    // The set being left keeps its values, and the one being entered is overwritten.
    const int32_t source = toAnalog ? 0 : eEQBand_TotalNumber;
    const int32_t target = toAnalog ? eEQBand_TotalNumber : 0;
    for (int32_t band = 0; band < eEQBand_TotalNumber; ++band)
    {
        const DM_EQBand& from = mStrip.mEQBands[source + band];
        DM_EQBand& to = mStrip.mEQBands[target + band];
        to.mIsIn.RequestSetValue(from.mIsIn.GetValue());
        to.mGain.RequestSetValue(from.mGain.GetValue());
        to.mFrequency.RequestSetValue(from.mFrequency.GetValue());
        if (band == eEQBand_HiMid || band == eEQBand_LoMid)
        {
            // The two types measure a mid band's width reciprocally, in hundredths.
            to.mIsBell.RequestSetValue(true);
            // A width of 200 becomes 50 and returns as 200, but 300 becomes 33 and returns as 303,
            // since the division drops the remainder. A width of 0 is reported and the target
            // keeps its old one.
            const int32_t width = from.mQ.GetValue();
            if (Cmn_VERIFY(width > 0))
                to.mQ.RequestSetValue(10000 / width);
        }
        else if (toAnalog)
        {
            // Going to analog, the outer bands get a fixed shape and width; going back, the
            // digital ones keep their own.
            to.mIsBell.RequestSetValue(false);
            to.mQ.RequestSetValue(100);
        }
    }
    // The type is stored last, so anything that reacts to the change finds the bands already
    // filled.
    return inProperty->SetValue(toAnalog);
}
