// The launcher's service commands that run or control other programs: an outside program run
// after the console quits, the hardware test, the plug-in host, the updaters, the file manager on
// a removable drive and the remote-desktop server's settings, and the network adapters' report.
// They run on the request thread.
#pragma once

#include "Hookvane/Hookvane_API.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>

class ShellShared;

// The launcher quits every program, then runs the program and, when asked, offers a restart.
void Shell_QuitToRunProgram(ShellShared& inShared, const Cmn_String& inPath, bool inShowTerminal,
                            bool inCheckRestart);
// Runs the hardware test's substitute from a drive, or the launcher's hardware test mode.
void Shell_RunHardwareTest(ShellShared& inShared);
// Starts the plug-in host from the programs' folder (traced when it is not there).
void Shell_StartPalisk();
// Offers to stop the running plug-in host, or to start one.
void Shell_ControlPalisk();
// Offers the updaters found on the drives, one after the other, and runs the one chosen.
void Shell_OfferUpdaters(ShellShared& inShared);
// The root of the drive to browse: the drive of that letter ('A' to 'Z'), else the first optical
// drive with a medium, else the first other removable drive with one; empty when there is none.
HOOKVANE_API Cmn_String Shell_DriveToBrowse(int32_t inDrive);
// On the console's machine: quits the console and opens the file manager on the drive to browse,
// or ends that file manager and goes on with the console.
void Shell_BrowseRemovableDrive(ShellShared& inShared, int32_t inDrive);
// Asks the remote-desktop server to show its default or current settings.
void Shell_EditVNCSettings();
// Shows each network adapter's name, addresses and hardware address.
void Shell_ShowIPConfiguration();
// The report that Shell_ShowIPConfiguration shows.
Cmn_String Shell_IPConfigurationText();
