/*
 * Builds and answers a map from old channels to new ones, side by side. The Add calls append
 * entries in old channel order and advance two counters: the next new channel number and the units
 * used. Capacity decides whether a pair of sides can share one stereo channel. A join spans two
 * AddJoinable calls, linked by the pending entry and its new channel. The lookups read the entries
 * and change nothing.
 */
#include "Mixcore/Public/Snapshots/DM_MicLineConvertor.h"

#include "LSCmn/Cmn_Assert.h"

void DM_MicLineConvertor::Init(int32_t inCapacity)
{
    *this = DM_MicLineConvertor();
    mCapacity = inCapacity;
}

void DM_MicLineConvertor::Append(const Entry& inEntry)
{
    // Old layouts have at most 96 channels: a longer walk is a caller's fault.
    if (!Cmn_VERIFY(mNumberEntries < cMaxNumberMicLineInputStrips))
        return;
    mEntries[mNumberEntries++] = inEntry;
}

void DM_MicLineConvertor::AddMono()
{
    Append({eConversionType_RemainMono, {mNextNew, true}, {-1, false}});
    ++mNextNew;
    ++mUsed;
}

void DM_MicLineConvertor::AddStereo()
{
    // With a capacity of 48, 46 used units still leave room for a stereo channel, while 47 force
    // the split.
    if (mCapacity < mUsed + 2)
    {
        AddStereoSplit();
        return;
    }
    Append({eConversionType_RemainStereo, {mNextNew, true}, {mNextNew, false}});
    ++mNextNew;
    mUsed += 2;
}

void DM_MicLineConvertor::AddStereoSplit()
{
    Append({eConversionType_Split, {mNextNew, true}, {mNextNew + 1, true}});
    mNextNew += 2;
    mUsed += 2;
}

void DM_MicLineConvertor::AddJoinable()
{
    if (mPendingEntry >= 0)
    {
        // The second channel becomes the right side of the first one's new channel.
        Append({eConversionType_JoinSecond, {mPendingNew, false}, {-1, true}});
        mPendingEntry = -1;
        mPendingNew = -1;
        return;
    }
    if (mCapacity < mUsed + 2)
    {
        AddMono();
        return;
    }
    // Noted before Append and the increment below, which move both counters past this channel.
    mPendingEntry = mNumberEntries;
    mPendingNew = mNextNew;
    Append({eConversionType_JoinFirst, {mNextNew, true}, {-1, true}});
    // Both units are taken now, so the second channel completes the join without touching the
    // counters.
    mUsed += 2;
    ++mNextNew;
}

void DM_MicLineConvertor::EndJoin()
{
    if (mPendingEntry < 0)
        return;
    mEntries[mPendingEntry].mType = eConversionType_RemainMono;
    // The second unit was meant for a partner that did not come.
    --mUsed;
}

void DM_MicLineConvertor::Set(int32_t inEntry, bool inStereo)
{
    if (!Cmn_VERIFY(inEntry >= 0 && inEntry < cMaxNumberMicLineInputStrips))
        return;
    // Writes by index and leaves the entry count alone, yet takes the next new number, so the
    // order of calls sets the new numbering.
    mEntries[inEntry] = {inStereo ? eConversionType_RemainStereo : eConversionType_RemainMono,
                         {mNextNew, true},
                         {inStereo ? mNextNew : -1, false}};
    ++mNextNew;
    mUsed += inStereo ? 2 : 1;
}

void DM_MicLineConvertor::SetEntry(int32_t inOldIndex, const Entry& inEntry)
{
    if (Cmn_VERIFY(inOldIndex >= 0 && inOldIndex < cMaxNumberMicLineInputStrips))
        mEntries[inOldIndex] = inEntry;
}

// An entry never filled in reads as RemainMono; its unmapped left side tells it from a real mono
// channel.
int32_t DM_MicLineConvertor::GetConversionType(int32_t inOldIndex) const
{
    if (inOldIndex < 0 || inOldIndex >= cMaxNumberMicLineInputStrips)
        return -1;
    return mEntries[inOldIndex].mType;
}

bool DM_MicLineConvertor::OldToNewStripSide(int32_t inOldIndex, bool inIsLeft, int32_t& outNewIndex,
                                            bool& outNewIsLeft) const
{
    if (inOldIndex < 0 || inOldIndex >= cMaxNumberMicLineInputStrips)
        return false;
    const SideMap& side = inIsLeft ? mEntries[inOldIndex].mLeft : mEntries[inOldIndex].mRight;
    if (side.mIndex < 0)
        return false;
    outNewIndex = side.mIndex;
    outNewIsLeft = side.mIsLeft;
    return true;
}

// Both halves of a join give the same new channel, since the side is dropped; a split channel
// gives its first mono half.
bool DM_MicLineConvertor::OldToNewStrip(int32_t inOldIndex, int32_t& outNewIndex) const
{
    bool isLeft = true;
    if (OldToNewStripSide(inOldIndex, true, outNewIndex, isLeft))
        return true;
    outNewIndex = -1;
    return false;
}
