// What a caller that works on strips may ask of the server console beyond the strip-control
// requests (DM_IF_StripControls.h) and the shared console's own strip queries: input gains, a
// channel's stereo pairing, and the strips' holds on their physical faders. Each runs on the data
// model's event-manager thread; the server console implements it.
#pragma once

#include "Mixcore/Public/Model/DM_StripType.h"

#include <cstdint>

class DM_SharedConsole;

class DM_IF_StripOperations
{
public:
    // The console whose strips these are, for reading its properties and strips.
    virtual DM_SharedConsole& GetSharedConsole() = 0;

    // Sets (inAbsolute) or steps the gain of a channel or FX return, telling the GUI the new
    // value; a stereo strip's right gain keeps its offset from the left. A step too small to move
    // the gain moves it by one unit. Other strips change nothing.
    virtual void SetInputGain(DM_StripType inStrip, bool inAbsolute, int32_t inValue) = 0;
    // A channel's stereo flag asked for on its own: a stereo channel becomes two mono channels, a
    // mono one takes the mono channel after it as its right side, and the console is rebuilt.
    // False, with a trace, for a channel not in use, a flag it has already, or a join without a
    // mono channel after it.
    virtual bool ChangeChannelStereo(int32_t inChannel, bool inStereo) = 0;
    // Toggles the strip's hold on its physical fader; with inApplyToSelection on a selected strip,
    // holds (or releases, when the strip is held) every selected input strip.
    virtual void SetStripBankSafe(DM_StripType inStrip, bool inApplyToSelection) = 0;
    // Physical fader inIndex's (0 to 55) bank-safe value, stored without a request; its
    // behaviours run and the change is counted.
    virtual void SetBankSafeEntry(int32_t inIndex, int32_t inValue) = 0;

protected:
    ~DM_IF_StripOperations() = default;
};
