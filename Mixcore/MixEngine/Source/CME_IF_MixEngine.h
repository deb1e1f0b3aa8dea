// What the data model's start-up and tick ask of the mix engine: the DSP driver library, the
// hardware environment, and whether a mix-engine manager runs. The configuration and the
// environment themselves are values of their own (Mixcore/Public/Engine).
//
// Two forms: the stand-alone engine answers as the engine does on a machine without DSP cards or
// driver library; the console's engine opens the driver library and identifies the cards (and is
// stand-alone where the launcher says so). Neither runs a mix-engine manager yet.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"

#include <cstdint>

class CME_IF_MixEngine
{
public:
    virtual ~CME_IF_MixEngine() = default;

    // Opens the DSP driver library and, when it opened, identifies the hardware: 0, or the
    // library's negative error code with its text.
    virtual int32_t InitSADriver(Cmn_String& outErrorText) = 0;
    // True while a mix-engine manager exists.
    virtual bool HasManager() const = 0;
    // The hardware environment: in stand-alone mode the one kept in the preferences (false when
    // none complete was kept; the defaults then stand for what was missing), on the console the
    // identified one (always true).
    virtual bool GetHWEnvironment(CME_HWEnvironment& outEnvironment) = 0;
};

// The mix engine of a machine without DSP cards or driver library.
CME_IF_MixEngine& CME_GetStandAloneMixEngine();
// The console's mix engine, on the DSP cards through the driver library.
CME_IF_MixEngine& CME_GetMixEngine();
