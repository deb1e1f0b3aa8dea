#include "Mixcore/Public/DM_ValueChangedReader.h"

#include "LSCmn/Cmn_Assert.h"

namespace
{
constexpr uint32_t kReconnectRate = 50;
} // namespace

DM_ValueChangedReader::DM_ValueChangedReader(DM_UpdateBits* inInProgress)
    : IPC_NamedPipe(eReconnectMode_OnDemand, kReconnectRate), mInProgress(inInProgress)
{
}

void DM_ValueChangedReader::ProcessARead(IPC_Buffer* inBuffer)
{
    const int32_t extraBytes = inBuffer->GetUsedSize() - static_cast<int32_t>(sizeof(uint32_t));
    DM_Notification notification;
    if (Cmn_VERIFY(extraBytes >= 0) &&
        DM_DecodeNotification(inBuffer->Data(), static_cast<uint32_t>(inBuffer->GetUsedSize()),
                              notification) &&
        Cmn_VERIFY(notification.mPropertyID != 0))
    {
        // Cleared before the value is read: a later change brings a new message.
        if (notification.mKind == eDM_Notification_Plain && Cmn_VERIFY(mInProgress))
            mInProgress->Set(notification.mPropertyID - 1, false);
        OnNotification(notification);
    }
    inBuffer->Recycle();
}

void DM_ValueChangedReader::ConnectionEstablished(bool inAnnounced)
{
    if (inAnnounced && mInProgress != nullptr)
        DM_ClearUpdateBits(*mInProgress);
}
