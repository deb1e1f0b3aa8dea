// A named pipe that carries the checksummed messages of the plug-in host link: each message read
// is checked (IPC_CheckMessage) and handed to the handler installed for its class; a message that
// fails the check is traced, counted and dropped.
#pragma once

#include "IPC/IPC_MessageCheck.h"
#include "IPC/IPC_MessageClasses.h"
#include "IPC/IPC_NamedPipe.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

class IPC_IF_MessageHandler
{
public:
    virtual ~IPC_IF_MessageHandler() = default;
    // A checked message of the handler's class; the handler gives the buffer back
    // (IPC_Buffer::Recycle) when it is done with it.
    virtual void HandleMessage(IPC_Buffer* inBuffer) = 0;
};

class COREKIT_API IPC_MessagePipe : public IPC_NamedPipe
{
public:
    // The buffer size of each end of the plug-in host's pipes.
    static constexpr int32_t cBufferSize = 133120;

    IPC_MessagePipe(EReconnectMode inReconnectMode, uint32_t inReconnectRate);

    // Installs the handler of a class (0 to 7); false for another class. Null uninstalls.
    bool SetHandler(int32_t inMessageClass, IPC_IF_MessageHandler* inHandler);
    void ProcessARead(IPC_Buffer* inBuffer) override;
    // Stores the checksum and writes the message, waiting without limit; whether it was written.
    bool PostAMessage(IPC_MessageBase& inMessage);

    // A checked message of the buffer, copied into a whole object of its class on the heap (a
    // Plug-in Control message is too large for a thread's stack). Bytes beyond the class's size
    // are not copied; the rest of the object is as the class makes it.
    template <class T> static std::unique_ptr<T> CopyMessage(const IPC_Buffer* inBuffer)
    {
        auto message = std::make_unique<T>();
        const size_t size = std::min(sizeof(T), static_cast<size_t>(inBuffer->GetUsedSize()));
        std::memcpy(static_cast<void*>(message.get()), inBuffer->Data(), size);
        return message;
    }

    // Messages dropped for that verdict since the pipe was made.
    uint32_t GetDroppedCount(EIPC_MessageVerdict inVerdict) const;
    uint32_t GetDroppedCount() const;

protected:
    // Checks the buffer's message; a bad one is traced, counted and recycled (false).
    bool Admit(IPC_Buffer* inBuffer);
    // Hands a checked message to its class's handler, or traces and recycles it.
    void Dispatch(IPC_Buffer* inBuffer);

private:
    std::array<IPC_IF_MessageHandler*, eMessageClass_End> mHandlers{};
    std::array<uint32_t, eIPC_Message_VerdictCount> mDropped{};
};
