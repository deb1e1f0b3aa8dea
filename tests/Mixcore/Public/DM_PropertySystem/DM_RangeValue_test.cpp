// Ranged, defaulted and read-only properties.
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include "Mixcore/Public/DM_PropertySystem/DM_RangeValue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace
{
class DM_RangeValueTest : public testing::Test
{
protected:
    Kt::Kt_PropertyWorld mWorld;
};

TEST_F(DM_RangeValueTest, ValuesAreClampedIntoTheBounds)
{
    DM_RangeValue<int32_t> level(-10, 10, 20);
    EXPECT_EQ(level.GetValue(), 10); // the default, clamped
    EXPECT_TRUE(Kt::gEvents.empty());
    level.SetStoredValue(0);
    EXPECT_TRUE(level.SetValue(11));
    EXPECT_EQ(level.GetValue(), 10);
    EXPECT_FALSE(level.SetValue(11));
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"N1", "C"}));

    // Requests reach the ranged SetValue.
    int32_t argument = -100;
    EXPECT_TRUE(level.RequestAddRaw(&argument));
    EXPECT_EQ(level.GetValue(), -10);

    DM_RangeValue<uint16_t> port(1024, 65535, 1024);
    port.SetValue(5);
    EXPECT_EQ(port.GetValue(), 1024);

    // Crossed bounds: the minimum below it, the maximum everywhere else.
    DM_RangeValue<int32_t> crossed(5, 1, 0);
    EXPECT_EQ(crossed.GetValue(), 5);
    crossed.SetValue(3);
    EXPECT_EQ(crossed.GetValue(), 5);
    crossed.SetValue(7);
    EXPECT_EQ(crossed.GetValue(), 1);
}

TEST_F(DM_RangeValueTest, BoundsInTheTypeAreSignedForEnumerationsAndUnsignedForNumbers)
{
    DM_RangeValueT<ESoloOperationType, 0, 2, 0> solo;
    EXPECT_EQ(solo.GetValue(), static_cast<ESoloOperationType>(0));
    solo.SetValue(static_cast<ESoloOperationType>(7));
    EXPECT_EQ(solo.GetValue(), static_cast<ESoloOperationType>(2));
    solo.SetValue(static_cast<ESoloOperationType>(-1));
    EXPECT_EQ(solo.GetValue(), static_cast<ESoloOperationType>(0));

    DM_RangeValueT<uint32_t, 0, 10000, 0> count;
    count.SetValue(std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(count.GetValue(), 10000u);
}

TEST_F(DM_RangeValueTest, DefaultedPropertiesStartAtTheirValue)
{
    DM_PropertyDefault<bool, 1> on;
    DM_PropertyDefault<int32_t, 0> zero;
    EXPECT_TRUE(on.GetValue());
    EXPECT_EQ(zero.GetValue(), 0);
}

TEST_F(DM_RangeValueTest, ClientsMaySetButNotInvertAReadOnlyProperty)
{
    DM_ClientReadOnlyProperty<bool> locked;
    KtLog::Mark mark;
    EXPECT_FALSE(locked.RequestInvert());
    EXPECT_FALSE(locked.GetValue());
    EXPECT_THAT(mark.Since(), testing::HasSubstr("Failed Verify"));
    bool on = true;
    EXPECT_TRUE(locked.RequestSetRaw(&on));
    EXPECT_TRUE(locked.GetValue());
}
} // namespace
