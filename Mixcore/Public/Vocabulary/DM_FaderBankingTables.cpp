/*
 * Keeps the last published fader-to-strip table in one static array, which Publish replaces whole
 * and GetCANStripIndex reads after a range check.
 */
#include "Mixcore/Public/Vocabulary/DM_FaderBankingTables.h"

namespace
{
// Published and read on the data model's event thread only.
DM_FaderBankingTables::Slots& PublishedSlots()
{
    static DM_FaderBankingTables::Slots sSlots = []
    {
        DM_FaderBankingTables::Slots slots;
        // Zero is a real network strip, so empty slots need -1.
        slots.fill(-1);
        return slots;
    }();
    return sSlots;
}
} // namespace

int32_t DM_FaderBankingTables::GetCANStripIndex(int32_t inFader)
{
    if (inFader < 0 || inFader >= cMaxNumberPhysicalFaders)
        return -1;
    return PublishedSlots()[static_cast<size_t>(inFader)];
}

void DM_FaderBankingTables::Publish(const Slots& inSlots)
{
    PublishedSlots() = inSlots;
}
