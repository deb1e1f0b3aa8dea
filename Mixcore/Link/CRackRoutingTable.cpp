/*
 * Translates the effect rack's slot routing into routing codes while keeping a packed copy of it
 * in the channel DSP image. A getter normally asks gFXRack for the current routing, stores the
 * field if it changed and returns the value or the code made from it; while the shared frozen flag
 * is set, the table getters answer from the image and write nothing. Activating a slot link runs
 * these getters once for their writes. The rack must exist for a live read; without it the getters
 * report and fall back to their "none" results.
 */
#include "Mixcore/Link/CRackRoutingTable.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Engine/FX_Interface.h"
#include "Mixcore/Public/Vocabulary/DM_OutputAssignments.h"

#include <array>

namespace
{
constexpr uint32_t kTableBit = 272568, kRecordBits = 168;
// Field offsets within one record. The port fields are 8 bits each, so input port 2 lies at 24 +
// 16 = 40 and output port 2 at 96 + 16 = 112.
constexpr uint32_t kSideChainBit = 0, kInputsBit = 8, kOutputsBit = 12, kActiveBit = 16;
constexpr uint32_t kInputPortsBit = 24, kOutputPortsBit = 96;
constexpr uint32_t kNone = eMI_NumFXSends; // a send or return index of none
constexpr int32_t kFirstSendCode = 160, kFirstReturnCode = 162, kMaxSlot = 511;

// Shared by all racks; the table getters test it before they ask the rack for anything.
bool sShadowFrozen = false;

uint32_t FieldAddress(int32_t inRack, uint32_t inBit)
{
    return CME_ImageAddress(eDSPImageUpperByte_Channel,
                            kTableBit + kRecordBits * uint32_t(inRack) + inBit);
}

uint32_t ReadField(int32_t inRack, uint32_t inBit, uint32_t inWidth)
{
    return CME_ImageTypes::ReadImageField(FieldAddress(inRack, inBit), inWidth, true, false);
}

// The field holds inValue afterwards; written (sent) only when it differed.
uint32_t Keep(int32_t inRack, uint32_t inBit, uint32_t inWidth, uint32_t inValue)
{
    // The value is cut to the field's width before the comparison; otherwise one too wide would
    // never match what is stored and would be sent on each call. inWidth must stay below 32 for
    // the shift.
    const uint32_t value = inValue & ((1u << inWidth) - 1);
    if (ReadField(inRack, inBit, inWidth) != value)
        CME_ImageTypes::WriteImageField(FieldAddress(inRack, inBit), inWidth, false, value);
    return value;
}

// The condition's text is reported for the caller's line when it does not hold.
bool Holds(bool inCondition, const char* inText, int inLine)
{
    return inCondition || Cmn_Assert::FailedVerify(inText, __FILE__, inLine);
}

bool RackInRange(int32_t inRack)
{
    return Holds(inRack >= 0 && inRack < eMI_NumberEffectsInRack,
                 "rackIndex < eMI_NumberEffectsInRack", __LINE__);
}

bool PortInRange(int32_t inPort)
{
    return Holds(inPort >= 0 && inPort < eMI_MaxPortsPerFX, "portIndex < eMI_MaxPortsPerFX",
                 __LINE__);
}

// The rack's routing of the slot, or none (reported) when there is no rack; with inNeedsType a
// slot without a plug-in type is reported too.
bool RackRouting(int32_t inRack, FX_RackSlotRouting& outRouting, bool inNeedsType)
{
    if (!Cmn_VERIFY(gFXRack != 0))
        return false;
    // Rack indexes count from 0 and the rack's slots from 1, so index 0 asks for slot 1.
    outRouting = gFXRack->GetSlotRouting(inRack + 1);
    const bool eType = outRouting.mPlaced;
    return !inNeedsType || Cmn_VERIFY(eType != 0);
}

int32_t PortCount(int32_t inRack, uint32_t inBit, bool inInputs)
{
    if (!RackInRange(inRack))
        return 0;
    // Frozen, the stored count is returned without touching gFXRack, which may then have nothing
    // valid to offer.
    if (GetFXRackShadowFrozen())
        return int32_t(ReadField(inRack, inBit, 4));
    FX_RackSlotRouting routing;
    // Without a rack or a placed plug-in the count stays 0, and that 0 is written to the table
    // too. A count above the port limit is reported and cut to the limit, which bounds the port
    // loops in RefreshRackSlot.
    int32_t count = 0;
    if (RackRouting(inRack, routing, true))
    {
        count = inInputs ? routing.mNumberInputs : routing.mNumberOutputs;
        const int32_t numInputs = count, numOutputs = count;
        if (inInputs && !Cmn_VERIFY(numInputs <= eMI_MaxPortsPerFX))
            count = eMI_MaxPortsPerFX;
        if (!inInputs && !Cmn_VERIFY(numOutputs <= eMI_MaxPortsPerFX))
            count = eMI_MaxPortsPerFX;
    }
    return int32_t(Keep(inRack, inBit, 4, uint32_t(count)));
}
} // namespace

bool GetFXRackShadowFrozen()
{
    return sShadowFrozen;
}

void StoreFXRackShadowFrozen(bool inFrozen)
{
    // Only the flag changes. After a thaw, each field catches up with the rack when its getter
    // next runs.
    sShadowFrozen = inFrozen;
}

void CRackRoutingTable::ResetRackRoutingTable()
{
    for (int32_t rack = 0; rack < eMI_NumberEffectsInRack; ++rack)
    {
        // Writes to the local image only, so that the whole table can leave as a single block
        // after the loop.
        const auto local = [rack](uint32_t inBit, uint32_t inWidth, uint32_t inValue)
        {
            CME_ImageTypes::WriteImageField(FieldAddress(rack, inBit), inWidth, true, inValue);
        };
        local(kSideChainBit, 8, kNone);
        local(kInputsBit, 4, 0);
        local(kOutputsBit, 4, 0);
        local(kActiveBit, 1, 0);
        for (uint32_t port = 0; port < eMI_MaxPortsPerFX; ++port)
        {
            local(kInputPortsBit + 8 * port, 8, kNone);
            local(kOutputPortsBit + 8 * port, 8, kNone);
        }
    }
    CME_ImageTypes::WriteImageBlock(FieldAddress(0, 0), kRecordBits * eMI_NumberEffectsInRack);
}

void CRackRoutingTable::ReadRackRoutingTable()
{
    // Unless the view is frozen, the next getter call replaces a fetched field with the rack's
    // value if the two differ.
    CME_ImageTypes::ReadImageBlock(FieldAddress(0, 0), kRecordBits * eMI_NumberEffectsInRack);
}

int32_t CRackRoutingTable::GetRackNumInputs(int32_t inRack)
{
    return PortCount(inRack, kInputsBit, true);
}

int32_t CRackRoutingTable::GetRackNumOutputs(int32_t inRack)
{
    return PortCount(inRack, kOutputsBit, false);
}

int32_t CRackRoutingTable::GetRackInputCode(int32_t inRack, int32_t inPort)
{
    // eMI_NumTDMDestinations stands for "no destination" in each failing branch here, unlike the
    // -1 of the output and side-chain getters.
    if (!RackInRange(inRack) || !PortInRange(inPort))
        return eMI_NumTDMDestinations;
    const uint32_t bit = kInputPortsBit + 8 * uint32_t(inPort);
    uint32_t stored = ReadField(inRack, bit, 8);
    FX_RackSlotRouting routing;
    if (!GetFXRackShadowFrozen())
    {
        if (!RackRouting(inRack, routing, false))
            return eMI_NumTDMDestinations;
        const int32_t inputSlot = routing.mInputSlots[inPort];
        // Slots count from 1 while the field counts from 0: slot 1 is stored as 0 and gives code
        // 160. A slot outside 1..511 is reported and leaves the field as it was.
        if (!Cmn_VERIFY(inputSlot >= 1) || !Cmn_VERIFY(inputSlot <= kMaxSlot))
            return eMI_NumTDMDestinations;
        stored = Keep(inRack, bit, 8, uint32_t(inputSlot - 1));
    }
    if (!Holds(stored < kNone, "sendIndex < eMI_NumFXSends", __LINE__))
        return eMI_NumTDMDestinations;
    return int32_t(stored) + kFirstSendCode;
}

int32_t CRackRoutingTable::GetRackOutputCode(int32_t inRack, int32_t inPort)
{
    if (!RackInRange(inRack) || !PortInRange(inPort))
        return -1;
    const uint32_t bit = kOutputPortsBit + 8 * uint32_t(inPort);
    uint32_t stored = ReadField(inRack, bit, 8);
    FX_RackSlotRouting routing;
    if (!GetFXRackShadowFrozen())
    {
        if (!RackRouting(inRack, routing, false))
            return -1;
        // Output slots are counted down from the top: slot 511 becomes index 0 and code 162, slot
        // 510 index 1 and code 163.
        const int32_t outputSlot = routing.mOutputSlots[inPort];
        if (!Cmn_VERIFY(outputSlot >= 0) || !Cmn_VERIFY(outputSlot <= kMaxSlot))
            return -1;
        // 511 - slot; a slot below 256 leaves more than the field holds, kept to its 8 bits.
        Keep(inRack, bit, 8, uint32_t(kMaxSlot - outputSlot));
        // The check below sees the full difference and not the 8 bits that were stored, so slot
        // 200, with a difference of 311, is not mistaken for index 55.
        stored = uint32_t(kMaxSlot - outputSlot);
    }
    if (!Holds(stored < kNone, "rtrnIndex < eMI_NumFXSends", __LINE__))
        return -1;
    return int32_t(stored) + kFirstReturnCode;
}

int32_t CRackRoutingTable::GetRackSideChainCode(int32_t inRack)
{
    if (!RackInRange(inRack))
        return -1;
    uint32_t stored = ReadField(inRack, kSideChainBit, 8);
    FX_RackSlotRouting routing;
    if (!GetFXRackShadowFrozen())
    {
        if (!RackRouting(inRack, routing, false))
            return -1;
        // A negative slot means that no side chain is connected. That is an ordinary state, so it
        // is stored as kNone and returned as -1 without a report.
        stored = routing.mSideChainSlot < 0
                     ? Keep(inRack, kSideChainBit, 8, kNone)
                     : Keep(inRack, kSideChainBit, 8, uint32_t(routing.mSideChainSlot - 1));
    }
    return stored < kNone ? int32_t(stored) + kFirstSendCode : -1;
}

bool CRackRoutingTable::GetRackActive(int32_t inRack)
{
    if (!RackInRange(inRack))
        return false;
    if (GetFXRackShadowFrozen())
        return ReadField(inRack, kActiveBit, 1) != 0;
    FX_RackSlotRouting routing;
    // A slot counts as active only with a plug-in placed and its state at 0. A missing rack gives
    // false, which is stored like any other result.
    const bool active =
        RackRouting(inRack, routing, false) && routing.mPlaced && routing.mState == 0;
    return Keep(inRack, kActiveBit, 1, active ? 1 : 0) != 0;
}

bool CRackRoutingTable::GetRackSlotSideChain(int32_t inRack) const
{
    FX_RackSlotRouting routing;
    // This asks the rack even while the view is frozen, and it neither reads nor writes the table.
    return RackInRange(inRack) && RackRouting(inRack, routing, true) && routing.mSupportsSideChain;
}

void CRackRoutingTable::RefreshRackSlot(int32_t inRack)
{
    // Both checks only report; the refresh goes on either way.
    Cmn_VERIFY(GetRackSlotLink(inRack).GetActive());
    Cmn_VERIFY(GetFXRackShadowFrozen() == false);
    // The getters are called for their writes, and their codes are dropped. The counts come first
    // because they limit the port loops; ports beyond them keep their old fields. The active flag
    // is not refreshed here, since only GetRackActive takes it from the rack.
    const int32_t inputs = GetRackNumInputs(inRack);
    for (int32_t port = 0; port < inputs; ++port)
        GetRackInputCode(inRack, port);
    const int32_t outputs = GetRackNumOutputs(inRack);
    for (int32_t port = 0; port < outputs; ++port)
        GetRackOutputCode(inRack, port);
    if (GetRackSlotSideChain(inRack))
        GetRackSideChainCode(inRack);
}

CRackRoutingTable& GetRackRoutingTable()
{
    static CRackRoutingTable sTable;
    return sTable;
}

void CRackSlotLink::SetActive(bool inActive)
{
    // The flag must be stored before the refresh, which checks that the link is active.
    mActive = inActive;
    if (inActive)
        GetRackRoutingTable().RefreshRackSlot(mRackIndex);
}

CRackSlotLink& GetRackSlotLink(int32_t inRackIndex)
{
    static std::array<CRackSlotLink, cMaxNumberRackEffects> sLinks;
    const bool inRange = Holds(inRackIndex >= 0 && inRackIndex < cMaxNumberRackEffects,
                               "rackIndex < cMaxNumberRackEffects", __LINE__);
    CRackSlotLink& link = sLinks[inRange ? size_t(inRackIndex) : 0];
    // The records start with index 0, so the index is set on each lookup; SetActive relies on it
    // to refresh the right rack. The reference stays valid because the array is static.
    link.mRackIndex = inRange ? inRackIndex : 0;
    return link;
}
