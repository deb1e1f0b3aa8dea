#include "Platform/Plt_Pipe.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
constexpr uint32_t kBound = 10000;

std::string Addr(const char* inName = "Kestro Pipe Test")
{
    return Plt_Pipe::Address(inName);
}

// Connects a client to a listening server: the client's connect waits until the server took it.
void Join(Plt_Pipe& inServer, Plt_Pipe& inClient, const std::string& inAddress)
{
    auto client =
        std::async(std::launch::async, [&] { return inClient.Connect(inAddress, kBound); });
    ASSERT_EQ(ePlt_Pipe_Ok, inServer.Accept(kBound));
    ASSERT_EQ(ePlt_Pipe_Ok, client.get());
}

struct Pair
{
    explicit Pair(int32_t inReadSize = 4096, int32_t inWriteSize = 4096,
                  const char* inName = "Kestro Pipe Test")
    {
        EXPECT_TRUE(mServer.Listen(Addr(inName), inReadSize, inWriteSize)) << std::strerror(errno);
        Join(mServer, mClient, Addr(inName));
    }
    Plt_Pipe mServer;
    Plt_Pipe mClient;
};

std::string Take(Plt_Pipe& inPipe, EPlt_PipeResult inExpected = ePlt_Pipe_Ok,
                 size_t inCapacity = 64)
{
    std::string buffer(inCapacity, '\0');
    size_t size = 0;
    EXPECT_EQ(inExpected, inPipe.Receive(buffer.data(), inCapacity, size, kBound));
    buffer.resize(std::min(size, inCapacity));
    return buffer;
}

bool IsReady(const Plt_Pipe& inPipe)
{
    Plt_Waitable item = inPipe.Waitable();
    return Plt_WaitAny(&item, 1, 0) == 0;
}
} // namespace

TEST(Plt_Pipe, MessagesArriveWholeAndInOrderAndAProbeIsNotTheEnd)
{
    Pair pair;
    for (const char* text : {"abc", "", "defg"})
        EXPECT_EQ(ePlt_Pipe_Ok, pair.mClient.Send(text, std::strlen(text), 0));
    EXPECT_EQ("abc", Take(pair.mServer));
    EXPECT_EQ("", Take(pair.mServer));
    EXPECT_EQ("defg", Take(pair.mServer));
    EXPECT_EQ(ePlt_Pipe_Ok, pair.mServer.Send("back", 4, 0));
    EXPECT_EQ("back", Take(pair.mClient));
}

TEST(Plt_Pipe, APeerThatLeavesClosesTheConnectionAndTheServerTakesTheNextClient)
{
    Pair pair;
    pair.mClient.Disconnect();
    Take(pair.mServer, ePlt_Pipe_Closed);
    EXPECT_EQ(ePlt_Pipe_Closed, pair.mServer.Send("x", 1, 0));
    pair.mServer.Disconnect();

    Plt_Pipe next;
    Join(pair.mServer, next, Addr());
    EXPECT_EQ(ePlt_Pipe_Ok, next.Send("again", 5, 0));
    EXPECT_EQ("again", Take(pair.mServer));
}

// The declared buffer, not the kernel's charge per message, decides when a sender must wait,
// also while the sends are held: behind what the socket could not take, the holding thread's
// sends queue without the lock, as far as the queue's room goes.
struct BurstCase
{
    const char* mLabel;
    bool mFromClient; // the client sends (against the server's read size), else the server
    int32_t mBufferSize;
    bool mHeld = false;
};

void PrintTo(const BurstCase& inCase, std::ostream* inStream)
{
    *inStream << inCase.mLabel;
}

class Plt_PipeBurst : public testing::TestWithParam<BurstCase>
{
};

TEST_P(Plt_PipeBurst, AFullDeclaredBufferOfSmallMessagesFitsAndAllArriveInOrder)
{
    const BurstCase& burst = GetParam();
    Pair pair(burst.mBufferSize, burst.mBufferSize);
    Plt_Pipe& sender = burst.mFromClient ? pair.mClient : pair.mServer;
    Plt_Pipe& receiver = burst.mFromClient ? pair.mServer : pair.mClient;
    if (burst.mHeld)
        sender.HoldSends();

    const uint32_t fits = static_cast<uint32_t>(burst.mBufferSize) / 4;
    uint32_t sent = 0;
    for (; sent < fits; ++sent)
        ASSERT_EQ(ePlt_Pipe_Ok, sender.Send(&sent, 4, 0)) << sent;
    // Beyond the declared size the queue fills: the kernel holds a few hundred more at most, or,
    // packed, what the frames of its buffer hold.
    const uint32_t kernelShare = burst.mHeld ? 65536 : 2000;
    EPlt_PipeResult result = ePlt_Pipe_Ok;
    while (result == ePlt_Pipe_Ok && sent < fits + kernelShare)
        if ((result = sender.Send(&sent, 4, 0)) == ePlt_Pipe_Ok)
            ++sent;
    EXPECT_EQ(ePlt_Pipe_Timeout, result);
    sender.ReleaseSends();

    for (uint32_t expected = 0; expected < sent; ++expected)
    {
        uint32_t value = ~0u;
        size_t size = 0;
        ASSERT_EQ(ePlt_Pipe_Ok, receiver.Receive(&value, sizeof value, size, kBound));
        ASSERT_EQ(4u, size);
        ASSERT_EQ(expected, value);
    }
    EXPECT_EQ(ePlt_Pipe_Ok, sender.Flush(kBound));
}

INSTANTIATE_TEST_SUITE_P(All, Plt_PipeBurst,
                         testing::Values(BurstCase{"ClientToServer144000", true, 144000},
                                         BurstCase{"ServerToClient4096", false, 4096},
                                         BurstCase{"HeldClientToServer144000", true, 144000, true},
                                         BurstCase{"HeldServerToClient4096", false, 4096, true}),
                         [](const auto& inInfo) { return std::string(inInfo.param.mLabel); });

TEST(Plt_Pipe, AMessageLongerThanTheBufferIsDroppedAndTheNextArrives)
{
    Pair pair;
    const std::string tooLong(17, 'x');
    EXPECT_EQ(ePlt_Pipe_Ok, pair.mClient.Send(tooLong.data(), tooLong.size(), 0));
    EXPECT_EQ(ePlt_Pipe_Ok, pair.mClient.Send("next", 4, 0));
    std::string buffer(16, '\0');
    size_t size = 0;
    EXPECT_EQ(ePlt_Pipe_TooLong, pair.mServer.Receive(buffer.data(), 16, size, kBound));
    EXPECT_EQ(17u, size);
    EXPECT_EQ("next", Take(pair.mServer, ePlt_Pipe_Ok, 16));
}

// On a system whose socket buffers are smaller than the pipe's declared size, a long message
// goes in pieces and still arrives as one; one that outgrows the reader's buffer is dropped whole,
// and the order of everything around it holds (short ones travel packed together).
// With and without look-ahead, which may take a piece, or a whole message, ahead.
TEST(Plt_Pipe, MessagesLongerThanASocketFrameArriveWholeAndInOrder)
{
    Plt_Pipe::LimitSocketBuffer(64 * 1024);
    for (const bool lookAhead : {false, true})
    {
        SCOPED_TRACE(lookAhead ? "look-ahead" : "one frame a receive");
        Pair pair(1000000, 1000000);
        pair.mServer.SetLookAhead(lookAhead);
        const struct
        {
            size_t mSize;     // sent, of bytes 'a' + its place
            size_t mCapacity; // the receiver's buffer
            EPlt_PipeResult mResult;
        } steps[] = {
            {3, 300000, ePlt_Pipe_Ok},   {200000, 300000, ePlt_Pipe_Ok},
            {0, 300000, ePlt_Pipe_Ok},   {70000, 65536, ePlt_Pipe_TooLong},
            {5, 16, ePlt_Pipe_Ok},       {300000, 300000, ePlt_Pipe_Ok},
            {20, 16, ePlt_Pipe_TooLong}, {7, 16, ePlt_Pipe_Ok},
        };
        std::vector<std::string> sent;
        for (size_t i = 0; i < std::size(steps); ++i)
            sent.emplace_back(steps[i].mSize, static_cast<char>('a' + i));
        // The sender's queue holds no more than the largest buffer a pipe declares: it sends
        // while the receiver reads.
        auto sending = std::async(
            std::launch::async,
            [&]
            {
                for (const std::string& message : sent)
                    if (pair.mClient.Send(message.data(), message.size(), kBound) != ePlt_Pipe_Ok)
                        return false;
                return true;
            });
        for (size_t i = 0; i < std::size(steps); ++i)
        {
            std::string buffer(steps[i].mCapacity, '\0');
            size_t size = 0;
            ASSERT_EQ(steps[i].mResult,
                      pair.mServer.Receive(buffer.data(), buffer.size(), size, kBound))
                << i;
            EXPECT_EQ(steps[i].mSize, size) << i;
            if (steps[i].mResult == ePlt_Pipe_Ok)
            {
                EXPECT_TRUE(buffer.compare(0, size, sent[i]) == 0) << i;
            }
        }
        EXPECT_TRUE(sending.get());
        EXPECT_EQ(ePlt_Pipe_Ok, pair.mClient.Flush(kBound));
    }
    Plt_Pipe::LimitSocketBuffer(0);
}

// An end that closes right after its sends still delivers them as its peer reads, and the peer
// reads them all even when the closing end left a message of the peer's unread.
TEST(Plt_Pipe, WhatWasSentBeforeADisconnectIsStillReadByThePeer)
{
    constexpr uint32_t kCount = 5000; // beyond what the kernel takes at once: the queue holds most
    Pair pair(65536, 65536);
    ASSERT_EQ(ePlt_Pipe_Ok, pair.mServer.Send("unread", 6, 0));
    std::promise<void> gate;
    auto read = std::async(std::launch::async,
                           [&]
                           {
                               gate.get_future().wait();
                               uint32_t expected = 0, value = ~0u;
                               size_t size = 0;
                               while (pair.mServer.Receive(&value, sizeof value, size, kBound) ==
                                          ePlt_Pipe_Ok &&
                                      value == expected)
                                   ++expected;
                               return expected;
                           });
    for (uint32_t i = 0; i < kCount; ++i)
        ASSERT_EQ(ePlt_Pipe_Ok, pair.mClient.Send(&i, 4, 0)) << i;
    gate.set_value();
    EXPECT_EQ(0u, pair.mClient.Disconnect());
    EXPECT_EQ(kCount, read.get()); // then the end of the connection
}

// A sender that waits without limit for room wakes when another thread disconnects the end
// (after the disconnect has given the peer, which does not read, its second to make room).
TEST(Plt_Pipe, ADisconnectWakesASenderWaitingForRoomWithoutLimit)
{
    for (int round = 0; round < 3; ++round)
    {
        Pair pair(16, 16);
        uint32_t word = 0;
        while (pair.mClient.Send(&word, 4, 0) == ePlt_Pipe_Ok)
            ++word;
        auto send = std::async(std::launch::async,
                               [&] { return pair.mClient.Send(&word, 4, kPlt_Infinite); });
        pair.mClient.Disconnect();
        ASSERT_EQ(ePlt_Pipe_Closed, send.get()) << round;
    }
}

TEST(Plt_Pipe, ASecondClientIsTurnedAwayWhileOneIsConnected)
{
    Pair pair;
    Plt_Pipe second;
    EXPECT_EQ(ePlt_Pipe_Pending, second.Connect(Addr(), kBound));
    EXPECT_EQ(EBUSY, errno);
    EXPECT_EQ(ePlt_Pipe_Ok, pair.mClient.Send("first", 5, 0));
    EXPECT_EQ("first", Take(pair.mServer));
}

TEST(Plt_Pipe, AClientThatComesAfterTheConnectedOneHungUpWaitsToBeTakenRatherThanTurnedAway)
{
    Pair pair;
    pair.mClient.Disconnect();
    // The server has not looked at its connection since: the newcomer waits for it to be taken
    // (until its own time runs out) instead of being told the pipe is busy.
    Plt_Pipe next;
    EXPECT_EQ(ePlt_Pipe_Pending, next.Connect(Addr(), 200));
    EXPECT_EQ(ETIMEDOUT, errno);

    Take(pair.mServer, ePlt_Pipe_Closed);
    pair.mServer.Disconnect();
    Join(pair.mServer, next, Addr());
    EXPECT_EQ(ePlt_Pipe_Ok, next.Send("next", 4, 0));
    EXPECT_EQ("next", Take(pair.mServer));
}

// An attempt whose time ran out before the server took it is not left for the server to take
// after the client has gone: the client goes on with it, and the server serves that client once
// (its first message came once); a client that disconnects instead closes it.
TEST(Plt_Pipe, AnAttemptTheServerTakesLateIsTheOneTheClientGoesOnWith)
{
    Plt_Pipe server;
    ASSERT_TRUE(server.Listen(Addr(), 64, 64));
    Plt_Pipe client;
    EXPECT_EQ(ePlt_Pipe_Pending, client.Connect(Addr(), 20, "word", 4));
    EXPECT_EQ(ETIMEDOUT, errno);
    ASSERT_EQ(ePlt_Pipe_Ok, server.Accept(kBound));
    ASSERT_EQ(ePlt_Pipe_Ok, client.Connect(Addr(), kBound, "word", 4));
    EXPECT_EQ(ePlt_Pipe_Ok, client.Send("next", 4, 0));
    EXPECT_EQ("word", Take(server));
    EXPECT_EQ("next", Take(server));
    client.Disconnect();
    Take(server, ePlt_Pipe_Closed);
    server.Disconnect();

    Plt_Pipe gone;
    EXPECT_EQ(ePlt_Pipe_Pending, gone.Connect(Addr(), 20, "word", 4));
    gone.Disconnect();
    EXPECT_EQ(ePlt_Pipe_Pending, server.Accept(0));
}

TEST(Plt_Pipe, ConnectWithoutServerAndListenOnATakenNameFail)
{
    Plt_Pipe client;
    EXPECT_EQ(ePlt_Pipe_Pending, client.Connect(Addr("Kestro Pipe Nobody"), 0));
    EXPECT_EQ(ECONNREFUSED, errno);

    {
        Plt_Pipe first;
        ASSERT_TRUE(first.Listen(Addr(), 16, 16));
        Plt_Pipe second;
        EXPECT_FALSE(second.Listen(Addr(), 16, 16));
        EXPECT_EQ(EADDRINUSE, errno);
    }
    // The name is free again as soon as its server is gone, and its files with it (mended: the
    // server's lock file stayed).
    EXPECT_FALSE(std::filesystem::exists(Addr()));
    EXPECT_FALSE(std::filesystem::exists(Addr() + ".lock"));
    Plt_Pipe third;
    EXPECT_TRUE(third.Listen(Addr(), 16, 16));
}

TEST(Plt_Pipe, ACancelWakesEveryKindOfWait)
{
    Pair pair(16, 16);
    Plt_Pipe listener;
    ASSERT_TRUE(listener.Listen(Addr("Kestro Pipe Idle"), 16, 16));
    // Fill the client's queue, so that a send must wait.
    uint32_t word = 0;
    while (pair.mClient.Send(&word, 4, 0) == ePlt_Pipe_Ok)
        ++word;

    auto receive = std::async(std::launch::async,
                              [&]
                              {
                                  char byte;
                                  size_t size;
                                  return pair.mClient.Receive(&byte, 1, size, kPlt_Infinite);
                              });
    auto send =
        std::async(std::launch::async, [&] { return pair.mClient.Send(&word, 4, kPlt_Infinite); });
    auto accept = std::async(std::launch::async, [&] { return listener.Accept(kPlt_Infinite); });
    auto flush = std::async(std::launch::async, [&] { return pair.mClient.Flush(kPlt_Infinite); });
    Pair idle(16, 16, "Kestro Pipe Answer");
    auto answer = std::async(std::launch::async,
                             [&]
                             {
                                 char byte;
                                 size_t size;
                                 return idle.mClient.ReceiveAnswer(&byte, 1, size, kPlt_Infinite);
                             });
    pair.mClient.SetCancel(true);
    idle.mClient.SetCancel(true);
    listener.SetCancel(true);
    EXPECT_EQ(ePlt_Pipe_Cancelled, answer.get());
    EXPECT_EQ(ePlt_Pipe_Cancelled, receive.get());
    EXPECT_EQ(ePlt_Pipe_Cancelled, send.get());
    EXPECT_EQ(ePlt_Pipe_Cancelled, accept.get());
    EXPECT_EQ(ePlt_Pipe_Cancelled, flush.get());
    EXPECT_FALSE(pair.mClient.Pause(kBound));

    pair.mClient.SetCancel(false);
    EXPECT_TRUE(pair.mClient.Pause(0));
    EXPECT_TRUE(pair.mClient.IsConnected());
}

TEST(Plt_Pipe, DisconnectWakesAReceiverInAnotherThread)
{
    Pair pair;
    auto receive = std::async(std::launch::async,
                              [&]
                              {
                                  char byte;
                                  size_t size;
                                  return pair.mClient.Receive(&byte, 1, size, kPlt_Infinite);
                              });
    pair.mClient.Disconnect();
    EXPECT_EQ(ePlt_Pipe_Closed, receive.get());
}

TEST(Plt_Pipe, FlushWaitsUntilThePeerHasReadEverything)
{
    Pair pair;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(ePlt_Pipe_Ok, pair.mServer.Send("abcd", 4, 0));
    EXPECT_EQ(ePlt_Pipe_Timeout, pair.mServer.Flush(20));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ("abcd", Take(pair.mClient));
    EXPECT_EQ(ePlt_Pipe_Ok, pair.mServer.Flush(kBound));
}

TEST(Plt_Pipe, TheWaitableShowsAWaitingClientAMessageOrTheEvent)
{
    Plt_Pipe server;
    ASSERT_TRUE(server.Listen(Addr(), 64, 64));
    EXPECT_FALSE(IsReady(server));
    server.SetEvent();
    EXPECT_TRUE(IsReady(server));
    server.ResetEvent();
    EXPECT_FALSE(IsReady(server));

    Plt_Pipe client;
    auto connect = std::async(std::launch::async, [&] { return client.Connect(Addr(), kBound); });
    Plt_Waitable item = server.Waitable();
    EXPECT_EQ(0, Plt_WaitAny(&item, 1, kBound)); // the client waits to be taken
    ASSERT_EQ(ePlt_Pipe_Ok, server.Accept(0));
    ASSERT_EQ(ePlt_Pipe_Ok, connect.get());
    EXPECT_FALSE(IsReady(server));
    ASSERT_EQ(ePlt_Pipe_Ok, client.Send("m", 1, 0));
    EXPECT_EQ(0, Plt_WaitAny(&item, 1, kBound));
    EXPECT_EQ("m", Take(server));
    EXPECT_FALSE(IsReady(server));
    client.Disconnect();
    EXPECT_EQ(0, Plt_WaitAny(&item, 1, kBound)); // the end of the connection
}

namespace
{
// Whether the pipe has a message now, without waiting.
bool HasMessage(Plt_Pipe& inPipe)
{
    char buffer[64];
    size_t size = 0;
    return inPipe.Receive(buffer, sizeof buffer, size, 0) != ePlt_Pipe_Pending;
}

// Receives count 4-byte counters; how many came in order from zero.
uint32_t TakeCounters(Plt_Pipe& inPipe, uint32_t inCount)
{
    uint32_t expected = 0, value = ~0u;
    size_t size = 0;
    while (expected < inCount &&
           inPipe.Receive(&value, sizeof value, size, kBound) == ePlt_Pipe_Ok && value == expected)
        ++expected;
    return expected;
}
} // namespace

TEST(Plt_PipeHold, HeldSendsWaitForTheReleaseThenArriveInOrderAndLaterOnesGoAtOnce)
{
    Pair pair;
    pair.mServer.HoldSends();
    for (uint32_t i = 0; i < 3; ++i)
        ASSERT_EQ(ePlt_Pipe_Ok, pair.mServer.Send(&i, 4, 0));
    EXPECT_FALSE(HasMessage(pair.mClient));
    pair.mServer.ReleaseSends();
    EXPECT_EQ(3u, TakeCounters(pair.mClient, 3));
    ASSERT_EQ(ePlt_Pipe_Ok, pair.mServer.Send("abcd", 4, 0));
    EXPECT_EQ("abcd", Take(pair.mClient));
}

// More than a held queue's worth goes without the release, and nothing is reordered or lost,
// even beyond what the socket takes at once.
TEST(Plt_PipeHold, AHoldOfMoreThanItsLimitGoesWithoutTheRelease)
{
    constexpr uint32_t kCount = 20000; // 160,000 bytes with their lengths: ten frames' worth
    Pair pair(144000, 144000);
    pair.mServer.HoldSends();
    std::atomic<uint32_t> taken{0};
    auto read = std::async(std::launch::async,
                           [&]
                           {
                               uint32_t value = ~0u;
                               size_t size = 0;
                               while (taken < kCount &&
                                      pair.mClient.Receive(&value, sizeof value, size, kBound) ==
                                          ePlt_Pipe_Ok &&
                                      value == taken)
                                   ++taken;
                           });
    for (uint32_t i = 0; i < kCount; ++i)
        ASSERT_EQ(ePlt_Pipe_Ok, pair.mServer.Send(&i, 4, kBound)) << i;
    for (int waited = 0; taken < kCount / 2 && waited < int(kBound); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(taken.load(), kCount / 2);
    pair.mServer.ReleaseSends();
    read.get();
    EXPECT_EQ(kCount, taken.load());
}

// A held burst's frames are cut at whole messages wherever the lengths change: runs of one
// length, a lone message of another, runs of a longer one, in runs that straddle the frames.
TEST(Plt_PipeHold, AHeldBurstOfChangingLengthsArrivesWholeAndInOrder)
{
    constexpr uint32_t kCount = 15000;
    auto lengthOf = [](uint32_t inIndex)
    {
        if (inIndex % 700 == 699)
            return size_t{13};
        return (inIndex / 700) % 5 == 4 ? size_t{24} : size_t{4};
    };
    auto messageOf = [&](uint32_t inIndex)
    {
        std::string message(lengthOf(inIndex), static_cast<char>(inIndex & 0x7F));
        std::memcpy(message.data(), &inIndex, sizeof inIndex);
        return message;
    };
    Pair pair(144000, 144000);
    auto read = std::async(std::launch::async,
                           [&]
                           {
                               char buffer[64];
                               size_t size = 0;
                               uint32_t taken = 0;
                               while (taken < kCount &&
                                      pair.mClient.Receive(buffer, sizeof buffer, size, kBound) ==
                                          ePlt_Pipe_Ok &&
                                      std::string(buffer, size) == messageOf(taken))
                                   ++taken;
                               return taken;
                           });
    pair.mServer.HoldSends();
    for (uint32_t i = 0; i < kCount; ++i)
    {
        const std::string message = messageOf(i);
        ASSERT_EQ(ePlt_Pipe_Ok, pair.mServer.Send(message.data(), message.size(), kBound)) << i;
    }
    pair.mServer.ReleaseSends();
    EXPECT_EQ(kCount, read.get());
}

// A long held burst's first frame goes as soon as it is full, so that the reader starts on it
// while the rest is written, and the next two frames as soon as they are; what follows them waits
// for the release (or four frames' worth).
TEST(Plt_PipeHold, TheFirstFramesOfALongHeldBurstGoWithoutTheRelease)
{
    constexpr uint32_t kFrame = 2048; // 4-byte messages with their lengths in a packed frame
    constexpr uint32_t kEarly = 3 * kFrame;
    constexpr uint32_t kCount = kEarly + 100;
    Pair pair(144000, 144000);
    pair.mServer.HoldSends();
    for (uint32_t i = 0; i < kCount; ++i)
        ASSERT_EQ(ePlt_Pipe_Ok, pair.mServer.Send(&i, 4, kBound)) << i;
    EXPECT_EQ(kEarly, TakeCounters(pair.mClient, kEarly));
    EXPECT_FALSE(HasMessage(pair.mClient));
    pair.mServer.ReleaseSends();
    uint32_t value = ~0u;
    size_t size = 0;
    for (uint32_t i = kEarly; i < kCount; ++i)
    {
        ASSERT_EQ(ePlt_Pipe_Ok, pair.mClient.Receive(&value, sizeof value, size, kBound)) << i;
        ASSERT_EQ(i, value);
    }
}

// The holding thread's sends take no lock while the held queue has room; another thread's send
// that follows them (here: after a join) still comes after every one of them, and the holder's
// later sends after it.
TEST(Plt_PipeHold, ASendOfAnotherThreadComesAfterTheHeldSendsBeforeIt)
{
    Pair pair(144000, 144000);
    pair.mServer.HoldSends();
    std::vector<uint32_t> expected;
    auto send = [&](uint32_t inValue)
    {
        expected.push_back(inValue);
        return pair.mServer.Send(&inValue, 4, kBound);
    };
    for (uint32_t i = 0; i < 100; ++i)
        ASSERT_EQ(ePlt_Pipe_Ok, send(i));
    std::thread([&] { EXPECT_EQ(ePlt_Pipe_Ok, send(1000)); }).join();
    for (uint32_t i = 100; i < 200; ++i)
        ASSERT_EQ(ePlt_Pipe_Ok, send(i));
    pair.mServer.ReleaseSends();
    std::vector<uint32_t> received;
    uint32_t value = 0;
    size_t size = 0;
    while (received.size() < expected.size() &&
           pair.mClient.Receive(&value, sizeof value, size, kBound) == ePlt_Pipe_Ok)
        received.push_back(value);
    EXPECT_EQ(expected, received);
}

// A question sent while sends are held goes when its answer is waited for.
TEST(Plt_PipeHold, WaitingForAnAnswerSendsTheHeldQuestion)
{
    Pair pair;
    pair.mClient.HoldSends();
    auto echo = std::async(std::launch::async,
                           [&]
                           {
                               const std::string question = Take(pair.mServer);
                               return pair.mServer.Send(question.data(), question.size(), kBound);
                           });
    ASSERT_EQ(ePlt_Pipe_Ok, pair.mClient.Send("ping", 4, 0));
    char answer[16];
    size_t size = 0;
    EXPECT_EQ(ePlt_Pipe_Ok, pair.mClient.ReceiveAnswer(answer, sizeof answer, size, 2000));
    EXPECT_EQ("ping", std::string(answer, size));
    EXPECT_EQ(ePlt_Pipe_Ok, echo.get());
}

TEST(Plt_PipeHold, AFlushOrADisconnectSendsWhatIsHeld)
{
    Pair pair;
    pair.mServer.HoldSends();
    for (uint32_t i = 0; i < 3; ++i)
        ASSERT_EQ(ePlt_Pipe_Ok, pair.mServer.Send(&i, 4, 0));
    EXPECT_EQ(ePlt_Pipe_Timeout, pair.mServer.Flush(20)); // pushed, not yet read
    EXPECT_EQ(3u, TakeCounters(pair.mClient, 3));

    pair.mClient.HoldSends();
    for (uint32_t i = 0; i < 3; ++i)
        ASSERT_EQ(ePlt_Pipe_Ok, pair.mClient.Send(&i, 4, 0));
    EXPECT_EQ(0u, pair.mClient.Disconnect());
    EXPECT_EQ(3u, TakeCounters(pair.mServer, 3));
}

// With look-ahead, a receive that does not wait brings the frame behind the one it takes, when
// there is one: the reader learns without another system call whether a further step would find
// anything.
TEST(Plt_Pipe, AReceiveTellsWhetherAnotherMessageWaitedBehindIt)
{
    Pair pair;
    pair.mServer.SetLookAhead(true);
    // A send into an empty queue is in the peer's socket when it returns.
    ASSERT_EQ(ePlt_Pipe_Ok, pair.mClient.Send("one", 3, 0));
    EXPECT_EQ("one", Take(pair.mServer));
    EXPECT_FALSE(pair.mServer.MayHaveMore());
    EXPECT_FALSE(pair.mServer.HasStaged());

    ASSERT_EQ(ePlt_Pipe_Ok, pair.mClient.Send("two", 3, 0));
    ASSERT_EQ(ePlt_Pipe_Ok, pair.mClient.Send("three", 5, 0));
    EXPECT_EQ("two", Take(pair.mServer));
    EXPECT_TRUE(pair.mServer.HasStaged());
    EXPECT_TRUE(pair.mServer.MayHaveMore());
    EXPECT_EQ("three", Take(pair.mServer));
    EXPECT_FALSE(pair.mServer.HasStaged());
}

namespace
{
// A client that writes frames of its own making, as a program that does not use the pipe layer
// (or a hostile one) can: one kind byte, then the bytes.
class RawClient
{
public:
    explicit RawClient(const std::string& inAddress)
    {
        mFd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, inAddress.c_str(), inAddress.size() + 1);
        EXPECT_EQ(0, connect(mFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr))
            << std::strerror(errno);
    }
    ~RawClient() { close(mFd); }
    void Frame(char inKind, const std::string& inBytes = {})
    {
        const std::string frame = inKind + inBytes;
        EXPECT_EQ(ssize_t(frame.size()), send(mFd, frame.data(), frame.size(), MSG_NOSIGNAL));
    }
    int mFd = -1;
};

// A server that has taken a raw client.
struct RawPair
{
    RawPair()
    {
        EXPECT_TRUE(mServer.Listen(Addr(), 4096, 4096));
        mClient = std::make_unique<RawClient>(Addr());
        EXPECT_EQ(ePlt_Pipe_Ok, mServer.Accept(kBound));
    }
    Plt_Pipe mServer;
    std::unique_ptr<RawClient> mClient;
};

std::string Packed(const std::vector<std::string>& inMessages)
{
    std::string bytes;
    for (const std::string& message : inMessages)
    {
        const uint32_t length = static_cast<uint32_t>(message.size());
        bytes.append(reinterpret_cast<const char*>(&length), sizeof length).append(message);
    }
    return bytes;
}
} // namespace

// The rest of a message in pieces is not waited for beyond the receiver's own time: the message
// stays pending, and the receive that finds its last piece returns it whole.
TEST(Plt_PipeFrames, AMessageWhoseRestHasNotComeStaysPendingUntilItComes)
{
    RawPair pair;
    pair.mClient->Frame('F', "first ");
    std::string buffer(64, '\0');
    size_t size = 0;
    EXPECT_EQ(ePlt_Pipe_Pending, pair.mServer.Receive(buffer.data(), buffer.size(), size, 0));
    pair.mClient->Frame('F', "second ");
    EXPECT_EQ(ePlt_Pipe_Timeout, pair.mServer.Receive(buffer.data(), buffer.size(), size, 20));
    pair.mClient->Frame('L', "last");
    pair.mClient->Frame('M', "next");
    EXPECT_EQ("first second last", Take(pair.mServer));
    EXPECT_EQ("next", Take(pair.mServer));

    // A peer that keeps sending pieces does not keep a receive that does not wait: it takes some
    // and leaves the rest ready for the next one.
    for (int i = 0; i < 100; ++i)
        pair.mClient->Frame('F', "x");
    EXPECT_EQ(ePlt_Pipe_Pending, pair.mServer.Receive(buffer.data(), buffer.size(), size, 0));
    EXPECT_TRUE(IsReady(pair.mServer));
    pair.mClient->Frame('L', "!");
    EXPECT_EQ(std::string(100, 'x') + "!", Take(pair.mServer, ePlt_Pipe_Ok, 128));
}

// Behind a packed frame the receiver expects another and receives into its staging buffer
// first: a frame of any other kind still arrives whole in the caller's buffer (longer than a
// packed frame, in pieces, or empty), one too long for it is dropped, and what follows holds.
TEST(Plt_PipeFrames, AFrameBehindAPackedOneArrivesWholeWhateverItsKind)
{
    auto pattern = [](size_t inSize, char inFirst)
    {
        std::string bytes(inSize, '\0');
        for (size_t i = 0; i < inSize; ++i)
            bytes[i] = static_cast<char>(inFirst + i % 23);
        return bytes;
    };
    const std::string longer = pattern(20000, 'a'); // more than a packed frame holds
    const std::string piece = pattern(17000, 'b');
    const struct
    {
        const char* mLabel;
        std::vector<std::pair<char, std::string>> mFrames;
        size_t mCapacity;
        std::vector<std::string> mMessages; // as received; "!" + length: dropped as too long
    } rounds[] = {
        {"longer than a packed frame",
         {{'P', Packed({"one", "two"})}, {'M', longer}},
         65536,
         {"one", "two", longer}},
        {"short and empty",
         {{'P', Packed({"three"})}, {'M', "four"}, {'P', Packed({"x"})}, {'M', ""}},
         65536,
         {"three", "four", "x", ""}},
        {"in pieces",
         {{'P', Packed({"five"})}, {'F', piece}, {'L', "end"}},
         65536,
         {"five", piece + "end"}},
        {"too long for the buffer",
         {{'P', Packed({"six"})},
          {'M', longer},
          {'P', Packed({"seven"})},
          {'M', pattern(100, 'c')},
          {'M', "eight"}},
         64,
         {"six", "!20000", "seven", "!100", "eight"}},
    };
    RawPair pair;
    for (const auto& round : rounds)
    {
        SCOPED_TRACE(round.mLabel);
        for (const auto& [kind, bytes] : round.mFrames)
            pair.mClient->Frame(kind, bytes);
        for (const std::string& expected : round.mMessages)
        {
            std::string buffer(round.mCapacity, '\0');
            size_t size = 0;
            const EPlt_PipeResult result =
                pair.mServer.Receive(buffer.data(), buffer.size(), size, kBound);
            if (expected[0] == '!')
            {
                EXPECT_EQ(ePlt_Pipe_TooLong, result);
                EXPECT_EQ(expected.substr(1), std::to_string(size));
                continue;
            }
            ASSERT_EQ(ePlt_Pipe_Ok, result);
            buffer.resize(size);
            EXPECT_TRUE(buffer == expected) << "a message of " << expected.size() << " bytes";
        }
    }
}

// Frames that no sender of ours makes end the connection, as a protocol error; the frames before
// them are delivered.
TEST(Plt_PipeFrames, FramesThatBreakTheRulesEndTheConnection)
{
    const struct
    {
        const char* mLabel;
        char mKind;
        std::string mBytes;
    } cases[] = {
        {"an empty packed frame", 'P', ""},
        {"a packed frame whose message runs past its end", 'P', Packed({"abc"}).substr(0, 6)},
        {"a last piece of no message", 'L', "whole?"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        RawPair pair;
        pair.mClient->Frame('M', "before");
        pair.mClient->Frame(c.mKind, c.mBytes);
        pair.mClient->Frame('M', "after");
        EXPECT_EQ("before", Take(pair.mServer));
        Take(pair.mServer, ePlt_Pipe_Closed);
        EXPECT_EQ(EPROTO, errno);
    }
    // A message that begins inside another one is no better.
    RawPair pair;
    pair.mClient->Frame('F', "part");
    pair.mClient->Frame('M', "intruder");
    Take(pair.mServer, ePlt_Pipe_Closed);
    EXPECT_EQ(EPROTO, errno);
}

// A socket file whose server ended without removing it does not keep the name: the next server
// takes it, and clients reach that one.
TEST(Plt_Pipe, ASocketFileLeftByAServerThatEndedIsReplaced)
{
    const std::string address = Addr();
    {
        const int stale = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, address.c_str(), address.size() + 1);
        ASSERT_EQ(0, bind(stale, reinterpret_cast<sockaddr*>(&addr), sizeof addr));
        close(stale);
    }
    Plt_Pipe client;
    EXPECT_EQ(ePlt_Pipe_Pending, client.Connect(address, 0));
    EXPECT_EQ(ECONNREFUSED, errno);
    Pair pair;
    EXPECT_EQ(ePlt_Pipe_Ok, pair.mClient.Send("here", 4, 0));
    EXPECT_EQ("here", Take(pair.mServer));
}

// A server that declares a read buffer beyond any of the console's gets a client queue of the
// largest: what the client holds for it (and what it asks of the kernel) stays bounded.
TEST(Plt_Pipe, AServersDeclaredReadSizeIsCappedAtTheLargestBuffer)
{
    Pair pair(INT32_MAX, 4096);
    const uint32_t bound = Plt_Pipe::kMaxBuffer / 4 + 100000;
    uint32_t sent = 0;
    EPlt_PipeResult result = ePlt_Pipe_Ok;
    while (result == ePlt_Pipe_Ok && sent < bound)
        if ((result = pair.mClient.Send(&sent, 4, 0)) == ePlt_Pipe_Ok)
            ++sent;
    EXPECT_EQ(ePlt_Pipe_Timeout, result);
    EXPECT_EQ(sent, TakeCounters(pair.mServer, sent));
}
