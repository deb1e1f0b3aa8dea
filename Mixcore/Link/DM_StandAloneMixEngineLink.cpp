// The mix-engine link of a machine without a mix engine: there is nothing to inform.
#include "Mixcore/Link/DM_IF_MixEngineLink.h"

#include "LSCmn/Cmn_Log.h"

namespace
{
class DM_StandAloneMixEngineLink : public DM_IF_MixEngineLink
{
public:
    void LinkAllProperties() override
    {
        Cmn_Trace("Mix-engine link: no mix engine to inform of property changes.\n");
    }
    void ApplyMatrixZKDelayCompensation() override
    {
        Cmn_Trace("Matrix and ZK delay compensation: no mix engine to apply it to.\n");
    }
    void ApplyMonoStereoLayout() override
    {
        Cmn_Trace("Mono/stereo layout: no mix engine to lay the channels out on.\n");
    }
    // No meters come in without an engine.
    void RefreshTargetMeters() override {}
    void RackEngineStep() override {}
    void RerouteAllRackEffects() override
    {
        Cmn_Trace("Rack routing: no mix engine to route the FX sends and rack slots on.\n");
    }
};
} // namespace

DM_IF_MixEngineLink& DM_GetStandAloneMixEngineLink()
{
    static DM_StandAloneMixEngineLink sLink;
    return sLink;
}
