// What the data model's start-up and tick ask of the mix engine: the DSP driver library, the
// hardware environment, and whether a mix-engine manager runs. The configuration and the
// environment themselves are values of their own (Mixcore/Public/Engine).
//
// Two forms: the stand-alone engine answers as the engine does on a machine without DSP cards or
// driver library; the console's engine opens the driver library, identifies the cards and runs
// the mix-engine manager, which takes over or resets the DSPs (and is stand-alone where the
// launcher says so).
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/MixEngine/Source/CME_IF_HubUpdater.h"
#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"

#include <cstdint>
#include <functional>

class CME_IF_MixEngine
{
public:
    virtual ~CME_IF_MixEngine() = default;

    // Opens the DSP driver library and, when it opened, identifies the hardware: 0, or the
    // library's negative error code with its text.
    virtual int32_t InitSADriver(Cmn_String& outErrorText) = 0;
    // True while a mix-engine manager exists.
    virtual bool HasManager() const = 0;

    // The checks before taking over running DSPs: the driver's own state (its unclean-stop byte
    // handed back), then whether the first DSPs the configuration needs run, none held in reset.
    virtual bool CheckDriverRunning(uint8_t& outUncleanStop) = 0;
    virtual bool CheckDSPsForResync(const CME_ConfigDescriptor& inConfiguration) = 0;
    // Resets every DSP: 0, or the library's negative error code.
    virtual int32_t ResetSADriver() = 0;
    // Identifies the cards and peripherals again, after a reset.
    virtual void IdentifyHardware() = 0;
    virtual bool IsStageHubAPresent() const = 0;
    // The identification found the first stage hub with firmware older than this software's.
    virtual bool IsStageHubUpdateNeeded() const = 0;
    // The updater of stage hub unit inUnit's firmware.
    virtual CME_IF_HubUpdater& GetHubUpdater(int32_t inUnit) = 0;
    // Makes the mix-engine manager (when there is none) and starts the engine by a reset or by
    // taking over the running DSPs: 0, or the manager's ECME_ManagerError.
    virtual int32_t InitManager(bool inReconnect) = 0;
    // The configuration the engine was laid out for.
    virtual CME_ConfigDescriptor GetActualConfiguration() const = 0;
    // The manager's Meter thread, running the meter pass; the rack's rerouting that the
    // route-around runs after it moved the plug-in returns.
    virtual void StartMeterThread(std::function<void()> inMeterPass,
                                  std::function<void()> inRerouteRack) = 0;
    // The master image's consistency check against the master DSP: the words that differ, each
    // written again; 0 without a manager.
    virtual int32_t CheckImages() = 0;
    // The host ports that failures turned off and whose DSPs answer again are brought back, at
    // most once a second: the number recovered; 0 without a manager. For the periodic work.
    virtual int32_t RecoverHostPorts() const = 0;
    // Stops the manager's threads and the host ports; true when all ended in time.
    virtual bool DeactivateManager(uint32_t inTimeout) = 0;
    // Tears the engine down in order and forgets the manager.
    virtual void TearDownManager() = 0;
    // The hardware environment: in stand-alone mode the one kept in the preferences (false when
    // none complete was kept; the defaults then stand for what was missing), on the console the
    // identified one (always true).
    virtual bool GetHWEnvironment(CME_HWEnvironment& outEnvironment) = 0;
};

// The mix engine of a machine without DSP cards or driver library.
CME_IF_MixEngine& CME_GetStandAloneMixEngine();
// The console's mix engine, on the DSP cards through the driver library.
CME_IF_MixEngine& CME_GetMixEngine();
