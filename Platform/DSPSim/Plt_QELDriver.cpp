// The driver, its clients and the enumeration of cards, DSPs and peripherals.
#include "Platform/DSPSim/Plt_QELProcess.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace
{
// The client record through which this process allocated each DSP.
QelClientRecord* sAllocatedBy[Plt_DSPSim::kMaxDSPs];
// Guards sAllocatedBy between the threads of this process. Where both locks are needed, the
// block's lock is taken first and this one second; the opposite order could deadlock. The table is
// kept outside the shared block because its pointers mean something in this process only.
std::mutex sAllocatedLock;

// The start time is compared as well as the id, because the system reuses ids: an owner that died
// with the same id has another start time. A free record has id 0 and so does not match.
bool IsCurrentProcess(const Plt_DSPSimOwner& inOwner)
{
    const Plt_DSPSimOwner self = Plt_DSPSimBlock::CurrentProcess();
    return inOwner.mPid == self.mPid && inOwner.mStartTime == self.mStartTime;
}

// Runs a call at a card or peripheral handle: the driver must run and the handle be one of this
// process; inBody(block, index) runs under the lock. A peripheral's index is its node.
template <class Handle, class Body>
QelStatus WithHandle(EPlt_DSPSimCall inCall, const Handle* inHandle, bool inIndexIsNode,
                     Body inBody)
{
    Plt_QELProcess& process = Plt_QELProcess::Get();
    if (!process.Started())
        return eQelErrNotInitialised;
    // The handle is looked up after the start test, so before the start even a bad handle answers
    // eQelErrNotInitialised.
    const int32_t index = process.Index(inHandle);
    if (index < 0)
        return eQelErrBadHandle;
    // A peripheral's call is made at its node; a card has no node and passes -1.
    return Plt_QELWithDriver(inCall, inIndexIsNode ? index : -1,
                             [&](const Plt_DSPSimBlock& inBlock)
                             { return inBody(inBlock, index); });
}

template <class Body> QelStatus WithCard(EPlt_DSPSimCall inCall, QelCard* inCard, Body inBody)
{
    // The body gets a reference straight into the shared header, which it may use only while the
    // call holds the lock.
    return WithHandle(inCall, inCard, false,
                      [&](const Plt_DSPSimBlock& inBlock, int32_t inIndex)
                      { return inBody(inBlock, inBlock.Header().mCards[inIndex]); });
}

// A call that answers one value of a card.
template <class Value, class Get>
QelStatus CardValue(EPlt_DSPSimCall inCall, QelCard* inCard, Value* outValue, Get inGet)
{
    // This test precedes the one for the driver, so a null result pointer answers
    // eQelErrBadArgument whether or not the driver runs.
    if (!outValue)
        return eQelErrBadArgument;
    return WithCard(inCall, inCard,
                    [&](const Plt_DSPSimBlock&, const Plt_DSPSimCard& inOne)
                    {
                        *outValue = inGet(inOne);
                        return QelStatus(eQelNoErr);
                    });
}

// A call at a node that holds a peripheral.
template <class Body>
QelStatus WithPeripheral(EPlt_DSPSimCall inCall, QelPeripheral* inPeripheral, Body inBody)
{
    return WithHandle(inCall, inPeripheral, true,
                      [&](const Plt_DSPSimBlock& inBlock, int32_t inNode)
                      {
                          // Handles exist for nodes without a peripheral too. Type 0 marks such a
                          // node, and the item calls answer eQelErrNoItem there instead of running
                          // inBody.
                          Plt_DSPSimPeripheral& peripheral = inBlock.Header().mPeripherals[inNode];
                          return peripheral.mType == 0 ? QelStatus(eQelErrNoItem)
                                                       : inBody(inBlock, peripheral, inNode);
                      });
}

// The first handle of a list.
template <class Handle, class Make>
QelStatus First(EPlt_DSPSimCall inCall, Handle** outFirst, Make inMake)
{
    if (!outFirst)
        return eQelErrBadArgument;
    // The handle is made inside the body, so a call refused before that leaves *outFirst
    // unchanged.
    return Plt_QELWithDriver(inCall, -1,
                             [&](const Plt_DSPSimBlock&)
                             {
                                 *outFirst = inMake(Plt_QELProcess::Get(), 0);
                                 return QelStatus(eQelNoErr);
                             });
}

// The next handle of a list of inCount, in place; null after the last.
template <class Handle, class Count, class Make>
QelStatus Next(Handle** ioHandle, Count inCount, Make inMake)
{
    // Unlike First, this goes without a call code, so a step through a list is neither logged here
    // nor open to an injected status.
    Plt_QELProcess& process = Plt_QELProcess::Get();
    if (!process.Started())
        return eQelErrNotInitialised;
    if (!ioHandle)
        return eQelErrBadArgument;
    const int32_t index = process.Index(*ioHandle);
    // A handle that is not one of this process leaves *ioHandle as it was, so the caller's
    // position is not lost.
    if (index < 0)
        return eQelErrBadHandle;
    // With 2 cards, the handle of index 0 gives next = 1, below the count, and so the second card;
    // from there next = 2 gives null.
    const auto next = static_cast<uint32_t>(index) + 1;
    *ioHandle = next < inCount(process.Block()) ? inMake(process, next) : nullptr;
    // Reaching the end is no error: a loop has to stop on the null handle, not on the status.
    return eQelNoErr;
}

// CardAt and DSPAt give both kinds of handle the same signature, so that First and Next can serve
// either list; CardCount and DSPCount do the same for the list's length.
QelCard* CardAt(Plt_QELProcess& inProcess, uint32_t inIndex)
{
    return inProcess.Card(inIndex);
}

QelDSP* DSPAt(Plt_QELProcess& inProcess, uint32_t inIndex)
{
    return inProcess.DSP(inIndex);
}

uint32_t CardCount(const Plt_DSPSimBlock& inBlock)
{
    return inBlock.Header().mCardCount;
}

uint32_t DSPCount(const Plt_DSPSimBlock& inBlock)
{
    return inBlock.DSPCount();
}
} // namespace

QEL_EXPORT QelStatus InitSADriver(void)
{
    Plt_QELProcess& process = Plt_QELProcess::Get();
    // Start has to succeed first, because the other calls answer eQelErrNotInitialised until
    // Started() holds. Its own failure is passed on unchanged, and the block is not marked as
    // running.
    if (QelStatus status = process.Start(); status != eQelNoErr)
        return status;
    return Plt_QELWithDriver(ePlt_DSPSimCall_InitSADriver, -1,
                             [](const Plt_DSPSimBlock& inBlock)
                             {
                                 // The mark lies in the shared block, so QelQueryDSPState reports
                                 // it to other processes as well.
                                 inBlock.Header().mDriverRunning = 1;
                                 return QelStatus(eQelNoErr);
                             });
}

QEL_EXPORT QelStatus ResetSADriver(void)
{
    return Plt_QELWithDriver(ePlt_DSPSimCall_ResetSADriver, -1,
                             [](const Plt_DSPSimBlock& inBlock)
                             {
                                 // Every DSP boots the standard shell; the bus reports its
                                 // topology from now on.
                                 inBlock.ResetAll(ePlt_DSPSimShell_Standard, 2);
                                 // QelQueryDSPState hands this value out as the topology.
                                 inBlock.Header().mTopology = 2;
                                 Plt_QELProcess& process = Plt_QELProcess::Get();
                                 // This process caused the reset, so it takes note of the new
                                 // shell of each DSP at once; otherwise its own view would still
                                 // be that of the programs before the reset.
                                 for (uint32_t i = 0; i < inBlock.DSPCount(); ++i)
                                     process.SeeShell(i);
                                 return QelStatus(eQelNoErr);
                             });
}

// Either result may be null, but not both. Without a DSP only the driver's state is answered, and
// outDSP is then left untouched even if it was given.
QEL_EXPORT QelStatus QelQueryDSPState(QelDSP* inDSP, QelDriverState* outDriver, QelDSPState* outDSP)
{
    if (!outDriver && !outDSP)
        return eQelErrBadArgument;
    // Shared by both paths below; it reads the header and so must be called from a body that holds
    // the lock.
    auto fillDriver = [outDriver](const Plt_DSPSimBlock& inBlock)
    {
        if (!outDriver)
            return;
        const Plt_DSPSimHeader& header = inBlock.Header();
        *outDriver = QelDriverState{};
        // The destination sets the number of bytes copied, so it must not be larger than the
        // header's 3 fault bytes.
        std::memcpy(outDriver->mFault, header.mFault, sizeof outDriver->mFault);
        outDriver->mRunning = header.mDriverRunning;
        outDriver->mUncleanStop = header.mUncleanStop;
        // The number is copied as raw bytes in the machine's order: on a little-endian machine a
        // topology of 2 puts 2 in the first byte.
        std::memcpy(outDriver->mTopology, &header.mTopology, sizeof outDriver->mTopology);
    };
    if (!inDSP)
        return Plt_QELWithDriver(ePlt_DSPSimCall_QelQueryDSPState, -1,
                                 [&](const Plt_DSPSimBlock& inBlock)
                                 {
                                     fillDriver(inBlock);
                                     return QelStatus(eQelNoErr);
                                 });
    return Plt_QELWithDSP(ePlt_DSPSimCall_QelQueryDSPState, inDSP,
                          [&](const Plt_DSPSimBlock& inBlock, uint32_t, Plt_DSPSimDSP& ioDSP)
                          {
                              // Filled within the same call as the DSP's state, so that both
                              // describe one moment.
                              fillDriver(inBlock);
                              if (outDSP)
                              {
                                  *outDSP = QelDSPState{};
                                  // The casts to a byte lose nothing: the block allows at most 8
                                  // cards, 16 DSPs on a card and 64 nodes.
                                  outDSP->mCard = static_cast<uint8_t>(ioDSP.mCard);
                                  outDSP->mIndexOnCard = static_cast<uint8_t>(ioDSP.mIndexOnCard);
                                  outDSP->mNode = static_cast<uint8_t>(ioDSP.mNode);
                                  outDSP->mShell = static_cast<uint8_t>(ioDSP.mProgram.mShell);
                                  outDSP->mResetPin = ioDSP.mResetPin;
                                  outDSP->mSecondResetPin = ioDSP.mSecondResetPin;
                                  // The program's own flag is not enough: a DSP held by either
                                  // reset pin counts as not running, even while its program record
                                  // still says that it runs. A stalled DSP still counts as
                                  // running.
                                  outDSP->mRunning = ioDSP.mProgram.mRunning && !ioDSP.mResetPin &&
                                                     !ioDSP.mSecondResetPin;
                              }
                              return QelStatus(eQelNoErr);
                          });
}

// Needs no driver. The memory comes zeroed, and a size of 0 still gets one byte, so that a null
// pointer can only mean that memory ran out. QelFreeMemory gives it back.
QEL_EXPORT QelStatus QelAllocateMemory(uint32_t inSize, void** outMemory)
{
    if (!outMemory)
        return eQelErrBadArgument;
    *outMemory = std::calloc(1, inSize > 0 ? inSize : 1);
    return *outMemory ? eQelNoErr : eQelErrNoMemory;
}

// A null pointer is accepted, as free does nothing with it.
QEL_EXPORT QelStatus QelFreeMemory(void* inMemory)
{
    std::free(inMemory);
    return eQelNoErr;
}

QEL_EXPORT QelStatus RegisterClient(QelClientRecord* inClient)
{
    return inClient ? Plt_QELProcess::Get().Register(inClient) : QelStatus(eQelErrBadArgument);
}

QEL_EXPORT QelStatus UnRegisterClient(QelClientRecord* inClient)
{
    if (!inClient)
        return eQelErrBadArgument;
    Plt_QELProcess& process = Plt_QELProcess::Get();
    // If the process refuses to unregister the client, the call ends here and the client keeps its
    // DSPs.
    if (QelStatus status = process.Unregister(inClient); status != eQelNoErr)
        return status;
    // The block may be used only after the start; without it the unregistering is all there is to
    // do.
    if (!process.Started())
        return eQelNoErr;
    // The DSPs that the client still holds are free again.
    const Plt_DSPSimBlock& block = process.Block();
    // Both locks are held over the whole loop, so no DSP can change hands between the test and the
    // release. The order is block first, table second, as in AllocateDSP.
    Plt_DSPSimBlock::Lock blockLock(block);
    std::lock_guard<std::mutex> lock(sAllocatedLock);
    for (uint32_t i = 0; i < block.DSPCount(); ++i)
    {
        Plt_DSPSimDSP& dsp = block.DSP(i);
        // Both records must agree: the table tells which client of this process took the DSP, the
        // block whether this process still owns it. The process's other clients keep theirs.
        if (sAllocatedBy[i] != inClient || !IsCurrentProcess(dsp.mOwner))
            continue;
        // Logged before the owner is cleared, because the entry takes the process id from that
        // record.
        block.Log(dsp, ePlt_DSPSimEvent_Released, {dsp.mOwner.mPid});
        dsp.mOwner = Plt_DSPSimOwner{};
        sAllocatedBy[i] = nullptr;
    }
    return eQelNoErr;
}

// Answers one of three things: the client record of this process that allocated the DSP, a record
// made from the name when another living process owns it, or null when it is free or its owner is
// dead. All three are eQelNoErr.
QEL_EXPORT QelStatus QelGetDSPClient(QelDSP* inDSP, QelClientRecord** outClient)
{
    if (!outClient)
        return eQelErrBadArgument;
    return Plt_QELWithDSP(ePlt_DSPSimCall_QelGetDSPClient, inDSP,
                          [&](const Plt_DSPSimBlock&, uint32_t inIndex, Plt_DSPSimDSP& ioDSP)
                          {
                              *outClient = nullptr;
                              if (IsCurrentProcess(ioDSP.mOwner))
                              {
                                  // The owner record holds only a process and a name, so the
                                  // pointer itself has to come from this process's table.
                                  std::lock_guard<std::mutex> lock(sAllocatedLock);
                                  *outClient = sAllocatedBy[inIndex];
                              }
                              else if (Plt_DSPSimBlock::IsAlive(ioDSP.mOwner))
                                  *outClient = Plt_QELProcess::Get().OtherClient(
                                      inIndex, ioDSP.mOwner.mClient);
                              return QelStatus(eQelNoErr);
                          });
}

QEL_EXPORT QelStatus AllocateDSP(QelDSP* inDSP, QelClientRecord* inClient)
{
    // A null client and an unregistered one both answer eQelErrBadHandle, before the DSP is looked
    // at.
    if (!inClient || !Plt_QELProcess::Get().IsRegistered(inClient))
        return eQelErrBadHandle;
    return Plt_QELWithDSP(
        ePlt_DSPSimCall_AllocateDSP, inDSP,
        [&](const Plt_DSPSimBlock& inBlock, uint32_t inIndex, Plt_DSPSimDSP& ioDSP)
        {
            // A dead owner's DSP counts as free.
            if (!IsCurrentProcess(ioDSP.mOwner) && Plt_DSPSimBlock::IsAlive(ioDSP.mOwner))
                return QelStatus(eQelErrDSPInUse);
            // What another process loaded since this one last looked is seen from now on: a
            // process that takes over a dead run's DSPs finds their programs running.
            const bool fromOther = !IsCurrentProcess(ioDSP.mOwner);
            // fromOther had to be worked out before this line, which makes the current process the
            // owner. It is also true for a free DSP, so a first allocation takes note of the shell
            // as well. A DSP that this process already owns may be allocated again, and then
            // passes to the new client.
            ioDSP.mOwner = Plt_DSPSimBlock::CurrentProcess();
            if (fromOther)
                Plt_QELProcess::Get().SeeShell(inIndex);
            // The client's name starts with a length byte and its text follows from index 1. The
            // field holds 48 bytes, so a length of 60 is cut to 47 to leave room for the closing
            // zero; a length of 5 copies bytes 1 to 5.
            const size_t length =
                std::min<size_t>(inClient->mName[0], sizeof ioDSP.mOwner.mClient - 1);
            // The name goes in after the owner was assigned as a whole, since that assignment
            // would overwrite it.
            std::memcpy(ioDSP.mOwner.mClient, inClient->mName + 1, length);
            ioDSP.mOwner.mClient[length] = 0;
            {
                std::lock_guard<std::mutex> lock(sAllocatedLock);
                // Kept for UnRegisterClient, which finds the client's DSPs by it, and for
                // QelGetDSPClient, which hands it out.
                sAllocatedBy[inIndex] = inClient;
            }
            inBlock.Log(ioDSP, ePlt_DSPSimEvent_Allocated, {ioDSP.mOwner.mPid});
            return QelStatus(eQelNoErr);
        });
}

QEL_EXPORT QelStatus ReleaseDSP(QelDSP* inDSP)
{
    return Plt_QELWithDSP(
        ePlt_DSPSimCall_ReleaseDSP, inDSP,
        [&](const Plt_DSPSimBlock& inBlock, uint32_t inIndex, Plt_DSPSimDSP& ioDSP)
        {
            // Only the owning process releases. A DSP of another living process answers
            // eQelErrDSPInUse; a free one, or one whose owner is dead, answers eQelNoErr with its
            // record unchanged, so releasing twice is no error.
            if (!IsCurrentProcess(ioDSP.mOwner))
                return QelStatus(Plt_DSPSimBlock::IsAlive(ioDSP.mOwner) ? eQelErrDSPInUse
                                                                        : eQelNoErr);
            // The entry needs the process id, which the next line clears.
            inBlock.Log(ioDSP, ePlt_DSPSimEvent_Released, {ioDSP.mOwner.mPid});
            ioDSP.mOwner = Plt_DSPSimOwner{};
            std::lock_guard<std::mutex> lock(sAllocatedLock);
            // The table entry goes together with the owner record, so that no pointer to the
            // client is left behind.
            sAllocatedBy[inIndex] = nullptr;
            return QelStatus(eQelNoErr);
        });
}

QEL_EXPORT QelStatus GetCardList(QelCard** outFirst)
{
    return First(ePlt_DSPSimCall_GetCardList, outFirst, CardAt);
}

QEL_EXPORT QelStatus QelGetNextCard(QelCard** inOutCard)
{
    return Next(inOutCard, CardCount, CardAt);
}

QEL_EXPORT QelStatus QelGetCardType(QelCard* inCard, int32_t* outType)
{
    return CardValue(ePlt_DSPSimCall_QelGetCardType, inCard, outType,
                     [](const Plt_DSPSimCard& inOne) { return inOne.mType; });
}

QEL_EXPORT QelStatus QelGetCardSerialString(QelCard* inCard, char* outText, uint32_t inSize)
{
    // A size of 0 must be refused here, as the inSize - 1 below would wrap around to a huge
    // length.
    if (!outText || inSize == 0)
        return eQelErrBadArgument;
    return WithCard(ePlt_DSPSimCall_QelGetCardSerialString, inCard,
                    [&](const Plt_DSPSimBlock&, const Plt_DSPSimCard& inOne)
                    {
                        // The stored serial may fill its 16 bytes without a closing zero, hence
                        // the bounded length. The text is cut to fit: 12 characters into a buffer
                        // of 8 bytes give 7 and the zero. The caller is not told of the cut.
                        const size_t length = std::min<size_t>(
                            strnlen(inOne.mSerial, sizeof inOne.mSerial), inSize - 1);
                        std::memcpy(outText, inOne.mSerial, length);
                        outText[length] = 0;
                        return QelStatus(eQelNoErr);
                    });
}

QEL_EXPORT QelStatus QelGetNumDSPsOnCard(QelCard* inCard, uint32_t* outCount)
{
    return CardValue(ePlt_DSPSimCall_QelGetNumDSPsOnCard, inCard, outCount,
                     [](const Plt_DSPSimCard& inOne) { return inOne.mDSPCount; });
}

QEL_EXPORT QelStatus QelGetFirstDSPOnCard(QelCard* inCard, QelDSP** outDSP)
{
    // mFirstDSP counts over the DSPs of all cards, so it can be used as a handle's index directly.
    return CardValue(ePlt_DSPSimCall_QelGetFirstDSPOnCard, inCard, outDSP,
                     [](const Plt_DSPSimCard& inOne)
                     { return Plt_QELProcess::Get().DSP(inOne.mFirstDSP); });
}

QEL_EXPORT QelStatus GetDSPList(QelDSP** outFirst)
{
    return First(ePlt_DSPSimCall_GetDSPList, outFirst, DSPAt);
}

QEL_EXPORT QelStatus QelGetNextDSP(QelDSP** inOutDSP)
{
    // The walk covers the DSPs of all cards and does not stop at the end of one. A caller that
    // wants a single card's DSPs starts at QelGetFirstDSPOnCard and takes as many as
    // QelGetNumDSPsOnCard says.
    return Next(inOutDSP, DSPCount, DSPAt);
}

namespace
{
// A predicate of a DSP: 1 or 0, and 0 for anything that is not a DSP.
template <class Test> QelStatus DSPPredicate(QelDSP* inDSP, Test inTest)
{
    // The result is an answer in the type of a status: 0 means no, not success, and a handle that
    // is not a DSP cannot be told from a DSP without the property. These calls have no call code
    // and are not logged here.
    Plt_QELProcess& process = Plt_QELProcess::Get();
    const int32_t index = process.Index(inDSP);
    if (index < 0)
        return 0;
    const Plt_DSPSimBlock& block = process.Block();
    return inTest(block, block.DSP(static_cast<uint32_t>(index))) ? 1 : 0;
}
} // namespace

QEL_EXPORT QelStatus QelIsDSP321(QelDSP* inDSP)
{
    return DSPPredicate(inDSP, [](const Plt_DSPSimBlock&, const Plt_DSPSimDSP& inOne)
                        { return inOne.mIsDSP321 != 0; });
}

QEL_EXPORT QelStatus QelIsTDM2(QelDSP* inDSP)
{
    return DSPPredicate(inDSP, [](const Plt_DSPSimBlock&, const Plt_DSPSimDSP& inOne)
                        { return inOne.mIsTDM2 != 0; });
}

QEL_EXPORT QelStatus QelIsRimbel(QelDSP* inDSP)
{
    // This is a property of the card, so it is the same for all the DSPs on it.
    return DSPPredicate(inDSP, [](const Plt_DSPSimBlock& inBlock, const Plt_DSPSimDSP& inOne)
                        { return inBlock.Header().mCards[inOne.mCard].mRimbel != 0; });
}

QEL_EXPORT QelStatus QelGetCardTypeFromDSP(QelDSP* inDSP, int32_t* outType)
{
    if (!outType)
        return eQelErrBadArgument;
    return Plt_QELWithDSP(ePlt_DSPSimCall_QelGetCardTypeFromDSP, inDSP,
                          [&](const Plt_DSPSimBlock& inBlock, uint32_t, Plt_DSPSimDSP& inOne)
                          {
                              *outType = inBlock.Header().mCards[inOne.mCard].mType;
                              return QelStatus(eQelNoErr);
                          });
}

QEL_EXPORT QelStatus GetPeripheralList(QelPeripheral* const** outList)
{
    if (!outList)
        return eQelErrBadArgument;
    // The caller gets a pointer to the process's own list; nothing is allocated here for it to
    // free.
    return Plt_QELWithDriver(ePlt_DSPSimCall_GetPeripheralList, -1,
                             [&](const Plt_DSPSimBlock&)
                             {
                                 *outList = Plt_QELProcess::Get().PeripheralList();
                                 return QelStatus(eQelNoErr);
                             });
}

QEL_EXPORT QelStatus QelGetPeripheralType(QelPeripheral* inPeripheral, int32_t* outType)
{
    if (!outType)
        return eQelErrBadArgument;
    // The end of the list is of no kind.
    if (!inPeripheral)
    {
        *outType = 0;
        // A caller may thus walk the list by type and stop at 0 without testing for null first.
        // The driver must still have been started.
        return Plt_QELProcess::Get().Started() ? eQelNoErr : eQelErrNotInitialised;
    }
    // WithHandle is used rather than WithPeripheral, because a node without a peripheral is a
    // valid question here and answers type 0.
    return WithHandle(ePlt_DSPSimCall_QelGetPeripheralType, inPeripheral, true,
                      [&](const Plt_DSPSimBlock& inBlock, int32_t inNode)
                      {
                          *outType = inBlock.Header().mPeripherals[inNode].mType;
                          return QelStatus(eQelNoErr);
                      });
}

QEL_EXPORT QelStatus GetPeripheralValue(QelPeripheral* inPeripheral, uint32_t inItem,
                                        QelPeripheralValues* outValues)
{
    if (!outValues)
        return eQelErrBadArgument;
    return WithPeripheral(ePlt_DSPSimCall_GetPeripheralValue, inPeripheral,
                          [&](const Plt_DSPSimBlock&, Plt_DSPSimPeripheral& inOne, int32_t)
                          {
                              // Items are kept in the order of their first setting, not sorted, so
                              // they are searched one by one; there are at most 8.
                              for (uint32_t i = 0; i < inOne.mItemCount; ++i)
                                  if (inOne.mItems[i].mItem == inItem)
                                  {
                                      *outValues = QelPeripheralValues{};
                                      // Copies all 5 stored values, so the result must have room
                                      // for them; whatever else it holds was zeroed just before.
                                      std::memcpy(outValues->mValue, inOne.mItems[i].mValue,
                                                  sizeof inOne.mItems[i].mValue);
                                      return QelStatus(eQelNoErr);
                                  }
                              // An unknown item leaves *outValues unchanged.
                              return QelStatus(eQelErrNoItem);
                          });
}

QEL_EXPORT QelStatus SetPeripheralValue(QelPeripheral* inPeripheral, uint32_t inItem,
                                        int32_t inValue0, int32_t inValue1, int32_t inValue2)
{
    return WithPeripheral(
        ePlt_DSPSimCall_SetPeripheralValue, inPeripheral,
        [&](const Plt_DSPSimBlock& inBlock, Plt_DSPSimPeripheral& ioOne, int32_t inNode)
        {
            uint32_t i = 0;
            // Stops at the item if it is there, else at the first unused place, so that one index
            // serves both to replace and to append.
            while (i < ioOne.mItemCount && ioOne.mItems[i].mItem != inItem)
                ++i;
            QelStatus status = eQelNoErr;
            // The index gets this far only when all 8 places are used and none holds the item; a
            // full table still lets its existing items be changed.
            if (i == Plt_DSPSim::kMaxItems)
                status = eQelErrNoMemory;
            else
            {
                // Replacing the item at index 1 of 3 keeps the count at 3; appending at index 3
                // raises it to 4.
                ioOne.mItemCount = std::max(ioOne.mItemCount, i + 1);
                // The whole item is replaced: the two values that this call cannot give become 0,
                // even if they held something before.
                ioOne.mItems[i] = Plt_DSPSimItem{inItem, {inValue0, inValue1, inValue2}};
            }
            // Logged without a DSP, as BusCall does for the whole bus, so the node goes in as the
            // first argument. A call refused for want of space is logged as well.
            inBlock.LogCall(nullptr, ePlt_DSPSimCall_SetPeripheralValue, status,
                            {inNode, static_cast<int32_t>(inItem), inValue0, inValue1, inValue2});
            return status;
        });
}
