#include "Startel/Startel_ClearConsole.h"

#include "Hookvane/ShellShared.h"
#include "IPC/IPC_RemoteProcess.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_CrashMonitor.h"
#include "Shared/LS_Startel.h"

#include <memory>
#include <vector>

PreservePreferenceParentClass::~PreservePreferenceParentClass() = default;

namespace
{
constexpr const char* cCompanyKey = "Software\\Halvorn";
constexpr const char* cClearProductKey = "Software\\Halvorn\\Kestro";
constexpr int32_t cAutomationTestLevel = 5;

constexpr const char* cProgramKeys[] = {"GUI Settings", "DM Settings", "CS Settings",
                                        "Script Engine Settings"};

// Deletes the product key and writes the machine's set-up; the preserved values are written
// back when this returns: first the extras, in the order they were added, then the fifteen in
// reverse order, so that a preserved value wins over the set-up.
void WipeKeepingPreservedValues(const ShellShared& inShared, bool inByScript)
{
    Cmn_Registry& preferences = Cmn_Preferences::Registry;
    // Written back in reverse order when this function returns.
    PreservePreference<Cmn_String> consoleName("ConsoleName");
    PreservePreference<int32_t> ipAddress("Static IP Address Entered");
    PreservePreference<int32_t> subnetMask("Static Subnet Mask Entered");
    PreservePreference<int32_t> gateway("Static Gateway Entered");
    PreservePreference<uint64_t> dateCheck("Last System Date Check Time");
    PreservePreference<bool> time24("Display Time in 24hr Format");
    PreservePreference<bool> timeInStatusBar("Display Time in Status Bar");
    PreservePreference<bool> plugInSettings("Always Send Plug-In Settings");
    PreservePreference<int32_t> minimumFade("Snapshot Minimum X-Fade Time");
    PreservePreference<bool> disableOrdering("Snapshot Disable Ordering");
    PreservePreference<int32_t> recallDelay("Snapshot Recall Apply Delay");
    PreservePreference<bool> redundantPSU("Redundant FOH PSU detected");
    PreservePreference<bool> linkEnabled("TolvaLink Enabled");
    PreservePreference<Cmn_String> linkName("TolvaLink System Name");
    PreservePreference<uint16_t> linkPort("TolvaLink TCP Port");

    bool standAlone = false;
    bool paliskPresent = false;
    inShared.GetSystemSetup(standAlone, paliskPresent);

    std::vector<std::unique_ptr<PreservePreferenceParentClass>> extras;
    bool value = false;
    if (inByScript)
    {
        // Any test level comes back as 1.
        extras.push_back(std::make_unique<PreservePreference<bool>>("Test Mode"));
        if (preferences.Read("Standalone Mode", value))
            standAlone = value;
    }
    int32_t testLevel = 0;
    if (preferences.Read("Test Mode", testLevel) && testLevel == cAutomationTestLevel)
        extras.push_back(std::make_unique<PreservePreference<int32_t>>("Test Mode"));
    if (!LS_Startel::IsXPEmbedded() && preferences.Read("Standalone Mode", value) && value)
        extras.push_back(std::make_unique<PreservePreference<bool>>("Standalone Mode"));

    // When the company key cannot be opened the product key stays, and the values are written
    // back over the old ones.
    Cmn_Registry company;
    if (Cmn_VERIFY(company.Create(HKEY_CURRENT_USER, cCompanyKey, eRegistryAccess_AllOperations)))
    {
        company.DeleteKeyRecursive("QEL");
        company.DeleteKeyRecursive("Kestro");
        Cmn_Preferences::SetRoot(cClearProductKey);
    }

    preferences.Write("Standalone Mode", standAlone);
    if (paliskPresent)
    {
        preferences.Write("Disable Palisk AutoStart", true);
        preferences.Write("Disable CS", true);
        preferences.Write("Status Update Thread Disable", true);
    }
    for (std::unique_ptr<PreservePreferenceParentClass>& extra : extras)
        extra.reset();
}
} // namespace

void ClearConsole(const ShellShared& inShared, bool inByScript)
{
    for (const char* key : cProgramKeys)
        Cmn_Preferences::Registry.DeleteKey(key);
    Cmn_CrashMonitor::ClearAll();
    WipeKeepingPreservedValues(inShared, inByScript);
    Cmn_Preferences::Flush();
    // The console's own machine starts the launcher again itself.
    if (!LS_Startel::IsXPEmbedded())
    {
        IPC_RemoteProcess launcher;
        Cmn_VERIFY(launcher.StartLocal(LS_Startel::kLauncherProgram, "wait", 0));
    }
}
