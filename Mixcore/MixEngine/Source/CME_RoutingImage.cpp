/*
 * Builds the routing part of one node's DSP image: which TDM slot each destination and source
 * uses, where bounced signals lie, and which TDM RAM locations are in use or free.
 * WriteRoutingImage drives it, taking slots, locations and node data from the signal manager and
 * extra entries from earlier SetEntry calls. Tables are filled in the local image copy and then
 * sent as one block. Two steps depend on earlier ones: the bounce table reads back the destination
 * table, and the RAM pool gets what the locations step leaves in the node's free list.
 */
#include "Mixcore/MixEngine/Source/CME_RoutingImage.h"

#include "Mixcore/MixEngine/HostPortProtocol/LST_Assert.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/MixEngine/Source/CME_SignalManager.h"

#include <iterator>
#include <vector>

namespace
{
constexpr uint32_t kEntryBits = 12;
constexpr uint32_t kWordBits = 24;
// Marks the forward direction in a 12-bit entry. The slot or location shares the entry, so it has
// to stay below 0x200: forward slot 5 becomes 0x205, reverse slot 5 stays 5.
constexpr int32_t kForwardBit = 0x200;
constexpr int32_t kElsewhereBit = 0x400;
constexpr int32_t kUnusedDestination = 0x800;
constexpr int32_t kNoEntry = 0xFFF; // -1 in 12 bits
// The index at which the group of signal 2560 starts in kDestinationGroups; from here on the
// bounce table marks entries without a bounce as unused.
constexpr int32_t kFirstReverseDestination = 394;
constexpr int32_t kNumPoolEntries = 255;
// A location entry: a valid flag in bits 0-1 and the location in bits 2-13, 10 bits into the word.
constexpr uint32_t kLocationEntryShift = 10;
constexpr uint32_t kLocationEntryBits = 14;
constexpr int32_t kLocationValid = 3;
constexpr int32_t kOwnInputsEntries = 161;
constexpr int32_t kTransmitsEntry = 372;
constexpr int32_t kCoupledEntry = 423;
constexpr int32_t kCoupledEntry2 = 429;
constexpr int32_t kSignal8192Entry = 161;

CME_RoutingImageWriter* sRoutingWriter = nullptr;

// A group of consecutive signals at consecutive table indices, on one direction's slot.
struct CME_FixedGroup
{
    int32_t mFirstSignal;
    int32_t mCount; // 0: as many as the actual graphic EQs
    int32_t mIndex;
    bool mForward;
};
// The first group puts signals 2048 to 2202 at indices 160 to 314, and 224 to 254 follow at 315 to
// 345. The graphic EQs start at 370, so 24 of them fit before the reverse group at 394.
constexpr CME_FixedGroup kDestinationGroups[] = {{2048, 155, 160, true}, {2560, 155, 394, false},
                                                 {2691, 0, 370, false},  {224, 31, 315, true},
                                                 {160, 8, 346, true},    {192, 8, 354, true}};
constexpr CME_FixedGroup kSourceGroups[] = {{8192, 1, 161, true},
                                            {2560, 155, 162, false},
                                            {224, 31, 317, false},
                                            {160, 8, 348, true},
                                            {192, 8, 356, true}};

// A table of 12-bit entries behind a leading -1, filled in the local copy and sent as a block.
class CME_EntryTable
{
public:
    CME_EntryTable(uint32_t inBase, uint32_t inOffset, int32_t inEntries)
        : mAddress(inBase + inOffset), mEntries(inEntries)
    {
    }
    // Every entry, the leading one too, becomes -1.
    void Preset()
    {
        for (int32_t i = -1; i < mEntries; ++i)
            Set(i, kNoEntry);
    }
    void Set(int32_t inIndex, int32_t inValue)
    {
        CME_ImageTypes::WriteImageField(Address(inIndex), kEntryBits, true,
                                        static_cast<uint32_t>(inValue) & kNoEntry);
    }
    int32_t Get(int32_t inIndex) const
    {
        return static_cast<int32_t>(
            CME_ImageTypes::ReadImageField(Address(inIndex), kEntryBits, true, false));
    }
    void Send() const
    {
        CME_ImageTypes::WriteImageBlock(mAddress, kEntryBits * static_cast<uint32_t>(mEntries + 1));
    }

private:
    uint32_t Address(int32_t inIndex) const
    {
        // The extra 12 bits skip the leading entry. For index -1 the unsigned product wraps and
        // cancels them, which gives mAddress itself; index 0 gives mAddress + 12.
        return mAddress + kEntryBits + kEntryBits * static_cast<uint32_t>(inIndex);
    }

    uint32_t mAddress;
    int32_t mEntries;
};

int32_t SlotEntry(int32_t inSlot, bool inForward)
{
    return inForward ? inSlot | kForwardBit : inSlot;
}

void WriteRoutingWord(uint32_t inAddress, int32_t inValue)
{
    CME_ImageTypes::WriteImageField(inAddress, kWordBits, false, static_cast<uint32_t>(inValue));
}

// The fixed groups of a table; a group beyond the table or a signal without its slot fails.
void WriteFixedGroups(const CME_SignalManager& inManager, const CME_FixedGroup* inGroups,
                      size_t inCount, int32_t inEntries, const char* inIndexCheck,
                      CME_EntryTable& ioTable)
{
    for (size_t g = 0; g < inCount; ++g)
    {
        const CME_FixedGroup& group = inGroups[g];
        const int32_t count =
            group.mCount > 0 ? group.mCount : CME_ConfigInfo::sActualConfiguration.mNumGEQs;
        for (int32_t k = 0; k < count; ++k)
        {
            const int32_t index = group.mIndex + k;
            LST_ASSERT_TEXT(index < inEntries, inIndexCheck);
            const CME_SigInfo& info = inManager.GetSigInfo(group.mFirstSignal + k);
            const int32_t ourSlot = group.mForward ? info.mForwardSlot : info.mReverseSlot;
            LST_ASSERT(ourSlot >= 0);
            ioTable.Set(index, SlotEntry(ourSlot, group.mForward));
        }
    }
}

void WriteDestinations(const CME_SignalManager& inManager, int32_t inNode, uint32_t inBase)
{
    CME_EntryTable table(inBase, CME_RoutingImageWriter::kDestinations, eMI_NumTDMDestinations);
    table.Preset();
    for (const auto& [ioNode, io] : inManager.GetLayout().mNodeIO)
        for (const auto& entry : io.mOutputs)
        {
            const int32_t tdmDestIndex = entry.first - eME_Sig_FirstOutput;
            LST_ASSERT_TEXT(tdmDestIndex >= 0 && tdmDestIndex < eMI_NumTDMDestinations,
                            "tdmDestIndex < eMI_NumTDMDestinations");
            const CME_SigInfo& info = inManager.GetSigInfo(entry.first);
            // A destination on a higher node is reached on the forward slot, one on a lower node
            // on the reverse slot. One on this node uses its bounce slot, which carries the
            // forward flag too. With inNode 2, I/O node 4 and forward slot 7 the entry is 0x207.
            const bool above = info.mIONode > inNode;
            const int32_t slot = info.mIONode == inNode ? info.mBounceSlot
                                 : above                ? info.mForwardSlot
                                                        : info.mReverseSlot;
            LST_ASSERT(slot >= 0);
            table.Set(tdmDestIndex, SlotEntry(slot, above || info.mIONode == inNode));
        }
    WriteFixedGroups(inManager, kDestinationGroups, std::size(kDestinationGroups),
                     eMI_NumTDMDestinations, "tdmDestIndex < eMI_NumTDMDestinations", table);
    table.Send();
}

void WriteSources(const CME_SignalManager& inManager, int32_t inNode, uint32_t inBase)
{
    CME_EntryTable table(inBase, CME_RoutingImageWriter::kSources, eMI_NumTDMSources);
    table.Preset();
    for (const auto& [ioNode, io] : inManager.GetLayout().mNodeIO)
        for (const auto& entry : io.mInputs)
        {
            const CME_SigInfo& info = inManager.GetSigInfo(entry.first);
            if (info.mIONode == inNode)
                continue;
            const int32_t tdmSourceIndex = entry.first - 511;
            LST_ASSERT_TEXT(tdmSourceIndex >= 0 && tdmSourceIndex < eMI_NumTDMSources,
                            "tdmSourceIndex < eMI_NumTDMSources");
            // The mirror image of WriteDestinations: a signal from a lower node arrives on the
            // forward slot. Signal 512 from node 0, read at node 2 on forward slot 3, gives entry
            // 1 the value 0x203.
            const bool below = info.mIONode < inNode;
            const int32_t ourSlot = below ? info.mForwardSlot : info.mReverseSlot;
            LST_ASSERT(ourSlot >= 0);
            table.Set(tdmSourceIndex, SlotEntry(ourSlot, below));
        }
    WriteFixedGroups(inManager, kSourceGroups, std::size(kSourceGroups), eMI_NumTDMSources,
                     "tdmSourceIndex < eMI_NumTDMSources", table);
    table.Send();
}

// Where the node finds each output that is bounced: at its own location, or at the one where it
// bounces the output of the node below; the rest is unused here, or passes.
void WriteBounceDestinations(CME_SignalManager& ioManager, int32_t inNode, uint32_t inBase)
{
    // WriteDestinations must have run for the same image base, as its entries are read back here
    // from the local copy.
    const CME_EntryTable first(inBase, CME_RoutingImageWriter::kDestinations,
                               eMI_NumTDMDestinations);
    CME_EntryTable table(inBase, CME_RoutingImageWriter::kBounceDestinations,
                         eMI_NumTDMDestinations);
    table.Preset();
    const CME_SigNodeInfo& nodeInfo = ioManager.GetNodeInfo(inNode);
    const int32_t lastNode = ioManager.GetLayout().mLastNode;
    for (int32_t i = 0; i < eMI_NumTDMDestinations; ++i)
    {
        // An entry still at 0xFFF has bit 0x200 set as well, so an unassigned destination counts
        // as forward.
        const bool forward = (first.Get(i) & kForwardBit) != 0;
        // True for forward entries at node 0 and reverse ones at the last node, where no neighbour
        // exists on the side such a signal would come from.
        const bool end = (inNode == 0 && forward) || (inNode == lastNode && !forward);
        const int32_t signal = eME_Sig_FirstOutput + i;
        const auto own = nodeInfo.mBounceMap.find(signal);
        const auto above = nodeInfo.mBounceAboveMap.find(signal);
        int32_t value = end ? 0 : kUnusedDestination;
        // The node's own bounce takes precedence over one in mBounceAboveMap. With location 20, an
        // own bounce gives 0x214; the other map gives 0x214 at an end and 0x414 elsewhere.
        if (own != nodeInfo.mBounceMap.end())
        {
            LST_ASSERT(end == false);
            value = own->second | kForwardBit;
        }
        else if (above != nodeInfo.mBounceAboveMap.end())
            value = above->second | (end ? kForwardBit : kElsewhereBit);
        else if (i >= kFirstReverseDestination)
            value = kUnusedDestination;
        table.Set(i, value);
    }
    table.Send();
}

void WriteDSPEntries(const std::map<int32_t, int32_t>& inEntries, uint32_t inBase)
{
    CME_EntryTable table(inBase, CME_RoutingImageWriter::kDSPEntries, eMI_NumRoutingEntries);
    table.Preset();
    for (const auto& [index, value] : inEntries)
        table.Set(index, value);
    table.Send();
}

// The locations of the signals that the DSP handles: its own, the stage inputs at the node, the
// transmitted effect signals and the received coupled pairs.
void WriteLocations(CME_SignalManager& ioManager, int32_t inNode, uint32_t inBase)
{
    const uint32_t first = inBase + CME_RoutingImageWriter::kLocations;
    for (int32_t word = 0; word < eMI_NumTDMSources; ++word)
        CME_ImageTypes::WriteImageField(first + kWordBits * static_cast<uint32_t>(word), kWordBits,
                                        true, 0);
    auto set = [first](int32_t inEntry, int32_t inLocation)
    {
        const int32_t entry = inEntry;
        LST_ASSERT(entry < eMI_NumTDMSources);
        // The field fills bits 10 to 23 of the word: location 20 is stored as 20 << 2 | 3 = 83.
        CME_ImageTypes::WriteImageField(
            first + kLocationEntryShift + kWordBits * static_cast<uint32_t>(entry),
            kLocationEntryBits, true, static_cast<uint32_t>(inLocation << 2 | kLocationValid));
    };
    CME_SigNodeInfo& nodeInfo = ioManager.GetNodeInfo(inNode);
    // Entry 0 takes a location out of the free list, so the pool written afterwards cannot hold it
    // too. The list must not be empty here.
    LST_ASSERT(nodeInfo.mFreeRAM.size() != 0);
    set(0, nodeInfo.mFreeRAM.back());
    nodeInfo.mFreeRAM.pop_back();
    for (int32_t k = 1; k <= kOwnInputsEntries; ++k)
    {
        const int32_t signal = 511 + k;
        // A location found for transmitting is preferred to one for receiving; with neither, the
        // entry stays 0. The first pass, k = 1, is signal 512.
        const int32_t transmitted = ioManager.GetLocation(inNode, signal, false);
        const int32_t received = ioManager.GetLocation(inNode, signal, true);
        if (transmitted >= 0 || received >= 0)
            set(k, transmitted >= 0 ? transmitted : received);
    }
    auto sequence = [&](int32_t inEntry, int32_t inFirst, int32_t inLast, bool inReceived)
    {
        // Entries are packed: the number moves on only when a signal has a location. If 3072 has
        // none and 3073 has one, 3073 lands in entry 372.
        int32_t entry = inEntry;
        for (int32_t signal = inFirst; signal <= inLast; ++signal)
            if (const int32_t location = ioManager.GetLocation(inNode, signal, inReceived);
                location >= 0)
                set(entry++, location);
    };
    sequence(kTransmitsEntry, 3072, 3250, false);
    sequence(kCoupledEntry, 1536, 1541, true);
    sequence(kCoupledEntry2, 1546, 1593, true);
    // Entry 161 is also the last one of the input loop (signal 672), so this later write wins when
    // both have a location.
    if (const int32_t location = ioManager.GetLocation(inNode, 8192, true); location >= 0)
        set(kSignal8192Entry, location);
    CME_ImageTypes::WriteImageBlock(first, kWordBits * eMI_NumTDMSources);
}

// The DSP's own pool of TDM RAM, a list linked by index, from the node's free locations.
void WriteRAMPool(CME_SignalManager& ioManager, int32_t inNode, uint32_t inBase)
{
    const uint32_t first = inBase + CME_RoutingImageWriter::kRAMPool;
    auto set = [first](int32_t inEntry, uint32_t inValue)
    {
        CME_ImageTypes::WriteImageField(first + kWordBits * static_cast<uint32_t>(inEntry),
                                        kWordBits, true, inValue);
    };
    // Word 0 is the list head: it links to entry 1 and carries no location.
    constexpr uint32_t kHeadFlag = 1u << 11;
    set(0, 1 | kHeadFlag);
    // Held by reference: locations put in the pool leave the node's free list, so a second write
    // of the same node finds fewer.
    std::vector<int32_t>& freeRAM = ioManager.GetNodeInfo(inNode).mFreeRAM;
    // Each word holds the next index in its low bits and a location from bit 12 up. Three free
    // locations fill words 1 to 3 and leave i at 4.
    int32_t i = 1;
    for (; i < kNumPoolEntries && !freeRAM.empty(); ++i)
    {
        set(i, static_cast<uint32_t>(i + 1) | static_cast<uint32_t>(freeRAM.back()) << 12);
        freeRAM.pop_back();
    }
    if (i < kNumPoolEntries)
        LST_ASSERT(i >= eMI_TDMRAMMinPoolSize);
    // The last word still links to i. Clearing its low 8 bits makes the link 0 and ends the list;
    // links go up to 255, so 8 bits are enough. Words past it are sent too, but nothing links to
    // them.
    const int32_t last = i - 1;
    const uint32_t lastValue = CME_ImageTypes::ReadImageField(
        first + kWordBits * static_cast<uint32_t>(last), kWordBits, true, false);
    set(last, lastValue & ~0xFFu);
    CME_ImageTypes::WriteImageBlock(first, kWordBits * kNumPoolEntries);
    // Written after the block, so the pool has been sent before this word becomes 1. The count
    // leaves out the head.
    WriteRoutingWord(inBase + CME_RoutingImageWriter::kRAMPoolReady, 1);
    WriteRoutingWord(inBase + CME_RoutingImageWriter::kRAMPoolCount, last);
}
} // namespace

CME_RoutingImageWriter& CME_RoutingImageWriter::GetInstance()
{
    if (!sRoutingWriter)
        sRoutingWriter = new CME_RoutingImageWriter;
    return *sRoutingWriter;
}

void CME_RoutingImageWriter::DeleteInstance()
{
    delete sRoutingWriter;
    sRoutingWriter = nullptr;
}

void CME_RoutingImageWriter::SetEntry(int32_t inNode, int32_t inIndex, int32_t inValue)
{
    LST_ASSERT(inIndex >= 0 && inIndex < eMI_NumRoutingEntries);
    // Only stored here; the value goes into the image with the next WriteRoutingImage of the node.
    // Setting an index twice keeps the later value.
    mEntries[inNode][inIndex] = inValue;
}

void CME_RoutingImageWriter::WriteRoutingImage(int32_t inNode, const int32_t* inTransmitList,
                                               uint32_t inImageBase)
{
    CME_SignalManager& manager = CME_SignalManager::GetInstance();
    // Four consecutive signals per node: node 2 has 4104 to 4107. A signal without a location is
    // written as 0.
    for (int32_t i = 0; i < 4; ++i)
    {
        const int32_t location = manager.GetLocation(inNode, 4096 + 4 * inNode + i, false);
        WriteRoutingWord(inImageBase + kOwnTransmits + kWordBits * static_cast<uint32_t>(i),
                         location >= 0 ? location : 0);
    }
    int32_t portIndex = 0;
    // The list is a row of groups, each a count followed by that many signals, ended by a negative
    // count; null means no ports. {2, 4096, 4097, 1, 3072, -1} fills ports 0, 1 and 2, as
    // portIndex runs on across groups.
    for (const int32_t* list = inTransmitList; list && *list >= 0; list += *list + 1)
        for (int32_t k = 1; k <= *list; ++k, ++portIndex)
        {
            LST_ASSERT(portIndex < eMI_MaxROTPorts);
            const int32_t location = manager.GetLocation(inNode, list[k], false);
            WriteRoutingWord(inImageBase + kROTPorts + kWordBits * static_cast<uint32_t>(portIndex),
                             location >= 0 ? location : 0);
        }
    WriteDestinations(manager, inNode, inImageBase);
    WriteSources(manager, inNode, inImageBase);
    WriteBounceDestinations(manager, inNode, inImageBase);
    WriteDSPEntries(mEntries[inNode], inImageBase);
    WriteLocations(manager, inNode, inImageBase);
    WriteRAMPool(manager, inNode, inImageBase);
    // Stays last, after the tables and the pool have been sent.
    WriteRoutingWord(inImageBase + kRoutingDone, 0);
}
