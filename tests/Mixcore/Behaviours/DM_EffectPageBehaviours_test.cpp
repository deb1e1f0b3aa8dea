// The effect pages' requests reach the page observer as the observer's own calls: the target's
// slot and page (or the page last shown), a control's new value, its move and its reset; the
// properties keep their values and the request answers what the observer answered.
#include "Mixcore/Behaviours/DM_EffectPageBehaviours.h"

#include "tests/Mixcore/Behaviours/Kt_FakePageObserver.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class DM_EffectPageBehavioursTest : public Kt::ConsoleInBlock
{
protected:
    DM_EQEffectPage& Page() { return mConsole->mSurfaceEQPage; }
    Kt::FakePageObserver mObserver;
};

TEST_F(DM_EffectPageBehavioursTest, TheTargetNamesSlotAndPageOrThePageLastShown)
{
    Page().mTargetPage.SetSetValueBehavior(new DM_SetObservedTargetPageValueBehavior(mObserver));
    const struct
    {
        uint32_t mRequest;
        const char* mCall;
    } cases[] = {
        {(7u << 16) | (2u << 8) | 5u, "observe 7 2"},
        {(100u << 16) | 0x8000u, "observe 100 -1"},
        {0, "observe 0 0"},
    };
    for (const auto& c : cases)
    {
        mObserver.mCalls.clear();
        EXPECT_TRUE(Page().mTargetPage.RequestSetValue(DM_TargetEffectPage{c.mRequest}));
        EXPECT_EQ(mObserver.mCalls, std::vector<std::string>{c.mCall}) << c.mRequest;
        EXPECT_EQ(Page().mTargetPage.GetValue().mValue, 0u);
    }
}

TEST_F(DM_EffectPageBehavioursTest, AControlsRequestsSetMoveAndResetItThroughTheObserver)
{
    DM_EQEffectPage::Control& control = *Page().GetControl(36);
    control.mSetValue.SetSetValueBehavior(new DM_SetObservedCtlValueBehavior(mObserver, 36, true));
    control.mOffsetValue.SetSetValueBehavior(
        new DM_SetObservedCtlValueBehavior(mObserver, 36, false));
    control.mDefault.SetSetValueBehavior(new DM_DefaultObservedCtlValueBehavior(mObserver, 36));

    EXPECT_TRUE(control.mSetValue.RequestSetValue(1200));
    EXPECT_TRUE(control.mOffsetValue.RequestSetValue(-3));
    mObserver.mAnswer = false;
    EXPECT_FALSE(control.mDefault.RequestSetValue(true));
    EXPECT_EQ(mObserver.mCalls,
              (std::vector<std::string>{"set 36 1200", "offset 36 -3", "reset 36"}));
    EXPECT_EQ(control.mSetValue.GetValue(), 0);
    EXPECT_EQ(control.mOffsetValue.GetValue(), 0);
}
} // namespace
