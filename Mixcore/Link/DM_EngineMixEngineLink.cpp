#include "Mixcore/Link/DM_EngineMixEngineLink.h"

#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/Link/DM_LinkHelpers.h"
#include "Mixcore/Link/DM_MatrixZKDelayComp.h"
#include "Mixcore/Link/DM_MeterReadback.h"
#include "Mixcore/Link/DM_MonoStereoApply.h"
#include "Mixcore/Link/DM_RackEffectRouting.h"
#include "Mixcore/Public/Console/DM_MonoStereoManager.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
// Once the console is linked, a show load's new mono and stereo channels are laid out on the
// DSPs through it.
class DM_EngineMixEngineLink final : public DM_IF_MixEngineLink, public DM_IF_MonoStereoLayout
{
public:
    DM_EngineMixEngineLink(DM_SharedConsole& ioConsole, DM_StageMuting inStageMuting,
                           DM_IF_MixEngineLink& inRackLink)
        : mConsole(ioConsole), mStageMuting(std::move(inStageMuting)), mRackLink(inRackLink)
    {
    }
    ~DM_EngineMixEngineLink() override
    {
        if (DM_IF_MonoStereoLayout::sLayout == this)
            DM_IF_MonoStereoLayout::sLayout = nullptr;
    }
    void LinkAllProperties() override
    {
        // DSPs that a data model linked before still carry its console: the link reads their
        // values back instead of writing ours. A reset leaves the bit clear.
        gResyncWithMixEngine =
            CME_ImageTypes::ReadImageField(MasterAddress(cEngineLinkedBit), 1, false, false) != 0;
        LinkPropertiesToMixEngine(&mConsole, mStageMuting);
        DM_IF_MonoStereoLayout::sLayout = this;
    }
    void ApplyMonoStereo(int32_t inNumberChannels) override
    {
        ::ApplyMonoStereo(mConsole, inNumberChannels);
    }
    void ApplyMatrixZKDelayCompensation() override { DM_RunMatrixZKDelayCompensation(mConsole); }
    void RefreshTargetMeters() override { RerunTargetBehaviours(mConsole); }
    void ApplyMonoStereoLayout() override
    {
        ::ApplyMonoStereo(mConsole, mConsole.mConfiguration.GetValue().mNumChannels);
    }
    void RackEngineStep() override { mRackLink.RackEngineStep(); }
    void RerouteAllRackEffects() override { ::RerouteAllRackEffects(); }

private:
    DM_SharedConsole& mConsole;
    DM_StageMuting mStageMuting;
    DM_IF_MixEngineLink& mRackLink;
};
} // namespace

std::unique_ptr<DM_IF_MixEngineLink> DM_MakeEngineMixEngineLink(DM_SharedConsole& ioConsole,
                                                                DM_StageMuting inStageMuting,
                                                                DM_IF_MixEngineLink& inRackLink)
{
    return std::make_unique<DM_EngineMixEngineLink>(ioConsole, std::move(inStageMuting),
                                                    inRackLink);
}
