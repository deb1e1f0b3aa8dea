/*
 * Keeps the channel DSPs' side-chain filters, key switches and source fields in step with the
 * console's properties. The install functions attach one behaviour per property. Filter behaviours
 * ignore the value they are handed and recompute from the shared DM_SidechainFilters, which must
 * therefore outlive them. Source routing is a template method: RouteSource fixes the order of
 * steps, while the key-signal and matrix classes supply the field address and the tap.
 * GetSourceFieldAddress has to be called before the tap getters, because the matrix version sets
 * the tap numbers as it goes.
 */
#include "Mixcore/Link/DM_SidechainInforms.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Link/CKeyInputHelper.h"
#include "Mixcore/Link/CME_ImagePositions.h"
#include "Mixcore/Link/DM_LinkHelpers.h"
#include "Mixcore/Link/DM_LinkToMixEngine.h"
#include "Mixcore/Link/DM_PlainInforms.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Mixcore/Public/Strips/DM_StripSections.h"

namespace
{
// The filters' sections in a channel block: the compressor's high-pass and low-pass, then the
// gate's.
constexpr uint32_t kFilterOffsets[2][2] = {{1440, 1200}, {960, 720}};
// These run opposite to EDM_SidechainFilter, where high-pass is 0 and low-pass is 1, so the enum
// value cannot be passed as the kind.
constexpr int32_t kHighPassKind = 1, kLowPassKind = 0;
// Larger than the 960 stride, so channel 0's field is at 1296 and channel 1's at 2256.
constexpr uint32_t kKeyFieldOffset = 1296; // from the strip's index times 960

// Rewrites one filter entirely from the current property values, so it gives the same result
// whichever of the frequency, filter switch or key switch changed. For example, the gate's
// low-pass in a block at B is written at B + 720.
void WriteSidechainFilter(uint32_t inBase, const DM_SidechainFilters& inSidechain,
                          EDM_Sidechain inSection, EDM_SidechainFilter inFilter)
{
    const bool highPass = inFilter == eDM_SidechainFilter_HighPass;
    const double frequency =
        highPass ? inSidechain.mHPFFrequency.GetValue() : inSidechain.mLPFFrequency.GetValue();
    // The filter's own switch counts only while the key is in. The frequency is passed on even
    // when the filter is disabled.
    const bool enabled = inSidechain.mKeyIsIn.GetValue() &&
                         (highPass ? inSidechain.mHPFIsIn : inSidechain.mLPFIsIn).GetValue();
    const CME_ChannelDSPBlocks blocks = GetChannelDSPBlocks(inBase);
    // A block address of 0 means there is no block on that side, and adding an offset to it would
    // write to an unrelated place.
    for (uint32_t block : {blocks.mLeft, blocks.mRight})
        if (block != 0)
            WriteSideChainFilterPair(block + kFilterOffsets[inSection][inFilter], frequency,
                                     enabled, highPass ? kHighPassKind : kLowPassKind);
}

// The section is a template argument because it is part of each behaviour's type; the public
// functions below fix it to the compressor or the gate.
template <EDM_Sidechain tSection>
void InstallSidechainInforms(DM_SidechainFilters& ioSidechain, uint32_t inBase)
{
    using HPFValue =
        SidechainFilterInformMixEngine<int32_t, tSection, eDM_SidechainFilter_HighPass>;
    using HPFBool = SidechainFilterInformMixEngine<bool, tSection, eDM_SidechainFilter_HighPass>;
    using LPFValue = SidechainFilterInformMixEngine<int32_t, tSection, eDM_SidechainFilter_LowPass>;
    using LPFBool = SidechainFilterInformMixEngine<bool, tSection, eDM_SidechainFilter_LowPass>;
    AttachInformBehavior<int32_t>(ioSidechain.mHPFFrequency, new HPFValue(inBase, &ioSidechain));
    AttachInformBehavior(ioSidechain.mHPFIsIn, new HPFBool(inBase, &ioSidechain));
    AttachInformBehavior<int32_t>(ioSidechain.mLPFFrequency, new LPFValue(inBase, &ioSidechain));
    AttachInformBehavior(ioSidechain.mLPFIsIn, new LPFBool(inBase, &ioSidechain));
}

// The key and listen switches occupy neighbouring bits, so a caller passing inKeyBit must keep
// inKeyBit + 1 for listen.
template <EDM_Sidechain tSection>
void InstallKeyInforms(DM_SidechainFilters& ioSidechain, uint32_t inBase, uint32_t inKeyBit)
{
    AttachInformBehavior(ioSidechain.mKeyIsIn,
                         new KeyIsInInformMixEngine<tSection>(inBase, &ioSidechain, inKeyBit));
    AttachInformBehavior<bool>(ioSidechain.mListen, new BoolInformMixEngine(inKeyBit + 1));
    InstallSidechainInforms<tSection>(ioSidechain, inBase);
}
} // namespace

// One body serves both the frequency and the switch. It reads the property through mSidechain, so
// the property must already hold its new value when this runs.
template <class T, EDM_Sidechain tSection, EDM_SidechainFilter tFilter>
void SidechainFilterInformMixEngine<T, tSection, tFilter>::OnValueChanged(DM_Property<T>*, const T*)
{
    WriteSidechainFilter(mBase, *mSidechain, tSection, tFilter);
}
// The member's body is visible only in this source file, so each combination used elsewhere has to
// be instantiated here: two value types, two sections and two filters.
template class SidechainFilterInformMixEngine<bool, eDM_Sidechain_CompLim,
                                              eDM_SidechainFilter_HighPass>;
template class SidechainFilterInformMixEngine<int32_t, eDM_Sidechain_CompLim,
                                              eDM_SidechainFilter_HighPass>;
template class SidechainFilterInformMixEngine<bool, eDM_Sidechain_CompLim,
                                              eDM_SidechainFilter_LowPass>;
template class SidechainFilterInformMixEngine<int32_t, eDM_Sidechain_CompLim,
                                              eDM_SidechainFilter_LowPass>;
template class SidechainFilterInformMixEngine<bool, eDM_Sidechain_ExpGate,
                                              eDM_SidechainFilter_HighPass>;
template class SidechainFilterInformMixEngine<int32_t, eDM_Sidechain_ExpGate,
                                              eDM_SidechainFilter_HighPass>;
template class SidechainFilterInformMixEngine<bool, eDM_Sidechain_ExpGate,
                                              eDM_SidechainFilter_LowPass>;
template class SidechainFilterInformMixEngine<int32_t, eDM_Sidechain_ExpGate,
                                              eDM_SidechainFilter_LowPass>;

// The key switch is part of both filters' enable condition, so writing its bit alone would leave
// them in their earlier state.
template <EDM_Sidechain tSection>
void KeyIsInInformMixEngine<tSection>::OnValueChanged(DM_Property<bool>*, const bool* inValue)
{
    CME_ImageTypes::WriteImageField(mKeyBit, 1, false, *inValue ? 1 : 0);
    WriteSidechainFilter(mBase, *mSidechain, tSection, eDM_SidechainFilter_HighPass);
    WriteSidechainFilter(mBase, *mSidechain, tSection, eDM_SidechainFilter_LowPass);
}
template class KeyIsInInformMixEngine<eDM_Sidechain_CompLim>;
template class KeyIsInInformMixEngine<eDM_Sidechain_ExpGate>;

void InstallCompLimSidechainInforms(DM_SidechainFilters& ioSidechain, uint32_t inBase)
{
    InstallSidechainInforms<eDM_Sidechain_CompLim>(ioSidechain, inBase);
}

void InstallExpGateSidechainInforms(DM_SidechainFilters& ioSidechain, uint32_t inBase)
{
    InstallSidechainInforms<eDM_Sidechain_ExpGate>(ioSidechain, inBase);
}

void InstallCompLimKeyInforms(DM_SidechainFilters& ioSidechain, uint32_t inBase, uint32_t inKeyBit)
{
    InstallKeyInforms<eDM_Sidechain_CompLim>(ioSidechain, inBase, inKeyBit);
}

void InstallExpGateKeyInforms(DM_SidechainFilters& ioSidechain, uint32_t inBase, uint32_t inKeyBit)
{
    InstallKeyInforms<eDM_Sidechain_ExpGate>(ioSidechain, inBase, inKeyBit);
}

// Points the source field either at the pick-off value or at the tap, ordering the writes so that
// the field does not select a tap that is not yet fed or already freed.
void ExternalSourceInformMixEngineViaInputTap::RouteSource(int32_t inValue, int32_t inTDMSource)
{
    // Fetched first on both paths: for a matrix or ZK strip this call also fills in the tap
    // numbers, which are 0 until then.
    const uint32_t field = GetSourceFieldAddress();
    if (inTDMSource == -1)
    {
        // The field leaves the tap before the tap's feed is cut and its slot given back.
        CME_ImageTypes::WriteImageField(field, 12, false, static_cast<uint32_t>(inValue));
        if (GetTapSource() != 0)
        {
            // Must precede ReleaseTap, since a key input without a slot reports destination -1 and
            // its old destination could no longer be found.
            WriteTDMDestination(GetTapDestination(), -1, false);
            ReleaseTap();
        }
        return;
    }
    // A tap already held is kept when one TDM source replaces another, so only its feed changes.
    if (GetTapSource() == 0)
        ClaimTap();
    WriteTDMDestination(GetTapDestination(), inTDMSource, false);
    // Written last, when the tap is claimed and its destination has been given the new source.
    CME_ImageTypes::WriteImageField(field, 12, false, static_cast<uint32_t>(GetTapSource()));
}

KeySignalInformMixEngine::KeySignalInformMixEngine(DM_Property<DM_ExternalSource>& inKeySource,
                                                   int32_t inChannel)
    : ExternalSourceInformMixEngineViaInputTap(inKeySource), mChannel(inChannel)
{
    // The channel number scales the key field's address, so a number past the configured count
    // would point beyond the last channel's field.
    const int32_t stripIndex = inChannel;
    Cmn_VERIFY(stripIndex < CME_ConfigInfo::sActualConfiguration.mNumChannels);
}

// Channel 2, for instance, gives 960 * 2 + 1296 = 3216.
uint32_t KeySignalInformMixEngine::GetSourceFieldAddress()
{
    return CME_ImageAddress(eCME_Image_MasterMain,
                            960 * static_cast<uint32_t>(mChannel) + kKeyFieldOffset);
}

void KeySignalInformMixEngine::ClaimTap()
{
    GetKeyInputHelper().ClaimKeyInputSlot(mChannel);
}

void KeySignalInformMixEngine::ReleaseTap()
{
    GetKeyInputHelper().ReleaseKeyInputSlot(mChannel);
}

// Slot 0 is a valid slot, so the bias is what separates it from the 0 that RouteSource takes as no
// tap held.
int32_t KeySignalInformMixEngine::GetTapSource()
{
    const int32_t slot = GetKeyInputHelper().GetKeyInputSlot(mChannel);
    return slot < 0 ? 0 : slot + CKeyInputHelper::cSlotBias;
}

// Looked up afresh at each call, because the slot can differ from one claim to the next. Slot 5
// gives destination 320.
int32_t KeySignalInformMixEngine::GetTapDestination()
{
    const int32_t slot = GetKeyInputHelper().GetKeyInputSlot(mChannel);
    return slot < 0 ? -1 : slot + 315;
}

// Besides returning the address, this records the tap's destination and source for the getters.
// Matrix 1 gives destination 347, source 349 and field 309492. The ZK numbers start eight places
// after the matrix ones in all three ranges, as 309480 + 12 * 8 = 309576 shows, so a matrix index
// of 8 would run into them.
uint32_t MatrixZKSourceInformMixEngine::GetSourceFieldAddress()
{
    const DM_StripType strip = mStrip.GetStripType();
    const auto index = static_cast<int32_t>(strip.GetIndex());
    switch (strip.GetType())
    {
    case eStripType_Output_Matrix:
        mTapDestination = index + 346;
        mTapSource = index + 348;
        return CME_ImageAddress(eCME_Image_OutputHelper, 309480 + 12 * uint32_t(index));
    case eStripType_Output_ZK:
        mTapDestination = index + 354;
        mTapSource = index + 356;
        return CME_ImageAddress(eCME_Image_OutputHelper, 309576 + 12 * uint32_t(index));
    default:
        // Only the two strip types above have such a tap; for others the tap numbers stay as they
        // were.
        Cmn_VERIFY(false);
        return 0;
    }
}
