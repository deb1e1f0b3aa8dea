// The fader test motion tick by tick on a console: the sweep's period and bounds, the jump between
// the bounds, and which strips' faders each mode moves.
#include "Mixcore/Behaviours/DM_FaderTest.h"

#include "Mixcore/Public/Model/DM_Taper.h"

#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
// What a fader's own steps of travel may take off a requested position.
constexpr int32_t kSlack = 1 << 23;

class DM_FaderTestMotion : public Kt::ConsoleInBlock
{
protected:
    void SetMode(int32_t inMode) { mConsole->mFaderTest.SetValue(static_cast<EFaderTest>(inMode)); }
    int32_t Position() { return Channel(0).mFader.GetNormalizedValue(); }
    int32_t VCA() { return mConsole->mStrips.mVCAStrips[0].mFader.GetNormalizedValue(); }
    int32_t ZK() { return mConsole->mStrips.mZKStrips[0].mFader.GetNormalizedValue(); }
    // Ticks until the reference fader reaches a position at or below (above) the one given.
    int32_t TicksUntil(bool inAtBottom, int32_t inLimit = 1000)
    {
        for (int32_t tick = 1; tick <= inLimit; ++tick)
        {
            mTest.Step(*mConsole);
            if (inAtBottom ? Position() <= mBottom : Position() >= mTop)
                return tick;
        }
        return -1;
    }

    DM_FaderTest mTest;
    int32_t mBottom = cExtIntMin;
    int32_t mTop = cExtIntMax;
};

TEST_F(DM_FaderTestMotion, TheSlowestSweepTravelsUpAndDownInFiveSecondsTheFastestInHalfOne)
{
    // Ticks of 20 ms for one travel up and down; the faders' own steps of travel, which each
    // tick's move starts from, make it a few ticks longer or shorter.
    for (const auto& [speed, ticks] : {std::pair{0, 250}, std::pair{100, 25}})
    {
        mConsole->mFaderTestSpeed.SetValue(speed);
        SetMode(1);
        TicksUntil(true);
        const int32_t travel = TicksUntil(false) + TicksUntil(true);
        EXPECT_NEAR(travel, ticks, ticks / 20 + 2) << speed;
    }
}

TEST_F(DM_FaderTestMotion, TheSweepStaysWithinTheBoundsOrTakesTheWholeTravelWhenTheyAreReversed)
{
    mConsole->mFaderTestLower.SetValue(25);
    mConsole->mFaderTestUpper.SetValue(75);
    mBottom = mConsole->mFaderTestLower.GetNormalizedValue();
    mTop = mConsole->mFaderTestUpper.GetNormalizedValue();
    SetMode(1);
    int32_t lowest = cExtIntMax;
    int32_t highest = cExtIntMin;
    for (int32_t tick = 0; tick < 600; ++tick)
    {
        mTest.Step(*mConsole);
        if (tick > 100)
        {
            lowest = std::min(lowest, Position());
            highest = std::max(highest, Position());
        }
    }
    EXPECT_NEAR(lowest, mBottom, kSlack);
    EXPECT_NEAR(highest, mTop, kSlack);

    mConsole->mFaderTestLower.SetValue(75);
    mConsole->mFaderTestUpper.SetValue(25);
    mBottom = cExtIntMin + (kSlack);
    mTop = cExtIntMax - (kSlack);
    EXPECT_GT(TicksUntil(true), 0);
    EXPECT_GT(TicksUntil(false), 0);
}

TEST_F(DM_FaderTestMotion, TheJumpMovesOncePerPeriodBetweenTheBoundsWithTheVCAsButNotTheZKs)
{
    mConsole->mFaderTestSpeed.SetValue(0);
    const int32_t zk = ZK();
    SetMode(2);
    int32_t jumps = 0;
    int32_t last = Position();
    for (int32_t tick = 1; tick <= 500; ++tick)
    {
        mTest.Step(*mConsole);
        if (Position() != last)
        {
            ++jumps;
            EXPECT_TRUE(Position() >= mTop - (kSlack) || Position() <= mBottom + (kSlack));
            EXPECT_EQ(VCA(), Position());
            last = Position();
        }
    }
    EXPECT_EQ(jumps, 2);
    EXPECT_EQ(ZK(), zk);

    // The sweep moves the ZK faders and leaves the VCAs.
    const int32_t vca = VCA();
    SetMode(1);
    for (int32_t tick = 0; tick < 10; ++tick)
        mTest.Step(*mConsole);
    EXPECT_NEAR(ZK(), Position(), kSlack);
    EXPECT_EQ(VCA(), vca);
}

TEST_F(DM_FaderTestMotion, ModeOffLeavesTheFadersWhereTheyAre)
{
    SetMode(1);
    for (int32_t tick = 0; tick < 10; ++tick)
        mTest.Step(*mConsole);
    const int32_t stopped = Position();
    SetMode(0);
    for (int32_t tick = 0; tick < 10; ++tick)
        mTest.Step(*mConsole);
    EXPECT_EQ(Position(), stopped);
}
} // namespace
