/*
 * Sets up, resets and queries the input strips. Construction writes start values directly with
 * SetStoredValue, while the Reset chain works through RequestSetValue and the console interface,
 * each class calling its base first and then adding its own controls. The solo queries combine the
 * strip's own switches with the console's solo counts and operation type, read anew at each call,
 * and without a console they leave out the console's part.
 */
#include "Mixcore/Public/Strips/DM_InputStrips.h"

namespace
{
constexpr int32_t kInputDelayMaximum = 12000; // samples

bool AnySoloCount(const DM_IF_StripConsole& inConsole)
{
    return inConsole.GetSoloCount(0) > 0 || inConsole.GetSoloCount(1) > 0;
}

bool IsRealStageInput(DM_PatchBayIO inPatch)
{
    return inPatch.IsRealInput() &&
           (inPatch.GetType() == ePatchBayType_Stage1 || inPatch.GetType() == ePatchBayType_Stage2);
}
} // namespace

// DM_InputStrip

DM_InputStrip::DM_InputStrip(EStripType inType) : DM_AudioStrip(inType)
{
    mIsGuessingGain.SetNotCounted();
    mCompensationDelay.ClearCallbackFlag();

    mDelay.mTime.SetMaximum(kInputDelayMaximum);
    mInputDirect.SetStoredValue(false);
    mEQIsIn.SetStoredValue(false);
    mEQIsAnalog.SetStoredValue(false);
    mMapEQPlugIn.SetStoredValue(false);
    mMapCompLimPlugIn.SetStoredValue(false);
    mMapExpGatePlugIn.SetStoredValue(false);
    // The index splits into set and band: with four bands to a set, band 6 is band 2 of set 1, the
    // analog one.
    for (int32_t i = 0; i < cNumberEQBands; ++i)
        mEQBands[i].SetModeAndBand(i / eEQBand_TotalNumber, i % eEQBand_TotalNumber);
    for (DM_Property<DM_PatchBayIO>& input : mInput)
        input.SetStoredValue(DM_PatchBayIO());
    mIsGuessingGain.SetStoredValue(false);
    mCompensationDelay.SetStoredValue(0);
}

void DM_InputStrip::Reset(bool inKeepLevels)
{
    DM_AudioStrip::Reset(inKeepLevels);
    mInputDirect.RequestSetValue(false);
    for (int32_t bus = 0; bus < cNumberGroupBuses; ++bus)
    {
        mBusAssigns.mIsAssigned[bus].RequestSetValue(false);
        // A cleared bus assignment goes back to stereo, not to mono.
        mBusAssigns.mIsStereo[bus].RequestSetValue(true);
    }
    for (DM_Property<bool>& link : mBusAssigns.mIsLinked)
        link.RequestSetValue(false);
    mEQIsIn.RequestSetValue(false);
    mEQIsAnalog.RequestSetValue(false);
    ResetEQBands();
    for (DM_NonMicPreInputGainControl& gain : mInputGain)
        DM_RequestDefault(gain);

    DM_IF_StripConsole* console = DM_IF_StripConsole::sConsole;
    // This has to run before the input patches are cleared below, because the stage input whose
    // gain returns to its default is found through the strip's left patch. Keeping levels leaves
    // pad, phantom power and these gains as they are.
    if (!inKeepLevels && console != nullptr)
    {
        console->SetInputStripPad(*this, false);
        console->SetInputStripPhantomPower(*this, false);
        const DM_PatchBayIO left = mInput[eSide_Left].GetValue();
        // The stage input's gain is reset only when no rack position feeds the strip and the left
        // patch is a real input on one of the two stage boxes.
        if (mFXInputSourceRackPos.GetValue() < 1 && IsRealStageInput(left))
            if (DM_Control* gain = console->GetNthInputGainControl(left.GetNthInput()))
                DM_RequestDefault(*gain);
        DM_PatchBayIO patch;
        if (DM_Control* gain = console->GetInputStripGainControl(mStripType, true, patch))
            DM_RequestDefault(*gain);
    }

    for (DM_Property<DM_PatchBayIO>& input : mInput)
        input.RequestSetValue(DM_PatchBayIO());
    // The effect patch of the feeding rack slot is reset even when levels are kept; a position of
    // 0 means that there is none.
    const int32_t rackPos = mFXInputSourceRackPos.GetValue();
    if (rackPos > 0 && console != nullptr)
        console->ResetEffectPatch(rackPos);
    for (DM_AuxSendPair& pair : mAuxSends)
        pair.RequestReset();
    mIsBankSafe = 0;
    mMapEQPlugIn.RequestSetValue(false);
    mMapCompLimPlugIn.RequestSetValue(false);
    mMapExpGatePlugIn.RequestSetValue(false);
}

bool DM_InputStrip::IsMutedBySoloInPlace() const
{
    const DM_IF_StripConsole* console = DM_IF_StripConsole::sConsole;
    // Three things must hold for the mute: the operation is solo in place, at least one of the two
    // solo counts is above 0, and this strip is soloed neither directly nor implicitly.
    if (console == nullptr || console->GetSoloOperationType() != eSoloOperationType_SoloInPlace ||
        !AnySoloCount(*console))
        return false;
    return !IsSoloed() && !IsSoloedImplicitly();
}

bool DM_InputStrip::IsSoloedImplicitly() const
{
    const DM_IF_StripConsole* console = DM_IF_StripConsole::sConsole;
    // A solo-safe strip counts as soloed while anything is soloed outside PFL, which is what
    // spares it in IsMutedBySoloInPlace. In the other cases the flag that UpdateSoloedByVCA
    // maintains decides.
    if (mIsSoloSafe.GetValue() && console != nullptr && AnySoloCount(*console) &&
        console->GetSoloOperationType() != eSoloOperationType_PFL)
        return true;
    return mIsSoloedByVCA.GetValue();
}

int32_t DM_InputStrip::GetSWInsertRackPos(int32_t inSlot) const
{
    // Slot 0 is answered here because the base version gives 0 for slots outside the software
    // inserts.
    if (inSlot == 0)
        return mFXInputSourceRackPos.GetValue();
    return DM_AudioStrip::GetSWInsertRackPos(inSlot);
}

void DM_InputStrip::ResetEQBands()
{
    for (DM_EQBand& band : mEQBands)
        band.RequestDefaults();
}

bool DM_InputStrip::AnyAuxSendPairOn(int32_t inMode) const
{
    for (const DM_AuxSendPair& pair : mAuxSends)
    {
        const DM_Property<bool>& first = pair.mSends[0].mIsOn;
        if (inMode == 1 ? first.GetOnlineValue() : first.GetValue())
            return true;
    }
    return false;
}

// DM_MicLineInputStrip

DM_MicLineInputStrip::DM_MicLineInputStrip() : DM_InputStrip(eStripType_Input_MicLine)
{
    mDynamicsPreEQ.SetStoredValue(true);
    mIsActive.SetStoredValue(true);
}

void DM_MicLineInputStrip::Reset(bool inKeepLevels)
{
    DM_InputStrip::Reset(inKeepLevels);
    mHPF.mIsIn.RequestSetValue(false);
    DM_RequestDefault(mHPF.mFrequency);
    mDynamicsPreEQ.RequestSetValue(true);
    mCompLim.RequestReset();
    mExpGate.RequestReset();
}

// DM_FXReturnInputStrip

DM_FXReturnInputStrip::DM_FXReturnInputStrip() : DM_InputStrip(eStripType_Input_FXReturn)
{
    // The base constructors have already stored a mono strip, so this has to come after them.
    mIsStereo.SetStoredValue(true);
    mIsSoloSafe.SetStoredValue(false);
    for (int32_t set = 0; set < cNumberEQSets; ++set)
    {
        // With the bands in the order Hi, HiMid, LoMid, Lo, the two sets give indexes 1 and 5 here
        // and 2 and 6 below.
        mEQBands[set * eEQBand_TotalNumber + eEQBand_HiMid].mIsIn.SetStoredValue(false);
        mEQBands[set * eEQBand_TotalNumber + eEQBand_LoMid].mIsIn.SetStoredValue(false);
    }
}

// Out of line: a strip destroys hundreds of properties.
DM_InputStrip::~DM_InputStrip() = default;
DM_MicLineInputStrip::~DM_MicLineInputStrip() = default;
DM_FXReturnInputStrip::~DM_FXReturnInputStrip() = default;
