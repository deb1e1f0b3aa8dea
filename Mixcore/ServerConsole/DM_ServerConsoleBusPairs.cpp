// Linking two buses into a stereo pair, soloing strips with the console's solo counts, and the
// select buttons' mute-group selection.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ScopedBoolRequest.h"
#include "Mixcore/Public/Vocabulary/DM_EffectPatch.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <algorithm>

namespace
{
// The solo count that a strip's solo adds to.
int32_t SoloCounterOf(DM_StripType inStrip)
{
    // Inputs are tested first, so whatever is neither an input nor a VCA (aux, group, matrix, ZK,
    // LCR) shares the outputs count. CancelSolosOutside reads the same three counts to decide
    // which strips to walk.
    if (inStrip.IsAnInput())
        return cDM_SoloedInputsCounter;
    return inStrip.GetType() == eStripType_VCA ? cDM_SoloedVCAsCounter : cDM_SoloedOutputsCounter;
}

// Every strip array in full, in use or not.
constexpr int32_t MaxStripsOf(EStripType inType)
{
    switch (inType)
    {
    case eStripType_Input_MicLine:
        return cMaxNumberMicLineInputStrips;
    case eStripType_Input_FXReturn:
        return cMaxNumberFXReturnInputStrips;
    case eStripType_Output_Aux:
        return cMaxNumberAuxOutputStrips;
    case eStripType_Output_Group:
        return cMaxNumberGroupOutputStrips;
    case eStripType_Output_Matrix:
        return cMaxNumberMatrixOutputStrips;
    case eStripType_Output_ZK:
        return cMaxNumberZKOutputStrips;
    case eStripType_Output_LCR:
        return cMaxNumberLCROutputStrips;
    case eStripType_VCA:
        return cMaxNumberVCAStrips;
    // Zero makes a loop bounded by this function do nothing for a type that has no strip array
    // here.
    default:
        return 0;
    }
}

bool NamesStrip(const DM_EffectPatch& inPatch, DM_StripType inStrip)
{
    // A patch can name a strip at either end. The output end is compared only when the patch says
    // that its output is a strip.
    return inPatch.GetInputStripType() == inStrip ||
           (inPatch.IsStripNotAToDOutput() && inPatch.GetOutputStripType() == inStrip);
}
} // namespace

// Returns true only when the link changed. Both directions clear effect patches and copy the left
// side's settings to the right; aux sends, GEQs, the hard pan and the matrix sources are handled
// only when linking.
bool DM_ServerConsole::SetBusPairLinked(int32_t inPairIndex, bool inLinked, bool inAuxNotMatrix)
{
    // Half the bus count, rounded down, is the number of whole pairs: with 5 sends in use, 5 / 2
    // gives 2, so indexes 0 and 1 pass and the fifth bus has no partner. Matrix pairs are checked
    // against the fixed maximum instead.
    if (inAuxNotMatrix)
    {
        // Reported with the expression the console's other reports of the bus count use.
        if (inPairIndex < 0 ||
            inPairIndex >= mConfiguration.GetValue().GetNumberAuxSendsInUse() / 2)
            return Cmn_Assert::FailedVerify("inPairIndex >= 0 && inPairIndex < "
                                            "this->mConfiguration().GetNumberAuxSendsInUse() / 2",
                                            __FILE__, __LINE__);
    }
    else if (!Cmn_VERIFY(inPairIndex >= 0 && inPairIndex < cMaxNumberMatrixOutputStripPairs))
        return false;
    DM_Property<bool>& link =
        inAuxNotMatrix ? mAuxBusPairLinks[0][inPairIndex] : mAuxBusOptions[inPairIndex];
    // Leaving here when nothing changes matters: going on would copy the left side over the right
    // again and clear the effect patches of both strips.
    if (link.GetValue() == inLinked)
        return false;
    // Scoped to the rest of the function, so the early returns below give the flag back as well.
    DM_ScopedBoolRequest bulkChange(mSyncFlags[0], true);

    // Pair 3 covers strips 6 and 7: the even index is the left side, the next one the right.
    const int32_t leftStripIndex = 2 * inPairIndex;
    const int32_t rightStripIndex = leftStripIndex + 1;
    DM_StripType leftStripType(eStripType_Output_Matrix, leftStripIndex);
    DM_StripType rightStripType(eStripType_Output_Matrix, rightStripIndex);
    if (inAuxNotMatrix)
    {
        // The sends are copied only on linking; when a pair is taken apart, each side keeps the
        // send values it has.
        if (inLinked)
            TakeLeftAuxSends(inPairIndex);
        // The types start out as matrix strips. For an aux pair, the bus index decides here
        // whether each side is an aux or a group, which is why the later steps ask the strip for
        // its type.
        if (!Cmn_VERIFY(leftStripType.SetToAuxOrVarGroup(leftStripIndex) &&
                        rightStripType.SetToAuxOrVarGroup(rightStripIndex)))
            return false;
    }
    // The casts below rely on this check.
    if (!Cmn_VERIFY(leftStripType.IsAnAudioMaster()))
        return false;

    // No effect stays patched to one side of the pair.
    for (DM_RackSlot& slot : mRackSlots)
    {
        const DM_EffectPatch patch = slot.mEffectPatch.GetValue();
        if (NamesStrip(patch, leftStripType) || NamesStrip(patch, rightStripType))
            slot.mEffectPatch.RequestSetValue(DM_EffectPatch());
    }

    auto* left = static_cast<DM_AudioMasterStrip*>(GetStrip(leftStripType));
    auto* right = static_cast<DM_AudioMasterStrip*>(GetStrip(rightStripType));
    if (!Cmn_VERIFY(left != nullptr && right != nullptr))
        return false;
    // Linking alone pairs the GEQs; the call after it runs in both directions, so a right side
    // that has just been unlinked starts from the left side's settings.
    if (inLinked)
        PairStripGEQs(*left, *right, false);
    TakeLeftPairSettings(*left, *right, inLinked);

    // Stored directly: the switch's set-value behaviour is what calls here.
    link.SetValue(inLinked);
    // Only aux links lead to this pass over the snapshots; a matrix link leaves their plug-ins
    // alone.
    if (inAuxNotMatrix)
        DropSnapshotPlugInsThatNoLongerFit();
    // Rows that showed one side of the pair show the pair now (or each side again).
    for (int32_t row = 0; row < eFOHUnit_MaxCount; ++row)
    {
        SetCSRotaryAuxMode(mInputStripTopRotaryModes[row].GetValue(), row);
        SetCSBottomRotaryMode(mInputStripBottomRotaryModes[row].GetValue(), row);
    }
    // The stereo send of a pair means nothing once its buses are apart.
    if (inAuxNotMatrix && !inLinked)
        mAuxBusPairLinks[1][inPairIndex].RequestSetValue(false);
    return true;
}

// Brings the right bus of the pair into line with the left before the link is stored: first the
// settings of the bus itself, then the send pair of each input strip.
void DM_ServerConsole::TakeLeftAuxSends(int32_t inPairIndex)
{
    const int32_t leftAux = 2 * inPairIndex;
    mAuxBusPrePickOffPoints[leftAux + 1].RequestSetValue(
        mAuxBusPrePickOffPoints[leftAux].GetValue());
    DM_AuxIsMonitorNotFX(*this, leftAux + 1)
        .RequestSetValue(DM_AuxIsMonitorNotFX(*this, leftAux).GetValue());
    // The bounds are the full array sizes, so strips not in use take the values too and already
    // agree when they are brought into use.
    for (const EStripType type : {eStripType_Input_MicLine, eStripType_Input_FXReturn})
        for (int32_t index = 0; index < MaxStripsOf(type); ++index)
        {
            auto* strip = static_cast<DM_InputStrip*>(GetStrip(DM_StripType(type, index)));
            if (strip == nullptr)
                continue;
            // One block per pair of buses: send 0 feeds the left bus and send 1 the right, while
            // the pan is held once for both.
            DM_AuxSendPair& sends = strip->mAuxSends[inPairIndex];
            const DM_AuxSend& from = sends.mSends[0];
            DM_AuxSend& to = sends.mSends[1];
            to.mIsOn.RequestSetValue(from.mIsOn.GetValue());
            to.mIsPre.RequestSetValue(from.mIsPre.GetValue());
            to.mLevel.RequestSetValue(from.mLevel.GetValue());
            // Requested again so that the pair's pan reaches both sends of the block.
            sends.mPan.RequestSetValue(sends.mPan.GetValue());
        }
}

void DM_ServerConsole::TakeLeftPairSettings(DM_AudioMasterStrip& inLeft,
                                            DM_AudioMasterStrip& outRight, bool inLinked)
{
    outRight.mIsMuted.RequestSetValue(inLeft.mIsMuted.GetValue());
    // Added to the current solos: taking the left side's solo cancels no other solo.
    outRight.mSoloRequest.RequestSetValue(
        DM_SoloRequest{static_cast<uint16_t>(0x100 | (inLeft.mIsSoloed.GetValue() ? 1 : 0))});
    outRight.mDirectOutIsOn.RequestSetValue(inLeft.mDirectOutIsOn.GetValue());
    outRight.mDirectOutPickOffPoint.RequestSetValue(inLeft.mDirectOutPickOffPoint.GetValue());
    outRight.mDirectOutLevel.RequestSetValue(inLeft.mDirectOutLevel.GetValue());
    outRight.mDelay.mTime.RequestSetValue(inLeft.mDelay.mTime.GetValue());
    outRight.mDelay.mIsIn.RequestSetValue(inLeft.mDelay.mIsIn.GetValue());
    outRight.mPhaseIsInverted.RequestSetValue(inLeft.mPhaseIsInverted.GetValue());
    outRight.mIsSoloSafe.RequestSetValue(inLeft.mIsSoloSafe.GetValue());
    outRight.mIsAutoIsolated.RequestSetValue(inLeft.mIsAutoIsolated.GetValue());
    outRight.mFader.RequestSetValue(inLeft.mFader.GetValue());
    // The left side's type stands for both; it also guards the matrix casts below.
    const EStripType type = inLeft.GetStripType().GetType();
    if (type == eStripType_Output_Group)
    {
        outRight.mLRBusIsAssigned.RequestSetValue(inLeft.mLRBusIsAssigned.GetValue());
        outRight.mCMonoBusIsAssigned.RequestSetValue(inLeft.mCMonoBusIsAssigned.GetValue());
        // Hard left and right keep the two sides apart as a stereo image. Unlinking does not undo
        // this: the pans stay where they are.
        if (inLinked)
        {
            inLeft.mMainPan.RequestSetValue(-100);
            outRight.mMainPan.RequestSetValue(100);
        }
    }
    if (type == eStripType_Output_Matrix && inLinked)
    {
        auto& from = static_cast<DM_MatrixMasterStrip&>(inLeft);
        auto& to = static_cast<DM_MatrixMasterStrip&>(outRight);
        for (int32_t send = 0; send < cNumberMatrixSends; ++send)
            to.mSends[send].mSource.RequestSetValue(from.mSends[send].mSource.GetValue());
    }
}

void DM_ServerConsole::DropSnapshotPlugInsThatNoLongerFit()
{
    if (GetNumberSnapshots() == 0)
        return;
    DM_SnapshotsLock lock;
    bool changed = false;
    // Snapshot numbers start at 1, so the count itself is a valid number.
    for (int32_t number = 1; number <= GetNumberSnapshots(); ++number)
    {
        DM_Snapshot* snapshot = GetSnapshotRecordForEdit(number);
        // Only a snapshot that lost a plug-in is marked as changed, and the list is announced once
        // after the loop, however many were touched.
        if (snapshot == nullptr || !snapshot->RemoveInvalidPlugIns())
            continue;
        snapshot->MarkChanged();
        changed = true;
    }
    if (changed)
        NotifySnapshotListChanged();
}

bool DM_ServerConsole::SetStripSoloState(DM_StripType inStrip, bool inSolo, bool inSelectOnSolo)
{
    DM_Strip* strip = GetStrip(inStrip);
    if (!Cmn_VERIFY(strip != nullptr))
        return false;
    // An unchanged solo stops here, which keeps the count true: with two inputs soloed, a third
    // makes it 3, and soloing that one again leaves it at 3.
    if (!strip->mIsSoloed.SetValue(inSolo))
        return false;
    DM_Property<int32_t>& count = mConsoleCounters[SoloCounterOf(inStrip)];
    count.RequestSetValue(count.GetValue() + (inSolo ? 1 : -1));
    if (inStrip.GetType() == eStripType_VCA)
        static_cast<DM_VCAStrip*>(strip)->UpdateMembersVCASolo();
    else if (inStrip.IsAnAuxOrVarGroup())
    {
        // The strip is remembered when it spills, and forgotten only by its own unsolo. If aux 1
        // and then aux 2 spill, unsoloing aux 1 leaves aux 2 remembered.
        if (inSolo && DM_AuxSpillOption(*this).GetValue())
        {
            SpillAuxOrVarGroup(inStrip);
            mSpilledStrip = inStrip;
        }
        else if (!inSolo && mSpilledStrip == inStrip)
            mSpilledStrip = DM_StripType();
    }
    // Selection follows a solo only while the select buttons are in mode 0. There is one option
    // for inputs and one for everything else, so VCAs follow the second.
    if (inSolo && inSelectOnSolo && mSelectButtonMode.GetValue() == 0 &&
        DM_SelectOnSolo(*this, inStrip.IsAnInput()).GetValue())
        strip->mSelectionRequest.RequestSetValue(DM_SelectionRequest{1});
    return true;
}

// Strips listed in inKeep stay soloed. The two flags choose inputs and outputs, but VCA solos are
// cancelled whatever the flags say.
void DM_ServerConsole::CancelSolosOutside(const std::vector<DM_StripType>& inKeep, bool inInputs,
                                          bool inOutputs)
{
    const auto cancel = [&](EStripType inType)
    {
        for (int32_t index = 0; index < MaxStripsOf(inType); ++index)
        {
            const DM_StripType stripType(inType, index);
            DM_Strip* strip = GetStrip(stripType);
            if (strip == nullptr || !strip->mIsSoloed.GetValue() ||
                std::find(inKeep.begin(), inKeep.end(), stripType) != inKeep.end())
                continue;
            strip->mSoloRequest.RequestSetValue(DM_SoloRequest{0});
        }
    };
    // A count of zero means nothing of that kind is soloed, so the walk over the full arrays is
    // skipped. This relies on SetStripSoloState keeping the counts exact.
    if (inInputs && mConsoleCounters[cDM_SoloedInputsCounter].GetValue() > 0)
        for (const EStripType type : {eStripType_Input_MicLine, eStripType_Input_FXReturn})
            cancel(type);
    // Walks the enum by value, so the output types must stay together between Aux and LCR; a new
    // type placed there also needs its size in MaxStripsOf.
    if (inOutputs && mConsoleCounters[cDM_SoloedOutputsCounter].GetValue() > 0)
        for (int32_t type = eStripType_Output_Aux; type <= eStripType_Output_LCR; ++type)
            cancel(static_cast<EStripType>(type));
    if (mConsoleCounters[cDM_SoloedVCAsCounter].GetValue() > 0)
        cancel(eStripType_VCA);
}

bool DM_ServerConsole::SelectMuteGroupMembers(int32_t inMuteGroupIndex)
{
    if (!Cmn_VERIFY(inMuteGroupIndex >= 0 && inMuteGroupIndex < cMaxNumberMuteGroups))
        return false;
    if (!Cmn_VERIFY(mSelectButtonMode.GetValue() == eSelectButtonMode_MultiAssignToMuteGroup))
        return false;
    // The old selection is cleared first, so the result is the group's members alone. Strips are
    // numbered from 1 and a null strip ends the walk.
    for (int32_t nth = 1; DM_Strip* strip = GetNthStrip(nth); ++nth)
        strip->mIsSelected.RequestSetValue(false);
    for (int32_t nth = 1; DM_Strip* strip = GetNthStrip(nth); ++nth)
    {
        // The range test must come before the cast, since mute groups are read through
        // DM_AudioStrip. It depends on the order of the enum from MicLine to ZK.
        const EStripType type = strip->GetStripType().GetType();
        if (type < eStripType_Input_MicLine || type > eStripType_Output_ZK)
            continue;
        if (static_cast<DM_AudioStrip*>(strip)->mMuteGroups.GetValue().IsSet(inMuteGroupIndex))
            strip->mIsSelected.RequestSetValue(true);
    }
    // True means that the selection was rebuilt, even if the group has no members and nothing is
    // selected now.
    return true;
}

void DM_ServerConsole::CancelKeyListenSolo()
{
    // The listen is switched off first, and the solo flag is expected to be down after that. A
    // flag still up is reported and then lowered, so the caller does not go on with a stale key
    // listen.
    if (mCurrentSidechainListen != nullptr)
        mCurrentSidechainListen->RequestSetValue(false);
    if (!mKeyListenIsSolod.GetValue())
        return;
    Cmn_Assert::FailedVerify("!gConsole->mKeyListenIsSolod.GetValue()", __FILE__, __LINE__);
    mKeyListenIsSolod.RequestSetValue(false);
}
