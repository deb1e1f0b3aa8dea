// Module-control requests are relayed to the control-surface program and kept unpublished.
#include "Mixcore/Public/Messages/DM_ModuleControl.h"
#include "tests/Mixcore/Public/Kt_TextMessages.h"

#include <gtest/gtest.h>

#include <deque>

namespace
{
TEST(DM_ModuleControlTest, ARequestGoesToTheControlSurfaceAloneAsDecimalText)
{
    Kt::Kt_PropertyWorld world;
    std::deque<DM_ModuleControlProperty> modules(40);
    modules[7].AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<EModuleControl>("chain"));

    const EModuleControl boot = eModuleControl_DownloadBootFirmware;
    DM_PropertyBase& module = modules[7];
    EXPECT_TRUE(module.RequestSetRaw(&boot));
    EXPECT_EQ(modules[7].GetValue(), boot);
    // The same command again is relayed again; any value passes unchanged.
    EXPECT_TRUE(modules[7].RequestSetValue(boot));
    EXPECT_TRUE(modules[7].RequestSetValue(static_cast<EModuleControl>(-12)));
    EXPECT_EQ(Kt::SentTexts(world.mSender, modules[7]),
              (std::vector<Kt::Kt_SentText>{{"3", kClientMask_ControlSurface},
                                            {"3", kClientMask_ControlSurface},
                                            {"-12", kClientMask_ControlSurface}}));
    // No behaviour ran, no client was notified of the value, nothing was counted.
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"T2", "T2", "T2"}));
    EXPECT_EQ(modules[7].GetValue(), static_cast<EModuleControl>(-12));
    EXPECT_EQ(modules[6].GetValue(), static_cast<EModuleControl>(0));
}
} // namespace
