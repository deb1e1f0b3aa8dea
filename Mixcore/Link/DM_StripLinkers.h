// The per-kind strip linkers of the start-up link: each attaches and primes the engine behaviours
// of one strip's properties at the fields of the strip's block in the master image (base bit
// offset inBase). They keep nothing: every behaviour belongs to its property's chain from then on.
// Rows whose behaviours are not built yet are named once in the run log by the linker.
#pragma once

#include <cstdint>

template <class T> class DM_Property;
class DM_AudioStrip;
class DM_MicLineInputStrip;
class DM_FXReturnInputStrip;
class DM_LCRMasterStrip;
class DM_GroupMasterStrip;
class DM_AuxMasterStrip;
class DM_MatrixMasterStrip;
class DM_ZKMasterStrip;

void LinkMicLineInputStrip(DM_MicLineInputStrip& ioStrip, uint32_t inBase);
// inBusCount: the sends linked, the bus count of the configuration (8, 16 or 24).
void LinkFXReturnInputStrip(DM_FXReturnInputStrip& ioStrip, uint32_t inBase, int32_t inBusCount);

void LinkMainsStrip(DM_LCRMasterStrip& ioStrip, uint32_t inBase);
// inWithWidth: the bus mode is 0 (stereo groups), so the group's width reaches the engine.
void LinkGroupStrip(DM_GroupMasterStrip& ioStrip, uint32_t inBase, bool inWithWidth);
void LinkAuxStrip(DM_AuxMasterStrip& ioStrip, uint32_t inBase);
// inPairLinked: the console's pair-link flag of the matrix's pair (matrices 2p and 2p + 1).
void LinkMatrixStrip(DM_MatrixMasterStrip& ioStrip, uint32_t inBase, int32_t inIndex,
                     DM_Property<bool>& inPairLinked);
void LinkZKStrip(DM_ZKMasterStrip& ioStrip, uint32_t inBase, int32_t inIndex);

// Shared rows: both solo switches of a strip at its mute and solo bits; an alignment property at
// its field (inFlag: the linker's flag the alignment behaviour carries, 1 for the matrix
// alignment, 0 for the personal-monitor one).
void LinkSolo(DM_AudioStrip& ioStrip, uint32_t inMuteBit, uint32_t inSoloBit);
// Every audio strip's last rows: its four plug-in insert slots, its hardware-insert patches,
// in-circuit switch and position, each routing the strip's insert chain again.
void LinkStripInserts(DM_AudioStrip& ioStrip);
void LinkAlignment(DM_Property<int32_t>& ioAlignment, uint32_t inFlag, uint32_t inBit);
