// A change of a remembered hardware value stores the hardware configuration at once, so that the
// next start finds it even after a crash.
#include "Mixcore/Behaviours/DM_HardwareValueBehaviours.h"

#include "LSCmn/Cmn_Registry.h"

#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gtest/gtest.h>

namespace
{
// The key the test creates under the current user. TearDown deletes it by its last component
// alone, so a change of this name has to be made there too.
constexpr const char* kKey = "Software\\Kestro Hardware Value Behaviours Test";

class DM_HardwareValueBehaviours : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        ASSERT_TRUE(mSettings.Create(HKEY_CURRENT_USER, kKey));
    }
    void TearDown() override
    {
        // The handle is closed before the key is deleted, because Windows removes a registry key
        // only once the last open handle to it is gone.
        mSettings.Close();
        Cmn_Registry(HKEY_CURRENT_USER, "Software")
            .DeleteKeyRecursive("Kestro Hardware Value Behaviours Test");
        Kt::ConsoleInBlock::TearDown();
    }

    Cmn_Registry mSettings;
};

TEST_F(DM_HardwareValueBehaviours, EachRememberedValueIsStoredWhenItChanges)
{
    mConsole->mFOHUnitsLayout.AddValueChangedBehavior(
        new DM_HardwareValueChanged<DM_FOHUnitsLayout>(*mConsole, mSettings), false);
    mConsole->mStageUnits[1].AddValueChangedBehavior(
        new DM_HardwareValueChanged<SStageModulesPresent>(*mConsole, mSettings), false);

    // The layout is read back as raw 32-bit words, so stored[1] is the second unit only as long as
    // mUnits leads the structure with elements of that size.
    DM_FOHUnitsLayout units;
    units.mUnits[0] = eFOHUnit_Main;
    units.mUnits[1] = eFOHUnit_FirstSidecar;
    units.mCount = 1 << 16;
    mConsole->mFOHUnitsLayout.RequestSetValue(units);
    int32_t stored[8] = {};
    ASSERT_TRUE(mSettings.ReadBinary("FOH Units", stored, sizeof(stored)));
    EXPECT_EQ(stored[1], eFOHUnit_FirstSidecar);

    // The array index counts from zero and the stored name from one: mStageUnits[1] is found under
    // "Stage 2".
    SStageModulesPresent modules;
    modules.mModules[4] = 1;
    mConsole->mStageUnits[1].RequestSetValue(modules);
    SStageModulesPresent storedModules;
    ASSERT_TRUE(
        mSettings.ReadBinary("Stage 2 Modules Present", &storedModules, sizeof(storedModules)));
    EXPECT_EQ(storedModules, modules);
}
} // namespace
