// Reading a snapshot's stream: each section sought by its id, its data checked against what the
// record can hold, then the stored strips applied onto the console's configuration now.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Mixcore/Public/Snapshots/DM_Snapshot.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotReadData.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotReadParams.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotReadSteps.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotSections.h"
#include "Storage/St_Serial.h"

#include <algorithm>
#include <cstring>

namespace
{
// Where a section's body ends, and whether the read position is still inside it.
struct SectionSpan
{
    // Absolute read position of the first byte after the section's body. FindSection fills it in
    // and checks it against the stream before a reader uses it.
    uint32_t mNext = 0;
    // The test is strict, so a position equal to mNext means the body is used up. True promises
    // one byte more, not a whole field.
    bool Has(const St_Serial& inSerial) const { return inSerial.GetReadPosition() < mNext; }
    // The subtraction is unsigned and holds only while the position has not passed mNext. Position
    // 120 with mNext 160 gives 40, but position 164 would wrap to 4294967292. Callers therefore
    // ask right after FindSection or behind a Has test.
    uint32_t Length(const St_Serial& inSerial) const { return mNext - inSerial.GetReadPosition(); }
};

// Yields the text reported when a section is not found. FindSection serves every section from one
// source line, so this text, not the line number, tells which one was missing. The results are
// string literals, so the pointer stays valid after the call.
const char* SectionCheck(ESnapshotSection inId)
{
    // A section read through FindSection but not listed here still works; its report merely falls
    // back to the general text after the switch.
    switch (inId)
    {
// The # operator turns the enumerator's spelling into a literal, which the compiler joins with its
// neighbours. For eSnapshotSection_Attributes the result is
// "inSerial.ReadSection(eSnapshotSection_Attributes, nextSection)".
#define DM_SECTION_CHECK(inName)                                                                   \
    case inName:                                                                                   \
        return "inSerial.ReadSection(" #inName ", nextSection)";
        DM_SECTION_CHECK(eSnapshotSection_Attributes)
        DM_SECTION_CHECK(eSnapshotSection_ScopedDataTypes)
        DM_SECTION_CHECK(eSnapshotSection_ScopedStrips)
        DM_SECTION_CHECK(eSnapshotSection_MIDIMsgs)
        DM_SECTION_CHECK(eSnapshotSection_OutputPatching)
        DM_SECTION_CHECK(eSnapshotSection_PlugIns)
        DM_SECTION_CHECK(eSnapshotSection_ScopeStripTypes)
        DM_SECTION_CHECK(eSnapshotSection_Strip_Volume)
        DM_SECTION_CHECK(eSnapshotSection_Strip_Name)
        DM_SECTION_CHECK(eSnapshotSection_Strip_Mute)
        DM_SECTION_CHECK(eSnapshotSection_Strip_VCAMembership)
        DM_SECTION_CHECK(eSnapshotSection_Strip_Pan)
        DM_SECTION_CHECK(eSnapshotSection_Strip_HWInsert)
        DM_SECTION_CHECK(eSnapshotSection_Strip_DirectOut)
        DM_SECTION_CHECK(eSnapshotSection_Strip_Delay)
        DM_SECTION_CHECK(eSnapshotSection_Strip_Input)
        DM_SECTION_CHECK(eSnapshotSection_Strip_PreAmp)
        DM_SECTION_CHECK(eSnapshotSection_Strip_4BandEQ)
        DM_SECTION_CHECK(eSnapshotSection_Strip_AuxSet)
        DM_SECTION_CHECK(eSnapshotSection_Strip_Assigns)
        DM_SECTION_CHECK(eSnapshotSection_Strip_HPF)
        DM_SECTION_CHECK(eSnapshotSection_Strip_CompLim)
        DM_SECTION_CHECK(eSnapshotSection_Strip_GateSideChain)
        DM_SECTION_CHECK(eSnapshotSection_Strip_ExpGate)
        DM_SECTION_CHECK(eSnapshotSection_Strip_GEQ)
        DM_SECTION_CHECK(eSnapshotSection_Strip_MatrixMix)
        DM_SECTION_CHECK(eSnapshotSection_Strip_ZKMix)
        DM_SECTION_CHECK(eSnapshotSection_Strip_ToMainBusAssigns)
        DM_SECTION_CHECK(eSnapshotSection_Strip_MatrixMix_SourceIndexes)
        DM_SECTION_CHECK(eSnapshotSection_Strip_ZKMix_SourceIndexes)
        DM_SECTION_CHECK(eSnapshotSection_Strip_MatrixMix_SourceLinks)
        DM_SECTION_CHECK(eSnapshotSection_Strip_ZKMix_SourceLinks)
        DM_SECTION_CHECK(eSnapshotSection_Strip_MatrixMixV2_5)
        DM_SECTION_CHECK(eSnapshotSection_Strip_ZKMixV2_5)
        DM_SECTION_CHECK(eSnapshotSection_SnapshotID)
        DM_SECTION_CHECK(eSnapshotSection_Strip_Matrix_Pan)
        DM_SECTION_CHECK(eSnapshotSection_SnapshotUID)
#undef DM_SECTION_CHECK
    }
    return "inSerial.ReadSection(id, nextSection)";
}

// Seeks the section; a missing one is traced. A section whose end lies before its body or past
// the stream is damaged: reported, and taken as missing.
bool FindSection(St_Serial& inSerial, ESnapshotSection inId, SectionSpan& outSpan)
{
    // The end position is written straight into the caller's span, so after a false result the
    // span must not be used.
    if (!inSerial.ReadSection(inId, outSpan.mNext))
        return Cmn_Assert::FailedCheck(SectionCheck(inId), __FILE__, __LINE__);
    // The lower bound keeps SectionSpan::Length from wrapping: a body starting at 100 with an end
    // of 90 would otherwise seem to hold 4294967286 bytes. An end equal to the read position is
    // accepted and means an empty body.
    if (outSpan.mNext < inSerial.GetReadPosition() || outSpan.mNext > inSerial.GetUsed())
        return Cmn_Assert::FailedVerify("inSerial.ReadAt(nextSection)", __FILE__, __LINE__);
    return true;
}

// Moves on to the section's end whatever its reader consumed, so unknown trailing fields, leftover
// bytes and bodies given up halfway do not disturb the next search. A reader that ran past the end
// is reported, and the position is not moved back.
void EndSection(St_Serial& inSerial, const SectionSpan& inSpan)
{
    if (inSerial.GetReadPosition() <= inSpan.mNext)
        inSerial.ReadAt(inSpan.mNext);
    else
        Cmn_Assert::FailedVerify("inSerial.ReadAt(nextSection)", __FILE__, __LINE__);
}

// The element sizes of the packed sections, with the blocks they fill.
struct PackedSection
{
    // The id to seek in the stream. ReadStripSections also compares it to decide when names and
    // mutes are due.
    ESnapshotSection mId;
    ESnapshotBlock mBlock;
    // Bytes that one strip takes in the stream. It must match the stored layout exactly, since the
    // element count is derived from it.
    uint32_t mElementSize;
    // Text reported when the body cannot be mapped.
    const char* mMapCheck;
};

// The order matters. ReadStripSections walks the table from top to bottom and needs Volume before
// VCAMembership, because the number of faders sets how many names and mutes are read. Where the
// size is a sizeof, the stored bytes are taken in that structure's own layout, so changing such a
// structure changes how existing streams are split.
constexpr PackedSection kPacked[] = {
    {eSnapshotSection_Strip_Volume, eSnapshotBlock_Volume, 2,
     "inSerial.GetDataPtr((const void * &)(snapData.mStripVolumeData), size)"},
    {eSnapshotSection_Strip_VCAMembership, eSnapshotBlock_VCAMembership, 1,
     "inSerial.GetDataPtr((const void * &)(snapData.mAudioStripVCAMembershipData), size)"},
    {eSnapshotSection_Strip_Pan, eSnapshotBlock_Pan, 2,
     "inSerial.GetDataPtr((const void * &)(snapData.mAudioStripPanData), size)"},
    {eSnapshotSection_Strip_HWInsert, eSnapshotBlock_HWInsert, cSnapshotHWInsertSize,
     "inSerial.GetDataPtr((const void * &)(snapData.mAudioStripHWInsertData), size)"},
    {eSnapshotSection_Strip_DirectOut, eSnapshotBlock_DirectOut, 2,
     "inSerial.GetDataPtr((const void * &)(snapData.mAudioStripDirectOutData), size)"},
    {eSnapshotSection_Strip_Delay, eSnapshotBlock_Delay, 4,
     "inSerial.GetDataPtr((const void * &)(snapData.mAudioStripDelayData), size)"},
    {eSnapshotSection_Strip_Input, eSnapshotBlock_Input, cSnapshotInputSize,
     "inSerial.GetDataPtr((const void * &)(snapData.mInputStripInputData), size)"},
    {eSnapshotSection_Strip_PreAmp, eSnapshotBlock_PreAmp, 4,
     "inSerial.GetDataPtr((const void * &)(snapData.mInputStripPreAmpData), size)"},
    {eSnapshotSection_Strip_4BandEQ, eSnapshotBlock_4BandEQ, sizeof(DM_Snapshot4BandEQ),
     "inSerial.GetDataPtr((const void * &)(snapData.mInputStrip4BandEQData), size)"},
    {eSnapshotSection_Strip_AuxSet, eSnapshotBlock_AuxSet, sizeof(DM_SnapshotAuxSet),
     "inSerial.GetDataPtr((const void * &)(snapData.mInputStripAuxSetData), size)"},
    {eSnapshotSection_Strip_Assigns, eSnapshotBlock_BusAssigns, sizeof(DM_SnapshotBusAssigns),
     "inSerial.GetDataPtr((const void * &)(snapData.mInputStripBusAssignsData), size)"},
    {eSnapshotSection_Strip_HPF, eSnapshotBlock_HPF, 2,
     "inSerial.GetDataPtr((const void * &)(snapData.mMicLineStripHPFData), size)"},
    {eSnapshotSection_Strip_CompLim, eSnapshotBlock_CompLim, sizeof(DM_SnapshotDynamics),
     "inSerial.GetDataPtr((const void * &)(snapData.mMicLineStripCompLimData), size)"},
    {eSnapshotSection_Strip_GateSideChain, eSnapshotBlock_GateSideChain, 4,
     "inSerial.GetDataPtr((const void * &)(snapData.mMicLineStripGateSideChainData), size)"},
    {eSnapshotSection_Strip_ExpGate, eSnapshotBlock_ExpGate, sizeof(DM_SnapshotDynamics),
     "inSerial.GetDataPtr((const void * &)(snapData.mMicLineStripExpGateData), size)"},
    {eSnapshotSection_Strip_GEQ, eSnapshotBlock_GEQ, sizeof(DM_SnapshotGEQ),
     "inSerial.GetDataPtr((const void * &)(snapData.mAudioMasterStripGEQData), size)"},
    {eSnapshotSection_Strip_ToMainBusAssigns, eSnapshotBlock_GroupToMainBus, 1,
     "inSerial.GetDataPtr((const void * &)(snapData.mGroupStripToMainBusAssignsData), size)"},
    {eSnapshotSection_Strip_MatrixMix_SourceIndexes, eSnapshotBlock_MatrixSourceIndexes,
     sizeof(DM_SnapshotMixSourceIndexes),
     "inSerial.GetDataPtr((const void * &)(snapData.mMatrixStripMixSourceIndexesData), size)"},
    {eSnapshotSection_Strip_ZKMix_SourceIndexes, eSnapshotBlock_ZKSourceIndexes,
     sizeof(DM_SnapshotMixSourceIndexes),
     "inSerial.GetDataPtr((const void * &)(snapData.mZKStripMixSourceIndexesData), size)"},
    {eSnapshotSection_Strip_MatrixMix_SourceLinks, eSnapshotBlock_MatrixSourceLinks,
     sizeof(DM_SnapshotMixSourceLinks),
     "inSerial.GetDataPtr((const void * &)(snapData.mMatrixStripMixSourceLinksData), size)"},
    {eSnapshotSection_Strip_ZKMix_SourceLinks, eSnapshotBlock_ZKSourceLinks,
     sizeof(DM_SnapshotMixSourceLinks),
     "inSerial.GetDataPtr((const void * &)(snapData.mZKStripMixSourceLinksData), size)"},
};

// Maps a packed section's body; its element count follows from its length.
bool MapPacked(St_Serial& inSerial, const SectionSpan& inSpan, uint32_t inElementSize,
               const char* inMapCheck, const uint8_t*& outData, int32_t& outCount)
{
    // Cleared first, so that each early return leaves the caller with a null pointer and a count
    // of zero.
    outData = nullptr;
    outCount = 0;
    const uint32_t size = inSpan.Length(inSerial);
    // The division drops a partial element at the end: 97 bytes of 2-byte elements give 48, and
    // EndSection skips the odd byte.
    const uint32_t countPresent = size / inElementSize;
    // Too many elements reject the whole section instead of cutting it down. The limit also keeps
    // the later cast to a signed count in range.
    if (!Cmn_VERIFY(countPresent <= cMaxNumberStrips))
        return false;
    // An empty body is a success with no data, so the caller still sets its block, with a count of
    // zero.
    if (countPresent == 0)
        return true;
    // The product is at most the section's length, because the count was rounded down from it, so
    // it cannot overflow or reach into the next section.
    if (!inSerial.GetDataPtr(outData, countPresent * inElementSize))
    {
        // Cleared again, so a failure gives null whatever the failed call left in the pointer.
        outData = nullptr;
        return Cmn_Assert::FailedVerify(inMapCheck, __FILE__, __LINE__);
    }
    outCount = static_cast<int32_t>(countPresent);
    return true;
}

// The mixes of matrices and ZK mixes come from the 2.5 sections alone, rebuilt in the record's
// layout; at most as many as the console has.
void ReadMixes(St_Serial& inSerial, DM_SnapshotReadData& outData)
{
    SectionSpan span;
    const uint8_t* bytes = nullptr;
    int32_t count = 0;
    if (FindSection(inSerial, eSnapshotSection_Strip_MatrixMixV2_5, span))
    {
        // MapPacked only holds the count to the strip limit. The second test is tighter, since the
        // loop writes one matrix record per element. If either fails, no block is set and the
        // section is just skipped.
        if (MapPacked(inSerial, span, cSnapshotMatrixMixV2_5Size,
                      "inSerial.GetDataPtr((const void * &)(snapData.mMatrixStripMixData), size)",
                      bytes, count) &&
            Cmn_VERIFY(count <= cMaxNumberMatrixOutputStrips))
        {
            for (int32_t i = 0; i < count; ++i)
            {
                const uint8_t* element = bytes + i * cSnapshotMatrixMixV2_5Size;
                DM_SnapshotMatrixMix& mix = outData.mMatrixMixes[i];
                uint32_t source = 0;
                // Copied with memcpy because an element starts at an arbitrary byte address, which
                // need not be aligned for a 32-bit read.
                memcpy(&source, element, 4);
                mix.mUserSource.SetFromRaw(source, false);
                // The levels follow the 4-byte source word. The stored element's pan is not taken
                // from here: mPan is filled by ReadMatrixPans from a section of its own.
                memcpy(mix.mLevel, element + 4, sizeof(mix.mLevel));
            }
            // The block now describes the rebuilt records, so its element size is that of
            // DM_SnapshotMatrixMix and not the stored size used for mapping.
            outData.SetBlock(eSnapshotBlock_MatrixMix,
                             reinterpret_cast<const uint8_t*>(outData.mMatrixMixes), count,
                             sizeof(DM_SnapshotMatrixMix));
        }
        EndSection(inSerial, span);
    }
    if (FindSection(inSerial, eSnapshotSection_Strip_ZKMixV2_5, span))
    {
        // Reuses bytes and count, which MapPacked clears on entry, so nothing carries over from
        // the matrix mixes.
        if (MapPacked(inSerial, span, cSnapshotZKMixV2_5Size,
                      "inSerial.GetDataPtr((const void * &)(snapData.mZKStripMixData), size)",
                      bytes, count) &&
            Cmn_VERIFY(count <= cMaxNumberZKOutputStrips))
        {
            for (int32_t i = 0; i < count; ++i)
            {
                const uint8_t* element = bytes + i * cSnapshotZKMixV2_5Size;
                DM_SnapshotZKMix& mix = outData.mZKMixes[i];
                uint32_t source = 0;
                memcpy(&source, element, 4);
                mix.mMix.mUserSource.SetFromRaw(source, false);
                memcpy(mix.mMix.mLevel, element + 4, sizeof(mix.mMix.mLevel));
                // The offsets belong to the stored layout: source at 0, levels from 4, limiter at
                // 28, pans from 30. Each copy takes the size of the member it fills, so the levels
                // may span at most 24 bytes and the limiter 2 before they would run into the next
                // field.
                memcpy(&mix.mLimiter, element + 28, sizeof(mix.mLimiter));
                memcpy(mix.mMix.mPan, element + 30, sizeof(mix.mMix.mPan));
            }
            outData.SetBlock(eSnapshotBlock_ZKMix,
                             reinterpret_cast<const uint8_t*>(outData.mZKMixes), count,
                             sizeof(DM_SnapshotZKMix));
        }
        EndSection(inSerial, span);
    }
}

// Section 41: the pans of all eight matrix mixes.
void ReadMatrixPans(St_Serial& inSerial, const SectionSpan& inSpan, DM_SnapshotReadData& ioData)
{
    // Counts whole pan sets, one per matrix mix, leaving out a partial one at the end.
    const uint32_t countPresent = inSpan.Length(inSerial) / cSnapshotMatrixPansSize;
    if (!Cmn_VERIFY(countPresent <= cMaxNumberStrips))
        return;
    const uint32_t count = countPresent;
    // All or nothing: the loop below reads a set for every matrix record, so a section with fewer
    // or more sets than that is ignored.
    if (!Cmn_VERIFY(count == cMaxNumberMatrixOutputStrips))
        return;
    // Fills the same records as ReadMixes but a different member, so neither overwrites the other.
    // If a read fails, the mixes before it keep their stored pans and the rest stay as they were.
    for (DM_SnapshotMatrixMix& mix : ioData.mMatrixMixes)
        if (!inSerial.Get(mix.mPan))
            return;
}

// The body is a count followed by one 32-bit word per message.
void ReadMIDIMsgs(DM_Snapshot& ioSnapshot, St_Serial& inSerial, const SectionSpan& inSpan)
{
    uint32_t count = 0;
    if (!inSerial.Get(count))
        return;
    // Whichever ends first stops the loop, the count or the section. A count of 10 followed by 12
    // bytes of body adds 3 messages.
    for (uint32_t i = 0; i < count && inSpan.Has(inSerial); ++i)
    {
        uint32_t word = 0;
        if (!inSerial.Get(word))
            return;
        DM_AddStoredMIDIMsg(ioSnapshot, word);
    }
}

void ReadOutputPatching(DM_Snapshot& ioSnapshot, St_Serial& inSerial,
                        const DM_SnapshotReadParams& inParams)
{
    // One word per output, as many as the stream holds, read at once.
    DM_OutputAssignments& outputs = *ioSnapshot.GetOutputAssignments();
    uint32_t words[cMaxNumberOutputs];
    // Only whole words count: with 10 bytes remaining, 10 / 4 gives 2. The limit keeps the read
    // within the words array.
    const uint32_t count = static_cast<uint32_t>(
        std::min<uint64_t>(cMaxNumberOutputs, inSerial.GetRemaining() / sizeof(uint32_t)));
    if (!inSerial.Read(words, count * static_cast<uint32_t>(sizeof(uint32_t))))
        return;
    // Stored words are indexed from 0 but outputs are numbered from 1, so words[0] goes to output
    // 1.
    for (uint32_t i = 0; i < count; ++i)
        DM_ApplyStoredOutput(outputs, static_cast<int32_t>(i) + 1, words[i], inParams);
    // A short stream is reported only after the outputs it does hold have been applied; the
    // remaining ones are not touched here.
    if (count < cMaxNumberOutputs)
        Cmn_Assert::FailedVerify("inSerial.Get(int32)", __FILE__, __LINE__);
}

// Like the MIDI messages, a count leads the entries and the section's end limits it. ioParams is
// passed on as modifiable, and Read later hands the same object to ApplyStoredStrips.
void ReadPlugIns(DM_Snapshot& ioSnapshot, St_Serial& inSerial, const SectionSpan& inSpan,
                 DM_SnapshotReadParams& ioParams)
{
    uint32_t count = 0;
    if (!inSerial.Get(count))
    {
        Cmn_Assert::FailedVerify("inSerial.Get(numberPlugIns)", __FILE__, __LINE__);
        return;
    }
    for (uint32_t i = 0; i < count && inSpan.Has(inSerial); ++i)
    {
        // Each entry is told how many bytes the section still has; the Has test in the loop
        // condition keeps that length from wrapping. A failed entry ends the list, and those
        // already read stay.
        if (!DM_ReadStoredPlugIn(ioSnapshot, inSerial, inSpan.Length(inSerial), ioParams,
                                 "inSerial.GetDataPtr(data, settingsSize)"))
            return;
    }
}

// The per-strip sections 7-39 into the read context.
void ReadStripSections(St_Serial& inSerial, DM_SnapshotReadData& outData)
{
    SectionSpan span;
    // Number of strips with a stored fader. It stays 0 if the Volume section is missing, and then
    // no names or mutes are read either.
    int32_t faders = 0;
    for (const PackedSection& packed : kPacked)
    {
        // Names and mutes need conversion and so are not in the table. They hang on this entry and
        // run before its own section is sought; removing the entry would drop them too.
        if (packed.mId == eSnapshotSection_Strip_VCAMembership)
        {
            // Names and mutes (sections 8 and 9) lie between the faders and the memberships.
            if (FindSection(inSerial, eSnapshotSection_Strip_Name, span))
            {
                int32_t names = 0;
                // The section is read without a count of its own, so the faders supply it. After
                // the loop, names is the number read in full: a failure at index 19 keeps the 19
                // names before it.
                for (; names < faders; ++names)
                    if (!DM_GetStoredText(inSerial, outData.mNames[names]))
                    {
                        Cmn_Assert::FailedVerify("inSerial.Get(snapData.mStripNameData[index])",
                                                 __FILE__, __LINE__);
                        break;
                    }
                outData.SetBlock(eSnapshotBlock_Name,
                                 reinterpret_cast<const uint8_t*>(outData.mNames), names,
                                 sizeof(DM_Name<16>));
                EndSection(inSerial, span);
            }
            if (FindSection(inSerial, eSnapshotSection_Strip_Mute, span))
            {
                DM_SnapshotStripScope mutes;
                if (inSerial.Get(mutes.mWords))
                {
                    // The stream packs the mutes as one bit per strip, while the block holds one
                    // byte per strip, so each bit is spread into a 0 or 1.
                    for (int32_t i = 0; i < faders; ++i)
                        outData.mMutes[i] = mutes.Get(static_cast<uint32_t>(i)) ? 1 : 0;
                    outData.SetBlock(eSnapshotBlock_Mute, outData.mMutes, faders, 1);
                }
                else
                    Cmn_Assert::FailedVerify("inSerial.GetDataPtr(reinterpret_cast<const void * "
                                             "&>(muteMask), sizeof(*muteMask))",
                                             __FILE__, __LINE__);
                EndSection(inSerial, span);
            }
        }
        // A missing section leaves its block unset and does not stop the others.
        if (!FindSection(inSerial, packed.mId, span))
            continue;
        const uint8_t* bytes = nullptr;
        int32_t count = 0;
        if (MapPacked(inSerial, span, packed.mElementSize, packed.mMapCheck, bytes, count))
            outData.SetBlock(packed.mBlock, bytes, count, packed.mElementSize);
        // Taken back from the block instead of from count, so names and mutes follow what the read
        // context really holds. It has to be done before the loop reaches VCAMembership.
        if (packed.mBlock == eSnapshotBlock_Volume)
            faders = outData.mBlocks[eSnapshotBlock_Volume].mCount;
        EndSection(inSerial, span);
    }
    // The mixes stay out of the table because their stored layout differs from the record's and
    // must be rebuilt.
    ReadMixes(inSerial, outData);
}
} // namespace

// Returns false only when the list of scoped strips is missing or unusable; other missing or
// damaged sections are reported and passed over. False does not mean that nothing changed: by then
// the snapshot has been reset and its attributes, scopes, MIDI messages, outputs and plug-ins may
// have been read in.
bool DM_Snapshot::Read(St_Serial& inSerial, DM_SnapshotReadParams& ioParams)
{
    // Comes before any section, so whatever the stream lacks keeps its reset value.
    Reset(false);
    inSerial.ResetReadPositions();
    SectionSpan span;

    if (FindSection(inSerial, eSnapshotSection_Attributes, span))
    {
        // Both variables are reused along the chain below. The init-statement of an else-if stores
        // the value just read before the next Get overwrites it. The first failure ends the chain,
        // since later fields would be read from the wrong place; fields already stored are kept.
        uint32_t word = 0;
        uint8_t byte = 0;
        if (!DM_GetStoredText(inSerial, mName))
            Cmn_Assert::FailedVerify("inSerial.Get(mName)", __FILE__, __LINE__);
        else if (!DM_GetStoredText(inSerial, mComment))
            Cmn_Assert::FailedVerify("inSerial.Get(mComment)", __FILE__, __LINE__);
        else if (!inSerial.Get(word))
            Cmn_Assert::FailedVerify("inSerial.Get(int32)", __FILE__, __LINE__);
        else if (mTimeCode.mValue = word; !inSerial.Get(byte))
            Cmn_Assert::FailedVerify("inSerial.Get(mIsTimeCodeTriggered)", __FILE__, __LINE__);
        else if (mIsTimeCodeTriggered = byte != 0; !inSerial.Get(word))
            Cmn_Assert::FailedVerify("inSerial.Get(mXFadeTime)", __FILE__, __LINE__);
        else
        {
            // The word is taken as signed before clamping, so 0xFFFFFFFF becomes -1 and then 0,
            // not the longest fade.
            mXFadeTime = std::clamp(static_cast<int32_t>(word), 0, cMaxSnapshotXFadeTime);
            // Fields that later releases added: older streams end before them.
            mIsLocked = false;
            // The lock and this flag get explicit defaults for streams that end early; the tempo
            // has none here and keeps its earlier value.
            mNotifyLinkOnRecall = true;
            // The three optional fields have a fixed order: lock, tempo, notify. A body that ends
            // after the lock byte sets the lock alone.
            if (span.Has(inSerial) && inSerial.Get(byte))
                mIsLocked = byte != 0;
            if (span.Has(inSerial) && inSerial.Get(word))
                mTempo = static_cast<int32_t>(word);
            if (span.Has(inSerial) && inSerial.Get(byte))
                mNotifyLinkOnRecall = byte != 0;
        }
        EndSection(inSerial, span);
    }
    if (FindSection(inSerial, eSnapshotSection_ScopedDataTypes, span))
    {
        if (!inSerial.Get(mDataTypeScope.mWords))
            Cmn_Assert::FailedVerify("inSerial.Get(mDataTypeScope)", __FILE__, __LINE__);
        // Drops stored bits outside the defined mask. It runs after a failed read as well.
        mDataTypeScope.mWords[0] &= DM_SnapshotDataTypeScope::cLastWordBits;
        EndSection(inSerial, span);
    }
    if (FindSection(inSerial, eSnapshotSection_ScopedStrips, span))
    {
        if (!inSerial.Get(mStripScope.mWords))
            Cmn_Assert::FailedVerify("inSerial.Get(mStripScope)", __FILE__, __LINE__);
        // Only the last word is masked, as the words before it are used in full.
        mStripScope.mWords[DM_SnapshotStripScope::cNumberWords - 1] &=
            DM_SnapshotStripScope::cLastWordBits;
        EndSection(inSerial, span);
    }
    if (FindSection(inSerial, eSnapshotSection_MIDIMsgs, span))
    {
        ReadMIDIMsgs(*this, inSerial, span);
        EndSection(inSerial, span);
    }
    if (FindSection(inSerial, eSnapshotSection_OutputPatching, span))
    {
        ReadOutputPatching(*this, inSerial, ioParams);
        EndSection(inSerial, span);
    }
    if (FindSection(inSerial, eSnapshotSection_PlugIns, span))
    {
        ReadPlugIns(*this, inSerial, span, ioParams);
        EndSection(inSerial, span);
    }

    // Gathers the blocks, names, mutes and rebuilt mixes, and must live until ApplyStoredStrips
    // has used them.
    DM_SnapshotReadData data;
    // Set below but used only at the very end, so the bytes it points to must stay in place while
    // the other sections are read.
    const uint8_t* list = nullptr;
    uint32_t listed = 0;
    if (!FindSection(inSerial, eSnapshotSection_ScopeStripTypes, span))
        return false;
    // A list of zero strips is refused like one that is too long. The upper limit also bounds the
    // byte count computed next.
    if (!inSerial.Get(listed) ||
        !Cmn_VERIFY(listed > 0 && listed <= static_cast<uint32_t>(cMaxNumberStrips)))
        return false;
    // Each entry takes two bytes, so 48 listed strips need 96.
    if (!inSerial.GetDataPtr(list, static_cast<uint32_t>(sizeof(uint16_t)) * listed))
        return Cmn_Assert::FailedVerify(
            "inSerial.GetDataPtr(reinterpret_cast<const void * &>(scopedStrips), sizeof(Cmn_Int16) "
            "* numberScopedStrips)",
            __FILE__, __LINE__);
    EndSection(inSerial, span);

    ReadStripSections(inSerial, data);

    if (FindSection(inSerial, eSnapshotSection_SnapshotID, span))
    {
        // A stored id is kept and made known through NoteSnapshotID. A missing or unreadable one
        // is replaced by the next id, so the snapshot has an id either way.
        if (inSerial.Get(mSnapshotID))
            NoteSnapshotID(mSnapshotID);
        else
        {
            Cmn_Assert::FailedVerify("inSerial.Get(mSnapshotID)", __FILE__, __LINE__);
            mSnapshotID = TakeNextSnapshotID();
        }
        EndSection(inSerial, span);
    }
    else
        mSnapshotID = TakeNextSnapshotID();
    if (FindSection(inSerial, eSnapshotSection_Strip_Matrix_Pan, span))
    {
        // The pans go into data after the mixes but still before the strips are applied, which is
        // the latest point at which they can count.
        ReadMatrixPans(inSerial, span, data);
        EndSection(inSerial, span);
    }
    // A stream without its identifier gets a new one.
    uint64_t uid = 0;
    if (FindSection(inSerial, eSnapshotSection_SnapshotUID, span))
    {
        // The result of a failed read is discarded, so a damaged identifier is treated like a
        // missing one.
        if (!inSerial.Get(uid))
        {
            Cmn_Assert::FailedVerify("inSerial.Get(mSnapshotUID)", __FILE__, __LINE__);
            uid = NewSnapshotUID();
        }
        EndSection(inSerial, span);
    }
    else
        uid = NewSnapshotUID();
    SetSnapshotUID(uid);

    DM_SnapshotStripScope applied;
    applied.SetAll(false);
    // Has to come last: it works from the finished read context, the masked strip scope and the
    // parameters that ReadPlugIns was given.
    mStripData.ApplyStoredStrips(list, static_cast<int32_t>(listed), data, applied, &mStripScope,
                                 ioParams);
    return true;
}
