// Installation queries that the lowest layers of the library ask as well as the programs: is this
// the console's own machine, does the software run as the stand-alone editor, does the GUI keep
// its windows in a fixed stacking order; and the clipboard copy of the dialogs. Each answer is
// computed on its first call and kept for the life of the process.
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_String.h"

namespace LS_Startel
{
// The file of the (simulated) DSP driver library, whose presence beside the program or one folder
// above it tells a console installation from an editor installation.
inline constexpr const char* kDriverLibraryFile = "libQEL.so";
// The machine setting of appliance mode: the DWORD value "Appliance Mode" of this key under
// HKEY_LOCAL_MACHINE; off when missing.
inline constexpr const char* kMachineKey = "Software\\Halvorn\\Kestro";
inline constexpr const char* kApplianceModeValue = "Appliance Mode";

// True on the console's own machine (appliance mode).
COREKIT_API bool IsXPEmbedded();
// True when the software runs as the stand-alone editor: never on the console's machine;
// elsewhere unless the preference "Standalone Mode" is false and the driver library is present.
COREKIT_API bool IsStandAlone();
// False in stand-alone mode, true on the console's machine, else the preference "Enforce Window
// Ordering" (false when missing).
COREKIT_API bool EnforceWindowOrdering();

// Places the text on the clipboard with every bare line feed made a carriage return and line
// feed. The window handle is not needed on this platform. False (reported) when the clipboard
// cannot be taken or the text is not accepted.
COREKIT_API bool Clipboard_Copy(const Cmn_String& inText, void* inWindow = nullptr);
} // namespace LS_Startel
