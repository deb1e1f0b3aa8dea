// Options files in the INI format that the programs share: "[Section]" lines and "Key=Value"
// lines. Section and key names match whatever their letter case; a missing file, section or key
// gives the caller's default. Values are trimmed, and one pair of enclosing quotes is removed.
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_String.h"

namespace Cmn_IniFile
{
COREKIT_API Cmn_String GetString(const char* inPath, const char* inSection, const char* inKey,
                                 const char* inDefault);
// Sets a key, adding the section and the key when missing and creating the file when needed;
// the rest of the file stays as it was. False when the file could not be written.
COREKIT_API bool WriteString(const char* inPath, const char* inSection, const char* inKey,
                             const char* inValue);
} // namespace Cmn_IniFile
