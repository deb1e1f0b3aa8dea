// kt_dm_recorder: the data model as the GUI meets it, with a record of what the GUI asks. It
// builds the console of 48 channels in its block with the GUI's update block and serves the GUI's
// pipes as the data model does (the GUI is put in sync when it connects, and every request is
// applied), and prints each request message once applied: "request <hex bytes>", so that a test
// that has read the line finds the console holding the request. It says "ready"
// once the GUI can find it. Its input takes "lock 0" or "lock 1" (the console's lock), "script N"
// (the script engine's state) and "target N" (the input target, a strip type's number), each
// answered with the same line once set; it ends when its input closes.
#include "Mixcore/Clients/DM_ClientNotifier.h"
#include "Mixcore/Clients/DM_ClientRequestPipes.h"
#include "Mixcore/Clients/DM_UpdateBlocks.h"
#include "Mixcore/FXMgr/FX_IF_EffectManager.h"
#include "Mixcore/Program/DM_EventManager.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace
{
constexpr uint32_t kServeMs = 100;

class Kt_RecordingGUIPipe : public DM_GUItoDMPipe
{
public:
    using DM_GUItoDMPipe::DM_GUItoDMPipe;
    void ProcessARead(IPC_Buffer* inBuffer) override
    {
        std::string hex;
        char pair[3];
        for (int32_t i = 0; i < inBuffer->GetUsedSize(); ++i)
        {
            std::snprintf(pair, sizeof(pair), "%02x",
                          static_cast<unsigned char>(inBuffer->Data()[i]));
            hex += pair;
        }
        DM_GUItoDMPipe::ProcessARead(inBuffer);
        std::printf("request %s\n", hex.c_str());
        std::fflush(stdout);
    }
};

// The test's lines, served on the same thread as the pipes so that a change lands between two
// requests.
class Kt_Commands : public IF_EventHandler
{
public:
    explicit Kt_Commands(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    Plt_Waitable GetEventToWaitOn() override { return {STDIN_FILENO, ePlt_Consume_None}; }
    void RespondToEvent() override
    {
        char c;
        if (read(STDIN_FILENO, &c, 1) != 1)
        {
            mEnded = true;
            return;
        }
        if (c != '\n')
        {
            mLine += c;
            return;
        }
        if (mLine == "lock 0" || mLine == "lock 1")
        {
            mConsole.mSystemLocked.SetValue(mLine.back() == '1');
            std::printf("%s\n", mLine.c_str());
            std::fflush(stdout);
        }
        else if (mLine.rfind("target ", 0) == 0)
        {
            DM_StripType target;
            target.mValue = static_cast<uint16_t>(std::stoi(mLine.substr(7)));
            mConsole.mLastInputTarget.SetValue(target);
            std::printf("%s\n", mLine.c_str());
            std::fflush(stdout);
        }
        else if (mLine.rfind("script ", 0) == 0)
        {
            mConsole.mScriptEngineState.SetValue(
                static_cast<ESE_State>(std::stoi(mLine.substr(7))));
            std::printf("%s\n", mLine.c_str());
            std::fflush(stdout);
        }
        mLine.clear();
    }
    bool mEnded = false;

private:
    DM_ServerConsole& mConsole;
    std::string mLine;
};
} // namespace

int main()
{
    IPC_SharedMemory block(cDataModelDataName);
    DM_ServerConsole* console = DM_ServerConsole::CreateInBlock(block);
    DM_UpdateBlocks blocks;
    if (console == nullptr || !blocks.Create())
        return 2;
    // A console of 48 channels and 8 effects returns, as Mixcore configures one.
    CME_ConfigDescriptor configuration{};
    configuration.mNumChannels = 48;
    configuration.mNumFXReturns = 8;
    console->mConfiguration.SetValue(configuration);
    console->mNumberChannels.SetValue(configuration.mNumChannels);
    DM_ClientNotifier notifier(&blocks.Get(eDM_Client_GUI), &blocks.Get(eDM_Client_CS),
                               &blocks.Get(eDM_Client_QLnk), &blocks.Get(eDM_Client_QAT));
    DM_PropertyBase::SetMsgSender(&notifier);

    DM_EventManager manager;
    DM_ReplySync sync;
    auto* reply = new DM_ReplyPipe(&sync);
    reply->InitClient(cDMClients[eDM_Client_GUI].mReplyPipe,
                      cDMClients[eDM_Client_GUI].mReplyBufferSize);
    Kt_RecordingGUIPipe gui(console->GetStripControls(), reply, &notifier, &sync, false,
                            FX_GetEffectManager());
    if (!gui.InitServer(cDMClients[eDM_Client_GUI].mRequestPipe, cRequestPipeBufferSize,
                        cRequestPipeBufferSize))
        return 2;
    Kt_Commands commands(*console);
    manager.RegisterHandler(&gui);
    manager.RegisterHandler(&sync);
    manager.RegisterHandler(&commands);
    std::printf("ready\n");
    std::fflush(stdout);
    while (!commands.mEnded)
        manager.ProcessOneEvent(kServeMs);
    manager.UnregisterHandler(&commands);
    manager.UnregisterHandler(&sync);
    manager.UnregisterHandler(&gui);
    DM_PropertyBase::SetMsgSender(nullptr);
    console->~DM_ServerConsole();
    block.Delete();
    return 0;
}
