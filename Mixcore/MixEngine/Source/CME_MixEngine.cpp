// The console's mix engine: on the DSP cards it opens the driver library and identifies the
// hardware; in stand-alone mode its hardware environment is the one kept in the preferences. The
// mix-engine manager does not exist yet, so the start-up cannot take over or reset the DSPs.
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_IF_MixEngine.h"
#include "Shared/LS_Startel.h"

namespace
{
Cmn_String LibraryErrorText(QelStatus inStatus)
{
    switch (inStatus)
    {
    case eQelErrNoLibrary:
        return "The DSP driver library could not be loaded.";
    case eQelErrNoCards:
        return "The DSP driver library found no DSP card.";
    case eQelErrVersion:
        return "The DSP cards were set up by another version of the DSP driver library.";
    default:
    {
        Cmn_String text;
        text.Printf("The DSP driver library failed to start (error %d).", inStatus);
        return text;
    }
    }
}

class CME_MixEngine : public CME_IF_MixEngine
{
public:
    int32_t InitSADriver(Cmn_String& outErrorText) override
    {
        const QelStatus status = ::InitSADriver();
        if (status != eQelNoErr)
        {
            outErrorText = LibraryErrorText(status);
            return status;
        }
        // The bus topology, and with it the hardware, is known only after a reset.
        QelDriverState state{};
        if (QelQueryDSPState(nullptr, &state, nullptr) == eQelNoErr && state.Topology() <= 1)
        {
            Cmn_Trace("Did not retrieve bus topology: need to reset hw to determine installed "
                      "hw.\n");
            const uint64_t start = Cmn_Time::GetInMicroseconds();
            const QelStatus reset = ResetSADriver();
            Cmn_Trace("%s done in %.2f seconds.\n", "Early QEL DSP Reset",
                      double(Cmn_Time::GetInMicroseconds() - start) / 1e6);
            if (reset != eQelNoErr)
                Cmn_Warning("ResetSADriver failed (%d).", reset);
        }
        CME_ConfigInfo::IdentifyHardware();
        return 0;
    }
    bool HasManager() const override { return false; }
    bool GetHWEnvironment(CME_HWEnvironment& outEnvironment) override
    {
        if (LS_Startel::IsStandAlone())
            return outEnvironment.ReadFromRegistry();
        outEnvironment = CME_ConfigInfo::GetIdentifiedEnvironment();
        return true;
    }
};
} // namespace

CME_IF_MixEngine& CME_GetMixEngine()
{
    static CME_MixEngine sEngine;
    return sEngine;
}
