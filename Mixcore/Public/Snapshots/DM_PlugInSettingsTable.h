// The plug-in settings that snapshot records own. A record lies in a shared block that both
// programs map at different addresses, so it holds a 32-bit handle instead of a pointer; the
// handle names an entry of this table, which exists only in the data model. Handle 0 is none.
// Handles are not reused while the process lives (short of 2^32 adoptions), so a stale handle
// finds nothing rather than another record's settings. Used on the data model's event-manager
// thread only, like the records themselves.
#pragma once

#include <cstdint>

class FX_EffectSetting;

namespace DM_PlugInSettingsTable
{
// Takes ownership; a null object gives handle 0.
uint32_t Adopt(FX_EffectSetting* inSettings);
// Null for handle 0; an unknown handle is reported and gives null.
FX_EffectSetting* Find(uint32_t inHandle);
// Deletes the settings; nothing for handle 0, a report for an unknown handle.
void Delete(uint32_t inHandle);
// Settings alive in the table.
uint32_t GetCount();
} // namespace DM_PlugInSettingsTable
