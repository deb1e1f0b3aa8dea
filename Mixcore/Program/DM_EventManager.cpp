/*
 * Runs the event thread's loop and serves each handler under the console lock, with its
 * notifications gathered in one batch. A host-port exception thrown by a handler unwinds the batch
 * and the lock, raises a flag that the main tick reads, and the loop is entered again.
 */
#include "Mixcore/Program/DM_EventManager.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/MixEngine/HostPortProtocol/CHostPortException.h"
#include "Mixcore/MixEngine/HostPortProtocol/CLSTException.h"
#include "Mixcore/Program/DM_ConsoleLock.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyBase.h"

std::atomic<bool> gHostPortExceptionSeen{false};

DM_EventManager::~DM_EventManager()
{
    // The thread must end while this object is still a DM_EventManager.
    StopEventThread();
    // Without this wait the thread could still call the overrides of a class whose destructor has
    // already run.
    WaitForEventThread(Cmn_Thread::kInfinite);
}

int32_t DM_EventManager::EventLoop(void* inArgument)
{
    for (;;)
    {
        try
        {
            return Cmn_EventManager::EventLoop(inArgument);
        }
        catch (const CHostPortException& inException)
        {
            // A disabled port raises the flag below as well, but without a warning.
            if (inException.GetKind() != eHostPortError_Disabled)
                Cmn_Warning("Caught host port exception '%s' in DM's event thread, node %d. We "
                            "keep going...",
                            inException.GetKindName(), inException.GetNode());
            gHostPortExceptionSeen.store(true, std::memory_order_relaxed);
        }
        catch (const CLSTException&)
        {
            Cmn_FAILURE("Caught DM internal exception in DM's event thread.  Rethrowing.");
            throw;
        }
        catch (...)
        {
            Cmn_FAILURE("FATAL PROBLEM! An unhandled exception occurred in the DM's event thread!");
            throw;
        }
    }
}

namespace
{
// The notifications an event causes go to each client together when it has been served.
class DM_EventBatch
{
public:
    DM_EventBatch() : mSender(DM_PropertyBase::GetMsgSender())
    {
        if (mSender != nullptr)
            mSender->BeginBatch();
    }
    ~DM_EventBatch()
    {
        // This also runs when the handler throws, so a failed event does not leave the batch open.
        if (mSender != nullptr)
            mSender->EndBatch();
    }
    DM_EventBatch(const DM_EventBatch&) = delete;
    DM_EventBatch& operator=(const DM_EventBatch&) = delete;

private:
    DM_MsgSender* mSender;
};
} // namespace

void DM_EventManager::Serve(IF_EventHandler* inHandler)
{
    // The lock comes first so that it is released last: the batch ends while the console is still
    // locked.
    DM_ConsoleLock lock;
    DM_EventBatch batch;
    inHandler->RespondToEvent();
}
