// The "AudioStrip" record: pans, bus assignments, delay, direct output, memberships and the
// hardware insert of every strip that carries audio.
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Mixcore/StripRecords/DM_StripRecordIO.h"

namespace
{
constexpr const char* kKey = "AudioStrip";
constexpr uint32_t kReserve = 256;

bool ReadMask(DM_RecordReader& inReader, DM_Property<Cmn_SimpleBitMask<8, unsigned char>>& outMask,
              bool inApply)
{
    // The byte is taken from the record even when it is not applied, because the fields have no
    // tags and the next one is found only by reading past this one.
    uint8_t bits = 0;
    if (!inReader.Get(bits))
        return false;
    if (inApply)
        outMask.RequestSetValue(Cmn_SimpleBitMask<8, unsigned char>{bits});
    return true;
}

// Up to the patches; false at the first field missing.
bool ReadAudioFields(DM_RecordReader& inReader, DM_AudioStrip& outStrip, int32_t inMode,
                     const DM_StripLoadContext& inContext)
{
    // The fields must be read in exactly the order in which Write puts them. When a right half is
    // merged in, they are passed over without changing the strip, which keeps its own settings.
    const bool apply = inMode != eStripReadMode_MergeRight;
    const bool stereo = outStrip.mIsStereo.GetValue();
    int32_t pan = 0;
    int32_t width = 0;
    if (!inReader.Get(pan) || !inReader.Get(width))
        return false;
    if (apply)
        outStrip.mMainPan.RequestSetValue(DM_PanForReadMode(pan, inMode));
    // The stored width is used only when the strip is read in the same form. In other applied
    // modes a stereo strip gets 100, and a mono strip's width is left alone.
    if (apply && stereo)
        outStrip.mMainPanWidth.RequestSetValue(inMode == eStripReadMode_Same ? width : 100);
    // The chain stops at the first missing field: fields already applied stay applied, and the
    // later ones keep their present values. The mono bus assignment is also skipped when the main
    // bus modes differ, though its byte is still consumed.
    return inReader.Read(outStrip.mLRBusIsAssigned, apply) &&
           inReader.Read(outStrip.mCMonoBusIsAssigned, apply && inContext.MainBusModesMatch()) &&
           inReader.Read(outStrip.mPhaseIsInverted, apply) &&
           inReader.Read(outStrip.mDelay.mIsIn, apply) &&
           inReader.ReadS32(outStrip.mDelay.mTime, apply) &&
           inReader.Read(outStrip.mDirectOutIsOn, apply) &&
           inReader.ReadS32(outStrip.mDirectOutPickOffPoint, apply) &&
           inReader.ReadS32(outStrip.mDirectOutLevel, apply) &&
           ReadMask(inReader, outStrip.mMuteGroups, apply) &&
           ReadMask(inReader, outStrip.mVCAMembership, apply) &&
           inReader.ReadS32(outStrip.mSWInsertLastAccessed, apply) &&
           inReader.Read(outStrip.mHWInsertIsOn, apply) &&
           inReader.ReadS32(outStrip.mHWInsertPosition, apply);
}
} // namespace

bool DM_ReadSidePatches(DM_RecordReader& inReader, DM_Property<DM_PatchBayIO> (&outPatches)[2],
                        bool inInput, bool inIsStereo, int32_t inMode,
                        DM_StripLoadContext& inOutContext, const char* inFile, int inLine)
{
    const auto apply = [&](int32_t inSide, DM_PatchBayIO inPoint, bool inValid)
    {
        // An invalid point raises a warning in the load context but is still requested, so loading
        // goes on.
        if (!inValid)
            inOutContext.mWarnings |= cStripLoadWarning_InvalidPatchPoint;
        outPatches[inSide].RequestSetValue(inPoint);
    };
    DM_PatchBayIO point;
    bool valid = false;
    if (!inReader.GetPoint(inInput, point, valid))
        return false;
    // The record's first point is its left side. In a right merge it becomes the strip's right
    // side, which needs a stereo strip, and in right-half mode it is passed over.
    if (inMode == eStripReadMode_MergeRight)
    {
        if (inIsStereo)
            apply(eSide_Right, point, valid);
        else
            Cmn_Assert::FailedVerify("mIsStereo.GetValue()", inFile, inLine);
    }
    else if (inMode != eStripReadMode_RightHalf)
        apply(eSide_Left, point, valid);

    if (!inReader.GetPoint(inInput, point, valid))
        return false;
    // The second point is the record's right side. A stereo strip read in the same form takes it
    // on the right, and a mono strip in right-half mode takes it on its left. Otherwise it is read
    // only to move past it.
    if (inIsStereo && inMode == eStripReadMode_Same)
        apply(eSide_Right, point, valid);
    else if (!inIsStereo && inMode == eStripReadMode_RightHalf)
        apply(eSide_Left, point, valid);
    return true;
}

void DM_AudioStripRecord::Write(const DM_AudioStrip& inStrip, St_Storage& outStorage)
{
    // The base record is written first under its own key, and Read follows the same order.
    DM_StripRecord::Write(inStrip, outStorage);
    DM_RecordWriter writer(outStorage, kKey, kReserve);
    writer.PutS32(inStrip.mMainPan.GetValue());
    writer.PutS32(inStrip.mMainPanWidth.GetValue());
    writer.PutU8(inStrip.mLRBusIsAssigned.GetValue());
    writer.PutU8(inStrip.mCMonoBusIsAssigned.GetValue());
    writer.PutU8(inStrip.mPhaseIsInverted.GetValue());
    writer.PutU8(inStrip.mDelay.mIsIn.GetValue());
    writer.PutS32(inStrip.mDelay.mTime.GetValue());
    writer.PutU8(inStrip.mDirectOutIsOn.GetValue());
    writer.PutS32(inStrip.mDirectOutPickOffPoint.GetValue());
    writer.PutS32(inStrip.mDirectOutLevel.GetValue());
    writer.PutByte(inStrip.mMuteGroups.GetValue().mBits);
    writer.PutByte(inStrip.mVCAMembership.GetValue().mBits);
    writer.PutS32(inStrip.mSWInsertLastAccessed.GetValue());
    writer.PutU8(inStrip.mHWInsertIsOn.GetValue());
    writer.PutS32(inStrip.mHWInsertPosition.GetValue());
    // Both sides are written for mono strips too, because DM_ReadSidePatches expects two points in
    // every record.
    writer.PutPoint(inStrip.mHWInsertPatch[eSide_Left].GetValue());
    writer.PutPoint(inStrip.mHWInsertPatch[eSide_Right].GetValue());
    writer.PutU8(inStrip.mMapCompOverGatePlugIn.GetValue());
}

void DM_AudioStripRecord::Read(DM_AudioStrip& outStrip, St_Storage& inStorage, int32_t inMode,
                               DM_StripLoadContext& inOutContext)
{
    DM_StripRecord::Read(outStrip, inStorage, inMode, inOutContext);
    DM_RecordReader reader(inStorage, kKey);
    // mIsStereo is taken from the strip as it stands after the base record was read. The plug-in
    // mapping is the last field, so it is read only when everything before it was present.
    if (ReadAudioFields(reader, outStrip, inMode, inOutContext) &&
        DM_ReadSidePatches(reader, outStrip.mHWInsertPatch, false, outStrip.mIsStereo.GetValue(),
                           inMode, inOutContext, __FILE__, __LINE__))
        reader.Read(outStrip.mMapCompOverGatePlugIn, inMode != eStripReadMode_MergeRight);
}
