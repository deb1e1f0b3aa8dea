// Input gain guessing: while an input strip's gain-guessing flag is on, its meters hold the
// loudest peak; when the flag goes off the input gain is set so that the peak lands at -20 dBFS,
// the stage pad engaged or released when the gain's range is not enough, and the fader lowered by
// what the gain rose. One behaviour object serves every channel and FX return; it remembers which
// flag is guessing each gain control.
#pragma once

#include "Mixcore/Behaviours/DM_GenericSetBehaviors.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_StripOperations.h"

#include <map>

class DM_Control;
class DM_InputStrip;

class DM_SetIsGainGuessingValueBehavior : public DM_SharedSetValueBehavior<bool>
{
public:
    explicit DM_SetIsGainGuessingValueBehavior(DM_IF_StripOperations& inOperations)
        : mOperations(inOperations), mConsole(inOperations.GetSharedConsole())
    {
    }

    // The strip whose flag it is, for each flag that holds this behaviour.
    void Attach(DM_InputStrip& inStrip);

    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

    // The peak's level above -20 dBFS in tenths of a dB, truncated toward zero, for a meter
    // reading (2 to the power inReading x 64 / 2^23 of full scale).
    static int32_t LevelAboveTarget(int32_t inReading);

private:
    void Start(DM_InputStrip& inStrip, DM_Property<bool>* inFlag, int32_t inGuessing);
    void Stop(DM_InputStrip& inStrip, DM_Property<bool>* inFlag);
    // Sets the input gain by what the peak calls for; the change of gain it called for.
    int32_t AdjustGain(DM_InputStrip& inStrip, DM_Control& inGain);
    DM_Control* GainControl(DM_InputStrip& inStrip, bool inLeft);

    DM_IF_StripOperations& mOperations;
    DM_SharedConsole& mConsole;
    std::map<const DM_Property<bool>*, DM_InputStrip*> mStrips;
    // The flag that is guessing each gain control.
    std::map<const DM_Control*, const DM_Property<bool>*> mOwners;
};
