// The effect side of a machine without DSP cards: the effect-type catalogue with the pipe from the
// plug-in host that declares its types, and a rack that keeps its updates to itself, has no TDM
// ports and starts no plug-in host, and stays off.
#include "Mixcore/FXMgr/FX_IF_EffectManager.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/FXMgr/FX_FromHostPipe.h"
#include "Mixcore/FXMgr/FX_Mgr.h"
#include "Mixcore/Public/Engine/FX_Interface.h"

#include <memory>

namespace
{
class FX_StandAloneRack : public FX_IF_Rack
{
public:
    bool HoldUpdates() override
    {
        const bool previous = mHeld;
        mHeld = true;
        return previous;
    }
    void ReleaseUpdates() override { mHeld = false; }
    int32_t GetNumberFreeInputPorts() const override { return 0; }
    int32_t GetNumberFreeOutputPorts() const override { return 0; }
    // No plug-in ever runs without the plug-in host, so no slot adds a delay.
    bool GetActivePlugInDelay(int32_t, int32_t&) const override { return false; }
    void ResetPlugInHostConsole() override
    {
        Cmn_Trace("No plug-in host runs: its console window was not reset.\n");
    }
    // Without a plug-in host no plug-in window shows and no plug-in runs.
    void ShowPlugInWindow(bool) override {}
    FX_EffectSetting* CopyEffectSetting(int32_t) const override { return nullptr; }
    bool SetEffectSetting(int32_t inRackPos, const FX_EffectSetting&, bool) override
    {
        Cmn_Trace("No plug-in host runs: no settings were given to rack slot %d.\n", inRackPos);
        return false;
    }

private:
    bool mHeld = true; // a new rack starts held
};

class FX_StandAloneEffectManager : public FX_IF_EffectManager
{
public:
    // The catalogue is the real one; it stays empty while no plug-in host declares types.
    bool CreateManager() override
    {
        FX_Mgr* catalogue = FX_CreateMgr();
        gFXMgr = catalogue;
        Cmn_Trace("Effects: no plug-in host is started: the effect-type catalogue stays empty.\n");
        if (catalogue == nullptr)
            return false;
        if (mFromHost)
            return true;
        auto fromHost =
            std::make_unique<FX_FromHostPipe>(*catalogue, FX_GetStandAloneHostListener());
        if (fromHost->Serve())
            mFromHost = std::move(fromHost);
        else
            Cmn_Trace("Effects: the pipe from the plug-in host cannot be served.\n");
        return true;
    }
    bool CreateRack() override
    {
        gFXRack = &mRack;
        return true;
    }
    void SetEffectPageKeys(const FX_EffectPageKey*, int32_t inCount) override
    {
        Cmn_Trace("Effects: %d built-in processing pages, without plug-ins to show.\n", inCount);
    }
    IF_EventHandler* GetFromPaliskPipe() override { return mFromHost.get(); }
    bool SetRackOn(bool) override { return false; }

private:
    FX_StandAloneRack mRack;
    std::unique_ptr<FX_FromHostPipe> mFromHost;
};
} // namespace

FX_IF_EffectManager& FX_GetStandAloneEffectManager()
{
    static FX_StandAloneEffectManager sManager;
    return sManager;
}
