// The rack's hardware lasts as long as the rack, past any one program object: freezing the rack's
// view freezes the routing table's, and releasing it reroutes through whatever link the running
// program attached, and through nothing once the program has let go.
#include "Mixcore/Link/DM_RackHardware.h"

#include "Mixcore/Link/CRackRoutingTable.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

TEST(DM_RackHardware, ReleasingTheFrozenViewReroutesThroughTheAttachedLinkOnly)
{
    FX_IF_RackHardware& hardware = DM_GetMixEngineRackHardware();
    int reroutes = 0;
    DM_SetRackReroute([&reroutes] { ++reroutes; });
    hardware.SetFXRackShadowFrozen(true);
    EXPECT_EQ(reroutes, 0);
    EXPECT_TRUE(GetFXRackShadowFrozen()) << "the routing table keeps what the DSP holds";
    hardware.SetFXRackShadowFrozen(false);
    EXPECT_EQ(reroutes, 1);
    EXPECT_FALSE(GetFXRackShadowFrozen());

    DM_SetRackReroute(nullptr);
    const KtLog::Mark mark;
    hardware.SetFXRackShadowFrozen(false);
    EXPECT_EQ(reroutes, 1);
    EXPECT_THAT(mark.Since(), HasSubstr("No program link attached"));
}
