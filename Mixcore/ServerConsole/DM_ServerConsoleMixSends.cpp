// The server console's operations that move whole groups of settings at once: a plug-in from one
// rack slot to another, the sends of one aux bus onto another, a main mix turned into an aux mix,
// and the clearing of an aux bus, of a mix's sources and of one output. Every value goes through
// its property's request path, so the behaviours, the mix engine and the clients follow as if the
// user had changed it by hand.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Mixcore/Public/Engine/FX_Interface.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <memory>

namespace
{
// Main bus indexes run from 0 to 2 here. The two named ones are the only sources
// CopyMainBusToAuxSendBus accepts: 0 stands for the left/right pair as a whole, 2 for the single
// centre/mono bus.
constexpr int32_t kMainLeft = 0;
constexpr int32_t kMainCentreMono = 2;

// A failed check of these operations: reported, and the operation changes nothing.
void RefuseSendOperation(const char* inExpression, const char* inFile, int inLine)
{
    // The result of FailedVerify is dropped, so the void operations below can report and leave in
    // one return statement.
    Cmn_Assert::FailedVerify(inExpression, inFile, inLine);
}

// Rack slots are numbered from 1 and the upper limit is included, while mRackSlots is indexed from
// 0; callers subtract 1 after this check.
bool IsRackSlot(int32_t inSlot)
{
    return inSlot >= 1 && inSlot <= cMaxNumberRackEffects;
}

// The input strips in use: channels, then FX returns.
template <class F> void ForEachInputStrip(DM_ServerConsole& inConsole, F&& inVisit)
{
    // Numbering starts at 1 and the first null strip ends the walk, so the loop needs no count of
    // its own.
    for (int32_t nth = 1; DM_InputStrip* strip = inConsole.mStrips.GetNthInputStrip(nth); ++nth)
        inVisit(*strip);
}

void CopySend(const DM_AuxSend& inFrom, DM_AuxSend& outTo)
{
    // The on state is requested last, so a send that gets switched on has already been given its
    // new pre setting and level.
    outTo.mIsPre.RequestSetValue(inFrom.mIsPre.GetValue());
    outTo.mLevel.RequestSetValue(inFrom.mLevel.GetValue());
    outTo.mIsOn.RequestSetValue(inFrom.mIsOn.GetValue());
}

void SetSend(DM_AuxSend& outSend, bool inPre, int32_t inLevel, bool inOn)
{
    outSend.mIsPre.RequestSetValue(inPre);
    outSend.mLevel.RequestSetValue(inLevel);
    outSend.mIsOn.RequestSetValue(inOn);
}
} // namespace

// Copies the effect in one slot to another, or moves it when inMove is set. A move also carries
// the patch and the snapshot entries and empties the source; a copy leaves the source, the
// destination's patch and the snapshots as they are. Moving a slot onto itself succeeds without a
// request.
bool DM_ServerConsole::MoveRackEffect(bool inMove, int32_t inSrcSlot, int32_t inDstSlot)
{
    if (!IsRackSlot(inSrcSlot))
        return Cmn_Assert::FailedVerify("IsRackSlotValid(inSrcSlot)", __FILE__, __LINE__);
    if (!IsRackSlot(inDstSlot))
        return Cmn_Assert::FailedVerify("IsRackSlotValid(inDstSlot)", __FILE__, __LINE__);
    if (inSrcSlot == inDstSlot)
        return true;
    DM_RackSlot& source = mRackSlots[inSrcSlot - 1];
    DM_RackSlot& destination = mRackSlots[inDstSlot - 1];
    const int32_t fxTypeNumber = source.mEffectType.GetValue();
    if (fxTypeNumber <= 0)
        return Cmn_Assert::FailedVerify("fxTypeNumber > 0", __FILE__, __LINE__);

    // Everything is read from the source before the first request, because a move empties that
    // slot further down. The unique_ptr owns the copied settings; it stays null when there is no
    // rack.
    const std::unique_ptr<FX_EffectSetting> settings(
        gFXRack != nullptr ? gFXRack->CopyEffectSetting(inSrcSlot) : nullptr);
    const DM_EffectPatch patch = source.mEffectPatch.GetValue();
    const DM_ExternalSource sideChain = source.mExternalSource.GetValue();
    const bool userActive = source.mUserActive.GetValue();
    const bool inCircuit = source.mInCircuit.GetValue();

    // For a move the source is made inactive before anything is set up in the destination; its old
    // state is already held in userActive.
    if (inMove)
        source.mUserActive.RequestSetValue(false);
    // The destination is emptied first, so even a slot that already holds the same type goes
    // through 0: type 7 becomes 0, then 7 again. The active and in-circuit states are requested in
    // between, ahead of the new type.
    destination.mEffectType.RequestSetValue(0);
    destination.mUserActive.RequestSetValue(userActive);
    destination.mInCircuit.RequestSetValue(inCircuit);
    destination.mEffectType.RequestSetValue(fxTypeNumber);
    if (inMove)
    {
        // The patch and the snapshot entries change slot while the source still has its type; only
        // then is the source emptied.
        destination.mEffectPatch.RequestSetValue(patch);
        MovePlugInInSnapshots(inSrcSlot, inDstSlot);
        source.mEffectType.RequestSetValue(0);
        // Undoes the switch-off made at the start of the move, so the emptied slot keeps the
        // active state it had.
        if (userActive)
            source.mUserActive.RequestSetValue(true);
    }
    // The settings need the effect to be in the slot, so they follow the type request. A non-null
    // copy also proves that gFXRack is not null, which is why it is not tested again.
    if (settings != nullptr)
        gFXRack->SetEffectSetting(inDstSlot, *settings, false);
    destination.mExternalSource.RequestSetValue(sideChain);
    return true;
}

// Renumbers the plug-in's entry in each snapshot that has one for the source slot. A snapshot
// without such an entry is skipped whole, so an entry it holds for the destination slot stays.
void DM_ServerConsole::MovePlugInInSnapshots(int32_t inSrcSlot, int32_t inDstSlot)
{
    if (GetNumberSnapshots() == 0)
        return;
    // Held to the end of the function, since the records are edited in place.
    DM_SnapshotsLock lock;
    if (!Cmn_VERIFY(GetSnapshotList()))
        return;
    bool changed = false;
    for (int32_t number = 1; number <= GetNumberSnapshots(); ++number)
    {
        DM_Snapshot* snapshot = GetSnapshotRecordForEdit(number);
        if (snapshot == nullptr || !snapshot->HasPlugIn(inSrcSlot))
            continue;
        // The plug-in that leaves the destination slot leaves the snapshot too: one slot holds
        // one entry.
        snapshot->RemovePlugIn(inDstSlot);
        snapshot->ChangePlugInRackSlot(inSrcSlot, inDstSlot);
        snapshot->MarkChanged();
        changed = true;
    }
    // Each edited snapshot is marked on its own, but the list change is announced once, and not at
    // all if nothing was edited.
    if (changed)
        NotifySnapshotListChanged();
}

// Read from the current configuration on each call. Valid bus indexes run from 0 to this number
// minus 1.
int32_t DM_ServerConsole::GetNumberAuxSends() const
{
    return mConfiguration.GetValue().GetNumberAuxSendsInUse();
}

bool DM_ServerConsole::IsAuxSendPairLinked(int32_t inBus) const
{
    // Two neighbouring buses share one link: buses 4 and 5 both give 4 / 2 = 5 / 2 = 2.
    return mAuxBusPairLinks[0][inBus / 2].GetValue();
}

// Copies pre, level and on state of one bus to another on each input strip, or both sides and the
// pan when the buses are linked pairs. All checks come before the first request, so a refused copy
// changes nothing.
void DM_ServerConsole::CopyAuxSendBus(int32_t inSrc, int32_t inDst)
{
    const int32_t numberAuxSends = GetNumberAuxSends();
    if (!(inSrc >= 0 && inSrc < numberAuxSends))
        return RefuseSendOperation(
            "inSrcAuxSendBusIndex >= 0 && inSrcAuxSendBusIndex < numberAuxSends", __FILE__,
            __LINE__);
    if (!(inDst >= 0 && inDst < numberAuxSends))
        return RefuseSendOperation(
            "inDstAuxSendBusIndex >= 0 && inDstAuxSendBusIndex < numberAuxSends", __FILE__,
            __LINE__);
    if (inSrc == inDst)
        return RefuseSendOperation("inSrcAuxSendBusIndex != inDstAuxSendBusIndex", __FILE__,
                                   __LINE__);
    const bool srcIsLinked = IsAuxSendPairLinked(inSrc);
    const bool dstIsLinked = IsAuxSendPairLinked(inDst);
    // A pair can only be copied to a pair and a single bus to a single bus.
    if (srcIsLinked != dstIsLinked)
        return RefuseSendOperation("srcIsLinked == dstIsLinked", __FILE__, __LINE__);
    // A linked pair is named by its even bus: 4 means buses 4 and 5, and 5 is refused.
    if (srcIsLinked && inSrc % 2 != 0)
        return RefuseSendOperation("!srcIsLinked || !(inSrcAuxSendBusIndex%2)", __FILE__, __LINE__);
    if (dstIsLinked && inDst % 2 != 0)
        return RefuseSendOperation("!dstIsLinked || !(inDstAuxSendBusIndex%2)", __FILE__, __LINE__);
    ForEachInputStrip(*this,
                      [&](DM_InputStrip& inStrip)
                      {
                          const DM_AuxSendPair& from = inStrip.mAuxSends[inSrc / 2];
                          DM_AuxSendPair& to = inStrip.mAuxSends[inDst / 2];
                          // Single buses may sit on different sides of their pairs. Copying bus 3
                          // to bus 6 takes side 1 of pair 1 to side 0 of pair 3. The pan belongs
                          // to the whole pair, so it is left alone.
                          if (!srcIsLinked)
                          {
                              CopySend(from.mSends[inSrc % 2], to.mSends[inDst % 2]);
                              return;
                          }
                          to.mPan.RequestSetValue(from.mPan.GetValue());
                          for (int32_t side = 0; side < 2; ++side)
                              CopySend(from.mSends[side], to.mSends[side]);
                      });
}

// Builds the sends from each strip's fader, mute, bus assignment and main pan. The left/right mix
// needs a linked pair as its destination, the centre/mono bus a single aux bus.
void DM_ServerConsole::CopyMainBusToAuxSendBus(int32_t inSrcMainBus, int32_t inDst)
{
    if (!(inSrcMainBus >= kMainLeft && inSrcMainBus <= kMainCentreMono))
        return RefuseSendOperation(
            "inSrcMainBusIndex >= eMainBus_FirstChoice && inSrcMainBusIndex <= "
            "eMainBus_LastChoice",
            __FILE__, __LINE__);
    if (!(inDst >= 0 && inDst < GetNumberAuxSends()))
        return RefuseSendOperation(
            "inDstAuxSendBusIndex >= 0 && inDstAuxSendBusIndex < numberAuxSends", __FILE__,
            __LINE__);
    const bool srcIsLinked = inSrcMainBus != kMainCentreMono;
    const bool dstIsLinked = IsAuxSendPairLinked(inDst);
    if (srcIsLinked != dstIsLinked)
        return RefuseSendOperation("srcIsLinked == dstIsLinked", __FILE__, __LINE__);
    // Index 1 passes the range check but ends here at the latest: like a linked aux pair, the
    // stereo mix is named by its first bus only.
    if (srcIsLinked && inSrcMainBus != kMainLeft)
        return RefuseSendOperation("!srcIsLinked || (inSrcMainBusIndex==eMainBus_Left)", __FILE__,
                                   __LINE__);
    if (dstIsLinked && inDst % 2 != 0)
        return RefuseSendOperation("!dstIsLinked || !(inDstAuxSendBusIndex%2)", __FILE__, __LINE__);
    ForEachInputStrip(*this,
                      [&](DM_InputStrip& inStrip)
                      {
                          const bool assigned = inSrcMainBus == kMainLeft
                                                    ? inStrip.mLRBusIsAssigned.GetValue()
                                                    : inStrip.mCMonoBusIsAssigned.GetValue();
                          // A muted strip that is assigned keeps its fader level but its send is
                          // off. A strip that is not assigned gets the default level, also off.
                          const bool on = assigned && !inStrip.mIsMuted.GetValue();
                          const int32_t level =
                              assigned ? inStrip.mFader.GetValue() : inStrip.mFader.mDefault;
                          DM_AuxSendPair& to = inStrip.mAuxSends[inDst / 2];
                          if (!dstIsLinked)
                          {
                              SetSend(to.mSends[inDst % 2], true, level, on);
                              return;
                          }
                          to.mPan.RequestSetValue(assigned ? inStrip.mMainPan.GetValue()
                                                           : inStrip.mMainPan.mDefault);
                          // Both sides get the same level; the position between them comes from
                          // the pan requested above.
                          for (DM_AuxSend& send : to.mSends)
                              SetSend(send, true, level, on);
                      });
}

// Returns the bus to default level, not pre and off on each input strip. A linked pair must be
// named by its even bus and is cleared on both sides.
void DM_ServerConsole::ClearAuxSendBus(int32_t inBus)
{
    if (!(inBus >= 0 && inBus < GetNumberAuxSends()))
        return RefuseSendOperation("inAuxSendBusIndex >= 0 && inAuxSendBusIndex < numberAuxSends",
                                   __FILE__, __LINE__);
    const bool isLinked = IsAuxSendPairLinked(inBus);
    if (isLinked && inBus % 2 != 0)
        return RefuseSendOperation("!isLinked || !(inAuxSendBusIndex%2)", __FILE__, __LINE__);
    ForEachInputStrip(*this,
                      [&](DM_InputStrip& inStrip)
                      {
                          DM_AuxSendPair& pair = inStrip.mAuxSends[inBus / 2];
                          const auto clear = [](DM_AuxSend& outSend)
                          {
                              SetSend(outSend, false, outSend.mLevel.mDefault, false);
                          };
                          // With unlinked buses only one side is cleared and the pan stays,
                          // because the neighbouring bus shares the pair.
                          if (!isLinked)
                          {
                              clear(pair.mSends[inBus % 2]);
                              return;
                          }
                          pair.mPan.RequestSetValue(pair.mPan.mDefault);
                          for (DM_AuxSend& send : pair.mSends)
                              clear(send);
                      });
}

void DM_ServerConsole::ClearMixSources(DM_StripType inStrip)
{
    const int32_t stripIndex = inStrip.GetIndex();
    if (inStrip.GetType() == eStripType_Output_Matrix)
    {
        if (!(stripIndex >= 0 && stripIndex < cMaxNumberMatrixOutputStrips))
            return RefuseSendOperation(
                "stripIndex >= 0 && stripIndex < cMaxNumberMatrixOutputStrips", __FILE__, __LINE__);
    }
    else if (inStrip.GetType() == eStripType_Output_ZK)
    {
        if (!(stripIndex >= 0 && stripIndex < cMaxNumberZKOutputStrips))
            return RefuseSendOperation("stripIndex >= 0 && stripIndex < cMaxNumberZKOutputStrips",
                                       __FILE__, __LINE__);
    }
    else
        return RefuseSendOperation("false", __FILE__, __LINE__);
    // static_cast checks nothing at run time, so the type tests above decide which strips can
    // reach it. A new strip type let through there must also be a DM_MatrixMasterStrip.
    auto* strip = static_cast<DM_MatrixMasterStrip*>(GetStrip(inStrip));
    if (!Cmn_VERIFY(strip))
        return;
    for (DM_MatrixSend& send : strip->mSends)
        send.mSource.RequestSetValue(0);
}

// Removes only the entry in the assignment table. Direct-out counts and patches are not touched,
// so a caller that has to keep those in step goes through FreeOutput.
void DM_ServerConsole::UnassignOutput(DM_PatchBayIO inOutput)
{
    if (!inOutput.IsRealOutput())
        return RefuseSendOperation("inOutput.IsRealOutput()", __FILE__, __LINE__);
    // The table is one property value: it is copied, changed and requested as a whole. A default
    // DM_OutputUser marks the output as unused.
    DM_OutputAssignments assignments = mOutputAssignments.GetValue();
    assignments.SetAssignment(inOutput, DM_OutputUser());
    mOutputAssignments.RequestSetValue(assignments);
}
