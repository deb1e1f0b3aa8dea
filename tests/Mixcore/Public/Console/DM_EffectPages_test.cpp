// The console's four effect pages, built one after another as the console holds them: property
// numbers in declaration order, flags, initial values and the widths of the control values; and the
// equality of the control descriptions and values that the pages publish.
#include "Mixcore/Public/Console/DM_EffectPages.h"

#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// The flags expected of the properties that act as triggers: each control's mDefault and each
// page's mPageChanged.
constexpr uint32_t kTrigger =
    DM_PropertyBase::cFlagAlwaysPublish | DM_PropertyBase::cFlagNotCounted;

// The pages stand in the order in which their numbers are checked. Swapping two members would
// shift the property numbers and break the running count in the test.
struct FourPages
{
    DM_MainEffectPage mMain;
    DM_EQEffectPage mEQ;
    DM_CompEffectPage mComp;
    DM_GateEffectPage mGate;
};

class DM_EffectPagesTest : public testing::Test
{
protected:
    // The world is declared before the pages, so it is in place when their properties register and
    // goes away after them.
    Kt::Kt_PropertyWorld mWorld;
    FourPages mPages;
};

// Checks one page that starts at property number inFirstID and answers the number after it.
template <class TPage> uint32_t CheckPage(TPage& inPage, uint32_t inFirstID, uint32_t inValueSize)
{
    // The running number is compared and advanced at each property, so a missing, extra or
    // misplaced one fails here and at every check after it.
    uint32_t id = inFirstID;
    EXPECT_EQ(inPage.mTargetPage.GetPropertyID(), id++);
    EXPECT_EQ(inPage.mTargetPage.GetFlags(), 0u);
    EXPECT_EQ(inPage.mTargetPage.GetValue().mValue, 0u);
    for (int n = 1; n <= TPage::cNumberControls; ++n)
    {
        SCOPED_TRACE("control " + std::to_string(n));
        auto* control = &inPage.mControls[n - 1];
        // GetControl counts from 1 while the array counts from 0; 0 and one past the last control
        // give null, as checked below.
        EXPECT_EQ(inPage.GetControl(n), control);
        // The list follows the order in which the five properties are numbered, which the loop
        // below depends on.
        const DM_PropertyBase* members[] = {&control->mInfo, &control->mValue, &control->mSetValue,
                                            &control->mOffsetValue, &control->mDefault};
        for (const DM_PropertyBase* member : members)
            EXPECT_EQ(member->GetPropertyID(), id++);
        EXPECT_EQ(control->mInfo.GetFlags(), 0u);
        EXPECT_EQ(control->mValue.GetFlags(), 0u);
        EXPECT_EQ(control->mSetValue.GetFlags(), 0u);
        EXPECT_EQ(control->mOffsetValue.GetFlags(), 0u);
        EXPECT_EQ(control->mDefault.GetFlags(), kTrigger);

        EXPECT_TRUE(control->mInfo.GetValue() == DM_ObservedControlInfo{});
        EXPECT_TRUE(control->mValue.GetValue() == typename TPage::Control::ValueType{});
        // The size is 48 bytes for the main page and 72 for the other three, as the caller passes
        // it.
        EXPECT_EQ(control->mValue.GetValueSize(), inValueSize);
        EXPECT_EQ(control->mSetValue.GetValue(), 0);
        EXPECT_EQ(control->mOffsetValue.GetValue(), 0);
        EXPECT_FALSE(control->mDefault.GetValue());
    }
    EXPECT_EQ(inPage.GetControl(0), nullptr);
    EXPECT_EQ(inPage.GetControl(TPage::cNumberControls + 1), nullptr);
    EXPECT_EQ(inPage.mPageChanged.GetPropertyID(), id++);
    EXPECT_EQ(inPage.mPageChanged.GetFlags(), kTrigger);
    return id;
}

TEST_F(DM_EffectPagesTest, PagesAreNumberedInOrderWithTheirFlagsInitialValuesAndValueWidths)
{
    uint32_t id = 1;
    {
        SCOPED_TRACE("main");
        id = CheckPage(mPages.mMain, id, 48);
        // The main page takes 82 numbers: the target page, 16 controls of five properties and the
        // page-changed trigger. Starting at 1, the next page begins at 83.
        EXPECT_EQ(id, 1u + 1 + 16 * 5 + 1);
    }
    {
        SCOPED_TRACE("EQ");
        id = CheckPage(mPages.mEQ, id, 72);
    }
    {
        SCOPED_TRACE("compressor");
        id = CheckPage(mPages.mComp, id, 72);
    }
    {
        SCOPED_TRACE("gate");
        id = CheckPage(mPages.mGate, id, 72);
    }
    EXPECT_EQ(DM_PropertyBase::GetPropertyCount(), id - 1);
    // Two properties for each of the four pages and five for each of the 91 controls make 8 + 455
    // = 463.
    EXPECT_EQ(id - 1, 4u * 2 + (16 + 36 + 19 + 20) * 5);
}

TEST_F(DM_EffectPagesTest, ADescriptionComparesEveryMemberAndItsNameOnlyUpToTheTerminator)
{
    DM_ObservedControlInfo base;
    base.mValid = 1;
    std::strcpy(base.mName, "Threshold");
    base.mDiscrete = 1;
    base.mNumberSteps = 12;
    base.mFlags[0] = base.mFlags[1] = base.mFlags[2] = 1;
    base.mInfo = 2;

    DM_ObservedControlInfo sameName = base;
    sameName.mName[20] = 'x'; // behind the terminator
    EXPECT_TRUE(sameName == base);

    // Each entry alters one member, so an equality that skipped that member would be caught by its
    // index in the trace. The name entry differs only in letter case, 'T' against 't'.
    void (*changes[])(DM_ObservedControlInfo&) = {
        [](DM_ObservedControlInfo& ioInfo) { ioInfo.mValid = 0; },
        [](DM_ObservedControlInfo& ioInfo) { ioInfo.mName[0] = 't'; },
        [](DM_ObservedControlInfo& ioInfo) { ioInfo.mDiscrete = 0; },
        [](DM_ObservedControlInfo& ioInfo) { ioInfo.mNumberSteps = 13; },
        [](DM_ObservedControlInfo& ioInfo) { ioInfo.mFlags[2] = 0; },
        [](DM_ObservedControlInfo& ioInfo) { ioInfo.mInfo = 3; },
    };
    for (size_t i = 0; i < std::size(changes); ++i)
    {
        SCOPED_TRACE(i);
        // Starting from a fresh copy keeps the differences from adding up.
        DM_ObservedControlInfo changed = base;
        changes[i](changed);
        EXPECT_FALSE(changed == base);
    }
}

TEST_F(DM_EffectPagesTest, AValueComparesBothWordsAndBothTextsWithinTheirWidths)
{
    using MainValue = DM_MainEffectPage::Control::ValueType;
    MainValue base;
    base.mValue = 5;
    base.mValue2 = 6;
    std::memcpy(base.mShortText, "-12 dB", 6); // fills the short text: no terminator
    std::strcpy(base.mLongText, "-12.0 dB");

    MainValue same = base;
    EXPECT_TRUE(same == base);
    MainValue longer = base;
    longer.mLongText[10] = 'x'; // behind the terminator
    EXPECT_TRUE(longer == base);

    MainValue changed = base;
    // Index 5 is the last of the six characters, the 'B' of "-12 dB", so the comparison has to
    // reach the full width without a terminator to stop it.
    changed.mShortText[5] = 'b';
    EXPECT_FALSE(changed == base);
    // Going back to the base leaves the second word as the only difference.
    changed = base;
    changed.mValue2 = 7;
    EXPECT_FALSE(changed == base);
}
} // namespace
