#include "Mixcore/Link/DM_EngineMixEngineLink.h"

#include "Mixcore/Link/DM_MatrixZKDelayComp.h"

namespace
{
class DM_EngineMixEngineLink final : public DM_IF_MixEngineLink
{
public:
    DM_EngineMixEngineLink(DM_SharedConsole& ioConsole, DM_StageMuting inStageMuting)
        : mConsole(ioConsole), mStageMuting(std::move(inStageMuting))
    {
    }
    void LinkAllProperties() override { LinkPropertiesToMixEngine(&mConsole, mStageMuting); }
    void ApplyMatrixZKDelayCompensation() override { DM_RunMatrixZKDelayCompensation(mConsole); }
    void RackEngineStep() override { DM_GetStandAloneMixEngineLink().RackEngineStep(); }
    void RerouteAllRackEffects() override
    {
        DM_GetStandAloneMixEngineLink().RerouteAllRackEffects();
    }

private:
    DM_SharedConsole& mConsole;
    DM_StageMuting mStageMuting;
};
} // namespace

std::unique_ptr<DM_IF_MixEngineLink> DM_MakeEngineMixEngineLink(DM_SharedConsole& ioConsole,
                                                                DM_StageMuting inStageMuting)
{
    return std::make_unique<DM_EngineMixEngineLink>(ioConsole, std::move(inStageMuting));
}
