/*
 * Gives each signal its bus slots and its TDM RAM locations, and queues the TDM2 requests that
 * carry it between nodes. The constructor does the fixed part in one pass over the layout and
 * takes every bus slot there. After that, SetNodeROTPorts feeds one port at a time to
 * ConnectSignal, which gets a location from AssignRAM and a direction from Direction, then queues
 * the requests. Both stages share the signal records (slots, I/O place, talker) and the node
 * records (signal maps, use counts, port vectors, free locations). The lookups at the end only
 * read those records.
 */
#include "Mixcore/MixEngine/Source/CME_SignalManager.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Assert.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_TDM2.h"

namespace
{
constexpr int32_t kNumSlots = 512; // slot 0 is never given out
constexpr int32_t kFirstFreeRAM = 72;
constexpr int32_t kLastRAM = 511;
constexpr int32_t kInputType = 512;
constexpr int32_t kHose9InputType = 96;
constexpr int32_t kHose9OutputType = 128;
constexpr int32_t kCoupledType = 64;
constexpr int32_t kTurnRoundFirst = 224;
constexpr int32_t kTurnRoundLast = 254;
constexpr int32_t kInputAliases = 7168;
constexpr int32_t kInputAliases2 = 7680;
// Signals that several nodes may talk, and that the output DSP sends as memory-or-input.
constexpr int32_t kSharedTalkFirst = 2155;
constexpr int32_t kSharedTalkLast = 2178;

struct CME_TypeClass
{
    int32_t mType;
    int32_t mClass;
};
// The match on mType is exact, so each value GetSignalType can produce for a valid signal needs
// its own row. Signals 288 to 511, for example, give types 288, 320 and so on up to 480, which
// have no row, and fail.
constexpr CME_TypeClass kTypeClasses[] = {
    {0, eME_Class_None},       {32, eME_Class_Forward},   {64, eME_Class_SharedReverse},
    {96, eME_Class_Both},      {128, eME_Class_Both},     {160, eME_Class_Forward},
    {192, eME_Class_Forward},  {224, eME_Class_Both},     {256, eME_Class_Forward},
    {512, eME_Class_Both},     {1024, eME_Class_Both},    {1536, eME_Class_SharedForward},
    {2048, eME_Class_Forward}, {2560, eME_Class_Reverse}, {3072, eME_Class_None},
    {3584, eME_Class_None},    {4096, eME_Class_None},    {4608, eME_Class_SharedForward},
    {5120, eME_Class_None},    {5632, eME_Class_None},    {6144, eME_Class_SharedReverse},
    {6656, eME_Class_None},    {7168, eME_Class_Forward}, {7680, eME_Class_Forward},
    {8192, eME_Class_Forward}};

CME_SignalManager* sSignalManager = nullptr;

bool IsSharedTalk(int32_t inSignal)
{
    return inSignal >= kSharedTalkFirst && inSignal <= kSharedTalkLast;
}
} // namespace

CME_SigNodeInfo::CME_SigNodeInfo()
{
    // Pushed in rising order because PopFreeRAM takes from the back: the first location handed out
    // is 511, the last 72.
    for (int32_t location = kFirstFreeRAM; location <= kLastRAM; ++location)
        mFreeRAM.push_back(location);
}

CME_SignalManager& CME_SignalManager::GetInstance()
{
    // The check and the creation are not locked, and the constructor already queues TDM2 requests,
    // so the first call must come from the building thread at a point where requests may be
    // queued.
    if (!sSignalManager)
        sSignalManager = new CME_SignalManager(CME_ConfigInfo::GetInstance());
    return *sSignalManager;
}

void CME_SignalManager::DeleteInstance()
{
    delete sSignalManager;
    // Clearing the pointer lets the next GetInstance build a new manager. References to the old
    // one, or to its signal and node records, are dead after this.
    sSignalManager = nullptr;
}

int32_t CME_SignalManager::GetSignalType(int32_t inSignal)
{
    // Signal 1030 has a bit in 0xFE00 and gives 1024. Signal 230 has none there, so the lower mask
    // applies and gives 224.
    const int32_t type = (inSignal & 0xFE00) != 0 ? inSignal & 0xFE00 : inSignal & 0x1E0;
    // Called only for its check: a type without a row in the table fails here, before a caller can
    // use it.
    GetSignalClass(type);
    return type;
}

int32_t CME_SignalManager::GetSignalClass(int32_t inType)
{
    for (const CME_TypeClass& entry : kTypeClasses)
        if (entry.mType == inType)
            return entry.mClass;
    LST_ASSERT(false);
    return eME_Class_None;
}

// The layout is kept by reference, so it must outlive the manager.
CME_SignalManager::CME_SignalManager(const CME_ConfigInfo& inLayout)
    : mLayout(inLayout), mTDM2(CME_TDM2::GetInstance())
{
    // Starting at 1 leaves slot 0 out of both free sets, so it can't be allocated, but it also
    // looks taken to code that tests for absence from a set, as BuildPassThrough does.
    for (int32_t slot = 1; slot < kNumSlots; ++slot)
    {
        mForwardFree.insert(slot);
        mReverseFree.insert(slot);
    }
    // The order matters. Snoops and input aliases look up records made by the I/O steps, bouncing
    // and turn-round look up signals that must already be recorded, and the pass-through covers
    // only slots taken so far, so it follows the last step that allocates any.
    BuildNodeIO();
    BuildHose9();
    BuildSnoops();
    BuildSignalTable();
    BuildPassThrough();
    BuildBouncing();
    BuildTurnRound();
}

CME_SigInfo& CME_SignalManager::Find(int32_t inSignal)
{
    const auto i = mSigInfo.find(inSignal);
    LST_ASSERT(i != mSigInfo.end());
    return i->second;
}

const CME_SigInfo& CME_SignalManager::GetSigInfo(int32_t inSignal) const
{
    const auto i = mSigInfo.find(inSignal);
    LST_ASSERT(i != mSigInfo.end());
    return i->second;
}

CME_SigInfo& CME_SignalManager::NewRecord(int32_t inSignal, SlotPair inSlots)
{
    // Makes the record, or reuses the one already there. The I/O place, bounce slot and talker are
    // not touched here, so a new record keeps them at -1 until a later step fills them in.
    CME_SigInfo& info = mSigInfo[inSignal];
    info.mSignal = inSignal;
    info.mType = GetSignalType(inSignal);
    info.mClass = GetSignalClass(info.mType);
    info.mForwardSlot = inSlots.first;
    info.mReverseSlot = inSlots.second;
    return info;
}

CME_SigNodeInfo& CME_SignalManager::GetNodeInfo(int32_t inNode)
{
    return mNodes[inNode];
}

size_t CME_SignalManager::GetNumberFreeSlots(bool inForward) const
{
    return inForward ? mForwardFree.size() : mReverseFree.size();
}

int32_t CME_SignalManager::TakeForward(bool inHighest)
{
    LST_ASSERT(mForwardFree.size() != 0);
    // The sets are ordered, so begin is the lowest free slot and the one before end the highest.
    // The check above keeps std::prev away from an empty set.
    const auto i = inHighest ? std::prev(mForwardFree.end()) : mForwardFree.begin();
    const int32_t slot = *i;
    mForwardFree.erase(i);
    return slot;
}

int32_t CME_SignalManager::TakeReverse(bool inHighest)
{
    LST_ASSERT(mReverseFree.size() != 0);
    const auto i = inHighest ? std::prev(mReverseFree.end()) : mReverseFree.begin();
    const int32_t slot = *i;
    mReverseFree.erase(i);
    return slot;
}

CME_SignalManager::SlotPair CME_SignalManager::AllocateBusSlots(int32_t inSignal)
{
    const auto i = mSigInfo.find(inSignal);
    // A signal gets slots once. Callers allocate before NewRecord creates the record, since the
    // reverse order would fail here.
    LST_ASSERT(i == mSigInfo.end());
    switch (GetSignalClass(GetSignalType(inSignal)))
    {
    case eME_Class_Forward:
    case eME_Class_SharedForward:
        return {TakeForward(false), -1};
    case eME_Class_Both:
    {
        // Two-way signals take forward slots from the top and reverse slots from the bottom, while
        // one-way signals start at the opposite end of each set. With all slots free, the first
        // two-way signal gets 511 forward and 1 reverse, and the first forward-only signal gets 1.
        const int32_t forward = TakeForward(true);
        return {forward, TakeReverse(false)};
    }
    case eME_Class_Reverse:
    case eME_Class_SharedReverse:
        return {-1, TakeReverse(true)};
    default:
        return {-1, -1};
    }
}

CME_SignalManager::SlotPair CME_SignalManager::AllocateBusSlotsWithForward(int32_t inSignal,
                                                                           int32_t inForwardSlot)
{
    const auto i = mSigInfo.find(inSignal);
    LST_ASSERT(i == mSigInfo.end());
    // Only the reverse slot is new. The forward slot already belongs to another signal and is not
    // in the free set.
    return {inForwardSlot, TakeReverse(false)};
}

int32_t CME_SignalManager::PopFreeRAM(int32_t inNode)
{
    CME_SigNodeInfo& nodeInfo = GetNodeInfo(inNode);
    LST_ASSERT(nodeInfo.mFreeRAM.size() != 0);
    const int32_t location = nodeInfo.mFreeRAM.back();
    nodeInfo.mFreeRAM.pop_back();
    return location;
}

// Returns the signal's location at the node, choosing one on first use. A location of 0 or more
// forces that place and requires that the signal has none yet in this direction's map. A negative
// one reuses the known location or picks a new one. inCount is false for places that are only
// recorded, such as I/O slots, so that the use counts reflect counted connections alone.
CME_SignalManager::Assigned CME_SignalManager::AssignRAM(int32_t inNode, int32_t inSignal,
                                                         bool inReceive, int32_t inLocation,
                                                         bool inCount)
{
    CME_SigNodeInfo& nodeInfo = GetNodeInfo(inNode);
    std::map<int32_t, int32_t>& map = inReceive ? nodeInfo.mRxMap : nodeInfo.mTxMap;
    const bool useSpecificLocation = inLocation >= 0;
    const int32_t signal = inSignal;
    Assigned assigned{inLocation, false};
    const auto found = map.find(signal);
    if (found == map.end())
    {
        assigned.mNew = true;
        if (!useSpecificLocation)
        {
            // A signal that takes no bus slot shares its location between the two maps.
            const std::map<int32_t, int32_t>& other = inReceive ? nodeInfo.mTxMap : nodeInfo.mRxMap;
            const auto shared = other.find(signal);
            // With no bus slot, talker and listener can meet only in the node's own memory, so the
            // second side must get the location of the first. Other classes get separate locations
            // for sending and receiving.
            assigned.mLocation = Find(signal).mClass == eME_Class_None && shared != other.end()
                                     ? shared->second
                                     : PopFreeRAM(inNode);
        }
        map[signal] = assigned.mLocation;
    }
    else
    {
        LST_ASSERT(useSpecificLocation == false);
        assigned.mLocation = found->second;
    }
    CME_RAMInfo* ramInfo = &nodeInfo.mRAMInfo[assigned.mLocation];
    ramInfo->mLocation = assigned.mLocation;
    if (inCount && inReceive)
        ++ramInfo->mRxCount;
    else if (inCount)
    {
        // One counted transmitter per location, since two would overwrite each other. The discard
        // signal is exempt, so many unused ports may share its location.
        LST_ASSERT((ramInfo->mTxCount == 0) || (signal == eME_Sig_Discard));
        ++ramInfo->mTxCount;
    }
    if (inReceive)
        ramInfo->mInputSignal = signal;
    return assigned;
}

// Gives 1 for the forward slot, -1 for the reverse slot and 0 when no bus transfer is needed.
// Two-way signals depend on the side of the I/O node: with I/O at node 5, a listener at 7 uses
// forward and one at 3 reverse, while a talker at 3 uses forward and one at 7 reverse.
int32_t CME_SignalManager::Direction(const CME_SigInfo& inInfo, int32_t inNode,
                                     bool inListener) const
{
    const CME_SigInfo& sigInfo = inInfo;
    switch (sigInfo.mClass)
    {
    case eME_Class_Forward:
    case eME_Class_SharedForward:
        return 1;
    case eME_Class_Reverse:
    case eME_Class_SharedReverse:
        return -1;
    case eME_Class_Both:
        // Without an I/O node there is no side to compare against, so a two-way signal must have
        // one before it is connected.
        LST_ASSERT(sigInfo.mIONode != -1);
        if (inNode == sigInfo.mIONode)
        {
            // An output of type 1024 can't be connected at the node whose own I/O carries it,
            // whereas other two-way signals can and then need no bus transfer.
            LST_ASSERT(sigInfo.mType != eME_Sig_FirstOutput);
            return 0;
        }
        if (inListener)
            return inNode > sigInfo.mIONode ? 1 : -1;
        return inNode < sigInfo.mIONode ? 1 : -1;
    default:
        return 0;
    }
}

void CME_SignalManager::ConnectSignal(int32_t inNode, int32_t inSignal, bool inReceive,
                                      int32_t inROTIndex)
{
    CME_SigNodeInfo& nodeInfo = GetNodeInfo(inNode);
    std::vector<int32_t>& rotVector = inReceive ? nodeInfo.mRxROTs : nodeInfo.mTxROTs;
    int32_t wanted = -1;
    if (inROTIndex >= 0)
    {
        const size_t rotIndex = static_cast<size_t>(inROTIndex);
        LST_ASSERT(rotIndex < rotVector.size());
        // A transmit port that already has a location keeps it and is not counted again. Ports
        // coming from SetNodeROTPorts hold -1 here, so wanted stays negative and the use is
        // counted.
        if (!inReceive)
            wanted = rotVector[rotIndex];
    }
    const Assigned assigned = AssignRAM(inNode, inSignal, inReceive, wanted, wanted < 0);
    CME_SigInfo& sigInfo = Find(inSignal);
    if (!inReceive && inSignal != eME_Sig_Discard)
    {
        // Other signals may have one talker only. For the shared kinds, the talker fields below
        // keep just the most recent one.
        if (sigInfo.mClass != eME_Class_SharedForward &&
            sigInfo.mClass != eME_Class_SharedReverse && !IsSharedTalk(inSignal))
            LST_ASSERT(sigInfo.mTalkerNode == eInvalidIndex);
        sigInfo.mTalkerNode = inNode;
        sigInfo.mTalkerROTIndex = inROTIndex;
    }

    const int32_t direction = Direction(sigInfo, inNode, inReceive);
    const int32_t slot = direction > 0 ? sigInfo.mForwardSlot : sigInfo.mReverseSlot;
    // Only the first receiver of a signal at a node copies the slot into memory. Further ports for
    // the same signal read the same location and need only their own mapping.
    if (direction != 0 && inReceive && assigned.mNew)
        mTDM2.RxSlotToMem(inNode, assigned.mLocation, slot, direction);
    else if (direction != 0 && !inReceive)
    {
        // These signals can have several talkers on one slot, so a node adds its own without
        // cutting off what arrives from the nodes before it. The last node is where the reverse
        // direction starts, so it sends coupled signals from memory alone. The helper and the
        // first output filter node are both outside the second range.
        const bool memOrInput = (inNode != mLayout.mLastNode && sigInfo.mType == kCoupledType) ||
                                (inNode > mLayout.mOutputHelperNode &&
                                 inNode < mLayout.mFirstOutFilterNode && IsSharedTalk(inSignal));
        mTDM2.TxMemToSlot(inNode, assigned.mLocation, slot, direction, memOrInput);
    }

    // The node whose I/O port carries the signal sends an input both ways, and takes an output
    // from the side it comes from.
    const int32_t ioNode = sigInfo.mIONode;
    if (sigInfo.mType == kInputType || sigInfo.mType == kHose9InputType)
    {
        mTDM2.TxMemToSlot(ioNode, sigInfo.mIOSlot, sigInfo.mReverseSlot, -1, false);
        mTDM2.TxMemToSlot(ioNode, sigInfo.mIOSlot, sigInfo.mForwardSlot, 1, false);
    }
    else if (sigInfo.mType == eME_Sig_FirstOutput || sigInfo.mType == kHose9OutputType)
    {
        // A connection from below the I/O node arrives on the forward slot, one from above on the
        // reverse slot, matching what Direction gives a talker.
        if (inNode < ioNode)
            mTDM2.RxSlotToMem(ioNode, sigInfo.mIOSlot, sigInfo.mForwardSlot, 1);
        else
            mTDM2.RxSlotToMem(ioNode, sigInfo.mIOSlot, sigInfo.mReverseSlot, -1);
    }

    if (inROTIndex >= 0)
    {
        if (inReceive)
            mTDM2.MapReads(inNode, inROTIndex, assigned.mLocation);
        else
            mTDM2.MapWrites(inNode, inROTIndex, assigned.mLocation);
        // Stored last, since the value read at the top of the method decides whether the port
        // already had a location.
        rotVector[static_cast<size_t>(inROTIndex)] = assigned.mLocation;
    }
}

void CME_SignalManager::SetNodeROTPorts(int32_t inNode, const int32_t* inReceiveList,
                                        const int32_t* inTransmitList)
{
    for (bool receive : {true, false})
    {
        const int32_t* list = receive ? inReceiveList : inTransmitList;
        CME_SigNodeInfo& nodeInfo = GetNodeInfo(inNode);
        // Each step skips the count and its signals. The list 2, 512, 513, 1, 600, -1 gives ports
        // 0, 1 and 2 on a node without earlier ports. A null list adds no ports, and a count of 0
        // just moves on to the next group.
        for (; list && *list >= 0; list += *list + 1)
            for (int32_t i = 1; i <= *list; ++i)
            {
                std::vector<int32_t>& rotVector = receive ? nodeInfo.mRxROTs : nodeInfo.mTxROTs;
                // The port must exist before ConnectSignal checks its index, and the -1 marks it
                // as having no location yet.
                rotVector.push_back(-1);
                ConnectSignal(inNode, list[i], receive, static_cast<int32_t>(rotVector.size()) - 1);
            }
    }
}

bool CME_SignalManager::RegisterNodeSignal(int32_t inNode, int32_t inSignal, int32_t inIOSlot,
                                           SlotPair inSlots, int32_t inInputType,
                                           int32_t inOutputType)
{
    const int32_t type = GetSignalType(inSignal);
    const bool input = type == inInputType;
    const bool output = type == inOutputType;
    LST_ASSERT(input || output);
    CME_SigInfo& info = NewRecord(inSignal, inSlots);
    info.mIONode = inNode;
    info.mIOSlot = inIOSlot;
    // The I/O slot becomes the signal's location at its own node: in the receive map for an input,
    // in the transmit map for an output. It is not counted as a use.
    AssignRAM(inNode, inSignal, input, inIOSlot, false);
    return input;
}

void CME_SignalManager::RegisterIOSignal(int32_t inNode, int32_t inSignal, int32_t inIOSlot,
                                         SlotPair inSlots)
{
    RegisterNodeSignal(inNode, inSignal, inIOSlot, inSlots, kInputType, eME_Sig_FirstOutput);
}

void CME_SignalManager::RegisterHose9Signal(int32_t inNode, int32_t inSignal, int32_t inIOSlot,
                                            SlotPair inSlots)
{
    const bool input =
        RegisterNodeSignal(inNode, inSignal, inIOSlot, inSlots, kHose9InputType, kHose9OutputType);
    // Node 0 is the bottom of the row: it has no lower node to send to in reverse or to hear from
    // forward, so it gets its record but no requests.
    if (inNode == 0)
        return;
    if (input)
        mTDM2.TxMemToSlot(inNode, inIOSlot, inSlots.second, -1, false);
    else
        mTDM2.RxSlotToMem(inNode, inIOSlot, inSlots.first, 1);
}

// Each node's inputs and outputs share slot pairs, the larger side leading; a node with inputs
// only shares forward slots with the outputs of nodes that have outputs only.
void CME_SignalManager::BuildNodeIO()
{
    std::vector<int32_t> outputOnlyForward;
    size_t shared = 0;
    for (const auto& [node, io] : mLayout.mNodeIO)
    {
        if (io.mOutputs.empty() && !io.mInputs.empty())
        {
            for (const auto& [signal, ioSlot] : io.mInputs)
            {
                // Output-only nodes must come earlier in the layout and supply at least as many
                // forward slots as the input-only nodes use, because each slot is lent out once.
                LST_ASSERT(shared < outputOnlyForward.size());
                RegisterIOSignal(node, signal, ioSlot,
                                 AllocateBusSlotsWithForward(signal, outputOnlyForward[shared++]));
            }
            continue;
        }
        // The larger side allocates so that there is a pair for every signal of the other. With 8
        // outputs and 4 inputs, 8 pairs are taken and the inputs reuse the first 4; on a tie the
        // outputs allocate.
        const bool outputsLead = io.mOutputs.size() >= io.mInputs.size();
        const auto& lead = outputsLead ? io.mOutputs : io.mInputs;
        const auto& other = outputsLead ? io.mInputs : io.mOutputs;
        std::vector<SlotPair> pairs;
        for (const auto& [signal, ioSlot] : lead)
        {
            pairs.push_back(AllocateBusSlots(signal));
            RegisterIOSignal(node, signal, ioSlot, pairs.back());
        }
        size_t k = 0;
        for (const auto& [signal, ioSlot] : other)
            RegisterIOSignal(node, signal, ioSlot, pairs[k++]);
        if (io.mInputs.empty())
            for (const SlotPair& pair : pairs)
                outputOnlyForward.push_back(pair.first);
    }
}

void CME_SignalManager::BuildHose9()
{
    for (const auto& [node, nodeInfo] : mLayout.mNodeIO)
    {
        // The output iterator below advances without an end check, so the counts must be equal.
        LST_ASSERT(nodeInfo.mHose9Inputs.size() == nodeInfo.mHose9Outputs.size());
        auto output = nodeInfo.mHose9Outputs.begin();
        for (const auto& [signal, ioSlot] : nodeInfo.mHose9Inputs)
        {
            // Only the input allocates; the output is recorded on the same pair.
            const SlotPair slots = AllocateBusSlots(signal);
            RegisterHose9Signal(node, signal, ioSlot, slots);
            RegisterHose9Signal(node, output->first, output->second, slots);
            ++output;
        }
    }
}

void CME_SignalManager::BuildSnoops()
{
    for (const auto& [node, io] : mLayout.mNodeIO)
        for (const auto& [signal, snoopSlot] : io.mSnoopedInputs)
        {
            // The snoop slot goes into the transmit map, so GetLocation finds it with inReceive
            // false, and the receive map stays free for the signal's normal location at this node.
            AssignRAM(node, signal, false, snoopSlot, false);
            mTDM2.RxSlotToMem(node, snoopSlot, Find(signal).mForwardSlot, 1);
        }
}

void CME_SignalManager::BuildSignalTable()
{
    const bool mirror = CME_ConfigInfo::IsOrvendMirrorActive();
    const std::vector<int32_t>& table = mLayout.mSignals;
    for (size_t at = 0; at < table.size() && table[at] >= 0;
         at += static_cast<size_t>(table[at]) + 1)
        for (int32_t k = 1; k <= table[at]; ++k)
        {
            const int32_t signal = table[at + static_cast<size_t>(k)];
            const int32_t type = GetSignalType(signal);
            // Signal 7170 maps to input 514, or to 562 when the mirror is active; signal 7681 maps
            // to 537 or 585. The input must already have its record, and the alias takes no slot
            // from the free sets.
            if (type == kInputAliases || type == kInputAliases2)
            {
                // An alias rides on the forward slot of a stage input.
                const int32_t input = type == kInputAliases
                                          ? (mirror ? 560 : 512) + signal - kInputAliases
                                          : (mirror ? 584 : 536) + signal - kInputAliases2;
                const auto i = mSigInfo.find(input);
                LST_ASSERT(i != mSigInfo.end());
                NewRecord(signal, {i->second.mForwardSlot, -1});
            }
            else
                NewRecord(signal, AllocateBusSlots(signal));
        }
}

// Queues a pass-on for each slot absent from the free set, at nodes 1 to the last, in the
// direction of travel. Slot 0 was never put in the sets, so it is passed on too. A slot allocated
// after this step would not be.
void CME_SignalManager::BuildPassThrough()
{
    for (int32_t slot = 0; slot < kNumSlots; ++slot)
        if (mForwardFree.count(slot) == 0)
            for (int32_t node = 1; node <= mLayout.mLastNode; ++node)
                mTDM2.TxInputToSlot(node, slot, 1);
    for (int32_t slot = 0; slot < kNumSlots; ++slot)
        if (mReverseFree.count(slot) == 0)
            for (int32_t node = mLayout.mLastNode; node >= 1; --node)
                mTDM2.TxInputToSlot(node, slot, -1);
}

// A node takes its outputs from the reverse slot: an output that comes forward is bounced by the
// node above onto its reverse slot, through the bouncer's forward slot.
void CME_SignalManager::BuildBouncing()
{
    const CME_ConfigInfo& configInfo = mLayout;
    for (const auto& [node, io] : mLayout.mNodeIO)
    {
        const int32_t bounceNode = node + 1;
        // The last node has no node above it to bounce from. Such a node is skipped whole,
        // including the requests for its inputs further down.
        if (!Cmn_VERIFY(bounceNode <= configInfo.mLastNode))
        {
            Cmn_Trace("BounceNode failure for Bouncenode: %d configInfo.mLastNode: %d", bounceNode,
                      configInfo.mLastNode);
            continue;
        }
        int32_t localOutputIndex = 0;
        for (const auto& [output, ioSlot] : io.mOutputs)
        {
            LST_ASSERT(localOutputIndex < eME_Sig_NumOutBouncers);
            // The node's first output uses signal 4608, the next 4609, up to 32 per node. Each
            // node starts again at 4608, so the same bouncers serve all of them.
            const int32_t bouncer = eME_Sig_FirstBouncer + localOutputIndex++;
            const int32_t bouncerSlot = Find(bouncer).mForwardSlot;
            CME_SigInfo& outputInfo = Find(output);
            // Nothing reaches node 0 from below, so it has no forward copy to pass up. The request
            // side at the node above is still set up.
            if (node != 0)
            {
                const int32_t location = AssignRAM(node, output, true, -1, true).mLocation;
                // The bouncer is sent from the very location the output was received in, so the
                // audio goes up one node without another copy. That place must have no other
                // transmitter, as the check below confirms.
                AssignRAM(node, bouncer, false, location, true);
                const CME_RAMInfo& prevRAMInfo = GetNodeInfo(node).mRAMInfo[location];
                LST_ASSERT(prevRAMInfo.mTxCount == 1);
                mTDM2.RxSlotToMem(node, location, outputInfo.mForwardSlot, 1);
                mTDM2.TxMemToSlot(node, location, bouncerSlot, 1, false);
                GetNodeInfo(node).mBounceMap[output] = location;
            }
            const int32_t bounced = AssignRAM(bounceNode, bouncer, true, -1, true).mLocation;
            const CME_RAMInfo& bounceRAMInfo = GetNodeInfo(bounceNode).mRAMInfo[bounced];
            LST_ASSERT(bounceRAMInfo.mRxCount == 1);
            mTDM2.RxSlotToMem(bounceNode, bounced, bouncerSlot, 1);
            // Memory-or-input, because talkers above the I/O node send the same output down this
            // reverse slot and must still get through the bounce node.
            mTDM2.TxMemToSlot(bounceNode, bounced, outputInfo.mReverseSlot, -1, true);
            mTDM2.RxSlotToMem(node, ioSlot, outputInfo.mReverseSlot, -1);
            outputInfo.mBounceSlot = bouncerSlot;
            GetNodeInfo(bounceNode).mBounceAboveMap[output] = bounced;
        }
        for (const auto& [input, ioSlot] : io.mInputs)
        {
            const CME_SigInfo& inputInfo = Find(input);
            // Queued after BuildPassThrough, which has also asked this node to pass on both slots.
            mTDM2.TxMemToSlot(inputInfo.mIONode, inputInfo.mIOSlot, inputInfo.mReverseSlot, -1,
                              false);
            mTDM2.TxMemToSlot(inputInfo.mIONode, inputInfo.mIOSlot, inputInfo.mForwardSlot, 1,
                              false);
        }
    }
}

// The output helper sends the returns it gets forward back in reverse.
void CME_SignalManager::BuildTurnRound()
{
    const int32_t helper = mLayout.mOutputHelperNode;
    // Both ends are included, so 31 signals are turned round. Each must already have a record with
    // both slots.
    for (int32_t signal = kTurnRoundFirst; signal <= kTurnRoundLast; ++signal)
    {
        const CME_SigInfo& info = Find(signal);
        // The location is entered in no map or RAM record, so GetLocation and GetInputSignal don't
        // know about it; taking it off the free list is what keeps others from using it.
        const int32_t location = PopFreeRAM(helper);
        mTDM2.RxSlotToMem(helper, location, info.mForwardSlot, 1);
        mTDM2.TxMemToSlot(helper, location, info.mReverseSlot, -1, false);
    }
}

int32_t CME_SignalManager::GetLocation(int32_t inNode, int32_t inSignal, bool inReceive) const
{
    // Looks the node up with find, because GetNodeInfo would create a record for an unknown node.
    const auto node = mNodes.find(inNode);
    if (node == mNodes.end())
        return -1;
    const std::map<int32_t, int32_t>& map = inReceive ? node->second.mRxMap : node->second.mTxMap;
    const auto i = map.find(inSignal);
    return i == map.end() ? -1 : i->second;
}

int32_t CME_SignalManager::GetInputSignal(int32_t inNode, int32_t inLocation) const
{
    if (inLocation == -1)
        return -1;
    static const CME_SigNodeInfo sNoNode;
    const auto node = mNodes.find(inNode);
    const CME_SigNodeInfo& nodeInfo = node == mNodes.end() ? sNoNode : node->second;
    const auto ri = nodeInfo.mRAMInfo.find(inLocation);
    LST_ASSERT(ri != nodeInfo.mRAMInfo.end());
    const CME_RAMInfo& ramInfo = ri->second;
    // Needs a counted receiver. An input recorded at its I/O slot has its signal set but a count
    // of 0, and fails here until a port at that node receives it.
    LST_ASSERT(ramInfo.mRxCount > 0);
    LST_ASSERT(ramInfo.mInputSignal >= 0);
    return ramInfo.mInputSignal;
}

int32_t CME_SignalManager::GetReceivePortSignal(int32_t inNode, int32_t inROTIndex) const
{
    static const CME_SigNodeInfo sNoPorts;
    const auto node = mNodes.find(inNode);
    const std::vector<int32_t>& rotVector =
        node == mNodes.end() ? sNoPorts.mRxROTs : node->second.mRxROTs;
    // A negative index turns into a very large unsigned number, so the single comparison below
    // rejects it as well.
    const size_t rotIndex = static_cast<size_t>(inROTIndex);
    LST_ASSERT(rotIndex < rotVector.size());
    return GetInputSignal(inNode, rotVector[rotIndex]);
}
