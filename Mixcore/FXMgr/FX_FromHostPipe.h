// The data model's end of the pipe from the plug-in host ("Kestro Pipe PH->DM"). The pipe checks
// every message before a handler sees it; here the host's declarations go to the effect-type
// catalogue, and its statuses and Plug-in Control messages to the rack, which owns what they mean
// for the slots.
#pragma once

#include "IPC/IPC_MessagePipe.h"

class FX_Mgr;

// What the rack hears from the plug-in host, on the event-manager thread.
class FX_IF_HostListener
{
public:
    virtual ~FX_IF_HostListener() = default;
    virtual void HostStatusReceived(const IPC_MessageClass_HostStatus& inMessage) = 0;
    virtual void PluginControlReceived(const IPC_MessageClass_PluginControl& inMessage) = 0;
};

class FX_FromHostPipe : public IPC_MessagePipe, private IPC_IF_MessageHandler
{
public:
    static constexpr const char* cPipeName = "Kestro Pipe PH->DM";

    // Handles classes 2 (host status), 3 (effect type declaration) and 4 (Plug-in Control); the
    // others stay free for their own handlers.
    FX_FromHostPipe(FX_Mgr& inCatalogue, FX_IF_HostListener& inListener);
    // Serves the pipe's name; false when it cannot (another data model holds it).
    bool Serve();

private:
    void HandleMessage(IPC_Buffer* inBuffer) override;

    FX_Mgr& mCatalogue;
    FX_IF_HostListener& mListener;
};
