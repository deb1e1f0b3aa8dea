// The scripts pane of the Options page, shown only in test mode: a tester chooses a command script
// or JavaScript file of the console's Scripts folder and drives the data model's script engine
// with it (load, run, pause, step, resume, stop, edit, auto-run, the log and the help), sets the
// engine's trace options and reaches the hardware tests (the control surface's CAN tests, the
// fader tests and the hardware monitor's two temperatures). The pane keeps no engine state: every
// button sends a script-engine command record to the data model, and the buttons follow the
// console's script-engine state, which the page redraws the pane for.
#pragma once

#include "GUI/Pages/Options/GUI_OptionsControls.h"
#include "GUI/Pages/Options/GUI_OptionsPane.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "LSCmn/Cmn_String.h"
#include "Platform/Plt_File.h"

#include <cstdint>
#include <memory>

class FL_Collection;
class GUI_ActionButton;
class GUI_CheckboxButton;
class GUI_OptionsSection;
class GUI_PageOptions;
class GUI_ScriptChooser;
class LS_Collection;
class GUI_SettingCallback;

class GUI_TestScriptsPane : public GUI_OptionsPane
{
public:
    // The script-engine domain of the command records and its commands.
    static constexpr int32_t cScriptDomain = 9;
    enum ECommand : int32_t
    {
        eCommand_Load = 0,
        eCommand_Edit = 1,
        eCommand_AutoRun = 2,
        eCommand_ShowLog = 3,
        eCommand_DumpState = 4,
        eCommand_Help = 5,
        eCommand_Start = 6,
        eCommand_Pause = 7,
        eCommand_Step = 8,
        eCommand_Resume = 9,
        eCommand_Stop = 10,
        eCommand_ResetTrace = 11,
    };
    // The console's script-engine state, as the engine reports it.
    enum EEngineState : int32_t
    {
        eEngineState_None = 0,
        eEngineState_Loaded = 1,
        eEngineState_Paused = 2,
        eEngineState_Running = 3,
        eEngineState_Error = 4, // the last load failed
    };
    static constexpr const char* cNoScriptText = "No Script Loaded";
    static constexpr const char* cJavaScriptHelp = "This option is not available with JavaScript.";
    static constexpr int32_t cHWMonitoringOption = 134;

    GUI_TestScriptsPane(GUI_PageOptions* inPage, GUI_Pane* inParent, Plt_Point inPosition,
                        Plt_Size inSize);
    ~GUI_TestScriptsPane() override;

    // The page shown: the collection is made and, when none is chosen yet, the engine's last
    // script is selected (not loaded). The page hidden: the collection goes.
    void OnPageShown() override;
    void OnPageHidden() override;

    // The script menu as the chooser opens it (the caller owns it): the collection's files of the
    // current kind first, then a submenu per sub-folder.
    GUI_PopupMenu* BuildScriptMenu();
    // A choice of the menu: selects the script, loads it, and follows its kind.
    void ChooseScript(const Cmn_String& inPath);
    // Chooses the kind of file the menu lists; the trace options wait for the command scripts.
    void SetUseJavaScript(bool inUse);
    bool UsesJavaScript() const;

    const Cmn_String& GetSelectedScript() const { return mSelectedScript; }
    EEngineState GetEngineState() const;
    LS_Collection* GetScriptsCollection() const { return mScripts; }
    // The chooser's text: the selected script or "No Script Loaded".
    Cmn_String GetChooserText() const;

    GUI_ActionButton* GetChooserButton() const { return mChooserButton; }
    GUI_ActionButton* GetRunButton() const { return mRunButton; }
    GUI_ActionButton* GetPauseButton() const { return mPauseButton; }
    GUI_ActionButton* GetStopButton() const { return mStopButton; }
    GUI_ActionButton* GetHelpButton() const { return mHelpButton; }
    GUI_ActionButton* GetEditButton() const { return mEditButton; }
    GUI_ActionButton* GetAutoRunButton() const { return mAutoRunButton; }
    GUI_ActionButton* GetLogButton() const { return mLogButton; }
    GUI_ActionButton* GetCANTestButton(int32_t inTest) const { return mCANTests[inTest - 1]; }
    GUI_CheckboxButton* GetJavaScriptBox() const { return mJavaScriptBox; }
    GUI_CheckboxButton* GetTraceBox(int32_t inOption) const { return mTraceBoxes[inOption]; }

private:
    class JavaScriptValue;
    class FaderTestValue;

    GUI_OptionsSection* AddSection(Plt_Point inAt, Plt_Size inSize, const char* inTitle);
    GUI_ActionButton* AddButton(GUI_Pane* inParent, Plt_Point inAt, int32_t inBitmap,
                                int32_t inStates, std::function<bool()> inEnabled,
                                std::function<void()> inRelease,
                                std::function<int32_t()> inState = {});
    void BuildScripts(GUI_OptionsSection* inSection);
    void BuildSettings(GUI_OptionsSection* inSection);
    void BuildCANTests(GUI_OptionsSection* inSection);
    void BuildFaderTests(GUI_OptionsSection* inSection);
    void BuildHWMonitoring(GUI_PageOptions* inPage, GUI_OptionsSection* inSection);

    // The press of each engine button.
    void Run();
    void PauseOrStep();
    void Stop();
    void Edit();
    void AutoRun();
    void ShowLog();
    // Loads the selected script unless the engine runs (stopping a paused one first).
    void Load();
    // Before the Run, Edit and Auto-run buttons show their state: a selected script saved since it
    // was loaded is loaded again while the engine neither runs nor pauses.
    void ReloadWhenChanged();
    bool ReadScriptTime(Plt_File::FileTime& outTime) const;
    bool HasScript() const { return !mSelectedScript.IsEmpty(); }

    void SendCommand(int32_t inCommand);
    void SendPathCommand(int32_t inCommand, const Cmn_String& inPath);

    void CreateCollection();
    void DeleteCollection();
    void AddMenuLevel(GUI_PopupMenu& ioMenu, GUI_PopupMenuHandle inMenu, FL_Collection& inFolder,
                      const Cmn_String& inPrefix);
    // The kind of file the menu lists changed: the collection is made again and the trace options
    // follow.
    void OnKindChanged();

    GUI_OptionsControls mControls;
    Cmn_String mSelectedScript;
    LS_Collection* mScripts = nullptr;
    Plt_File::FileTime mScriptTime{};
    std::unique_ptr<JavaScriptValue> mJavaScriptValue;
    std::unique_ptr<FaderTestValue> mFaderTestValue;
    std::unique_ptr<GUI_SettingCallback> mJavaScriptObserver;
    GUI_ScriptChooser* mChooser = nullptr;
    GUI_ActionButton* mChooserButton = nullptr;
    GUI_ActionButton* mRunButton = nullptr;
    GUI_ActionButton* mPauseButton = nullptr;
    GUI_ActionButton* mStopButton = nullptr;
    GUI_ActionButton* mHelpButton = nullptr;
    GUI_ActionButton* mEditButton = nullptr;
    GUI_ActionButton* mAutoRunButton = nullptr;
    GUI_ActionButton* mLogButton = nullptr;
    GUI_ActionButton* mCANTests[2] = {};
    GUI_CheckboxButton* mJavaScriptBox = nullptr;
    GUI_CheckboxButton* mTraceBoxes[3] = {};
};
