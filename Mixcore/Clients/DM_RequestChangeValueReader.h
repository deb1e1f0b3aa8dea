// The data model's side of a client's request pipe: each message asks one property for a change
// (set, add, multiply, and, or, exclusive or, invert), steps a control's encoder, changes a strip
// control on the target strip and its selected and linked companions, or sends a text tied to the
// property. Messages are applied one at a time on the event-manager thread; a faulty message is
// reported and dropped, and the next one is served as usual.
#pragma once

#include "IPC/IPC_Buffer.h"
#include "IPC/IPC_NamedPipe.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyBase.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_StripControls.h"

#include <cstdint>
#include <memory>

// A control that a client turns by encoder steps (kind 8).
class DM_IF_EncoderControl
{
public:
    virtual bool StepEncoder(int32_t inSteps, bool inOnline) = 0;

protected:
    ~DM_IF_EncoderControl() = default;
};

// Decodes one received request message and applies it. inStripControls serves kinds 9 to 12.
// inTextReceivers: the client mask bits that the sender's texts may name; a text that names any
// other receiver is refused whole (traced), so no client speaks in another client's name.
void DM_ApplyClientRequest(IPC_Buffer* inBuffer, DM_IF_StripControls* inStripControls,
                           uint32_t inTextReceivers = kClientMask_DataModel);

// The data model's server end of one client's request pipe. It applies each message as it arrives
// and keeps the paired reply pipe to the same client connected while the client is. One step
// serves up to kRequestsPerStep requests that the client wrote one by one (bounded draining),
// in their order; then the event manager serves its other handlers before the next step.
class DM_RequestSetValueReader : public IPC_NamedPipe
{
public:
    static constexpr uint32_t kRequestsPerStep = 16;

    // Takes ownership of the reply pipe (which may be null). inTextReceivers: the receivers that
    // the client's texts may name (the data model, and the client itself).
    DM_RequestSetValueReader(DM_IF_StripControls* inConsole, IPC_NamedPipe* inReplyPipe,
                             uint32_t inTextReceivers = kClientMask_DataModel);
    ~DM_RequestSetValueReader() override;

    void ProcessARead(IPC_Buffer* inBuffer) override;
    // Once the client has announced itself the reply pipe is kept connected by its own thread
    // (in the background), which connects it now unless it is connected already.
    void ConnectionEstablished(bool inAnnounced) override;
    // The reply pipe stops reconnecting and drops a client that is gone.
    void ConnectionLost() override;

    IPC_NamedPipe* GetReplyPipe() const { return mReplyPipe.get(); }
    // A pipe whose writes a step holds: what the step's requests write to it goes together, in
    // few frames, when the step ends (the plug-in host's pipe, so that a burst of a client's
    // control changes wakes the host once, not once per change). Null: none; not owned.
    void HoldDuringSteps(IPC_NamedPipe* inPipe) { mHeldDuringSteps = inPipe; }
    void RespondToEvent() override;

private:
    DM_IF_StripControls* mConsole;
    IPC_NamedPipe* mHeldDuringSteps = nullptr;
    std::unique_ptr<IPC_NamedPipe> mReplyPipe;
    uint32_t mTextReceivers;
};
