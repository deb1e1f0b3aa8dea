/*
 * Carries out the service commands that start, stop or talk to other programs, several of them
 * after a question to the user. A program that is to replace the console is not started here:
 * Shell_QuitToRunProgram leaves its path and options in ShellShared and sets the events that end
 * the console, and both the updater offer and the hardware test's substitute finish there. The
 * file manager and the plug-in host are started directly. ShellShared keeps the file manager's
 * process between calls, so the same command can end it again, while the plug-in host is looked up
 * by its marker each time.
 */
#include "Hookvane/ProgramCommands.h"

#include "Hookvane/ShellShared.h"
#include "IPC/IPC_RemoteProcess.h"
#include "IPC/IPC_SingletonProcess.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/Plt_Drives.h"
#include "Platform/Plt_Network.h"
#include "Platform/Plt_WindowEndpoint.h"
#include "Platform/Plt_WindowMessageNames.h"
#include "Shared/LS_NetworkConfig.h"
#include "Shared/LS_Startel.h"
#include "Shared/LS_Updater.h"

#include <string_view>
#include <vector>

namespace
{
constexpr uint32_t cProgramAskQ2 = 0x51024;
constexpr uint32_t cProgramAskQ2b = 0x51124;
constexpr uint32_t cProgramAskQ3b = 0x51122;
constexpr uint32_t cProgramAskQ3c = 0x51222;
constexpr uint32_t cProgramAskWarn = 0x51030;
constexpr uint32_t cProgramAskNote = 0x50040;
constexpr const char* cPaliskMarker = "Kestro Process Palisk";
constexpr const char* cVNCWindow = "KAZ WinVNC Server Window & Class Name";

// The updaters on the drives, searched afresh when asked for.
class UpdaterOffer
{
public:
    // Only a reference is kept, so the shared state must outlive the offer.
    explicit UpdaterOffer(ShellShared& inShared) : mShared(inShared) {}

    // Goes round until the user cancels or chooses. Position is the updater on offer; passing the
    // last one leads to a new search, so each round offers what the drives hold at that moment.
    void Run()
    {
        size_t position = 0;
        for (;;)
        {
            // With two updaters, moving on from position 1 gives 2, which is the list's size: the
            // drives are searched again and the offer resumes at 0.
            if (mUpdaters.empty() || position >= mUpdaters.size())
            {
                LS_Startel::FindUpdaters(mUpdaters);
                position = 0;
            }
            if (mUpdaters.empty())
            {
                if (Cmn_Dialog::AskUser("No update could be found.\n\nPlease make sure that the "
                                        "appropriate media is inserted and try again.",
                                        "No Update Found", cProgramAskQ2b, "Cancel",
                                        "Try Again") == eDialogButton_Action1)
                    return;
                // The list is still empty here, which makes the next pass search again.
                continue;
            }
            // The reference holds for the whole pass, because the list is refilled only at the top
            // of the loop.
            const LS_Updater& updater = mUpdaters[position];
            // The medium may have gone since the search. A missing file is passed over without a
            // question, and when all are missing the position runs off the end and a new search
            // follows.
            if (!Cmn_FS::Exists(updater.mPath.c_str()))
            {
                ++position;
                continue;
            }
            switch (Ask(position))
            {
            case eDialogButton_Action3:
                // The medium may have been taken out while the question stood open; the console
                // must not quit for a program that is no longer there.
                if (Cmn_FS::Exists(updater.mPath.c_str()))
                    Shell_QuitToRunProgram(mShared, updater.mPath, true, true);
                return;
            case eDialogButton_Action2:
                ++position;
                break;
            default:
                return;
            }
        }
    }

private:
    // Cancel (1), the next updater (2) or run this one (3); one updater has no next.
    EDialogButton Ask(size_t inPosition) const
    {
        const LS_Updater& updater = mUpdaters[inPosition];
        const size_t count = mUpdaters.size();
        // A lone updater gets a dialog of two buttons, whose second one runs it. That answer is
        // translated to Action3, which Run takes as the order to run; any other answer becomes a
        // cancel.
        if (count == 1)
            return Cmn_Dialog::AskUser(updater.mDescription.c_str(), updater.mTitle.c_str(),
                                       cProgramAskQ2b, "Cancel",
                                       updater.mButton.c_str()) == eDialogButton_Action2
                       ? eDialogButton_Action3
                       : eDialogButton_Action1;
        // The label tells where Action2 leads. Three updaters read Next, Last and First at
        // positions 0, 1 and 2; two read Next and First, since Last needs at least three.
        const char* view = inPosition + 1 == count                 ? "View First Updater"
                           : inPosition + 2 == count && count >= 3 ? "View Last Updater"
                                                                   : "View Next Updater";
        return Cmn_Dialog::AskUser(updater.mDescription.c_str(), updater.mTitle.c_str(),
                                   cProgramAskQ3c, "Cancel", view, updater.mButton.c_str());
    }

    ShellShared& mShared;
    std::vector<LS_Updater> mUpdaters;
};

Cmn_String HardwareAddressText(const std::vector<uint8_t>& inAddress)
{
    Cmn_String text;
    // Each byte brings its own colon and the last colon is cut afterwards: the bytes 2 and 10 give
    // "02:0A:" and then "02:0A". An empty address has no colon to cut.
    for (uint8_t byte : inAddress)
        text.AppendPrintf("%02X:", byte);
    if (!text.IsEmpty())
        text.TrimEnd(1);
    return text;
}
} // namespace

void Shell_QuitToRunProgram(ShellShared& inShared, const Cmn_String& inPath, bool inShowTerminal,
                            bool inCheckRestart)
{
    Cmn_Trace("Quiting Tolva to run '%s'\n", inPath.c_str());
    // The path and both options must be in place before the events are set, since a thread woken
    // by quit-all may read them at once.
    inShared.ExitProcess() = inPath;
    inShared.ShowExitProcessTerminal() = inShowTerminal;
    inShared.CheckIfRestartNecessary() = inCheckRestart;
    inShared.PauseEvent().SetEvent();
    inShared.QuitAllEvent().SetEvent();
}

void Shell_RunHardwareTest(ShellShared& inShared)
{
    LS_Updater substitute;
    // A substitute makes the console quit first, with no terminal and no restart check. Without
    // one the test is started and the console's events are left alone.
    if (LS_Startel::FindHalvtestSubstitute(substitute))
    {
        Cmn_Trace("Running Halvtest substitute '%s'...\n", substitute.mPath.c_str());
        Shell_QuitToRunProgram(inShared, substitute.mPath, false, false);
        return;
    }
    Cmn_Trace("Running HalvTest...\n");
    LS_Startel::RunHalvTest();
}

void Shell_StartPalisk()
{
    // The process object is local, so nothing here follows the host once it is started, and the
    // caller is not told of a failure.
    IPC_RemoteProcess palisk;
    if (!palisk.StartLocal(ShellShared::kPluginHostProgram, Cmn_String()))
        Cmn_Trace("The plug-in host could not be started: '%s' is not beside the programs.\n",
                  ShellShared::kPluginHostProgram);
}

void Shell_ControlPalisk()
{
    uint32_t processID = 0;
    // The probe goes by marker and not by a remembered process, so it does not matter who started
    // the host.
    if (!IPC_SingletonProcess::ProbeExistance(cPaliskMarker, processID))
    {
        if (Cmn_Dialog::AskUser("Should a Palisk process be started?",
                                "Could not locate a Palisk process...", cProgramAskQ2, "Start",
                                "Cancel") == eDialogButton_Action1)
            Shell_StartPalisk();
        return;
    }
    if (Cmn_Dialog::AskUser("Should the Palisk continue to run?", "The Palisk is RUNNING...",
                            cProgramAskQ2, "Leave it", "Stop it") != eDialogButton_Action2)
        return;
    IPC_RemoteProcess palisk;
    // The host may have ended while the question stood open, so Kill depends on the process ID
    // still being usable.
    if (palisk.UseProcessID(static_cast<int32_t>(processID)))
        palisk.Kill();
}

void Shell_OfferUpdaters(ShellShared& inShared)
{
    UpdaterOffer(inShared).Run();
}

Cmn_String Shell_DriveToBrowse(int32_t inDrive)
{
    Plt_Drive drive;
    // A letter asks for that drive alone: when 'E' is not found the result is empty and no other
    // drive is tried. A parameter of 0 goes on to the search.
    if (inDrive >= 'A' && inDrive <= 'Z')
        return Plt_FindDrive(static_cast<char>(inDrive), drive) ? drive.mRoot.c_str() : "";
    // The list is kept in a local variable because removable points into it until the return.
    const std::vector<Plt_Drive> drives = Plt_GetDriveTable().GetDrives();
    const Plt_Drive* removable = nullptr;
    for (const Plt_Drive& candidate : drives)
    {
        if (!candidate.mVolumeReadable)
            continue;
        // An optical drive wins at once, even after a removable one has been noted. Of several
        // removable drives the first is kept.
        if (candidate.mType == ePlt_DriveType_CDROM)
            return candidate.mRoot.c_str();
        if (removable == nullptr && candidate.mType == ePlt_DriveType_Removable)
            removable = &candidate;
    }
    return removable != nullptr ? removable->mRoot.c_str() : "";
}

void Shell_BrowseRemovableDrive(ShellShared& inShared, int32_t inDrive)
{
    if (!LS_Startel::IsXPEmbedded())
        return;
    IPC_RemoteProcess& browser = inShared.ExternalProcess();
    // The command works as a switch: while the file manager's process is held, a second request
    // ends it and sets the pause event, which lets the console go on.
    if (browser.IsValid())
    {
        inShared.StopExternalProcess();
        inShared.PauseEvent().SetEvent();
        return;
    }
    // The pause event is reset before the quit is announced, so that the console, once it has
    // quit, stays away while the file manager is in use.
    inShared.PauseEvent().ResetEvent();
    inShared.QuitAllEvent().SetEvent();
    const Cmn_String root = Shell_DriveToBrowse(inDrive);
    if (root.IsEmpty())
        Cmn_Trace("No removable drive with a medium was found: the file manager shows the "
                  "machine.\n");
    // The flag is raised before the start and taken back on failure, so there is no moment when
    // the file manager runs without it.
    inShared.SetExplorerIsRunning(true);
    if (!browser.ShellCommand("open", root.IsEmpty() ? "/" : root.c_str(), nullptr, nullptr))
    {
        // Nothing to wait for: the console comes back.
        Cmn_Trace("The file manager could not be started.\n");
        inShared.SetExplorerIsRunning(false);
        inShared.PauseEvent().SetEvent();
    }
}

void Shell_EditVNCSettings()
{
    const std::string_view title = cVNCWindow;
    const Plt_WindowHandle server = Plt_FindWindow(cVNCWindow, &title);
    if (server == kPlt_NoWindow)
    {
        Cmn_Dialog::AskUser("Could not located a VNC Server...", "No VNC Server", cProgramAskWarn,
                            "OK");
        return;
    }
    const EDialogButton answer =
        Cmn_Dialog::AskUser("Which VNC settings do you want to edit?", "VNC Server Settings?",
                            cProgramAskQ3b, "Default Settings", "Current Settings", "Cancel");
    if (answer == eDialogButton_Action3 || answer == eDialogButton_None)
        return;
    // Registered once, on first use. The server knows the message by this same name, so the text
    // must not change on one side only.
    static const uint32_t sUserPreferences =
        Plt_RegisterWindowMessage("KAZ WinVNC Show User Preferences");
    static const uint32_t sDefaultPreferences =
        Plt_RegisterWindowMessage("KAZ WinVNC Show Default Preferences");
    Plt_PostWindowMessage(
        server, {answer == eDialogButton_Action1 ? sDefaultPreferences : sUserPreferences, 0, 0});
}

Cmn_String Shell_IPConfigurationText()
{
    std::vector<Plt_NetworkAdapter> adapters;
    // A failed query and an empty list get texts of their own, so the dialog has something to show
    // in either case.
    if (!Plt_GetNetworkAdapters(adapters))
        return "Could not get the adapter list...";
    if (adapters.empty())
        return "No Network Adapter could be found.";
    Cmn_String text;
    for (const Plt_NetworkAdapter& adapter : adapters)
    {
        text += adapter.mName.c_str();
        text += "\n          IP: ";
        for (uint32_t address : adapter.mAddresses)
            text += LS_NetworkConfig::FormatIPAddress(address);
        text += "\n          MAC: ";
        text += HardwareAddressText(adapter.mHardwareAddress);
        text += "\n";
    }
    return text;
}

void Shell_ShowIPConfiguration()
{
    Cmn_Dialog::AskUser(Shell_IPConfigurationText().c_str(), "IP Configuration", cProgramAskNote,
                        "OK");
}
