/*
 * Decides where each rack slot's audio comes from and goes to, and writes the result as TDM
 * destinations. Property changes arrive in the OnValueChanged handlers and lead through
 * UpdateRackEffectActive or RerouteRackEffect to UpdateRackEffectRouting, or for inserts to the
 * chain of the strip holding the slot. The CRackSlotLink of a slot remembers the last patch and
 * what it connected, so old connections can be undone before new ones are made. Two shared states
 * hold this back: the frozen flag stops activity updates, and the route-around bit stops slot
 * routing while UpdateFXSendRouting feeds the returns directly.
 */
#include "Mixcore/Link/DM_RackEffectRouting.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Link/CRackRoutingTable.h"
#include "Mixcore/Link/CStripLinkHelper.h"
#include "Mixcore/Link/DM_LinkHelpers.h"
#include "Mixcore/Link/DM_LinkTables.h"
#include "Mixcore/Link/DM_LinkToMixEngine.h"
#include "Mixcore/Link/DM_RoutingInforms.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Engine/FX_Interface.h"

namespace
{
constexpr uint32_t kRackRouteAroundBit = 108962;
// The monitor feed uses two ports, so its sources are codes 587 and 588.
constexpr int32_t kMonitorBusCode = 587;
constexpr int32_t kUnmatchedPortsCode = 590;
// The returns' route-around destinations: destination 232 + e for the return of code e.
constexpr int32_t kFirstRouteAroundDest = 394, kRouteAroundDestOffset = 232;
// The first code gives destination 162 + 232 = 394, which is kFirstRouteAroundDest, and the last
// gives 548. The constants must change together.
constexpr int32_t kFirstReturnCode = 162, kLastReturnCode = 316;
constexpr uint16_t kDestinationKindBits = 0x700;

bool RouteAroundIsOn()
{
    return CME_ImageTypes::ReadImageField(MasterAddress(kRackRouteAroundBit), 1, true, false) != 0;
}

DM_RackSlot* RackSlot(int32_t inRack)
{
    // Null without a console or for an index outside the rack, so the callers test the result and
    // need no range check of their own.
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr && inRack >= 0 && inRack < cMaxNumberRackEffects
               ? &console->mRackSlots[inRack]
               : nullptr;
}

DM_Strip* RoutedStrip(DM_StripType inStrip)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr && !inStrip.IsNone() ? console->GetStrip(inStrip) : nullptr;
}

// The first half of a linked pair stands for the pair; inOutPorts becomes 2 for a pair.
DM_StripType PairLeader(DM_StripType inStrip, int32_t& outPorts)
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_StripType partner;
    bool isFirstSide = true;
    if (console != nullptr && console->GetLinkedPartnerStrip(inStrip, partner, isFirstSide))
    {
        outPorts = 2;
        return isFirstSide ? inStrip : partner;
    }
    // An unlinked strip counts its own sides, and one that cannot be found counts as one port, so
    // outPorts is set on every path.
    DM_Strip* strip = RoutedStrip(inStrip);
    outPorts = strip != nullptr ? GetStripLinkHelper(*strip).GetNumberSides() : 1;
    return inStrip;
}

// The rack's input ports fed from inFirst, inFirst + 1 ..., or freed.
void FeedRackInputs(int32_t inRack, int32_t inFirst, int32_t inPorts, bool inConnect)
{
    for (int32_t port = 0; port < inPorts; ++port)
    {
        // A code at or past the end of the table is skipped and that port stays unconnected. With
        // inFirst 587 and two ports, port 0 gets source 587 and port 1 gets 588; when freeing,
        // inFirst plays no part.
        const int32_t destination = GetRackRoutingTable().GetRackInputCode(inRack, port);
        if (destination < eMI_NumTDMDestinations)
            WriteTDMDestination(destination, inConnect ? inFirst + port : -1, false);
    }
}

// The slot's input as its patch names it.
void RouteInput(const DM_EffectPatch& inPatch, int32_t inRack, bool inConnect)
{
    // Insert patches fall to the default: their input comes from the chain of the holding strip,
    // through RerouteOwnerInserts.
    switch (inPatch.GetInputType())
    {
    case eEffectsPatchInput_MasterFeed:
        if (const DM_Strip* strip = RoutedStrip(inPatch.GetInputStripType()))
            RouteRackInputsFromStrip(*strip, inRack, inConnect);
        break;
    case eEffectsPatchInput_StripFeed:
        RouteRackInputsFromStripOutput(inPatch.GetInputStripType(), 2, inRack, inConnect);
        break;
    case eEffectsPatchInput_Monitor:
        RouteRackInputsFromStripOutput(DM_StripType(), 3, inRack, inConnect);
        break;
    default:
        break;
    }
}

bool OutputsToStrip(const DM_EffectPatch& inPatch)
{
    // IsStripNotAToDOutput makes this and OutputsToNumberedOutputs exclude each other, so a slot's
    // outputs go to a strip or to numbered outputs, not both.
    return inPatch.GetInputType() != eEffectsPatchInput_Insert && inPatch.IsStripNotAToDOutput() &&
           inPatch.IsOutputDefined();
}

bool OutputsToNumberedOutputs(const DM_EffectPatch& inPatch)
{
    // With all three kind bits zero the patch names no numbered output, and the effect's outputs
    // stay unconnected.
    return inPatch.GetInputType() != eEffectsPatchInput_Insert && !inPatch.IsStripNotAToDOutput() &&
           (inPatch.GetRawBaseOutput() & kDestinationKindBits) != 0;
}

// The strip the outputs return into, taking its input from the effect (inRack; -1: its own
// input patches again).
void FeedStripFromRack(const DM_EffectPatch& inPatch, int32_t inRack, int32_t inPorts)
{
    if (DM_Strip* strip = RoutedStrip(inPatch.GetOutputStripType()))
        GetStripLinkHelper(*strip).SetInputFromRack(inRack, inPorts);
}

// A plug-in placed in an insert slot is routed by the chain of the strip that holds it.
void RerouteOwnerInserts(int32_t inRack)
{
    // The link keeps the owner as a raw strip value, with 0 for no owner; in that case nothing is
    // rerouted.
    const uint32_t owner = GetRackSlotLink(inRack).mOwningStrip;
    DM_StripType strip;
    strip.mValue = static_cast<uint16_t>(owner);
    if (DM_Strip* holder = owner != 0 ? RoutedStrip(strip) : nullptr)
        GetStripLinkHelper(*holder).UpdateInserts();
}

void MarkProcessingChanged()
{
    gStripLatencyDirty = true;
    gDelayCompDirty = true;
}
} // namespace

void RouteRackInputsFromStrip(const DM_Strip& inStrip, int32_t inRack, bool inConnect)
{
    int32_t ports = 1;
    const DM_StripType leader = PairLeader(inStrip.GetStripType(), ports);
    // Only the code of the leader's first side is looked up; a second side is taken to have the
    // next code. A negative code is reported and nothing is written.
    const int32_t firstDriver = GetMasterOutputCode(leader, 0);
    if (!Cmn_VERIFY(firstDriver >= 0))
        return;
    FeedRackInputs(inRack, firstDriver, ports, inConnect);
}

void RouteRackInputsFromStripOutput(DM_StripType inStrip, int32_t inKind, int32_t inRack,
                                    bool inConnect)
{
    // These defaults serve the monitor; kind 2 replaces both with the strip's values. A negative
    // tap code ends the call silently, unlike the reported failure in RouteRackInputsFromStrip.
    int32_t ports = 2;
    int32_t first = kMonitorBusCode;
    if (inKind == 2)
    {
        const DM_StripType leader = PairLeader(inStrip, ports);
        first = GetStripOutputTapCode(leader, 2, 0);
        if (first < 0)
            return;
    }
    FeedRackInputs(inRack, first, ports, inConnect);
}

void RouteRackPortsToOutputs(DM_PatchBayIO inOutput, int32_t inRack, int32_t inPorts, bool inSet)
{
    const int32_t tdmDest = GetPatchBayDestinationCode(inOutput, false);
    if (!Cmn_VERIFY(tdmDest < eMI_NumTDMDestinations))
        return;
    for (int32_t port = 0; port < inPorts; ++port)
    {
        // Consecutive ports go to consecutive outputs: base 10 with two ports fills outputs 10 and
        // 11. The bound is tested before GetOutputOverrideSource is asked for an entry.
        const int32_t output = tdmDest + port;
        if (output >= cMaxNumberOutputs)
        {
            WriteOutputDestination(output, false); // reports the index
            continue;
        }
        // The override is changed before the write, so that WriteOutputDestination works from the
        // new state; -1 takes the override away.
        GetOutputOverrideSource(output) =
            inSet ? GetRackRoutingTable().GetRackOutputCode(inRack, port) | cRoutedInCode : -1;
        WriteOutputDestination(output, false);
    }
}

void UpdateRackEffectRouting(int32_t inRack)
{
    const DM_RackSlot* slot = RackSlot(inRack);
    // With route-around on, nothing is touched, not even mLastPatch, so the link still describes
    // the connections that have to be undone later.
    if (slot == nullptr || RouteAroundIsOn())
        return;
    CRackSlotLink& link = GetRackSlotLink(inRack);
    const DM_EffectPatch patch = slot->mEffectPatch.GetOnlineValue();
    const DM_EffectPatch old = link.mLastPatch;
    const bool active = link.GetActive();
    // Freed through the old patch, because the new one may name another kind of source.
    if (link.mInputAttached && (!active || patch.GetInputType() != old.GetInputType()))
    {
        RouteInput(old, inRack, false);
        link.mInputAttached = false;
    }
    if (active)
    {
        RouteInput(patch, inRack, true);
        // An insert patch leaves this false, which also keeps both output flags below false: its
        // outputs belong to the holder's chain.
        link.mInputAttached = patch.GetInputType() != eEffectsPatchInput_Insert;
    }
    // Old outputs are released before new ones are set. The other way round, a strip named by both
    // patches would lose the input it had just been given.
    if (link.mOutputsToOwner)
        FeedStripFromRack(old, -1, 1);
    // Uses the count stored when the outputs were connected, as the slot may by now hold a plug-in
    // with a different number of ports.
    if (link.mOutputsToNumberedOutputs)
        RouteRackPortsToOutputs(old.GetAToDOutput(), inRack, link.mLastOutputCount, false);
    link.mOutputsToOwner = link.mInputAttached && OutputsToStrip(patch);
    link.mOutputsToNumberedOutputs = link.mInputAttached && OutputsToNumberedOutputs(patch);
    // The port count is the placed plug-in's: a slot whose outputs go nowhere may hold none.
    link.mLastOutputCount = link.mOutputsToOwner || link.mOutputsToNumberedOutputs
                                ? GetRackRoutingTable().GetRackNumOutputs(inRack)
                                : 0;
    if (link.mOutputsToOwner)
        FeedStripFromRack(patch, inRack, link.mLastOutputCount);
    if (link.mOutputsToNumberedOutputs)
        RouteRackPortsToOutputs(patch.GetAToDOutput(), inRack, link.mLastOutputCount, true);
    link.mLastPatch = patch;
}

void UpdateRackEffectActive(int32_t inRack, bool inForce)
{
    DM_RackSlot* slot = RackSlot(inRack);
    // The frozen test comes before the check of gFXRack, so a frozen link does not report a rack
    // that is not there.
    if (slot == nullptr || GetFXRackShadowFrozen() || !Cmn_VERIFY(gFXRack != 0))
        return;
    // The rack interface counts its slots from 1, this code from 0.
    const FX_RackSlotRouting routing = gFXRack->GetSlotRouting(inRack + 1);
    const bool active = routing.mPlaced && routing.mState == 0;
    CRackSlotLink& link = GetRackSlotLink(inRack);
    if (!inForce && link.GetActive() == active)
        return;
    // Stored before anything is routed, because UpdateRackEffectRouting and RouteSource both read
    // the flag back from the link.
    link.SetActive(active);
    // RouteSource writes no side-chain destination for an inactive slot, so the source has to be
    // sent again now.
    if (active)
        ResendOnlineBehaviors(slot->mExternalSource);
    switch (slot->mEffectPatch.GetValue().GetInputType())
    {
    case eEffectsPatchInput_MasterFeed:
    {
        const uint32_t owner = link.mOwningStrip;
        Cmn_VERIFY(owner == 0);
        UpdateRackEffectRouting(inRack);
        break;
    }
    case eEffectsPatchInput_StripFeed:
    case eEffectsPatchInput_Monitor:
        UpdateRackEffectRouting(inRack);
        break;
    case eEffectsPatchInput_Insert:
        RerouteOwnerInserts(inRack);
        break;
    default:
        break;
    }
}

void RerouteRackEffect(int32_t inRack)
{
    // Needed for insert patches too: it releases what the previous patch had connected before the
    // holder's chain is rebuilt.
    UpdateRackEffectRouting(inRack);
    const DM_RackSlot* slot = RackSlot(inRack);
    if (slot != nullptr &&
        slot->mEffectPatch.GetValue().GetInputType() == eEffectsPatchInput_Insert)
        RerouteOwnerInserts(inRack);
}

void UpdateFXSendRouting()
{
    static bool sRemembered = false;
    const bool on = RouteAroundIsOn();
    // Acts on a change only. The remembered state starts as off, so a first call with the bit
    // clear writes nothing.
    if (on == sRemembered)
        return;
    sRemembered = on;
    if (!on)
    {
        for (int32_t dest = kFirstRouteAroundDest; dest < eMI_NumTDMDestinations; ++dest)
            WriteTDMDestination(dest, -1, false);
        return;
    }
    CRackRoutingTable& table = GetRackRoutingTable();
    for (int32_t rack = 0; rack < cMaxNumberRackEffects; ++rack)
    {
        const DM_RackSlot* slot = RackSlot(rack);
        if (slot == nullptr || !GetRackSlotLink(rack).GetActive())
            continue;
        const DM_EffectPatch patch = slot->mEffectPatch.GetOnlineValue();
        if (patch.GetInputType() != eEffectsPatchInput_MasterFeed ||
            patch.GetInputStripType().IsNone())
            continue;
        const int32_t feed = GetMasterOutputCode(patch.GetInputStripType(), 0);
        const int32_t inputs = table.GetRackNumInputs(rack);
        const int32_t outputs = table.GetRackNumOutputs(rack);
        for (int32_t port = 0; port < outputs; ++port)
        {
            const int32_t rtrnIndex = table.GetRackOutputCode(rack, port);
            if (rtrnIndex < kFirstReturnCode || rtrnIndex > kLastReturnCode)
            {
                Cmn_Assert::FailedVerify("rtrnIndex < eMI_NumFXSends", __FILE__, __LINE__);
                continue;
            }
            // With two inputs, two outputs and return codes 170 and 171, destinations 402 and 403
            // get feed and feed + 1, so the returns carry the send past the effect. With one input
            // and two outputs the ports cannot be paired, and both get kUnmatchedPortsCode.
            WriteTDMDestination(kRouteAroundDestOffset + rtrnIndex,
                                inputs == outputs ? feed + port : kUnmatchedPortsCode, false);
        }
    }
}

void RerouteAllRackEffects()
{
    // Settles the route-around destinations first. With the bit set, the forced updates that
    // follow still refresh the active flags, but UpdateRackEffectRouting leaves the connections
    // alone.
    UpdateFXSendRouting();
    for (int32_t rack = 0; rack < cMaxNumberRackEffects; ++rack)
        UpdateRackEffectActive(rack, true);
}

void SetFXRackShadowFrozen(bool inFrozen)
{
    // Stored first: with the flag still set, UpdateRackEffectActive would return at once and the
    // release would reroute nothing.
    StoreFXRackShadowFrozen(inFrozen);
    if (!inFrozen)
        RerouteAllRackEffects();
}

template <class T> void RackEffectActivityValueChanged<T>::OnValueChanged(DM_Property<T>*, const T*)
{
    UpdateRackEffectActive(mRack, false);
    MarkProcessingChanged();
}
// The template's body is in this source file, so each value type used elsewhere needs its
// instantiation here, or linking the program fails.
template class RackEffectActivityValueChanged<int32_t>;
template class RackEffectActivityValueChanged<bool>;
template class RackEffectActivityValueChanged<EFX_EffectState>;

void RackEffectIsInCircuitValueChanged::OnValueChanged(DM_Property<bool>*, const bool*)
{
    UpdateRackEffectActive(mRack, false);
}

void RackEffectPatchValueChanged::OnValueChanged(DM_Property<DM_EffectPatch>*,
                                                 const DM_EffectPatch*)
{
    RerouteRackEffect(mRack);
    MarkProcessingChanged();
}

void PlugInSideChainInformMixEngine::RouteSource(int32_t inValue, int32_t inTDMSource)
{
    // An explicit TDM source wins over the property's value; -1 in both means no side chain.
    const int32_t source =
        inTDMSource != -1 ? inTDMSource : (inValue == -1 ? -1 : inValue | cRoutedInCode);
    // The rack is told before the early return below, so it learns of the choice even for an
    // inactive slot.
    if (gFXRack != nullptr)
        gFXRack->SetSideChainSourceSet(mRack + 1, source != -1);
    if (source == -1 || !GetRackSlotLink(mRack).GetActive())
        return;
    const int32_t tdmDest = GetRackRoutingTable().GetRackSideChainCode(mRack);
    if (Cmn_VERIFY(tdmDest >= 0))
        WriteTDMDestination(tdmDest, source, false);
}
