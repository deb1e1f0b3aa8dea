// The mix-engine manager brings the mix engine up and down. At start-up it either resets the TDM
// bus and loads every DSP afresh, or takes over DSPs that still run from the previous run of the
// data model; it makes one DSP object per DSP node of the layout (CME_ConfigInfo), in node order,
// and holds them. It runs the "Meter" thread, which runs the meter pass once per 1000/70 ms
// wait, and the "Route Around" thread of the plug-in host recovery. It answers which DSP object
// and which image serve a node, and tears the engine down in order.
//
// One process-wide instance, made on first use by whichever thread asks first. Init, SetRouteAround
// and the accessors run on the data model's threads; the route-around flag and events hand over to
// the Route Around thread. Start-up failures are values of ECME_ManagerError; the threads catch
// everything, warn and end.
#pragma once

#include "LSCmn/Cmn_Thread.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Event.h"
#include "Mixcore/MixEngine/Source/CME_DSPRef.h"
#include "Mixcore/MixEngine/Source/CME_ManagerError.h"
#include "Platform/Plt_Event.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class BusSourcePlugInsMuter;
class CME_ConfigInfo;
template <class T> class DM_Property;
struct CME_ConfigDescriptor;

class CME_Manager
{
public:
    static CME_Manager& GetInstance();
    // The manager when one exists, else null; nothing is made.
    static CME_Manager* GetInstanceIfMade();

    // The driver's own state: true when it runs cleanly (bytes 0-2 and 4 clear, byte 3 set, the
    // topology 1 or 2); byte 4 (an unclean stop) is handed back. False for a null out pointer.
    static bool CheckDriverRunning(uint8_t* outState);
    // True when the first DSPs the configuration needs all run with no reset pin asserted.
    static bool CheckDSPsForResync(const CME_ConfigDescriptor& inConfiguration);

    // Reset (false) or take over the running DSPs (true). A failure leaves no DSP object behind.
    // The library failing to restart the shells on a reconnect throws ECME_ManagerError 4.
    ECME_ManagerError Init(bool inReconnect);
    // Makes every DSP object of the layout in node order; throws ECME_ManagerError on failure,
    // after letting go of the DSPs made so far.
    void AttachToDSPs(bool inReconnect, const CME_ConfigInfo& inLayout);

    // The meter pass that the Meter thread runs; started once by the data model's start-up.
    using MeterPass = std::function<void()>;
    void StartMeterThread(MeterPass inPass);

    // Routes the audio around the plug-ins (on) or through them again. The rack's own rerouting
    // is the mix-engine link's; it is run after the TDM destinations are moved.
    void SetRouteAround(bool inOn);
    void SetRackRerouting(std::function<void()> inReroute) { mRerouteRack = std::move(inReroute); }
    LST_Event& GetRouteAroundDoneEvent() { return mRouteAroundDone; }
    // The same "done" for an event manager's wait (the plug-in host recovery is a handler of the
    // data model's), signalled and cleared with the event above.
    Plt_Waitable GetRouteAroundDoneWaitable() const { return mRouteAroundDoneSignal.Waitable(); }
    bool IsRouteAroundDone() { return LST_Wait(mRouteAroundDone, 0) == kLST_WaitObject0; }
    void ResetRouteAroundDone();
    bool GetRouteAround() const { return mRouteAround; }

    // The plug-in mute around a change of the plug-in host: muting writes the mute bit of the
    // plug-in returns (copied to every DSP that mixes), holds the bus-source plug-ins muted too
    // and waits until both settled (at least 75 ms); unmuting lets both play again.
    void SetPlugInsMuted(bool inMuted);
    // The bus-source switches (the linker registers them) go into their bits around a mute of
    // the bus-source plug-ins; a switch is removed when it goes.
    void AddBusSourcePlugInMute(const DM_Property<bool>& inSwitch, uint32_t inAddress);
    void RemoveBusSourcePlugInMute(const DM_Property<bool>& inSwitch);
    void RefreshBusSourcePlugInMutes();

    CME_DSP* GetMasterDSP() const { return mMasterDSP.Get(); }
    // Null with one supervisor DSP.
    CME_DSP* GetSlaveDSP() const { return mSlaveDSP.Get(); }
    // The index must be below the count of its kind; the output and output-helper DSPs are
    // index 0 only ("aDSPindex == 0").
    CME_DSP* GetChannelDSP(int16_t inIndex) const;
    CME_DSP* GetFXReturnDSP(int16_t inIndex) const;
    CME_DSP* GetOutputDSP(int16_t inIndex) const;
    CME_DSP* GetOutputHelperDSP(int16_t inIndex) const;
    CME_DSP* GetOutFilterDSP(int16_t inIndex) const;

    // The DSP object and the main image's address (image number in bits 24-31) of a node of the
    // layout; a node outside it is reported ("false") and gives null or 0.
    CME_DSP* GetDSPForNode(int32_t inNode) const;
    uint32_t GetImageNumberForNode(int32_t inNode) const;

    // Brings back the host ports that failures turned off and whose DSPs answer again
    // (CME_DSP::RecoverHostPort), on the event thread: one DSP a call at most, each at most once
    // a second. The Meter thread, ended by a port failure, runs again once every port is on,
    // whether its end or the recovery came first. The number of ports recovered (0 or 1).
    int32_t RecoverHostPorts();

    // Stops both threads and the host-port manager; true when all ended within the time-out.
    // The DSP objects stay, for the end of the process.
    bool Deactivate(uint32_t inTimeout);
    // Disconnects every TDM destination, ends the threads, lets go of every DSP, and deletes the
    // manager, the signal manager, the TDM bus map, the host-port manager and the DSP client.
    static void TearDown();

private:
    CME_Manager();
    ~CME_Manager();
    CME_Manager(const CME_Manager&) = delete;
    CME_Manager& operator=(const CME_Manager&) = delete;

    void AllocateSupervisorNodes(const CME_ConfigInfo& inLayout);
    void CreateDSPs(bool inReconnect, const CME_ConfigInfo& inLayout);
    void ReleaseDSPs() noexcept;
    void SetStartBits() const;
    void DisconnectTDMDestinations() const;
    int32_t MeterThreadProc(void* inArgument);
    std::vector<CME_DSP*> AllDSPs() const; // the master first; empty places are null
    int32_t RecoverOneHostPort();
    void RelaunchMetersAfterAPortFailure();
    int32_t RouteAroundThreadProc(void* inArgument);
    // The switch that Init makes; a console linked without an Init (no engine started) makes it
    // on first use, from the master image as it is then.
    BusSourcePlugInsMuter& PlugInsMuter();

    CME_DSPRef mMasterDSP;
    CME_DSPRef mSlaveDSP;
    std::vector<CME_DSPRef> mChannelDSPs;
    std::vector<CME_DSPRef> mFXReturnDSPs;
    std::vector<CME_DSPRef> mOutputDSPs;
    std::vector<CME_DSPRef> mOutputHelperDSPs;
    std::vector<CME_DSPRef> mOutFilterDSPs;
    std::vector<CME_DSPRef> mIdleDSPs;
    std::unique_ptr<BusSourcePlugInsMuter> mPlugInsMuter;

    MeterPass mMeterPass;
    std::map<const CME_DSP*, double> mNextRecovery; // each DSP's next try, host-port time base
    std::function<void()> mRerouteRack;
    LST_Event mStopEvent{true, false};
    LST_Event mRouteAroundRequest{true, false};
    LST_Event mRouteAroundDone{true, false};
    Plt_Event mRouteAroundDoneSignal;
    // Read by the Route Around thread after the request event.
    std::atomic<bool> mRouteAround{false};
    // The nodes before the master's that the program holds (0, 1 or 2).
    int32_t mSupervisorNodesHeld = 0;
    Cmn_TThread<CME_Manager> mMeterThread;
    // Set by the Meter thread when a failure that turns a port off ends it; cleared when it is
    // launched again.
    std::atomic<bool> mMeterEndedByPort{false};
    Cmn_TThread<CME_Manager> mRouteAroundThread;
};
