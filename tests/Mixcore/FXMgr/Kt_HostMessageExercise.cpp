/*
 * Passes each input through one long-lived pipe end into a real type catalogue and stops the
 * process at the first broken rule. The listener and the two chunk readers repeat the message
 * check on what reaches them, so a bad message that got past the pipe is caught in its handler.
 * The manager, pipe and buffer are static, so what one input leaves behind is there for the next,
 * and a failure can depend on earlier inputs.
 */
#include "tests/Mixcore/FXMgr/Kt_HostMessageExercise.h"

#include "Mixcore/FXMgr/FX_FromHostPipe.h"
#include "Mixcore/FXMgr/FX_Mgr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
[[noreturn]] void Stop(const char* inWhat)
{
    std::fprintf(stderr, "host message exercise: %s\n", inWhat);
    std::abort();
}

// Every handler sees only messages that passed the check.
void RequireChecked(const void* inBytes, int32_t inSize)
{
    if (IPC_CheckMessage(static_cast<const uint8_t*>(inBytes), inSize) != eIPC_Message_Valid)
        Stop("an unchecked message reached a handler");
}

void RequireChecked(const IPC_Buffer* inBuffer)
{
    RequireChecked(inBuffer->Data(), inBuffer->GetUsedSize());
}

// Reads a chunk message's chunk through in words, bytes and texts, as the handlers do.
template <class T> void ReadChunk(const T& inMessage)
{
    int32_t cookie = 0;
    uint32_t word = 0;
    uint8_t byte = 0;
    const char* text = nullptr;
    // Ends at the first word or byte that Get refuses; a refused text alone does not end it. The
    // strlen walks to the terminating zero, so a text without one is read on past its chunk.
    while (inMessage.Get(cookie, &word) && inMessage.Get(cookie, &byte))
        if (inMessage.GetString(cookie, text) && std::strlen(text) >= 65536)
            Stop("a text ran past its chunk");
}

// The rack's part of the data model's end: what it is handed passed the check.
class Rack : public FX_IF_HostListener
{
public:
    void HostStatusReceived(const IPC_MessageClass_HostStatus& inMessage) override
    {
        RequireChecked(&inMessage, inMessage.GetSize());
    }
    void PluginControlReceived(const IPC_MessageClass_PluginControl& inMessage) override
    {
        RequireChecked(&inMessage, inMessage.GetSize());
        ReadChunk(inMessage);
    }
};

// The classes the data model's end leaves to others.
template <class T> class ChunkReader : public IPC_IF_MessageHandler
{
public:
    void HandleMessage(IPC_Buffer* inBuffer) override
    {
        RequireChecked(inBuffer);
        auto message = std::make_unique<T>();
        // The check above must come first: nothing here compares the used size with the size of T.
        std::memcpy(static_cast<void*>(message.get()), inBuffer->Data(),
                    static_cast<size_t>(inBuffer->GetUsedSize()));
        ReadChunk(*message);
        inBuffer->Recycle();
    }
};

// Two types with the same ID cannot both pass: the lookup gives one number, so if it gives 3, a
// twin at 5 stops the process. A negative reference skips the lookup by reference.
void RequireCatalogueInvariants(const FX_Mgr& inManager)
{
    for (int32_t n = 1; n <= inManager.GetNumberEffectTypes(); ++n)
    {
        const FX_IF_EffectType* type = inManager.GetNthEffectType(n);
        if (inManager.GetEffectTypeNumber(type->GetTypeID()) != n)
            Stop("the catalogue's index lost a type");
        const int32_t reference = static_cast<const FX_EffectType*>(type)->GetPaliskReference();
        if (reference >= FX_Mgr::cMaxPaliskReference ||
            (reference >= 0 && inManager.GetPaliskEffectType(reference) != type))
            Stop("a type's host reference is not its own");
    }
}
} // namespace

void KtFX::ExerciseHostMessage(const uint8_t* inBytes, size_t inSize)
{
    static FX_Mgr sManager;
    static Rack sRack;
    static ChunkReader<IPC_MessageClass_DSPCardInfo> sCards;
    static ChunkReader<IPC_MessageClass_Service> sServices;
    // Declared after the manager, rack and readers, as statics are destroyed in reverse order and
    // the pipe refers to them.
    static FX_FromHostPipe sPipe(sManager, sRack);
    static const bool sReady = sPipe.SetHandler(eMessageClass_DSPCardInfo, &sCards) &&
                               sPipe.SetHandler(eMessageClass_Service, &sServices);
    static IPC_Buffer sBuffer(cIPC_MaxMessageSize);
    if (!sReady || inSize > static_cast<size_t>(cIPC_MaxMessageSize))
        return;
    std::memcpy(sBuffer.Data(), inBytes, inSize);
    sBuffer.SetUsedSize(static_cast<int32_t>(inSize));
    sPipe.ProcessARead(&sBuffer);
    if (sBuffer.GetUsedSize() != 0)
        Stop("a message was not given back");
    RequireCatalogueInvariants(sManager);
}
