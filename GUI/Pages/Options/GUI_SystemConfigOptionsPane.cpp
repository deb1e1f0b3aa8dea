/*
 * Builds the buttons of the system tasks, decides when each may be used and carries the chosen one
 * out. A press goes to the button's GUI_SystemTaskAction, which tests IsDisabled again and then
 * sends its request, calls the pane's static helper or opens a question whose right button runs
 * the stored task. Buttons and actions sit in two arrays indexed by ETask; a task that is not
 * offered stays null in both, so code that walks them tests for null first. Changes of
 * configuration mode or rack state arrive through the On...Changed methods, which only refresh
 * help texts and drawing, because the actions read the console's state afresh whenever they are
 * asked.
 */
#include "GUI/Pages/Options/GUI_SystemConfigOptionsPane.h"

#include "GUI/Pages/Options/GUI_ConsoleLock.h"
#include "GUI/Pages/Options/GUI_DSPConfigSection.h"
#include "GUI/Pages/Options/GUI_OptionsControls.h"
#include "GUI/Pages/Options/GUI_OptionsSection.h"
#include "GUI/Pages/Options/GUI_USBKeySaveAlert.h"
#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "GUI/Toolkit/Alerts/GUI_AlertPage.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Drawing/GUI_FontStrip.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Shared/LS_Startel.h"
#include "Shared/LS_StartelCommands.h"
#include "Shared/LS_SystemInfo.h"

#include <functional>

namespace
{
constexpr int32_t cVersionFont = 1125;
constexpr Plt_Colour cVersionColour = Plt_RGB(80, 83, 92);
constexpr uint32_t cVersionFormat = 0x22; // right-aligned, one line
constexpr int32_t cVersionMessagePriority = 4;
constexpr int32_t cVersionMessageTime = 8000;
constexpr int32_t cTaskButtonGap = 10;

// Without a console this is false, so a task that depends on it is disabled instead of reaching
// for a null console.
bool SystemConfigMode()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr && DM_ConfigModeSwitch(*console).GetValue();
}

// A task's question: "Cancel" closes it, the right button carries the task out.
class GUI_TaskConfirmation : public GUI_Alert
{
public:
    GUI_TaskConfirmation(const char* inTitle, const char* inText, const char* inRight,
                         std::function<void()> inTask)
        : GUI_Alert(2, inTitle, inText, "Cancel", inRight), mTask(std::move(inTask))
    {
    }
    void OnRightButton() override
    {
        // The question is closed before the task runs. The lock task looks for an open alert to
        // minimize, and by then this question has already been told to close.
        Close();
        mTask();
    }

private:
    std::function<void()> mTask;
};

// The version of the software; pressed, it shows its long description in the footer.
class GUI_VersionTextPane : public GUI_TextPane
{
public:
    GUI_VersionTextPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                        Plt_Size inSize)
        : GUI_TextPane(inOwner, inParent, inPosition, inSize, "", cVersionColour, &mFont,
                       cVersionFormat),
          mFont(cVersionFont)
    {
    }
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override
    {
        GUI_Shell::Get().SetFooterMessage(cVersionMessagePriority, mDescription,
                                          cVersionMessageTime);
        return GUI_TextPane::OnLButtonDown(inFlags, inX, inY);
    }

    // Empty until FillVersionLine sets it together with the visible label; the footer gets
    // whatever it holds at the moment of the press.
    Cmn_String mDescription;

private:
    GUI_FontStrip mFont;
};
} // namespace

// The action of one task button; a task that asks first owns its question, made when first asked
// and kept.
class GUI_SystemTaskAction : public GUI_ButtonAction
{
public:
    // Only looks: it never makes the question, so asking for it before the task was first pressed
    // gives null.
    GUI_Alert* GetConfirmation() const { return mConfirmation.Get(); }
    void CloseConfirmation()
    {
        if (GUI_Alert* alert = mConfirmation.Get())
            alert->Close();
    }

protected:
    // Makes the question on first use and returns the same one afterwards. Only an action that
    // overrides MakeConfirmation may call this or OpenConfirmationOnce, as the callers use the
    // result without a null test.
    GUI_Alert* Confirmation()
    {
        if (mConfirmation.Get() == nullptr)
            mConfirmation.Reset(MakeConfirmation());
        return mConfirmation.Get();
    }
    void OpenConfirmationOnce()
    {
        if (!Confirmation()->IsOpen())
            Confirmation()->Open();
    }

private:
    // The null default serves the tasks that keep no question here: shut down, export and update.
    // Their CloseConfirmation then finds nothing and does nothing.
    virtual GUI_TaskConfirmation* MakeConfirmation() const { return nullptr; }

    GUI_KeptAlert<GUI_TaskConfirmation> mConfirmation;
};

namespace
{
class GUI_ClearConsoleAlert : public GUI_TaskConfirmation
{
public:
    GUI_ClearConsoleAlert()
        : GUI_TaskConfirmation(
              "Confirm Clear Console",
              "Everything will be reset to a default state.\nAny snapshots will be deleted, the "
              "patchbay and plug-in racks will be cleared, all strips will be reset, etc.\n\nAre "
              "you sure you want to clear the console?",
              "Clear Console", [] { GUI_Shell::Get().SendCommand(1, 5, 0, 0, 0); })
    {
    }
};

class GUI_HalvTestAlert : public GUI_TaskConfirmation
{
public:
    GUI_HalvTestAlert()
        : GUI_TaskConfirmation(
              "Confirm HalvTest",
              "The normal Tolva software will be temporarily halted while the HalvTest program "
              "runs.\n\nAre you sure you want to run HalvTest now?",
              "Run HalvTest", [] { LS_Startel::Request(eStartelCommand_RunHardwareTest, 0); })
    {
    }
};

class GUI_LockSystemAlert : public GUI_TaskConfirmation
{
public:
    GUI_LockSystemAlert()
        : GUI_TaskConfirmation(
              "Confirm System Lock",
              "Are you sure you want to lock the system?\n\nThe system can be unlocked by "
              "clicking the onscreen Unlock button, or by pressing and holding the console's "
              "Cancel button for 2 seconds.",
              "Lock",
              []
              {
                  // Another alert that is still open is minimized before the lock is requested, so
                  // the order of these two steps matters.
                  if (GUI_Alert* open = GUI_AlertPage::GetOpenAlert())
                      open->Minimize();
                  // The console is looked up when the button is pressed, not when the alert is
                  // made: the alert is kept and used again, so a pointer taken at construction
                  // could be out of date. Without a console no lock is requested.
                  if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
                      console->mSystemLocked.RequestValue(true);
              })
    {
    }
};

class GUI_ShutDownAction : public GUI_SystemTaskAction
{
public:
    explicit GUI_ShutDownAction(bool inEmbedded) : mEmbedded(inEmbedded) {}
    bool IsDisabled() override { return !SystemConfigMode(); }
    // The modifier keys are read at release, not at press, so what is held down when the button
    // comes up decides the kind. The question itself belongs to the shell, which is why this
    // action has no MakeConfirmation.
    void OnRelease() override
    {
        if (IsDisabled())
            return;
        GUI_Shell::Get().ShowShutDownConfirmation(GUI_SystemConfigOptionsPane::ShutDownKind(
            mEmbedded, GUI_Utilities::IsControlKeyDownNow(), GUI_Utilities::IsAltKeyDownNow(),
            GUI_Utilities::IsShiftKeyDownNow()));
    }

private:
    bool mEmbedded;
};

class GUI_ExportSystemInfoAction : public GUI_SystemTaskAction
{
public:
    explicit GUI_ExportSystemInfoAction(bool inStandAlone) : mStandAlone(inStandAlone) {}
    // On the console, only while the racks' state is 0.
    bool IsDisabled() override
    {
        // Stand-alone software can export at any time, even with no console; WriteSystemReport
        // copes with a null one. On the console a missing console disables the task, and the null
        // test has to come before mRackState is read.
        DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        return !mStandAlone &&
               (console == nullptr || console->mRackState.GetValue() != EFX_RackState(0));
    }
    void OnRelease() override
    {
        if (!IsDisabled())
            GUI_SystemConfigOptionsPane::ExportSystemInformation();
    }

private:
    bool mStandAlone;
};

class GUI_SoftwareUpdateAction : public GUI_SystemTaskAction
{
public:
    explicit GUI_SoftwareUpdateAction(bool inEmbedded) : mEmbedded(inEmbedded) {}
    // Both conditions are needed: an embedded system and configuration mode. The constructor also
    // leaves this button out of stand-alone software.
    bool IsDisabled() override { return !mEmbedded || !SystemConfigMode(); }
    void OnRelease() override
    {
        if (!IsDisabled())
            LS_Startel::SendGUIRequest(eIPCGUIRequest_FindUpdaters, 0);
    }

private:
    bool mEmbedded;
};

class GUI_LockSystemAction : public GUI_SystemTaskAction
{
public:
    explicit GUI_LockSystemAction(bool inStandAlone) : mStandAlone(inStandAlone) {}
    // Unlike the clear and hardware test tasks, locking does not wait for configuration mode.
    bool IsDisabled() override { return mStandAlone; }
    // Asked again even while open.
    void OnRelease() override
    {
        if (!IsDisabled())
            Confirmation()->Open();
    }

private:
    GUI_TaskConfirmation* MakeConfirmation() const override { return new GUI_LockSystemAlert; }

    bool mStandAlone;
};

class GUI_ClearConsoleAction : public GUI_SystemTaskAction
{
public:
    bool IsDisabled() override { return !SystemConfigMode(); }
    void OnRelease() override
    {
        if (!IsDisabled())
            OpenConfirmationOnce();
    }

private:
    GUI_TaskConfirmation* MakeConfirmation() const override { return new GUI_ClearConsoleAlert; }
};

class GUI_HalvTestAction : public GUI_SystemTaskAction
{
public:
    explicit GUI_HalvTestAction(bool inStandAlone) : mStandAlone(inStandAlone) {}
    // The stand-alone test comes first, so there the console's mode is not even read.
    bool IsDisabled() override { return mStandAlone || !SystemConfigMode(); }
    void OnRelease() override
    {
        if (!IsDisabled())
            OpenConfirmationOnce();
    }

private:
    GUI_TaskConfirmation* MakeConfirmation() const override { return new GUI_HalvTestAlert; }

    bool mStandAlone;
};
} // namespace

// The initializers run in the order in which the header declares the members, so mStandAlone and
// mEmbedded are set before the body uses them to choose bitmaps and tasks. The order of the
// AddTask calls is the order of the buttons from left to right, since each call moves mNextButtonX
// on.
GUI_SystemConfigOptionsPane::GUI_SystemConfigOptionsPane(CGUIPage* inOwner, GUI_Pane* inParent,
                                                         Plt_Point inPosition, Plt_Size inSize,
                                                         bool inStandAlone)
    : GUI_OptionsPane(inOwner, inParent, inPosition, inSize),
      mConfigSection(new GUI_DSPConfigSection(inOwner, this, GUI_DSPConfigSection::cPosition,
                                              GUI_DSPConfigSection::cSize, inStandAlone)),
      mStandAlone(inStandAlone), mEmbedded(LS_Startel::IsXPEmbedded())
{
    auto* system = new GUI_OptionsSection(inOwner, this, {10, 497}, {652, 88}, "System", 5, 25);
    AddTask(system, eTask_ShutDown, mEmbedded ? -842 : -856, new GUI_ShutDownAction(mEmbedded));
    AddTask(system, eTask_Export, -1078, new GUI_ExportSystemInfoAction(mStandAlone));
    // In stand-alone software these two tasks get neither button nor action, so their array
    // entries stay null.
    if (!mStandAlone)
    {
        AddTask(system, eTask_Update, -948, new GUI_SoftwareUpdateAction(mEmbedded));
        AddTask(system, eTask_Lock, -1092, new GUI_LockSystemAction(mStandAlone))
            ->SetHelpTextObject(new GUI_StaticHelpText("Lock system."));
    }
    // Back to the left margin for the second section: the buttons are placed within their own
    // section, and mNextButtonX still holds the end of the first row.
    mNextButtonX = 16;
    auto* troubleshooting =
        new GUI_OptionsSection(inOwner, this, {678, 497}, {336, 88}, "Troubleshooting", 5, 25);
    AddTask(troubleshooting, eTask_Clear, -839, new GUI_ClearConsoleAction);
    if (!mStandAlone)
        AddTask(troubleshooting, eTask_HardwareTest, -838, new GUI_HalvTestAction(mStandAlone));
    // The action pointer is copied into the lambda because the help text is worked out after the
    // constructor has returned. Computing it on demand lets it follow the rack state, which
    // changes without any call to SetTaskHelp.
    GUI_SystemTaskAction* exporter = mActions[eTask_Export];
    mButtons[eTask_Export]->SetHelpTextObject(new GUI_ComputedHelpText(
        [exporter]() -> Cmn_String
        {
            return exporter->IsDisabled() ? "Export of system information is not available."
                                          : "Export system information.";
        }));
    // The tasks start with the hint that they wait for configuration mode, until
    // OnConfigModeChanged reports the mode.
    SetTaskHelp(false);
    // Ten units are left free at the right edge: in a pane 1024 wide the line starts at 1024 - 400
    // - 10 = 614 and ends at 1014.
    mVersionLine = new GUI_VersionTextPane(inOwner, this, {GetWidth() - 400 - 10, GetHeight() - 30},
                                           {400, 30});
    if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
        GUI_ConsoleLockWatcher::Install(console->mSystemLocked);
}

// Places the button at mNextButtonX and then moves that on by the button's width and the gap:
// after a button 100 wide at 16 the next starts at 16 + 100 + 10 = 126. The caller must set
// mNextButtonX back when it begins another section.
GUI_ActionButton* GUI_SystemConfigOptionsPane::AddTask(GUI_OptionsSection* inSection, ETask inTask,
                                                       int32_t inBitmap,
                                                       GUI_SystemTaskAction* inAction)
{
    mActions[inTask] = inAction;
    mButtons[inTask] = new GUI_TwoStateActionButton(GetOwner(), inSection, {mNextButtonX, 32},
                                                    inBitmap, mActions[inTask]);
    mNextButtonX += mButtons[inTask]->GetWidth() + cTaskButtonGap;
    return mButtons[inTask];
}

// The order of the tests settles overlapping keys. On an embedded system Control+Alt+Shift gives
// 4, Alt+Shift gives 3 and Alt alone 2. Elsewhere Control counts for nothing, so Control+Alt+Shift
// gives 3, and Alt alone falls through to 1.
int32_t GUI_SystemConfigOptionsPane::ShutDownKind(bool inEmbedded, bool inControl, bool inAlt,
                                                  bool inShift)
{
    if (inEmbedded && inControl)
        return 4;
    if (inAlt && inShift)
        return 3;
    if (inEmbedded && inAlt)
        return 2;
    return 1;
}

void GUI_SystemConfigOptionsPane::ExportSystemInformation()
{
    // Both names go in empty, so WriteSystemReport picks the temporary folder and the dated
    // default and hands them back for the saving step.
    Cmn_String folder;
    Cmn_String name;
    if (WriteSystemReport(folder, name, true, true))
        SaveFileToUSBKeyDisk(folder, name, "system information");
}

GUI_Alert* GUI_SystemConfigOptionsPane::GetConfirmation(ETask inTask) const
{
    return mActions[inTask] != nullptr ? mActions[inTask]->GetConfirmation() : nullptr;
}

// Export and lock are missing from the table because the constructor gives them help texts that do
// not depend on the mode.
void GUI_SystemConfigOptionsPane::SetTaskHelp(bool inConfigMode)
{
    const struct
    {
        ETask mTask;
        const char* mHelp;
    } helps[] = {
        {eTask_ShutDown,
         mEmbedded ? "Quit Tolva software and shut down the system." : "Quit Tolva software."},
        {eTask_Clear, "Clear all console settings and plug-in racks to their default state."},
        {eTask_HardwareTest, "Run hardware diagnostics tool to verify DSP Mix Engine."},
        {eTask_Update,
         mEmbedded ? "Install Tolva software update from CD-ROM or USB key disk." : nullptr},
    };
    for (const auto& help : helps)
    {
        // Skips tasks without a button, and also the update task on a system that is not embedded:
        // its null text leaves that button's help untouched in both modes.
        if (mButtons[help.mTask] == nullptr || help.mHelp == nullptr)
            continue;
        mButtons[help.mTask]->SetHelpTextObject(
            new GUI_StaticHelpText(inConfigMode ? help.mHelp : cConfigModeHelp));
    }
}

void GUI_SystemConfigOptionsPane::OnConfigModeChanged(bool inConfigMode)
{
    mConfigSection->OnConfigModeChanged(inConfigMode);
    // The editor is closed only after the section has heard of the change, and only when the mode
    // goes off.
    if (!inConfigMode)
        mConfigSection->CloseEditor();
    SetTaskHelp(inConfigMode);
    Invalidate(false, true);
}

// The rack state decides whether export is available on the console, so its button alone is
// redrawn; the other actions do not read that state.
void GUI_SystemConfigOptionsPane::OnRackStateChanged()
{
    if (mButtons[eTask_Export] != nullptr)
        mButtons[eTask_Export]->Invalidate(false, true);
}

void GUI_SystemConfigOptionsPane::OnHardwareEnvironmentChanged(
    const CME_HWEnvironment& inEnvironment)
{
    mConfigSection->OnHardwareEnvironmentChanged(inEnvironment);
}

// An empty text marks the line as not yet filled, so later calls return at once; should the label
// itself come back empty, the next call asks again. The cast holds because the constructor makes
// mVersionLine as a GUI_VersionTextPane and nothing else assigns it.
void GUI_SystemConfigOptionsPane::FillVersionLine()
{
    auto* line = static_cast<GUI_VersionTextPane*>(mVersionLine);
    if (!line->GetText().IsEmpty())
        return;
    Cmn_String heading, details, summary, label;
    LS_Startel::GetVersionStrings(heading, details, summary, label);
    line->SetText(label);
    line->mDescription = summary;
    // The heading and details are not shown in the pane; they go to the trace only.
    Cmn_Trace("%s\n%s\n", heading.c_str(), details.c_str());
}

void GUI_SystemConfigOptionsPane::OnPageShown()
{
    if (IsVisible(false))
        FillVersionLine();
    GUI_OptionsPane::OnPageShown();
}

// Covers the pane being activated while OnPageShown found it invisible; whichever of the two comes
// first fills the line.
void GUI_SystemConfigOptionsPane::Activate(bool inActive)
{
    if (inActive)
        FillVersionLine();
    GUI_OptionsPane::Activate(inActive);
}

void GUI_SystemConfigOptionsPane::OnPageHidden()
{
    // Kind 0 is one that ShutDownKind never returns; it is used here to withdraw the shell's
    // shut-down question, which no action in mActions holds.
    GUI_Shell::Get().ShowShutDownConfirmation(0);
    // Just the three tasks that make a question of their own. Lock and hardware test are null in
    // stand-alone software, hence the test.
    for (ETask task : {eTask_Clear, eTask_HardwareTest, eTask_Lock})
        if (mActions[task] != nullptr)
            mActions[task]->CloseConfirmation();
    GUI_OptionsPane::OnPageHidden();
}
