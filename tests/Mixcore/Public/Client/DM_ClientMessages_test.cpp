// The bytes of the requests that clients build, and the decoding of the messages they receive.
#include "Mixcore/Public/Client/DM_ClientNotification.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Copies exactly Size() bytes, so a comparison with an expected vector checks the length as well
// as the content, and a missing or extra trailing byte fails the test.
std::vector<uint8_t> Bytes(const DM_ClientRequest& inRequest)
{
    const auto* data = reinterpret_cast<const uint8_t*>(inRequest.Data());
    return {data, data + inRequest.Size()};
}

TEST(DM_ClientRequest, EachKindHasItsBytes)
{
    // After the four header bytes this takes twelve more: one byte each for 1 and 0, two for the
    // strip type, then four each, low byte first, for 3 and 1.
    const DM_StripControlRequest strip{1, 0, DM_StripType(eStripType_Input_MicLine, 2), 3, 1};
    // The first three bytes are the property ID, low byte first (300 is 0x012C, so 2C 01 00), and
    // the fourth is the kind. An online set adds 0x80 to the kind, turning 0x01 into 0x81. An ID
    // wider than 24 bits loses its top byte, so 0x01000001 goes out as 1 and the kind byte stays
    // 0x07.
    const struct
    {
        const char* mName;
        DM_ClientRequest mRequest;
        std::vector<uint8_t> mBytes;
    } cases[] = {
        {"set true", DM_ClientRequest::Set(5, true), {0x05, 0, 0, 0x01, 0x01}},
        {"set online",
         DM_ClientRequest::Set(5, int32_t(-2), true),
         {0x05, 0, 0, 0x81, 0xFE, 0xFF, 0xFF, 0xFF}},
        {"toggle", DM_ClientRequest::Invert(300), {0x2C, 0x01, 0, 0x07}},
        {"encoder", DM_ClientRequest::StepEncoder(7, 3), {0x07, 0, 0, 0x08, 3, 0, 0, 0}},
        {"strip on/off",
         DM_ClientRequest::StripControl(eClientRequestKind_SetStripBoolControl, 0x1234, strip),
         {0x34, 0x12, 0, 0x0C, 1, 0, 0x02, 0x01, 3, 0, 0, 0, 1, 0, 0, 0}},
        {"text", DM_ClientRequest::Text(9, 0x05, "ab"), {0x09, 0, 0, 0x0D, 0x05, 'a', 'b', 0}},
        {"id beyond 24 bits", DM_ClientRequest::Invert(0x01000001), {0x01, 0, 0, 0x07}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bytes(c.mRequest), c.mBytes) << c.mName;
}

TEST(DM_ClientRequest, ALongTextIsOneMessage)
{
    const std::string text(2000, 'x');
    const DM_ClientRequest request = DM_ClientRequest::Text(1, 0x01, text.c_str());
    // The six extra bytes are the four of the header, the one that holds 0x01 and the terminating
    // null: 2006 for this text.
    ASSERT_EQ(request.Size(), int32_t(text.size() + 6));
    // The string is built up to the first null, so equality also shows that the terminator follows
    // directly after the 2000 characters.
    EXPECT_EQ(std::string(request.Data() + 5), text);
}

TEST(DM_DecodeNotification, TheLengthAndTheHeaderBitsTellTheKind)
{
    struct Expected
    {
        EDM_NotificationKind mKind;
        uint32_t mID;
        bool mChange;
        bool mOnline;
        uint32_t mPayloadSize;
    };
    // The payload size is the message length less the four header bytes. In the top byte 0x40
    // marks a change, 0x80 the online copy and 0x60 a text, but a message of four bytes is plain
    // and reports neither change nor online.
    const struct
    {
        const char* mName;
        std::vector<uint8_t> mMessage;
        Expected mExpected;
    } cases[] = {
        {"plain", {7, 0, 0, 0}, {eDM_Notification_Plain, 7, false, false, 0}},
        {"text bits without payload",
         {7, 0, 0, 0x60},
         {eDM_Notification_Plain, 7, false, false, 0}},
        {"change of a bool", {7, 0, 0, 0x40, 1}, {eDM_Notification_Value, 7, true, false, 1}},
        {"re-sent online copy",
         {7, 0, 0, 0x80, 1, 2, 3, 4},
         {eDM_Notification_Value, 7, false, true, 4}},
        {"text",
         {0x10, 0x27, 0, 0x60, 'a', 'b', 'c', 0},
         {eDM_Notification_Text, 10000, true, false, 4}},
    };
    for (const auto& c : cases)
    {
        DM_Notification notification;
        // A failed decode ends the test here, so the fields below are not compared when nothing
        // was decoded.
        ASSERT_TRUE(
            DM_DecodeNotification(c.mMessage.data(), uint32_t(c.mMessage.size()), notification))
            << c.mName;
        EXPECT_EQ(notification.mKind, c.mExpected.mKind) << c.mName;
        EXPECT_EQ(notification.mPropertyID, c.mExpected.mID) << c.mName;
        EXPECT_EQ(notification.mChange, c.mExpected.mChange) << c.mName;
        EXPECT_EQ(notification.mOnline, c.mExpected.mOnline) << c.mName;
        EXPECT_EQ(notification.mPayloadSize, c.mExpected.mPayloadSize) << c.mName;
    }
    // Three bytes cannot hold a header: the decoder returns false and must leave the caller's
    // notification as it was, which the 99 shows.
    DM_Notification untouched;
    untouched.mPropertyID = 99;
    EXPECT_FALSE(DM_DecodeNotification("\1\0\0", 3, untouched));
    EXPECT_EQ(untouched.mPropertyID, 99u);
}
} // namespace
