// The effect side as the data model's start-up makes it: the effect-type catalogue and its rack.
// The rack sees the mix engine through the FX_IF_RackHardware it is made with: the engine on the
// DSP cards, or on a machine without them the stand-alone form, where switching the rack on says
// the hardware is not present and no plug-in host is started.
#include "Mixcore/FXMgr/FX_IF_EffectManager.h"

#include "Mixcore/FXMgr/FX_Mgr.h"
#include "Mixcore/FXMgr/FX_Rack.h"

#include <memory>

namespace
{
class FX_EffectManager : public FX_IF_EffectManager
{
public:
    bool CreateManager() override
    {
        mManager = FX_CreateMgr();
        gFXMgr = mManager;
        return gFXMgr != nullptr;
    }
    bool CreateRack(FX_IF_RackHardware& inHardware) override
    {
        if (!mManager)
            return false;
        if (!mRack)
        {
            mRack = std::make_unique<FX_Rack>(*mManager, inHardware);
            mRack->InitPipes();
            mManager->SetRack(mRack.get());
        }
        gFXRack = mRack.get();
        return true;
    }
    void CreateEffectPageObservers(const FX_EffectPageSpec* inSpecs, int32_t inCount) override
    {
        if (mRack)
            mRack->CreateEffectPageObservers(inSpecs, inCount);
    }
    IF_EventHandler* GetFromPaliskPipe() override
    {
        return mRack ? mRack->GetFromPaliskPipe() : nullptr;
    }
    IPC_NamedPipe* GetToPaliskPipe() override { return mRack ? mRack->GetToPaliskPipe() : nullptr; }
    FX_Mgr* GetManager() override { return mManager; }
    FX_Rack* GetRack() override { return mRack.get(); }
    bool SetRackOn(bool inOn) override { return mRack && mRack->SetRackOn(inOn); }
    void SetTerminateHandler(std::function<void()> inTerminate) override
    {
        if (mRack)
            mRack->SetTerminateHandler(std::move(inTerminate));
    }

private:
    FX_Mgr* mManager = nullptr;
    std::unique_ptr<FX_Rack> mRack;
};
} // namespace

FX_IF_EffectManager& FX_GetEffectManager()
{
    static FX_EffectManager sManager;
    return sManager;
}
