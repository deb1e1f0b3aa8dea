#include "Hookvane/ServiceCommands.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Shared/LS_RemoteProcess.h"
#include "Shared/LS_StartelCommands.h"

namespace
{
constexpr uint32_t cAskQ3 = 0x51022;
constexpr uint32_t cAskQ3b = 0x51122;

constexpr const char* cProgramNames[kShell_ProgramCount] = {"Startel", "GUI",    "CS",
                                                            "Mixcore", "Palisk", "TolvaLinkApp"};

// The value a question writes: true for the answer mTrueAnswer, false for the other non-cancel
// answer; the test options write 2, 1 or 0 and have no cancel.
struct Shell_PreferenceQuestion
{
    int32_t mCommand;
    const char* mText;
    const char* mTitle;
    uint32_t mStyle;
    const char* mButtons[3];
    const char* mPreference;
    int32_t mTrueAnswer;
};

const Shell_PreferenceQuestion cQuestions[] = {
    {eStartelCommand_ShowLogTerminal,
     "Do you want to show the log Terminal?",
     "Show the log Terminal?",
     cAskQ3b,
     {"Show", "Hide", "Cancel"},
     "Show Terminal Windows",
     1},
    {eStartelCommand_ForceTeskIdentification,
     "Do you want to force a Brel48 system to be identified as a Tesk?",
     "Force Tesk Identification",
     cAskQ3,
     {"No", "Yes", "Cancel"},
     "Force Tesk Indentification",
     2},
    {eStartelCommand_UseYHose,
     "Use HD peripheral 3 or 4 on HalvLink?",
     "HalvLink Peripherals",
     cAskQ3,
     {"3rd Periph", "4th Periph", "Cancel"},
     "Use Y Hose",
     2},
    {eStartelCommand_ShiftSnakeInputs,
     "Shift Snake Inputs?",
     "Snake Input Stream Offset",
     cAskQ3,
     {"Normal", "Shifted", "Cancel"},
     "Shift Snake Inputs",
     2},
    {eStartelCommand_ShiftSnakeOutputs,
     "Shift Snake Outputs?",
     "Snake Output Stream Offset",
     cAskQ3,
     {"Normal", "Shifted", "Cancel"},
     "Shift Snake Outputs",
     2},
    {eStartelCommand_RedundantJessekRecord,
     "Redundant recording on Jessek2?",
     "Redundant record option",
     cAskQ3,
     {"Normal", "Redundant", "Cancel"},
     "Redundant Jessek record",
     2},
    {eStartelCommand_CrashMonitoringTesting,
     "Turn crash monitoring testing on or off?",
     "Crash Monitoring Testing?",
     cAskQ3,
     {"On", "Off", "Cancel"},
     "Crash Monitoring Testing",
     1},
    {eStartelCommand_ChannelTableTest,
     "Run Channel Table Test?",
     "Channel Table Test Testing?",
     cAskQ3,
     {"On", "Off", "Cancel"},
     "Channel Table Test",
     1},
    {eStartelCommand_StatusUpdateThread,
     "Disable Status Update Thread?",
     "Disable Status Update Thread?",
     cAskQ3,
     {"Disable", "Enable", "Cancel"},
     "Status Update Thread Disable",
     1},
    {eStartelCommand_SilentCSErrors,
     "Should CS errors be silent?",
     "Silent CS Errors?",
     cAskQ3b,
     {"Silent", "Normal Alerts", "Cancel"},
     "Silent CS Errors",
     1},
    {eStartelCommand_TestModeOptions,
     "Which test options should be enabled?",
     "Test Mode Options",
     cAskQ3,
     {"Test Tab && Alerts", "Test Tab", "Hide All"},
     "Test Mode",
     0},
    {eStartelCommand_PowerSupplyAlerts,
     "Disable Power Supplies failure reporting?",
     "Disable Power Supply Failure Reporting?",
     cAskQ3,
     {"Disable", "Enable", "Cancel"},
     "Disable Power Supply Failure Alerts",
     1},
    {eStartelCommand_TraceDelayCompensation,
     "Trace delay comp values?",
     "Debug Delay Comp",
     cAskQ3,
     {"Yes", "No", "Cancel"},
     "Trace Delay Compensation Values",
     1},
    {eStartelCommand_ParamImageConsistencyChecks,
     "Do you want to have param image consistency checks performed at regular intervals?\n\n"
     "Note that this will slow down some operations, such as show loads.",
     "Param Image Consistency Checks?",
     cAskQ3,
     {"Disable", "Enable", "Cancel"},
     "Param Image Consistency Checks",
     2},
    {eStartelCommand_DizezEreviUnderreporting,
     "Report dizezerevi plug-ins cycle underreporting issues?",
     "DizezErevi Underreporting",
     cAskQ3,
     {"Yes", "No", "Cancel"},
     "DizezErevi Underreporting Disabled",
     2},
};
} // namespace

const char* Shell_ProgramName(int32_t inProgramIndex)
{
    return cProgramNames[inProgramIndex];
}

bool Shell_AskPreferenceQuestion(int32_t inCommand, bool& outRestartPrompt)
{
    for (const Shell_PreferenceQuestion& question : cQuestions)
    {
        if (question.mCommand != inCommand)
            continue;
        const EDialogButton answer =
            Cmn_Dialog::AskUser(question.mText, question.mTitle, question.mStyle,
                                question.mButtons[0], question.mButtons[1], question.mButtons[2]);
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
    if (!program.FindSingleInstance(program.ProcessSignature().c_str()))
        return;
    const Cmn_String text =
        Cmn_String("Do you want to create a crash dump for the ") + name + " process?";
    const Cmn_String title = Cmn_String("Crash Dump for ") + name + "?";
    if (Cmn_Dialog::AskUser(text.c_str(), title.c_str(), cAskQ3b, "Small Crash Dump",
                            "Large Crash Dump", "Cancel") == eDialogButton_Action3)
        return;
    // The supervision then restarts the program or ends the console.
    Cmn_Trace("No crash dump is written on this system: %s is ended.\n", name.c_str());
    program.Kill();
}
