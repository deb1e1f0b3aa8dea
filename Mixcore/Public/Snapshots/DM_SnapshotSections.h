// The numbered sections of a snapshot's stream, in the order they are written. Ids 28-33 are not
// used. Each strip section holds one element per listed strip of its category, so its element
// count follows from its length.
#pragma once

#include <cstdint>

enum ESnapshotSection : uint8_t
{
    eSnapshotSection_Attributes = 0,
    eSnapshotSection_ScopedDataTypes = 1,
    eSnapshotSection_ScopedStrips = 2,
    eSnapshotSection_MIDIMsgs = 3,
    eSnapshotSection_OutputPatching = 4,
    eSnapshotSection_PlugIns = 5,
    eSnapshotSection_ScopeStripTypes = 6,
    eSnapshotSection_Strip_Volume = 7,
    eSnapshotSection_Strip_Name = 8,
    eSnapshotSection_Strip_Mute = 9,
    eSnapshotSection_Strip_VCAMembership = 10,
    eSnapshotSection_Strip_Pan = 11,
    eSnapshotSection_Strip_HWInsert = 12,
    eSnapshotSection_Strip_DirectOut = 13,
    eSnapshotSection_Strip_Delay = 14,
    eSnapshotSection_Strip_Input = 15,
    eSnapshotSection_Strip_PreAmp = 16,
    eSnapshotSection_Strip_4BandEQ = 17,
    eSnapshotSection_Strip_AuxSet = 18,
    eSnapshotSection_Strip_Assigns = 19,
    eSnapshotSection_Strip_HPF = 20,
    eSnapshotSection_Strip_CompLim = 21,
    eSnapshotSection_Strip_GateSideChain = 22,
    eSnapshotSection_Strip_ExpGate = 23,
    eSnapshotSection_Strip_GEQ = 24,
    eSnapshotSection_Strip_MatrixMix = 25,
    eSnapshotSection_Strip_ZKMix = 26,
    eSnapshotSection_Strip_ToMainBusAssigns = 27,
    eSnapshotSection_Strip_MatrixMix_SourceIndexes = 34,
    eSnapshotSection_Strip_ZKMix_SourceIndexes = 35,
    eSnapshotSection_Strip_MatrixMix_SourceLinks = 36,
    eSnapshotSection_Strip_ZKMix_SourceLinks = 37,
    eSnapshotSection_Strip_MatrixMixV2_5 = 38,
    eSnapshotSection_Strip_ZKMixV2_5 = 39,
    eSnapshotSection_SnapshotID = 40,
    eSnapshotSection_Strip_Matrix_Pan = 41,
    eSnapshotSection_SnapshotUID = 42,
};

// Room reserved for one snapshot's stream, so that it is written into a single buffer.
constexpr uint32_t cSnapshotStreamReserve = 131072;
// Element sizes of the sections that differ from their record's blocks.
constexpr uint32_t cSnapshotHWInsertSize = 6;
constexpr uint32_t cSnapshotInputSize = 4;
constexpr uint32_t cSnapshotOldMatrixMixSize = 40;
constexpr uint32_t cSnapshotOldZKMixSize = 44;
constexpr uint32_t cSnapshotMatrixMixV2_5Size = 28;
constexpr uint32_t cSnapshotZKMixV2_5Size = 44;
constexpr uint32_t cSnapshotMatrixPansSize = 12;
// The raw input 0 that the old mix sections hold as their fixed user source.
constexpr uint32_t cSnapshotDefaultSource = 0x10000000;
