// The start-up failure texts: known codes give their texts, every other code the empty text.
#include "Mixcore/Public/Vocabulary/DM_StartupErrorTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Table-driven check of the two error-text look-ups: each row names a function, a code and the
// expected text, and one loop runs them all before the by-value wrappers are tried.
struct SLookUpCase
{
    bool (*mLookUp)(Cmn_String&, int32_t);
    int32_t mCode;
    const char* mText; // "" when no row matches
};

TEST(DM_StartupErrorTexts, LookUpsFindOnlyTheirOwnRowsAndEmptyAnOldText)
{
    // Code 3 has a text in one table and none in the other, and -1123 the reverse, so a look-up
    // reading the wrong table fails.
    const SLookUpCase cases[] = {
        {LookUpDriverInitError, -1123, "A TDM flex cable may be missing or improperly connected."},
        {LookUpDriverInitError, -1113,
         "One or more Mix Engine cards is not available. Try reseating all cards and restarting "
         "the "
         "system. Contact Corvane Live Sound Support if this message persists."},
        {LookUpMixEngineInitError, 3, "The clock subsystem failed."},
        {LookUpDriverInitError, 3, ""},
        {LookUpDriverInitError, 0, ""},
        {LookUpDriverInitError, -1122, ""},
        {LookUpMixEngineInitError, -1123, ""},
    };
    for (const SLookUpCase& test : cases)
    {
        // Starts non-empty so that a miss which leaves the string untouched is caught.
        Cmn_String text("left over");
        // The expected result comes from the text: "" for -1122 means false.
        EXPECT_EQ(test.mLookUp(text, test.mCode), *test.mText != 0) << test.mCode;
        EXPECT_EQ(std::string(text.c_str()), test.mText) << test.mCode;
    }
    EXPECT_STREQ(DriverInitErrorText(-1123).c_str(),
                 "A TDM flex cable may be missing or improperly connected.");
    EXPECT_STREQ(MixEngineInitErrorText(3).c_str(), "The clock subsystem failed.");
    EXPECT_TRUE(DriverInitErrorText(3).IsEmpty());
}
} // namespace
