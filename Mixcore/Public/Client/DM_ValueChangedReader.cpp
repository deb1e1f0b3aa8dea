/*
 * Applies the data model's notifications to the client's properties. Single and packed messages
 * both pass through Take, which decodes them for OnNotification. Bits of unobserved properties
 * gather in one deferred word, which is flushed before a property is touched and at the end of
 * each read.
 */
#include "Mixcore/Public/Client/DM_ValueChangedReader.h"

#include "LSCmn/Cmn_Assert.h"

namespace
{
constexpr uint32_t kReaderReconnectRate = 50;
} // namespace

DM_ValueChangedReader::DM_ValueChangedReader(DM_UpdateBits* inInProgress)
    : IPC_NamedPipe(eReconnectMode_OnDemand, kReaderReconnectRate), mInProgress(inInProgress)
{
}

void DM_ValueChangedReader::ProcessARead(IPC_Buffer* inBuffer)
{
    Take(inBuffer->Data(), inBuffer->GetUsedSize());
    // The decoded payload points into the buffer, so recycling has to wait until the message has
    // been applied.
    inBuffer->Recycle();
    ClearDeferred();
}

void DM_ValueChangedReader::ProcessReads(ReadRun& ioRun)
{
    ioRun.Each(
        [this](const char* inMessage, int32_t inSize)
        {
            Take(inMessage, inSize);
            return true;
        });
    ClearDeferred();
}

void DM_ValueChangedReader::Take(const char* inMessage, int32_t inSize)
{
    const int32_t extraBytes = inSize - static_cast<int32_t>(sizeof(uint32_t));
    DM_Notification notification;
    if (Cmn_VERIFY(extraBytes >= 0) &&
        DM_DecodeNotification(inMessage, static_cast<uint32_t>(inSize), notification))
        OnNotification(notification);
}

void DM_ValueChangedReader::OnNotification(const DM_Notification& inNotification)
{
    // An unobserved property is not even fetched (an ID without one counts as observed).
    if (inNotification.mKind == eDM_Notification_Plain &&
        !DM_PropertyBase::IsObserved(inNotification.mPropertyID))
    {
        // IDs 33 and 40 have indexes 32 and 39, both in word 1, so a single operation later clears
        // them with mask 0x81.
        DeferClear(inNotification.mPropertyID);
        return;
    }
    DM_PropertyBase* property = DM_PropertyBase::GetProperty(inNotification.mPropertyID);
    if (!Cmn_VERIFY(property != 0))
        return;
    // The text and value cases never reach ClearPending, so the deferred bits must go here, before
    // a behaviour can read those values.
    ClearDeferred();
    switch (inNotification.mKind)
    {
    case eDM_Notification_Plain:
        // Cleared before the value is read: a later change brings a new message.
        ClearPending(inNotification.mPropertyID);
        property->NotifyBehaviors();
        break;
    case eDM_Notification_Text:
        property->DeliverMessage(Cmn_String().Set(
            inNotification.mPayload, static_cast<int32_t>(inNotification.mPayloadSize)));
        break;
    case eDM_Notification_Value:
        property->SetFromRaw(inNotification.mPayload,
                             static_cast<int32_t>(inNotification.mPayloadSize),
                             inNotification.mOnline, inNotification.mChange);
        break;
    }
}

void DM_ValueChangedReader::ConnectionEstablished(bool inAnnounced)
{
    // Bits deferred under an earlier connection are dropped, or the next flush could clear bits
    // set during this one.
    mDeferredBits = 0;
    if (inAnnounced && mInProgress != nullptr)
        DM_ClearUpdateBits(*mInProgress);
}
