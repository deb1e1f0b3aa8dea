// The source of a strip's external key or side-chain input: a raw physical input, or a strip side
// with a pick-off point. One 32-bit word, stored in show files and snapshots.
#pragma once

#include "Mixcore/Public/Model/DM_StripType.h"
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"

#include <cstdint>

enum EExternalSourcePickOffPoint : int32_t
{
    eExternalSourcePickOffPoint_FirstChoice = 0, // top of strip
    eExternalSourcePickOffPoint_InsertReturn = 1,
    eExternalSourcePickOffPoint_ByConsoleSetting = 2, // pre- or post-fader
    eExternalSourcePickOffPoint_PreFader = 3,
    eExternalSourcePickOffPoint_PostFader = 4,
    eExternalSourcePickOffPoint_LastChoice = 5, // bottom of strip
};

class DM_ExternalSource
{
public:
    // A raw input with no patch.
    static constexpr uint32_t cCleared = 0x10000000;

    DM_ExternalSource() = default;

    uint32_t GetRaw() const { return mValue; }
    bool IsRawInputNotStrip() const { return (mValue >> 28) != 0; }
    // None after a report for a strip source or a field that names no input.
    DM_PatchBayIO GetRawInput() const;
    DM_StripType GetStripType() const;
    // Strip sources only: raw sources report and give true and 0.
    bool IsLeftSide() const;
    int32_t GetPickOffPoint() const;

    bool IsValid() const;
    // A strip source naming no strip, or a raw input naming no I/O group.
    bool IsNone() const;
    // Picked off inside a strip rather than at its top (inputs) or bottom (outputs); false for
    // none, raw inputs and strips that carry no audio.
    bool IsTappedInsideStrip() const;
    // Whether the source exists in the current configuration: its input is available, or its
    // strip can give the side it names.
    bool IsAvailable() const;
    // With inVerify, an invalid word is reported and the cleared source stored instead.
    bool SetFromRaw(uint32_t inValue, bool inVerify);
    void InitFromRawInput(uint16_t inPatch);
    void InitFromStrip(uint16_t inStripType, bool inLeftSide, int32_t inPickOffPoint);

    bool operator==(const DM_ExternalSource&) const = default;

private:
    uint16_t GetSourceField() const { return static_cast<uint16_t>((mValue >> 12) & 0xFFF); }

    uint32_t mValue = cCleared;
};
static_assert(sizeof(DM_ExternalSource) == 4);
