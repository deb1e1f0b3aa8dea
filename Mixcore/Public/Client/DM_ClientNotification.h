// The messages that the data model writes on a client's reply pipe, one per pipe message,
// little-endian. The first word is the header:
//   bits 0-24  property ID (readers take bits 0-23)
//   bit 29     a text message (bit 30 is set too)
//   bit 30     a change: the client runs the property's observers after storing the value
//   bit 31     the value is the property's online (preview) copy
// A 4-byte message is a plain notification: the new value is in the shared console block, and the
// client clears the property's bit in its update block before it reads it. A longer message carries
// the value's bytes, or a text ended by a zero byte. Values re-sent to a client that has just
// connected have bit 30 clear: the client stores them without running observers.
#pragma once

#include <cstdint>
#include <cstring>

constexpr uint32_t kNotification_IDMask = 0x00FFFFFF;
constexpr uint32_t kNotification_TextBits = 0x60000000;
constexpr uint32_t kNotification_TextBit = 0x20000000;
constexpr uint32_t kNotification_ChangeBit = 0x40000000;
constexpr uint32_t kNotification_OnlineBit = 0x80000000;

enum EDM_NotificationKind : int32_t
{
    eDM_Notification_Plain = 0,
    eDM_Notification_Value = 1,
    eDM_Notification_Text = 2,
};

// One decoded message; the payload points into the message.
struct DM_Notification
{
    EDM_NotificationKind mKind = eDM_Notification_Plain;
    uint32_t mPropertyID = 0;
    bool mChange = false; // values: run the observers
    bool mOnline = false; // values: the online copy
    const char* mPayload = nullptr;
    uint32_t mPayloadSize = 0; // a text's size counts its terminating zero
};

// False for a message shorter than its header. A message without payload is a plain notification,
// whatever its header bits. Inline: a client decodes every message of a burst.
inline bool DM_DecodeNotification(const void* inMessage, uint32_t inSize,
                                  DM_Notification& outNotification)
{
    uint32_t header = 0;
    if (inSize < sizeof(header))
        return false;
    std::memcpy(&header, inMessage, sizeof(header));
    DM_Notification notification;
    notification.mPropertyID = header & kNotification_IDMask;
    if (inSize > sizeof(header))
    {
        notification.mKind =
            (header & kNotification_TextBit) != 0 ? eDM_Notification_Text : eDM_Notification_Value;
        notification.mChange = (header & kNotification_ChangeBit) != 0;
        notification.mOnline = (header & kNotification_OnlineBit) != 0;
        notification.mPayload = static_cast<const char*>(inMessage) + sizeof(header);
        notification.mPayloadSize = inSize - static_cast<uint32_t>(sizeof(header));
    }
    outNotification = notification;
    return true;
}
