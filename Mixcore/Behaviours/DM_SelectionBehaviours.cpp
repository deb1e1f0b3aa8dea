/*
 * Handles the selection of strips, the targets that follow from it and the GUI page shown. A
 * selection request is read according to the select-button mode and, where accepted, ends as a
 * request on the strip's mIsSelected. The behaviour of that property keeps the count and the last
 * selected strip, then targets the strip, which sets the control surface's side and may turn the
 * page. Inputs and outputs each have their own count, last strip and target. While
 * mTargetingSuspended is not 0, selections still change but targets stay put.
 */
#include "Mixcore/Behaviours/DM_SelectionBehaviours.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Engine/FX_Interface.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

namespace
{
// The select-button modes as the selection reads them.
enum ESelectPress : int32_t
{
    eSelectPress_Normal = 0,
    eSelectPress_BusMultiAssign = 1,
    eSelectPress_AssignToGroup = 2,
    eSelectPress_AssignToAux = 3,
    eSelectPress_AssignToVCA = 4,
    eSelectPress_AssignToMuteGroup = 5,
    eSelectPress_MakeStereo = 6,
    eSelectPress_RouteToSelected = 7,
    eSelectPress_SafeSelected = 8,
    eSelectPress_SnapshotScope = 9,
};

// The GUI's pages that the selection and the control surface's side know.
constexpr int32_t kInputsPage = 0;
constexpr int32_t kOutputsPage = 1;
constexpr int32_t kPlugInsPage = 5;
constexpr int32_t kLastPage = 6;
constexpr const char* kLastActivePageValue = "Last Active Page";

bool IsInputSide(DM_StripType inStrip)
{
    return inStrip.IsAnInput();
}
// Relies on the order of the strip type enumeration: every type from the mic-line input to the LCR
// output counts as an audio strip.
bool IsAudioStrip(DM_StripType inStrip)
{
    return inStrip.GetType() >= eStripType_Input_MicLine &&
           inStrip.GetType() <= eStripType_Output_LCR;
}
} // namespace

// ---- Selection request ----

bool DM_SetStripSelectionRequestValueBehavior::SetRequestedValue(DM_Property<DM_SelectionRequest>*,
                                                                 const DM_SelectionRequest* inValue)
{
    // The request packs two flags into one value, select in the low byte and add in the bits
    // above. In normal mode 0x0001 selects this strip alone, 0x0101 adds it to the selection, and
    // 0x0100 takes out just this strip.
    const bool select = (inValue->mValue & 0xFF) != 0;
    const bool add = (inValue->mValue >> 8) != 0;
    const DM_StripType type = mStrip.GetStripType();
    // A press on a strip the current mode cannot use is dropped without a report; the blink still
    // restarts and the request still returns true.
    switch (static_cast<int32_t>(mConsole.mSelectButtonMode.GetValue()))
    {
    case eSelectPress_Normal:
        SelectNormally(select, add);
        break;
    case eSelectPress_BusMultiAssign:
        if (type.IsAnInput() || type.GetType() == eStripType_Output_Group)
            RequestSelected(select);
        break;
    case eSelectPress_SafeSelected:
        RequestSelected(select);
        break;
    case eSelectPress_AssignToGroup:
    case eSelectPress_AssignToAux:
        if (type.IsAnInput())
            RequestSelected(select);
        break;
    case eSelectPress_AssignToVCA:
    case eSelectPress_AssignToMuteGroup:
        if (IsAudioStrip(type))
            RequestSelected(select);
        break;
    case eSelectPress_MakeStereo:
        SelectForStereoPairing(select);
        break;
    case eSelectPress_RouteToSelected:
        if (type.IsAnAudioMaster())
            SelectForFeed(select);
        break;
    case eSelectPress_SnapshotScope:
        SelectForPropagation(select);
        break;
    default:
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        break;
    }
    mConsole.RestartBlink();
    return true;
}

void DM_SetStripSelectionRequestValueBehavior::SelectNormally(bool inSelect, bool inAdd)
{
    const bool inputs = IsInputSide(mStrip.GetStripType());
    // Pressing a selected strip without add leaves the selection as it is.
    if (!inSelect && !inAdd && mStrip.mIsSelected.GetValue() &&
        mConsole.GetSelectedStripCount(inputs) > 0)
        inSelect = inAdd = true;

    // Noted before anything is deselected, because deselecting the last selected output clears the
    // pointer and the main bus could no longer be read from it.
    DM_Strip* lastOutput = mConsole.GetLastSelectedStrip(false);
    if (lastOutput != nullptr && lastOutput->GetStripType().GetType() == eStripType_Output_LCR)
        mConsole.mLastMainsChannelSelected.RequestSetValue(
            static_cast<EMainBus>(lastOutput->GetStripType().GetIndex()));

    if (!inAdd)
    {
        DM_Strip* last = mConsole.GetLastSelectedStrip(inputs);
        // If this strip is the last selected one and the count is at most 1, no other strip needs
        // clearing.
        if (mConsole.GetSelectedStripCount(inputs) > 1 || last != &mStrip)
        {
            // Deselecting the last strip first covers the common case: if it was the only one, the
            // count drops from 1 to 0 and the walk over all strips is skipped.
            if (last != nullptr && last != &mStrip)
                last->mIsSelected.RequestSetValue(false);
            if (mConsole.GetSelectedStripCount(inputs) > 0)
            {
                const auto deselect = [this](DM_Strip* inOther)
                {
                    // This strip is spared so that its count and change time do not move for a
                    // selection that stays.
                    if (inOther != &mStrip)
                        inOther->mIsSelected.RequestSetValue(false);
                };
                // Both walks number the strips from 1 and end at the first null.
                if (inputs)
                    for (int32_t nth = 1; DM_Strip* other = mConsole.mStrips.GetNthInputStrip(nth);
                         ++nth)
                        deselect(other);
                else
                    for (int32_t nth = 1; DM_Strip* other = mConsole.GetNthMasterStrip(nth); ++nth)
                        deselect(other);
            }
        }
    }
    // Comes after the others are cleared, so a selected strip finishes as the last selected one
    // and as the target.
    mStrip.mIsSelected.RequestSetValue(inSelect);
    UntargetUnselected(inputs);
}

// Deselecting a strip does not move the target by itself, so a target left on an unselected strip
// is cleared here. A target whose strip cannot be found is left alone.
void DM_SetStripSelectionRequestValueBehavior::UntargetUnselected(bool inInputs)
{
    if (mConsole.mTargetingSuspended != 0)
        return;
    DM_Property<DM_StripType>& target = DM_StripTarget(mConsole, inInputs);
    const DM_StripType targeted = target.GetValue();
    if (targeted.IsNone())
        return;
    const DM_Strip* strip = mConsole.GetStrip(targeted);
    if (strip != nullptr && !strip->mIsSelected.GetValue())
        target.RequestSetValue(DM_StripType());
}

void DM_SetStripSelectionRequestValueBehavior::RequestSelected(bool inSelect)
{
    mStrip.mIsSelected.RequestSetValue(inSelect);
}

void DM_SetStripSelectionRequestValueBehavior::SelectForStereoPairing(bool inSelect)
{
    // Deselecting needs no match with the other strips, so it skips the tests below.
    if (!inSelect)
    {
        RequestSelected(false);
        return;
    }
    if (mStrip.GetStripType().GetType() != eStripType_Input_MicLine)
        return;
    // Only strips of one kind, all mono or all stereo, pair up.
    if (mConsole.GetSelectedStripCount(true) > 0)
    {
        const DM_Strip* reference = mConsole.GetLastSelectedStrip(true);
        // Deselecting the last selected strip clears the pointer even if others remain selected.
        // The first selected mic-line channel then serves as the reference.
        if (reference == nullptr)
            for (DM_MicLineInputStrip& channel : mConsole.mStrips.mMicLineStrips)
                if (channel.mIsSelected.GetValue())
                {
                    reference = &channel;
                    break;
                }
        // The reference can still be missing when the selected inputs include no mic-line channel;
        // the press is then ignored.
        if (reference == nullptr || reference->mIsStereo.GetValue() != mStrip.mIsStereo.GetValue())
            return;
    }
    RequestSelected(true);
}

void DM_SetStripSelectionRequestValueBehavior::SelectForFeed(bool inSelect)
{
    // The cast holds because SetRequestedValue calls this method only for audio masters.
    auto& master = static_cast<DM_AudioMasterStrip&>(mStrip);
    // In this mode selection stands for the feed: the injection from the chosen source into this
    // master and the strip's selection get the same value.
    DM_RouteToSelectedInjection(master, DM_RouteToSelectedSource(mConsole).GetValue())
        .RequestSetValue(inSelect);
    RequestSelected(inSelect);
}

void DM_SetStripSelectionRequestValueBehavior::SelectForPropagation(bool inSelect)
{
    const int32_t number = mConsole.mCurrentSnapshot.GetValue().mValue;
    const DM_Snapshot* snapshot = number > 0 ? mConsole.GetSnapshotRecord(number) : nullptr;
    // Without a current snapshot, or with a locked one, clients are only notified; neither scope
    // nor selection changes.
    if (snapshot == nullptr || snapshot->IsLocked())
    {
        mConsole.mSnapshotLockedTrigger.NotifyClients();
        return;
    }
    // Keeps the low 12 bits of the strip's value: 0x5012 gives 0x012, or 18.
    const int32_t strip = mStrip.GetStripType().mValue & 0xFFF;
    mConsole.SetEditStripScope(strip, strip, inSelect);
    RequestSelected(inSelect);
}

// ---- Is selected ----

bool DM_SetStripIsSelectedValueBehavior::SetRequestedValue(DM_Property<bool>* inProperty,
                                                           const bool* inValue)
{
    const DM_StripType type = mStrip.GetStripType();
    // A request to select an unavailable strip turns into a deselection, so a strip that has
    // become unavailable loses its selection this way.
    const bool selected = *inValue && mConsole.StripIsAvailable(type);
    const bool changed = inProperty->SetValue(selected);
    if (changed)
        DM_LastSelectionChangeTime(mConsole).SetValue(Cmn_Time::GetInMilliseconds());
    const bool inputs = IsInputSide(type);
    DM_Property<int32_t>& counter = mConsole.GetSelectedStripCounter(inputs);
    // The count moves only on a real change, so repeated requests cannot count a strip twice. The
    // last strip and the target are renewed even if the strip was selected already.
    if (inProperty->GetValue())
    {
        mConsole.SetLastSelectedStrip(inputs, &mStrip);
        if (changed)
            counter.RequestSetValue(counter.GetValue() + 1);
        Target();
    }
    else
    {
        // No earlier strip takes over as the last one, so the pointer can be null while the count
        // is above 0. SelectNormally and SelectForStereoPairing both allow for that.
        if (mConsole.GetLastSelectedStrip(inputs) == &mStrip)
            mConsole.SetLastSelectedStrip(inputs, nullptr);
        if (changed)
            counter.RequestSetValue(counter.GetValue() - 1);
    }
    return changed;
}

void DM_SetStripIsSelectedValueBehavior::Target()
{
    const DM_StripType type = mStrip.GetStripType();
    if (type.IsNone() || mConsole.mTargetingSuspended != 0)
        return;
    const bool inputs = IsInputSide(type);
    // The target is set before the side, because a change of side shows the targeted strip's
    // effect and has to find the new target.
    DM_StripTarget(mConsole, inputs).RequestSetValue(type);
    DM_CSTargetIsInput(mConsole).RequestSetValue(inputs);
    // The page moves only between inputs and outputs; a user on any other page stays there.
    const int32_t page = mConsole.mGUIActivePage.GetValue();
    if (DM_PageFollowsSelection(mConsole).GetValue() &&
        (page == kInputsPage || page == kOutputsPage))
        mConsole.mGUIActivePage.RequestSetValue(inputs ? kInputsPage : kOutputsPage);
}

// ---- Targets ----

bool DM_SetTargetValueBehavior::SetRequestedValue(DM_Property<DM_StripType>* inProperty,
                                                  const DM_StripType* inValue)
{
    if (mConsole.mTargetingSuspended != 0)
        return false;
    // Raised before clients are notified and lowered after the refresh. A return added in between
    // would leave it raised.
    DM_TargetingInProgress(mConsole).RequestSetValue(true);
    DM_TargetChangeNotice(mConsole).NotifyClients();
    // The matrix user-assign panel closes when the output target changes kind.
    if (!mInputs && DM_OutputTargetOption(mConsole).GetValue() &&
        inValue->GetType() != inProperty->GetValue().GetType())
        DM_MatrixUserAssignPanelOpen(mConsole).RequestSetValue(false);
    const bool changed = inProperty->SetValue(*inValue);
    // Only the side the control surface is on needs refreshing. A new target on the other side is
    // shown when DM_SetCSTargetIsInputNotOutput switches over to it.
    if (DM_CSTargetIsInput(mConsole).GetValue() == mInputs)
    {
        mConsole.RequestAvailabilityUpdateAll(0);
        mConsole.ShowTargetedStripEffect();
    }
    DM_TargetingInProgress(mConsole).RequestSetValue(false);
    return changed;
}

bool DM_SetCSTargetIsInputNotOutput::SetRequestedValue(DM_Property<bool>* inProperty,
                                                       const bool* inValue)
{
    // Stops repeated work when Target and the page change it causes both ask for the same side.
    if (!inProperty->SetValue(*inValue))
        return false;
    mConsole.RequestAvailabilityUpdateAll(0);
    mConsole.ShowTargetedStripEffect();
    return true;
}

// ---- Pages ----

bool DM_SetGUIActivePage::SetRequestedValue(DM_Property<int32_t>* inProperty,
                                            const int32_t* inValue)
{
    // Compared before the new page is stored, since only the old value tells that the plug-ins
    // page is being left.
    if (inProperty->GetValue() == kPlugInsPage && *inValue != kPlugInsPage &&
        DM_RackPlugInWindowIsShowing(mConsole).GetValue() && gFXRack != nullptr)
        gFXRack->ShowPlugInWindow(false);
    const bool changed = inProperty->SetValue(*inValue);
    if (changed)
        gMixcoreSettings.Write(kLastActivePageValue, inProperty->GetValue());
    // Done even if the page did not change, so asking for the inputs page again brings the control
    // surface back to the inputs.
    if (*inValue == kInputsPage || *inValue == kOutputsPage)
        DM_CSTargetIsInput(mConsole).RequestSetValue(*inValue == kInputsPage);
    return changed;
}

bool DM_SetGUIActivePageRequest::SetRequestedValue(DM_Property<EGUIActivePage>*,
                                                   const EGUIActivePage* inValue)
{
    const int32_t page = static_cast<int32_t>(*inValue);
    if (page < kInputsPage || page > kLastPage)
    {
        Cmn_Assert::FailedVerify(
            "inNewValue >= eGUIActivePage_FirstChoice && inNewValue <= eGUIActivePage_LastChoice",
            __FILE__, __LINE__);
        return false;
    }
    // The page lives in mGUIActivePage, not in this request property, so the result is false even
    // when the page changes.
    if (page != mConsole.mGUIActivePage.GetValue())
    {
        mConsole.mGUIActivePage.RequestSetValue(page);
        return false;
    }
    // The page shown already: the GUI steps within it, backwards with Shift held.
    DM_Command step;
    step.mDomain = 1;
    step.mCommand = 0;
    step.mArguments[0] = mConsole.IsStateSwitch2Or3On() ? -1 : 1;
    mConsole.mCommanders[1].RequestSetValue(step);
    return false;
}

bool DM_SetSelectButtonModeValueBehavior::SetRequestedValue(
    DM_Property<ESelectButtonMode>* inProperty, const ESelectButtonMode* inValue)
{
    const ESelectButtonMode before = inProperty->GetValue();
    // The mode that results is the one SetSelectButtonMode returns, so the change is judged by
    // that and not by the value asked for.
    const ESelectButtonMode after = mConsole.SetSelectButtonMode(*inValue, true, true);
    mConsole.UpdateMultiSelectionAlert(true);
    mConsole.UpdateMultiSelectionAlert(false);
    return after != before;
}
