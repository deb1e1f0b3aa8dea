// Applying the strips of a snapshot read: each listed strip onto the strip (or, for channels moved
// by the read's convertor, the strips) of the console now, block by block, by read mode.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Model/DM_SnapshotScopes.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotReadData.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotReadParams.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotStripData.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
// The read modes, as the strip records name them.
constexpr int32_t kSame = 0;
constexpr int32_t kStereoToMono = 1;
constexpr int32_t kMergeRight = 2;
constexpr int32_t kLeftHalf = 3;
constexpr int32_t kRightHalf = 4;
// A send whose source is gone: off, at the bottom of the level range.
constexpr uint16_t kSendOffWord = static_cast<uint16_t>(-1440) & 0xFFF;

// The target's index in the space of a category; -1 when the target has none.
int32_t TargetIndex(DM_StripType inTarget, ESnapshotCategory inCategory)
{
    const EStripType type = inTarget.GetType();
    switch (inCategory)
    {
    case eSnapshotCategory_Strip:
        return inTarget.GetLinearIndex();
    case eSnapshotCategory_Audio:
        return inTarget.IsAnAudio() ? inTarget.GetAudioStripIndex() : -1;
    case eSnapshotCategory_Input:
        return inTarget.IsAnInput() ? inTarget.GetInputStripIndex() : -1;
    case eSnapshotCategory_Channel:
        return type == eStripType_Input_MicLine ? inTarget.GetIndex() : -1;
    case eSnapshotCategory_AudioMaster:
        return inTarget.IsAnAudioMaster() ? inTarget.GetAudioMasterStripIndex() : -1;
    case eSnapshotCategory_Group:
        return type == eStripType_Output_Group ? inTarget.GetIndex() : -1;
    case eSnapshotCategory_Matrix:
        return type == eStripType_Output_Matrix ? inTarget.GetIndex() : -1;
    case eSnapshotCategory_ZK:
        return type == eStripType_Output_ZK ? inTarget.GetIndex() : -1;
    default:
        return -1;
    }
}

// A stored 11-bit patch value as a point of this console; a refused one is none, noted.
DM_PatchBayIO StoredPoint(uint16_t inStored, bool inInput, DM_SnapshotReadParams& ioParams)
{
    DM_PatchBayIO point;
    if (!point.SetFrom12Bits(inStored & 0x7FF, inInput))
        ioParams.mConversionNotes |= cSnapshotNote_InvalidPatchPoint;
    return point;
}

// The left and right patch values of an insert or input element onto the target's sides.
void ApplySides(uint16_t inLeft, uint16_t inRight, bool inInput, bool inTargetStereo,
                int32_t inMode, DM_PatchBayIO& outLeft, DM_PatchBayIO& outRight,
                DM_SnapshotReadParams& ioParams)
{
    if (inMode == kMergeRight)
    {
        if (inTargetStereo)
            outRight = StoredPoint(inLeft, inInput, ioParams);
        else
            Cmn_Assert::FailedVerify("writeStrip.mIsStereo.GetValue()", __FILE__, __LINE__);
        return;
    }
    if (inMode != kRightHalf)
        outLeft = StoredPoint(inLeft, inInput, ioParams);
    if (inTargetStereo && inMode == kSame)
        outRight = StoredPoint(inRight, inInput, ioParams);
    else if (!inTargetStereo && inMode == kRightHalf)
        outLeft = StoredPoint(inRight, inInput, ioParams);
}

// A stored key or user source as a source of this console; false when it cannot be carried over.
bool ConvertSource(DM_ExternalSource inStored, const DM_SnapshotReadParams& inParams,
                   DM_ExternalSource& outSource)
{
    return DM_ConvertExternalSource(inParams.mMicLineConvertor, inStored, outSource);
}

bool NamesOutputStrip(const DM_ExternalSource& inSource)
{
    return !inSource.IsRawInputNotStrip() && inSource.GetStripType().IsAnAudioMaster();
}

// The source indexes of a mix, converted for the console's bus and panning modes; a source that
// is gone here turns its send off, unlinks its pair and (on a ZK mix) centres its pan.
void ApplySourceIndexes(const DM_SnapshotMixSourceIndexes& inStored,
                        DM_SnapshotMixSourceIndexes& outIndexes, DM_SnapshotMatrixMix& ioMix,
                        DM_SnapshotMixSourceLinks& ioLinks, bool inZK,
                        const DM_SnapshotReadParams& inParams)
{
    const int32_t fileBusMode = inParams.GetFileBusMode();
    const int32_t fileLCRMode = inParams.GetFileLCRMode();
    for (int32_t source = 0; source < eMatrixSendType_TotalNumber; ++source)
    {
        int32_t index = inStored.mIndexes[source];
        if (!DM_ConvertSourceIndex(fileBusMode, fileLCRMode, inParams.mCurrentBusMode,
                                   inParams.mCurrentLCRMode, index))
            continue;
        outIndexes.mIndexes[source] = index;
        if (index != 0 || inStored.mIndexes[source] == 0)
            continue;
        ioMix.mLevel[source] = kSendOffWord;
        ioLinks.mLinks[source / 2] = 0;
        if (inZK)
            ioMix.mPan[source] = 0;
    }
}

// What a read changes in the elements it carries over, the same for every strip it applies.
struct Conversions
{
    explicit Conversions(const DM_SnapshotReadParams& inParams)
        : mBusModeChanged(inParams.GetFileBusMode() != inParams.mCurrentBusMode),
          mPanningChanged(inParams.GetFileLCRMode() != inParams.mCurrentLCRMode)
    {
    }

    bool mBusModeChanged;
    bool mPanningChanged;
};

// The record's array that a block's elements go into unchanged under a read mode, and its element
// size; null for a block that converts its elements. Names are not among them: a name copy stops
// at the text's end.
uint8_t* PlainCopyArray(DM_SnapshotStripData& ioRecord, ESnapshotBlock inBlock, int32_t inMode,
                        const Conversions& inConversions, uint32_t& outElementSize)
{
    const auto bytes = [&](auto& inArray)
    {
        outElementSize = sizeof(inArray[0]);
        return reinterpret_cast<uint8_t*>(inArray);
    };
    switch (inBlock)
    {
    case eSnapshotBlock_Volume:
        return bytes(ioRecord.mStripVolumeData);
    case eSnapshotBlock_Mute:
        return bytes(ioRecord.mStripMuteData);
    case eSnapshotBlock_VCAMembership:
        return bytes(ioRecord.mAudioStripVCAMembershipData);
    case eSnapshotBlock_Pan:
        return inMode == kSame ? bytes(ioRecord.mAudioStripPanData) : nullptr;
    case eSnapshotBlock_DirectOut:
        return bytes(ioRecord.mAudioStripDirectOutData);
    case eSnapshotBlock_Delay:
        return bytes(ioRecord.mAudioStripDelayData);
    case eSnapshotBlock_PreAmp:
        return bytes(ioRecord.mInputStripPreAmpData);
    case eSnapshotBlock_4BandEQ:
        return bytes(ioRecord.mInputStrip4BandEQData);
    case eSnapshotBlock_AuxSet:
        return bytes(ioRecord.mInputStripAuxSetData);
    case eSnapshotBlock_BusAssigns:
        return inConversions.mBusModeChanged || inConversions.mPanningChanged
                   ? nullptr
                   : bytes(ioRecord.mInputStripBusAssignsData);
    case eSnapshotBlock_HPF:
        return bytes(ioRecord.mMicLineStripHPFData);
    case eSnapshotBlock_CompLim:
        return bytes(ioRecord.mMicLineStripCompLimData);
    case eSnapshotBlock_ExpGate:
        return bytes(ioRecord.mMicLineStripExpGateData);
    case eSnapshotBlock_GEQ:
        return bytes(ioRecord.mAudioMasterStripGEQData);
    case eSnapshotBlock_MatrixSourceLinks:
        return bytes(ioRecord.mMatrixStripMixSourceLinksData);
    case eSnapshotBlock_ZKSourceLinks:
        return bytes(ioRecord.mZKStripMixSourceLinksData);
    case eSnapshotBlock_GroupToMainBus:
        return inConversions.mPanningChanged ? nullptr
                                             : bytes(ioRecord.mGroupStripToMainBusAssignsData);
    default:
        return nullptr;
    }
}

// The stored strips of one read carried onto a record. A strip's blocks are applied in block
// order, and no block writes an element of another strip: so the unchanged blocks of a run of
// neighbouring strips can be copied whole, before the converting blocks of each strip of the run.
class Application
{
public:
    Application(DM_SnapshotStripData& ioRecord, const DM_SnapshotReadData& inData,
                DM_SnapshotReadParams& ioParams)
        : mRecord(ioRecord), mData(inData), mParams(ioParams), mConversions(ioParams)
    {
    }

    // Whether the strip exists here and takes the read's data.
    bool Accepts(DM_StripType inTarget) const
    {
        if (!mParams.IsAvailable(inTarget) || inTarget.IsNone())
            return false;
        return inTarget.GetType() != eStripType_Output_Group || !mConversions.mBusModeChanged;
    }

    // The current element of every present block onto one accepted strip, by read mode.
    void Strip(DM_StripType inTarget, int32_t inMode, DM_SnapshotStripScope& ioApplied);

    // How many of inCount neighbouring strips from inFirst (accepted ones, read in mode 0 at the
    // current read indexes) have an element in every present block of their categories.
    int32_t Fitting(DM_StripType inFirst, int32_t inCount) const;
    // Those strips (neighbours of one kind, as Fitting counted them) in mode 0: what as many
    // strip-by-strip applications do, none reporting.
    void Run(const DM_StripType* inTargets, int32_t inCount);

private:
    // The patch points of a run's insert or input elements, by the strips' stereo flags.
    void Sides(ESnapshotBlock inBlock, int32_t inAt, int32_t inFrom, int32_t inCount,
               const bool* inStereo);
    // The element inFrom of a converting block onto the target's element inAt (inAudio: the
    // target's audio index).
    void Element(ESnapshotBlock inBlock, int32_t inAt, int32_t inFrom, int32_t inAudio,
                 int32_t inMode, bool inStereo);

    DM_SnapshotStripData& mRecord;
    const DM_SnapshotReadData& mData;
    DM_SnapshotReadParams& mParams;
    const Conversions mConversions;
};

void TargetIndexes(DM_StripType inTarget, int32_t (&outTargets)[eSnapshotCategory_TotalNumber])
{
    for (int32_t category = 0; category < eSnapshotCategory_TotalNumber; ++category)
        outTargets[category] = TargetIndex(inTarget, static_cast<ESnapshotCategory>(category));
}

void Application::Strip(DM_StripType inTarget, int32_t inMode, DM_SnapshotStripScope& ioApplied)
{
    int32_t targets[eSnapshotCategory_TotalNumber];
    TargetIndexes(inTarget, targets);
    ioApplied.Set(static_cast<uint32_t>(targets[eSnapshotCategory_Strip]), true);
    const bool stereo = mParams.IsStereo(inTarget);

    for (int32_t c = 0; c < eSnapshotCategory_TotalNumber; ++c)
    {
        const int32_t at = targets[c];
        if (at < 0)
            continue;
        const int32_t from = mData.mReadIndexes[c];
        for (int32_t p = 0; p < mData.mNumberPresent[c]; ++p)
        {
            const ESnapshotBlock block = mData.mPresent[c][p];
            const DM_SnapshotBlockData& stored = mData.mBlocks[block];
            if (inMode == kMergeRight && block != eSnapshotBlock_HWInsert &&
                block != eSnapshotBlock_Input)
                continue;
            if (from >= stored.mCount)
            {
                Cmn_Assert::FailedVerify(DM_SnapshotReadData::GetCountCheck(block), __FILE__,
                                         __LINE__);
                continue;
            }
            uint32_t elementSize = 0;
            if (uint8_t* array = PlainCopyArray(mRecord, block, inMode, mConversions, elementSize);
                array != nullptr && elementSize == stored.mElementSize)
            {
                memcpy(array + static_cast<size_t>(at) * elementSize,
                       stored.mData + static_cast<size_t>(from) * elementSize, elementSize);
                continue;
            }
            Element(block, at, from, targets[eSnapshotCategory_Audio], inMode, stereo);
        }
    }
}

int32_t Application::Fitting(DM_StripType inFirst, int32_t inCount) const
{
    int32_t targets[eSnapshotCategory_TotalNumber];
    TargetIndexes(inFirst, targets);
    int32_t fitting = inCount;
    for (int32_t c = 0; c < eSnapshotCategory_TotalNumber; ++c)
    {
        if (targets[c] < 0)
            continue;
        for (int32_t p = 0; p < mData.mNumberPresent[c]; ++p)
            fitting = std::min(fitting,
                               mData.mBlocks[mData.mPresent[c][p]].mCount - mData.mReadIndexes[c]);
    }
    return std::max(fitting, 0);
}

void Application::Run(const DM_StripType* inTargets, int32_t inCount)
{
    int32_t targets[eSnapshotCategory_TotalNumber];
    TargetIndexes(inTargets[0], targets);

    // The unchanged blocks whole, names and patch points block by block (they never report), the
    // other converting blocks listed for the strips.
    struct Converting
    {
        ESnapshotBlock mBlock;
        ESnapshotCategory mCategory;
    };
    Converting converting[eSnapshotBlock_TotalNumber];
    int32_t numberConverting = 0;
    bool stereo[cMaxNumberStrips];
    bool stereoKnown = false;
    for (int32_t c = 0; c < eSnapshotCategory_TotalNumber; ++c)
    {
        if (targets[c] < 0)
            continue;
        const int32_t from = mData.mReadIndexes[c];
        for (int32_t p = 0; p < mData.mNumberPresent[c]; ++p)
        {
            const ESnapshotBlock block = mData.mPresent[c][p];
            const DM_SnapshotBlockData& stored = mData.mBlocks[block];
            uint32_t elementSize = 0;
            if (uint8_t* array = PlainCopyArray(mRecord, block, kSame, mConversions, elementSize);
                array != nullptr && elementSize == stored.mElementSize)
            {
                memcpy(array + static_cast<size_t>(targets[c]) * elementSize,
                       stored.mData + static_cast<size_t>(from) * elementSize,
                       static_cast<size_t>(inCount) * elementSize);
                continue;
            }
            if (block == eSnapshotBlock_Name)
            {
                for (int32_t k = 0; k < inCount; ++k)
                    mRecord.mStripNameData[targets[c] + k] = mData.mNames[from + k];
                continue;
            }
            if (block == eSnapshotBlock_HWInsert || block == eSnapshotBlock_Input)
            {
                if (!stereoKnown)
                {
                    // The console answers for each strip's value as listed.
                    for (int32_t k = 0; k < inCount; ++k)
                        stereo[k] = mParams.IsStereo(inTargets[k]);
                    stereoKnown = true;
                }
                Sides(block, targets[c], from, inCount, stereo);
                continue;
            }
            converting[numberConverting++] = {block, static_cast<ESnapshotCategory>(c)};
        }
    }
    const int32_t audio = targets[eSnapshotCategory_Audio];
    for (int32_t k = 0; k < inCount && numberConverting > 0; ++k)
        for (int32_t i = 0; i < numberConverting; ++i)
        {
            const ESnapshotCategory c = converting[i].mCategory;
            Element(converting[i].mBlock, targets[c] + k, mData.mReadIndexes[c] + k,
                    audio < 0 ? -1 : audio + k, kSame, false);
        }
}

void Application::Sides(ESnapshotBlock inBlock, int32_t inAt, int32_t inFrom, int32_t inCount,
                        const bool* inStereo)
{
    const DM_SnapshotBlockData& stored = mData.mBlocks[inBlock];
    const bool input = inBlock == eSnapshotBlock_Input;
    for (int32_t k = 0; k < inCount; ++k)
    {
        const uint8_t* element =
            stored.mData + static_cast<size_t>(inFrom + k) * stored.mElementSize;
        uint16_t words[2] = {};
        memcpy(words, element, sizeof(words));
        DM_SnapshotHWInsert* insert = input ? nullptr : &mRecord.mAudioStripHWInsertData[inAt + k];
        DM_PatchBayIO& left = input ? mRecord.mInputStripInputData[inAt + k].mLeft : insert->mLeft;
        DM_PatchBayIO& right =
            input ? mRecord.mInputStripInputData[inAt + k].mRight : insert->mRight;
        ApplySides(words[0], words[1], input, inStereo[k], kSame, left, right, mParams);
        if (insert)
            insert->mIsInCircuit = element[4];
    }
}

void Application::Element(ESnapshotBlock inBlock, int32_t inAt, int32_t inFrom, int32_t inAudio,
                          int32_t inMode, bool inStereo)
{
    const DM_SnapshotBlockData& stored = mData.mBlocks[inBlock];
    DM_SnapshotStripData& record = mRecord;
    const int32_t at = inAt;
    const int32_t from = inFrom;
    switch (inBlock)
    {
    case eSnapshotBlock_Volume:
        *record.GetStripVolume(at) = stored.Get<uint16_t>(from);
        break;
    case eSnapshotBlock_Name:
        *record.GetStripName(at) = mData.mNames[from];
        break;
    case eSnapshotBlock_Mute:
        *record.GetStripMute(at) = stored.Get<uint8_t>(from);
        break;
    case eSnapshotBlock_VCAMembership:
        *record.GetAudioStripVCAMembership(at) = stored.Get<uint8_t>(from);
        break;
    case eSnapshotBlock_Pan:
    {
        // The width of a mode-0 read is kept as stored, so that a stream read back and written
        // again is the same; halves and conversions give full width.
        const DM_SnapshotPan pan = stored.Get<DM_SnapshotPan>(from);
        DM_SnapshotPan& target = *record.GetAudioStripPan(at);
        target.mPan = inMode == kSame           ? pan.mPan
                      : inMode == kStereoToMono ? int8_t{0}
                      : inMode == kLeftHalf     ? int8_t{-100}
                                                : int8_t{100};
        target.mWidth = inMode == kSame ? pan.mWidth : int8_t{100};
        break;
    }
    case eSnapshotBlock_HWInsert:
    {
        uint16_t words[2] = {};
        uint8_t isInCircuit = 0;
        memcpy(words, stored.mData + static_cast<size_t>(from) * stored.mElementSize, 4);
        memcpy(&isInCircuit, stored.mData + static_cast<size_t>(from) * stored.mElementSize + 4, 1);
        DM_SnapshotHWInsert& target = *record.GetAudioStripHWInsert(at);
        ApplySides(words[0], words[1], false, inStereo, inMode, target.mLeft, target.mRight,
                   mParams);
        if (inMode != kMergeRight)
            target.mIsInCircuit = isInCircuit;
        break;
    }
    case eSnapshotBlock_DirectOut:
        *record.GetAudioStripDirectOut(at) = stored.Get<uint16_t>(from);
        break;
    case eSnapshotBlock_Delay:
        *record.GetAudioStripDelay(at) = stored.Get<uint32_t>(from);
        break;
    case eSnapshotBlock_Input:
    {
        const auto words = stored.Get<std::array<uint16_t, 2>>(from);
        DM_SnapshotInput& target = *record.GetInputStripInput(at);
        ApplySides(words[0], words[1], true, inStereo, inMode, target.mLeft, target.mRight,
                   mParams);
        break;
    }
    case eSnapshotBlock_PreAmp:
        *record.GetInputStripPreAmp(at) = stored.Get<DM_SnapshotPreAmp>(from);
        break;
    case eSnapshotBlock_PreAmpV1_1:
    {
        const auto words = stored.Get<std::array<uint32_t, 2>>(from);
        memcpy(static_cast<void*>(record.GetInputStripPreAmp(at)), &words[0],
               sizeof(DM_SnapshotPreAmp));
        *record.GetAudioStripDelay(inAudio) = words[1];
        break;
    }
    case eSnapshotBlock_4BandEQ:
        *record.GetInputStrip4BandEQ(at) = stored.Get<DM_Snapshot4BandEQ>(from);
        break;
    case eSnapshotBlock_AuxSet:
        *record.GetInputStripAuxSet(at) = stored.Get<DM_SnapshotAuxSet>(from);
        break;
    case eSnapshotBlock_BusAssigns:
    {
        DM_SnapshotBusAssigns assigns = stored.Get<DM_SnapshotBusAssigns>(from);
        if (mConversions.mBusModeChanged)
        {
            assigns.mGroupBuses = 0;
            assigns.mGroupStereoOrLinks = mParams.mCurrentBusMode == 0 ? 0xFF : 0;
        }
        if (mConversions.mPanningChanged)
            assigns.mMainBuses &= 1;
        *record.GetInputStripBusAssigns(at) = assigns;
        break;
    }
    case eSnapshotBlock_HPF:
        *record.GetMicLineStripHPF(at) = stored.Get<uint16_t>(from);
        break;
    case eSnapshotBlock_CompLim:
        *record.GetMicLineStripCompLim(at) = stored.Get<DM_SnapshotDynamics>(from);
        break;
    case eSnapshotBlock_GateSideChain:
    {
        DM_ExternalSource source;
        if (ConvertSource(stored.Get<DM_ExternalSource>(from), mParams, source))
            *record.GetMicLineStripGateSideChain(at) =
                NamesOutputStrip(source) ? DM_ExternalSource() : source;
        break;
    }
    case eSnapshotBlock_ExpGate:
        *record.GetMicLineStripExpGate(at) = stored.Get<DM_SnapshotDynamics>(from);
        break;
    case eSnapshotBlock_GEQ:
        *record.GetAudioMasterStripGEQ(at) = stored.Get<DM_SnapshotGEQ>(from);
        break;
    case eSnapshotBlock_MatrixMix:
    {
        DM_SnapshotMatrixMix mix = stored.Get<DM_SnapshotMatrixMix>(from);
        if (!ConvertSource(mix.mUserSource, mParams, mix.mUserSource))
            mix.mUserSource = DM_ExternalSource();
        *record.GetMatrixStripMix(at) = mix;
        break;
    }
    case eSnapshotBlock_ZKMix:
    {
        DM_SnapshotZKMix mix = stored.Get<DM_SnapshotZKMix>(from);
        if (!ConvertSource(mix.mMix.mUserSource, mParams, mix.mMix.mUserSource))
            mix.mMix.mUserSource = DM_ExternalSource();
        *record.GetZKStripMix(at) = mix;
        break;
    }
    case eSnapshotBlock_MatrixSourceLinks:
        *record.GetMatrixStripMixSourceLinks(at) = stored.Get<DM_SnapshotMixSourceLinks>(from);
        break;
    case eSnapshotBlock_ZKSourceLinks:
        *record.GetZKStripMixSourceLinks(at) = stored.Get<DM_SnapshotMixSourceLinks>(from);
        break;
    case eSnapshotBlock_MatrixSourceIndexes:
        ApplySourceIndexes(stored.Get<DM_SnapshotMixSourceIndexes>(from),
                           *record.GetMatrixStripMixSourceIndexes(at),
                           *record.GetMatrixStripMix(at), *record.GetMatrixStripMixSourceLinks(at),
                           false, mParams);
        break;
    case eSnapshotBlock_ZKSourceIndexes:
        ApplySourceIndexes(stored.Get<DM_SnapshotMixSourceIndexes>(from),
                           *record.GetZKStripMixSourceIndexes(at), record.GetZKStripMix(at)->mMix,
                           *record.GetZKStripMixSourceLinks(at), true, mParams);
        break;
    case eSnapshotBlock_GroupToMainBus:
    {
        uint8_t assigns = stored.Get<uint8_t>(from);
        if (mConversions.mPanningChanged)
            assigns &= 1;
        *record.GetGroupStripToMainBusAssigns(at) = assigns;
        break;
    }
    case eSnapshotBlock_TotalNumber:
        break;
    }
}

// Where the convertor moves a channel read in mode 0: false when it joins, splits, leaves unmapped
// or maps to no channel. Nothing is reported here.
bool ConvertedSameModeTarget(DM_StripType inStrip, const DM_MicLineConvertor& inConvertor,
                             DM_StripType& outTarget)
{
    const int32_t oldIndex = inStrip.GetIndex();
    const int32_t type = inConvertor.GetConversionType(oldIndex);
    int32_t mapIndex = -1;
    bool mapIsLeft = true;
    if ((type != eConversionType_RemainMono && type != eConversionType_RemainStereo) ||
        !inConvertor.OldToNewStripSide(oldIndex, true, mapIndex, mapIsLeft) || mapIndex < 0)
        return false;
    outTarget = DM_StripType(eStripType_Input_MicLine, mapIndex);
    return outTarget.IsValid();
}

// The strip a listed strip is applied onto in mode 0, when it is: itself, or for a channel the
// convertor's choice.
inline bool SameModeTarget(DM_StripType inStrip, const DM_MicLineConvertor* inConvertor,
                           DM_StripType& outTarget)
{
    if (inStrip.GetType() != eStripType_Input_MicLine || inConvertor == nullptr)
    {
        outTarget = inStrip;
        return true;
    }
    return ConvertedSameModeTarget(inStrip, *inConvertor, outTarget);
}

// The listed strip at inIndex, when it names a strip; the caller reports the others.
bool ListedStrip(const uint8_t* inList, int32_t inIndex, DM_StripType& outStrip)
{
    uint16_t raw = 0;
    memcpy(&raw, inList + 2 * static_cast<size_t>(inIndex), sizeof(raw));
    return outStrip.SetFrom12Bits(raw) && !outStrip.IsNone();
}

// The walk of a read's list of strips: runs of neighbouring strips read in mode 0 where it can,
// strip by strip elsewhere, each listed strip carrying its stored scope bit to where it went.
class ListWalk
{
public:
    ListWalk(const uint8_t* inList, int32_t inCount, DM_SnapshotReadData& ioData,
             Application& ioApplication, const DM_MicLineConvertor* inConvertor,
             const DM_SnapshotStripScope& inStored, DM_SnapshotStripScope& ioApplied)
        : mList(inList), mCount(inCount), mData(ioData), mApplication(ioApplication),
          mConvertor(inConvertor), mStored(inStored), mApplied(ioApplied)
    {
        mScope.SetAll(false);
    }

    // Every listed strip, up to the first that names none (reported).
    void Walk();
    const DM_SnapshotStripScope& GetScope() const { return mScope; }

private:
    // The run that starts with listed strip inAt (inStrip); how many strips it applied, 0 when
    // the strip is for the strip-by-strip path.
    int32_t Run(int32_t inAt, DM_StripType inStrip);
    void Listed(DM_StripType inStrip);
    void Converted(DM_StripType inStrip);
    void One(DM_StripType inTarget, int32_t inMode)
    {
        if (mApplication.Accepts(inTarget))
            mApplication.Strip(inTarget, inMode, mApplied);
    }

    const uint8_t* mList;
    const int32_t mCount;
    DM_SnapshotReadData& mData;
    Application& mApplication;
    const DM_MicLineConvertor* mConvertor;
    // The caller's own copy of the stored scope: runs read its words directly.
    const DM_SnapshotStripScope& mStored;
    DM_SnapshotStripScope& mApplied;
    DM_SnapshotStripScope mScope;
    // The listed strips of a run and where they go.
    DM_StripType mSources[cMaxNumberStrips];
    DM_StripType mTargets[cMaxNumberStrips];
};

void ListWalk::Walk()
{
    for (int32_t i = 0; i < mCount;)
    {
        DM_StripType strip;
        if (!ListedStrip(mList, i, strip))
        {
            Cmn_Assert::FailedVerify(
                "readStripType.SetFrom12Bits( scopedStrips[snapData.mReadStripIndex] )", __FILE__,
                __LINE__);
            break;
        }
        if (const int32_t applied = Run(i, strip); applied > 0)
        {
            i += applied;
            continue;
        }
        Listed(strip);
        ++i;
    }
}

int32_t ListWalk::Run(int32_t inAt, DM_StripType inStrip)
{
    DM_StripType first;
    if (!SameModeTarget(inStrip, mConvertor, first) || !mApplication.Accepts(first))
        return 0;
    mSources[0] = inStrip;
    mTargets[0] = first;
    int32_t length = 1;
    while (inAt + length < mCount && length < cMaxNumberStrips &&
           ListedStrip(mList, inAt + length, mSources[length]) &&
           mSources[length].GetType() == inStrip.GetType() &&
           SameModeTarget(mSources[length], mConvertor, mTargets[length]) &&
           mTargets[length].GetType() == first.GetType() &&
           mTargets[length].GetIndex() == first.GetIndex() + length &&
           mApplication.Accepts(mTargets[length]))
        ++length;
    length = mApplication.Fitting(first, length);
    if (length == 0)
        return 0;
    mApplication.Run(mTargets, length);

    // The run's bits, a word at a time. Its sources are of one kind: their linear indexes follow
    // from their indexes.
    uint32_t runBits[DM_SnapshotStripScope::cNumberWords] = {};
    uint32_t scopeBits[DM_SnapshotStripScope::cNumberWords] = {};
    const uint32_t firstLinear = static_cast<uint32_t>(first.GetLinearIndex());
    const int32_t sourceBase = inStrip.GetLinearIndex() - inStrip.GetIndex();
    for (int32_t k = 0; k < length; ++k)
    {
        const uint32_t linear = firstLinear + static_cast<uint32_t>(k);
        const uint32_t bit = 1u << (linear % 32);
        runBits[linear / 32] |= bit;
        const uint32_t source = static_cast<uint32_t>(sourceBase + mSources[k].GetIndex());
        if ((mStored.mWords[source / 32] >> (source % 32)) & 1)
            scopeBits[linear / 32] |= bit;
    }
    for (uint32_t word = 0; word < DM_SnapshotStripScope::cNumberWords; ++word)
        if (runBits[word] != 0)
        {
            mApplied.SetWordBits(word, runBits[word], runBits[word]);
            mScope.SetWordBits(word, runBits[word], scopeBits[word]);
        }
    mData.Advance(inStrip, length);
    return length;
}

// One listed strip: onto itself, or where the convertor moves a channel.
void ListWalk::Listed(DM_StripType inStrip)
{
    if (inStrip.GetType() == eStripType_Input_MicLine && mConvertor != nullptr)
        Converted(inStrip);
    else
    {
        const uint32_t linear = static_cast<uint32_t>(inStrip.GetLinearIndex());
        One(inStrip, kSame);
        mScope.Set(linear, mStored.Get(linear));
    }
    mData.Advance(inStrip, 1);
}

void ListWalk::Converted(DM_StripType inStrip)
{
    const uint32_t linear = static_cast<uint32_t>(inStrip.GetLinearIndex());
    const int32_t oldIndex = inStrip.GetIndex();
    const int32_t type = mConvertor->GetConversionType(oldIndex);
    int32_t mapIndex = -1;
    bool mapIsLeft = true;
    if (!mConvertor->OldToNewStripSide(oldIndex, true, mapIndex, mapIsLeft))
        Cmn_Assert::FailedVerify("inParams.mMicLineConvertor->OldToNewStripSide(micLineIndex, "
                                 "true, mapStripIndex, mapIsLeftSide)",
                                 __FILE__, __LINE__);
    else if (Cmn_VERIFY(mapIndex >= 0))
    {
        const DM_StripType target(eStripType_Input_MicLine, mapIndex);
        const uint32_t targetLinear = static_cast<uint32_t>(target.GetLinearIndex());
        switch (type)
        {
        case eConversionType_RemainMono:
        case eConversionType_RemainStereo:
        case eConversionType_JoinFirst:
            One(target, type == eConversionType_JoinFirst ? kStereoToMono : kSame);
            mScope.Set(targetLinear, mStored.Get(linear));
            break;
        case eConversionType_JoinSecond:
            One(target, kMergeRight);
            break;
        case eConversionType_Split:
        {
            One(target, kLeftHalf);
            mScope.Set(targetLinear, mStored.Get(linear));
            if (!mConvertor->OldToNewStripSide(oldIndex, false, mapIndex, mapIsLeft))
                Cmn_Assert::FailedVerify("convertor->OldToNewStripSide(micLineIndex, false, "
                                         "mapStripIndex, mapIsLeftSide)",
                                         __FILE__, __LINE__);
            else if (Cmn_VERIFY(mapIndex >= 0))
            {
                const DM_StripType right(eStripType_Input_MicLine, mapIndex);
                One(right, kRightHalf);
                mScope.Set(static_cast<uint32_t>(right.GetLinearIndex()), mStored.Get(linear));
            }
            break;
        }
        default:
            Cmn_Assert::FailedVerify("type == eConversionType_RemainMono || type == "
                                     "eConversionType_RemainStereo",
                                     __FILE__, __LINE__);
            break;
        }
    }
}
} // namespace

bool DM_SnapshotStripData::ApplyStrip(DM_StripType inTarget, const DM_SnapshotReadData& inData,
                                      int32_t inMode, DM_SnapshotStripScope& ioApplied,
                                      DM_SnapshotReadParams& ioParams)
{
    Application application(*this, inData, ioParams);
    if (!application.Accepts(inTarget))
        return false;
    application.Strip(inTarget, inMode, ioApplied);
    return true;
}

void DM_SnapshotStripData::ApplyStoredStrips(const uint8_t* inList, int32_t inCount,
                                             DM_SnapshotReadData& ioData,
                                             DM_SnapshotStripScope& ioApplied,
                                             DM_SnapshotStripScope* ioScope,
                                             DM_SnapshotReadParams& ioParams)
{
    // Without a stored scope the bits go nowhere.
    const DM_SnapshotStripScope stored = ioScope ? *ioScope : DM_SnapshotStripScope();
    ioData.ListPresentBlocks();
    Application application(*this, ioData, ioParams);
    ListWalk walk(inList, inCount, ioData, application, ioParams.mMicLineConvertor, stored,
                  ioApplied);
    walk.Walk();
    if (ioScope)
        *ioScope = walk.GetScope();
}
