// The TDM2 bus and the computer board's monitor ports. Every call is logged with the status it
// answers: in the log of the node it concerns, or in the bus log.
#include "Platform/DSPSim/Plt_QELProcess.h"

namespace
{
constexpr uint8_t kFloatingBus = 0xFF; // what a port answers where no chip listens

// Runs a bus call at a node (-1: the whole bus): the node must exist; an injected status answers
// instead of inBody; either way the call goes into the log.
template <class Body>
QelStatus BusCall(EPlt_DSPSimCall inCall, int32_t inNode, std::initializer_list<int32_t> inArgs,
                  Body inBody)
{
    // The driver test comes before the block is touched, so a call made before the start is
    // refused without a log entry.
    Plt_QELProcess& process = Plt_QELProcess::Get();
    if (!process.Started())
        return eQelErrNotInitialised;
    const Plt_DSPSimBlock& block = process.Block();
    Plt_DSPSimBlock::Lock lock(block);
    // Node -1 passes as the whole bus. With 4 DSPs the nodes -1 to 3 are known, while -2 and 4
    // answer eQelErrBadNode.
    const bool known = inNode >= -1 && inNode < static_cast<int32_t>(block.DSPCount());
    // The pointer stays null for the whole bus and for an unknown node, since neither has a DSP
    // record whose log could take the call.
    Plt_DSPSimDSP* dsp = known && inNode >= 0 ? &block.DSP(static_cast<uint32_t>(inNode)) : nullptr;
    QelStatus status = eQelNoErr;
    // The node is judged first, so a call at an unknown node does not consult the injections.
    // Injected writes the status itself when it returns true, and inBody is then skipped, so an
    // injected failure changes nothing in the block.
    if (!known)
        status = eQelErrBadNode;
    else if (!block.Injected(inCall, inNode, status))
        status = inBody(block);
    // Refused and injected calls are logged too, under the same hold of the lock, so that the
    // entry and the work it describes cannot be separated by another process.
    block.LogCall(dsp, inCall, status, inArgs);
    return status;
}

// Checks and logs a slot connection without storing it: no routing is kept in the block. Calls
// that have no memory location pass -1 for it, which tells them apart in the log.
QelStatus SlotCall(EPlt_DSPSimCall inCall, const QelTDMSlot& inSlot, int32_t inLocation)
{
    return BusCall(inCall, inSlot.mNode, {inSlot.mDirection, inSlot.mSlot, inLocation},
                   [&](const Plt_DSPSimBlock&)
                   {
                       // This runs only for a known node, so a slot with both a bad node and a bad
                       // direction answers eQelErrBadNode. The slot number and location are logged
                       // as given, without a range check.
                       return inSlot.mDirection == 1 || inSlot.mDirection == -1
                                  ? QelStatus(eQelNoErr)
                                  : QelStatus(eQelErrBadArgument);
                   });
}

// Only the node is checked; the index and the location go into the log as they came.
QelStatus MapCall(EPlt_DSPSimCall inCall, int32_t inNode, int32_t inROTIndex, int32_t inLocation)
{
    return BusCall(inCall, inNode, {inROTIndex, inLocation},
                   [](const Plt_DSPSimBlock&) { return QelStatus(eQelNoErr); });
}
} // namespace

QEL_EXPORT QelStatus Kuv_TDM2_SetBusMode(int32_t inMode)
{
    return BusCall(ePlt_DSPSimCall_Kuv_TDM2_SetBusMode, -1, {inMode},
                   [&](const Plt_DSPSimBlock& inBlock)
                   {
                       // Any mode is accepted and kept in the shared header, where it outlives
                       // this process.
                       inBlock.Header().mBusMode = inMode;
                       return QelStatus(eQelNoErr);
                   });
}

QEL_EXPORT QelStatus Kuv_TDM2_SetPartition(int32_t inLastNode)
{
    return BusCall(ePlt_DSPSimCall_Kuv_TDM2_SetPartition, -1, {inLastNode},
                   [&](const Plt_DSPSimBlock& inBlock)
                   {
                       // BusCall was given -1 and so has not checked this node. With 16 DSPs, 15
                       // is stored, while 16 is refused and leaves the old partition in place; the
                       // log shows the refused value.
                       if (inLastNode < 0 || inLastNode >= static_cast<int32_t>(inBlock.DSPCount()))
                           return QelStatus(eQelErrBadNode);
                       inBlock.Header().mPartition = inLastNode;
                       return QelStatus(eQelNoErr);
                   });
}

QEL_EXPORT QelStatus Kuv_TDM2_GetPartition(int32_t* outLastNode)
{
    if (!outLastNode)
        return eQelErrBadArgument;
    // The result is written in the body alone, so a call that does not reach the body leaves the
    // caller's variable as it was.
    return Plt_QELWithDriver(ePlt_DSPSimCall_Kuv_TDM2_GetPartition, -1,
                             [&](const Plt_DSPSimBlock& inBlock)
                             {
                                 *outLastNode = inBlock.Header().mPartition;
                                 return QelStatus(eQelNoErr);
                             });
}

QEL_EXPORT QelStatus Kuv_TDM2_GetNodeNumber(QelDSP* inDSP, int32_t* outNode)
{
    if (!outNode)
        return eQelErrBadArgument;
    return Plt_QELWithDSP(ePlt_DSPSimCall_Kuv_TDM2_GetNodeNumber, inDSP,
                          [&](const Plt_DSPSimBlock&, uint32_t, Plt_DSPSimDSP& inOne)
                          {
                              *outNode = static_cast<int32_t>(inOne.mNode);
                              return QelStatus(eQelNoErr);
                          });
}

QEL_EXPORT QelStatus Kuv_TDM2_PrepareForConnections(bool inBegin, int32_t inReserved,
                                                    int32_t inNode)
{
    // Nothing is prepared in the block: the call only leaves its trace, with inBegin logged as 1
    // or 0. A node of -1 is accepted here.
    return BusCall(ePlt_DSPSimCall_Kuv_TDM2_PrepareForConnections, inNode, {inBegin, inReserved},
                   [](const Plt_DSPSimBlock&) { return QelStatus(eQelNoErr); });
}

QEL_EXPORT QelStatus Kuv_TDM2_TxMemToSlot(int32_t inLocation, QelTDMSlot inSlot)
{
    return SlotCall(ePlt_DSPSimCall_Kuv_TDM2_TxMemToSlot, inSlot, inLocation);
}

QEL_EXPORT QelStatus Kuv_TDM2_TxMemOrInputToSlot(int32_t inLocation, QelTDMSlot inSlot)
{
    return SlotCall(ePlt_DSPSimCall_Kuv_TDM2_TxMemOrInputToSlot, inSlot, inLocation);
}

QEL_EXPORT QelStatus Kuv_TDM2_TxInputToSlot(QelTDMSlot inSlot)
{
    return SlotCall(ePlt_DSPSimCall_Kuv_TDM2_TxInputToSlot, inSlot, -1);
}

QEL_EXPORT QelStatus Kuv_TDM2_RxSlotToMem(QelTDMSlot inSlot, int32_t inLocation)
{
    return SlotCall(ePlt_DSPSimCall_Kuv_TDM2_RxSlotToMem, inSlot, inLocation);
}

QEL_EXPORT QelStatus Kuv_TDM2_RxSlotToTrash(QelTDMSlot inSlot)
{
    return SlotCall(ePlt_DSPSimCall_Kuv_TDM2_RxSlotToTrash, inSlot, -1);
}

QEL_EXPORT QelStatus Kuv_TDM2_MapWrites(int32_t inNode, int32_t inROTIndex, int32_t inLocation)
{
    return MapCall(ePlt_DSPSimCall_Kuv_TDM2_MapWrites, inNode, inROTIndex, inLocation);
}

QEL_EXPORT QelStatus Kuv_TDM2_MapReads(int32_t inNode, int32_t inROTIndex, int32_t inLocation)
{
    return MapCall(ePlt_DSPSimCall_Kuv_TDM2_MapReads, inNode, inROTIndex, inLocation);
}

QEL_EXPORT QelStatus QelMotherboardMonReadRequest(uint32_t inPort, uint8_t* outValue)
{
    if (!outValue)
        return eQelErrBadArgument;
    // The simulated board has no monitor chip.
    *outValue = kFloatingBus;
    // The value was set before this call, so the caller reads 0xFF even when the status is an
    // error.
    return BusCall(ePlt_DSPSimCall_QelMotherboardMonReadRequest, -1,
                   {static_cast<int32_t>(inPort), kFloatingBus},
                   [](const Plt_DSPSimBlock&) { return QelStatus(eQelNoErr); });
}

QEL_EXPORT QelStatus QelMotherboardMonWriteRequest(uint32_t inPort, uint32_t inValue)
{
    // The log keeps the low byte alone: a value of 0x1FF is logged as 255. The write has no other
    // effect.
    return BusCall(ePlt_DSPSimCall_QelMotherboardMonWriteRequest, -1,
                   {static_cast<int32_t>(inPort), static_cast<int32_t>(inValue & 0xFF)},
                   [](const Plt_DSPSimBlock&) { return QelStatus(eQelNoErr); });
}
