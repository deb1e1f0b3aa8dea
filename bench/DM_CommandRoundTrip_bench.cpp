// A command record's road between two processes beside a property request's. The data model's
// side is this program started again with --serve: the server console in its block with its
// command handlers, the client notifier, the update blocks and the GUI's request and reply pipes,
// served by the data model's event manager. This process is the GUI's client. Measured from the
// GUI's side, in alternating blocks under the same load:
//   - the command record {12, 0, group 1, toggle}: request -> command table -> the mute-group
//     state changed -> its notification back;
//   - a fader request: request -> apply -> the fader's notification back.
// The goal: the command's round trip at most 1.2 times the property request's.
#include "GUI/Client/GUI_DMPipes.h"
#include "GUI/Client/GUI_SyncWatcher.h"
#include "Kt_DataModelServer.h"
#include "Kt_Interleaved.h"
#include "Kt_Namespace.h"
#include "Kt_Pinning.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Commands/DM_CommandHandlers.h"
#include "Platform/Plt_Event.h"
#include "Platform/Plt_Process.h"
#include "bench/Kt_Runs.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace
{
constexpr const char* kReadyName = "Kestro Bench Command Data Model Ready";
constexpr uint32_t kBound = 10000;

int Serve()
{
    return KtBench::ServeDataModel(kReadyName, [](DM_ServerConsole& inConsole)
                                   { DM_InstallCommandHandlers(inConsole); });
}

// Notes a change notification (plain or with its value) of the property waited for, and the end
// of the sync.
class Kt_NotingReader : public GUI_DMtoGUIPipe
{
public:
    explicit Kt_NotingReader(DM_UpdateBits* inBits) : GUI_DMtoGUIPipe(inBits, nullptr) {}

    uint32_t mWanted = 0;
    bool mSeen = false;
    uint32_t mSyncID = 0;
    bool mSynced = false;

protected:
    void OnNotification(const DM_Notification& inNotification) override
    {
        if (inNotification.mKind != eDM_Notification_Text)
            mSeen = mSeen || inNotification.mPropertyID == mWanted;
        else if (inNotification.mPropertyID == mSyncID)
            mSynced = true;
        GUI_DMtoGUIPipe::OnNotification(inNotification);
    }
};

struct Kt_Client
{
    Kt_NotingReader* mReader = nullptr;
    Cmn_EventManager* mManager = nullptr;
    std::unique_ptr<DM_SharedConsole> mConsole;

    // Serves the reply pipe until the property's change notification has come.
    bool ServeUntilPlain(uint32_t inPropertyID)
    {
        mReader->mWanted = inPropertyID;
        mReader->mSeen = false;
        while (!mReader->mSeen)
            if (mManager->ProcessOneEvent(kBound) != eIF_Event_Handled)
                return false;
        return true;
    }
    // The toggle of mute group 1 by its command record.
    bool CommandRoundTrip()
    {
        mConsole->mCommanders[0].RequestValue(DM_Command{12, 0, {0, -1, 0}});
        return ServeUntilPlain(mConsole->mMuteGroupSet.GetPropertyID());
    }
    // The fader of channel 1, between two levels.
    bool PropertyRoundTrip()
    {
        DM_Control& fader = mConsole->mStrips.mMicLineStrips[0].mFader;
        // Each request changes the stored value, whatever the last run left.
        fader.RequestValue(mConsole->GetImageValue<int32_t>(fader) == -100 ? -110 : -100);
        return ServeUntilPlain(fader.GetPropertyID());
    }
} gClient;

void BM_RoundTrip_CommandRecord(benchmark::State& ioState)
{
    for (auto _ : ioState)
        if (!gClient.CommandRoundTrip())
            ioState.SkipWithError("round trip failed");
}
BENCHMARK(BM_RoundTrip_CommandRecord)->UseRealTime();

void BM_RoundTrip_PropertyRequest(benchmark::State& ioState)
{
    for (auto _ : ioState)
        if (!gClient.PropertyRoundTrip())
            ioState.SkipWithError("round trip failed");
}
BENCHMARK(BM_RoundTrip_PropertyRequest)->UseRealTime();

// The two in alternating blocks of 100: the command's ratio to the property request.
void BM_RoundTrip_CommandBesideProperty(benchmark::State& ioState)
{
    const auto block = [](bool (Kt_Client::*inTrip)())
    {
        return [inTrip](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
                if (!(gClient.*inTrip)())
                    return false;
            return true;
        };
    };
    KtBench::Interleave(ioState, 100, block(&Kt_Client::CommandRoundTrip),
                        block(&Kt_Client::PropertyRoundTrip));
}
BENCHMARK(BM_RoundTrip_CommandBesideProperty)->UseRealTime()->Iterations(KtBench::Runs(60));

// The data model's side, ended with the benchmark however it ends.
class Kt_Server
{
public:
    ~Kt_Server()
    {
        mProcess.Kill();
        mProcess.WaitGone(kBound);
    }
    Plt_Process mProcess;
};
} // namespace

int main(int argc, char** argv)
{
    Cmn_Log::TraceInTerminal = false;
    if (argc > 1 && std::strcmp(argv[1], "--serve") == 0)
        return Serve();
    KtBench::Pin(false);
    KtBench::OwnNamespace ownNamespace;

    Plt_Event ready;
    bool existed = false;
    Kt_Server server;
    if (!ready.CreateNamed(kReadyName, false, false, existed) ||
        !server.mProcess.Spawn({"/proc/self/exe", "--serve"}) || ready.Wait(kBound) != 0)
        return 2;
    IPC_SharedMemory block(cDataModelDataName);
    const void* image = DM_OpenConsoleImage(block);
    if (image == nullptr)
        return 2;
    gClient.mConsole = std::make_unique<DM_SharedConsole>(image);
    if (gClient.mConsole->CheckCompatibility(block.GetUserDataSize()) != nullptr)
        return 2;

    GUI_GUItoDMPipe connection;
    DM_PropertyBase::SetRequestWriter(&connection);
    Cmn_EventManager manager;
    if (!connection.OpenUpdateBlock())
        return 2;
    Kt_NotingReader reader(connection.GetUpdateBits());
    reader.mSyncID = gClient.mConsole->mClientSync.GetPropertyID();
    connection.ServeReplies(reader);
    manager.RegisterHandler(&reader);
    gClient.mReader = &reader;
    gClient.mManager = &manager;
    bool connected = connection.ConnectRequests(kBound);
    while (connected && !reader.mSynced)
        connected = manager.ProcessOneEvent(kBound) == eIF_Event_Handled;
    if (connected)
    {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    manager.UnregisterHandler(&reader);
    gClient.mConsole.reset();
    DM_PropertyBase::SetRequestWriter(nullptr);
    return connected ? 0 : 2;
}
