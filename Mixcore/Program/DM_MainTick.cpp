/*
 * Does the periodic work of the data model in a fixed order, most of it only when a flag asks for
 * it. Cross-fades and delayed tasks come first, then the changes of layout, latency and
 * compensation, then availability, output and meter updates, and the engine's upkeep last. Work
 * that an earlier step asks for through a later step's flag is therefore done in the same tick.
 */
#include "Mixcore/Program/DM_MainTick.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_DeferredTaskList.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Behaviours/DM_IF_Behaviours.h"
#include "Mixcore/HWMonitor/HW_IF_Services.h"
#include "Mixcore/Link/DM_EngineHeartbeat.h"
#include "Mixcore/Link/DM_IF_MixEngineLink.h"
#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/MixEngine/Source/CME_IF_MixEngine.h"
#include "Mixcore/Program/DM_EventManager.h"
#include "Mixcore/Program/DM_GroupBusAlignment.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyBase.h"
#include "Mixcore/ServerConsole/DM_IF_AutoSaver.h"
#include "Mixcore/ServerConsole/DM_IF_ConsoleOperations.h"
#include "Mixcore/ServerConsole/DM_TickFlags.h"

DM_MainTick::DM_MainTick(const DM_TickServices& inServices, DM_IF_GroupBusView* inGroupBuses)
    : mServices(inServices), mGroupBuses(inGroupBuses)
{
}

void DM_MainTick::MainTimerTick(void* inTick)
{
    // The timer hands back an untyped pointer, so it must have been registered with a DM_MainTick
    // and not with another type.
    static_cast<DM_MainTick*>(inTick)->Tick();
}

void DM_MainTick::Tick()
{
    // Leaving before any flag is read keeps the requests raised. It also lets CompensateDelays use
    // the pointer without a test.
    if (mGroupBuses == nullptr)
        return;
    mServices.mConsole.StepCrossFades();
    Cmn_DeferredTaskList::RunDueDelayedTasks();
    if (Cmn_InTestMode())
        mServices.mBehaviours.FaderTestStep();
    mServices.mConsole.UpdateBlinkPhase(false);
    // Channels that moved to other DSP inputs have their latencies and compensation worked out
    // after the move.
    if (gMonoStereoDirty.exchange(false))
        mServices.mLink.ApplyMonoStereoLayout();
    if (gStripLatencyDirty)
        RefreshStripDelays();
    // Tested after the latency refresh, so a compensation that the refresh asks for is not left to
    // the next tick.
    if (gDelayCompDirty)
        CompensateDelays();
    mServices.mHardware.StepStatusPolling();
    // The flag is read but not cleared here, so the call repeats on each tick while it stays set.
    if (gHostPortExceptionSeen.load(std::memory_order_relaxed))
        mServices.mConsole.AnnounceHostPortTrouble();
    TraceStripsInGainGuess();
    // The exchange clears the flag before the work, so a request raised during the work is kept
    // for the next tick.
    if (gEffectRefreshPending.exchange(false))
        mServices.mConsole.RequestAvailabilityUpdateAll(0);
    mServices.mConsole.ServeAvailabilityUpdate();
    if (gPairLinksDirty)
        mServices.mBehaviours.RefreshOutputPairLinks();
    if (gStageRack1Dirty)
    {
        mServices.mConsole.WriteStageOutputMutes(true);
        gStageRack1Dirty = false;
    }
    if (gStageRack2Dirty)
    {
        mServices.mConsole.WriteStageOutputMutes(false);
        gStageRack2Dirty = false;
    }
    mServices.mAutoSaver.Tick();
    if (gTargetMetersDirty.exchange(false))
        mServices.mLink.RefreshTargetMeters();
    // Without an engine manager the rack step, the host-port recovery and the heartbeat are all
    // left out.
    if (mServices.mEngine.HasManager())
    {
        mServices.mLink.RackEngineStep();
        mServices.mEngine.RecoverHostPorts();
        SendEngineHeartbeat();
    }
}

// Both refreshes read and change the live values: a preview is left for their duration.
void DM_MainTick::RefreshStripDelays()
{
    DM_ForceOnlineScope online(true);
    mServices.mBehaviours.RefreshStripDelays();
    gStripLatencyDirty = false;
}

void DM_MainTick::CompensateDelays()
{
    DM_ForceOnlineScope online(true);
    DM_AlignGroupBuses(*mGroupBuses);
    mServices.mLink.ApplyMatrixZKDelayCompensation();
    // Cleared after the work, so a flag that the compensation's own requests raise does not start
    // it again on the next tick.
    gDelayCompDirty = false;
}

void DM_MainTick::TraceStripsInGainGuess()
{
    const int32_t guessing = mServices.mConsole.GetNumberStripsInGainGuess();
    if (guessing <= 0)
        return;
    // Only ticks with a guessing strip count: 30 of them pass silently and the 31st traces, about
    // every 620 ms at 20 ms a tick.
    if (++mGainGuessTraceCount < kGainGuessTracePeriod)
        return;
    mGainGuessTraceCount = 0;
    Cmn_Trace("%d strips in gain guess\n", guessing);
}
