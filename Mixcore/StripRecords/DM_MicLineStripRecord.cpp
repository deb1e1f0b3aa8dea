// The "MicLineInputStrip" record of channels: high-pass filter, dynamics order, compressor and
// gate with their side chains.
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/StripRecords/DM_StripRecordIO.h"

#include <array>

namespace
{
constexpr const char* kMicLineKey = "MicLineInputStrip";
constexpr uint32_t kMicLineReserve = 64;

// The six controls of each dynamics section, in record order.
std::array<DM_Control*, 6> Controls(DM_CompLimSection& inSection)
{
    // This order is the file format: Write and Read both walk the array, so moving an entry would
    // load old files into the wrong controls. The pointers lead into the section passed in and
    // last only as long as it does.
    return {&inSection.mThreshold,   &inSection.mRatio,     &inSection.mAttackTime,
            &inSection.mReleaseTime, &inSection.mKneeWidth, &inSection.mMakeupGain};
}
// The gate has hold time and range in the last two places, where the compressor has knee width and
// make-up gain.
std::array<DM_Control*, 6> Controls(DM_ExpGateSection& inSection)
{
    return {&inSection.mThreshold,   &inSection.mRatio,    &inSection.mAttackTime,
            &inSection.mReleaseTime, &inSection.mHoldTime, &inSection.mRange};
}

// The field order must stay the same as in ReadSidechain, with the key source last as its raw
// word.
void WriteSidechain(DM_RecordWriter& outWriter, const DM_SidechainFilters& inSidechain)
{
    outWriter.PutU8(inSidechain.mHPFIsIn.GetValue());
    outWriter.PutS32(inSidechain.mHPFFrequency.GetValue());
    outWriter.PutU8(inSidechain.mLPFIsIn.GetValue());
    outWriter.PutS32(inSidechain.mLPFFrequency.GetValue());
    outWriter.PutU8(inSidechain.mKeyIsIn.GetValue());
    outWriter.PutU8(inSidechain.mListen.GetValue());
    outWriter.PutU32(inSidechain.mKeySource.GetValue().GetRaw());
}

// The filters, key and listen switches; the stored key source in outKeySource.
bool ReadSidechain(DM_RecordReader& inReader, DM_SidechainFilters& outSidechain, bool inApply,
                   uint32_t& outKeySource)
{
    // Each read runs only if the one before it succeeded, so false means that the record ended
    // early and outKeySource must not be used. With inApply false the fields are still read in
    // order, but the members keep their values.
    return inReader.Read(outSidechain.mHPFIsIn, inApply) &&
           inReader.ReadS32(outSidechain.mHPFFrequency, inApply) &&
           inReader.Read(outSidechain.mLPFIsIn, inApply) &&
           inReader.ReadS32(outSidechain.mLPFFrequency, inApply) &&
           inReader.Read(outSidechain.mKeyIsIn, inApply) &&
           inReader.Read(outSidechain.mListen, inApply) && inReader.Get(outKeySource);
}

// A gate key is taken from an input strip or a raw input: one naming an output strip falls back
// to the default source.
void ApplyGateKey(DM_Property<DM_ExternalSource>& outKeySource, uint32_t inStored,
                  const DM_StripLoadContext& inContext)
{
    DM_ExternalSource source;
    source.SetFromRaw(inStored, false);
    // A refused source leaves the gate's present key as it is, unlike an output strip, which
    // resets it to the default.
    if (!inContext.AcceptExternalSource(source))
        return;
    // This test comes after the acceptance check because that check may rewrite the source, and
    // the rewritten one is what gets applied. A raw input skips the strip type test.
    if (!source.IsRawInputNotStrip() && source.GetStripType().IsAnAudioMaster())
        source = DM_ExternalSource();
    outKeySource.RequestSetValue(source);
}
} // namespace

void DM_MicLineStripRecord::Write(const DM_MicLineInputStrip& inStrip, St_Storage& outStorage)
{
    DM_InputStripRecord::Write(inStrip, outStorage);
    DM_RecordWriter writer(outStorage, kMicLineKey, kMicLineReserve);
    writer.PutU8(inStrip.mHPF.mIsIn.GetValue());
    writer.PutS32(inStrip.mHPF.mFrequency.GetValue());
    writer.PutU8(inStrip.mDynamicsPreEQ.GetValue());
    // Controls() only hands out the members to read them here.
    const DM_CompLimSection& comp = inStrip.mCompLim;
    writer.PutU8(comp.mIsIn.GetValue());
    for (const DM_Control* control : Controls(const_cast<DM_CompLimSection&>(comp)))
        writer.PutS32(control->GetValue());
    // The compressor's key source is written although Read drops it. It has to stay in the record,
    // since the gate's fields follow it.
    WriteSidechain(writer, comp.mSidechain);
    const DM_ExpGateSection& gate = inStrip.mExpGate;
    writer.PutU8(gate.mIsIn.GetValue());
    for (const DM_Control* control : Controls(const_cast<DM_ExpGateSection&>(gate)))
        writer.PutS32(control->GetValue());
    WriteSidechain(writer, gate.mSidechain);
}

void DM_MicLineStripRecord::Read(DM_MicLineInputStrip& outStrip, St_Storage& inStorage,
                                 int32_t inMode, DM_StripLoadContext& inOutContext)
{
    DM_InputStripRecord::Read(outStrip, inStorage, inMode, inOutContext);
    DM_RecordReader reader(inStorage, kMicLineKey);
    // In the merge mode the strip already holds the left record's dynamics, so the right one is
    // read through without changing anything. The other four modes apply each field.
    const bool apply = inMode != eStripReadMode_MergeRight;
    if (!reader.Read(outStrip.mHPF.mIsIn, apply) ||
        !reader.ReadS32(outStrip.mHPF.mFrequency, apply) ||
        !reader.Read(outStrip.mDynamicsPreEQ, apply))
        return;
    DM_CompLimSection& comp = outStrip.mCompLim;
    // Both side chains read into this variable. The compressor's word is overwritten by the
    // gate's, and only the latter is used.
    uint32_t key = 0;
    if (!reader.Read(comp.mIsIn, apply))
        return;
    // A record that ends among the controls leaves the earlier ones applied and the later ones,
    // with the whole gate, untouched.
    for (DM_Control* control : Controls(comp))
        if (!reader.ReadS32(*control, apply))
            return;
    // The compressor's key source is not restored.
    if (!ReadSidechain(reader, comp.mSidechain, apply, key))
        return;
    DM_ExpGateSection& gate = outStrip.mExpGate;
    if (!reader.Read(gate.mIsIn, apply))
        return;
    for (DM_Control* control : Controls(gate))
        if (!reader.ReadS32(*control, apply))
            return;
    // The key is applied last, and only when the gate's side chain was read to its end.
    if (ReadSidechain(reader, gate.mSidechain, apply, key) && apply)
        ApplyGateKey(gate.mSidechain.mKeySource, key, inOutContext);
}
