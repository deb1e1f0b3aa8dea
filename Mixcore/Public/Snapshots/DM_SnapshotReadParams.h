// What the show-file loader tells a snapshot reader: the document's version, the configuration the
// snapshots were written under, the current panning and bus modes, and how old channel numbers map
// to new ones when the channel layout changed; and what the reader tells back (conversion notes).
// With them, the conversions that carry stored sources and patches into this console.
#pragma once

#include "Mixcore/Public/Model/DM_StripType.h"
#include "Mixcore/Public/Snapshots/DM_MicLineConvertor.h"
#include "Mixcore/Public/Vocabulary/DM_ExternalSource.h"

#include <cstdint>

class DM_EffectPatch;
struct CME_ConfigDescriptor;

// Conversion notes of a read.
// 1.0/1.1 snapshots: VCA data puts every VCA in the scope; delays were stored with output strips.
constexpr uint32_t cSnapshotNote_DelaysOfOutputs = 0x08;
constexpr uint32_t cSnapshotNote_VCAsScoped = 0x10;
constexpr uint32_t cSnapshotNote_InvalidPatchPoint = 0x40;
constexpr uint32_t cSnapshotNote_PlugInPatchReset = 0x100;

// The console's answers about every strip (available, stereo), asked once, for reads that follow
// one another while the console's strips stay as they are: a show's snapshot list.
class DM_SnapshotStripFacts
{
public:
    // Asks the console now.
    DM_SnapshotStripFacts();

    bool IsAvailable(DM_StripType inStrip) const;
    bool IsStereo(DM_StripType inStrip) const;

private:
    // By linear index; the strips of no valid type are asked each time.
    bool mAvailable[cMaxNumberStrips];
    bool mStereo[cMaxNumberStrips];
};

struct DM_SnapshotReadParams
{
    int32_t mDocumentVersion = 0;
    // Null: the current configuration.
    const CME_ConfigDescriptor* mFileConfig = nullptr;
    int32_t mCurrentLCRMode = 0;
    int32_t mCurrentBusMode = 0;
    const DM_MicLineConvertor* mMicLineConvertor = nullptr;
    uint32_t mConversionNotes = 0;
    // Null: each read asks the console.
    const DM_SnapshotStripFacts* mStripFacts = nullptr;

    int32_t GetFileBusMode() const;
    int32_t GetFileLCRMode() const;
    bool IsAvailable(DM_StripType inStrip) const;
    bool IsStereo(DM_StripType inStrip) const;
};

// A raw input stays and must be valid; a channel source moves with the convertor (false when its
// side is unmapped). The result is whether the source's strip exists in the console now.
bool DM_ConvertExternalSource(const DM_MicLineConvertor* inConvertor, DM_ExternalSource inSource,
                              DM_ExternalSource& outSource);
// The channels a patch names move with the convertor; every strip it names must exist now and the
// patch must fit the plug-in of the rack slot.
bool DM_ConvertPlugInPatch(const DM_EffectPatch& inPatch, const DM_MicLineConvertor* inConvertor,
                           int32_t inRackPos, DM_EffectPatch& outPatch);
// A matrix or ZK source index (0-35) written under one bus and panning mode, as the index of the
// same source under another: bus indexes move between the layouts (0 when the bus is gone), and
// the centre main becomes none when the panning modes differ. False for an index outside 0-35.
bool DM_ConvertSourceIndex(int32_t inFileBusMode, int32_t inFileLCRMode, int32_t inCurrentBusMode,
                           int32_t inCurrentLCRMode, int32_t& ioIndex);
