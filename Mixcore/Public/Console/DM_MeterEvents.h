// The named events that the data model sets after each meter pass, once the new meter readings
// are in the console's meter records; the GUI and the control-surface program then read them in
// place.
#pragma once

inline constexpr const char* cMeterDataForGUIEventName = "Kestro Meter Data For GUI Available";
inline constexpr const char* cMeterDataForCSEventName = "Kestro Meter Data For CS Available";
