/*
 * Maps each DSP to its host-port device and runs one thread that empties the mapped ports about
 * once a millisecond. Adding, removing and deleting enter the device gate before taking a lock;
 * lookups take the lock alone. The thread holds the map lock for a whole pass, so no device leaves
 * the map while it is polled. Removal hands the device to a process-long list, so pointers given
 * out earlier stay valid.
 */
#include "Mixcore/MixEngine/HostPortProtocol/HostPortManager.h"

#include <memory>
#include <vector>

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortDevice.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortDeviceGate.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Assert.h"
#include "Platform/Plt_QEL.h"

#include <memory>
#include <mutex>

namespace
{
constexpr int kReceiveThreadPriority = 20;
constexpr double kPollInterval = 1; // milliseconds between two polls of every port

std::mutex sInstanceMutex;
HostPortManager* sInstance = nullptr;

// The DSP's node on the TDM bus, which reports and exceptions name; -1 when the library does not
// say.
int32_t NodeOf(QelDSP& inDSP)
{
    int32_t node = -1;
    return Kuv_TDM2_GetNodeNumber(&inDSP, &node) == eQelNoErr ? node : -1;
}

void Poll(HostPortDevice& ioDevice)
{
    try
    {
        // Without blocking, a port another thread is already emptying is skipped until the next
        // pass and does not hold up the others.
        ioDevice.TryToGet(false);
    }
    catch (const CHostPortException& inException)
    {
        // A device reports its failure once when it turns off, so the disabled state is not logged
        // again on each pass.
        if (inException.GetKind() != eHostPortError_Disabled)
            Cmn_LocationFilteredWarning(__FILE__, __LINE__)
                .Warn("HP Receive Thread caught a host port exception '%s' on node %d, but we "
                      "keep going.",
                      inException.GetKindName(), inException.GetNode());
    }
    catch (...)
    {
        Cmn_LocationFilteredWarning(__FILE__, __LINE__)
            .Warn("An unknown exception happened in the HP Receive thread.");
    }
}
} // namespace

HostPortManager* HostPortManager::GetInstance()
{
    std::lock_guard lock(sInstanceMutex);
    if (!sInstance)
        sInstance = new HostPortManager;
    return sInstance;
}

HostPortManager* HostPortManager::GetInstanceIfMade()
{
    std::lock_guard lock(sInstanceMutex);
    return sInstance;
}

void HostPortManager::DeleteInstance()
{
    // The gate comes before the mutex: a reader inside its Use may still ask for the instance, and
    // would deadlock with a deleter that held the mutex while waiting for that Use to end.
    const HostPortDeviceGate::Change change;
    std::lock_guard lock(sInstanceMutex);
    delete sInstance;
    sInstance = nullptr;
}

HostPortManager::HostPortManager()
    : mReceiveThread("Host Port Manager", Cmn_ThreadPriority(kReceiveThreadPriority))
{
    Cmn_Trace("Launching HP Receive thread\n");
    LST_ASSERT(mReceiveThread.Launch(this, &HostPortManager::ReceiveThreadProc) == 0);
}

HostPortManager::~HostPortManager()
{
    mStopEvent.Set();
    mReceiveThread.ThreadEnd();
}

namespace
{
// The removed devices, kept for the life of the process (under the manager's map lock).
std::vector<std::unique_ptr<HostPortDevice>>& RemovedDevices()
{
    // Held through a pointer that is never deleted, so no static destructor frees the devices at
    // process exit.
    static auto* sDevices = new std::vector<std::unique_ptr<HostPortDevice>>();
    return *sDevices;
}
} // namespace

HostPortDevice* HostPortManager::AddDSP(QelDSP& dsp)
{
    const HostPortDeviceGate::Change change;
    LST_Lock lock(mCommDevicesLock, true);
    LST_ASSERT(mCommDevices.find(&dsp) == mCommDevices.end());
    auto device = std::make_unique<HostPortDevice>(dsp, NodeOf(dsp));
    // The unique_ptr lets go only after the insertion, so a throwing emplace frees the device.
    mCommDevices.emplace(&dsp, device.get());
    return device.release();
}

void HostPortManager::RemoveDSP(QelDSP& dsp)
{
    const HostPortDeviceGate::Change change;
    // The close goes out under the map lock, so the thread leaves the port to it.
    LST_Lock lock(mCommDevicesLock, true);
    const auto found = mCommDevices.find(&dsp);
    LST_ASSERT_TEXT(found != mCommDevices.end(), "mCommDevices.find(&dsp) != mCommDevices.end()");
    HostPortDevice* const device = found->second;
    // Ownership and map are settled before Close, which may throw: the device is then already
    // unreachable for new lookups, yet still kept.
    RemovedDevices().emplace_back(device);
    mCommDevices.erase(found);
    device->Close();
}

HostPortDevice* HostPortManager::GetHostPort(QelDSP& dsp)
{
    LST_Lock lock(mCommDevicesLock, true);
    const auto found = mCommDevices.find(&dsp);
    return found == mCommDevices.end() ? nullptr : found->second;
}

bool HostPortManager::Stop(uint32_t inTimeout)
{
    mStopEvent.Set();
    return Cmn_VERIFY(mReceiveThread.WaitForEnd(inTimeout));
}

int32_t HostPortManager::ReceiveThreadProc(void*)
{
    try
    {
        // This wait is both the pace and the way out: a time-out starts another pass, the stop
        // event ends the loop.
        while (LST_Wait(mStopEvent, kPollInterval) == kLST_WaitTimeout)
        {
            // Taken anew for each pass, so that adding, removing and lookups get their turn during
            // the wait.
            LST_Lock lock(mCommDevicesLock, true);
            for (const auto& [dsp, device] : mCommDevices)
                Poll(*device);
        }
    }
    catch (...)
    {
        Cmn_FAILURE("Receive Thread Proc caught an unexpected unknown exception!");
    }
    Cmn_Trace("Exiting HP Receive thread.\n");
    return 0;
}
