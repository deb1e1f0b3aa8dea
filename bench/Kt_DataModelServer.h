// The data model's side of the benchmarks that run the GUI's client in their own process: the
// program started again (with --serve), the server console in its block, the client notifier, the
// update blocks and the GUI's request and reply pipes, served by the data model's event manager.
// The benchmark's setup adds its own behaviours to the console; then the named event tells the
// client that it may connect, and the side serves until the benchmark kills it.
#pragma once

#include "Kt_Pinning.h"
#include "Mixcore/Clients/DM_ClientNotifier.h"
#include "Mixcore/Clients/DM_ClientRequestPipes.h"
#include "Mixcore/Clients/DM_UpdateBlocks.h"
#include "Mixcore/FXMgr/FX_IF_EffectManager.h"
#include "Mixcore/Program/DM_EventManager.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Platform/Plt_Event.h"

namespace KtBench
{
// 2 when the side could not be built.
template <class Setup> int ServeDataModel(const char* inReadyName, Setup inSetup)
{
    KtBench::Pin(true);
    IPC_SharedMemory block(cDataModelDataName);
    DM_ServerConsole* console = DM_ServerConsole::CreateInBlock(block);
    DM_UpdateBlocks blocks;
    if (console == nullptr || !blocks.Create())
        return 2;
    DM_ClientNotifier notifier(&blocks.Get(eDM_Client_GUI), &blocks.Get(eDM_Client_CS),
                               &blocks.Get(eDM_Client_QLnk), &blocks.Get(eDM_Client_QAT));
    DM_PropertyBase::SetMsgSender(&notifier);
    inSetup(*console);

    DM_EventManager manager;
    DM_ReplySync sync;
    auto* reply = new DM_ReplyPipe(&sync);
    reply->InitClient(cDMClients[eDM_Client_GUI].mReplyPipe,
                      cDMClients[eDM_Client_GUI].mReplyBufferSize);
    DM_GUItoDMPipe gui(console->GetStripControls(), reply, &notifier, &sync, false,
                       FX_GetEffectManager());
    gui.InitServer(cDMClients[eDM_Client_GUI].mRequestPipe, cRequestPipeBufferSize,
                   cRequestPipeBufferSize);
    manager.RegisterHandler(&gui);
    manager.RegisterHandler(&sync);
    manager.StartEventThread(Cmn_ThreadPriority());
    Plt_Event ready;
    if (!ready.OpenNamed(inReadyName) || !ready.Set())
        return 2;
    Plt_Event never;
    never.CreateUnnamed(true, false);
    never.Wait(kPlt_Infinite); // until the benchmark kills it
    return 0;
}
} // namespace KtBench
