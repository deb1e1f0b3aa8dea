/*
 * Carries out the launcher's checks and set-up of the machine: motherboard and system software,
 * memory, console and computer names, file types, and the wait for device installation. What must
 * last between starts is kept in the registry, and findings go to the log or a dialog. A false
 * result of CheckBoardAndSystemSoftware is the case RefuseOtherBoardsSoftware explains to the user
 * before shutting down. The memory check and the device wait get their figures and clock as
 * parameters, which CheckPhysicalMemory and SystemDeviceSetupWatch supply from the platform.
 */
#include "Startel/Startel_Preparation.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_WaitDialog.h"
#include "Platform/Plt_DeviceSetup.h"
#include "Platform/Plt_Network.h"
#include "Platform/Plt_SystemActions.h"
#include "Platform/Plt_Thread.h"
#include "Platform/Plt_Time.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_NetworkConfig.h"
#include "Shared/LS_SystemInfo.h"
#include "Startel/Startel_StartUp.h"

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <fstream>

namespace
{
// Where the system software's revision is kept, as on the console's first platform.
constexpr const char* cEnvironmentKey =
    "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
// System modal, topmost, foreground, warning icon.
constexpr uint32_t cBoardNoticeFlags = 0x51030;
// Less than this, and the console's pages and mix engine do not fit.
constexpr uint32_t cLeastMemoryMB = 200;
constexpr const char* cRackName = "TolvaRack";
constexpr int32_t cRackSuffixLength = 6;
// The file types' registration is done when "Icon Association" holds this.
constexpr int32_t cFileTypesRegistered = 6;
constexpr const char* cFileTypesPackageName = "halvorn-kestro.xml";
constexpr uint32_t cMimeToolBoundMs = 60000;
constexpr uint32_t cQuietDeviceWaitMs = 15000;
constexpr uint32_t cDialogDeviceWaitMs = 60000;
constexpr uint32_t cDeviceWaitStepMs = 200;
// System modal, topmost, foreground, information icon.
constexpr uint32_t cDeviceWaitFlags = 0x51040;

// Whether a desktop session is there to hold the user's file types.
bool HasDesktop()
{
    // A variable that is set but empty counts as no session.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

void TraceDeviceSetupComplete()
{
    Cmn_Trace("Plug'n'play complete.\n");
}
} // namespace

// Compares the end of the stored revision with the detected board's tag. The result is false only
// when the revision ends with the tag of another listed board; a revision with no listed tag is
// accepted and gets this board's tag appended, so the next start finds it.
bool CheckBoardAndSystemSoftware()
{
    Cmn_Registry environment;
    Cmn_String revision;
    if (Cmn_VERIFY(environment.Create(HKEY_LOCAL_MACHINE, cEnvironmentKey)) &&
        !environment.Read("RUNTIMEOEMREV", revision))
        revision = Cmn_String();
    const EMotherboard board = LS_Startel::GetMotherboard();
    Cmn_VERIFY(board != eMotherboard_Unknown);
    const char* tag = LS_Startel::GetMotherboardSignature(board);
    bool matches = revision.EndsWith(tag, true);
    if (!matches)
    {
        matches = true;
        for (int32_t other = eMotherboard_IntelD865GBF; other <= eMotherboard_PortwellPEB7603;
             ++other)
            if (revision.EndsWith(LS_Startel::GetMotherboardSignature(EMotherboard(other)), true))
            {
                matches = false;
                break;
            }
    }
    const char* unknownTag = LS_Startel::GetMotherboardSignature(eMotherboard_Unknown);
    // A revision already ending in this board's tag or the unknown board's tag is left alone, so
    // tags do not pile up and the notice about an unknown board is not repeated once its tag is
    // stored.
    if (matches && !revision.EndsWith(tag, true) && !revision.EndsWith(unknownTag, true))
    {
        revision += tag;
        Cmn_VERIFY(environment.Write("RUNTIMEOEMREV", revision));
        if (board == eMotherboard_Unknown)
            Cmn_Dialog::AskUser("The motherboard is not recognized.", "Unknown Motherboard",
                                cBoardNoticeFlags, "Continue");
    }
    Cmn_String built;
    environment.Read("WEBUILDDATE", built);
    Cmn_Trace("%s - Built %s\n", revision.c_str(), built.c_str());
    Cmn_Trace("Motherboard: %s.\n", LS_Startel::GetMotherboardName(board));
    return matches;
}

void RefuseOtherBoardsSoftware()
{
    Cmn_FAILURE("This XPe system doesn't support this motherboard!");
    Cmn_Dialog::AskUser("The system software does not match the current hardware "
                        "configuration.\nPlease follow the instructions included with the latest "
                        "System Restore CD to update the system software.",
                        "Incorrect System Software", cBoardNoticeFlags, "Shut Down");
    RestartOrShutDown(false);
}

void CheckPhysicalMemory(bool inEmbedded)
{
    Plt_MemoryStatus status{};
    CheckMemoryFigures(Plt_GetMemoryStatus(status) ? &status : nullptr, inEmbedded);
}

// A null status means the figures could not be read: that is reported and the remembered size
// stays as it was.
void CheckMemoryFigures(const Plt_MemoryStatus* inStatus, bool inEmbedded)
{
    if (!Cmn_VERIFY(inStatus != nullptr))
        return;
    // Shifting by 20 turns bytes into whole megabytes, rounded down: 268435456 bytes give 256.
    const uint32_t totalMB = static_cast<uint32_t>(inStatus->mTotalPhysical >> 20);
    Cmn_Trace("Physical RAM: %u MB, Available: %" PRId64 " MB, Load: %u%%\n", totalMB,
              static_cast<int64_t>(inStatus->mAvailablePhysical >> 20), inStatus->mLoad);
    if (totalMB < cLeastMemoryMB)
    {
        Cmn_String message;
        message.Printf("Physical memory: %u MB. You should have 256 MB of RAM at least!", totalMB);
        Cmn_FAILURE(message.c_str());
    }
    if (!inEmbedded)
        return;
    uint32_t remembered = 0;
    if (!Cmn_Preferences::Registry.Read("Last Memory Configuration", remembered))
        remembered = 0;
    // Only a shrinking memory is warned about. With 512 remembered and 256 found, the warning is
    // logged and 256 is stored, so the next start is quiet; a first start has 0 remembered and
    // just stores the size.
    if (remembered > totalMB)
        Cmn_Warning("Physical memory discovered: %u MB. You used to have %u MB!", totalMB,
                    remembered);
    if (remembered != totalMB)
        Cmn_VERIFY(Cmn_Preferences::Registry.Write("Last Memory Configuration", totalMB));
}

void TraceConsoleName()
{
    Cmn_String name;
    // A missing name is created empty, so that the value exists from then on.
    if (!Cmn_Preferences::Registry.Read("ConsoleName", name))
        Cmn_VERIFY(Cmn_Preferences::Registry.Write("ConsoleName", Cmn_String()));
    else if (!name.IsEmpty())
        Cmn_Trace("Console Name: %s\n", name.c_str());
}

// Packs the last four bytes of the hardware address, first byte highest, into eight hexadecimal
// digits. An address 00:1B:21:3C:4D:5E gives "213c4d5e"; a shorter address is used whole, and an
// empty one gives "00000000".
Cmn_String GetAdapterAddressText()
{
    Plt_NetworkAdapter adapter;
    bool found = false;
    Cmn_VERIFY(Plt_GetFirstNetworkAdapter(adapter, found));
    const std::vector<uint8_t>& address = adapter.mHardwareAddress;
    uint32_t number = 0;
    const size_t first = address.size() > 4 ? address.size() - 4 : 0;
    for (size_t i = first; i < address.size(); ++i)
        number = number << 8 | address[i];
    Cmn_String text;
    text.Printf("%08x", number);
    return text;
}

// Gives a new name only to a computer still called by the plain rack name; an empty result means
// that the name stays. "TolvaRack" with "213c4d5e" becomes "TolvaRack3c4d5e", which no longer
// equals the plain name, so a later start leaves it alone.
Cmn_String RackComputerName(const Cmn_String& inName, const Cmn_String& inAddressText)
{
    if (!inName.Equal(cRackName, false))
        return Cmn_String();
    Cmn_String name(cRackName);
    name += inAddressText.End(cRackSuffixLength);
    return name;
}

void AssignRackComputerName()
{
    const Cmn_String name =
        RackComputerName(LS_NetworkConfig::GetComputerName(), GetAdapterAddressText());
    if (!name.IsEmpty())
        Cmn_VERIFY(LS_NetworkConfig::SetComputerName(name));
}

Cmn_String FileTypeMediaType(const LauncherFileType& inType)
{
    Cmn_String code(inType.mCodeName);
    Cmn_String type("application/x-");
    type += code.ToLower();
    return type;
}

// Builds the shared MIME-info document with one entry for each launcher file type. The table's
// texts go in unescaped, so they must not contain characters such as "&" or "<", and each
// extension must bring its own dot because the pattern puts only "*" before it.
Cmn_String FileTypesPackage()
{
    Cmn_String package("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info "
                       "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const LauncherFileType& type : kLauncherFileTypes)
    {
        // Globs match without regard to case: ".KRO" is a show file too.
        package.AppendPrintf("  <mime-type type=\"%s\">\n    <comment>%s</comment>\n"
                             "    <glob pattern=\"*%s\"/>\n  </mime-type>\n",
                             FileTypeMediaType(type).c_str(), type.mTypeName, type.mExtension);
    }
    package += "</mime-info>\n";
    return package;
}

// Registers the file types once per user. The done value is written only after the tool succeeded,
// so every earlier return leaves the work to be tried again at a later start; changing
// cFileTypesRegistered makes machines that are already registered do it again.
void RegisterFileTypes()
{
    int32_t done = 0;
    if (Cmn_Preferences::Registry.Read("Icon Association", done) && done == cFileTypesRegistered)
        return;
    if (!HasDesktop())
    {
        Cmn_Trace("No desktop session: the console's file types are registered at a later "
                  "start.\n");
        return;
    }
    Cmn_String folder;
    if (!Cmn_VERIFY(gLSFolderFinder.FindFolder(folder, eCmn_Folder_Temp, true)))
        return;
    // The name is appended without a separator, so the folder text has to end with one.
    const std::string path = std::string(folder.c_str()) + cFileTypesPackageName;
    {
        // The scope closes the stream, which flushes the file before xdg-mime reads it.
        const Cmn_String package = FileTypesPackage();
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(package.c_str(), package.GetLength());
        if (!Cmn_VERIFY(file.good()))
            return;
    }
    const bool installed = Plt_GetSystemActions().RunTool(
        {"xdg-mime", "install", "--mode", "user", path}, cMimeToolBoundMs);
    // Saved at once, because removing the file may change errno, and ENOENT is what tells a
    // missing tool from a failed one.
    const int error = errno;
    std::remove(path.c_str());
    if (!installed && error == ENOENT)
    {
        // A desktop without its tools is the user's to complete; no failure report for it.
        Cmn_Trace("xdg-mime is not installed: the console's file types were not registered.\n");
        return;
    }
    if (!Cmn_VERIFY(installed))
        return;
    Cmn_VERIFY(Cmn_Preferences::Registry.Write("Icon Association", cFileTypesRegistered));
}

DeviceSetupWatch SystemDeviceSetupWatch()
{
    return {[] { return Plt_DeviceSetupPending(); },
            [] { return Plt_MonotonicNanoseconds() / 1000000; },
            [](uint32_t inMs)
            {
                Plt_Sleep(inMs);
            }};
}

// Polls until device installation is done, first silently and then behind a dialog. Both limits
// count from the same start: the dialog appears after 15 seconds and the wait ends at 60, so it
// shows for about 45 seconds at most. An installation of 20 seconds shows it for about 5.
void WaitForDeviceSetup(const DeviceSetupWatch& inWatch)
{
    if (!inWatch.mPending())
    {
        TraceDeviceSetupComplete();
        return;
    }
    const uint64_t start = inWatch.mNowMs();
    Cmn_Trace("Plug'n'play underway...\n");
    while (inWatch.mNowMs() - start < cQuietDeviceWaitMs)
    {
        inWatch.mPause(cDeviceWaitStepMs);
        if (!inWatch.mPending())
        {
            TraceDeviceSetupComplete();
            return;
        }
    }
    Cmn_WaitDialog dialog("Please wait while the system is being configured...", "Please Wait...",
                          cDeviceWaitFlags, "");
    dialog.Show();
    // The user can end the wait early by closing the dialog.
    while (inWatch.mPending() && inWatch.mNowMs() - start < cDialogDeviceWaitMs &&
           dialog.IsVisible())
        inWatch.mPause(cDeviceWaitStepMs);
    dialog.Close();
    // The loop ends on completion, on time-out or on a closed dialog, so the state is asked once
    // more to log the right outcome.
    if (inWatch.mPending())
        Cmn_Trace("Plug'n'play did NOT complete!\n");
    else
        TraceDeviceSetupComplete();
}
