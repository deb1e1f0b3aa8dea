// A client's reader of the data model's messages, fed messages in process: which property each one
// reaches, what it stores and which behaviours run.
#include "IPC/IPC_Buffer.h"
#include "Mixcore/Public/Client/DM_ValueChangedReader.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include <gmock/gmock.h>

#include <cstring>
#include <deque>
#include <memory>

namespace
{
using testing::HasSubstr;
using Events = std::vector<std::string>;

// Installed as the shared console by the fixture, so whatever asks it for the number of snapshots
// gets zero.
class Kt_Snapshotless : public DM_IF_SharedConsole
{
public:
    int32_t GetNumberSnapshots() const override { return 0; }
};

// Property IDs follow the order of construction, so the order of the members matters: the deque
// takes 1 to 6, mFlag 7, and the constructor body then makes ID 8. The tests write these IDs into
// message headers, and a new property in between would shift them.
class DM_ValueChangedReaderTest : public testing::Test
{
protected:
    DM_ValueChangedReaderTest() : mProperties(6)
    {
        // The switch is static and on only while ID 8 is built. The other seven exist already,
        // made by the member initialisers, and so are not previewable.
        DM_PropertyBase::SetRegisterAsPreviewable(true);
        mPreviewable = std::make_unique<DM_Property<int32_t>>(); // ID 8
        DM_PropertyBase::SetRegisterAsPreviewable(false);
        mFlag.AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<bool>("flag"));
        mPreviewable->AddValueChangedBehavior(mLevelSeen);
        DM_IF_SharedConsole::sConsole = &mConsole;
    }
    // The static pointer is cleared in the destructor body, before mConsole is destroyed with the
    // other members, so it does not outlive its target.
    ~DM_ValueChangedReaderTest() override { DM_IF_SharedConsole::sConsole = nullptr; }

    // Builds a message as it arrives over the connection, a four-byte header with the payload
    // straight after it, and hands it to the reader in the same call, so results can be checked at
    // once. Without inReader the fixture's own reader gets it.
    void Deliver(uint32_t inHeader, const std::string& inPayload = {},
                 DM_ValueChangedReader* inReader = nullptr)
    {
        IPC_Buffer buffer(static_cast<int32_t>(inPayload.size() + 8));
        std::memcpy(buffer.Data(), &inHeader, sizeof(inHeader));
        std::memcpy(buffer.Data() + 4, inPayload.data(), inPayload.size());
        // The used size is the message length the reader goes by: header plus payload, four bytes
        // less than the buffer was made for. An empty payload gives 4, a plain notification.
        buffer.SetUsedSize(static_cast<int32_t>(inPayload.size() + 4));
        (inReader != nullptr ? *inReader : mReader).ProcessARead(&buffer);
    }

    Kt::Kt_PropertyWorld mWorld;
    Kt_Snapshotless mConsole;
    std::deque<DM_Property<int32_t>> mProperties; // IDs 1 to 6
    DM_Property<bool> mFlag;                      // ID 7
    std::unique_ptr<DM_Property<int32_t>> mPreviewable;
    // Its initialiser has run before the constructor body attaches it to ID 8. The pointer is kept
    // so that a test can read the last value the behaviour saw.
    Kt::Kt_RecordingBehavior<int32_t>* mLevelSeen = new Kt::Kt_RecordingBehavior<int32_t>("level");
    // Declared before mReader, which takes the raw pointer in its initialiser; in the other order
    // the reader would be given an unconstructed member.
    std::unique_ptr<DM_UpdateBits> mBits = std::make_unique<DM_UpdateBits>();
    DM_ValueChangedReader mReader{mBits.get()};
};

TEST_F(DM_ValueChangedReaderTest, APlainNotificationClearsItsBitThenRunsTheBehaviours)
{
    // A property's bit is its ID less one: bit 6 belongs to mFlag (ID 7), while bit 5 belongs to
    // ID 6 and has to survive the notification.
    mBits->Set(6, true);
    mBits->Set(5, true);
    Deliver(7);
    EXPECT_FALSE(mBits->Get(6));
    EXPECT_TRUE(mBits->Get(5));
    Deliver(7); // the bit already clear: the same again
    // Header bits without a payload change nothing: still a plain notification.
    mBits->Set(6, true);
    Deliver(0x60000007);
    EXPECT_FALSE(mBits->Get(6));
    EXPECT_EQ(Kt::gEvents, (Events{"flag", "flag", "flag"}));
}

TEST_F(DM_ValueChangedReaderTest, ATextGoesToTheBehavioursWithItsPayload)
{
    // The length 6 takes the literal's terminating null into the payload, as a text message
    // carries it.
    Deliver(0x60000007, std::string("hello", 6));
    EXPECT_EQ(Kt::gEvents, (Events{"flag:hello"}));
}

TEST_F(DM_ValueChangedReaderTest, AValueIsStoredAndRunsTheBehavioursOnlyAsAChange)
{
    Deliver(7, std::string(1, '\1')); // a sync value
    EXPECT_TRUE(mFlag.GetValue());
    EXPECT_TRUE(Kt::gEvents.empty());
    // One zero byte is a payload and so a value. An empty payload would make this a plain
    // notification, which stores nothing.
    Deliver(0x40000007, std::string(1, '\0'));
    EXPECT_FALSE(mFlag.GetValue());
    EXPECT_EQ(Kt::gEvents, (Events{"flag"}));
}

TEST_F(DM_ValueChangedReaderTest, AnOnlineValueLandsInTheOnlineCopyOnlyDuringAPreview)
{
    // The explicit lengths keep the zero bytes, which would otherwise end the strings after one
    // character.
    const std::string five("\5\0\0\0", 4);
    const std::string nine("\x09\0\0\0", 4);
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, true);
    // 0xC0 in the top byte is online (0x80) plus change (0x40). The value stays 0, yet the
    // behaviour runs and sees the 5 that went to the online copy.
    Deliver(0xC0000008, five);
    EXPECT_EQ(mPreviewable->GetOnlineValue(), 5);
    EXPECT_EQ(mPreviewable->GetValue(), 0);
    EXPECT_EQ(mLevelSeen->mLastValue, 5);
    // Not previewable: the value itself.
    Deliver(0x80000001, nine);
    EXPECT_EQ(mProperties[0].GetValue(), 9);
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, true);
    // The same online bit with the preview off: the 9 now goes to the value itself.
    Deliver(0x80000008, nine);
    EXPECT_EQ(mPreviewable->GetValue(), 9);
}

TEST_F(DM_ValueChangedReaderTest, BadMessagesAreReportedAndDropped)
{
    // Set beforehand to show that none of the dropped messages clears a pending bit, not even the
    // two addressed to ID 7.
    mBits->Set(6, true);
    const struct
    {
        const char* mName;
        uint32_t mHeader;
        std::string mPayload;
        const char* mReport;
    } cases[] = {
        {"no property", 40, "", "property != 0"},
        {"ID 0", 0x40000000, std::string(1, '\1'), "property != 0"},
        {"wrong width", 0x40000007, std::string(4, '\1'), "inSize == sizeof(T)"},
    };
    for (const auto& c : cases)
    {
        // A new mark for each case limits the search to the reports of that message.
        KtLog::Mark mark;
        Deliver(c.mHeader, c.mPayload);
        EXPECT_THAT(mark.Since(), HasSubstr(c.mReport)) << c.mName;
    }
    KtLog::Mark mark;
    IPC_Buffer shortMessage(8);
    // One byte short of a header, so the count of bytes beyond the header is -1 and the message is
    // refused before any ID is used.
    shortMessage.SetUsedSize(3);
    mReader.ProcessARead(&shortMessage);
    EXPECT_THAT(mark.Since(), HasSubstr("extraBytes >= 0"));
    EXPECT_FALSE(mFlag.GetValue());
    EXPECT_TRUE(mBits->Get(6));
    EXPECT_TRUE(Kt::gEvents.empty());
}

// A property that has gone leaves its ID's slot empty: a plain notification of it is reported
// like any ID without a property, and its bit stays, though the property had nothing to run.
TEST_F(DM_ValueChangedReaderTest, APlainNotificationOfAPropertyThatHasGoneIsReported)
{
    auto gone = std::make_unique<DM_Property<int32_t>>();
    // Built while the first one still lives, so it takes a later ID and the emptied slot lies
    // among the used IDs, not past their end. The last check confirms that order.
    const DM_Property<int32_t> after;
    const uint32_t id = gone->GetPropertyID();
    gone.reset();
    mBits->Set(id - 1, true);
    KtLog::Mark mark;
    Deliver(id);
    EXPECT_THAT(mark.Since(), HasSubstr("property != 0"));
    EXPECT_TRUE(mBits->Get(id - 1));
    EXPECT_LT(id, after.GetPropertyID());
}

TEST_F(DM_ValueChangedReaderTest, WithoutAnUpdateBlockPlainNotificationsAreReportedAndStillRun)
{
    // With no update block there is no bit to clear. That is reported, but it does not keep the
    // behaviours from running.
    DM_ValueChangedReader blockless(nullptr);
    KtLog::Mark mark;
    Deliver(7, {}, &blockless);
    EXPECT_THAT(mark.Since(), HasSubstr("mInProgress"));
    EXPECT_EQ(Kt::gEvents, (Events{"flag"}));
}

TEST_F(DM_ValueChangedReaderTest, OnlyAnAnnouncedConnectionClearsThePendingBits)
{
    // Two bits far apart, so that clearing just the start of the block would be noticed.
    mBits->Set(0, true);
    mBits->Set(35999, true);
    mReader.ConnectionEstablished(false);
    EXPECT_TRUE(mBits->Get(0));
    mReader.ConnectionEstablished(true);
    EXPECT_FALSE(mBits->Get(0));
    EXPECT_FALSE(mBits->Get(35999));
}
} // namespace
