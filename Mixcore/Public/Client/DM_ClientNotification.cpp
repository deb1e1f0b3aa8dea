/*
 * Splits a reply-pipe message into its header fields and a payload that stays in the message's own
 * memory, so the result is usable only as long as that message.
 */
#include "Mixcore/Public/Client/DM_ClientNotification.h"

#include <cstring>

bool DM_DecodeNotification(const void* inMessage, uint32_t inSize, DM_Notification& outNotification)
{
    uint32_t header = 0;
    if (inSize < sizeof(header))
        return false;
    std::memcpy(&header, inMessage, sizeof(header));
    DM_Notification notification;
    notification.mPropertyID = header & kNotification_IDMask;
    if (inSize > sizeof(header))
    {
        // Header 0x60000005 in a 10-byte message gives a text for property 5, with mChange set and
        // a 6-byte payload.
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
