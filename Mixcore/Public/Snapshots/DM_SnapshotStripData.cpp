/*
 * Fills, resets and gives access to a record that keeps the strip values of a snapshot in fixed
 * arrays, one array for each kind of value. A whole reset copies a default record built once,
 * while ResetStrip writes the same defaults for a single strip through the accessors. The
 * accessors all go through At, which checks the index against the array's own size. The default
 * group links depend on the console's bus mode at the moment of the reset, so a reset before a
 * mode change can differ from one after it.
 */
#include "Mixcore/Public/Snapshots/DM_SnapshotStripData.h"

#include "LSCmn/Cmn_Assert.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{
// The bound comes from the array type, so it follows the array when its size changes. A bad index
// is reported and gets the shared element instead, so callers receive a pointer that reaches no
// strip's data.
template <class T, size_t tCount> T* At(T (&inArray)[tCount], int32_t inIndex)
{
    if (!Cmn_VERIFY(inIndex >= 0 && inIndex < static_cast<int32_t>(tCount)))
        return DM_SnapshotSharedZero<T>();
    return &inArray[inIndex];
}

uint8_t DefaultGroupStereoOrLinks()
{
    // Bus mode 0 has eight stereo groups; the other modes start with no group pair linked.
    return DM_IF_StripConfiguration::CurrentBusConfigMode() == 0 ? 0xFF : 0;
}

// Used by ResetStrip, which must match what Reset gives under the same bus mode; the other fields
// keep the struct's own defaults.
DM_SnapshotBusAssigns DefaultBusAssigns()
{
    DM_SnapshotBusAssigns assigns;
    assigns.mGroupStereoOrLinks = DefaultGroupStereoOrLinks();
    return assigns;
}

DM_ExternalSource RawInputZero()
{
    return DM_ExternalSource();
}

// T is deduced from both arguments, so the value must have exactly the element type. That is why
// callers write uint16_t(0): a plain 0 would deduce int and not compile.
template <class T, size_t N> void Fill(T (&outArray)[N], const T& inValue)
{
    std::fill(std::begin(outArray), std::end(outArray), inValue);
}
} // namespace

DM_SnapshotEQBand* DM_Snapshot4BandEQ::GetNthBand(int32_t inNthBand)
{
    if (inNthBand < 1 || inNthBand > cNumberBands)
    {
        // The text names the strips' count of bands, which this one equals.
        Cmn_Assert::FailedVerify("inNthBand >= 1 && inNthBand <= eEQBand_TotalNumber", __FILE__,
                                 __LINE__);
        static DM_SnapshotEQBand sDefaultBand;
        // Set anew on each bad call, because a caller may have written through the pointer it got
        // earlier. Bad calls share this one band, so its contents last only until the next of
        // them.
        sDefaultBand = DM_SnapshotEQBand();
        return &sDefaultBand;
    }
    return &mBands[inNthBand - 1];
}

const DM_SnapshotEQBand* DM_Snapshot4BandEQ::GetNthBand(int32_t inNthBand) const
{
    // The cast lets both overloads share one range check; the other overload changes no member of
    // this object.
    return const_cast<DM_Snapshot4BandEQ*>(this)->GetNthBand(inNthBand);
}

// Bands count from 1, so band 1 is mBandGains[0]; band 0 is out of range and gets the shared
// element.
int8_t* DM_SnapshotGEQ::GetBand(int32_t inBandNum)
{
    if (!Cmn_VERIFY(inBandNum >= 1 && inBandNum <= cNumberBandsIn31BandEQ))
        return DM_SnapshotSharedZero<int8_t>();
    return &mBandGains[inBandNum - 1];
}

const int8_t* DM_SnapshotGEQ::GetBand(int32_t inBandNum) const
{
    return const_cast<DM_SnapshotGEQ*>(this)->GetBand(inBandNum);
}

// The link byte is a parameter rather than read from the console, so that Defaults can build a
// record for either case whatever the current mode is. An array added to the record needs a line
// here, and one in ResetStrip if a strip's reset is to cover it.
void DM_SnapshotStripData::FillDefaults(uint8_t inGroupStereoOrLinks)
{
    DM_SnapshotBusAssigns busAssigns;
    busAssigns.mGroupStereoOrLinks = inGroupStereoOrLinks;
    std::memset(static_cast<void*>(mStripNameData), 0, sizeof(mStripNameData));
    Fill(mStripVolumeData, uint16_t(0));
    Fill(mStripMuteData, uint8_t(0));
    Fill(mAudioStripVCAMembershipData, uint8_t(0));
    Fill(mAudioStripPanData, DM_SnapshotPan());
    Fill(mAudioStripHWInsertData, DM_SnapshotHWInsert());
    Fill(mAudioStripDirectOutData, uint16_t(0));
    // The padding is set as well, because Reset copies the record as raw bytes, padding included.
    mPadding1 = 0;
    Fill(mAudioStripDelayData, uint32_t(0));
    Fill(mInputStripInputData, DM_SnapshotInput());
    Fill(mInputStripPreAmpData, DM_SnapshotPreAmp());
    Fill(mInputStrip4BandEQData, DM_Snapshot4BandEQ());
    Fill(mInputStripAuxSetData, DM_SnapshotAuxSet());
    Fill(mInputStripBusAssignsData, busAssigns);
    Fill(mAudioMasterStripGEQData, DM_SnapshotGEQ());
    // The filter does not start at zero like most of its neighbours; ResetStrip repeats this 20,
    // and the two must stay equal.
    Fill(mMicLineStripHPFData, uint16_t(20));
    mPadding2 = 0;
    Fill(mMicLineStripCompLimData, DM_SnapshotDynamics());
    Fill(mMicLineStripExpGateData, DM_SnapshotDynamics());
    Fill(mMicLineStripGateSideChainData, RawInputZero());
    Fill(mMatrixStripMixData, DM_SnapshotMatrixMix());
    Fill(mZKStripMixData, DM_SnapshotZKMix());
    Fill(mMatrixStripMixSourceIndexesData, DM_SnapshotMixSourceIndexes());
    Fill(mZKStripMixSourceIndexesData, DM_SnapshotMixSourceIndexes());
    Fill(mMatrixStripMixSourceLinksData, DM_SnapshotMixSourceLinks());
    Fill(mZKStripMixSourceLinksData, DM_SnapshotMixSourceLinks());
    Fill(mGroupStripToMainBusAssignsData, uint8_t(0));
}

// Both records are built on the first call and shared from then on, hence const. Only 0xFF selects
// the stereo one; another value, such as 0x0F, gets the record with no links, so callers should
// pass just the two values that DefaultGroupStereoOrLinks returns.
const DM_SnapshotStripData& DM_SnapshotStripData::Defaults(uint8_t inGroupStereoOrLinks)
{
    static const DM_SnapshotStripData sStereoGroups(DefaultsTag{0xFF});
    static const DM_SnapshotStripData sUnlinkedGroups(DefaultsTag{0});
    return inGroupStereoOrLinks == 0xFF ? sStereoGroups : sUnlinkedGroups;
}

void DM_SnapshotStripData::Reset(bool inKeepDelays)
{
    // A read resets its record first: one copy of a record built once rather than a fill of
    // every array. The record has no gaps between its arrays (see the offsets above).
    const DM_SnapshotStripData& defaults = Defaults(DefaultGroupStereoOrLinks());
    // Copying bytes works only while the record owns nothing: a member that held allocated memory
    // would end up shared with the static defaults.
    auto* to = reinterpret_cast<uint8_t*>(this);
    const auto* from = reinterpret_cast<const uint8_t*>(&defaults);
    if (!inKeepDelays)
    {
        std::memcpy(to, from, sizeof(DM_SnapshotStripData));
        return;
    }
    // To keep the delays, the record is copied in two spans around their array. If it began at
    // byte 1000 and took 400, bytes 0 to 999 and those from 1400 on would be copied.
    constexpr size_t delays = offsetof(DM_SnapshotStripData, mAudioStripDelayData);
    constexpr size_t afterDelays = delays + sizeof(mAudioStripDelayData);
    std::memcpy(to, from, delays);
    std::memcpy(to + afterDelays, from + afterDelays, sizeof(DM_SnapshotStripData) - afterDelays);
}

// Puts one strip back to its defaults, block by block, for the categories it belongs to. Each
// category numbers its strips in its own way, so the index is derived again for each group of
// arrays. The strip's delay is left as it was.
void DM_SnapshotStripData::ResetStrip(DM_StripType inStrip)
{
    // Tested before any index is derived, since a none or invalid strip has no element to reset.
    if (!Cmn_VERIFY(!inStrip.IsNone() && inStrip.IsValid()))
        return;
    const int32_t linear = inStrip.GetLinearIndex();
    std::memset(static_cast<void*>(GetStripName(linear)), 0, sizeof(DM_Name<16>));
    *GetStripVolume(linear) = 0;
    *GetStripMute(linear) = 0;
    if (inStrip.IsAnAudio())
    {
        const int32_t audio = inStrip.GetAudioStripIndex();
        *GetAudioStripVCAMembership(audio) = 0;
        *GetAudioStripPan(audio) = DM_SnapshotPan();
        *GetAudioStripHWInsert(audio) = DM_SnapshotHWInsert();
        *GetAudioStripDirectOut(audio) = 0;
    }
    if (inStrip.IsAnInput())
    {
        const int32_t input = inStrip.GetInputStripIndex();
        *GetInputStripInput(input) = DM_SnapshotInput();
        *GetInputStripPreAmp(input) = DM_SnapshotPreAmp();
        *GetInputStrip4BandEQ(input) = DM_Snapshot4BandEQ();
        *GetInputStripAuxSet(input) = DM_SnapshotAuxSet();
        *GetInputStripBusAssigns(input) = DefaultBusAssigns();
    }
    if (inStrip.IsAnAudioMaster())
        *GetAudioMasterStripGEQ(inStrip.GetAudioMasterStripIndex()) = DM_SnapshotGEQ();
    const int32_t index = inStrip.GetIndex();
    // These four types have arrays of their own, indexed by the strip's number within its type;
    // the others are finished by now.
    switch (inStrip.GetType())
    {
    case eStripType_Input_MicLine:
        *GetMicLineStripHPF(index) = 20;
        *GetMicLineStripCompLim(index) = DM_SnapshotDynamics();
        *GetMicLineStripExpGate(index) = DM_SnapshotDynamics();
        *GetMicLineStripGateSideChain(index) = RawInputZero();
        break;
    case eStripType_Output_Group:
        *GetGroupStripToMainBusAssigns(index) = 0;
        break;
    case eStripType_Output_Matrix:
        *GetMatrixStripMix(index) = DM_SnapshotMatrixMix();
        *GetMatrixStripMixSourceIndexes(index) = DM_SnapshotMixSourceIndexes();
        *GetMatrixStripMixSourceLinks(index) = DM_SnapshotMixSourceLinks();
        break;
    case eStripType_Output_ZK:
        *GetZKStripMix(index) = DM_SnapshotZKMix();
        *GetZKStripMixSourceIndexes(index) = DM_SnapshotMixSourceIndexes();
        *GetZKStripMixSourceLinks(index) = DM_SnapshotMixSourceLinks();
        break;
    default:
        break;
    }
}

// Defines a checked accessor and its const twin for one array. At returns a pointer to the array's
// own element type, so inType has to match it.
#define DM_SNAPSHOT_STRIP_ACCESSOR(inType, inName, inBlock)                                        \
    inType* DM_SnapshotStripData::inName(int32_t inIndex)                                          \
    {                                                                                              \
        return At(inBlock, inIndex);                                                               \
    }                                                                                              \
    const inType* DM_SnapshotStripData::inName(int32_t inIndex) const                              \
    {                                                                                              \
        return const_cast<DM_SnapshotStripData*>(this)->inName(inIndex);                           \
    }

// The name tells which index to pass: linear for GetStrip, the category's index for the audio,
// input and audio master ones, and the number within the type for the rest. The range check cannot
// tell a wrong kind of index that happens to fit; it would reach another strip's value.
DM_SNAPSHOT_STRIP_ACCESSOR(DM_Name<16>, GetStripName, mStripNameData)
DM_SNAPSHOT_STRIP_ACCESSOR(uint16_t, GetStripVolume, mStripVolumeData)
DM_SNAPSHOT_STRIP_ACCESSOR(uint8_t, GetStripMute, mStripMuteData)
DM_SNAPSHOT_STRIP_ACCESSOR(uint8_t, GetAudioStripVCAMembership, mAudioStripVCAMembershipData)
DM_SNAPSHOT_STRIP_ACCESSOR(DM_SnapshotPan, GetAudioStripPan, mAudioStripPanData)
DM_SNAPSHOT_STRIP_ACCESSOR(DM_SnapshotHWInsert, GetAudioStripHWInsert, mAudioStripHWInsertData)
DM_SNAPSHOT_STRIP_ACCESSOR(uint16_t, GetAudioStripDirectOut, mAudioStripDirectOutData)
DM_SNAPSHOT_STRIP_ACCESSOR(uint32_t, GetAudioStripDelay, mAudioStripDelayData)
DM_SNAPSHOT_STRIP_ACCESSOR(DM_SnapshotInput, GetInputStripInput, mInputStripInputData)
DM_SNAPSHOT_STRIP_ACCESSOR(DM_SnapshotPreAmp, GetInputStripPreAmp, mInputStripPreAmpData)
DM_SNAPSHOT_STRIP_ACCESSOR(DM_Snapshot4BandEQ, GetInputStrip4BandEQ, mInputStrip4BandEQData)
DM_SNAPSHOT_STRIP_ACCESSOR(DM_SnapshotAuxSet, GetInputStripAuxSet, mInputStripAuxSetData)
DM_SNAPSHOT_STRIP_ACCESSOR(DM_SnapshotBusAssigns, GetInputStripBusAssigns,
                           mInputStripBusAssignsData)
DM_SNAPSHOT_STRIP_ACCESSOR(DM_SnapshotGEQ, GetAudioMasterStripGEQ, mAudioMasterStripGEQData)
DM_SNAPSHOT_STRIP_ACCESSOR(uint16_t, GetMicLineStripHPF, mMicLineStripHPFData)
DM_SNAPSHOT_STRIP_ACCESSOR(DM_SnapshotDynamics, GetMicLineStripCompLim, mMicLineStripCompLimData)
DM_SNAPSHOT_STRIP_ACCESSOR(DM_SnapshotDynamics, GetMicLineStripExpGate, mMicLineStripExpGateData)
DM_SNAPSHOT_STRIP_ACCESSOR(DM_ExternalSource, GetMicLineStripGateSideChain,
                           mMicLineStripGateSideChainData)
DM_SNAPSHOT_STRIP_ACCESSOR(DM_SnapshotMatrixMix, GetMatrixStripMix, mMatrixStripMixData)
DM_SNAPSHOT_STRIP_ACCESSOR(DM_SnapshotZKMix, GetZKStripMix, mZKStripMixData)
DM_SNAPSHOT_STRIP_ACCESSOR(DM_SnapshotMixSourceIndexes, GetMatrixStripMixSourceIndexes,
                           mMatrixStripMixSourceIndexesData)
DM_SNAPSHOT_STRIP_ACCESSOR(DM_SnapshotMixSourceIndexes, GetZKStripMixSourceIndexes,
                           mZKStripMixSourceIndexesData)
DM_SNAPSHOT_STRIP_ACCESSOR(DM_SnapshotMixSourceLinks, GetMatrixStripMixSourceLinks,
                           mMatrixStripMixSourceLinksData)
DM_SNAPSHOT_STRIP_ACCESSOR(DM_SnapshotMixSourceLinks, GetZKStripMixSourceLinks,
                           mZKStripMixSourceLinksData)
DM_SNAPSHOT_STRIP_ACCESSOR(uint8_t, GetGroupStripToMainBusAssigns, mGroupStripToMainBusAssignsData)
#undef DM_SNAPSHOT_STRIP_ACCESSOR
