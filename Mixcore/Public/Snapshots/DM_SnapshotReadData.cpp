/*
 * Ties each block of a snapshot read to the strip category whose read index walks it, and to the
 * text of its count check. SetBlock records where a block's elements lie without copying them, so
 * the bytes must outlive the read. ListPresentBlocks sorts the blocks that hold data by category
 * and reflects only the SetBlock calls made before it. Advance moves the read indexes past listed
 * strips, stepping the general index and those of the categories the strip falls in.
 */
#include "Mixcore/Public/Snapshots/DM_SnapshotReadData.h"

#include "LSCmn/Cmn_Assert.h"

namespace
{
struct BlockInfo
{
    ESnapshotCategory mCategory;
    // Text only, not evaluated here. The counts and indexes it names are not members of
    // DM_SnapshotReadData, which keeps them in mBlocks and mReadIndexes.
    const char* mCountCheck;
};

// Indexed by ESnapshotBlock, so the rows must keep the order of that enum. A row left out would
// shift those after it and leave the last one zeroed, with a null check text.
constexpr BlockInfo kBlocks[eSnapshotBlock_TotalNumber] = {
    {eSnapshotCategory_Strip, "inData.mNumberStripVolumes > inData.mReadStripIndex"},
    {eSnapshotCategory_Strip, "inData.mNumberStripNames > inData.mReadStripIndex"},
    {eSnapshotCategory_Strip, "inData.mNumberStripMutes > inData.mReadStripIndex"},
    {eSnapshotCategory_Audio,
     "inData.mNumberAudioStripVCAMemberships > inData.mReadAudioStripIndex"},
    {eSnapshotCategory_Audio, "inData.mNumberAudioStripPans > inData.mReadAudioStripIndex"},
    {eSnapshotCategory_Audio, "inData.mNumberAudioStripHWInserts > inData.mReadAudioStripIndex"},
    {eSnapshotCategory_Audio, "inData.mNumberAudioStripDirectOuts > inData.mReadAudioStripIndex"},
    {eSnapshotCategory_Audio, "inData.mNumberAudioStripDelays > inData.mReadAudioStripIndex"},
    {eSnapshotCategory_Input, "inData.mNumberInputStripInputs > inData.mReadInputStripIndex"},
    {eSnapshotCategory_Input, "inData.mNumberInputStripPreAmps > inData.mReadInputStripIndex"},
    {eSnapshotCategory_Input, "inData.mNumberInputStripPreAmpsV1_1 > inData.mReadInputStripIndex"},
    {eSnapshotCategory_Input, "inData.mNumberInputStrip4BandEQs > inData.mReadInputStripIndex"},
    {eSnapshotCategory_Input, "inData.mNumberInputStripAuxSets > inData.mReadInputStripIndex"},
    {eSnapshotCategory_Input, "inData.mNumberInputStripBusAssigns > inData.mReadInputStripIndex"},
    {eSnapshotCategory_Channel,
     "inData.mNumberMicLineStripHPFs > inData.mReadMicLineInputStripIndex"},
    {eSnapshotCategory_Channel,
     "inData.mNumberMicLineStripCompLims > inData.mReadMicLineInputStripIndex"},
    {eSnapshotCategory_Channel,
     "inData.mNumberMicLineStripGateSideChains > inData.mReadMicLineInputStripIndex"},
    {eSnapshotCategory_Channel,
     "inData.mNumberMicLineStripExpGates > inData.mReadMicLineInputStripIndex"},
    {eSnapshotCategory_AudioMaster,
     "inData.mNumberAudioMasterStripGEQs > inData.mReadAudioMasterStripIndex"},
    {eSnapshotCategory_Matrix,
     "inData.mNumberMatrixStripMixes > inData.mReadMatrixOutputStripIndex"},
    {eSnapshotCategory_ZK, "inData.mNumberZKStripMixes > inData.mReadZKOutputStripIndex"},
    {eSnapshotCategory_Matrix,
     "inData.mNumberMatrixStripMixSourceLinks > inData.mReadMatrixOutputStripIndex"},
    {eSnapshotCategory_ZK, "inData.mNumberZKStripMixSourceLinks > inData.mReadZKOutputStripIndex"},
    {eSnapshotCategory_Matrix,
     "inData.mNumberMatrixStripMixSourceIndexes > inData.mReadMatrixOutputStripIndex"},
    {eSnapshotCategory_ZK,
     "inData.mNumberZKStripMixSourceIndexes > inData.mReadZKOutputStripIndex"},
    {eSnapshotCategory_Group,
     "inData.mNumberGroupStripToMainBusAssigns > inData.mReadGroupOutputStripIndex"},
};
} // namespace

DM_SnapshotReadData::DM_SnapshotReadData() = default;

ESnapshotCategory DM_SnapshotReadData::GetCategory(ESnapshotBlock inBlock)
{
    return kBlocks[inBlock].mCategory;
}

const char* DM_SnapshotReadData::GetCountCheck(ESnapshotBlock inBlock)
{
    return kBlocks[inBlock].mCountCheck;
}

void DM_SnapshotReadData::SetBlock(ESnapshotBlock inBlock, const uint8_t* inData, int32_t inCount,
                                   uint32_t inElementSize)
{
    DM_SnapshotBlockData& block = mBlocks[inBlock];
    // Cleared first, so that a null or refused call leaves the block absent instead of keeping an
    // earlier mapping.
    block = DM_SnapshotBlockData();
    // Null data returns before the count is verified. A count of 0 with non-null data is accepted,
    // and ListPresentBlocks then lists the block.
    if (inData == nullptr || !Cmn_VERIFY(inCount >= 0 && inCount <= cMaxNumberStrips))
        return;
    block.mData = inData;
    block.mCount = inCount;
    block.mElementSize = inElementSize;
}

void DM_SnapshotReadData::Advance(DM_StripType inStrip, int32_t inCount)
{
    // Every strip steps this index; the others move only for strips of their kind, so one call can
    // step several.
    mReadIndexes[eSnapshotCategory_Strip] += inCount;
    if (inStrip.IsAnAudio())
        mReadIndexes[eSnapshotCategory_Audio] += inCount;
    if (inStrip.IsAnInput())
        mReadIndexes[eSnapshotCategory_Input] += inCount;
    if (inStrip.GetType() == eStripType_Input_MicLine)
        mReadIndexes[eSnapshotCategory_Channel] += inCount;
    if (inStrip.IsAnAudioMaster())
        mReadIndexes[eSnapshotCategory_AudioMaster] += inCount;
    if (inStrip.GetType() == eStripType_Output_Group)
        mReadIndexes[eSnapshotCategory_Group] += inCount;
    if (inStrip.GetType() == eStripType_Output_Matrix)
        mReadIndexes[eSnapshotCategory_Matrix] += inCount;
    if (inStrip.GetType() == eStripType_Output_ZK)
        mReadIndexes[eSnapshotCategory_ZK] += inCount;
}

void DM_SnapshotReadData::ListPresentBlocks()
{
    // Only the counts are reset: entries of mPresent beyond them are stale and must not be read.
    for (int32_t& count : mNumberPresent)
        count = 0;
    for (int32_t block = 0; block < eSnapshotBlock_TotalNumber; ++block)
        if (mBlocks[block].mData != nullptr)
        {
            const ESnapshotCategory category = kBlocks[block].mCategory;
            // With only Volume, Mute and Pan set, the Strip list becomes Volume, Mute and the
            // Audio list Pan.
            mPresent[category][mNumberPresent[category]++] = static_cast<ESnapshotBlock>(block);
        }
}
