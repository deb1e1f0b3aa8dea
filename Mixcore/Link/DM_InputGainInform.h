// The gain of one console input in the master image. A stage input may have two gain controls (the
// stage preamp's and the digital one); only the one that acts now reaches the DSP. A stage input
// on a preamp gets the preamp code and the digital part in one word; an input without a preamp
// (option-card input, plain digital channel, inputs 97-161) gets its value as one field.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"

#include <cstdint>

class DM_SharedConsole;

class InputGainInformMixEngine final : public DM_ValueChangedBehavior<int32_t>
{
public:
    // inAddress: the input's gain field; inInput: the input, 0 to 160.
    InputGainInformMixEngine(uint32_t inAddress, int32_t inInput)
        : mAddress(inAddress), mInput(inInput)
    {
    }
    void OnValueChanged(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    uint32_t mAddress;
    int32_t mInput;
};

// Every console input whose gain has a field gets its behaviours on the controls that can act:
// the replaced-input control of a stage input an option card takes, else its preamp and digital
// controls; the one control of inputs 97-161. A missing control is reported ("gainControl").
void LinkInputGains(DM_SharedConsole& ioConsole);
