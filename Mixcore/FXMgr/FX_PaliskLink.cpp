#include "Mixcore/FXMgr/FX_PaliskLink.h"

#include "IPC/IPC_SingletonProcess.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Thread.h"
#include "Mixcore/FXMgr/FX_Rack.h"

FX_PaliskPipe::FX_PaliskPipe(FX_Rack& inRack)
    : IPC_MessagePipe(eReconnectMode_None, 50), mRack(inRack)
{
}

void FX_PaliskPipe::ConnectionEstablished(bool inAnnounced)
{
    IPC_MessagePipe::ConnectionEstablished(inAnnounced);
    bool showTerminal = false;
    if (Cmn_Preferences::Registry.Read("Show Terminal Windows", showTerminal) && showTerminal)
        mRack.OpenPaliskConsoleWindow();
}

void FX_PaliskPipe::ConnectionLost()
{
    IPC_MessagePipe::ConnectionLost();
    mRack.PaliskLost(false);
}

FX_PaliskProcess::FX_PaliskProcess(FX_Rack& inRack) : mRack(inRack) {}

FX_PaliskProcess::~FX_PaliskProcess()
{
    Unregister();
}

void FX_PaliskProcess::SetProgram(const Cmn_String& inExecutable, const Cmn_String& inArguments)
{
    mExecutable = inExecutable;
    mArguments = inArguments;
}

void FX_PaliskProcess::Register()
{
    if (mRegistered || !IsValid())
        return;
    mRegistered = gIF_EventManager != nullptr && gIF_EventManager->RegisterHandler(this);
    if (!mRegistered)
        Cmn_Trace("The plug-in host's end is not watched: no event manager took it.\n");
}

void FX_PaliskProcess::Unregister()
{
    if (mRegistered && gIF_EventManager)
        gIF_EventManager->UnregisterHandler(this);
    mRegistered = false;
}

bool FX_PaliskProcess::IsRunningOrLocate()
{
    if (IsRunning())
        return true;
    Unregister();
    if (!FindSingleInstance(cProcessName))
        return false;
    Register();
    return true;
}

bool FX_PaliskProcess::Start()
{
    if (IsRunning())
        return true;
    Unregister();
    // A program named by a full path is started there, else from beside the programs.
    const bool started = mExecutable.c_str()[0] == '/'
                             ? IPC_RemoteProcess::Start(mExecutable, mArguments)
                             : StartLocal(mExecutable, mArguments);
    if (!started)
        return false;
    Register();
    return true;
}

bool FX_PaliskProcess::UseProcessID(int32_t inProcessID)
{
    if (IsValid() && GetProcessID() == static_cast<uint32_t>(inProcessID))
        return true;
    // The id comes in a message that any local program could write to the host's pipe: only the
    // process that holds the host's single-instance marker is taken, so that a message cannot
    // name another process for the rack to kill or wait on.
    uint32_t hostID = 0;
    if (!IPC_SingletonProcess::ProbeExistance(cProcessName, hostID) ||
        hostID != static_cast<uint32_t>(inProcessID))
    {
        Cmn_Trace("The plug-in host's status names process %d, which is not \"%s\": refused\n",
                  inProcessID, cProcessName);
        return false;
    }
    Unregister();
    if (!IPC_RemoteProcess::UseProcessID(inProcessID))
        return false;
    Register();
    return true;
}

void FX_PaliskProcess::KillAndWait()
{
    Kill();
    WaitGone(Cmn_Thread::kInfinite);
    Unregister();
    Reset();
    mRack.PaliskLost(true);
}

void FX_PaliskProcess::RespondToEvent()
{
    Unregister();
    Reset();
    mRack.PaliskLost(true);
}
