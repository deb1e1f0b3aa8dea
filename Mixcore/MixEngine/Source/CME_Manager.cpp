/*
 * Brings up, runs and tears down the set of DSP objects that make up the mix engine. Init makes
 * the singletons it depends on, then AttachToDSPs builds one object per node from the
 * CME_ConfigInfo layout, and after a reset the start bits set the programs going. Two threads
 * serve the running engine, one for metering and one that acknowledges route-around switches, and
 * both end through the shared mStopEvent. Control of the DSPs goes through fields of the master
 * image and its TDM destination table. TearDown unpublishes the manager, deletes it and then
 * deletes the singletons in the reverse of the order in which Init made them.
 */
#include "Mixcore/MixEngine/Source/CME_Manager.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/MixEngine/DSP/CME_ChannelDSP.h"
#include "Mixcore/MixEngine/DSP/CME_OutputDSPs.h"
#include "Mixcore/MixEngine/DSP/CME_QELShell.h"
#include "Mixcore/MixEngine/DSP/CME_ReturnAndIdleDSPs.h"
#include "Mixcore/MixEngine/DSP/CME_SupervisorDSPs.h"
#include "Mixcore/MixEngine/HostPortProtocol/CHostPortException.h"
#include "Mixcore/MixEngine/HostPortProtocol/CLSTException.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortDeviceGate.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortManager.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Assert.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Time.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/MixEngine/Source/CME_PlugInMuter.h"
#include "Mixcore/MixEngine/Source/CME_RoutingImage.h"
#include "Mixcore/MixEngine/Source/CME_SignalManager.h"
#include "Mixcore/MixEngine/Source/CME_TDM2.h"
#include "Mixcore/MixEngine/Source/CME_WordCopies.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

namespace
{
// Made by the first caller of any thread; the Meter thread and the data model read it.
std::mutex sManagerLock;
// Atomic so that both getters can read it without the lock; making and unpublishing the manager
// happen under sManagerLock.
std::atomic<CME_Manager*> sManager = nullptr;

constexpr int kMeterThreadPriority = 15;
constexpr int kRouteAroundThreadPriority = 7;
// 70 passes a second, about 14.3 ms each.
constexpr double kMeterPeriod = 1000.0 / 70.0;
constexpr double kRouteAroundSettle = 250.0;
constexpr double kTeardownSettle = 200.0;
// How often the ports that failures turned off are tried (ms).
constexpr double kRecoveryPeriod = 1000.0;

// The source that means none in the master image's TDM destination table.
constexpr uint32_t kNoTDMSource = 0xFFF;
// The plug-in returns that the route-around moves to the sends feeding them.
constexpr int32_t kFirstRouteAroundDestination = 370;
// Inclusive: 370 to 393 are 24 destinations, the same number as the source shift below.
constexpr int32_t kLastRouteAroundDestination = 393;
constexpr int32_t kRouteAroundSourceShift = 24;
// Lies in word 4540 of the master image at position 2, and the plug-in mute bit in the same word
// at position 14. Writing either field sends the whole word, so each write also carries the copy's
// value of the other.
constexpr uint32_t kRouteAroundBit = 108962;
// The bit that mutes the plug-in returns on every DSP that mixes, and the least time a mute is
// given to settle before the plug-in host is changed behind it.
constexpr uint32_t kPlugInMuteBit = 108974;
constexpr double kPlugInMuteSettle = 75.0;
// The bit of each DSP's main image that starts its program after a reset.
constexpr uint32_t kStartBit = 384;
// The bit after kStartBit, in the same word 16; only the first effect-return DSP gets it.
constexpr uint32_t kFirstFXReturnStartBit = 385;

// A negative index or one past the end gives null instead of an access outside the list, so
// callers can pass an index they have only computed.
CME_DSP* ListAt(const std::vector<CME_DSPRef>& inList, int16_t inIndex)
{
    return inIndex >= 0 && static_cast<size_t>(inIndex) < inList.size() ? inList[inIndex].Get()
                                                                        : nullptr;
}

// Pops from the back so that the entries are released in the reverse of the order they were added,
// which the vector's own clear does not promise.
void ClearList(std::vector<CME_DSPRef>& ioList)
{
    while (!ioList.empty())
        ioList.pop_back();
}
} // namespace

CME_Manager& CME_Manager::GetInstance()
{
    // The common path takes no lock once the manager has been published.
    if (CME_Manager* made = sManager.load())
        return *made;
    std::lock_guard lock(sManagerLock);
    // Looked at again under the lock: another thread may have made the manager between the first
    // look and the lock.
    if (sManager.load() == nullptr)
        sManager = new CME_Manager();
    return *sManager.load();
}

// Null before the first GetInstance and again after TearDown; unlike GetInstance it makes nothing,
// so side threads can ask without starting an engine.
CME_Manager* CME_Manager::GetInstanceIfMade()
{
    return sManager;
}

CME_Manager::CME_Manager()
    : mMeterThread("Meter", Cmn_ThreadPriority(kMeterThreadPriority)),
      mRouteAroundThread("Route Around", Cmn_ThreadPriority(kRouteAroundThreadPriority))
{
    mRouteAroundDoneSignal.CreateUnnamed(true, false);
}

// Clears both marks that RouteAroundThreadProc sets together. Someone who waits for a switch
// clears them before SetRouteAround, since a mark left by an earlier switch could end the wait too
// early.
void CME_Manager::ResetRouteAroundDone()
{
    mRouteAroundDone.Reset();
    mRouteAroundDoneSignal.Reset();
}

// True only when no fault word is set, the last stop was clean, the driver runs and the topology
// is 1 or 2. The caller's byte receives the unclean-stop state whatever the result; with a null
// pointer nothing is queried and the answer is false.
bool CME_Manager::CheckDriverRunning(uint8_t* outState)
{
    if (!outState)
        return false;
    QelDriverState state{};
    const QelStatus status = QelQueryDSPState(nullptr, &state, nullptr);
    LST_ASSERT_TEXT(status == eQelNoErr, "eStatus == eQelNoErr");
    *outState = state.mUncleanStop;
    const int32_t topology = state.Topology();
    return state.mFault[0] == 0 && state.mFault[1] == 0 && state.mFault[2] == 0 &&
           state.mUncleanStop == 0 && state.mRunning != 0 && (topology == 1 || topology == 2);
}

// Looks only at as many DSPs from the head of the driver's list as the configuration needs, so the
// state of spare ones does not stand in the way of a resync.
bool CME_Manager::CheckDSPsForResync(const CME_ConfigDescriptor& inConfiguration)
{
    const int32_t needed =
        inConfiguration.GetNumberDSPsNeeded(CME_ConfigInfo::GetIdentifiedEnvironment());
    Cmn_Trace("Mix Engine resync check looking at the first %d DSPs.\n", needed);
    QelDSP* dsp = nullptr;
    QelStatus status = GetDSPList(&dsp);
    LST_ASSERT_TEXT(status == eQelNoErr, "eStatus == eQelNoErr");
    // One bad DSP decides the result, but the loop goes on so that the trace names each one that
    // is stopped or held in reset.
    bool allRunning = true;
    for (int32_t position = 0; position < needed && dsp; ++position)
    {
        QelDriverState driver{};
        QelDSPState state{};
        status = QelQueryDSPState(dsp, &driver, &state);
        LST_ASSERT_TEXT(status == eQelNoErr, "eStatus == eQelNoErr");
        if (state.mRunning == 0)
        {
            Cmn_Trace("DSP %d seen \"not running\".\n", position);
            allRunning = false;
        }
        if (state.mResetPin == 1)
        {
            Cmn_Trace("DSP %d has reset pin asserted.\n", position);
            allRunning = false;
        }
        if (state.mSecondResetPin == 1)
        {
            Cmn_Trace("DSP %d has Quenzel reset pin asserted.\n", position);
            allRunning = false;
        }
        status = QelGetNextDSP(&dsp);
        LST_ASSERT_TEXT(status == eQelNoErr, "eStatus == eQelNoErr");
    }
    return allRunning;
}

// Takes the nodes below the master, of which there can be at most two: with a first node of 2
// these are nodes 0 and 1. The held count makes a second call do nothing.
void CME_Manager::AllocateSupervisorNodes(const CME_ConfigInfo& inLayout)
{
    if (mSupervisorNodesHeld > 0 || inLayout.mFirstNode < 1)
        return;
    LST_ASSERT_TEXT(inLayout.mFirstNode <= 2, "info.mFirstNode <= 2");
    // The nodes before the master's run no mixing program, but the program holds them.
    for (int32_t node = 0; node < inLayout.mFirstNode; ++node)
    {
        CME_QELClient::GetInstance().AllocateDSP(CME_TDM2::GetInstance().GetDSP(node));
        // Counted one by one after each allocation, so if a later one throws, the destructor
        // releases just the nodes that were really taken.
        ++mSupervisorNodesHeld;
    }
}

// Attaching comes in two forms: a reconnect restarts the shells and joins the programs already on
// the DSPs, otherwise the TDM bus mode is set first and the DSPs are loaded afresh. A failed shell
// restart leaves as a thrown ECME_ManagerError, the other failures handled here are returned, so a
// caller has to deal with both.
ECME_ManagerError CME_Manager::Init(bool inReconnect)
{
    const CME_ConfigInfo& layout = CME_ConfigInfo::GetInstance();
    // These calls are made for their side effect: they create the singletons that the node
    // allocation and the DSP objects below rely on.
    CME_QELClient::GetInstance();
    HostPortManager::GetInstance();
    CME_TDM2::GetInstance();
    AllocateSupervisorNodes(layout);
    if (inReconnect)
    {
        Cmn_Trace("CME_Manager is attempting to reconnect to the MixEngine DSPs.\n");
        const QelStatus status = QelRestartShells(layout.mLastNode);
        if (status != eQelNoErr)
        {
            Cmn_Trace("QEL error on reconnect: %d\n", status);
            throw eCME_ManagerError_RestartShells;
        }
        try
        {
            AttachToDSPs(true, layout);
        }
        catch (ECME_ManagerError inError)
        {
            if (inError == eCME_ManagerError_Signature)
                Cmn_Trace("DSP signature error on reconnect\n");
            Cmn_Trace("CME_Manager::Init with reconnect failed.\n");
            return inError;
        }
    }
    else
    {
        const QelStatus status = Kuv_TDM2_SetBusMode(1);
        if (status != eQelNoErr)
        {
            Cmn_Trace("QEL error setting TDM2 bus mode: %d\n", status);
            return eCME_ManagerError_TDMLibrary;
        }
        try
        {
            AttachToDSPs(false, layout);
        }
        catch (ECME_ManagerError inError)
        {
            Cmn_Trace("CME_Manager::Init after reset failed.\n");
            return inError;
        }
    }
    // Launched only once the DSPs are attached, so the failure returns above leave no thread
    // behind.
    LST_ASSERT(mRouteAroundThread.Launch(this, &CME_Manager::RouteAroundThreadProc) == 0);
    LST_ASSERT_TEXT(Kuv_TDM2_SetPartition(layout.mLastNode) == eQelNoErr,
                    "Kuv_TDM2_SetPartition(info.mLastNode) == eQelNoErr");
    // Called to create the muter now, before the first mute or bus source needs it.
    PlugInsMuter();
    return eCME_ManagerError_None;
}

// Turns whatever goes wrong while building into a single ECME_ManagerError, so Init has one type
// to catch for it. The handlers only note the error; the cleanup after them is shared, and only
// then is the error thrown on.
void CME_Manager::AttachToDSPs(bool inReconnect, const CME_ConfigInfo& inLayout)
{
    ECME_ManagerError error = eCME_ManagerError_None;
    try
    {
        // Ends with the try block, on success as on failure, so the bracket is closed before the
        // DSPs are released or started.
        CME_TDM2::Bracket scope(inReconnect);
        CME_SignalManager::GetInstance();
        CreateDSPs(inReconnect, inLayout);
    }
    catch (ECME_ManagerError inError)
    {
        Cmn_Warning("CME_Manager::AttachToDSPs failed with a non-OK ECME_ManagerError.");
        error = inError;
    }
    catch (const CHostPortException& inException)
    {
        Cmn_Warning("CME_Manager::AttachToDSPs failed on node %d with a Host Port exception '%s'.",
                    inException.GetNode(), inException.GetKindName());
        error = eCME_ManagerError_Attach;
    }
    catch (const CLSTException&)
    {
        Cmn_Warning("CME_Manager::AttachToDSPs failed with a DM internal exception.");
        error = eCME_ManagerError_Attach;
    }
    catch (...)
    {
        Cmn_Warning("CME_Manager::AttachToDSPs failed with an unknown error.");
        error = eCME_ManagerError_Attach;
    }
    if (error != eCME_ManagerError_None)
    {
        // CreateDSPs may have stopped halfway; the objects it had finished are already in the
        // members, so releasing the members covers a partial set as well.
        ReleaseDSPs();
        CME_SignalManager::DeleteInstance();
        throw error;
    }
    // On a reconnect the programs are already running and must not be started again.
    if (!inReconnect)
        SetStartBits();
}

// The node order is master, slave, idle, channel, effect return, output helper, output, output
// filter. Each count is the distance between two neighbouring first nodes: with the first channel
// node 5 and the first effect-return node 9 there are four channel DSPs, on nodes 5 to 8. Each
// object is stored as soon as it is made, so AttachToDSPs can release them if a later one throws.
void CME_Manager::CreateDSPs(bool inReconnect, const CME_ConfigInfo& inLayout)
{
    const int32_t masterNode = inLayout.mFirstNode;
    const int32_t numSupervisorNodes = inLayout.mNumSupervisorDSPs;
    const int32_t numIdleNodes = inLayout.mFirstChannelNode - inLayout.mFirstIdleNode;
    const int32_t numChannelNodes = inLayout.mFirstFXReturnNode - inLayout.mFirstChannelNode;
    const int32_t numFXReturnNodes = inLayout.mOutputHelperNode - inLayout.mFirstFXReturnNode;
    const int32_t numOutputNodes = inLayout.mFirstOutFilterNode - inLayout.mOutputHelperNode;
    // The last node belongs to the group, hence the one added; the other counts end at a first
    // node that belongs to the next group.
    const int32_t numOutFilterNodes = inLayout.mLastNode - inLayout.mFirstOutFilterNode + 1;
    const int32_t firstOutputNode = inLayout.mOutputHelperNode;
    const int32_t firstOutFilterNode = inLayout.mFirstOutFilterNode;
    LST_ASSERT(numChannelNodes > 0);
    // The two sums check that the groups follow each other without gap or overlap. The node
    // lookups further down depend on it.
    LST_ASSERT(firstOutputNode ==
               masterNode + numSupervisorNodes + numIdleNodes + numChannelNodes + numFXReturnNodes);
    LST_ASSERT(firstOutFilterNode == masterNode + numSupervisorNodes + numIdleNodes +
                                         numChannelNodes + numFXReturnNodes + numOutputNodes);
    // The output group is always the helper and the output DSP right after it, which is why both
    // are made below without a loop.
    LST_ASSERT(numOutputNodes == 2);

    const CME_ConfigDescriptor& actual = CME_ConfigInfo::sActualConfiguration;
    std::string usage = actual.mEnableStage2 ? "1, " : "0, ";
    usage += actual.mEnableOrvend2 ? "1, " : "0, ";
    const bool re = inReconnect;
    mMasterDSP.Set(new CME_MasterDSP(masterNode, re));
    usage += "M, ";
    if (numSupervisorNodes == 2)
    {
        mSlaveDSP.Set(new CME_SlaveDSP(masterNode + 1, re));
        usage += "S, ";
    }
    for (int32_t i = 0; i < numIdleNodes; ++i)
    {
        mIdleDSPs.emplace_back(new CME_IdleDSP(i, numIdleNodes, inLayout.mFirstIdleNode + i, re));
        usage += "I, ";
    }
    for (int32_t i = 0; i < numChannelNodes; ++i)
    {
        mChannelDSPs.emplace_back(
            new CME_ChannelDSP(i, numChannelNodes, inLayout.mFirstChannelNode + i, re));
        usage += "C, ";
    }
    for (int32_t i = 0; i < numFXReturnNodes; ++i)
    {
        mFXReturnDSPs.emplace_back(
            new CME_FXReturnDSP(i, numFXReturnNodes, inLayout.mFirstFXReturnNode + i, re));
        usage += "F, ";
    }
    // Both output DSPs have index 0, because each is the only one of its own kind; the group size
    // of 2 is passed to both.
    mOutputHelperDSPs.emplace_back(
        new CME_OutputHelperDSP(0, numOutputNodes, inLayout.mOutputHelperNode, re));
    usage += "OH, ";
    mOutputDSPs.emplace_back(
        new CME_OutputDSP(0, numOutputNodes, inLayout.mOutputHelperNode + 1, re));
    usage += "O";
    for (int32_t j = 0; j < numOutFilterNodes; ++j)
    {
        mOutFilterDSPs.emplace_back(
            new CME_OutFilterDSP(j, numOutFilterNodes, inLayout.mFirstOutFilterNode + j, re));
        usage += ", G";
    }
    Cmn_Trace("DSP usage: %d, %s\n",
              actual.GetNumberSpareDSPs(CME_ConfigInfo::GetIdentifiedEnvironment()), usage.c_str());
}

// Releases the master last. It is noexcept because AttachToDSPs calls it while it still has to
// throw the original error.
void CME_Manager::ReleaseDSPs() noexcept
{
    ClearList(mOutFilterDSPs);
    ClearList(mOutputHelperDSPs);
    ClearList(mOutputDSPs);
    ClearList(mFXReturnDSPs);
    ClearList(mChannelDSPs);
    ClearList(mIdleDSPs);
    mSlaveDSP.Clear();
    mMasterDSP.Clear();
}

// Runs after all the DSP objects exist, as their images are needed for the writes. Each write is
// sent at once, so the DSPs start one after the other in the order given here.
void CME_Manager::SetStartBits() const
{
    const auto start = [](uint32_t inImage, uint32_t inBit)
    {
        CME_ImageTypes::WriteImageField(CME_ImageAddress(inImage, inBit), 1, false, 1);
    };
    const auto startKind = [&start](uint32_t inFirstImage, size_t inCount)
    {
        for (size_t i = 0; i < inCount; ++i)
        {
            // The image numbers of one kind span 16; a 17th channel DSP would give 0x10 + 16 =
            // 0x20, which is the output DSP's image.
            if (i >= 16)
            {
                LST_Assert("index < 16", __FILE__, __LINE__);
                return;
            }
            start(inFirstImage + static_cast<uint32_t>(i), kStartBit);
        }
    };
    // Written before the effect-return DSPs get kStartBit, so the first of them already holds this
    // bit when its program starts.
    if (!mFXReturnDSPs.empty())
        start(eCME_Image_EffectReturn, kFirstFXReturnStartBit);
    start(eCME_Image_MasterMain, kStartBit);
    if (mSlaveDSP)
        start(eCME_Image_SlaveMain, kStartBit);
    startKind(eCME_Image_Idle, mIdleDSPs.size());
    startKind(eCME_Image_Channel, mChannelDSPs.size());
    startKind(eCME_Image_EffectReturn, mFXReturnDSPs.size());
    start(eCME_Image_Output, kStartBit);
    start(eCME_Image_OutputHelper, kStartBit);
    startKind(eCME_Image_OutputFilter, mOutFilterDSPs.size());
}

void CME_Manager::StartMeterThread(MeterPass inPass)
{
    // Stored before the launch, since the thread reads it without a lock. It is kept for
    // RelaunchMetersAfterAPortFailure, which starts the thread again with the same pass.
    mMeterPass = std::move(inPass);
    LST_ASSERT(mMeterThread.Launch(this, &CME_Manager::MeterThreadProc) == 0);
}

int32_t CME_Manager::MeterThreadProc(void*)
{
    try
    {
        // The passes keep to a grid of 70 a second: each waits only for what is left of its
        // period after the pass before, which takes a good part of it (a block read of the
        // master DSP); a pass that ends past its next slot waits a whole period from its end.
        using Clock = std::chrono::steady_clock;
        const auto period = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double, std::milli>(kMeterPeriod));
        auto due = Clock::now();
        for (;;)
        {
            const auto now = Clock::now();
            // With a period of 14.3 ms and the last slot at 100, a pass that ends at 105 is
            // followed by the slot at 114.3, a wait of 9.3. One that ends at 120 has missed that
            // slot, so the next is at 134.3, with no burst of passes to catch up.
            due = due + period > now ? due + period : now + period;
            const double left = std::chrono::duration<double, std::milli>(due - now).count();
            // The wait sets the pace and listens for the stop at once: only a timeout leads to
            // another pass, any other result ends the thread.
            if (LST_Wait(mStopEvent, left) != kLST_WaitTimeout)
                break;
            mMeterPass();
        }
    }
    catch (const CHostPortException& inException)
    {
        // A reply that is merely late leaves the port on: nothing will bring the thread back.
        if (inException.GetKind() != eHostPortError_IdlePort)
            mMeterEndedByPort.store(true);
        Cmn_Warning("Meter thread caught a host port exception '%s' on node %d.",
                    inException.GetKindName(), inException.GetNode());
    }
    catch (const CLSTException&)
    {
        LST_Assert("Meter thread caught a Mixcore internal exception.", __FILE__, __LINE__);
    }
    catch (...)
    {
        // The last catch keeps every exception inside the thread, where one that got out would end
        // the process.
        LST_Assert("Meter thread caught an unknown exception.", __FILE__, __LINE__);
    }
    Cmn_Trace("Exiting meter thread.\n");
    return 0;
}

std::vector<CME_DSP*> CME_Manager::AllDSPs() const
{
    // The master and slave entries can be null, for instance with a single supervisor DSP, so
    // callers test each pointer. The master stands first because RecoverOneHostPort takes the DSPs
    // in this order.
    std::vector<CME_DSP*> dsps{mMasterDSP.Get(), mSlaveDSP.Get()};
    for (const auto* list : {&mChannelDSPs, &mFXReturnDSPs, &mOutputDSPs, &mOutputHelperDSPs,
                             &mOutFilterDSPs, &mIdleDSPs})
        for (const CME_DSPRef& dsp : *list)
            dsps.push_back(dsp.Get());
    return dsps;
}

int32_t CME_Manager::RecoverHostPorts()
{
    // Recovery goes first, so that when it brings back the last port that was off, the meters can
    // be relaunched in the same tick.
    const int32_t recovered = RecoverOneHostPort();
    RelaunchMetersAfterAPortFailure();
    return recovered;
}

int32_t CME_Manager::RecoverOneHostPort()
{
    // One try a tick at most, and one a second for each DSP: a card that fails whole costs the
    // tick one DSP's wait at a time. The master comes first.
    const double now = LST_Time::TB();
    for (CME_DSP* dsp : AllDSPs())
    {
        if (dsp == nullptr || !dsp->IsHostPortOff())
            continue;
        // A DSP met for the first time gets an entry of zero, which makes its first try due at
        // once.
        double& next = mNextRecovery[dsp];
        if (now < next)
            continue;
        // Moved on before the try, so a failed or throwing attempt also waits its full second.
        // Meanwhile the next tick passes over this DSP and gets to another one whose port is off.
        next = now + kRecoveryPeriod * LST_Time::TicksPerMillisecond();
        // Returns after the first try whatever its result; this keeps it to one attempt per tick.
        return dsp->RecoverHostPort() ? 1 : 0;
    }
    return 0;
}

void CME_Manager::RelaunchMetersAfterAPortFailure()
{
    // The port is turned off inside the failing read, before the Meter thread has caught the
    // failure and left: a short stall can be recovered first, so the relaunch waits for both.
    if (!mMeterEndedByPort.load() || !mMeterThread.IsGone())
        return;
    // One port still off is enough to wait, as the new thread could fail on it straight away; a
    // later tick asks again.
    for (const CME_DSP* dsp : AllDSPs())
        if (dsp != nullptr && dsp->IsHostPortOff())
            return;
    // Cleared before the launch: the new thread may fail at once and set the flag, and clearing it
    // afterwards would lose that.
    mMeterEndedByPort.store(false);
    // Finishes off the old thread, already known to be gone, before its object is launched again.
    mMeterThread.ThreadEnd();
    LST_ASSERT(mMeterThread.Launch(this, &CME_Manager::MeterThreadProc) == 0);
}

void CME_Manager::SetRouteAround(bool inOn)
{
    // A repeated call with the same state does nothing, and it does not wake the route-around
    // thread either, so no new "done" follows.
    if (mRouteAround == inOn)
        return;
    mRouteAround = inOn;
    if (inOn)
    {
        for (int32_t destination = kFirstRouteAroundDestination;
             destination <= kLastRouteAroundDestination; ++destination)
        {
            // Read from the copy, so the scan costs no host-port traffic. The sign extension turns
            // the 12-bit "none" value 0xFFF into -1, which the range test then leaves alone.
            const auto source = static_cast<int32_t>(CME_ImageTypes::ReadImageField(
                CME_TDMDestinationAddress(destination), 12, true, true));
            // Sources 561 to 584 move down by 24 to 537 to 560, for example 570 to 546. The
            // results lie below the range, so a source that was already moved is not shifted a
            // second time.
            if (source > 560 && source <= 584)
                CME_ImageTypes::WriteImageField(CME_TDMDestinationAddress(destination), 12, false,
                                                uint32_t(source - kRouteAroundSourceShift));
        }
    }
    // Sent after the sources when switching on, so the DSP sees the bit only once the new sources
    // are in place.
    CME_ImageTypes::WriteImageField(CME_ImageAddress(eCME_Image_MasterMain, kRouteAroundBit), 1,
                                    false, inOn ? 1 : 0);
    if (mRerouteRack)
        mRerouteRack();
    // Asked after the writes, not as the flag is stored: the thread answers "done" at once when
    // switching off, and a waiter must find the sources, the bit and the rack's routes already
    // written (nor is "done" given for writes that failed).
    mRouteAroundRequest.Set();
}

int32_t CME_Manager::RouteAroundThreadProc(void*)
{
    try
    {
        // Only the first event, the request, keeps the loop going; the stop event or any other
        // result ends the thread.
        while (LST_WaitForTwo(false, mRouteAroundRequest, mStopEvent, kLST_Infinite) ==
               kLST_WaitObject0)
        {
            // Reset before the wait and the answer, so a request that arrives during the sleep
            // stays set and gets a round of its own.
            mRouteAroundRequest.Reset();
            // The plug-ins' audio fades before the recovery goes on.
            if (mRouteAround)
                LST_Sleep(kRouteAroundSettle);
            // Reached at once when switching off and after 250 ms when switching on. Both marks
            // are set, so a waiter can use either one.
            mRouteAroundDone.Set();
            mRouteAroundDoneSignal.Set();
        }
    }
    catch (const CHostPortException& inException)
    {
        Cmn_Warning("Route-around thread caught a host port exception '%s' on node %d.",
                    inException.GetKindName(), inException.GetNode());
    }
    catch (const CLSTException&)
    {
        LST_Assert("Route-around thread caught an internal Mixcore exception.", __FILE__, __LINE__);
    }
    catch (...)
    {
        LST_Assert("Route-around thread caught an unknown exception.", __FILE__, __LINE__);
    }
    Cmn_Trace("Exiting route-around thread.\n");
    return 0;
}

// Made on first use, so the mute functions below also work before Init has run.
BusSourcePlugInsMuter& CME_Manager::PlugInsMuter()
{
    if (!mPlugInsMuter)
        mPlugInsMuter = std::make_unique<BusSourcePlugInsMuter>();
    return *mPlugInsMuter;
}

void CME_Manager::SetPlugInsMuted(bool inMuted)
{
    BusSourcePlugInsMuter& muter = PlugInsMuter();
    const uint32_t bit = CME_ImageAddress(eCME_Image_MasterMain, kPlugInMuteBit);
    // Compares with the copy of the master image, so no DSP is asked. If the state is already
    // right, only the muter's request is renewed, and the function returns without a write or a
    // wait.
    if ((CME_ImageTypes::ReadImageField(bit, 1, true, false) != 0) == inMuted)
    {
        muter.SetRequested(!inMuted);
        return;
    }
    CME_ImageTypes::WriteImageField(bit, 1, false, inMuted ? 1 : 0);
    // Follows the master's own write, because the other DSPs that mix need the same bit.
    DM_CopyWordToAllDSPs(bit);
    muter.SetRequested(!inMuted);
    // Waits for the longer of the two times: with 120 ms of hold left it sleeps 120, with 30 left
    // it sleeps 75. Unmuting needs no wait.
    if (inMuted)
        LST_Sleep(std::max(double(muter.GetOutputHoldRemaining()), kPlugInMuteSettle));
}

void CME_Manager::AddBusSourcePlugInMute(const DM_Property<bool>& inSwitch, uint32_t inAddress)
{
    PlugInsMuter().AddBusSourcePlugInMute(inSwitch, inAddress);
}

void CME_Manager::RemoveBusSourcePlugInMute(const DM_Property<bool>& inSwitch)
{
    // Does not create a muter just to remove something from it; without one there is nothing to
    // remove.
    if (mPlugInsMuter)
        mPlugInsMuter->RemoveBusSourcePlugInMute(inSwitch);
}

void CME_Manager::RefreshBusSourcePlugInMutes()
{
    PlugInsMuter().RefreshBusSourcePlugInMutes();
}

CME_DSP* CME_Manager::GetChannelDSP(int16_t inIndex) const
{
    return ListAt(mChannelDSPs, inIndex);
}

CME_DSP* CME_Manager::GetFXReturnDSP(int16_t inIndex) const
{
    return ListAt(mFXReturnDSPs, inIndex);
}

CME_DSP* CME_Manager::GetOutputDSP(int16_t inIndex) const
{
    // Only index 0 exists. Another index is reported, and the lookup then still answers null for
    // it because the list has a single entry.
    if (inIndex != 0)
        LST_Assert("aDSPindex == 0", __FILE__, __LINE__);
    return ListAt(mOutputDSPs, inIndex);
}

CME_DSP* CME_Manager::GetOutputHelperDSP(int16_t inIndex) const
{
    if (inIndex != 0)
        LST_Assert("aDSPindex == 0", __FILE__, __LINE__);
    return ListAt(mOutputHelperDSPs, inIndex);
}

CME_DSP* CME_Manager::GetOutFilterDSP(int16_t inIndex) const
{
    return ListAt(mOutFilterDSPs, inIndex);
}

// The tests run up the node order, so each one only has to check the upper end of its group. With
// a first node of 2, two supervisors, one idle DSP and the first channel node at 5, node 4 gives
// idle DSP 0 and node 6 channel DSP 1.
CME_DSP* CME_Manager::GetDSPForNode(int32_t inNode) const
{
    const CME_ConfigInfo& layout = CME_ConfigInfo::GetInstance();
    if (inNode < layout.mFirstNode)
        return nullptr;
    if (inNode == layout.mFirstNode)
        return mMasterDSP.Get();
    // With a single supervisor this node already belongs to the next group, so it falls through to
    // the tests below.
    if (inNode == layout.mFirstNode + 1 && layout.mNumSupervisorDSPs == 2)
        return mSlaveDSP.Get();
    if (inNode < layout.mFirstChannelNode)
        return ListAt(mIdleDSPs, int16_t(inNode - layout.mFirstIdleNode));
    if (inNode < layout.mFirstFXReturnNode)
        return ListAt(mChannelDSPs, int16_t(inNode - layout.mFirstChannelNode));
    if (inNode < layout.mOutputHelperNode)
        return ListAt(mFXReturnDSPs, int16_t(inNode - layout.mFirstFXReturnNode));
    if (inNode == layout.mOutputHelperNode)
        return ListAt(mOutputHelperDSPs, 0);
    if (inNode == layout.mOutputHelperNode + 1)
        return ListAt(mOutputDSPs, 0);
    if (inNode <= layout.mLastNode)
        return ListAt(mOutFilterDSPs, int16_t(inNode - layout.mFirstOutFilterNode));
    // Past the last node there is no DSP; this is reported, while a node below the master is
    // answered with null silently.
    LST_Assert("false", __FILE__, __LINE__);
    return nullptr;
}

// Follows the same order as GetDSPForNode, but gives nodes below the master the master's image.
// The result has the number in its top byte, ready to be joined with a bit offset: channel DSP 3
// has image 0x13 and gives 0x13000000. A node past the last is reported and gives 0, the same
// value as the master's image.
uint32_t CME_Manager::GetImageNumberForNode(int32_t inNode) const
{
    const CME_ConfigInfo& layout = CME_ConfigInfo::GetInstance();
    const auto image = [](uint32_t inNumber, int32_t inIndex)
    {
        return (inNumber + static_cast<uint32_t>(inIndex)) << 24;
    };
    if (inNode <= layout.mFirstNode)
        return image(eCME_Image_MasterMain, 0);
    if (inNode == layout.mFirstNode + 1 && layout.mNumSupervisorDSPs == 2)
        return image(eCME_Image_SlaveMain, 0);
    if (inNode < layout.mFirstChannelNode)
        return image(eCME_Image_Idle, inNode - layout.mFirstIdleNode);
    if (inNode < layout.mFirstFXReturnNode)
        return image(eCME_Image_Channel, inNode - layout.mFirstChannelNode);
    if (inNode < layout.mOutputHelperNode)
        return image(eCME_Image_EffectReturn, inNode - layout.mFirstFXReturnNode);
    if (inNode == layout.mOutputHelperNode)
        return image(eCME_Image_OutputHelper, 0);
    if (inNode == layout.mOutputHelperNode + 1)
        return image(eCME_Image_Output, 0);
    if (inNode <= layout.mLastNode)
        return image(eCME_Image_OutputFilter, inNode - layout.mFirstOutFilterNode);
    LST_Assert("false", __FILE__, __LINE__);
    return 0;
}

// Asks the threads to stop and says whether they all did. The timeout counts for each wait on its
// own, so the call can take up to three times as long. A thread that does not end in time is
// reported, but the others are still waited for and the host-port manager is still stopped.
bool CME_Manager::Deactivate(uint32_t inTimeout)
{
    mStopEvent.Set();
    bool ended = true;
    if (mMeterThread.IsLaunched() && !mMeterThread.WaitForEnd(inTimeout))
    {
        LST_Assert("mMeterThread.WaitForEnd(inTimeout)", __FILE__, __LINE__);
        ended = false;
    }
    if (mRouteAroundThread.IsLaunched() && !mRouteAroundThread.WaitForEnd(inTimeout))
    {
        LST_Assert("mRouteAroundThread.WaitForEnd(inTimeout)", __FILE__, __LINE__);
        ended = false;
    }
    // The host-port manager's thread stops; the objects stay for the teardown.
    if (HostPortManager* ports = HostPortManager::GetInstanceIfMade())
        ended = ports->Stop(inTimeout) && ended;
    return ended;
}

void CME_Manager::DisconnectTDMDestinations() const
{
    // Without a master DSP there is no destination table to write, as after a failed Init.
    if (!mMasterDSP)
        return;
    // The destructor calls this, so host-port and internal exceptions are logged and dropped here.
    // The first one ends the loop and leaves the remaining destinations as they are.
    try
    {
        for (int32_t destination = 0; destination < eMI_NumTDMDestinations; ++destination)
            CME_ImageTypes::WriteImageField(CME_TDMDestinationAddress(destination), 12, false,
                                            kNoTDMSource);
    }
    catch (const CHostPortException& inException)
    {
        Cmn_Trace("A host port exception '%s' was caught on node %d and ignored while tearing "
                  "down DSPs.\n",
                  inException.GetKindName(), inException.GetNode());
    }
    catch (const CLSTException&)
    {
        Cmn_Warning("A DM internal exception was caught and ignored while tearing down DSPs.");
    }
}

CME_Manager::~CME_Manager()
{
    // Set first, so both threads are already on their way out while the destinations are being
    // disconnected.
    mStopEvent.Set();
    DisconnectTDMDestinations();
    // Taken right after the last disconnecting write, so the time spent ending the threads counts
    // towards the settling time. If they take 50 ms, only the other 150 are slept.
    const double start = LST_Time::TB();
    mMeterThread.ThreadEnd();
    mRouteAroundThread.ThreadEnd();
    // The DSPs finish the disconnection before their programs are replaced.
    const double waited = (LST_Time::TB() - start) / LST_Time::TicksPerMillisecond();
    if (waited < kTeardownSettle)
        LST_Sleep(kTeardownSettle - waited);
    // Gives back the nodes from AllocateSupervisorNodes, last one first. An exception for one node
    // is caught inside the loop, so the others are still released and none leaves the destructor.
    for (int32_t node = mSupervisorNodesHeld - 1; node >= 0; --node)
    {
        try
        {
            CME_QELClient::GetInstance().ReleaseDSP(CME_TDM2::GetInstance().GetDSP(node));
        }
        catch (const CLSTException&)
        {
            Cmn_Warning("A DM internal exception was caught and ignored while tearing down DSPs.");
        }
    }
    // Goes before the DSP objects, as on the failure path of Init, where both are dropped
    // together.
    CME_SignalManager::DeleteInstance();
    mPlugInsMuter.reset();
    ClearList(mIdleDSPs);
    ClearList(mOutFilterDSPs);
    ClearList(mOutputHelperDSPs);
    ClearList(mOutputDSPs);
    ClearList(mFXReturnDSPs);
    ClearList(mChannelDSPs);
    mSlaveDSP.Clear();
    mMasterDSP.Clear();
}

void CME_Manager::TearDown()
{
    // A reader from the side (the status polling) finishes its pass first and then finds no
    // manager.
    const HostPortDeviceGate::Change change;
    // Unpublished under the lock first, so no thread is handed the dying manager; its own threads
    // end inside the deletion and find no manager to serve.
    CME_Manager* dying = nullptr;
    {
        std::lock_guard lock(sManagerLock);
        // The exchange hands the pointer to one caller only, so two teardowns cannot delete the
        // same manager. The lock ends with this block and is not held while the deletion waits for
        // the threads.
        dying = sManager.exchange(nullptr);
    }
    // Null when no manager was made, and then this does nothing. It has to come before the
    // singletons go, because the destructor still uses CME_TDM2 and CME_QELClient to release the
    // supervisor nodes.
    delete dying;
    // The destructor has already done this when there was a manager; here it also covers the case
    // without one.
    CME_SignalManager::DeleteInstance();
    CME_TDM2::DeleteInstance();
    HostPortManager::DeleteInstance();
    CME_QELClient::DeleteInstance();
}
