#include "IPC/IPC_NamedPipe.h"
#include "LSCmn/Cmn_ScopeExit.h"
#include "Platform/Plt_Pipe.h"
#include "Platform/Plt_Wait.h"
#include "tests/IPC/Kt_IPCLog.h"
#include "tests/IPC/Kt_ServedPipe.h"
#include "tests/Platform/Plt_TestPeer.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_ScopedEnv.h"
#include "tests/Support/Kt_ThreadState.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr uint32_t kBound = 10000;
constexpr const char* kName = "Kestro Pipe Test";
const std::string kFullName = "\\\\.\\PIPE\\Kestro Pipe Test";

using Kt::Kt_RecordingPipe;
using Kt::Kt_ServedServer;

// A server peer (echo, idle or noread) that is ready for clients.
struct Kt_ServerPeer
{
    Kt_ServerPeer(const char* inMode, int32_t inReadSize)
    {
        EXPECT_TRUE(
            mPeer.Start({"server", kName, std::to_string(inReadSize), inMode, mReady.Name()}));
        EXPECT_TRUE(mReady.Wait());
    }
    Kt::ReadyEvent mReady;
    Kt::Peer mPeer{"ipc_pipe_peer"};
};

std::string Line(Kt::Child& inChild)
{
    std::string line;
    inChild.ReadLine(line);
    return line;
}

// A client that writes frames of its own making on the pipe's socket, as a program that does not
// use the pipe layer (or a hostile one) can: one kind byte, then the bytes. It announces itself
// unless told not to.
class Kt_RawFrames
{
public:
    explicit Kt_RawFrames(const char* inName, bool inAnnounce = true)
    {
        mFd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = Plt_Pipe::Address(inName);
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        EXPECT_EQ(0, connect(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address))
            << std::strerror(errno);
        if (inAnnounce)
            Frame('M', ServiceWord());
    }
    static std::string ServiceWord()
    {
        const uint32_t word = IPC_NamedPipe::kClientServiceWord;
        return std::string(reinterpret_cast<const char*>(&word), sizeof word);
    }
    ~Kt_RawFrames() { close(mFd); }
    Kt_RawFrames(const Kt_RawFrames&) = delete;
    Kt_RawFrames& operator=(const Kt_RawFrames&) = delete;

    void Frame(char inKind, const std::string& inBytes)
    {
        EXPECT_TRUE(TryFrame(inKind, inBytes)) << std::strerror(errno);
    }
    // False when the server has ended the connection already.
    bool TryFrame(char inKind, const std::string& inBytes)
    {
        const std::string frame = inKind + inBytes;
        return send(mFd, frame.data(), frame.size(), MSG_NOSIGNAL) == ssize_t(frame.size());
    }

private:
    int mFd = -1;
};

// A packed message: its length as declared (by default its own), then its bytes.
std::string Record(const std::string& inBytes, uint32_t inDeclared = ~0u)
{
    const uint32_t length = inDeclared == ~0u ? static_cast<uint32_t>(inBytes.size()) : inDeclared;
    return std::string(reinterpret_cast<const char*>(&length), sizeof length) + inBytes;
}

// Step clocks (microseconds): one that stands still, and one that moves on half a step's time
// at each look, so that a step's time is up at its second look.
uint64_t StillClock()
{
    return 0;
}
uint64_t RacingClock()
{
    static std::atomic<uint64_t> sNow{0};
    return sNow += IPC_NamedPipe::kStepMicroseconds / 2;
}

// A server end served by the test's own thread, one step at a time, and a client connected to it
// on that thread's steps.
class Kt_StepServed
{
public:
    // After the pipe's InitServer.
    explicit Kt_StepServed(IPC_NamedPipe& inPipe) : mPipe(inPipe), mReady(inPipe.GetEventToWaitOn())
    {
    }
    void Step()
    {
        ASSERT_EQ(0, Plt_WaitAny(&mReady, 1, kBound));
        mPipe.Signaled();
    }
    // Connects a client made with InitClient to the pipe.
    void Connect(IPC_NamedPipe& ioClient)
    {
        auto connected = std::async(std::launch::async, [&] { return ioClient.Connect(kBound); });
        while (!mPipe.IsClientConnected() && !testing::Test::HasFailure())
            Step();
        ASSERT_TRUE(connected.get());
    }

private:
    IPC_NamedPipe& mPipe;
    Plt_Waitable mReady;
};
} // namespace

TEST(IPC_NamedPipe, AfterTheServiceWordABurstOf40000SmallMessagesArrivesWholeAndInOrder)
{
    Kt_ServedServer server(kName, 144000);
    Kt::Child client("ipc_pipe_peer", {"client", kName, "burst:40000:1000"});
    EXPECT_EQ("connected", Line(client));
    EXPECT_EQ("done", Line(client)); // no write failed or timed out
    EXPECT_EQ(0, client.Wait());

    Kt_RecordingPipe& pipe = server.mPipe;
    ASSERT_TRUE(pipe.WaitUntil([&] { return pipe.mMessages.size() == 40000 && pipe.mLost == 1; }))
        << pipe.mMessages.size();
    std::lock_guard lock(pipe.mLock);
    for (uint32_t i = 0; i < 40000; ++i)
    {
        ASSERT_EQ(4u, pipe.mMessages[i].size());
        uint32_t value;
        std::memcpy(&value, pipe.mMessages[i].data(), 4);
        ASSERT_EQ(i, value);
    }
    EXPECT_EQ(1, pipe.mOpened);
    EXPECT_EQ(1, pipe.mAnnounced);
}

// A held burst arrives in packed frames, which the server takes a run at a time and hands over
// in steps of bounded time: the messages keep their order across runs and steps, a probe inside
// a frame is dropped, and a user that disconnects in the middle of a frame gets nothing after.
TEST(IPC_NamedPipe, AHeldBurstArrivesPackedWholeAndInOrder)
{
    // However the receiver takes a packed frame's messages, they come whole and in their order.
    for (const size_t takes : Kt::cRunTakes)
    {
        SCOPED_TRACE("run takes " + std::to_string(takes));
        Kt_ServedServer server(kName, 144000);
        Kt_RecordingPipe& pipe = server.mPipe;
        pipe.mRunTakes = takes;
        Kt::Child client("ipc_pipe_peer", {"client", kName, "held", "text:a", "probe", "text:b",
                                           "burst:40000:1000", "text:c", "release"});
        EXPECT_EQ("connected", Line(client));
        EXPECT_EQ("done", Line(client));
        EXPECT_EQ(0, client.Wait());

        ASSERT_TRUE(pipe.WaitUntil([&] { return pipe.mLost == 1; }));
        std::lock_guard lock(pipe.mLock);
        ASSERT_EQ(40003u, pipe.mMessages.size());
        EXPECT_EQ("a", pipe.mMessages[0]);
        EXPECT_EQ("b", pipe.mMessages[1]);
        for (uint32_t i = 0; i < 40000; ++i)
        {
            uint32_t value = ~0u;
            std::memcpy(&value, pipe.mMessages[2 + i].data(),
                        std::min<size_t>(4, pipe.mMessages[2 + i].size()));
            ASSERT_EQ(i, value);
        }
        EXPECT_EQ("c", pipe.mMessages[40002]);
        // The receiver took runs where it takes them, and what it left came one at a time.
        EXPECT_EQ(takes != 0, pipe.mFromRuns > 0);
        if (takes == 1)
        {
            EXPECT_LT(pipe.mFromRuns, 40000u);
        }
    }

    // A disconnect by the receiver in the middle of a frame drops the rest of it.
    class StoppingPipe : public Kt_RecordingPipe
    {
    public:
        void Take(const char* inData, size_t inSize) override
        {
            Kt_RecordingPipe::Take(inData, inSize);
            if (std::string(inData, inSize) == "stop")
                Disconnect();
        }
    };
    for (const size_t takes : Kt::cRunTakes)
    {
        SCOPED_TRACE("run takes " + std::to_string(takes));
        std::vector<std::string> messages;
        {
            Cmn_EventManager manager;
            Kt::Kt_Waker waker;
            StoppingPipe pipe;
            pipe.mRunTakes = takes;
            pipe.InitServer(kName, 144000);
            manager.RegisterHandler(&waker);
            manager.RegisterHandler(&pipe);
            manager.StartEventThread(Cmn_ThreadPriority());
            Kt::Child client("ipc_pipe_peer", {"client", kName, "held", "text:a", "text:b",
                                               "text:stop", "text:c", "text:d", "release", "hold"});
            EXPECT_EQ("connected", Line(client));
            EXPECT_EQ("holding", Line(client));
            EXPECT_TRUE(pipe.WaitUntil([&] { return pipe.mLost == 1; }));
            manager.StopEventThread();
            waker.Wake();
            EXPECT_TRUE(manager.WaitForEventThread(kBound));
            manager.UnregisterHandler(&pipe);
            manager.UnregisterHandler(&waker);
            std::lock_guard lock(pipe.mLock);
            messages = pipe.mMessages;
        }
        EXPECT_EQ((std::vector<std::string>{"a", "b", "stop"}), messages);
    }
}

// Every message that Write accepted reaches the server, however the writing program ends it:
// by destroying its pipe or by exiting with the pipe still open, right after the last write.
TEST(IPC_NamedPipe, WhatAClientWroteArrivesWhenItClosesOrExitsRightAfterwards)
{
    for (const char* ending : {"close", "exit"})
    {
        SCOPED_TRACE(ending);
        Kt_ServedServer server(kName, 144000);
        Kt::Child client("ipc_pipe_peer", {"client", kName, "burst:36000:10000", ending});
        EXPECT_EQ("connected", Line(client));
        EXPECT_EQ(std::string(ending) == "close" ? "closing" : "exiting", Line(client));
        EXPECT_EQ(0, client.Wait());

        Kt_RecordingPipe& pipe = server.mPipe;
        EXPECT_TRUE(pipe.WaitUntil([&] { return pipe.mLost == 1; }));
        std::lock_guard lock(pipe.mLock);
        ASSERT_EQ(36000u, pipe.mMessages.size());
        for (uint32_t i = 0; i < 36000; ++i)
        {
            uint32_t value = ~0u;
            std::memcpy(&value, pipe.mMessages[i].data(),
                        std::min<size_t>(4, pipe.mMessages[i].size()));
            ASSERT_EQ(i, value);
        }
    }
}

// A pipe declared larger than the kernel's socket buffer still carries messages of its declared
// size, each as one message.
TEST(IPC_NamedPipe, AMessageOfTheDeclaredSizeArrivesWholeWhenTheSizeExceedsTheKernelsBuffer)
{
    constexpr int32_t kDeclared = 300000;
    Kt_ServedServer server(kName, kDeclared);
    // The client stays connected until the end: its leaving would be a loss of its own.
    Kt::Child client("ipc_pipe_peer", {"client", kName, "fill:300000", "text:next", "hold"});
    EXPECT_EQ("connected", Line(client));
    EXPECT_EQ("holding", Line(client));

    Kt_RecordingPipe& pipe = server.mPipe;
    ASSERT_TRUE(pipe.WaitUntil([&] { return pipe.mMessages.size() == 2; }));
    std::lock_guard lock(pipe.mLock);
    EXPECT_EQ(std::string(kDeclared, 'f'), pipe.mMessages[0]);
    EXPECT_EQ("next", pipe.mMessages[1]);
    EXPECT_EQ(0, pipe.mLost);
}

TEST(IPC_NamedPipe, AProbeIsDroppedAndAMessageLongerThanTheBufferIsReportedAndDropped)
{
    Kt_ServedServer server(kName, 64);
    Kt::Child client("ipc_pipe_peer",
                     {"client", kName, "probe", "fill:64", "fill:65", "probe", "text:next"});
    EXPECT_EQ("connected", Line(client));
    EXPECT_EQ("done", Line(client));

    Kt_RecordingPipe& pipe = server.mPipe;
    ASSERT_TRUE(pipe.WaitUntil([&] { return pipe.mMessages.size() == 2; }));
    std::lock_guard lock(pipe.mLock);
    EXPECT_EQ(std::string(64, 'f'), pipe.mMessages[0]);
    EXPECT_EQ("next", pipe.mMessages[1]);
    EXPECT_EQ(1, pipe.mAnnounced);
    EXPECT_TRUE(
        KtIPC::LogHas("IPC_NamedPipe::Read '" + kFullName + "' failed: buffer too small!!!"));
}

// The messages of a packed frame are the peer's, as it packed them: the serviced end hands them
// over in turn, reports one longer than its buffer and goes on, and ends the connection at one
// that runs past the frame's end.
TEST(IPC_NamedPipe, APackedFramesMessagesAreCheckedAsTheyAreHandedOver)
{
    for (const size_t takes : Kt::cRunTakes)
    {
        SCOPED_TRACE("run takes " + std::to_string(takes));
        Kt_ServedServer server(kName, 64);
        Kt_RecordingPipe& pipe = server.mPipe;
        pipe.mRunTakes = takes;
        Kt_RawFrames client(kName);
        client.Frame('P', Record("one") + Record(std::string(65, 'x')) + Record("two") +
                              Record(std::string(64, 'y')));
        client.Frame('P', Record("three") + Record("four", 100));
        // The frame before ends the connection; the server may have closed it already, so this
        // send may fail. Either way "after" must never be handed over.
        client.TryFrame('M', "after");

        ASSERT_TRUE(pipe.WaitUntil([&] { return pipe.mLost == 1; }));
        std::lock_guard lock(pipe.mLock);
        EXPECT_EQ((std::vector<std::string>{"one", "two", std::string(64, 'y'), "three"}),
                  pipe.mMessages);
        EXPECT_TRUE(
            KtIPC::LogHas("IPC_NamedPipe::Read '" + kFullName + "' failed: buffer too small!!!"));
        EXPECT_TRUE(KtIPC::LogHas("IPC_NamedPipe::Read '" + kFullName +
                                  "' failed: a packed message runs past its frame"));
    }
}

// Inside a packed frame the service word and a probe are what they are alone: the word announces
// the client and is not handed over, nor is a probe; a first message that is not the word ends
// the connection with nothing handed over.
TEST(IPC_NamedPipe, TheServiceWordAndAProbeInAPackedFrameAreNotHandedOver)
{
    for (const size_t takes : Kt::cRunTakes)
    {
        SCOPED_TRACE("run takes " + std::to_string(takes));
        {
            Kt_ServedServer server(kName, 64);
            Kt_RecordingPipe& pipe = server.mPipe;
            pipe.mRunTakes = takes;
            Kt_RawFrames client(kName, false);
            client.Frame('P', Record(Kt_RawFrames::ServiceWord()) + Record("a") + Record("") +
                                  Record("b") + Record("") + Record("c"));
            ASSERT_TRUE(pipe.WaitUntil([&] { return pipe.mMessages.size() == 3; }));
            std::lock_guard lock(pipe.mLock);
            EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), pipe.mMessages);
            EXPECT_EQ(1, pipe.mAnnounced);
        }
        Kt_ServedServer server(kName, 64);
        Kt_RecordingPipe& pipe = server.mPipe;
        pipe.mRunTakes = takes;
        Kt_RawFrames client(kName, false);
        client.Frame('P', Record("ABCD") + Record("more"));
        ASSERT_TRUE(pipe.WaitUntil([&] { return pipe.mLost == 1; }));
        std::lock_guard lock(pipe.mLock);
        EXPECT_TRUE(pipe.mMessages.empty());
        EXPECT_EQ(0, pipe.mAnnounced);
    }
}

// One step of a serviced end hands over messages for a bounded time: a run of costly messages
// ends it within the few messages between two looks at the clock, and the rest follows in the
// next steps, in order.
TEST(IPC_NamedPipe, AStepOfCostlyMessagesEndsSoonAfterItsTime)
{
    class Kt_CostlyPipe : public Kt_RecordingPipe
    {
    public:
        void Take(const char* inData, size_t inSize) override
        {
            // Eight of them take less than a step, sixteen more.
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(150);
            while (std::chrono::steady_clock::now() < until)
            {
            }
            Kt_RecordingPipe::Take(inData, inSize);
        }
    };
    for (const size_t takes : Kt::cRunTakes)
    {
        SCOPED_TRACE("run takes " + std::to_string(takes));
        // The test's thread serves the pipe, one step at a time.
        Kt_CostlyPipe pipe;
        pipe.mRunTakes = takes;
        pipe.InitServer(kName, 144000);
        Kt_StepServed stepper(pipe);
        IPC_NamedPipe client(eReconnectMode_None);
        client.InitClient(kName, 144000);
        ASSERT_NO_FATAL_FAILURE(stepper.Connect(client));

        constexpr uint32_t kCount = 64;
        client.HoldWrites();
        int32_t written = 0;
        for (uint32_t i = 0; i < kCount; ++i)
            ASSERT_TRUE(client.Write(&i, 4, written, kBound));
        client.ReleaseWrites();
        stepper.Step();
        EXPECT_LE(pipe.mMessages.size(), 16u);
        while (pipe.mMessages.size() < kCount && !HasFailure())
            stepper.Step();
        ASSERT_EQ(kCount, pipe.mMessages.size());
        for (uint32_t i = 0; i < kCount; ++i)
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(&i), 4), pipe.mMessages[i]);
    }
}

// The frames of a held run came together: after a packed frame, one step goes on to the frames
// queued behind it while it has handed over less than a run's worth, and the rest follows in the
// next steps, in order. Only the step's time bound ends it sooner. The step's clock is the test's:
// on the monotonic clock a busy machine may end a step at its time with fewer.
TEST(IPC_NamedPipe, AfterAPackedFrameAStepGoesOnToTheFramesBehindItUpToARunsWorth)
{
    constexpr uint32_t kFrame = 2048;
    struct Case
    {
        uint32_t mPerStep; // 0: the default
        IPC_NamedPipe::StepClock mClock;
        bool mTimeUp; // whether the clock ends the first step by its time
    };
    const Case cases[] = {
        {0, &StillClock, false},
        // A pipe whose own number per step is larger than a run's worth.
        {IPC_NamedPipe::kMessagesAfterPacked + kFrame, &StillClock, false},
        {0, &RacingClock, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.mPerStep) + (test.mTimeUp ? ", time up" : ""));
        const size_t bound = std::max(test.mPerStep, IPC_NamedPipe::kMessagesAfterPacked);
        Kt_RecordingPipe pipe;
        if (test.mPerStep > 0)
            pipe.SetMessagesPerStep(test.mPerStep);
        pipe.SetStepClock(test.mClock);
        pipe.InitServer(kName, 144000);
        Kt_StepServed stepper(pipe);
        IPC_NamedPipe client(eReconnectMode_None);
        client.InitClient(kName, 144000);
        ASSERT_NO_FATAL_FAILURE(stepper.Connect(client));

        // Six packed frames of 2048 records, all in the socket once the release returns.
        constexpr uint32_t kCount = 6 * kFrame;
        client.HoldWrites();
        int32_t written = 0;
        for (uint32_t i = 0; i < kCount; ++i)
            ASSERT_TRUE(client.Write(&i, 4, written, kBound));
        client.ReleaseWrites();
        stepper.Step();
        const size_t first = pipe.mMessages.size();
        if (test.mTimeUp)
        {
            EXPECT_LT(first, bound) << "a step whose time is up ends before its bound";
        }
        else
        {
            EXPECT_GE(first, bound) << "a step whose time is not up goes on to its bound";
            EXPECT_LE(first, bound + kFrame);
        }
        while (pipe.mMessages.size() < kCount && !HasFailure())
            stepper.Step();
        ASSERT_EQ(kCount, pipe.mMessages.size());
        for (uint32_t i = 0; i < kCount; ++i)
            ASSERT_EQ(std::string(reinterpret_cast<const char*>(&i), 4), pipe.mMessages[i]);
    }
}

// Bounded draining: one step of a serviced end takes up to its number of the messages that a
// client wrote one by one, and the rest in the following steps, in order; by default a step takes
// one. A step also ends at its time bound, so a busy machine may see a step take fewer.
TEST(IPC_NamedPipe, AStepTakesUpToItsBoundOfSeparateMessagesAndTheRestFollowInOrder)
{
    for (const uint32_t perStep : {0u, 16u}) // 0: the default
    {
        SCOPED_TRACE(perStep);
        const size_t bound = perStep == 0 ? 1 : perStep;
        // The test's thread serves the pipe, one step at a time.
        Kt_RecordingPipe pipe;
        if (perStep > 0)
            pipe.SetMessagesPerStep(perStep);
        pipe.InitServer(kName, 144000);
        Kt_StepServed stepper(pipe);
        IPC_NamedPipe client(eReconnectMode_None);
        client.InitClient(kName, 144000);
        ASSERT_NO_FATAL_FAILURE(stepper.Connect(client));

        constexpr uint32_t kCount = 40;
        int32_t written = 0;
        for (uint32_t i = 0; i < kCount; ++i)
            ASSERT_TRUE(client.Write(&i, 4, written, kBound));
        size_t most = 0;
        while (pipe.mMessages.size() < kCount && !HasFailure())
        {
            const size_t before = pipe.mMessages.size();
            stepper.Step();
            const size_t served = pipe.mMessages.size() - before;
            EXPECT_LE(served, bound);
            most = std::max(most, served);
        }
        ASSERT_EQ(kCount, pipe.mMessages.size());
        EXPECT_EQ(bound, most) << "no step took as many as its bound allows";
        for (uint32_t i = 0; i < kCount; ++i)
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(&i), 4), pipe.mMessages[i]);
    }
}

TEST(IPC_NamedPipe, AClientWhoseFirstMessageIsNotTheServiceWordIsReportedAndLetGo)
{
    Kt_ServedServer server(kName, 64);
    Kt::Child client("ipc_pipe_peer", {"rawclient", kName, "ABCD", "more"});
    EXPECT_EQ("sent", Line(client));

    Kt_RecordingPipe& pipe = server.mPipe;
    ASSERT_TRUE(pipe.WaitUntil([&] { return pipe.mLost == 1; }));
    std::lock_guard lock(pipe.mLock);
    EXPECT_TRUE(pipe.mMessages.empty());
    EXPECT_EQ(0, pipe.mAnnounced);
    EXPECT_TRUE(KtIPC::LogHas("mClientConnected"));
}

TEST(IPC_NamedPipe, AKilledClientIsLostAndAnOnDemandClientConnectsInItsPlace)
{
    Kt_ServedServer server(kName, 64);
    Kt_RecordingPipe& pipe = server.mPipe;
    {
        Kt::Child client("ipc_pipe_peer", {"client", kName, "text:one", "hold"});
        EXPECT_EQ("connected", Line(client));
        EXPECT_EQ("holding", Line(client));
        ASSERT_TRUE(pipe.WaitUntil([&] { return pipe.mMessages.size() == 1; }));
        client.Kill(SIGKILL);
        EXPECT_EQ(-SIGKILL, client.Wait());
        ASSERT_TRUE(pipe.WaitUntil([&] { return pipe.mLost == 1; }));
    }

    Kt_RecordingPipe onDemand(eReconnectMode_OnDemand);
    onDemand.InitClient(kName, 64);
    EXPECT_FALSE(onDemand.IsConnected());
    // Each write tries one connection at most once per reconnect rate (a busy machine may let
    // the server answer an attempt late).
    int32_t written = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBound);
    while (!onDemand.Write("two", 3, written, kBound) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(onDemand.GetReconnectRate()));
    ASSERT_EQ(3, written);
    EXPECT_EQ(1, onDemand.mOpened);
    ASSERT_TRUE(pipe.WaitUntil([&] { return pipe.mMessages.size() == 2; }));
    std::lock_guard lock(pipe.mLock);
    EXPECT_EQ("two", pipe.mMessages[1]);
    EXPECT_EQ(2, pipe.mOpened);
    EXPECT_EQ(2, pipe.mAnnounced);
}

TEST(IPC_NamedPipe, StopWakesAReaderThreadBlockedOnAnIdlePipe)
{
    Kt_ServerPeer server("idle", 64);
    IPC_NamedPipe client(eReconnectMode_None);
    client.InitClient(kName, 64);
    ASSERT_TRUE(client.Connect(kBound));
    client.StartReadThread();
    EXPECT_TRUE(client.IsReadThreadRunning());
    // Without a time the thread is only asked to end; it goes on waiting for a message.
    EXPECT_FALSE(client.Stop(0));
    EXPECT_TRUE(client.IsReadThreadRunning());
    EXPECT_TRUE(client.Stop(kBound));
    EXPECT_FALSE(client.IsReadThreadRunning());
    EXPECT_TRUE(KtIPC::LogHas("Reader thread gone for '" + kFullName + "'"));
    EXPECT_TRUE(client.IsConnected());
}

TEST(IPC_NamedPipe, WriteAndReadGetsTheAnswerAndVerifyFindsAPeerThatHasGone)
{
    Kt_ServerPeer server("echo", 64);
    Kt_RecordingPipe client(eReconnectMode_None);
    client.InitClient(kName, 64);
    ASSERT_TRUE(client.Connect(kBound));
    const char request[16] = "sixteen bytes..";
    char answer[64] = {};
    int32_t read = 0;
    ASSERT_TRUE(client.WriteAndRead(request, 16, answer, sizeof answer, read, kBound));
    ASSERT_EQ(16, read);
    EXPECT_EQ(0, std::memcmp(request, answer, 16));
    EXPECT_TRUE(client.Verify());

    ASSERT_TRUE(server.mPeer.KillAndWait());
    EXPECT_FALSE(client.Verify());
    EXPECT_FALSE(client.Verify());
    EXPECT_EQ(1, client.mLost);
}

// The client's first message is its service word, which goes with the connection; a probe sends
// nothing (the peer is not woken for it) and still finds a peer that has gone.
TEST(IPC_NamedPipe, TheServiceWordComesFirstAndAProbeSendsNothing)
{
    Plt_Pipe server;
    ASSERT_TRUE(server.Listen(Plt_Pipe::Address(kName), 64, 64));
    Kt_RecordingPipe client(eReconnectMode_None);
    client.InitClient(kName, 64);
    std::thread connector([&] { EXPECT_TRUE(client.Connect(kBound)); });
    ASSERT_EQ(ePlt_Pipe_Ok, server.Accept(kBound));
    connector.join();

    uint32_t word = 0;
    size_t size = 0;
    ASSERT_EQ(ePlt_Pipe_Ok, server.Receive(&word, sizeof word, size, kBound));
    EXPECT_EQ(sizeof word, size);
    EXPECT_EQ(IPC_NamedPipe::kClientServiceWord, word);
    EXPECT_TRUE(client.Verify());
    EXPECT_EQ(ePlt_Pipe_Pending, server.Receive(&word, sizeof word, size, 0));

    server.Disconnect();
    EXPECT_FALSE(client.Verify());
    EXPECT_EQ(1, client.mLost);
}

// A peer that is ending closes its pipes one after the other, so a probe sent when its first pipe
// has gone can still find this one open: the probe then waits for the peer to close it. A peer
// that stays keeps the connection.
TEST(IPC_NamedPipe, AProbeOfALeavingPeerWaitsUntilItClosesItsEnd)
{
    Kt_ServerPeer server("idle", 64);
    Kt_RecordingPipe client(eReconnectMode_None);
    client.InitClient(kName, 64);
    ASSERT_TRUE(client.Connect(kBound));
    EXPECT_TRUE(client.VerifyLeaving(50));
    EXPECT_EQ(0, client.mLost);

    // The peer ends once the probe has found it there and this thread waits for its close.
    const pid_t self = gettid();
    std::thread ending(
        [&]
        {
            EXPECT_TRUE(Kt::WaitUntilPolling(self, kBound));
            EXPECT_TRUE(server.mPeer.KillAndWait());
        });
    EXPECT_FALSE(client.VerifyLeaving(kBound));
    ending.join();
    EXPECT_EQ(1, client.mLost);
}

TEST(IPC_NamedPipe, AWriteThatThePeerDoesNotReadTimesOutAndDisconnects)
{
    Kt_ServerPeer server("noread", 16);
    Kt_RecordingPipe client(eReconnectMode_None);
    client.InitClient(kName, 64);
    ASSERT_TRUE(client.Connect(kBound));
    int32_t written = 0;
    uint32_t accepted = 0;
    while (accepted < 100000 && client.Write(&accepted, 4, written, 20))
        ++accepted;
    // The server's declared buffer (16 bytes) filled after the kernel's own share.
    EXPECT_GE(accepted, 4u);
    EXPECT_LT(accepted, 100000u);
    EXPECT_TRUE(KtIPC::LogHas("Write Timeout on pipe '" + kFullName + "'"));
    // What was accepted but could not go in time is not lost without a word.
    EXPECT_TRUE(KtIPC::LogHas("IPC_NamedPipe '" + kFullName + "' could not deliver "));
    EXPECT_FALSE(client.IsConnected());
    EXPECT_EQ(1, client.mLost);
}

// Another user cannot reach a pipe in this user's private folder; where a careless setup opened
// the way, the server refuses the connection itself, and traces it.
TEST(IPC_NamedPipe, AClientOfAnotherUserIsRefusedAndTraced)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "running a client under a second user id needs root";
    // The user's folder of runtime objects is made private again by every program of ours that
    // opens it, the other tests' among them: the opened way must be this test's alone, in a
    // runtime folder that only it and its peers use (the other user must be able to pass through).
    char runtime[] = "/tmp/kestro-otheruser-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(runtime));
    const Cmn_ScopeExit removeRuntime([&] { std::filesystem::remove_all(runtime); });
    ASSERT_EQ(0, chmod(runtime, 0711));
    const Kt::ScopedEnv ownRuntime("XDG_RUNTIME_DIR", runtime);
    Kt_ServedServer server(kName, 64);
    for (const bool opened : {false, true})
    {
        SCOPED_TRACE(opened ? "folder opened to others" : "private folder");
        std::vector<std::string> arguments{"otheruser", kName};
        if (opened)
            arguments.push_back("open");
        const int code = Kt::RunProgram("ipc_pipe_peer", arguments);
        if (code == 77)
            GTEST_SKIP() << "this system would not let the peer change to the user nobody";
        EXPECT_EQ(0, code);
    }

    // A client of ours that comes after it is served, so the server has seen the refused one.
    Kt::Child client("ipc_pipe_peer", {"client", kName, "text:after"});
    EXPECT_EQ("connected", Line(client));
    Kt_RecordingPipe& pipe = server.mPipe;
    ASSERT_TRUE(pipe.WaitUntil([&] { return pipe.mMessages.size() == 1; }));
    EXPECT_EQ(1, pipe.mOpened);
    EXPECT_TRUE(KtIPC::LogHas("IPC_NamedPipe '" + kFullName +
                              "' refused a client of another user (user 65534"));
}

TEST(IPC_NamedPipe, AClientWithoutServerAndAServerWhoseNameIsTakenNeverConnect)
{
    Kt_RecordingPipe client(eReconnectMode_OnDemand, 60000);
    client.InitClient("Kestro Pipe Nobody", 64);
    EXPECT_FALSE(client.Connect(0));
    int32_t written = 0;
    EXPECT_FALSE(client.Write("x", 1, written, 0));
    EXPECT_EQ(0, client.mOpened);

    IPC_NamedPipe first;
    EXPECT_TRUE(first.InitServer("Kestro Pipe Taken", 64));
    IPC_NamedPipe second;
    EXPECT_TRUE(second.InitServer("Kestro Pipe Taken", 64));
    EXPECT_EQ(ePipeState_Undefined, second.GetState());
    EXPECT_TRUE(KtIPC::LogHas("IPC_NamedPipe::InitServer '\\\\.\\PIPE\\Kestro Pipe Taken' failed: "
                              "Address already in use"));
}
