// What the data model's start-up, tick and shutdown ask of the mix engine: the DSP driver
// library, the system configuration and the hardware environment, and whether a mix-engine
// manager runs. The engine itself is built later; until then the stand-alone implementation
// answers as the engine does on a machine without DSP cards or driver library.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"

#include <cstdint>

class CME_IF_MixEngine
{
public:
    virtual ~CME_IF_MixEngine() = default;

    // Opens the DSP driver library: 0, or the library's negative error code with its text.
    virtual int32_t InitSADriver(Cmn_String& outErrorText) = 0;
    // True while a mix-engine manager exists (never in stand-alone mode).
    virtual bool HasManager() const = 0;

    // The requested configuration kept in the preferences; false when none complete was kept.
    virtual bool ReadConfiguration(CME_ConfigDescriptor& outConfig) = 0;
    virtual void WriteConfiguration(const CME_ConfigDescriptor& inConfig) = 0;
    // The hardware environment: in stand-alone mode the one kept in the preferences (false when
    // none complete was kept), on the console the detected one (always true).
    virtual bool GetHWEnvironment(CME_HWEnvironment& outEnvironment) = 0;
    virtual void WriteHWEnvironment(const CME_HWEnvironment& inEnvironment) = 0;
    virtual CME_ConfigDescriptor
    GetDefaultConfiguration(const CME_HWEnvironment& inEnvironment) = 0;
    // Shrinks the configuration until the environment can carry it; false when it cannot.
    virtual bool MakeBestConfig(CME_ConfigDescriptor& inOutConfig,
                                const CME_HWEnvironment& inEnvironment) = 0;
    virtual int32_t GetMaxNumberMixEngineCards(const CME_HWEnvironment& inEnvironment) = 0;
    // The support code (0 absent, 2 optional, 3 always there) of a feature row 0..24 for the
    // environment's rack type; -1 (reported) for a row or rack type out of range.
    virtual int32_t GetFeatureSupport(const CME_HWEnvironment& inEnvironment, int32_t inRow) = 0;

    // Texts of the configuration and the environment.
    virtual Cmn_String GetDescription(const CME_ConfigDescriptor& inConfig) = 0;
    virtual Cmn_String GetDescription(const CME_HWEnvironment& inEnvironment) = 0;
    virtual const char* GetBusConfigModeName(int32_t inMode) = 0;
    // inSecondHalf: the source of inputs 49-96, else of inputs 1-48.
    virtual const char* GetInputSourceName(int32_t inSource, bool inSecondHalf) = 0;
};

// The mix engine of a machine without DSP cards or driver library.
CME_IF_MixEngine& CME_GetStandAloneMixEngine();
