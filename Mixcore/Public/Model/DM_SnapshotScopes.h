// What a snapshot covers and what a recall leaves alone: the data types of a snapshot, the strips
// of a snapshot, and the recall-safe grid of (data scope, strip) bits. All three are plain masks
// held by console properties and by every snapshot record, so their words are a stored layout.
#pragma once

#include "LSCmn/Cmn_BitMask.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <cstdint>

// The data types that a snapshot stores and recalls: one bit each.
enum ESnapshotDataType : int32_t
{
    eSnapshotDataType_PreAmp = 0, // input gain, pad, phase and phantom power
    eSnapshotDataType_EQ = 1,     // 4-band and graphic EQ
    eSnapshotDataType_Dynamics = 2,
    eSnapshotDataType_AuxMon = 3, // sends of the monitor auxes
    eSnapshotDataType_AuxFX = 4,  // sends of the other auxes
    eSnapshotDataType_PlugIns = 5,
    eSnapshotDataType_Pan = 6,
    eSnapshotDataType_Fader = 7,
    eSnapshotDataType_Mute = 8,
    eSnapshotDataType_MIDI = 9,
    eSnapshotDataType_VCA = 10,
    eSnapshotDataType_Name = 11,
    eSnapshotDataType_Bus = 12,
    eSnapshotDataType_Input = 13,  // patch-bay input routing
    eSnapshotDataType_Output = 14, // output patching
    eSnapshotDataType_HWInsert = 15,
    eSnapshotDataType_Matrix = 16,
    eSnapshotDataType_ZK = 17,
    eSnapshotDataType_Delay = 18,
    eSnapshotDataType_Tempo = 19,
    eSnapshotDataType_All = 20, // no data of its own
    eSnapshotDataType_TotalNumber = 21,
};

// The data that a recall can leave alone per strip. Scopes 24-62 are reserved.
enum ERecallSafeDataScope : int32_t
{
    eRecallSafeDataScope_InputSource = 0,
    eRecallSafeDataScope_Pre = 1,
    eRecallSafeDataScope_EQIn = 2,
    eRecallSafeDataScope_EQ = 3,
    eRecallSafeDataScope_AuxMon = 4,
    eRecallSafeDataScope_AuxFX = 5,
    eRecallSafeDataScope_Pan = 6,
    eRecallSafeDataScope_Fader = 7,
    eRecallSafeDataScope_Mute = 8,
    eRecallSafeDataScope_Members = 9,
    eRecallSafeDataScope_Name = 10,
    eRecallSafeDataScope_Bus = 11,
    eRecallSafeDataScope_In = 12,
    eRecallSafeDataScope_Out = 13,
    eRecallSafeDataScope_HW = 14,
    eRecallSafeDataScope_Mix = 15,
    eRecallSafeDataScope_HPF = 16,
    eRecallSafeDataScope_Delay = 17,
    eRecallSafeDataScope_GateIn = 18,
    eRecallSafeDataScope_Gate = 19,
    eRecallSafeDataScope_CompIn = 20,
    eRecallSafeDataScope_Comp = 21,
    eRecallSafeDataScope_ChSends = 22,
    eRecallSafeDataScope_UserSends = 23,
    eRecallSafeDataScope_LastDefined = 23,
    eRecallSafeDataScope_TotalNumber = 63,
};

struct DM_SnapshotDataTypeScope : Cmn_BitMask<eSnapshotDataType_TotalNumber>
{
    static constexpr uint32_t cAll = 0x1FFFFF;
    // Fader, mute and tempo.
    static constexpr uint32_t cDefault = 0x00080180;

    DM_SnapshotDataTypeScope() { mWords[0] = cDefault; }
    explicit DM_SnapshotDataTypeScope(bool inAll) { SetAll(inAll); }
};
static_assert(sizeof(DM_SnapshotDataTypeScope) == 4);

// Bit i is the strip with linear index i.
struct DM_SnapshotStripScope : Cmn_BitMask<cMaxNumberStrips>
{
    // Every strip but the three Mains strips (linear 152-154: bits 24-26 of word 4).
    DM_SnapshotStripScope()
    {
        SetAll(true);
        mWords[4] &= ~(7u << 24);
    }
    explicit DM_SnapshotStripScope(bool inAll) { SetAll(inAll); }

    // None and strips that do not exist are reported and are never in scope.
    bool IsStripInScope(DM_StripType inStrip) const;
    // True when the bit changed.
    bool SetStripInScope(DM_StripType inStrip, bool inInScope);
};
static_assert(sizeof(DM_SnapshotStripScope) == 24);

// Bit scope x 163 + linear strip index.
struct DM_SnapshotRecallSafe : Cmn_BitMask<cMaxNumberStrips * eRecallSafeDataScope_TotalNumber>
{
    DM_SnapshotRecallSafe() = default;
    explicit DM_SnapshotRecallSafe(bool inAll) { SetAll(inAll); }

    // A (scope, strip) outside the grid is reported: IsSafe gives false, SetSafe changes nothing.
    bool IsSafe(int32_t inScope, DM_StripType inStrip) const;
    // True when the bit changed.
    bool SetSafe(int32_t inScope, DM_StripType inStrip, bool inSafe);
    // The source strip's bits of every data scope become the target strip's bits here; the source
    // may be this grid.
    void CopyStrip(const DM_SnapshotRecallSafe& inSource, DM_StripType inSourceStrip,
                   DM_StripType inTargetStrip);
    // Sets the opposite of the strip's bit on the strip and on every strip that follows it
    // (DM_SnapshotLinkedStrips); true when the strip's own bit changed.
    bool ToggleSafe(int32_t inScope, DM_StripType inStrip, DM_StripType inLinkedPartner);
};
static_assert(sizeof(DM_SnapshotRecallSafe) == 1284);

// Whether recall-safe data scope inScope exists for strips of type code inStripType under the
// console's bus mode. Type 0 never; a scope outside 0-23 is reported.
bool DM_SnapshotDataTypeAppliesToStrip(int32_t inScope, int32_t inStripType);

constexpr int32_t cMaxSnapshotLinkedStrips = 10;

// The strips that a recall-safe change or an addition to a snapshot's strip list reaches from
// inStrip (scope or code inScope): the strip itself, its linked partner unless that is a Mains
// strip or None, and for scope 23 on a Matrix or ZK strip all eight strips of that kind. The
// count is returned; outStrips holds room for cMaxSnapshotLinkedStrips.
int32_t DM_SnapshotLinkedStrips(int32_t inScope, DM_StripType inStrip, DM_StripType inLinkedPartner,
                                DM_StripType* outStrips);

// Adds a strip to a snapshot's strip list through inAdd (a callable taking a DM_StripType and
// answering success) and, once that succeeded, the strips that follow it, inCode playing the part
// of the scope above. 1 after the first success, 0 when the first add fails.
template <class TAdd>
int32_t DM_AddStripWithLinked(int32_t inCode, DM_StripType inStrip, DM_StripType inLinkedPartner,
                              TAdd&& inAdd)
{
    DM_StripType strips[cMaxSnapshotLinkedStrips];
    const int32_t count = DM_SnapshotLinkedStrips(inCode, inStrip, inLinkedPartner, strips);
    if (!inAdd(strips[0]))
        return 0;
    for (int32_t i = 1; i < count; ++i)
        inAdd(strips[i]);
    return 1;
}
