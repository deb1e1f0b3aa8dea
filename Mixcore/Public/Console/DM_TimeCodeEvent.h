// The named event that the data model sets at each new current time code; the clients then read
// the time code from the data model's image (DM_SharedConsole::GetCurrentTimeCode).
#pragma once

inline constexpr const char* cTimeCodeEventName = "Kestro Timecode Has Changed";
