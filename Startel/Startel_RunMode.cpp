/*
 * Settles the mode of a run in two layers: the stored preferences give a first mode, with the
 * console as the fallback, and the command line may then replace it, so a word that names a mode
 * wins over both preferences.
 */
#include "Startel/Startel_RunMode.h"

#include "LSCmn/Cmn_Registry.h"

namespace
{
bool IsRunMode(int32_t inValue)
{
    return inValue >= eRunMode_Console && inValue <= eRunMode_Diagnostics;
}
} // namespace

bool IsCommandWord(const Cmn_String& inCommandLine, const char* inWord)
{
    return inCommandLine.Equal(inWord, false);
}

ERunMode ChooseRunMode(const Cmn_String& inCommandLine, bool& outResync)
{
    Cmn_Registry& preferences = Cmn_Preferences::Registry;
    int32_t runMode = eRunMode_Console;
    int32_t value = 0;
    if (preferences.Read("One Time Run Mode", value))
    {
        // A one-time mode never outlives the run that reads it, whatever it holds.
        Cmn_Preferences::Delete("One Time Run Mode");
        // A one-time value that is no mode still keeps the other preference out: with 7 here and
        // "Run Mode" at 2, the mode stays the console.
        if (IsRunMode(value))
            runMode = value;
    }
    else if (preferences.Read("Run Mode", value) && IsRunMode(value))
        runMode = value;

    outResync = true;
    if (IsCommandWord(inCommandLine, kCommandManufacturing))
    {
        runMode = eRunMode_Manufacturing;
        preferences.Write("Standalone Mode", false);
        preferences.Write("Disable Palisk AutoStart", true);
    }
    else if (IsCommandWord(inCommandLine, kCommandDiagnostics))
        runMode = eRunMode_Diagnostics;
    else if (IsCommandWord(inCommandLine, kCommandNoResync))
        outResync = false;
    return static_cast<ERunMode>(runMode);
}
