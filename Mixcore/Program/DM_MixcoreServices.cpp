#include "Mixcore/Program/DM_MixcoreServices.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Behaviours/DM_IF_Behaviours.h"
#include "Mixcore/Program/DM_ConsoleLock.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

void MixcoreTraceSender::Send(const char* inText)
{
    if (!Cmn_InAutomationTestMode() || mConsole == nullptr)
        return;
    DM_ConsoleLock lock;
    // The second automatic-test messenger carries the traces.
    mConsole->mAutoTestMessengers[1].SendTextMessage(inText, kClientMask_DataModel);
}

void DM_SaveDirtyCounter::CountChange()
{
    ++mConsole.mChangeCounter;
}

void DM_StartEvent::Run()
{
    mBehaviours.DeliverStartUpTrigger();
}
