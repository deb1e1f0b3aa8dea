// The exerciser's sweeps as the plug-in host receives them, its step counts, and what it does
// with a plug-in that is not ready or a host that does not answer.
#include "tests/Mixcore/ScriptEngine/Commands/Rack/Kt_RackScripts.h"

#include <gmock/gmock.h>

#include <sstream>
#include <string>

namespace
{
using testing::HasSubstr;

class SE_EffectExerciser : public KtSE::RackScripts
{
protected:
    void SetUp() override
    {
        KtSE::RackScripts::SetUp();
        // The hall at number 1 (slot 1), the summer at number 3 (slot 51).
        RunWithHost("ConfigMode 1\nSetEffectType 1 1\nSetEffectType 3 3\n");
        TakeHostLog();
    }
    // The host's lines that begin with the text.
    static int32_t CountLines(const std::string& inLog, const std::string& inBeginning)
    {
        std::istringstream lines(inLog);
        int32_t count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line.rfind(inBeginning, 0) == 0 ? 1 : 0;
        return count;
    }
};

TEST_F(SE_EffectExerciser, OneStepSetsEachControlToTheBottomOnceAndResetsIt)
{
    // Each confirmation is a progress line with the control's name and the host's long text.
    EXPECT_EQ(RunWithHost("ExerciseEffect 1 1\n"),
              "Control 'Decay': at -2147483648.\nControl 'Size': at -2147483648.\n"
              "Control 'Size': at -1.\nControl 'Size': at 2147483647.\n"
              "Control 'Mix': at -2147483648.\n");
    EXPECT_EQ(TakeHostLog(), "observe slot 1 control 1\n"
                             "set slot 1 control 1 to -2147483648\nreset slot 1 control 1\n"
                             "observe slot 1 control 2\n"
                             // The discrete control takes its own three steps.
                             "set slot 1 control 2 to -2147483648\n"
                             "set slot 1 control 2 to -1\n"
                             "set slot 1 control 2 to 2147483647\nreset slot 1 control 2\n"
                             "observe slot 1 control 3\n"
                             "set slot 1 control 3 to -2147483648\nreset slot 1 control 3\n"
                             "observe slot 0 control 0\n");
}

TEST_F(SE_EffectExerciser, ADiscreteControlOfTwoThousandStepsIsSweptInAThousand)
{
    RunWithHost("ExerciseEffect 3 2\n");
    const std::string log = TakeHostLog();
    EXPECT_EQ(CountLines(log, "set slot 51 control 1 "), 2);
    EXPECT_EQ(CountLines(log, "set slot 51 control 2 "), 1000);
    EXPECT_THAT(log, HasSubstr("set slot 51 control 2 to 2147483647\nreset slot 51 control 2\n"));
}

TEST_F(SE_EffectExerciser, APlugInThatIsNotReadyIsNotExercised)
{
    RunWithHost("SetEffectActive 1 0\n");
    TakeHostLog();
    EXPECT_EQ(RunWithHost("ExerciseEffect 1\n"), "");
    EXPECT_EQ(TakeHostLog(), "");
}

TEST_F(SE_EffectExerciser, AHostThatNeverAnswersTimesOutOnTheFirstTarget)
{
    mRack->mAnswering = false;
    const std::string trace = RunWithHost("ExerciseEffect 1\n");
    EXPECT_THAT(trace, HasSubstr("Control '' has timedout.\n"));
    // Nothing reached the page, so no control could be set.
    EXPECT_EQ(CountLines(TakeHostLog(), "set "), 0);
}
} // namespace
