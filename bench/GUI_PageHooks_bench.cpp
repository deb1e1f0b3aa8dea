// A burst of changes through the data model to the page on screen's hooks. The data model's side
// is this program started again with --serve: the server console in its block, the client
// notifier, the update blocks and the GUI's pipes, served by the data model's event manager. This
// process is the GUI's client: its copy of the console with every page behaviour that the GUI's
// start-up installs, its reader applying every notification, and a page on screen that counts the
// hooks that reach it. On a text the data model publishes a change of each of 10,000 properties
// that carry page behaviours (the first of the console's, by number, that are not carried in
// messages), then the text "end"; the client takes them
//   - to the hooks: the reader clears each property's update bit and runs its behaviours, which
//     read the value where the data model keeps it and call the page's hooks;
//   - as notifications alone: the reader reads, finds the property and clears its update bit, and
//     stops there.
// The two bursts run in alternating pairs under the same load; the ratio is the time to the hooks
// over the notifications' alone (goal: at most 1.5).
#include "GUI/Client/GUI_ClientObjects.h"
#include "GUI/Client/GUI_DMBehaviors.h"
#include "GUI/Client/GUI_DMPipes.h"
#include "GUI/Client/GUI_PageHooks.h"
#include "GUI/Client/GUI_StartupBehaviors.h"
#include "GUI/Client/GUI_StripBehaviors.h"
#include "GUI/Client/GUI_SyncWatcher.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "Kt_DataModelServer.h"
#include "Kt_Interleaved.h"
#include "Kt_Namespace.h"
#include "Kt_Pinning.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Clients/DM_UpdateBlocks.h"
#include "Mixcore/Public/Client/DM_ValueChangedReader.h"
#include "Mixcore/Public/Messages/DM_Messenger.h"
#include "Platform/Plt_Event.h"
#include "Platform/Plt_Process.h"
#include "bench/Kt_Runs.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* kReadyName = "Kestro Bench Page Hooks Data Model Ready";
constexpr uint32_t kBound = 10000;
constexpr size_t kBurst = 10000;
// The messenger on which the client sends the lists and asks for a burst, and on which the
// burst's end comes back.
constexpr int32_t kBurstMessenger = 2;

// The data model's side: "load <file>" reads the list of property numbers (one a line), "burst"
// publishes a change of each, then "end" follows.
class Kt_HookBurstRecipient : public DM_MessageRecipient
{
public:
    explicit Kt_HookBurstRecipient(DM_Messenger& inMessenger) : mMessenger(inMessenger) {}
    void OnText(const Cmn_String& inText) override
    {
        const std::string text = inText.c_str();
        if (text.rfind("load ", 0) == 0)
            Load(text.substr(5));
        else if (text == "burst")
        {
            for (uint32_t id : mList)
                DM_PropertyBase::GetProperty(id)->NotifyClients();
            mMessenger.SendTextMessage("end", kClientMask_GUI);
        }
    }

private:
    void Load(const std::string& inPath)
    {
        std::ifstream file(inPath);
        std::string line;
        while (std::getline(file, line))
            mList.push_back(static_cast<uint32_t>(std::stoul(line)));
        mMessenger.SendTextMessage("end", kClientMask_GUI);
    }

    DM_Messenger& mMessenger;
    std::vector<uint32_t> mList;
};

int Serve()
{
    return KtBench::ServeDataModel(
        kReadyName,
        [](DM_ServerConsole& inConsole)
        {
            DM_Messenger& messenger = inConsole.mMessengers[kBurstMessenger];
            messenger.AddValueChangedBehavior(new Kt_HookBurstRecipient(messenger));
        });
}

// The page on screen: counts the hooks of the watched members.
class Kt_CountingPage : public CGUIPage
{
public:
    uint64_t mHooks = 0;

    void OnStripSwitchChanged(DM_StripType, int32_t, uint8_t) override { ++mHooks; }
    void OnStripLevelChanged(DM_StripType, int32_t) override { ++mHooks; }
    void OnStripInsertChanged(DM_StripType, const int32_t*) override { ++mHooks; }
    void OnStripNameChanged(DM_StripType) override { ++mHooks; }
    void OnOutputStripChanged(DM_StripType) override { ++mHooks; }
    void OnOutputStripViewChanged(DM_StripType) override { ++mHooks; }
    void OnStripAssignmentChanged(DM_StripType, int32_t, uint16_t) override { ++mHooks; }
    void OnStripRoutingChanged(DM_StripType, int32_t, uint16_t) override { ++mHooks; }
    void OnMixInputChanged(bool, int32_t, int32_t, const int32_t*) override { ++mHooks; }
    void OnStripExternalSourceChanged(DM_StripType, const DM_ExternalSource*) override { ++mHooks; }
    void OnGEQSwitchChanged(int32_t) override { ++mHooks; }
    void OnGEQControlChanged(int32_t) override { ++mHooks; }
    void OnGEQBandChanged(int32_t, int32_t) override { ++mHooks; }
    void OnInputGainChanged(int32_t, int32_t) override { ++mHooks; }
    void OnInputSwitchChanged(int32_t, int32_t) override { ++mHooks; }
    void OnRackSlotChanged(int32_t) override { ++mHooks; }
    void OnRackSideChainChanged(int32_t) override { ++mHooks; }
    void OnStripPropertyChanged(int32_t, int32_t) override { ++mHooks; }
    void OnPageCommand(int32_t) override { ++mHooks; }
};

// As the application's: every page of the table and the footer exist; the counting page is on
// screen.
class Kt_BenchShell : public GUI_Shell
{
public:
    explicit Kt_BenchShell(CGUIPage& inPage) : mPage(inPage) { GUI_Shell::Install(this); }
    ~Kt_BenchShell() override { GUI_Shell::Install(nullptr); }
    CGUIPage* GetPageOnScreen() const override { return &mPage; }
    CGUIPage* GetPage(int32_t inPage) const override
    {
        return inPage == 0 ? &mPage : &mOthers[inPage % 7];
    }
    CGUIPage* GetFooterWindow() const override { return &mFooter; }

private:
    CGUIPage& mPage;
    mutable CGUIPage mOthers[7];
    mutable CGUIPage mFooter;
};

// Notes the text that ends a burst or a load; with mAlone a plain notification goes no further
// than the update bit.
class Kt_EndReader : public GUI_DMtoGUIPipe
{
public:
    explicit Kt_EndReader(DM_UpdateBits* inBits) : GUI_DMtoGUIPipe(inBits, nullptr) {}
    uint64_t mPlain = 0;
    bool mEndSeen = false;
    bool mAlone = false;
    uint32_t mEndID = 0;

protected:
    void OnNotification(const DM_Notification& inNotification) override
    {
        if (inNotification.mKind == eDM_Notification_Plain)
        {
            ++mPlain;
            if (mAlone)
            {
                benchmark::DoNotOptimize(DM_PropertyBase::GetProperty(inNotification.mPropertyID));
                ClearPending(inNotification.mPropertyID);
                return;
            }
        }
        else if (inNotification.mKind == eDM_Notification_Text &&
                 inNotification.mPropertyID == mEndID)
            mEndSeen = true;
        GUI_DMtoGUIPipe::OnNotification(inNotification);
    }
};

bool gSynced = false;

struct Kt_HookClient
{
    GUI_GUItoDMPipe* mConnection = nullptr;
    Kt_EndReader* mReader = nullptr;
    Cmn_EventManager* mManager = nullptr;
    Kt_CountingPage* mPage = nullptr;
    DM_SharedConsole* mConsole = nullptr;

    template <class Done> bool ServeUntil(Done inDone)
    {
        while (!inDone())
            if (mManager->ProcessOneEvent(kBound) != eIF_Event_Handled)
                return false;
        return true;
    }
    // Sends the text to the data model and serves until its "end" came back.
    bool Ask(const char* inText)
    {
        const uint32_t messenger = mConsole->mMessengers[kBurstMessenger].GetPropertyID();
        mReader->mEndSeen = false;
        return mConnection->Send(
                   DM_ClientRequest::Text(messenger, kClientMask_DataModel, inText)) &&
               ServeUntil([this] { return mReader->mEndSeen; });
    }
} gHookClient;

// The watched members of the client's copy: properties with a behaviour, not carried in messages
// (their values are read where the data model keeps them).
bool WriteList(const std::string& inPath)
{
    std::vector<uint32_t> list;
    DM_BehaviorList behaviours;
    for (uint32_t id = 1; id <= DM_PropertyBase::GetPropertyCount() && list.size() < kBurst; ++id)
    {
        const DM_PropertyBase* property = DM_PropertyBase::GetProperty(id);
        property->ListBehaviors(behaviours);
        if (!property->IsSentInline() && !behaviours.mChain.empty())
            list.push_back(id);
    }
    if (list.size() < kBurst)
        return false;
    std::ofstream file(inPath);
    for (uint32_t id : list)
        file << id << "\n";
    return static_cast<bool>(file);
}

// One burst; its time in ns, negative when it failed.
double TimedBurst(bool inToTheHooks)
{
    const auto start = std::chrono::steady_clock::now();
    gHookClient.mReader->mPlain = 0;
    gHookClient.mReader->mAlone = !inToTheHooks;
    if (!gHookClient.Ask("burst") || gHookClient.mReader->mPlain != kBurst)
        return -1;
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count();
}

void BM_Burst_ToTheHooks(benchmark::State& ioState)
{
    const uint64_t hooksBefore = gHookClient.mPage->mHooks;
    for (auto _ : ioState)
        if (TimedBurst(true) < 0)
            ioState.SkipWithError("the burst failed");
    ioState.SetItemsProcessed(ioState.iterations() * int64_t(kBurst));
    ioState.counters["hooks_per_burst"] =
        double(gHookClient.mPage->mHooks - hooksBefore) / double(ioState.iterations());
}
BENCHMARK(BM_Burst_ToTheHooks)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Burst_NotificationsAlone(benchmark::State& ioState)
{
    for (auto _ : ioState)
        if (TimedBurst(false) < 0)
            ioState.SkipWithError("the burst failed");
    ioState.SetItemsProcessed(ioState.iterations() * int64_t(kBurst));
}
BENCHMARK(BM_Burst_NotificationsAlone)->UseRealTime()->Unit(benchmark::kMillisecond);

// The two in alternating pairs, under the same load: the ratio to report.
void BM_Burst_Interleaved(benchmark::State& ioState)
{
    KtBench::InterleaveTimed(
        ioState, [] { return TimedBurst(true); }, [] { return TimedBurst(false); });
}
BENCHMARK(BM_Burst_Interleaved)->UseRealTime()->Iterations(KtBench::Runs(40));

class Kt_ServerPeer
{
public:
    ~Kt_ServerPeer()
    {
        mSpawned.Kill();
        mSpawned.WaitGone(kBound);
    }
    Plt_Process mSpawned;
};
} // namespace

int main(int argc, char** argv)
{
    Cmn_Log::TraceInTerminal = false;
    if (argc > 1 && std::strcmp(argv[1], "--serve") == 0)
        return Serve();
    KtBench::Pin(false);
    // With --attach the data model's side is started by hand (with --serve, after this side, in
    // the same KESTRO_NAMESPACE), so that a tool that counts this side's instructions may run it
    // alone.
    const bool attach = argc > 1 && std::strcmp(argv[1], "--attach") == 0;
    if (attach)
    {
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    std::unique_ptr<KtBench::OwnNamespace> ownNamespace;
    if (!attach)
        ownNamespace = std::make_unique<KtBench::OwnNamespace>();

    Plt_Event ready;
    bool existed = false;
    Kt_ServerPeer server;
    constexpr uint32_t kAttachBound = 120000;
    if (!ready.CreateNamed(kReadyName, false, false, existed) ||
        (!attach && !server.mSpawned.Spawn({"/proc/self/exe", "--serve"})) ||
        ready.Wait(attach ? kAttachBound : kBound) != 0)
        return 2;

    IPC_SharedMemory block(cDataModelDataName);
    const void* image = DM_OpenConsoleImage(block);
    if (image == nullptr)
        return 2;
    // It goes before the block is unmapped.
    const auto copy = std::make_unique<DM_SharedConsole>(image);
    DM_SharedConsole& console = *copy;
    gHookClient.mConsole = &console;
    if (console.CheckCompatibility(block.GetUserDataSize()) != nullptr)
        return 2;
    // As the GUI's start-up does, before the pipes connect.
    GUI_InstallStartupBehaviors(console);
    GUI_InstallStripBehaviors(console);
    const auto paired = GUI_InstallPageHookBehaviors(console);
    GUI_InstallDMBehaviors(console);
    new GUI_SyncWatcher(console.mClientSync, [] { gSynced = true; });
    Kt_CountingPage page;
    Kt_BenchShell shell(page);
    gHookClient.mPage = &page;
    const std::string lists = "/tmp/kestro-page-hooks-bench-" + std::to_string(getpid());
    if (!WriteList(lists))
        return 2;

    GUI_GUItoDMPipe connection;
    DM_PropertyBase::SetRequestWriter(&connection);
    Cmn_EventManager manager;
    if (!connection.OpenUpdateBlock())
        return 2;
    Kt_EndReader reader(connection.GetUpdateBits());
    reader.mEndID = console.mMessengers[kBurstMessenger].GetPropertyID();
    connection.ServeReplies(reader);
    manager.RegisterHandler(&reader);
    gHookClient.mConnection = &connection;
    gHookClient.mReader = &reader;
    gHookClient.mManager = &manager;
    const bool ready2 = connection.ConnectRequests(kBound) &&
                        gHookClient.ServeUntil([] { return gSynced; }) &&
                        gHookClient.Ask(("load " + lists).c_str());
    std::remove(lists.c_str());
    if (ready2)
    {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    manager.UnregisterHandler(&reader);
    DM_PropertyBase::SetRequestWriter(nullptr);
    return ready2 ? 0 : 2;
}
