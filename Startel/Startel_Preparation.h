// What the launcher checks and sets up on the machine before it starts any console program: the
// memory, the console machine's name, the console's file types on the desktop and the end of
// device set-up. Steps that belong to the console's own machine (appliance mode) are the
// caller's to skip elsewhere. Failed checks are reported and the run goes on.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Platform/Plt_Diagnostics.h"

#include <cstdint>
#include <functional>

// Traces the memory figures and reports a machine with too little memory; on the console's own
// machine also a machine that lost memory since the last start, whose size it remembers.
void CheckPhysicalMemory(bool inEmbedded);
// The same with figures already read; null: they could not be read.
void CheckMemoryFigures(const Plt_MemoryStatus* inStatus, bool inEmbedded);

// Whether the installed system software was made for this machine's board: a revision without a
// board's tag gets this board's tag (and an unknown board is shown once). False only when the
// revision carries another board's tag.
bool CheckBoardAndSystemSoftware();
// Refuses to run the console on system software of another board: reported, told to the user,
// then the machine shuts down.
[[noreturn]] void RefuseOtherBoardsSoftware();

// Traces the console's name, and makes the preference for it when it is missing.
void TraceConsoleName();

// The first network adapter's address as an eight-figure lower-case hexadecimal number of its
// last four bytes (the last byte lowest); "00000000" when there is no adapter.
Cmn_String GetAdapterAddressText();
// The name a rack machine takes from its adapter address: "TolvaRack" (in any letter case) gets
// the address's last six figures; any other name is kept (empty result).
Cmn_String RackComputerName(const Cmn_String& inName, const Cmn_String& inAddressText);
// Renames a rack machine still called by the rack's name (the system uses it from its next start).
void AssignRackComputerName();

// The console's show, plug-in and preset files, as the desktop's file types.
struct LauncherFileType
{
    const char* mTypeName;  // what the desktop calls the type
    const char* mCodeName;  // its registered name
    const char* mExtension; // with its dot
};
inline constexpr LauncherFileType kLauncherFileTypes[] = {
    {"Tolva Kestro Document File", "Halvorn.Kestro.ShowFile.1", ".kro"},
    {"Trackmill Plug-In", "Halvorn.Kestro.Plug-In.1", ".rvk"},
    {"Trackmill Disabled Plug-In", "Halvorn.Kestro.Plug-InDisabled.1", ".rvq"},
    {"Trackmill Plug-In Preset", "Halvorn.Kestro.Preset.1", ".kpr"},
};
// The media type of a file type ("application/x-" and the lower-case code name).
Cmn_String FileTypeMediaType(const LauncherFileType& inType);
// The desktop's type package (shared MIME info) that declares every file type.
Cmn_String FileTypesPackage();
// Registers the file types for the user through the desktop's xdg-mime, once per installation
// (the preference "Icon Association" marks it done); skipped, and tried again at the next start,
// when there is no desktop or the tool is missing or failed.
void RegisterFileTypes();

// Waits for the system to finish setting up plugged-in devices: up to 15 s quietly, then up to
// a minute more with a wait dialog the user may close. The clock and the pause are the caller's
// for tests.
struct DeviceSetupWatch
{
    std::function<bool()> mPending;
    std::function<uint64_t()> mNowMs;
    std::function<void(uint32_t)> mPause;
};
DeviceSetupWatch SystemDeviceSetupWatch();
void WaitForDeviceSetup(const DeviceSetupWatch& inWatch);
