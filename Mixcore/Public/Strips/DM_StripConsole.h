// What channel strips ask of the console object that holds them: other strips, the console
// settings that their mute and solo answers depend on, the effect rack, and the console operations
// that a strip reset reaches beyond the strip. The console installs itself; without one a strip
// answers from its own members alone, finds no other strip and reaches nothing outside itself.
#pragma once

#include "Mixcore/Public/Model/DM_StripType.h"
#include "Mixcore/Public/Vocabulary/DM_OutputAssignments.h"
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"

#include <cstdint>

class DM_Control;
class DM_InputStrip;
class DM_Strip;

// Solo operation types of the console.
enum ESoloOperationType : int32_t
{
    eSoloOperationType_PFL = 0,
    eSoloOperationType_AFL = 1,
    eSoloOperationType_SoloInPlace = 2,
};

class DM_IF_StripConsole
{
public:
    // The strip of a strip type; null when the console has none.
    virtual DM_Strip* GetStrip(DM_StripType inStrip) = 0;
    // How many strips of a kind the configuration uses.
    virtual int32_t GetNumberStrips(EStripType inType) const = 0;

    virtual ESoloOperationType GetSoloOperationType() const = 0;
    // The two solo counters that the strips' solo logic reads (0 and 1).
    virtual int32_t GetSoloCount(int32_t inWhich) const = 0;
    // While on, a soloed input silences the solo of the master strips.
    virtual bool IsInputPriorityOn() const = 0;
    virtual bool IsMuteGroupLockoutOn() const = 0;
    // Bit n: mute group n + 1 is active.
    virtual uint8_t GetActiveMuteGroups() const = 0;
    // Whether the hardware offers a numbered feature (row 20: hardware inserts in the path delay).
    virtual bool IsFeatureAvailable(int32_t inFeatureRow) const = 0;

    // True when the strip is one side of a linked output pair.
    virtual bool GetLinkedPartnerStrip(DM_StripType inStrip, DM_StripType& outPartner,
                                       bool& outIsFirstSide) const = 0;
    // The processing delay in samples of the plug-in in rack position 1..100; false when the
    // slot is empty or bypassed.
    virtual bool GetActivePlugInDelay(int32_t inRackPos, int32_t& outDelay) const = 0;

    // The output routing of the console (current value).
    virtual DM_OutputAssignments GetOutputAssignments() const = 0;
    // Takes one side of a strip's direct outputs (or main outputs) off every output.
    virtual void RemoveStripOutputs(DM_StripType inStrip, ESide inSide, bool inDirectOut) = 0;
    // Switches the pad, or the phantom power, of the stage inputs that feed the strip.
    virtual void SetInputStripPad(DM_InputStrip& inStrip, bool inOn) = 0;
    virtual void SetInputStripPhantomPower(DM_InputStrip& inStrip, bool inOn) = 0;
    // The gain control of input 1..161; null when there is none.
    virtual DM_Control* GetNthInputGainControl(int32_t inNth) = 0;
    // The gain control that serves one side of an input strip, and the input patched there.
    virtual DM_Control* GetInputStripGainControl(DM_StripType inStrip, bool inLeftSide,
                                                 DM_PatchBayIO& outPatch) = 0;
    // Requests the default effect patch on rack position 1..100.
    virtual void ResetEffectPatch(int32_t inRackPos) = 0;

    static DM_IF_StripConsole* sConsole;

protected:
    ~DM_IF_StripConsole() = default;
};
