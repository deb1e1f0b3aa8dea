/*
 * Maps DSPs to bus nodes and turns queued connection changes into driver library calls. The queue
 * methods store small integer records per node; nothing reaches the library until the outermost
 * bracket closes and Prepare calls Apply, which replays the records through Run. The bracket depth
 * is static while the queues belong to the instance, so the instance must not be deleted while a
 * bracket is open.
 */
#include "Mixcore/MixEngine/Source/CME_TDM2.h"

#include "Mixcore/MixEngine/HostPortProtocol/LST_Assert.h"
#include "Mixcore/MixEngine/Source/CME_ManagerError.h"

#include <exception>

namespace
{
CME_TDM2* sTDM2Instance = nullptr;
constexpr QelStatus kClockFailure = eQelErrClock; // 0xFB99

// Parts 1 to 3 are node, direction and slot only for the Tx and Rx kinds. The two map kinds keep
// other values there, and Run does not use the slot for them.
QelTDMSlot SlotAddress(const CME_TDM2::Request& inRequest)
{
    return QelTDMSlot{inRequest.mPart[1], inRequest.mPart[2], inRequest.mPart[3]};
}
} // namespace

int32_t CME_TDM2::sPrepCount = 0;

CME_TDM2& CME_TDM2::GetInstance()
{
    // Test and creation take no lock, so the first use must be over before other threads call in.
    if (!sTDM2Instance)
        sTDM2Instance = new CME_TDM2;
    return *sTDM2Instance;
}

void CME_TDM2::DeleteInstance()
{
    delete sTDM2Instance;
    sTDM2Instance = nullptr;
}

CME_TDM2::CME_TDM2()
{
    QelDSP* dsp = nullptr;
    QelStatus err = GetDSPList(&dsp);
    LST_ASSERT(err == eQelNoErr);
    // Each pass first checks the status of the call that delivered its DSP; the check after the
    // loop covers the last call, which ended the list.
    for (; dsp; err = QelGetNextDSP(&dsp))
    {
        LST_ASSERT(err == eQelNoErr);
        int32_t node = -1;
        err = Kuv_TDM2_GetNodeNumber(dsp, &node);
        LST_ASSERT(err == eQelNoErr);
        mNode2DSPMap[node] = dsp;
        mDSP2NodeMap[dsp] = node;
    }
    LST_ASSERT(err == eQelNoErr);
}

QelDSP* CME_TDM2::GetDSP(int32_t inNode) const
{
    const auto i = mNode2DSPMap.find(inNode);
    LST_ASSERT(i != mNode2DSPMap.end());
    return i->second;
}

int32_t CME_TDM2::GetNode(QelDSP* inDSP) const
{
    const auto i = mDSP2NodeMap.find(inDSP);
    LST_ASSERT(i != mDSP2NodeMap.end());
    return i->second;
}

void CME_TDM2::Queue(int32_t inNode, const Request& inRequest)
{
    // The lists are sized when the outermost bracket opens, and the node number is the index: with
    // 9 DSPs, nodes 0 to 8 are accepted.
    LST_ASSERT(sPrepCount > 0);
    LST_ASSERT(inNode >= 0 && static_cast<size_t>(inNode) < mRequests.size());
    mRequests[static_cast<size_t>(inNode)].push_back(inRequest);
}

void CME_TDM2::TxMemToSlot(int32_t inNode, int32_t inLocation, int32_t inSlot, int32_t inDirection,
                           bool inMemOrInput)
{
    Queue(inNode,
          {{eRequest_TxMemToSlot, inNode, inDirection, inSlot, inLocation, inMemOrInput ? 1 : 0}});
}

void CME_TDM2::TxInputToSlot(int32_t inNode, int32_t inSlot, int32_t inDirection)
{
    Queue(inNode, {{eRequest_TxInputToSlot, inNode, inDirection, inSlot, 0, 0}});
}

void CME_TDM2::RxSlotToMem(int32_t inNode, int32_t inLocation, int32_t inSlot, int32_t inDirection)
{
    Queue(inNode, {{eRequest_RxSlotToMem, inNode, inDirection, inSlot, inLocation, 0}});
}

void CME_TDM2::RxSlotToTrash(int32_t inNode, int32_t inSlot, int32_t inDirection)
{
    Queue(inNode, {{eRequest_RxSlotToTrash, inNode, inDirection, inSlot, 0, 0}});
}

void CME_TDM2::MapWrites(int32_t inNode, int32_t inROTIndex, int32_t inLocation)
{
    Queue(inNode, {{eRequest_MapWrites, inNode, inROTIndex, inLocation, 0, 0}});
}

void CME_TDM2::MapReads(int32_t inNode, int32_t inROTIndex, int32_t inLocation)
{
    Queue(inNode, {{eRequest_MapReads, inNode, inROTIndex, inLocation, 0, 0}});
}

void CME_TDM2::PassThrough(int32_t inFromNode, int32_t inToNode, int32_t inSlot)
{
    // From 2 to 5 this queues nodes 3 and 4 with direction 1, from 5 to 2 nodes 4 and 3 with -1.
    // Neighbours queue nothing, and equal nodes fail the check.
    const int32_t dir = inToNode > inFromNode ? 1 : inToNode < inFromNode ? -1 : 0;
    LST_ASSERT(dir != 0);
    for (int32_t node = inFromNode + dir; node != inToNode; node += dir)
        TxInputToSlot(node, inSlot, dir);
}

const std::vector<CME_TDM2::Request>& CME_TDM2::GetRequests(int32_t inNode) const
{
    // A shared empty list lets the method return a reference for a node without a list.
    static const std::vector<Request> sNone;
    return inNode >= 0 && static_cast<size_t>(inNode) < mRequests.size()
               ? mRequests[static_cast<size_t>(inNode)]
               : sNone;
}

void CME_TDM2::Prepare(bool inBegin, bool inKeepUnapplied)
{
    // Lists left by a failed application keep their requests.
    if (sPrepCount == 0)
        mRequests.resize(mNode2DSPMap.size());
    sPrepCount += inBegin ? 1 : -1;
    LST_ASSERT(sPrepCount >= 0);
    if (sPrepCount != 0)
        return;
    // If Apply throws, the depth is already 0 and the clear below is skipped, so these requests
    // run again, ahead of new ones, when the next outermost bracket applies.
    if (!inKeepUnapplied)
        Apply();
    mRequests.clear();
}

void CME_TDM2::Run(const Request& inRequest)
{
    const auto& part = inRequest.mPart;
    const QelTDMSlot slot = SlotAddress(inRequest);
    switch (part[0])
    {
    case eRequest_TxMemToSlot:
        // The library calls stand inside the checks, so the check macros must evaluate their
        // expression in every build.
        if (part[5])
            LST_ASSERT_TEXT(Kuv_TDM2_TxMemOrInputToSlot(part[4], slot) == eQelNoErr,
                            "Kuv_TDM2_TxMemOrInputToSlot(mPart[4], slot) == eQelNoErr");
        else
            LST_ASSERT_TEXT(Kuv_TDM2_TxMemToSlot(part[4], slot) == eQelNoErr,
                            "Kuv_TDM2_TxMemToSlot(mPart[4], slot) == eQelNoErr");
        break;
    case eRequest_TxInputToSlot:
        LST_ASSERT(Kuv_TDM2_TxInputToSlot(slot) == eQelNoErr);
        break;
    case eRequest_RxSlotToMem:
        LST_ASSERT_TEXT(Kuv_TDM2_RxSlotToMem(slot, part[4]) == eQelNoErr,
                        "Kuv_TDM2_RxSlotToMem(slot, mPart[4]) == eQelNoErr");
        break;
    case eRequest_RxSlotToTrash:
        LST_ASSERT(Kuv_TDM2_RxSlotToTrash(slot) == eQelNoErr);
        break;
    case eRequest_MapWrites:
        LST_ASSERT_TEXT(Kuv_TDM2_MapWrites(part[1], part[2], part[3]) == eQelNoErr,
                        "Kuv_TDM2_MapWrites(mPart[1], mPart[2], mPart[3]) == eQelNoErr");
        break;
    case eRequest_MapReads:
        LST_ASSERT_TEXT(Kuv_TDM2_MapReads(part[1], part[2], part[3]) == eQelNoErr,
                        "Kuv_TDM2_MapReads(mPart[1], mPart[2], mPart[3]) == eQelNoErr");
        break;
    default:
        LST_ASSERT(false);
    }
}

void CME_TDM2::Apply()
{
    for (size_t n = 0; n < mRequests.size(); ++n)
    {
        const int32_t node = static_cast<int32_t>(n);
        // Each request runs twice, before the node is prepared and again between the two prepare
        // calls, so Run must not change the lists. Nodes go in ascending order; a failure at node
        // 3 leaves nodes 0 to 2 already changed.
        for (const Request& request : mRequests[n])
            Run(request);
        const QelStatus status = Kuv_TDM2_PrepareForConnections(true, 0, node);
        if (status == kClockFailure)
            throw eCME_ManagerError_TDMClock;
        if (status != eQelNoErr)
            throw eCME_ManagerError_TDMLibrary;
        for (const Request& request : mRequests[n])
            Run(request);
        LST_ASSERT(Kuv_TDM2_PrepareForConnections(false, 0, node) == eQelNoErr);
    }
}

CME_TDM2::Bracket::Bracket(bool inKeepUnapplied)
    : mKeepUnapplied(inKeepUnapplied), mExceptions(std::uncaught_exceptions())
{
    // The second argument has no effect on opening, since the depth is then above 0.
    CME_TDM2::GetInstance().Prepare(true, false);
}

// Closing may throw from Apply, which needs noexcept(false); a destructor is otherwise noexcept
// and the program would terminate. Comparing with the count at opening lets a bracket opened
// during unwinding still apply: 1 then and 1 now is a normal close, 2 now is a failure.
CME_TDM2::Bracket::~Bracket() noexcept(false)
{
    // A scope left by an exception closes without applying what it half built, and throws no
    // second exception.
    if (std::uncaught_exceptions() > mExceptions)
    {
        try
        {
            CME_TDM2::GetInstance().Prepare(false, true);
        }
        catch (...)
        {
        }
        return;
    }
    CME_TDM2::GetInstance().Prepare(false, mKeepUnapplied);
}
