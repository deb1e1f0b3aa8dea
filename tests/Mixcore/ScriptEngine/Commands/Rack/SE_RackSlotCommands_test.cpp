// Rack numbers and the slot commands: the numbering on both rack sizes, loading through the
// rack-slot properties to the plug-in host, and the commands without the effect side.
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_RackNumbers.h"
#include "tests/Mixcore/ScriptEngine/Commands/Rack/Kt_RackScripts.h"

#include <gmock/gmock.h>

#include <string>

namespace
{
using testing::HasSubstr;

class SE_RackSlotCommands : public KtSE::RackScripts
{
};

TEST_F(SE_RackSlotCommands, RackNumbersCountRowByRowAcrossTheFourColumns)
{
    struct Case
    {
        int32_t mNumber;
        int32_t mSlot;
    };
    // Numbers run along a row of four, slots run down a column of 25: slot = column * 25 + row +
    // 1, both counted from 0. Number 40 is row 9, column 3, so 3 * 25 + 9 + 1 = 85; number 5
    // starts the second row and is slot 2.
    for (const Case& c : {Case{1, 1}, Case{2, 26}, Case{3, 51}, Case{4, 76}, Case{5, 2},
                          Case{40, 85}, Case{100, 100}})
    {
        int32_t slot = c.mNumber;
        ASSERT_TRUE(SE_RackNumberToSlot(slot)) << c.mNumber;
        EXPECT_EQ(slot, c.mSlot) << c.mNumber;
        // The conversions work in place, so this one starts from the slot the first one left and
        // must bring the number back.
        ASSERT_TRUE(SE_RackSlotToNumber(slot)) << c.mSlot;
        EXPECT_EQ(slot, c.mNumber) << c.mSlot;
    }
    for (int32_t bad : {0, -1, 101})
    {
        int32_t number = bad;
        EXPECT_FALSE(SE_RackNumberToSlot(number));
        EXPECT_FALSE(SE_RackSlotToNumber(number));
        // A refused conversion leaves its argument as it was.
        EXPECT_EQ(number, bad);
    }
}

TEST_F(SE_RackSlotCommands, AFortySlotRackOffersTenRowsOfEachColumn)
{
    UseFortySlotRack();
    EXPECT_EQ(SE_GetNumberRackSlots(), 40);
    // Number 41 would start an eleventh row. The columns still lie 25 slots apart on the small
    // rack, so its last number, 40, is slot 85 and not slot 40.
    int32_t number = 41;
    EXPECT_FALSE(SE_RackNumberToSlot(number));
    int32_t slot = 85;
    ASSERT_TRUE(SE_RackSlotToNumber(slot));
    EXPECT_EQ(slot, 40);
    const std::string trace = RunWithHost("DisplayEffect 40\nGetDisplayedEffect shown\n"
                                          "GetEffectState 41 state\n");
    // The console keeps the slot while the script sees the rack number, so the display commands
    // convert in both directions.
    EXPECT_EQ(mConsole->mSelectedRackSlot.GetValue(), 85);
    EXPECT_EQ(Variable("shown").AsInteger(), 40);
    EXPECT_THAT(trace, HasSubstr("Effect position 41 is not valid.\n"));
}

TEST_F(SE_RackSlotCommands, ALoadedEffectIsInstantiatedInTheSlotOfItsRackNumber)
{
    RunWithHost("ConfigMode 1\nSetEffectType 5 1\nSetEffectBypass 5 1\n");
    EXPECT_EQ(TakeHostLog(), "instantiate slot 2 Hall\nbypass slot 2 on\n");
    // The array counts from 0, so slot 2 is element 1. Bypass on is stored as its opposite, in
    // circuit off.
    EXPECT_EQ(mConsole->mRackSlots[1].mEffectType.GetValue(), 1);
    EXPECT_FALSE(mConsole->mRackSlots[1].mInCircuit.GetValue());
    EXPECT_EQ(mRack->GetEffectState(2), eFX_EffectState_Ready);
    // A stereo type where a mono one was: the mono plug-in goes before the stereo one comes.
    RunWithHost("SetEffectType 5 2\nSetEffectType 5 1\n");
    EXPECT_EQ(TakeHostLog(), "delete slot 2\ninstantiate slot 2 Delay\ndelete slot 2\n"
                             "instantiate slot 2 Hall\n");
}

TEST_F(SE_RackSlotCommands, ClearingTheRackEmptiesEverySlotThroughTheConsolesCommand)
{
    RunWithHost("ConfigMode 1\nSetEffectType 1 1\nSetEffectType 100 2\n");
    TakeHostLog();
    RunWithHost("ClearRack\nGetEffectType 1 first\nGetEffectType 100 last\n");
    // Numbers 1 and 100 are the two corners whose slot equals their number. The 98 empty slots
    // send the host no request.
    EXPECT_EQ(TakeHostLog(), "delete slot 1\ndelete slot 100\n");
    EXPECT_EQ(Variable("first").AsInteger(), 0);
    EXPECT_EQ(Variable("last").AsInteger(), 0);
}

TEST_F(SE_RackSlotCommands, WithoutTheEffectSideQueriesGiveEmptyResultsSilently)
{
    // Cleared only after SetUp has built the rack, so the commands find a console but neither rack
    // nor manager.
    gFXRack = nullptr;
    gFXMgr = nullptr;
    const std::string trace = RunWithHost("GetEffectState 1 s\nGetEffectType 1 t\n"
                                          "IsEffectActive 1 a\nGetEffectTypeCount n\n"
                                          "FindEffect f \"Hall\" 2 2\nRack 1\n");
    EXPECT_EQ(trace, "");
    EXPECT_EQ(Variable("s").AsString(), "");
    EXPECT_EQ(Variable("t").AsInteger(), 0);
    EXPECT_EQ(Variable("a").AsInteger(), 0);
    EXPECT_EQ(Variable("n").AsInteger(), 0);
    EXPECT_EQ(TakeHostLog(), "");
}
} // namespace
