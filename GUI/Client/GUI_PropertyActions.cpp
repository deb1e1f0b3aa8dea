/*
 * Implements what buttons do when pressed and released, and the state they show, for properties of
 * the console and its strips. An action looks up the console and its control afresh on each call
 * and does nothing, or shows 0, when the lookup gives null. Presses send requests or commands
 * instead of setting values, and GetState reads the property back, so a button shows what the
 * console holds and not what was asked of it. Hold actions also carry a little state from OnPress
 * to OnRelease, so the two must come in that order. Flashing comes from mixing the console's blink
 * phase into GetState.
 */
#include "GUI/Client/GUI_PropertyActions.h"

#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"

namespace
{
// Matrix and ZK sends, each with an on flag and a hold (solo) flag among the strip's controls.
constexpr int32_t cNumberSends = 12;
// The command record of a send: domain 28, command 0 switches it, command 1 holds it.
constexpr int32_t cSendDomain = 28;
constexpr int32_t cSendSwitch = 0;
constexpr int32_t cSendHold = 1;
// The select-button mode in which the select buttons assign to the main buses.
constexpr int32_t cAssignSelectMode = 1;

DM_SharedConsole* Console()
{
    return DM_SharedConsole::GetConsole();
}

// A null strip gives a null control, so callers can pass on the result of a strip lookup unchecked
// and test only the final pointer.
DM_Property<bool>* BoolControl(DM_Strip* inStrip, int32_t inControlType)
{
    return inStrip != nullptr ? DM_GetStripBoolControl(*inStrip, inControlType) : nullptr;
}

// The solo request {state, Shift held}.
void RequestSolo(DM_Strip& inStrip, bool inState, bool inShift)
{
    // Bit 0 carries the state and 0x100 the Shift key: solo on with Shift is 0x101, solo off
    // without Shift is 0.
    inStrip.mSoloRequest.RequestValue(
        DM_SoloRequest{static_cast<uint16_t>((inState ? 1 : 0) | (inShift ? 0x100 : 0))});
}

// Shift on the GUI's keyboard or on the control surface.
bool IsShiftActive(const DM_SharedConsole& inConsole)
{
    return inConsole.IsStateSwitch2Or3On();
}

// The output target when it is a matrix or ZK mix.
DM_Strip* TargetedMatrixOrZKStrip(DM_SharedConsole& inConsole)
{
    // Selector 1 asks for the output target; the input actions further down use selector 0.
    const DM_StripType target = inConsole.GetLastTarget(1);
    const EStripType kind = target.GetType();
    if (kind != eStripType_Output_Matrix && kind != eStripType_Output_ZK)
        return nullptr;
    return inConsole.GetStrip(target);
}

// Tells whether at least one send of the strip is being held, which makes the other sends that are
// on flash. A send without a hold flag is skipped.
bool AnySendHoldFlagSet(DM_Strip& inStrip)
{
    for (int32_t send = 0; send < cNumberSends; ++send)
    {
        const DM_Property<bool>* hold =
            BoolControl(&inStrip, eBoolControlType_FirstMatrixSolo + send);
        if (hold != nullptr && hold->GetValue())
            return true;
    }
    return false;
}

// The solo press of the hold actions: the state sent is remembered for the release.
bool PressSolo(DM_Strip* inStrip, uint64_t& outPressTime)
{
    // Set before the checks, so the caller has a valid press time even when no request goes out.
    outPressTime = GUI_Utilities::GetTimeInMilliseconds();
    DM_SharedConsole* console = Console();
    const DM_Property<bool>* solo = BoolControl(inStrip, eBoolControlType_Solo);
    if (console == nullptr || solo == nullptr)
        return false;
    // The returned state is true only when the press asked for solo on. A press that switched solo
    // off, or sent nothing, returns false and leaves the release with nothing to do.
    const bool state = !solo->GetValue();
    RequestSolo(*inStrip, state, IsShiftActive(*console));
    return state;
}

// Held past the hold time after switching the solo on: the release switches it off again.
void ReleaseSolo(DM_Strip* inStrip, bool inStateSent, uint64_t inPressTime)
{
    // A short click latches the solo and a long hold makes it momentary. The comparison is strict,
    // so a release at exactly the hold time still leaves the solo on.
    if (inStrip != nullptr && inStateSent &&
        GUI_Utilities::GetTimeInMilliseconds() >
            inPressTime + GUI_FixedStripHoldBoolAction::cHoldTime)
        RequestSolo(*inStrip, false, false);
}
} // namespace

bool GUI_IsConsoleLit(const DM_SharedConsole& inConsole)
{
    return inConsole.mBlinkPhases[0].GetValue();
}

void GUI_FixedStripBoolControlAction::OnPress(uint32_t)
{
    DM_SharedConsole* console = Console();
    DM_Property<bool>* control = BoolControl(mStrip, mControlType);
    // The request goes through the console with the strip and the control type, unlike the
    // single-strip action below, which writes to the property itself.
    if (console != nullptr && control != nullptr)
        console->RequestStripBoolControl(mStrip, control, mControlType, !control->GetValue());
}

int32_t GUI_FixedStripBoolControlAction::GetState()
{
    const DM_Property<bool>* control = BoolControl(mStrip, mControlType);
    return control != nullptr && control->GetValue() ? 1 : 0;
}

void GUI_FixedStripHoldBoolAction::OnPress(uint32_t)
{
    mStateSent = PressSolo(mStrip, mPressTime);
}

void GUI_FixedStripHoldBoolAction::OnRelease()
{
    ReleaseSolo(mStrip, mStateSent, mPressTime);
}

int32_t GUI_FixedStripHoldBoolAction::GetState()
{
    // The strip's own solo shows steadily. A strip that is only soloed implicitly shows 1 in the
    // lit blink phase and 0 in the other, so the two can be told apart.
    if (GUI_FixedStripBoolControlAction::GetState() != 0)
        return 1;
    const DM_SharedConsole* console = Console();
    return mStrip != nullptr && console != nullptr && GUI_IsConsoleLit(*console) &&
                   mStrip->IsSoloedImplicitly()
               ? 1
               : 0;
}

DM_Strip* GUI_StripBoolControlAction::GetTargetStrip() const
{
    DM_SharedConsole* console = Console();
    if (console == nullptr)
        return nullptr;
    // The target is read on every call, so the action follows the selection without being told of
    // a change. No target gives null, which callers treat as nothing to do.
    const DM_StripType target = console->GetLastTarget(mTargetSelector);
    return target.IsNone() ? nullptr : console->GetStrip(target);
}

DM_Property<bool>* GUI_StripBoolControlAction::GetTargetControl() const
{
    return BoolControl(GetTargetStrip(), mControlType);
}

void GUI_StripBoolControlAction::OnPress(uint32_t)
{
    DM_Strip* strip = GetTargetStrip();
    DM_Property<bool>* control = BoolControl(strip, mControlType);
    // A control that is not null proves that GetTargetStrip found a console, so the pointer needs
    // no test here.
    if (control != nullptr)
        Console()->RequestStripBoolControl(strip, control, mControlType, !control->GetValue());
}

int32_t GUI_StripBoolControlAction::GetState()
{
    const DM_Property<bool>* control = GetTargetControl();
    return control != nullptr && control->GetValue() ? 1 : 0;
}

void GUI_StripHoldBoolAction::OnPress(uint32_t)
{
    mStateSent = PressSolo(GetTargetStrip(), mPressTime);
}

void GUI_StripHoldBoolAction::OnRelease()
{
    ReleaseSolo(GetTargetStrip(), mStateSent, mPressTime);
}

void GUI_MatrixSendAction::OnPress(uint32_t)
{
    // Cleared before the lookups, so a press that finds no send cannot leave an earlier hold for
    // the next release to act on.
    mMomentaryPress = false;
    DM_SharedConsole* console = Console();
    DM_Strip* strip = console != nullptr ? TargetedMatrixOrZKStrip(*console) : nullptr;
    const DM_Property<bool>* on = BoolControl(strip, eBoolControlType_FirstMatrixOn + mSend);
    if (on == nullptr)
        return;
    const int32_t strip16 = strip->GetStripType().mValue;
    // For send 3 that is on, a plain press sends command 0 with the value 0 to switch it off; with
    // Shift it sends command 1 with the value 1 and leaves the on flag alone.
    if (IsShiftActive(*console))
    {
        mMomentaryPress = true;
        GUI_Shell::Get().SendCommand(cSendDomain, cSendHold, strip16, mSend, 1);
    }
    else
        GUI_Shell::Get().SendCommand(cSendDomain, cSendSwitch, strip16, mSend,
                                     on->GetValue() ? 0 : 1);
}

// Relies on mMomentaryPress and not on the Shift key, which the user may let go before the button.
// A plain press leaves the flag false, so its release changes nothing.
void GUI_MatrixSendAction::OnRelease()
{
    DM_SharedConsole* console = Console();
    DM_Strip* strip = console != nullptr ? TargetedMatrixOrZKStrip(*console) : nullptr;
    const DM_Property<bool>* hold = BoolControl(strip, eBoolControlType_FirstMatrixSolo + mSend);
    if (hold == nullptr || !mMomentaryPress)
        return;
    hold->RequestValue(false);
    mMomentaryPress = false;
}

int32_t GUI_MatrixSendAction::GetState()
{
    DM_SharedConsole* console = Console();
    DM_Strip* strip = console != nullptr ? TargetedMatrixOrZKStrip(*console) : nullptr;
    const DM_Property<bool>* on = BoolControl(strip, eBoolControlType_FirstMatrixOn + mSend);
    const DM_Property<bool>* hold = BoolControl(strip, eBoolControlType_FirstMatrixSolo + mSend);
    if (on == nullptr || hold == nullptr)
        return 0;
    // A send that is off shows only its own hold flag and never flashes.
    if (!on->GetValue())
        return hold->GetValue() ? 1 : 0;
    // Steady when this send is held or when none is. If sends 2 and 5 are on and only 5 is held, 5
    // stays lit and 2 goes on to the blink phase below.
    if (hold->GetValue() || !AnySendHoldFlagSet(*strip))
        return 1;
    return GUI_IsConsoleLit(*console) ? 1 : 0;
}

// Callers must have checked mProperty. With mInvert set and the value true, GetState gives 0, the
// inner comparison restores true, and false is requested.
void GUI_BoolPropertyAction::Toggle()
{
    // The state is the value inverted when asked: not (state xor invert) is not the value.
    mProperty->RequestValue(!((GetState() != 0) != mInvert));
}

// mMomentary chooses whether the press or the release does the toggling, so one click toggles
// exactly once either way.
void GUI_BoolPropertyAction::OnPress(uint32_t)
{
    if (mProperty != nullptr && !mMomentary)
        Toggle();
}

void GUI_BoolPropertyAction::OnRelease()
{
    if (mProperty != nullptr && mMomentary)
        Toggle();
}

int32_t GUI_BoolPropertyAction::GetState()
{
    if (mProperty == nullptr)
        return 0;
    // With mInvert set, a false property shows as 1.
    return mProperty->GetValue() != mInvert ? 1 : 0;
}

void GUI_SingleStripBoolControlAction::OnPress(uint32_t)
{
    // Straight on the control's property: only this strip changes.
    if (const DM_Property<bool>* control = GetTargetControl())
        control->RequestValue(!control->GetValue());
}

int32_t GUI_SingleStripBoolControlAction::GetState()
{
    const DM_Property<bool>* control = GetTargetControl();
    // Flashes between 2 and 0 while the control is on; the value 1 is never returned. The console
    // pointer is sure to be there because a control was found.
    return control != nullptr && control->GetValue() && GUI_IsConsoleLit(*Console()) ? 2 : 0;
}

namespace
{
bool IsChannelOrFXReturn(DM_StripType inStrip)
{
    return inStrip.GetType() == eStripType_Input_MicLine ||
           inStrip.GetType() == eStripType_Input_FXReturn;
}

void RequestInputStripMomentary(DM_StripType inStrip, bool inOn)
{
    DM_SharedConsole* console = Console();
    // Other kinds of strip are ignored for on and off alike, as is the empty strip type stored
    // when there was no console at the press.
    if (console == nullptr || !IsChannelOrFXReturn(inStrip))
        return;
    DM_Strip* strip = console->GetStrip(inStrip);
    DM_Property<bool>* control = BoolControl(strip, eBoolControlType_GuessGain);
    if (control != nullptr)
        console->RequestStripBoolControl(strip, control, eBoolControlType_GuessGain, inOn);
}
} // namespace

bool GUI_InputStripMomentaryAction::IsDisabled()
{
    const DM_SharedConsole* console = Console();
    return console != nullptr && console->IsInPreviewMode();
}

void GUI_InputStripMomentaryAction::OnPress(uint32_t)
{
    const DM_SharedConsole* console = Console();
    // Remembered so that the release switches off the strip that was switched on, even if the
    // target moved while the button was down.
    mLastStrip = console != nullptr ? console->GetLastTarget(0) : DM_StripType();
    RequestInputStripMomentary(mLastStrip, true);
}

void GUI_InputStripMomentaryAction::OnRelease()
{
    RequestInputStripMomentary(mLastStrip, false);
}

int32_t GUI_InputStripMomentaryAction::GetState()
{
    DM_SharedConsole* console = Console();
    if (console == nullptr)
        return 0;
    // Shows the present target, which may differ from the strip remembered at the press.
    const DM_StripType target = console->GetLastTarget(0);
    if (!IsChannelOrFXReturn(target))
        return 0;
    const DM_Property<bool>* control =
        BoolControl(console->GetStrip(target), eBoolControlType_GuessGain);
    return control != nullptr && control->GetValue() && GUI_IsConsoleLit(*console) ? 1 : 0;
}

// Null means that the button acts on the target strip as usual. The mode is read on each call, so
// press and display change roles together as soon as the mode changes.
DM_Property<bool>* GUI_StripBoolControlOrConsoleAction::GetConsoleFlag() const
{
    DM_SharedConsole* console = Console();
    if (console == nullptr ||
        static_cast<int32_t>(console->mSelectButtonMode.GetValue()) != cAssignSelectMode)
        return nullptr;
    return &console->mGroupBusSwitches[mLeftRight ? 0 : 1];
}

void GUI_StripBoolControlOrConsoleAction::OnPress(uint32_t inFlags)
{
    // In the assign mode the console flag replaces the strip's control altogether; the base class
    // is not called.
    if (const DM_Property<bool>* flag = GetConsoleFlag())
        flag->RequestValue(!flag->GetValue());
    else
        GUI_StripBoolControlAction::OnPress(inFlags);
}

int32_t GUI_StripBoolControlOrConsoleAction::GetState()
{
    if (const DM_Property<bool>* flag = GetConsoleFlag())
        return flag->GetValue() ? 1 : 0;
    return GUI_StripBoolControlAction::GetState();
}
