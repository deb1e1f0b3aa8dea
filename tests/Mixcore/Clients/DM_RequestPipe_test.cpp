// A client process sends requests of every kind over a real pipe to a reader served by this
// process's event manager; faulty messages are dropped and the next one is applied.
#include "Mixcore/Clients/DM_RequestChangeValueReader.h"

#include "LSCmn/Cmn_EventManager.h"
#include "Platform/Plt_Pipe.h"
#include "Platform/Plt_Wait.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_Waker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

namespace
{
constexpr const char* kName = "Kestro Pipe Test->DM";

std::string Hex(uint32_t inID, uint32_t inKind, const void* inBody, size_t inSize,
                bool inOnline = false)
{
    uint32_t header = inID | (inKind << 24) | (inOnline ? kClientRequest_OnlineBit : 0);
    std::string bytes(reinterpret_cast<const char*>(&header), 4);
    bytes.append(static_cast<const char*>(inBody), inSize);
    std::string hex;
    char pair[3];
    for (unsigned char c : bytes)
    {
        std::snprintf(pair, sizeof(pair), "%02x", c);
        hex += pair;
    }
    return hex;
}

template <class T>
std::string Value(uint32_t inID, uint32_t inKind, const T& inValue, bool inOnline = false)
{
    return Hex(inID, inKind, &inValue, sizeof(inValue), inOnline);
}

std::string Text(uint32_t inID, char inMask, const std::string& inText)
{
    std::string body = inMask + inText + '\0';
    return Hex(inID, eClientRequestKind_Text, body.data(), body.size());
}

class Kt_PipeControl : public DM_Property<int32_t>, public DM_IF_EncoderControl
{
public:
    bool StepEncoder(int32_t inSteps, bool inOnline) override
    {
        return SetValue(GetValue() + inSteps);
    }
};

class Kt_Strips : public DM_IF_StripControls
{
public:
    bool StepStripControl(bool, bool, DM_StripType, DM_PropertyBase*, int32_t,
                          int32_t inSteps) override
    {
        mLast = "step " + std::to_string(inSteps);
        return true;
    }
    bool SetStripControlRelative(bool, bool, DM_StripType, DM_PropertyBase*, int32_t,
                                 int32_t inValue) override
    {
        mLast = "relative " + std::to_string(inValue);
        return true;
    }
    bool SetStripControlAbsolute(bool, bool, DM_StripType, DM_PropertyBase*, int32_t,
                                 int32_t inValue) override
    {
        mLast = "absolute " + std::to_string(inValue);
        return true;
    }
    bool SetStripBoolControl(bool, bool, DM_StripType inStrip, DM_PropertyBase*, int32_t,
                             bool inValue) override
    {
        mLast = "bool " + std::to_string(inValue) + " strip " + std::to_string(inStrip.mValue);
        return true;
    }
    std::string mLast;
};

// Ends the wait when the closing text arrives.
class Kt_Done : public DM_ValueChangedBehavior<bool>
{
public:
    explicit Kt_Done(bool& outDone) : mDone(outDone) {}
    void OnValueChanged(DM_Property<bool>*, const bool*) override {}
    void OnText(const Cmn_String& inText) override { mDone = inText == "done"; }
    bool& mDone;
};

TEST(DM_RequestPipe, AClientProcessChangesPropertiesOverAPipe)
{
    Kt::Kt_PropertyWorld world;
    DM_Property<bool> done;         // ID 1
    DM_Property<int32_t> level(10); // ID 2
    DM_Property<bool> mute;         // ID 3
    Kt_PipeControl gain;            // ID 4
    DM_Property<DM_Name<16>> label; // ID 5
    bool finished = false;
    done.AddValueChangedBehavior(new Kt_Done(finished));
    mute.AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<bool>("mute"));

    Kt_Strips strips;
    Cmn_EventManager manager;
    DM_RequestSetValueReader reader(&strips, nullptr);
    ASSERT_TRUE(reader.InitServer(kName, 1024));
    ASSERT_TRUE(manager.RegisterHandler(&reader));

    DM_StripType strip = DM_StripType::Make(1, 0);
    DM_StripControlRequest stripBody{0, 1, strip, 7, 1};
    Kt::Child client("kt_request_client",
                     {kName, Value(2, eClientRequestKind_Set, int32_t(5)),
                      "010000",                                           // too short: dropped
                      Value(2, eClientRequestKind_Add, int32_t(3)),       // 8
                      Value(9, eClientRequestKind_Set, int32_t(1)),       // no such property
                      Value(2, eClientRequestKind_Multiply, int32_t(-2)), // -16
                      Value(2, 14, int32_t(1)),                           // no such kind
                      Value(2, eClientRequestKind_Or, int32_t(1)),        // -15
                      Hex(2, eClientRequestKind_Set, "\1\1", 2),          // short value
                      Value(2, eClientRequestKind_Xor, int32_t(-1)),      // 14
                      Hex(3, eClientRequestKind_Invert, "", 0, true),
                      Value(4, eClientRequestKind_StepEncoder, int32_t(-3)),
                      Hex(4, eClientRequestKind_SetStripBoolControl, &stripBody, 8), // short
                      Hex(4, eClientRequestKind_SetStripBoolControl, &stripBody, sizeof(stripBody)),
                      Value(5, eClientRequestKind_Set, DM_Name<16>("channel one")),
                      Text(3, 1, "hello"), Text(1, 1, "done")});

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!finished && std::chrono::steady_clock::now() < deadline)
        manager.ProcessOneEvent(100);
    ASSERT_TRUE(finished);
    EXPECT_EQ(client.Wait(), 0);
    manager.UnregisterHandler(&reader);

    EXPECT_EQ(level.GetValue(), 14);
    EXPECT_TRUE(mute.GetValue());
    EXPECT_EQ(gain.GetValue(), -3);
    EXPECT_EQ(strips.mLast, "bool 1 strip 256");
    EXPECT_STREQ(label.GetValue().mText, "channel one");
    EXPECT_EQ(Kt::gEvents.back(), "mute:hello");
}
} // namespace

namespace
{
// The client's end of the reply pipe: counts announced connections and received messages.
class Kt_ReplyServer : public IPC_NamedPipe
{
public:
    void ConnectionEstablished(bool inAnnounced) override { mAnnounced += inAnnounced ? 1 : 0; }
    void ProcessARead(IPC_Buffer* inBuffer) override
    {
        ++mMessages;
        inBuffer->Recycle();
    }
    std::atomic<int> mAnnounced{0};
    std::atomic<int> mMessages{0};
};

// The reply pipe is connected by its own thread once the client has announced itself, and kept
// connected while the client is there.
TEST(DM_RequestPipe, TheReplyPipeFollowsTheClientsAnnouncement)
{
    Kt_ReplyServer server;
    ASSERT_TRUE(server.InitServer("Kestro Pipe DM->Test", 64));
    Cmn_EventManager manager;
    Kt::Kt_Waker waker;
    ASSERT_TRUE(manager.RegisterHandler(&waker));
    ASSERT_TRUE(manager.RegisterHandler(&server));
    ASSERT_TRUE(manager.StartEventThread(Cmn_ThreadPriority()));

    auto* reply = new IPC_NamedPipe(eReconnectMode_None);
    ASSERT_TRUE(reply->InitClient("Kestro Pipe DM->Test", 64));
    Kt_Strips strips;
    DM_RequestSetValueReader reader(&strips, reply);
    auto waitUntil = [](auto inCondition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!inCondition() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return inCondition();
    };

    reader.ConnectionEstablished(false);
    EXPECT_FALSE(reply->IsConnected());
    EXPECT_EQ(reply->GetReconnectMode(), eReconnectMode_None);

    reader.ConnectionEstablished(true);
    EXPECT_EQ(reply->GetReconnectMode(), eReconnectMode_Background);
    EXPECT_TRUE(waitUntil([&] { return reply->IsConnected() && server.mAnnounced == 1; }));
    reader.ConnectionEstablished(true); // verifies: no second connection

    // A message written after both announcements arrives after any service word they caused.
    int32_t written = 0;
    EXPECT_TRUE(reply->Write("x", 1, written, 1000));
    EXPECT_TRUE(waitUntil([&] { return server.mMessages == 1; }));
    EXPECT_EQ(server.mAnnounced, 1);

    reader.ConnectionLost(); // the client is still there: the reply pipe stays connected
    EXPECT_EQ(reply->GetReconnectMode(), eReconnectMode_None);
    EXPECT_TRUE(reply->IsConnected());

    manager.StopEventThread();
    waker.Wake();
    EXPECT_TRUE(manager.WaitForEventThread(10000));
    manager.UnregisterHandler(&server);
    manager.UnregisterHandler(&waker);
}
} // namespace

namespace
{
constexpr uint32_t kHostBound = 10000;
constexpr const char* kHostName = "Kestro Pipe DM->Test Host";

// A control whose encoder steps each post a message to the plug-in host's pipe, as a plug-in
// control's behaviour does, and that looks at once whether the host could read it already.
class Kt_PostingControl : public DM_Property<int32_t>, public DM_IF_EncoderControl
{
public:
    Kt_PostingControl(IPC_NamedPipe& ioToHost, Plt_Pipe& ioHost) : mToHost(ioToHost), mHost(ioHost)
    {
    }
    bool StepEncoder(int32_t inSteps, bool) override
    {
        mPosted.push_back(inSteps);
        int32_t written = 0;
        EXPECT_TRUE(mToHost.Write(&inSteps, sizeof inSteps, written, kHostBound));
        char bytes[8];
        size_t size = 0;
        if (mHost.Receive(bytes, sizeof bytes, size, 0) != ePlt_Pipe_Pending)
            ++mSeenInStep;
        return true;
    }
    IPC_NamedPipe& mToHost;
    Plt_Pipe& mHost;
    std::vector<int32_t> mPosted;
    int mSeenInStep = 0;
};

int32_t TakeInt(Plt_Pipe& inHost)
{
    int32_t value = 0;
    size_t size = 0;
    EXPECT_EQ(ePlt_Pipe_Ok, inHost.Receive(&value, sizeof value, size, kHostBound));
    EXPECT_EQ(sizeof value, size);
    return value;
}

// One step serves the requests that the client wrote one by one up to its bound, in order, and
// what they post to the pipe held during steps reaches the host when the step ends, together.
TEST(DM_RequestPipe, AStepServesTheQueuedRequestsAndItsPostsReachTheHostTogetherAtItsEnd)
{
    Kt::Kt_PropertyWorld world;
    Plt_Pipe host;
    ASSERT_TRUE(host.Listen(Plt_Pipe::Address(kHostName), 4096, 4096));
    IPC_NamedPipe toHost(eReconnectMode_None);
    ASSERT_TRUE(toHost.InitClient(kHostName, 4096));
    auto hostConnected = std::async(std::launch::async, [&] { return toHost.Connect(kHostBound); });
    ASSERT_EQ(ePlt_Pipe_Ok, host.Accept(kHostBound));
    ASSERT_TRUE(hostConnected.get());
    EXPECT_EQ(int32_t(IPC_NamedPipe::kClientServiceWord), TakeInt(host));

    Kt_PostingControl control(toHost, host); // ID 1
    DM_RequestSetValueReader reader(nullptr, nullptr);
    reader.HoldDuringSteps(&toHost);
    // The steps are counted in requests: a clock that stands still, so that a step on a loaded
    // machine does not end by its time first (it did, after 8 requests, at a load of 40).
    reader.SetStepClock([]() -> uint64_t { return 0; });
    ASSERT_TRUE(reader.InitServer(kName, 1024));
    // The test's thread serves the reader, one step at a time.
    Plt_Waitable ready = reader.GetEventToWaitOn();
    auto step = [&]
    {
        ASSERT_EQ(0, Plt_WaitAny(&ready, 1, kHostBound));
        reader.RespondToEvent();
    };
    IPC_NamedPipe client(eReconnectMode_None);
    ASSERT_TRUE(client.InitClient(kName, 64));
    auto connected = std::async(std::launch::async, [&] { return client.Connect(kHostBound); });
    while (!reader.IsClientConnected() && !HasFailure())
        step();
    ASSERT_TRUE(connected.get());

    constexpr int32_t kRequests = DM_RequestSetValueReader::kRequestsPerStep + 4;
    for (int32_t steps = 1; steps <= kRequests; ++steps)
    {
        const uint32_t header = control.GetPropertyID() | (eClientRequestKind_StepEncoder << 24);
        char request[8];
        std::memcpy(request, &header, 4);
        std::memcpy(request + 4, &steps, 4);
        int32_t written = 0;
        ASSERT_TRUE(client.Write(request, sizeof request, written, kHostBound));
    }
    for (int32_t served : {int32_t(DM_RequestSetValueReader::kRequestsPerStep), kRequests})
    {
        const int32_t first = int32_t(control.mPosted.size()) + 1;
        step();
        ASSERT_EQ(size_t(served), control.mPosted.size());
        EXPECT_EQ(0, control.mSeenInStep);
        // In one frame: the first message brings the others with it.
        for (int32_t steps = first; steps <= served; ++steps)
        {
            EXPECT_EQ(steps, TakeInt(host));
            EXPECT_EQ(steps < served, host.HasStaged());
        }
    }
    for (int32_t steps = 1; steps <= kRequests; ++steps)
        EXPECT_EQ(steps, control.mPosted[size_t(steps) - 1]);
}
} // namespace
