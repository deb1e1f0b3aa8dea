// The layout of CME_ConfigInfo: DSP nodes, the stage and option-card I/O of the nodes, and the
// signal table.
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"

#include <algorithm>
#include <array>

namespace
{
// Lead card types as QelGetCardType reports them. AssignLeadCardIO lays out I/O for these two and
// no others.
constexpr int32_t kTiverkLead = 28;
constexpr int32_t kMixEngineLead = 30;
constexpr int32_t kInputSignals = 512;
constexpr int32_t kOutputSignals = 1024;
constexpr int32_t kStageChannels = 48;
constexpr int32_t kGroupsPerNode = 4;
constexpr int32_t kChannelsPerGroup = 8;
constexpr int32_t kMaxNodeIO = 32;
constexpr int32_t kStage2MinDSPs = 12;
constexpr int32_t kOrvend2MinDSPs = 15;
constexpr int32_t kSecondLinkNode = 13;
constexpr int32_t kHose9Inputs = 96;
constexpr int32_t kHose9Outputs = 128;
// The bases of the I/O blocks within the input and output signals.
constexpr int32_t kSnakeABase = 0;
constexpr int32_t kSnakeBBase = 48;
constexpr int32_t kFOHABase = 96;
// The blocks follow one another without overlap: 48 channels from 0, 48 from 48, 32 from 96, then
// 16 for each option card. With no option card, a single block of 32 from 128 covers both card
// ranges.
constexpr int32_t kFirstCardBase = 128;
constexpr int32_t kSecondCardBase = 144;

// The slots of a node's inputs and outputs, group by group.
constexpr std::array<int32_t, kGroupsPerNode> kInputGroupSlots = {0, 16, 36, 52};
// Each output group starts 8 slots above the input group of the same number, so the two never
// share a slot. Together they leave slots 32 to 35 and those from 68 up free, which is where
// AssignHose9 puts its pairs.
constexpr std::array<int32_t, kGroupsPerNode> kOutputGroupSlots = {8, 24, 44, 60};

// Rounds up to whole DSPs of eight: 48 channels take 6, 49 take 7, and 0 takes none.
int32_t DSPsFor(int32_t inCount)
{
    return (inCount + kChannelsPerGroup - 1) / kChannelsPerGroup;
}

// Picks the group by index / 8 and adds the place within it. Input 18 is in group 2 at place 2, so
// slot 36 + 2 = 38; output 18 gets 44 + 2 = 46.
int32_t Slot(const std::array<int32_t, kGroupsPerNode>& inGroups, int32_t inIndex)
{
    const int32_t index = inIndex;
    // A negative index quietly gives -1, while one above 31 also fails the check. Both must stop
    // here, since the group array has only four entries.
    if (index < 0 || !Cmn_VERIFY(index < 32))
        return -1;
    return inGroups[static_cast<size_t>(index / kChannelsPerGroup)] + index % kChannelsPerGroup;
}

// A preference that can't be read counts as off, so callers must phrase their defaults for the
// unset case.
bool Preference(const char* inName)
{
    int32_t value = 0;
    return Cmn_Preferences::Registry.Read(inName, value) && value != 0;
}

// The signal table: groups of a count and its signals, ended by -1.
class CME_SignalTable
{
public:
    // One group of inCount consecutive signals.
    CME_SignalTable& Run(int32_t inFirst, int32_t inCount)
    {
        mTable.push_back(inCount);
        for (int32_t i = 0; i < inCount; ++i)
            mTable.push_back(inFirst + i);
        return *this;
    }
    // inCount groups of inSize consecutive signals each.
    CME_SignalTable& Groups(int32_t inFirst, int32_t inCount, int32_t inSize)
    {
        // Every group gets its own count: Groups(1536, 5, 2) appends 2, 1536, 1537, then 2, 1538,
        // 1539, and so on up to 1545.
        for (int32_t i = 0; i < inCount; ++i)
            Run(inFirst + inSize * i, inSize);
        return *this;
    }
    // Moves the table out, so the builder is used up afterwards. The end mark -1 can't be mistaken
    // for a group's count, as counts are not negative.
    std::vector<int32_t> End()
    {
        mTable.push_back(-1);
        return std::move(mTable);
    }

private:
    std::vector<int32_t> mTable;
};

// Groups are stored flat in the order of the calls: Run(32, 5) becomes 5, 32, 33, 34, 35, 36. A
// reader has to step from count to count, because signal numbers and counts look alike; Run(0, 1)
// and Run(1, 1) give 1, 0, 1, 1.
std::vector<int32_t> MakeSignalTable()
{
    return CME_SignalTable()
        .Run(2048, 155)
        .Run(2560, 155)
        .Run(0, 1)
        .Run(1, 1)
        .Run(4096, 84)
        .Run(32, 5)
        .Run(64, 2)
        .Run(48, 1)
        .Run(80, 1)
        .Groups(1536, 5, 2)
        .Groups(1546, 24, 2)
        .Run(3072, 179)
        .Run(4608, 32)
        .Run(160, 8)
        .Run(192, 8)
        .Run(224, 31)
        .Run(5120, 179)
        .Run(5632, 179)
        .Run(8192, 1)
        .Run(7680, 4)
        .Run(256, 6)
        .Groups(6144, 3, 2)
        .Groups(6150, 24, 2)
        .Groups(7168, 8, 1)
        .Groups(7176, 16, 1)
        .Run(6656, 48)
        .End();
}

CME_ConfigInfo* sConfigInfo = nullptr;
} // namespace

// The desired configuration has to be filled in before a layout is constructed. Every construction
// overwrites the actual one, including a layout made beside the shared instance.
CME_ConfigDescriptor CME_ConfigInfo::sDesiredConfiguration{};
CME_ConfigDescriptor CME_ConfigInfo::sActualConfiguration{};

CME_ConfigInfo& CME_ConfigInfo::GetInstance()
{
    // Kept for the run: the engine's parts hold on to the layout until the program ends.
    if (!sConfigInfo)
        sConfigInfo = new CME_ConfigInfo;
    return *sConfigInfo;
}

int32_t CME_ConfigInfo::GetInputSlot(int32_t inIndex)
{
    return Slot(kInputGroupSlots, inIndex);
}

int32_t CME_ConfigInfo::GetOutputSlot(int32_t inIndex)
{
    return Slot(kOutputGroupSlots, inIndex);
}

// Turns the desired counts into whole DSPs, then hands out consecutive nodes. For 48 channels, 16
// returns, 8 GEQs, stage 2 and the second option card: 6 + 2 + 1 + 2 + 2 = 13 DSPs, plus 2 idle to
// reach 15. From first node 0 that gives slave 1, idle 2, channels 4, returns 10, output helper
// 12, output 13 and filter 14.
CME_ConfigInfo::CME_ConfigInfo()
{
    const CME_ConfigDescriptor& desired = sDesiredConfiguration;
    // Channels stop at 96 (12 DSPs) and returns at 16 (2 DSPs); the GEQ count is not capped here.
    const int32_t channelDSPs = DSPsFor(std::min(desired.mNumChannels, 96));
    const int32_t fxReturnDSPs = DSPsFor(std::min(desired.mNumFXReturns, 16));
    const int32_t outFilterDSPs = DSPsFor(desired.mNumGEQs);
    mNumSupervisorDSPs = desired.mEnableStage2 ? 2 : 1;
    // Copied whole first, so that the switches carry over, then the three counts are replaced by
    // what the DSPs really hold: 50 desired channels become 56.
    sActualConfiguration = desired;
    sActualConfiguration.mNumChannels = channelDSPs * kChannelsPerGroup;
    sActualConfiguration.mNumFXReturns = fxReturnDSPs * kChannelsPerGroup;
    sActualConfiguration.mNumGEQs = outFilterDSPs * kChannelsPerGroup;
    mStage2Enabled = sActualConfiguration.mEnableStage2;

    // The master, the output helper and the output, and idle DSPs up to the minimum that stage 2
    // or the second option card needs.
    int32_t dsps = channelDSPs + fxReturnDSPs + outFilterDSPs + mNumSupervisorDSPs + 2;
    // Both minimums are measured against the same count, so the larger shortfall wins and they
    // don't add up. A negative shortfall leaves the number at 0.
    int32_t idleDSPs = 0;
    if (desired.mEnableStage2)
        idleDSPs = std::max(idleDSPs, kStage2MinDSPs - dsps);
    if (desired.mEnableOrvend2)
        idleDSPs = std::max(idleDSPs, kOrvend2MinDSPs - dsps);
    dsps += idleDSPs;

    // The order matters: AssignLeadCardIO asks which peripherals were identified, and it sets
    // mFirstNode, from which the nodes below are counted.
    IdentifyPeripherals();
    AssignLeadCardIO(dsps);

    // Without stage 2 there is a single supervisor DSP, and the slave node is the same as the
    // first node.
    mSlaveNode = mNumSupervisorDSPs == 2 ? mFirstNode + 1 : mFirstNode;
    mFirstIdleNode = mFirstNode + mNumSupervisorDSPs;
    mFirstChannelNode = mFirstIdleNode + idleDSPs;
    mFirstFXReturnNode = mFirstChannelNode + channelDSPs;
    mOutputHelperNode = mFirstFXReturnNode + fxReturnDSPs;
    mFirstOutFilterNode = mOutputHelperNode + 2;
    // With no output filters this is the output DSP's node, one above the output helper.
    mLastNode = mFirstOutFilterNode + outFilterDSPs - 1;

    // Has to follow mLastNode, which decides for each pair whether its node can be used.
    AssignHose9();
    mSignals = MakeSignalTable();
}

// Fills mNodeIO according to the lead card's type and the number of DSPs.
void CME_ConfigInfo::AssignLeadCardIO(int32_t inDSPs)
{
    const int32_t numMixEngineDSPs = inDSPs; // named as the checks say
    QelCard* card = nullptr;
    // Stays -1 when the list can't be read or is empty, which leads to the unsupported branch
    // below; that one assigns no I/O.
    int32_t type = -1;
    if (GetCardList(&card) == eQelNoErr && card)
        QelGetCardType(card, &type);
    const int32_t n = inDSPs;
    if (type == kTiverkLead)
    {
        Cmn_Trace("Found a Tiverk as lead card.\n");
        mFirstNode = 2;
        if (Cmn_VERIFY(IOAllowedUpToNode(eME_SnakeANode + 1, numMixEngineDSPs)))
            AssignStageBox(eME_SnakeANode, kSnakeABase, n);
        Cmn_Trace("FOHA attach will be bogus.\n");
        if (Cmn_VERIFY(IOAllowedUpToNode(eME_FOHANode, numMixEngineDSPs)))
            AssignBothWays(kFOHABase, eME_FOHANode, 0, 4);
        return;
    }
    if (type != kMixEngineLead)
    {
        Cmn_FAILURE(card ? "The lead DSP card is unsupported." : "No card found in the card list!");
        return;
    }
    mFirstNode = 0;
    // Each size test in this branch asks for one more node than the block's own nodes reach. Snake
    // A uses nodes 0 and 1 and needs more than 2 DSPs, node 2 needs more than 3, node 4 more than
    // 5, snake B's nodes 9 and 10 more than 11, and node 13 more than 14.
    if (n > 2)
    {
        if (IsStageHubAPresent())
            AssignStageHub(kSnakeABase, n);
        else
            AssignStageBox(eME_SnakeANode, kSnakeABase, n);
    }
    // The link peripherals and the snake B stage box fill the same signals from kSnakeBBase, so
    // only one of them may be assigned.
    if (IsKVPeripheralAtNode(eME_HalvLinkNode))
    {
        Cmn_Trace("Using KV peripherals on HalvLink as stage B\n");
        AssignHalvLink(n);
    }
    else if (n > 11 && (sActualConfiguration.mEnableStage2 || sActualConfiguration.mEnableOrvend2))
        AssignStageBox(eME_SnakeBNode, kSnakeBBase, n);
    if (n > 3)
        AssignBothWays(kFOHABase, eME_FOHANode, 0, 4);

    // A first option card takes 16 channels in groups 2 and 3 of node 4. Only without any option
    // card does node 3 carry all 32.
    if (IsJessek1Present() || IsLurren1Present())
    {
        if (n > 5)
        {
            Cmn_Trace(IsJessek1Present()
                          ? "Using Jarnet #1 ch 48-64 on first 16 ch of Trackmill patchbay.\n"
                          : "Using Lurren #1 ch 48-64 on first 16 ch of Trackmill patchbay.\n");
            AssignBothWays(kFirstCardBase, eME_YarrikNode + 1, 2, 2);
        }
    }
    else if (IsNoOptionCardPresent() &&
             Cmn_VERIFY(IOAllowedUpToNode(eME_YarrikNode + 1, numMixEngineDSPs)))
        AssignBothWays(kFirstCardBase, eME_YarrikNode, 0, 4);
    if ((IsJessek2Present() || IsLurren2Present()) && n > 14)
    {
        Cmn_Trace(IsJessek2Present()
                      ? "Using Jarnet #2 ch 48-64 on second 16 ch of Trackmill patchbay.\n"
                      : "Using Lurren #2 ch 48-64 on second 16 ch of Trackmill patchbay.\n");
        AssignBothWays(kSecondCardBase, kSecondLinkNode, 2, 2);
    }
}

// Maps inGroups groups of eight signals to slots, starting at group inGroup of inNode. Groups 4 to
// 7 are groups 0 to 3 of the next node. Outputs from base 0 at node 0, group 2: signal 1024 goes
// to slot 44 of node 0, and signal 1040, two groups on, to slot 8 of node 1.
void CME_ConfigInfo::AssignBlock(EDirection inDirection, int32_t inBase, int32_t inNode,
                                 int32_t inGroup, int32_t inGroups)
{
    const bool inputs = inDirection == eDirection_Inputs;
    const int32_t first = (inputs ? kInputSignals : kOutputSignals) + inBase;
    for (int32_t i = 0; i < inGroups; ++i)
    {
        const int32_t slot = inGroup + i;
        // A block reaches over two nodes at most; groups beyond that are left out. Six stage
        // groups therefore fit only when they start at group 2 or lower.
        if (!Cmn_VERIFY(slot < 8))
            continue;
        CME_NodeIO& io = mNodeIO[inNode + slot / kGroupsPerNode];
        std::map<int32_t, int32_t>& map = inputs ? io.mInputs : io.mOutputs;
        for (int32_t j = 0; j < kChannelsPerGroup; ++j)
        {
            const int32_t index = kChannelsPerGroup * (slot % kGroupsPerNode) + j;
            // Assigning a signal again at the same node replaces its slot.
            map[first + kChannelsPerGroup * i + j] =
                inputs ? GetInputSlot(index) : GetOutputSlot(index);
        }
    }
}

void CME_ConfigInfo::AssignBothWays(int32_t inBase, int32_t inNode, int32_t inGroup,
                                    int32_t inGroups)
{
    AssignBlock(eDirection_Inputs, inBase, inNode, inGroup, inGroups);
    AssignBlock(eDirection_Outputs, inBase, inNode, inGroup, inGroups);
}

// The stage inputs of a snake: at the snake node, or at an option card that stands in for the
// stage; snooped on to an option card when one listens.
void CME_ConfigInfo::AssignStageInputs(int32_t inSnakeNode, int32_t inBase, int32_t inGroup,
                                       int32_t inDSPs)
{
    // A substitute node outside the DSPs in use is dropped in favour of the snake's own node.
    int32_t inputNode = GetSubstituteNode(inSnakeNode);
    if (inputNode >= inDSPs)
        inputNode = inSnakeNode;
    if (inputNode != inSnakeNode)
        Cmn_Trace("Substituting stage inputs from %s on node %d.\n", GetCardNameAtNode(inSnakeNode),
                  inputNode);
    AssignBlock(eDirection_Inputs, inBase, inputNode, inGroup, kStageChannels / 8);

    const int32_t snoopNode = GetSnoopNode(inSnakeNode);
    if (snoopNode < 0 || snoopNode >= inDSPs)
        return;
    std::vector<int32_t> snoopNodes{snoopNode};
    if (IsOrvendMirrorActive())
        snoopNodes.push_back(snoopNode + 9);
    for (int32_t node : snoopNodes)
    {
        Cmn_Trace("Snooping stage inputs to %s on node %d.\n", GetCardNameAtNode(inSnakeNode),
                  node);
        // The signals are inputs but the slots are output slots, since the node sends them on.
        // Snooping starts at group 0 whatever inGroup is: for base 0, signal 552 (i = 5) goes to
        // slot 24 of the next node.
        for (int32_t i = 0; i < kStageChannels / 8; ++i)
            for (int32_t j = 0; j < kChannelsPerGroup; ++j)
                mNodeIO[node + i / kGroupsPerNode]
                    .mSnoopedInputs[kInputSignals + inBase + kChannelsPerGroup * i + j] =
                    GetOutputSlot(kChannelsPerGroup * (i % kGroupsPerNode) + j);
    }
}

void CME_ConfigInfo::AssignStageBox(int32_t inSnakeNode, int32_t inBase, int32_t inDSPs)
{
    int32_t inputGroup = 0;
    int32_t outputGroup = 0;
    if (IsKVPeripheralAtNode(inSnakeNode))
        Cmn_Trace("Using KV peripheral in place of stage box at snake %c\n",
                  inSnakeNode == eME_SnakeANode ? 'A' : 'B');
    else
    {
        // The two preferences work in opposite directions: unset, outputs start at group 2 and
        // inputs at group 0; set, outputs move to 0 and inputs to 2. A KV peripheral ignores both
        // and starts at group 0.
        outputGroup = Preference("Shift Snake Outputs") ? 0 : 2;
        inputGroup = Preference("Shift Snake Inputs") ? 2 : 0;
    }
    AssignStageInputs(inSnakeNode, inBase, inputGroup, inDSPs);
    AssignBlock(eDirection_Outputs, inBase, inSnakeNode, outputGroup, kStageChannels / 8);
}

void CME_ConfigInfo::AssignStageHub(int32_t inBase, int32_t inDSPs)
{
    AssignStageInputs(eME_SnakeANode, inBase, 0, inDSPs);
    if (IsKVPeripheralAtNode(eME_SnakeANode))
    {
        Cmn_Trace("Using KV peripheral in place of stage box at snake A\n");
        AssignBlock(eDirection_Outputs, inBase, eME_SnakeANode, 0, kStageChannels / 8);
        return;
    }
    // Outputs 1-32 on the node above the hub, 33-48 beside its inputs.
    AssignBlock(eDirection_Outputs, inBase, eME_SnakeANode, 4, 4);
    // Groups 2 and 3 of the snake node are free because the outputs above start at group 4, which
    // is the next node. Signal 1056 lands in slot 44 of the snake node.
    AssignBlock(eDirection_Outputs, inBase + 32, eME_SnakeANode, 2, 2);
}

void CME_ConfigInfo::AssignHalvLink(int32_t inDSPs)
{
    const int32_t numMixEngineDSPs = inDSPs; // named as the checks say
    bool yHose = Preference("Use Y Hose");
    // When the DSPs don't reach the fourth peripheral, the preference is dropped and the third one
    // is used as usual.
    if (yHose && !Cmn_VERIFY(IOAllowedUpToNode(eME_HalvLinkNode + 3, numMixEngineDSPs)))
    {
        Cmn_Trace("Preference set for 4th peripheral but the DSP config doesn't go up that "
                  "far.\n");
        yHose = false;
    }
    else if (yHose)
        Cmn_Trace("HalvLink skips 3rd periph and looks for 4th on upper 16 routes\n");
    const int32_t nodes[3] = {eME_HalvLinkNode, eME_HalvLinkNode + 1,
                              eME_HalvLinkNode + (yHose ? 3 : 2)};
    for (int32_t k = 0; k < 3; ++k)
    {
        const int32_t node = nodes[k];
        // The place k, not the node, sets the signals: bases 48, 64 and 80, with node 8 taking 80
        // in place of node 7. A missing peripheral leaves its 16 signals unassigned and the others
        // don't move.
        if (IsKVPeripheralAtNode(node) && Cmn_VERIFY(IOAllowedUpToNode(node, numMixEngineDSPs)))
            AssignBothWays(kSnakeBBase + 16 * k, node, 0, 2);
    }
}

// The eleven pairs of the hose that the second snake's ninth pair carries.
void CME_ConfigInfo::AssignHose9()
{
    static constexpr std::array<std::pair<int32_t, int32_t>, 11> kPairs = {{{0, 32},
                                                                            {2, 32},
                                                                            {3, 32},
                                                                            {3, 68},
                                                                            {4, 32},
                                                                            {4, 68},
                                                                            {12, 32},
                                                                            {12, 68},
                                                                            {13, 32},
                                                                            {13, 68},
                                                                            {9, 32}}};
    for (int32_t k = 0; k < static_cast<int32_t>(kPairs.size()); ++k)
    {
        // The pair is a node and its input slot, and the output takes the slot above. The position
        // k gives the signal: k = 3 puts input 99 on slot 68 and output 131 on slot 69 of node 3.
        const auto [node, slot] = kPairs[static_cast<size_t>(k)];
        const bool secondCardNode = node == 12 || node == kSecondLinkNode;
        // Nodes 12 and 13 count only with the second option card. A pair whose node can't be used
        // moves to node 1, two slots higher, so slots 34 and 35 or 70 and 71, and keeps its signal
        // numbers.
        if (node < mLastNode && (!secondCardNode || sActualConfiguration.mEnableOrvend2))
        {
            mNodeIO[node].mHose9Inputs[kHose9Inputs + k] = slot;
            mNodeIO[node].mHose9Outputs[kHose9Outputs + k] = slot + 1;
        }
        else
        {
            Cmn_Trace("***Exceptional mNodeIO for %d\n", node);
            mNodeIO[1].mHose9Inputs[kHose9Inputs + k] = slot + 2;
            mNodeIO[1].mHose9Outputs[kHose9Outputs + k] = slot + 3;
        }
    }
}
