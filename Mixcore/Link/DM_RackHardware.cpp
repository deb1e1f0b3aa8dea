/*
 * Connects the effect rack to the mix engine and the console: it hands the rack its pools of TDM
 * ports, passes on free-port counts, mute and tempo, and starts a reroute when the frozen view is
 * released. One process-wide object does this and keeps only the reroute callback and its lock.
 * The manager and the console are looked up at each call, and a null one has its own defined
 * outcome. The callback must be attached before a release, or the release only logs.
 */
#include "Mixcore/Link/DM_RackHardware.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/FXMgr/FX_RackPorts.h"
#include "Mixcore/Link/CME_ImagePositions.h"
#include "Mixcore/Link/CRackRoutingTable.h"
#include "Mixcore/MixEngine/HostPortProtocol/CLSTException.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"
#include "Mixcore/MixEngine/Source/CME_SignalManager.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include <mutex>

namespace
{
class DM_MixEngineRackHardware : public FX_IF_RackHardware
{
public:
    // Waits while a reroute is running, because the release calls the callback under the same
    // lock. Once this returns, the previous callback is no longer in use and what it refers to may
    // be torn down.
    void SetReroute(std::function<void()> inReroute)
    {
        const std::lock_guard lock(mRerouteLock);
        mReroute = std::move(inReroute);
    }

    bool IsHardwarePresent() const override { return CME_Manager::GetInstanceIfMade() != nullptr; }

    void FillPortPools(std::deque<int32_t>& outInputs, std::deque<int32_t>& outOutputs) override
    {
        const int32_t numGEQs = CME_ConfigInfo::sActualConfiguration.mNumGEQs;
        try
        {
            // The try covers fetching the signal manager as well as each slot lookup, so a throw
            // halfway through the fill can leave entries in the pools; the handler empties both.
            const CME_SignalManager& signals = CME_SignalManager::GetInstance();
            FX_FillPortPools(
                [&](int32_t inSignal, bool inForward)
                {
                    const CME_SigInfo& info = signals.GetSigInfo(inSignal);
                    return inForward ? info.mForwardSlot : info.mReverseSlot;
                },
                numGEQs, outInputs, outOutputs);
        }
        catch (const CLSTException&)
        {
            Cmn_Trace("The mix engine has no bus slots for the effect sends and returns: the rack "
                      "gets no TDM ports.\n");
            outInputs.clear();
            outOutputs.clear();
            return;
        }
        // A mismatch is only reported; the pools stay as filled. With 4 graphic EQs the expected
        // count is 155 - 2 * 4 = 147 inputs.
        if (DM_NumAvailableFXSendsForPlugins(numGEQs) != static_cast<int32_t>(outInputs.size()))
            Cmn_Assert::FailedVerify(
                "rshdw.mNumAvailableFXSendsForPlugins == mInputPortPool.size()", __FILE__,
                __LINE__);
        Cmn_Trace("Plug-in TDM ports: %d for the effect sends, %d for the returns.\n",
                  static_cast<int32_t>(outInputs.size()), static_cast<int32_t>(outOutputs.size()));
    }

    void PublishFreePorts(int32_t inInputPorts, int32_t inOutputPorts) override
    {
        // Before the console exists its construction reads the counts from the rack.
        DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        if (!console)
            return;
        console->mTDMSlotsAvailableForFXSends.SetValue(inInputPorts);
        console->mTDMSlotsAvailableForFXReturns.SetValue(inOutputPorts);
    }

    bool IsNthRackSlotAvailable(int32_t inNthSlot) const override
    {
        const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        // Without a console there is no hardware description to ask, so every slot counts as
        // available.
        return !console ||
               console->mCurrentHWEnvironment.GetValue().IsNthRackSlotAvailable(inNthSlot);
    }

    void SetPlugInsMuted(bool inMuted) override
    {
        if (CME_Manager* manager = CME_Manager::GetInstanceIfMade())
            manager->SetPlugInsMuted(inMuted);
    }

    void SetFXRackShadowFrozen(bool inFrozen) override
    {
        // While frozen the rack routing table keeps what the DSP holds; the release routes the
        // rack again through the running program's link.
        StoreFXRackShadowFrozen(inFrozen);
        if (inFrozen)
            return;
        // The callback runs with the lock held, and the mutex is not recursive: it must not attach
        // another callback or release the frozen view itself.
        const std::lock_guard lock(mRerouteLock);
        if (mReroute)
            mReroute();
        else
            Cmn_Trace("No program link attached: the rack's routing is not rebuilt.\n");
    }

    void ApplyTempoAgain() override
    {
        // The tempo's own behaviours hand it to the rack, which sends it to the new host.
        if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
            console->mTapTempo.NotifyBehaviors();
    }

private:
    std::mutex mRerouteLock;
    std::function<void()> mReroute;
};

DM_MixEngineRackHardware& Hardware()
{
    // Made on first use and shared by both functions below, so a callback may be attached before
    // the rack first asks for its hardware.
    static DM_MixEngineRackHardware sHardware;
    return sHardware;
}
} // namespace

FX_IF_RackHardware& DM_GetMixEngineRackHardware()
{
    return Hardware();
}

void DM_SetRackReroute(std::function<void()> inReroute)
{
    Hardware().SetReroute(std::move(inReroute));
}

int32_t DM_NumAvailableFXSendsForPlugins(int32_t inNumGEQs)
{
    return eMI_NumFXSends - 2 * inNumGEQs;
}
