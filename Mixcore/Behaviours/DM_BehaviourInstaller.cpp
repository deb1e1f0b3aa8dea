/*
 * Connects the console's properties to the objects that handle requests to set them and to those
 * that react once they have changed. DM_InstallBehaviours checks the console and runs a
 * short-lived installer, whose Install method goes through the properties one group at a time. A
 * property may have both sorts of object, and several that react. Some set-value objects are
 * shared by many properties and kept in a file-level set, part of which has to be made before the
 * strips and stage inputs are reached. Strips are handled by kind, from common rows to more
 * special ones.
 */
#include "Mixcore/Behaviours/DM_BehaviourInstaller.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Behaviours/DM_BankingBehaviours.h"
#include "Mixcore/Behaviours/DM_BusSendBehaviours.h"
#include "Mixcore/Behaviours/DM_ChannelStereoBehaviours.h"
#include "Mixcore/Behaviours/DM_ConsoleStateBehaviours.h"
#include "Mixcore/Behaviours/DM_EffectPageBehaviours.h"
#include "Mixcore/Behaviours/DM_EventSwitchBehaviours.h"
#include "Mixcore/Behaviours/DM_GainGuessBehaviours.h"
#include "Mixcore/Behaviours/DM_GenericSetBehaviors.h"
#include "Mixcore/Behaviours/DM_GraphicEQBehaviours.h"
#include "Mixcore/Behaviours/DM_HardwareValueBehaviours.h"
#include "Mixcore/Behaviours/DM_LinkProgramObservers.h"
#include "Mixcore/Behaviours/DM_MIDIBehaviours.h"
#include "Mixcore/Behaviours/DM_MessageBehaviours.h"
#include "Mixcore/Behaviours/DM_ModeBehaviours.h"
#include "Mixcore/Behaviours/DM_RackEditorBehaviours.h"
#include "Mixcore/Behaviours/DM_RackSlotBehaviours.h"
#include "Mixcore/Behaviours/DM_RackSwitchBehaviours.h"
#include "Mixcore/Behaviours/DM_SelectionBehaviours.h"
#include "Mixcore/Behaviours/DM_SnapshotRequestBehaviours.h"
#include "Mixcore/Behaviours/DM_SoloPairBehaviours.h"
#include "Mixcore/Behaviours/DM_StageBehaviours.h"
#include "Mixcore/Behaviours/DM_StripLinkBehaviours.h"
#include "Mixcore/Behaviours/DM_StripRoutingBehaviours.h"
#include "Mixcore/Behaviours/DM_SurfaceSettingBehaviours.h"
#include "Mixcore/Behaviours/DM_SurfaceUnitBehaviours.h"
#include "Mixcore/Behaviours/DM_SystemSettingBehaviours.h"
#include "Mixcore/Behaviours/DM_TimeCodeBehaviours.h"
#include "Mixcore/Behaviours/DM_VCABehaviours.h"
#include "Mixcore/Commands/DM_CommandHandlers.h"
#include "Mixcore/FXMgr/FX_Rack.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/Program/DM_MixcoreServices.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_ModifierKeys.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Mixcore/Recovery/DM_PIHostRecovery.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Mixcore/ServerConsole/DM_TickFlags.h"
#include "Shared/LS_Startel.h"

#include <boost/make_shared.hpp>

#include <iterator>
#include <memory>

namespace
{
// The set-value objects that many properties hold. One set serves the installed console; a new
// installation (a new console in the same process) frees the previous set, whose console is gone.
struct DM_SharedSetBehaviors
{
    // These pointers are the owners and the properties get plain addresses, so an object here must
    // outlive its last use by a property. MakeSharedRefusals replaces the first four at each
    // installation.
    std::unique_ptr<DM_ReadOnlyBoolValueBehavior> mReadOnlyBool;
    std::unique_ptr<DM_ReadOnlyInt32ValueBehavior> mReadOnlyInt32;
    std::unique_ptr<DM_DisallowChangesInPreviewSetBehavior> mDisallowInPreview;
    std::unique_ptr<DM_SetIsGainGuessingValueBehavior> mGainGuess;
    // Made on first use: only the kinds of master that exist get one.
    std::unique_ptr<DM_SetGroupMasterInsertDelayValueBehavior> mGroupInsertDelay;
    // The three insert-delay objects are built without a console, so a second installation goes on
    // using the ones made for the first.
    std::unique_ptr<DM_SetAuxMasterInsertDelayValueBehavior> mAuxInsertDelay;
    std::unique_ptr<DM_SetLCRMasterInsertDelayValueBehavior> mLCRInsertDelay;
};
// Lives as long as the process rather than the installer, because the properties go on using these
// objects after Install has returned.
DM_SharedSetBehaviors sSharedSetBehaviors;

// Builds the object when the pointer is still empty and otherwise returns the one already there.
// The caller's pointer stays the owner, so giving a property the address of the result hands over
// no ownership.
template <class T> T& MadeOnFirstUse(std::unique_ptr<T>& inOutObject)
{
    if (!inOutObject)
        inOutObject = std::make_unique<T>();
    return *inOutObject;
}

// Strip kinds as the rows of the per-strip step name them.
bool IsInputKind(int32_t inKind)
{
    return inKind == eStripType_Input_MicLine || inKind == eStripType_Input_FXReturn;
}
bool IsAudioKind(int32_t inKind)
{
    // Relies on the order of the enumerators: whatever lies between these two counts as audio, and
    // InstallStripBehaviours casts it to an audio strip. A new kind placed inside the range would
    // be cast the same way.
    return inKind >= eStripType_Input_MicLine && inKind <= eStripType_Output_LCR;
}

// The bell switches and the Q of the EQ bands that have no function, and the mid bands of an FX
// return (which has high and low bands only). Bands 0-3 are the standard EQ (high, high-mid,
// low-mid, low), 4-7 the analog one.
constexpr int32_t kBellControlsWithoutFunction[] = {
    eBoolControlType_EQDHiMidBell, eBoolControlType_EQDLoMidBell, eBoolControlType_EQAHiBell,
    eBoolControlType_EQAHiMidBell, eBoolControlType_EQALoMidBell, eBoolControlType_EQALoBell};
// The outer two of the analog bands, high (4) and low (7). InstallInputStrip makes their Q
// read-only on both kinds of input.
constexpr int32_t kAnalogShelfBands[] = {4, 7};
// High-mid and low-mid of the standard EQ (1 and 2), then of the analog EQ (5 and 6); an FX return
// is left with bands 0, 3, 4 and 7.
constexpr int32_t kMidBands[] = {1, 2, 5, 6};

// Holds nothing but the console, so it can be discarded as soon as Install returns: none of the
// behaviours it creates is given the installer itself.
class DM_BehaviourInstaller
{
public:
    explicit DM_BehaviourInstaller(DM_ServerConsole& inConsole) : mConsole(inConsole) {}

    // The order matters for the shared objects: MakeSharedRefusals has to run before
    // InstallStripBehaviours and InstallStageInputs, which dereference what it makes. One run
    // serves a console; a second run on the same one would register the value-changed behaviours
    // again.
    void Install()
    {
        InstallPageBehaviours();
        InstallSurfaceBanks();
        InstallConsoleSettings();
        InstallRackSlots();
        InstallEffectPages();
        MakeSharedRefusals();
        InstallStripBehaviours();
        InstallStageInputs();
        InstallBusPairs();
        InstallSnapshotsAndPreview();
        InstallConsoleValueChanges();
        InstallStageCardFlags();
        InstallNamesAndMuteGroups();
        InstallMoreValueChanges();
        InstallStageModules();
        InstallRemainingBehaviours();
        InstallTraceSink();
        InstallStageAndLinkBehaviours();
        InstallHardwareEnvironment();
        Cmn_Trace("Behaviours installed.\n");
    }

private:
    // Alert and page behaviours (set-value).
    void InstallPageBehaviours()
    {
        // The plug-in host recovery's questions and what their first and second buttons do.
        using R = DM_RackAlertInterpreter;
        // One row for an alert, one column for a button. On alert 4 the first button starts the
        // plug-in host again and the second dismisses; on alert 1 the first has no action and the
        // second begins to undo a route-around.
        constexpr R::EAction kButtons[DM_PIHostRecovery::cNumberAlerts][2] = {
            {R::eAction_None, R::eAction_BeginUnRouteAround},
            {R::eAction_None, R::eAction_BeginRouteAround},
            {R::eAction_None, R::eAction_BeginRouteAround},
            {R::eAction_StartPlugInHostAgain, R::eAction_Dismiss},
            {R::eAction_StartPlugInHostAgain, R::eAction_StartPlugInHostAgain},
        };
        // Alerts are numbered from 1 and the table's rows from 0, so alert 1 reads kButtons[0].
        for (int32_t alert = 1; alert <= DM_PIHostRecovery::cNumberAlerts; ++alert)
            DM_PlugInHostRecoveryAlert(mConsole, alert)
                .SetSetValueBehavior(new R(kButtons[alert - 1][0], kButtons[alert - 1][1]));
        mConsole.mGUIActivePage.SetSetValueBehavior(new DM_SetGUIActivePage(mConsole));
        mConsole.mGUIActivePageKind.SetSetValueBehavior(new DM_SetGUIActivePageRequest(mConsole));
        DM_FaderBanksAreLinked(mConsole).SetSetValueBehavior(
            new DM_SetFaderBanksAreLinked(mConsole));
        DM_EncodersAreLinked(mConsole).SetSetValueBehavior(new DM_SetEncodersAreLinked(mConsole));
    }

    // The surface units' banks and rows of rotaries, then the FX-return banks and the banking.
    void InstallSurfaceBanks()
    {
        // The number of bank indexes sets the number of units for this loop. The two arrays of
        // rotary modes are indexed with the same unit, so they must be at least as long.
        for (int32_t unit = 0; unit < static_cast<int32_t>(std::size(mConsole.mFaderBankIndexes));
             ++unit)
        {
            mConsole.mFaderBankIndexes[unit].SetSetValueBehavior(
                new DM_SetFaderBankIndex(mConsole, unit));
            DM_RotaryIsFlipped(mConsole, true, unit)
                .SetSetValueBehavior(new DM_SetCSInputStripTopRotaryIsFlipped(mConsole, unit));
            DM_RotaryIsFlipped(mConsole, false, unit)
                .SetSetValueBehavior(new DM_SetCSInputStripBottomRotaryIsFlipped(mConsole, unit));
            mConsole.mInputStripTopRotaryModes[unit].SetSetValueBehavior(
                new DM_SetCSInputStripTopRotaryMode(mConsole, unit));
            mConsole.mInputStripBottomRotaryModes[unit].SetSetValueBehavior(
                new DM_SetCSInputStripBottomRotaryMode(mConsole, unit));
        }
        for (DM_FXReturnsInBank& bank : mConsole.mFXReturnsInBank)
            bank.SetSetValueBehavior(new DM_SetFXReturnsInBank(mConsole));
        mConsole.mNumberFadersInBank.SetSetValueBehavior(new DM_SetBankingInfo(mConsole));
    }

    // Console settings (set-value): the surface's graphic-EQ bank and spill kind, the time-code
    // mode and chase switch, the select-button mode, config mode, the solo type, the output
    // assignment command, the command receivers, the propagate and snapshot edit modes, the file
    // commands, the targets, the surface's dynamics access, the delay compensation mode, the
    // master section's modes, and the channel-control actions with the index of the one being
    // bound.
    void InstallConsoleSettings()
    {
        mConsole.m31BandEQBankUnderControl.SetSetValueBehavior(
            new DM_SetCS31BandEQBankUnderControl(mConsole));
        mConsole.mVariableGroupsEnabled.SetSetValueBehavior(
            new DM_SetCSShowVarGroupsOnInputRotaries(mConsole));
        mConsole.mMTCMode.SetSetValueBehavior(new DM_SetMTCMode(mConsole.GetTimeCodeOperations()));
        mConsole.mMTCFrameRate.SetSetValueBehavior(
            new DM_SetMTCFrameRate(mConsole.GetTimeCodeOperations()));
        mConsole.mMTCStartTime.SetSetValueBehavior(
            new DM_SetMTCGenerateStartTime(mConsole.GetTimeCodeOperations()));
        mConsole.mMTCGenerateState.SetSetValueBehavior(new DM_SetMTCGenerateState);
        DM_IsChasingTimeCode(mConsole).SetSetValueBehavior(
            new DM_SetIsChasingTimeCode(mConsole.GetTimeCodeOperations()));
        DM_IsRecordingMIDI(mConsole).SetSetValueBehavior(new DM_SetIsRecordingMIDIValueBehavior);
        mConsole.mSelectButtonMode.SetSetValueBehavior(
            new DM_SetSelectButtonModeValueBehavior(mConsole));
        DM_ConfigModeSwitch(mConsole).SetSetValueBehavior(
            new DM_SetInConfigModeValueBehavior(mConsole));
        DM_TalkbackOscSwitch(mConsole, eDM_TalkbackOscSwitch_OscillatorsToMasters)
            .SetSetValueBehavior(new DM_SetOscillatorToMastersOnValueBehavior(mConsole));
        DM_TalkbackOscSwitch(mConsole, eDM_TalkbackOscSwitch_2TrackToMasters)
            .SetSetValueBehavior(new DM_Set2TrackToMastersOnValueBehavior(mConsole));
        mConsole.mSoloOperationType.SetSetValueBehavior(
            new DM_SetSoloOperationTypeValueBehavior(mConsole));
        mConsole.mStripOutputAssignCommand.SetSetValueBehavior(
            new DM_SetStripOutputAssignValueBehavior(mConsole));
        mConsole.mEffectSettingCommand.SetSetValueBehavior(
            new DM_SetEffectSettingsCommandValueBehavior(mConsole));
        // This one call covers the command receivers; their properties are not named here, so look
        // in it before giving a command property another behaviour.
        DM_InstallCommandHandlers(mConsole);
        DM_OperationRequest(mConsole).SetSetValueBehavior(
            new DM_SetConfirmedCommandRequestValueBehavior(mConsole.GetSnapshotOperations()));
        mConsole.mStoreCommand.SetSetValueBehavior(new DM_SetStoreCommandValueBehavior(mConsole));
        mConsole.mCurrentSnapshot.SetSetValueBehavior(
            new DM_SetTargetSnapshotValueBehavior(mConsole.GetSnapshotOperations()));
        mConsole.mSnapshotSystemIsDisabled.SetSetValueBehavior(
            new DM_SetSnapshotSystemIsDisabledValueBehavior(mConsole));
        mConsole.mPropagateModeActive.SetSetValueBehavior(
            new DM_SetPropagateModeValueBehavior(mConsole));
        mConsole.mSnapshotEditModeActive.SetSetValueBehavior(
            new DM_SetSnapshotEditModeValueBehavior(mConsole));
        // One class serves both targets: true marks the input side and false, below, the output
        // side.
        mConsole.mLastInputTarget.SetSetValueBehavior(
            new DM_SetTargetValueBehavior(mConsole, true));
        mConsole.mLastOutputTarget.SetSetValueBehavior(
            new DM_SetTargetValueBehavior(mConsole, false));
        mConsole.GetTargetSideSwitch().SetSetValueBehavior(
            new DM_SetCSTargetIsInputNotOutput(mConsole));
        mConsole.mACSDynamicsAccess.SetSetValueBehavior(new DM_SetCSACSDynamicsAccess(mConsole));
        mConsole.mTBOscSectionView.SetSetValueBehavior(
            new DM_SetTBOscSectionViewValueBehavior(mConsole));
        mConsole.mSelectedRackSlot.SetSetValueBehavior(
            new DM_SetRackEffectBeingDisplayedValueBehavior(mConsole));
        DM_PlugInRacksOn(mConsole).SetSetValueBehavior(new DM_SetRackOnValueBehavior);
        mConsole.mDelayCompensationMode.SetSetValueBehavior(
            new DM_DelayCompensationModeValueBehavior);
        mConsole.mMasterStripTopMode.SetSetValueBehavior(
            new DM_SetCSMasterStripTopModeValueBehavior(mConsole));
        mConsole.mMasterStripBottomMode.SetSetValueBehavior(
            new DM_SetCSMasterStripBottomModeValueBehavior(mConsole));
        mConsole.mMasterMeterMode.SetSetValueBehavior(
            new DM_SetCSMasterMeterModeValueBehavior(mConsole));
        for (DM_Property<EExtIntControlType>& action : mConsole.mExtIntControlTypes)
            action.SetSetValueBehavior(new DM_SetChannelControlActionBehavior(mConsole));
        // Keeps the index of the control being bound within 0 to 7, eight possible values.
        mConsole.mChannelControlTarget.SetSetValueBehavior(
            new DM_SetRangeBehavior<int32_t>(0, 7, 0));
        InstallRangeRefusals();
        DM_ClearAllChannelControlCommand(mConsole).SetSetValueBehavior(
            new DM_ClearAllChannelControlBehavior(mConsole));
    }

    // Settings whose values are a short list that nothing else checks: a request outside it is
    // refused with a report (the selected rows: none, -1, or one of the rows).
    void InstallRangeRefusals()
    {
        // Both limits belong to the accepted values: 0 and 1 are taken here, and 2 would be
        // refused.
        mConsole.mTapTempoFormat.SetSetValueBehavior(
            new DM_RefuseOutOfRangeValueBehavior<ETapTempoFormat>("tap-tempo format", 0, 1));
        mConsole.mDiagnosticType.SetSetValueBehavior(
            new DM_RefuseOutOfRangeValueBehavior<EDiagnosticType>("control-surface test", 0, 2));
        mConsole.mGroupRoutingIndicatorsMode.SetSetValueBehavior(
            new DM_RefuseOutOfRangeValueBehavior<EGroupRoutingIndicatorsMode>(
                "group-routing indicators mode", 0, 2));
        // The last valid row is one less than the array's size: with 10 rows, -1 to 9 would be
        // accepted. The size is unsigned, so it is converted before 1 is taken off, to match the
        // signed limits.
        mConsole.mSelectedMIDIRow.SetSetValueBehavior(new DM_RefuseOutOfRangeValueBehavior<int32_t>(
            "selected MIDI-list row", -1, int32_t(std::size(mConsole.mMIDIRowsSelected)) - 1));
        mConsole.mSelectedPlugInRow.SetSetValueBehavior(
            new DM_RefuseOutOfRangeValueBehavior<int32_t>(
                "selected plug-in-list row", -1,
                int32_t(std::size(mConsole.mPlugInRowsSelected)) - 1));
    }

    // Each rack slot's user switch, in-circuit state, patch and side chain, then the rack's
    // plug-in window.
    void InstallRackSlots()
    {
        // Slots are counted from 1 and the array from 0: slot 1 is mRackSlots[0]. The behaviours
        // are given the number that starts at 1, which is not an array index as it stands.
        for (int32_t slot = 1; slot <= cMaxNumberRackEffects; ++slot)
        {
            DM_RackSlot& settings = mConsole.mRackSlots[slot - 1];
            settings.mEffectType.SetSetValueBehavior(
                new DM_SetRackEffectTypeValueBehavior(mConsole, slot));
            settings.mUserActive.SetSetValueBehavior(
                new DM_SetRackEffectUserActiveValueBehavior(mConsole, slot));
            settings.mInCircuit.SetSetValueBehavior(
                new DM_SetRackEffectIsInCircuitValueBehavior(slot));
            settings.mEffectPatch.SetSetValueBehavior(
                new DM_SetRackEffectPatchValueBehavior(mConsole, slot));
            settings.mExternalSource.SetSetValueBehavior(
                new DM_SetRackEffectSideChainValueBehavior(mConsole));
        }
        DM_RackPlugInWindowIsShowing(mConsole).SetSetValueBehavior(
            new DM_SetRackPlugInWindowIsShowingValueBehavior);
    }

    // Each page the surface edits a plug-in through hands its requests to its observer: the target
    // page, then every control's set, offset and default requests. A page whose observer the rack
    // does not have gets none.
    void InstallEffectPages()
    {
        // May be null; the lambda below then treats each page as one without an observer.
        FX_Rack* rack = FX_GetEffectManager().GetRack();
        // Finds the observer of one page by its index in cDM_EffectPageSpecs. A missing rack or
        // observer is reported under the given name and returned as null, and InstallEffectPage
        // then passes over that page.
        auto observerOf = [rack](int32_t inIndex, const char* inName) -> FX_IF_EffectPageObserver*
        {
            FX_IF_EffectPageObserver* observer =
                rack ? rack->FindEffectPageObserver(cDM_EffectPageSpecs[inIndex]) : nullptr;
            if (!observer)
                Cmn_Assert::FailedVerify(inName, __FILE__, __LINE__);
            return observer;
        };
        // The indexes have to follow the order of cDM_EffectPageSpecs: 0 main, 1 EQ, 2 compressor,
        // 3 gate. A wrong index would tie a page's controls to another page's observer.
        InstallEffectPage(mConsole.mSurfaceMainPage, observerOf(0, "gMainObserver"));
        InstallEffectPage(mConsole.mSurfaceEQPage, observerOf(1, "gEQObserver"));
        InstallEffectPage(mConsole.mSurfaceCompPage, observerOf(2, "gCompObserver"));
        InstallEffectPage(mConsole.mSurfaceGatePage, observerOf(3, "gGateObserver"));
    }
    // A template so that the page's type supplies its own cNumberControls. Three requests are
    // hooked up for a control, so a page with 10 controls would get 31 objects: one for the target
    // page and 30 for the controls.
    template <class Page>
    static void InstallEffectPage(Page& ioPage, FX_IF_EffectPageObserver* inObserver)
    {
        if (!inObserver)
            return;
        ioPage.mTargetPage.SetSetValueBehavior(
            new DM_SetObservedTargetPageValueBehavior(*inObserver));
        // Controls are numbered from 1, for GetControl as well as for the behaviours, so the last
        // number is included.
        for (int32_t control = 1; control <= Page::cNumberControls; ++control)
        {
            auto& settings = *ioPage.GetControl(control);
            // The same class handles both kinds of request: true stands for a value to set, false,
            // below, for an offset.
            settings.mSetValue.SetSetValueBehavior(
                new DM_SetObservedCtlValueBehavior(*inObserver, control, true));
            settings.mOffsetValue.SetSetValueBehavior(
                new DM_SetObservedCtlValueBehavior(*inObserver, control, false));
            settings.mDefault.SetSetValueBehavior(
                new DM_DefaultObservedCtlValueBehavior(*inObserver, control));
        }
    }

    // Fills the shared set for this console. Assigning to a unique_ptr deletes the object it held,
    // so after this call no property may still use these objects from an earlier installation.
    void MakeSharedRefusals()
    {
        sSharedSetBehaviors.mReadOnlyBool = std::make_unique<DM_ReadOnlyBoolValueBehavior>();
        sSharedSetBehaviors.mReadOnlyInt32 = std::make_unique<DM_ReadOnlyInt32ValueBehavior>();
        // Built with the notice property of this console, so it cannot be carried over to the next
        // one.
        sSharedSetBehaviors.mDisallowInPreview =
            std::make_unique<DM_DisallowChangesInPreviewSetBehavior>(
                DM_PreviewRefusalNotice(mConsole));
        sSharedSetBehaviors.mGainGuess =
            std::make_unique<DM_SetIsGainGuessingValueBehavior>(mConsole.GetStripOperations());
    }

    // Goes through the strips kind by kind and installs the common rows first, then those of
    // inputs or masters, then those of audio strips; a VCA gets its own rows in place of the last
    // two groups.
    void InstallStripBehaviours()
    {
        // Counts through the enumerators, so the kinds from the first to the VCAs must have
        // consecutive values.
        for (int32_t kind = eStripType_Input_MicLine; kind <= eStripType_VCA; ++kind)
        {
            const auto type = static_cast<EStripType>(kind);
            // The maximum rather than the number in use, so strips that come into use later have
            // their behaviours already.
            const int32_t count = mConsole.GetMaxNumberStrips(type);
            for (int32_t index = 0; index < count; ++index)
            {
                DM_Strip* strip = mConsole.GetStrip(DM_StripType(type, index));
                // A strip that is missing is reported and skipped; the loop goes on with the next
                // index.
                if (!Cmn_VERIFY(strip))
                    continue;
                InstallStrip(*strip);
                // The casts rest on the kind: input kinds are taken as DM_InputStrip and the other
                // audio kinds as DM_AudioMasterStrip. A VCA matches neither test.
                if (IsInputKind(kind))
                    InstallInputStrip(kind, *static_cast<DM_InputStrip*>(strip));
                else if (IsAudioKind(kind))
                    InstallOutputStrip(kind, *static_cast<DM_AudioMasterStrip*>(strip));
                // A separate test, as inputs and masters both need the audio rows. What remains in
                // the loop's range is taken to be a VCA.
                if (IsAudioKind(kind))
                    InstallAudioStrip(*static_cast<DM_AudioStrip*>(strip));
                else
                    InstallVCAStrip(index, *static_cast<DM_VCAStrip*>(strip));
            }
        }
    }

    // Rows that every strip takes before its kind's own.
    void InstallStrip(DM_Strip& inStrip)
    {
        inStrip.mName.SetSetValueBehavior(new DM_SetStripNameValueChange(inStrip));
        inStrip.mResetRequest.SetSetValueBehavior(
            new DM_SetStripResetRequestValueBehavior(inStrip));
        inStrip.mSelectionRequest.SetSetValueBehavior(
            new DM_SetStripSelectionRequestValueBehavior(mConsole, inStrip));
        inStrip.mIsSelected.SetSetValueBehavior(
            new DM_SetStripIsSelectedValueBehavior(mConsole, inStrip));
        inStrip.mSoloRequest.SetSetValueBehavior(
            new DM_SetStripSoloRequestValueBehavior(mConsole, inStrip.GetStripType()));
        inStrip.mIsAutoIsolated.SetSetValueBehavior(
            new DM_SetStripIsAutoIsolatedValueBehavior(mConsole, inStrip.GetStripType()));
    }

    // Installs what both kinds of input share, then splits: a microphone or line channel gets its
    // side chains, dynamics order and stereo switch, and an FX return has its mid bands refused.
    void InstallInputStrip(int32_t inKind, DM_InputStrip& inStrip)
    {
        inStrip.mIsSoloedByVCA.SetSetValueBehavior(
            new DM_SetInputStripSoloDueToVCAValueBehavior(mConsole));
        inStrip.mEQIsAnalog.SetSetValueBehavior(new DM_SetEQIsAnalogType(inStrip));
        // An input that has no property for one of these controls is passed over, because
        // SetSharedBool looks the property up first.
        for (int32_t control : kBellControlsWithoutFunction)
            SetSharedBool(inStrip, control, *sSharedSetBehaviors.mReadOnlyBool);
        for (int32_t band : kAnalogShelfBands)
            inStrip.mEQBands[band].mQ.SetSetValueBehavior(sSharedSetBehaviors.mReadOnlyInt32.get());
        SetSharedBool(inStrip, eBoolControlType_InputDirect,
                      *sSharedSetBehaviors.mDisallowInPreview);
        sSharedSetBehaviors.mGainGuess->Attach(inStrip);
        inStrip.mFXInputSourceRackPos.SetSetValueBehavior(
            new DM_SetStripFXInputSourceRackPosValueBehavior(mConsole, inStrip));
        // The last argument tells the two sides apart: true is left, false is right.
        // InstallAudioStrip uses the same convention for the hardware inserts.
        inStrip.mInput[eSide_Left].SetSetValueBehavior(
            new DM_SetStripInputValueBehavior(mConsole, inStrip, true));
        inStrip.mInput[eSide_Right].SetSetValueBehavior(
            new DM_SetStripInputValueBehavior(mConsole, inStrip, false));
        inStrip.mMapEQPlugIn.AddValueChangedBehavior(
            new DM_StripEQShowPlugInValueChangedBehavior(mConsole));
        InstallInputSends(inStrip);
        if (inKind == eStripType_Input_MicLine)
        {
            // The cast is valid because the kind has just been tested; the dynamics and the stereo
            // switch are reached through this type.
            auto& channel = static_cast<DM_MicLineInputStrip&>(inStrip);
            channel.mCompLim.mSidechain.mListen.SetSetValueBehavior(
                new DM_SetSidechainListenValueBehavior(mConsole));
            channel.mExpGate.mSidechain.mListen.SetSetValueBehavior(
                new DM_SetSidechainListenValueBehavior(mConsole));
            channel.mExpGate.mSidechain.mKeySource.SetSetValueBehavior(
                new DM_SetExpGateSidechainSignalValueBehavior(mConsole));
            SetSharedBool(inStrip, eBoolControlType_DynamicsPreEQ,
                          *sSharedSetBehaviors.mDisallowInPreview);
            channel.mIsStereo.SetSetValueBehavior(new DM_SetChannelIsStereoValueBehavior(
                mConsole, channel.GetStripType().GetIndex()));
        }
        else
            RefuseMidBands(inStrip);
    }

    // The group assignments, and the aux sends of the buses the configuration has.
    void InstallInputSends(DM_InputStrip& inStrip)
    {
        // Each assignment is paired with the master strip of the same group, so both arrays are
        // walked with one index.
        for (int32_t group = 0; group < cNumberGroupBuses; ++group)
            inStrip.mBusAssigns.mIsAssigned[group].SetSetValueBehavior(
                new DM_SetGroupBusIsAssignedValueBehavior(&inStrip,
                                                          mConsole.mStrips.mGroupStrips[group]));
        // Sends come in pairs: 24 in use would give pairs 0 to 11. The configuration is read once,
        // here, so pairs beyond that number get no behaviour in this installation.
        const int32_t pairs = mConsole.mConfiguration.GetValue().GetNumberAuxSendsInUse() / 2;
        for (int32_t pair = 0; pair < pairs; ++pair)
            for (DM_AuxSend& send : inStrip.mAuxSends[pair].mSends)
                send.mIsOn.SetSetValueBehavior(new DM_SetAuxIsOnValueBehavior(send.mLevel));
    }

    // Makes the four mid bands of an FX return read-only as a whole: five properties a band, 20 in
    // all. Two shared objects are enough, one for the switches and one for the numbers.
    void RefuseMidBands(DM_InputStrip& inStrip)
    {
        for (int32_t band : kMidBands)
        {
            DM_EQBand& settings = inStrip.mEQBands[band];
            // The strips' control numbers give an FX return no mid bands, bell switches included.
            settings.mIsIn.SetSetValueBehavior(sSharedSetBehaviors.mReadOnlyBool.get());
            settings.mIsBell.SetSetValueBehavior(sSharedSetBehaviors.mReadOnlyBool.get());
            settings.mGain.SetSetValueBehavior(sSharedSetBehaviors.mReadOnlyInt32.get());
            settings.mFrequency.SetSetValueBehavior(sSharedSetBehaviors.mReadOnlyInt32.get());
            settings.mQ.SetSetValueBehavior(sSharedSetBehaviors.mReadOnlyInt32.get());
        }
    }

    // What a master gets depends on its kind: a group or aux takes an insert delay and linked
    // mutes, an LCR master the insert delay alone, a matrix the linked mutes and sends, and
    // eStripType_Output_ZK the sends alone. The graphic EQ assignment is common to them.
    void InstallOutputStrip(int32_t inKind, DM_AudioMasterStrip& inStrip)
    {
        inStrip.m31BandEQsAssigned.SetSetValueBehavior(
            new DM_Set31BandEQsAssignedValueBehavior(mConsole, inStrip));
        // The object is shared by the strips of a kind and made when the first one asks for it;
        // the kinds not tested below get no insert-delay behaviour here.
        DM_Property<int32_t>& delay = inStrip.mInsertDelay;
        if (inKind == eStripType_Output_Group)
            delay.SetSetValueBehavior(&MadeOnFirstUse(sSharedSetBehaviors.mGroupInsertDelay));
        else if (inKind == eStripType_Output_Aux)
            delay.SetSetValueBehavior(&MadeOnFirstUse(sSharedSetBehaviors.mAuxInsertDelay));
        else if (inKind == eStripType_Output_LCR)
            delay.SetSetValueBehavior(&MadeOnFirstUse(sSharedSetBehaviors.mLCRInsertDelay));
        if (inKind == eStripType_Output_Group || inKind == eStripType_Output_Aux ||
            inKind == eStripType_Output_Matrix)
            InstallLinkedMutes(inStrip);
        // Both kinds are cast to DM_MatrixMasterStrip, the type that holds the sends.
        if (inKind == eStripType_Output_Matrix || inKind == eStripType_Output_ZK)
            InstallMatrixSends(static_cast<DM_MatrixMasterStrip&>(inStrip));
    }

    // The mute and the explicit mute of an aux, group or matrix strip reach a linked partner.
    void InstallLinkedMutes(DM_AudioMasterStrip& inStrip)
    {
        // Both switches are looked up by control number, and one the strip does not have is left
        // out. The behaviour is given the strip's type and the control number, not the property it
        // was found under.
        for (int32_t control : {eBoolControlType_Mute, eBoolControlType_ExplicitMute})
            if (DM_Property<bool>* linked = DM_GetStripBoolControl(inStrip, control))
                linked->SetSetValueBehavior(new DM_SetLinkedStripBoolValueBehavior(
                    mConsole, inStrip.GetStripType(), control));
    }

    // Every send of a matrix or personal-monitor mix, whatever the configuration.
    void InstallMatrixSends(DM_MatrixMasterStrip& inStrip)
    {
        // Each send gets three objects, for level, on and solo, and they know the send by its
        // index from 0.
        for (int32_t send = 0; send < cNumberMatrixSends; ++send)
        {
            DM_MatrixSend& settings = inStrip.mSends[send];
            settings.mLevel.SetSetValueBehavior(
                new DM_SetMatrixMasterSendLevelValueBehavior(mConsole, inStrip, send));
            settings.mIsOn.SetSetValueBehavior(
                new DM_SetMatrixMasterSendIsOnValueBehavior(mConsole, inStrip, send));
            settings.mIsSoloed.SetSetValueBehavior(
                new DM_SetMatrixMasterSendIsSoloValueBehavior(mConsole, inStrip, send));
        }
    }

    // Rows that every audio strip takes, after its kind's own: the inserts, the VCAs, the
    // direct out's pick-off point of the master strips that have one, the delay and the dynamics'
    // plug-in mapping.
    void InstallAudioStrip(DM_AudioStrip& inStrip)
    {
        const DM_StripType type = inStrip.GetStripType();
        inStrip.mHWInsertPatch[eSide_Left].SetSetValueBehavior(
            new DM_SetStripHWInsertSetValueBehavior(mConsole, inStrip, true));
        inStrip.mHWInsertPatch[eSide_Right].SetSetValueBehavior(
            new DM_SetStripHWInsertSetValueBehavior(mConsole, inStrip, false));
        inStrip.mSWInsertLastAccessed.SetSetValueBehavior(
            new DM_SetStripSWInsertLastAccessedValueBehavior(mConsole, type));
        // Insert slots are numbered one above the array index, so slot 1 uses element 0; the
        // behaviours are given the array index, not the slot number.
        for (int32_t insert = eInsertSlot_FirstSWInsert; insert <= eInsertSlot_LastSWInsert;
             ++insert)
        {
            inStrip.mSWInsertSet[insert - 1].SetSetValueBehavior(
                new DM_SetStripSWInsertSetValueBehavior(mConsole, inStrip, insert - 1));
            inStrip.mSWInsert[insert - 1].SetSetValueBehavior(
                new DM_SetStripSWInsertValueBehavior(mConsole, inStrip, insert - 1));
        }
        inStrip.mVCAMembership.SetSetValueBehavior(
            new DM_SetStripVCAMembershipValueBehavior(mConsole, inStrip));
        // The lookup may find no such switch on a strip, and then nothing is installed for it.
        if (DM_Property<bool>* inCircuit =
                DM_GetStripBoolControl(inStrip, eBoolControlType_HWInsertIn))
            inCircuit->SetSetValueBehavior(new DM_SetStripHWInsertIsInCircuitValueBehavior);
        // Inputs are left out by the first test, and eStripType_Output_ZK, though an audio master,
        // by the second.
        if (type.IsAnAudioMaster() && type.GetType() != eStripType_Output_ZK)
            inStrip.mDirectOutPickOffPoint.SetSetValueBehavior(
                new DM_SetLinkedStripDirectOutPickOffPointValueBehavior(mConsole, type));
        inStrip.mDelay.mIsIn.SetSetValueBehavior(
            new DM_SetLinkedStripDelayInCircuitValueBehavior(inStrip));
        inStrip.mMapCompOverGatePlugIn.AddValueChangedBehavior(
            new DM_StripMapCompOverGatePlugInValueChangedBehavior(mConsole, type));
    }

    // VCAs skip the audio rows, so their solo and mute are set here. The solo behaviour is given
    // the strip itself, the mute behaviour the console and the VCA's index, counted from 0.
    void InstallVCAStrip(int32_t inIndex, DM_VCAStrip& inStrip)
    {
        inStrip.mIsSoloed.SetSetValueBehavior(new DM_SetVCAStripSoloValueBehavior(inStrip));
        inStrip.mIsMuted.SetSetValueBehavior(new DM_SetVCAMuteBehavior(mConsole, inIndex));
    }

    // Installs a shared object on a switch if the strip has it. The property gets the address
    // alone, so the object must come from sSharedSetBehaviors or live as long.
    void SetSharedBool(DM_Strip& inStrip, int32_t inControl, DM_SetValueBehavior<bool>& inShared)
    {
        if (DM_Property<bool>* control = DM_GetStripBoolControl(inStrip, inControl))
            control->SetSetValueBehavior(&inShared);
    }

    // The link settings of the stage inputs' pairs and cards may not change under a preview;
    // the graphic EQs' settings keep the EQs of a stereo strip or linked pair alike; a stage
    // input's phantom power, pad and link settings reach its stage (each link setting named by
    // the last input of its pair or card).
    void InstallStageInputs()
    {
        // Taken from the shared set, which MakeSharedRefusals has filled by now; in a first
        // installation, an earlier call would dereference an empty pointer.
        DM_DisallowChangesInPreviewSetBehavior& guard = *sSharedSetBehaviors.mDisallowInPreview;
        for (DM_Property<bool>& pairLink : mConsole.mAESPairSRCDefeat)
            pairLink.SetSetValueBehavior(&guard);
        for (DM_Property<bool>& cardLink : mConsole.mADATSRCDefeat)
            cardLink.SetSetValueBehavior(&guard);
        for (DM_Property<bool>& cardLink : mConsole.mADATNotAESMode)
            cardLink.SetSetValueBehavior(&guard);
        // Graphic EQs and their bands are both counted from 1, for the behaviours too, while the
        // arrays start at 0: band 1 of EQ 1 is m31BandEQs[0].mBandGains[0].
        for (int32_t eq = 1; eq <= CME_HWEnvironment::cMaxNumberGEQs; ++eq)
        {
            DM_31BandEQ& settings = mConsole.m31BandEQs[eq - 1];
            settings.mInCircuit.SetSetValueBehavior(
                new DM_Set31BandEQInCircuitChangeValueBehavior(mConsole, eq));
            settings.mOutputTrim.SetSetValueBehavior(
                new DM_Set31BandEQOutputTrimChangeValueBehavior(mConsole, eq));
            for (int32_t band = 1; band <= cNumberBandsIn31BandEQ; ++band)
                settings.mBandGains[band - 1].SetSetValueBehavior(
                    new DM_Set31BandEQGainChangeValueBehavior(mConsole, eq, band));
        }
        // Inputs are counted from 1. Each has a phantom power and a pad of its own, but the links
        // cover two or eight inputs and are visited once, at the last input they cover.
        for (int32_t input = 1; input <= cMaxNumberStageInputs; ++input)
        {
            // Makes a new object at each call, so that no two properties share one.
            auto inputData = [&]
            {
                return new DM_SetStageInputDataValueChange(mConsole, input);
            };
            mConsole.mPhantomPowers[input - 1].AddValueChangedBehavior(inputData(), false);
            mConsole.mPads[input - 1].AddValueChangedBehavior(inputData(), false);
            // Input 2 stands for pair 0 and input 4 for pair 1; an odd input has no link to
            // install.
            if (input % 2 == 0)
                DM_StageInputPairLink(mConsole, input / 2 - 1)
                    .AddValueChangedBehavior(inputData(), false);
            // Input 8 stands for card 0 and input 16 for card 1. A card has two link switches,
            // told apart by the flag, and both report through that same input.
            if (input % 8 == 0)
                for (bool second : {false, true})
                    DM_StageInputCardLink(mConsole, input / 8 - 1, second)
                        .AddValueChangedBehavior(inputData(), false);
        }
    }

    // The group panning modes; the rack columns' names; each aux bus's pick-off point and kind
    // (the last eight the
    // variable groups'); the link and pan-follow switches of the aux pairs (the last four the
    // variable groups') and the link switches of the matrix pairs.
    void InstallBusPairs()
    {
        DM_GroupBusLinkMode(mConsole).SetSetValueBehavior(
            new DM_SetComplexGroupPanningBusLinkModeOnValueBehavior(mConsole));
        DM_SimpleGroupPanningMode(mConsole).SetSetValueBehavior(
            new DM_SetIsSimpleGroupPanningModeValueBehavior(mConsole));
        // Each behaviour is given the default name of its own column, counted from 1.
        for (int32_t column = 1; column <= cMaxNumberRackColumns; ++column)
            mConsole.mRackColumnNames[column - 1].SetSetValueBehavior(
                new DM_SetRackColumnNameValueBehavior(
                    DM_SharedConsole::GetDefaultRackColumnName(column).c_str()));
        // Two buses make a pair, so this loop covers the single buses; the pair switches follow in
        // a loop of half the length.
        for (int32_t aux = 0; aux < 2 * cMaxNumberAuxSendBusPairs; ++aux)
        {
            mConsole.mAuxBusPrePickOffPoints[aux].SetSetValueBehavior(
                new DM_SetAuxBusPrePickOffPointValueBehavior(mConsole, aux));
            DM_AuxIsMonitorNotFX(mConsole, aux)
                .SetSetValueBehavior(new DM_SetAuxBusIsMonitorNotFXValueBehavior(mConsole, aux));
        }
        // The first index picks the switch: 0 is the pair's link, 1 is pan-follow.
        for (int32_t pair = 0; pair < cMaxNumberAuxSendBusPairs; ++pair)
        {
            mConsole.mAuxBusPairLinks[0][pair].SetSetValueBehavior(
                new DM_SetAuxBusPairIsLinkedValueBehavior(mConsole, pair));
            mConsole.mAuxBusPairLinks[1][pair].SetSetValueBehavior(
                new DM_SetAuxBusPairPanFollowsMainPanValueBehavior(mConsole, pair));
        }
        // The links of the four matrix pairs are kept in the first four elements of
        // mAuxBusOptions, in spite of its name.
        for (int32_t pair = 0; pair < 4; ++pair)
            mConsole.mAuxBusOptions[pair].SetSetValueBehavior(
                new DM_SetMatrixPairIsLinkedValueBehavior(mConsole, pair));
    }

    // The preview switch and the last recalled snapshot (set-value).
    void InstallSnapshotsAndPreview()
    {
        mConsole.mPreviewMode.SetSetValueBehavior(new DM_SetPreviewModeBehavior(mConsole));
        mConsole.mLastRecalledSnapshotNumber.SetSetValueBehavior(
            new DM_SetLastRecalledSnapshotNumberBehavior(mConsole.GetSnapshotOperations()));
        mConsole.mLastRecalledSnapshotDirty.SetSetValueBehavior(
            new DM_SetLastRecalledSnapshotDirtyBehavior(mConsole.GetSnapshotOperations()));
    }

    // Value-changed behaviours of console settings: the snapshot page's list rows, the time-code
    // spies, the surface's units and the channels in use, the selection counts, the modifier
    // keys, the events switch, the output assignments, the tap tempo and the core control mode.
    void InstallConsoleValueChanges()
    {
        using RowNumber = DM_SnapshotHaveChangedValueChangedBehavior_int32;
        using RowFlag = DM_SnapshotHaveChangedValueChangedBehavior_bool;
        mConsole.mSelectedMIDIRow.AddValueChangedBehavior(new RowNumber(mConsole), false);
        for (DM_Property<bool>& row : mConsole.mMIDIRowsSelected)
            row.AddValueChangedBehavior(new RowFlag(mConsole), false);
        mConsole.mSelectedPlugInRow.AddValueChangedBehavior(new RowNumber(mConsole), false);
        for (DM_Property<bool>& row : mConsole.mPlugInRowsSelected)
            row.AddValueChangedBehavior(new RowFlag(mConsole), false);
        mConsole.mMTCMode.AddValueChangedBehavior(new DM_MTCModeSpy, false);
        mConsole.mMTCFrameRate.AddValueChangedBehavior(new DM_MTCRateSpy, false);
        mConsole.mMTCGenerateState.AddValueChangedBehavior(new DM_MTCGenerateStateSpy, false);
        mConsole.mMTCStartTime.AddValueChangedBehavior(new DM_MTCGenerateStartTimeSpy, false);
        DM_IsChasingTimeCode(mConsole).AddValueChangedBehavior(new DM_MTCChaseSpy, false);
        // The units' layout gets a second observer in InstallHardwareValueChanges, so a change
        // both asks for the banking and stores the layout.
        mConsole.mFOHUnitsLayout.AddValueChangedBehavior(new DM_FOHUnitsLayoutChanged(mConsole),
                                                         false);
        // This property gets both sorts of object: the one below handles requests to set the
        // number, this one recomputes the banking once the number has changed.
        mConsole.mNumberChannels.AddValueChangedBehavior(
            new DM_NumberActiveMicLineStripsValueChange(mConsole), false);
        mConsole.mNumberChannels.SetSetValueBehavior(
            new DM_SetNumberChannelsValueBehavior(mConsole));
        for (bool inputs : {true, false})
            DM_SelectedStripCounter(mConsole, inputs)
                .AddValueChangedBehavior(new DM_NumberStripsSelectedValueChange(mConsole, inputs),
                                         false);
        // Two clients with three keys each give up to six modifier properties; a combination
        // without a property is skipped.
        for (EDM_Client client : {eDM_Client_GUI, eDM_Client_CS})
            for (EDM_ModifierKey key :
                 {eDM_ModifierKey_Shift, eDM_ModifierKey_Control, eDM_ModifierKey_Alt})
                if (DM_Property<bool>* modifier = DM_GetModifierKeyProperty(mConsole, client, key))
                    modifier->AddValueChangedBehavior(new DM_ModifierStateValueChange(mConsole),
                                                      false);
        mConsole.mEventsActive.AddValueChangedBehavior(new DM_EventsAreActiveValueChange(mConsole),
                                                       false);
        mConsole.mOutputAssignments.AddValueChangedBehavior(new DM_OutputsValueChangeBehavior,
                                                            false);
        mConsole.mTapTempo.AddValueChangedBehavior(new DM_TapTempoValueChangedBehavior(mConsole),
                                                   false);
        DM_TapTempoEnabled(mConsole).AddValueChangedBehavior(
            new DM_TapTempoEnabledValueChangedBehavior(mConsole), false);
        // The pointer is not kept here, so the constructor has to register the object itself, as
        // with those in InstallRemainingBehaviours.
        new DM_CoreControlModeValueChangedBehavior(mConsole);
        mConsole.mCoreControlMode.SetSetValueBehavior(
            new DM_CoreControlModeSetValueBehavior(mConsole));
    }

    // Each output card's settings ask the tick to write its stage's output cards again, the
    // card link settings to refresh the output-pair links.
    void InstallStageCardFlags()
    {
        for (int32_t card = 0; card < cMaxNumberStageOutputCards; ++card)
        {
            // A card's number decides which stage is written again: numbers below
            // cStageRackIOCardsSplit raise the first rack's flag, the rest the second's.
            std::atomic<bool>& rackFlag =
                card < cStageRackIOCardsSplit ? gStageRack1Dirty : gStageRack2Dirty;
            DM_ANetTestMode(mConsole, card)
                .AddValueChangedBehavior(new DM_FlagSetter(rackFlag), false);
            // Raises another flag than its neighbours: a card link does not mark the rack itself,
            // but a pair link that changes in turn does so through the behaviour below.
            DM_OutputCardLink(mConsole, card)
                .AddValueChangedBehavior(new DM_FlagSetter(gPairLinksDirty), false);
            for (int32_t pair = 0; pair < cDM_OutputPairsPerCard; ++pair)
                DM_OutputPairLink(mConsole, card, pair)
                    .AddValueChangedBehavior(new DM_FlagSetter(rackFlag), false);
        }
    }

    // Names and mute groups (set-value): the GPI outputs', the GPI inputs' and the foot switches'
    // names, the mute-group lockout and the mute groups; on the stand-alone editor, the
    // front-of-house AE unit only where the hardware can have one.
    void InstallNamesAndMuteGroups()
    {
        // Both name arrays are walked through a pointer to their first element, eight names each,
        // so neither may have fewer than eight.
        for (auto* names : {&mConsole.mGPIOutputNames[0], &mConsole.mGPIInputNames[0]})
            for (int32_t gpi = 0; gpi < 8; ++gpi)
                names[gpi].SetSetValueBehavior(new DM_SetGPINameBehavior(mConsole));
        for (DM_Property<DM_Name<8>>& name : mConsole.mFootSwitchNames)
            name.SetSetValueBehavior(new DM_SetGPINameBehavior(mConsole));
        DM_MuteGroupsDisabled(mConsole).SetSetValueBehavior(
            new DM_SetMuteGroupLockoutEnabledBehavior(mConsole));
        mConsole.mMuteGroupSet.SetSetValueBehavior(new DM_SetMuteGroupStateBehavior(mConsole));
        if (LS_Startel::IsStandAlone())
            mConsole.mFOHAEPresent.SetSetValueBehavior(new DM_SetFOHAEValueBehavior(mConsole));
    }

    void InstallMoreValueChanges()
    {
        InstallHardwareValueChanges();
        // The first event alert lists the events disabled automatically.
        mConsole.mEventAlerts[0].AddValueChangedBehavior(new DM_SetQueueOverflowAlertBehavior,
                                                         false);
        // Leads straight to a new banking, without the delay that a change of units goes through.
        mConsole.mInputStripLayout.AddValueChangedBehavior(new DM_InputStripLayoutChanged(mConsole),
                                                           false);
        DM_SafeButtonMode(mConsole).AddValueChangedBehavior(
            new DM_SafeSwitchModeValueChange(mConsole), false);
    }

    // On the stand-alone editor the stages' module tables follow the hardware it is given.
    void InstallStageModules()
    {
        if (!LS_Startel::IsStandAlone())
            return;
        mConsole.mStageUnits[0].SetSetValueBehavior(
            new DM_SetStageModulesPresentValueBehavior(mConsole, true));
        mConsole.mStageUnits[1].SetSetValueBehavior(
            new DM_SetStageModulesPresentValueBehavior(mConsole, false));
    }

    // The remembered hardware configuration is stored at each change of its values.
    void InstallHardwareValueChanges()
    {
        // One class template serves three sorts of value, and its type argument has to match the
        // value of the property it observes.
        for (auto& cards : mConsole.mStageCards)
            cards.AddValueChangedBehavior(new DM_HardwareValueChanged<SStageCards<PStageRackCards>>(
                                              mConsole, gMixcoreSettings),
                                          false);
        for (auto& modules : mConsole.mStageUnits)
            modules.AddValueChangedBehavior(
                new DM_HardwareValueChanged<SStageModulesPresent>(mConsole, gMixcoreSettings),
                false);
        mConsole.mFOHUnitsLayout.AddValueChangedBehavior(
            new DM_HardwareValueChanged<DM_FOHUnitsLayout>(mConsole, gMixcoreSettings), false);
    }

    // The cue-on-mains alert; the rest attach themselves and belong to their property from then
    // on.
    void InstallRemainingBehaviours()
    {
        DM_CueOnMainsFader(mConsole).AddValueChangedBehavior(
            new DM_CueOnMainsValueChangedBehavior(mConsole), false);
        new DM_AddHistoryCommentValueChangedBehavior;
        new DM_RubyCommandValueChangedBehavior;
        new DM_ResetMixcoreConsole;
        new DM_ResetPaliskConsole;
        new DM_ManualAssertRecipient;
        new DM_GenericAlertHandler(mConsole.mGenericAlert);
        // Its constructor also asks for the first banking 10 ms later, so this line starts work as
        // well as installing a handler.
        new DM_FOHBankingInfoUpdateDelaySetBehavior(mConsole);
        for (DM_FOHPSUStatusProperty& supply : mConsole.mFOHPSUStatus)
            new DM_FOHPSUStatusSetBehavior(supply);
        new DM_Brel48StatusObserver(mConsole);
        new DM_AutoTestTraceRepeater(DM_TraceMessenger(mConsole), DM_AutoTestTraceOutput(mConsole));
    }

    void InstallTraceSink()
    {
        // The sink is handed the console's address; the shared pointer keeps the sink itself
        // alive, not the console.
        setTraceHandleStrategy(boost::make_shared<MixcoreTraceSender>(&mConsole));
    }

    // The stage racks' and the hub's card lists (each with its notifiers), then the link
    // program's observers.
    void InstallStageAndLinkBehaviours()
    {
        // For the first rack the flag is true and the list mStageCards[0], for the other false and
        // mStageCards[1]. Both lists already have the observer that stores the configuration,
        // added in InstallHardwareValueChanges.
        for (bool rack1 : {true, false})
            mConsole.mStageCards[rack1 ? 0 : 1].AddValueChangedBehavior(
                new DM_StageRackCardsValueChangedBehavior(mConsole, rack1), false);
        DM_HubCards(mConsole).AddValueChangedBehavior(
            new DM_Brel48CardsValueChangedBehavior(mConsole, gMixcoreSettings), false);
        DM_LinkProgramSettings& link = mConsole.mLinkProgram;
        DM_ResetLinkTerminalConsoleTrigger(mConsole).AddValueChangedBehavior(
            new ResetQLnkTerminalConsoleChanged);
        link.mSystemName.AddValueChangedBehavior(new TolvaLinkSystemNameChanged);
        link.mIsEnabled.AddValueChangedBehavior(new TolvaLinkIsEnabledChanged);
        link.mTCPPort.AddValueChangedBehavior(new TolvaLinkTCPPortChanged);
        mConsole.mSupportMode.AddValueChangedBehavior(new SupportModeChanged);
    }

    // The stand-alone editor takes the hardware it is given; a new hardware environment lays the
    // card positions out again, and the layout's constructor lays them out for the present one.
    void InstallHardwareEnvironment()
    {
        // Outside the stand-alone editor no set-value behaviour is installed here, but the
        // observer below is added in either case.
        if (LS_Startel::IsStandAlone())
            mConsole.mCurrentHWEnvironment.SetSetValueBehavior(
                new DM_HWConfigurationSetValueBehavior(mConsole));
        mConsole.mCurrentHWEnvironment.AddValueChangedBehavior(
            new DM_HWConfigurationValueChangedBehavior(mConsole), false);
    }

    // Not owned; it has to outlive the installer and the behaviours that were given it.
    DM_ServerConsole& mConsole;
};
} // namespace

// Entry point of the installation. The work is done before it returns: the behaviours stay behind
// with their properties, while the installer is a temporary that ends with its statement.
void DM_InstallBehaviours(DM_ServerConsole* inConsole)
{
    // Without a console nothing is installed, and the shared set stays as it was.
    if (inConsole == nullptr)
    {
        Cmn_Assert::FailedVerify("gConsole", __FILE__, __LINE__);
        return;
    }
    DM_BehaviourInstaller(*inConsole).Install();
}
