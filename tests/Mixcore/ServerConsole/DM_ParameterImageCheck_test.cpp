// The parameter-image check of test mode: when it counts the differences, when they are a failure
// report, and that its preferences are read once.
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_TestSupport.h"
#include "Mixcore/ServerConsole/DM_ParameterImageCheck.h"
#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{
constexpr const char* kChecks = "Param Image Consistency Checks";
constexpr const char* kAsserting = "Assert on Param Image Checks";
// The 3 is what CountDifferences returns; change one and the other must follow, or the log search
// finds nothing.
constexpr const char* kFailure = "Param Image consistency test failed: 3 errors...";

class DM_ParameterImageCheckTest : public testing::Test
{
protected:
    void SetUp() override { Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro"); }
    // The test mode level outlives the fixture, so it is put back to 0 for the tests that follow.
    void TearDown() override { Cmn_TestSupport::SetTestModeLevel(0); }

    // No value deletes the entry, which lets a row test the check's default instead of a stored 0.
    static void SetPreference(const char* inName, std::optional<int32_t> inValue)
    {
        if (inValue)
            ASSERT_TRUE(Cmn_Preferences::Registry.Write(inName, *inValue));
        else
            Cmn_Preferences::Registry.Delete(inName);
    }

    // Three words differ.
    int32_t CountDifferences()
    {
        ++mCounted;
        return 3;
    }

    int mCounted = 0;
    // Made with each fixture, so it is the installed check until a test makes another.
    DM_ParameterImageCheck mCheck{[this]
                                  {
                                      return CountDifferences();
                                  }};
};

TEST_F(DM_ParameterImageCheckTest, RunsOnlyInTestModeWithChecksOnAndFailsUnlessAssertingIsOff)
{
    // The rows with no value show the defaults: missing checks count as off, while missing
    // asserting counts as on and the failure is reported.
    const struct
    {
        int32_t mTestMode;
        std::optional<int32_t> mChecks, mAsserting;
        bool mCounted, mFailed;
    } rows[] = {
        {0, 1, 1, false, false}, {1, std::nullopt, std::nullopt, false, false},
        {1, 0, 1, false, false}, {1, 1, std::nullopt, true, true},
        {1, 1, 0, true, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message()
                     << "test mode " << row.mTestMode << ", checks " << row.mChecks.value_or(-1)
                     << ", asserting " << row.mAsserting.value_or(-1));
        Cmn_TestSupport::SetTestModeLevel(row.mTestMode);
        SetPreference(kChecks, row.mChecks);
        SetPreference(kAsserting, row.mAsserting);
        mCounted = 0;
        const KtLog::Mark mark;
        // Each row needs a new check, because one that has read its preferences would ignore the
        // row's values.
        DM_ParameterImageCheck check([this] { return CountDifferences(); });
        check.Run();
        EXPECT_EQ(mCounted, row.mCounted ? 1 : 0);
        EXPECT_EQ(KtLog::Count(mark.Since(), kFailure), row.mFailed ? 1u : 0u);
    }
}

// The preferences are read at the first check that needs them and kept; the process's check is the
// last one made, and none runs once it is gone.
TEST_F(DM_ParameterImageCheckTest, KeepsItsPreferencesAndIsTheProcesssCheckWhileItLives)
{
    Cmn_TestSupport::SetTestModeLevel(1);
    SetPreference(kChecks, 1);
    SetPreference(kAsserting, 0);
    DM_ParameterImageCheck::RunInstalled();
    EXPECT_EQ(mCounted, 1);
    // Both preferences are reversed after the first run. Were they read again, the next run would
    // not count and mCounted would stay at 1; instead it reaches 2.
    SetPreference(kChecks, 0);
    SetPreference(kAsserting, 1);
    const KtLog::Mark mark;
    mCheck.Run();
    EXPECT_EQ(mCounted, 2);
    EXPECT_EQ(KtLog::Count(mark.Since(), kFailure), 0u);

    int counted = 0;
    // Switched on again because the later check reads the preferences for itself; with 0 it would
    // never count.
    SetPreference(kChecks, 1);
    {
        DM_ParameterImageCheck later(
            [&counted]
            {
                ++counted;
                return 0;
            });
        DM_ParameterImageCheck::RunInstalled();
    }
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(mCounted, 2);
    // The end of the later check does not bring mCheck back, though it is still alive: nothing
    // runs and mCounted stays at 2.
    DM_ParameterImageCheck::RunInstalled();
    EXPECT_EQ(mCounted, 2);
}
} // namespace
