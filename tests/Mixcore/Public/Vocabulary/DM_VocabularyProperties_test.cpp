// The surface layout and the output-assignment table as console properties: their defaults, and
// words that arrive raw from a client.
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Checks typed console properties from both ends: the values they hold when first built, and what
// happens when whole values are written as raw bytes. The raw test stores a good table and reads
// it back, then stores a surface full of out-of-range fields and expects the getters to give
// fallback answers.
TEST(DM_VocabularyProperties, StartAtTheTypesDefaults)
{
    Kt::Kt_PropertyWorld world;
    DM_Property<DM_OutputAssignments> assignments;
    DM_Property<DM_FOHCS> surface;
    DM_Property<DM_PatchBayIO> input;
    DM_Property<DM_EffectPatch> patch;
    // Assignments count from 1, hence the inclusive upper bound.
    for (int32_t n = 1; n <= cMaxNumberOutputs; ++n)
        EXPECT_EQ(assignments.GetValue().GetNthAssignment(n).GetRaw(), DM_OutputUser::cDefault);
    EXPECT_EQ(surface.GetValue().mCSType, 0);
    EXPECT_EQ(surface.GetValue().mLayout.GetUnitModule(eFOHUnit_Main), -1);
    EXPECT_TRUE(input.GetValue().IsNone());
    EXPECT_EQ(patch.GetValue().GetRaw(), DM_EffectPatch::cDefault);
}

TEST(DM_VocabularyProperties, RawRequestsCarryWholeValuesAndBadFieldsAnswerSafely)
{
    Kt::Kt_PropertyWorld world;
    DM_Property<DM_OutputAssignments> assignments;
    DM_OutputAssignments table;
    DM_OutputUser monitor;
    monitor.InitAsMonitorBus(eSide_Left);
    table.SetNthAssignment(160, monitor);
    ASSERT_TRUE(assignments.RequestSetRaw(&table));
    EXPECT_EQ(assignments.GetValue().GetNthAssignment(160), monitor);
    assignments.SendValue(0x04, 0);
    // Stops the test here if nothing was sent, since back() on an empty container is undefined.
    ASSERT_FALSE(world.mSender.mMessages.empty());
    EXPECT_EQ(world.mSender.mMessages.back().mBytes.size(), 640u);

    // A surface type and unit entries outside their tables.
    DM_Property<DM_FOHCS> surface;
    uint8_t bytes[sizeof(DM_FOHCS)];
    // Integers made of 0x7F bytes are large and positive, so mCSType passes the lower bound of its
    // check and fails the upper one.
    std::memset(bytes, 0x7F, sizeof bytes);
    ASSERT_TRUE(surface.RequestSetRaw(bytes));
    // Taken after the request, so only what the reads below log is searched.
    KtLog::Mark mark;
    EXPECT_STREQ(surface.GetValue().GetControlSurfaceName().c_str(), "Unknown Console");
    EXPECT_EQ(surface.GetValue().GetGPICount(), 0);
    EXPECT_EQ(surface.GetValue().mLayout.GetModuleSlot(12, false), -1);
    EXPECT_NE(mark.Since().find("'mCSType >= 0 && mCSType < ARRAY_SIZE(sGPICount)' failed"),
              std::string::npos);
}
} // namespace
