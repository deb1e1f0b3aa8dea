/*
 * Hands key-input slots to channels first in, first out, so a released slot is reused only after
 * those already waiting. A claim moves a number from mPool to mSlots, a release moves it back, and
 * a read rebuilds both from the master image. The image field is read here but not written.
 */
#include "Mixcore/Link/CKeyInputHelper.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"

#include <algorithm>

namespace
{
constexpr uint32_t cKeyInputOffset = 816;
}

CKeyInputHelper::CKeyInputHelper()
{
    std::fill(std::begin(mSlots), std::end(mSlots), -1);
    for (int32_t slot = 0; slot < cNumberSlots; ++slot)
        mPool.push_back(slot);
}

void CKeyInputHelper::ClaimKeyInputSlot(int32_t inChannel)
{
    const auto stripIndex = static_cast<uint32_t>(inChannel);
    // A channel that already holds a slot returns before the pool is checked, so a repeated claim
    // takes nothing and reports nothing.
    if (!Cmn_VERIFY(stripIndex < eMI_MaxNumChannels) || mSlots[stripIndex] >= 0 ||
        !Cmn_VERIFY(mPool.size() > 0))
        return;
    mSlots[stripIndex] = mPool.front();
    mPool.pop_front();
}

void CKeyInputHelper::ReleaseKeyInputSlot(int32_t inChannel)
{
    const auto stripIndex = static_cast<uint32_t>(inChannel);
    if (!Cmn_VERIFY(stripIndex < eMI_MaxNumChannels) || mSlots[stripIndex] < 0)
        return;
    mPool.push_back(mSlots[stripIndex]);
    mSlots[stripIndex] = -1;
}

void CKeyInputHelper::ReadKeyInputSlots()
{
    const int32_t numStrips = CME_ConfigInfo::sActualConfiguration.mNumChannels;
    if (!Cmn_VERIFY(numStrips <= eMI_MaxNumChannels))
        return;
    std::fill(std::begin(mSlots), std::end(mSlots), -1);
    bool used[cNumberSlots] = {};
    for (int32_t channel = 0; channel < numStrips; ++channel)
    {
        const auto value = static_cast<int32_t>(CME_ImageTypes::ReadImageField(
            CME_ChannelBlockBase(channel) + cKeyInputOffset, 12, false, false));
        const int32_t slot = value - cSlotBias;
        // A field of 317 gives slot 0 and 347 gives slot 30; 0 gives -317 and leaves the channel
        // without one. If two channels name the same slot, the lower channel keeps it.
        if (slot < 0 || slot >= cNumberSlots || used[slot])
            continue;
        mSlots[channel] = slot;
        used[slot] = true;
    }
    mPool.clear();
    // Free slots return in ascending order; the earlier release order is lost.
    for (int32_t slot = 0; slot < cNumberSlots; ++slot)
        if (!used[slot])
            mPool.push_back(slot);
}

int32_t CKeyInputHelper::GetKeyInputSlot(int32_t inChannel) const
{
    return inChannel >= 0 && inChannel < eMI_MaxNumChannels ? mSlots[inChannel] : -1;
}

CKeyInputHelper& GetKeyInputHelper()
{
    static CKeyInputHelper sHelper;
    return sHelper;
}
