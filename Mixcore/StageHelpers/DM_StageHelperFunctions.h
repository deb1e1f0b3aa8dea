// The stage helper functions carry the console's stage I/O settings to the stage hardware. Each
// stage is served by a stage rack (12 slots of 8 channels, reached through its card block in the
// ring buffer, whose change the binary-image exchange forwards) or by a stage I/O hub (5 slots of
// 16 channels, reached through words of the DSP parameter images). Stage 1 carries inputs and
// outputs 1-48, stage 2 49-96; the console model chooses the unit and calls its writer. In
// stand-alone mode nothing is written: only the nesting count and the code mapping work.
//
// They run on the caller's thread (the event-manager thread, or the main thread at start-up) and
// take no lock; a failed condition is a verification, after which the safe path is taken.
#pragma once

#include "Mixcore/Public/Console/DM_RingBufferLayout.h"

#include <cstdint>

inline constexpr int32_t cMaxNumberStageRackInputCards = 6;
inline constexpr int32_t cNumberChannelsPerStageRackCard = 8;
inline constexpr int32_t cMaxBrel48InputCards = 3;
inline constexpr int32_t cNumberChannelsPerBrel48Card = 16;
inline constexpr int32_t cBrel48SlotCount = 5;

// Where the stage racks' card blocks lie in the ring buffer, after the 8-byte header of their
// outgoing images: 12 card-code bytes, then twelve 16-bit little-endian slot words.
inline constexpr uint32_t cStageRack1CardBlock = DM_RingBuffer::kOutgoing[eCanGroup_Stage] + 8;
inline constexpr uint32_t cStageRack2CardBlock =
    DM_RingBuffer::kOutgoing[eCanGroup_StageExpansion] + 8;
static_assert(cStageRack1CardBlock == 22400 && cStageRack2CardBlock == 24808);
inline constexpr uint32_t cStageRackCardBlockSize = 36;

// Opens a stage update (the in-progress bit of the master image goes to 1); while one is open the
// hub word writers hold back. Closing the outermost one writes hub A's input and output words and
// clears the bit. inStage1 below: stage 1 (stage rack 1, hub A), else stage 2.
void SHF_BeginStageUpdate();
void SHF_EndStageUpdate();
// The open stage updates.
int32_t SHF_GetNestingCount();

// Hub input words of input inNthInput (1-48 within the hub; 0: all input cards).
void SHF_WriteBrel48InputWords(int32_t inNthInput, bool inStage1);
// Hub output words of slots 3 and 4.
void SHF_WriteBrel48OutputWords(bool inStage1);
// Rack input slot words of the slot of inNthInput (1-48 within the rack; 0: all input slots).
void SHF_WriteStageRackInputWords(int32_t inNthInput, bool inStage1);
void SHF_WriteStageRackOutputWords(bool inStage1);
// What the server console asks by input setting and output mute: the same words, the hub's or
// the stage rack's.
inline void SHF_WriteBrel48InputSettings(int32_t inNthInput, bool inStage1)
{
    SHF_WriteBrel48InputWords(inNthInput, inStage1);
}
inline void SHF_WriteBrel48OutputMutes(bool inStage1)
{
    SHF_WriteBrel48OutputWords(inStage1);
}
inline void SHF_WriteStageRackInputSettings(int32_t inNthInput, bool inStage1)
{
    SHF_WriteStageRackInputWords(inNthInput, inStage1);
}
inline void SHF_WriteStageRackOutputMutes(bool inStage1)
{
    SHF_WriteStageRackOutputWords(inStage1);
}
// The rack's twelve card codes, all 0 with inClear.
void SHF_WriteStageRackCardTypesToOutgoingBinaryImage(bool inStage1, bool inClear);
// Hub A's five slot card codes.
void SHF_WriteBrel48CardTypes();
// Everything of one rack again, then its inputs' gains.
void SHF_RefreshStageRack(bool inStage1);
// Empty card codes, 100 ms, then everything of the rack again.
void SHF_TransitionStageRack(bool inStage1);

// The EStageIOCard of a hub peripheral code (the high 4 bits of a slot's low byte); -1 unknown.
int32_t SHF_MapBrel48PeripheralCode(uint32_t inCode);

// Part inPart of network group inSection's outgoing image changed: its send deadline in the ring
// buffer is zeroed and "Kestro Outgoing Binary Image Ready" set.
void MarkOutgoingImageChanged(int32_t inSection, int32_t inPart);
