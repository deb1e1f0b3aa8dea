/*
 * Takes three message classes from the pipe through one handler, which reads the class from the
 * header and passes a typed copy on to the catalogue or the listener.
 */
#include "Mixcore/FXMgr/FX_FromHostPipe.h"

#include "Mixcore/FXMgr/FX_Mgr.h"

#include <cstring>

FX_FromHostPipe::FX_FromHostPipe(FX_Mgr& inCatalogue, FX_IF_HostListener& inListener)
    : IPC_MessagePipe(eReconnectMode_OnDemand, 50), mCatalogue(inCatalogue), mListener(inListener)
{
    SetHandler(eMessageClass_HostStatus, this);
    SetHandler(eMessageClass_EffectType, this);
    SetHandler(eMessageClass_PluginControl, this);
}

bool FX_FromHostPipe::Serve()
{
    // The pipe answers true even when another server holds the name; its state tells.
    return InitServer(cPipeName, cBufferSize) && GetState() != ePipeState_Undefined;
}

void FX_FromHostPipe::HandleMessage(IPC_Buffer* inBuffer)
{
    IPC_MessageHeader header;
    // Copying into a local avoids reading the struct in place, so the alignment of the buffer's
    // bytes does not matter.
    std::memcpy(&header, inBuffer->Data(), sizeof(header));
    if (header.mClass == eMessageClass_EffectType)
    {
        IPC_MessageClass_EffectType declaration;
        std::memcpy(static_cast<void*>(&declaration), inBuffer->Data(), sizeof(declaration));
        mCatalogue.DeclareEffectType(declaration);
    }
    else if (header.mClass == eMessageClass_HostStatus)
    {
        IPC_MessageClass_HostStatus status;
        std::memcpy(static_cast<void*>(&status), inBuffer->Data(), sizeof(status));
        mListener.HostStatusReceived(status);
    }
    else
    {
        // Only three classes are registered in the constructor, so what is left here is Plug-in
        // Control. Another class registered for this handler needs its own branch before this one.
        mListener.PluginControlReceived(*CopyMessage<IPC_MessageClass_PluginControl>(inBuffer));
    }
    // The buffer is given back once, after whichever branch ran, and must not be touched after
    // that.
    inBuffer->Recycle();
}
