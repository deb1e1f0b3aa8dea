// The routing of every audio signal of the mix engine over the TDM2 bus.
//
// The DSP nodes sit in a row; the bus carries slots forward (towards higher nodes) and in
// reverse. A signal gets a forward and/or a reverse slot, decided by its number's type; its
// talker writes it from TDM RAM into the slot, the nodes after it pass the slot on, and each
// listener copies the slot into a TDM RAM location of its own. DSP code reaches signals through
// numbered routing ports (ROT ports) mapped to TDM RAM locations.
//
// Built once per run from the layout (CME_ConfigInfo): the stage and option-card I/O, the Hose-9
// pairs, the snooped inputs, the signal table, the pass-through of every used slot, the bouncing
// of each node's outputs and the turn-round at the output helper. Every hardware change is queued
// as a TDM2 request (CME_TDM2), so the manager is built and fed inside a change bracket. The DSP
// objects add their ROT ports as they are built. Inconsistencies are reported through LST_Assert
// and throw CLSTException. Used from the thread that builds the mix engine; no lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

class CME_ConfigInfo;
class CME_TDM2;

enum EME_Signal : int32_t
{
    eME_Sig_Discard = 1,
    eME_Sig_FirstOutput = 1024,
    eME_Sig_FirstBouncer = 4608,
    eME_Sig_NumOutBouncers = 32,
};

enum EME_Index : int32_t
{
    eInvalidIndex = -1,
};

// How a signal's type uses the bus: a forward slot (0 and 2), a reverse slot (1 and 3), both
// (4), or none (5). Talkers of classes 2 and 3 may be several.
enum EME_SignalClass : int32_t
{
    eME_Class_Forward = 0,
    eME_Class_Reverse = 1,
    eME_Class_SharedForward = 2,
    eME_Class_SharedReverse = 3,
    eME_Class_Both = 4,
    eME_Class_None = 5,
};

struct CME_SigInfo
{
    int32_t mSignal = 0;
    int32_t mType = 0;
    int32_t mClass = 0;
    int32_t mForwardSlot = -1;
    int32_t mReverseSlot = -1;
    int32_t mIONode = -1; // the node whose I/O carries it
    int32_t mIOSlot = -1; // the TDM slot of that node's I/O port
    int32_t mBounceSlot = -1;
    int32_t mTalkerNode = eInvalidIndex;
    int32_t mTalkerROTIndex = -1;
};

struct CME_RAMInfo
{
    int32_t mLocation = -1;
    int32_t mInputSignal = -1; // the signal received there
    int32_t mRxCount = 0;
    int32_t mTxCount = 0;
};

struct CME_SigNodeInfo
{
    CME_SigNodeInfo();

    std::map<int32_t, int32_t> mTxMap; // signal -> TDM RAM location
    std::map<int32_t, int32_t> mRxMap;
    std::map<int32_t, CME_RAMInfo> mRAMInfo;
    // Free locations, taken from the back (511 first); 0-71 are the node's I/O slots.
    std::vector<int32_t> mFreeRAM;
    std::vector<int32_t> mRxROTs; // location per ROT port, -1 when unconnected
    std::vector<int32_t> mTxROTs;
    // Bounced outputs: the location at this node, and at the node below's bounce node.
    std::map<int32_t, int32_t> mBounceMap;
    std::map<int32_t, int32_t> mBounceAboveMap;
};

class CME_SignalManager
{
public:
    // The manager of the run's layout, built on first use inside a change bracket.
    static CME_SignalManager& GetInstance();
    static void DeleteInstance();

    explicit CME_SignalManager(const CME_ConfigInfo& inLayout);
    CME_SignalManager(const CME_SignalManager&) = delete;
    CME_SignalManager& operator=(const CME_SignalManager&) = delete;

    // A signal's type: its number AND 0xFE00, or when that is 0, AND 0x1E0. A number of no
    // known type fails.
    static int32_t GetSignalType(int32_t inSignal);
    static int32_t GetSignalClass(int32_t inType);

    // A DSP's ROT ports, receive and transmit: groups of a count and signal numbers, ended by a
    // negative count; a port's index is its position over all groups. Later calls append.
    void SetNodeROTPorts(int32_t inNode, const int32_t* inReceiveList,
                         const int32_t* inTransmitList);

    const CME_SigInfo& GetSigInfo(int32_t inSignal) const;
    // The TDM RAM location of a signal that the node receives (or transmits); -1 when none.
    int32_t GetLocation(int32_t inNode, int32_t inSignal, bool inReceive) const;
    // The signal received at a location (-1 for location -1).
    int32_t GetInputSignal(int32_t inNode, int32_t inLocation) const;
    int32_t GetReceivePortSignal(int32_t inNode, int32_t inROTIndex) const;
    // A node's record, made on first reference.
    CME_SigNodeInfo& GetNodeInfo(int32_t inNode);
    const CME_ConfigInfo& GetLayout() const { return mLayout; }
    // Bus slots not given out, in each direction.
    size_t GetNumberFreeSlots(bool inForward) const;

private:
    struct Assigned
    {
        int32_t mLocation;
        bool mNew; // the signal had no location at the node before
    };
    using SlotPair = std::pair<int32_t, int32_t>; // forward, reverse

    CME_SigInfo& Find(int32_t inSignal);
    CME_SigInfo& NewRecord(int32_t inSignal, SlotPair inSlots);
    SlotPair AllocateBusSlots(int32_t inSignal);
    SlotPair AllocateBusSlotsWithForward(int32_t inSignal, int32_t inForwardSlot);
    int32_t TakeForward(bool inHighest);
    int32_t TakeReverse(bool inHighest);
    Assigned AssignRAM(int32_t inNode, int32_t inSignal, bool inReceive, int32_t inLocation,
                       bool inCount);
    int32_t PopFreeRAM(int32_t inNode);
    int32_t Direction(const CME_SigInfo& inInfo, int32_t inNode, bool inListener) const;
    void ConnectSignal(int32_t inNode, int32_t inSignal, bool inReceive, int32_t inROTIndex);
    // Records a signal of an I/O node in its slot and RAM; true for an input (of the two types).
    bool RegisterNodeSignal(int32_t inNode, int32_t inSignal, int32_t inIOSlot, SlotPair inSlots,
                            int32_t inInputType, int32_t inOutputType);
    void RegisterIOSignal(int32_t inNode, int32_t inSignal, int32_t inIOSlot, SlotPair inSlots);
    void RegisterHose9Signal(int32_t inNode, int32_t inSignal, int32_t inIOSlot, SlotPair inSlots);

    void BuildNodeIO();
    void BuildHose9();
    void BuildSnoops();
    void BuildSignalTable();
    void BuildPassThrough();
    void BuildBouncing();
    void BuildTurnRound();

    const CME_ConfigInfo& mLayout;
    CME_TDM2& mTDM2;
    std::map<int32_t, CME_SigInfo> mSigInfo;
    std::set<int32_t> mForwardFree;
    std::set<int32_t> mReverseFree;
    std::map<int32_t, CME_SigNodeInfo> mNodes;
};
