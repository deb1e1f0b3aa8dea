// The plug-in host recovery on a console as the start-up installs it: the questions are the
// console's alerts and the user's answers are requests on them; the rack and the engine's
// route-around are a fake whose rack reports each change of state to the recovery as the rack's
// listener does, and whose "done" the event manager serves.
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Recovery/DM_PIHostRecovery.h"
#include "Platform/Plt_Event.h"

#include "tests/Mixcore/Behaviours/Kt_InstalledConsole.h"
#include "tests/Mixcore/Public/Engine/Kt_FakeRack.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using testing::HasSubstr;

class FakeServices : public DM_IF_PIHostRecoveryServices
{
public:
    FakeServices() { mDone.CreateUnnamed(true, false); }

    EFX_RackState GetRackState() override { return mState; }
    void SetRackOn(bool inOn) override
    {
        mSwitches.push_back(inOn);
        Report(inOn ? eFX_RackState_PaliskConstructing : eFX_RackState_Off);
    }
    int32_t GetNumberPlugInsToRestore() override { return mToRestore; }
    void SetPlugInHostDown(bool inDown) override { mHostDown.push_back(inDown); }
    void SetRouteAround(bool inOn) override { mRouteArounds.push_back(inOn); }
    void ResetRouteAroundDone() override { mDone.Reset(); }
    bool IsRouteAroundDone() override { return mDone.Wait(0) == 0; }
    Plt_Waitable GetRouteAroundDoneWaitable() override { return mDone.Waitable(); }

    // The rack's state changes and its listener tells the recovery.
    void Report(EFX_RackState inState)
    {
        mState = inState;
        if (mRecovery)
            mRecovery->Step();
    }

    DM_PIHostRecovery* mRecovery = nullptr;
    EFX_RackState mState = eFX_RackState_Ready;
    int32_t mToRestore = 0;
    Plt_Event mDone;
    std::vector<bool> mSwitches;
    std::vector<bool> mHostDown;
    std::vector<bool> mRouteArounds;
};

class DM_PIHostRecoveryTest : public Kt::InstalledConsole
{
protected:
    void SetUp() override
    {
        Kt::InstalledConsole::SetUp();
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        gFXRack = &mRack;
        mRecovery = std::make_unique<DM_PIHostRecovery>(*mConsole, mServices);
        mServices.mRecovery = mRecovery.get();
    }
    void TearDown() override
    {
        mServices.mRecovery = nullptr;
        mRecovery.reset();
        gFXRack = nullptr;
        Kt::InstalledConsole::TearDown();
    }

    DM_AlertControlProperty& Alert(int32_t inNth)
    {
        return DM_PlugInHostRecoveryAlert(*mConsole, inNth);
    }
    // The alerts' values, 1 to 5.
    std::vector<int32_t> Alerts()
    {
        std::vector<int32_t> values;
        for (int32_t nth = 1; nth <= DM_PIHostRecovery::cNumberAlerts; ++nth)
            values.push_back(Alert(nth).GetValue());
        return values;
    }
    void Answer(int32_t inNth, EAlertControl inButton) { Alert(inNth).RequestSetValue(inButton); }
    // The engine says the route-around is done; the event manager serves the recovery.
    void RouteAroundDone()
    {
        mServices.mDone.Set();
        EXPECT_EQ(mEvents.ProcessOneEvent(1000), eIF_Event_Handled);
    }
    // From a dead host to the restarted host building its rack.
    void UpToRestart()
    {
        mServices.Report(eFX_RackState_PaliskDied);
        Answer(3, eAlertControl_RightButton);
        RouteAroundDone();
        ASSERT_EQ(mRecovery->GetState(), ePIHostRecoveryState_Restarting);
    }

    Cmn_EventManager mEvents;
    Kt_FakeRack mRack;
    FakeServices mServices;
    std::unique_ptr<DM_PIHostRecovery> mRecovery;
};

// The whole road: the host dies, the user routes around, the host is restarted and the rack
// rebuilt, the user puts the plug-ins back and the recovery is done.
TEST_F(DM_PIHostRecoveryTest, ADeadHostIsRoutedAroundRestartedAndPutBackOnTheUsersAnswers)
{
    mServices.Report(eFX_RackState_PaliskDied);
    EXPECT_EQ(mRecovery->GetState(), ePIHostRecoveryState_AwaitingUserToBeginRouteAround);
    EXPECT_EQ(Alerts(), (std::vector<int32_t>{0, 0, 1, 0, 0}));
    EXPECT_EQ(mServices.mHostDown, std::vector<bool>{true});
    EXPECT_FALSE(mRecovery->AreAlertsCleared());

    Answer(3, eAlertControl_RightButton);
    EXPECT_EQ(Alert(3).GetValue(), eAlertControl_Close);
    EXPECT_EQ(mRecovery->GetState(), ePIHostRecoveryState_RoutingAround);
    EXPECT_EQ(mServices.mRouteArounds, std::vector<bool>{true});
    // Nothing moves until the engine is done.
    EXPECT_EQ(mEvents.ProcessOneEvent(0), eIF_Event_Timeout);
    EXPECT_EQ(mRecovery->GetState(), ePIHostRecoveryState_RoutingAround);

    RouteAroundDone();
    EXPECT_EQ(mRecovery->GetState(), ePIHostRecoveryState_Restarting);
    EXPECT_EQ(mServices.mSwitches, (std::vector<bool>{false, true}));
    EXPECT_EQ(mServices.mHostDown, (std::vector<bool>{true, false}));
    EXPECT_TRUE(mRecovery->AreAlertsCleared());

    mServices.Report(eFX_RackState_BusyPending);
    EXPECT_EQ(mRecovery->GetState(), ePIHostRecoveryState_RackActive);
    mServices.Report(eFX_RackState_Ready);
    EXPECT_EQ(mRecovery->GetState(), ePIHostRecoveryState_AwaitingUserToBeginUnRouteAround);
    EXPECT_EQ(Alerts(), (std::vector<int32_t>{1, 0, 0, 0, 0}));

    Answer(1, eAlertControl_RightButton);
    EXPECT_EQ(mRecovery->GetState(), ePIHostRecoveryState_UnRoutingAround);
    EXPECT_EQ(mServices.mRouteArounds, (std::vector<bool>{true, false}));
    RouteAroundDone();
    EXPECT_EQ(mRecovery->GetState(), ePIHostRecoveryState_Idle);
    EXPECT_EQ(Alerts(), (std::vector<int32_t>{0, 0, 0, 0, 0}));
    EXPECT_THAT(mMark.Since(), HasSubstr("Plugin Host recovery Complete!"));
    // Done: the handler no longer waits on the engine.
    mServices.mDone.Set();
    EXPECT_NE(mEvents.ProcessOneEvent(0), eIF_Event_Handled);
}

// Only a death is recovered; a rack that comes back before the user answered is taken down.
TEST_F(DM_PIHostRecoveryTest, ALostConnectionStartsNothingAndARackBackTooEarlyIsTakenDown)
{
    mServices.Report(eFX_RackState_PaliskConnectionLost);
    EXPECT_EQ(mRecovery->GetState(), ePIHostRecoveryState_Idle);
    EXPECT_TRUE(mServices.mHostDown.empty());

    mServices.Report(eFX_RackState_PaliskDied);
    mServices.Report(eFX_RackState_PaliskReconnecting);
    EXPECT_THAT(mMark.Since(), HasSubstr("Palisk isn't supposed to be running: Turning off the "
                                         "rack! (7/1)"));
    EXPECT_EQ(mServices.mSwitches, std::vector<bool>{false});
    EXPECT_EQ(mRecovery->GetState(), ePIHostRecoveryState_AwaitingUserToBeginRouteAround);
}

// A host that does not come back asks to start it again: with the plug-ins left to rebuild when
// the rack had begun, and the second button of the plain question dismisses it.
TEST_F(DM_PIHostRecoveryTest, AHostThatDoesNotComeBackAsksToStartItAgain)
{
    UpToRestart();
    // A host that cannot be started only waits.
    mServices.Report(eFX_RackState_CantStartPalisk);
    EXPECT_EQ(mRecovery->GetState(), ePIHostRecoveryState_Restarting);
    mServices.Report(eFX_RackState_PaliskDied);
    EXPECT_EQ(mRecovery->GetState(), ePIHostRecoveryState_AwaitingUserToStartPHAgain);
    EXPECT_EQ(Alerts(), (std::vector<int32_t>{0, 0, 0, 1, 0}));

    Answer(4, eAlertControl_RightButton);
    EXPECT_EQ(Alert(4).GetValue(), eAlertControl_Minimize);
    EXPECT_EQ(mRecovery->GetState(), ePIHostRecoveryState_AwaitingUserToStartPHAgain);

    mServices.mSwitches.clear();
    Answer(4, eAlertControl_LeftButton);
    EXPECT_EQ(mRecovery->GetState(), ePIHostRecoveryState_Restarting);
    EXPECT_EQ(mServices.mSwitches, (std::vector<bool>{false, true}));

    mServices.Report(eFX_RackState_BusyPending);
    mServices.mToRestore = 3;
    mServices.Report(eFX_RackState_PaliskDied);
    EXPECT_EQ(mRecovery->GetState(), ePIHostRecoveryState_AwaitingUserToStartPHAgain);
    EXPECT_EQ(DM_PlugInProblemEffect(*mConsole).GetValue(), 3u);
    EXPECT_EQ(Alert(5).GetValue(), eAlertControl_OpenUnlessMinimized);
    Answer(5, eAlertControl_RightButton);
    EXPECT_EQ(mRecovery->GetState(), ePIHostRecoveryState_Restarting);
    EXPECT_EQ(Alert(5).GetValue(), eAlertControl_Close);
}

// The rack switched off while the "ready" question is open goes back to waiting for the rack.
TEST_F(DM_PIHostRecoveryTest, TheReadyQuestionIsWithdrawnWhenTheRackGoesOffOrDies)
{
    UpToRestart();
    mServices.Report(eFX_RackState_Ready);
    ASSERT_EQ(Alert(1).GetValue(), eAlertControl_OpenUnlessMinimized);
    mServices.Report(eFX_RackState_Off);
    EXPECT_EQ(Alert(1).GetValue(), eAlertControl_Close);
    EXPECT_EQ(mRecovery->GetState(), ePIHostRecoveryState_Restarting);

    mServices.Report(eFX_RackState_Ready);
    mServices.Report(eFX_RackState_PaliskDied);
    EXPECT_EQ(Alerts(), (std::vector<int32_t>{0, 0, 0, 1, 0}));
    EXPECT_EQ(mRecovery->GetState(), ePIHostRecoveryState_AwaitingUserToStartPHAgain);
}

// Answers in the wrong state are reported and change nothing; while a recovery waits for the
// user the rack cannot be switched on by a client.
TEST_F(DM_PIHostRecoveryTest, AnswersOutOfTurnAndTheRackSwitchAreRefused)
{
    Answer(1, eAlertControl_RightButton);
    Answer(4, eAlertControl_LeftButton);
    EXPECT_THAT(mMark.Since(),
                HasSubstr("mState == ePIHostRecoveryState_AwaitingUserToBeginUnRouteAround"));
    EXPECT_THAT(mMark.Since(),
                HasSubstr("mState == ePIHostRecoveryState_AwaitingUserToStartPHAgain"));
    EXPECT_EQ(mRecovery->GetState(), ePIHostRecoveryState_Idle);
    EXPECT_TRUE(mServices.mRouteArounds.empty());

    DM_Property<bool>& racksOn = DM_PlugInRacksOn(*mConsole);
    racksOn.SetValue(true);
    mServices.Report(eFX_RackState_PaliskDied);
    EXPECT_FALSE(racksOn.RequestSetValue(true));
    EXPECT_TRUE(racksOn.GetValue());
    // Idle again, the request reaches the rack switch, which finds no rack to switch on.
    mRecovery->Reset();
    racksOn.RequestSetValue(true);
    EXPECT_FALSE(racksOn.GetValue());
}

// In test mode the preference answers the first question: 1 once (it is then cleared), 2 always.
TEST_F(DM_PIHostRecoveryTest, ThePreferenceAnswersTheFirstQuestionInTestMode)
{
    Cmn_TestSupport::SetTestModeLevel(1);
    for (int32_t choice : {1, 2})
    {
        Cmn_Preferences::Registry.Write("Auto Backup Mode Exit Choice", choice);
        mRecovery->Reset();
        mServices.mRouteArounds.clear();
        mServices.Report(eFX_RackState_PaliskDied);
        EXPECT_EQ(mRecovery->GetState(), ePIHostRecoveryState_RoutingAround) << choice;
        EXPECT_EQ(mServices.mRouteArounds, std::vector<bool>{true}) << choice;
        int32_t left = -1;
        ASSERT_TRUE(Cmn_Preferences::Registry.Read("Auto Backup Mode Exit Choice", left));
        EXPECT_EQ(left, choice == 1 ? 0 : 2) << choice;
    }
    EXPECT_THAT(mMark.Since(), HasSubstr("Auto-restart Rack after crash triggered by registry "
                                         "preference."));
    Cmn_Preferences::Registry.Write("Auto Backup Mode Exit Choice", int32_t(0));
}
} // namespace
