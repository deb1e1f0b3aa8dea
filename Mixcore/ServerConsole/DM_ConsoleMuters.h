// The console's two output muters: delayed switches over the 96 stage-output mutes (with the stage
// I/O and the mix engine's stage-output enables) and over the local-output mute. The console owns
// one of each.
#pragma once

#include "LSCmn/Cmn_DelayedSwitch.h"

class DM_ServerConsole;

class DM_StageMuter : public Cmn_DelayedSwitch<bool>
{
public:
    // Off until told otherwise.
    explicit DM_StageMuter(DM_ServerConsole& inConsole)
        : Cmn_DelayedSwitch<bool>(false), mConsole(inConsole)
    {
    }

    // Every stage output muted.
    bool GetState() override;
    // Requests the state on every stage-output mute, writes the mutes of each stage's hub or
    // stage rack (stage 2's rack only when the configuration has a second stage), and enables the
    // mix engine's stage outputs when unmuted.
    void SetState(bool inMuted) override;

private:
    DM_ServerConsole& mConsole;
};

class DM_LocalMuter : public Cmn_DelayedSwitch<bool>
{
public:
    explicit DM_LocalMuter(DM_ServerConsole& inConsole)
        : Cmn_DelayedSwitch<bool>(false), mConsole(inConsole)
    {
    }

    // The console's local-output mute.
    bool GetState() override;
    void SetState(bool inMuted) override;

private:
    DM_ServerConsole& mConsole;
};
