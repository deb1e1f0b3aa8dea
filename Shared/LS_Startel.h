// What every program of the console asks of the launcher and the GUI without a pipe: requests
// posted to their hidden windows, a restart of the software, outside programs to show files in.
// Also the installation queries that the lowest layers of the library ask as well as the programs
// (is this the console's own machine, does the software run as the stand-alone editor, does the
// GUI keep its windows in a fixed stacking order; each answer is computed on its first call and
// kept for the life of the process) and the clipboard copy of the dialogs.
//
// The functions run on the caller's thread and never wait for the other program to act.
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_String.h"
#include "Platform/Plt_WindowEndpoint.h"
#include "Shared/LS_StartelCommands.h"

class IPC_RemoteProcess;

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

// The hidden windows that take the requests.
inline constexpr const char* kLauncherWindowClass = "STATIC";
inline constexpr const char* kLauncherWindowTitle =
    "Startel Event & Shortcut Processing Window {58D7A56B-1816-4c14-A0B4-AEF0CB495D42}";
inline constexpr const char* kGUIWindowClass = "KAZ Host Window Class";
inline constexpr const char* kPHWindowClass = "PH Main Window Class";
// The launcher program, in the program's own folder.
inline constexpr const char* kLauncherProgram = "Startel";

// Each post goes to the window found last; when that fails the window is looked up again (by
// class and, for the launcher, title) and the post made to the new one.
// Posts the launcher request; true when it was posted. After a posted restart-class command the
// restart callback is called, when one is installed.
COREKIT_API bool Request(EStartelCommand inCommand, int32_t inParameter);
// Hands a key-down of the console's window to the launcher's keyboard filter: the key's message
// (key-down, or system key-down for a key with Alt), the virtual key with the scan code in bits
// 16-31, and the Ctrl (1), Shift (2) and Windows (8) keys held. True when it was posted.
COREKIT_API bool ForwardKeyDown(bool inSystemKey, uint32_t inKey, uint32_t inModifiers);
// Installs the restart callback once; a second one is a failed verification and the first
// stays.
COREKIT_API void SetSoftwareRestartCallback(void (*inCallback)());
COREKIT_API bool SendGUIMessage(EIPCGUIMessage inMessage, uint32_t inWParam, int32_t inLParam);
COREKIT_API bool SendGUIRequest(EIPCGUIRequest inRequest, int32_t inParameter);
COREKIT_API bool SendPHMessage(uint32_t inMessage, uint32_t inWParam, int32_t inLParam);
// Asks the GUI to bring the process (or the window) to the front; when the GUI cannot be asked,
// the process is asked itself (with 500 ms to show a window); a window is then left as it is.
COREKIT_API void SetForegroundProcess(const IPC_RemoteProcess& inProcess);
COREKIT_API void SetForegroundWindow(Plt_WindowHandle inWindow);
// Sets the launcher's restart and shutdown events (only when the launcher made them), so that it
// restarts the machine when the system quits.
COREKIT_API void ScheduleRebootOnQuit();

// Whether work is pending for the next start of the machine: the machine keys of pending
// renames and run-once programs (missing ones are created empty) hold something.
COREKIT_API bool IsRestartNecessary();

// Asks the launcher to quit every program; off the console's machine a new launcher is started
// from the program's folder, which waits for the old one to end and starts the software again.
// False when the request was not posted, or the new launcher did not start.
COREKIT_API bool SoftwareRestart();
// The same, into the launcher's diagnostics run mode.
COREKIT_API bool RunHalvTest();
// Stores the command line for the launcher and asks it to quit the console and run it; false
// when the preference could not be written or the request not posted.
COREKIT_API bool RunExternalProgram(const Cmn_String& inCommandLine);

// Show a file in an outside program and bring it to the front: the program the desktop
// associates with it; the desktop's editor; an XML viewer (the console's own beside the program
// on the console's machine, else the desktop's). outProcess (when given) holds the started
// process. True when the process runs after the start.
COREKIT_API bool OpenDocument(Cmn_String inPath, IPC_RemoteProcess* outProcess = nullptr);
COREKIT_API bool OpenWithNotepad(Cmn_String inPath, IPC_RemoteProcess* outProcess = nullptr);
COREKIT_API bool OpenXMLFile(Cmn_String inPath, IPC_RemoteProcess* outProcess = nullptr);
} // namespace LS_Startel
