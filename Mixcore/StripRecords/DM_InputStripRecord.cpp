// The "InputStrip" record of channels and FX returns: group-bus assignments, the active EQ set,
// input gains and patches, aux sends and the plug-in mappings.
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/StripRecords/DM_StripRecordIO.h"

#include <algorithm>

namespace
{
constexpr const char* kInputKey = "InputStrip";
constexpr uint32_t kInputReserve = 60;

// Stored aux-send pairs: 12 from file version 1.1 on, 8 before.
int32_t StoredAuxPairs(int32_t inVersion)
{
    // The result must match the number of pairs in the file exactly. A wrong count would make the
    // fields after the aux sends start at the wrong byte.
    return inVersion >= cStripFileVersion_1_1 ? cMaxNumberAuxSendBusPairs : 8;
}

bool ReadBand(DM_RecordReader& inReader, DM_EQBand& outBand, bool inApply)
{
    return inReader.Read(outBand.mIsIn, inApply) && inReader.Read(outBand.mIsBell, inApply) &&
           inReader.ReadS32(outBand.mGain, inApply) &&
           inReader.ReadS32(outBand.mFrequency, inApply) && inReader.ReadS32(outBand.mQ, inApply);
}

// Switches and EQ up to the input gains; false at the first field missing.
bool ReadSwitchesAndEQ(DM_RecordReader& inReader, DM_InputStrip& outStrip, bool inApply)
{
    // A missing field ends the read at once. What was applied before it stays, and
    // DM_InputStripRecord::Read then skips the rest of the record.
    if (!inReader.Read(outStrip.mInputDirect, inApply))
        return false;
    DM_BusAssigns& buses = outStrip.mBusAssigns;
    // The assigned, stereo and linked flags are stored as three whole runs, not bus by bus, so the
    // three loops cannot be merged.
    for (DM_Property<bool>& assigned : buses.mIsAssigned)
        if (!inReader.Read(assigned, inApply))
            return false;
    for (DM_Property<bool>& stereo : buses.mIsStereo)
        if (!inReader.Read(stereo, inApply))
            return false;
    for (DM_Property<bool>& linked : buses.mIsLinked)
        if (!inReader.Read(linked, inApply))
            return false;
    // Kept in a local because the record's own flag has to choose the EQ set below, even when
    // inApply is false and the strip's property is not changed.
    bool analog = false;
    if (!inReader.Read(outStrip.mEQIsIn, inApply) || !inReader.GetBool(analog))
        return false;
    if (inApply)
        outStrip.mEQIsAnalog.RequestSetValue(analog);
    if (!inReader.Read(outStrip.mMapEQPlugIn, inApply))
        return false;
    // The strip holds two sets one after the other, the analog one in the second half of mEQBands.
    // The set not named by the record is left untouched.
    DM_EQBand* set = outStrip.mEQBands + (analog ? eEQBand_TotalNumber : 0);
    for (int32_t band = 0; band < eEQBand_TotalNumber; ++band)
        if (!ReadBand(inReader, set[band], inApply))
            return false;
    return inReader.ReadS32(outStrip.mInputGain[eSide_Left], inApply) &&
           inReader.ReadS32(outStrip.mInputGain[eSide_Right], inApply);
}

bool ReadAuxSends(DM_RecordReader& inReader, DM_InputStrip& outStrip, int32_t inMode,
                  const DM_StripLoadContext& inContext)
{
    const int32_t stored = StoredAuxPairs(inContext.mVersion);
    // All stored pairs are read, but only those the present configuration has are applied. With 12
    // stored pairs and 16 sends in use, pairs 0-7 are applied and 8-11 passed over; with 8 stored
    // and 24 in use, pairs 8-11 of the strip keep their values.
    const int32_t applied = std::min(stored, inContext.mCurrentConfig.GetNumberAuxSendsInUse() / 2);
    const bool apply = inMode != eStripReadMode_MergeRight;
    for (int32_t pair = 0; pair < stored; ++pair)
    {
        DM_AuxSendPair& sends = outStrip.mAuxSends[pair];
        const bool applyPair = apply && pair < applied;
        // Aux pans are stored in 16 bits, unlike the 32-bit main pan, and get the same conversion
        // for the read mode.
        int16_t pan = 0;
        if (!inReader.Get(pan))
            return false;
        if (applyPair)
            sends.mPan.RequestSetValue(DM_PanForReadMode(pan, inMode));
        for (DM_AuxSend& send : sends.mSends)
            if (!inReader.Read(send.mIsOn, applyPair) || !inReader.Read(send.mIsPre, applyPair) ||
                !inReader.ReadS16(send.mLevel, applyPair))
                return false;
    }
    return true;
}
} // namespace

void DM_InputStripRecord::Write(const DM_InputStrip& inStrip, St_Storage& outStorage)
{
    DM_AudioStripRecord::Write(inStrip, outStorage);
    DM_RecordWriter writer(outStorage, kInputKey, kInputReserve);
    writer.PutU8(inStrip.mInputDirect.GetValue());
    const DM_BusAssigns& buses = inStrip.mBusAssigns;
    for (const DM_Property<bool>& assigned : buses.mIsAssigned)
        writer.PutU8(assigned.GetValue());
    for (const DM_Property<bool>& stereo : buses.mIsStereo)
        writer.PutU8(stereo.GetValue());
    for (const DM_Property<bool>& linked : buses.mIsLinked)
        writer.PutU8(linked.GetValue());
    writer.PutU8(inStrip.mEQIsIn.GetValue());
    const bool analog = inStrip.mEQIsAnalog.GetValue();
    writer.PutU8(analog);
    writer.PutU8(inStrip.mMapEQPlugIn.GetValue());
    // Only the EQ set in use is saved, picked by the flag written just before, so the other set's
    // values are not in the record.
    const DM_EQBand* set = inStrip.mEQBands + (analog ? eEQBand_TotalNumber : 0);
    for (int32_t band = 0; band < eEQBand_TotalNumber; ++band)
    {
        writer.PutU8(set[band].mIsIn.GetValue());
        writer.PutU8(set[band].mIsBell.GetValue());
        writer.PutS32(set[band].mGain.GetValue());
        writer.PutS32(set[band].mFrequency.GetValue());
        writer.PutS32(set[band].mQ.GetValue());
    }
    writer.PutS32(inStrip.mInputGain[eSide_Left].GetValue());
    writer.PutS32(inStrip.mInputGain[eSide_Right].GetValue());
    writer.PutPoint(inStrip.mInput[eSide_Left].GetValue());
    writer.PutPoint(inStrip.mInput[eSide_Right].GetValue());
    // Every pair of the strip is written, in use or not. The length of mAuxSends has to agree with
    // the count StoredAuxPairs gives for the current file version.
    for (const DM_AuxSendPair& pair : inStrip.mAuxSends)
    {
        writer.PutS16(pair.mPan.GetValue());
        for (const DM_AuxSend& send : pair.mSends)
        {
            writer.PutU8(send.mIsOn.GetValue());
            writer.PutU8(send.mIsPre.GetValue());
            writer.PutS16(send.mLevel.GetValue());
        }
    }
    writer.PutByte(inStrip.mIsBankSafe);
    writer.PutU8(inStrip.mMapCompLimPlugIn.GetValue());
    writer.PutU8(inStrip.mMapExpGatePlugIn.GetValue());
}

void DM_InputStripRecord::Read(DM_InputStrip& outStrip, St_Storage& inStorage, int32_t inMode,
                               DM_StripLoadContext& inOutContext)
{
    DM_AudioStripRecord::Read(outStrip, inStorage, inMode, inOutContext);
    DM_RecordReader reader(inStorage, kInputKey);
    const bool apply = inMode != eStripReadMode_MergeRight;
    // The order of the three calls is the order of the record, and a short record stops the read
    // at the first failure. In a right merge the patches are the only part of this record that can
    // change the strip: its first input point becomes the right input.
    if (!ReadSwitchesAndEQ(reader, outStrip, apply) ||
        !DM_ReadSidePatches(reader, outStrip.mInput, true, outStrip.mIsStereo.GetValue(), inMode,
                            inOutContext, __FILE__, __LINE__) ||
        !ReadAuxSends(reader, outStrip, inMode, inOutContext))
        return;
    // Read through a local because mIsBankSafe is a plain member, not a property, and must stay
    // unchanged in a right merge.
    uint8_t bankSafe = 0;
    if (!reader.Get(bankSafe))
        return;
    if (apply)
        outStrip.mIsBankSafe = bankSafe;
    // The second mapping is tried only if the first was there, so a record ending here leaves it
    // as it was.
    if (reader.Read(outStrip.mMapCompLimPlugIn, apply))
        reader.Read(outStrip.mMapExpGatePlugIn, apply);
}
