// The rack-slot records as the console builds them: their property numbers, marks and initial
// values, and that the two members a snapshot recalls follow a preview.
#include "Mixcore/Public/Strips/DM_RackSlot.h"

#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace
{
constexpr int kNumberSlots = 100;
constexpr uint32_t kPreviewable =
    DM_PropertyBase::cFlagPreviewable | DM_PropertyBase::cFlagCallback;

class DM_RackSlotTest : public testing::Test
{
protected:
    // Must stay above mSlots: members are initialized in declaration order and destroyed in
    // reverse, so the world exists before the first slot registers its properties and until the
    // last slot is gone.
    Kt::Kt_PropertyWorld mWorld;
    // Outside the register-as-previewable flag, as the console builds them.
    std::unique_ptr<DM_RackSlot[]> mSlots = std::make_unique<DM_RackSlot[]>(kNumberSlots);
};

TEST_F(DM_RackSlotTest, EverySlotInOrderWithItsMarksAndInitialValues)
{
    ASSERT_EQ(DM_PropertyBase::GetPropertyCount(), 6u * kNumberSlots);
    for (int i = 0; i < kNumberSlots; ++i)
    {
        const DM_RackSlot& slot = mSlots[i];
        // The rows stand in registration order, since the row index enters the expected property
        // number. Only the two previewable members carry flags; the other four must have none.
        const struct
        {
            const char* mName;
            const DM_PropertyBase& mProperty;
            uint32_t mFlags;
            bool mIsInitial;
        } members[] = {
            {"mEffectType", slot.mEffectType, 0, slot.mEffectType.GetValue() == 0},
            {"mUserActive", slot.mUserActive, 0, slot.mUserActive.GetValue()},
            {"mInCircuit", slot.mInCircuit, kPreviewable, slot.mInCircuit.GetValue()},
            {"mActiveState", slot.mActiveState, 0, slot.mActiveState.GetValue() == 0},
            {"mEffectPatch", slot.mEffectPatch, kPreviewable,
             slot.mEffectPatch.GetValue().GetRaw() == DM_EffectPatch::cDefault},
            {"mExternalSource", slot.mExternalSource, 0,
             slot.mExternalSource.GetValue().GetRaw() == DM_ExternalSource::cCleared},
        };
        for (size_t m = 0; m < std::size(members); ++m)
        {
            const std::string name = "slot " + std::to_string(i + 1) + " " + members[m].mName;
            // Six numbers per slot, starting at 1: mInCircuit of the second slot (i = 1, m = 2)
            // has 6 + 2 + 1 = 9.
            EXPECT_EQ(members[m].mProperty.GetPropertyID(), 6u * i + m + 1) << name;
            EXPECT_EQ(members[m].mProperty.GetFlags(), members[m].mFlags) << name;
            EXPECT_TRUE(members[m].mIsInitial) << name;
        }
    }
}

TEST_F(DM_RackSlotTest, InCircuitAndPatchFollowAPreviewAndCallBack)
{
    DM_RackSlot& slot = mSlots[41];
    DM_EffectPatch patch;
    patch.InitAsInsert(DM_StripType(eStripType_Input_MicLine, 3), 0);
    // The patch must differ from the default, or the check after the preview could not tell a
    // restored value from one that was never changed.
    ASSERT_NE(patch, DM_EffectPatch());

    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, false);
    // Drops whatever was recorded up to and including the mode switch, so the count below covers
    // just the three assignments.
    Kt::gEvents.clear();
    slot.mInCircuit.SetValue(false);
    slot.mEffectPatch.SetValue(patch);
    slot.mUserActive.SetValue(false);
    // Three values are set but two callbacks are expected: mUserActive has no callback flag and
    // adds none.
    EXPECT_EQ(std::count(Kt::gEvents.begin(), Kt::gEvents.end(), "B"), 2);

    // Leaving the preview takes the live values back only for the members on the previewable list.
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, false);
    EXPECT_TRUE(slot.mInCircuit.GetValue());
    EXPECT_EQ(slot.mEffectPatch.GetValue(), DM_EffectPatch());
    // mUserActive is not previewable, so the assignment during the preview changed its live value,
    // and false remains.
    EXPECT_FALSE(slot.mUserActive.GetValue());
}
} // namespace
