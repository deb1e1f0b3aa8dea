// What the texts and the availability of trigger and action words read of the process's console
// (the data model's, or a client's copy): names of strips, switches and snapshots, and what the
// control surface offers. Without a console every name is empty and nothing is available.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Events/DM_EventTriggerInfo.h"
#include "Mixcore/Public/Model/DM_StripType.h"
#include "Mixcore/Public/Vocabulary/DM_FOHCS.h"

#include <cstdint>

namespace DM_EventWordConsole
{
// The strip's default name while it has no name of its own (or the same one), otherwise its name
// (quoted with inQuote), " (", the default name and ")".
Cmn_String StripName(DM_StripType inStrip, bool inQuote);
// The 8-character names of GPI input, GPI output and footswitch inIndex (0-based); empty outside
// their range.
Cmn_String GPIInputName(int32_t inIndex);
Cmn_String GPIOutputName(int32_t inIndex);
Cmn_String FootswitchName(int32_t inIndex);
// The name of snapshot inNumber; false when there is no such snapshot.
bool SnapshotName(int32_t inNumber, Cmn_String& outName);
// "Recall Snapshot", the number in three figures and, when the snapshot exists, its name.
Cmn_String RecallSnapshotText(int32_t inNumber);
bool IsStripAvailable(DM_StripType inStrip);

// The control surface as the events see it.
struct Surface
{
    DM_FOHCS mSurface;
    // Bit 0 variable groups, bit 8 sidecar rows, bit 24 the user switch.
    uint32_t mCapabilities = 0;
    // 2 when the variable groups can be used.
    int32_t mVariableGroups = 0;
};
Surface GetSurface();

// A counted kind (switch, GPI, footswitch) numbered from 1: available up to the surface's count,
// on another surface up to the largest count any has, else unavailable.
EEventAvailability CountedAvailability(int32_t inNumber, int32_t inCount, int32_t inMaximum);
// Available in the variable-groups bus mode, else on another surface when the kind has them.
EEventAvailability VariableGroupsAvailability(const Surface& inSurface);
EEventAvailability UserSwitchAvailability(const Surface& inSurface);
} // namespace DM_EventWordConsole
