/*
 * Gives the length of an outgoing section and decides whether it may go now; it keeps no state, so
 * the caller holds the deadlines and the shortest wait.
 */
#include "Mixcore/Link/DM_OutgoingSections.h"

#include <algorithm>

uint32_t DM_OutgoingSections::StageSection0Words(const uint8_t* inOutgoingImage)
{
    const uint32_t value = inOutgoingImage[6] | uint32_t(inOutgoingImage[7]) << 8;
    if (value & 0x4000)
        return 36;
    return (value & 0x3FFF) == 0x3FFE ? 34 : 22;
}

uint32_t DM_OutgoingSections::WordsOf(const DM_OutgoingSection& inSection,
                                      const uint8_t* inOutgoingImage)
{
    return inSection.mWords != 0 ? inSection.mWords : StageSection0Words(inOutgoingImage);
}

// At 1000, with deadline 990 and not-before 1015, the section waits, and ioWait becomes 15 unless
// it is lower already.
bool DM_OutgoingSections::IsDue(uint64_t inNow, uint64_t inDeadline, uint64_t inNotBefore,
                                uint64_t& ioWait)
{
    if (inNow < inDeadline)
    {
        ioWait = std::min(ioWait, inDeadline - inNow);
        return false;
    }
    if (inNow >= inNotBefore)
        return true;
    ioWait = std::min(ioWait, inNotBefore - inNow);
    return false;
}
