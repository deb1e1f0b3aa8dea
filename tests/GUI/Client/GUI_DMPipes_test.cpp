// The GUI's two pipes with a real pipe at their other ends, which the test plays: the reader's
// bounded service of a burst, and the requests made while no data model takes them.
#include "GUI/Client/GUI_DMPipes.h"
#include "Mixcore/Public/Client/DM_ClientNotification.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyTestSupport.h"
#include "Mixcore/Public/Messages/DM_StatusProperties.h"
#include "Platform/Plt_Wait.h"
#include "tests/IPC/Kt_ServedPipe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr uint32_t kBound = 10000; // ms

const char* ReplyPipe()
{
    return cDMClients[eDM_Client_GUI].mReplyPipe;
}

// Counts the notifications that the reader decodes.
class Kt_CountingReader : public GUI_DMtoGUIPipe
{
public:
    using GUI_DMtoGUIPipe::GUI_DMtoGUIPipe;
    void OnNotification(const DM_Notification& inNotification) override
    {
        ++mRead;
        mSizes.push_back(inNotification.mPayloadSize);
        GUI_DMtoGUIPipe::OnNotification(inNotification);
    }
    void ConnectionEstablished(bool inAnnounced) override
    {
        GUI_DMtoGUIPipe::ConnectionEstablished(inAnnounced);
        mAnnounced = mAnnounced || inAnnounced;
    }
    int32_t mRead = 0;
    std::vector<uint32_t> mSizes; // each notification's payload size, in order
    bool mAnnounced = false;
};

class GUI_DMtoGUIPipeTest : public testing::Test
{
protected:
    GUI_DMtoGUIPipeTest() { DM_PropertyTestSupport::ResetProcessState(); }
    ~GUI_DMtoGUIPipeTest() override { DM_PropertyTestSupport::ResetProcessState(); }

    // Serves the reader, a wake at a time, until the condition holds.
    template <class F> void ServeUntil(F inCondition)
    {
        const Plt_Waitable ready = mReader.GetEventToWaitOn();
        while (!inCondition())
        {
            ASSERT_EQ(Plt_WaitAny(&ready, 1, kBound), 0);
            mReader.RespondToEvent();
        }
    }
    void ServeUntilRead(int32_t inCount)
    {
        ServeUntil([&] { return mReader.mRead >= inCount; });
    }
    // The data model connects (its connect waits until the reader takes it).
    void ConnectTheDataModel()
    {
        ASSERT_TRUE(mReader.InitServer(ReplyPipe(), 144000, 144000));
        ASSERT_TRUE(mDataModel.InitClient(ReplyPipe(), 4096));
        bool connected = false;
        std::thread connector([&] { connected = mDataModel.Connect(kBound); });
        ServeUntil([&] { return mReader.mAnnounced; });
        connector.join();
        ASSERT_TRUE(connected);
    }
    // The data model's end: a notification of the property (by default the fixture's), plain
    // without a payload.
    void Notify(uint32_t inBits = 0, const std::string& inPayload = {}, uint32_t inID = 0)
    {
        const uint32_t header = (inID != 0 ? inID : mProperty.GetPropertyID()) | inBits;
        std::string message(reinterpret_cast<const char*>(&header), sizeof(header));
        message += inPayload;
        int32_t written = 0;
        ASSERT_TRUE(mDataModel.Write(message.data(), static_cast<int32_t>(message.size()), written,
                                     kBound));
    }

    DM_Property<bool> mProperty;
    std::unique_ptr<DM_UpdateBits> mBits = std::make_unique<DM_UpdateBits>();
    Kt_CountingReader mReader{mBits.get(), nullptr};
    IPC_NamedPipe mDataModel{eReconnectMode_None};
};

// A burst of notifications is read eleven service steps a wake, so that the window messages are
// served between; a step reads the socket once and takes the messages that read brought (two of
// these, each its own frame). The bits of an earlier connection are cleared on connect.
TEST_F(GUI_DMtoGUIPipeTest, AWakeServesElevenStepsAtMost)
{
    constexpr int32_t kBurst = 25;
    mBits->Set(40, true);
    ConnectTheDataModel();
    Notify();
    ServeUntilRead(1);
    EXPECT_FALSE(mBits->Get(40));

    for (int32_t i = 0; i < kBurst; ++i)
        Notify();
    std::vector<int32_t> perWake;
    while (mReader.mRead < 1 + kBurst)
    {
        const int32_t before = mReader.mRead;
        ServeUntilRead(before + 1);
        perWake.push_back(mReader.mRead - before);
    }
    EXPECT_EQ(perWake, (std::vector<int32_t>{22, 3}));
}

// The notifications of a held burst arrive packed and reach the reader whole and in their order,
// whatever their kind, a probe among them included: the values land, and the bit that a plain
// notification clears stays clear.
TEST_F(GUI_DMtoGUIPipeTest, APackedBurstsNotificationsAreAppliedWholeAndInOrder)
{
    ConnectTheDataModel();
    DM_Property<bool> flag; // in the list of properties, which the fixture emptied
    const uint32_t id = flag.GetPropertyID();
    mBits->Set(id - 1, true);
    std::vector<uint32_t> sizes;
    mDataModel.HoldWrites();
    for (int32_t i = 0; i < 3000; ++i)
    {
        const bool on = i % 2 == 1;
        if (i % 3 == 0)
            Notify(kNotification_ChangeBit, std::string(1, on ? '\1' : '\0'), id);
        else if (i % 3 == 1)
            Notify(kNotification_TextBits, std::string("text", 5), id);
        else
            Notify(0, {}, id);
        sizes.push_back(i % 3 == 0 ? 1 : i % 3 == 1 ? 5 : 0);
        int32_t written = 0;
        if (i == 1500)
        {
            ASSERT_TRUE(mDataModel.Write("", 0, written, kBound)); // a probe among them
        }
    }
    mDataModel.ReleaseWrites();
    ServeUntilRead(3000);
    EXPECT_EQ(sizes, mReader.mSizes);
    EXPECT_TRUE(flag.GetValue()); // the last value, 2997's
    EXPECT_FALSE(mBits->Get(id - 1));
}

// The bits of unobserved properties are cleared together, but before anything observed runs: the
// behaviour of an observed property in the middle of a packed burst finds every earlier
// notification's bit clear, and once the burst is read no bit of it is left set.
TEST_F(GUI_DMtoGUIPipeTest, EveryEarlierBitIsClearBeforeABehaviourRunsAndNoneIsLeftAfterTheRead)
{
    class Kt_BitsSeen : public DM_ValueChangedBehavior<bool>
    {
    public:
        explicit Kt_BitsSeen(const DM_UpdateBits& inBits) : mBits(inBits) {}
        void OnValueChanged(DM_Property<bool>*, const bool*) override { mSeen.push_back(mBits); }
        const DM_UpdateBits& mBits;
        std::vector<DM_UpdateBits> mSeen;
    };
    ConnectTheDataModel();
    // Unobserved properties across three words of the block, an observed one among them.
    std::deque<DM_Property<int32_t>> unobserved(70);
    DM_Property<bool> observed;
    auto* seen = new Kt_BitsSeen(*mBits);
    observed.AddValueChangedBehavior(seen);
    std::vector<uint32_t> order;
    for (size_t i = 0; i < unobserved.size(); ++i)
    {
        order.push_back(unobserved[i].GetPropertyID());
        if (i == 45)
            order.push_back(observed.GetPropertyID());
    }
    mDataModel.HoldWrites();
    for (uint32_t id : order)
    {
        mBits->Set(id - 1, true);
        Notify(0, {}, id);
    }
    mDataModel.ReleaseWrites();
    ServeUntilRead(static_cast<int32_t>(order.size()));
    ASSERT_EQ(seen->mSeen.size(), 1u);
    for (size_t i = 0; i <= 45; ++i)
        EXPECT_FALSE(seen->mSeen[0].Get(unobserved[i].GetPropertyID() - 1)) << i;
    EXPECT_TRUE(seen->mSeen[0].Get(unobserved[46].GetPropertyID() - 1));
    EXPECT_TRUE(mBits->IsNone());
}

// Stands for the data model's request pipe: keeps every request that arrives.
class Kt_RequestServer : public Kt::Kt_ServedServer
{
public:
    Kt_RequestServer()
        : Kt::Kt_ServedServer(cDMClients[eDM_Client_GUI].mRequestPipe, cRequestPipeBufferSize)
    {
    }
};

class GUI_GUItoDMPipeTest : public testing::Test
{
protected:
    GUI_GUItoDMPipeTest()
    {
        DM_PropertyTestSupport::ResetProcessState();
        DM_PropertyBase::SetRequestWriter(&mWriter);
    }
    ~GUI_GUItoDMPipeTest() override { DM_PropertyTestSupport::ResetProcessState(); }

    // Every kind of request the GUI makes; each returns at once, and none is sent.
    void RequestEverything()
    {
        EXPECT_FALSE(mLevel.RequestValue(-100));
        EXPECT_FALSE(mTrigger.Fire());
        EXPECT_FALSE(mLevel.RequestToggle());
        EXPECT_TRUE(mLevel.SendTextMessage("lost", kClientMask_DataModel));
    }
    // A request that does arrive: the first the data model's end reads.
    void ExpectOnlyTheMarkerArrives(Kt_RequestServer& inServer)
    {
        const int32_t marker = -200;
        ASSERT_TRUE(mLevel.RequestRawValue(&marker, sizeof(marker)));
        Kt::Kt_RecordingPipe& pipe = inServer.mPipe;
        ASSERT_TRUE(pipe.WaitUntil([&] { return !pipe.mMessages.empty(); }));
        std::lock_guard lock(pipe.mLock);
        ASSERT_EQ(pipe.mMessages.size(), 1u);
        ASSERT_EQ(pipe.mMessages[0].size(), 8u);
        EXPECT_EQ(std::memcmp(pipe.mMessages[0].data() + 4, &marker, sizeof(marker)), 0);
    }

    DM_Property<int32_t> mLevel;
    DM_TriggerProperty mTrigger;
    GUI_GUItoDMPipe mWriter;
};

TEST_F(GUI_GUItoDMPipeTest, RequestsBeforeTheDataModelIsThereAreDropped)
{
    RequestEverything();
    Kt_RequestServer server;
    ASSERT_TRUE(mWriter.ConnectUntilQuit());
    ExpectOnlyTheMarkerArrives(server);
}

TEST_F(GUI_GUItoDMPipeTest, RequestsWhileTheDataModelIsGoneAreDroppedAndTheWriterComesBack)
{
    {
        Kt_RequestServer server;
        ASSERT_TRUE(mWriter.ConnectUntilQuit());
    }
    // The first write finds the pipe broken; every one after it returns while the writer's own
    // thread tries to reconnect.
    RequestEverything();
    Kt_RequestServer again;
    ASSERT_TRUE(again.mPipe.WaitUntil([&] { return again.mPipe.mAnnounced == 1; }));
    // The data model's end reads the service word that came with the connection request, so it
    // can see the writer before the writer's connect has returned; nothing signals that return.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!mWriter.GetRequestPipe().IsConnected() && std::chrono::steady_clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ExpectOnlyTheMarkerArrives(again);
}
} // namespace
