// The console services that controls, strips and value types ask of the console object, answered
// from the console's own members. Every read goes through GetImageValue, so the data model reads
// its own values and a client copy the data model's, both as the preview mode selects.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include "Mixcore/Public/Engine/FX_Interface.h"

#include <cstring>

namespace
{
// The pan-follow option is the first of the last four snapshot options.
constexpr int32_t kPanFollowOption = 0;
// Solo counters among the console counters: soloed inputs, then inputs soloed by a VCA.
constexpr int32_t kNumberAuxPairs = 8;
} // namespace

CME_ConfigDescriptor CME_ConfigDescriptor::GetCurrentConfiguration()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (!Cmn_VERIFY(console != nullptr))
        return CME_ConfigDescriptor{};
    return console->GetImageOnlineValue(console->mConfiguration);
}

int32_t DM_SharedConsole::GetBusConfigMode() const
{
    return GetImageValue(mConfiguration).mBusConfigMode;
}

bool DM_SharedConsole::IsLCRPanning() const
{
    return GetImageValue(mConfiguration).mLCRNotLRMPanning;
}

int32_t DM_SharedConsole::GetDelayDisplayUnit() const
{
    return GetImageValue<int32_t>(mDelayDisplayUnit);
}

int32_t DM_SharedConsole::GetTapTempoFormat() const
{
    return GetImageValue(mTapTempoFormat);
}

bool DM_SharedConsole::IsPanFollowOn() const
{
    return GetImageValue(mSnapshotMoreOptions[kPanFollowOption]);
}

ESoloOperationType DM_SharedConsole::GetSoloOperationType() const
{
    return GetImageValue<ESoloOperationType>(mSoloOperationType);
}

int32_t DM_SharedConsole::GetSoloCount(int32_t inWhich) const
{
    if (!Cmn_VERIFY(inWhich == 0 || inWhich == 1))
        return 0;
    return GetImageValue(mConsoleCounters[cDM_SoloedInputsCounter + inWhich]);
}

bool DM_SharedConsole::IsInputPriorityOn() const
{
    return GetImageValue(mMonitorSwitches[1]);
}

bool DM_SharedConsole::IsMuteGroupLockoutOn() const
{
    return GetImageValue(mMuteGroupOption);
}

uint8_t DM_SharedConsole::GetActiveMuteGroups() const
{
    return GetImageValue(mMuteGroupSet).mBits;
}

bool DM_SharedConsole::IsFeatureAvailable(int32_t inFeatureRow) const
{
    const DM_IF_PatchBayHardware* hardware = DM_IF_PatchBayHardware::sHardware;
    return hardware != nullptr && hardware->IsFeatureAvailable(inFeatureRow);
}

bool DM_SharedConsole::GetLinkedPartnerStrip(DM_StripType inStrip, DM_StripType& outPartner,
                                             bool& outIsFirstSide) const
{
    const int32_t index = inStrip.GetIndex();
    const int32_t pair = index / 2;
    bool linked = false;
    switch (inStrip.GetType())
    {
    case eStripType_Output_LCR:
        if (index > 1)
            return false;
        linked = true;
        break;
    case eStripType_Output_Aux:
        linked = pair < kNumberAuxPairs && GetImageValue(mAuxBusPairLinks[0][pair]);
        break;
    case eStripType_Output_Matrix:
        linked = pair < 4 && GetImageValue(mAuxBusOptions[pair]);
        break;
    case eStripType_Output_Group:
        // Group pairs follow the aux pairs among the pair links.
        linked = GetBusConfigMode() == eBusConfigMode_24AuxSends_VariableGroups && pair < 4 &&
                 GetImageValue(mAuxBusPairLinks[0][kNumberAuxPairs + pair]);
        break;
    default:
        break;
    }
    if (!linked)
        return false;
    outIsFirstSide = index % 2 == 0;
    outPartner = DM_StripType(inStrip.GetType(), outIsFirstSide ? index + 1 : index - 1);
    return true;
}

bool DM_SharedConsole::GetActivePlugInDelay(int32_t inRackPos, int32_t& outDelay) const
{
    return gFXRack != nullptr && gFXRack->GetActivePlugInDelay(inRackPos, outDelay);
}

DM_OutputAssignments DM_SharedConsole::GetOutputAssignments() const
{
    return GetImageValue(mOutputAssignments);
}

DM_Control* DM_SharedConsole::GetNthInputGainControl(int32_t inNth)
{
    if (!Cmn_VERIFY(inNth >= 1 && inNth <= cMaxNumberInputs))
        return nullptr;
    if (inNth > cMaxNumberStageInputs)
        return &mOtherInputGains[inNth - cMaxNumberStageInputs - 1];
    const int32_t channel = inNth - 1;
    const CME_ConfigDescriptor configuration = GetImageValue(mConfiguration);
    const int32_t source = channel < cMaxNumberStageInputs / 2 ? configuration.mInputSource1To48
                                                               : configuration.mInputSource49To96;
    if (source == eInputSource_Jessek || source == eInputSource_MADI)
        return &mJessekInputGains[channel];
    if (IsStageInputPlain(inNth))
        return &mDigitalStageInputGains[channel];
    return &mInputGains[channel];
}

DM_Control* DM_SharedConsole::GetInputStripGainControl(DM_StripType inStrip, bool inLeftSide,
                                                       DM_PatchBayIO& outPatch)
{
    outPatch = DM_PatchBayIO();
    if (!inStrip.IsAnInput() || FindStrip(inStrip) == nullptr)
        return nullptr;
    const auto* strip = static_cast<const DM_InputStrip*>(FindStrip(inStrip));
    if (!inLeftSide && !GetImageValue(strip->mIsStereo))
        return nullptr;
    const DM_PatchBayIO input = GetImageValue(strip->mInput[inLeftSide ? eSide_Left : eSide_Right]);
    if (!input.IsRealInput())
        return nullptr;
    outPatch = input;
    return GetNthInputGainControl(input.GetNthInput());
}

void DM_SharedConsole::ResetEffectPatch(int32_t inRackPos)
{
    if (Cmn_VERIFY(inRackPos >= 1 && inRackPos <= cMaxNumberRackEffects))
        mRackSlots[inRackPos - 1].mEffectPatch.RequestSetValue(DM_EffectPatch());
}

const DM_Strip* DM_SharedConsole::FindStrip(DM_StripType inStrip) const
{
    if (inStrip.IsNone() || !inStrip.IsValid())
        return nullptr;
    return const_cast<DM_ConsoleStrips&>(mStrips).GetStrip(inStrip);
}

bool DM_SharedConsole::StripIsAvailable(DM_StripType inStrip) const
{
    if (inStrip.IsNone())
        return true;
    return inStrip.IsValid() && inStrip.GetIndex() < GetNumberStrips(inStrip.GetType());
}

bool DM_SharedConsole::IsStereo(DM_StripType inStrip) const
{
    const DM_Strip* strip = FindStrip(inStrip);
    return strip != nullptr && GetImageValue(strip->mIsStereo);
}

bool DM_SharedConsole::HasLinkedPartner(DM_StripType inStrip) const
{
    DM_StripType partner;
    bool isFirstSide = false;
    return GetLinkedPartnerStrip(inStrip, partner, isFirstSide);
}

Cmn_String DM_SharedConsole::GetDisplayName(DM_StripType inStrip) const
{
    const DM_Strip* strip = FindStrip(inStrip);
    if (strip == nullptr)
        return GetDefaultName(inStrip);
    return DM_Strip::MakeDisplayName(GetImageValue(strip->mName), inStrip);
}

int32_t DM_SharedConsole::GetNumberAssignedOutputs(DM_StripType inStrip, ESide inSide) const
{
    // Only a side that exists can have a main output user.
    if (!inStrip.IsAnAudioMaster() || !StripIsAvailable(inStrip) ||
        (inSide != eSide_Left && !IsStereo(inStrip)))
        return 0;
    DM_OutputUser user;
    if (!user.InitAsStripOutput(inStrip, inSide, false))
        return 0;
    DM_PatchBayIO first;
    return GetOutputAssignments().CountOutputs(user, first);
}
