/*
 * Works out where a strip sits in the mix engine and turns that into selector addresses and
 * routing codes. Most methods start from GetStripPosition, which is computed anew on each call
 * from the strip type, its side count and the current bus configuration, so results should not be
 * kept across a change of these. Input strips derive their codes from the physical index in their
 * block, masters from their position, and a master's direct out from the port it holds in the
 * output port maps. The input selectors are written here too, fed from the patch or from a rack
 * effect.
 */
#include "Mixcore/Link/CStripLinkHelper.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Link/CME_ImageDependant.h"
#include "Mixcore/Link/COutputPortMaps.h"
#include "Mixcore/Link/CRackRoutingTable.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_Strip.h"

namespace
{
constexpr uint32_t cInputSelectorOffset = 24;
constexpr uint32_t cReturnSelectorOffset = 792;
constexpr uint32_t cSummingReturnSelectors = 149280;
constexpr uint32_t cMtxPQReturnSelectors = 149616;

// Code offsets from the physical index k: channels, and FX returns 96 higher.
struct InputCodes
{
    int32_t mInsertSend, mInsertReturn, mDirectOut;
};
// With k = 5, side 1 of a channel has insert send 5 + 27 + 1 = 33, insert return 161 and direct
// out 289.
constexpr InputCodes cChannelCodes{27, 155, 283};
constexpr InputCodes cFXReturnCodes{123, 251, 379};
} // namespace

// The strip is held by reference and must outlive the helper.
CStripLinkHelper::CStripLinkHelper(DM_Strip& inStrip) : mDMStrip(inStrip) {}

void CStripLinkHelper::GetStripPosition(int32_t& outPosition, bool& outIsOnChannelDSP,
                                        bool& outIsOnFXReturnDSP, bool& outIsSummingMaster,
                                        bool& outIsMtxPQMaster) const
{
    const CME_StripPosition position =
        CME_GetStripPosition(mDMStrip.GetStripType(), GetNumberSides(),
                             DM_IF_StripConfiguration::CurrentBusConfigMode());
    outPosition = position.mPosition;
    outIsOnChannelDSP = position.mIsOnChannelDSP;
    outIsOnFXReturnDSP = position.mIsOnFXReturnDSP;
    outIsSummingMaster = position.mIsSummingMaster;
    outIsMtxPQMaster = position.mIsMtxPQMaster;
}

int32_t CStripLinkHelper::GetNumberSides() const
{
    // This type counts as one side whatever its stereo flag says.
    if (mDMStrip.GetStripType().GetType() == eStripType_Output_LCR)
        return 1;
    return mDMStrip.mIsStereo.GetOnlineValue() ? 2 : 1;
}

int32_t CStripLinkHelper::GetMasterIndex() const
{
    int32_t position = -1;
    bool isOnChannelDSP = false, isOnFXReturnDSP = false, summing = false, mtxPQ = false;
    GetStripPosition(position, isOnChannelDSP, isOnFXReturnDSP, summing, mtxPQ);
    // As an unsigned number a position of -1 becomes huge, so the single upper-bound check below
    // catches it too. The asserts do not change the result: the position is returned as it was
    // found.
    const auto dspIndex = static_cast<uint32_t>(position);
    Cmn_ASSERT((isOnChannelDSP == false) && (isOnFXReturnDSP == false));
    Cmn_ASSERT(dspIndex < eMI_NumMstrChans);
    return position;
}

uint32_t CStripLinkHelper::GetBlockBase() const
{
    return CME_InputBlockBase(mDMStrip.GetStripType());
}

void CStripLinkHelper::UpdateInputSources() const
{
    int32_t p = -1;
    bool isOnChannelDSP = false, isOnFXReturnDSP = false, summing = false, mtxPQ = false;
    GetStripPosition(p, isOnChannelDSP, isOnFXReturnDSP, summing, mtxPQ);
    // Only strips on the two input DSPs go on, as the cast to DM_InputStrip below depends on the
    // strip being an input strip.
    if (!Cmn_VERIFY(isOnChannelDSP || isOnFXReturnDSP))
        return;
    const auto& strip = static_cast<const DM_InputStrip&>(mDMStrip);
    for (int32_t side = 0; side < GetNumberSides(); ++side)
    {
        // A rack effect takes precedence over the input patch. With modulo 1 both sides take
        // output port 0; with modulo 2 side 1 takes port 1.
        const int32_t code =
            mInputRack >= 0
                ? GetRackRoutingTable().GetRackOutputCode(mInputRack, side % mInputRackPortModulo)
                : GetPatchBaySourceCode(strip.mInput[side].GetOnlineValue(), 0, false);
        // Each side's selector is 12 bits wide, so side 0 lies 24 bits and side 1 36 bits into the
        // block.
        const uint32_t selector = GetBlockBase() + 24 + 12 * static_cast<uint32_t>(side);
        CME_ImageTypes::WriteImageField(selector, 12, false, static_cast<uint32_t>(code));
        // Dependants are told after the write, so that one reading the selector finds the new
        // code.
        CME_ImageDependant::NotifyImageDependants(selector);
    }
}

void CStripLinkHelper::SetInputFromRack(int32_t inRackIndex, int32_t inPortModulo)
{
    mInputRack = inRackIndex;
    // The modulo divides the side number in UpdateInputSources, so zero or a negative value
    // becomes 1. Both fields must be set before that call; an index of -1 brings the strip's own
    // patch back.
    mInputRackPortModulo = inPortModulo > 0 ? inPortModulo : 1;
    UpdateInputSources();
}

CME_InsertPoints CStripLinkHelper::GetInsertPoints() const
{
    CME_InsertPoints points;
    int32_t p = -1;
    bool isOnChannelDSP = false, isOnFXReturnDSP = false, summing = false, mtxPQ = false;
    GetStripPosition(p, isOnChannelDSP, isOnFXReturnDSP, summing, mtxPQ);
    const int32_t sides = GetNumberSides();
    for (int32_t s = 0; s < sides; ++s)
    {
        // Sides not in use, and strips without a usable position, keep the struct's defaults of -1
        // and 0.
        if (isOnChannelDSP || isOnFXReturnDSP)
        {
            const uint32_t b = GetBlockBase();
            const InputCodes& codes = isOnChannelDSP ? cChannelCodes : cFXReturnCodes;
            points.mToFXDest[s] = CME_ReadPhysicalIndex(b) + codes.mInsertSend + s;
            // Input strips have no default return code here, whereas masters get one below.
            points.mDefaultReturn[s] = -1;
            points.mFromFXSource[s] = b + cReturnSelectorOffset + 12 * static_cast<uint32_t>(s);
        }
        else if (p >= 0 && (summing || mtxPQ))
        {
            const uint32_t selectors = summing ? cSummingReturnSelectors : cMtxPQReturnSelectors;
            // For a summing master at position 3, side 1 gives insert send 411 + 3 + 1 = 415,
            // default return 376 and selector 149280 + 12 * 4 = 149328.
            points.mToFXDest[s] = (summing ? 411 : 438) + p + s;
            points.mDefaultReturn[s] = (summing ? 372 : 399) + p + s;
            points.mFromFXSource[s] = selectors + 12 * static_cast<uint32_t>(p + s);
        }
    }
    return points;
}

CME_InputPoints CStripLinkHelper::GetInputPoints() const
{
    CME_InputPoints points;
    const EStripType type = mDMStrip.GetStripType().GetType();
    // The strip type decides here, not the position; any other type is reported and gets the
    // default points.
    if (!Cmn_VERIFY(type == eStripType_Input_MicLine || type == eStripType_Input_FXReturn))
        return points;
    const InputCodes& codes = type == eStripType_Input_MicLine ? cChannelCodes : cFXReturnCodes;
    const uint32_t b = GetBlockBase();
    const int32_t k = CME_ReadPhysicalIndex(b);
    for (int32_t s = 0; s < GetNumberSides(); ++s)
    {
        const auto side = static_cast<uint32_t>(s);
        points.mInputSelector[s] = b + cInputSelectorOffset + 12 * side;
        points.mInsertSend[s] = k + codes.mInsertSend + s;
        points.mReturnSelector[s] = b + cReturnSelectorOffset + 12 * side;
        points.mInsertReturn[s] = k + codes.mInsertReturn + s;
    }
    return points;
}

int32_t CStripLinkHelper::GetDirectOutCode(int32_t inSide) const
{
    int32_t position = -1;
    bool isOnChannelDSP = false, isOnFXReturnDSP = false, summing = false, mtxPQ = false;
    GetStripPosition(position, isOnChannelDSP, isOnFXReturnDSP, summing, mtxPQ);
    if (isOnChannelDSP || isOnFXReturnDSP)
    {
        const InputCodes& codes = isOnChannelDSP ? cChannelCodes : cFXReturnCodes;
        return CME_ReadPhysicalIndex(GetBlockBase()) + codes.mDirectOut + inSide;
    }
    if (position < 0 || !(summing || mtxPQ))
        return -1;
    // A stereo master's sides are neighbouring positions, each with a port of its own, so the two
    // codes need not be adjacent.
    const int32_t port = GetOutputPortMaps().GetDirectOutPort(
        position + inSide, summing ? eMI_OutputDSPType : eMI_OutputHelperDSPType);
    // The unsigned cast makes "no port" (-1) fail the range check, so a master without a port is
    // reported and gives -1.
    const auto directOutIndex = static_cast<uint32_t>(port);
    if (!Cmn_VERIFY(directOutIndex < eMI_NumMasterDirectOuts))
        return -1;
    // The code follows the port and not the position: port 2 gives 464 for a summing master and
    // 491 for a matrix one.
    return (summing ? 462 : 489) + port;
}
