/*
 * Passes requests to the software's other processes as posted window messages, and starts programs
 * and documents. The launcher, GUI and PH windows each have a remembered handle that
 * LS_RememberedWindow::Post reuses or looks up again, so a caller learns whether a message was
 * posted, not whether it was acted on. Request also runs a process-wide callback for restart-class
 * commands, and the restart and external-program functions build on it. The Open functions end in
 * ShowStarted, which asks the GUI to bring the new process forward and does it directly when no
 * GUI window takes the message.
 */
#include "IPC/IPC_Event.h"
#include "IPC/IPC_RemoteProcess.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_Startel.h"

#include <atomic>
#include <string_view>
#include <vector>

namespace
{
// How long a process asked to come to the front itself may take to show a window.
constexpr uint32_t kForegroundWaitMs = 500;

// A window found by class (and title), remembered until a post to it fails. Plain process-wide
// state; the atomics only keep a race between threads well defined.
struct LS_RememberedWindow
{
    const char* mClass;
    const char* mTitle; // null: any title
    std::atomic<Plt_WindowHandle> mHandle{kPlt_NoWindow};

    // Tries the remembered handle first. With no handle, or after a failed post, it searches once,
    // stores the result even when that is kPlt_NoWindow, and posts once more; a second failure
    // goes to the caller.
    bool Post(uint32_t inMessage, uint32_t inWParam, int32_t inLParam)
    {
        const Plt_PostedMessage message{inMessage, inWParam, inLParam};
        Plt_WindowHandle window = mHandle.load();
        if (window != kPlt_NoWindow && Plt_PostWindowMessage(window, message))
            return true;
        // The search receives the address of this view, so it must live until the call returns. A
        // null mTitle passes null rather than the empty view.
        const std::string_view title = mTitle ? mTitle : "";
        window = Plt_FindWindow(mClass, mTitle ? &title : nullptr);
        mHandle.store(window);
        return window != kPlt_NoWindow && Plt_PostWindowMessage(window, message);
    }
};

LS_RememberedWindow sLauncherWindow{LS_Startel::kLauncherWindowClass,
                                    LS_Startel::kLauncherWindowTitle};
LS_RememberedWindow sGUIWindow{LS_Startel::kGUIWindowClass, nullptr};
LS_RememberedWindow sPHWindow{LS_Startel::kPHWindowClass, nullptr};
std::atomic<void (*)()> sSoftwareRestartCallbackFun{nullptr};

// The machine keys that hold work for the next start, and what tells that they do.
struct LS_PendingWork
{
    const char* mKey;
    const char* mValue; // null: any sub-key or value
};
// IsRestartNecessary goes through the rows in this order and stops at the first hit, so the order
// decides which key the trace names. The second row names a value because the Session Manager key
// has other contents on every system.
constexpr LS_PendingWork cPendingWork[] = {
    {"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\FileRenameOperations", nullptr},
    {"SYSTEM\\CurrentControlSet\\Control\\Session Manager", "PendingFileRenameOperations"},
    {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce", nullptr},
    {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnceEx", nullptr},
};

// A key that cannot be opened counts as holding no work.
bool HoldsWork(const LS_PendingWork& inWork)
{
    Cmn_Registry key;
    if (!key.Create(HKEY_LOCAL_MACHINE, inWork.mKey, eRegistryAccess_ReadOnly, false))
        return false;
    key.Flush();
    if (inWork.mValue)
    {
        int32_t size = 0;
        // Whether the size can be had is the answer; the size itself is dropped.
        return key.GetSize(inWork.mValue, size);
    }
    std::string name;
    uint32_t type = 0;
    std::vector<uint8_t> data;
    // Index 0 is enough, since one sub-key or one value already means work.
    return Plt_Registry::EnumKey(key, 0, name) == Plt_Registry::eStatus_Ok ||
           Plt_Registry::EnumValue(key, 0, name, type, data) == Plt_Registry::eStatus_Ok;
}

// Shows the file in a started process and brings that to the front.
bool ShowStarted(IPC_RemoteProcess& inProcess, bool inStarted)
{
    if (!inStarted)
        return false;
    LS_Startel::SetForegroundProcess(inProcess);
    // A start that succeeded still gives false when the process has ended by now.
    return inProcess.IsRunning();
}

// The quotes keep a path with blanks together as one argument.
Cmn_String Quoted(const Cmn_String& inPath)
{
    return Cmn_String("\"") + inPath + "\"";
}
} // namespace

// The callback runs on the caller's thread, after the command is posted and before this returns.
// Nothing is called when the post fails.
bool LS_Startel::Request(EStartelCommand inCommand, int32_t inParameter)
{
    if (!sLauncherWindow.Post(kWM_App, static_cast<uint32_t>(inCommand), inParameter))
        return false;
    // Every posted restart-class command counts, whichever window took it.
    if (LS_IsRestartClassCommand(inCommand))
        if (void (*callback)() = sSoftwareRestartCallbackFun.load())
            callback();
    return true;
}

bool LS_Startel::ForwardKeyDown(bool inSystemKey, uint32_t inKey, uint32_t inModifiers)
{
    return sLauncherWindow.Post(inSystemKey ? kWM_SysKeyDown : kWM_KeyDown, inKey,
                                static_cast<int32_t>(inModifiers));
}

void LS_Startel::SetSoftwareRestartCallback(void (*inCallback)())
{
    // The exchange succeeds only while no callback is set. A second registration is reported and
    // the first one stays in force.
    void (*none)() = nullptr;
    if (!sSoftwareRestartCallbackFun.compare_exchange_strong(none, inCallback))
        Cmn_Assert::FailedVerify("!sSoftwareRestartCallbackFun", __FILE__, __LINE__);
}

bool LS_Startel::SendGUIMessage(EIPCGUIMessage inMessage, uint32_t inWParam, int32_t inLParam)
{
    return sGUIWindow.Post(inMessage, inWParam, inLParam);
}

bool LS_Startel::SendGUIRequest(EIPCGUIRequest inRequest, int32_t inParameter)
{
    return SendGUIMessage(eIPCGUIMessage_Request, static_cast<uint32_t>(inRequest), inParameter);
}

bool LS_Startel::SendPHMessage(uint32_t inMessage, uint32_t inWParam, int32_t inLParam)
{
    return sPHWindow.Post(inMessage, inWParam, inLParam);
}

void LS_Startel::SetForegroundProcess(const IPC_RemoteProcess& inProcess)
{
    // The fallback depends on the post alone: a GUI that takes the message but does nothing with
    // it does not trigger it.
    if (!SendGUIRequest(eIPCGUIRequest_SetForegroundProcess,
                        static_cast<int32_t>(inProcess.GetProcessID())))
        inProcess.SetForeground(kForegroundWaitMs);
}

// There is no fallback here: without a GUI window the request is dropped and the caller is not
// told.
void LS_Startel::SetForegroundWindow(Plt_WindowHandle inWindow)
{
    SendGUIRequest(eIPCGUIRequest_SetForegroundWindow, static_cast<int32_t>(inWindow));
}

void LS_Startel::ScheduleRebootOnQuit()
{
    // Only named events are set; no message is posted and nothing restarts at this point.
    IPC_Event::GrabAndSet("Kestro Restart requested", true);
    IPC_Event::GrabAndSet("Kestro Shutdown requested", true);
}

bool LS_Startel::IsRestartNecessary()
{
    for (const LS_PendingWork& work : cPendingWork)
        if (HoldsWork(work))
        {
            Cmn_Trace("Need to reboot for the key: '%s'\n", work.mKey);
            return true;
        }
    return false;
}

bool LS_Startel::SoftwareRestart()
{
    // The quit command goes out before the new launcher starts; afterwards the search by class and
    // title could find the new launcher and tell that one to quit. Without a launcher window
    // nothing is started.
    if (!Request(eStartelCommand_QuitAll, 0))
        return false;
    // The console's launcher is the machine's shell: it starts the software again itself.
    if (IsXPEmbedded())
        return true;
    IPC_RemoteProcess launcher;
    return launcher.StartLocal(kLauncherProgram, "wait");
}

bool LS_Startel::RunHalvTest()
{
    // Written before the restart, so that the value is in place when the software comes up again.
    Cmn_Preferences::Registry.Write("One Time Run Mode", int32_t(3));
    return SoftwareRestart();
}

bool LS_Startel::RunExternalProgram(const Cmn_String& inCommandLine)
{
    // A message carries just two integers, so the command line travels through the preferences. It
    // must be written before the launcher is told, and a failed write sends no command.
    if (!Cmn_Preferences::Registry.Inited() ||
        !Cmn_Preferences::Registry.Write("Startel External Program", inCommandLine))
        return false;
    return Request(eStartelCommand_RunExternalProgram, 0);
}

bool LS_Startel::OpenDocument(Cmn_String inPath, IPC_RemoteProcess* outProcess)
{
    // Stands in when the caller does not want the process, so that the rest works the same either
    // way.
    IPC_RemoteProcess temporary;
    IPC_RemoteProcess& process = outProcess ? *outProcess : temporary;
    return ShowStarted(process, process.ShellCommand("open", inPath.c_str(), nullptr, nullptr));
}

bool LS_Startel::OpenWithNotepad(Cmn_String inPath, IPC_RemoteProcess* outProcess)
{
    IPC_RemoteProcess temporary;
    IPC_RemoteProcess& process = outProcess ? *outProcess : temporary;
    // Differs from OpenDocument only in the verb; no particular program is named.
    return ShowStarted(process, process.ShellCommand("edit", inPath.c_str(), nullptr, nullptr));
}

bool LS_Startel::OpenXMLFile(Cmn_String inPath, IPC_RemoteProcess* outProcess)
{
    IPC_RemoteProcess temporary;
    IPC_RemoteProcess& process = outProcess ? *outProcess : temporary;
    // Outside the console's own system the shell picks the program. On it, the viewer from the
    // program's own folder is started by name instead.
    if (!IsXPEmbedded())
        return ShowStarted(process, process.ShellCommand("open", inPath.c_str(), nullptr, nullptr));
    Cmn_String folder;
    if (!gLSFolderFinder.FindFolder(folder, eCmn_Folder_Bin, false))
        return Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder(path, eCmn_Folder_Bin)",
                                        __FILE__, __LINE__);
    return ShowStarted(process, process.Start(folder + "XMLPad", Quoted(inPath)));
}
