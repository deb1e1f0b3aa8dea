// The command records of the events domain as clients send them, rename's text included.
#include "Mixcore/Commands/DM_CommandHandlers.h"
#include "tests/Mixcore/ServerConsole/Kt_EventConsole.h"

#include <gmock/gmock.h>

namespace
{
using testing::HasSubstr;

class DM_EventCommands : public Kt::EventConsole
{
protected:
    void SetUp() override
    {
        Kt::EventConsole::SetUp();
        DM_InstallCommandHandlers(*mConsole);
    }
    void Command(int32_t inCommand, int32_t inA1 = 0, int32_t inA2 = 0, int32_t inA3 = 0,
                 const char* inText = "")
    {
        mConsole->mCommanders[0].DeliverMessage(DM_Commander::ConvertToString(
            DM_Command{27, inCommand, {inA1, inA2, inA3}}, Cmn_String(inText)));
    }
};

TEST_F(DM_EventCommands, RecordsReachTheEventOperations)
{
    MakeList(3);
    DM_EventTriggerInfo trigger;
    trigger.InitAsSwitch(eEventTriggerType_FunctionBtn, 5, 1);
    Command(0);
    Command(6, 4, 0, 0, "Band call");
    Command(8, 4, 1, static_cast<int32_t>(trigger.GetWord()));
    Command(14, 1, 1, 1);
    Command(3, 3);
    EXPECT_EQ(Names(), "E2 E1* Band call* E3");
    Command(13, 2, 0);
    Command(13, 3, 1);
    Command(1);
    EXPECT_EQ(Names(), "E2 E1 Band call Band call+* E3");
    EXPECT_EQ(Event(4).GetTrigger(0), trigger);
    Command(2);
    EXPECT_EQ(Names(), "E2 E1 Band call E3");
    Command(14, 1, 2, 1);
    Command(5, 0);
    EXPECT_FALSE(Event(2).IsActive());
    Command(19);
    EXPECT_EQ(Event(3).GetTrigger(0), trigger);
    EXPECT_THAT(TakeReports(), HasSubstr("'command >= 0 && command <= kLastEventsCommand'"));
}

// The delays arrive as 32-bit arguments for a 16-bit field: one that does not fit is refused with
// a trace, not wrapped into another delay (40000 tenths is not -2553).
TEST_F(DM_EventCommands, DelaysThatDoNotFitSixteenBitsAreRefused)
{
    MakeList(1);
    Command(10, 1, 1, 25);
    Command(11, 1, 1, 30);
    TakeReports();
    for (int32_t tenths : {40000, 32768, -32769})
    {
        SCOPED_TRACE(tenths);
        Command(10, 1, 1, tenths);
        Command(11, 1, 1, tenths);
        EXPECT_EQ(Event(1).GetActionResetDelay(0), 25);
        EXPECT_EQ(Event(1).GetActionPerformDelay(0), 30);
        EXPECT_EQ(KtLog::Count(TakeReports(), "does not fit its 16 bits: refused"), 2u);
    }
    Command(11, 1, 1, 32767);
    EXPECT_EQ(Event(1).GetActionPerformDelay(0), 32767);
}
} // namespace
