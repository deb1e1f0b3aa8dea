#include "Mixcore/Link/DM_StripMuteInforms.h"

#include "Mixcore/Link/DM_InformLink.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Strips/DM_Strip.h"

void VCAGroupMembershipInformMixEngine::OnValueChanged(
    DM_Property<Cmn_SimpleBitMask<8, unsigned char>>*,
    const Cmn_SimpleBitMask<8, unsigned char>* inValue)
{
    CME_ImageTypes::WriteImageField(mAddress, 24, false, inValue->mBits);
    mStrip->mIsSoloed.NotifyBehaviors();
}

void ExplicitMuteBoolInformMixEngine::OnValueChanged(DM_Property<bool>*, const bool*)
{
    DM_InformScope scope;
    DM_Property<bool>& explicitMute = mStrip->mExplicitMute;
    if (!scope.ShouldReadBack())
    {
        CME_ImageTypes::WriteImageField(mBit, 1, false, explicitMute.GetOnlineValue() ? 1 : 0);
        return;
    }
    explicitMute.SetValue(CME_ImageTypes::ReadImageField(mBit, 1, true, false) != 0);
}
