// The rack's view of a machine without DSP cards: no hardware, so no TDM ports, no plug-in mute
// and no plug-in host to give a tempo to.
#include "Mixcore/FXMgr/FX_RackTypes.h"

#include "LSCmn/Cmn_Log.h"

namespace
{
class FX_StandAloneRackHardware : public FX_IF_RackHardware
{
public:
    bool IsHardwarePresent() const override
    {
        if (!mTold)
        {
            mTold = true;
            Cmn_Trace(
                "No DSP cards: the effect rack has no TDM ports and starts no plug-in host.\n");
        }
        return false;
    }
    void FillPortPools(std::deque<int32_t>&, std::deque<int32_t>&) override {}
    void PublishFreePorts(int32_t, int32_t) override {}
    bool IsNthRackSlotAvailable(int32_t) const override { return true; }
    void SetPlugInsMuted(bool inMuted) override
    {
        Cmn_Trace("No mix engine: the plug-in returns were not %s.\n",
                  inMuted ? "muted" : "unmuted");
    }
    void SetFXRackShadowFrozen(bool) override
    {
        Cmn_Trace("No mix engine: the link's view of the rack was not frozen.\n");
    }
    void ApplyTempoAgain() override {}

private:
    mutable bool mTold = false;
};
} // namespace

FX_IF_RackHardware& FX_GetStandAloneRackHardware()
{
    static FX_StandAloneRackHardware sHardware;
    return sHardware;
}
