// A window whose minimised alerts blink in step with the footer's rack status (the alert window).
#pragma once

#include <cstdint>

class GUI_BlinkPhaseTarget
{
public:
    virtual void SetBlinkPhase(int32_t inPhase) = 0;

protected:
    ~GUI_BlinkPhaseTarget() = default;
};
