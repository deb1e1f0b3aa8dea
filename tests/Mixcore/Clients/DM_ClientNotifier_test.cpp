// The client notifier over real reply pipes and update blocks: four client ends served by an event
// manager of this process record what arrives. Each step ends with a marker text to every client,
// so a test knows that everything sent before it has arrived.
#include "Mixcore/Clients/DM_ClientNotifier.h"

#include "IPC/IPC_NamedPipe.h"
#include "Mixcore/Clients/DM_UpdateBlocks.h"
#include "Mixcore/Public/Client/DM_ClientNotification.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Support/Kt_Waker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using testing::HasSubstr;

namespace
{
constexpr uint32_t kBound = 10000;
constexpr uint32_t kPropertyID = 7;

std::string Plain(uint32_t inID)
{
    return std::string(reinterpret_cast<const char*>(&inID), sizeof(inID));
}

// A client's end of its reply pipe that records every message and leaves the bits alone.
class Kt_ClientEnd : public IPC_NamedPipe
{
public:
    void ProcessARead(IPC_Buffer* inBuffer) override
    {
        std::lock_guard lock(mLock);
        mMessages.emplace_back(inBuffer->Data(), size_t(inBuffer->GetUsedSize()));
        inBuffer->Recycle();
        ++mArrivedCount;
        mArrived.notify_all();
    }
    // How many messages have arrived in all.
    uint64_t ArrivedCount() const { return mArrivedCount.load(); }
    // The messages before the marker, which is taken too; fails the test when it does not come.
    std::vector<std::string> TakeUntil(const std::string& inMarker)
    {
        std::unique_lock lock(mLock);
        std::vector<std::string> before;
        const bool arrived = mArrived.wait_for(
            lock, std::chrono::milliseconds(kBound),
            [&]
            { return std::find(mMessages.begin(), mMessages.end(), inMarker) != mMessages.end(); });
        EXPECT_TRUE(arrived) << "no marker";
        auto marker = std::find(mMessages.begin(), mMessages.end(), inMarker);
        before.assign(mMessages.begin(), marker);
        mMessages.erase(mMessages.begin(), marker == mMessages.end() ? marker : marker + 1);
        return before;
    }

    // How many messages have arrived after waiting up to the time for at least the count.
    size_t CountAfter(uint32_t inMilliseconds, size_t inAtLeast)
    {
        std::unique_lock lock(mLock);
        mArrived.wait_for(lock, std::chrono::milliseconds(inMilliseconds),
                          [&] { return mMessages.size() >= inAtLeast; });
        return mMessages.size();
    }

private:
    std::mutex mLock;
    std::condition_variable mArrived;
    std::vector<std::string> mMessages;
    std::atomic<uint64_t> mArrivedCount{0};
};

class DM_ClientNotifierTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mBlocks.Create());
        mManager.RegisterHandler(&mWaker);
        for (int32_t client = 0; client < eDM_Client_Count; ++client)
        {
            const std::string name = std::string("Kt Notifier ") + std::to_string(client);
            mEnds[client].InitServer(name.c_str(), 144000);
            mManager.RegisterHandler(&mEnds[client]);
            mPipes[client] = std::make_unique<IPC_NamedPipe>(eReconnectMode_None);
            mPipes[client]->InitClient(name.c_str(), 144000);
        }
        mManager.StartEventThread(Cmn_ThreadPriority());
        for (int32_t client = 0; client < eDM_Client_Count; ++client)
        {
            ASSERT_TRUE(mPipes[client]->Connect(kBound));
            mNotifier.SetClientPipe(EDM_Client(client), mPipes[client].get());
        }
    }
    void TearDown() override
    {
        mManager.StopEventThread();
        mWaker.Wake();
        mManager.WaitForEventThread(kBound);
    }

    // Marks the end of a step for the clients of the mask; what each of them got before it.
    std::vector<std::vector<std::string>> Step(uint32_t inMask = kClientMask_AllClients)
    {
        const std::string marker = "M" + std::to_string(++mMarkers);
        const uint32_t header = kNotification_TextBits | 1;
        std::string message(reinterpret_cast<const char*>(&header), 4);
        message.append(marker.c_str(), marker.size() + 1);
        mNotifier.SendToClients(message.data(), uint32_t(message.size()), inMask);
        std::vector<std::vector<std::string>> received(eDM_Client_Count);
        for (int32_t client = 0; client < eDM_Client_Count; ++client)
            if (inMask & cDMClients[client].mMask)
                received[client] = mEnds[client].TakeUntil(message);
        return received;
    }
    DM_UpdateBits& Bits(EDM_Client inClient) { return *mBlocks.Get(inClient).GetBits(); }

    DM_UpdateBlocks mBlocks;
    DM_ClientNotifier mNotifier{&mBlocks.Get(eDM_Client_GUI), &mBlocks.Get(eDM_Client_CS),
                                &mBlocks.Get(eDM_Client_QLnk), &mBlocks.Get(eDM_Client_QAT)};
    Cmn_EventManager mManager;
    Kt::Kt_Waker mWaker;
    Kt_ClientEnd mEnds[eDM_Client_Count];
    std::unique_ptr<IPC_NamedPipe> mPipes[eDM_Client_Count];
    int mMarkers = 0;
};

using Received = std::vector<std::vector<std::string>>;

TEST_F(DM_ClientNotifierTest, APlainChangeIsWrittenOncePerClientUntilTheClientTakesIt)
{
    const uint32_t id = kPropertyID;
    for (int i = 0; i < 10; ++i)
        mNotifier.SendNotification(&id, sizeof(id), id);
    // The link program reads no values in place.
    const Received once{{Plain(id)}, {Plain(id)}, {}, {Plain(id)}};
    EXPECT_EQ(Step(), once);
    EXPECT_TRUE(Bits(eDM_Client_GUI).Get(id - 1));

    Bits(eDM_Client_GUI).Set(id - 1, false);
    mNotifier.SendNotification(&id, sizeof(id), id);
    EXPECT_EQ(Step(), (Received{{Plain(id)}, {}, {}, {}}));
}

TEST_F(DM_ClientNotifierTest, ValuesAndTextsGoToEveryClientOfTheirMask)
{
    const bool on = true;
    EXPECT_TRUE(mNotifier.SendWithHeader(kNotification_ChangeBit | 5, &on, 1, 0x1E));
    const std::string change = Plain(kNotification_ChangeBit | 5) + '\1';
    EXPECT_EQ(Step(), (Received{{change}, {change}, {change}, {change}}));

    // Longer than the stack buffer.
    const std::string text(600, 't');
    EXPECT_TRUE(mNotifier.SendWithHeader(kNotification_TextBits | 5, text.c_str(), 601, 0x04));
    EXPECT_EQ(Step(), (Received{{Plain(kNotification_TextBits | 5) + text + '\0'}, {}, {}, {}}));

    // The result is that of the last client of the mask.
    mNotifier.SetClientPipe(eDM_Client_QAT, nullptr);
    EXPECT_FALSE(mNotifier.SendToClients("abcd", 4, 0x14));
    EXPECT_EQ(Step(0x0E), (Received{{"abcd"}, {}, {}, {}}));
}

// A client not in sync yet is written nothing; its texts are kept, in order and up to the bound,
// and go when it is given its pipe again, or are dropped, said in the run log, when it goes.
TEST_F(DM_ClientNotifierTest, TextsForAClientNotInSyncWaitForItOrAreDroppedWithATrace)
{
    const auto text = [](const std::string& inText)
    {
        return Plain(kNotification_TextBits | 5) + inText + '\0';
    };
    const auto send = [&](const std::string& inText)
    {
        mNotifier.SendWithHeader(kNotification_TextBits | 5, inText.c_str(),
                                 uint32_t(inText.size() + 1), kClientMask_GUI);
    };
    const bool on = true;
    mNotifier.HoldTexts(eDM_Client_GUI);
    send("first");
    mNotifier.SendWithHeader(kNotification_ChangeBit | 6, &on, 1, kClientMask_GUI);
    send("second");
    mNotifier.SetClientPipe(eDM_Client_GUI, mPipes[eDM_Client_GUI].get());
    mNotifier.SendWithHeader(kNotification_ChangeBit | 6, &on, 1, kClientMask_GUI);
    mNotifier.SendHeldTexts(eDM_Client_GUI);
    EXPECT_EQ(Step(kClientMask_GUI)[eDM_Client_GUI],
              (std::vector<std::string>{Plain(kNotification_ChangeBit | 6) + '\1', text("first"),
                                        text("second")}));

    const KtLog::Mark log;
    mNotifier.HoldTexts(eDM_Client_GUI);
    for (size_t i = 0; i <= DM_ClientNotifier::cMaxHeldTexts; ++i)
        send("again");
    mNotifier.DropHeldTexts(eDM_Client_GUI);
    EXPECT_THAT(log.Since(), HasSubstr("1001 texts for the GUI were dropped"));
    mNotifier.SetClientPipe(eDM_Client_GUI, mPipes[eDM_Client_GUI].get());
    EXPECT_EQ(Step(kClientMask_GUI)[eDM_Client_GUI], std::vector<std::string>{});
}

TEST_F(DM_ClientNotifierTest, AForcedMessageIgnoresTheBits)
{
    const uint32_t id = kPropertyID;
    mNotifier.SendNotification(&id, sizeof(id), id);
    mNotifier.SendForced(&id, sizeof(id));
    EXPECT_EQ(
        Step(),
        (Received{{Plain(id), Plain(id)}, {Plain(id), Plain(id)}, {}, {Plain(id), Plain(id)}}));
}

TEST_F(DM_ClientNotifierTest, AnIDBeyondTheBlockOrAMissingBlockIsReportedAndSkipped)
{
    KtLog::Mark mark;
    const uint32_t beyond = DM_PropertyBase::cMaxNumberProperties + 1;
    mNotifier.SendNotification(&beyond, sizeof(beyond), beyond);
    EXPECT_EQ(Step(), (Received{{}, {}, {}, {}}));
    EXPECT_EQ(KtLog::Count(mark.Since(), "inIndex < tNumberBools"), 3u);

    DM_ClientNotifier withoutCSBlock(&mBlocks.Get(eDM_Client_GUI), nullptr, nullptr,
                                     &mBlocks.Get(eDM_Client_QAT));
    for (int32_t client = 0; client < eDM_Client_Count; ++client)
        withoutCSBlock.SetClientPipe(EDM_Client(client), mPipes[client].get());
    const uint32_t id = kPropertyID;
    withoutCSBlock.SendNotification(&id, sizeof(id), id);
    EXPECT_EQ(Step(), (Received{{Plain(id)}, {}, {}, {Plain(id)}}));
    EXPECT_THAT(mark.Since(), HasSubstr("mCSNotifyInProgress!=NULL"));
}

// A bit left set by a message that never left would hold back that property's notifications for
// good; so would a bit that a dead client left set.
TEST_F(DM_ClientNotifierTest, NoBitIsLeftSetForAMessageThatTheClientCannotGet)
{
    const uint32_t id = kPropertyID;
    IPC_NamedPipe nowhere(eReconnectMode_None);
    nowhere.InitClient("Kt Notifier nowhere", 64);
    mNotifier.SetClientPipe(eDM_Client_GUI, &nowhere);
    mNotifier.SendNotification(&id, sizeof(id), id);
    EXPECT_FALSE(Bits(eDM_Client_GUI).Get(id - 1));
    EXPECT_TRUE(Bits(eDM_Client_CS).Get(id - 1));

    Bits(eDM_Client_GUI).Set(id - 1, true);
    Bits(eDM_Client_GUI).Set(id + 40, true);
    mNotifier.SetClientPipe(eDM_Client_GUI, mPipes[eDM_Client_GUI].get());
    EXPECT_TRUE(Bits(eDM_Client_GUI).IsNone());
    mNotifier.SendNotification(&id, sizeof(id), id);
    EXPECT_EQ(Step(0x04)[eDM_Client_GUI], std::vector<std::string>{Plain(id)});

    // The changes of a batch, whose bits are claimed together, are undone together too.
    mNotifier.SetClientPipe(eDM_Client_GUI, &nowhere);
    mNotifier.BeginBatch();
    for (const uint32_t changed : {id + 1, id + 2, id + 40})
        mNotifier.SendNotification(&changed, sizeof(changed), changed);
    mNotifier.EndBatch();
    EXPECT_TRUE(Bits(eDM_Client_GUI).IsNone());
    EXPECT_TRUE(Bits(eDM_Client_CS).Get(id + 39));
    mNotifier.SetClientPipe(eDM_Client_GUI, nullptr);
}

// Waits up to the time (the bound by default) until the condition holds.
template <class Condition> bool Eventually(Condition inCondition, uint32_t inMilliseconds = kBound)
{
    const auto giveUp =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(inMilliseconds);
    while (!inCondition())
    {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Threads that change properties write while the event thread takes the pipe away; once it is
// taken, no thread touches it any more, so its owner may let it go at once. After taking it, the
// owner writes a marker on it, lets every writer go round twice more and writes a second marker:
// a writer that still held the pipe would put its message between them.
TEST_F(DM_ClientNotifierTest, APipeTakenAwayIsNoLongerWrittenByAnyThread)
{
    Kt_ClientEnd& gui = mEnds[eDM_Client_GUI];
    IPC_NamedPipe& pipe = *mPipes[eDM_Client_GUI];
    constexpr int kWriters = 4;
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> sent{0};
    std::atomic<uint64_t> rounds[kWriters] = {};
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i)
        writers.emplace_back(
            [&, i]
            {
                const int32_t value = i;
                while (!stop)
                {
                    // A few dozen messages in flight at most, so that the reader keeps up.
                    if (sent.load() >= gui.ArrivedCount() + 64)
                    {
                        std::this_thread::yield();
                        continue;
                    }
                    if (mNotifier.SendWithHeader(kNotification_ChangeBit | 3, &value, 4,
                                                 kClientMask_GUI))
                        ++sent;
                    ++rounds[i];
                }
            });
    auto writeMarker = [&](const std::string& inMarker)
    {
        int32_t written = 0;
        EXPECT_TRUE(pipe.Write(inMarker.data(), int32_t(inMarker.size()), written, kBound));
    };
    // A failed step ends the rounds, not the test: the writers are stopped below in any case.
    const auto takeAwayRounds = [&]
    {
        for (int round = 0; round < 20; ++round)
        {
            mNotifier.SetClientPipe(eDM_Client_GUI, &pipe);
            const uint64_t before = sent.load();
            ASSERT_TRUE(Eventually([&] { return sent.load() >= before + kWriters; }));
            mNotifier.SetClientPipe(eDM_Client_GUI, nullptr);

            const std::string taken = "taken " + std::to_string(round);
            writeMarker(taken);
            uint64_t seen[kWriters];
            for (int i = 0; i < kWriters; ++i)
                seen[i] = rounds[i].load();
            ASSERT_TRUE(Eventually(
                [&]
                {
                    for (int i = 0; i < kWriters; ++i)
                        if (rounds[i].load() < seen[i] + 2)
                            return false;
                    return true;
                }));
            const std::string after = "after " + std::to_string(round);
            writeMarker(after);
            gui.TakeUntil(taken);
            EXPECT_EQ(gui.TakeUntil(after), std::vector<std::string>{}) << "round " << round;
        }
    };
    takeAwayRounds();
    stop = true;
    for (std::thread& writer : writers)
        writer.join();
}
} // namespace

// A batch (the data model serving one event) holds each client's messages until it ends; batches
// nest, and a text goes at once, taking along what waited before it.
TEST_F(DM_ClientNotifierTest, ABatchHoldsChangesUntilItEndsAndATextTakesThemAlong)
{
    Kt_ClientEnd& gui = mEnds[eDM_Client_GUI];
    const uint32_t first = kPropertyID, second = kPropertyID + 1;
    mNotifier.BeginBatch();
    mNotifier.SendNotification(&first, sizeof(first), first);
    EXPECT_EQ(0u, gui.CountAfter(50, 1)) << "a change went before its batch ended";
    mNotifier.EndBatch();
    EXPECT_EQ(1u, gui.CountAfter(kBound, 1));
    EXPECT_EQ(Step()[eDM_Client_GUI], std::vector<std::string>{Plain(first)});

    // An event served inside another (a save's pause, the tick it runs) sends its changes when it
    // ends; the outer event's later changes wait for the outer end.
    const uint32_t inner = kPropertyID + 2, outer = kPropertyID + 3;
    mNotifier.BeginBatch();
    mNotifier.BeginBatch();
    mNotifier.SendNotification(&inner, sizeof(inner), inner);
    mNotifier.EndBatch();
    EXPECT_EQ(1u, gui.CountAfter(kBound, 1)) << "the inner event's change waited";
    EXPECT_EQ(Step()[eDM_Client_GUI], std::vector<std::string>{Plain(inner)});
    mNotifier.SendNotification(&outer, sizeof(outer), outer);
    EXPECT_EQ(0u, gui.CountAfter(50, 1)) << "a change went before the outer batch ended";
    mNotifier.EndBatch();
    EXPECT_EQ(Step()[eDM_Client_GUI], std::vector<std::string>{Plain(outer)});

    mNotifier.BeginBatch();
    mNotifier.SendNotification(&second, sizeof(second), second);
    EXPECT_EQ(Step()[eDM_Client_GUI], std::vector<std::string>{Plain(second)});
    mNotifier.EndBatch();
}

// The thread of an open batch writes without the clients' locks: meanwhile another thread's
// change still goes (after the batch's), and another thread that takes a pipe away waits for the
// batch to end.
TEST_F(DM_ClientNotifierTest, AnotherThreadTakesAPipeAwayOnlyOnceTheBatchHasEnded)
{
    const uint32_t first = kPropertyID, second = kPropertyID + 1;
    mNotifier.BeginBatch();
    mNotifier.SendNotification(&first, sizeof(first), first);
    std::thread([&] { mNotifier.SendNotification(&second, sizeof(second), second); }).join();
    std::atomic<bool> taken{false};
    std::thread takeAway(
        [&]
        {
            mNotifier.SetClientPipe(eDM_Client_CS, nullptr);
            taken = true;
        });
    EXPECT_FALSE(Eventually([&] { return taken.load(); }, 50)) << "taken during the batch";
    EXPECT_EQ(0u, mEnds[eDM_Client_CS].CountAfter(0, 1));
    mNotifier.EndBatch();
    takeAway.join();
    EXPECT_EQ(mEnds[eDM_Client_CS].TakeUntil(Plain(second)),
              std::vector<std::string>{Plain(first)});
    EXPECT_EQ(Step(0x04)[eDM_Client_GUI], (std::vector<std::string>{Plain(first), Plain(second)}));
}

// A batch claims its changes' bits a word of the block at a time: each property changed in it is
// still written once, in the order it first changed, and not at all while the client has not read
// its last message; a long batch goes in several held runs.
TEST_F(DM_ClientNotifierTest, ABatchWritesEachChangeOnceInTheOrderItFirstChanged)
{
    constexpr uint32_t kUnread = 70;
    Bits(eDM_Client_GUI).Set(kUnread - 1, true);
    std::vector<uint32_t> changes = {40, 5, 3, 5, 40, kUnread, 64, 65, 3, 96, 33, 64};
    for (uint32_t id = 100; id < 8100; ++id)
        changes.push_back(id);
    changes.push_back(100);
    std::vector<std::string> expected;
    for (uint32_t id : {40u, 5u, 3u, 64u, 65u, 96u, 33u})
        expected.push_back(Plain(id));
    for (uint32_t id = 100; id < 8100; ++id)
        expected.push_back(Plain(id));

    mNotifier.BeginBatch();
    for (const uint32_t id : changes)
        mNotifier.SendNotification(&id, sizeof(id), id);
    mNotifier.EndBatch();
    const Received received = Step(kClientMask_GUI | kClientMask_ControlSurface);
    EXPECT_EQ(received[eDM_Client_GUI], expected);
    expected.insert(expected.begin() + 3, Plain(kUnread));
    EXPECT_EQ(received[eDM_Client_CS], expected);
    for (const uint32_t id : changes)
        EXPECT_TRUE(Bits(eDM_Client_GUI).Get(id - 1)) << id;
}

// Another thread's message, written while the batch's thread gathers its changes, comes after
// every change the batch made before it: each marker that another thread writes names how many
// changes the batch had made when it was written, and all of those are there before it. The batch
// waits now and then, in the middle of a word, for a marker of what it has made so far.
TEST_F(DM_ClientNotifierTest, AnotherThreadsMessageComesAfterTheChangesTheBatchMadeBeforeIt)
{
    constexpr uint32_t kChanges = 6000;
    std::atomic<uint32_t> made{0};
    std::atomic<uint32_t> marked{0};
    std::atomic<bool> done{false};
    mNotifier.BeginBatch();
    std::thread marker(
        [&]
        {
            uint32_t last = 0;
            while (!done.load())
            {
                const uint32_t now = made.load();
                if (now < last + 40 && (now == last || now % 300 != 0))
                {
                    std::this_thread::yield();
                    continue;
                }
                last = now;
                const uint32_t header = kNotification_TextBits | 1;
                std::string text(reinterpret_cast<const char*>(&header), 4);
                text += "made " + std::to_string(now);
                text.push_back('\0');
                mNotifier.SendToClients(text.data(), uint32_t(text.size()), kClientMask_GUI);
                marked.store(now);
            }
        });
    for (uint32_t id = 1; id <= kChanges; ++id)
    {
        mNotifier.SendNotification(&id, sizeof(id), id);
        made.store(id);
        if (id % 300 == 0 && !Eventually([&] { return marked.load() >= id; }))
        {
            ADD_FAILURE() << "no marker for " << id;
            break;
        }
    }
    mNotifier.EndBatch();
    done = true;
    marker.join();

    uint32_t plain = 0, markers = 0;
    const Received received = Step(kClientMask_GUI);
    for (const std::string& message : received[eDM_Client_GUI])
    {
        if (message.size() == 4)
        {
            EXPECT_EQ(message, Plain(++plain));
            continue;
        }
        ++markers;
        const uint32_t before = uint32_t(std::stoul(message.substr(9)));
        ASSERT_GE(plain, before) << "overtaken by " << message.substr(4);
    }
    EXPECT_EQ(plain, kChanges);
    EXPECT_GT(markers, 0u);
}

// A client that connects while a batch is open is held with the others.
TEST_F(DM_ClientNotifierTest, APipeGivenDuringABatchIsHeldWithTheOthers)
{
    mNotifier.BeginBatch();
    mNotifier.SetClientPipe(eDM_Client_GUI, nullptr);
    Bits(eDM_Client_GUI).Set(kPropertyID - 1, false);
    mNotifier.SetClientPipe(eDM_Client_GUI, mPipes[eDM_Client_GUI].get());
    mNotifier.SendNotification(&kPropertyID, sizeof(kPropertyID), kPropertyID);
    EXPECT_EQ(0u, mEnds[eDM_Client_GUI].CountAfter(50, 1));
    mNotifier.EndBatch();
    EXPECT_EQ(1u, mEnds[eDM_Client_GUI].CountAfter(kBound, 1));
}
