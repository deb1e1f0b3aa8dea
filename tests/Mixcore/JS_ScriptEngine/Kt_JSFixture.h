// The JavaScript engine as the data model runs it: its operations on an event thread of the
// test's own (served in turn, with a 20 ms tick beside the engine's timer whose gaps are kept),
// its scripts in a folder of the test's home and its trace in the home's log folder.
#pragma once

#include "IPC/IPC_Event.h"
#include "IPC/IPC_Timer.h"
#include "LSCmn/Cmn_EventManager.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace KtJS
{
// The states the engine reports, in order.
class StateMonitor : public IF_ScriptEngineMonitor
{
public:
    void SetTraceProgress(bool) override {}
    void SetTraceExecution(bool) override {}
    void SetStopOnFailure(bool) override {}
    void OnStateChanged(ESE_State inState) override;
    void OnMessage(const Cmn_String&) override {}
    void OnError(const Cmn_String&) override {}
    // Waits until the state was reported since the last Clear; false after 60 s.
    bool WaitFor(ESE_State inState);
    void Clear();
    std::vector<ESE_State> Told();

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<ESE_State> mTold;
};

class EngineFixture : public testing::Test
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Runs on the event thread and waits for it.
    static void OnEventThread(const std::function<void()>& inWork);
    void WriteScript(const std::string& inName, const std::string& inText) const;
    // Loads and starts on the event thread, then waits for the run to end.
    bool LoadAndRun(const std::string& inName, const std::string& inText);
    std::string TraceText(const char* inName = "Script.log") const;
    // The event thread's ticks since the last call, and the longest gap between two, in ms.
    static void TakeTicks(uint64_t& outTicks, uint64_t& outWorstGap);

    std::string mScripts;
    std::string mLogs;
    static StateMonitor sMonitor;
};
} // namespace KtJS
