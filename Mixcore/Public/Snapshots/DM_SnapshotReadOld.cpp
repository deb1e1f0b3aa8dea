// Snapshots of the 1.0 and 1.1 releases: one storage of named entries per snapshot. The per-strip
// entries are raw blocks used in place, as the stream reader uses its sections, and applied by
// the same strip application; which data types a snapshot covers follows from the entries present.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Snapshots/DM_Snapshot.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotReadData.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotReadParams.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotReadSteps.h"
#include "Mixcore/Public/Strips/DM_StripQueries.h"
#include "Storage/St_Array.h"
#include "Storage/St_Serial.h"
#include "Storage/St_Storage.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Document versions from which "Aux" holds 12 pairs per input strip.
constexpr int32_t kVersionWith12AuxPairs = 19;
// Eight pairs in 48 bytes, 6 bytes a pair; also the stride through the stored entry.
constexpr uint32_t kOldAuxSetSize = 48;

// The data types that the entries decide.
enum EOldDataType : uint32_t
{
    // These values are the positions set in mDataTypeScope, so renumbering them would change which
    // data types a read snapshot covers.
    kPreAmp = 0,
    kGEQ = 1,
    kDynamics = 2,
    kMonitorAuxes = 3,
    kFXAuxes = 4,
    kPlugIns = 5,
    kPan = 6,
    kFader = 7,
    kMute = 8,
    kMIDI = 9,
    kVCA = 10,
    kName = 11,
    kBusAssigns = 12,
    kInput = 13,
    kOutputs = 14,
    kHWInsert = 15,
    kMatrixMix = 16,
    kZKMix = 17,
    kDelay = 18,
};

// A raw entry as elements; absent (null) when missing, empty or not a whole number of elements.
// An entry of the name that holds another kind of fragment is reported and absent too.
const uint8_t* RawElements(const St_Storage& inStorage, const char* inName, uint32_t inElementSize,
                           uint32_t& outCount)
{
    // Zeroed before any return, so that a null result comes with a count of 0.
    outCount = 0;
    const St_Raw* raw = inStorage.FindElement<St_Raw>(inName);
    if (raw == nullptr)
    {
        // The typed lookup gives null both for a missing entry and for one of another kind.
        // Searching by name alone tells them apart, so a missing entry stays unreported.
        for (const auto& entry : inStorage)
            if (entry.first.mName == inName)
            {
                Cmn_Assert::FailedVerify("raw != 0", __FILE__, __LINE__);
                break;
            }
        return nullptr;
    }
    // For 2-byte elements, 6 bytes give 3 elements while 7 bytes leave a remainder of 1 and the
    // entry counts as absent. The element size must not be 0, as it divides here.
    if (raw->GetSize() == 0 || raw->GetSize() % inElementSize != 0)
        return nullptr;
    outCount = raw->GetSize() / inElementSize;
    // Points into the storage's own bytes, so the storage must stay alive and unchanged while the
    // result is used.
    return static_cast<const uint8_t*>(raw->GetData());
}

// A raw entry of per-strip elements; absent as well when it holds more elements than strips.
const uint8_t* RawBlock(const St_Storage& inStorage, const char* inName, uint32_t inElementSize,
                        int32_t& outCount)
{
    outCount = 0;
    uint32_t countPresent = 0;
    const uint8_t* bytes = RawElements(inStorage, inName, inElementSize, countPresent);
    // The null test comes first, so an absent entry does not reach the verification. An entry with
    // too many elements is dropped whole, not cut.
    if (bytes == nullptr || !Cmn_VERIFY(countPresent <= cMaxNumberStrips))
        return nullptr;
    outCount = static_cast<int32_t>(countPresent);
    return bytes;
}

// A missing entry, or one that is not a St_Bool, yields inDefault.
bool BoolEntry(const St_Storage& inStorage, const char* inName, bool inDefault)
{
    const St_Bool* value = inStorage.FindElement<St_Bool>(inName);
    return value ? value->mValue : inDefault;
}

struct RawEntry
{
    const char* mName;
    ESnapshotBlock mBlock;
    // Serves both as the divisor that checks the entry's size and as the stride between its
    // elements.
    uint32_t mElementSize;
};

// Entries that need no conversion before use. "Nam" and "Aux" are left out because names are first
// copied into the read data and the layout of aux sets depends on the document version.
constexpr RawEntry kRawEntries[] = {
    {"Vol", eSnapshotBlock_Volume, 2},
    {"Mut", eSnapshotBlock_Mute, 1},
    {"VCA", eSnapshotBlock_VCAMembership, 1},
    {"Pan", eSnapshotBlock_Pan, sizeof(DM_SnapshotPan)},
    {"HWInsert", eSnapshotBlock_HWInsert, sizeof(DM_SnapshotHWInsert)},
    {"Dir", eSnapshotBlock_DirectOut, 2},
    {"Inp", eSnapshotBlock_Input, sizeof(DM_SnapshotInput)},
    {"Pre2", eSnapshotBlock_PreAmpV1_1, 8},
    {"4Bd", eSnapshotBlock_4BandEQ, sizeof(DM_Snapshot4BandEQ)},
    {"GEQ", eSnapshotBlock_GEQ, sizeof(DM_SnapshotGEQ)},
    {"BusA", eSnapshotBlock_BusAssigns, sizeof(DM_SnapshotBusAssigns)},
    {"HPF", eSnapshotBlock_HPF, 2},
    {"GSC", eSnapshotBlock_GateSideChain, 4},
    {"CompLim", eSnapshotBlock_CompLim, sizeof(DM_SnapshotDynamics)},
    {"ExpGate", eSnapshotBlock_ExpGate, sizeof(DM_SnapshotDynamics)},
    {"MtxMix", eSnapshotBlock_MatrixMix, sizeof(DM_SnapshotMatrixMix)},
    {"ZKMix", eSnapshotBlock_ZKMix, sizeof(DM_SnapshotZKMix)},
    {"GrpToMains", eSnapshotBlock_GroupToMainBus, 1},
};

// Tests the count, which stays 0 for a block that was not set or was refused.
bool Present(const DM_SnapshotReadData& inData, ESnapshotBlock inBlock)
{
    return inData.mBlocks[inBlock].mCount > 0;
}
} // namespace

// Starts from the template or a reset state, reads the entries that belong to the whole snapshot,
// maps the per-strip entries into blocks, derives the data type scope from them, and lastly
// applies the listed strips. The storage is not const because reading its serials moves their read
// positions.
void DM_Snapshot::ReadOldFormat(St_Storage& inStorage, int32_t inMode,
                                DM_SnapshotReadParams& ioParams, const DM_Snapshot* inTemplate)
{
    // What the storage lacks keeps the value set here, except the scope of the data types in
    // EOldDataType, which is decided anew below for each of them.
    if (inTemplate)
        *this = *inTemplate;
    else
        Reset(false);

    St_Serial* attributes = inStorage.FindElement<St_Serial>("Attributes");
    // With mode 2 the name, comment, time code and fade time stay as the template or the reset
    // left them; the other entries are still read.
    if (attributes && inMode != 2)
    {
        // Read positions are kept in the serial itself, so an earlier read would otherwise make
        // this one start midway.
        attributes->ResetReadPositions();
        // The texts come first and the numbers follow them. If either text fails, the position of
        // the numbers is unknown and none of them is read.
        const bool ok =
            DM_GetStoredText(*attributes, mName) && DM_GetStoredText(*attributes, mComment);
        uint32_t word = 0;
        uint8_t byte = 0;
        if (ok && attributes->Get(word))
            mTimeCode.mValue = word;
        if (ok && attributes->Get(byte))
            mIsTimeCodeTriggered = byte != 0;
        // The word turns signed before the clamp, so 0xFFFFFFFF becomes -1 and ends as 0, not as
        // the maximum.
        if (ok && attributes->Get(word))
            mXFadeTime = std::clamp(static_cast<int32_t>(word), 0, cMaxSnapshotXFadeTime);
    }

    const auto* midi = inStorage.FindElement<St_Array<St_UInt32>>("MIDI Msg List");
    // Presence alone decides the scope here: an empty list still covers MIDI, whereas a per-strip
    // entry needs at least one element. Outputs and plug-ins below follow the same rule.
    mDataTypeScope.Set(kMIDI, midi != nullptr);
    if (midi)
        for (uint32_t i = 0; i < std::min<uint32_t>(midi->GetSize(), cMaxNumberMIDIMsgs); ++i)
            DM_AddStoredMIDIMsg(*this, (*midi)[i].mValue);

    const auto* outputs = inStorage.FindElement<St_Array<St_UInt32>>("Outputs");
    mDataTypeScope.Set(kOutputs, outputs != nullptr);
    // Outputs are numbered from 1 while the array starts at 0, so output 1 takes element 0.
    // Elements beyond cMaxNumberOutputs are ignored.
    if (outputs)
        for (uint32_t nth = 1; nth <= std::min<uint32_t>(outputs->GetSize(), cMaxNumberOutputs);
             ++nth)
            DM_ApplyStoredOutput(mOutputAssignments, static_cast<int32_t>(nth),
                                 (*outputs)[nth - 1].mValue, ioParams);

    auto* plugIns = inStorage.FindElement<St_Array<St_Serial>>("Plug-Ins");
    mDataTypeScope.Set(kPlugIns, plugIns != nullptr);
    if (plugIns)
        for (uint32_t i = 0; i < plugIns->GetSize(); ++i)
        {
            St_Serial& entry = (*plugIns)[i];
            entry.ResetReadPositions();
            DM_ReadStoredPlugIn(*this, entry, entry.GetUsed(), ioParams,
                                "serial.GetDataPtr(data, settingsSize)");
        }

    DM_SnapshotReadData data;
    // Shared by the lookups below; RawBlock resets it on each call, so no count carries over.
    int32_t count = 0;
    if (const uint8_t* names = RawBlock(inStorage, "Nam", sizeof(DM_Name<16>), count))
    {
        // RawBlock has limited the count to cMaxNumberStrips, the size of mNames.
        for (int32_t i = 0; i < count; ++i)
            memcpy(data.mNames[i].mText, names + i * sizeof(DM_Name<16>), sizeof(DM_Name<16>));
        // The block maps the copies in data, not the storage, so it is valid only as long as data
        // itself.
        data.SetBlock(eSnapshotBlock_Name, reinterpret_cast<const uint8_t*>(data.mNames), count,
                      sizeof(DM_Name<16>));
    }
    // An absent entry leaves its block null with a count of 0, which keeps its data type out of
    // scope further down.
    for (const RawEntry& entry : kRawEntries)
        if (const uint8_t* bytes = RawBlock(inStorage, entry.mName, entry.mElementSize, count))
            data.SetBlock(entry.mBlock, bytes, count, entry.mElementSize);

    // Aux sets of 8 pairs become sets of 12 whose last pairs are empty.
    std::vector<DM_SnapshotAuxSet> widened;
    if (ioParams.mDocumentVersion >= kVersionWith12AuxPairs)
    {
        if (const uint8_t* bytes = RawBlock(inStorage, "Aux", sizeof(DM_SnapshotAuxSet), count))
            data.SetBlock(eSnapshotBlock_AuxSet, bytes, count, sizeof(DM_SnapshotAuxSet));
    }
    else if (uint32_t sets = 0;
             const uint8_t* bytes = RawElements(inStorage, "Aux", kOldAuxSetSize, sets))
    {
        // Only input strips hold aux sets: more sets than those are cut to the input strips.
        const int64_t numberOldInputStripAuxSets = sets;
        // RawElements is used above instead of RawBlock so that surplus sets are cut here. With
        // two sets too many, the last two are lost and the others are kept.
        if (!Cmn_VERIFY(numberOldInputStripAuxSets >= 0 &&
                        numberOldInputStripAuxSets <= cMaxNumberInputStrips))
            sets = cMaxNumberInputStrips;
        count = static_cast<int32_t>(sets);
        widened.resize(static_cast<size_t>(count));
        // Set 2 is read from byte 96 of the entry. Only the first 48 bytes of each mPairs are
        // overwritten; the rest keeps what resize gave it.
        for (int32_t i = 0; i < count; ++i)
            memcpy(widened[i].mPairs, bytes + i * kOldAuxSetSize, kOldAuxSetSize);
        data.SetBlock(eSnapshotBlock_AuxSet, reinterpret_cast<const uint8_t*>(widened.data()),
                      count, sizeof(DM_SnapshotAuxSet));
    }

    const bool aux = Present(data, eSnapshotBlock_AuxSet);
    mDataTypeScope.Set(kName, Present(data, eSnapshotBlock_Name));
    mDataTypeScope.Set(kFader, Present(data, eSnapshotBlock_Volume));
    mDataTypeScope.Set(kMute, Present(data, eSnapshotBlock_Mute));
    mDataTypeScope.Set(kVCA, Present(data, eSnapshotBlock_VCAMembership));
    mDataTypeScope.Set(kPan, Present(data, eSnapshotBlock_Pan));
    mDataTypeScope.Set(kHWInsert, Present(data, eSnapshotBlock_HWInsert));
    mDataTypeScope.Set(kInput, Present(data, eSnapshotBlock_Input));
    // One 8-byte element holds both the preamp word and the delay, so the same block decides both
    // data types.
    mDataTypeScope.Set(kPreAmp, Present(data, eSnapshotBlock_PreAmpV1_1));
    mDataTypeScope.Set(kDelay, Present(data, eSnapshotBlock_PreAmpV1_1));
    mDataTypeScope.Set(kGEQ,
                       Present(data, eSnapshotBlock_4BandEQ) || Present(data, eSnapshotBlock_GEQ));
    // The flags can only take away: without aux sets neither type is covered, and a missing flag
    // counts as true. With sets present and "Aux Mon" false, only the FX auxes are covered.
    mDataTypeScope.Set(kMonitorAuxes, aux && BoolEntry(inStorage, "Aux Mon", true));
    mDataTypeScope.Set(kFXAuxes, aux && BoolEntry(inStorage, "Aux FX", true));
    mDataTypeScope.Set(kDynamics, Present(data, eSnapshotBlock_CompLim) ||
                                      Present(data, eSnapshotBlock_ExpGate) ||
                                      Present(data, eSnapshotBlock_GateSideChain));
    mDataTypeScope.Set(kMatrixMix, Present(data, eSnapshotBlock_MatrixMix));
    mDataTypeScope.Set(kZKMix, Present(data, eSnapshotBlock_ZKMix));
    mDataTypeScope.Set(kBusAssigns, Present(data, eSnapshotBlock_BusAssigns) ||
                                        Present(data, eSnapshotBlock_GroupToMainBus));

    const uint8_t* list = RawBlock(inStorage, "Scoped Strips", sizeof(uint16_t), count);
    // Without a usable list no strip values are applied and no notes are added, though the data
    // type scope set above remains.
    if (list == nullptr)
        return;
    // Must run while data, widened and the storage are all alive, since the blocks point into
    // them.
    mStripData.ApplyStoredStrips(list, count, data, mStripScope, nullptr, ioParams);

    if (mDataTypeScope.Get(kVCA))
    {
        // Puts every VCA strip in scope, whether or not the stored list named it, and notes this
        // for the caller.
        for (int32_t vca = 0; vca < cMaxNumberVCAStrips; ++vca)
            mStripScope.Set(
                static_cast<uint32_t>(DM_StripType(eStripType_VCA, vca).GetLinearIndex()), true);
        ioParams.mConversionNotes |= cSnapshotNote_VCAsScoped;
    }
    if (mDataTypeScope.Get(kDelay))
    {
        // Mains, auxes and matrices held delays that now live elsewhere.
        for (const EStripType type :
             {eStripType_Output_LCR, eStripType_Output_Aux, eStripType_Output_Matrix})
            for (int32_t index = 0; index < cMaxNumberAuxOutputStrips; ++index)
            {
                const DM_StripType strip(type, index);
                // Ends the loop of the current type only, at its first invalid or unavailable
                // index; the next type starts again at 0.
                if (!strip.IsValid() || !DM_IF_StripQueries::IsAvailable(strip))
                    break;
                // Only strips in scope raise the note, so this has to follow the application of
                // the stored strips. Setting the bit again for further strips changes nothing.
                if (mStripScope.Get(static_cast<uint32_t>(strip.GetLinearIndex())))
                    ioParams.mConversionNotes |= cSnapshotNote_DelaysOfOutputs;
            }
    }
}
