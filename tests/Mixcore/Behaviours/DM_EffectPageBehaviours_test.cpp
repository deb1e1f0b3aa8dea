// The effect pages' requests reach the page observer as the observer's own calls: the target's
// slot and page (or the page last shown), a control's new value, its move and its reset; the
// properties keep their values and the request answers what the observer answered.
#include "Mixcore/Behaviours/DM_EffectPageBehaviours.h"
#include "Mixcore/FXMgr/FX_EffectPageObserver.h"

#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class RecordingObserver : public FX_IF_EffectPageObserver
{
public:
    FX_EffectPageSpec GetSpec() const override { return cDM_EffectPageSpecs[1]; }
    bool Observe(int32_t inNthEffect, int32_t inPage) override
    {
        return Record("observe " + std::to_string(inNthEffect) + " " + std::to_string(inPage));
    }
    int32_t GetObservedPage(int32_t&, int32_t&) const override { return 0; }
    int32_t GetNumberPages(bool) const override { return 0; }
    bool SetControlValue(int32_t inNth, int32_t inValue) override
    {
        return Record("set " + std::to_string(inNth) + " " + std::to_string(inValue));
    }
    bool OffsetControlValue(int32_t inNth, int32_t inOffset) override
    {
        return Record("offset " + std::to_string(inNth) + " " + std::to_string(inOffset));
    }
    bool ResetControl(int32_t inNth) override { return Record("reset " + std::to_string(inNth)); }
    bool GetControlInfo(int32_t, Cmn_String&, bool&, int32_t&, bool&, bool&, bool&,
                        int32_t&) const override
    {
        return false;
    }
    bool GetControlValue(int32_t, int32_t&, int32_t&, Cmn_String&, Cmn_String&) const override
    {
        return false;
    }
    FX_IF_EffectPageObserverNotification*
    SetNotification(FX_IF_EffectPageObserverNotification*) override
    {
        return nullptr;
    }

    bool Record(std::string inCall)
    {
        mCalls.push_back(std::move(inCall));
        return mAnswer;
    }
    std::vector<std::string> mCalls;
    bool mAnswer = true;
};

class DM_EffectPageBehavioursTest : public Kt::ConsoleInBlock
{
protected:
    DM_EQEffectPage& Page() { return mConsole->mSurfaceEQPage; }
    RecordingObserver mObserver;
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
