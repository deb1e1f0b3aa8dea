// A stand-in for the plug-in host, for the tests: it connects to the data model's pipe, says it
// started, declares three types and says its list is complete; it serves the data model's pipe to
// it, answering a Settings request with the settings it then holds for the slot, and ending
// abnormally on the service request that asks it to crash. It ends when its standard input closes.
// With --damaged it first sends messages damaged in every way the data model checks. With --serve,
// or started as "Palisk", it is the host a rack starts: it holds the host's process name, builds
// and deletes instances and answers bypass requests as a host does, gives its first type two pages
// for the rack's one-control observer (the first with a control in two steps, writing each
// position it is sent to "standin-host.log" of the home and reporting a value back) and one for the
// surface's main page (whose answer a test may hold back), and ends when the data model's pipe
// goes.
#include "IPC/IPC_Event.h"
#include "IPC/IPC_MessagePipe.h"
#include "IPC/IPC_SingletonProcess.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/Plt_Wait.h"
#include "tests/Mixcore/FXMgr/Kt_EffectTypeMessages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace
{
std::mutex sSendLock;
IPC_NamedPipe* sToDataModel = nullptr;

bool SendRaw(const void* inBytes, int32_t inSize)
{
    std::lock_guard lock(sSendLock);
    int32_t written = 0;
    return sToDataModel->Write(inBytes, inSize, written, 5000) && written == inSize;
}

template <class T> bool Send(T& inMessage)
{
    inMessage.SetChecksum();
    return SendRaw(&inMessage, inMessage.GetSize());
}

// The data model's requests: Settings are echoed back as the slot's settings, then acknowledged.
class Requests : public IPC_NamedPipe
{
public:
    using IPC_NamedPipe::IPC_NamedPipe;
    void ProcessARead(IPC_Buffer* inBuffer) override
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(inBuffer->Data());
        const int32_t size = inBuffer->GetUsedSize();
        if (IPC_CheckMessage(bytes, size) != eIPC_Message_Valid)
        {
            inBuffer->Recycle();
            return;
        }
        IPC_MessageHeader header;
        std::memcpy(&header, bytes, sizeof(header));
        if (header.mClass == eMessageClass_Service &&
            header.mID == IPC_MessageClass_Service::eCrash)
            std::abort();
        if (header.mClass == eMessageClass_PluginControl &&
            header.mID == IPC_MessageClass_PluginControl::eSettings)
            AnswerSettings(bytes, size);
        else if (header.mClass == eMessageClass_PluginControl)
            AnswerSlotRequest(bytes, size);
        inBuffer->Recycle();
    }

private:
    // Instances are numbered from 1 in the order they are built; every request succeeds.
    void AnswerSlotRequest(const uint8_t* inBytes, int32_t inSize)
    {
        auto request = std::make_unique<IPC_MessageClass_PluginControl>();
        std::memcpy(static_cast<void*>(request.get()), inBytes, static_cast<size_t>(inSize));
        IPC_MessageClass_PluginControl answer(request->GetID(), request->mPosition,
                                              request->mTypeReference, request->mInstanceID);
        answer.mParameter = request->mParameter;
        answer.mRequestStatus = eIPC_PIControlStatus_Success;
        switch (request->GetID())
        {
        case IPC_MessageClass_PluginControl::eObserverRequest:
            AnswerPageRequest(*request);
            return;
        case IPC_MessageClass_PluginControl::eControlChange:
            AnswerControlChange(*request);
            return;
        case IPC_MessageClass_PluginControl::eInstantiate:
            answer.mInstanceID = ++mInstances;
            break;
        case IPC_MessageClass_PluginControl::eDelete:
        case IPC_MessageClass_PluginControl::eSetBypass:
            break;
        default:
            return;
        }
        Send(answer);
    }

    int32_t mInstances = 0;
    static constexpr int32_t cMainPageObserver = 0;
    static constexpr size_t cMainPageControls = 16;

    // An observer's page: page 1 holds control 1, "Freq", in two steps; the others hold none. The
    // surface's main page has sixteen controls, the last fifteen absent; while the test holds the
    // event cHoldMainPageEvent, its answer waits until the event is set (a minute at most), so
    // that the test sees the request in flight.
    static void AnswerPageRequest(const IPC_MessageClass_PluginControl& inRequest)
    {
        std::vector<uint8_t> chunk = KtFX::SingleControlPageChunk(inRequest.mParameter == 1);
        if (inRequest.mTypeReference == cMainPageObserver)
        {
            chunk.insert(chunk.end(), cMainPageControls - 1, 0);
            IPC_Event::GrabAndTest(KtFX::cHoldMainPageEvent, 60000);
        }
        auto reply = std::make_unique<IPC_MessageClass_PluginControl>(
            IPC_MessageClass_PluginControl::eObserverRequest, inRequest.mPosition,
            inRequest.mTypeReference, inRequest.mInstanceID);
        reply->mParameter = inRequest.mParameter;
        reply->mRequestStatus = eIPC_PIControlStatus_Success;
        reply->SetChunk(chunk.data(), static_cast<int32_t>(chunk.size()));
        Send(*reply);
    }
    // A control moved: the position the data model sent is noted, and reported back as the
    // plug-in's value.
    static void AnswerControlChange(const IPC_MessageClass_PluginControl& inRequest)
    {
        int32_t position = 0;
        if (inRequest.GetChunkSize() >= 8)
            std::memcpy(&position, inRequest.GetChunk() + 4, 4);
        // The data model may hand its own output elsewhere: the positions go to a file of the home.
        if (const char* home = std::getenv("KESTRO_HOME"))
            if (FILE* log = std::fopen((std::string(home) + "/standin-host.log").c_str(), "a"))
            {
                std::fprintf(log, "control %d set to %d\n", inRequest.mParameter, position);
                std::fclose(log);
            }
        const char* value = position < 0 ? "lowest" : "highest";
        auto change = std::make_unique<IPC_MessageClass_PluginControl>(
            IPC_MessageClass_PluginControl::eControlChange, inRequest.mPosition,
            inRequest.mTypeReference, inRequest.mInstanceID);
        change->mParameter = inRequest.mParameter;
        change->mRequestStatus = eIPC_PIControlStatus_Success;
        change->Put(uint32_t(1));
        change->Put(uint32_t(0));
        change->Put(uint32_t(0));
        change->PutString(value, 8);
        change->PutString(value, 8);
        Send(*change);
    }

    static void AnswerSettings(const uint8_t* inBytes, int32_t inSize)
    {
        auto request = std::make_unique<IPC_MessageClass_PluginControl>();
        std::memcpy(static_cast<void*>(request.get()), inBytes, static_cast<size_t>(inSize));
        auto answer = std::make_unique<IPC_MessageClass_PluginControl>(
            IPC_MessageClass_PluginControl::eSettings, request->mPosition, 0, request->mInstanceID);
        answer->SetChunk(request->GetChunk(), request->GetChunkSize());
        Send(*answer);
        IPC_MessageClass_PluginControl ack(IPC_MessageClass_PluginControl::eSettings,
                                           request->mPosition, -1, -1);
        Send(ack);
    }
};

// Messages failing each check of the data model, then one with the wrong size field.
void SendDamaged()
{
    for (int i = 0; i < 4; ++i)
    {
        IPC_MessageClass_EffectType message = KtFX::Declaration(50 + i, "Damaged", 0x44616D00u + i);
        auto* bytes = reinterpret_cast<uint8_t*>(&message);
        switch (i)
        {
        case 0:
            bytes[115] ^= 0x21;
            break; // checksum
        case 1:
            message.mHeader.mClass = 12;
            break; // class
        case 2:
            message.mHeader.mSize = 100;
            break; // size field
        default:   // a name without its end, checksummed
            std::memset(message.mName, 'x', sizeof(message.mName));
            message.SetChecksum();
        }
        SendRaw(bytes, 116);
    }
    IPC_MessageClass_PluginControl control(IPC_MessageClass_PluginControl::eInstantiate, 101, 0, 1);
    Send(control); // slot out of range
    IPC_MessageClass_HostStatus status(1);
    Send(status); // unknown status ID
    const uint8_t shortMessage[5] = {1, 2, 3, 4, 5};
    SendRaw(shortMessage, sizeof(shortMessage));
}
} // namespace

int main(int argc, char** argv)
{
    const bool damaged = argc > 1 && std::strcmp(argv[1], "--damaged") == 0;
    // Started under the host's own name, it is the host a data model starts.
    const std::string_view program = argv[0];
    const bool serve = (argc > 1 && std::strcmp(argv[1], "--serve") == 0) || program == "Palisk" ||
                       program.ends_with("/Palisk");
    // Like the host, it holds the host's single-instance marker: the data model takes the process
    // id of a host's status only from the process that holds it.
    const IPC_SingletonProcess name("Kestro Process Palisk");
    // The reader thread waits for the data model to connect, and again after it went.
    Requests requests(eReconnectMode_OnDemand, 50);
    requests.InitServer("Kestro Pipe DM->PH", IPC_MessagePipe::cBufferSize);
    requests.StartReadThread();

    IPC_NamedPipe toDataModel(eReconnectMode_None, 50);
    toDataModel.InitClient("Kestro Pipe PH->DM", IPC_MessagePipe::cBufferSize);
    if (!toDataModel.Connect(10000))
    {
        std::fprintf(stderr, "stand-in host: no data model to connect to\n");
        return 2;
    }
    sToDataModel = &toDataModel;

    IPC_MessageClass_HostStatus started(IPC_MessageClass_HostStatus::eStarted,
                                        static_cast<int32_t>(getpid()));
    Send(started);
    if (damaged)
        SendDamaged();
    const char* const names[] = {"Hall", "Plate", "Spring"};
    for (int32_t i = 0; i < 3; ++i)
    {
        IPC_MessageClass_EffectType declaration =
            KtFX::Declaration(i * 2, names[i], KtFX::Code("Typ0") + static_cast<uint32_t>(i));
        Send(declaration);
    }
    IPC_MessageClass_HostStatus complete(IPC_MessageClass_HostStatus::eTypeListComplete);
    Send(complete);
    if (serve)
    {
        // Hall has one page for the surface's main page (the first observer) and two for the
        // rack's one-control observer (the last of its five).
        auto pages = std::make_unique<IPC_MessageClass_PluginControl>(
            IPC_MessageClass_PluginControl::eSetTypeNumberPages, 0, 0, -1);
        const uint32_t counts[] = {1, 0, 0, 0, 2};
        pages->mParameter = static_cast<int32_t>(std::size(counts));
        for (uint32_t count : counts)
            pages->Put(count);
        Send(*pages);
    }
    std::printf("declared\n");
    std::fflush(stdout);

    if (serve)
        // Waits for the data model's end of the pipe to hang up, without polling.
        while (toDataModel.VerifyLeaving(kPlt_Infinite))
        {
        }
    else
    {
        char line[64];
        while (std::fgets(line, sizeof(line), stdin))
        {
        }
    }
    requests.Stop(5000);
    return 0;
}
