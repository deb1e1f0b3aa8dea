#include "IPC/IPC_Timer.h"

#include "LSCmn/Cmn_Assert.h"

IPC_Timer::IPC_Timer(uint32_t inMilliseconds, void (*inFunction)(void*), void* inArgument)
    : mFunction(inFunction), mArgument(inArgument)
{
    Start(inMilliseconds);
}

IPC_Timer::IPC_Timer(uint32_t inMilliseconds, IF_EventHandler* inHandler) : mHandler(inHandler)
{
    Start(inMilliseconds);
}

void IPC_Timer::Start(uint32_t inMilliseconds)
{
    if (!mTimer.Start(inMilliseconds))
    {
        Cmn_Assert::FailedVerify("mTimerID != 0", __FILE__, __LINE__);
        return;
    }
    if ((mHandler || mFunction) && Cmn_VERIFY(gIF_EventManager != 0))
        gIF_EventManager->RegisterHandler(this);
}

IPC_Timer::~IPC_Timer()
{
    if (!mTimer.IsRunning())
        return;
    if ((mHandler || mFunction) && gIF_EventManager)
        gIF_EventManager->UnregisterHandler(this);
    mTimer.Stop();
}

void IPC_Timer::RespondToEvent()
{
    // The callback may delete this timer: nothing of it is touched afterwards.
    IF_EventHandler* handler = mHandler;
    if (mFunction)
        mFunction(mArgument);
    if (handler)
        handler->RespondToEvent();
}
