// A channel's stereo flag. A show document that is being read sets it as the show says. Any other
// request (a client's, an event's, a script's) would leave the channels in use and the input
// layout sized for what they were, so it becomes the split or join of that channel alone, which
// rebuilds the console as the pairing command does; the rebuild reloads every strip, so it runs
// as a deferred task once the request is done, and nothing is stored by the request itself.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"

#include <cstdint>

class DM_ServerConsole;

// One rebuild waits per channel at most: requests that come while it waits change what it makes,
// so a client that sends the flag again and again queues no rebuild after rebuild.
class DM_SetChannelIsStereoValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    DM_SetChannelIsStereoValueBehavior(DM_ServerConsole& inConsole, int32_t inChannel)
        : mConsole(inConsole), mChannel(inChannel)
    {
    }
    // Its waiting rebuild goes with it.
    ~DM_SetChannelIsStereoValueBehavior() override;
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;
    // The waiting rebuild's turn: the channel made what was asked last.
    void ChangeNow();
    // The waiting rebuild was cancelled.
    void ForgetChange();

private:
    DM_ServerConsole& mConsole;
    int32_t mChannel;
    bool mPending = false;
    bool mWanted = false;
};

// The channels in use follow the stereo flags: the data model sets them, and a count outside one
// to the configuration's channels (a client's mistake, or worse) is refused with a report.
class DM_SetNumberChannelsValueBehavior : public DM_SetValueBehavior<int32_t>
{
public:
    explicit DM_SetNumberChannelsValueBehavior(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    DM_ServerConsole& mConsole;
};
