/*
 * Applies system settings whose change has consequences elsewhere in the console: the sources sent
 * to the masters, the talkback and oscillator section's view, mute groups, the core control mode
 * and the hardware environment. The behaviours either clear a conflicting setting before storing
 * the new value, or store first and then raise an alert or an event. The hardware change is the
 * longest path: it may write to the registry and restart the software instead of storing anything,
 * and otherwise runs commands around the change.
 */
#include "Mixcore/Behaviours/DM_SystemSettingBehaviours.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Shared/LS_Startel.h"

namespace
{
constexpr int32_t kOscillatorView = 1;
constexpr int32_t k2TrackView = 2;
// This 7 and that of kRotariesCoreMode belong to different enumerations and are unrelated.
constexpr auto kRouteToSelectedMode = static_cast<ESelectButtonMode>(7);
constexpr auto kNoSelectButtonMode = static_cast<ESelectButtonMode>(0);
constexpr auto kRotariesCoreMode = static_cast<ECoreControlMode>(7);
constexpr uint32_t kGPINamesChanged = 8;

// True picks the oscillators' switch, false the 2-track's; passing the negated flag therefore
// gives the rival source.
DM_Property<bool>& MastersSource(DM_ServerConsole& inConsole, bool inOscillator)
{
    return DM_TalkbackOscSwitch(inConsole, inOscillator ? eDM_TalkbackOscSwitch_OscillatorsToMasters
                                                        : eDM_TalkbackOscSwitch_2TrackToMasters);
}

void RequestCommand(DM_ServerConsole& inConsole, const DM_Command& inCommand)
{
    inConsole.mCommanders[0].RequestSetValue(inCommand);
}
} // namespace

template <bool tOscillator>
bool DM_SetMastersSourceValueBehavior<tOscillator>::SetRequestedValue(DM_Property<bool>* inProperty,
                                                                      const bool* inValue)
{
    DM_Property<bool>& other = MastersSource(mConsole, !tOscillator);
    // The rival is released before this one is stored, so the two are not on together even
    // briefly. That request carries false and so releases nothing in turn. Switching off leaves
    // the rival alone, so both may be off.
    if (*inValue && other.GetValue())
        other.RequestSetValue(false);
    return inProperty->SetValue(*inValue);
}

// The member is defined in this source file, so both values of the flag are instantiated here for
// other files to link against.
template class DM_SetMastersSourceValueBehavior<true>;
template class DM_SetMastersSourceValueBehavior<false>;

bool DM_SetTBOscSectionViewValueBehavior::SetRequestedValue(DM_Property<int32_t>* inProperty,
                                                            const int32_t* inValue)
{
    // Worked out before SetValue, which would overwrite the old view it compares with.
    const bool leftRouting = *inValue != inProperty->GetValue() &&
                             mConsole.mSelectButtonMode.GetValue() == kRouteToSelectedMode;
    // The mode is dropped under the old view and requested again under the new one, so it is
    // entered afresh rather than carried across.
    if (leftRouting)
        mConsole.mSelectButtonMode.RequestSetValue(kNoSelectButtonMode);
    const bool stored = inProperty->SetValue(*inValue);
    // Opening a source's view takes that same source off the masters, even if the view was already
    // showing. Other views touch neither switch.
    if (*inValue == kOscillatorView)
        MastersSource(mConsole, true).RequestSetValue(false);
    else if (*inValue == k2TrackView)
        MastersSource(mConsole, false).RequestSetValue(false);
    if (leftRouting)
        mConsole.mSelectButtonMode.RequestSetValue(kRouteToSelectedMode);
    return stored;
}

bool DM_SetGPINameBehavior::SetRequestedValue(DM_Property<DM_Name<8>>* inProperty,
                                              const DM_Name<8>* inValue)
{
    // The event is sent only after the name is stored, and not at all when SetValue returns false.
    if (!inProperty->SetValue(*inValue))
        return false;
    mConsole.EventsChanged(kGPINamesChanged);
    return true;
}

bool DM_SetMuteGroupLockoutEnabledBehavior::SetRequestedValue(DM_Property<bool>* inProperty,
                                                              const bool* inValue)
{
    if (!inProperty->SetValue(*inValue))
        return false;
    DM_MuteGroupsDisabledAlert(mConsole).RequestSetValue(*inValue ? eAlertControl_MinimizeUnlessOpen
                                                                  : eAlertControl_Close);
    return true;
}

bool DM_SetMuteGroupStateBehavior::SetRequestedValue(
    DM_Property<Cmn_SimpleBitMask<8, unsigned char>>* inProperty,
    const Cmn_SimpleBitMask<8, unsigned char>* inValue)
{
    if (!inProperty->SetValue(*inValue))
        return false;
    // The lockout does not refuse the new mask here; it is stored all the same, and the alert is
    // brought up again.
    if (DM_MuteGroupsDisabled(mConsole).GetValue())
        DM_MuteGroupsDisabledAlert(mConsole).RequestSetValue(eAlertControl_MinimizeUnlessOpen);
    return true;
}

bool DM_CoreControlModeSetValueBehavior::SetRequestedValue(
    DM_Property<ECoreControlMode>* inProperty, const ECoreControlMode* inValue)
{
    // Variable groups give way to this mode, and are switched off before it is stored. Without a
    // variable-group configuration, or with the groups already off, nothing is requested.
    if (*inValue == kRotariesCoreMode && mConsole.mConfiguration.GetValue().IsVarGroups() &&
        mConsole.mVariableGroupsEnabled.GetValue())
        mConsole.mVariableGroupsEnabled.RequestSetValue(false);
    return inProperty->SetValue(*inValue);
}

// Returns true once a restart has been asked for, in which case the caller must not go on with the
// change.
bool DM_HWConfigurationSetValueBehavior::RestartsIntoBestConfig(
    const CME_HWEnvironment& inEnvironment) const
{
    const CME_ConfigDescriptor current = mConsole.mConfiguration.GetValue();
    CME_ConfigDescriptor bestConfig = current;
    if (!bestConfig.MakeBestConfig(inEnvironment))
        Cmn_Assert::FailedVerify("bestConfig.MakeBestConfig(inNewValue)", __FILE__, __LINE__);
    // Written before the comparison, so the environment is kept in the registry whether or not a
    // restart follows; the configuration is written only when it differs.
    inEnvironment.WriteToRegistry();
    if (bestConfig == current)
        return false;
    bestConfig.WriteToRegistry();
    LS_Startel::SoftwareRestart();
    return true;
}

bool DM_HWConfigurationSetValueBehavior::SetRequestedValue(
    DM_Property<CME_HWEnvironment>* inProperty, const CME_HWEnvironment* inValue)
{
    if (!LS_Startel::IsStandAlone())
        return Cmn_Assert::FailedVerify("LS_Startel::IsStandAlone()", __FILE__, __LINE__);
    // A copy, because the rack and card checks further down still need the old values after the
    // property has changed.
    const CME_HWEnvironment previous = inProperty->GetValue();
    const bool rackChanged = inValue->mMainRackType != previous.mMainRackType;
    if (rackChanged)
    {
        const char* name = CME_HWEnvironment::GetMainRackTypeName(inValue->mMainRackType);
        Cmn_Trace("Switching rack type to %s.\n", name);
        // Recorded ahead of the possible restart, which would otherwise leave the switch out of
        // the history.
        mConsole.AddHistoryComment(Cmn_String("switching rack type to ") + name, 0, true);
    }
    // On a restart the property keeps its old value; the new environment is then only in the
    // registry.
    if (RestartsIntoBestConfig(*inValue))
        return false;
    RequestCommand(mConsole, DM_Command{15, 0, {0, 0, 0}});
    // Taken before ApplyHWEnvironment, so that the clean-up below gets the configuration that was
    // in force until now.
    const CME_ConfigDescriptor previousConfiguration = mConsole.mConfiguration.GetValue();
    const bool stored = inProperty->SetValue(*inValue);
    mConsole.ApplyHWEnvironment(*inValue);
    if (stored)
        mConsole.ClearDependenceOnUnavailableStrips(previousConfiguration);
    // The follow-up command is for a changed rack only, and is left out while a load is running.
    if (mConsole.mCurrentLoadOperation == eLoadOperation_NotLoading && rackChanged)
    {
        // Combines the old environment with the configuration as it stands after the change: the
        // command's middle argument is 1 only if the card was present before and is enabled now.
        const bool secondCard =
            previous.mJessek2Present && mConsole.mConfiguration.GetValue().mEnableOrvend2;
        RequestCommand(mConsole, DM_Command{1, 10, {0, secondCard ? 1 : 0, 0}});
    }
    return stored;
}
