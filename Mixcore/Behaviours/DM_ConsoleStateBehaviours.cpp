/*
 * Reacts to changes of console-wide state by passing them on: to the GUI as text, to the plug-in
 * rack as a tempo, to the console as requests for a new surface mapping, or to other properties.
 * The handlers run after the new value is in place, and several ignore their arguments and read
 * the console instead, so they can also be run again without a change. The output assignments
 * merely set a flag here, and the links themselves are worked out elsewhere.
 */
#include "Mixcore/Behaviours/DM_ConsoleStateBehaviours.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Engine/FX_Interface.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Mixcore/ServerConsole/DM_TickFlags.h"

#include <iterator>

namespace
{
// The core control modes that concern the surface's plug-in sections: every section, the EQ, the
// compressor/limiter and the expander/gate.
constexpr int32_t kCoreModeAllSections = 0;
constexpr int32_t kCoreModeEQ = 3;
constexpr int32_t kCoreModeCompLim = 4;
constexpr int32_t kCoreModeExpGate = 5;
// Indexed by the mode's value, so the order matters; the trailing space joins the name to the text
// that follows. Mode 1 gives "Solo Safe selected."
constexpr const char* kSafeModeNames[] = {"Automation ", "Solo ", "Bank "};
} // namespace

void DM_SafeSwitchModeValueChange::OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue)
{
    if (DM_BulkChange(mConsole).GetValue())
        return;
    Cmn_String text;
    // A mode outside the table adds no name, and the message is then just "Safe selected."
    if (*inValue >= 0 && *inValue < static_cast<int32_t>(std::size(kSafeModeNames)))
        text = kSafeModeNames[*inValue];
    text += "Safe selected.";
    mConsole.SendTextToGUI(text);
}

DM_CoreControlModeValueChangedBehavior::DM_CoreControlModeValueChangedBehavior(
    DM_ServerConsole& inConsole)
    : DM_CachedValueChangedBehavior<ECoreControlMode>(inConsole.mCoreControlMode),
      mConsole(inConsole)
{
}

void DM_CoreControlModeValueChangedBehavior::Changed(DM_Property<ECoreControlMode>*,
                                                     const ECoreControlMode& inNew,
                                                     const ECoreControlMode& inPrevious)
{
    const auto newMode = static_cast<int32_t>(inNew);
    const auto oldMode = static_cast<int32_t>(inPrevious);
    const auto isDynamics = [](int32_t inMode)
    {
        return inMode == kCoreModeCompLim || inMode == kCoreModeExpGate;
    };
    // Both the mode left and the mode entered count. From 4 to 5 only part 3 is requested, from 3
    // to 4 both parts are, from 0 to any other mode both are, and from 1 to 2 neither is.
    bool dynamics = isDynamics(oldMode) || isDynamics(newMode);
    if (oldMode == kCoreModeAllSections || newMode == kCoreModeAllSections)
    {
        mConsole.RequestAvailabilityUpdatePart2(0);
        dynamics = true;
    }
    else if (oldMode == kCoreModeEQ || newMode == kCoreModeEQ)
        mConsole.RequestAvailabilityUpdatePart2(0);
    if (dynamics)
        mConsole.RequestAvailabilityUpdatePart3(0);
}

void DM_TapTempoValueChangedBehavior::OnValueChanged(DM_Property<int32_t>*, const int32_t*)
{
    if (!Cmn_VERIFY(gFXRack))
        return;
    // Read from the console and not from the argument, since this also runs when the enabled
    // switch changes and the tempo itself has not.
    const float tempo =
        DM_TapTempoEnabled(mConsole).GetValue() ? mConsole.mTapTempo.GetThousandthsAsFloat() : 0.0f;
    gFXRack->SetTempo(tempo);
}

void DM_TapTempoEnabledValueChangedBehavior::OnValueChanged(DM_Property<bool>*, const bool*)
{
    // Runs the tempo's own chain with its value unchanged, so the decision between the tempo and 0
    // is made in one place.
    mConsole.mTapTempo.NotifyBehaviors();
}

void DM_ModifierStateValueChange::OnValueChanged(DM_Property<bool>*, const bool*)
{
    // The new state is not looked at: pressing and releasing a key both request true.
    DM_ModifierChange(mConsole).RequestSetValue(true);
}

void DM_NumberStripsSelectedValueChange::OnValueChanged(DM_Property<int32_t>*, const int32_t*)
{
    mConsole.UpdateMultiSelectionAlert(mInputs);
}

void DM_OutputsValueChangeBehavior::OnValueChanged(DM_Property<DM_OutputAssignments>*,
                                                   const DM_OutputAssignments*)
{
    // Several changes before the next refresh cost a single one, because they all set the same
    // flag; RefreshOutputPairLinks clears it.
    gPairLinksDirty = true;
}

void DM_CueOnMainsValueChangedBehavior::OnValueChanged(DM_Property<bool>*, const bool* inValue)
{
    DM_CueOnMainsAlert(mConsole).RequestSetValue(*inValue ? eAlertControl_MinimizeUnlessOpen
                                                          : eAlertControl_Close);
}

template <class T>
void DM_SnapshotHaveChangedValueChangedBehavior<T>::OnValueChanged(DM_Property<T>*, const T*)
{
    // No value is set: the notification alone makes the clients read again.
    mConsole.mSnapshotListTrigger.NotifyClients();
}
template class DM_SnapshotHaveChangedValueChangedBehavior<int32_t>;
template class DM_SnapshotHaveChangedValueChangedBehavior<bool>;

void DM_StripEQShowPlugInValueChangedBehavior::OnValueChanged(DM_Property<bool>*, const bool*)
{
    // The test is on the targeted strip, not on the strip whose switch changed, which this
    // behaviour does not know. A change on another strip can therefore request the mapping too.
    if (DM_GetStripBoolControl(mConsole.mStrips, mConsole.GetTargetedStrip(),
                               eBoolControlType_MapEQPlugIn))
        mConsole.RequestAvailabilityUpdatePart2(0);
}

void DM_StripMapCompOverGatePlugInValueChangedBehavior::OnValueChanged(DM_Property<bool>*,
                                                                       const bool*)
{
    const DM_StripType target = mConsole.GetTargetedStrip();
    if (!target.IsAnAudio())
        return;
    DM_StripType partner;
    bool isFirstSide = true;
    const bool linked = mConsole.GetLinkedPartnerStrip(target, partner, isFirstSide);
    // A change on the targeted strip always counts. One on its linked partner counts only when the
    // lookup clears isFirstSide, so the partner's switch is ignored while the flag stays true.
    // Without a link, partner is not looked at.
    if (mStrip == target || (linked && !isFirstSide && mStrip == partner))
        mConsole.RequestAvailabilityUpdatePart3(0);
}
