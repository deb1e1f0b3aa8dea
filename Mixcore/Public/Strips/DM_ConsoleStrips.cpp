/*
 * Finds a strip of the console either by strip type and index or by its 1-based place among the
 * strips in use. The type lookups form a chain: GetStrip hands audio types to GetAudioStrip, which
 * keeps the two input types and hands the rest to GetAudioMasterStrip. They check the index
 * against the full array size, while the n-th lookups stop at the counts in force at the call, so
 * the same number can reach another strip once those counts change.
 */
#include "Mixcore/Public/Strips/DM_ConsoleStrips.h"

#include "LSCmn/Cmn_Assert.h"

namespace
{
// The strips of a kind in use: the console's count, all of them without a console.
int32_t NumberInUse(EStripType inType, int32_t inMaximum)
{
    if (DM_IF_StripConsole::sConsole == nullptr)
        return inMaximum;
    const int32_t count = DM_IF_StripConsole::sConsole->GetNumberStrips(inType);
    // Clamped to 0..inMaximum because the n-th lookups index the arrays straight from this count:
    // with a maximum of 48, a count of 60 gives 48 and -1 gives 0.
    return count < 0 ? 0 : (count > inMaximum ? inMaximum : count);
}

// The strip at a 0-based index of an array, or null (reported) past its end.
template <class TArray> auto* At(TArray& inArray, int32_t inIndex)
{
    // The null is cast to the element's pointer type because both returns must agree for auto* to
    // be deduced.
    if (!Cmn_VERIFY(inIndex < TArray::cSize))
        return static_cast<decltype(&inArray[0])>(nullptr);
    return &inArray[inIndex];
}

// Walks ranges of strips in order to the 1-based n-th one.
template <class TArray>
bool TakeFrom(TArray& inArray, int32_t inInUse, int32_t& inOutNth, DM_AudioMasterStrip*& outStrip)
{
    if (inOutNth <= inInUse)
    {
        outStrip = &inArray[inOutNth - 1];
        return true;
    }
    // Skips this range so that the next call counts from its own start: with 3 mains and 8 groups
    // in use, place 12 becomes 9, then 1, the first aux.
    inOutNth -= inInUse;
    return false;
}
} // namespace

DM_Strip* DM_ConsoleStrips::GetStrip(DM_StripType inStrip)
{
    if (inStrip.IsAnAudio())
        return GetAudioStrip(inStrip);
    if (inStrip.GetType() == eStripType_VCA)
        return At(mVCAStrips, inStrip.GetIndex());
    Cmn_VERIFY(false);
    return At(mMicLineStrips, inStrip.GetIndex());
}

DM_AudioStrip* DM_ConsoleStrips::GetAudioStrip(DM_StripType inStrip)
{
    const int32_t index = inStrip.GetIndex();
    if (inStrip.GetType() == eStripType_Input_MicLine)
        return At(mMicLineStrips, index);
    if (inStrip.GetType() == eStripType_Input_FXReturn)
        return At(mFXReturnStrips, index);
    return GetAudioMasterStrip(inStrip);
}

DM_AudioMasterStrip* DM_ConsoleStrips::GetAudioMasterStrip(DM_StripType inStrip)
{
    const int32_t index = inStrip.GetIndex();
    switch (inStrip.GetType())
    {
    case eStripType_Output_Aux:
        return At(mAuxStrips, index);
    case eStripType_Output_Group:
        return At(mGroupStrips, index);
    case eStripType_Output_Matrix:
        return At(mMatrixStrips, index);
    case eStripType_Output_ZK:
        return At(mZKStrips, index);
    case eStripType_Output_LCR:
        return At(mLCRStrips, index);
    default:
        break;
    }
    Cmn_VERIFY(false);
    return At(mAuxStrips, index);
}

DM_InputStrip* DM_ConsoleStrips::GetNthInputStrip(int32_t inNth)
{
    if (inNth < 1)
        return nullptr;
    const int32_t channels = NumberInUse(eStripType_Input_MicLine, cMaxNumberMicLineInputStrips);
    if (inNth <= channels)
        return &mMicLineStrips[inNth - 1];
    // FX returns follow the last channel in use, not the last channel of the array: with 32
    // channels in use, place 33 is FX return 1, at index 0.
    const int32_t fxReturn = inNth - channels;
    if (fxReturn > NumberInUse(eStripType_Input_FXReturn, cMaxNumberFXReturnInputStrips))
        return nullptr;
    return &mFXReturnStrips[fxReturn - 1];
}

DM_AudioMasterStrip* DM_ConsoleStrips::GetNthAudioMasterStrip(int32_t inNth)
{
    if (inNth < 1)
        return nullptr;
    DM_AudioMasterStrip* strip = nullptr;
    int32_t nth = inNth;
    // The order of the calls is the numbering. The chain stops at the first range that holds the
    // place.
    if (TakeFrom(mLCRStrips, NumberInUse(eStripType_Output_LCR, cMaxNumberLCROutputStrips), nth,
                 strip) ||
        TakeFrom(mGroupStrips, NumberInUse(eStripType_Output_Group, cMaxNumberGroupOutputStrips),
                 nth, strip) ||
        TakeFrom(mAuxStrips, NumberInUse(eStripType_Output_Aux, cMaxNumberAuxOutputStrips), nth,
                 strip) ||
        TakeFrom(mMatrixStrips, NumberInUse(eStripType_Output_Matrix, cMaxNumberMatrixOutputStrips),
                 nth, strip) ||
        TakeFrom(mZKStrips, NumberInUse(eStripType_Output_ZK, cMaxNumberZKOutputStrips), nth,
                 strip))
        return strip;
    return nullptr;
}

DM_ConsoleStrips::DM_ConsoleStrips() = default;
DM_ConsoleStrips::~DM_ConsoleStrips() = default;
