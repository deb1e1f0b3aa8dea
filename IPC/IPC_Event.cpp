#include "IPC/IPC_Event.h"

#include "LSCmn/Cmn_Assert.h"

IPC_Event::IPC_Event(const char* inName, bool inManualReset, bool inInitialState)
{
    bool existed = false;
    bool created = inName ? mEvent.CreateNamed(inName, inManualReset, inInitialState, existed)
                          : mEvent.CreateUnnamed(inManualReset, inInitialState);
    if (!created)
        Cmn_Assert::FailedAssert("mEvent != 0", __FILE__, __LINE__);
}

IPC_Event::~IPC_Event() = default;

bool IPC_Event::WaitForEvent(uint32_t inMilliseconds)
{
    return mEvent.Wait(inMilliseconds) != kPlt_WaitTimeout;
}

bool IPC_Event::GrabAndSet(const char* inName, bool inSet)
{
    Plt_Event event;
    if (!inName || !event.OpenNamed(inName))
        return false;
    return inSet ? event.Set() : event.Reset();
}

uint32_t IPC_Event::GrabAndTest(const char* inName, uint32_t inMilliseconds)
{
    Plt_Event event;
    if (!inName || !event.OpenNamed(inName))
        return kFailed;
    switch (event.Wait(inMilliseconds))
    {
    case 0:
        return kSignalled;
    case kPlt_WaitTimeout:
        return kTimeout;
    default:
        return kFailed;
    }
}
