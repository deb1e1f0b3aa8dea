// How the channels of one layout become the channels of another: per old channel where each of
// its sides goes. A show of an older layout is read through one, and so is every stored channel
// reference when selected channels are split into mono pairs or joined into stereo channels. It
// is built in old channel order, each step appending the next old channel and handing out the
// next new channel numbers, within a capacity of channel units (a stereo channel takes two).
#pragma once

#include "Mixcore/Public/Model/DM_StripType.h"

#include <cstdint>

// How one old channel becomes new ones.
enum EConversionType : int32_t
{
    eConversionType_RemainMono = 0,
    eConversionType_RemainStereo = 1,
    // The first and the second of two mono channels that become one stereo channel.
    eConversionType_JoinFirst = 2,
    eConversionType_JoinSecond = 3,
    // A stereo channel split into two consecutive mono channels.
    eConversionType_Split = 4,
};

class DM_MicLineConvertor
{
public:
    // Where one side of an old channel goes: a new channel index (-1 unmapped) and side.
    struct SideMap
    {
        int32_t mIndex = -1;
        bool mIsLeft = true;
    };
    struct Entry
    {
        EConversionType mType = eConversionType_RemainMono;
        SideMap mLeft;
        SideMap mRight;
    };

    // Every channel unmapped, no capacity.
    DM_MicLineConvertor() = default;
    // Starts over: every channel unmapped, nothing used of inCapacity units.
    void Init(int32_t inCapacity);

    // Each appends the next old channel.
    void AddMono();
    // Kept as one stereo channel while two units are free, else split.
    void AddStereo();
    void AddStereoSplit();
    // A mono channel that may join the next one: it opens a join when two units are free (else
    // it stays mono), and the next one completes the open join.
    void AddJoinable();
    // A join left open stays a mono channel and gives its second unit back.
    void EndJoin();
    // Old channel inEntry kept as it is, mono or stereo, on the next new channel.
    void Set(int32_t inEntry, bool inStereo);

    // An old channel index outside 0-95 is reported and changes nothing.
    void SetEntry(int32_t inOldIndex, const Entry& inEntry);
    // -1 for an index outside 0-95.
    int32_t GetConversionType(int32_t inOldIndex) const;
    // False when the side of the old channel is unmapped.
    bool OldToNewStripSide(int32_t inOldIndex, bool inIsLeft, int32_t& outNewIndex,
                           bool& outNewIsLeft) const;
    // The new channel of the old channel's left side; false, with -1, when it is unmapped.
    bool OldToNewStrip(int32_t inOldIndex, int32_t& outNewIndex) const;

    int32_t GetCapacity() const { return mCapacity; }
    int32_t GetUsedUnits() const { return mUsed; }
    int32_t GetNumberEntries() const { return mNumberEntries; }
    // The number the next new channel gets.
    int32_t GetNextNewIndex() const { return mNextNew; }

private:
    void Append(const Entry& inEntry);

    int32_t mCapacity = 0;
    int32_t mUsed = 0;
    int32_t mNumberEntries = 0;
    int32_t mNextNew = 0;
    // The entry of an open join and its new channel; -1 when none.
    int32_t mPendingEntry = -1;
    int32_t mPendingNew = -1;
    Entry mEntries[cMaxNumberMicLineInputStrips];
};
