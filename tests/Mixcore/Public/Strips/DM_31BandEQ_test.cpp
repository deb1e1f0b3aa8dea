// The graphic EQs as the console builds them, and the names of their bands.
#include "Mixcore/Public/Strips/DM_31BandEQ.h"

#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t kPreviewableFlags =
    DM_PropertyBase::cFlagPreviewable | DM_PropertyBase::cFlagCallback;

// Property numbers follow the order of construction, so this test pins the order of the members
// within an EQ as well as the order of the EQs.
TEST(DM_31BandEQ, EveryEQInOrderWithItsMarksInitialValuesAndRanges)
{
    // Declared before the EQs, so it is destroyed after them.
    Kt::Kt_PropertyWorld world;
    // Inside the register-as-previewable flag, as the console builds them.
    DM_PropertyBase::SetRegisterAsPreviewable(true);
    // The flag is static state shared by all properties, so it is set just around this allocation
    // and cleared again before anything else is built.
    auto eqs = std::make_unique<DM_31BandEQ[]>(CME_HWEnvironment::cMaxNumberGEQs);
    DM_PropertyBase::SetRegisterAsPreviewable(false);

    // In-circuit, output trim and owner, then the bands. With 31 bands that is 34 properties per
    // EQ.
    constexpr uint32_t kPerEQ = 3 + cNumberBandsIn31BandEQ;
    ASSERT_EQ(DM_PropertyBase::GetPropertyCount(), kPerEQ * CME_HWEnvironment::cMaxNumberGEQs);
    for (int32_t n = 1; n <= CME_HWEnvironment::cMaxNumberGEQs; ++n)
    {
        const DM_31BandEQ& eq = eqs[n - 1];
        const std::string name = "EQ " + std::to_string(n);
        // The position in this list becomes the expected property number, so the entries must stay
        // in registration order, with the bands last.
        std::vector<const DM_PropertyBase*> members = {&eq.mInCircuit, &eq.mOutputTrim, &eq.mOwner};
        std::vector<const DM_Control*> controls = {&eq.mOutputTrim};
        for (const DM_31BandEQGainControl& band : eq.mBandGains)
        {
            members.push_back(&band);
            controls.push_back(&band);
        }
        for (size_t m = 0; m < members.size(); ++m)
        {
            // Numbers start at 1 and run on across the EQs: with 34 per EQ, the first member of EQ
            // 2 (n = 2, m = 0) has 34 * 1 + 0 + 1 = 35.
            EXPECT_EQ(members[m]->GetPropertyID(), kPerEQ * (n - 1) + m + 1) << name << " " << m;
            EXPECT_EQ(members[m]->GetFlags(), kPreviewableFlags) << name << " " << m;
        }
        EXPECT_FALSE(eq.mInCircuit.GetValue()) << name;
        EXPECT_EQ(eq.mOwner.GetValue(), DM_StripTypeAndSide()) << name; // no strip
        for (const DM_Control* control : controls)
        {
            EXPECT_EQ(control->GetValue(), 0) << name;
            EXPECT_EQ(control->mMinimum, -120) << name;
            EXPECT_EQ(control->mMaximum, 120) << name;
            EXPECT_EQ(control->mDefault, 0) << name;
        }
    }
}

TEST(DM_31BandEQ, BandNames)
{
    // Index 31, one past the last band, is still valid and names the EQ as a whole.
    const struct
    {
        int32_t mIndex;
        const char* mName;
    } cases[] = {{0, "20 Hz"},     {2, "31.5 Hz"},   {16, "800 Hz"}, {17, "1 kHz"},
                 {18, "1.25 kHz"}, {22, "3.15 kHz"}, {30, "20 kHz"}, {31, "GEQ"}};
    for (const auto& test : cases)
        EXPECT_STREQ(DM_Get31BandEQBandName(test.mIndex).c_str(), test.mName) << test.mIndex;

    for (int32_t index : {-1, 32})
    {
        // A new mark for each index, so that each bad index must produce exactly one report of its
        // own.
        KtLog::Mark mark;
        EXPECT_TRUE(DM_Get31BandEQBandName(index).IsEmpty()) << index;
        EXPECT_EQ(KtLog::Count(mark.Since(), "'false' failed"), 1u) << index;
    }
}
} // namespace
