// The rack hold scope: only the scope that turned the hold on releases it, also when an exception
// leaves it; without a rack it reports and does nothing.
#include "Mixcore/Public/Engine/FX_Interface.h"
#include "tests/Mixcore/Public/Engine/Kt_FakeRack.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
class FX_RackHoldScopeTest : public testing::Test
{
protected:
    void SetUp() override { gFXRack = &mRack; }
    void TearDown() override { gFXRack = nullptr; }

    Kt_FakeRack mRack;
};

TEST_F(FX_RackHoldScopeTest, NestedScopesReleaseOnceAtTheOuterEnd)
{
    {
        FX_RackHoldScope outer;
        EXPECT_TRUE(mRack.mHeld);
        {
            FX_RackHoldScope inner;
        }
        EXPECT_TRUE(mRack.mHeld);
        EXPECT_EQ(mRack.mReleases, 0);
    }
    EXPECT_FALSE(mRack.mHeld);
    EXPECT_EQ(mRack.mHolds, 2);
    EXPECT_EQ(mRack.mReleases, 1);
}

TEST_F(FX_RackHoldScopeTest, AHeldRackStaysHeld)
{
    mRack.mHeld = true; // as a new rack starts
    {
        FX_RackHoldScope scope;
    }
    EXPECT_TRUE(mRack.mHeld);
    EXPECT_EQ(mRack.mReleases, 0);
}

TEST_F(FX_RackHoldScopeTest, AnExceptionReleasesTheHold)
{
    try
    {
        FX_RackHoldScope scope;
        throw std::runtime_error("load failed");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_FALSE(mRack.mHeld);
    EXPECT_EQ(mRack.mReleases, 1);
}

TEST_F(FX_RackHoldScopeTest, WithoutARackBothEndsReport)
{
    gFXRack = nullptr;
    KtLog::Mark mark;
    {
        FX_RackHoldScope scope;
        // A rack that appears while the scope lives is not released by it.
        gFXRack = &mRack;
    }
    EXPECT_EQ(mRack.mHolds + mRack.mReleases, 0);
    gFXRack = nullptr;
    {
        FX_RackHoldScope scope;
    }
    EXPECT_EQ(KtLog::Count(mark.Since(), "'gFXRack != 0' failed"), 3u);
}
} // namespace
