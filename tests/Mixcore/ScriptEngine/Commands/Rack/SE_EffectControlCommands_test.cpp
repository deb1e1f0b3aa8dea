// The control commands' waits for the plug-in host: a target the host never confirms times out
// with a warning after a second, an unconfirmed value change ends silently after a second, and a
// command leaves the observer's receiver to whoever holds it.
#include "LSCmn/Cmn_Time.h"
#include "tests/Mixcore/ScriptEngine/Commands/Rack/Kt_RackScripts.h"

#include <gmock/gmock.h>

#include <string>

namespace
{
using testing::HasSubstr;
using testing::Not;

class SE_EffectControlCommands : public KtSE::RackScripts
{
protected:
    void SetUp() override
    {
        KtSE::RackScripts::SetUp();
        RunWithHost("ConfigMode 1\nSetEffectType 1 1\n");
        TakeHostLog();
    }
    // The trace of the script and how long it ran, in milliseconds.
    std::string Timed(const std::string& inScript, uint64_t& outMilliseconds)
    {
        const uint64_t start = Cmn_Time::GetInMilliseconds();
        std::string trace = RunWithHost(inScript);
        outMilliseconds = Cmn_Time::GetInMilliseconds() - start;
        return trace;
    }
};

TEST_F(SE_EffectControlCommands, ATargetTheHostNeverConfirmsTimesOutAfterASecond)
{
    mRack->mAnswering = false;
    uint64_t elapsed = 0;
    const std::string trace = Timed("TargetEffectControl 1 2\n", elapsed);
    EXPECT_THAT(trace, HasSubstr("TargetEffectControl command timedout...\n"));
    EXPECT_GE(elapsed, 1000u);
    EXPECT_EQ(TakeHostLog(), "observe slot 1 control 2\n");
}

TEST_F(SE_EffectControlCommands, AnUnconfirmedValueEndsSilentlyAfterASecondAndAZeroOffsetIsSent)
{
    RunWithHost("TargetEffectControl 1 1\n");
    mRack->mAnswering = false;
    uint64_t elapsed = 0;
    std::string trace = Timed("SetEffectControlValue 7\n", elapsed);
    EXPECT_EQ(trace, "");
    EXPECT_GE(elapsed, 1000u);
    trace = Timed("OffsetEffectControlValue 0\n", elapsed);
    EXPECT_EQ(trace, "");
    EXPECT_GE(elapsed, 1000u);
    EXPECT_EQ(TakeHostLog(), "observe slot 1 control 1\nset slot 1 control 1 to 7\n"
                             "offset slot 1 control 1 by 0\n");
}

TEST_F(SE_EffectControlCommands, ValueChangesWithoutATargetOrAReadyEffectAreRefused)
{
    std::string trace = RunWithHost("SetEffectControlValue 5\nOffsetEffectControlValue 5\n");
    EXPECT_THAT(trace, HasSubstr("SetEffectControlValue failed: no valid target control!\n"));
    EXPECT_THAT(trace, HasSubstr("OffsetEffectControlValue failed: no valid target control!\n"));
    // Bypassed into nothing: the slot's plug-in is deleted, so the page cannot take changes.
    RunWithHost("TargetEffectControl 1 1\nSetEffectActive 1 0\n");
    trace = RunWithHost("OffsetEffectControlValue 5\n");
    EXPECT_THAT(trace, Not(HasSubstr("offset slot")));
    EXPECT_THAT(TakeHostLog(), Not(HasSubstr("offset slot")));
}
} // namespace
