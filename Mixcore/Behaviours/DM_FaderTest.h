// The fader test motion: in test mode the 20 ms tick moves every fader of the console by itself,
// sweeping up and down between two bounds or jumping between them once per period, so that the
// motorised faders of the control surface can be watched. Each move is an ordinary request.
#pragma once

#include <cstdint>

class DM_SharedConsole;

class DM_FaderTest
{
public:
    // One tick's step; nothing while the console's fader-test mode is off.
    void Step(DM_SharedConsole& inConsole);

private:
    void Sweep(DM_SharedConsole& inConsole, int64_t inLower, int64_t inUpper, int64_t inPeriod);
    void Jump(DM_SharedConsole& inConsole, int64_t inLower, int64_t inUpper);

    int64_t mTicks = 0;
    bool mSweepingDown = false;
    bool mJumpToLower = false;
};
