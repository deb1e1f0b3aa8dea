// The plug-in host recovery with a real plug-in host process (the tests' stand-in) and the real
// rack, served by an event manager's thread as the data model serves them, on a console as the
// start-up installs it; the rack reports to the data model's own listener, which steps the
// recovery. The host killed with SIGKILL: the preference answers the first question, the audio is
// routed around, the host is started again and the rack rebuilds slot 7 with its settings, the
// returns muted meanwhile; the user puts the plug-ins back and the recovery is done.
#include "IPC/IPC_SingletonProcess.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Program/DM_RackNotification.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Mixcore/Recovery/DM_PIHostRecovery.h"
#include "Platform/Plt_Event.h"

#include "tests/Mixcore/Behaviours/Kt_InstalledConsole.h"
#include "tests/Mixcore/FXMgr/Kt_RackFixture.h"
#include "tests/Support/Kt_EventThreadWork.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
using namespace std::chrono_literals;

// The data model's listener, which also tells the test of every change it mirrors.
class WatchedNotification : public DM_RackNotification
{
public:
    using DM_RackNotification::DM_RackNotification;
    void RackStateChanged(EFX_RackState inState) override
    {
        DM_RackNotification::RackStateChanged(inState);
        Changed([&] { mRackStates.push_back(inState); });
    }
    void SettingsChanged(int32_t inNth) override
    {
        DM_RackNotification::SettingsChanged(inNth);
        Changed([&] { ++mSettingsChanged[inNth]; });
    }
    template <class Condition> bool WaitUntil(Condition inCondition)
    {
        std::unique_lock lock(mLock);
        return mChanged.wait_for(lock, 30s, inCondition);
    }
    int32_t Count(EFX_RackState inState) const
    {
        return static_cast<int32_t>(std::count(mRackStates.begin(), mRackStates.end(), inState));
    }

    std::mutex mLock;
    std::vector<EFX_RackState> mRackStates;
    int32_t mSettingsChanged[101] = {};

private:
    template <class Work> void Changed(Work inWork)
    {
        std::lock_guard lock(mLock);
        inWork();
        mChanged.notify_all();
    }
    std::condition_variable mChanged;
};

// The real rack; the engine's route-around is done as soon as it is asked for.
class RackServices : public DM_IF_PIHostRecoveryServices
{
public:
    RackServices(FX_Rack& inRack, DM_SharedConsole& inConsole) : mRack(inRack), mConsole(inConsole)
    {
        mDone.CreateUnnamed(true, false);
    }
    EFX_RackState GetRackState() override { return mRack.GetRackState(); }
    void SetRackOn(bool inOn) override
    {
        DM_PlugInRacksOn(mConsole).SetValue(mRack.SetRackOn(inOn));
    }
    int32_t GetNumberPlugInsToRestore() override { return mRack.GetNumberEffectsToRestore(); }
    void SetPlugInHostDown(bool inDown) override { mHostDown.push_back(inDown); }
    void SetRouteAround(bool inOn) override
    {
        mRouteArounds.push_back(inOn);
        mDone.Set();
    }
    void ResetRouteAroundDone() override { mDone.Reset(); }
    bool IsRouteAroundDone() override { return mDone.Wait(0) == 0; }
    Plt_Waitable GetRouteAroundDoneWaitable() override { return mDone.Waitable(); }

    std::vector<bool> mHostDown;
    std::vector<bool> mRouteArounds;

private:
    FX_Rack& mRack;
    DM_SharedConsole& mConsole;
    Plt_Event mDone;
};

class DM_PIHostRecoveryHostTest : public Kt::InstalledConsole
{
protected:
    void SetUp() override
    {
        Kt::InstalledConsole::SetUp();
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        mManager.SetRack(&mRack);
        mRack.InitPipes();
        mRack.SetHostProgram((Kt::BinFolder() + "/kt_standin_host").c_str(), "--serve");
        gFXRack = &mRack;
        mNotification = std::make_unique<WatchedNotification>(*mConsole, mManager);
        mRack.SetNotification(mNotification.get());
        mServices = std::make_unique<RackServices>(mRack, *mConsole);
        mRecovery = std::make_unique<DM_PIHostRecovery>(*mConsole, *mServices);
        mEvents.RegisterHandler(&mWork);
        mEvents.RegisterHandler(mRack.GetFromPaliskPipe());
        mEvents.StartEventThread(Cmn_ThreadPriority());
    }
    void TearDown() override
    {
        Run([this] { mRack.SetRackOn(false); });
        mEvents.StopEventThread();
        mWork.Post([] {});
        EXPECT_TRUE(mEvents.WaitForEventThread(10000));
        mEvents.UnregisterHandler(mRack.GetFromPaliskPipe());
        mEvents.UnregisterHandler(&mWork);
        mRecovery.reset();
        mRack.SetNotification(nullptr);
        gFXRack = nullptr;
        Cmn_Preferences::Registry.Write("Auto Backup Mode Exit Choice", int32_t(0));
        Kt::InstalledConsole::TearDown();
    }
    void Run(std::function<void()> inWork) { ASSERT_TRUE(mWork.Run(std::move(inWork))); }
    // Round trips to the event thread until the recovery is in the state (the engine's "done" is
    // served there in its turn), at most a thousand.
    bool ReachesState(EPIHostRecoveryState inState)
    {
        bool reached = false;
        for (int trip = 0; trip < 1000 && !reached; ++trip)
            Run([&] { reached = mRecovery->GetState() == inState; });
        return reached;
    }

    KtFX::Hardware mHardware;
    FX_Mgr mManager;
    FX_Rack mRack{mManager, mHardware};
    std::unique_ptr<WatchedNotification> mNotification;
    std::unique_ptr<RackServices> mServices;
    std::unique_ptr<DM_PIHostRecovery> mRecovery;
    Cmn_EventManager mEvents;
    Kt::EventThreadWork mWork;
};

TEST_F(DM_PIHostRecoveryHostTest, AKilledHostIsRecoveredWithSlot7AndItsSettingsMutedAround)
{
    WatchedNotification& dataModel = *mNotification;
    Run([this] { mRack.SetRackOn(true); });
    ASSERT_TRUE(dataModel.WaitUntil([&] { return dataModel.Count(eFX_RackState_Ready) >= 1; }));

    SZubPlugInChunkHeader header{
        24 + 4, 1, KtFX::Code("Kstr"), KtFX::Code("Verb"), KtFX::Code("Typ1"), KtFX::Code("PARM")};
    uint8_t bytes[28] = {};
    std::memcpy(bytes, &header, sizeof(header));
    bytes[24] = 3;
    bytes[27] = 5;
    FX_EffectSetting setting;
    ASSERT_TRUE(setting.SetData(bytes, sizeof(bytes)));
    Run(
        [&]
        {
            ASSERT_TRUE(mRack.SetEffectType(7, KtFX::TypeID(1)));
            ASSERT_TRUE(mRack.SetEffectSetting(7, setting, false));
        });
    ASSERT_TRUE(dataModel.WaitUntil([&] { return dataModel.mSettingsChanged[7] == 1; }));

    // The preference answers "route around" at once, in test mode.
    Cmn_TestSupport::SetTestModeLevel(1);
    Cmn_Preferences::Registry.Write("Auto Backup Mode Exit Choice", int32_t(2));
    size_t mutesBefore = 0;
    Run([&] { mutesBefore = mHardware.mMutes.size(); });
    uint32_t hostID = 0;
    ASSERT_TRUE(IPC_SingletonProcess::ProbeExistance("Kestro Process Palisk", hostID));
    ASSERT_EQ(kill(static_cast<pid_t>(hostID), SIGKILL), 0);

    // Restarted and rebuilt: the recovery asks whether to put the plug-ins back.
    ASSERT_TRUE(dataModel.WaitUntil([&] { return dataModel.Count(eFX_RackState_Ready) >= 2; }));
    ASSERT_TRUE(dataModel.WaitUntil([&] { return dataModel.mSettingsChanged[7] == 2; }));
    Run(
        [&]
        {
            EXPECT_EQ(mRecovery->GetState(), ePIHostRecoveryState_AwaitingUserToBeginUnRouteAround);
            EXPECT_EQ(DM_PlugInHostRecoveryAlert(*mConsole, 1).GetValue(),
                      eAlertControl_OpenUnlessMinimized);
            EXPECT_EQ(DM_PlugInHostRecoveryAlert(*mConsole, 3).GetValue(), eAlertControl_Close);
            EXPECT_EQ(mServices->mRouteArounds, std::vector<bool>{true});
            EXPECT_EQ(mServices->mHostDown, (std::vector<bool>{true, false}));
            EXPECT_TRUE(DM_PlugInRacksOn(*mConsole).GetValue());
            EXPECT_EQ(mConsole->mRackState.GetValue(), eFX_RackState_Ready);
            EXPECT_EQ(mRack.GetEffectState(7), eFX_EffectState_Ready);
            EXPECT_GT(mRack.GetEffect(7)->mInstanceID, 0);
            ASSERT_NE(mRack.GetEffectSetting(7), nullptr);
            EXPECT_EQ(0,
                      std::memcmp(mRack.GetEffectSetting(7)->GetDataPtr(), bytes, sizeof(bytes)));
            // Muted while the new host built the rack, open again once it was ready.
            const std::vector<bool> mutes(mHardware.mMutes.begin() +
                                              static_cast<ptrdiff_t>(mutesBefore),
                                          mHardware.mMutes.end());
            EXPECT_TRUE(std::find(mutes.begin(), mutes.end(), true) != mutes.end());
            ASSERT_FALSE(mutes.empty());
            EXPECT_FALSE(mutes.back());
        });
    uint32_t newHostID = 0;
    ASSERT_TRUE(IPC_SingletonProcess::ProbeExistance("Kestro Process Palisk", newHostID));
    EXPECT_NE(newHostID, hostID);

    // The user puts the plug-ins back: the route-around is undone and the recovery is over.
    Run([&]
        { DM_PlugInHostRecoveryAlert(*mConsole, 1).RequestSetValue(eAlertControl_RightButton); });
    EXPECT_TRUE(ReachesState(ePIHostRecoveryState_Idle));
    Run([&] { EXPECT_EQ(mServices->mRouteArounds, (std::vector<bool>{true, false})); });
}
} // namespace
