/*
 * Looks up display names and surface facts for trigger and action words in the process's console.
 * Each lookup fetches the console pointer afresh and has a fixed fallback when there is none.
 * GetSurface copies the surface's facts into a Surface, and the availability functions that take
 * one judge that copy without going back to the console.
 */
#include "Mixcore/Public/Events/DM_EventWordConsole.h"

#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
constexpr uint32_t kCapabilityVariableGroups = 1u << 0;
constexpr uint32_t kCapabilityUserSwitch = 1u << 24;

template <int N> Cmn_String NameText(const DM_Name<N>& inName)
{
    Cmn_String text;
    text.Set(inName.mText, static_cast<int32_t>(inName.GetLength()));
    return text;
}

// The array length is deduced from the member, so the range check follows the declared size of
// whichever name array is passed.
template <int N, size_t tCount>
Cmn_String NameOf(DM_Property<DM_Name<N>> (DM_SharedConsole::*inNames)[tCount], int32_t inIndex)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || inIndex < 0 || inIndex >= static_cast<int32_t>(tCount))
        return Cmn_String();
    return NameText((console->*inNames)[inIndex].GetValue());
}
} // namespace

namespace DM_EventWordConsole
{
Cmn_String StripName(DM_StripType inStrip, bool inQuote)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const DM_Strip* strip = console != nullptr && inStrip.IsValid() && !inStrip.IsNone()
                                ? console->GetStrip(inStrip)
                                : nullptr;
    // An invalid strip, None, a missing console and an unknown strip all end here with the strip
    // type's own short name.
    if (strip == nullptr)
        return inStrip.GetShortName();
    return strip->GetDisplayNameWithDefault(inQuote);
}

Cmn_String GPIInputName(int32_t inIndex)
{
    return NameOf(&DM_SharedConsole::mGPIInputNames, inIndex);
}

Cmn_String GPIOutputName(int32_t inIndex)
{
    return NameOf(&DM_SharedConsole::mGPIOutputNames, inIndex);
}

Cmn_String FootswitchName(int32_t inIndex)
{
    return NameOf(&DM_SharedConsole::mFootSwitchNames, inIndex);
}

bool SnapshotName(int32_t inNumber, Cmn_String& outName)
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const DM_Snapshot* snapshot =
        console != nullptr ? console->GetSnapshotRecord(inNumber) : nullptr;
    if (snapshot == nullptr)
        return false;
    // Written only on success; after false the caller's string is as it was.
    outName = snapshot->GetName();
    return true;
}

Cmn_String RecallSnapshotText(int32_t inNumber)
{
    Cmn_String text;
    // Snapshot 7 gives "Recall Snapshot 007", and the name follows after a space only if the
    // record exists.
    text.Printf("Recall Snapshot %03d", inNumber);
    Cmn_String name;
    if (SnapshotName(inNumber, name))
    {
        text += " ";
        text += name;
    }
    return text;
}

bool IsStripAvailable(DM_StripType inStrip)
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr && console->StripIsAvailable(inStrip);
}

Surface GetSurface()
{
    Surface surface;
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // The default Surface has no capability bits and mode 0, so both functions below answer
    // Unavailable for it.
    if (console == nullptr)
        return surface;
    surface.mSurface = console->mConsoleType.GetValue();
    surface.mCapabilities = console->mSurfaceCapabilities.GetValue();
    surface.mVariableGroups = console->GetBusConfigMode();
    return surface;
}

// With a count of 8 and a maximum of 16, number 8 is available, 9 is not on this surface, and 0
// and 17 are unavailable.
EEventAvailability CountedAvailability(int32_t inNumber, int32_t inCount, int32_t inMaximum)
{
    if (inNumber <= 0)
        return eEventAvailability_Unavailable;
    if (inNumber <= inCount)
        return eEventAvailability_Available;
    if (inNumber <= inMaximum)
        return eEventAvailability_NotOnThisSurface;
    return eEventAvailability_Unavailable;
}

EEventAvailability VariableGroupsAvailability(const Surface& inSurface)
{
    // The mode is tested first, so mode 2 is enough even without the capability bit.
    if (inSurface.mVariableGroups == 2)
        return eEventAvailability_Available;
    if ((inSurface.mCapabilities & kCapabilityVariableGroups) != 0)
        return eEventAvailability_NotOnThisSurface;
    return eEventAvailability_Unavailable;
}

EEventAvailability UserSwitchAvailability(const Surface& inSurface)
{
    return (inSurface.mCapabilities & kCapabilityUserSwitch) != 0 ? eEventAvailability_Available
                                                                  : eEventAvailability_Unavailable;
}
} // namespace DM_EventWordConsole
