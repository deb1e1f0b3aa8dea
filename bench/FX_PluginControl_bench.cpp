// A plug-in parameter change from a client through the data model to the plug-in host's pipe: the
// client writes a set request for a control of the surface's main effect page on its request pipe;
// the data model's reader, on the event-manager thread, decodes it and requests the value of the
// control's property, whose set-value behaviour has the rack's page observer set the control of
// the plug-in in slot 7 (its checks, the Control Change message, the checksum and the post on the
// rack's pipe to the host), until the host's reader has received every change. As in the data
// model, a step of the reader serves the requests queued by then (up to its bound) and the
// changes of one step go to the host together. Beside it, in alternating blocks, the same message
// built once and written straight to the host's pipe by the event-manager thread: with the pipe
// held for each run of as many posts as a step of the reader serves, so that they go packed as
// the subject's do (arg 1), or each post a write of its own (arg 0). Every end lives in this
// process; the messages cross the kernel.
#include "IPC/IPC_MessagePipe.h"
#include "Kt_Interleaved.h"
#include "Kt_Namespace.h"
#include "Kt_NullSender.h"
#include "Kt_Pinning.h"
#include "LSCmn/Cmn_EventManager.h"
#include "Mixcore/Behaviours/DM_EffectPageBehaviours.h"
#include "Mixcore/Clients/DM_RequestChangeValueReader.h"
#include "Mixcore/FXMgr/FX_Rack.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyTestSupport.h"
#include "Platform/Plt_Event.h"
#include "bench/Kt_Runs.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
constexpr uint32_t kBound = 10000;
constexpr int kBlock = 200;
constexpr uint32_t kTypeCode = 0x54797030; // 'Typ0'
constexpr const char* kClientPipe = "Kestro Pipe GUI->DM";
constexpr int32_t kClientPipeBuffer = 144000;

class BenchHardware : public FX_IF_RackHardware
{
public:
    bool IsHardwarePresent() const override { return true; }
    void FillPortPools(std::deque<int32_t>& outInputs, std::deque<int32_t>& outOutputs) override
    {
        for (int32_t port = 0; port < 8; ++port)
        {
            outInputs.push_back(port);
            outOutputs.push_back(port);
        }
    }
    void PublishFreePorts(int32_t, int32_t) override {}
    bool IsNthRackSlotAvailable(int32_t) const override { return true; }
    void SetPlugInsMuted(bool) override {}
    void SetFXRackShadowFrozen(bool) override {}
    void ApplyTempoAgain() override {}
};

// Runs work on the event-manager thread and waits for it.
class EventThreadWork : public IF_EventHandler
{
public:
    EventThreadWork() { mEvent.CreateUnnamed(false, false); }
    Plt_Waitable GetEventToWaitOn() override { return mEvent.Waitable(); }
    void RespondToEvent() override
    {
        std::function<void()> work;
        {
            std::lock_guard lock(mLock);
            work.swap(mWork);
        }
        if (work)
            work();
        std::lock_guard lock(mLock);
        mDone = true;
        mDoneChanged.notify_all();
    }
    // Wakes the thread without work: a thread asked to stop then ends, and would never run
    // work that it was given to wait for.
    void Wake() { mEvent.Set(); }
    bool Run(std::function<void()> inWork)
    {
        std::unique_lock lock(mLock);
        mWork = std::move(inWork);
        mDone = false;
        mEvent.Set();
        return mDoneChanged.wait_for(lock, std::chrono::milliseconds(kBound),
                                     [this] { return mDone; });
    }

private:
    Plt_Event mEvent;
    std::mutex mLock;
    std::condition_variable mDoneChanged;
    std::function<void()> mWork;
    bool mDone = false;
};

// The plug-in host: serves the data model's pipe to it on a reader thread, builds every instance
// and answers every page request, and counts the control changes it receives.
class BenchHost : public IPC_NamedPipe
{
public:
    BenchHost() : IPC_NamedPipe(eReconnectMode_OnDemand, 50), mToDataModel(eReconnectMode_None, 50)
    {
        InitServer("Kestro Pipe DM->PH", IPC_MessagePipe::cBufferSize);
        mToDataModel.InitClient("Kestro Pipe PH->DM", IPC_MessagePipe::cBufferSize);
    }
    template <class T> bool Send(T& inMessage)
    {
        inMessage.SetChecksum();
        int32_t written = 0;
        return mToDataModel.Write(&inMessage, inMessage.GetSize(), written, kBound);
    }
    void ProcessARead(IPC_Buffer* inBuffer) override
    {
        IPC_MessageHeader header;
        std::memcpy(&header, inBuffer->Data(), sizeof(header));
        inBuffer->Recycle();
        if (header.mClass != eMessageClass_PluginControl)
            return;
        using PC = IPC_MessageClass_PluginControl;
        if (header.mID == PC::eControlChange)
        {
            mChanges.fetch_add(1, std::memory_order_release);
            return;
        }
        if (header.mID != PC::eInstantiate && header.mID != PC::eObserverRequest)
            return;
        auto answer = std::make_unique<PC>(header.mID, 7, 0, 70);
        answer->mRequestStatus = eIPC_PIControlStatus_Success;
        if (header.mID == PC::eObserverRequest)
        {
            answer->mParameter = 1;
            const uint8_t controls[4 + 16] = {};
            answer->SetChunk(controls, sizeof(controls));
        }
        Send(*answer);
    }

    IPC_NamedPipe mToDataModel;
    std::atomic<int64_t> mChanges{0};
};

bool WaitForChanges(const BenchHost& inHost, int64_t inCount)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBound);
    while (inHost.mChanges.load(std::memory_order_acquire) < inCount)
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

void BM_PluginControlFromAClientBesideTheBarePost(benchmark::State& ioState)
{
    KtBench::Pin(true);
    BenchHost host;
    host.StartReadThread();
    KtBench::Pin(false);

    BenchHardware hardware;
    FX_Mgr manager;
    FX_Rack rack(manager, hardware);
    manager.SetRack(&rack);
    rack.InitPipes();
    rack.SetHostProgram("kt_no_host", "");
    const FX_EffectPageSpec& spec = cDM_EffectPageSpecs[0];
    rack.CreateEffectPageObservers(&spec, 1);
    FX_EffectPageObserver* observer = rack.FindEffectPageObserver(spec);

    // The data model's side of the client: the control's set property with its behaviour, and
    // the reader of the client's request pipe.
    DM_PropertyTestSupport::ResetProcessState();
    KtBench::NullSender sender;
    DM_PropertyBase::SetMsgSender(&sender);
    auto control = std::make_unique<DM_Property<int32_t>>();
    control->SetSetValueBehavior(new DM_SetObservedCtlValueBehavior(*observer, 1, true));
    DM_RequestSetValueReader reader(nullptr, nullptr);
    reader.HoldDuringSteps(rack.GetToPaliskPipe());
    reader.InitServer(kClientPipe, kClientPipeBuffer);

    Cmn_EventManager events;
    EventThreadWork work;
    events.RegisterHandler(&work);
    events.RegisterHandler(rack.GetFromPaliskPipe());
    events.RegisterHandler(&reader);
    events.StartEventThread(Cmn_ThreadPriority());
    IPC_NamedPipe client(eReconnectMode_None);
    client.InitClient(kClientPipe, 64);

    // The host connects, declares one type with one page of main controls and is complete.
    bool ready = work.Run([&] { rack.SetRackOn(true); }) && host.mToDataModel.Connect(kBound);
    IPC_MessageClass_HostStatus started(IPC_MessageClass_HostStatus::eStarted, 0x7FFFFFF0);
    IPC_MessageClass_EffectType declaration;
    declaration.mReference = 0;
    std::strcpy(declaration.mName, "Bench");
    declaration.mTypeID[2] = kTypeCode;
    declaration.mNumberInputs = declaration.mNumberOutputs = 2;
    IPC_MessageClass_PluginControl pages(IPC_MessageClass_PluginControl::eSetTypeNumberPages, 0, 0,
                                         -1);
    pages.mParameter = 1;
    pages.Put(uint32_t(1));
    IPC_MessageClass_HostStatus complete(IPC_MessageClass_HostStatus::eTypeListComplete);
    // The rack listens only once its pipe to the host is up.
    for (int i = 0; ready && i < 1000 && !host.IsClientConnected(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ready = ready && host.Send(started) && host.Send(declaration) && host.Send(pages) &&
            host.Send(complete);
    int32_t observed = 0;
    for (int i = 0; ready && observed != 7 && i < 1000; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ready = work.Run(
            [&]
            {
                if (rack.GetRackState() == eFX_RackState_Ready && !rack.GetEffectType(7))
                    rack.SetEffectType(7, {0, 0, kTypeCode});
                if (rack.GetEffectState(7) == eFX_EffectState_Ready)
                    observer->Observe(7, 1);
                int32_t page = 0;
                int32_t numberPages = 0;
                observed = observer->GetObservedPage(page, numberPages);
            });
    }
    if (!ready || observed != 7)
        ioState.SkipWithError("slot 7 did not come up");
    else if (!client.Connect(kBound))
        ioState.SkipWithError("the client could not connect");
    else
    {
        auto message = std::make_unique<IPC_MessageClass_PluginControl>(
            IPC_MessageClass_PluginControl::eControlChange, 7, 0, 70);
        message->mParameter = 1;
        message->Put(uint32_t(1));
        message->Put(uint32_t(0));
        message->Put(uint8_t(1));
        int64_t expected = 0;
        int32_t value = 0;
        const uint32_t header = control->GetPropertyID() | (eClientRequestKind_Set << 24);
        auto fromClient = [&](int inCount)
        {
            bool written = true;
            for (int i = 0; i < inCount; ++i)
            {
                char request[8];
                ++value;
                std::memcpy(request, &header, 4);
                std::memcpy(request + 4, &value, 4);
                int32_t size = 0;
                written = client.Write(request, int32_t(sizeof request), size, kBound) && written;
            }
            expected += inCount;
            return written && WaitForChanges(host, expected);
        };
        const bool held = ioState.range(0) != 0;
        IPC_NamedPipe* toHost = rack.GetToPaliskPipe();
        auto straightToThePipe = [&](int inCount)
        {
            bool posted = true;
            work.Run(
                [&]
                {
                    for (int i = 0; i < inCount; ++i)
                    {
                        const bool runStarts = i % DM_RequestSetValueReader::kRequestsPerStep == 0;
                        if (held && runStarts)
                            toHost->HoldWrites();
                        posted = rack.SendToPalisk(*message) && posted;
                        const bool runEnds =
                            (i + 1) % DM_RequestSetValueReader::kRequestsPerStep == 0 ||
                            i + 1 == inCount;
                        if (held && runEnds)
                            toHost->ReleaseWrites();
                    }
                });
            expected += inCount;
            return posted && WaitForChanges(host, expected);
        };
        // The client is a process of its own: it writes from the peers' CPU.
        KtBench::Pin(true);
        KtBench::Interleave(ioState, kBlock, fromClient, straightToThePipe);
        KtBench::Pin(false);
    }
    events.StopEventThread();
    work.Wake();
    events.WaitForEventThread(kBound);
    events.UnregisterHandler(&reader);
    events.UnregisterHandler(rack.GetFromPaliskPipe());
    events.UnregisterHandler(&work);
    host.Stop(kBound);
    control.reset();
    DM_PropertyBase::SetMsgSender(nullptr);
    DM_PropertyTestSupport::ResetProcessState();
}
} // namespace

BENCHMARK(BM_PluginControlFromAClientBesideTheBarePost)
    ->ArgName("held")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Iterations(KtBench::Runs(200));

int main(int argc, char** argv)
{
    // A namespace of its own, so the pipes never meet a running console.
    KtBench::OwnNamespace ownNamespace;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
