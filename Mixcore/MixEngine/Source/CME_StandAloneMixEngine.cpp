// The mix engine as it answers on a machine without DSP cards: no driver library, no manager, and
// the hardware environment kept in the preferences.
#include "Mixcore/MixEngine/Source/CME_IF_MixEngine.h"

namespace
{
class CME_StandAloneMixEngine : public CME_IF_MixEngine
{
public:
    int32_t InitSADriver(Cmn_String& outErrorText) override
    {
        outErrorText = "The DSP driver library is not installed on this machine.";
        return -1;
    }
    bool HasManager() const override { return false; }
    bool GetHWEnvironment(CME_HWEnvironment& outEnvironment) override
    {
        return outEnvironment.ReadFromRegistry();
    }
};
} // namespace

CME_IF_MixEngine& CME_GetStandAloneMixEngine()
{
    static CME_StandAloneMixEngine sEngine;
    return sEngine;
}
