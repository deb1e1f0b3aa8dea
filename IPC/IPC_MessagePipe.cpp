#include "IPC/IPC_MessagePipe.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Thread.h"

#include <cstring>

IPC_MessagePipe::IPC_MessagePipe(EReconnectMode inReconnectMode, uint32_t inReconnectRate)
    : IPC_NamedPipe(inReconnectMode, inReconnectRate)
{
}

bool IPC_MessagePipe::SetHandler(int32_t inMessageClass, IPC_IF_MessageHandler* inHandler)
{
    if (!Cmn_VERIFY(inMessageClass >= eMessageClass_First && inMessageClass < eMessageClass_End))
        return false;
    mHandlers[static_cast<size_t>(inMessageClass)] = inHandler;
    return true;
}

bool IPC_MessagePipe::Admit(IPC_Buffer* inBuffer)
{
    const int32_t length = inBuffer->GetUsedSize();
    const auto* bytes = reinterpret_cast<const uint8_t*>(inBuffer->Data());
    const EIPC_MessageVerdict verdict = IPC_CheckMessage(bytes, length);
    if (verdict == eIPC_Message_Valid)
        return true;
    ++mDropped[static_cast<size_t>(verdict)];
    int32_t messageClass = -1;
    if (length >= static_cast<int32_t>(sizeof(IPC_MessageHeader)))
    {
        IPC_MessageHeader header;
        std::memcpy(&header, bytes, sizeof(header));
        messageClass = header.mClass;
    }
    Cmn_Trace("Dropped a message of %d bytes (class %d) from '%s': %s\n", length, messageClass,
              GetName().c_str(), IPC_GetVerdictText(verdict));
    inBuffer->Recycle();
    return false;
}

void IPC_MessagePipe::Dispatch(IPC_Buffer* inBuffer)
{
    IPC_MessageHeader header;
    std::memcpy(&header, inBuffer->Data(), sizeof(header));
    IPC_IF_MessageHandler* handler =
        header.mClass < eMessageClass_End ? mHandlers[header.mClass] : nullptr;
    if (!handler)
    {
        Cmn_Trace("Received message which has no installed handler for its class!\n");
        inBuffer->Recycle();
        return;
    }
    handler->HandleMessage(inBuffer);
}

void IPC_MessagePipe::ProcessARead(IPC_Buffer* inBuffer)
{
    if (Admit(inBuffer))
        Dispatch(inBuffer);
}

bool IPC_MessagePipe::PostAMessage(IPC_MessageBase& inMessage)
{
    inMessage.SetChecksum();
    int32_t written = 0;
    return Write(&inMessage, inMessage.GetSize(), written, Cmn_Thread::kInfinite) &&
           written == inMessage.GetSize();
}

uint32_t IPC_MessagePipe::GetDroppedCount(EIPC_MessageVerdict inVerdict) const
{
    if (inVerdict <= eIPC_Message_Valid || inVerdict >= eIPC_Message_VerdictCount)
        return 0;
    return mDropped[static_cast<size_t>(inVerdict)];
}

uint32_t IPC_MessagePipe::GetDroppedCount() const
{
    uint32_t total = 0;
    for (uint32_t count : mDropped)
        total += count;
    return total;
}
