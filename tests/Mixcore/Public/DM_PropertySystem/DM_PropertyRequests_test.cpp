// A client's requests: the bytes each property operation writes, and what happens without a writer.
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace
{
using Bytes = std::vector<uint8_t>;

class DM_PropertyRequestsTest : public testing::Test
{
protected:
    DM_PropertyRequestsTest() { DM_PropertyBase::SetRequestWriter(&mWriter); }

    Kt::Kt_PropertyWorld mWorld;
    Kt::Kt_RecordingWriter mWriter;
};

TEST_F(DM_PropertyRequestsTest, EachRequestWritesItsBytes)
{
    std::deque<DM_Property<bool>> flags(300);
    DM_Property<int32_t> level;        // ID 301
    DM_Property<DM_Command> commander; // ID 302

    EXPECT_FALSE(flags[4].RequestValue(true)); // false even though it was sent
    EXPECT_TRUE(flags[299].RequestToggle());
    level.RequestValue(-2);
    commander.RequestValue(DM_Command{7, 0, {0, 0, 0}});
    const int32_t operand = 3;
    level.SendRequest(eClientRequestKind_Add, &operand, sizeof(operand));

    const std::vector<Bytes> expected = {
        {0x05, 0x00, 0x00, 0x01, 0x01},
        {0x2C, 0x01, 0x00, 0x07},
        {0x2D, 0x01, 0x00, 0x01, 0xFE, 0xFF, 0xFF, 0xFF},
        {0x2E, 0x01, 0x00, 0x01, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0x2D, 0x01, 0x00, 0x02, 3, 0, 0, 0},
    };
    EXPECT_EQ(mWriter.mMessages, expected);
    // Nothing changes here before the data model answers.
    EXPECT_FALSE(flags[4].GetValue());
    EXPECT_EQ(level.GetValue(), 0);
}

TEST_F(DM_PropertyRequestsTest, TheWritersAnswerIsTheRequestsResult)
{
    DM_Property<bool> flag;
    mWriter.mTakes = false;
    EXPECT_FALSE(flag.RequestToggle());
    EXPECT_EQ(mWriter.mMessages.size(), 1u);
}

TEST_F(DM_PropertyRequestsTest, WithoutAWriterNothingIsSentAndNothingChanges)
{
    DM_PropertyBase::SetRequestWriter(nullptr);
    DM_Property<bool> flag;
    flag.AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<bool>("flag"));
    EXPECT_FALSE(flag.RequestValue(true));
    EXPECT_FALSE(flag.RequestToggle());
    EXPECT_FALSE(flag.GetValue());
    EXPECT_TRUE(mWriter.mMessages.empty());
    EXPECT_TRUE(Kt::gEvents.empty());
}

// In a client the own bit (4) delivers the text to the property's behaviours at once; any other
// bit sends it to the data model, which forwards it to the clients of the mask.
TEST_F(DM_PropertyRequestsTest, ATextGoesWhereItsMaskSays)
{
    DM_Property<bool> messenger;
    messenger.AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<bool>("messenger"));
    const struct
    {
        uint32_t mMask;
        bool mSent;
        bool mDelivered;
    } cases[] = {{kClientMask_GUI, false, true},
                 {kClientMask_DataModel, true, false},
                 {kClientMask_DataModel | kClientMask_GUI, true, true},
                 {0, false, false}};
    for (const auto& c : cases)
    {
        mWriter.mMessages.clear();
        Kt::gEvents.clear();
        EXPECT_TRUE(messenger.SendTextMessage("hello", c.mMask));
        const Bytes message = {0x01, 0, 0, 0x0D, uint8_t(c.mMask), 'h', 'e', 'l', 'l', 'o', 0};
        EXPECT_EQ(mWriter.mMessages, c.mSent ? std::vector<Bytes>{message} : std::vector<Bytes>{})
            << c.mMask;
        EXPECT_EQ(Kt::gEvents, c.mDelivered ? std::vector<std::string>{"messenger:hello"}
                                            : std::vector<std::string>{})
            << c.mMask;
    }
    // The data model's notifier is not involved in a client.
    EXPECT_TRUE(mWorld.mSender.mMessages.empty());
}

TEST_F(DM_PropertyRequestsTest, TextsAroundTheInlineBufferKeepOneForm)
{
    DM_Property<bool> messenger;
    for (size_t length : {506u, 507u})
    {
        mWriter.mMessages.clear();
        const std::string text(length, 'x');
        messenger.SendTextMessage(text.c_str(), kClientMask_DataModel);
        ASSERT_EQ(mWriter.mMessages.size(), 1u);
        const Bytes& message = mWriter.mMessages[0];
        ASSERT_EQ(message.size(), length + 6);
        EXPECT_EQ(message[3], 0x0D);
        EXPECT_EQ(message[4], 0x01);
        EXPECT_EQ(std::string(message.begin() + 5, message.end() - 1), text);
        EXPECT_EQ(message.back(), 0);
    }
}
} // namespace
