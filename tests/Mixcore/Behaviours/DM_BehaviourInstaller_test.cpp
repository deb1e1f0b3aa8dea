// The installation of behaviours on a console built as the data model builds it: a walk over every
// property compares what the installer hung there with the map of side effects, and the shared
// refusals are one object each that outlives the console and is freed once.
#include "Mixcore/Behaviours/DM_BehaviourInstaller.h"
#include "Mixcore/Behaviours/DM_GainGuessBehaviours.h"

#include "LSCmn/Cmn_TraceSink.h"
#include "Mixcore/Behaviours/DM_BankingBehaviours.h"
#include "Mixcore/Behaviours/DM_BusSendBehaviours.h"
#include "Mixcore/Behaviours/DM_ChannelStereoBehaviours.h"
#include "Mixcore/Behaviours/DM_ConsoleStateBehaviours.h"
#include "Mixcore/Behaviours/DM_EventSwitchBehaviours.h"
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
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Recovery/DM_PIHostRecovery.h"
#include "Shared/LS_Startel.h"

#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

#include <map>
#include <sstream>
#include <utility>

namespace
{
using testing::HasSubstr;

// What the installer adds to one property.
struct Kt_Installed
{
    // Null means that the installer is expected to leave the property's set-value behaviour as it
    // was.
    const std::type_info* mSetValue = nullptr;
    // In the order the installer adds them, because the comparison goes by position.
    std::vector<const std::type_info*> mChain;
};

// A test lists the behaviours of all properties, installs, fills mExpected from the map of side
// effects and lists again; Mismatches then compares the second list with the first plus the map.
// The console and its block come from the base fixture.
class DM_BehaviourInstallerTest : public Kt::ConsoleInBlock
{
protected:
    // The trace handling is put back while the console still exists. The tests that destroy a
    // console themselves keep the same order.
    void TearDown() override
    {
        resetTraceHandleStrategy();
        Kt::ConsoleInBlock::TearDown();
    }

    // Entry i belongs to the property at index i of the global list. Two results can be compared
    // only if no property was made or destroyed between the two calls.
    static std::vector<DM_BehaviorList> ListAll()
    {
        std::vector<DM_BehaviorList> lists(DM_PropertyBase::GetPropertyCount());
        for (uint32_t i = 0; i < lists.size(); ++i)
            DM_PropertyBase::GetPropertyList()[i]->ListBehaviors(lists[i]);
        return lists;
    }

    // A property has one set-value behaviour, so a second call for the same property replaces the
    // first. Where the call stands among the others makes no difference otherwise.
    template <class B> void Set(DM_PropertyBase& inProperty)
    {
        mExpected[&inProperty].mSetValue = &typeid(B);
    }
    // Calls for one property add up in call order, and that order is the one expected in its
    // chain. Calls for different properties can be swapped freely.
    template <class B> void Chain(DM_PropertyBase& inProperty)
    {
        mExpected[&inProperty].mChain.push_back(&typeid(B));
    }

    // The map of side effects as far as their classes are built, written from the console's
    // members rather than from the strips' control numbers that the installer goes by.
    void ExpectTheMap()
    {
        DM_ServerConsole& c = *mConsole;
        // Channels as configured, matrices and ZK mixes 8, the other kinds as the console has.
        auto count = [&](EStripType inType)
        {
            // Read from the console at each call, so the map follows the configuration that is set
            // when ExpectTheMap runs. A strip beyond the count gets no entry, and anything the
            // installer hung on it is then reported as a mismatch.
            return c.GetMaxNumberStrips(inType);
        };
        // Alerts are numbered from 1, so the last number is included.
        for (int32_t alert = 1; alert <= DM_PIHostRecovery::cNumberAlerts; ++alert)
            Set<DM_RackAlertInterpreter>(DM_PlugInHostRecoveryAlert(c, alert));
        Set<DM_SetGUIActivePage>(c.mGUIActivePage);
        Set<DM_SetGUIActivePageRequest>(c.mGUIActivePageKind);
        Set<DM_SetFaderBanksAreLinked>(DM_FaderBanksAreLinked(c));
        Set<DM_SetEncodersAreLinked>(DM_EncodersAreLinked(c));
        // The five properties of a surface unit are separate arrays with the same index, one entry
        // for each of the seven units.
        for (int32_t unit = 0; unit < 7; ++unit)
        {
            Set<DM_SetFaderBankIndex>(c.mFaderBankIndexes[unit]);
            Set<DM_SetCSInputStripTopRotaryIsFlipped>(c.mFOHUnitSwitchesA[unit]);
            Set<DM_SetCSInputStripBottomRotaryIsFlipped>(c.mFOHUnitSwitchesB[unit]);
            Set<DM_SetCSInputStripTopRotaryMode>(c.mInputStripTopRotaryModes[unit]);
            Set<DM_SetCSInputStripBottomRotaryMode>(c.mInputStripBottomRotaryModes[unit]);
        }
        for (DM_FXReturnsInBank& bank : c.mFXReturnsInBank)
            Set<DM_SetFXReturnsInBank>(bank);
        Set<DM_SetBankingInfo>(c.mNumberFadersInBank);
        Set<DM_SetCS31BandEQBankUnderControl>(c.m31BandEQBankUnderControl);
        Set<DM_SetCSShowVarGroupsOnInputRotaries>(c.mVariableGroupsEnabled);
        Set<DM_SetMTCMode>(c.mMTCMode);
        Set<DM_SetMTCFrameRate>(c.mMTCFrameRate);
        Set<DM_SetMTCGenerateStartTime>(c.mMTCStartTime);
        Set<DM_SetMTCGenerateState>(c.mMTCGenerateState);
        Set<DM_SetIsChasingTimeCode>(DM_IsChasingTimeCode(c));
        Set<DM_SetIsRecordingMIDIValueBehavior>(DM_IsRecordingMIDI(c));
        Set<DM_SetOscillatorToMastersOnValueBehavior>(
            DM_TalkbackOscSwitch(c, eDM_TalkbackOscSwitch_OscillatorsToMasters));
        Set<DM_Set2TrackToMastersOnValueBehavior>(
            DM_TalkbackOscSwitch(c, eDM_TalkbackOscSwitch_2TrackToMasters));
        Set<DM_SetConfirmedCommandRequestValueBehavior>(DM_OperationRequest(c));
        Set<DM_SetTargetSnapshotValueBehavior>(c.mCurrentSnapshot);
        Set<DM_SetSnapshotSystemIsDisabledValueBehavior>(c.mSnapshotSystemIsDisabled);
        Set<DM_SetTBOscSectionViewValueBehavior>(c.mTBOscSectionView);
        Set<DM_SetRackEffectBeingDisplayedValueBehavior>(c.mSelectedRackSlot);
        Set<DM_SetPreviewModeBehavior>(c.mPreviewMode);
        Set<DM_SetLastRecalledSnapshotNumberBehavior>(c.mLastRecalledSnapshotNumber);
        Set<DM_SetLastRecalledSnapshotDirtyBehavior>(c.mLastRecalledSnapshotDirty);
        Set<DM_CoreControlModeSetValueBehavior>(c.mCoreControlMode);
        // The list holds pointers to the first name of each array, which is why the inner loop has
        // to know the length of 8.
        for (auto* names : {&c.mGPIOutputNames[0], &c.mGPIInputNames[0]})
            for (int32_t gpi = 0; gpi < 8; ++gpi)
                Set<DM_SetGPINameBehavior>(names[gpi]);
        for (auto& name : c.mFootSwitchNames)
            Set<DM_SetGPINameBehavior>(name);
        Set<DM_SetMuteGroupLockoutEnabledBehavior>(DM_MuteGroupsDisabled(c));
        Set<DM_SetMuteGroupStateBehavior>(c.mMuteGroupSet);
        Set<DM_SetSelectButtonModeValueBehavior>(c.mSelectButtonMode);
        Set<DM_SetSoloOperationTypeValueBehavior>(c.mSoloOperationType);
        Set<DM_SetInConfigModeValueBehavior>(DM_ConfigModeSwitch(c));
        Set<DM_SetPropagateModeValueBehavior>(c.mPropagateModeActive);
        Set<DM_SetSnapshotEditModeValueBehavior>(c.mSnapshotEditModeActive);
        Set<DM_SetStoreCommandValueBehavior>(c.mStoreCommand);
        Set<DM_SetStripOutputAssignValueBehavior>(c.mStripOutputAssignCommand);
        Set<DM_SetEffectSettingsCommandValueBehavior>(c.mEffectSettingCommand);
        Set<DM_SetRackPlugInWindowIsShowingValueBehavior>(c.mStateMoreSwitch);
        Set<DM_SetTargetValueBehavior>(c.mLastInputTarget);
        // The input and the output target share one class, so a type comparison alone would not
        // notice the two objects being exchanged.
        Set<DM_SetTargetValueBehavior>(c.mLastOutputTarget);
        Set<DM_SetCSTargetIsInputNotOutput>(c.GetTargetSideSwitch());
        Set<DM_DMCommandHandler>(c.mCommanders[0]);
        Set<DM_GUICommandHandler>(c.mCommanders[1]);
        Set<DM_SetCSACSDynamicsAccess>(c.mACSDynamicsAccess);
        Set<DM_SetRackOnValueBehavior>(DM_PlugInRacksOn(c));
        Set<DM_DelayCompensationModeValueBehavior>(c.mDelayCompensationMode);
        Set<DM_SetCSMasterStripTopModeValueBehavior>(c.mMasterStripTopMode);
        Set<DM_SetCSMasterStripBottomModeValueBehavior>(c.mMasterStripBottomMode);
        Set<DM_SetCSMasterMeterModeValueBehavior>(c.mMasterMeterMode);
        for (auto& action : c.mExtIntControlTypes)
            Set<DM_SetChannelControlActionBehavior>(action);
        // The value type is part of the class: DM_RefuseOutOfRangeValueBehavior<int32_t> and the
        // same template for ETapTempoFormat have different type information. Changing the type of
        // one of these properties means changing its line here.
        Set<DM_SetRangeBehavior<int32_t>>(c.mChannelControlTarget);
        Set<DM_RefuseOutOfRangeValueBehavior<ETapTempoFormat>>(c.mTapTempoFormat);
        Set<DM_RefuseOutOfRangeValueBehavior<EDiagnosticType>>(c.mDiagnosticType);
        Set<DM_RefuseOutOfRangeValueBehavior<EGroupRoutingIndicatorsMode>>(
            c.mGroupRoutingIndicatorsMode);
        Set<DM_RefuseOutOfRangeValueBehavior<int32_t>>(c.mSelectedMIDIRow);
        Set<DM_RefuseOutOfRangeValueBehavior<int32_t>>(c.mSelectedPlugInRow);
        Set<DM_ClearAllChannelControlBehavior>(c.mChannelControlClearAll);
        for (DM_RackSlot& slot : c.mRackSlots)
        {
            Set<DM_SetRackEffectTypeValueBehavior>(slot.mEffectType);
            Set<DM_SetRackEffectUserActiveValueBehavior>(slot.mUserActive);
            Set<DM_SetRackEffectIsInCircuitValueBehavior>(slot.mInCircuit);
            Set<DM_SetRackEffectPatchValueBehavior>(slot.mEffectPatch);
            Set<DM_SetRackEffectSideChainValueBehavior>(slot.mExternalSource);
        }
        for (auto& name : c.mRackColumnNames)
            Set<DM_SetRackColumnNameValueBehavior>(name);

        // These five requests and states sit in the common DM_Strip, so one loop over the kinds
        // covers them. With 48 channels the strips at index 48 and above are not visited, and the
        // comparison then requires that nothing was added to them.
        for (EStripType type :
             {eStripType_Input_MicLine, eStripType_Input_FXReturn, eStripType_Output_Aux,
              eStripType_Output_Group, eStripType_Output_Matrix, eStripType_Output_ZK,
              eStripType_Output_LCR, eStripType_VCA})
            for (int32_t i = 0; i < count(type); ++i)
            {
                DM_Strip& strip = *c.GetStrip(DM_StripType(type, i));
                Set<DM_SetStripNameValueChange>(strip.mName);
                Set<DM_SetStripResetRequestValueBehavior>(strip.mResetRequest);
                Set<DM_SetStripSelectionRequestValueBehavior>(strip.mSelectionRequest);
                Set<DM_SetStripIsSelectedValueBehavior>(strip.mIsSelected);
                Set<DM_SetStripIsAutoIsolatedValueBehavior>(strip.mIsAutoIsolated);
            }
        // Every audio strip's inserts, delay and dynamics mapping.
        auto audioStrip = [&](DM_AudioStrip& inStrip)
        {
            // The patch is taken over its whole array, whereas the software inserts below go by a
            // fixed 4.
            for (auto& patch : inStrip.mHWInsertPatch)
                Set<DM_SetStripHWInsertSetValueBehavior>(patch);
            Set<DM_SetStripSWInsertLastAccessedValueBehavior>(inStrip.mSWInsertLastAccessed);
            for (int32_t insert = 0; insert < 4; ++insert)
            {
                Set<DM_SetStripSWInsertSetValueBehavior>(inStrip.mSWInsertSet[insert]);
                Set<DM_SetStripSWInsertValueBehavior>(inStrip.mSWInsert[insert]);
            }
            // The delay switch has a set-value behaviour, which can act on a request, while the
            // dynamics mapping gets an entry in its chain. The two kinds are compared separately,
            // so Set and Chain must not be exchanged.
            Set<DM_SetLinkedStripDelayInCircuitValueBehavior>(inStrip.mDelay.mIsIn);
            Chain<DM_StripMapCompOverGatePlugInValueChangedBehavior>(
                inStrip.mMapCompOverGatePlugIn);
        };
        // Taken once from the configuration, since it decides how many sends of each input strip
        // are covered. Sends past this number must be left as they were.
        const int32_t auxSends = c.mConfiguration.GetValue().GetNumberAuxSendsInUse();
        auto inputStrip = [&](DM_InputStrip& inStrip, bool inChannel)
        {
            Set<DM_SetInputStripSoloDueToVCAValueBehavior>(inStrip.mIsSoloedByVCA);
            Set<DM_SetEQIsAnalogType>(inStrip.mEQIsAnalog);
            for (auto& assigned : inStrip.mBusAssigns.mIsAssigned)
                Set<DM_SetGroupBusIsAssignedValueBehavior>(assigned);
            // Sends are stored in pairs: aux 5 is mAuxSends[2].mSends[1], from 5 / 2 and 5 % 2.
            // With 8 sends in use the last one covered is mAuxSends[3].mSends[1].
            for (int32_t aux = 0; aux < auxSends; ++aux)
                Set<DM_SetAuxIsOnValueBehavior>(inStrip.mAuxSends[aux / 2].mSends[aux % 2].mIsOn);
            Set<DM_SetStripVCAMembershipValueBehavior>(inStrip.mVCAMembership);
            // Bands 0 and 3 are left out, so their bell switch keeps what it had. The guard test
            // below relies on this when it expects a request on band 0 to be accepted and one on
            // band 5 to be refused.
            for (int band : {1, 2, 4, 5, 6, 7})
                Set<DM_ReadOnlyBoolValueBehavior>(inStrip.mEQBands[band].mIsBell);
            // Bands 4 and 7 refuse a new Q on channels and on FX returns alike. The Q of bands 1,
            // 2, 5 and 6 is refused on FX returns only, as the block for those strips adds.
            for (int band : {4, 7})
                Set<DM_ReadOnlyInt32ValueBehavior>(inStrip.mEQBands[band].mQ);
            Set<DM_DisallowChangesInPreviewSetBehavior>(inStrip.mInputDirect);
            Set<DM_SetIsGainGuessingValueBehavior>(inStrip.mIsGuessingGain);
            Set<DM_SetStripFXInputSourceRackPosValueBehavior>(inStrip.mFXInputSourceRackPos);
            for (auto& input : inStrip.mInput)
                Set<DM_SetStripInputValueBehavior>(input);
            Chain<DM_StripEQShowPlugInValueChangedBehavior>(inStrip.mMapEQPlugIn);
            audioStrip(inStrip);
            // FX returns lose four more controls on each of these bands. Together with the bell
            // above, all five listed settings of bands 1, 2, 5 and 6 refuse requests there, while
            // on a channel only the bell does.
            if (!inChannel)
                for (int band : {1, 2, 5, 6})
                {
                    Set<DM_ReadOnlyBoolValueBehavior>(inStrip.mEQBands[band].mIsIn);
                    Set<DM_ReadOnlyInt32ValueBehavior>(inStrip.mEQBands[band].mGain);
                    Set<DM_ReadOnlyInt32ValueBehavior>(inStrip.mEQBands[band].mFrequency);
                    Set<DM_ReadOnlyInt32ValueBehavior>(inStrip.mEQBands[band].mQ);
                }
            // Kept out of audioStrip, so both callers of that helper, this one and master, name
            // the insert switch themselves.
            Set<DM_SetStripHWInsertIsInCircuitValueBehavior>(inStrip.mHWInsertIsOn);
        };
        // Channels get the common input entries and then the ones for dynamics and stereo, which
        // the FX returns in the next loop do not have. The flag true leaves out the read-only
        // bands of the FX returns.
        for (int32_t i = 0; i < count(eStripType_Input_MicLine); ++i)
        {
            inputStrip(c.mStrips.mMicLineStrips[i], true);
            // The compressor and the gate have the same class on their listen switch, but only the
            // gate's key source gets a behaviour.
            Set<DM_SetSidechainListenValueBehavior>(
                c.mStrips.mMicLineStrips[i].mCompLim.mSidechain.mListen);
            Set<DM_SetSidechainListenValueBehavior>(
                c.mStrips.mMicLineStrips[i].mExpGate.mSidechain.mListen);
            Set<DM_DisallowChangesInPreviewSetBehavior>(c.mStrips.mMicLineStrips[i].mDynamicsPreEQ);
            Set<DM_SetExpGateSidechainSignalValueBehavior>(
                c.mStrips.mMicLineStrips[i].mExpGate.mSidechain.mKeySource);
            Set<DM_SetChannelIsStereoValueBehavior>(c.mStrips.mMicLineStrips[i].mIsStereo);
        }
        for (int32_t i = 0; i < count(eStripType_Input_FXReturn); ++i)
            inputStrip(c.mStrips.mFXReturnStrips[i], false);
        // Shared by auxes, groups, LCR, matrices and ZK mixes. What differs from kind to kind is
        // added by the loops that call it.
        auto master = [&](DM_AudioMasterStrip& inStrip)
        {
            Set<DM_SetStripHWInsertIsInCircuitValueBehavior>(inStrip.mHWInsertIsOn);
            Set<DM_Set31BandEQsAssignedValueBehavior>(inStrip.m31BandEQsAssigned);
            Set<DM_SetStripVCAMembershipValueBehavior>(inStrip.mVCAMembership);
            audioStrip(inStrip);
            // The kind is asked of the strip, because ZK mixes come through the same matrix helper
            // as the matrices and have to be told apart here.
            if (inStrip.GetStripType().GetType() != eStripType_Output_ZK)
                Set<DM_SetLinkedStripDirectOutPickOffPointValueBehavior>(
                    inStrip.mDirectOutPickOffPoint);
        };
        // The mute and control 4 of auxes, groups and matrices follow a linked partner.
        auto linkedMutes = [&](DM_AudioMasterStrip& inStrip)
        {
            Set<DM_SetLinkedStripBoolValueBehavior>(inStrip.mIsMuted);
            Set<DM_SetLinkedStripBoolValueBehavior>(inStrip.mExplicitMute);
        };
        // Matrices and ZK mixes have the same master strip type, so both go through here. Their
        // sends are covered as a whole array, independent of the number of buses in use.
        auto matrix = [&](DM_MatrixMasterStrip& inStrip)
        {
            master(inStrip);
            for (DM_MatrixSend& send : inStrip.mSends)
            {
                Set<DM_SetMatrixMasterSendLevelValueBehavior>(send.mLevel);
                Set<DM_SetMatrixMasterSendIsOnValueBehavior>(send.mIsOn);
                Set<DM_SetMatrixMasterSendIsSoloValueBehavior>(send.mIsSoloed);
            }
        };
        for (int32_t i = 0; i < count(eStripType_Output_Aux); ++i)
        {
            master(c.mStrips.mAuxStrips[i]);
            linkedMutes(c.mStrips.mAuxStrips[i]);
            // The class of the insert delay's behaviour depends on the kind of master: auxes,
            // groups and LCR each have their own. Matrices and ZK mixes get no entry for it.
            Set<DM_SetAuxMasterInsertDelayValueBehavior>(c.mStrips.mAuxStrips[i].mInsertDelay);
        }
        for (int32_t i = 0; i < count(eStripType_Output_Group); ++i)
        {
            master(c.mStrips.mGroupStrips[i]);
            linkedMutes(c.mStrips.mGroupStrips[i]);
            Set<DM_SetGroupMasterInsertDelayValueBehavior>(c.mStrips.mGroupStrips[i].mInsertDelay);
        }
        for (int32_t i = 0; i < count(eStripType_Output_LCR); ++i)
        {
            master(c.mStrips.mLCRStrips[i]);
            Set<DM_SetLCRMasterInsertDelayValueBehavior>(c.mStrips.mLCRStrips[i].mInsertDelay);
        }
        // The loop below uses a fixed 8 for both kinds. These checks report a changed count, which
        // would otherwise leave strips out or reach past those in use.
        EXPECT_EQ(count(eStripType_Output_Matrix), 8);
        EXPECT_EQ(count(eStripType_Output_ZK), 8);
        for (int32_t i = 0; i < 8; ++i)
        {
            matrix(c.mStrips.mMatrixStrips[i]);
            linkedMutes(c.mStrips.mMatrixStrips[i]);
            // No linkedMutes here: only the matrices of this loop follow a linked partner, so a
            // mute behaviour found on a ZK mix is a mismatch.
            matrix(c.mStrips.mZKStrips[i]);
        }
        // Taken over the whole array, unlike the other strips, which go by the console's count.
        for (DM_VCAStrip& vca : c.mStrips.mVCAStrips)
        {
            Set<DM_SetVCAStripSoloValueBehavior>(vca.mIsSoloed);
            Set<DM_SetVCAMuteBehavior>(vca.mIsMuted);
        }

        // Three arrays of different length share one loop through pointers to their first element.
        // Comparing the pointer picks the length: 48 for the pair switches, 12 for each of the two
        // others.
        for (auto* links : {&c.mAESPairSRCDefeat[0], &c.mADATSRCDefeat[0], &c.mADATNotAESMode[0]})
            for (int i = 0; i < (links == &c.mAESPairSRCDefeat[0] ? 48 : 12); ++i)
                Set<DM_DisallowChangesInPreviewSetBehavior>(links[i]);
        // All equalizers are covered, whether or not one is assigned to a master. Each band's gain
        // is its own property and so needs its own entry.
        for (DM_31BandEQ& eq : c.m31BandEQs)
        {
            Set<DM_Set31BandEQInCircuitChangeValueBehavior>(eq.mInCircuit);
            Set<DM_Set31BandEQOutputTrimChangeValueBehavior>(eq.mOutputTrim);
            for (auto& gain : eq.mBandGains)
                Set<DM_Set31BandEQGainChangeValueBehavior>(gain);
        }
        // Every strip's solo request; the link switches of the 12 aux and 4 matrix pairs.
        for (int32_t kind = eStripType_Input_MicLine; kind <= eStripType_VCA; ++kind)
        {
            // Walks the numeric values of the enumeration from the first strip kind to the last. A
            // kind inserted between them is picked up here by itself, whereas the list of kinds
            // further up has to be extended by hand.
            const auto type = static_cast<EStripType>(kind);
            for (int32_t i = 0; i < count(type); ++i)
                Set<DM_SetStripSoloRequestValueBehavior>(
                    c.GetStrip(DM_StripType(type, i))->mSoloRequest);
        }
        // The group panning modes; per aux bus (24, with the variable groups) its pick-off
        // point and kind.
        Set<DM_SetComplexGroupPanningBusLinkModeOnValueBehavior>(c.mRuntimeSwitches[0]);
        Set<DM_SetIsSimpleGroupPanningModeValueBehavior>(c.mConsoleSwitches[1]);
        // All 24 buses are expected in both configurations, unlike the sends of the input strips,
        // which end at the number in use. With 8 sends in use, buses 8 to 23 still have these two
        // behaviours.
        for (int32_t aux = 0; aux < 24; ++aux)
        {
            Set<DM_SetAuxBusPrePickOffPointValueBehavior>(c.mAuxBusPrePickOffPoints[aux]);
            Set<DM_SetAuxBusIsMonitorNotFXValueBehavior>(c.mSnapshotDataTypeOptions[aux]);
        }
        for (int32_t pair = 0; pair < 12; ++pair)
        {
            // The first index chooses the setting and the second the pair: row 0 holds the link
            // switches, row 1 the pan-follow switches. The 12 pairs make up the 24 buses.
            Set<DM_SetAuxBusPairIsLinkedValueBehavior>(c.mAuxBusPairLinks[0][pair]);
            Set<DM_SetAuxBusPairPanFollowsMainPanValueBehavior>(c.mAuxBusPairLinks[1][pair]);
        }
        // Four pairs for the 8 matrices. The link switches of the matrices are in mAuxBusOptions,
        // not beside those of the auxes.
        for (int32_t pair = 0; pair < 4; ++pair)
            Set<DM_SetMatrixPairIsLinkedValueBehavior>(c.mAuxBusOptions[pair]);
        // The tests run as the stand-alone editor.
        EXPECT_TRUE(LS_Startel::IsStandAlone());
        Set<DM_SetFOHAEValueBehavior>(c.mFOHAEPresent);
        Set<DM_HWConfigurationSetValueBehavior>(c.mCurrentHWEnvironment);
        for (auto& modules : c.mStageUnits)
            Set<DM_SetStageModulesPresentValueBehavior>(modules);
        // A notifier hangs on the property that is watched and names the behaviour it is for. Here
        // the configuration is watched for the stage modules' behaviour, which itself sits on
        // mStageUnits above.
        Chain<
            DM_ValueChangedNotifier<CME_ConfigDescriptor, DM_SetStageModulesPresentValueBehavior>>(
            c.mConfiguration);

        // The snapshot page's list rows, the time-code spies, then the console's states.
        Chain<DM_SnapshotHaveChangedValueChangedBehavior_int32>(c.mSelectedMIDIRow);
        // The rows are bool properties and the selected row is an int32_t, hence the two classes
        // for one reaction.
        for (auto& row : c.mMIDIRowsSelected)
            Chain<DM_SnapshotHaveChangedValueChangedBehavior_bool>(row);
        Chain<DM_SnapshotHaveChangedValueChangedBehavior_int32>(c.mSelectedPlugInRow);
        for (auto& row : c.mPlugInRowsSelected)
            Chain<DM_SnapshotHaveChangedValueChangedBehavior_bool>(row);
        // The mode, the rate, the start time and the generate state have a set-value behaviour
        // from further up as well. The spies go to the chain, so neither entry displaces the
        // other.
        Chain<DM_MTCModeSpy>(c.mMTCMode);
        Chain<DM_MTCRateSpy>(c.mMTCFrameRate);
        Chain<DM_MTCGenerateStateSpy>(c.mMTCGenerateState);
        Chain<DM_MTCGenerateStartTimeSpy>(c.mMTCStartTime);
        Chain<DM_MTCChaseSpy>(c.mMTCSwitches[1]);
        // Counters 2 and 3 only; an addition to another counter's chain would be reported.
        Chain<DM_NumberStripsSelectedValueChange>(c.mConsoleCounters[2]);
        Chain<DM_NumberStripsSelectedValueChange>(c.mConsoleCounters[3]);
        // Shift, Control and Alt of the GUI and of the surface.
        for (int32_t key : {1, 2, 3, 4, 6, 7})
            Chain<DM_ModifierStateValueChange>(c.mStateSwitches[key]);
        Chain<DM_OutputsValueChangeBehavior>(c.mOutputAssignments);
        Chain<DM_TapTempoValueChangedBehavior>(c.mTapTempo);
        Chain<DM_TapTempoEnabledValueChangedBehavior>(c.mMiscSettings[0]);
        Chain<DM_CoreControlModeValueChangedBehavior>(c.mCoreControlMode);
        Chain<DM_SafeSwitchModeValueChange>(c.mInteractionValue);
        Chain<DM_CueOnMainsValueChangedBehavior>(c.mMonitorMoreSwitches[0]);
        // The output cards' settings raise the tick's flags.
        for (int32_t card = 0; card < 12; ++card)
        {
            Chain<DM_FlagSetter>(c.mStageCardSwitches[card]);
            Chain<DM_FlagSetter>(c.mStageAviomAutoLink[card]);
            // Four pairs for each of 12 cards lie in one flat array: card 2, pair 1 is entry 9,
            // and card 11, pair 3 is the last one covered, entry 47.
            for (int32_t pair = 0; pair < 4; ++pair)
                Chain<DM_FlagSetter>(c.mStageAviomLinkedPair[4 * card + pair]);
        }
        // This has to stay before the hardware entry for the same property a few lines down,
        // because the banking observer is expected first in that chain.
        Chain<DM_FOHUnitsLayoutChanged>(c.mFOHUnitsLayout);
        for (auto& cards : c.mStageCards)
            Chain<DM_HardwareValueChanged<SStageCards<PStageRackCards>>>(cards);
        // The stage modules now have both kinds of entry: the set-value behaviour from above and
        // this one in the chain, which is typed by the property's value.
        for (auto& modules : c.mStageUnits)
            Chain<DM_HardwareValueChanged<SStageModulesPresent>>(modules);
        Chain<DM_HardwareValueChanged<DM_FOHUnitsLayout>>(c.mFOHUnitsLayout);
        // Each stage input's settings, and the link settings of its pair and its card.
        for (int32_t input = 0; input < 96; ++input)
        {
            // The same class serves a single input, a pair and a card. The numbers fit together as
            // 96 inputs, 48 pairs and 12 cards, so a card stands for 8 inputs.
            Chain<DM_SetStageInputDataValueChange>(c.mPads[input]);
            Chain<DM_SetStageInputDataValueChange>(c.mPhantomPowers[input]);
        }
        for (auto& pairLink : c.mAESPairSRCDefeat)
            Chain<DM_SetStageInputDataValueChange>(pairLink);
        for (int32_t card = 0; card < 12; ++card)
        {
            Chain<DM_SetStageInputDataValueChange>(c.mADATSRCDefeat[card]);
            Chain<DM_SetStageInputDataValueChange>(c.mADATNotAESMode[card]);
        }
        Chain<DM_NumberActiveMicLineStripsValueChange>(c.mNumberChannels);
        // The set-value behaviour and the chain entry above are independent, so the order of these
        // two lines has no effect.
        Set<DM_SetNumberChannelsValueBehavior>(c.mNumberChannels);
        Chain<DM_EventsAreActiveValueChange>(c.mEventsActive);
        Chain<DM_SetQueueOverflowAlertBehavior>(c.mEventAlerts[0]);
        Chain<DM_InputStripLayoutChanged>(c.mInputStripLayout);
        Set<DM_FOHBankingInfoUpdateDelaySetBehavior>(c.mBankingWord);
        for (auto& supply : c.mFOHPSUStatus)
            Set<DM_FOHPSUStatusSetBehavior>(supply);
        Chain<DM_AddHistoryCommentValueChangedBehavior>(c.mDMMessenger);
        // This is the property to which the client in the DM_AutoTestProcess tests sends its
        // request archives.
        Chain<DM_RubyCommandValueChangedBehavior>(c.mDMMessenger2);
        // Triggers 1 to 3 each get a class of their own, and the third follows a few lines down.
        // Nothing is expected on trigger 0.
        Chain<DM_ResetMixcoreConsole>(c.mTriggers[1]);
        Chain<DM_ResetPaliskConsole>(c.mTriggers[2]);
        Chain<DM_ManualAssertRecipient>(c.mManualAssert);
        Chain<DM_GenericAlertHandler>(c.mGenericAlert);
        Chain<DM_AutoTestTraceRepeater>(c.mDMMessenger3);
        Chain<ResetQLnkTerminalConsoleChanged>(c.mTriggers[3]);
        Chain<TolvaLinkSystemNameChanged>(c.mLinkProgram.mSystemName);
        Chain<TolvaLinkIsEnabledChanged>(c.mLinkProgram.mIsEnabled);
        Chain<TolvaLinkTCPPortChanged>(c.mLinkProgram.mTCPPort);
        Chain<SupportModeChanged>(c.mSupportMode);
        // After the remembered hardware values: the stage racks' and the hub's cards, with their
        // notifiers; the hub's status and the hardware environment.
        using RackSelector =
            DM_ValueChangedNotifier<EStageIOCardLocation, DM_StageRackCardsValueChangedBehavior>;
        using HubSelector =
            DM_ValueChangedNotifier<EStageIOCardLocation, DM_Brel48CardsValueChangedBehavior>;
        // The second addition to these chains: the hardware value entry from the earlier loop
        // comes first. Moving this loop above that one would turn the expected order round.
        for (auto& cards : c.mStageCards)
            Chain<DM_StageRackCardsValueChangedBehavior>(cards);
        Chain<RackSelector>(c.mStageIOCardLocations[0]);
        Chain<RackSelector>(c.mStageIOCardLocations[1]);
        Chain<DM_Brel48CardsValueChangedBehavior>(c.mMixRackStageCards[0]);
        // Location 0 is watched for the rack and for the hub, in that order, so its chain gains
        // two notifiers. Location 1 gains only the one for the rack.
        Chain<HubSelector>(c.mStageIOCardLocations[0]);
        Chain<DM_ValueChangedNotifier<SBrel48SlotConnections, DM_Brel48CardsValueChangedBehavior>>(
            c.mBrel48SlotConnections);
        Chain<DM_Brel48StatusObserver>(c.mBrel48Status[0]);
        // The hardware environment has its set-value behaviour from the stage part above, and this
        // line adds the observer to its chain.
        Chain<DM_HWConfigurationValueChangedBehavior>(c.mCurrentHWEnvironment);
    }

    // Every property: the set-value behaviour the map gives (else the one it had), and the chain
    // it had followed by the map's additions in order.
    std::string Mismatches(const std::vector<DM_BehaviorList>& inBefore,
                           const std::vector<DM_BehaviorList>& inAfter) const
    {
        // An empty result means that everything matches. Otherwise there is one line for each
        // difference, with properties numbered from 1, so index 0 is reported as property 1.
        std::ostringstream out;
        for (uint32_t i = 0; i < inAfter.size(); ++i)
        {
            const DM_PropertyBase* property = DM_PropertyBase::GetPropertyList()[i];
            // Looked up with find, since the method is const and a property without an entry must
            // not gain one. Such a property is compared with an empty expectation, which means
            // unchanged by the installation.
            auto found = mExpected.find(property);
            const Kt_Installed none;
            const Kt_Installed& expected = found != mExpected.end() ? found->second : none;
            const std::type_info* setValue =
                expected.mSetValue ? expected.mSetValue : inBefore[i].mSetValueType;
            // The chain from before comes first, because what the console hung there when it was
            // built must survive at the front. With one earlier entry and two from the map, three
            // are expected.
            std::vector<const std::type_info*> chain = inBefore[i].mChain;
            chain.insert(chain.end(), expected.mChain.begin(), expected.mChain.end());
            if (inAfter[i].mSetValueType != setValue)
                out << "property " << i + 1 << ": set-value "
                    << (inAfter[i].mSetValueType ? inAfter[i].mSetValueType->name() : "none")
                    << ", expected " << (setValue ? setValue->name() : "none") << "\n";
            // The sizes are compared first, since std::equal with three iterators reads as many
            // entries from the second chain as the first one has. Only the lengths are printed:
            // "chain of 2, expected 2" means that a class or the order differs.
            if (inAfter[i].mChain.size() != chain.size() ||
                !std::equal(chain.begin(), chain.end(), inAfter[i].mChain.begin(),
                            [](auto* inA, auto* inB) { return *inA == *inB; }))
                out << "property " << i + 1 << ": chain of " << inAfter[i].mChain.size()
                    << ", expected " << chain.size() << "\n";
        }
        return out.str();
    }

    // The keys are addresses of properties inside the console, so the entries mean nothing once
    // that console is gone. The map must be cleared before it is filled for another one.
    std::map<const DM_PropertyBase*, Kt_Installed> mExpected;
};

// Runs the whole comparison once for each configuration, on a fresh console each time, because an
// installation on top of an earlier one would find the first one's behaviours already in the
// chains.
TEST_F(DM_BehaviourInstallerTest, EveryPropertyHoldsWhatTheMapOfSideEffectsGives)
{
    // The aux sends of the configuration's buses: 8, then 24 with the variable groups.
    for (const auto& [channels, busMode] : {std::pair{48, 0}, std::pair{64, 2}})
    {
        // The configuration must be set before the installation, because the number of strips and
        // sends that are covered comes from it.
        Configure(
            [&](CME_ConfigDescriptor& outConfiguration)
            {
                outConfiguration.mNumChannels = channels;
                outConfiguration.mBusConfigMode = busMode;
            });
        // Taken just before the installation, so that behaviours hung while building or
        // configuring the console are not counted as the installer's.
        const std::vector<DM_BehaviorList> before = ListAll();
        DM_InstallBehaviours(mConsole);
        mExpected.clear();
        // Checks that the configuration took effect. The map reads the same count, so a wrong one
        // could otherwise shrink the expectation without a mismatch.
        EXPECT_EQ(mConsole->GetMaxNumberStrips(eStripType_Input_MicLine), channels);
        ExpectTheMap();
        // Comparing the text with an empty one makes a failure print all differences at once.
        EXPECT_EQ(Mismatches(before, ListAll()), "") << channels << " channels";

        // A new console for the next configuration, as a new start would build.
        resetTraceHandleStrategy();
        // The console was constructed inside the shared block, so it is ended by an explicit
        // destructor call and not by delete. The block goes only after that, and the last pass
        // also leaves a new console behind for TearDown.
        mConsole->~DM_ServerConsole();
        mBlock.Delete();
        mConsole = DM_ServerConsole::CreateInBlock(mBlock);
        ASSERT_NE(mConsole, nullptr);
    }
}

// Compares pointers to show which properties share an object, then destroys the console and uses
// one of those objects again. A final installation replaces the shared set while its old objects
// are still allocated.
TEST_F(DM_BehaviourInstallerTest, SharedRefusalsAreOneObjectEachThatOutlivesTheConsole)
{
    DM_InstallBehaviours(mConsole);
    DM_InputStrip& channel = mConsole->mStrips.mMicLineStrips[0];
    DM_InputStrip& fxReturn = mConsole->mStrips.mFXReturnStrips[7];
    auto* readOnlyBool = channel.mEQBands[1].mIsBell.GetSetValueBehavior();
    ASSERT_NE(readOnlyBool, nullptr);
    // One read-only object serves different settings on different strip kinds: here the bell of a
    // channel and the band switch of an FX return.
    EXPECT_EQ(fxReturn.mEQBands[2].mIsIn.GetSetValueBehavior(), readOnlyBool);
    EXPECT_EQ(fxReturn.mEQBands[4].mQ.GetSetValueBehavior(),
              channel.mEQBands[7].mQ.GetSetValueBehavior());
    // The preview guard is likewise one object, found on a channel's direct input, on the last
    // card switch and on the last of the 48 channels.
    auto* guard = channel.mInputDirect.GetSetValueBehavior();
    EXPECT_EQ(mConsole->mADATNotAESMode[11].GetSetValueBehavior(), guard);
    EXPECT_EQ(mConsole->mStrips.mMicLineStrips[47].mDynamicsPreEQ.GetSetValueBehavior(), guard);
    // Insert delays share one object within a kind of master, but auxes and groups have different
    // ones, as the next check shows.
    EXPECT_EQ(mConsole->mStrips.mAuxStrips[0].mInsertDelay.GetSetValueBehavior(),
              mConsole->mStrips.mAuxStrips[7].mInsertDelay.GetSetValueBehavior());
    EXPECT_NE(mConsole->mStrips.mAuxStrips[0].mInsertDelay.GetSetValueBehavior(),
              mConsole->mStrips.mGroupStrips[0].mInsertDelay.GetSetValueBehavior());

    // The console goes; the shared objects stay and still work (the sanitizer sees any use of a
    // freed one), and the next installation frees them once.
    resetTraceHandleStrategy();
    mConsole->~DM_ServerConsole();
    mBlock.Delete();
    mConsole = nullptr;
    // A property outside the console gives the surviving object something to refuse once the
    // console's own properties are gone. It starts as false and true is requested, so a refusal
    // that still wrote the value would show.
    DM_Property<bool> elsewhere;
    const bool requested = true;
    EXPECT_FALSE(readOnlyBool->SetRequestedValue(&elsewhere, &requested));
    EXPECT_FALSE(elsewhere.GetValue());
    // A second installation needs a console to work on, and TearDown needs one to take down.
    mConsole = DM_ServerConsole::CreateInBlock(mBlock);
    ASSERT_NE(mConsole, nullptr);
    DM_InstallBehaviours(mConsole);
}

// Tries the installed guards through real requests, where the map test compares types only:
// read-only bands on channels and FX returns, then the preview guard with the mode on and off.
TEST_F(DM_BehaviourInstallerTest, RequestsMeetTheirGuardsOnEveryStripTheyCover)
{
    DM_InstallBehaviours(mConsole);
    for (int32_t i = 0; i < 48; ++i)
    {
        DM_MicLineInputStrip& channel = mConsole->mStrips.mMicLineStrips[i];
        // The opposite of the current value is requested, so each request is a real change and its
        // result comes from the guard. Band 5 must refuse on each channel and band 0 must accept.
        EXPECT_FALSE(
            channel.mEQBands[5].mIsBell.RequestSetValue(!channel.mEQBands[5].mIsBell.GetValue()))
            << i;
        EXPECT_TRUE(
            channel.mEQBands[0].mIsBell.RequestSetValue(!channel.mEQBands[0].mIsBell.GetValue()))
            << i;
    }
    DM_FXReturnInputStrip& fxReturn = mConsole->mStrips.mFXReturnStrips[3];
    const int32_t gain = fxReturn.mEQBands[1].mGain.GetValue();
    // The result and the value are both checked, since a request could report a refusal and still
    // have changed the gain.
    EXPECT_FALSE(fxReturn.mEQBands[1].mGain.RequestSetValue(gain + 10));
    EXPECT_EQ(fxReturn.mEQBands[1].mGain.GetValue(), gain);

    // The preview mode is set on the property class and not on one console, so it has to be
    // switched off again before the test ends or it would reach the tests that follow.
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, true);
    EXPECT_FALSE(mConsole->mStrips.mMicLineStrips[0].mInputDirect.RequestSetValue(true));
    EXPECT_FALSE(mConsole->mAESPairSRCDefeat[0].RequestSetValue(true));
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, true);
    // The same request that was refused in preview now succeeds, so the refusal came from the mode
    // and not from the value.
    EXPECT_TRUE(mConsole->mAESPairSRCDefeat[0].RequestSetValue(true));
}

// First installs on a null console, which must report the missing gConsole and return, then on the
// real one, which must write its line in the run log exactly once.
TEST_F(DM_BehaviourInstallerTest, WithoutAConsoleNothingIsInstalledAndTheRunLogSaysWhatIsMissing)
{
    DM_InstallBehaviours(nullptr);
    EXPECT_THAT(TakeReports(), HasSubstr("gConsole"));
    // The map gives this property a command handler, so finding none shows that the call with null
    // did not fall back to the existing console.
    EXPECT_EQ(mConsole->mCommanders[0].GetSetValueBehavior(), nullptr);

    // Set after the call with null, so only what the second installation logs is looked at.
    const KtLog::Mark mark;
    DM_InstallBehaviours(mConsole);
    const std::string log = mark.Since();
    EXPECT_THAT(log, HasSubstr("Behaviours installed."));
    // The first and the last occurrence are the same, so the line appears once. The check before
    // it rules out that both searches found nothing, which would also compare equal.
    EXPECT_EQ(log.find("Behaviours installed."), log.rfind("Behaviours installed."));
}
} // namespace
