#include "GUI/App/GUI_AutomationTraceSink.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

namespace
{
// A report raised while one is being sent (a pipe that refuses the write) is left to the log:
// sending it too would recurse without end.
thread_local bool tSending = false;
} // namespace

void GUI_AutomationTraceSink::Send(const char* inText)
{
    if (!Cmn_InAutomationTestMode() || tSending || inText == nullptr)
        return;
    tSending = true;
    DM_AutomationTrace(mConsole).SendTextMessage(inText, kClientMask_DataModel);
    tSending = false;
}
