/*
 * Stores VCA settings and carries them on to member lists, member mutes, member solos and the
 * console's solo counter. Muting finds its members by scanning each strip's own mVCAMembership
 * rather than the VCAs' lists, and goes on even when SetValue returns false; the other three
 * requests end there.
 */
#include "Mixcore/Behaviours/DM_VCABehaviours.h"

#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

bool DM_SetStripVCAMembershipValueBehavior::SetRequestedValue(
    DM_Property<Cmn_SimpleBitMask<8, unsigned char>>* inProperty,
    const Cmn_SimpleBitMask<8, unsigned char>* inValue)
{
    if (!inProperty->SetValue(*inValue))
        return false;
    // The live membership while a preview is shown: the members play what is live.
    const Cmn_SimpleBitMask<8, unsigned char> membership = inProperty->GetOnlineValue();
    // Each VCA is told, changed or not: with bits 0 and 2 set, VCAs 0 and 2 get true and the
    // others false.
    for (int32_t vca = 0; vca < cMaxNumberVCAStrips; ++vca)
        mConsole.mStrips.mVCAStrips[vca].SetVCAMember(membership.IsSet(vca), &mStrip);
    return true;
}

bool DM_SetVCAMuteBehavior::SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue)
{
    const bool result = inProperty->SetValue(*inValue);
    // An unmute ends here too, so members keep the explicit mute they were given.
    if (!*inValue || mConsole.mLoadInProgress != -1 ||
        DM_PropertyBase::GetPreviewMode() == ePreviewMode_Preview)
        return result;
    // The range must hold audio strip types only, because the cast to DM_AudioStrip below is
    // unchecked.
    for (int32_t kind = eStripType_Input_MicLine; kind <= eStripType_Output_LCR; ++kind)
    {
        const auto type = static_cast<EStripType>(kind);
        for (int32_t index = 0; index < mConsole.GetMaxNumberStrips(type); ++index)
        {
            DM_Strip* strip = mConsole.GetStrip(DM_StripType(type, index));
            if (strip == nullptr ||
                !static_cast<DM_AudioStrip*>(strip)->mVCAMembership.GetValue().IsSet(mVCA))
                continue;
            if (DM_Property<bool>* mute =
                    DM_GetStripBoolControl(*strip, eBoolControlType_ExplicitMute))
                mute->RequestSetValue(true);
        }
    }
    return result;
}

bool DM_SetVCAStripSoloValueBehavior::SetRequestedValue(DM_Property<bool>* inProperty,
                                                        const bool* inValue)
{
    if (!inProperty->SetValue(*inValue))
        return false;
    // After the store, so that the members work from the VCA's new solo state.
    mVCA.UpdateMembersVCASolo();
    return true;
}

bool DM_SetInputStripSoloDueToVCAValueBehavior::SetRequestedValue(DM_Property<bool>* inProperty,
                                                                  const bool* inValue)
{
    DM_Property<int32_t>& count = mConsole.mConsoleCounters[cDM_SecondSoloCounter];
    const int32_t soloed = count.GetValue();
    if (!inProperty->SetValue(*inValue))
        return false;
    // One step per stored request: from 2, true gives 3 and false gives 1.
    count.RequestSetValue(soloed + (*inValue ? 1 : -1));
    return true;
}
