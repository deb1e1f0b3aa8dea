/*
 * Keeps the processors busy on a script's request by running spinning idle-priority threads. The
 * command evaluates its optional argument and calls the start or stop function, which passes the
 * call on to one process-wide thread holder. That holder sets the shared run flag before it
 * launches threads, and clears it before it destroys them. Because the holder belongs to no
 * command, the load goes on after the command has finished, until a stop or the end of the
 * process.
 */
#include "Mixcore/ScriptEngine/Commands/ScriptControl/SE_CPULoad.h"

#include "LSCmn/Cmn_Thread.h"
#include "Mixcore/ScriptEngine/Core/SE_ArgumentCheck.h"
#include "Mixcore/ScriptEngine/Core/SE_Command.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// Only the engine's thread writes it; a load thread sees the cleared flag at its next test, and
// nothing else is handed over, so relaxed order suffices.
std::atomic<uint8_t> sLoadRunFlag{0};

int32_t SpinWhileLoadRuns(void*)
{
    while (sLoadRunFlag.load(std::memory_order_relaxed))
    {
    }
    return 0;
}

class LoadThreads
{
public:
    ~LoadThreads() { Stop(); }
    void Start()
    {
        if (!mThreads.empty())
            return;
        // hardware_concurrency may return 0 when the count is unknown; one thread is started then.
        const uint32_t processors = std::max(1u, std::thread::hardware_concurrency());
        // Set before the first launch: a thread that found the flag cleared would leave its loop
        // at once.
        sLoadRunFlag.store(1, std::memory_order_relaxed);
        for (uint32_t i = 0; i < processors; ++i)
        {
            auto thread = std::make_unique<Cmn_Thread>("Script Engine CPU Load Thread",
                                                       Cmn_ThreadPriority::ePriority_Idle);
            // A thread that fails to launch is dropped, so Count can be lower than the number of
            // processors.
            if (thread->Launch(&SpinWhileLoadRuns, nullptr) == 0)
                mThreads.push_back(std::move(thread));
        }
    }
    void Stop()
    {
        if (mThreads.empty())
            return;
        sLoadRunFlag.store(0, std::memory_order_relaxed);
        // Raised, so that a thread starved by busy processors leaves its loop promptly.
        for (auto& thread : mThreads)
            thread->SetPriority(Cmn_ThreadPriority::ePriority_AboveNormal);
        // Each destruction waits for its thread's end.
        mThreads.clear();
    }
    uint32_t Count() const { return static_cast<uint32_t>(mThreads.size()); }

private:
    std::vector<std::unique_ptr<Cmn_Thread>> mThreads;
};

LoadThreads& Load()
{
    // Made at the first use; its destructor stops threads still running at process exit.
    static LoadThreads sThreads;
    return sThreads;
}

class SE_CommandCPULoad : public SE_Command
{
public:
    explicit SE_CommandCPULoad(const SE_Parameters& inWords)
        : mOn(inWords.Size() > 1 ? inWords[1] : nullptr)
    {
    }
    bool Execute() override
    {
        // CPULoad without an argument starts the load, as a true one does.
        if (!mOn || gSE_ScriptEngine.EvalBool(mOn))
            SE_StartCPULoad();
        else
            SE_StopCPULoad();
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckArguments(inWords, 0, 1, eSE_WordType_Number)
                   ? new SE_CommandCPULoad(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("CPULoad B", "Start a CPU loading thread if B is true, stop it otherwise.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    const char* mOn;
};
SE_CommandRegistration SE_CommandCPULoad::sRegistration("CPULoad", &SE_CommandCPULoad::Create,
                                                        &SE_CommandCPULoad::Help, nullptr);
} // namespace

void SE_StartCPULoad()
{
    Load().Start();
}

void SE_StopCPULoad()
{
    Load().Stop();
}

uint32_t SE_CPULoadThreadCount()
{
    return Load().Count();
}
