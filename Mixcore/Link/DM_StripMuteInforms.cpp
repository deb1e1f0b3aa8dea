/*
 * Pushes a strip's mute, solo and VCA membership into the engine image when a property changes.
 * The mute and solo bits are worked out from the strip's whole state, not from the value passed
 * in. For the mute and explicit mute, DM_InformScope decides the direction: out to the image, or
 * back into the property on a resync.
 */
#include "Mixcore/Link/DM_StripMuteInforms.h"

#include "Mixcore/Link/DM_FaderInforms.h"
#include "Mixcore/Link/DM_LinkToMixEngine.h"
#include "Mixcore/Link/DM_StripMuteWrites.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Mixcore/Public/Strips/DM_StripConsole.h"

void VCAGroupMembershipInformMixEngine::OnValueChanged(
    DM_Property<Cmn_SimpleBitMask<8, unsigned char>>*,
    const Cmn_SimpleBitMask<8, unsigned char>* inValue)
{
    CME_ImageTypes::WriteImageField(mAddress, 24, false, inValue->mBits);
    mStrip->mIsSoloed.NotifyBehaviors();
}

void MuteBoolInformMixEngine::OnValueChanged(DM_Property<bool>* inProperty, const bool*)
{
    DM_InformScope scope;
    if (!scope.ShouldReadBack())
        Write();
    else
        inProperty->SetValue(CME_ImageTypes::ReadImageField(mMuteBit, 1, true, false) != 0);
}

void MuteBoolInformMixEngine::Write() const
{
    WriteStripMute(*mStrip, mMuteBit);
}

// Reached only on the write path of OnValueChanged; a resync takes the VCA's bit back without
// going through the input strips here.
void VCAMuteBoolInformMixEngine::Write() const
{
    MuteBoolInformMixEngine::Write();
    const DM_IF_StripConsole* console = DM_IF_StripConsole::sConsole;
    if (console != nullptr && console->GetSoloOperationType() == eSoloOperationType_SoloInPlace)
        WriteAllInputMuteBits();
}

void SoloBoolInformMixEngine::OnValueChanged(DM_Property<bool>*, const bool*)
{
    WriteStripMute(*mStrip, mMuteBit);
    WriteSoloBit(*mStrip, mSoloBit);
}

void ExplicitMuteBoolInformMixEngine::OnValueChanged(DM_Property<bool>*, const bool*)
{
    DM_InformScope scope;
    DM_Property<bool>& explicitMute = mStrip->mExplicitMute;
    if (!scope.ShouldReadBack())
    {
        // Unlike the effective mute, this bit is written at mBit alone and not copied on to a
        // processing DSP.
        CME_ImageTypes::WriteImageField(mBit, 1, false, explicitMute.GetOnlineValue() ? 1 : 0);
        return;
    }
    explicitMute.SetValue(CME_ImageTypes::ReadImageField(mBit, 1, true, false) != 0);
}

void InstallVCAInforms(DM_VCAStrip* inVCA, uint32_t inAddress)
{
    AttachInformBehavior<int32_t>(inVCA->mFader, new SInt32InformVCAGain(inAddress));
    AttachInformBehavior<bool>(inVCA->mIsMuted,
                               new VCAMuteBoolInformMixEngine(inVCA, inAddress + 27));
}
