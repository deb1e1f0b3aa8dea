// The strips' processing delays worked out again, as the tick does it, on a console with its
// behaviours installed: each audio strip's delay property takes its inserts' delay, and a master
// whose delay changed asks for the delay compensation.
#include "Mixcore/Behaviours/DM_IF_Behaviours.h"
#include "Mixcore/Link/DM_LinkFlags.h"

#include "tests/Mixcore/Behaviours/Kt_InstalledConsole.h"
#include "tests/Mixcore/Public/Engine/Kt_FakeRack.h"

#include <gtest/gtest.h>

namespace
{
class DM_StripDelays : public Kt::InstalledConsole
{
protected:
    void SetUp() override
    {
        Kt::InstalledConsole::SetUp();
        mPreviousRack = gFXRack;
        gFXRack = &mRack;
    }
    void TearDown() override
    {
        gFXRack = mPreviousRack;
        Kt::InstalledConsole::TearDown();
    }

    Kt_FakeRack mRack;
    FX_IF_Rack* mPreviousRack = nullptr;
};

TEST_F(DM_StripDelays, EveryAudioStripTakesItsInsertsDelay)
{
    mRack.mActiveDelays = {{7, 10}};
    Channel(2).mSWInsert[1].SetValue(7);
    mConsole->mStrips.mFXReturnStrips[1].mSWInsert[0].SetValue(7);
    Aux(3).m31BandEQsAssigned.SetValue(DM_31BandEQsAssigned{0x00010000});
    DM_LCRMasterStrip& mains = mConsole->mStrips.mLCRStrips[0];
    mains.mSWInsert[3].SetValue(7);
    mains.m31BandEQsAssigned.SetValue(DM_31BandEQsAssigned{0x00020000});
    Channel(0).mInsertDelay.SetValue(99); // a stale delay
    gDelayCompDirty = false;

    DM_GetConsoleBehaviours().RefreshStripDelays();
    EXPECT_EQ(Channel(2).mInsertDelay.GetValue(), 15) << "plug-in 10 + 2, inserts 3";
    EXPECT_EQ(mConsole->mStrips.mFXReturnStrips[1].mInsertDelay.GetValue(), 15);
    EXPECT_EQ(Aux(3).mInsertDelay.GetValue(), 6) << "a graphic EQ alone";
    EXPECT_EQ(mains.mInsertDelay.GetValue(), 18);
    EXPECT_EQ(Channel(0).mInsertDelay.GetValue(), 0);
    EXPECT_TRUE(gDelayCompDirty) << "the masters' delays changed";

    gDelayCompDirty = false;
    DM_GetConsoleBehaviours().RefreshStripDelays();
    EXPECT_FALSE(gDelayCompDirty) << "nothing changed";
}
} // namespace
