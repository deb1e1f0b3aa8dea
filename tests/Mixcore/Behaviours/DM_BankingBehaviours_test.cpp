// The banking follows the surface: a units change asks for an update a little later, a burst of
// requests gives one update, and a layout change works the banking out at once when none waits.
#include "Mixcore/Behaviours/DM_BankingBehaviours.h"

#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

namespace
{
uint64_t sBankingNow = 1000000;
uint64_t BankingClock()
{
    return sBankingNow;
}

class DM_BankingBehaviours : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        DM_FOHCS surface;
        surface.mCSType = eControlSurfaceType_Kestro; // 8 faders a bank
        mConsole->mConsoleType.SetValue(surface);
        mConsole->ResetInputStripLayout();
        new DM_FOHBankingInfoUpdateDelaySetBehavior(*mConsole); // owned by the property
        mConsole->mFOHUnitsLayout.AddValueChangedBehavior(new DM_FOHUnitsLayoutChanged(*mConsole),
                                                          false);
        mConsole->mInputStripLayout.AddValueChangedBehavior(
            new DM_InputStripLayoutChanged(*mConsole), false);
        mMark = KtLog::Mark();
    }
    void Advance(uint32_t inMilliseconds)
    {
        sBankingNow += uint64_t(inMilliseconds) * 1000;
        Cmn_DeferredTaskList::RunDueDelayedTasks();
    }
    int32_t Faders() const { return mConsole->mNumberFadersInBank.GetValue().mNumberFadersInBank; }
    long Updates() const { return KtLog::Count(mMark.Since(), "Updating fader banking info!"); }
    void Sidecars(int32_t inRight)
    {
        DM_FOHUnitsLayout units = mConsole->mFOHUnitsLayout.GetValue();
        units.mCount = inRight << 16;
        mConsole->mFOHUnitsLayout.RequestSetValue(units);
    }

    // Made after the console: destroyed before it.
    Cmn_DelayedTaskList mDelayedTasks{&BankingClock};
    KtLog::Mark mMark;
};

TEST_F(DM_BankingBehaviours, TheFirstBankingWaitsForTheStartDelayAndABurstGivesOneUpdate)
{
    // The installation asked for 10 ms.
    EXPECT_NE(mConsole->mBankingWord.GetValue(), 0u);
    Advance(9);
    EXPECT_EQ(Faders(), 0);
    Advance(1);
    EXPECT_EQ(Faders(), 8);
    EXPECT_EQ(mConsole->mBankingWord.GetValue(), 0u);
    EXPECT_EQ(Updates(), 1);

    // Three units changes within the delay: one update, 50 ms after the last.
    Sidecars(1);
    Advance(30);
    Sidecars(2);
    Advance(30);
    Sidecars(1);
    Advance(49);
    EXPECT_EQ(Updates(), 1);
    EXPECT_EQ(Faders(), 8);
    Advance(1);
    EXPECT_EQ(Updates(), 2);
    EXPECT_EQ(Faders(), 24);
}

TEST_F(DM_BankingBehaviours, ALayoutChangeUpdatesAtOnceUnlessAnUpdateWaits)
{
    Advance(10);
    DM_InputStripLayout layout = mConsole->mInputStripLayout.GetValue();
    mConsole->InsertLayoutBlankAt(layout, 0);
    mConsole->SetInputStripLayout(layout);
    EXPECT_EQ(Updates(), 2);
    EXPECT_EQ(mConsole->mNumberFadersInBank.GetValue().mNumberActiveMicLines, 49);

    Sidecars(1);
    mConsole->RemoveLayoutBlank(0);
    EXPECT_EQ(Updates(), 2);
    Advance(50);
    EXPECT_EQ(Updates(), 3);
    EXPECT_EQ(mConsole->mNumberFadersInBank.GetValue().mNumberActiveMicLines, 48);
}
} // namespace
