// A script's recall of a 96-channel snapshot (RecallSnapshot v), run by the engine, beside the
// same recall asked in C++ as the user interface asks it (the snapshot made current, then the
// command record that recalls the selection), in alternating blocks of one run, on a console with
// every behaviour installed as the start-up leaves it. Two snapshots of the whole console, every
// fader at another level, are recalled in turn; the figures are per recall. The recall's apply
// delay (the wait after its quiet first pass, a setting of 30 ms by default) is set to 0 for both
// sides in a console home of the run's own: it would otherwise be most of either figure.
#include "LSCmn/Cmn_DeferredTaskList.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_TraceSink.h"
#include "Mixcore/Behaviours/DM_BehaviourInstaller.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/Public/Messages/DM_CommandMessage.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include "bench/Kt_Interleaved.h"
#include "bench/Kt_NullSender.h"
#include "bench/Kt_Pinning.h"
#include "bench/Kt_Runs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
constexpr int kChannels = 96;
constexpr int kBlock = 20;

struct Kt_RecallConsole
{
    Kt_RecallConsole()
    {
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        gMixcoreSettings.Create(Cmn_Preferences::Registry, PREFERENCE_DM_SETTINGS);
        Cmn_Preferences::Registry.Write("Snapshot Recall Apply Delay", uint32_t(0));
        mConsole = DM_ServerConsole::CreateInBlock(mBlock);
        if (mConsole == nullptr)
            return;
        CME_ConfigDescriptor configuration{};
        configuration.mNumChannels = kChannels;
        configuration.mNumFXReturns = 8;
        mConsole->mConfiguration.SetValue(configuration);
        mConsole->mNumberChannels.SetValue(kChannels);
        DM_InstallBehaviours(mConsole);
        DM_PropertyBase::SetMsgSender(&mSender);
        gSE_ScriptEngine.SetSnapshotOperations(&mConsole->GetSnapshotOperations());
        MakeSnapshots();
    }
    ~Kt_RecallConsole()
    {
        gSE_ScriptEngine.SetSnapshotOperations(nullptr);
        DM_PropertyBase::SetMsgSender(nullptr);
        resetTraceHandleStrategy();
        if (mConsole != nullptr)
            mConsole->~DM_ServerConsole();
        mBlock.Delete();
    }
    // Snapshots 1 and 2 hold the whole console, every fader at -10 dB and -20 dB.
    void MakeSnapshots()
    {
        {
            DM_SnapshotsLock lock;
            mConsole->GetSnapshotList()->Resize(2);
        }
        for (int32_t n = 1; n <= 2; ++n)
        {
            for (int c = 0; c < kChannels; ++c)
                mConsole->mStrips.mMicLineStrips[c].mFader.SetValue(-100 * n);
            DM_Snapshot& snapshot = *mConsole->GetSnapshotRecordForEdit(n);
            const DM_SnapshotsLock lock;
            snapshot.SetDataTypeScopeAll(true);
            snapshot.SetStripScopeAll(true);
            mConsole->StoreToSnapshot(snapshot, mConsole->mFullDataTypeScope,
                                      mConsole->mFullStripScope);
        }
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
                               "/kestro-snapshot-recall-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/recall.txt") << "RecallSnapshot v\n";
    return folder;
}

void ScriptRecallBesideRecords(benchmark::State& ioState)
{
    KtBench::Pin(false);
    SE_RegisterCommands();
    SE_RegisterOperations();
    const std::string folder = ScriptFolder();
    {
        Kt_RecallConsole console;
        SE_ScriptEngine& engine = gSE_ScriptEngine;
        engine.SetScriptFolders({folder.c_str()});
        if (console.mConsole == nullptr || !engine.Load("recall.txt"))
        {
            ioState.SkipWithError("no console, or the script did not load");
            std::filesystem::remove_all(folder);
            return;
        }
        engine.Reset(false);
        DM_ServerConsole& server = *console.mConsole;
        int32_t number = 1;
        const auto recalled = [&]
        {
            return server.mLastRecalledSnapshotNumber.GetValue() == number;
        };
        const auto script = [&](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
            {
                number = 3 - number;
                engine.GetVariable("v").SetNumber(number);
                engine.SetCurrentCommand(0);
                engine.ExecuteCurrentLine();
            }
            return recalled();
        };
        const auto records = [&](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
            {
                number = 3 - number;
                server.GetSnapshotOperations().SetCurrentSnapshot(number, false);
                server.mCommanders[0].RequestSetValue(DM_Command{5, 3, {0, 0, 0}});
            }
            return recalled();
        };
        KtBench::Interleave(ioState, kBlock, script, records);
        engine.ClearScript();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(ScriptRecallBesideRecords)->Iterations(KtBench::Runs(40))->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    // The setting above goes to a registry of this run, never to the user's.
    std::string home = std::filesystem::temp_directory_path().string() + "/kestro-bench-XXXXXX";
    if (!mkdtemp(home.data()))
        return 2;
    setenv("KESTRO_HOME", home.c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
