#include "Mixcore/DM_ServerConsole.h"

#include <new>

DM_ServerConsole* DM_ServerConsole::CreateInBlock(IPC_SharedMemory& inOutBlock, bool inHoldAccess)
{
    if (!inOutBlock.Create(cDataModelDataSize))
        return nullptr;
    void* image = inOutBlock.GetUserDataPtr();
    // A live block of another build keeps its own size.
    if (!Cmn_VERIFY(inOutBlock.GetUserDataSize() >= cDataModelDataSize))
    {
        inOutBlock.Lock(false);
        return nullptr;
    }
    DM_ServerConsole* console = nullptr;
    try
    {
        console = new (image) DM_ServerConsole;
    }
    catch (...)
    {
        // Creation left the block's mutex held; clients must not wait on it for ever.
        inOutBlock.Lock(false);
        throw;
    }
    if (!inHoldAccess)
        inOutBlock.Lock(false);
    // Clients find the shared console at the start of the user data.
    Cmn_ASSERT(static_cast<DM_SharedConsole*>(console) == image);
    return console;
}
