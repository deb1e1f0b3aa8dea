// Applying the strips of a snapshot read: each listed strip onto the strip (or, for channels moved
// by the read's convertor, the strips) of the console now, block by block, by read mode.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/DM_SnapshotReadData.h"
#include "Mixcore/Public/DM_SnapshotReadParams.h"
#include "Mixcore/Public/DM_SnapshotScopes.h"
#include "Mixcore/Public/DM_SnapshotStripData.h"
#include "Mixcore/Public/DM_StripQueries.h"

namespace
{
// The read modes, as the strip records name them.
constexpr int32_t kSame = 0;
// The first of two channels that join: it fills the left side and centres the pan at full width.
constexpr int32_t kStereoToMono = 1;
// The second of the two: only its insert and input patch are applied, onto the right side of the
// strip that the first one fills.
constexpr int32_t kMergeRight = 2;
// A split strip is applied twice from the same stored elements. This half takes the left patch
// values and is panned to -100.
constexpr int32_t kLeftHalf = 3;
// The other half: the stored right patch values become the left side of a mono strip, panned to
// 100.
constexpr int32_t kRightHalf = 4;
// A send whose source is gone: off, at the bottom of the level range.
constexpr uint16_t kSendOffWord = static_cast<uint16_t>(-1440) & 0xFFF;

// The target's index in the space of a category; -1 when the target has none.
int32_t TargetIndex(DM_StripType inTarget, ESnapshotCategory inCategory)
{
    // ApplyStrip skips a category whose index is -1, so this switch decides which blocks a strip
    // can receive. A mic/line strip, for instance, has its own index under Channel but -1 under
    // Group, Matrix and ZK. A new category without a case here would get no data.
    const EStripType type = inTarget.GetType();
    switch (inCategory)
    {
    case eSnapshotCategory_Strip:
        return inTarget.GetLinearIndex();
    case eSnapshotCategory_Audio:
        return inTarget.IsAnAudio() ? inTarget.GetAudioStripIndex() : -1;
    case eSnapshotCategory_Input:
        return inTarget.IsAnInput() ? inTarget.GetInputStripIndex() : -1;
    case eSnapshotCategory_Channel:
        return type == eStripType_Input_MicLine ? inTarget.GetIndex() : -1;
    case eSnapshotCategory_AudioMaster:
        return inTarget.IsAnAudioMaster() ? inTarget.GetAudioMasterStripIndex() : -1;
    case eSnapshotCategory_Group:
        return type == eStripType_Output_Group ? inTarget.GetIndex() : -1;
    case eSnapshotCategory_Matrix:
        return type == eStripType_Output_Matrix ? inTarget.GetIndex() : -1;
    case eSnapshotCategory_ZK:
        return type == eStripType_Output_ZK ? inTarget.GetIndex() : -1;
    default:
        return -1;
    }
}

// A stored 11-bit patch value as a point of this console; a refused one is none, noted.
DM_PatchBayIO StoredPoint(uint16_t inStored, bool inInput, DM_SnapshotReadParams& ioParams)
{
    DM_PatchBayIO point;
    // The mask drops bit 11 and above before the check. A refused value does not stop the read; it
    // only adds a note, and the bits gathered so far in the notes are kept.
    if (!point.SetFrom12Bits(inStored & 0x7FF, inInput))
        ioParams.mConversionNotes |= cSnapshotNote_InvalidPatchPoint;
    return point;
}

// The left and right patch values of an insert or input element onto the target's sides.
void ApplySides(uint16_t inLeft, uint16_t inRight, bool inInput, bool inTargetStereo,
                int32_t inMode, DM_PatchBayIO& outLeft, DM_PatchBayIO& outRight,
                DM_SnapshotReadParams& ioParams)
{
    // The joining channel is mono in the file, so its patch value is the stored left one. The
    // target's left side is not touched, because it belongs to the first channel of the join.
    if (inMode == kMergeRight)
    {
        // Only a stereo target has a right side to fill; otherwise the failure is reported and
        // both sides stay as they are.
        if (inTargetStereo)
            outRight = StoredPoint(inLeft, inInput, ioParams);
        else
            Cmn_Assert::FailedVerify("writeStrip.mIsStereo.GetValue()", __FILE__, __LINE__);
        return;
    }
    // Take a stored pair 5 and 6. The same mode on a stereo target gives left 5 and right 6, a
    // left half gives left 5, and a right half on a mono target gives left 6.
    if (inMode != kRightHalf)
        outLeft = StoredPoint(inLeft, inInput, ioParams);
    // In the remaining modes the right side is left as it was, so a joined strip's right patch
    // comes from its second channel alone.
    if (inTargetStereo && inMode == kSame)
        outRight = StoredPoint(inRight, inInput, ioParams);
    else if (!inTargetStereo && inMode == kRightHalf)
        outLeft = StoredPoint(inRight, inInput, ioParams);
}

// A stored key or user source as a source of this console; false when it cannot be carried over.
bool ConvertSource(DM_ExternalSource inStored, const DM_SnapshotReadParams& inParams,
                   DM_ExternalSource& outSource)
{
    // The stored source is passed by value, so a caller may give the same field as input and
    // output. What a refusal means is up to the caller: the gate side chain keeps its present
    // source, while the mixes fall back to a default one.
    return DM_ConvertExternalSource(inParams.mMicLineConvertor, inStored, outSource);
}

// The raw-input test comes first, so the strip type is only asked of a source that is a strip.
bool NamesOutputStrip(const DM_ExternalSource& inSource)
{
    return !inSource.IsRawInputNotStrip() && inSource.GetStripType().IsAnAudioMaster();
}

// The source indexes of a mix, converted for the console's bus and panning modes; a source that
// is gone here turns its send off, unlinks its pair and (on a ZK mix) centres its pan.
void ApplySourceIndexes(const DM_SnapshotMixSourceIndexes& inStored,
                        DM_SnapshotMixSourceIndexes& outIndexes, DM_SnapshotMatrixMix& ioMix,
                        DM_SnapshotMixSourceLinks& ioLinks, bool inZK,
                        const DM_SnapshotReadParams& inParams)
{
    for (int32_t source = 0; source < eMatrixSendType_TotalNumber; ++source)
    {
        // The index is converted in place. When the conversion fails, the target keeps the index
        // it had, and its level and link are not changed either.
        int32_t index = inStored.mIndexes[source];
        if (!DM_ConvertSourceIndex(inParams.GetFileBusMode(), inParams.GetFileLCRMode(),
                                   inParams.mCurrentBusMode, inParams.mCurrentLCRMode, index))
            continue;
        outIndexes.mIndexes[source] = index;
        // A source counts as gone only when a stored index other than 0 became 0. One that was 0
        // in the file already keeps its stored level, link and pan.
        if (index != 0 || inStored.mIndexes[source] == 0)
            continue;
        // The off word is -1440 cut to twelve bits: 4096 - 1440 = 2656, or 0xA60.
        ioMix.mLevel[source] = kSendOffWord;
        // Two neighbouring sources share one link, so sources 6 and 7 both clear link 3. Losing
        // either one unlinks the pair.
        ioLinks.mLinks[source / 2] = 0;
        if (inZK)
            ioMix.mPan[source] = 0;
    }
}
} // namespace

// Gives the array of a block whose elements need no conversion and do not depend on the read mode,
// along with the size of one element. A null result sends the block through the switch in
// ApplyStrip, and outElementSize is then not written. A block that needs any adjustment must stay
// out of this list, since the plain copy would bypass its case.
uint8_t* DM_SnapshotStripData::PlainCopyArray(ESnapshotBlock inBlock, uint32_t& outElementSize)
{
    // The array is taken by reference, so the element size is that of the member and the pointer
    // leads into this object.
    const auto bytes = [&](auto& inArray)
    {
        outElementSize = sizeof(inArray[0]);
        return reinterpret_cast<uint8_t*>(inArray);
    };
    switch (inBlock)
    {
    case eSnapshotBlock_Volume:
        return bytes(mStripVolumeData);
    case eSnapshotBlock_Mute:
        return bytes(mStripMuteData);
    case eSnapshotBlock_VCAMembership:
        return bytes(mAudioStripVCAMembershipData);
    case eSnapshotBlock_DirectOut:
        return bytes(mAudioStripDirectOutData);
    case eSnapshotBlock_Delay:
        return bytes(mAudioStripDelayData);
    case eSnapshotBlock_PreAmp:
        return bytes(mInputStripPreAmpData);
    case eSnapshotBlock_4BandEQ:
        return bytes(mInputStrip4BandEQData);
    case eSnapshotBlock_AuxSet:
        return bytes(mInputStripAuxSetData);
    case eSnapshotBlock_HPF:
        return bytes(mMicLineStripHPFData);
    case eSnapshotBlock_CompLim:
        return bytes(mMicLineStripCompLimData);
    case eSnapshotBlock_ExpGate:
        return bytes(mMicLineStripExpGateData);
    case eSnapshotBlock_GEQ:
        return bytes(mAudioMasterStripGEQData);
    case eSnapshotBlock_MatrixSourceLinks:
        return bytes(mMatrixStripMixSourceLinksData);
    case eSnapshotBlock_ZKSourceLinks:
        return bytes(mZKStripMixSourceLinksData);
    // Blocks that are converted, depend on the read mode or are stored in another shape end here,
    // as do the names.
    default:
        return nullptr;
    }
}

bool DM_SnapshotStripData::ApplyStrip(DM_StripType inTarget, const DM_SnapshotReadData& inData,
                                      int32_t inMode, DM_SnapshotStripScope& ioApplied,
                                      DM_SnapshotReadParams& ioParams)
{
    // A refusal here or for a group below comes before the applied scope is marked, so the strip
    // does not show up there.
    if (!DM_IF_StripQueries::IsAvailable(inTarget) || inTarget.IsNone())
        return false;
    const bool busModeChanged = ioParams.GetFileBusMode() != ioParams.mCurrentBusMode;
    const bool panningChanged = ioParams.GetFileLCRMode() != ioParams.mCurrentLCRMode;
    // Group strips are not carried over between different bus modes. The caller still advances its
    // read indexes past them, which keeps the following strips aligned with their data.
    if (inTarget.GetType() == eStripType_Output_Group && busModeChanged)
        return false;
    // The target's index in each space, once for all the blocks.
    int32_t targets[eSnapshotCategory_TotalNumber];
    // These are positions on the console now, while the positions in the file are in mReadIndexes.
    // The two differ as soon as channels have moved.
    for (int32_t category = 0; category < eSnapshotCategory_TotalNumber; ++category)
        targets[category] = TargetIndex(inTarget, static_cast<ESnapshotCategory>(category));
    ioApplied.Set(static_cast<uint32_t>(targets[eSnapshotCategory_Strip]), true);
    // The width is that of the target on the console now, not of the strip in the file; ApplySides
    // relies on it.
    const bool stereo = DM_IF_StripQueries::IsStereoStrip(inTarget);

    for (int32_t c = 0; c < eSnapshotCategory_TotalNumber; ++c)
    {
        const int32_t at = targets[c];
        // The target has no place in this category, so none of its blocks apply.
        if (at < 0)
            continue;
        const ESnapshotCategory category = static_cast<ESnapshotCategory>(c);
        for (int32_t p = 0; p < inData.mNumberPresent[c]; ++p)
        {
            const ESnapshotBlock block = inData.mPresent[c][p];
            const DM_SnapshotBlockData& stored = inData.mBlocks[block];
            // The first channel of the join already supplies level, name, EQ and the rest. Without
            // this test the second channel would overwrite them.
            if (inMode == kMergeRight && block != eSnapshotBlock_HWInsert &&
                block != eSnapshotBlock_Input)
                continue;
            // One read index serves all blocks of a category, since their elements are stored in
            // the same strip order.
            const int32_t from = inData.mReadIndexes[category];
            // A block with too few elements is reported and skipped by itself; the strip's other
            // blocks are still applied.
            if (from >= stored.mCount)
            {
                Cmn_Assert::FailedVerify(DM_SnapshotReadData::GetCountCheck(block), __FILE__,
                                         __LINE__);
                continue;
            }
            // Blocks whose elements are copied unchanged go straight into their array.
            uint32_t elementSize = 0;
            // Both sizes must match for the plain copy. A block stored with another element size
            // goes on to the switch, which is why blocks listed in PlainCopyArray also have a case
            // there.
            if (uint8_t* array = PlainCopyArray(block, elementSize);
                array != nullptr && elementSize == stored.mElementSize)
            {
                // With 2-byte elements, a target index of 10 and a read index of 3, bytes 6 and 7
                // of the block go to offset 20 of the array.
                memcpy(array + static_cast<size_t>(at) * stored.mElementSize,
                       stored.mData + static_cast<size_t>(from) * stored.mElementSize,
                       stored.mElementSize);
                continue;
            }
            switch (block)
            {
            case eSnapshotBlock_Volume:
                *GetStripVolume(at) = stored.Get<uint16_t>(from);
                break;
            // Names come from mNames and not from the bytes of the block, but the index is the one
            // checked against the block's count above.
            case eSnapshotBlock_Name:
                *GetStripName(at) = inData.mNames[from];
                break;
            case eSnapshotBlock_Mute:
                *GetStripMute(at) = stored.Get<uint8_t>(from);
                break;
            case eSnapshotBlock_VCAMembership:
                *GetAudioStripVCAMembership(at) = stored.Get<uint8_t>(from);
                break;
            case eSnapshotBlock_Pan:
            {
                // The width of a mode-0 read is kept as stored, so that a stream read back and
                // written again is the same; halves and conversions give full width.
                const DM_SnapshotPan pan = stored.Get<DM_SnapshotPan>(from);
                DM_SnapshotPan& target = *GetAudioStripPan(at);
                // The last branch means the right half only, because a merge has already skipped
                // this block. A split strip thus becomes two strips panned to -100 and 100, and a
                // joined one sits at 0.
                target.mPan = inMode == kSame           ? pan.mPan
                              : inMode == kStereoToMono ? int8_t{0}
                              : inMode == kLeftHalf     ? int8_t{-100}
                                                        : int8_t{100};
                target.mWidth = inMode == kSame ? pan.mWidth : int8_t{100};
                break;
            }
            case eSnapshotBlock_HWInsert:
            {
                // The element is read piece by piece: two 16-bit patch values, then the in-circuit
                // byte at offset 4. It must therefore be at least 5 bytes wide.
                uint16_t words[2] = {};
                uint8_t isInCircuit = 0;
                memcpy(words, stored.mData + static_cast<size_t>(from) * stored.mElementSize, 4);
                memcpy(&isInCircuit,
                       stored.mData + static_cast<size_t>(from) * stored.mElementSize + 4, 1);
                DM_SnapshotHWInsert& target = *GetAudioStripHWInsert(at);
                ApplySides(words[0], words[1], false, stereo, inMode, target.mLeft, target.mRight,
                           ioParams);
                // The joined strip has one in-circuit switch, which follows its first channel.
                if (inMode != kMergeRight)
                    target.mIsInCircuit = isInCircuit;
                break;
            }
            case eSnapshotBlock_DirectOut:
                *GetAudioStripDirectOut(at) = stored.Get<uint16_t>(from);
                break;
            case eSnapshotBlock_Delay:
                *GetAudioStripDelay(at) = stored.Get<uint32_t>(from);
                break;
            case eSnapshotBlock_Input:
            {
                // Left and right patch values as in the insert, but taken as input points of the
                // patch bay.
                const auto words = stored.Get<std::array<uint16_t, 2>>(from);
                DM_SnapshotInput& target = *GetInputStripInput(at);
                ApplySides(words[0], words[1], true, stereo, inMode, target.mLeft, target.mRight,
                           ioParams);
                break;
            }
            case eSnapshotBlock_PreAmp:
                *GetInputStripPreAmp(at) = stored.Get<DM_SnapshotPreAmp>(from);
                break;
            case eSnapshotBlock_PreAmpV1_1:
            {
                const auto words = stored.Get<std::array<uint32_t, 2>>(from);
                // This element packs two blocks into one: the pre-amp in the first word and the
                // delay in the second. Delays are kept per audio strip, so the second word goes to
                // the target's audio index and not to the input index used for the pre-amp.
                memcpy(GetInputStripPreAmp(at), &words[0], sizeof(DM_SnapshotPreAmp));
                *GetAudioStripDelay(targets[eSnapshotCategory_Audio]) = words[1];
                break;
            }
            case eSnapshotBlock_4BandEQ:
                *GetInputStrip4BandEQ(at) = stored.Get<DM_Snapshot4BandEQ>(from);
                break;
            case eSnapshotBlock_AuxSet:
                *GetInputStripAuxSet(at) = stored.Get<DM_SnapshotAuxSet>(from);
                break;
            case eSnapshotBlock_BusAssigns:
            {
                DM_SnapshotBusAssigns assigns = stored.Get<DM_SnapshotBusAssigns>(from);
                // Group assignments made under another bus mode are dropped. The stereo-or-link
                // bits then start all set when the console is in bus mode 0, and all clear
                // otherwise.
                if (busModeChanged)
                {
                    assigns.mGroupBuses = 0;
                    assigns.mGroupStereoOrLinks = ioParams.mCurrentBusMode == 0 ? 0xFF : 0;
                }
                // Only bit 0 of the main buses survives a change of panning mode: 0b111 becomes
                // 0b001.
                if (panningChanged)
                    assigns.mMainBuses &= 1;
                *GetInputStripBusAssigns(at) = assigns;
                break;
            }
            case eSnapshotBlock_HPF:
                *GetMicLineStripHPF(at) = stored.Get<uint16_t>(from);
                break;
            case eSnapshotBlock_CompLim:
                *GetMicLineStripCompLim(at) = stored.Get<DM_SnapshotDynamics>(from);
                break;
            case eSnapshotBlock_GateSideChain:
            {
                DM_ExternalSource source;
                // There are three outcomes: a source that cannot be carried over leaves the
                // target's present one, a source naming an output strip is replaced by a default
                // one, and any other is stored as converted.
                if (ConvertSource(stored.Get<DM_ExternalSource>(from), ioParams, source))
                    *GetMicLineStripGateSideChain(at) =
                        NamesOutputStrip(source) ? DM_ExternalSource() : source;
                break;
            }
            case eSnapshotBlock_ExpGate:
                *GetMicLineStripExpGate(at) = stored.Get<DM_SnapshotDynamics>(from);
                break;
            case eSnapshotBlock_GEQ:
                *GetAudioMasterStripGEQ(at) = stored.Get<DM_SnapshotGEQ>(from);
                break;
            case eSnapshotBlock_MatrixMix:
            {
                DM_SnapshotMatrixMix mix = stored.Get<DM_SnapshotMatrixMix>(from);
                // The whole mix is written below, so a source that cannot be converted must be
                // reset here; otherwise the file's value would be stored as if it were valid on
                // this console.
                if (!ConvertSource(mix.mUserSource, ioParams, mix.mUserSource))
                    mix.mUserSource = DM_ExternalSource();
                *GetMatrixStripMix(at) = mix;
                break;
            }
            case eSnapshotBlock_ZKMix:
            {
                DM_SnapshotZKMix mix = stored.Get<DM_SnapshotZKMix>(from);
                // The same rule as for a matrix mix, applied to the mix nested in the ZK element.
                if (!ConvertSource(mix.mMix.mUserSource, ioParams, mix.mMix.mUserSource))
                    mix.mMix.mUserSource = DM_ExternalSource();
                *GetZKStripMix(at) = mix;
                break;
            }
            case eSnapshotBlock_MatrixSourceLinks:
                *GetMatrixStripMixSourceLinks(at) = stored.Get<DM_SnapshotMixSourceLinks>(from);
                break;
            case eSnapshotBlock_ZKSourceLinks:
                *GetZKStripMixSourceLinks(at) = stored.Get<DM_SnapshotMixSourceLinks>(from);
                break;
            case eSnapshotBlock_MatrixSourceIndexes:
                // This also edits the strip's mix and source links. The cases of those two blocks
                // write whole elements, so they have to be applied before this one, or they would
                // bring back the sends switched off here.
                ApplySourceIndexes(stored.Get<DM_SnapshotMixSourceIndexes>(from),
                                   *GetMatrixStripMixSourceIndexes(at), *GetMatrixStripMix(at),
                                   *GetMatrixStripMixSourceLinks(at), false, ioParams);
                break;
            case eSnapshotBlock_ZKSourceIndexes:
                // The same order is needed here: ZK mix and source links first. The true flag also
                // centres the pan of a source that is gone.
                ApplySourceIndexes(stored.Get<DM_SnapshotMixSourceIndexes>(from),
                                   *GetZKStripMixSourceIndexes(at), GetZKStripMix(at)->mMix,
                                   *GetZKStripMixSourceLinks(at), true, ioParams);
                break;
            case eSnapshotBlock_GroupToMainBus:
            {
                uint8_t assigns = stored.Get<uint8_t>(from);
                // The same mask as for the main buses of an input strip. A changed bus mode needs
                // no handling here, because a group strip has then been turned away at the top.
                if (panningChanged)
                    assigns &= 1;
                *GetGroupStripToMainBusAssigns(at) = assigns;
                break;
            }
            // This is the count and not a block. The switch has no default, so a compiler can warn
            // when a new block lacks a case.
            case eSnapshotBlock_TotalNumber:
                break;
            }
        }
    }
    // True means that the strip was accepted, even if single blocks were skipped on the way.
    return true;
}

// Walks the file's strip list in step with the block data. Each list entry stands for the next
// element in every category its strip belongs to, so the read indexes must move on once per entry,
// whatever became of it. On entry ioScope has its bits at the file's strip positions; on return
// they are at the console's.
void DM_SnapshotStripData::ApplyStoredStrips(const uint8_t* inList, int32_t inCount,
                                             DM_SnapshotReadData& ioData,
                                             DM_SnapshotStripScope& ioApplied,
                                             DM_SnapshotStripScope* ioScope,
                                             DM_SnapshotReadParams& ioParams)
{
    // Without a stored scope the bits go nowhere.
    const DM_SnapshotStripScope stored = ioScope ? *ioScope : DM_SnapshotStripScope();
    // Starts empty, so a console strip that no list entry reaches ends up out of the scope.
    // ioApplied, in contrast, is only added to, and bits set before the call remain.
    DM_SnapshotStripScope scope;
    scope.SetAll(false);
    DM_SnapshotStripScope& applied = ioApplied;
    // ApplyStrip goes through the lists of present blocks, so they must be ready before the first
    // strip.
    ioData.ListPresentBlocks();
    const DM_MicLineConvertor* convertor = ioParams.mMicLineConvertor;
    for (int32_t i = 0; i < inCount; ++i)
    {
        uint16_t raw = 0;
        // Entry i is the 16-bit word at byte 2 * i. It is copied out because the list is a plain
        // byte pointer that need not be aligned for such a word.
        memcpy(&raw, inList + 2 * i, sizeof(raw));
        DM_StripType strip;
        // An unreadable entry ends the walk: without its strip type there is no telling how far to
        // advance, and later strips would get the wrong elements. Strips applied so far stay
        // applied.
        if (!strip.SetFrom12Bits(raw) || strip.IsNone())
        {
            Cmn_Assert::FailedVerify(
                "readStripType.SetFrom12Bits( scopedStrips[snapData.mReadStripIndex] )", __FILE__,
                __LINE__);
            break;
        }
        const uint32_t linear = static_cast<uint32_t>(strip.GetLinearIndex());
        // Only mic/line channels can move, and only when the read has a convertor. All other
        // strips go to the position they have in the file.
        if (strip.GetType() != eStripType_Input_MicLine || convertor == nullptr)
        {
            ApplyStrip(strip, ioData, kSame, applied, ioParams);
            // The scope bit is carried over even if ApplyStrip refused the strip.
            scope.Set(linear, stored.Get(linear));
            ioData.Advance(strip);
            continue;
        }
        const int32_t oldIndex = strip.GetIndex();
        const int32_t type = convertor->GetConversionType(oldIndex);
        int32_t mapIndex = -1;
        bool mapIsLeft = true;
        // Asks where the left side of the file's channel is now. If there is no answer, the
        // channel is reported and not applied, but the advance at the end of the loop still takes
        // place.
        if (!convertor->OldToNewStripSide(oldIndex, true, mapIndex, mapIsLeft))
            Cmn_Assert::FailedVerify("inParams.mMicLineConvertor->OldToNewStripSide(micLineIndex, "
                                     "true, mapStripIndex, mapIsLeftSide)",
                                     __FILE__, __LINE__);
        else if (Cmn_VERIFY(mapIndex >= 0))
        {
            const DM_StripType target(eStripType_Input_MicLine, mapIndex);
            const uint32_t targetLinear = static_cast<uint32_t>(target.GetLinearIndex());
            switch (type)
            {
            case eConversionType_RemainMono:
            case eConversionType_RemainStereo:
            case eConversionType_JoinFirst:
                // When channels 4 and 5 join, for example, channel 4 comes through here with all
                // its blocks and sets the scope bit, and channel 5 then adds only its right-side
                // patch values.
                ApplyStrip(target, ioData,
                           type == eConversionType_JoinFirst ? kStereoToMono : kSame, applied,
                           ioParams);
                scope.Set(targetLinear, stored.Get(linear));
                break;
            case eConversionType_JoinSecond:
                // The scope bit is not set here, so that of the first channel stands for the
                // joined strip.
                ApplyStrip(target, ioData, kMergeRight, applied, ioParams);
                break;
            case eConversionType_Split:
            {
                // Both halves are applied before the read indexes advance, so they read the same
                // stored elements.
                ApplyStrip(target, ioData, kLeftHalf, applied, ioParams);
                scope.Set(targetLinear, stored.Get(linear));
                // This call overwrites mapIndex, so the left half must be finished before it. If
                // it fails, the left half stays applied.
                if (!convertor->OldToNewStripSide(oldIndex, false, mapIndex, mapIsLeft))
                    Cmn_Assert::FailedVerify("convertor->OldToNewStripSide(micLineIndex, false, "
                                             "mapStripIndex, mapIsLeftSide)",
                                             __FILE__, __LINE__);
                else if (Cmn_VERIFY(mapIndex >= 0))
                {
                    const DM_StripType right(eStripType_Input_MicLine, mapIndex);
                    ApplyStrip(right, ioData, kRightHalf, applied, ioParams);
                    // Both halves inherit the scope bit of the one stored strip.
                    scope.Set(static_cast<uint32_t>(right.GetLinearIndex()), stored.Get(linear));
                }
                break;
            }
            default:
                // Any other conversion type is reported and its channel left out; the walk then
                // goes on with the next entry.
                Cmn_Assert::FailedVerify("type == eConversionType_RemainMono || type == "
                                         "eConversionType_RemainStereo",
                                         __FILE__, __LINE__);
                break;
            }
        }
        // Advances by the file's strip and not by the target, once even for a split, because the
        // read indexes count what is stored.
        ioData.Advance(strip);
    }
    // Written back only now, from a set built separately: old and new positions can overlap, and
    // changing the caller's scope on the way would mix the two. After an early end of the walk,
    // the strips not reached are out of the scope.
    if (ioScope)
        *ioScope = scope;
}
