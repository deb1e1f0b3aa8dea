// The snapshot's stream: sections 0-5 from the record, then the list of the strips the console's
// configuration has now and, per category of strip, one section of packed elements in listing
// order.
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Mixcore/Public/Snapshots/DM_Snapshot.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotSections.h"
#include "Mixcore/Public/Strips/DM_StripQueries.h"
#include "Storage/St_Serial.h"

#include <cstring>
#include <vector>

namespace
{
// A section: its header on construction, the offset that ends it on destruction.
class Section
{
public:
    // BeginSection runs in the initialiser list, so the section is open before its first Put. The
    // pointer that it returns is kept until the destructor fills the slot.
    Section(St_Serial& outSerial, ESnapshotSection inId)
        : mSerial(outSerial), mSlot(outSerial.BeginSection(inId))
    {
    }
    // The end offset is known only when the contents have been written, so it is patched in here.
    // Scope therefore decides what belongs to a section: a Put after the closing brace falls
    // outside it.
    ~Section()
    {
        // The bytes used at this moment are also the place where the next section begins. A
        // section that closes with 120 bytes used stores 120.
        const uint32_t next = mSerial.GetUsed();
        // The slot is a plain byte pointer with no promise of alignment, so the value is copied as
        // bytes and not assigned through a uint32_t pointer.
        memcpy(mSlot, &next, sizeof(next));
    }
    // A copy would fill the same slot a second time on its own destruction, with whatever offset
    // the stream had reached by then.
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

private:
    // Held by reference, so the stream must outlive the section.
    St_Serial& mSerial;
    uint8_t* mSlot;
};

// Indexed by the value of EStripType, so the entries must stand in the order of the enum. A type
// at the end without an entry would get 0 and list no strips.
constexpr int32_t kMaxStrips[eStripType_VCA + 1] = {
    0,
    cMaxNumberMicLineInputStrips,
    cMaxNumberFXReturnInputStrips,
    cMaxNumberAuxOutputStrips,
    cMaxNumberGroupOutputStrips,
    cMaxNumberMatrixOutputStrips,
    cMaxNumberZKOutputStrips,
    cMaxNumberLCROutputStrips,
    cMaxNumberVCAStrips,
};

// The strips of the current configuration, type by type: a configuration uses the first strips
// of each type, those that the console answers as available (every strip without a console).
std::vector<DM_StripType> ListStrips()
{
    std::vector<DM_StripType> strips;
    strips.reserve(cMaxNumberStrips);
    // This order becomes the listing order, and with it the order of the elements in each packed
    // section.
    for (int32_t type = eStripType_Input_MicLine; type <= eStripType_VCA; ++type)
        for (int32_t index = 0; index < kMaxStrips[type]; ++index)
        {
            const DM_StripType strip(static_cast<EStripType>(type), index);
            // Ends the scan of this type only. With 48 channels available, indexes 0-47 are
            // listed, index 48 stops the inner loop and the next type starts again at index 0.
            if (!DM_IF_StripQueries::IsAvailable(strip))
                break;
            strips.push_back(strip);
        }
    return strips;
}

bool IsType(DM_StripType inStrip, EStripType inType)
{
    return inStrip.GetType() == inType;
}

// Writes inPut for every listed strip that inWanted accepts, in one section.
template <class TWanted, class TPut>
void WriteStrips(St_Serial& outSerial, ESnapshotSection inId,
                 const std::vector<DM_StripType>& inStrips, TWanted&& inWanted, TPut&& inPut)
{
    // Opened before any strip is tested, so a section that no strip matches is still written, with
    // its header and no elements. The elements carry no strip number: the nth element belongs to
    // the nth accepted strip of the listing, and inPut must write the same layout for each of
    // them.
    const Section section(outSerial, inId);
    for (const DM_StripType strip : inStrips)
        if (inWanted(strip))
            inPut(strip);
}

void WritePatch(St_Serial& outSerial, DM_PatchBayIO inPoint)
{
    // Keeps the low 11 bits of the raw patch point and clears the rest: 0x8805 is stored as
    // 0x0005. Used for inserts and strip inputs; the plug-in patches below are written with their
    // full raw value.
    outSerial.Put(static_cast<uint16_t>(inPoint.GetRaw() & 0x7FF));
}
} // namespace

// Writes the sections one after the other, each in its own scope, so that one has stored its end
// offset before the next begins. The record itself is not changed.
void DM_Snapshot::Write(St_Serial& outSerial) const
{
    // Comes before the first section, because each Section holds a raw pointer from BeginSection
    // until it closes.
    outSerial.Reserve(cSnapshotStreamReserve);
    {
        const Section section(outSerial, eSnapshotSection_Attributes);
        outSerial.Put(mName.mText);
        outSerial.Put(mComment.mText);
        outSerial.Put(mTimeCode.mValue);
        // The casts here and below fix the width that a field takes in the stream, whatever the
        // type of the member: one byte for a flag, four for mXFadeTime and mTempo.
        outSerial.Put(static_cast<uint8_t>(mIsTimeCodeTriggered));
        outSerial.Put(static_cast<uint32_t>(mXFadeTime));
        outSerial.Put(static_cast<uint8_t>(mIsLocked));
        outSerial.Put(static_cast<uint32_t>(mTempo));
        outSerial.Put(static_cast<uint8_t>(mNotifyLinkOnRecall));
    }
    {
        const Section section(outSerial, eSnapshotSection_ScopedDataTypes);
        outSerial.Put(mDataTypeScope.mWords);
    }
    {
        const Section section(outSerial, eSnapshotSection_ScopedStrips);
        outSerial.Put(mStripScope.mWords);
    }
    {
        const Section section(outSerial, eSnapshotSection_MIDIMsgs);
        // The count goes ahead of the messages, so an empty list still stores a 0.
        outSerial.Put(mMIDIMsgs.GetSize());
        for (uint32_t i = 0; i < mMIDIMsgs.GetSize(); ++i)
            outSerial.Put(mMIDIMsgs[i].GetPackedData());
    }
    {
        const Section section(outSerial, eSnapshotSection_OutputPatching);
        // Assignments are numbered from 1, and each output up to the maximum gets an entry, so the
        // place in the section gives the output.
        for (int32_t nth = 1; nth <= cMaxNumberOutputs; ++nth)
        {
            const DM_OutputUser user = mOutputAssignments.GetNthAssignment(nth);
            // Only users of types 1 and 2 keep their value. Another user is stored as cDefault and
            // not skipped, since a missing entry would shift the outputs after it.
            const bool stripOutput = user.GetUserType() == 1 || user.GetUserType() == 2;
            outSerial.Put(stripOutput ? user.GetRaw() : DM_OutputUser::cDefault);
        }
    }
    {
        const Section section(outSerial, eSnapshotSection_PlugIns);
        outSerial.Put(mPlugIns.GetSize());
        for (uint32_t i = 0; i < mPlugIns.GetSize(); ++i)
        {
            const DM_SnapshotPlugIn& plugIn = mPlugIns[i];
            outSerial.Put(static_cast<uint32_t>(plugIn.mRackPos));
            outSerial.Put(static_cast<uint8_t>(plugIn.mIsInCircuit));
            outSerial.Put(plugIn.mPatch.GetRaw());
            const FX_EffectSetting* settings = plugIn.GetSettings();
            // Settings may be null. The size is stored in either case, as 0 without settings, and
            // the data follows only when there is some, so plug-in records differ in length and
            // must be walked by their sizes.
            const uint32_t size = settings ? settings->GetDataSize() : 0;
            outSerial.Put(size);
            if (size != 0)
                outSerial.Write(settings->GetDataPtr(), size);
        }
    }

    // Listed once and used for all strip sections. A second call could meet another configuration,
    // and the elements would then no longer match the stored list.
    const std::vector<DM_StripType> strips = ListStrips();
    const DM_SnapshotStripData& data = mStripData;
    // These tests choose the strips that have an element in a section. Each must go with the
    // getter and index of the same space, as audio does with GetAudioStripIndex; a strip outside
    // the block would be reported and write the shared zero element.
    const auto all = [](DM_StripType)
    {
        return true;
    };
    const auto audio = [](DM_StripType inStrip)
    {
        return inStrip.IsAnAudio();
    };
    const auto input = [](DM_StripType inStrip)
    {
        return inStrip.IsAnInput();
    };
    const auto channel = [](DM_StripType inStrip)
    {
        return IsType(inStrip, eStripType_Input_MicLine);
    };
    const auto master = [](DM_StripType inStrip)
    {
        return inStrip.IsAnAudioMaster();
    };
    const auto group = [](DM_StripType inStrip)
    {
        return IsType(inStrip, eStripType_Output_Group);
    };
    const auto matrix = [](DM_StripType inStrip)
    {
        return IsType(inStrip, eStripType_Output_Matrix);
    };
    const auto zk = [](DM_StripType inStrip)
    {
        return IsType(inStrip, eStripType_Output_ZK);
    };

    {
        // The key to the packed sections: it stores the strips in listing order, and an element is
        // matched to its strip by place alone.
        const Section section(outSerial, eSnapshotSection_ScopeStripTypes);
        outSerial.Put(static_cast<uint32_t>(strips.size()));
        for (const DM_StripType strip : strips)
            outSerial.Put(strip.mValue);
    }
    WriteStrips(outSerial, eSnapshotSection_Strip_Volume, strips, all,
                [&](DM_StripType inStrip)
                { outSerial.Put(*data.GetStripVolume(inStrip.GetLinearIndex())); });
    WriteStrips(outSerial, eSnapshotSection_Strip_Name, strips, all,
                [&](DM_StripType inStrip)
                { outSerial.Put(data.GetStripName(inStrip.GetLinearIndex())->mText); });
    {
        const Section section(outSerial, eSnapshotSection_Strip_Mute);
        // Bit numbers are places in the listing, not linear indexes. With 48 channels available,
        // the first FX return listed is bit 48.
        DM_SnapshotStripScope mutes;
        // Only the bits of listed strips are set below, so the bits beyond the listing must be
        // cleared first. All words are written, which gives this section the same size for any
        // number of strips.
        mutes.SetAll(false);
        for (size_t i = 0; i < strips.size(); ++i)
            mutes.Set(static_cast<uint32_t>(i),
                      *data.GetStripMute(strips[i].GetLinearIndex()) != 0);
        outSerial.Put(mutes.mWords);
    }
    WriteStrips(outSerial, eSnapshotSection_Strip_VCAMembership, strips, audio,
                [&](DM_StripType inStrip)
                { outSerial.Put(*data.GetAudioStripVCAMembership(inStrip.GetAudioStripIndex())); });
    WriteStrips(outSerial, eSnapshotSection_Strip_Pan, strips, audio,
                [&](DM_StripType inStrip)
                { outSerial.Put(*data.GetAudioStripPan(inStrip.GetAudioStripIndex())); });
    WriteStrips(outSerial, eSnapshotSection_Strip_HWInsert, strips, audio,
                [&](DM_StripType inStrip)
                {
                    // Written field by field so that both patch points pass through the mask. The
                    // zero byte stands in for mPadding and keeps the element at 2 + 2 + 1 + 1 = 6
                    // bytes.
                    const DM_SnapshotHWInsert& insert =
                        *data.GetAudioStripHWInsert(inStrip.GetAudioStripIndex());
                    WritePatch(outSerial, insert.mLeft);
                    WritePatch(outSerial, insert.mRight);
                    outSerial.Put(insert.mIsInCircuit);
                    outSerial.Put(uint8_t{0});
                });
    WriteStrips(outSerial, eSnapshotSection_Strip_DirectOut, strips, audio,
                [&](DM_StripType inStrip)
                { outSerial.Put(*data.GetAudioStripDirectOut(inStrip.GetAudioStripIndex())); });
    WriteStrips(outSerial, eSnapshotSection_Strip_Delay, strips, audio,
                [&](DM_StripType inStrip)
                { outSerial.Put(*data.GetAudioStripDelay(inStrip.GetAudioStripIndex())); });
    WriteStrips(outSerial, eSnapshotSection_Strip_Input, strips, input,
                [&](DM_StripType inStrip)
                {
                    const DM_SnapshotInput& patches =
                        *data.GetInputStripInput(inStrip.GetInputStripIndex());
                    WritePatch(outSerial, patches.mLeft);
                    WritePatch(outSerial, patches.mRight);
                });
    WriteStrips(outSerial, eSnapshotSection_Strip_PreAmp, strips, input,
                [&](DM_StripType inStrip)
                { outSerial.Put(*data.GetInputStripPreAmp(inStrip.GetInputStripIndex())); });
    WriteStrips(outSerial, eSnapshotSection_Strip_4BandEQ, strips, input,
                [&](DM_StripType inStrip)
                { outSerial.Put(*data.GetInputStrip4BandEQ(inStrip.GetInputStripIndex())); });
    WriteStrips(outSerial, eSnapshotSection_Strip_AuxSet, strips, input,
                [&](DM_StripType inStrip)
                { outSerial.Put(*data.GetInputStripAuxSet(inStrip.GetInputStripIndex())); });
    WriteStrips(outSerial, eSnapshotSection_Strip_Assigns, strips, input,
                [&](DM_StripType inStrip)
                { outSerial.Put(*data.GetInputStripBusAssigns(inStrip.GetInputStripIndex())); });
    // A channel's index within its type is also its place in the channel blocks, so GetIndex
    // serves here without a conversion.
    WriteStrips(outSerial, eSnapshotSection_Strip_HPF, strips, channel,
                [&](DM_StripType inStrip)
                { outSerial.Put(*data.GetMicLineStripHPF(inStrip.GetIndex())); });
    WriteStrips(outSerial, eSnapshotSection_Strip_CompLim, strips, channel,
                [&](DM_StripType inStrip)
                { outSerial.Put(*data.GetMicLineStripCompLim(inStrip.GetIndex())); });
    WriteStrips(outSerial, eSnapshotSection_Strip_GateSideChain, strips, channel,
                [&](DM_StripType inStrip) {
                    outSerial.Put(data.GetMicLineStripGateSideChain(inStrip.GetIndex())->GetRaw());
                });
    WriteStrips(outSerial, eSnapshotSection_Strip_ExpGate, strips, channel,
                [&](DM_StripType inStrip)
                { outSerial.Put(*data.GetMicLineStripExpGate(inStrip.GetIndex())); });
    WriteStrips(outSerial, eSnapshotSection_Strip_GEQ, strips, master,
                [&](DM_StripType inStrip) {
                    outSerial.Put(*data.GetAudioMasterStripGEQ(inStrip.GetAudioMasterStripIndex()));
                });
    // The mix sections of the older layout hold a fixed default; readers take the mixes from the
    // 2.5 sections.
    uint8_t oldMix[cSnapshotOldZKMixSize] = {};
    // The default source fills the front of the buffer and the rest stays zero.
    memcpy(oldMix, &cSnapshotDefaultSource, sizeof(cSnapshotDefaultSource));
    // Takes just the front of the buffer that the ZK section writes whole, so
    // cSnapshotMatrixMixV2_5Size must not exceed cSnapshotOldZKMixSize.
    WriteStrips(outSerial, eSnapshotSection_Strip_MatrixMix, strips, matrix,
                [&](DM_StripType) { outSerial.Write(oldMix, cSnapshotMatrixMixV2_5Size); });
    WriteStrips(outSerial, eSnapshotSection_Strip_ZKMix, strips, zk,
                [&](DM_StripType) { outSerial.Write(oldMix, cSnapshotOldZKMixSize); });
    WriteStrips(outSerial, eSnapshotSection_Strip_ToMainBusAssigns, strips, group,
                [&](DM_StripType inStrip)
                { outSerial.Put(*data.GetGroupStripToMainBusAssigns(inStrip.GetIndex())); });
    WriteStrips(outSerial, eSnapshotSection_Strip_MatrixMix_SourceIndexes, strips, matrix,
                [&](DM_StripType inStrip)
                { outSerial.Put(*data.GetMatrixStripMixSourceIndexes(inStrip.GetIndex())); });
    WriteStrips(outSerial, eSnapshotSection_Strip_ZKMix_SourceIndexes, strips, zk,
                [&](DM_StripType inStrip)
                { outSerial.Put(*data.GetZKStripMixSourceIndexes(inStrip.GetIndex())); });
    WriteStrips(outSerial, eSnapshotSection_Strip_MatrixMix_SourceLinks, strips, matrix,
                [&](DM_StripType inStrip)
                { outSerial.Put(*data.GetMatrixStripMixSourceLinks(inStrip.GetIndex())); });
    WriteStrips(outSerial, eSnapshotSection_Strip_ZKMix_SourceLinks, strips, zk,
                [&](DM_StripType inStrip)
                { outSerial.Put(*data.GetZKStripMixSourceLinks(inStrip.GetIndex())); });
    WriteStrips(outSerial, eSnapshotSection_Strip_MatrixMixV2_5, strips, matrix,
                [&](DM_StripType inStrip)
                {
                    // The pans are left out here; they go into the
                    // eSnapshotSection_Strip_Matrix_Pan section near the end of the stream.
                    const DM_SnapshotMatrixMix& mix = *data.GetMatrixStripMix(inStrip.GetIndex());
                    outSerial.Put(mix.mUserSource.GetRaw());
                    outSerial.Put(mix.mLevel);
                });
    WriteStrips(outSerial, eSnapshotSection_Strip_ZKMixV2_5, strips, zk,
                [&](DM_StripType inStrip)
                {
                    // The stream order differs from the record, with the pans after the limiter,
                    // so the struct can't be written in one piece. Unlike a matrix mix, a ZK mix
                    // carries its pans in its own section.
                    const DM_SnapshotZKMix& mix = *data.GetZKStripMix(inStrip.GetIndex());
                    outSerial.Put(mix.mMix.mUserSource.GetRaw());
                    outSerial.Put(mix.mMix.mLevel);
                    outSerial.Put(mix.mLimiter);
                    outSerial.Put(mix.mMix.mPan);
                    outSerial.Put(uint16_t{0});
                });
    {
        const Section section(outSerial, eSnapshotSection_SnapshotID);
        outSerial.Put(mSnapshotID);
    }
    {
        // Always eight records: the matrices of the listing, then empty ones.
        const Section section(outSerial, eSnapshotSection_Strip_Matrix_Pan);
        // Counts the records so that the loop below can fill up to the maximum: three listed
        // matrices give three pan records and five of zeros. The empty record must be as wide as
        // mPan for the section to keep its fixed size.
        int32_t written = 0;
        for (const DM_StripType strip : strips)
            if (matrix(strip))
            {
                outSerial.Put(data.GetMatrixStripMix(strip.GetIndex())->mPan);
                ++written;
            }
        const int8_t none[cSnapshotMatrixPansSize] = {};
        for (; written < cMaxNumberMatrixOutputStrips; ++written)
            outSerial.Put(none);
    }
    {
        const Section section(outSerial, eSnapshotSection_SnapshotUID);
        outSerial.Put(GetSnapshotUID());
    }
}
