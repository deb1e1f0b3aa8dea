// One of the console's graphic EQs: 31 third-octave bands from 20 Hz to 20 kHz with an output trim,
// inserted on one side of an output strip. The console holds the EQs in one array in its shared
// block; an EQ's number (1 to 24, the number that output strips store in their assignment) is its
// place in that array plus 1, so the record holds properties only.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/Model/DM_LevelControls.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotStripData.h"

#include <cstdint>

class DM_31BandEQ
{
public:
    // Requests the source's in-circuit switch, output trim and band gains (current values) on
    // this EQ; the owner stays.
    void CopySettings(const DM_31BandEQ& inSource);
    // Requests every band gain and the output trim at their defaults, and with
    // inTakeOutOfCircuit the EQ out of circuit.
    void Reset(bool inTakeOutOfCircuit);

    DM_Property<bool> mInCircuit;
    DM_31BandEQOutputTrimControl mOutputTrim;
    // The output strip and side the EQ is inserted on; none while unassigned.
    DM_Property<DM_StripTypeAndSide> mOwner;
    // Band 1 (20 Hz) first.
    DM_31BandEQGainControl mBandGains[cNumberBandsIn31BandEQ];
};

// The label of a band by its 0-based index ("20 Hz" .. "20 kHz"); index 31 names the EQ as a whole
// ("GEQ"). Any other index is reported and gives an empty text.
Cmn_String DM_Get31BandEQBandName(int32_t inBandIndex);
