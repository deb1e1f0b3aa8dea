// The parts of the outgoing images that go to the DSPs (one 16-bit value of the image per 24-bit
// word of the DSP's second image), and when each may go. A scheduled section goes when its
// deadline in the ring buffer has passed (a marker writes 0 for "now"; after each send the next
// is due 3 s later, so an unchanged image is sent again every 3 s), but no sooner than its
// spacing after its last send. The front-of-house meters go on every pass while meter sending is
// on.
#pragma once

#include "Mixcore/Public/Console/DM_RingBufferLayout.h"

#include <cstdint>

struct DM_OutgoingSection
{
    int32_t mGroup;
    int32_t mSection;       // its deadline among the group's three
    uint32_t mRingStart;    // bytes into the group's outgoing image
    uint32_t mImageAddress; // image number in bits 24-31, first bit below
    uint32_t mWords;        // 0: the stage section 0, whose length its image gives
    uint32_t mSpacing;      // ms between two sends
};

namespace DM_OutgoingSections
{
inline constexpr uint64_t kResendInterval = 3000;
inline constexpr uint32_t kMaxWords = 767;

// In the order in which a pass looks at them; the Stage Expansion ones only with stage 2.
inline constexpr DM_OutgoingSection kScheduled[] = {
    {eCanGroup_FOH, 0, 0, 0x01000000u | 0, 526, 20},
    {eCanGroup_FOH, 2, 1414, 0x01000000u | 16968, 767, 33},
    {eCanGroup_Stage, 0, 0, 0x01000000u | 35376, 0, 20},
    {eCanGroup_Stage, 1, 72, 0x01000000u | 36240, 16, 20},
    {eCanGroup_Stage, 2, 104, 0x01000000u | 36624, 224, 20},
    {eCanGroup_StageExpansion, 0, 0, 0x02000000u | 35376, 0, 20},
    {eCanGroup_StageExpansion, 1, 72, 0x02000000u | 36240, 16, 20},
    {eCanGroup_StageExpansion, 2, 104, 0x02000000u | 36624, 224, 20},
};
inline constexpr DM_OutgoingSection kFOHMeters = {eCanGroup_FOH,       1,   1052,
                                                  0x01000000u | 12624, 181, 0};

// The words of a stage section 0, from the 16-bit value at byte 6 of its outgoing image: 36 with
// its bit 14 set, else 34 when its low 14 bits are 0x3FFE, else 22.
uint32_t StageSection0Words(const uint8_t* inOutgoingImage);
// The words a section sends.
uint32_t WordsOf(const DM_OutgoingSection& inSection, const uint8_t* inOutgoingImage);

// Whether a section goes now: its deadline has passed and its spacing time has come. When it does
// not, ioWait is lowered to the time until it may.
bool IsDue(uint64_t inNow, uint64_t inDeadline, uint64_t inNotBefore, uint64_t& ioWait);
} // namespace DM_OutgoingSections
