// Small objects that connect common services to the console: the trace sink that passes failure
// reports to the automatic-test program's trace messenger, the counter of changes to save, and
// the start event that fires the console events' start-up trigger once the program runs.
#pragma once

#include "LSCmn/Cmn_DeferredTaskList.h"
#include "LSCmn/Cmn_TraceSink.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyBase.h"

class DM_IF_Behaviours;
class DM_ServerConsole;

// In automation-test mode, hands every report to the console's automatic-test trace messenger,
// whose local receivers pass it on to the test program; otherwise does nothing.
class MixcoreTraceSender : public BaseStrategyTraceSender
{
public:
    explicit MixcoreTraceSender(DM_ServerConsole* inConsole) : mConsole(inConsole) {}

    // Any thread may report: the change is made under the console lock.
    void Send(const char* inText) override;
    void Send(const std::string& inText) override { Send(inText.c_str()); }

private:
    DM_ServerConsole* mConsole;
};

// Counts every counted property change in the console's change counter, which the auto-saver
// compares with the count it saved last.
class DM_SaveDirtyCounter : public DM_DirtyCounter
{
public:
    explicit DM_SaveDirtyCounter(DM_ServerConsole& inConsole) : mConsole(inConsole) {}

    void CountChange() override;

private:
    DM_ServerConsole& mConsole;
};

// Queued once at the end of the start-up when asked for: delivers the start-up trigger to the
// console events.
class DM_StartEvent : public Cmn_DefferedTask
{
public:
    explicit DM_StartEvent(DM_IF_Behaviours& inBehaviours) : mBehaviours(inBehaviours) {}

    void Run() override;

private:
    DM_IF_Behaviours& mBehaviours;
};
