// The rack's hardware lasts as long as the rack, past any one program object: releasing the rack's
// frozen view reroutes through whatever link the running program attached, and through nothing
// once the program has let go.
#include "Mixcore/Link/DM_RackHardware.h"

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
    hardware.SetFXRackShadowFrozen(false);
    EXPECT_EQ(reroutes, 1);

    DM_SetRackReroute(nullptr);
    const KtLog::Mark mark;
    hardware.SetFXRackShadowFrozen(false);
    EXPECT_EQ(reroutes, 1);
    EXPECT_THAT(mark.Since(), HasSubstr("No program link attached"));
}
