#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include "LSCmn/Cmn_Time.h"

#include <new>

namespace
{
constexpr uint64_t kBlinkStep = 200; // ms
}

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

void DM_ServerConsole::UpdateBlinkPhase(bool inRestart)
{
    DM_Property<bool>& fast = mBlinkPhases[0];
    DM_Property<bool>& slow = mBlinkPhases[1];
    const uint64_t now = Cmn_Time::GetInMilliseconds();
    if (inRestart)
    {
        mNextBlinkTime = now + kBlinkStep;
        slow.RequestSetValue(true);
        fast.RequestSetValue(true);
        return;
    }
    if (now < mNextBlinkTime)
        return;
    if (fast.GetValue())
        fast.RequestSetValue(false);
    else
    {
        // The fast phase's rise travels with the slow phase's change.
        fast.SetStoredValue(true);
        slow.RequestSetValue(!slow.GetValue());
    }
    mNextBlinkTime = Cmn_Time::GetInMilliseconds() + kBlinkStep;
}
