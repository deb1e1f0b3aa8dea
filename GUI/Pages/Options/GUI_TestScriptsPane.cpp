/*
 * Builds the sections of a test page and turns presses into script-engine commands for the data
 * model. Buttons hold callbacks that ask the console and the pane at the moment of the question,
 * so engine state is read rather than stored. Choosing a script stores its relative path, sends it
 * for loading and notes the file's time; the enabled checks of Run, Edit and Auto-run compare that
 * time later and load a saved change. The script collection lives from page shown to page hidden
 * and is filtered by the JavaScript setting, so a change of that setting makes it again.
 */
#include "GUI/Pages/Options/GUI_TestScriptsPane.h"

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Pages/Options/GUI_NullObjectObserver.h"
#include "GUI/Pages/Options/GUI_OptionsSection.h"
#include "GUI/Pages/Options/GUI_PageOptions.h"
#include "GUI/Pages/Options/GUI_ScriptChooser.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_Button.h"
#include "GUI/Toolkit/Buttons/GUI_RadioButton.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Messages/DM_CommandMessage.h"
#include "Shared/LS_Collection.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_Startel.h"
#include "Shared/LS_SystemInfo.h"

#include <cstring>

namespace
{
constexpr int32_t cScriptsBorder = 5;
constexpr int32_t cScriptsTitleBar = 25;
constexpr int32_t cChooserBitmap = -822;
constexpr int32_t cLogBitmap = -823;
constexpr int32_t cStopBitmap = -825;
constexpr int32_t cRunBitmap = -826;
constexpr int32_t cAutoRunBitmap = -827;
constexpr int32_t cCANTest2Bitmap = -829;
constexpr int32_t cEditBitmap = -830;
constexpr int32_t cPauseBitmap = -831;
constexpr int32_t cCANTest1Bitmap = -832;
constexpr int32_t cHelpBitmap = -1115;
constexpr int32_t cTemperatureRing = -517;
constexpr Plt_Colour cTemperatureColour = Plt_RGB(187, 227, 253);

// May be null. The callbacks test for that on each use, while BuildSettings and BuildHWMonitoring
// dereference it on the strength of the constructor's check.
DM_SharedConsole* ScriptsConsole()
{
    return DM_SharedConsole::GetConsole();
}

// A button whose every decision is a function of the pane's.
class ScriptButtonAction : public GUI_ButtonAction
{
public:
    // Any of the three functions may be empty: without inEnabled the button is enabled at all
    // times, without inRelease a press does nothing, and without inState the state is 0.
    ScriptButtonAction(std::function<bool()> inEnabled, std::function<void()> inRelease,
                       std::function<int32_t()> inState)
        : mEnabled(std::move(inEnabled)), mRelease(std::move(inRelease)), mState(std::move(inState))
    {
    }
    bool IsDisabled() override { return mEnabled && !mEnabled(); }
    int32_t GetState() override { return mState ? mState() : 0; }
    void OnRelease() override
    {
        // The condition is asked again at release because the engine may have changed state since
        // the button was drawn.
        if (!IsDisabled() && mRelease)
            mRelease();
    }

private:
    std::function<bool()> mEnabled;
    std::function<void()> mRelease;
    std::function<int32_t()> mState;
};

// A check box's help text, none when empty.
GUI_HelpText* ScriptHelp(std::function<Cmn_String()> inText)
{
    // Takes a function instead of a string so that one help object can word itself by the engine
    // state or the script kind.
    return new GUI_ComputedHelpText(std::move(inText));
}

// A label whose text box starts at the section point's height.
void ScriptLabel(GUI_OptionsSection* inSection, const char* inText, Plt_Point inAt)
{
    // Section points count from the top of the title bar, label points from below it, with 13
    // added to reach the text: a point at y 33 gives 33 + 13 - 25 = 21.
    inSection->AddLabel(inText, {inAt.x, inAt.y + 13 - cScriptsTitleBar},
                        GUI_OptionsSection::cLabel_RightAligned);
}

// Whether the file belongs in the menu of the kind chosen: folders always, ".js" files for
// JavaScript, ".txt" files for command scripts.
bool IsListedScript(const FL_Object& inObject, bool inJavaScript)
{
    // Folders pass before any look at the name, so a folder stays in the menu even when it holds
    // no file of the chosen kind.
    if (const_cast<FL_Object&>(inObject).AsCollection() != nullptr)
        return true;
    const Cmn_String& name = inObject.GetName();
    if (inJavaScript)
        return name.EndsWith(".js", false);
    return inObject.GetExtension().Compare("txt", false) == 0;
}

// Serves both as the collection's new-object callback and as the folder scan's callback, so the
// two filter alike. The kind travels as 1 or 0 in the callback's argument and is fixed when the
// callback is handed over, not read again per object.
void AdoptListedScript(FL_Object* inObject, uintptr_t inJavaScript)
{
    if (IsListedScript(*inObject, inJavaScript != 0))
        new GUI_NullObjectObserver(inObject);
}
} // namespace

// "Use JavaScript", the GUI's setting for the run.
class GUI_TestScriptsPane::JavaScriptValue : public GUI_CheckboxControlInterface
{
public:
    explicit JavaScriptValue(GUI_TestScriptsPane& inPane) : mPane(inPane) {}
    bool GetValue() override { return mPane.UsesJavaScript(); }
    void SetValue(bool inValue) override { mPane.SetUseJavaScript(inValue); }

private:
    GUI_TestScriptsPane& mPane;
};

// The fader test's three modes, each sent as a raw value.
class GUI_TestScriptsPane::FaderTestValue : public GUI_RadioControlInterface
{
public:
    // The mode is read from the console each time and no copy is kept here, so the radio buttons
    // show what the console reports, not what was last pressed. Without a console the answer is 0,
    // the "Off" button.
    int32_t GetValue() override
    {
        const DM_SharedConsole* console = ScriptsConsole();
        return console != nullptr ? static_cast<int32_t>(console->mFaderTest.GetValue()) : 0;
    }
    void SetValue(int32_t inValue) override
    {
        if (DM_SharedConsole* console = ScriptsConsole())
            console->mFaderTest.RequestValue(static_cast<EFaderTest>(inValue));
    }
    void SetDisabled(bool inDisabled) override { mDisabled = inDisabled; }
    bool IsDisabled() override { return mDisabled; }

private:
    bool mDisabled = false;
};

// Without a console the constructor leaves before any section is made, and the control pointers
// stay null. OnKindChanged comes last because it sets the disabled state of the trace boxes that
// BuildSettings creates; no collection exists yet, so it makes none.
GUI_TestScriptsPane::GUI_TestScriptsPane(GUI_PageOptions* inPage, GUI_Pane* inParent,
                                         Plt_Point inPosition, Plt_Size inSize)
    : GUI_OptionsPane(inPage, inParent, inPosition, inSize), mControls(GetOwner())
{
    if (!Cmn_VERIFY(ScriptsConsole() != nullptr))
        return;
    GUI_OptionsSection* scripts = AddSection({10, 5}, {496, 204}, "Test Scripts");
    GUI_OptionsSection* settings = AddSection({10, 229}, {496, 210}, "Script Engine Settings");
    GUI_OptionsSection* can = AddSection({520, 5}, {494, 92}, "CAN Tests");
    GUI_OptionsSection* faders = AddSection({520, 117}, {494, 92}, "Fader Tests");
    GUI_OptionsSection* monitoring = AddSection({520, 229}, {494, 92}, "HW Monitoring");
    BuildScripts(scripts);
    BuildSettings(settings);
    BuildCANTests(can);
    BuildFaderTests(faders);
    BuildHWMonitoring(inPage, monitoring);
    OnKindChanged();
}

// Covers a pane that is destroyed while its page is still shown; after OnPageHidden there is
// nothing left to delete.
GUI_TestScriptsPane::~GUI_TestScriptsPane()
{
    DeleteCollection();
}

GUI_OptionsSection* GUI_TestScriptsPane::AddSection(Plt_Point inAt, Plt_Size inSize,
                                                    const char* inTitle)
{
    return new GUI_OptionsSection(GetOwner(), this, inAt, inSize, inTitle, cScriptsBorder,
                                  cScriptsTitleBar);
}

// inStates is the number of states the bitmap holds, and inState picks one of them counting from
// 0. A two-state button therefore needs an inState that returns 0 or 1.
GUI_ActionButton* GUI_TestScriptsPane::AddButton(GUI_Pane* inParent, Plt_Point inAt,
                                                 int32_t inBitmap, int32_t inStates,
                                                 std::function<bool()> inEnabled,
                                                 std::function<void()> inRelease,
                                                 std::function<int32_t()> inState)
{
    return new GUI_ActionButton(
        GetOwner(), inParent, inAt, inBitmap,
        new ScriptButtonAction(std::move(inEnabled), std::move(inRelease), std::move(inState)),
        inStates, true);
}

void GUI_TestScriptsPane::BuildScripts(GUI_OptionsSection* inSection)
{
    ScriptLabel(inSection, "Script:", {86, 33});
    // The chooser is barred only while a script runs. It stays open to a paused engine, since Load
    // stops the paused script before it loads the new one.
    mChooserButton = AddButton(
        inSection, {95, 37}, cChooserBitmap, 1,
        [this] { return GetEngineState() != eEngineState_Running; },
        [this]
        {
            // mChooser is assigned just after this button is made; the callback reads it through
            // the pane at release time, when it is set. The chooser's height as offset opens the
            // menu at its lower edge.
            if (GUI_PopupMenu* menu = BuildScriptMenu())
                menu->Show(mChooser, {0, mChooser->GetHeight()}, 0, 0);
        });
    mChooser = new GUI_ScriptChooser(GetOwner(), mChooserButton, *this);

    // Captures only the pane, so the copies held by the button callbacks below each read the live
    // engine state.
    const auto state = [this]
    {
        return GetEngineState();
    };
    mStopButton = AddButton(
        inSection, {95, 83}, cStopBitmap, 1,
        [state] { return state() == eEngineState_Running || state() == eEngineState_Paused; },
        [this] { Stop(); });
    // Asking whether Run is enabled can itself send commands: a script saved since its load is
    // reloaded first. That also works from the error state, so correcting and saving a script that
    // failed to load gives it another try without choosing it again.
    mRunButton = AddButton(
        inSection, {135, 83}, cRunBitmap, 1,
        [this, state]
        {
            ReloadWhenChanged();
            return HasScript() &&
                   (state() == eEngineState_Loaded || state() == eEngineState_Paused);
        },
        [this] { Run(); });
    // One button with two pictures: state 0 pauses a running script, state 1 steps a paused one.
    // PauseOrStep makes the same distinction, so the picture and the command must be changed
    // together.
    mPauseButton = AddButton(
        inSection, {174, 83}, cPauseBitmap, 2,
        [state] { return state() == eEngineState_Running || state() == eEngineState_Paused; },
        [this] { PauseOrStep(); }, [state] { return state() == eEngineState_Paused ? 1 : 0; });
    mHelpButton = AddButton(
        inSection, {313, 83}, cHelpBitmap, 1, [this] { return !UsesJavaScript(); },
        [this] { SendCommand(eCommand_Help); });
    mEditButton = AddButton(
        inSection, {95, 141}, cEditBitmap, 1,
        [this]
        {
            ReloadWhenChanged();
            return HasScript();
        },
        [this] { Edit(); });
    mAutoRunButton = AddButton(
        inSection, {147, 141}, cAutoRunBitmap, 1,
        [this]
        {
            ReloadWhenChanged();
            return HasScript();
        },
        [this] { AutoRun(); });
    // The empty condition keeps the log within reach in every engine state, with or without a
    // selected script.
    mLogButton = AddButton(inSection, {313, 141}, cLogBitmap, 1, {}, [this] { ShowLog(); });

    // The text is empty in the states where Run does nothing, such as running or error. The Pause
    // and Stop texts follow the same pattern.
    mRunButton->SetHelpTextObject(ScriptHelp(
        [state]() -> Cmn_String
        {
            if (state() == eEngineState_Loaded)
                return "Run the selected script.";
            return state() == eEngineState_Paused ? "Resume the current script." : "";
        }));
    mPauseButton->SetHelpTextObject(ScriptHelp(
        [state]() -> Cmn_String
        {
            if (state() == eEngineState_Running)
                return "Pause the running script.";
            return state() == eEngineState_Paused ? "Execute one command of the paused script."
                                                  : "";
        }));
    mStopButton->SetHelpTextObject(ScriptHelp(
        [state]() -> Cmn_String
        {
            if (state() == eEngineState_Running)
                return "Stop the running script.";
            return state() == eEngineState_Paused ? "Stop the paused script." : "";
        }));
    mEditButton->SetHelpTextObject(ScriptHelp(
        [this]() -> Cmn_String { return HasScript() ? "Edit the selected script." : ""; }));
    mAutoRunButton->SetHelpTextObject(ScriptHelp(
        [this]() -> Cmn_String
        {
            return HasScript() ? "Make a copy of the selected script be run each time the Tolva "
                                 "software starts.  Press Control while clicking to delete it."
                               : "";
        }));
    mLogButton->SetHelpTextObject(ScriptHelp(
        [this]() -> Cmn_String
        {
            Cmn_String text = "View the current Script Engine's log file.";
            if (!UsesJavaScript())
                text += "\nPress Control while clicking to view the Script Engine's current "
                        "state.";
            return text;
        }));
    mHelpButton->SetHelpTextObject(ScriptHelp(
        [this]() -> Cmn_String
        { return UsesJavaScript() ? cJavaScriptHelp : "View the Script Engine's help."; }));
}

void GUI_TestScriptsPane::BuildSettings(GUI_OptionsSection* inSection)
{
    // The value must exist before the check box, which gets a bare pointer to it; the pane keeps
    // the ownership.
    mJavaScriptValue = std::make_unique<JavaScriptValue>(*this);
    mJavaScriptBox = new GUI_CheckboxButton(GetOwner(), inSection, {25, 40}, {210, 32},
                                            mJavaScriptValue.get(), "Use JavaScript");
    DM_SharedConsole& console = *ScriptsConsole();
    const char* labels[eDM_ScriptOption_Count] = {"Trace Progress", "Trace Execution",
                                                  "Stop Script on Failure"};
    // The boxes stand at y 80, 120 and 160. The labels follow the order of EDM_ScriptOption, and
    // mTraceBoxes has room for three, so a new option needs a label and a larger array.
    for (int32_t option = 0; option < eDM_ScriptOption_Count; ++option)
    {
        mTraceBoxes[option] = new GUI_CheckboxButton(
            GetOwner(), inSection, {25, 80 + 40 * option}, {210, 32},
            mControls.OwnBool(DM_ScriptOption(console, EDM_ScriptOption(option))), labels[option]);
        mTraceBoxes[option]->SetHelpTextObject(
            ScriptHelp([this]() -> Cmn_String { return UsesJavaScript() ? cJavaScriptHelp : ""; }));
    }
    // SetUseJavaScript only writes the setting; the collection and the trace boxes follow through
    // this observer. A change made elsewhere in the GUI therefore reaches the pane in the same
    // way.
    if (gGUIMixcore != nullptr)
        mJavaScriptObserver = std::make_unique<GUI_SettingCallback>(&gGUIMixcore->mUseJavaScript,
                                                                    [this] { OnKindChanged(); });
}

// The tests share one console value, mDiagnosticType: 1 or 2 names the active test and 0 means
// none. Requesting one test thus replaces the other, and the two buttons cannot both show as
// active.
void GUI_TestScriptsPane::BuildCANTests(GUI_OptionsSection* inSection)
{
    ScriptLabel(inSection, "Run:", {86, 35});
    const int32_t bitmaps[2] = {cCANTest1Bitmap, cCANTest2Bitmap};
    for (int32_t test = 1; test <= 2; ++test)
    {
        const auto active = [test]
        {
            const DM_SharedConsole* console = ScriptsConsole();
            return console != nullptr &&
                   static_cast<int32_t>(console->mDiagnosticType.GetValue()) == test;
        };
        // Test 1 stands at x 95 and test 2 at 95 + 160 = 255. Both captures are copies, because
        // the loop variable is gone by the time a button is pressed.
        mCANTests[test - 1] = AddButton(
            inSection, {95 + 160 * (test - 1), 35}, bitmaps[test - 1], 2, {},
            [test, active]
            {
                DM_SharedConsole* console = ScriptsConsole();
                if (console == nullptr)
                {
                    Cmn_Assert::FailedVerify("gConsole", __FILE__, __LINE__);
                    return;
                }
                // Pressing the active test requests 0 and so ends it; pressing the other one
                // requests its own number.
                console->mDiagnosticType.RequestValue(
                    static_cast<EDiagnosticType>(active() ? 0 : test));
            },
            [active] { return active() ? 1 : 0; });
    }
}

void GUI_TestScriptsPane::BuildFaderTests(GUI_OptionsSection* inSection)
{
    // Made before the radio buttons, which share this one value through a bare pointer.
    mFaderTestValue = std::make_unique<FaderTestValue>();
    const struct
    {
        const char* label;
        Plt_Point at;
        Plt_Size size;
    } modes[] = {{"Off", {40, 40}, {70, 32}},
                 {"Normal", {130, 40}, {120, 32}},
                 {"Stepped", {240, 40}, {120, 32}}};
    // The row number is the value sent as EFaderTest: 0 for Off, 1 for Normal, 2 for Stepped.
    // Reordering the rows would change what each button requests.
    for (int32_t mode = 0; mode < 3; ++mode)
        new GUI_RadioButton(GetOwner(), inSection, modes[mode].at, modes[mode].size, mode,
                            mFaderTestValue.get(), modes[mode].label,
                            GUI_RadioButton::cLabelledBitmap,
                            GUI_Button::cFlag_DisabledRow | GUI_Button::cFlag_HoverRow);
}

void GUI_TestScriptsPane::BuildHWMonitoring(GUI_PageOptions* inPage, GUI_OptionsSection* inSection)
{
    DM_SharedConsole& console = *ScriptsConsole();
    // A console that knows its motherboard reads its sensors; elsewhere the tester sets them. The
    // board is asked for when the controls first show, not while the page is built.
    const GUI_OptionsCondition editable = []
    {
        return LS_Startel::GetMotherboard() == eMotherboard_Unknown;
    };
    const struct
    {
        const char* label;
        int32_t x;
    } places[2] = {{"CPU Temp:", 101}, {"System Temp:", 346}};
    for (int32_t sensor = 0; sensor < 2; ++sensor)
    {
        // Sensor 0 is the CPU and 1 the system, in the order of the labels above.
        DM_Control& control = console.mTemperatures[sensor];
        const int32_t x = places[sensor].x;
        ScriptLabel(inSection, places[sensor].label, {x, 35});
        // The borders cancel out: for the CPU this is x 101 + 5 - 5 = 101 and y 17 - 25 + 8 = 0.
        inSection->SetMarker({x + 5 - cScriptsBorder, 17 - cScriptsTitleBar + 8}, true);
        auto* edit = mControls.OwnEdit(control, editable);
        // The entry and the knob below work on the same console control and take the same
        // condition, so they show one value and are locked or free together.
        new GUI_DecimalTextEntry(GetOwner(), inSection, {x + 5, 42}, {86, 24}, 14, edit,
                                 cTemperatureColour, GUI_OptionsControls::cEntryWell, {2, 0, 2, 0},
                                 1, 10);
        mControls.AddKnob(inSection, {x + 80, 35}, cTemperatureRing, 16, control, editable);
    }
    inPage->SetOptionPane(cHWMonitoringOption, inSection);
}

// Without a console the state is None, which leaves Run, Pause and Stop disabled. The console's
// number is cast unchecked, so EEngineState must keep the engine's numbering.
GUI_TestScriptsPane::EEngineState GUI_TestScriptsPane::GetEngineState() const
{
    const DM_SharedConsole* console = ScriptsConsole();
    return console != nullptr ? static_cast<EEngineState>(console->mScriptEngineState.GetValue())
                              : eEngineState_None;
}

// Without the GUI's settings the pane falls back to command scripts.
bool GUI_TestScriptsPane::UsesJavaScript() const
{
    return gGUIMixcore != nullptr && gGUIMixcore->mUseJavaScript.Get();
}

void GUI_TestScriptsPane::SetUseJavaScript(bool inUse)
{
    if (gGUIMixcore != nullptr)
        gGUIMixcore->mUseJavaScript.Set(inUse);
}

Cmn_String GUI_TestScriptsPane::GetChooserText() const
{
    return HasScript() ? mSelectedScript : Cmn_String(cNoScriptText);
}

// For commands that need no path; the three arguments are sent as zeros. A command that carries a
// script goes through SendPathCommand instead.
void GUI_TestScriptsPane::SendCommand(int32_t inCommand)
{
    GUI_Shell::Get().SendCommand(cScriptDomain, inCommand, 0, 0, 0);
}

// The path travels as text behind the command record, addressed to the data model alone. It is
// relative to the scripts folder, as AddMenuLevel composes it, for example "Sub/Test.txt". Without
// a console the command is dropped silently.
void GUI_TestScriptsPane::SendPathCommand(int32_t inCommand, const Cmn_String& inPath)
{
    DM_SharedConsole* console = ScriptsConsole();
    if (console == nullptr)
        return;
    const DM_Command command{cScriptDomain, inCommand, {0, 0, 0}};
    console->mCommanders[0].SendTextMessage(DM_Commander::ConvertToString(command, inPath),
                                            kClientMask_DataModel);
}

// A paused script resumes as it is, without a reload that would lose its place. In the other case
// Load goes before Start, so the run begins with the file as it was last saved.
void GUI_TestScriptsPane::Run()
{
    if (GetEngineState() == eEngineState_Paused)
    {
        SendCommand(eCommand_Resume);
        return;
    }
    Load();
    SendCommand(eCommand_Start);
}

void GUI_TestScriptsPane::PauseOrStep()
{
    SendCommand(GetEngineState() == eEngineState_Paused ? eCommand_Step : eCommand_Pause);
}

void GUI_TestScriptsPane::Stop()
{
    SendCommand(eCommand_Stop);
}

void GUI_TestScriptsPane::Edit()
{
    SendPathCommand(eCommand_Edit, mSelectedScript);
}

// With Control held the start-up script is removed instead.
void GUI_TestScriptsPane::AutoRun()
{
    // Removal is the same command with an empty path. The key is read at the moment of the press,
    // so Control must be held then.
    SendPathCommand(eCommand_AutoRun,
                    GUI_Utilities::IsControlKeyDownNow() ? Cmn_String() : mSelectedScript);
}

void GUI_TestScriptsPane::ShowLog()
{
    SendCommand(GUI_Utilities::IsControlKeyDownNow() ? eCommand_DumpState : eCommand_ShowLog);
}

// Does nothing without a script or while one runs. Callers need not check first, but they also get
// no word of whether a load was sent.
void GUI_TestScriptsPane::Load()
{
    const EEngineState state = GetEngineState();
    if (!HasScript() || state == eEngineState_Running)
        return;
    // The stop must go out before the load, so that the engine has given up the paused script when
    // the new one arrives.
    if (state == eEngineState_Paused)
        SendCommand(eCommand_Stop);
    SendPathCommand(eCommand_Load, mSelectedScript);
    // Notes the time of the version just sent, which ReloadWhenChanged compares with the file. An
    // unreadable file is noted as zero, so once it can be read its time differs and it is loaded.
    if (!ReadScriptTime(mScriptTime))
        mScriptTime = {};
}

// In test mode, except on XP Embedded, the developers' scripts folder is tried first; if the
// folder or the file is not found there, the ordinary Scripts folder decides. A script present in
// both is thus timed by the developers' copy.
bool GUI_TestScriptsPane::ReadScriptTime(Plt_File::FileTime& outTime) const
{
    if (!HasScript())
        return false;
    Cmn_String folder;
    if (Cmn_InTestMode() && !LS_Startel::IsXPEmbedded() &&
        gLSFolderFinder.FindFolder(folder, eLS_Folder_DevScripts, false) &&
        Cmn_FS::GetLastModificationTime((folder + mSelectedScript).c_str(), outTime))
        return true;
    return gLSFolderFinder.FindFolder(folder, eLS_Folder_Scripts, false) &&
           Cmn_FS::GetLastModificationTime((folder + mSelectedScript).c_str(), outTime);
}

// Runs whenever one of three buttons is asked for its state, so it must be cheap and settle at
// once: Load notes the new time, and the next button finds the times equal and sends nothing.
void GUI_TestScriptsPane::ReloadWhenChanged()
{
    const EEngineState state = GetEngineState();
    if (!HasScript() || state == eEngineState_Running || state == eEngineState_Paused)
        return;
    Plt_File::FileTime time{};
    // Any difference counts, so a file replaced by an older copy is reloaded too. A file that
    // cannot be read now is left alone, and the script already loaded stays.
    if (!ReadScriptTime(time) || std::memcmp(&time, &mScriptTime, sizeof(time)) == 0)
        return;
    // The trace is reset before the load, and only on this path: a load from Run or ChooseScript
    // sends no reset.
    SendCommand(eCommand_ResetTrace);
    Load();
}

// The path must be stored before Load, which sends mSelectedScript. The kind is set last; a path
// ending in ".js" turns JavaScript on and any other turns it off, and a change remakes the
// collection through the setting's observer.
void GUI_TestScriptsPane::ChooseScript(const Cmn_String& inPath)
{
    mSelectedScript = inPath;
    Load();
    Invalidate(false, true);
    SetUseJavaScript(inPath.EndsWith(".js", false));
}

void GUI_TestScriptsPane::OnKindChanged()
{
    // The filter is fixed when a collection is made, so a new kind needs a new collection. On a
    // hidden page there is none, and OnPageShown will make it with the kind then in force.
    if (mScripts != nullptr)
    {
        DeleteCollection();
        CreateCollection();
    }
    const bool javaScript = UsesJavaScript();
    for (GUI_CheckboxButton* box : mTraceBoxes)
        if (box != nullptr)
            box->SetDisabled(javaScript);
    Invalidate(false, true);
}

// Harmless to call again while a collection exists. After a failure mScripts stays null, so the
// next call, from the page or the menu, tries again.
void GUI_TestScriptsPane::CreateCollection()
{
    if (mScripts != nullptr)
        return;
    mScripts = LS_Collection::Create(eLS_CollectionType_Script, nullptr, 0, nullptr, 0, 0);
    if (mScripts == nullptr)
    {
        Cmn_Trace("Failed to create scripts collection. Last error is: %s\n",
                  Cmn_FS::GetLastErrorDescription().c_str());
        return;
    }
    mScripts->SetNewObjectCallback(&AdoptListedScript, UsesJavaScript() ? 1 : 0);
}

// The pointer is cleared because CreateCollection takes a non-null one to mean that the collection
// is still there.
void GUI_TestScriptsPane::DeleteCollection()
{
    if (mScripts == nullptr)
        return;
    mScripts->Destroy();
    mScripts = nullptr;
}

void GUI_TestScriptsPane::OnPageShown()
{
    GUI_OptionsPane::OnPageShown();
    CreateCollection();
    // A script chosen earlier survives hiding the page, so the stored name is read only while none
    // is selected.
    if (HasScript() || !Cmn_Preferences::Registry.Inited())
        return;
    Cmn_Registry settings;
    Cmn_String last;
    if (settings.Open(Cmn_Preferences::Registry, "Script Engine Settings",
                      eRegistryAccess_ReadOnly) &&
        settings.Read("SE Last Script", last) && !last.IsEmpty())
    {
        mSelectedScript = last;
        // The file's present time becomes the baseline. The script is thus not loaded merely
        // because the buttons ask for their state, but it is as soon as it is saved again.
        if (!ReadScriptTime(mScriptTime))
            mScriptTime = {};
    }
}

void GUI_TestScriptsPane::OnPageHidden()
{
    GUI_OptionsPane::OnPageHidden();
    DeleteCollection();
}

// Calls itself once per sub-folder, with inPrefix growing by the folder's name and a slash: the
// root passes "", a folder "Sub" passes "Sub/", and its file "Test.txt" becomes "Sub/Test.txt".
void GUI_TestScriptsPane::AddMenuLevel(GUI_PopupMenu& ioMenu, GUI_PopupMenuHandle inMenu,
                                       FL_Collection& inFolder, const Cmn_String& inPrefix)
{
    FL_Collection* folder = &inFolder;
    const GUI_PopupMenuHandle menu = inMenu;
    // The scan has to come before the loops, which read the items and sub-folders it finds.
    folder->ScanWithCallback(&AdoptListedScript, UsesJavaScript() ? 1 : 0);
    for (size_t index = 0; index < folder->mItems.size(); ++index)
    {
        const FL_Item* item = folder->GetItem(index);
        const Cmn_String path = inPrefix + item->GetName();
        ioMenu.InsertItem(menu, item->GetName(), path, true,
                          path == mSelectedScript ? GUI_PopupMenuItem::eStyle_Checked : 0u);
    }
    for (size_t index = 0; index < folder->mCollections.size(); ++index)
    {
        FL_Collection* sub = folder->GetCollection(index);
        const Cmn_String path = inPrefix + sub->GetName() + "/";
        // The path ends in a slash, so a selected "Sub2/Test.txt" does not tick the folder "Sub".
        // Each folder on the way to the selected script is ticked, which leads the eye down to it.
        const bool holdsSelected = mSelectedScript.BeginsWith(path, true);
        const GUI_PopupMenuHandle subMenu = ioMenu.InsertNewSubMenu(
            menu, sub->GetName(), true, holdsSelected ? GUI_PopupMenuItem::eStyle_Checked : 0u);
        AddMenuLevel(ioMenu, subMenu, *sub, path);
    }
}

// Makes the collection itself if the page has not, so the menu does not depend on OnPageShown. If
// that fails the caller still gets a menu, an empty one.
GUI_PopupMenu* GUI_TestScriptsPane::BuildScriptMenu()
{
    CreateCollection();
    auto* menu = new GUI_PopupMenu;
    if (mScripts != nullptr)
        AddMenuLevel(*menu, menu->GetRoot(), *mScripts, "");
    return menu;
}
