// The per-strip part of a snapshot record: for every strip of the largest configuration, whether it
// exists or not, the values that a snapshot stores, each block an array in one index space (linear,
// audio, input, channel, audio master, group, matrix or ZK index, all 0-based). The record lies in
// the shared "Snapshots" block, so every element has a fixed width and place.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Name.h"
#include "Mixcore/Public/DM_PropertySystem/DM_SnapshotStripRecords.h"
#include "Mixcore/Public/Model/DM_StripType.h"
#include "Mixcore/Public/Vocabulary/DM_ExternalSource.h"
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"

#include <cstddef>
#include <cstdint>

struct DM_SnapshotReadData;
struct DM_SnapshotReadParams;
struct DM_SnapshotStripScope;

constexpr int32_t cNumberBandsIn31BandEQ = 31;

// Fader pan or balance, then the width of a stereo strip (0 for mono), -100 to +100 each.
struct DM_SnapshotPan
{
    int8_t mPan = 0;
    int8_t mWidth = 0;
};
static_assert(sizeof(DM_SnapshotPan) == 2);

struct DM_SnapshotHWInsert
{
    DM_PatchBayIO mLeft;
    DM_PatchBayIO mRight; // stereo strips only
    uint8_t mIsInCircuit = 0;
    uint8_t mPadding = 0;
};
static_assert(sizeof(DM_SnapshotHWInsert) == 6);

struct DM_SnapshotInput
{
    DM_PatchBayIO mLeft;
    DM_PatchBayIO mRight;
};
static_assert(sizeof(DM_SnapshotInput) == 4);

struct DM_SnapshotEQBand
{
    uint8_t mIsIn = 0;
    uint8_t mIsBell = 1;
    uint16_t mGain = 0;
    uint16_t mFrequency = 5000;
    uint16_t mQ = 10;
};
static_assert(sizeof(DM_SnapshotEQBand) == 8);

// EQ in, analog EQ active, then the four bands of the active set.
struct DM_Snapshot4BandEQ
{
    static constexpr int32_t cNumberBands = 4;

    uint8_t mIsIn = 0;
    uint8_t mIsAnalog = 0;
    DM_SnapshotEQBand mBands[cNumberBands];

    // Bands 1-4; another number is reported and gives a shared default band.
    DM_SnapshotEQBand* GetNthBand(int32_t inNthBand);
    const DM_SnapshotEQBand* GetNthBand(int32_t inNthBand) const;
};
static_assert(sizeof(DM_Snapshot4BandEQ) == 34);

// Main-bus bits (0 LR, 1 centre or mono), group-bus bits, then per group bus the stereo flag (bus
// mode 0) or the link flag of its pair (other modes).
struct DM_SnapshotBusAssigns
{
    uint8_t mMainBuses = 0;
    uint8_t mGroupBuses = 0;
    uint8_t mGroupStereoOrLinks = 0;
};
static_assert(sizeof(DM_SnapshotBusAssigns) == 3);

// Bits 0-11 the output trim and bit 15 in circuit, then the band gains of bands 1-31.
struct DM_SnapshotGEQ
{
    uint16_t mTrimAndIn = 0;
    int8_t mBandGains[cNumberBandsIn31BandEQ] = {};
    uint8_t mPadding = 0;

    // Bands 1-31; another number is reported and gives a shared zero gain.
    int8_t* GetBand(int32_t inBandNum);
    const int8_t* GetBand(int32_t inBandNum) const;
};
static_assert(sizeof(DM_SnapshotGEQ) == 34);

// A comp/lim or exp/gate section. The two fields that differ are knee width or hold time, and
// make-up gain or range.
struct DM_SnapshotDynamics
{
    uint8_t mIsIn = 0;
    uint8_t mPadding1 = 0;
    uint16_t mThreshold = 0;
    uint16_t mRatio = 125;
    uint16_t mPadding2 = 0;
    uint32_t mAttack = 0;
    uint32_t mRelease = 0;
    uint32_t mKneeOrHold = 0;
    uint32_t mGainOrRange = 0;
    uint8_t mSideChainHPFIsIn = 0;
    uint8_t mPadding3 = 0;
    uint16_t mSideChainHPF = 20;
    uint8_t mSideChainLPFIsIn = 0;
    uint8_t mPadding4 = 0;
    uint16_t mSideChainLPF = 20;
};
static_assert(sizeof(DM_SnapshotDynamics) == 32);

// A ZK mix: a matrix mix (DM_SnapshotMatrixMix: the user source, then per source a pan and a
// level word), then the limiter (bits 0-9 the signed level, bit 15 in).
struct DM_SnapshotZKMix
{
    DM_SnapshotMatrixMix mMix;
    uint16_t mLimiter = 0;
    uint16_t mPadding = 0;
};
static_assert(sizeof(DM_SnapshotZKMix) == 44);

struct DM_SnapshotStripData
{
    DM_Name<16> mStripNameData[cMaxNumberStrips];
    uint16_t mStripVolumeData[cMaxNumberStrips];
    uint8_t mStripMuteData[cMaxNumberStrips];
    uint8_t mAudioStripVCAMembershipData[cMaxNumberAudioStrips];
    DM_SnapshotPan mAudioStripPanData[cMaxNumberAudioStrips];
    DM_SnapshotHWInsert mAudioStripHWInsertData[cMaxNumberAudioStrips];
    uint16_t mAudioStripDirectOutData[cMaxNumberAudioStrips];
    uint16_t mPadding1 = 0;
    uint32_t mAudioStripDelayData[cMaxNumberAudioStrips];
    DM_SnapshotInput mInputStripInputData[cMaxNumberInputStrips];
    DM_SnapshotPreAmp mInputStripPreAmpData[cMaxNumberInputStrips];
    DM_Snapshot4BandEQ mInputStrip4BandEQData[cMaxNumberInputStrips];
    DM_SnapshotAuxSet mInputStripAuxSetData[cMaxNumberInputStrips];
    DM_SnapshotBusAssigns mInputStripBusAssignsData[cMaxNumberInputStrips];
    DM_SnapshotGEQ mAudioMasterStripGEQData[cMaxNumberAudioMasterStrips];
    uint16_t mMicLineStripHPFData[cMaxNumberMicLineInputStrips];
    uint16_t mPadding2 = 0;
    DM_SnapshotDynamics mMicLineStripCompLimData[cMaxNumberMicLineInputStrips];
    DM_SnapshotDynamics mMicLineStripExpGateData[cMaxNumberMicLineInputStrips];
    DM_ExternalSource mMicLineStripGateSideChainData[cMaxNumberMicLineInputStrips];
    DM_SnapshotMatrixMix mMatrixStripMixData[cMaxNumberMatrixOutputStrips];
    DM_SnapshotZKMix mZKStripMixData[cMaxNumberZKOutputStrips];
    DM_SnapshotMixSourceIndexes mMatrixStripMixSourceIndexesData[cMaxNumberMatrixOutputStrips];
    DM_SnapshotMixSourceIndexes mZKStripMixSourceIndexesData[cMaxNumberZKOutputStrips];
    DM_SnapshotMixSourceLinks mMatrixStripMixSourceLinksData[cMaxNumberMatrixOutputStrips];
    DM_SnapshotMixSourceLinks mZKStripMixSourceLinksData[cMaxNumberZKOutputStrips];
    // Bit 0 LR bus, bit 1 centre or mono bus.
    uint8_t mGroupStripToMainBusAssignsData[cMaxNumberGroupOutputStrips];

    // Every element at its default; with inKeepDelays the delay block stays as it is.
    DM_SnapshotStripData() { Reset(false); }
    void Reset(bool inKeepDelays);
    // The elements of one strip to their defaults, in every index space the strip has; its delay
    // stays. None and strips that do not exist are reported and change nothing.
    void ResetStrip(DM_StripType inStrip);

    // Applies the current element of every block of a read onto one strip, by read mode (the
    // strip persistence modes 0-4), and sets the strip's bit in ioApplied. False when the strip
    // does not exist here, or is a group read under another bus mode.
    bool ApplyStrip(DM_StripType inTarget, const DM_SnapshotReadData& inData, int32_t inMode,
                    DM_SnapshotStripScope& ioApplied, DM_SnapshotReadParams& ioParams);
    // Applies the inCount listed strips (raw strip types) of a read, moving channels with the
    // read's convertor; each strip that receives data is added to ioApplied. With ioScope (the
    // stored strip scope), ioScope becomes the stored bits carried to the strips applied.
    void ApplyStoredStrips(const uint8_t* inList, int32_t inCount, DM_SnapshotReadData& ioData,
                           DM_SnapshotStripScope& ioApplied, DM_SnapshotStripScope* ioScope,
                           DM_SnapshotReadParams& ioParams);

    // The element of each block for an index of its space. An index outside the block is
    // reported and gives a shared zero element, so that no write leaves the record.
    DM_Name<16>* GetStripName(int32_t inLinearIndex);
    uint16_t* GetStripVolume(int32_t inLinearIndex);
    uint8_t* GetStripMute(int32_t inLinearIndex);
    uint8_t* GetAudioStripVCAMembership(int32_t inAudioIndex);
    DM_SnapshotPan* GetAudioStripPan(int32_t inAudioIndex);
    DM_SnapshotHWInsert* GetAudioStripHWInsert(int32_t inAudioIndex);
    uint16_t* GetAudioStripDirectOut(int32_t inAudioIndex);
    uint32_t* GetAudioStripDelay(int32_t inAudioIndex);
    DM_SnapshotInput* GetInputStripInput(int32_t inInputIndex);
    DM_SnapshotPreAmp* GetInputStripPreAmp(int32_t inInputIndex);
    DM_Snapshot4BandEQ* GetInputStrip4BandEQ(int32_t inInputIndex);
    DM_SnapshotAuxSet* GetInputStripAuxSet(int32_t inInputIndex);
    DM_SnapshotBusAssigns* GetInputStripBusAssigns(int32_t inInputIndex);
    DM_SnapshotGEQ* GetAudioMasterStripGEQ(int32_t inAudioMasterIndex);
    uint16_t* GetMicLineStripHPF(int32_t inChannelIndex);
    DM_SnapshotDynamics* GetMicLineStripCompLim(int32_t inChannelIndex);
    DM_SnapshotDynamics* GetMicLineStripExpGate(int32_t inChannelIndex);
    DM_ExternalSource* GetMicLineStripGateSideChain(int32_t inChannelIndex);
    DM_SnapshotMatrixMix* GetMatrixStripMix(int32_t inMatrixIndex);
    DM_SnapshotZKMix* GetZKStripMix(int32_t inZKIndex);
    DM_SnapshotMixSourceIndexes* GetMatrixStripMixSourceIndexes(int32_t inMatrixIndex);
    DM_SnapshotMixSourceIndexes* GetZKStripMixSourceIndexes(int32_t inZKIndex);
    DM_SnapshotMixSourceLinks* GetMatrixStripMixSourceLinks(int32_t inMatrixIndex);
    DM_SnapshotMixSourceLinks* GetZKStripMixSourceLinks(int32_t inZKIndex);
    uint8_t* GetGroupStripToMainBusAssigns(int32_t inGroupIndex);

    // Read-only forms of the same, for the programs that read records in place.
    const DM_Name<16>* GetStripName(int32_t inLinearIndex) const;
    const uint16_t* GetStripVolume(int32_t inLinearIndex) const;
    const uint8_t* GetStripMute(int32_t inLinearIndex) const;
    const uint8_t* GetAudioStripVCAMembership(int32_t inAudioIndex) const;
    const DM_SnapshotPan* GetAudioStripPan(int32_t inAudioIndex) const;
    const DM_SnapshotHWInsert* GetAudioStripHWInsert(int32_t inAudioIndex) const;
    const uint16_t* GetAudioStripDirectOut(int32_t inAudioIndex) const;
    const uint32_t* GetAudioStripDelay(int32_t inAudioIndex) const;
    const DM_SnapshotInput* GetInputStripInput(int32_t inInputIndex) const;
    const DM_SnapshotPreAmp* GetInputStripPreAmp(int32_t inInputIndex) const;
    const DM_Snapshot4BandEQ* GetInputStrip4BandEQ(int32_t inInputIndex) const;
    const DM_SnapshotAuxSet* GetInputStripAuxSet(int32_t inInputIndex) const;
    const DM_SnapshotBusAssigns* GetInputStripBusAssigns(int32_t inInputIndex) const;
    const DM_SnapshotGEQ* GetAudioMasterStripGEQ(int32_t inAudioMasterIndex) const;
    const uint16_t* GetMicLineStripHPF(int32_t inChannelIndex) const;
    const DM_SnapshotDynamics* GetMicLineStripCompLim(int32_t inChannelIndex) const;
    const DM_SnapshotDynamics* GetMicLineStripExpGate(int32_t inChannelIndex) const;
    const DM_ExternalSource* GetMicLineStripGateSideChain(int32_t inChannelIndex) const;
    const DM_SnapshotMatrixMix* GetMatrixStripMix(int32_t inMatrixIndex) const;
    const DM_SnapshotZKMix* GetZKStripMix(int32_t inZKIndex) const;
    const DM_SnapshotMixSourceIndexes* GetMatrixStripMixSourceIndexes(int32_t inMatrixIndex) const;
    const DM_SnapshotMixSourceIndexes* GetZKStripMixSourceIndexes(int32_t inZKIndex) const;
    const DM_SnapshotMixSourceLinks* GetMatrixStripMixSourceLinks(int32_t inMatrixIndex) const;
    const DM_SnapshotMixSourceLinks* GetZKStripMixSourceLinks(int32_t inZKIndex) const;
    const uint8_t* GetGroupStripToMainBusAssigns(int32_t inGroupIndex) const;

private:
    // A record at its defaults under one default of the group-bus flags, which the bus mode sets.
    struct DefaultsTag
    {
        uint8_t mGroupStereoOrLinks;
    };
    explicit DM_SnapshotStripData(DefaultsTag inTag) { FillDefaults(inTag.mGroupStereoOrLinks); }
    void FillDefaults(uint8_t inGroupStereoOrLinks);
    static const DM_SnapshotStripData& Defaults(uint8_t inGroupStereoOrLinks);
};

#define DM_SNAPSHOT_STRIP_DATA_AT(inField, inOffset)                                               \
    static_assert(offsetof(DM_SnapshotStripData, inField) == (inOffset), #inField);
DM_SNAPSHOT_STRIP_DATA_AT(mStripNameData, 0)
DM_SNAPSHOT_STRIP_DATA_AT(mStripVolumeData, 2608)
DM_SNAPSHOT_STRIP_DATA_AT(mStripMuteData, 2934)
DM_SNAPSHOT_STRIP_DATA_AT(mAudioStripVCAMembershipData, 3097)
DM_SNAPSHOT_STRIP_DATA_AT(mAudioStripPanData, 3252)
DM_SNAPSHOT_STRIP_DATA_AT(mAudioStripHWInsertData, 3562)
DM_SNAPSHOT_STRIP_DATA_AT(mAudioStripDirectOutData, 4492)
DM_SNAPSHOT_STRIP_DATA_AT(mAudioStripDelayData, 4804)
DM_SNAPSHOT_STRIP_DATA_AT(mInputStripInputData, 5424)
DM_SNAPSHOT_STRIP_DATA_AT(mInputStripPreAmpData, 5872)
DM_SNAPSHOT_STRIP_DATA_AT(mInputStrip4BandEQData, 6320)
DM_SNAPSHOT_STRIP_DATA_AT(mInputStripAuxSetData, 10128)
DM_SNAPSHOT_STRIP_DATA_AT(mInputStripBusAssignsData, 18192)
DM_SNAPSHOT_STRIP_DATA_AT(mAudioMasterStripGEQData, 18528)
DM_SNAPSHOT_STRIP_DATA_AT(mMicLineStripHPFData, 19990)
DM_SNAPSHOT_STRIP_DATA_AT(mMicLineStripCompLimData, 20184)
DM_SNAPSHOT_STRIP_DATA_AT(mMicLineStripExpGateData, 23256)
DM_SNAPSHOT_STRIP_DATA_AT(mMicLineStripGateSideChainData, 26328)
DM_SNAPSHOT_STRIP_DATA_AT(mMatrixStripMixData, 26712)
DM_SNAPSHOT_STRIP_DATA_AT(mZKStripMixData, 27032)
DM_SNAPSHOT_STRIP_DATA_AT(mMatrixStripMixSourceIndexesData, 27384)
DM_SNAPSHOT_STRIP_DATA_AT(mZKStripMixSourceIndexesData, 27768)
DM_SNAPSHOT_STRIP_DATA_AT(mMatrixStripMixSourceLinksData, 28152)
DM_SNAPSHOT_STRIP_DATA_AT(mZKStripMixSourceLinksData, 28200)
DM_SNAPSHOT_STRIP_DATA_AT(mGroupStripToMainBusAssignsData, 28248)
#undef DM_SNAPSHOT_STRIP_DATA_AT
static_assert(sizeof(DM_SnapshotStripData) == 28256);
