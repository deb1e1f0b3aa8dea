// A client's end of its reply pipe from the data model: the server of "Kestro Pipe DM-><client>",
// serviced by the client's event manager. It decodes each message and hands it to the property
// that it names: a plain notification first clears the property's bit in the client's update
// block, so that a change made while the client reads the value sets the bit again and brings a
// new message, then runs the property's behaviours on the value now in the shared block; a value
// is stored in the client's copy (its behaviours run when it is a change); a text goes to the
// property's behaviours. When the data model connects, every bit is cleared: nothing of an earlier
// connection is in flight any more.
//
// The bits of properties that nothing observes are cleared together, a word of the block at a
// time, rather than one atomic operation per message: before anything else of the read runs a
// behaviour or reads a value, and when the read ends. Until then nothing of this program looks at
// those values, so a change meanwhile, which brings no message, is seen as if it had come after.
#pragma once

#include "IPC/IPC_NamedPipe.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Client/DM_ClientNotification.h"
#include "Mixcore/Public/Client/DM_Clients.h"

class DM_ValueChangedReader : public IPC_NamedPipe
{
public:
    // inInProgress: the client's update block; null is reported on every plain notification.
    explicit DM_ValueChangedReader(DM_UpdateBits* inInProgress);

    // Derived readers see each message in OnNotification, however it came: one at a time here,
    // or a packed frame's in one run.
    void ProcessARead(IPC_Buffer* inBuffer) final;
    void ProcessReads(ReadRun& ioRun) final;
    void ConnectionEstablished(bool inAnnounced) override;

protected:
    // One message, on the thread that services the pipe; by default applied to its property (an ID
    // without one is reported and the message dropped, its bit left alone).
    virtual void OnNotification(const DM_Notification& inNotification);
    // Clears the property's pending bit (reported when there is no update block), after those
    // of earlier messages still to be cleared.
    void ClearPending(uint32_t inPropertyID)
    {
        ClearDeferred();
        if (Cmn_VERIFY(mInProgress))
            mInProgress->Set(inPropertyID - 1, false);
    }

private:
    void Take(const char* inMessage, int32_t inSize);
    // The pending bit of an unobserved property, to be cleared with the others of its word.
    void DeferClear(uint32_t inPropertyID)
    {
        const uint32_t index = inPropertyID - 1;
        if (mInProgress == nullptr || index >= DM_PropertyBase::cMaxNumberProperties)
        {
            ClearPending(inPropertyID);
            return;
        }
        if (index / 32 != mDeferredWord)
        {
            ClearDeferred();
            mDeferredWord = index / 32;
        }
        mDeferredBits |= 1u << (index % 32);
    }
    void ClearDeferred()
    {
        if (mDeferredBits == 0)
            return;
        mInProgress->ClearBitsOfWord(mDeferredWord, mDeferredBits);
        mDeferredBits = 0;
    }

    DM_UpdateBits* mInProgress;
    uint32_t mDeferredWord = 0;
    uint32_t mDeferredBits = 0;
};
