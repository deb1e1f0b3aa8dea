// The context of one snapshot read: for every per-strip section, where its packed elements lie in
// the stream and how many there are, and the read index of each category of strip. Elements are
// copied out one by one (the stream gives no alignment), each at most once.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Name.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotStripData.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The categories of listed strips, each with its own read index.
enum ESnapshotCategory : int32_t
{
    eSnapshotCategory_Strip = 0,
    eSnapshotCategory_Audio,
    eSnapshotCategory_Input,
    eSnapshotCategory_Channel,
    eSnapshotCategory_AudioMaster,
    eSnapshotCategory_Group,
    eSnapshotCategory_Matrix,
    eSnapshotCategory_ZK,
    eSnapshotCategory_TotalNumber,
};

enum ESnapshotBlock : int32_t
{
    eSnapshotBlock_Volume = 0,
    eSnapshotBlock_Name,
    eSnapshotBlock_Mute,
    eSnapshotBlock_VCAMembership,
    eSnapshotBlock_Pan,
    eSnapshotBlock_HWInsert,
    eSnapshotBlock_DirectOut,
    eSnapshotBlock_Delay,
    eSnapshotBlock_Input,
    eSnapshotBlock_PreAmp,
    // The 8-byte preamp of older streams: the preamp word, then the strip's delay.
    eSnapshotBlock_PreAmpV1_1,
    eSnapshotBlock_4BandEQ,
    eSnapshotBlock_AuxSet,
    eSnapshotBlock_BusAssigns,
    eSnapshotBlock_HPF,
    eSnapshotBlock_CompLim,
    eSnapshotBlock_GateSideChain,
    eSnapshotBlock_ExpGate,
    eSnapshotBlock_GEQ,
    eSnapshotBlock_MatrixMix,
    eSnapshotBlock_ZKMix,
    // Links before indexes: an index that is gone here clears its pair's link.
    eSnapshotBlock_MatrixSourceLinks,
    eSnapshotBlock_ZKSourceLinks,
    eSnapshotBlock_MatrixSourceIndexes,
    eSnapshotBlock_ZKSourceIndexes,
    eSnapshotBlock_GroupToMainBus,
    eSnapshotBlock_TotalNumber,
};

struct DM_SnapshotBlockData
{
    const uint8_t* mData = nullptr;
    int32_t mCount = 0;
    uint32_t mElementSize = 0;

    // Element inIndex, which the caller has checked against the count.
    template <class T> T Get(int32_t inIndex) const
    {
        T element;
        static_assert(std::is_trivially_copyable_v<T>);
        memcpy(&element, mData + static_cast<size_t>(inIndex) * mElementSize, sizeof(T));
        return element;
    }
};

struct DM_SnapshotReadData
{
    DM_SnapshotReadData();

    // Category of a block, and the check reported when a block holds too few elements.
    static ESnapshotCategory GetCategory(ESnapshotBlock inBlock);
    static const char* GetCountCheck(ESnapshotBlock inBlock);
    // Maps a block onto the stream's bytes; inCount above the strip maximum is refused.
    void SetBlock(ESnapshotBlock inBlock, const uint8_t* inData, int32_t inCount,
                  uint32_t inElementSize);
    // Steps the read indexes past inCount listed strips of the kind of inStrip.
    void Advance(DM_StripType inStrip, int32_t inCount);
    // Lists the blocks that hold data by category, in block order, for the application.
    void ListPresentBlocks();

    DM_SnapshotBlockData mBlocks[eSnapshotBlock_TotalNumber];
    ESnapshotBlock mPresent[eSnapshotCategory_TotalNumber][eSnapshotBlock_TotalNumber] = {};
    int32_t mNumberPresent[eSnapshotCategory_TotalNumber] = {};
    int32_t mReadIndexes[eSnapshotCategory_TotalNumber] = {};
    // Names and mutes are gathered here rather than kept in the stream.
    DM_Name<16> mNames[cMaxNumberStrips];
    uint8_t mMutes[cMaxNumberStrips] = {};
    // Mixes rebuilt from the 2.5 sections and the matrix pans.
    DM_SnapshotMatrixMix mMatrixMixes[cMaxNumberMatrixOutputStrips];
    DM_SnapshotZKMix mZKMixes[cMaxNumberZKOutputStrips];
};
