// The host ports of all DSPs: one device per DSP, and the "Host Port Manager" thread that polls
// every port about once a millisecond and moves what the DSPs sent into the receive queues. One
// manager a process, made on first use; the mix engine's teardown removes every DSP and then
// deletes it.
#pragma once

#include "LSCmn/Cmn_Thread.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_CriticalSection.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Event.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct QelDSP;
class HostPortDevice;

class HostPortManager
{
public:
    // The process's manager; the first call makes it and starts its thread.
    static HostPortManager* GetInstance();
    // The manager when one exists, else null; nothing is made.
    static HostPortManager* GetInstanceIfMade();
    // Stops the thread and deletes the manager. Devices not removed by then are not deleted.
    static void DeleteInstance();

    // Makes the device of a DSP (CLSTException when it has one).
    HostPortDevice* AddDSP(QelDSP& dsp);
    // Takes the device out of the map and closes it (CLSTException when the DSP has none). An
    // exception of the close passes on. The device is never deleted, as the devices left at the
    // manager's end are not: a thread that got it before (the status polling's image reads) may
    // still be using it, even after the manager ends, and then meets a closed device.
    void RemoveDSP(QelDSP& dsp);
    // The DSP's device, or null.
    HostPortDevice* GetHostPort(QelDSP& dsp);
    // Ends the thread; false (reported) when it did not end within inTimeout milliseconds.
    bool Stop(uint32_t inTimeout);

private:
    HostPortManager();
    ~HostPortManager();
    HostPortManager(const HostPortManager&) = delete;
    HostPortManager& operator=(const HostPortManager&) = delete;

    int32_t ReceiveThreadProc(void* inArgument);

    LST_CriticalSection mCommDevicesLock;
    std::map<QelDSP*, HostPortDevice*> mCommDevices;
    LST_Event mStopEvent{true, false};
    Cmn_TThread<HostPortManager> mReceiveThread;
};
