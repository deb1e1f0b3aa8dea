// The test level and the program's module name, shared by the failure reports, the dialogs and
// the run log. Internal to the library.
#pragma once

#include <cstdint>

// The preference "Test Mode" as it stands now (0 when it is missing).
int32_t Cmn_ReadTestModePreference();
// The test level, read once per process: above 0 test mode, 2 and above failure dialogs, 5
// automation test mode.
int32_t Cmn_TestModeLevel();
// The executable's file name without folder and extension, at most 255 characters.
const char* Cmn_ModuleName();
