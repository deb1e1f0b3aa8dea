/*
 * Serves the launcher's requests that need a dialog or a viewer. Simple preferences are rows of
 * one table, which Shell_AskPreferenceQuestion searches by command and turns into a dialog and a
 * registry write. Logs, scripts and the help text are first located on disk and then go through
 * OpenInViewer, which keeps one viewer process per slot. A program index selects both the name and
 * the log viewer slot, so the two arrays must stay in step. The slots are plain statics without a
 * lock, which relies on the calls coming from one thread.
 */
#include "Hookvane/ServiceCommands.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_RemoteProcess.h"
#include "Shared/LS_Startel.h"
#include "Shared/LS_StartelCommands.h"

#include <filesystem>

namespace
{
constexpr uint32_t cServiceAskQ3 = 0x51022;
constexpr uint32_t cServiceAskQ3b = 0x51122;
constexpr uint32_t cServiceAskQ2 = 0x51024;
constexpr uint32_t cServiceAskWarn = 0x51030;

// The viewers opened last, one per program's newest log, one for the scripts and one for the
// shortcuts help: a new view replaces the old one.
IPC_RemoteProcess sLogViewers[kShell_ProgramCount];
IPC_RemoteProcess sScriptViewer;
IPC_RemoteProcess sHelpViewer;

// The slot is both input and output: the process it still holds is closed first, then OpenDocument
// gets the same slot for the new one. Without the close, the slot would lose track of a viewer
// that is still open.
void OpenInViewer(const Cmn_String& inPath, IPC_RemoteProcess& inOutViewer)
{
    if (inOutViewer.IsRunning())
        inOutViewer.Close(0);
    LS_Startel::OpenDocument(inPath, &inOutViewer);
}

// The order is the program index used throughout. The texts are more than labels: they are used to
// look up the running process and form part of the log file prefix, so a changed name no longer
// finds either.
constexpr const char* cProgramNames[kShell_ProgramCount] = {"Startel", "GUI",    "CS",
                                                            "Mixcore", "Palisk", "TolvaLinkApp"};

// The value a question writes: true for the answer mTrueAnswer, false for the other non-cancel
// answer; the test options write 2, 1 or 0 and have no cancel.
struct Shell_PreferenceQuestion
{
    // Search key of the row. The search stops at the first match, so a command may have one row
    // only.
    int32_t mCommand;
    const char* mText;
    const char* mTitle;
    uint32_t mStyle;
    // The position matters: the first text belongs to eDialogButton_Action1, the second to
    // Action2, the third to Action3.
    const char* mButtons[3];
    // Registry key as stored, spelling included; another spelling would leave values already
    // written unread.
    const char* mPreference;
    // Compared directly with the dialog's answer. It is 2 where the second button is the one that
    // turns the preference on, and is not used for the test options.
    int32_t mTrueAnswer;
};

// Check the button order against the sense of the preference when adding a row. For the power
// supplies, "Disable" is the first button and the key is a disabling one, so mTrueAnswer is 1; for
// the param image checks "Enable" comes second, so it is 2.
const Shell_PreferenceQuestion cQuestions[] = {
    {eStartelCommand_ShowLogTerminal,
     "Do you want to show the log Terminal?",
     "Show the log Terminal?",
     cServiceAskQ3b,
     {"Show", "Hide", "Cancel"},
     "Show Terminal Windows",
     1},
    {eStartelCommand_ForceTeskIdentification,
     "Do you want to force a Brel48 system to be identified as a Tesk?",
     "Force Tesk Identification",
     cServiceAskQ3,
     {"No", "Yes", "Cancel"},
     "Force Tesk Indentification",
     2},
    {eStartelCommand_UseYHose,
     "Use HD peripheral 3 or 4 on HalvLink?",
     "HalvLink Peripherals",
     cServiceAskQ3,
     {"3rd Periph", "4th Periph", "Cancel"},
     "Use Y Hose",
     2},
    {eStartelCommand_ShiftSnakeInputs,
     "Shift Snake Inputs?",
     "Snake Input Stream Offset",
     cServiceAskQ3,
     {"Normal", "Shifted", "Cancel"},
     "Shift Snake Inputs",
     2},
    {eStartelCommand_ShiftSnakeOutputs,
     "Shift Snake Outputs?",
     "Snake Output Stream Offset",
     cServiceAskQ3,
     {"Normal", "Shifted", "Cancel"},
     "Shift Snake Outputs",
     2},
    {eStartelCommand_RedundantJessekRecord,
     "Redundant recording on Jessek2?",
     "Redundant record option",
     cServiceAskQ3,
     {"Normal", "Redundant", "Cancel"},
     "Redundant Jessek record",
     2},
    {eStartelCommand_CrashMonitoringTesting,
     "Turn crash monitoring testing on or off?",
     "Crash Monitoring Testing?",
     cServiceAskQ3,
     {"On", "Off", "Cancel"},
     "Crash Monitoring Testing",
     1},
    {eStartelCommand_ChannelTableTest,
     "Run Channel Table Test?",
     "Channel Table Test Testing?",
     cServiceAskQ3,
     {"On", "Off", "Cancel"},
     "Channel Table Test",
     1},
    {eStartelCommand_StatusUpdateThread,
     "Disable Status Update Thread?",
     "Disable Status Update Thread?",
     cServiceAskQ3,
     {"Disable", "Enable", "Cancel"},
     "Status Update Thread Disable",
     1},
    {eStartelCommand_SilentCSErrors,
     "Should CS errors be silent?",
     "Silent CS Errors?",
     cServiceAskQ3b,
     {"Silent", "Normal Alerts", "Cancel"},
     "Silent CS Errors",
     1},
    {eStartelCommand_TestModeOptions,
     "Which test options should be enabled?",
     "Test Mode Options",
     cServiceAskQ3,
     {"Test Tab && Alerts", "Test Tab", "Hide All"},
     "Test Mode",
     0},
    {eStartelCommand_PowerSupplyAlerts,
     "Disable Power Supplies failure reporting?",
     "Disable Power Supply Failure Reporting?",
     cServiceAskQ3,
     {"Disable", "Enable", "Cancel"},
     "Disable Power Supply Failure Alerts",
     1},
    {eStartelCommand_TraceDelayCompensation,
     "Trace delay comp values?",
     "Debug Delay Comp",
     cServiceAskQ3,
     {"Yes", "No", "Cancel"},
     "Trace Delay Compensation Values",
     1},
    {eStartelCommand_ParamImageConsistencyChecks,
     "Do you want to have param image consistency checks performed at regular intervals?\n\n"
     "Note that this will slow down some operations, such as show loads.",
     "Param Image Consistency Checks?",
     cServiceAskQ3,
     {"Disable", "Enable", "Cancel"},
     "Param Image Consistency Checks",
     2},
    {eStartelCommand_DizezEreviUnderreporting,
     "Report dizezerevi plug-ins cycle underreporting issues?",
     "DizezErevi Underreporting",
     cServiceAskQ3,
     {"Yes", "No", "Cancel"},
     "DizezErevi Underreporting Disabled",
     2},
};
} // namespace

// The index is not checked and must be from 0 to kShell_ProgramCount - 1. The result points to a
// literal, so the caller never frees it.
const char* Shell_ProgramName(int32_t inProgramIndex)
{
    return cProgramNames[inProgramIndex];
}

// True means that the command has a question, not that something was written: a cancel returns
// true as well. outRestartPrompt is left untouched on a cancel or an unknown command, so the
// caller has to initialise it.
bool Shell_AskPreferenceQuestion(int32_t inCommand, bool& outRestartPrompt)
{
    for (const Shell_PreferenceQuestion& question : cQuestions)
    {
        if (question.mCommand != inCommand)
            continue;
        const EDialogButton answer =
            Cmn_Dialog::AskUser(question.mText, question.mTitle, question.mStyle,
                                question.mButtons[0], question.mButtons[1], question.mButtons[2]);
        // For the Tesk question "Yes" is the second button and mTrueAnswer is 2, so "Yes" writes 1
        // and "No" writes 0. For the test options the first button writes 2, the second 1, and any
        // other answer 0, so that branch always reaches the write.
        int32_t value;
        if (inCommand == eStartelCommand_TestModeOptions)
            value = answer == eDialogButton_Action1 ? 2 : answer == eDialogButton_Action2 ? 1 : 0;
        else if (answer == eDialogButton_Action1 || answer == eDialogButton_Action2)
            value = answer == question.mTrueAnswer ? 1 : 0;
        else
            return true;
        if (!Cmn_Preferences::Registry.Write(question.mPreference, value))
            Cmn_Assert::FailedVerify("Cmn_Preferences::Registry.Write(preference, value)", __FILE__,
                                     __LINE__);
        // Assigned rather than only raised: an answer to any other question sets the caller's flag
        // to false.
        outRestartPrompt = inCommand == eStartelCommand_ForceTeskIdentification ||
                           inCommand == eStartelCommand_TestModeOptions;
        return true;
    }
    return false;
}

void Shell_WriteCrashDump(int32_t inProgramIndex)
{
    const Cmn_String name = cProgramNames[inProgramIndex];
    LS_RemoteProcess program(name, Cmn_String("Kestro Process ") + name);
    // Looked up before asking, so a program that is not running brings up no question.
    if (!program.FindSingleInstance(program.ProcessSignature().c_str()))
        return;
    const Cmn_String text =
        Cmn_String("Do you want to create a crash dump for the ") + name + " process?";
    const Cmn_String title = Cmn_String("Crash Dump for ") + name + "?";
    // Both dump sizes lead to the same Kill below; the choice between them has no further effect.
    if (Cmn_Dialog::AskUser(text.c_str(), title.c_str(), cServiceAskQ3b, "Small Crash Dump",
                            "Large Crash Dump", "Cancel") == eDialogButton_Action3)
        return;
    // The supervision then restarts the program or ends the console.
    Cmn_Trace("No crash dump is written on this system: %s is ended.\n", name.c_str());
    program.Kill();
}

void Shell_ShowNewestLog(int32_t inProgramIndex)
{
    namespace fs = std::filesystem;
    Cmn_String folder;
    if (!gLSFolderFinder.FindFolder(folder, eCmn_Folder_Log, true))
    {
        Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder(logFolder, eCmn_Folder_Log, true)",
                                 __FILE__, __LINE__);
        return;
    }
    const char* name = cProgramNames[inProgramIndex];
    // For run 12 and the GUI this gives "Run #12 GUI - ". The space after the number keeps run 1
    // from matching run 12, and the closing dash ends the program name.
    const std::string prefix =
        "Run #" + std::to_string(Cmn_Log::CurrentRunNumber) + " " + name + " - ";
    fs::path newest;
    fs::file_time_type newestTime{};
    std::error_code error;
    // With the error code, a folder that cannot be opened yields an empty listing instead of an
    // exception, and the user gets the "no log file" dialog.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.c_str(), error))
    {
        const std::string file = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start, so this is a
        // starts-with test.
        if (file.rfind(prefix, 0) != 0 || entry.path().extension() != ".log")
            continue;
        // A file whose time cannot be read, for example because it was just deleted, is passed
        // over.
        const fs::file_time_type time = entry.last_write_time(error);
        // The first match is taken whatever its time, because the default newestTime is the file
        // clock's epoch and real file times may lie before it. Of two equal times the one listed
        // first stays.
        if (!error && (newest.empty() || time > newestTime))
        {
            newest = entry.path();
            newestTime = time;
        }
    }
    if (newest.empty())
    {
        const Cmn_String text = Cmn_String("Found no log file for ") + name + ".";
        Cmn_Dialog::AskUser(text.c_str(), "No Log File", cServiceAskWarn, "OK");
        return;
    }
    OpenInViewer(newest.string().c_str(), sLogViewers[inProgramIndex]);
}

void Shell_OpenScript(bool inLast)
{
    // Stays in force when inLast is set but the settings cannot be opened, or the last script is
    // unread or empty; reading into a separate string keeps this name intact until then.
    Cmn_String name = "AutoRun.txt";
    if (inLast)
    {
        Cmn_Registry settings;
        Cmn_String last;
        if (settings.Open(Cmn_Preferences::Registry, "Script Engine Settings",
                          eRegistryAccess_ReadOnly) &&
            settings.Read("SE Last Script", last) && !last.IsEmpty())
            name = last;
    }
    Cmn_String folder;
    const bool found = gLSFolderFinder.FindFolder(folder, eLS_Folder_Scripts, false);
    // Joined without a separator, so the folder must already end with one.
    const Cmn_String path = folder + name;
    if (!found || !Cmn_FS::IsFile(path.c_str()))
    {
        Cmn_Trace("The Script '%s' could not be located.\n", name.c_str());
        return;
    }
    OpenInViewer(path, sScriptViewer);
}

// A missing file leaves only a trace. The check comes before OpenInViewer, so a help viewer that
// is already open then stays open.
void Shell_ShowShortcutsHelp()
{
    Cmn_String path;
    gLSFolderFinder.FindFolder(path, eCmn_Folder_Bin, false);
    path += "Shortcuts.txt";
    if (!Cmn_FS::IsFile(path.c_str()))
    {
        Cmn_Trace("The shortcuts help file could not be found at '%s'.\n", path.c_str());
        return;
    }
    OpenInViewer(path, sHelpViewer);
}

// The preference has the opposite sense to the dialog: true means that the optimization is off.
// With true stored, the text says "disabled", the second button offers to enable, and false is
// written.
void Shell_SwitchPlugInSettingsOptimization()
{
    constexpr const char* cPreference = "Always Send Plug-In Settings";
    bool alwaysSend = false;
    Cmn_Preferences::Registry.Read(cPreference, alwaysSend);
    const Cmn_String text =
        Cmn_String("The plug-in settings optimization is currently ") +
        (alwaysSend ? "disabled" : "enabled (Default)") +
        ".\n\nThe plug-in racks will be reset in order for the change to be effective.\n"
        "During the reset, AUDIO MAY BE INTERRUPTED AND/OR AUDIO LEVELS MAY CHANGE.";
    // Here "Cancel" is the first button, so only the second one goes on; any other answer changes
    // nothing.
    if (Cmn_Dialog::AskUser(text.c_str(), "Plug-In Settings Optimization", cServiceAskQ2, "Cancel",
                            alwaysSend ? "Enable Optimization (Default)"
                                       : "Disable Optimization") != eDialogButton_Action2)
        return;
    if (!Cmn_Preferences::Registry.Write(cPreference, !alwaysSend))
        Cmn_Assert::FailedVerify("Cmn_Preferences::Registry.Write(preference, value)", __FILE__,
                                 __LINE__);
    // Sent after the write, so that a GUI which resets the racks at once already finds the new
    // value.
    LS_Startel::SendGUIRequest(eIPCGUIRequest_PlugInRacksReset, 1);
}
