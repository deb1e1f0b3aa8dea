// The layout of the ring buffer through which the control-surface network's frames pass between
// the data model and the control-surface program: per stream (a network group at a scan rate) a
// consumer and a producer counter, eight frame slots with two status words each, and per group
// its outgoing image with three send deadlines. Every value is little-endian; the counters are
// 32-bit words that only their own side increments.
#pragma once

#include "Mixcore/Public/Console/DM_ConsoleBlocks.h"

#include <cstdint>

// The control-surface network's groups; the front-of-house ones are the even ones.
enum ECanGroup : int32_t
{
    eCanGroup_FOH = 0,
    eCanGroup_Stage = 1,
    eCanGroup_FOHExpansion = 2,
    eCanGroup_StageExpansion = 3,
};

// How often a stream is scanned; only front-of-house groups have a 70 Hz stream.
enum EScanRate : int32_t
{
    eScanRate_30Hz = 1,
    eScanRate_70Hz = 2,
};

inline constexpr bool DM_IsFOHType(int32_t inGroup)
{
    return inGroup % 2 == 0;
}

inline constexpr const char* DM_CanGroupName(int32_t inGroup)
{
    constexpr const char* kNames[] = {"FOH", "Stage", "FOH Expansion", "Stage Expansion"};
    return inGroup >= 0 && inGroup < 4 ? kNames[inGroup] : "Invalid CAN Group ID";
}

namespace DM_RingBuffer
{
inline constexpr int32_t kGroups = 4;
inline constexpr int32_t kStreams = 12; // stream index 3 x group + rate
inline constexpr uint32_t kSlots = 8;

inline constexpr uint32_t kConsumerCounters = 0;
inline constexpr uint32_t kProducerCounters = 48;
inline constexpr uint32_t kFirstSlotStatus = 144;  // 0 once a frame is stored in the slot
inline constexpr uint32_t kSecondSlotStatus = 528; // -1 once a frame is stored in the slot
// 64-bit millisecond times, three per group (one per outgoing section); 0 asks for a send now.
inline constexpr uint32_t kDeadlines = 912;

inline constexpr uint32_t kFOHSlotSize = 852; // the 30 Hz frame, then the 70 Hz frame
inline constexpr uint32_t kFOH30HzFrameSize = 820;
inline constexpr uint32_t kFOH70HzFrameSize = 32;
inline constexpr uint32_t kStageSlotSize = 232;
inline constexpr uint32_t kFOHOutgoingSize = 2948;
inline constexpr uint32_t kStageOutgoingSize = 552;

// Where each group's incoming slots and outgoing image start.
inline constexpr uint32_t kIncoming[kGroups] = {1008, 20536, 10772, 22944};
inline constexpr uint32_t kOutgoing[kGroups] = {7824, 22392, 17588, 24800};

constexpr int32_t StreamIndex(int32_t inGroup, int32_t inRate)
{
    return 3 * inGroup + inRate;
}

// The deadline of an outgoing section (0 to 2) of a group.
constexpr uint32_t DeadlineOffset(int32_t inGroup, int32_t inSection)
{
    return kDeadlines + 8 * static_cast<uint32_t>(3 * inGroup + inSection);
}

// Bytes of a stream's frame; 0 for a pair that is no stream.
constexpr uint32_t FrameSize(int32_t inGroup, int32_t inRate)
{
    if (inGroup < 0 || inGroup >= kGroups)
        return 0;
    if (!DM_IsFOHType(inGroup))
        return inRate == eScanRate_30Hz ? kStageSlotSize : 0;
    return inRate == eScanRate_30Hz   ? kFOH30HzFrameSize
           : inRate == eScanRate_70Hz ? kFOH70HzFrameSize
                                      : 0;
}

// Where slot inSlot's frame of a stream lies.
constexpr uint32_t FrameOffset(int32_t inGroup, int32_t inRate, uint32_t inSlot)
{
    const bool foh = DM_IsFOHType(inGroup);
    return kIncoming[inGroup] + inSlot * (foh ? kFOHSlotSize : kStageSlotSize) +
           (foh && inRate == eScanRate_70Hz ? kFOH30HzFrameSize : 0);
}

static_assert(kIncoming[eCanGroup_FOH] + kSlots * kFOHSlotSize == kOutgoing[eCanGroup_FOH]);
static_assert(kOutgoing[eCanGroup_FOH] + kFOHOutgoingSize == kIncoming[eCanGroup_FOHExpansion]);
static_assert(kIncoming[eCanGroup_FOHExpansion] + kSlots * kFOHSlotSize ==
              kOutgoing[eCanGroup_FOHExpansion]);
static_assert(kOutgoing[eCanGroup_FOHExpansion] + kFOHOutgoingSize == kIncoming[eCanGroup_Stage]);
static_assert(kIncoming[eCanGroup_Stage] + kSlots * kStageSlotSize == kOutgoing[eCanGroup_Stage]);
static_assert(kOutgoing[eCanGroup_Stage] + kStageOutgoingSize ==
              kIncoming[eCanGroup_StageExpansion]);
static_assert(kIncoming[eCanGroup_StageExpansion] + kSlots * kStageSlotSize ==
              kOutgoing[eCanGroup_StageExpansion]);
static_assert(kOutgoing[eCanGroup_StageExpansion] + kStageOutgoingSize == cRingBufferBlockSize);
static_assert(kDeadlines + 8 * kStreams == kIncoming[eCanGroup_FOH]);
} // namespace DM_RingBuffer
