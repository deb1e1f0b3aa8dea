// The per-strip records that a snapshot keeps: aux sends, pre-amplifier settings and the mixes of
// the matrix and ZK outputs. They lie byte for byte in the shared "Snapshots" block and in the
// snapshot sections of show files, so every layout here is fixed (little-endian words).
#pragma once

#include "Mixcore/Public/Model/DM_StripType.h"
#include "Mixcore/Public/Vocabulary/DM_ExternalSource.h"

#include <cstdint>
#include <cstring>

// The element that an accessor hands out for a bad index: zero each time it is handed out, so that
// what an earlier caller wrote through it never reads back.
template <class T> T* DM_SnapshotSharedZero()
{
    static T sZero;
    std::memset(static_cast<void*>(&sZero), 0, sizeof(T));
    return &sZero;
}

// The sources of a matrix or ZK mix, and the pairs they form (pair n: sources 2n and 2n + 1).
enum EMatrixSendType : int32_t
{
    eMatrixSendType_TotalNumber = 12,
};
enum EMatrixSendPairType : int32_t
{
    eMatrixSendPairType_TotalNumber = 6,
};

// The packed words of a strip's record: a value's low bits hold a signed field, bit 15 the word's
// switch (in, on, or pre-fader for an aux send), bit 14 an aux send's on switch; the delay word
// keeps its in switch in bit 31. Store and apply both pack through here.
struct DM_SnapshotWord
{
    static constexpr uint16_t kBit15 = 0x8000;
    static constexpr uint16_t kAuxSendOn = 0x4000;
    static constexpr uint32_t kDelayIn = 0x80000000u;

    // The low inBits bits of a value, two's complement.
    static constexpr uint32_t Field(int32_t inValue, int inBits)
    {
        return static_cast<uint32_t>(inValue) & ((1u << inBits) - 1);
    }
    // The signed field of inBits bits at bit 0 of a word.
    static constexpr int32_t SignedField(uint32_t inWord, int inBits)
    {
        const uint32_t sign = 1u << (inBits - 1);
        const uint32_t value = inWord & ((1u << inBits) - 1);
        return static_cast<int32_t>((value ^ sign) - sign);
    }
};

// One aux send of an input strip: level in bits 0-11 (signed 12-bit), bit 14 on, bit 15 pre-fader.
struct DM_SnapshotAuxSend
{
    uint16_t mValue = 0;
};
static_assert(sizeof(DM_SnapshotAuxSend) == 2);

// One aux bus pair of an input strip: the pair's pan, then side 0 and side 1. Side s of pair p
// carries aux bus 2p + s + 1.
struct DM_SnapshotAuxPair
{
    uint16_t mPan = 0;
    DM_SnapshotAuxSend mSides[2];

    // A side other than 0 or 1 is reported and answered with a process-wide spare word, so a
    // write through it reaches no record.
    DM_SnapshotAuxSend& GetSide(int32_t inSideIndex);
};
static_assert(sizeof(DM_SnapshotAuxPair) == 6);

struct DM_SnapshotAuxSet
{
    DM_SnapshotAuxPair mPairs[cMaxNumberAuxSendBusPairs];

    // Pairs 0-11; another index is reported and gives a shared zero pair.
    DM_SnapshotAuxPair* GetPair(int32_t inAuxPairIndex);
    const DM_SnapshotAuxPair* GetPair(int32_t inAuxPairIndex) const;
};
static_assert(sizeof(DM_SnapshotAuxSet) == 72);

// The pre-amplifier settings of one input strip.
struct DM_SnapshotPreAmp
{
    static constexpr uint32_t kPadAndPhantomNotStored = 1u << 27;
    static constexpr uint32_t kGainNotStored = 1u << 28;
    static constexpr uint32_t kPhase = 1u << 29;
    static constexpr uint32_t kPad = 1u << 30;
    static constexpr uint32_t kPhantomPower = 1u << 31;
    // Gains are signed 11-bit numbers in bits 0-10 (left or only input) and 12-22 (right input).
    static constexpr int kGainBits = 11;
    static constexpr uint32_t kGainMask = 0x7FF;
    static constexpr int kRightGainShift = 12;

    uint32_t mValue = kPadAndPhantomNotStored | kGainNotStored;

    DM_SnapshotPreAmp() = default;
    DM_SnapshotPreAmp(bool inPhase, int32_t inLeftGain, int32_t inRightGain, bool inPad,
                      bool inPhantomPower, bool inGainNotStored, bool inPadAndPhantomNotStored);
};
static_assert(sizeof(DM_SnapshotPreAmp) == 4);

// The mix of one matrix output strip; a ZK output's record begins with this layout.
struct DM_SnapshotMatrixMix
{
    static constexpr uint16_t kLevelMask = 0xFFF;
    static constexpr uint16_t kSourceOn = 0x8000;

    // The mix's user source; raw input 0 in a new mix.
    DM_ExternalSource mUserSource;
    int8_t mPan[eMatrixSendType_TotalNumber] = {};
    uint16_t mLevel[eMatrixSendType_TotalNumber] = {};

    // The level's low 12 bits, bit 15 set when on. A source outside 0-11 is reported; nothing
    // changes.
    void SetSourceLevel(int32_t inSrcIndex, bool inOn, int32_t inLevel);
    // The pan's low 8 bits. A source outside 0-11 is reported; nothing changes.
    void SetSourcePan(int32_t inSrcIndex, int32_t inPan);
    // The source's pan and level word; a source outside 0-11 is reported and gives a shared zero
    // element.
    int8_t* GetSourcePan(int32_t inSrcIndex);
    uint16_t* GetSourceLevel(int32_t inSrcIndex);
    // Pans and level words of the first inCount sources to 0.
    void ClearSources(int32_t inCount);
};
static_assert(sizeof(DM_SnapshotMatrixMix) == 40);

// Which signal feeds each source of a matrix or ZK mix.
struct DM_SnapshotMixSourceIndexes
{
    int32_t mIndexes[eMatrixSendType_TotalNumber] = {};

    // A source outside 0-11 is reported; the setter changes nothing and the getter answers 0.
    void SetSourceIndex(int32_t inSrcIndex, int32_t inIndex);
    int32_t GetSourceIndex(int32_t inSrcIndex) const;
    // A source outside 0-11 is reported and gives a shared zero element.
    int32_t* GetSourceIndexPtr(int32_t inSrcIndex);
};
static_assert(sizeof(DM_SnapshotMixSourceIndexes) == 48);

// The link value of each source pair of a matrix or ZK mix.
struct DM_SnapshotMixSourceLinks
{
    uint8_t mLinks[eMatrixSendPairType_TotalNumber] = {};

    // The link's low 8 bits. A pair outside 0-5 is reported; nothing changes.
    void SetPairLink(int32_t inSrcPairIndex, int32_t inLink);
    // A pair outside 0-5 is reported and gives a shared zero element.
    uint8_t* GetPairLinkPtr(int32_t inSrcPairIndex);
};
static_assert(sizeof(DM_SnapshotMixSourceLinks) == 6);
