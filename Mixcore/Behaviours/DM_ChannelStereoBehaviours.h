// A channel's stereo flag. A show document that is being read sets it as the show says. Any other
// request (a client's, an event's, a script's) would leave the channels in use and the input
// layout sized for what they were, so it becomes the split or join of that channel alone, which
// rebuilds the console as the pairing command does; the rebuild reloads every strip, so it runs
// as a deferred task once the request is done, and nothing is stored by the request itself.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"

#include <cstdint>

class DM_ServerConsole;

class DM_SetChannelIsStereoValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    DM_SetChannelIsStereoValueBehavior(DM_ServerConsole& inConsole, int32_t inChannel)
        : mConsole(inConsole), mChannel(inChannel)
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
    int32_t mChannel;
};
