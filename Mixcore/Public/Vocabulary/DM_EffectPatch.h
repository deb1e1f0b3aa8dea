// How the plug-in in one effect-rack slot is wired into the console: the strip that feeds its
// input, and whether its output returns to a strip insert, feeds a strip or goes to physical
// outputs. One word per rack slot, stored in show files and snapshots; older files hold an
// earlier layout that SetFromOldFormat reads.
#pragma once

#include "Mixcore/Public/Model/DM_StripType.h"
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"

#include <cstdint>

enum EEffectsPatchInput : int32_t
{
    eEffectsPatchInput_Insert = 0,     // a software insert returning to its input strip
    eEffectsPatchInput_MasterFeed = 1, // fed by an audio master strip
    eEffectsPatchInput_StripFeed = 2,  // fed by any audio strip
    eEffectsPatchInput_Monitor = 3,    // fed by the monitor bus
};

class DM_EffectPatch
{
public:
    static constexpr uint32_t cDefault = 0x0000000F;
    static constexpr int32_t cNoInsertSlot = 15;

    DM_EffectPatch() = default;

    uint32_t GetRaw() const { return mValue; }
    uint16_t GetRawInputStripType() const { return static_cast<uint16_t>((mValue >> 18) & 0xFFF); }
    uint16_t GetRawBaseOutput() const { return static_cast<uint16_t>((mValue >> 4) & 0xFFF); }
    uint16_t GetRawOutputStripType() const { return static_cast<uint16_t>(mValue & 0xFFF); }
    EEffectsPatchInput GetInputType() const
    {
        return static_cast<EEffectsPatchInput>(mValue >> 30);
    }
    bool IsStripNotAToDOutput() const { return (mValue & cOutputIsStrip) != 0; }

    // Non-audio strips are stored as None; a slot outside 0-3 as none (15).
    void InitAsInsert(DM_StripType inStrip, int32_t inSlot);
    void InitAsStripOutput(DM_StripType inInputStrip, DM_StripType inOutputStrip, bool inStripFeed);
    void InitAsAToDOutput(DM_StripType inInputStrip, DM_PatchBayIO inBaseOutput,
                          int32_t inOutputCount, bool inStripFeed);
    void InitAsMonitor(DM_StripType inOutputStrip);
    void InitAsMonitor(DM_PatchBayIO inBaseOutput, int32_t inOutputCount);

    // With inVerify, an invalid word is reported and the default patch stored instead.
    bool SetFromRaw(uint32_t inValue, bool inVerify);
    bool SetFromOldFormat(uint32_t inValue, bool inVerify);

    DM_StripType GetInputStripType() const;
    // 0-3, or -1 when no slot is set.
    int32_t GetInsertSlot() const;
    DM_StripType GetOutputStripType() const;
    DM_PatchBayIO GetAToDOutput() const;
    int32_t GetAToDOutputChannel() const;

    bool IsInputDefined() const;
    bool IsOutputDefined() const;
    bool IsValid() const;

    // Whether a plug-in with these channel counts fits the patch's input and output.
    bool PlugInIsCompatible(int32_t inInputChannels, int32_t inOutputChannels) const;
    // Whether the plug-in in rack slot 1-100 fits; an empty slot always does.
    bool IsValidForRackPos(int32_t inRackPos) const;
    // The patch names a strip or output that the current configuration does not have.
    bool DependsOnUnavailableStrip() const;

    bool operator==(const DM_EffectPatch&) const = default;

private:
    static constexpr uint32_t cOutputIsStrip = 0x20000;

    // The input type and strip shared by the strip-feed and master-feed forms.
    void SetFeed(DM_StripType inInputStrip, bool inStripFeed);

    uint32_t mValue = cDefault;
};
static_assert(sizeof(DM_EffectPatch) == 4);
