// What a page observer reports reaches the console's page: the target in its packed form (a
// target out of range is reported and stored as 0), every control's descriptor and value with
// texts cut to their fields, and each new value; the target is set without asking the observer
// for the page again. The pages' requests in flight are counted in one busy counter.
#include "Mixcore/Program/DM_EffectPageNotification.h"

#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "tests/Mixcore/Behaviours/Kt_FakePageObserver.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace
{
using testing::HasSubstr;

class DM_EffectPageNotificationTest : public Kt::ConsoleInBlock
{
protected:
    DM_MainEffectPage& Page() { return mConsole->mSurfaceMainPage; }
    Kt::FakePageObserver mObserver;
};

TEST_F(DM_EffectPageNotificationTest, APageChangeFillsTheTargetAndEveryControl)
{
    Page().mTargetPage.SetSetValueBehavior(new DM_SetObservedTargetPageValueBehavior(mObserver));
    mObserver.mControls[1] = {"Threshold", 0, -120, "-12.0dB", "Threshold -12.0 dB"};
    mObserver.mControls[16] = {"Ratio", 8, 3, "3:1", "Ratio 3:1"};
    Page().GetControl(2)->mValue.SetValue({7, 7, {'x'}, {'y'}, {}});
    MyMainObserverNotification notification(Page(), mObserver, DM_EffectPagesBusy(*mConsole));

    notification.PageChanged(7, 2, 3);
    EXPECT_EQ(Page().mTargetPage.GetValue().mValue, (7u << 16) | (2u << 8) | 3u);
    EXPECT_TRUE(mObserver.mCalls.empty());
    const DM_ObservedControlInfo& ratio = Page().GetControl(16)->mInfo.GetValue();
    EXPECT_EQ(ratio.mValid, 1);
    EXPECT_EQ(std::string(ratio.mName), "Ratio");
    EXPECT_EQ(ratio.mDiscrete, 1);
    EXPECT_EQ(ratio.mNumberSteps, 8);
    // The main page's short text has six bytes and keeps no terminator when the text fills it.
    const auto& threshold = Page().GetControl(1)->mValue.GetValue();
    EXPECT_EQ(threshold.mValue, -120);
    EXPECT_EQ(std::string(threshold.mShortText, sizeof(threshold.mShortText)), "-12.0d");
    EXPECT_EQ(std::string(threshold.mLongText), "Threshold -12.0 dB");
    // A control the host did not report goes back to its initial values.
    EXPECT_EQ(Page().GetControl(2)->mInfo.GetValue().mValid, 0);
    EXPECT_EQ(Page().GetControl(2)->mValue.GetValue(), DM_MainEffectPage::Control::ValueType{});

    notification.ControlChanged(16, 4, 0, "4:1", "Ratio 4:1");
    EXPECT_EQ(Page().GetControl(16)->mValue.GetValue().mValue, 4);
    EXPECT_EQ(std::string(Page().GetControl(16)->mValue.GetValue().mShortText), "4:1");
}

TEST_F(DM_EffectPageNotificationTest, TargetsOutOfRangeAreReportedAndStoredAsNone)
{
    EXPECT_EQ(DM_MakeTargetEffectPage(100, -1, 254).mValue, (100u << 16) | (255u << 8) | 254u);
    const struct
    {
        int32_t mEffect, mPage, mPages;
        const char* mReport;
    } cases[] = {
        {101, 1, 1, "inEffectNumber >= 0"},
        {1, 255, 1, "inPageNumber >= -1"},
        {1, 1, 255, "inTotalPages >= 0"},
    };
    MyMainObserverNotification notification(Page(), mObserver, DM_EffectPagesBusy(*mConsole));
    for (const auto& c : cases)
    {
        const KtLog::Mark mark;
        Page().mTargetPage.SetValue(DM_TargetEffectPage{5});
        notification.PageChanged(c.mEffect, c.mPage, c.mPages);
        EXPECT_THAT(mark.Since(), HasSubstr(c.mReport));
        EXPECT_EQ(Page().mTargetPage.GetValue().mValue, 0u) << c.mReport;
    }
    const KtLog::Mark mark;
    notification.ControlChanged(17, 1, 0, "", "");
    EXPECT_THAT(mark.Since(), HasSubstr("inNthControl >= 1"));
}

// The pages share one busy counter: each request in flight adds 1, each reply takes 1 off, and a
// reply beyond the requests (one that comes after a rack state change cleared the count) leaves it
// at 0.
TEST_F(DM_EffectPageNotificationTest, EveryPagesRequestsRaiseAndRepliesLowerTheSharedBusyCounter)
{
    DM_Property<int32_t>& busy = DM_EffectPagesBusy(*mConsole);
    MyMainObserverNotification main(Page(), mObserver, busy);
    MyEQObserverNotification eq(mConsole->mSurfaceEQPage, mObserver, busy);
    main.RequestSent();
    eq.RequestSent();
    EXPECT_EQ(busy.GetValue(), 2);
    main.PageUpdated();
    EXPECT_EQ(busy.GetValue(), 1);
    eq.PageUpdated();
    eq.PageUpdated();
    EXPECT_EQ(busy.GetValue(), 0);
}
} // namespace
