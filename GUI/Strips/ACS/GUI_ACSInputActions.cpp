/*
 * Actions and state queries for the input strip's buttons, all working on the console's current
 * input target. No strip is remembered between calls: each press and each GetState looks the
 * target up again, so the buttons follow a target change without being rebound. Presses send
 * requests to the console or the strip's properties, and GetState reads the result back from
 * there. Where a state blinks, it is combined with the console's blink phase, so the button has to
 * be refreshed as the phase changes. Without a console or an input target a button reads as state
 * 0.
 */
#include "GUI/Strips/ACS/GUI_ACSInputActions.h"

#include "GUI/Strips/GUI_SectionCommands.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"

namespace
{
constexpr int32_t cConsoleDomain = 1;
constexpr int32_t cRestartBlink = 0;
constexpr int32_t cDigitalLockBitmap = -997;
const char* const cSRCTitle = "Disable Sample Rate Conversion";
const char* const cSRCText = "The source device must be slaved to the Word Clock output of the "
                             "QEL card if SRC is disabled.  Do you wish to proceed?";

DM_SharedConsole* ActionConsole()
{
    return DM_SharedConsole::GetConsole();
}

// The console's slow blink phase.
bool SlowBlink()
{
    // With no console the phase counts as off, which leaves a blinking button in its unlit state.
    DM_SharedConsole* console = ActionConsole();
    return console != nullptr && console->mBlinkPhases[1].GetValue();
}

// Defeats the sample-rate conversion of the digital input of the input target, when there is one.
class GUI_SRCConfirmation : public GUI_Alert
{
public:
    GUI_SRCConfirmation() : GUI_Alert(2, cSRCTitle, cSRCText, "Cancel", "Disable SRC") {}

    void OnLeftButton() override { Close(); }
    void OnRightButton() override
    {
        DM_SharedConsole* console = ActionConsole();
        // Checked again here because the target may have gone while the alert was open; the alert
        // then closes without changing anything.
        if (console != nullptr && GUI_InputTarget() != nullptr)
            console->SetStageInputDigitalFeature(console->GetLastTarget(0), true);
        Close();
    }
};
} // namespace

// Null in four cases: no console, a last target that is not an input, no strip for it, or a strip
// of another class. The cast passes a null strip through, so callers need only this one check.
DM_InputStrip* GUI_InputTarget()
{
    DM_SharedConsole* console = ActionConsole();
    if (console == nullptr)
        return nullptr;
    const DM_StripType target = console->GetLastTarget(0);
    return target.IsAnInput() ? dynamic_cast<DM_InputStrip*>(console->GetStrip(target)) : nullptr;
}

bool GUI_InputsPreviewing()
{
    DM_SharedConsole* console = ActionConsole();
    return console != nullptr && console->IsInPreviewMode();
}

bool GUI_InputsResetModifier()
{
    DM_SharedConsole* console = ActionConsole();
    return console != nullptr && console->IsResetToDefaultActive();
}

void GUI_InputDirectAction::OnPress(uint32_t inFlags)
{
    // Without a target control the press ends here, so the blink command is not sent for nothing.
    if (GetTargetControl() == nullptr)
        return;
    GUI_Shell::Get().SendCommand(cConsoleDomain, cRestartBlink);
    GUI_StripBoolControlAction::OnPress(inFlags);
}

int32_t GUI_InputDirectAction::GetState()
{
    // While the control is on, the result alternates between 1 and 0 with the blink phase; while
    // it is off, it stays 0.
    return GUI_StripBoolControlAction::GetState() != 0 && SlowBlink() ? 1 : 0;
}

// A press with the reset modifier active resets the section to its defaults instead of toggling
// its in switch. In every other case it is the ordinary toggle.
void GUI_SectionInAction::OnPress(uint32_t inFlags)
{
    DM_SharedConsole* console = ActionConsole();
    DM_InputStrip* strip = GUI_InputTarget();
    if (console == nullptr || strip == nullptr || !GUI_InputsResetModifier())
    {
        GUI_StripBoolControlAction::OnPress(inFlags);
        return;
    }
    if (mControlType == eBoolControlType_EQIn)
    {
        GUI_ResetEQSection(*console, *strip);
        return;
    }
    // Any control type but the EQ's is treated as dynamics: the flag is true for the
    // compressor/limiter and false for the gate. Only a mic/line strip has its dynamics reset; for
    // other inputs the press does nothing, and the switch is left as it was.
    if (auto* channel = dynamic_cast<DM_MicLineInputStrip*>(strip))
        GUI_ResetDynamicsSection(*console, *channel, mControlType == eBoolControlType_CompLimIn);
}

void GUI_StageInputSwitchAction::OnPress(uint32_t)
{
    DM_SharedConsole* console = ActionConsole();
    DM_InputStrip* strip = GUI_InputTarget();
    if (console == nullptr || strip == nullptr)
        return;
    // Requests the opposite of what GetState reads from the console: a pad that is off gives state
    // 0, so 0 == 0 asks for it to be on. One class serves both the pad and the phantom power,
    // chosen by mPad.
    if (mPad)
        console->SetInputStripPad(*strip, GetState() == 0);
    else
        console->SetInputStripPhantomPower(*strip, GetState() == 0);
}

int32_t GUI_StageInputSwitchAction::GetState()
{
    DM_SharedConsole* console = ActionConsole();
    DM_InputStrip* strip = GUI_InputTarget();
    if (console == nullptr || strip == nullptr)
        return 0;
    const DM_StripType target = strip->GetStripType();
    return (mPad ? console->GetInputStripPad(target) : console->GetInputStripPhantomPower(target))
               ? 1
               : 0;
}

GUI_SRCDefeatAction::GUI_SRCDefeatAction() = default;
GUI_SRCDefeatAction::~GUI_SRCDefeatAction() = default;

// Asks for confirmation only when the conversion is about to be defeated. Turning it back on takes
// effect at once, as does any press in preview mode or with the reset modifier active.
void GUI_SRCDefeatAction::OnPress(uint32_t)
{
    DM_SharedConsole* console = ActionConsole();
    if (console == nullptr || GUI_InputTarget() == nullptr)
        return;
    const DM_StripType target = console->GetLastTarget(0);
    const bool defeated = console->GetStageInputDigitalFeature(target);
    if (!defeated && !GUI_InputsPreviewing() && !GUI_InputsResetModifier())
    {
        // Created at the first press that needs it and then reused. The change itself is made by
        // the alert's right button, so this press ends once the alert is open.
        if (!mConfirmation)
            mConfirmation = std::make_unique<GUI_SRCConfirmation>();
        mConfirmation->Open();
        return;
    }
    console->SetStageInputDigitalFeature(target, !defeated);
}

int32_t GUI_SRCDefeatAction::GetState()
{
    DM_SharedConsole* console = ActionConsole();
    if (console == nullptr || GUI_InputTarget() == nullptr)
        return 0;
    const DM_StripType target = console->GetLastTarget(0);
    // State 0 also stands for conversion in use, so the button can light only after the feature
    // has been set.
    if (!console->GetStageInputDigitalFeature(target))
        return 0;
    const bool clocked =
        console->GetInputStripCardBitA(target) && console->GetInputStripCardBitB(target);
    return clocked ? (SlowBlink() ? 1 : 0) : 1;
}

void GUI_DigitalModeAction::OnPress(uint32_t)
{
    DM_SharedConsole* console = ActionConsole();
    // The strip itself is not used here; the check makes sure that the last target is an existing
    // input before its type is handed to the console.
    if (console == nullptr || GUI_InputTarget() == nullptr)
        return;
    const DM_StripType target = console->GetLastTarget(0);
    console->SetInputStripCardMode(target, !console->GetInputStripCardMode(target));
}

int32_t GUI_DigitalModeAction::GetState()
{
    DM_SharedConsole* console = ActionConsole();
    if (console == nullptr || GUI_InputTarget() == nullptr)
        return 0;
    return console->GetInputStripCardMode(console->GetLastTarget(0)) ? 1 : 0;
}

void GUI_SideChainListenAction::OnPress(uint32_t)
{
    DM_InputStrip* strip = GUI_InputTarget();
    if (strip == nullptr)
        return;
    // The lookup can give null for a control the strip does not have, and the press is then
    // ignored.
    if (DM_Property<bool>* listen = DM_GetStripBoolControl(*strip, mControl))
        listen->RequestValue(!listen->GetValue());
}

int32_t GUI_SideChainListenAction::GetState()
{
    DM_InputStrip* strip = GUI_InputTarget();
    DM_Property<bool>* listen =
        strip != nullptr ? DM_GetStripBoolControl(*strip, mControl) : nullptr;
    // A missing control reads as off. While listen is on, the state alternates between 2 and 0
    // with the blink phase and is never 1.
    return listen != nullptr && listen->GetValue() && SlowBlink() ? 2 : 0;
}

// Ignored in the bus configuration with 24 aux sends and variable groups.
void GUI_GroupAssignAction::OnPress(uint32_t)
{
    DM_SharedConsole* console = ActionConsole();
    DM_InputStrip* strip = GUI_InputTarget();
    if (console == nullptr || strip == nullptr ||
        console->GetBusConfigMode() == eBusConfigMode_24AuxSends_VariableGroups)
        return;
    // While this console switch is off, the press toggles a console-wide runtime switch and leaves
    // the strip's pairing alone; only with it on is the target's own pairing changed.
    if (!console->mConsoleSwitches[1].GetValue())
    {
        console->mRuntimeSwitches[0].RequestValue(!console->mRuntimeSwitches[0].GetValue());
        return;
    }
    const DM_StripType target = strip->GetStripType();
    console->SetGroupBusPairing(target, !console->IsGroupBusPairingOn(target, false, false));
}

int32_t GUI_GroupAssignAction::GetState()
{
    DM_SharedConsole* console = ActionConsole();
    DM_InputStrip* strip = GUI_InputTarget();
    if (console == nullptr || strip == nullptr)
        return 0;
    return console->IsGroupBusPairingOn(strip->GetStripType(), true, true) ? 2 : 0;
}

GUI_DigitalLockPane::GUI_DigitalLockPane(CGUIPage* inOwner, GUI_Pane* inParent,
                                         Plt_Point inPosition)
    : GUI_MultiStatePane(inOwner, inParent, inPosition, {0, 0}, cDigitalLockBitmap, 2, true)
{
}

int32_t GUI_DigitalLockPane::GetState()
{
    DM_SharedConsole* console = ActionConsole();
    if (console == nullptr || GUI_InputTarget() == nullptr)
        return 0;
    // The same card bit B that GUI_SRCDefeatAction::GetState reads together with bit A.
    return console->GetInputStripCardBitB(console->GetLastTarget(0)) ? 1 : 0;
}
