/*
 * Runs the script engine for the tests on one event thread that lives as long as the process. A
 * test hands its work to WorkHandler, which runs it on that thread and holds the caller until it
 * is done, while a timer counts ticks and their longest gap. States told by the engine collect in
 * the monitor, so a run is followed by clearing the monitor, starting the script and waiting for
 * the loaded state. What a script did is read back from its trace file.
 */
#include "tests/Mixcore/JS_ScriptEngine/Kt_JSFixture.h"

#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Time.h"
#include "Shared/LS_FolderFinder.h"
#include "tests/Support/Kt_TestEnv.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace KtJS
{
StateMonitor EngineFixture::sMonitor;

namespace
{
class TurnManager : public Cmn_EventManager
{
public:
    TurnManager() { ServeInTurn(true); }
};

// Work handed to the event thread.
class WorkHandler : public IF_EventHandler
{
public:
    Plt_Waitable GetEventToWaitOn() override { return mRequest.GetHandle(); }
    void RespondToEvent() override
    {
        mWork();
        mDone.SetEvent();
    }
    // The lock keeps a second caller out until the first one's work is done, as there is one slot
    // for work. Never call this from the event thread: it would wait for itself without end.
    void Run(const std::function<void()>& inWork)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mWork = inWork;
        mRequest.SetEvent();
        mDone.WaitForEvent(Cmn_Thread::kInfinite);
    }

private:
    std::mutex mMutex;
    std::function<void()> mWork;
    IPC_Event mRequest;
    IPC_Event mDone;
};

std::atomic<uint64_t> sTicks{0};
std::atomic<uint64_t> sWorstGap{0};
std::atomic<uint64_t> sLastTick{0};

void OnTick(void*)
{
    const uint64_t now = Cmn_Time::GetInMilliseconds();
    const uint64_t last = sLastTick.exchange(now);
    // The first tick has none before it and records no gap. Ticks at 1000, 1020 and 1090 ms leave
    // a worst gap of 70.
    if (last && now - last > sWorstGap)
        sWorstGap = now - last;
    ++sTicks;
}

TurnManager* sManager = nullptr;
WorkHandler* sWork = nullptr;
} // namespace

void StateMonitor::OnStateChanged(ESE_State inState)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mTold.push_back(inState);
    mChanged.notify_all();
}

// A state told before the call counts too, so Clear must come before the step whose state is
// awaited.
bool StateMonitor::WaitFor(ESE_State inState)
{
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(
        lock, std::chrono::seconds(60),
        [&] { return std::find(mTold.begin(), mTold.end(), inState) != mTold.end(); });
}

void StateMonitor::Clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mTold.clear();
}

std::vector<ESE_State> StateMonitor::Told()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mTold;
}

void EngineFixture::SetUpTestSuite()
{
    // Google Test calls this for each test suite, but the thread and the engine are set up once.
    if (sManager)
        return;
    if (!gLSFolderFinder.IsInitialized())
        gLSFolderFinder.Init();
    Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
    // Kept for the process: the engine's world lives from Init to the process's end.
    sManager = new TurnManager;
    sWork = new WorkHandler;
    sManager->RegisterHandler(sWork);
    new IPC_Timer(20, &OnTick, nullptr);
    sManager->StartEventThread(Cmn_ThreadPriority());
    OnEventThread([] { gJS_ScriptEngine.Init(&sMonitor); });
    // The selected engine: the classes trace through it.
    gIF_ScriptEngine = &gJS_ScriptEngine;
}

void EngineFixture::OnEventThread(const std::function<void()>& inWork)
{
    sWork->Run(inWork);
}

void EngineFixture::SetUp()
{
    mScripts = Kt::HomeFolder() + "/Scripts";
    std::filesystem::remove_all(mScripts);
    std::filesystem::create_directories(mScripts + "/ScriptIncludes");
    Cmn_String logs;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(logs, eCmn_Folder_Log, true));
    mLogs = logs.c_str();
    OnEventThread([this] { gJS_ScriptEngine.SetScriptFolders({mScripts.c_str()}); });
    sMonitor.Clear();
}

void EngineFixture::TearDown()
{
    OnEventThread([] { gJS_ScriptEngine.Stop(); });
}

void EngineFixture::WriteScript(const std::string& inName, const std::string& inText) const
{
    std::ofstream(mScripts + "/" + inName, std::ios::binary) << inText;
}

bool EngineFixture::LoadAndRun(const std::string& inName, const std::string& inText)
{
    WriteScript(inName, inText);
    bool loaded = false;
    OnEventThread([&] { loaded = gJS_ScriptEngine.Load(inName.c_str()); });
    if (!loaded)
        return false;
    // A Loaded told by the load would otherwise end the wait before the run.
    sMonitor.Clear();
    OnEventThread([] { gJS_ScriptEngine.Start(); });
    // True for a script that ended in an error as well; its trace tells them apart.
    return sMonitor.WaitFor(eSE_State_Loaded);
}

std::string EngineFixture::TraceText(const char* inName) const
{
    OnEventThread([] { gJS_ScriptEngine.FlushTraceFile(); });
    std::ifstream file(mLogs + "/" + inName, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void EngineFixture::TakeTicks(uint64_t& outTicks, uint64_t& outWorstGap)
{
    outTicks = sTicks.exchange(0);
    outWorstGap = sWorstGap.exchange(0);
}
} // namespace KtJS
