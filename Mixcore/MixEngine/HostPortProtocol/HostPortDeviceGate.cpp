/*
 * Readers share one mutex and changes take it exclusively, while per-thread depth counters let
 * nested guards skip the lock.
 */
#include "Mixcore/MixEngine/HostPortProtocol/HostPortDeviceGate.h"

#include <atomic>
#include <shared_mutex>

namespace
{
std::shared_mutex sDeviceGate;
thread_local int tDeviceChanges = 0;
thread_local int tDeviceUses = 0;
std::atomic<int> sWaitingChanges{0};
} // namespace

bool HostPortDeviceGate::IsChangeWaiting()
{
    return sWaitingChanges.load() > 0;
}

HostPortDeviceGate::Use::Use() : mHeld(tDeviceChanges == 0 && tDeviceUses == 0)
{
    ++tDeviceUses;
    if (mHeld)
        sDeviceGate.lock_shared();
}

HostPortDeviceGate::Use::~Use()
{
    --tDeviceUses;
    if (mHeld)
        sDeviceGate.unlock_shared();
}

HostPortDeviceGate::Change::Change()
{
    // A nested or uncontended change never counts as waiting; only one that has to block raises
    // the count, for as long as it blocks.
    if (tDeviceChanges++ != 0 || sDeviceGate.try_lock())
        return;
    ++sWaitingChanges;
    sDeviceGate.lock();
    --sWaitingChanges;
}

HostPortDeviceGate::Change::~Change()
{
    if (--tDeviceChanges == 0)
        sDeviceGate.unlock();
}
