// The marker by which a program tells others that it already runs: named after the program
// ("Kestro Process GUI"), owned by the first process that makes it, holding that process's id,
// and gone when its owner lets it go or ends.
#pragma once

#include "Corekit/Corekit_API.h"
#include "Platform/Plt_SingletonMarker.h"

#include <cstdint>

class COREKIT_API IPC_SingletonProcess
{
public:
    // Takes the marker when nobody owns it; never fails outward.
    explicit IPC_SingletonProcess(const char* inName);
    ~IPC_SingletonProcess();
    IPC_SingletonProcess(const IPC_SingletonProcess&) = delete;
    IPC_SingletonProcess& operator=(const IPC_SingletonProcess&) = delete;

    // True when this object does not own the marker: another process made it first (or making
    // it failed).
    bool IsAlreadyRunning() const { return !mMarker.IsOwned(); }

    // True when the marker exists, with its owner's process id.
    static bool ProbeExistance(const char* inName, uint32_t& outProcessID);

    // The first platform's shutdown flags, which callers pass on unchanged.
    static constexpr uint32_t kLogOff = 0x00;
    static constexpr uint32_t kShutDown = 0x01;
    static constexpr uint32_t kReboot = 0x02;
    static constexpr uint32_t kForce = 0x04;
    static constexpr uint32_t kPowerOff = 0x08;
    static constexpr uint32_t kForceIfHung = 0x10;
    // Asks the machine (Plt_SystemActions) to log off, shut down, restart or power off as the
    // flags say; true when the request was accepted.
    static bool ShutDown(uint32_t inFlags);

private:
    Plt_SingletonMarker mMarker;
};
