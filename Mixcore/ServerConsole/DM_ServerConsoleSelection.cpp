// The server console's bookkeeping of the strip selection: the last selected strip of each side,
// the selection counts and the multi-selection alerts, and the operations that selecting and
// targeting hand on to the parts of the console built later.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

namespace
{
constexpr int32_t kMultiSelectionThreshold = 2;
} // namespace

DM_Strip* DM_ServerConsole::GetLastSelectedStrip(bool inInputSide) const
{
    return inInputSide ? mLastSelectedInputStrip : mLastSelectedOutputStrip;
}

void DM_ServerConsole::SetLastSelectedStrip(bool inInputSide, DM_Strip* inStrip)
{
    (inInputSide ? mLastSelectedInputStrip : mLastSelectedOutputStrip) = inStrip;
}

int32_t DM_ServerConsole::GetSelectedStripCount(bool inInputSide) const
{
    return DM_SelectedStripCounter(const_cast<DM_ServerConsole&>(*this), inInputSide).GetValue();
}

void DM_ServerConsole::SelectStartupStrips()
{
    // These picks are the console's own defaults, not the user's targeting: the page that the
    // registry restored stays, even when the page follows the selection (else a new console would
    // always open on the outputs page, the output side being picked last).
    const int32_t page = mGUIActivePage.GetValue();
    for (const bool inputSide : {true, false})
    {
        const DM_Property<DM_StripType>& target = DM_StripTarget(*this, inputSide);
        if (target.GetValue().GetType() != 0)
            continue;
        DM_Strip* strip =
            GetSelectedStripCount(inputSide) >= 1 ? GetFirstSelectedStrip(inputSide) : nullptr;
        if (strip == nullptr)
            strip = inputSide ? static_cast<DM_Strip*>(mStrips.GetNthInputStrip(1))
                              : GetNthMasterStrip(1);
        if (strip != nullptr)
            strip->mSelectionRequest.RequestSetValue(DM_MakeSelectionRequest(true, false));
    }
    if (mGUIActivePage.GetValue() != page)
        mGUIActivePage.RequestSetValue(page);
}

DM_Property<int32_t>& DM_ServerConsole::GetSelectedStripCounter(bool inInputSide)
{
    return DM_SelectedStripCounter(*this, inInputSide);
}

void DM_ServerConsole::UpdateMultiSelectionAlert(bool inInputSide)
{
    const bool several = GetSelectedStripCount(inInputSide) >= kMultiSelectionThreshold &&
                         static_cast<int32_t>(mSelectButtonMode.GetValue()) == 0;
    DM_MultiSelectionAlert(*this, inInputSide)
        .RequestSetValue(several ? eAlertControl_MinimizeUnlessOpen : eAlertControl_Close);
}

void DM_ServerConsole::ShowTargetedStripEffect()
{
    const DM_StripType target = GetTargetedStrip();
    if (!DM_RackFollowsTargetedStrip(*this).GetValue() || !target.IsAnAudio())
        return;
    auto* owner = static_cast<DM_AudioStrip*>(GetPairOwnerStrip(target));
    if (owner == nullptr)
        return;
    const auto& lastAccessed = owner->mSWInsertLastAccessed;
    const int32_t slot = mPreviewMode.GetValue() == ePreviewMode_Online
                             ? static_cast<int32_t>(lastAccessed.GetOnlineValue())
                             : static_cast<int32_t>(lastAccessed.GetValue());
    const int32_t rackPos = owner->GetSWInsertRackPos(slot);
    if (mCurrentHWEnvironment.GetValue().IsNthRackSlotAvailable(rackPos))
        mSelectedRackSlot.RequestSetValue(rackPos);
}
