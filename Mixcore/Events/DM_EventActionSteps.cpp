#include "Mixcore/Events/DM_EventActionSteps.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Events/DM_EventHandlerManager.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Mixcore/ServerConsole/DM_IF_ConsoleServices.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

namespace
{
constexpr int32_t kMaxGPOCount = 8;
constexpr int32_t kLinkFaders = 0;
constexpr int32_t kLinkEncoders = 1;

// The value a switch mode asks for: On true, Off false, Toggle the opposite of inCurrent; inInverse
// (a reset) swaps On and Off and toggles again.
bool SwitchValue(int32_t inMode, bool inCurrent, bool inInverse)
{
    switch (inMode)
    {
    case eEventSwitchMode_On:
        return !inInverse;
    case eEventSwitchMode_Off:
        return inInverse;
    default:
        return !inCurrent;
    }
}

void Switch(DM_Property<bool>& ioProperty, int32_t inMode, bool inInverse)
{
    ioProperty.RequestSetValue(SwitchValue(inMode, ioProperty.GetValue(), inInverse));
}

void Command(DM_ServerConsole& ioConsole, int32_t inDomain, int32_t inCommand, int32_t inA1 = 0,
             int32_t inA2 = 0)
{
    ioConsole.mCommanders[0].RequestSetValue(DM_Command{inDomain, inCommand, {inA1, inA2, 0}});
}

bool IsAvailable(DM_EventActionInfo inAction)
{
    return inAction.GetAvailability() == eEventAvailability_Available;
}

// Mute group: perform On 1, Off 0; reset On 0, Off 1; Toggle -1 both ways.
void MuteGroup(DM_ServerConsole& ioConsole, DM_EventActionInfo inAction, bool inInverse)
{
    const int32_t muteGroupIndex = inAction.GetIndex();
    if (!Cmn_VERIFY(muteGroupIndex >= 0 && muteGroupIndex < cMaxNumberMuteGroups))
        return;
    const int32_t mode = inAction.GetSwitchMode();
    const int32_t state =
        mode == eEventSwitchMode_Toggle ? -1 : SwitchValue(mode, false, inInverse);
    Command(ioConsole, 12, 0, muteGroupIndex, state);
}

void GPO(DM_ServerConsole& ioConsole, DM_EventActionInfo inAction, bool inInverse)
{
    if (!IsAvailable(inAction))
        return;
    const int32_t gpoIndex = inAction.GetIndex();
    if (Cmn_VERIFY(gpoIndex >= 0 && gpoIndex < kMaxGPOCount))
        Switch(ioConsole.mGPIOutputs[gpoIndex], inAction.GetSwitchMode(), inInverse);
}

void LinkMainAndSidecars(DM_ServerConsole& ioConsole, DM_EventActionInfo inAction, bool inInverse)
{
    const int32_t type = inAction.GetLinkType();
    if (type != kLinkEncoders)
        Switch(DM_FaderBanksAreLinked(ioConsole), inAction.GetSwitchMode(), inInverse);
    if (type != kLinkFaders)
        Switch(DM_EncodersAreLinked(ioConsole), inAction.GetSwitchMode(), inInverse);
}

// The live mute, also during a preview.
void MuteChannel(DM_ServerConsole& ioConsole, DM_EventActionInfo inAction, bool inReset)
{
    DM_ForceOnlineScope online(true);
    const DM_StripType strip = inAction.GetStripType();
    if (strip.IsNone())
        return;
    DM_Property<bool>* mute =
        DM_GetStripBoolControl(ioConsole.mStrips, strip, eBoolControlType_Mute);
    if (!Cmn_VERIFY(mute))
        return;
    Switch(*mute, inAction.GetSwitchMode(), inReset);
    if (inReset)
        if (DM_Property<bool>* after =
                DM_GetStripBoolControl(ioConsole.mStrips, strip, eBoolControlType_ExplicitMute))
            after->RequestSetValue(true);
    if (strip.GetType() == eStripType_VCA)
        ioConsole.RestartBlink();
}

// A switch lamp: On lights it with the action's LED behaviour, Off puts it out, Toggle puts a lit
// lamp out and lights a dark one; a reset swaps On and Off.
void SwitchLED(DM_Property<ESwitchLEDBehavior>& ioLED, DM_EventActionInfo inAction, bool inInverse)
{
    const auto lit = static_cast<ESwitchLEDBehavior>(inAction.GetSwitchLEDBehavior());
    const bool on = SwitchValue(inAction.GetSwitchMode(),
                                static_cast<int32_t>(ioLED.GetValue()) != 0, inInverse);
    ioLED.RequestSetValue(on ? lit : static_cast<ESwitchLEDBehavior>(0));
}

void FunctionSwitch(DM_ServerConsole& ioConsole, DM_EventActionInfo inAction, bool inInverse)
{
    const int32_t index = inAction.GetIndex();
    if (Cmn_VERIFY(index >= 0 && index < kMaxFunctionButtonCount))
        SwitchLED(DM_FunctionSwitchLED(ioConsole, index), inAction, inInverse);
}

// Absolute (inRelative false) or relative edit mode, and propagate mode.
void EditMode(DM_ServerConsole& ioConsole, int32_t inMode, bool inRelative)
{
    if (ioConsole.mSnapshotSystemIsDisabled.GetValue())
        return;
    const bool off =
        inMode == eEventSwitchMode_Off ||
        (inMode == eEventSwitchMode_Toggle && ioConsole.mSnapshotEditModeActive.GetValue());
    if (off)
        Command(ioConsole, 5, 17, inRelative ? 1 : 0);
    else if (!ioConsole.mPropagateModeActive.GetValue())
        ioConsole.mSnapshotEditModeActive.RequestSetValue(true);
}

void PropagateMode(DM_ServerConsole& ioConsole, int32_t inMode)
{
    if (ioConsole.mSnapshotSystemIsDisabled.GetValue())
        return;
    const bool active = ioConsole.mPropagateModeActive.GetValue();
    if (inMode == eEventSwitchMode_Off || (inMode == eEventSwitchMode_Toggle && active))
        Command(ioConsole, 5, 7);
    else if (!ioConsole.mSnapshotEditModeActive.GetValue())
        ioConsole.mPropagateModeActive.RequestSetValue(true);
}

// Preview: perform On 2, Off 0; reset On 0, Off 2; Toggle 0 while previewing, else 2.
void PreviewMode(DM_ServerConsole& ioConsole, int32_t inMode, bool inInverse)
{
    if (ioConsole.mSnapshotSystemIsDisabled.GetValue())
        return;
    const bool previewing = ioConsole.mPreviewMode.GetValue() != ePreviewMode_Off;
    const bool on = SwitchValue(inMode, previewing, inInverse);
    ioConsole.SetPreviewMode(on ? ePreviewMode_Preview : ePreviewMode_Off);
}

void StageMute(DM_ServerConsole& ioConsole, int32_t inMode, bool inInverse)
{
    ioConsole.SetStageMuted(SwitchValue(inMode, ioConsole.IsStageMuted(), inInverse), 0);
}

void StoreToSelectedSnapshot(DM_ServerConsole& ioConsole)
{
    DM_ConfirmedCommand request;
    request.mID = 5;
    request.mCommand = 4;
    request.mConfirmed = static_cast<uint8_t>(DM_StoreConfirmFlag(ioConsole));
    DM_OperationRequest(ioConsole).RequestSetValue(request);
}

void StepInputSafeMode(DM_ServerConsole& ioConsole)
{
    DM_Property<int32_t>& mode = DM_SafeButtonMode(ioConsole);
    mode.RequestSetValue((mode.GetValue() + 1) % 3);
}

void TargetStep(DM_ServerConsole& ioConsole, bool inNext)
{
    const bool inputs = DM_CSTargetIsInput(ioConsole).GetValue();
    Command(ioConsole, 8, (inNext ? 0 : 2) + (inputs ? 0 : 1), DM_TargetStepFlag(ioConsole));
}

// The switch-like actions, alike in perform (inInverse false) and reset (true); false for a type
// that is not one of them.
bool SwitchAction(DM_ServerConsole& ioConsole, DM_EventActionInfo inAction, bool inInverse)
{
    const int32_t mode = inAction.GetSwitchMode();
    switch (inAction.GetActionType())
    {
    case eEventActionType_Talkback:
        Switch(DM_TalkbackSwitch(ioConsole), mode, inInverse);
        return true;
    case eEventActionType_MuteAllStageOutputs:
        StageMute(ioConsole, mode, inInverse);
        return true;
    case eEventActionType_MuteGroup:
        MuteGroup(ioConsole, inAction, inInverse);
        return true;
    case eEventActionType_TopRowFlipToFaders:
        if (IsAvailable(inAction))
            Switch(DM_FlipToFaders(ioConsole, true), mode, inInverse);
        return true;
    case eEventActionType_BottomRowFlipToFaders:
        Switch(DM_FlipToFaders(ioConsole, false), mode, inInverse);
        return true;
    case eEventActionType_GPO:
        GPO(ioConsole, inAction, inInverse);
        return true;
    case eEventActionType_LinkMainAndSidecars:
        LinkMainAndSidecars(ioConsole, inAction, inInverse);
        return true;
    case eEventActionType_MuteChannel:
        MuteChannel(ioConsole, inAction, inInverse);
        return true;
    case eEventActionType_VariableGroupsMode:
        if (ioConsole.GetBusConfigMode() == 2)
            Switch(ioConsole.mVariableGroupsEnabled, mode, inInverse);
        return true;
    case eEventActionType_FunctionSwitch:
        FunctionSwitch(ioConsole, inAction, inInverse);
        return true;
    case eEventActionType_CueOnMainsFader:
        Switch(DM_CueOnMainsFader(ioConsole), mode, inInverse);
        return true;
    case eEventActionType_UserButton:
        SwitchLED(DM_UserSwitchLED(ioConsole), inAction, inInverse);
        return true;
    case eEventActionType_PreviewMode:
        PreviewMode(ioConsole, mode, inInverse);
        return true;
    default:
        return false;
    }
}
} // namespace

void DM_PerformEventAction(DM_ServerConsole& ioConsole, DM_EventActionInfo inAction)
{
    if (SwitchAction(ioConsole, inAction, false))
        return;
    switch (inAction.GetActionType())
    {
    case eEventActionType_None:
        return;
    case eEventActionType_RecallNextSnapshot:
    case eEventActionType_RecallPreviousSnapshot:
        ioConsole.RecallAdjacentSnapshot(inAction.GetActionType() ==
                                         eEventActionType_RecallNextSnapshot);
        return;
    case eEventActionType_TargetNextChannel:
    case eEventActionType_TargetPreviousChannel:
        TargetStep(ioConsole, inAction.GetActionType() == eEventActionType_TargetNextChannel);
        return;
    case eEventActionType_ClearSolos:
        ioConsole.CancelSolosOutside({}, true, true);
        return;
    case eEventActionType_FlashConsoleLights:
        DM_FlashLightsNotice(ioConsole).NotifyClients();
        return;
    case eEventActionType_RecallSelectedSnapshot:
        Command(ioConsole, 5, 3);
        return;
    case eEventActionType_CancelOperation:
        Command(ioConsole, 15, 0);
        return;
    case eEventActionType_RecallSnapshot:
        ioConsole.RecallSnapshotForEvent(inAction.GetIndex() + 1, false);
        return;
    case eEventActionType_StoreToSelectedSnapshot:
        StoreToSelectedSnapshot(ioConsole);
        return;
    case eEventActionType_AbsoluteEditMode:
    case eEventActionType_RelativeEditMode:
        EditMode(ioConsole, inAction.GetSwitchMode(),
                 inAction.GetActionType() == eEventActionType_RelativeEditMode);
        return;
    case eEventActionType_CopySelectedChannel:
        Command(ioConsole, 1, 7, ioConsole.GetTargetedStrip().mValue);
        return;
    case eEventActionType_PasteToSelectedChannels:
        Command(ioConsole, 1, 8, ioConsole.GetTargetedStrip().IsAnInput() ? 1 : 0);
        return;
    case eEventActionType_PropagateMode:
        PropagateMode(ioConsole, inAction.GetSwitchMode());
        return;
    case eEventActionType_InputSafeSwitchMode:
        StepInputSafeMode(ioConsole);
        return;
    case eEventActionType_TapTempo:
        DM_GetConsoleServices().TapTempo();
        return;
    default:
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
    }
}

void DM_ResetEventAction(DM_ServerConsole& ioConsole, DM_EventActionInfo inAction)
{
    // The others leave nothing to undo.
    SwitchAction(ioConsole, inAction, true);
}
