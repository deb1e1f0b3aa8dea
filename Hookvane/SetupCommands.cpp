/*
 * Leads the user through the setup dialogs and stores each answer as soon as it is given. The run
 * configuration walks tables of SetupQuestion through AskSetupQuestion, and a cancel ends the walk
 * but keeps the answers already written. Number preferences go through AskValuePreference, which
 * reads the stored value, lets Shell_AskForValue and AdjustValue change it, then writes or deletes
 * the key. Functions with an outRestartPrompt only ever raise it, so the caller must start it at
 * false; the run mode restarts the software itself.
 */
#include "Hookvane/SetupCommands.h"

#include "Hookvane/ShellShared.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_Registry.h"
#include "Shared/LS_Startel.h"

#include <algorithm>

namespace
{
constexpr uint32_t cSetupAskQ2 = 0x51024;
constexpr uint32_t cSetupAskQ2b = 0x51124;
constexpr uint32_t cSetupAskQ3 = 0x51022;
constexpr uint32_t cSetupAskQ3b = 0x51122;
constexpr uint32_t cSetupAskQ3c = 0x51222;

// The value keeps the caller's type on its way to Registry.Write, so callers must pass exactly a
// bool or an int32_t, as the cast in Shell_SelectRunMode does.
template <typename T> void WriteSetupPreference(const char* inName, T inValue)
{
    if (!Cmn_Preferences::Registry.Write(inName, inValue))
        Cmn_Assert::FailedVerify("Cmn_Preferences::Registry.Write(preference, value)", __FILE__,
                                 __LINE__);
}

// One question of the run configuration: the preference is true for the answer mTrueAnswer.
struct SetupQuestion
{
    const char* mText;
    const char* mTitle;
    uint32_t mStyle;
    const char* mButtons[3];
    const char* mPreference;
    // Many keys are disabling ones, so this is often the "No" button: "Supervise Mixcore" writes
    // false to "Disable Mixcore", and "No" writes true.
    EDialogButton mTrueAnswer;
};

const SetupQuestion cModeQuestion = {
    "What mode do you wish to use?",     "Select the Run Mode", cSetupAskQ3b,
    {"Standalone", "Console", "Cancel"}, "Standalone Mode",     eDialogButton_Action1};
const SetupQuestion cProgramQuestions[] = {
    {"Should Mixcore be supervised (started & quit)?",
     "Want a Mixcore?",
     cSetupAskQ3,
     {"Supervise Mixcore", "No", "Cancel"},
     "Disable Mixcore",
     eDialogButton_Action2},
    {"Should GUI be supervised (started & quit)?",
     "Want a GUI?",
     cSetupAskQ3,
     {"Supervise GUI", "No", "Cancel"},
     "Disable GUI",
     eDialogButton_Action2},
};
// Asked only for a console.
const SetupQuestion cConsoleQuestions[] = {
    {"Should CS be supervised (started & quit)?",
     "Want a CS?",
     cSetupAskQ3,
     {"Supervise CS", "No", "Cancel"},
     "Disable CS",
     eDialogButton_Action2},
    {"Should TolvaLinkApp be supervised (started & quit)?",
     "Want a TolvaLinkApp?",
     cSetupAskQ3,
     {"Supervise TolvaLinkApp", "No", "Cancel"},
     "Disable TolvaLink",
     eDialogButton_Action2},
    {"To debug plug-ins from the debugger, it can be handy to have the Plug-In Host not be "
     "started automatically.\nDo you want to prevent the Plug-In Host from being started "
     "automatically?",
     "Disable Plug-In Host Auto-Start?",
     cSetupAskQ3,
     {"Auto-Start Plug-In Host", "Disable Plug-In Host Auto-Start", "Cancel"},
     "Disable Palisk AutoStart",
     eDialogButton_Action2},
};

// Asks and writes; the answer, eDialogButton_Action3 (or none) when cancelled.
EDialogButton AskSetupQuestion(const SetupQuestion& inQuestion)
{
    const EDialogButton answer =
        Cmn_Dialog::AskUser(inQuestion.mText, inQuestion.mTitle, inQuestion.mStyle,
                            inQuestion.mButtons[0], inQuestion.mButtons[1], inQuestion.mButtons[2]);
    // Any other answer leaves the stored preference as it was.
    if (answer == eDialogButton_Action1 || answer == eDialogButton_Action2)
        WriteSetupPreference(inQuestion.mPreference, answer == inQuestion.mTrueAnswer);
    return answer;
}

// Counts the third button and a dialog without an answer alike. It suits only questions whose
// third button is "Cancel".
bool IsCancel(EDialogButton inAnswer)
{
    return inAnswer != eDialogButton_Action1 && inAnswer != eDialogButton_Action2;
}

// Adds no space of its own; the unit brings it, so 30 and " ms" give "30 ms".
Cmn_String ValueWithUnit(int32_t inValue, const char* inUnit)
{
    Cmn_String text;
    text.Printf("%d%s", inValue, inUnit);
    return text;
}

// Steps the value until the user selects it.
int32_t AdjustValue(int32_t inValue, int32_t inMinimum, int32_t inMaximum, int32_t inStep,
                    const char* inTitle, const char* inDescription, const char* inUnit)
{
    int32_t value = inValue;
    for (;;)
    {
        // Done on every turn, so it corrects both a start value out of range and a step past the
        // end: with a maximum of 100, 98 plus 5 becomes 103 and then 100. std::clamp needs
        // inMinimum to be no greater than inMaximum.
        value = std::clamp(value, inMinimum, inMaximum);
        Cmn_String text;
        text.Printf("Please select %s:\n\nValue: %d%s     (Min: %d%s, Max: %d%s)", inDescription,
                    value, inUnit, inMinimum, inUnit, inMaximum, inUnit);
        const Cmn_String select = Cmn_String("Select ") + ValueWithUnit(value, inUnit);
        Cmn_String add, subtract;
        add.Printf("Add %d%s", inStep, inUnit);
        subtract.Printf("Substract %d%s", inStep, inUnit);
        EDialogButton answer;
        // At a limit only one direction is left, so the dialog has two buttons and the second one
        // selects. Between the limits the third button selects, which is why the answers are read
        // differently in the two branches.
        if (value == inMinimum || value == inMaximum)
        {
            const bool atMinimum = value == inMinimum;
            answer =
                Cmn_Dialog::AskUser(text.c_str(), inTitle, cSetupAskQ2b,
                                    atMinimum ? add.c_str() : subtract.c_str(), select.c_str());
            if (answer == eDialogButton_Action1)
                value += atMinimum ? inStep : -inStep;
            else
                return value;
        }
        else
        {
            answer = Cmn_Dialog::AskUser(text.c_str(), inTitle, cSetupAskQ3c, subtract.c_str(),
                                         add.c_str(), select.c_str());
            if (answer == eDialogButton_Action1)
                value -= inStep;
            else if (answer == eDialogButton_Action2)
                value += inStep;
            else
                return value;
        }
    }
}

// A number preference asked as a value: written when kept, deleted when switched off.
void AskValuePreference(const char* inPreference, int32_t inDefault, int32_t inMinimum,
                        int32_t inMaximum, const char* inTitle, const char* inDescription)
{
    constexpr int32_t cStep = 5;
    int32_t value = inDefault;
    // Set again after a failed read, so the default holds whatever the read left in the variable.
    if (!Cmn_Preferences::Registry.Read(inPreference, value))
        value = inDefault;
    // Keeping the default still writes it as an explicit value; switching the option off removes
    // the key instead of storing a special number.
    if (Shell_AskForValue(value, inMinimum, inMaximum, cStep, inTitle, inDescription, " ms") ==
        eShellValueAnswer_Keep)
        WriteSetupPreference(inPreference, value);
    else
        Cmn_Preferences::Registry.Delete(inPreference);
}
} // namespace

// Standalone takes three questions and a console six. A cancel at any of them returns without
// raising outRestartPrompt, although earlier answers stay written.
void Shell_SelectRunConfiguration(const ShellShared& inShared, bool& outRestartPrompt)
{
    if (LS_Startel::IsXPEmbedded())
        return;
    bool noDriverLibrary = false;
    bool paliskPresent = false;
    inShared.GetSystemSetup(noDriverLibrary, paliskPresent);
    // Without the driver library standalone is the only mode set, so no question is asked and no
    // restart prompt is raised.
    if (noDriverLibrary)
    {
        WriteSetupPreference("Standalone Mode", true);
        return;
    }
    const EDialogButton mode = AskSetupQuestion(cModeQuestion);
    if (IsCancel(mode))
        return;
    for (const SetupQuestion& question : cProgramQuestions)
        if (IsCancel(AskSetupQuestion(question)))
            return;
    // The second button of the mode question is "Console".
    if (mode == eDialogButton_Action2)
        for (const SetupQuestion& question : cConsoleQuestions)
            if (IsCancel(AskSetupQuestion(question)))
                return;
    outRestartPrompt = true;
}

void Shell_SelectRunMode()
{
    const EDialogButton answer =
        Cmn_Dialog::AskUser("Which application should be run?", "Which Application?", cSetupAskQ3,
                            "Tolva", "Manu", "HalvTest");
    // All three buttons are real choices here, so IsCancel would wrongly drop the third; only a
    // missing answer counts as a cancel.
    if (answer == eDialogButton_None)
        return;
    // The stored number is the button's enum value, so changing the order of the buttons changes
    // what a stored mode means. It is written before the restart so that the new run can read it.
    WriteSetupPreference("Run Mode", static_cast<int32_t>(answer));
    LS_Startel::SoftwareRestart();
}

void Shell_TuneSnapshotRecall(bool& outRestartPrompt)
{
    AskValuePreference("Snapshot Minimum X-Fade Time", 5, 5, 100,
                       "Snapshot Recall Minimum X-Fade Time", "a minimum X-Fade time");
    // Any answer but "Disable" counts as enabled, which is the default and is stored by deleting
    // the key.
    const bool ordering =
        Cmn_Dialog::AskUser("Do you want to enable the snapshot recall parameter ordering "
                            "optimization?",
                            "Snapshot Recall Parameter Ordering", cSetupAskQ2, "Enable (Default)",
                            "Disable") != eDialogButton_Action2;
    if (ordering)
        Cmn_Preferences::Registry.Delete("Snapshot Disable Ordering");
    else
        WriteSetupPreference("Snapshot Disable Ordering", true);
    // The delay is asked only while the ordering is on; otherwise a delay stored earlier remains
    // as it is.
    if (ordering)
        AskValuePreference("Snapshot Recall Apply Delay", 30, 0, 50, "Snapshot Recall Apply Delay",
                           "a delay during snapshot recalls to apply intermediate parameter "
                           "changes");
    outRestartPrompt = true;
}

// ioValue changes only by way of "Adjust Value", and only there do the limits and the step apply.
// Every answer except "Disable Option" returns Keep, after which AskValuePreference writes the
// value.
EShellValueAnswer Shell_AskForValue(int32_t& ioValue, int32_t inMinimum, int32_t inMaximum,
                                    int32_t inStep, const char* inTitle, const char* inDescription,
                                    const char* inUnit)
{
    const Cmn_String text = Cmn_String("Do you want to use ") + inDescription + "?";
    const Cmn_String select = Cmn_String("Select ") + ValueWithUnit(ioValue, inUnit);
    const EDialogButton answer = Cmn_Dialog::AskUser(
        text.c_str(), inTitle, cSetupAskQ3, "Disable Option", select.c_str(), "Adjust Value");
    if (answer == eDialogButton_Action1)
        return eShellValueAnswer_Disable;
    if (answer == eDialogButton_Action3)
        ioValue =
            AdjustValue(ioValue, inMinimum, inMaximum, inStep, inTitle, inDescription, inUnit);
    return eShellValueAnswer_Keep;
}
