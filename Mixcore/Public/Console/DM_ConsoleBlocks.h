// The shared blocks that the console object creates beside its own: the catalogue of effect types,
// the snapshot and event lists, and the ring buffer of control-surface frames. Their layouts are
// read by other programs, so every size and offset is fixed.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/DM_PropertySystem/DM_EngineValueTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

inline constexpr const char* cEffectTypesBlockName = "Kestro Shared Memory - Effect Types";
inline constexpr const char* cSnapshotsBlockName = "Kestro Shared Memory - Snapshots";
inline constexpr const char* cRingBufferBlockName = "Kestro Ring Buffer";

inline constexpr int32_t cDM_MaxNumberEffectTypes = 1000;

// One effect type as the effect manager describes it (little-endian).
struct DM_SharedEffectType
{
    FX_EffectTypeID mTypeID;
    int32_t mAvailable = 0; // also 1 in the record of a missing type
    int32_t mNumberInputs = 0;
    int32_t mNumberOutputs = 0;
    int32_t mInputStemFormat = -1;  // -1 when outside 0 to 10
    int32_t mOutputStemFormat = -1; // -1 when outside 0 to 10
    uint32_t mCategories = 0;
    uint32_t mDelay = 0;
    char mName[31] = {};
    char mSecondName[31] = {};
    uint8_t mFlags[5] = {}; // side chain, EQ, compressor, gate, removed
    uint8_t mReserved = 0;

    // The name fields as text: up to the first zero, a field that holds none whole.
    Cmn_String GetName() const { return FieldText(mName, sizeof mName); }
    Cmn_String GetSecondName() const { return FieldText(mSecondName, sizeof mSecondName); }

private:
    static Cmn_String FieldText(const char* inField, size_t inSize)
    {
        Cmn_String text;
        text.Set(inField, static_cast<int32_t>(strnlen(inField, inSize)));
        return text;
    }
};
static_assert(sizeof(DM_SharedEffectType) == 108);
static_assert(offsetof(DM_SharedEffectType, mAvailable) == 12);
static_assert(offsetof(DM_SharedEffectType, mNumberOutputs) == 20);
static_assert(offsetof(DM_SharedEffectType, mOutputStemFormat) == 28);
static_assert(offsetof(DM_SharedEffectType, mName) == 40);
static_assert(offsetof(DM_SharedEffectType, mSecondName) == 71);
static_assert(offsetof(DM_SharedEffectType, mFlags) == 102);

// The user data of the effect-types block: the records first, the count written last.
struct DM_EffectTypesBlock
{
    uint32_t mCount;
    DM_SharedEffectType mRecords[cDM_MaxNumberEffectTypes];
};
static_assert(offsetof(DM_EffectTypesBlock, mRecords) == 4);
inline constexpr uint32_t cEffectTypesBlockSize = sizeof(DM_EffectTypesBlock);
static_assert(cEffectTypesBlockSize == 108004);

// The snapshots block: a count and 999 snapshot records, four reserved bytes, then a count and
// 999 event records.
inline constexpr int32_t cDM_MaxNumberSnapshots = 999;
inline constexpr int32_t cDM_MaxNumberEvents = 999;
inline constexpr uint32_t cSnapshotRecordSize = 30976;
inline constexpr uint32_t cEventRecordSize = 208;
inline constexpr uint32_t cSnapshotRecordsOffset = 4;
inline constexpr uint32_t cEventListOffset =
    cSnapshotRecordsOffset + cDM_MaxNumberSnapshots * cSnapshotRecordSize + 4;
inline constexpr uint32_t cEventRecordsOffset = cEventListOffset + 4;
inline constexpr uint32_t cSnapshotsBlockSize =
    cEventRecordsOffset + cDM_MaxNumberEvents * cEventRecordSize;
static_assert(cEventListOffset == 30945032 && cSnapshotsBlockSize == 31152828);

inline constexpr uint32_t cRingBufferBlockSize = 25352;
