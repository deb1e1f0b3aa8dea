// The road of one change between two processes. The data model's side is this program started
// again with --serve: the server console in its block, the client notifier, the update blocks and
// the GUI's request and reply pipes, served by the data model's event manager. This process is the
// GUI's own client: its copy of the console, its request writer, its reader applying every message
// to its property, and the sync watcher. Measured from the GUI's side:
//   (a) one request -> apply -> notification round trip (the fader's RequestValue, until the
//       fader's behaviour has run on the plain notification);
//   (b) connect -> synced: the re-send of every value-carrying property and the sync text when the
//       client connects, until the sync watcher has notified the marked properties; and a burst of
//       changes to every property of the console (each published as its change is), in messages
//       per second, every message counted.
// Beside each, the same traffic over bare SOCK_SEQPACKET sockets with a forked peer: the same
// message sizes, in the same pattern; for the connect re-send both sockets are connected afresh
// each time, as the client's pipes are. The pipes pack a burst and a re-send into frames of up to
// 16 KiB, so the fair peer of each packs the same messages into the same frames and this side walks
// them, copying each message's bytes into a slot of its own (the plainest apply); the peer that
// sends one message per call stays as a second line. The round trip, the re-send and the burst run
// once more in alternating blocks with their bare peers, whose ratio holds under a moving load.
// Rates are wall-clock. What the packed peer of the burst leaves out: the data model's side asks
// every property whether it is sent with its value and hands each change to the notifier, which
// claims the change's bit in the client's shared update block (one atomic operation per word of
// the block within a batch) before it writes the message; the client's side hands each message to
// its property's reader and clears the bits again (a word at a time for unobserved properties).
// The peer only copies the bytes into frames and out into slots.
#include "GUI/Client/GUI_DMPipes.h"
#include "GUI/Client/GUI_SyncWatcher.h"
#include "IPC/IPC_Event.h"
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

// The bare baseline talks to the kernel directly, as nothing in the system does.
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr const char* kReadyName = "Kestro Bench Data Model Ready";
constexpr uint32_t kBound = 10000;
// The messenger on which the client asks the data model for a burst, and on which the end of
// the burst comes back.
constexpr int32_t kBurstMessenger = 2;

// The data model's side: on the text "burst" every property of the console publishes a change,
// and the text "end" follows.
class Kt_BurstRecipient : public DM_MessageRecipient
{
public:
    explicit Kt_BurstRecipient(DM_Messenger& inMessenger) : mMessenger(inMessenger) {}
    void OnText(const Cmn_String& inText) override
    {
        if (!(inText == "burst"))
            return;
        for (uint32_t id = 1; id <= DM_PropertyBase::GetPropertyCount(); ++id)
        {
            DM_PropertyBase* property = DM_PropertyBase::GetProperty(id);
            if (property->IsSentInline())
                property->SendValue(kClientMask_AllClients, kValueMsgKind_Change);
            else
                property->NotifyClients();
        }
        mMessenger.SendTextMessage("end", kClientMask_GUI);
    }

private:
    DM_Messenger& mMessenger;
};

int Serve()
{
    return KtBench::ServeDataModel(
        kReadyName,
        [](DM_ServerConsole& inConsole)
        {
            DM_Messenger& messenger = inConsole.mMessengers[kBurstMessenger];
            messenger.AddValueChangedBehavior(new Kt_BurstRecipient(messenger));
        });
}

// The client: counts what arrives, notes the texts that end a sync and a burst, and applies every
// message to its property as the GUI does.
class Kt_CountingReader : public GUI_DMtoGUIPipe
{
public:
    explicit Kt_CountingReader(DM_UpdateBits* inBits) : GUI_DMtoGUIPipe(inBits, nullptr) {}

    uint64_t mMessages = 0;
    uint32_t mLastPlain = 0;
    bool mEndSeen = false;
    uint32_t mSyncID = 0;
    uint32_t mEndID = 0;

protected:
    void OnNotification(const DM_Notification& inNotification) override
    {
        ++mMessages;
        if (inNotification.mKind == eDM_Notification_Plain)
            mLastPlain = inNotification.mPropertyID;
        else if (inNotification.mKind == eDM_Notification_Text &&
                 (inNotification.mPropertyID == mSyncID || inNotification.mPropertyID == mEndID))
            mEndSeen = true;
        GUI_DMtoGUIPipe::OnNotification(inNotification);
    }
};

// Set when the fader's behaviour ran, and when the sync watcher ended a sync.
bool gFaderSeen = false;
bool gSynced = false;

class Kt_FaderSeen : public DM_ValueChangedBehavior<int32_t>
{
public:
    void OnValueChanged(DM_Property<int32_t>*, const int32_t*) override { gFaderSeen = true; }
};

void NoteSynced()
{
    gSynced = true;
}

struct Kt_Client
{
    GUI_GUItoDMPipe* mConnection = nullptr;
    Kt_CountingReader* mReader = nullptr;
    Cmn_EventManager* mManager = nullptr;
    std::unique_ptr<DM_SharedConsole> mConsole;

    // Serves the reply pipe on this thread until the condition holds.
    template <class Done> bool ServeUntil(Done inDone)
    {
        while (!inDone())
            if (mManager->ProcessOneEvent(kBound) != eIF_Event_Handled)
                return false;
        return true;
    }
} gClient;

// The pipe's packed frame: its kind byte, then whole messages ({uint32_t length, bytes}) up to
// this many bytes.
constexpr size_t kPackedFrame = 16384;

// The plan's messages packed as the pipe packs them, a frame sent when the next would not fit;
// a message longer than a packed frame goes alone in a frame of its own ('M').
bool SendPacked(int inFd, const std::vector<uint32_t>& inPlan, const char* inBytes, char* ioFrame)
{
    ioFrame[0] = 'P';
    size_t used = 0;
    for (uint32_t size : inPlan)
    {
        if (used > 0 && used + 4 + size > kPackedFrame)
        {
            if (send(inFd, ioFrame, 1 + used, MSG_NOSIGNAL) < 0)
                return false;
            used = 0;
        }
        if (4 + size > kPackedFrame)
        {
            ioFrame[1] = 'M'; // the frame is empty here
            std::memcpy(ioFrame + 2, inBytes, size);
            if (send(inFd, ioFrame + 1, 1 + size, MSG_NOSIGNAL) < 0)
                return false;
            continue;
        }
        std::memcpy(ioFrame + 1 + used, &size, 4);
        std::memcpy(ioFrame + 5 + used, inBytes, size);
        used += 4 + size;
    }
    return used == 0 || send(inFd, ioFrame, 1 + used, MSG_NOSIGNAL) >= 0;
}

// The forked peer of the bare pair: a request is answered by a 4-byte message; a 1-byte poke by
// the messages of the plan last received, one size after another, and a 2-byte poke by the same
// messages packed.
int gBare = -1;
std::vector<uint32_t> gResendSizes;
std::vector<uint32_t> gBurstSizes;

void BarePeer(int inFd)
{
    std::vector<char> buffer(1 << 20);
    std::vector<uint32_t> plan;
    ssize_t n;
    while ((n = recv(inFd, buffer.data(), buffer.size(), 0)) > 0)
    {
        if (n == 1)
        {
            for (uint32_t size : plan)
                if (send(inFd, buffer.data(), size, MSG_NOSIGNAL) < 0)
                    _exit(1);
        }
        else if (n == 2)
        {
            if (!SendPacked(inFd, plan, buffer.data(), buffer.data() + buffer.size() / 2))
                _exit(1);
        }
        else if (buffer[0] == 'P' || buffer[0] == 'A')
        {
            if (buffer[0] == 'P')
                plan.clear();
            plan.insert(plan.end(), reinterpret_cast<const uint32_t*>(buffer.data() + 4),
                        reinterpret_cast<const uint32_t*>(buffer.data() + n));
        }
        else if (send(inFd, buffer.data(), 4, MSG_NOSIGNAL) != 4)
            break;
    }
    _exit(0);
}

void BM_RoundTrip_RequestApplyNotification(benchmark::State& ioState)
{
    // Google Benchmark calls this more than once: each request must change the stored value,
    // whatever an earlier run left, or no notification comes.
    DM_Control& fader = gClient.mConsole->mStrips.mMicLineStrips[0].mFader;
    int32_t level = gClient.mConsole->GetImageValue<int32_t>(fader);
    for (auto _ : ioState)
    {
        level = level == -100 ? -110 : -100;
        gFaderSeen = false;
        fader.RequestValue(level);
        if (!gClient.ServeUntil([] { return gFaderSeen; }))
            ioState.SkipWithError("round trip failed");
    }
}
BENCHMARK(BM_RoundTrip_RequestApplyNotification)->UseRealTime();

void BM_RoundTrip_BareSeqpacket(benchmark::State& ioState)
{
    char request[8] = {1, 0, 0, 1, 2, 3, 4, 5};
    char answer[64];
    for (auto _ : ioState)
        if (send(gBare, request, sizeof request, MSG_NOSIGNAL) != 8 ||
            recv(gBare, answer, sizeof answer, 0) != 4)
            ioState.SkipWithError("round trip failed");
}
BENCHMARK(BM_RoundTrip_BareSeqpacket)->UseRealTime();

// The two round trips in alternating blocks of 100, under the same load: the ratio to report.
void BM_RoundTrip_Interleaved(benchmark::State& ioState)
{
    DM_Control& fader = gClient.mConsole->mStrips.mMicLineStrips[0].mFader;
    int32_t level = gClient.mConsole->GetImageValue<int32_t>(fader);
    char request[8] = {1, 0, 0, 1, 2, 3, 4, 5};
    char answer[64];
    KtBench::Interleave(
        ioState, 100,
        [&](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
            {
                level = level == -100 ? -110 : -100;
                gFaderSeen = false;
                fader.RequestValue(level);
                if (!gClient.ServeUntil([] { return gFaderSeen; }))
                    return false;
            }
            return true;
        },
        [&](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
                if (send(gBare, request, sizeof request, MSG_NOSIGNAL) != 8 ||
                    recv(gBare, answer, sizeof answer, 0) != 4)
                    return false;
            return true;
        });
}
BENCHMARK(BM_RoundTrip_Interleaved)->UseRealTime()->Iterations(KtBench::Runs(60));

// Counts the messages of one sync or burst; the last one ends it.
void Expect(benchmark::State& ioState, uint64_t inReceived, size_t inExpected)
{
    if (inReceived != inExpected)
        ioState.SkipWithError(
            ("lost messages: " + std::to_string(inReceived) + " of " + std::to_string(inExpected))
                .c_str());
}

// The client connects its request pipe again and is synced; the messages it received.
uint64_t ClientResend()
{
    gClient.mConnection->GetRequestPipe().Disconnect();
    gClient.mReader->mMessages = 0;
    gSynced = false;
    if (!gClient.mConnection->ConnectRequests(kBound) ||
        !gClient.ServeUntil([] { return gSynced; }))
        return 0;
    return gClient.mReader->mMessages;
}

void BM_ConnectResend_ClientLink(benchmark::State& ioState)
{
    for (auto _ : ioState)
        Expect(ioState, ClientResend(), gResendSizes.size());
    ioState.SetItemsProcessed(ioState.iterations() * int64_t(gResendSizes.size()));
}
BENCHMARK(BM_ConnectResend_ClientLink)->UseRealTime()->Unit(benchmark::kMillisecond);

// The client asks for the burst and serves its pipes until the burst's end; the messages it
// received, or 0 when the end never came.
uint64_t ClientBurst()
{
    const uint32_t messenger = gClient.mConsole->mMessengers[kBurstMessenger].GetPropertyID();
    gClient.mReader->mMessages = 0;
    gClient.mReader->mEndSeen = false;
    if (!gClient.mConnection->Send(
            DM_ClientRequest::Text(messenger, kClientMask_DataModel, "burst")) ||
        !gClient.ServeUntil([] { return gClient.mReader->mEndSeen; }))
        return 0;
    return gClient.mReader->mMessages;
}

void BM_Burst_ClientLink(benchmark::State& ioState)
{
    for (auto _ : ioState)
        Expect(ioState, ClientBurst(), gBurstSizes.size());
    ioState.SetItemsProcessed(ioState.iterations() * int64_t(gBurstSizes.size()));
}
BENCHMARK(BM_Burst_ClientLink)->UseRealTime()->Unit(benchmark::kMillisecond);

// What failed, with the system's reason: a send to the bare peer fails only for a reason of the
// system's (the peer gone, or the kernel short of memory for a long message).
std::string Failure(const char* inWhat)
{
    return std::string(inWhat) + ": " + std::strerror(errno);
}

// Tells the bare peer the sizes of the messages it sends at a poke: a first piece ('P') and the
// rest appended ('A'), each no longer than a packed frame, since a kernel short of memory under
// load refuses one long message (ENOBUFS) where it takes several short ones.
bool SendPlan(const std::vector<uint32_t>& inPlan)
{
    constexpr size_t kSizesAPiece = (kPackedFrame - 4) / 4;
    std::vector<char> piece(4 + kSizesAPiece * 4);
    size_t sent = 0;
    do
    {
        const size_t count = std::min(kSizesAPiece, inPlan.size() - sent);
        piece[0] = sent == 0 ? 'P' : 'A';
        std::memcpy(piece.data() + 4, inPlan.data() + sent, count * 4);
        const auto length = static_cast<ssize_t>(4 + count * 4);
        if (send(gBare, piece.data(), static_cast<size_t>(length), MSG_NOSIGNAL) != length)
            return false;
        sent += count;
    } while (sent < inPlan.size());
    return true;
}

// The peer sends the plan's messages; this side receives them all.
void BarePlan(benchmark::State& ioState, const std::vector<uint32_t>& inPlan)
{
    if (!SendPlan(inPlan))
        ioState.SkipWithError(Failure("no plan").c_str());
    std::vector<char> buffer(1 << 16);
    for (auto _ : ioState)
    {
        const char poke = 'G';
        if (send(gBare, &poke, 1, MSG_NOSIGNAL) != 1)
            ioState.SkipWithError(Failure("no poke").c_str());
        uint64_t received = 0;
        while (received < inPlan.size() && recv(gBare, buffer.data(), buffer.size(), 0) > 0)
            ++received;
        Expect(ioState, received, inPlan.size());
    }
    ioState.SetItemsProcessed(ioState.iterations() * int64_t(inPlan.size()));
}

// The receiving side of the packed peer: pokes it for the plan's messages packed, walks each
// frame and copies every message into its slot, as a reader of the pipe would.
class PackedReceiver
{
public:
    explicit PackedReceiver(const std::vector<uint32_t>& inPlan) : mPlan(inPlan), mFrame(1 << 20)
    {
        size_t slots = 0;
        for (uint32_t size : inPlan)
        {
            mSlotAt.push_back(slots);
            slots += size;
        }
        mValues.resize(slots);
    }

    // The messages received.
    uint64_t Receive()
    {
        const char poke[2] = {'G', 'P'};
        if (send(gBare, poke, 2, MSG_NOSIGNAL) != 2)
            return 0;
        return Walk(gBare);
    }

    // Receives the plan's messages on the socket, walking each frame; how many came.
    uint64_t Walk(int inFd)
    {
        size_t received = 0;
        ssize_t n;
        while (received < mPlan.size() && (n = recv(inFd, mFrame.data(), mFrame.size(), 0)) > 0)
        {
            if (mFrame[0] == 'M')
            {
                std::memcpy(mValues.data() + mSlotAt[received], mFrame.data() + 1,
                            std::min<size_t>(size_t(n) - 1, mPlan[received]));
                ++received;
                continue;
            }
            for (size_t at = 1; at + 4 <= size_t(n) && received < mPlan.size(); ++received)
            {
                uint32_t length;
                std::memcpy(&length, mFrame.data() + at, 4);
                std::memcpy(mValues.data() + mSlotAt[received], mFrame.data() + at + 4,
                            std::min<size_t>(length, mPlan[received]));
                at += 4 + length;
            }
        }
        benchmark::DoNotOptimize(mValues.data());
        return received;
    }

private:
    const std::vector<uint32_t>& mPlan;
    std::vector<size_t> mSlotAt;
    std::vector<char> mValues;
    std::vector<char> mFrame;
};

void PackedPlan(benchmark::State& ioState, const std::vector<uint32_t>& inPlan)
{
    if (!SendPlan(inPlan))
        ioState.SkipWithError(Failure("no plan").c_str());
    PackedReceiver receiver(inPlan);
    for (auto _ : ioState)
        Expect(ioState, receiver.Receive(), inPlan.size());
    ioState.SetItemsProcessed(ioState.iterations() * int64_t(inPlan.size()));
}

// The connect re-send like for like: each time this side connects its request socket to the
// peer's server and sends one byte (packed or not), the peer connects to this side's reply server
// and sends the re-send's messages, packed as the pipe packs them or one per call, and both
// connections end when this side has them all.
int gBareRequestServer = -1; // the peer's
int gBareReplyServer = -1;   // ours
sockaddr_un gBareRequestAddress{};
socklen_t gBareRequestLength = 0;
sockaddr_un gBareReplyAddress{};
socklen_t gBareReplyLength = 0;

// An abstract address of this run.
socklen_t BareAddress(const char* inWhat, sockaddr_un& outAddress)
{
    outAddress.sun_family = AF_UNIX;
    const std::string name = "kestro-bench-" + std::to_string(getpid()) + "-" + inWhat;
    std::memcpy(outAddress.sun_path + 1, name.data(), name.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

int BareServer(const sockaddr_un& inAddress, socklen_t inLength)
{
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&inAddress), inLength) != 0 ||
        listen(fd, 4) != 0)
        return -1;
    return fd;
}

int BareConnect(const sockaddr_un& inAddress, socklen_t inLength)
{
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&inAddress), inLength) != 0)
        return -1;
    const int buffer = 4 << 20;
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    return fd;
}

// The forked peer: serves one connection of the request socket after another. Only system calls
// here (and the packing's copies): the parent has threads.
void BareConnectPeer(const std::vector<uint32_t>& inSizes, char* inBuffer, char* ioFrame)
{
    int request;
    while ((request = accept4(gBareRequestServer, nullptr, nullptr, SOCK_CLOEXEC)) >= 0)
    {
        char packed = 0;
        if (recv(request, &packed, 1, 0) != 1)
            _exit(1);
        const int reply = BareConnect(gBareReplyAddress, gBareReplyLength);
        if (reply < 0)
            _exit(1);
        if (packed == 'P' && !SendPacked(reply, inSizes, inBuffer, ioFrame))
            _exit(1);
        for (size_t i = 0; packed != 'P' && i < inSizes.size(); ++i)
            if (send(reply, inBuffer, inSizes[i], MSG_NOSIGNAL) < 0)
                _exit(1);
        while (recv(request, inBuffer, 1, 0) > 0)
        {
        }
        close(reply);
        close(request);
    }
    _exit(0);
}

// Both bare sockets connected afresh and the re-send's messages received, packed (walked and
// copied into their slots by the receiver) or one per call; how many.
class BareResend
{
public:
    BareResend() : mPacked(gResendSizes), mBuffer(1 << 16) {}
    uint64_t operator()(bool inPacked)
    {
        const int request = BareConnect(gBareRequestAddress, gBareRequestLength);
        const char mode = inPacked ? 'P' : 'M';
        const int reply = request >= 0 && send(request, &mode, 1, MSG_NOSIGNAL) == 1
                              ? accept4(gBareReplyServer, nullptr, nullptr, SOCK_CLOEXEC)
                              : -1;
        uint64_t received = 0;
        if (reply >= 0 && inPacked)
            received = mPacked.Walk(reply);
        while (reply >= 0 && !inPacked && received < gResendSizes.size() &&
               recv(reply, mBuffer.data(), mBuffer.size(), 0) > 0)
            ++received;
        close(request);
        close(reply);
        return received;
    }

private:
    PackedReceiver mPacked;
    std::vector<char> mBuffer;
};

// Arg 1: the peer packs; 0: one message per call.
void BM_ConnectResend_BareSeqpacket(benchmark::State& ioState)
{
    BareResend resend;
    for (auto _ : ioState)
        Expect(ioState, resend(ioState.range(0) != 0), gResendSizes.size());
    ioState.SetItemsProcessed(ioState.iterations() * int64_t(gResendSizes.size()));
}
BENCHMARK(BM_ConnectResend_BareSeqpacket)
    ->ArgName("packed")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The client's re-send and the bare one in alternating blocks of 20, under the same load: the
// ratio of times to report (its inverse is the ratio of message rates). Arg as above.
void BM_ConnectResend_Interleaved(benchmark::State& ioState)
{
    BareResend bare;
    const bool packed = ioState.range(0) != 0;
    auto blockOf = [](auto inResend)
    {
        return [inResend](int inCount) mutable
        {
            for (int i = 0; i < inCount; ++i)
                if (inResend() != gResendSizes.size())
                    return false;
            return true;
        };
    };
    KtBench::Interleave(ioState, 20, blockOf([] { return ClientResend(); }),
                        blockOf([&bare, packed] { return bare(packed); }));
}
BENCHMARK(BM_ConnectResend_Interleaved)
    ->ArgName("packed")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Iterations(KtBench::Runs(60));

// The connect peer, forked once the re-send's sizes are known.
pid_t ForkBareConnectPeer()
{
    gBareRequestLength = BareAddress("request", gBareRequestAddress);
    gBareReplyLength = BareAddress("reply", gBareReplyAddress);
    gBareRequestServer = BareServer(gBareRequestAddress, gBareRequestLength);
    gBareReplyServer = BareServer(gBareReplyAddress, gBareReplyLength);
    if (gBareRequestServer < 0 || gBareReplyServer < 0)
        return -1;
    std::vector<char> buffer(1 << 20);
    const pid_t peer = fork();
    if (peer == 0)
    {
        KtBench::Pin(true);
        // The round trip's peer ends when this process's end of its pair closes.
        close(gBare);
        close(gBareReplyServer);
        BareConnectPeer(gResendSizes, buffer.data(), buffer.data() + buffer.size() / 2);
    }
    close(gBareRequestServer);
    return peer;
}

void BM_Burst_PackedSeqpacket(benchmark::State& ioState)
{
    PackedPlan(ioState, gBurstSizes);
}
BENCHMARK(BM_Burst_PackedSeqpacket)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Burst_BareSeqpacket(benchmark::State& ioState)
{
    BarePlan(ioState, gBurstSizes);
}
BENCHMARK(BM_Burst_BareSeqpacket)->UseRealTime()->Unit(benchmark::kMillisecond);

// The client's burst and the packed peer's in alternating bursts, under the same load: the ratio
// to report (per burst).
void BM_Burst_Interleaved(benchmark::State& ioState)
{
    if (!SendPlan(gBurstSizes))
    {
        ioState.SkipWithError(Failure("no plan").c_str());
        return;
    }
    PackedReceiver receiver(gBurstSizes);
    KtBench::Interleave(
        ioState, 1, [](int) { return ClientBurst() == gBurstSizes.size(); },
        [&receiver](int) { return receiver.Receive() == gBurstSizes.size(); });
}
BENCHMARK(BM_Burst_Interleaved)->UseRealTime()->Iterations(KtBench::Runs(40));

// The sizes of the messages that a sync and a burst bring, from the properties of the client copy
// of the console.
void PlanMessages()
{
    for (uint32_t id = 1; id <= DM_PropertyBase::GetPropertyCount(); ++id)
    {
        const DM_PropertyBase* property = DM_PropertyBase::GetProperty(id);
        const uint32_t size = property->IsSentInline() ? 4 + property->GetValueSize() : 4;
        if (property->IsSentInline())
            gResendSizes.push_back(size);
        gBurstSizes.push_back(size);
    }
    gResendSizes.push_back(5); // the empty sync text
    gBurstSizes.push_back(8);  // "end"
}
// A peer process that ends with the benchmark, however the benchmark ends: killed, then reaped.
class Kt_Peer
{
public:
    Kt_Peer() = default;
    Kt_Peer(const Kt_Peer&) = delete;
    Kt_Peer& operator=(const Kt_Peer&) = delete;
    ~Kt_Peer()
    {
        if (mForked > 0)
        {
            kill(mForked, SIGKILL);
            waitpid(mForked, nullptr, 0);
        }
        mSpawned.Kill();
        mSpawned.WaitGone(kBound);
    }

    pid_t mForked = -1;
    Plt_Process mSpawned;
};
} // namespace

int main(int argc, char** argv)
{
    Cmn_Log::TraceInTerminal = false;
    if (argc > 1 && std::strcmp(argv[1], "--serve") == 0)
        return Serve();
    KtBench::Pin(false);

    // Each run in a namespace of its own, so it never meets a running console; it goes, with
    // what the killed data model leaves in it, after the peers below.
    KtBench::OwnNamespace ownNamespace;
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0)
        return 2;
    const int buffer = 4 << 20;
    setsockopt(pair[0], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    setsockopt(pair[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    Kt_Peer bare;
    bare.mForked = fork();
    if (bare.mForked == 0)
    {
        KtBench::Pin(true);
        close(pair[0]);
        BarePeer(pair[1]);
    }
    close(pair[1]);
    gBare = pair[0];

    Plt_Event ready;
    bool existed = false;
    Kt_Peer server;
    if (!ready.CreateNamed(kReadyName, false, false, existed) ||
        !server.mSpawned.Spawn({"/proc/self/exe", "--serve"}) || ready.Wait(kBound) != 0)
        return 2;

    IPC_SharedMemory block(cDataModelDataName);
    const void* image = DM_OpenConsoleImage(block);
    if (image == nullptr)
        return 2;
    gClient.mConsole = std::make_unique<DM_SharedConsole>(image);
    if (gClient.mConsole->CheckCompatibility(block.GetUserDataSize()) != nullptr)
        return 2;
    PlanMessages();
    Kt_Peer connectPeer;
    connectPeer.mForked = ForkBareConnectPeer();
    if (connectPeer.mForked < 0)
        return 2;

    DM_Property<int32_t>& fader = gClient.mConsole->mStrips.mMicLineStrips[0].mFader;
    fader.AddValueChangedBehavior(new Kt_FaderSeen);
    fader.MarkChanged();
    new GUI_SyncWatcher(gClient.mConsole->mClientSync, &NoteSynced);
    GUI_GUItoDMPipe connection;
    DM_PropertyBase::SetRequestWriter(&connection);
    Cmn_EventManager manager;
    if (!connection.OpenUpdateBlock())
        return 2;
    Kt_CountingReader reader(connection.GetUpdateBits());
    reader.mSyncID = gClient.mConsole->mClientSync.GetPropertyID();
    reader.mEndID = gClient.mConsole->mMessengers[kBurstMessenger].GetPropertyID();
    connection.ServeReplies(reader);
    manager.RegisterHandler(&reader);
    gClient.mConnection = &connection;
    gClient.mReader = &reader;
    gClient.mManager = &manager;
    const bool connected =
        connection.ConnectRequests(kBound) && gClient.ServeUntil([&] { return reader.mEndSeen; });
    if (connected)
    {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    manager.UnregisterHandler(&reader);
    // The client copy of the console reads the block: it goes before the block is unmapped.
    gClient.mConsole.reset();
    DM_PropertyBase::SetRequestWriter(nullptr);
    close(gBare);
    close(gBareReplyServer);
    return connected ? 0 : 2;
}
