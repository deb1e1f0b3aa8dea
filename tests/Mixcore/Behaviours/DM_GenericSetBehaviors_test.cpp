/*
 * Hangs set-value behaviours on bare properties and checks what a request does through them. A
 * request goes to the property's behaviour, which refuses it or stores the value; the tests read
 * the outcome from the returned bool, the value held, the events logged in Kt::gEvents and two
 * global refresh flags. The log and the flags outlast a single request, so they are cleared before
 * the step being measured.
 */
#include "Mixcore/Behaviours/DM_GenericSetBehaviors.h"

#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/ServerConsole/DM_TickFlags.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using Events = std::vector<std::string>;

class DM_GenericSetBehaviorsTest : public testing::Test
{
protected:
    void SetUp() override { ClearFlags(); }
    void TearDown() override
    {
        // The preview mode is set through the class, not one property, so a mode left on would
        // reach the next test's properties.
        DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, true);
        ClearFlags();
    }
    // A flag still raised from an earlier case would pass for the work of the next one, so the
    // table loops call this for every row as well.
    static void ClearFlags()
    {
        gStripLatencyDirty = false;
        gDelayCompDirty = false;
    }

    Kt::Kt_PropertyWorld mWorld;
};

TEST_F(DM_GenericSetBehaviorsTest, ReadOnlyPropertiesRefuseEveryRequestAndKeepTheirSharedBehaviour)
{
    // Declared outside the inner block so that they outlive the properties that point to them.
    DM_ReadOnlyBoolValueBehavior readOnlyBool;
    DM_ReadOnlyInt32ValueBehavior readOnlyLong;
    {
        DM_Property<bool> first(false), second(true);
        DM_Property<int32_t> level(-5);
        first.SetSetValueBehavior(&readOnlyBool);
        second.SetSetValueBehavior(&readOnlyBool);
        level.SetSetValueBehavior(&readOnlyLong);
        Kt::gEvents.clear();
        // Every request asks for a value other than the one held, so a wrongly stored one shows in
        // the value checks.
        EXPECT_FALSE(first.RequestSetValue(true));
        EXPECT_FALSE(second.RequestSetValue(false));
        EXPECT_FALSE(level.RequestSetValue(7));
        EXPECT_FALSE(first.GetValue());
        EXPECT_TRUE(second.GetValue());
        EXPECT_EQ(level.GetValue(), -5);
        EXPECT_TRUE(Kt::gEvents.empty());
    }
    // The properties are gone; the shared objects live on (the sanitizer sees a double delete).
    DM_Property<bool> later(false);
    later.SetSetValueBehavior(&readOnlyBool);
    EXPECT_FALSE(later.RequestSetValue(true));
}

TEST_F(DM_GenericSetBehaviorsTest, APreviewRefusesWithTheNoticeAndOtherModesStore)
{
    DM_Property<bool> notice(false);
    // Locals are destroyed in reverse order: the property goes before its guard, and the guard
    // before the notice it was given.
    DM_DisallowChangesInPreviewSetBehavior guard(notice);
    DM_Property<bool> direct(false);
    direct.SetSetValueBehavior(&guard);
    // The log entry for a notification is "N" and the property's ID, so ID 12 would give "N12".
    const std::string noticed = "N" + std::to_string(notice.GetPropertyID());

    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, true);
    Kt::gEvents.clear();
    EXPECT_FALSE(direct.RequestSetValue(true));
    EXPECT_FALSE(direct.GetValue());
    EXPECT_EQ(std::count(Kt::gEvents.begin(), Kt::gEvents.end(), noticed), 1);

    for (EPreviewMode mode : {ePreviewMode_Online, ePreviewMode_Off})
    {
        DM_PropertyBase::SetPreviewMode(mode, true);
        Kt::gEvents.clear();
        // Both passes are real changes: Online takes the value from false to true, then Off takes
        // it back to false.
        EXPECT_TRUE(direct.RequestSetValue(mode == ePreviewMode_Online)) << mode;
        EXPECT_EQ(std::count(Kt::gEvents.begin(), Kt::gEvents.end(), noticed), 0) << mode;
    }
}

// Which refresh flags a request leaves set, for a changed and an unchanged value.
TEST_F(DM_GenericSetBehaviorsTest, DelayBehavioursAskTheTickForTheirRefreshes)
{
    // One request and its outcome: whether it changes the value, the answer expected, then the
    // expected gStripLatencyDirty and gDelayCompDirty.
    struct Case
    {
        const char* name;
        bool changes;
        bool result, stripDelays, compensation;
    };
    DM_SetGroupMasterInsertDelayValueBehavior groupDelay;
    DM_SetAuxMasterInsertDelayValueBehavior auxDelay;
    DM_SetLCRMasterInsertDelayValueBehavior mainsDelay;
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (DM_SetMasterInsertDelayValueBehavior* shared :
         {static_cast<DM_SetMasterInsertDelayValueBehavior*>(&groupDelay),
          static_cast<DM_SetMasterInsertDelayValueBehavior*>(&auxDelay),
          static_cast<DM_SetMasterInsertDelayValueBehavior*>(&mainsDelay)})
        for (const Case& c : {Case{"insert delay", true, true, false, true},
                              Case{"insert delay", false, false, false, false}})
        {
            ClearFlags();
            DM_Property<int32_t> delay(10);
            delay.SetSetValueBehavior(shared);
            // From 10, a request for 20 is a change; a request for 10 is answered false and raises
            // neither flag.
            EXPECT_EQ(delay.RequestSetValue(c.changes ? 20 : 10), c.result) << c.name;
            EXPECT_EQ(gStripLatencyDirty.load(), c.stripDelays) << c.name << c.changes;
            EXPECT_EQ(gDelayCompDirty.load(), c.compensation) << c.name << c.changes;
        }

    // Unlike the insert delays, an unchanged mode still raises both flags, although the request
    // answers false.
    for (const Case& c : {Case{"compensation mode", true, true, true, true},
                          Case{"compensation mode", false, false, true, true}})
    {
        ClearFlags();
        DM_Property<int32_t> mode(1);
        mode.SetSetValueBehavior(new DM_DelayCompensationModeValueBehavior);
        EXPECT_EQ(mode.RequestSetValue(c.changes ? 2 : 1), c.result) << c.name;
        EXPECT_EQ(mode.GetValue(), c.changes ? 2 : 1);
        EXPECT_EQ(gStripLatencyDirty.load(), c.stripDelays) << c.name << c.changes;
        EXPECT_EQ(gDelayCompDirty.load(), c.compensation) << c.name << c.changes;
    }

    for (const Case& c : {Case{"hardware insert", true, true, true, true},
                          Case{"hardware insert", false, false, false, false}})
    {
        ClearFlags();
        DM_Property<bool> inCircuit(false);
        inCircuit.SetSetValueBehavior(new DM_SetStripHWInsertIsInCircuitValueBehavior);
        // The property starts at false, so the row's own bool serves as the request: true changes
        // it, false does not.
        EXPECT_EQ(inCircuit.RequestSetValue(c.changes), c.result) << c.name;
        EXPECT_EQ(gStripLatencyDirty.load(), c.stripDelays) << c.name << c.changes;
        EXPECT_EQ(gDelayCompDirty.load(), c.compensation) << c.name << c.changes;
    }
}
} // namespace
