// The select-button modes: while one is in force the selection shows the members of the mode's
// target and selecting edits them; leaving the mode applies or cancels that membership, and the
// selection of before the mode comes back. And the operations that end the console's modal
// states together: the cancel command, config mode and the propagate mode's scope selection.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <algorithm>
#include <iterator>

namespace
{
// The group-routing indicators while the VCA and the mute-group modes are in force.
constexpr int32_t kIndicatorsOff = 0;
// SetSelectButtonMode switches off only this value and kIndicatorsVCA when another mode begins or
// the mode ends, so indicators set to some other value survive a mode change.
constexpr int32_t kIndicatorsMuteGroup = 1;
constexpr int32_t kIndicatorsVCA = 2;
// With variable groups, group g is fed by aux send 16 + g.
constexpr int32_t kModesFirstVarGroupSend = 16;
// The GUI closes its filing panel on this command.
constexpr int32_t kCloseFilingPanelDomain = 6;

// Raised by SetSelectButtonMode for its run, nested calls included: only the outermost call
// raises the mode's alert.
int32_t sSelectButtonModeDepth = 0;

// Raises the depth for as long as the object lives, so every early return of SetSelectButtonMode
// lowers it again. Copying is deleted because a copy would lower the depth without having raised
// it.
class SelectModeDepth
{
public:
    SelectModeDepth() { ++sSelectButtonModeDepth; }
    ~SelectModeDepth() { --sSelectButtonModeDepth; }
    SelectModeDepth(const SelectModeDepth&) = delete;
    SelectModeDepth& operator=(const SelectModeDepth&) = delete;
    // Going straight from one mode to another runs an inner call at depth 2, where this is false;
    // back in the outer call the depth is 1 again.
    bool IsOutermost() const { return sSelectButtonModeDepth == 1; }
};

// Every input strip in use (channels, then FX returns), every output master strip (mains,
// groups, auxes, matrices, ZK mixes), every audio strip (both), every strip (also the VCAs).
template <class F> void ForEachModeInputStrip(DM_ServerConsole& inConsole, F&& inVisit)
{
    // The strips are numbered from 1, and a null strip ends the walk. The output and the all-strip
    // walks below follow the same pattern.
    for (int32_t nth = 1; DM_InputStrip* strip = inConsole.mStrips.GetNthInputStrip(nth); ++nth)
        inVisit(*strip);
}
template <class F> void ForEachModeOutputStrip(DM_ServerConsole& inConsole, F&& inVisit)
{
    for (int32_t nth = 1;
         DM_AudioMasterStrip* strip = inConsole.mStrips.GetNthAudioMasterStrip(nth); ++nth)
        inVisit(*strip);
}
template <class F> void ForEachModeAudioStrip(DM_ServerConsole& inConsole, F&& inVisit)
{
    // inVisit is handed on as an lvalue both times, not forwarded, because the same callable still
    // has to serve the output strips.
    ForEachModeInputStrip(inConsole, inVisit);
    ForEachModeOutputStrip(inConsole, inVisit);
}
template <class F> void ForEachModeStrip(DM_ServerConsole& inConsole, F&& inVisit)
{
    for (int32_t nth = 1; DM_Strip* strip = inConsole.GetNthStrip(nth); ++nth)
        inVisit(*strip);
}

// Goes through the strip's selection request instead of writing mIsSelected, so the selection is
// changed by whatever handles such requests.
void ShowAsMember(DM_Strip& inStrip)
{
    inStrip.mSelectionRequest.RequestSetValue(DM_MakeSelectionRequest(true, true));
}

DM_Property<bool>& AuxSendOn(DM_InputStrip& inStrip, int32_t inSend)
{
    // Sends are stored in pairs: send 19 is side 1 of mAuxSends[9].
    return inStrip.mAuxSends[inSend / 2].mSends[inSend % 2].mIsOn;
}

// The index by which a bus is edited: its own, or its partner's when it is the second side of a
// linked pair.
int32_t PairOwnerIndex(const DM_ServerConsole& inConsole, DM_StripType inBus)
{
    DM_StripType partner;
    bool isFirstSide = true;
    // With buses 4 and 5 linked, either one gives 4; unlinked, bus 5 gives 5.
    if (inConsole.GetLinkedPartnerStrip(inBus, partner, isFirstSide) && !isFirstSide)
        return partner.GetIndex();
    return inBus.GetIndex();
}

// The target kind that modes 2 to 4 need, with the check reported when the target is another.
bool OutputTargetFits(DM_StripType inTarget, ESelectButtonMode inMode)
{
    // Asked on entering and again on applying, since each of the two reads the output target
    // afresh.
    switch (inMode)
    {
    case eSelectButtonMode_MultiAssignToGroup:
        return inTarget.GetType() == eStripType_Output_Group ||
               Cmn_Assert::FailedVerify("outputTarget.GetType() == eStripType_Output_Group",
                                        __FILE__, __LINE__);
    case eSelectButtonMode_MultiAssignToAux:
        return inTarget.GetType() == eStripType_Output_Aux ||
               Cmn_Assert::FailedVerify("outputTarget.GetType() == eStripType_Output_Aux", __FILE__,
                                        __LINE__);
    case eSelectButtonMode_MultiAssignToVCA:
        return inTarget.GetType() == eStripType_VCA ||
               Cmn_Assert::FailedVerify("outputTarget.GetType() == eStripType_VCA", __FILE__,
                                        __LINE__);
    // The other modes do not depend on the kind of the output target, so any target passes.
    default:
        return true;
    }
}

void RequestMaskBit(DM_Property<Cmn_SimpleBitMask<8, unsigned char>>& ioMask, int32_t inBit,
                    bool inOn)
{
    // The bit is changed in a copy and the whole mask is requested only when it differs, so strips
    // whose membership stays the same cause no request.
    auto mask = ioMask.GetValue();
    mask.Set(inBit, inOn);
    if (!(mask == ioMask.GetValue()))
        ioMask.RequestSetValue(mask);
}
} // namespace

// Returns the mode in force afterwards, so a refused request returns the old one. inApply concerns
// the mode being left, inAlert the one being entered. The order matters: the old mode is wound up
// first, then the indicators are set, then the new mode is entered.
ESelectButtonMode DM_ServerConsole::SetSelectButtonMode(ESelectButtonMode inMode, bool inApply,
                                                        bool inAlert)
{
    // Stands before the first check so that the depth covers the whole run and each way out.
    const SelectModeDepth depth;
    const ESelectButtonMode old = mSelectButtonMode.GetValue();
    if (!Cmn_VERIFY(inMode >= eSelectButtonMode_None && inMode <= eSelectButtonMode_SnapshotScope))
        return old;
    // Making strips stereo belongs to config mode; CancelEditModes ends this mode again when
    // config mode is left.
    if (inMode == eSelectButtonMode_MakeStereo && !DM_ConfigModeSwitch(*this).GetValue())
        return old;
    // PrepareBusMultiAssign takes its starting format from the input target, so the mode needs an
    // input there, and the surface has to be targeting it.
    if (inMode == eSelectButtonMode_BusMultiAssign &&
        (!DM_CSTargetIsInput(*this).GetValue() || !mLastInputTarget.GetValue().IsAnInput()))
        return old;
    // Asking again for the mode in force changes nothing: the membership is neither applied nor
    // cancelled.
    if (inMode == old)
        return old;

    DM_GroupBusModifier(*this).RequestSetValue(false);
    // Modes do not follow each other directly. The inner call applies or cancels the old mode and
    // brings the earlier selection back; without it the new mode would save the old mode's member
    // display as the selection to restore.
    if (old != eSelectButtonMode_None && inMode != eSelectButtonMode_None)
        SetSelectButtonMode(eSelectButtonMode_None, inApply, true);
    const int32_t indicators = static_cast<int32_t>(mGroupRoutingIndicatorsMode.GetValue());
    if (inMode == eSelectButtonMode_MultiAssignToVCA)
        mGroupRoutingIndicatorsMode.RequestSetValue(EGroupRoutingIndicatorsMode(kIndicatorsVCA));
    else if (inMode == eSelectButtonMode_MultiAssignToMuteGroup)
        mGroupRoutingIndicatorsMode.RequestSetValue(
            EGroupRoutingIndicatorsMode(kIndicatorsMuteGroup));
    else if (indicators == kIndicatorsMuteGroup || indicators == kIndicatorsVCA)
        mGroupRoutingIndicatorsMode.RequestSetValue(EGroupRoutingIndicatorsMode(kIndicatorsOff));

    // The property still holds the old mode at this point; LeaveSelectButtonMode stores None
    // itself once the membership has been dealt with.
    if (inMode == eSelectButtonMode_None)
        return LeaveSelectButtonMode(mSelectButtonMode.GetValue(), inApply);
    return EnterSelectButtonMode(inMode, inAlert && depth.IsOutermost());
}

// The steps depend on their order: the membership is read from the selection before the selection
// is cleared, the mode ends before the earlier selection returns, and a rebuild for mono/stereo
// waits until all of that is done.
ESelectButtonMode DM_ServerConsole::LeaveSelectButtonMode(ESelectButtonMode inOld, bool inApply)
{
    // Filled only by the make-stereo mode when it is applied; null means that no rebuild follows.
    std::unique_ptr<DM_MicLineConvertor> convertor;
    if (inApply)
        convertor = ApplySelectButtonMode(inOld);
    else if (inOld == eSelectButtonMode_RouteToSelected)
    {
        // This mode injects while it is in force, so cancelling has something to undo: each output
        // strip gets back the injection that ShowSelectButtonModeMembers noted on entry.
        const int32_t source = DM_RouteToSelectedSource(*this).GetValue();
        ForEachModeOutputStrip(*this,
                               [source](DM_AudioMasterStrip& ioStrip)
                               {
                                   DM_RouteToSelectedInjection(ioStrip, source)
                                       .RequestSetValue(ioStrip.mSelectModeInject.GetValue());
                               });
    }

    DM_SelectButtonModeAlert(*this).RequestSetValue(eAlertControl_Close);
    // Ended before the selection is touched. While a mode is in force selecting edits its members,
    // so restoring the old selection any earlier could change the membership just applied.
    mSelectButtonMode.SetValue(eSelectButtonMode_None);
    DeselectStrips(false, false, false);
    // mSavedSelection was filled by EnterSelectButtonMode for the same set of strips, VCAs
    // included.
    ForEachModeStrip(*this,
                     [](DM_Strip& ioStrip)
                     {
                         if (ioStrip.mSavedSelection != 0)
                             ShowAsMember(ioStrip);
                     });
    // Lifted only after the old selection has been requested back, so the whole exchange of
    // selections runs with targeting suspended.
    mTargetingSuspended = 0;
    // Left until last because the rebuild writes the console to a document and loads it back; by
    // now the mode is over and the restored selection has been requested.
    if (convertor)
        RebuildWithStripConvertor(eLoadOperation_MonoStereo, "making strips mono/stereo",
                                  *convertor);
    return eSelectButtonMode_None;
}

// Takes the selection as the final membership and writes it to the mode's target. Only the
// make-stereo mode returns a convertor, which the caller must run; the other modes finish their
// work here and return null.
std::unique_ptr<DM_MicLineConvertor>
DM_ServerConsole::ApplySelectButtonMode(ESelectButtonMode inOld)
{
    const DM_StripType outputTarget = mLastOutputTarget.GetValue();
    switch (inOld)
    {
    case eSelectButtonMode_BusMultiAssign:
        ApplyBusMultiAssign();
        break;
    case eSelectButtonMode_MultiAssignToGroup:
    case eSelectButtonMode_MultiAssignToAux:
        // With a target of the wrong kind nothing is applied, but the caller still leaves the mode
        // and restores the selection.
        if (!OutputTargetFits(outputTarget, inOld))
            break;
        // Strips that are not selected get a request too, with false; that is how deselecting a
        // strip during the mode takes it off the bus.
        ForEachModeInputStrip(
            *this,
            [this, inOld, outputTarget](DM_InputStrip& ioStrip)
            {
                const bool selected = ioStrip.mIsSelected.GetValue();
                BusMembership(ioStrip, inOld, outputTarget).RequestSetValue(selected);
            });
        break;
    case eSelectButtonMode_MultiAssignToVCA:
        if (!OutputTargetFits(outputTarget, inOld))
            break;
        // Covers inputs and output masters but not the VCAs, and touches only the target's bit, so
        // memberships in other VCAs stay as they are.
        ForEachModeAudioStrip(*this,
                              [&outputTarget](DM_AudioStrip& ioStrip)
                              {
                                  RequestMaskBit(ioStrip.mVCAMembership, outputTarget.GetIndex(),
                                                 ioStrip.mIsSelected.GetValue());
                              });
        break;
    case eSelectButtonMode_MultiAssignToMuteGroup:
        AssignSelectedStripsToMuteGroup(mMuteGroupIndexToAssignTo.GetValue());
        break;
    case eSelectButtonMode_MakeStereo:
    {
        Cmn_String channels;
        // Collects channel numbers counted from 1 with their present state for the trace: mono
        // channel 1 and stereo channel 3 give " 1m 3s".
        for (int32_t nth = 1; DM_InputStrip* strip = mStrips.GetNthInputStrip(nth); ++nth)
            if (strip->GetStripType().GetType() == eStripType_Input_MicLine &&
                strip->mIsSelected.GetValue())
                channels.AppendPrintf(" %d%s", strip->GetStripType().GetIndex() + 1,
                                      strip->mIsStereo.GetValue() ? "s" : "m");
        Cmn_Trace("Make stereo:%s.\n", channels.c_str());
        // The convertor is only built here. LeaveSelectButtonMode runs it after the mode has
        // ended.
        return MakeStereoSplitJoinConvertor();
    }
    case eSelectButtonMode_SafeSelected:
        // The flag follows the selection both ways, so a strip deselected during the mode loses
        // its isolation.
        ForEachModeStrip(
            *this, [](DM_Strip& ioStrip)
            { ioStrip.mIsAutoIsolated.RequestSetValue(ioStrip.mIsSelected.GetValue()); });
        break;
    default:
        // The route-to-selected mode injected while it was in force; the snapshot scope mode's
        // selection edited the scope at once.
        break;
    }
    return nullptr;
}

// Puts the choices recorded for the mode onto each selected input strip. The record starts out
// from PrepareBusMultiAssign, so the format written here is the input target's unless it was
// changed during the mode.
void DM_ServerConsole::ApplyBusMultiAssign()
{
    DM_BusAssigns& record = DM_MultiAssignGroups(*this);
    const bool stereoGroups = GetBusConfigMode() == eBusConfigMode_8AuxSends_StereoGroups;
    // With no group chosen the group loop is skipped for each strip, which leaves only the main
    // buses to assign.
    const bool anyGroup =
        std::any_of(std::begin(record.mIsAssigned), std::end(record.mIsAssigned),
                    [](const DM_Property<bool>& inChosen) { return inChosen.GetValue(); });
    const bool mainLR = DM_MultiAssignMainLR(*this).GetValue();
    const bool mainCMono = DM_MultiAssignMainCMono(*this).GetValue();
    // Assignments are only added here, never removed.
    ForEachModeInputStrip(*this,
                          [&](DM_InputStrip& ioStrip)
                          {
                              if (!ioStrip.mIsSelected.GetValue())
                                  return;
                              for (int32_t group = 0; anyGroup && group < cNumberGroupBuses;
                                   ++group)
                              {
                                  if (!record.mIsAssigned[group].GetValue())
                                      continue;
                                  // Stereo groups carry a format flag per group; in the other
                                  // configurations two groups share a link flag, so groups 4 and 5
                                  // both use mIsLinked[2]. Only groups that were chosen have their
                                  // format copied.
                                  if (stereoGroups)
                                      ioStrip.mBusAssigns.mIsStereo[group].RequestSetValue(
                                          record.mIsStereo[group].GetValue());
                                  else
                                      ioStrip.mBusAssigns.mIsLinked[group / 2].RequestSetValue(
                                          record.mIsLinked[group / 2].GetValue());
                                  ioStrip.mBusAssigns.mIsAssigned[group].RequestSetValue(true);
                              }
                              if (mainLR)
                                  ioStrip.mLRBusIsAssigned.RequestSetValue(true);
                              if (mainCMono)
                                  ioStrip.mCMonoBusIsAssigned.RequestSetValue(true);
                          });
}

// Gives the property itself, so that ShowSelectButtonModeMembers reads and ApplySelectButtonMode
// writes the same place for a given strip, mode and bus.
DM_Property<bool>& DM_ServerConsole::BusMembership(DM_InputStrip& inStrip, ESelectButtonMode inMode,
                                                   DM_StripType inBus)
{
    const int32_t bus = PairOwnerIndex(*this, inBus);
    if (inMode == eSelectButtonMode_MultiAssignToAux)
        return AuxSendOn(inStrip, bus);
    // Variable groups are fed by aux sends, so group 3 is found at send 16 + 3 = 19, or at send 18
    // when it is the second side of a pair with group 2.
    if (GetBusConfigMode() == eBusConfigMode_24AuxSends_VariableGroups)
        return AuxSendOn(inStrip, kModesFirstVarGroupSend + bus);
    return inStrip.mBusAssigns.mIsAssigned[inBus.GetIndex()];
}

// Saves the selection, clears it and shows the members of the target instead. The output target is
// read once at the start, so the check and the member display use the same one.
ESelectButtonMode DM_ServerConsole::EnterSelectButtonMode(ESelectButtonMode inMode, bool inAlert)
{
    const DM_StripType outputTarget = mLastOutputTarget.GetValue();
    // A target of the wrong kind leaves the console in mode 0 with its selection as it is.
    if (!OutputTargetFits(outputTarget, inMode))
        return mSelectButtonMode.GetValue();
    // Set before the first change of selection; LeaveSelectButtonMode resets it once the old
    // selection is back.
    mTargetingSuspended = 1;
    if (inMode == eSelectButtonMode_BusMultiAssign)
        PrepareBusMultiAssign();
    // Has to run before DeselectStrips, which would otherwise leave nothing to save. Each strip
    // carries its own mark, so no separate list has to be kept.
    ForEachModeStrip(*this, [](DM_Strip& ioStrip)
                     { ioStrip.mSavedSelection = ioStrip.mIsSelected.GetValue() ? 1 : 0; });
    // The selection is cleared while no mode is in force, so clearing it is not taken as an edit
    // that removes members.
    DeselectStrips(false, false, false);
    mSelectButtonMode.SetValue(inMode);
    ShowSelectButtonModeMembers(inMode, outputTarget);
    if (inAlert)
    {
        DM_SelectButtonModeAlert(*this).SendCommandA();
        DM_SelectButtonModeAlert(*this).RequestSetValue(eAlertControl_MinimizeUnlessOpen);
    }
    return inMode;
}

// Starts the mode with no bus chosen and with the stereo or link format of the input target. The
// target's own assignments are not copied, only their format.
void DM_ServerConsole::PrepareBusMultiAssign()
{
    DM_BusAssigns& record = DM_MultiAssignGroups(*this);
    DM_MultiAssignMainLR(*this).RequestSetValue(false);
    DM_MultiAssignMainCMono(*this).RequestSetValue(false);
    for (int32_t group = 0; group < cNumberGroupBuses; ++group)
    {
        record.mIsAssigned[group].RequestSetValue(false);
        record.mIsStereo[group].RequestSetValue(true);
    }
    for (DM_Property<bool>& linked : record.mIsLinked)
        linked.RequestSetValue(false);
    const DM_StripType inputTarget = mLastInputTarget.GetValue();
    // If this check fails the defaults set above remain: nothing assigned, all groups stereo and
    // no pair linked.
    if (!inputTarget.IsAnInput())
        return (void)Cmn_Assert::FailedVerify("inputStripType.IsAnInput()", __FILE__, __LINE__);
    const DM_BusAssigns& target = static_cast<DM_InputStrip*>(GetStrip(inputTarget))->mBusAssigns;
    // Only the flags that ApplyBusMultiAssign reads in the same configuration are copied, per
    // group for stereo groups and per pair otherwise.
    if (GetBusConfigMode() == eBusConfigMode_8AuxSends_StereoGroups)
        for (int32_t group = 0; group < cNumberGroupBuses; ++group)
            record.mIsStereo[group].RequestSetValue(target.mIsStereo[group].GetValue());
    else
        for (int32_t pair = 0; pair < cNumberGroupBusPairs; ++pair)
            record.mIsLinked[pair].RequestSetValue(target.mIsLinked[pair].GetValue());
}

// The mirror of ApplySelectButtonMode: strips that already belong to the target are shown as
// selected, so leaving the mode without an edit writes the membership back as it was. It relies on
// the selection having been cleared just before.
void DM_ServerConsole::ShowSelectButtonModeMembers(ESelectButtonMode inMode,
                                                   DM_StripType inOutputTarget)
{
    switch (inMode)
    {
    case eSelectButtonMode_BusMultiAssign:
        // This mode has no members to show, since it only adds assignments. The input strips
        // selected before the mode stay selected as the ones to assign; outputs and VCAs do not
        // come back until it ends.
        ForEachModeInputStrip(*this,
                              [](DM_InputStrip& ioStrip)
                              {
                                  if (ioStrip.mSavedSelection != 0)
                                      ShowAsMember(ioStrip);
                              });
        break;
    case eSelectButtonMode_MultiAssignToGroup:
    case eSelectButtonMode_MultiAssignToAux:
        ForEachModeInputStrip(*this,
                              [this, inMode, inOutputTarget](DM_InputStrip& ioStrip)
                              {
                                  if (BusMembership(ioStrip, inMode, inOutputTarget).GetValue())
                                      ShowAsMember(ioStrip);
                              });
        break;
    case eSelectButtonMode_MultiAssignToVCA:
        ForEachModeAudioStrip(
            *this,
            [&inOutputTarget](DM_AudioStrip& ioStrip)
            {
                if (ioStrip.mVCAMembership.GetValue().IsSet(inOutputTarget.GetIndex()))
                    ShowAsMember(ioStrip);
            });
        break;
    case eSelectButtonMode_MultiAssignToMuteGroup:
        SelectMuteGroupMembers(mMuteGroupIndexToAssignTo.GetValue());
        break;
    case eSelectButtonMode_RouteToSelected:
    {
        const int32_t source = DM_RouteToSelectedSource(*this).GetValue();
        ForEachModeOutputStrip(*this,
                               [source](DM_AudioMasterStrip& ioStrip)
                               {
                                   const bool on =
                                       DM_RouteToSelectedInjection(ioStrip, source).GetValue();
                                   // Noted for strips without injection as well, so that
                                   // cancelling can switch off what was injected during the mode.
                                   ioStrip.mSelectModeInject.RequestSetValue(on);
                                   if (on)
                                       ShowAsMember(ioStrip);
                               });
        break;
    }
    case eSelectButtonMode_SafeSelected:
        ForEachModeStrip(*this,
                         [](DM_Strip& ioStrip)
                         {
                             if (ioStrip.mIsAutoIsolated.GetValue())
                                 ShowAsMember(ioStrip);
                         });
        break;
    default:
        // The make-stereo and snapshot scope modes start with nothing selected.
        break;
    }
}

// Kind 0 is the general cancel, 1 and 2 clear the selection in two ways, and 3 turns off the
// rotary flips of each unit. Other kinds do nothing.
void DM_ServerConsole::ExecuteCancelCommand(int32_t inKind)
{
    const bool inMode = mSelectButtonMode.GetValue() != eSelectButtonMode_None;
    switch (inKind)
    {
    case 0:
        // Within a mode the general cancel drops the edits and leaves the earlier selection in
        // place; outside one it clears the selection through kinds 1 and 2. The pending states are
        // cancelled in both cases.
        if (inMode)
            SetSelectButtonMode(eSelectButtonMode_None, false, true);
        else
        {
            ExecuteCancelCommand(1);
            ExecuteCancelCommand(2);
        }
        CancelPendingStates();
        return;
    case 1:
    case 2:
        // Ignored while a mode is in force, because the selection then stands for membership and
        // clearing it would empty the target.
        if (!inMode)
            DeselectStrips(inKind == 2, inKind == 1, true);
        return;
    case 3:
        for (int32_t unit = 0; unit < static_cast<int32_t>(std::size(mFOHUnitSwitchesA)); ++unit)
        {
            DM_RotaryIsFlipped(*this, true, unit).RequestSetValue(false);
            DM_RotaryIsFlipped(*this, false, unit).RequestSetValue(false);
        }
        return;
    default:
        return;
    }
}

// The states are independent of each other. All but the last are tested first, so a state that is
// not pending gets no needless request.
void DM_ServerConsole::CancelPendingStates()
{
    if (DM_FilingPanelOpen(*this).GetValue())
    {
        DM_Command close;
        close.mDomain = kCloseFilingPanelDomain;
        DM_GUICommander(*this).RequestSetValue(close);
    }
    if (mPropagateModeActive.GetValue())
        mPropagateModeActive.RequestSetValue(false);
    if (mSnapshotEditModeActive.GetValue())
        mSnapshotEditModeActive.RequestSetValue(false);
    for (DM_AlertControlProperty* alert :
         {&DM_FlexChannelAlert(*this), &DM_ClearChannelControlAlert(*this)})
        if (alert->GetValue() != eAlertControl_Close)
            alert->RequestSetValue(eAlertControl_Close);
    // Unlike the two alerts above, this one is sent "Cancel" before it is closed.
    DM_AlertControlProperty& userAssign = DM_ChannelControlUserAssignAlert(*this);
    if (userAssign.GetValue() != eAlertControl_Close)
    {
        userAssign.SendAlertCommand("Cancel");
        userAssign.RequestSetValue(eAlertControl_Close);
    }
    if (static_cast<int32_t>(mGroupRoutingIndicatorsMode.GetValue()) != kIndicatorsOff)
        mGroupRoutingIndicatorsMode.RequestSetValue(EGroupRoutingIndicatorsMode(kIndicatorsOff));
    // Replaced with an empty command without a test, so a command still waiting for confirmation
    // does not outlive the cancel.
    mConfirmedCommand.RequestSetValue(DM_ConfirmedCommand{});
}

// Runs the make-stereo mode from start to end in one call and without its alert: entering saves
// the selection, the loop picks the strips to convert from it, and leaving converts them.
void DM_ServerConsole::MakeSelectedStripsMonoStereo()
{
    if (!DM_ConfigModeSwitch(*this).GetValue())
        return;
    // inApply is true for the sake of another mode that may be in force, whose membership is then
    // kept. Afterwards the user's selection is found in mSavedSelection, no longer in mIsSelected.
    SetSelectButtonMode(eSelectButtonMode_MakeStereo, true, false);
    bool found = false;
    bool firstIsStereo = false;
    ForEachModeInputStrip(*this,
                          [&](DM_InputStrip& ioStrip)
                          {
                              if (ioStrip.GetStripType().GetType() != eStripType_Input_MicLine ||
                                  ioStrip.mSavedSelection == 0)
                                  return;
                              // The first selected channel sets the rule for the rest. With
                              // channel 1 mono, 2 stereo and 3 mono, strips 1 and 3 are taken; had
                              // channel 1 been stereo, all three would be.
                              if (!found)
                              {
                                  firstIsStereo = ioStrip.mIsStereo.GetValue();
                                  ioStrip.mSelectionRequest.RequestSetValue(
                                      DM_MakeSelectionRequest(true, false));
                                  found = true;
                              }
                              // After a mono first strip only mono strips pair up.
                              else if (firstIsStereo || !ioStrip.mIsStereo.GetValue())
                                  ShowAsMember(ioStrip);
                          });
    // When no selected channel was found the mode is left unapplied, which avoids writing and
    // reloading the whole document for nothing.
    SetSelectButtonMode(eSelectButtonMode_None, found, false);
}

// The scopes are reset before the mode starts, because selecting edits the scope at once while it
// is in force.
void DM_ServerConsole::BeginSnapshotScopeSelection()
{
    CancelPendingSelectionCommand();
    mPropagateDataTypeScope = DM_SnapshotDataTypeScope(false);
    mPropagateStripScope = DM_SnapshotStripScope(false);
    mEditedDataTypeScope.RequestSetValue(mPropagateDataTypeScope);
    mEditedStripScope.RequestSetValue(mPropagateStripScope);
    SetSelectButtonMode(eSelectButtonMode_SnapshotScope, false, false);
}

// Puts the edited scopes back to those of the current snapshot and then leaves the mode, which
// restores the selection of before.
void DM_ServerConsole::EndSnapshotScopeSelection()
{
    {
        // Held while the snapshot record is looked up and its scopes are read through pointers.
        // The inner block releases it before the mode changes, which does not need the record.
        const DM_SnapshotsLock lock;
        const int32_t target = mCurrentSnapshot.GetValue().mValue;
        // A current snapshot of 0 or less means there is none to look up. That case and a record
        // that is not found both give scopes built with false.
        const DM_Snapshot* snapshot = target > 0 ? GetSnapshotRecord(target) : nullptr;
        mEditedStripScope.RequestSetValue(snapshot != nullptr ? *snapshot->GetStripScope()
                                                              : DM_SnapshotStripScope(false));
        mEditedDataTypeScope.RequestSetValue(snapshot != nullptr ? *snapshot->GetDataTypeScope()
                                                                 : DM_SnapshotDataTypeScope(false));
    }
    // There is nothing to apply here: this mode's edits reached the scope as they were made.
    SetSelectButtonMode(eSelectButtonMode_None, false, false);
}

// Sets config mode to inConfigMode after ending the states that do not go with it, and returns
// whether config mode was on before.
bool DM_ServerConsole::CancelEditModes(bool inConfigMode)
{
    for (int32_t blocker = 0; blocker < cDM_ConfigModeBlockerCount; ++blocker)
        DM_ConfigModeBlockerAlert(*this, blocker).RequestSetValue(eAlertControl_Close);
    // Going into config mode ends the three states that RequestConfigMode treats as blockers.
    // Going out ends only the make-stereo mode, which cannot be entered without config mode, and
    // drops its edits.
    if (inConfigMode)
    {
        mPropagateModeActive.RequestSetValue(false);
        mSnapshotEditModeActive.RequestSetValue(false);
        SetPreviewMode(ePreviewMode_Off);
    }
    else if (mSelectButtonMode.GetValue() == eSelectButtonMode_MakeStereo)
        SetSelectButtonMode(eSelectButtonMode_None, false, true);
    DM_Property<bool>& configMode = DM_ConfigModeSwitch(*this);
    // Read before the new value is stored, since it is what the caller gets back.
    const bool wasInConfigMode = configMode.GetValue();
    configMode.SetValue(inConfigMode);
    return wasInConfigMode;
}

// Switching on is refused while another edit mode stands in the way; switching off is not. Returns
// whether the request was carried out, not the state of config mode.
bool DM_ServerConsole::RequestConfigMode(bool inOn)
{
    if (inOn)
    {
        // The first mode that stands in the way raises its reminder.
        int32_t blocker = -1;
        if (mPropagateModeActive.GetValue())
            blocker = cDM_BlockedByPropagate;
        else if (mSnapshotEditModeActive.GetValue())
            blocker = cDM_BlockedBySnapshotEdit;
        else if (DM_PropertyBase::GetPreviewMode() != ePreviewMode_Off)
            blocker = cDM_BlockedByPreview;
        // Only one reminder is raised even if several modes are on: with propagate and preview
        // both active, it is the one for propagate. Config mode stays as it was.
        if (blocker >= 0)
        {
            DM_ConfigModeBlockerAlert(*this, blocker)
                .RequestSetValue(eAlertControl_OpenUnlessMinimized);
            return false;
        }
    }
    // Reached for both directions. It also closes reminders left open by an earlier refusal.
    CancelEditModes(inOn);
    return true;
}

// Converts strips by writing the console to mSaveDocument and loading that document back with the
// convertor. The convertor is only borrowed, so the caller keeps it alive for the whole call.
void DM_ServerConsole::RebuildWithStripConvertor(ELoadOperation inOperation, const char* inComment,
                                                 const DM_MicLineConvertor& inConvertor)
{
    // The background save has to be finished first, because the same document is about to be
    // rewritten.
    if (!mSaveDocument.CompleteBackgroundSave())
        return (void)Cmn_Assert::FailedVerify("mSaveDocument.CompleteBackgroundSave()", __FILE__,
                                              __LINE__);
    // A null comment adds no history entry; any other is added before the document is brought up
    // to date.
    if (inComment != nullptr)
        AddHistoryComment(Cmn_String(inComment), 0, false);
    // A document that could not be written whole is not read back over the console.
    if (!UpdateDocument(mSaveDocument, false))
        return (void)Cmn_Assert::FailedVerify("UpdateDocument(mSaveDocument, false)", __FILE__,
                                              __LINE__);
    LoadDocument(inOperation, mSaveDocument, cLoadFlags_WholeShow, &inConvertor);
}
