// A strip's insert chain: what sits between its insert send and its insert return, and how the
// TDM bus carries the signal through it.
#include "Mixcore/Link/CStripLinkHelper.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Link/CME_ImageDependant.h"
#include "Mixcore/Link/CRackRoutingTable.h"
#include "Mixcore/Link/DM_LinkHelpers.h"
#include "Mixcore/Link/DM_RoutingInforms.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_Strip.h"

#include <array>
#include <exception>

namespace
{
constexpr int32_t kHWInsertFeature = 20;
// Hardware-insert position 4 is after the last plug-in slot.
constexpr int32_t kHWInsertAfterLastSlot = 4;
constexpr uint32_t kRouteAroundBit = 108962;
constexpr uint32_t kGEQOnlyWords = 149904;
constexpr int32_t kMtxPQGEQOnlyOffset = 27;
// A graphic EQ g's point in a chain, and the destination and sources that feed it.
constexpr int32_t kGEQPointDestination = 291, kGEQPointSource = 293;
constexpr int32_t kGEQFeed = 370, kGEQAloneSource = 537, kGEQInChainSource = 561;
constexpr int32_t kReturnSelectorBits = 12;

const DM_AudioStrip& Audio(const DM_Strip& inStrip)
{
    return static_cast<const DM_AudioStrip&>(inStrip);
}

bool HWInsertFeature()
{
    const DM_IF_StripConsole* console = DM_IF_StripConsole::sConsole;
    return console != nullptr && console->IsFeatureAvailable(kHWInsertFeature);
}

// The plug-in (rack slot 1-100) in an insert slot of the strip, 0 for none.
int32_t SlotEffect(const DM_AudioStrip& inStrip, int32_t inSlot)
{
    // Values outside 1-100 count as an empty slot. Effects are numbered from 1 while the rack
    // tables start at 0, which is why callers pass effect - 1.
    const int32_t effect = inStrip.mSWInsert[inSlot - eInsertSlot_FirstSWInsert].GetOnlineValue();
    return effect >= 1 && effect <= cMaxNumberRackEffects ? effect : 0;
}

bool EffectIsActive(int32_t inEffect)
{
    // The test for 0 comes first, as an empty slot would otherwise ask the table for index -1.
    return inEffect != 0 && GetRackRoutingTable().GetRackActive(inEffect - 1);
}

int32_t FirstDestination(const std::vector<CME_InsertPoint>& inList)
{
    return inList.empty() ? cMI_NoTDMDestination : inList[0].mDestination;
}

// The second point is fed from the send too while the first is out of circuit.
int32_t SecondDestination(const std::vector<CME_InsertPoint>& inList)
{
    // Only a hardware point can be out of circuit, since BuildInsertChain marks the others true.
    // With a switched-off hardware insert ahead of a plug-in, the send feeds both, so the signal
    // reaches the plug-in without passing the hardware.
    return inList.size() > 1 && !inList[0].mInCircuit ? inList[1].mDestination
                                                      : cMI_NoTDMDestination;
}

// A destination that no longer belongs to the chain is freed when it still carries the send; one
// that does now is fed from the send.
void MoveSendFeed(int32_t inOld, int32_t inOldSend, int32_t inNew, int32_t inNewSend)
{
    // RouteTDMDestination takes the new source and then the old one, with -1 for none. When only
    // the send changes, say destination 40 from send 5 to 7, this step is skipped and the next one
    // routes 40 to 7; when neither changes, both are skipped.
    if (inOld != cMI_NoTDMDestination && inOld != inNew)
        RouteTDMDestination(inOld, -1, inOldSend);
    if (inNew != cMI_NoTDMDestination && (inNew != inOld || inNewSend != inOldSend))
        RouteTDMDestination(inNew, inNewSend, -1);
}
} // namespace

bool CStripLinkHelper::IsMaster() const
{
    return mDMStrip.GetStripType().IsAnAudioMaster();
}

// A non-master keeps a patched but switched-off hardware insert in the list as an out-of-circuit
// point, while a master drops it altogether.
bool CStripLinkHelper::HardwareInsertTakesPart(const DM_Strip& inStrip) const
{
    if (!inStrip.GetStripType().IsAnAudioMaster())
        return true;
    return Audio(mDMStrip).mHWInsertIsOn.GetOnlineValue() && HWInsertFeature();
}

// Lists each side's points in signal order: graphic EQ, then the active plug-ins with the hardware
// insert at its position. Slots, switches and position come from this helper's strip, the hardware
// patch from inStrip, so a linked pair's second strip gets the first one's settings with its own
// patch. It also writes the EQ's feed as it goes, so a call has an effect even if ApplyInsertChain
// then finds the chain unchanged.
CME_InsertChain CStripLinkHelper::BuildInsertChain(int32_t inSideOffset, DM_Strip& inStrip) const
{
    CME_InsertChain chain;
    const int32_t numSides = GetNumberSides();
    const auto sideOffset = static_cast<uint32_t>(inSideOffset);
    // An offset of 1 names the second strip of a linked pair. It needs one-sided strips, because
    // side and offset are added together below.
    Cmn_VERIFY((numSides == 1) || (sideOffset == 0));
    if (!Cmn_VERIFY(sideOffset < cNumberSides))
        return chain;
    const DM_AudioStrip& own = Audio(mDMStrip);
    const DM_AudioStrip& source = Audio(inStrip);
    chain.mNumberSides = numSides;
    // An input's direct switch takes its inserts out of its path.
    if (const auto* input = dynamic_cast<const DM_InputStrip*>(&own))
        chain.mInsertBypass = input->mInputDirect.GetOnlineValue();
    const bool hardware = HardwareInsertTakesPart(inStrip);
    const bool hardwareInCircuit = own.mHWInsertIsOn.GetOnlineValue() && HWInsertFeature();
    const int32_t position = own.mHWInsertPosition.GetOnlineValue();
    const bool routeAround =
        CME_ImageTypes::ReadImageField(MasterAddress(kRouteAroundBit), 1, true, false) != 0;
    CRackRoutingTable& rack = GetRackRoutingTable();
    for (int32_t side = 0; side < numSides; ++side)
    {
        std::vector<CME_InsertPoint>& points = chain.mPoints[side];
        const int32_t geq = mSideGEQ[side];
        if (geq != -1)
            points.push_back({geq + inSideOffset + kGEQPointDestination,
                              geq + inSideOffset + kGEQPointSource, true});
        const DM_PatchBayIO patch = source.mHWInsertPatch[side].GetOnlineValue();
        const bool patched = hardware && patch.GetType() != 0;
        const CME_InsertPoint hardwarePoint{GetPatchBayDestinationCode(patch, false),
                                            GetPatchBaySourceCode(patch, -1, false),
                                            hardwareInCircuit};
        for (int32_t slot = eInsertSlot_FirstSWInsert; slot <= eInsertSlot_LastSWInsert; ++slot)
        {
            // Position 2 puts the hardware point just ahead of slot 3. The test stands outside the
            // effect check, so the point is placed even if that slot is empty.
            if (patched && slot == position + 1)
                points.push_back(hardwarePoint);
            const int32_t effect = SlotEffect(own, slot);
            if (EffectIsActive(effect))
                points.push_back({rack.GetRackInputCode(effect - 1, inSideOffset + side),
                                  rack.GetRackOutputCode(effect - 1, inSideOffset + side), true});
        }
        if (patched && position == kHWInsertAfterLastSlot)
            points.push_back(hardwarePoint);
        // Has to follow the slot loop, because the list's size tells whether anything joins the
        // EQ. With geq 3 and offset 0, destination 373 gets source 564 in a longer chain, or 540
        // when the EQ is the only point or the route-around bit is set.
        if (geq != -1)
            WriteTDMDestination(
                geq + inSideOffset + kGEQFeed,
                geq + inSideOffset +
                    (points.size() > 1 && !routeAround ? kGEQInChainSource : kGEQAloneSource),
                false);
    }
    return chain;
}

// Reads and checks all slots before it changes an owner, so an exception in the first loop leaves
// the ownership as it was. The old plug-ins are then released before the placed ones are claimed,
// which frees those that left the strip and keeps those that stayed.
void CStripLinkHelper::UpdateRackOwnership()
{
    const DM_AudioStrip& own = Audio(mDMStrip);
    const uint32_t owner = mDMStrip.GetStripType().mValue;
    std::array<int32_t, cMaxNumberRackEffects + 1> usage{};
    std::vector<int32_t> placed;
    for (int32_t slot = eInsertSlot_FirstSWInsert; slot <= eInsertSlot_LastSWInsert; ++slot)
    {
        const int32_t fxNum = SlotEffect(own, slot);
        if (fxNum == 0)
            continue;
        Cmn_VERIFY(usage[size_t(fxNum)] == 0); // one plug-in in two slots of the strip
        ++usage[size_t(fxNum)];
        const CRackSlotLink& fxStatus = GetRackSlotLink(fxNum - 1);
        Cmn_VERIFY((fxStatus.mOwningStrip == 0) || (fxStatus.mOwningStrip == owner));
        placed.push_back(fxNum);
    }
    for (int32_t effect : mOwnedEffects)
        GetRackSlotLink(effect - 1).mOwningStrip = 0;
    mOwnedEffects.clear();
    for (int32_t effect : placed)
    {
        GetRackSlotLink(effect - 1).mOwningStrip = owner;
        mOwnedEffects.push_back(effect);
    }
}

void CStripLinkHelper::ApplyInsertChain(const CME_InsertChain& inChain)
{
    try
    {
        UpdateRackOwnership();
    }
    catch (const std::exception&)
    {
        return; // the chain stays as it was routed
    }
    const CME_InsertPoints points = GetInsertPoints();
    // A strip that moved to other DSP inputs keeps its chain but not its send and return codes.
    if (inChain == mInsertChain && points == mRouted.mPoints)
        return;
    // PropagateFirstOfRun gets this copy by reference, while mInsertChain keeps the chain as it
    // was built, so the comparison above sets like against like on the next call.
    CME_RoutedChain routed{inChain, points};
    // Goes over all possible sides, not just those of the new chain, so that a side the strip no
    // longer has gets its old feeds released through its empty list.
    for (int32_t side = 0; side < cNumberSides; ++side)
    {
        std::vector<CME_InsertPoint>& list = routed.mChain.mPoints[side];
        const std::vector<CME_InsertPoint>& old = mRouted.mChain.mPoints[side];
        PropagateFirstOfRun(list, points.mDefaultReturn[side]);
        MoveSendFeed(FirstDestination(old), mRouted.mPoints.mToFXDest[side], FirstDestination(list),
                     points.mToFXDest[side]);
        MoveSendFeed(SecondDestination(old), mRouted.mPoints.mToFXDest[side],
                     SecondDestination(list), points.mToFXDest[side]);
        if (side < inChain.mNumberSides)
        {
            // A bypass changes only what the return listens to: the points stay fed from the send.
            const int32_t returned = list.empty() || inChain.mInsertBypass
                                         ? points.mDefaultReturn[side]
                                         : list.back().mSource;
            const uint32_t selector = points.mFromFXSource[side];
            if (selector == 0)
                Cmn_Assert::FailedVerify("fxPoints.mFromFXSource[sideIndex]", __FILE__, __LINE__);
            else
            {
                CME_ImageTypes::WriteImageField(selector, kReturnSelectorBits, false,
                                                static_cast<uint32_t>(returned));
                CME_ImageDependant::NotifyImageDependants(selector);
            }
        }
        RouteOutputRuns(old, false);
        RouteOutputRuns(list, true);
    }
    // Replaced only after the last side, since each side needs the old points and send codes to
    // undo the earlier routing.
    mInsertChain = inChain;
    mRouted = std::move(routed);
}

// Routes a linked pair from its first strip whichever one is called: the second passes the call to
// the first's helper and returns. The first applies its own chain, then builds the partner's chain
// and has the partner's helper apply it, so each helper keeps its own routing record.
void CStripLinkHelper::UpdateInserts()
{
    DM_IF_StripConsole* console = DM_IF_StripConsole::sConsole;
    DM_StripType partner;
    bool isFirstSide = true;
    DM_Strip* partnerStrip =
        console != nullptr &&
                console->GetLinkedPartnerStrip(mDMStrip.GetStripType(), partner, isFirstSide)
            ? console->GetStrip(partner)
            : nullptr;
    if (partnerStrip != nullptr && !isFirstSide)
    {
        GetStripLinkHelper(*partnerStrip).UpdateInserts();
        return;
    }
    ApplyInsertChain(BuildInsertChain(0, mDMStrip));
    int32_t position = -1;
    bool onChannelDSP = false, onFXReturnDSP = false, summing = false, mtxPQ = false;
    GetStripPosition(position, onChannelDSP, onFXReturnDSP, summing, mtxPQ);
    if (IsMaster())
        for (int32_t side = 0; side < GetNumberSides(); ++side)
            WriteGEQOnlyBit(side, mtxPQ, false);
    if (partnerStrip == nullptr)
        return;
    GetStripLinkHelper(*partnerStrip).ApplyInsertChain(BuildInsertChain(1, *partnerStrip));
    if (IsMaster())
        WriteGEQOnlyBit(0, mtxPQ, true);
}

// An inGEQ of -1 means no graphic EQ on that side. The chain is rebuilt at once.
void CStripLinkHelper::SetSideGEQ(int32_t inSide, int32_t inGEQ)
{
    if (!Cmn_VERIFY(inSide >= 0 && inSide < cNumberSides))
        return;
    mSideGEQ[inSide] = inGEQ;
    UpdateInserts();
}

void CStripLinkHelper::WriteGEQOnlyBit(int32_t inSide, bool inMatrixKind, bool inPartner) const
{
    const DM_AudioStrip& own = Audio(mDMStrip);
    bool alone = mSideGEQ[inSide] != -1;
    const int32_t position = own.mHWInsertPosition.GetOnlineValue();
    const bool hardwareIn = own.mHWInsertIsOn.GetOnlineValue();
    const bool patched = own.mHWInsertPatch[inSide].GetOnlineValue().GetType() != 0;
    for (int32_t slot = eInsertSlot_FirstSWInsert; slot <= eInsertSlot_LastSWInsert; ++slot)
        if ((slot == position + 1 && patched && hardwareIn) ||
            EffectIsActive(SlotEffect(own, slot)))
            alone = false;
    // Side 1 of a two-sided strip and the partner of a one-sided strip both land one word further
    // on. For master index 2, side 1, of the matrix kind, the word is 2 + 1 + 27 = 30 and its
    // address 149904 + 24 * 30 = 150624.
    const int32_t word =
        GetMasterIndex() + inSide + (inMatrixKind ? kMtxPQGEQOnlyOffset : 0) + (inPartner ? 1 : 0);
    CME_ImageTypes::WriteImageField(MasterAddress(kGEQOnlyWords + 24 * static_cast<uint32_t>(word)),
                                    24, false, alone ? 1 : 0);
}
