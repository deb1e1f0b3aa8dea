// What the console's computer has, and how the mix engine is laid out on it.
//
// Identification (process-wide results): the DSP mix-engine cards and their DSPs, and the
// peripherals on the TDM bus (stage I/O hubs, stage boxes, KV peripherals, the TN48 main I/O,
// the TDM and MADI option cards) with their firmware revisions. The library's peripheral list
// has one position per bus node.
//
// Layout (the instance): which DSP node hosts the master and slave, idle, channel, FX return,
// output helper, output and output-filter DSPs; which TDM slots carry which stage and option-card
// input and output at each node; and the table of the mix engine's signals. Built once per run
// from the desired configuration, on the first GetInstance.
#pragma once

#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "Platform/Plt_QEL.h"

#include <cstdint>
#include <map>
#include <vector>

// What one DSP of each mixing kind carries: a channel DSP eight consecutive input channels; an
// effect-return DSP eight effect returns, both sides of each, so sixteen effect-return strips.
// Configurations are laid out in whole DSPs of eight.
constexpr int32_t cCME_ChannelsPerChannelDSP = 8;
constexpr int32_t cCME_ReturnsPerEffectReturnDSP = 8;
constexpr int32_t cCME_StripsPerEffectReturnDSP = 2 * cCME_ReturnsPerEffectReturnDSP;

// Bus nodes with a role of their own: the two snakes, the front-of-house I/O, the first
// option-card node and the first of the four link peripherals.
enum EME_Node : int32_t
{
    eME_SnakeANode = 0,
    eME_FOHANode = 2,
    eME_YarrikNode = 3,
    eME_HalvLinkNode = 5,
    eME_SnakeBNode = 9,
};

// A node's I/O: from a signal number to the TDM slot of the node's I/O port.
struct CME_NodeIO
{
    std::map<int32_t, int32_t> mInputs;
    std::map<int32_t, int32_t> mOutputs;
    std::map<int32_t, int32_t> mHose9Inputs;
    std::map<int32_t, int32_t> mHose9Outputs;
    // Stage inputs that the node also sends on to an option card.
    std::map<int32_t, int32_t> mSnoopedInputs;
};

class CME_ConfigInfo
{
public:
    // The layout of the desired configuration, built on the first call and kept for the run.
    static CME_ConfigInfo& GetInstance();
    // A layout of the desired configuration as it stands now (GetInstance keeps the first).
    CME_ConfigInfo();
    CME_ConfigInfo(const CME_ConfigInfo&) = delete;
    CME_ConfigInfo& operator=(const CME_ConfigInfo&) = delete;

    // Cards, DSPs and peripherals. Library failures while counting throw (Cmn_Assert).
    static void IdentifyHardware();
    // The peripheral steps alone.
    static void IdentifyPeripherals();
    // The environment as identified: its rack type from the hubs and the main I/O.
    static CME_HWEnvironment GetIdentifiedEnvironment();

    static int32_t GetNumberCards();
    static int32_t GetNumberDSPs();
    static int32_t GetNumberMixEngineDSPs();
    static bool IsJessek1Present();
    static bool IsJessek2Present();
    static bool IsLurren1Present();
    static bool IsLurren2Present();
    static bool IsStageHubAPresent();
    static bool IsStageHubBPresent();
    static bool IsTN48MainIOPresent();
    // A KV peripheral at a snake node or one of the four link nodes.
    static bool IsKVPeripheralAtNode(int32_t inNode);
    static bool IsStageHubAtNode(int32_t inNode);
    static bool IsNoOptionCardPresent();
    // Card 1 or 2, else 0.
    static int32_t GetJessekRevision(int32_t inCard);
    static int32_t GetLurrenRevision(int32_t inCard);
    static void SetLurrenRevision(int32_t inCard, int32_t inUpper, int32_t inLower);
    static bool IsStageHubAUpdateNeeded();
    // The library's handle of hub A, for its firmware updater; null without one.
    static QelPeripheral* GetStageHubAPeripheral();
    static bool IsOrvendMirrorActive();
    static const char* GetCardNameAtNode(int32_t inNode);
    // Where the stage inputs of a snake node come from (the node itself or an option-card
    // node), and where they are snooped to (-1: nowhere).
    static int32_t GetSubstituteNode(int32_t inNode);
    static int32_t GetSnoopNode(int32_t inNode);
    static bool IOAllowedUpToNode(int32_t inNode, int32_t inNumDSPs);

    // The TDM slot of a node's I/O input or output k (0 to 31).
    static int32_t GetInputSlot(int32_t inIndex);
    static int32_t GetOutputSlot(int32_t inIndex);

    // The requested configuration after MakeBestConfig, and the one that is built.
    static CME_ConfigDescriptor sDesiredConfiguration;
    static CME_ConfigDescriptor sActualConfiguration;

    int32_t mFirstNode = 0;
    int32_t mSlaveNode = 0;
    int32_t mFirstIdleNode = 0;
    int32_t mFirstChannelNode = 0;
    int32_t mFirstFXReturnNode = 0;
    int32_t mOutputHelperNode = 0; // the output DSP is the next node
    int32_t mFirstOutFilterNode = 0;
    int32_t mLastNode = 0;
    int32_t mNumSupervisorDSPs = 1;
    std::map<int32_t, CME_NodeIO> mNodeIO;
    // Groups of a count and that many signal numbers, ended by a count of -1.
    std::vector<int32_t> mSignals;
    bool mStage2Enabled = false;

private:
    enum EDirection
    {
        eDirection_Inputs,
        eDirection_Outputs,
    };
    void AssignBlock(EDirection inDirection, int32_t inBase, int32_t inNode, int32_t inGroup,
                     int32_t inGroups);
    void AssignBothWays(int32_t inBase, int32_t inNode, int32_t inGroup, int32_t inGroups);
    void AssignStageInputs(int32_t inSnakeNode, int32_t inBase, int32_t inGroup, int32_t inDSPs);
    void AssignStageBox(int32_t inSnakeNode, int32_t inBase, int32_t inDSPs);
    void AssignStageHub(int32_t inBase, int32_t inDSPs);
    void AssignHalvLink(int32_t inDSPs);
    void AssignLeadCardIO(int32_t inDSPs);
    void AssignHose9();
};
