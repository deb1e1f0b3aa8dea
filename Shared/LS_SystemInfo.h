// What the console's software and machine are: the version report of the installed components,
// the revision of the console's operating system, the board with the state of its BIOS, and the
// power button's filter device. The board is read from the firmware's DMI texts on the console's
// own machine only; any other machine is "not recognised" and needs no BIOS update.
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>

enum EMotherboard : int32_t
{
    eMotherboard_Current = -1, // the lookups' argument for the board of this machine
    eMotherboard_Unknown = 0,
    eMotherboard_IntelD865GBF = 1,
    eMotherboard_AdvantechAIMB742 = 2,
    eMotherboard_KontronMBATX865G = 3,
    eMotherboard_PortwellPEB7603 = 4,
};
static_assert(sizeof(EMotherboard) == 4);

enum EBIOSUpdate : int32_t
{
    eBIOSUpdate_None = 0,
    eBIOSUpdate_Recommended = 1,
    eBIOSUpdate_Critical = 2,
};

namespace LS_Startel
{
// The component files checked by the version report, in the program's folder.
inline constexpr const char* kConsoleComponents[] = {
    "Startel",       "libHookvane.so", "Mixcore",  "CS", "GUI", "TolvaLinkApp/TolvaLinkApp",
    "libCorekit.so", "Palisk",         "libQEL.so"};
inline constexpr const char* kStandAloneComponents[] = {"Startel", "libHookvane.so", "Mixcore",
                                                        "GUI", "libCorekit.so"};

// Fills the report's heading ("Software Components"), details (each component with its version),
// one-line summary and version label ("Version " and the highest component version).
COREKIT_API void GetVersionStrings(Cmn_String& outHeading, Cmn_String& outDetails,
                                   Cmn_String& outSummary, Cmn_String& outVersionLabel);
// The machine value "RUNTIMEOEMREV": the console operating system's revision; empty when missing.
COREKIT_API Cmn_String GetXPeVersion();
// The board of this machine, read once per process.
COREKIT_API EMotherboard GetMotherboard();
// "Unknown", the board's model, or "???" (reported) for a value that is no board.
COREKIT_API const char* GetMotherboardName(EMotherboard inBoard = eMotherboard_Current);
// The two characters that mark the board in the system revision ("-u" for an unknown board);
// empty (reported) for a value that is no board.
COREKIT_API const char* GetMotherboardSignature(EMotherboard inBoard = eMotherboard_Current);
// Whether the board's BIOS is older than its maker's recommended or critical update.
COREKIT_API EBIOSUpdate CheckForBIOSUpdate();
// The state word of the power button's filter device; false (traced) without the device or its
// answer.
COREKIT_API bool CheckFixedFeatureButtonPush(uint32_t* outResult);
} // namespace LS_Startel
