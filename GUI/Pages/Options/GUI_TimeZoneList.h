// The time zones the date and time editor offers: every zone of the tz database's table with its
// display name "(UTC+01:00) Europe/Berlin", ordered from the westernmost zone to the easternmost
// (largest bias first) and, within one bias, by the name after its offset. Zones whose files
// cannot be read are left out (and reported).
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Platform/Plt_TimeZone.h"

#include <cstdint>
#include <string>
#include <vector>

struct GUI_TimeZoneEntry
{
    Plt_TimeZone mZone;
    Cmn_String mDisplayName;
};

class GUI_TimeZoneList
{
public:
    // The zones of the folder (the tz database's folder by default).
    explicit GUI_TimeZoneList(const std::string& inFolder = Plt_ZoneFolder());

    static Cmn_String DisplayName(const Plt_TimeZone& inZone);
    // Keeps the order: after the entries that sort before it or equal to it.
    void Insert(GUI_TimeZoneEntry inEntry);

    int32_t GetCount() const { return static_cast<int32_t>(mEntries.size()); }
    // 1-based; null outside.
    const GUI_TimeZoneEntry* GetEntry(int32_t inPosition) const;
    // The 1-based position that shows the zone: the entry of its identifier; else the first of
    // its bias and standard name, the walk stopping before the first entry of a smaller bias
    // (the position before it, 1 at the start); else the last position.
    int32_t FindPosition(const Plt_TimeZone& inZone) const;

private:
    std::vector<GUI_TimeZoneEntry> mEntries;
};
