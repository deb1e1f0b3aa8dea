// Delay alignment of the masters that feed the matrices and the personal-monitor (ZK) mixes. An
// input can reach a matrix through several masters (mains, groups, auxes, another matrix's
// external source), each path with its own latency; every master gets one alignment delay so
// that such an input arrives through all of them at once. The matrices and the personal-monitor
// mixes are aligned apart, into their own alignment properties, whose inform behaviours write
// the DSP image. One manager lives for one run of the 20 ms tick, on the event thread, and
// recomputes everything from the console's online values.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class DM_InputStrip;
class DM_SharedConsole;
class DM_Strip;

class MatrixZKDelayCompManager
{
public:
    // Masters f = 1 to 35: mains left, right, centre (1-3), the 24 bus slots (4-27), the eight
    // matrices or personal-monitor mixes (28-35).
    static constexpr int32_t kNumMasters = 35;
    static constexpr int32_t kNumBuses = 8;
    static constexpr int32_t kNumSources = 12;

    // Reads the mode, the insert and pick-off flags, the bus mode and the input count.
    explicit MatrixZKDelayCompManager(DM_SharedConsole& ioConsole);
    virtual ~MatrixZKDelayCompManager() = default;

    // Off: every alignment 0. Otherwise the matrices, then the personal-monitor mixes.
    void Run();

private:
    using Latencies = std::array<int32_t, kNumMasters>; // by f - 1, -1 for none

    // The latencies of one input through each master of a bus, and the alignment each needs.
    struct AlignmentGroup
    {
        Latencies mLatency;
        Latencies mCompensation;
        int32_t mMaximum = 0;
        int32_t mCount = 0;

        AlignmentGroup() { Clear(); }
        void Clear();
        void SetLatency(int32_t inMaster, int32_t inLatency);
        bool Has(int32_t inMaster) const { return mLatency[inMaster - 1] != -1; }
    };
    using GroupList = std::vector<AlignmentGroup>;

    void ComputeKind(int32_t inKind);
    void ComputeBus(int32_t inBus);
    void InputLatencies(const DM_InputStrip& inStrip, int32_t inDirectSource, int32_t inBus);
    int32_t InputStageLatency(const DM_InputStrip& inStrip) const;
    bool HasActiveInsert(const DM_InputStrip& inStrip) const;
    // The group of the current latencies; appended unless MergeGroup took them in.
    void AddGroup(GroupList& ioList, int32_t inLeastCount);
    bool MergeGroup(GroupList& ioList);
    void ApplyAlignments(const Latencies& inValues);
    void ClearAlignments();

    // Latency of inStrip through bus slot inMaster (4-27), or -1 when it does not reach it.
    int32_t BusSlotLatency(const DM_InputStrip& inStrip, int32_t inMaster, int32_t inStage) const;
    bool SendIsOn(const DM_InputStrip& inStrip, int32_t inSend) const;
    // The bus strip (matrix or personal-monitor) m of the current kind.
    DM_Strip& KindStrip(int32_t inIndex) const;
    int32_t& Result(int32_t inBus, int32_t inMaster) { return mResults[inBus][inMaster - 1]; }

    DM_SharedConsole& mConsole;
    int32_t mDelayCompMode;
    int32_t mKind = 0;
    bool mBusModeIs0;
    bool mBusModeIs2 = false;
    bool mMainsInsertsPreFader, mGroupInsertsPreFader, mAuxInsertsPreFader;
    bool mPickOff[6];
    int32_t mNumChannels, mNumFXReturns;
    int32_t mChainTerm; // the DSP-chain latency of the configuration
    Latencies mCurrent;
    std::array<Latencies, kNumBuses> mResults;
    std::array<GroupList, kNumBuses> mGroupLists;
    Latencies mMaxima;
};

// The tick's run: the manager made, run and gone.
void DM_RunMatrixZKDelayCompensation(DM_SharedConsole& ioConsole);
