// The direct-out ports of the master positions: which port of the output DSP (summing masters)
// or of the output-helper DSP (matrix and personal-monitor masters) each position holds, kept
// in pools of free ports and mirrored in the two DSPs' images.
#pragma once

#include "Mixcore/Link/CME_ImagePositions.h"

#include <cstdint>
#include <deque>

class DM_OutputUser;

class COutputPortMaps
{
public:
    COutputPortMaps();

    // Position 0..50; DSP type eMI_OutputDSPType or eMI_OutputHelperDSPType. -1: no port.
    int32_t GetDirectOutPort(int32_t inPosition, int32_t inDSPType) const;
    // From the users of the 160 outputs: frees ports no longer used, gives ports to new users,
    // then sends the maps.
    void UpdateOutputPorts(const DM_OutputUser* inOutputs);
    void SendOutputPortMaps();
    // After a reconnect: the maps from the DSPs, the pools rebuilt from them.
    void ReadOutputPortMaps();

    const std::deque<int32_t>& GetSummingPool() const { return mSummingPool; }
    const std::deque<int32_t>& GetMtxPQPool() const { return mMtxPQPool; }

private:
    int32_t mSummingPorts[eMI_NumMasterSummingBuses];
    int32_t mMtxPQPorts[eMI_NumMasterMtxPQBuses];
    std::deque<int32_t> mSummingPool;
    std::deque<int32_t> mMtxPQPool;
};

COutputPortMaps& GetOutputPortMaps();
