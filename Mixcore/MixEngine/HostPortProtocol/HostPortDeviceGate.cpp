#include "Mixcore/MixEngine/HostPortProtocol/HostPortDeviceGate.h"

#include <shared_mutex>

namespace
{
std::shared_mutex sDeviceGate;
thread_local int tDeviceChanges = 0;
thread_local int tDeviceUses = 0;
} // namespace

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
    if (tDeviceChanges++ == 0)
        sDeviceGate.lock();
}

HostPortDeviceGate::Change::~Change()
{
    if (--tDeviceChanges == 0)
        sDeviceGate.unlock();
}
