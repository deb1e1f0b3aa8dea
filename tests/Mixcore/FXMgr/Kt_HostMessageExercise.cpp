#include "tests/Mixcore/FXMgr/Kt_HostMessageExercise.h"

#include "IPC/IPC_MessagePipe.h"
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
void RequireChecked(const IPC_Buffer* inBuffer)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(inBuffer->Data());
    if (IPC_CheckMessage(bytes, inBuffer->GetUsedSize()) != eIPC_Message_Valid)
        Stop("an unchecked message reached a handler");
}

class Declarations : public IPC_IF_MessageHandler
{
public:
    explicit Declarations(FX_Mgr& inManager) : mManager(inManager) {}
    void HandleMessage(IPC_Buffer* inBuffer) override
    {
        RequireChecked(inBuffer);
        IPC_MessageClass_EffectType message;
        std::memcpy(static_cast<void*>(&message), inBuffer->Data(), sizeof(message));
        mManager.DeclareEffectType(message);
        inBuffer->Recycle();
    }

private:
    FX_Mgr& mManager;
};

// Reads a chunk message's chunk through in words, bytes and texts, as the handlers do.
template <class T> class ChunkReader : public IPC_IF_MessageHandler
{
public:
    void HandleMessage(IPC_Buffer* inBuffer) override
    {
        RequireChecked(inBuffer);
        auto message = std::make_unique<T>();
        std::memcpy(static_cast<void*>(message.get()), inBuffer->Data(),
                    static_cast<size_t>(inBuffer->GetUsedSize()));
        int32_t cookie = 0;
        uint32_t word = 0;
        uint8_t byte = 0;
        const char* text = nullptr;
        while (message->Get(cookie, &word) && message->Get(cookie, &byte))
            if (message->GetString(cookie, text) && std::strlen(text) >= 65536)
                Stop("a text ran past its chunk");
        inBuffer->Recycle();
    }
};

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
    static Declarations sDeclarations(sManager);
    static ChunkReader<IPC_MessageClass_PluginControl> sControls;
    static ChunkReader<IPC_MessageClass_DSPCardInfo> sCards;
    static ChunkReader<IPC_MessageClass_Service> sServices;
    static IPC_MessagePipe sPipe(eReconnectMode_OnDemand, 50);
    static const bool sReady = sPipe.SetHandler(eMessageClass_EffectType, &sDeclarations) &&
                               sPipe.SetHandler(eMessageClass_PluginControl, &sControls) &&
                               sPipe.SetHandler(eMessageClass_DSPCardInfo, &sCards) &&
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
