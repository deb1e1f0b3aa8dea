// The event switches as the installer hangs them on a console with an event handler manager:
// switching the events off cancels every event's actions and makes the clients re-read the list;
// clearing the alert of the events disabled automatically starts its list afresh.
#include "Mixcore/Behaviours/DM_BehaviourInstaller.h"

#include "LSCmn/Cmn_TraceSink.h"

#include "tests/Mixcore/Events/Kt_EventManagerConsole.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace
{
using Kt::FunctionSwitchTrigger;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class DM_EventSwitchBehavioursTest : public Kt::EventManagerConsole
{
protected:
    void SetUp() override
    {
        Kt::EventManagerConsole::SetUp();
        DM_InstallBehaviours(mConsole);
    }
    void TearDown() override
    {
        resetTraceHandleStrategy();
        Kt::EventManagerConsole::TearDown();
    }
    long ListNotifications() const
    {
        return std::count(Kt::gEvents.begin(), Kt::gEvents.end(),
                          "N" + std::to_string(mConsole->mEventChangeTriggers[0].GetPropertyID()));
    }
};

TEST_F(DM_EventSwitchBehavioursTest, SwitchingTheEventsOffCancelsTheActionsOfEveryEvent)
{
    const uint32_t first = AddEvent("A", {FunctionSwitchTrigger(1)}).GetID();
    const uint32_t second = AddEvent("B", {FunctionSwitchTrigger(2)}).GetID();
    // Editing the actions cancelled their work already.
    mActions.mCancels.clear();
    Kt::gEvents.clear();

    ASSERT_TRUE(mConsole->mEventsActive.RequestSetValue(false));
    EXPECT_EQ(ListNotifications(), 1);
    std::vector<std::pair<uint32_t, int32_t>> expected;
    for (uint32_t id : {first, second})
        for (int32_t action = 0; action < cEventActionCount; ++action)
            expected.emplace_back(id, action);
    EXPECT_EQ(std::exchange(mActions.mCancels, {}), expected);

    // Back on: the clients hear of it, and nothing is cancelled.
    ASSERT_TRUE(mConsole->mEventsActive.RequestSetValue(true));
    EXPECT_EQ(ListNotifications(), 2);
    EXPECT_THAT(mActions.mCancels, IsEmpty());

    // The manager goes before the console: the switch still tells the clients.
    ClearEvents();
    mManager.reset();
    ASSERT_TRUE(mConsole->mEventsActive.RequestSetValue(false));
    EXPECT_EQ(ListNotifications(), 3);
}

TEST_F(DM_EventSwitchBehavioursTest, ClearingTheDisabledAlertEmptiesItsListAndNothingElseDoes)
{
    for (int32_t number = 1; number <= 4; ++number)
        AddEvent(("E" + std::to_string(number)).c_str(), {FunctionSwitchTrigger(number)});
    mManager->DisableEvent(0);
    mManager->DisableEvent(1);
    EXPECT_THAT(DisabledAlertText(), EndsWith("001 E1\n002 E2\n"));

    // Minimised, the alert still lists what it listed.
    ASSERT_TRUE(mConsole->mEventAlerts[0].RequestSetValue(eAlertControl_Minimize));
    mManager->DisableEvent(2);
    EXPECT_THAT(DisabledAlertText(), EndsWith("001 E1\n002 E2\n003 E3\n"));

    ASSERT_TRUE(mConsole->mEventAlerts[0].RequestSetValue(eAlertControl_Close));
    mManager->DisableEvent(3);
    const std::string text = DisabledAlertText();
    EXPECT_THAT(text, EndsWith("\n004 E4\n"));
    EXPECT_THAT(text, Not(HasSubstr("003 E3")));
}
} // namespace
