#include "Mixcore/Clients/DM_RequestChangeValueReader.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Clients/DM_HostPortFaults.h"
#include "Mixcore/MixEngine/HostPortProtocol/CHostPortException.h"

#include <cstring>

namespace
{
constexpr uint32_t kStepEncoderSize = 8;
constexpr uint32_t kStripControlSize = sizeof(DM_Client2ServerMsg) + sizeof(DM_StripControlRequest);
constexpr uint32_t kMinimumTextSize = 6; // header, mask and at least the terminator

// A body that does not fit its kind is dropped: the property would read past the message.
bool HasBodyOfItsKind(const char* inData, uint32_t inSize, int32_t inKind,
                      const DM_PropertyBase* inProperty)
{
    const uint32_t headerSize = sizeof(DM_Client2ServerMsg);
    if (inKind <= eClientRequestKind_Xor)
        return Cmn_VERIFY(inSize == headerSize + inProperty->GetValueSize());
    if (inKind == eClientRequestKind_Invert)
        return Cmn_VERIFY(inSize == headerSize);
    if (inKind == eClientRequestKind_StepEncoder)
        return Cmn_VERIFY(inSize == kStepEncoderSize);
    if (inKind <= eClientRequestKind_SetStripBoolControl)
        return Cmn_VERIFY(inSize == kStripControlSize);
    if (inKind == eClientRequestKind_Text)
        return Cmn_VERIFY(inSize >= kMinimumTextSize &&
                          std::memchr(inData + 5, '\0', inSize - 5) != nullptr);
    return true;
}

bool ApplyStripControl(const char* inData, int32_t inKind, DM_PropertyBase* inControl,
                       DM_IF_StripControls* inStripControls)
{
    DM_StripControlRequest body;
    std::memcpy(&body, inData + sizeof(DM_Client2ServerMsg), sizeof(body));
    DM_StripType stripType = body.mStripType;
    if (!Cmn_VERIFY(!stripType.IsNone()) || !Cmn_VERIFY(inStripControls != nullptr))
        return false;
    bool selection = body.mApplyToSelection != 0;
    bool linkSuspend = body.mLinkSuspend != 0;
    switch (inKind)
    {
    case eClientRequestKind_StepStripControl:
        return inStripControls->StepStripControl(selection, linkSuspend, stripType, inControl,
                                                 body.mControlType, body.mValue);
    case eClientRequestKind_SetStripControlRelative:
        return inStripControls->SetStripControlRelative(selection, linkSuspend, stripType,
                                                        inControl, body.mControlType, body.mValue);
    case eClientRequestKind_SetStripControlAbsolute:
        return inStripControls->SetStripControlAbsolute(selection, linkSuspend, stripType,
                                                        inControl, body.mControlType, body.mValue);
    default:
        return inStripControls->SetStripBoolControl(selection, linkSuspend, stripType, inControl,
                                                    body.mControlType, (body.mValue & 0xFF) != 0);
    }
}

// The mask byte is read unsigned: bits 0x20 to 0x80 name no receiver, so a byte with any of them
// (a negative byte of a client that widens it with its sign) is refused like any foreign bit.
void SendText(const char* inBody, DM_PropertyBase* inProperty, uint32_t inTextReceivers)
{
    const uint32_t mask = static_cast<uint8_t>(inBody[0]);
    if ((mask & ~inTextReceivers) != 0)
    {
        Cmn_Trace("Refused a text on property %u for receivers 0x%02X: this client may address "
                  "0x%02X only.\n",
                  inProperty->GetPropertyID(), mask, inTextReceivers);
        return;
    }
    // The text ends at its terminator, which the property's message adds again.
    inProperty->SendTextMessage(Cmn_String(inBody + 1), mask);
}

void Dispatch(const char* inData, int32_t inKind, DM_PropertyBase* inProperty,
              DM_IF_StripControls* inStripControls, uint32_t inTextReceivers)
{
    const char* body = inData + sizeof(DM_Client2ServerMsg);
    switch (inKind)
    {
    case eClientRequestKind_Set:
        inProperty->RequestSetRaw(body);
        break;
    case eClientRequestKind_Add:
        inProperty->RequestAddRaw(body);
        break;
    case eClientRequestKind_Multiply:
        inProperty->RequestMultiplyRaw(body);
        break;
    case eClientRequestKind_And:
        inProperty->RequestAndRaw(body);
        break;
    case eClientRequestKind_Or:
        inProperty->RequestOrRaw(body);
        break;
    case eClientRequestKind_Xor:
        inProperty->RequestXorRaw(body);
        break;
    case eClientRequestKind_Invert:
        inProperty->RequestInvert();
        break;
    case eClientRequestKind_StepEncoder:
    {
        // Only controls have an encoder; anything else is a client's mistake.
        auto* control = dynamic_cast<DM_IF_EncoderControl*>(inProperty);
        if (!Cmn_VERIFY(control != nullptr))
            break;
        int32_t steps;
        std::memcpy(&steps, body, sizeof(steps));
        control->StepEncoder(steps, false);
        break;
    }
    case eClientRequestKind_Text:
        SendText(body, inProperty, inTextReceivers);
        break;
    default:
        ApplyStripControl(inData, inKind, inProperty, inStripControls);
        break;
    }
}
} // namespace

void DM_ApplyClientRequest(IPC_Buffer* inBuffer, DM_IF_StripControls* inStripControls,
                           uint32_t inTextReceivers)
{
    if (inBuffer->GetUsedSize() < static_cast<int32_t>(sizeof(DM_Client2ServerMsg)))
    {
        Cmn_Assert::FailedVerify("inBuffer->GetUsedSize() >= sizeof(DM_Client2ServerMsg)", __FILE__,
                                 __LINE__);
        return;
    }
    const char* data = inBuffer->Data();
    const uint32_t size = static_cast<uint32_t>(inBuffer->GetUsedSize());
    DM_Client2ServerMsg message;
    std::memcpy(&message, data, sizeof(message));

    DM_PropertyBase* property =
        DM_PropertyBase::GetProperty(message.mHeader & kClientRequest_IDMask);
    if (!Cmn_VERIFY(property))
        return;

    DM_ForceOnlineScope online((message.mHeader & kClientRequest_OnlineBit) != 0);
    const int32_t kind = static_cast<int32_t>((message.mHeader >> 24) & 0x7F);
    if (kind < eClientRequestKind_Set || kind > eClientRequestKind_Text)
    {
        Cmn_VERIFY(false);
        return;
    }
    if (HasBodyOfItsKind(data, size, kind, property))
        Dispatch(data, kind, property, inStripControls, inTextReceivers);
}

namespace
{
constexpr uint32_t kReconnectRate = 50;
} // namespace

DM_RequestSetValueReader::DM_RequestSetValueReader(DM_IF_StripControls* inConsole,
                                                   IPC_NamedPipe* inReplyPipe,
                                                   uint32_t inTextReceivers)
    : IPC_NamedPipe(eReconnectMode_OnDemand, kReconnectRate), mConsole(inConsole),
      mReplyPipe(inReplyPipe), mTextReceivers(inTextReceivers)
{
    SetMessagesPerStep(kRequestsPerStep);
}

DM_RequestSetValueReader::~DM_RequestSetValueReader() = default;

void DM_RequestSetValueReader::RespondToEvent()
{
    if (mHeldDuringSteps == nullptr)
        return Signaled();
    mHeldDuringSteps->HoldWrites();
    Signaled();
    mHeldDuringSteps->ReleaseWrites();
}

void DM_RequestSetValueReader::ProcessARead(IPC_Buffer* inBuffer)
{
    // A DSP that does not answer fails the change that reaches it, and only that one: the
    // messages read with it are served all the same, not when the client writes again.
    try
    {
        DM_ApplyClientRequest(inBuffer, mConsole, mTextReceivers);
    }
    catch (const CHostPortException& inException)
    {
        DM_AbsorbHostPortException(inException);
    }
    inBuffer->Recycle();
}

void DM_RequestSetValueReader::ConnectionEstablished(bool inAnnounced)
{
    if (!inAnnounced || mReplyPipe == nullptr)
        return;
    // Connected by the reply pipe's own thread, which keeps it connected while the client is
    // here: this thread never waits for a client to serve its pipe.
    mReplyPipe->Verify();
    mReplyPipe->SetReconnectMode(eReconnectMode_Background);
}

void DM_RequestSetValueReader::ConnectionLost()
{
    if (mReplyPipe == nullptr)
        return;
    mReplyPipe->SetReconnectMode(eReconnectMode_None);
    mReplyPipe->Verify();
}
