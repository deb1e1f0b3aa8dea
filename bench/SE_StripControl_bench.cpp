// A script line that sets the fader of all 96 channels by name (SetStripControl "ch" 0 "Fader"
// v), run by the engine, beside the same 96 RequestSetValue calls made in C++, in alternating
// blocks of one run, on a console with every behaviour installed as the start-up leaves it. Each
// block changes every fader (two levels in turn); the changes are published to a notifier that
// only counts. The figures are per block of 96 faders.
#include "LSCmn/Cmn_DeferredTaskList.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_TraceSink.h"
#include "Mixcore/Behaviours/DM_BehaviourInstaller.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include "bench/Kt_Interleaved.h"
#include "bench/Kt_NullSender.h"
#include "bench/Kt_Pinning.h"
#include "bench/Kt_Runs.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
constexpr int kChannels = 96;
constexpr int kBlock = 50;

// Owns everything a run needs. The console is built inside mBlock, so the block has to outlive it,
// and the members are declared in that order.
struct Kt_FaderConsole
{
    Kt_FaderConsole()
    {
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        gMixcoreSettings.Create(Cmn_Preferences::Registry, PREFERENCE_DM_SETTINGS);
        mConsole = DM_ServerConsole::CreateInBlock(mBlock);
        // A failed creation leaves mConsole null. The benchmark checks this before using the
        // console, and the destructor copes with it.
        if (mConsole == nullptr)
            return;
        CME_ConfigDescriptor configuration{};
        configuration.mNumChannels = kChannels;
        configuration.mNumFXReturns = 8;
        mConsole->mConfiguration.SetValue(configuration);
        mConsole->mNumberChannels.SetValue(kChannels);
        DM_InstallBehaviours(mConsole);
        DM_PropertyBase::SetMsgSender(&mSender);
    }
    ~Kt_FaderConsole()
    {
        // The sender is a member held through a static pointer, so the pointer is cleared before
        // the member goes away.
        DM_PropertyBase::SetMsgSender(nullptr);
        resetTraceHandleStrategy();
        // The console lives in the block's memory, so its destructor is called by hand instead of
        // with delete, and before the block is deleted.
        if (mConsole != nullptr)
            mConsole->~DM_ServerConsole();
        mBlock.Delete();
    }

    Cmn_DelayedTaskList mDelayedTasks;
    IPC_SharedMemory mBlock{cDataModelDataName};
    DM_ServerConsole* mConsole = nullptr;
    KtBench::NullSender mSender;
};

std::string ScriptFolder()
{
    const char* temporary = std::getenv("TMPDIR");
    const std::string folder = std::string(temporary ? temporary : "/tmp") +
                               "/kestro-strip-control-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before the engine loads it.
    std::ofstream(folder + "/faders.txt") << "SetStripControl \"ch\" 0 \"Fader\" v\n";
    return folder;
}

void ScriptFadersBesideRequests(benchmark::State& ioState)
{
    KtBench::Pin(false);
    SE_RegisterCommands();
    SE_RegisterOperations();
    const std::string folder = ScriptFolder();
    {
        Kt_FaderConsole console;
        SE_ScriptEngine& engine = gSE_ScriptEngine;
        engine.SetScriptFolders({folder.c_str()});
        if (console.mConsole == nullptr || !engine.Load("faders.txt"))
        {
            ioState.SkipWithError("no console, or the script did not load");
            // The early return skips the removal at the end of the function, so the folder is
            // removed here too.
            std::filesystem::remove_all(folder);
            return;
        }
        engine.Reset(false);
        auto& channels = console.mConsole->mStrips.mMicLineStrips;
        // Shared by both sides, so that each pass moves the faders away from the level the other
        // side left: 0, then -100, -200, -100 and so on.
        int32_t level = 0;
        const auto script = [&](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
            {
                level = level == -100 ? -200 : -100;
                // The script's value is a tenth of the fader's stored number: -100 is passed as
                // -10.0, and the check below expects -100 back.
                engine.GetVariable("v").SetNumber(level / 10.0);
                // The script has a single line, so the engine is put back to command 0 before each
                // pass.
                engine.SetCurrentCommand(0);
                engine.ExecuteCurrentLine();
            }
            // Checks the block's last level on the last channel only, which keeps the check's cost
            // small beside the block.
            return channels[kChannels - 1].mFader.GetValue() == level;
        };
        const auto requests = [&](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
            {
                level = level == -100 ? -200 : -100;
                for (int c = 0; c < kChannels; ++c)
                    channels[c].mFader.RequestSetValue(level);
            }
            return channels[kChannels - 1].mFader.GetValue() == level;
        };
        KtBench::Interleave(ioState, kBlock, script, requests);
        // The engine is global and outlives this console, so the script is dropped while the
        // console still exists.
        engine.ClearScript();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(ScriptFadersBesideRequests)->Iterations(KtBench::Runs(40))->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
