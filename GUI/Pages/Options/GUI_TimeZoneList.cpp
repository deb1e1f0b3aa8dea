/*
 * Builds the time zones to choose from out of a folder of zone files and keeps them sorted while
 * they are added. The constructor reads a zone, derives its display name and hands the entry to
 * Insert, whose binary search relies on mEntries being in order already. Positions are 1-based for
 * callers, while the vector behind them counts from 0.
 */
#include "GUI/Pages/Options/GUI_TimeZoneList.h"

#include "LSCmn/Cmn_Assert.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// What follows the display name's first ")".
std::string AfterOffset(const Cmn_String& inName)
{
    const std::string name = inName.c_str();
    const size_t bracket = name.find(')');
    // The space after the bracket stays in the result, which does no harm as both sides of the
    // comparison carry it.
    return bracket == std::string::npos ? name : name.substr(bracket + 1);
}

bool SortsBefore(const GUI_TimeZoneEntry& inA, const GUI_TimeZoneEntry& inB)
{
    if (inA.mZone.mBias != inB.mZone.mBias)
        return inA.mZone.mBias > inB.mZone.mBias;
    return AfterOffset(inA.mDisplayName) < AfterOffset(inB.mDisplayName);
}
} // namespace

GUI_TimeZoneList::GUI_TimeZoneList(const std::string& inFolder)
{
    for (const std::string& identifier : Plt_ListZones(inFolder))
    {
        GUI_TimeZoneEntry entry;
        if (!Cmn_VERIFY(Plt_ReadZone(inFolder, identifier, entry.mZone)))
            continue;
        entry.mDisplayName = DisplayName(entry.mZone);
        Insert(std::move(entry));
    }
}

Cmn_String GUI_TimeZoneList::DisplayName(const Plt_TimeZone& inZone)
{
    // East of UTC the bias is negative.
    const int32_t offset = -inZone.mBias;
    // The sign is printed separately, so the digits come from the absolute value: a bias of 210
    // gives offset -210 and "(UTC-03:30) ".
    const int32_t minutes = std::abs(offset);
    Cmn_String name;
    name.Printf("(UTC%c%02d:%02d) ", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    std::string place = inZone.mIdentifier;
    std::replace(place.begin(), place.end(), '_', ' ');
    name += place.c_str();
    return name;
}

void GUI_TimeZoneList::Insert(GUI_TimeZoneEntry inEntry)
{
    const auto at = std::upper_bound(mEntries.begin(), mEntries.end(), inEntry, SortsBefore);
    mEntries.insert(at, std::move(inEntry));
}

const GUI_TimeZoneEntry* GUI_TimeZoneList::GetEntry(int32_t inPosition) const
{
    // The pointer leads into the vector, so a later Insert can invalidate it.
    return inPosition >= 1 && inPosition <= GetCount() ? &mEntries[inPosition - 1] : nullptr;
}

int32_t GUI_TimeZoneList::FindPosition(const Plt_TimeZone& inZone) const
{
    // Many zones share a bias and an abbreviation: the identifier tells them apart.
    for (int32_t position = 1; position <= GetCount(); ++position)
        if (mEntries[position - 1].mZone.mIdentifier == inZone.mIdentifier)
            return position;
    // No identifier matched. With biases 300, 0 and -60 in the list, a zone of bias 60 stops at
    // position 2 and gets position 1, its western neighbour.
    for (int32_t position = 1; position <= GetCount(); ++position)
    {
        const Plt_TimeZone& zone = mEntries[position - 1].mZone;
        if (zone.mBias < inZone.mBias)
            return std::max(1, position - 1);
        if (zone.mBias == inZone.mBias && zone.mStandardName == inZone.mStandardName)
            return position;
    }
    // For an empty list this is 0, a position for which GetEntry returns null.
    return GetCount();
}
