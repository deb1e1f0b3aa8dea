// The rack with a real plug-in host process (the tests' stand-in), served by an event manager's
// thread as the data model serves it: the rack starts the host, builds a plug-in in slot 7 and
// gives it settings, which come back from the host and keep as a preset; the host killed with
// SIGKILL is started again and slot 7 is rebuilt with its settings, the returns muted meanwhile.
#include "IPC/IPC_SingletonProcess.h"
#include "LSCmn/Cmn_EventManager.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Platform/Plt_Event.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/FXMgr/Kt_RackFixture.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_EventThreadWork.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace
{
using namespace std::chrono_literals;

using Kt::EventThreadWork;

// What the data model hears, read under the lock. A host that died is started again, as the
// data model's plug-in host recovery does.
class DataModel : public KtFX::Listener
{
public:
    DataModel(FX_Rack& inRack, EventThreadWork& inWork) : mRack(inRack), mWork(inWork) {}
    void RackStateChanged(EFX_RackState inState) override
    {
        std::lock_guard lock(mLock);
        Listener::RackStateChanged(inState);
        if (inState == eFX_RackState_PaliskDied)
            mWork.Post([this] { mRack.CheckPalisk(); });
        mChanged.notify_all();
    }
    void SettingsChanged(int32_t inNth) override
    {
        std::lock_guard lock(mLock);
        Listener::SettingsChanged(inNth);
        mChanged.notify_all();
    }
    template <class Condition> bool WaitUntil(Condition inCondition)
    {
        std::unique_lock lock(mLock);
        return mChanged.wait_for(lock, 30s, inCondition);
    }
    std::mutex mLock;
    std::condition_variable mChanged;

private:
    FX_Rack& mRack;
    EventThreadWork& mWork;
};

class FX_RackHost : public ::testing::Test
{
protected:
    FX_RackHost()
    {
        mManager.SetRack(&mRack);
        mRack.InitPipes();
        mRack.SetHostProgram((Kt::BinFolder() + "/kt_standin_host").c_str(), "--serve");
        mRack.SetNotification(&mDataModel);
        mEvents.RegisterHandler(&mWork);
        mEvents.RegisterHandler(mRack.GetFromPaliskPipe());
        mEvents.StartEventThread(Cmn_ThreadPriority());
    }
    ~FX_RackHost() override
    {
        Run([this] { mRack.SetRackOn(false); });
        mEvents.StopEventThread();
        mWork.Post([] {});
        EXPECT_TRUE(mEvents.WaitForEventThread(10000));
        mEvents.UnregisterHandler(mRack.GetFromPaliskPipe());
        mEvents.UnregisterHandler(&mWork);
    }

    // Runs the work on the event thread and waits for it.
    void Run(std::function<void()> inWork) { ASSERT_TRUE(mWork.Run(std::move(inWork))); }

    bool ReadyCount(size_t inCount)
    {
        size_t ready = 0;
        for (int32_t state : mDataModel.mRackStates)
            ready += state == eFX_RackState_Ready;
        return ready >= inCount;
    }

    KtFX::Hardware mHardware;
    FX_Mgr mManager;
    FX_Rack mRack{mManager, mHardware};
    Cmn_EventManager mEvents;
    EventThreadWork mWork;
    DataModel mDataModel{mRack, mWork};
};

TEST_F(FX_RackHost, AKilledHostIsStartedAgainAndSlot7RebuiltWithItsSettings)
{
    Run([this] { mRack.SetRackOn(true); });
    ASSERT_TRUE(mDataModel.WaitUntil([this] { return ReadyCount(1); }));

    const KtFX::SettingBytes bytes = KtFX::MakeSettingBytes(7, 9);
    auto setting = std::make_unique<FX_EffectSetting>();
    ASSERT_TRUE(setting->SetData(bytes.data(), bytes.size()));
    Run(
        [&]
        {
            ASSERT_TRUE(mRack.SetEffectType(7, KtFX::TypeID(1)));
            ASSERT_TRUE(mRack.SetEffectSetting(7, *setting, false));
        });
    // The settings wait for the instance, go to the host and come back from it.
    ASSERT_TRUE(mDataModel.WaitUntil([this] { return mDataModel.mSettingsChanged[7] == 1; }));
    const std::string path = Kt::HomeFolder() + "/slot7.kpr";
    Run(
        [&]
        {
            EXPECT_EQ(mRack.GetEffectState(7), eFX_EffectState_Ready);
            ASSERT_NE(mRack.GetEffectSetting(7), nullptr);
            EXPECT_EQ(mRack.GetEffectSetting(7)->SaveToFile(path.c_str(), false),
                      eFX_Preset_Success);
        });
    FX_EffectSetting loaded;
    ASSERT_EQ(loaded.LoadFromFile(path.c_str()), eFX_Preset_Success);
    ASSERT_EQ(loaded.GetDataSize(), bytes.size());
    EXPECT_EQ(0, std::memcmp(loaded.GetDataPtr(), bytes.data(), bytes.size()));

    uint32_t hostID = 0;
    ASSERT_TRUE(IPC_SingletonProcess::ProbeExistance("Kestro Process Palisk", hostID));
    size_t mutesBefore = 0;
    Run([&] { mutesBefore = mHardware.mMutes.size(); });
    ASSERT_EQ(kill(static_cast<pid_t>(hostID), SIGKILL), 0);

    ASSERT_TRUE(mDataModel.WaitUntil([this] { return mDataModel.mSettingsChanged[7] == 2; }));
    ASSERT_TRUE(mDataModel.WaitUntil([this] { return ReadyCount(2); }));
    Run([&] { KtFX::ExpectRebuilt(mRack, 7, bytes, mHardware, mutesBefore); });
    std::lock_guard lock(mDataModel.mLock);
    const std::vector<int32_t>& states = mDataModel.mRackStates;
    EXPECT_TRUE(std::find(states.begin(), states.end(), eFX_RackState_PaliskDied) != states.end());
    EXPECT_TRUE(std::find(states.begin(), states.end(), eFX_RackState_Busy) == states.end());
    EXPECT_NE(hostID, 0u);
}

TEST_F(FX_RackHost, SwitchingOnAgainWithTheHostRunningChangesNothing)
{
    Run([this] { mRack.SetRackOn(true); });
    ASSERT_TRUE(mDataModel.WaitUntil([this] { return ReadyCount(1); }));
    uint32_t hostID = 0;
    ASSERT_TRUE(IPC_SingletonProcess::ProbeExistance("Kestro Process Palisk", hostID));
    size_t states = 0;
    Run(
        [&]
        {
            states = mDataModel.mRackStates.size();
            EXPECT_TRUE(mRack.SetRackOn(true));
            EXPECT_EQ(mDataModel.mRackStates.size(), states);
        });
    uint32_t sameID = 0;
    ASSERT_TRUE(IPC_SingletonProcess::ProbeExistance("Kestro Process Palisk", sameID));
    EXPECT_EQ(sameID, hostID);
}

TEST_F(FX_RackHost, AHostThatStartsWhileTheRackIsOffIsKilledAndTheRackStaysOff)
{
    // The host runs under a shell, which tells how it ended: the rack adopts the host and would
    // reap a child of ours before we could read its end.
    Kt::Child shell(
        "/bin/sh",
        {"-c", Kt::BinFolder() + "/kt_standin_host --serve >/dev/null 2>&1 & wait $!; echo $?"});
    // The host is killed as soon as it says it started; nothing of it reaches the catalogue.
    std::string ended;
    ASSERT_TRUE(shell.ReadLine(ended));
    EXPECT_EQ(ended, std::to_string(128 + SIGKILL));
    Run(
        [&]
        {
            EXPECT_EQ(mRack.GetRackState(), eFX_RackState_Off);
            EXPECT_EQ(mManager.GetNumberEffectTypes(), 0);
            EXPECT_FALSE(mRack.IsRackOn());
        });
}

// A host program that is not there: the run log says once that it could not be started, the rack
// can't start, and the rack-wide requests reach no one and report nothing.
TEST_F(FX_RackHost, AHostThatCannotStartIsToldOnceAndNothingIsPostedToIt)
{
    mRack.SetHostProgram((Kt::HomeFolder() + "/no-host").c_str(), "");
    const KtLog::Mark mark;
    Run(
        [this]
        {
            mRack.SetRackOn(true);
            EXPECT_EQ(mRack.GetRackState(), eFX_RackState_CantStartPalisk);
            EXPECT_FALSE(mRack.SetTargetEffect(7, true));
            EXPECT_FALSE(mRack.SetTargetEffect(0, false));
            mRack.SetControlSurfaceType(2);
            mRack.SetTempo(120.0f);
            mRack.SetFocusedEffect(3);
            mRack.ShowPaliskWindow(true);
        });
    const std::string log = mark.Since();
    EXPECT_EQ(KtLog::Count(log, "The plug-in host could not be started (No such file or "
                                "directory): the effect racks can't start."),
              1u);
    EXPECT_EQ(KtLog::Count(log, "Failed"), 0u) << log;
}

// A second data model cannot serve the host's pipe: switching its rack on says the host cannot be
// started rather than starting one that could never report to it.
TEST_F(FX_RackHost, ARackWhosePipeNameIsTakenStartsNoHost)
{
    KtFX::Hardware hardware;
    FX_Mgr manager;
    FX_Rack second(manager, hardware);
    manager.SetRack(&second);
    EXPECT_FALSE(second.InitPipes());
    second.SetHostProgram((Kt::BinFolder() + "/kt_standin_host").c_str(), "--serve");
    second.SetRackOn(true);
    EXPECT_EQ(second.GetRackState(), eFX_RackState_CantStartPalisk);
    uint32_t hostID = 0;
    EXPECT_FALSE(IPC_SingletonProcess::ProbeExistance("Kestro Process Palisk", hostID));
    second.SetRackOn(false);
}
} // namespace
