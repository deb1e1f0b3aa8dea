#include "LSCmn/Cmn_EventManager.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_String.h"
#include "LSCmn/Cmn_Time.h"

#include <algorithm>

IF_EventManager* gIF_EventManager = nullptr;

bool IF_EventManager::CreateDefaultEventManager()
{
    if (!Cmn_VERIFY(gIF_EventManager == 0))
        return false;
    // Published by its constructor; the library never deletes it.
    new Cmn_EventManager;
    return true;
}

Cmn_EventManager::Cmn_EventManager()
    : mThread("Event Manager", Cmn_ThreadPriority(Cmn_ThreadPriority::ePriority_Normal))
{
    gIF_EventManager = this;
}

Cmn_EventManager::~Cmn_EventManager()
{
    if (Cmn_VERIFY(gIF_EventManager == this))
        gIF_EventManager = nullptr;
}

bool Cmn_EventManager::RegisterHandler(IF_EventHandler* inEventHandler)
{
    if (!inEventHandler || mHandlersCount >= kMaximumWaitObjects - 1)
        return Cmn_Assert::FailedVerify(
            "inEventHandler && mHandlersCount < MAXIMUM_WAIT_OBJECTS - 1", __FILE__, __LINE__);
    mEvents[mHandlersCount] = inEventHandler->GetEventToWaitOn();
    if (mEvents[mHandlersCount].mFd < 0)
        return Cmn_Assert::FailedVerify(
            "(mEvents[mHandlersCount] = inEventHandler->GetEventToWaitOn()) != 0", __FILE__,
            __LINE__);
    mHandlers[mHandlersCount++] = inEventHandler;
    return true;
}

bool Cmn_EventManager::UnregisterHandler(IF_EventHandler* inEventHandler)
{
    int32_t index = mHandlersCount - 1;
    while (index >= 0 && mHandlers[index] != inEventHandler)
        --index;
    if (index < 0)
        return false;
    // The others keep their order, and so their precedence.
    for (; index < mHandlersCount - 1; ++index)
    {
        mHandlers[index] = mHandlers[index + 1];
        mEvents[index] = mEvents[index + 1];
    }
    --mHandlersCount;
    mHandlers[mHandlersCount] = nullptr;
    mEvents[mHandlersCount] = Plt_Waitable{};
    return true;
}

int Cmn_EventManager::Wait(uint32_t inMilliseconds, Plt_Waitable inQueue)
{
    const uint64_t start = Cmn_Time::GetInMilliseconds();
    for (;;)
    {
        // The handles come first: a message is reported only when no handle is signalled.
        const int32_t count = mHandlersCount;
        Plt_Waitable withQueue[kMaximumWaitObjects];
        const Plt_Waitable* items = mEvents;
        int32_t total = count;
        if (inQueue.mFd >= 0)
        {
            std::copy(mEvents, mEvents + count, withQueue);
            withQueue[total++] = inQueue;
            items = withQueue;
        }
        uint32_t left = inMilliseconds;
        if (inMilliseconds != kPlt_Infinite)
        {
            const uint64_t spent = Cmn_Time::GetInMilliseconds() - start;
            left = spent >= inMilliseconds ? 0 : static_cast<uint32_t>(inMilliseconds - spent);
        }
        int bad = -1;
        // The queue's message comes after every handle, so the turn applies without one.
        const int first = mInTurn && inQueue.mFd < 0 ? mNextFirst : 0;
        const int index = Plt_WaitAny(items, total, left, &bad, first);
        if (index != kPlt_WaitError || bad < 0 || bad >= count)
            return index;
        // Waiting on it again would fail at once, over and over, and starve the others.
        Cmn_String message;
        message.Printf("Cmn_EventManager: the descriptor %d of a handler was closed while it was "
                       "waited on; the handler is no longer served",
                       mEvents[bad].mFd);
        Cmn_FAILURE(message.c_str());
        UnregisterHandler(mHandlers[bad]);
    }
}

EIF_Event Cmn_EventManager::ProcessOneEvent(uint32_t inMilliseconds)
{
    // A wait on nothing is refused, as the first platform's wait refused it.
    if (mHandlersCount == 0)
        return eIF_Event_Error;
    int index = Wait(inMilliseconds, Plt_Waitable{});
    if (index >= 0 && index < mHandlersCount)
    {
        ServeIndex(index);
        return eIF_Event_Handled;
    }
    return index == kPlt_WaitTimeout ? eIF_Event_Timeout : eIF_Event_Error;
}

EIF_Event Cmn_EventManager::WaitForMessageOrEvent(uint32_t inMilliseconds, uint32_t inWakeMask)
{
    const Plt_Waitable queue = Plt_ThreadMessageQueue();
    int index = Wait(inMilliseconds, queue);
    const int32_t count = mHandlersCount;
    if (index >= 0 && index < count)
    {
        ServeIndex(index);
        return eIF_Event_Handled;
    }
    if (index == count && queue.mFd >= 0)
        return eIF_Event_Message;
    if (index == kPlt_WaitTimeout)
        return eIF_Event_Timeout;
    Cmn_VERIFY(false);
    return eIF_Event_Error;
}

bool Cmn_EventManager::StartEventThread(Cmn_ThreadPriority inPriority)
{
    if (mThread.IsLaunched())
    {
        // Launched once: it may be started again only after it has ended.
        if (!mThread.IsGone())
            return false;
        mThread.ThreadEnd();
    }
    mThread.SetPriority(inPriority);
    mStop = false;
    // Through the virtual loop, so that a derived manager's loop runs.
    return mThread.Launch(this, &Cmn_EventManager::EventLoop) == 0;
}

void Cmn_EventManager::StopEventThread()
{
    mStop = true;
}

bool Cmn_EventManager::WaitForEventThread(uint32_t inMilliseconds)
{
    return mThread.WaitForEnd(inMilliseconds);
}

int32_t Cmn_EventManager::EventLoop(void* inArgument)
{
    while (!mStop)
    {
        // With nothing registered the wait blocks: the loop never spins.
        int index = Wait(kPlt_Infinite, Plt_Waitable{});
        if (mStop)
            break;
        if (index >= 0 && index < mHandlersCount)
            ServeIndex(index);
    }
    return 0;
}

void Cmn_EventManager::ServeIndex(int inIndex)
{
    mNextFirst = inIndex + 1 < mHandlersCount ? inIndex + 1 : 0;
    Serve(mHandlers[inIndex]);
}
