/*
 * Carries strip references and source indexes stored in a snapshot over to the console's present
 * channel layout and bus mode. Strip queries go to the cached facts when the read has them,
 * otherwise straight to the console. Sources and patches share ConvertStrip, which moves mic/line
 * channels through the convertor, and a moved strip is then checked against the strips the console
 * has now. After a false return the output may already have been written, so callers must go by
 * the return value.
 */
#include "Mixcore/Public/Snapshots/DM_SnapshotReadParams.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"
#include "Mixcore/Public/Strips/DM_StripQueries.h"
#include "Mixcore/Public/Vocabulary/DM_EffectPatch.h"

// Without a file configuration the file counts as matching the console, so DM_ConvertSourceIndex,
// given these modes, finds them equal and changes nothing.
int32_t DM_SnapshotReadParams::GetFileBusMode() const
{
    return mFileConfig ? mFileConfig->mBusConfigMode : mCurrentBusMode;
}

int32_t DM_SnapshotReadParams::GetFileLCRMode() const
{
    return mFileConfig ? mFileConfig->mLCRNotLRMPanning : mCurrentLCRMode;
}

namespace
{
// The strip of a linear index, for the types whose strips the facts hold.
bool IsFactsStrip(DM_StripType inStrip)
{
    return inStrip.IsValid() && !inStrip.IsNone();
}
} // namespace

// Walks each type from index 0 until Make gives a strip that IsFactsStrip rejects. Entries that no
// strip reaches stay unset, which is why the lookups below apply the same test before they index
// the arrays.
DM_SnapshotStripFacts::DM_SnapshotStripFacts()
{
    for (uint32_t type = eStripType_Input_MicLine; type <= eStripType_VCA; ++type)
        for (uint32_t index = 0;; ++index)
        {
            const DM_StripType strip = DM_StripType::Make(type, index);
            if (!IsFactsStrip(strip))
                break;
            const int32_t linear = strip.GetLinearIndex();
            mAvailable[linear] = DM_IF_StripQueries::IsAvailable(strip);
            mStereo[linear] = DM_IF_StripQueries::IsStereoStrip(strip);
        }
}

bool DM_SnapshotStripFacts::IsAvailable(DM_StripType inStrip) const
{
    return IsFactsStrip(inStrip) ? mAvailable[inStrip.GetLinearIndex()]
                                 : DM_IF_StripQueries::IsAvailable(inStrip);
}

bool DM_SnapshotStripFacts::IsStereo(DM_StripType inStrip) const
{
    return IsFactsStrip(inStrip) ? mStereo[inStrip.GetLinearIndex()]
                                 : DM_IF_StripQueries::IsStereoStrip(inStrip);
}

bool DM_SnapshotReadParams::IsAvailable(DM_StripType inStrip) const
{
    return mStripFacts ? mStripFacts->IsAvailable(inStrip)
                       : DM_IF_StripQueries::IsAvailable(inStrip);
}

bool DM_SnapshotReadParams::IsStereo(DM_StripType inStrip) const
{
    return mStripFacts ? mStripFacts->IsStereo(inStrip)
                       : DM_IF_StripQueries::IsStereoStrip(inStrip);
}

namespace
{
// A channel moves with the convertor; other strips stay. False when the channel is unmapped.
bool ConvertStrip(const DM_MicLineConvertor* inConvertor, DM_StripType inStrip, bool inIsLeft,
                  DM_StripType& outStrip, bool& outIsLeft)
{
    // Filled first, so that the early return hands back the strip and side unmoved.
    outStrip = inStrip;
    outIsLeft = inIsLeft;
    if (inConvertor == nullptr || inStrip.GetType() != eStripType_Input_MicLine)
        return true;
    int32_t index = 0;
    if (!inConvertor->OldToNewStripSide(inStrip.GetIndex(), inIsLeft, index, outIsLeft))
        return false;
    outStrip = DM_StripType(eStripType_Input_MicLine, index);
    return true;
}

// The 12-bit strip field of a patch word at inShift, moved with the convertor.
bool ConvertPatchStrip(const DM_MicLineConvertor* inConvertor, uint32_t& ioWord, int32_t inShift)
{
    DM_StripType strip;
    // A field that decodes to no strip has nothing to move, so the word stays as it is and this is
    // no failure.
    if (!strip.SetFrom12Bits(static_cast<uint16_t>((ioWord >> inShift) & 0xFFF)))
        return true;
    DM_StripType moved;
    bool isLeft = true;
    if (!ConvertStrip(inConvertor, strip, true, moved, isLeft))
        return false;
    // Clears the 12 bits and puts the moved strip in their place; with inShift 18 these are bits
    // 18 to 29, and the other bits keep their values.
    ioWord =
        (ioWord & ~(0xFFFu << inShift)) | (static_cast<uint32_t>(moved.mValue & 0xFFF) << inShift);
    return true;
}
} // namespace

bool DM_ConvertExternalSource(const DM_MicLineConvertor* inConvertor, DM_ExternalSource inSource,
                              DM_ExternalSource& outSource)
{
    outSource = inSource;
    if (inSource.IsRawInputNotStrip())
        return inSource.IsValid();
    const DM_StripType strip = inSource.GetStripType();
    if (strip.IsNone())
        return inSource.IsValid();
    DM_StripType moved;
    bool isLeft = true;
    if (!ConvertStrip(inConvertor, strip, inSource.IsLeftSide(), moved, isLeft))
        return false;
    // Rebuilt with the side the convertor gave, since a channel can change side as it moves; the
    // pick-off point is kept.
    outSource.InitFromStrip(moved.mValue, isLeft, inSource.GetPickOffPoint());
    return DM_IF_StripQueries::IsAvailable(moved);
}

bool DM_ConvertPlugInPatch(const DM_EffectPatch& inPatch, const DM_MicLineConvertor* inConvertor,
                           int32_t inRackPos, DM_EffectPatch& outPatch)
{
    uint32_t word = inPatch.GetRaw();
    // The low field is moved only when the patch says that it holds a strip; otherwise its bits
    // must not be read as one.
    if (!ConvertPatchStrip(inConvertor, word, 18) ||
        (inPatch.IsStripNotAToDOutput() && !ConvertPatchStrip(inConvertor, word, 0)))
        return false;
    if (!outPatch.SetFromRaw(word, false))
        return false;
    return !outPatch.DependsOnUnavailableStrip() && outPatch.IsValidForRackPos(inRackPos);
}

bool DM_ConvertSourceIndex(int32_t inFileBusMode, int32_t inFileLCRMode, int32_t inCurrentBusMode,
                           int32_t inCurrentLCRMode, int32_t& ioIndex)
{
    const bool inRange = ioIndex >= 0 && ioIndex <= 35;
    if (inFileBusMode != inCurrentBusMode)
    {
        if (ioIndex > 3 && ioIndex <= 27)
        {
            // Only a change to or from mode 0 moves bus indexes. Leaving mode 0, 14 becomes 22;
            // entering it, 22 becomes 14; 5 becomes 0 either way. Between two non-zero modes the
            // index stays.
            if (inFileBusMode == 0)
                ioIndex = ioIndex < 12 || ioIndex > 19 ? 0 : ioIndex + 8;
            else if (inCurrentBusMode == 0)
                ioIndex = ioIndex > 19 ? ioIndex - 8 : 0;
        }
    }
    else if (inFileLCRMode != inCurrentLCRMode && ioIndex == 3)
        ioIndex = 0;
    return inRange;
}
