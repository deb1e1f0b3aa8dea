#include "Mixcore/Program/DM_MixcoreServices.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Behaviours/DM_IF_Behaviours.h"
#include "Mixcore/Behaviours/DM_MessageBehaviours.h"
#include "Mixcore/Program/DM_ConsoleLock.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

void MixcoreTraceSender::Send(const char* inText)
{
    if (!Cmn_InAutomationTestMode() || mConsole == nullptr)
        return;
    DM_ConsoleLock lock;
    // To the data model's own receivers: the repeater passes it on to the automatic-test program.
    DM_TraceMessenger(*mConsole).SendTextMessage(inText, kClientMask_DataModel);
}

void DM_SaveDirtyCounter::CountChange()
{
    ++mConsole.mChangeCounter;
}

void DM_StartEvent::Run()
{
    mBehaviours.DeliverStartUpTrigger();
}
