/*
 * Responds to solo and monitor changes by having shared helpers rewrite whole groups of DSP bits.
 * The behaviours keep no solo state of their own; they differ in which groups they rewrite. The
 * targeted strip is looked up at each change.
 */
#include "Mixcore/Link/DM_SoloInforms.h"

#include "Mixcore/Link/DM_LinkHelpers.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

namespace
{
// Without a console this yields a default-constructed strip type, so callers need no null check.
DM_StripType TargetedStrip()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr ? console->GetTargetedStrip() : DM_StripType();
}

void WriteMonitorsAndSoloType()
{
    WriteMonitorSources(TargetedStrip());
    WriteSoloTypeBit();
}

// The solo operation decides every strip's solo bit, and in solo in place the inputs' mutes.
void RewriteSoloBus()
{
    // Unconditional, unlike in the solo count's handler, because the change may be leaving solo in
    // place, and the mutes must then be rewritten too.
    WriteAllInputMuteBits();
    WriteAllInputSoloBits();
    WriteAllMasterSoloBits();
    WriteMonitorsAndSoloType();
}

bool SoloIsInPlace()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr && console->GetSoloOperationType() == eSoloOperationType_SoloInPlace;
}
} // namespace

void SoloOperationTypeInformMixEngine::OnValueChanged(DM_Property<ESoloOperationType>*,
                                                      const ESoloOperationType*)
{
    RewriteSoloBus();
}

void InputPriorityInformMixEngine::OnValueChanged(DM_Property<bool>*, const bool*)
{
    RewriteSoloBus();
}

// In edges-only mode, going from 1 to 2 or 2 to 3 skips the block, while 0 to 1, 2 to 1 and 1 to 0
// enter it.
void SoloCountInformMixEngine::OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue)
{
    if (!mOnEdgesOnly || *inValue == 0 || *inValue == 1)
    {
        if (SoloIsInPlace())
            WriteAllInputMuteBits();
        WriteAllInputSoloBits();
        WriteAllMasterSoloBits();
        WriteSoloModeWord(mSelectorAddress);
    }
    WriteMonitorsAndSoloType();
}

void KeyListenIsSolodInformMixEngine::OnValueChanged(DM_Property<bool>*, const bool*)
{
    WriteAllInputSoloBits();
    WriteAllMasterSoloBits();
    WriteSoloModeWord(mSelectorAddress);
    WriteMonitorSources(TargetedStrip());
}

void MixToMonitorHPInformMixEngine::OnValueChanged(DM_Property<bool>*, const bool*)
{
    WriteSoloModeWord(mSelectorAddress);
    WriteMonitorSources(TargetedStrip());
}

// Uses the strip it is handed, and ignores a change to the target that the switch does not
// currently select.
void CSTargetInformMixEngine::OnValueChanged(DM_Property<DM_StripType>*,
                                             const DM_StripType* inValue)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console != nullptr && DM_CSTargetIsInput(*console).GetValue() == mSelector)
        WriteMonitorSources(*inValue);
}

void CSTargetInformMixEngine2::OnValueChanged(DM_Property<bool>*, const bool*)
{
    WriteMonitorSources(TargetedStrip());
}
