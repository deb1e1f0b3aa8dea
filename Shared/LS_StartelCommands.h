// The requests that programs post to the launcher's request window and to the GUI's host window:
// the numbers are the protocol between the programs.
#pragma once

#include <cstdint>

// Launcher requests: WM_APP with the command as wParam and its parameter as lParam.
enum EStartelCommand : int32_t
{
    eStartelCommand_First = 1,
    eStartelCommand_MixcoreSavingStarted = 1,
    eStartelCommand_MixcoreSavingEnded = 2,
    eStartelCommand_ClearConsoleAndRestart = 3,
    eStartelCommand_ClearConsoleAndRestartByScript = 4,
    eStartelCommand_ShutDownPrompt = 5,
    eStartelCommand_QuitAll = 6,
    eStartelCommand_Restart = 7,
    eStartelCommand_RestartPrompt = 8,
    eStartelCommand_ShutDown = 9,
    eStartelCommand_ExplorerOnRemovableDrive = 10,
    eStartelCommand_LauncherCrashTest = 11,
    eStartelCommand_RunExternalProgram = 12,
    eStartelCommand_RunHardwareTest = 13,
    eStartelCommand_ShowNewestLog = 15,
    eStartelCommand_CrashDumpProcess = 16,
    eStartelCommand_RunCommandPrompt = 17,
    eStartelCommand_RunTaskManager = 18,
    eStartelCommand_RunRegistryEditor = 19,
    eStartelCommand_RunControlPanel = 20,
    eStartelCommand_RunNotepad = 21,
    eStartelCommand_ShowSystemProperties = 22,
    eStartelCommand_ShowPowerOptions = 23,
    eStartelCommand_ShowNetworkConnections = 24,
    eStartelCommand_ShowDeviceManager = 25,
    eStartelCommand_DiskMaintenance = 26,
    eStartelCommand_StartPalisk = 27,
    eStartelCommand_RunDebugView = 28,
    eStartelCommand_ShowLogFolder = 29,
    eStartelCommand_ShowLogTerminal = 30,
    eStartelCommand_PaliskControl = 31,
    eStartelCommand_OpenLogOptions = 32,
    eStartelCommand_SelectRunConfiguration = 33,
    eStartelCommand_OpenAutoRunScript = 34,
    eStartelCommand_OpenLastScript = 35,
    eStartelCommand_GUIRequest14 = 36,
    eStartelCommand_ForceTeskIdentification = 37,
    eStartelCommand_GUIRequest10 = 38,
    eStartelCommand_ContinueScript = 39,
    eStartelCommand_ProtectScriptStateAndGUIRequest11 = 40,
    eStartelCommand_GUIRequest12 = 41,
    eStartelCommand_GUIRequest13 = 42,
    eStartelCommand_FindUpdaters = 43,
    eStartelCommand_ShowShortcutsHelp = 44,
    eStartelCommand_SelectRunMode = 45,
    eStartelCommand_UseYHose = 46,
    eStartelCommand_ShiftSnakeInputs = 47,
    eStartelCommand_ShiftSnakeOutputs = 48,
    eStartelCommand_RedundantJessekRecord = 49,
    eStartelCommand_CrashMonitoringTesting = 50,
    eStartelCommand_ChannelTableTest = 51,
    eStartelCommand_StatusUpdateThread = 52,
    eStartelCommand_SilentCSErrors = 53,
    eStartelCommand_ShowIPConfiguration = 54,
    eStartelCommand_ReapplyTuneUps = 55,
    eStartelCommand_TestModeOptions = 56,
    eStartelCommand_ScanLogs = 57,
    eStartelCommand_GUIRequest5 = 58,
    eStartelCommand_ShowVersions = 59,
    eStartelCommand_VNCSettings = 60,
    eStartelCommand_PowerSupplyAlerts = 61,
    eStartelCommand_ManualAssert = 62,
    eStartelCommand_TraceDelayCompensation = 63,
    eStartelCommand_GUIRequest16 = 64,
    eStartelCommand_PlugInSettingsOptimization = 65,
    eStartelCommand_KillMixcore = 66,
    eStartelCommand_GUIRequest21 = 67,
    eStartelCommand_GUIRequest20 = 68,
    eStartelCommand_GUIRequest19 = 69,
    eStartelCommand_GUIRequest22 = 70,
    eStartelCommand_GUIRequest23 = 71,
    eStartelCommand_ParamImageConsistencyChecks = 72,
    eStartelCommand_DizezEreviUnderreporting = 73,
    eStartelCommand_SnapshotRecallTuning = 74,
    eStartelCommand_ToggleNetworkClient = 75,
    eStartelCommand_Limit = 76,
};
static_assert(sizeof(EStartelCommand) == 4);

// The commands after which the console's programs go down or restart.
constexpr bool LS_IsRestartClassCommand(EStartelCommand inCommand)
{
    return inCommand >= eStartelCommand_ClearConsoleAndRestart &&
           inCommand <= eStartelCommand_LauncherCrashTest;
}

// Messages to the GUI's host window.
enum EIPCGUIMessage : uint32_t
{
    eIPCGUIMessage_Key = 0x8001,   // a key event from another program
    eIPCGUIMessage_Wheel = 0x8002, // a wheel event from another program
    eIPCGUIMessage_RackProgress =
        0x8003,                      // wParam: percent done (101: finished), lParam: 0 reshuffle
    eIPCGUIMessage_Request = 0x8004, // wParam: an EIPCGUIRequest, lParam: its parameter
};

// GUI requests.
enum EIPCGUIRequest : int32_t
{
    eIPCGUIRequest_First = 1,
    eIPCGUIRequest_ShutDownPrompt = 2,
    eIPCGUIRequest_RestartPrompt = 3,
    eIPCGUIRequest_Redraw = 4,
    eIPCGUIRequest_ShowHardwareMonitor = 5,
    eIPCGUIRequest_FindUpdaters = 6,
    eIPCGUIRequest_LogMarker = 7,
    eIPCGUIRequest_SetForegroundProcess = 8, // parameter: a process id
    eIPCGUIRequest_SetForegroundWindow = 9,  // parameter: a window handle
    eIPCGUIRequest_StartScript = 10,
    eIPCGUIRequest_PauseScript = 11,
    eIPCGUIRequest_StepScript = 12,
    eIPCGUIRequest_EditScript = 13,
    eIPCGUIRequest_ShowScriptTrace = 14,
    eIPCGUIRequest_ShowVersions = 15,
    eIPCGUIRequest_PlugInRacksReset = 16, // parameter: 0 ask, 1 reset at once
    eIPCGUIRequest_WriteSystemReport = 17,
    eIPCGUIRequest_ShortcutsEnabled = 18, // parameter: 1 the expert set, 0 the support set
    eIPCGUIRequest_MixcoreConsoleWindow = 19,
    eIPCGUIRequest_CSConsoleWindow = 20,
    eIPCGUIRequest_GUIConsoleWindow = 21,
    eIPCGUIRequest_PaliskConsoleWindow = 22,
    eIPCGUIRequest_LinkConsoleWindow = 23,
    eIPCGUIRequest_Limit = 24,
};
static_assert(sizeof(EIPCGUIRequest) == 4);

// The named event that the GUI sets once its system report is written (request 17).
inline constexpr const char* kLS_SystemInformationEventName = "System Information.html";
// The named event that lets a paused script go on.
inline constexpr const char* kLS_ContinueScriptEventName = "Kestro Continue Script";
