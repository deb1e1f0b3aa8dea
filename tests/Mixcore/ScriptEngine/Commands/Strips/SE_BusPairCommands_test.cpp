// The bus configuration options set and read by scripts: pair links and pans only in config mode
// and up to the bus mode's pair count, aux pick-off points, the matrix/ZK source pick-offs and the
// master insert points, and the pick-off names of GetPickOffPoint.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "tests/Mixcore/ScriptEngine/Commands/Kt_ConsoleScripts.h"

#include <gmock/gmock.h>

#include <string>

namespace
{
using testing::HasSubstr;

// Sets bus options by script and checks them both in the console's properties and through the
// matching Get commands. Script numbers count from 1 and console indexes from 0; in the setters
// for pairs and aux pick-offs, 0 means all of them. Pair flags need config mode, which a test
// turns on through DM_ConfigModeSwitch, and the bus mode limits which aux pair numbers are valid.
// A refused number leaves properties and variables as they were.
class SE_BusPairCommands : public KtSE::ConsoleScripts
{
protected:
    void SetBusMode(int32_t inMode)
    {
        Configure([inMode](CME_ConfigDescriptor& ioConfiguration)
                  { ioConfiguration.mBusConfigMode = inMode; });
    }
    std::string MatrixLinks()
    {
        std::string flags;
        // One digit for each pair, pair 1 first: 1101 means that pair 3 is not linked.
        for (int32_t pair = 0; pair < 4; ++pair)
            flags += DM_MatrixPairLinked(*mConsole, pair).GetValue() ? '1' : '0';
        return flags;
    }
};

TEST_F(SE_BusPairCommands, PairFlagsChangeOnlyInConfigMode)
{
    // Outside config mode even the invalid pair 9 draws no message, so nothing is reported about
    // the number.
    EXPECT_EQ(Run("SetMatrixPairLink 0 1\nSetMatrixPairLink 9 1\nSetAuxPairLink 1 1\n"), "");
    EXPECT_EQ(MatrixLinks(), "0000");
    EXPECT_FALSE(mConsole->mAuxBusPairLinks[0][0].GetValue());

    DM_ConfigModeSwitch(*mConsole).SetValue(true);
    // 0 links all four pairs, then pair 3 is unlinked again, which gives 1101.
    Run("SetMatrixPairLink 0 1\nSetMatrixPairLink 3 0\nGetMatrixPairLink 2 two\n"
        "GetMatrixPairLink 3 three\n");
    EXPECT_EQ(MatrixLinks(), "1101");
    EXPECT_EQ(Variable("two").AsInteger(), 1);
    EXPECT_EQ(Variable("three").AsInteger(), 0);
    // The setter takes 0, but the getter needs one particular pair and rejects it, although its
    // message gives the range as 0-4.
    const std::string trace = Run("SetMatrixPairLink 5 1\nSet v 7\nGetMatrixPairLink 0 v\n");
    EXPECT_THAT(trace, HasSubstr("Invalid matrix pair number: 5 (0-4).\n"));
    EXPECT_THAT(trace, HasSubstr("Invalid matrix pair number: 0 (0-4).\n"));
    EXPECT_EQ(Variable("v").AsInteger(), 7);
    EXPECT_EQ(MatrixLinks(), "1101");
}

TEST_F(SE_BusPairCommands, AuxPairsFollowTheBusMode)
{
    DM_ConfigModeSwitch(*mConsole).SetValue(true);
    SetBusMode(0);
    // Bus mode 0 has four aux pairs, so 5 is refused and index 4 stays clear.
    EXPECT_THAT(Run("SetAuxPairLink 5 1\n"), HasSubstr("Invalid aux pair number: 5 (0-4).\n"));
    EXPECT_FALSE(mConsole->mAuxBusPairLinks[0][4].GetValue());
    // The link for 0 reaches index 3 and stops before 4. Pans are kept in the second row, where
    // pair 2 is index 1.
    Run("SetAuxPairLink 0 1\nSetAuxPairPan 2 1\n");
    EXPECT_TRUE(mConsole->mAuxBusPairLinks[0][3].GetValue());
    EXPECT_FALSE(mConsole->mAuxBusPairLinks[0][4].GetValue());
    EXPECT_TRUE(mConsole->mAuxBusPairLinks[1][1].GetValue());
    EXPECT_FALSE(mConsole->mAuxBusPairLinks[1][0].GetValue());

    // Mode 2 has twelve pairs, so pair 12, at index 11, is now valid. The pan set for pair 2 in
    // mode 0 has outlasted the change.
    SetBusMode(2);
    EXPECT_EQ(Run("SetAuxPairLink 12 1\nGetAuxPairLink 12 link\nGetAuxPairPan 2 pan\n"), "");
    EXPECT_TRUE(mConsole->mAuxBusPairLinks[0][11].GetValue());
    EXPECT_EQ(Variable("link").AsInteger(), 1);
    EXPECT_EQ(Variable("pan").AsInteger(), 1);
    EXPECT_THAT(Run("GetAuxPairPan 13 pan\n"), HasSubstr("Invalid aux pair number: 13 (0-12).\n"));
}

TEST_F(SE_BusPairCommands, AuxPickOffPointsCountFromOne)
{
    SetBusMode(1);
    // Points too count from 1 in scripts and from 0 in the property. Point 1 goes to all 16 auxes
    // as 0; aux 3 then gets point 2 and reads back as 2.
    Run("SetAuxPickOffPoint 0 1\nSetAuxPickOffPoint 3 2\nSetAuxPickOffPoint 4 4\n"
        "GetAuxPickOffPoint 3 three\nGetAuxPickOffPoint 16 last\n");
    EXPECT_EQ(mConsole->mAuxBusPrePickOffPoints[0].GetValue(), 0);
    EXPECT_EQ(mConsole->mAuxBusPrePickOffPoints[3].GetValue(), 0);  // 4 is no point: unchanged
    EXPECT_EQ(mConsole->mAuxBusPrePickOffPoints[16].GetValue(), 2); // beyond the 16 buses
    EXPECT_EQ(Variable("three").AsInteger(), 2);
    EXPECT_EQ(Variable("last").AsInteger(), 1);
    // As with the pairs, 0 sets all auxes but cannot be read.
    const std::string trace = Run("SetAuxPickOffPoint 17 1\nGetAuxPickOffPoint 0 v\n");
    EXPECT_THAT(trace, HasSubstr("Invalid aux number: 17 (0-16).\n"));
    EXPECT_THAT(trace, HasSubstr("Invalid aux number: 0 (0-16).\n"));
}

TEST_F(SE_BusPairCommands, SourceAndInsertPointsReadBackByName)
{
    // Set to post fader here so that before reads 2 and the script's change to 1 shows in after.
    DM_BusSourcePostFader(*mConsole, 0).SetValue(true);
    DM_MasterInsertsPreFader(*mConsole, 1).SetValue(true);
    Run("SetMatrixZKSourcePickoff \"matrix\" \"LCR\" 1\nGetPickOffPoint \"matrix mains\" before\n"
        "SetMatrixZKSourcePickoff \"Matrix\" \"LCR\" 1\nGetPickOffPoint \"Matrix-Mains\" after\n"
        "SetMatrixZKSourcePickoff \"ZK\" \"Aux\" 7\n"
        "SetMasterInsertPoint \"Group\" 3\nGetPickOffPoint \"group\" group\n"
        "SetMasterInsertPoint \"Mains\" 1\nGetPickOffPoint -6 mains\n"
        "SetMasterInsertPoint \"mains\" 2\n"
        "Set kept 9\nGetPickOffPoint \"bogus\" kept\nGetPickOffPoint 11 kept\n");
    EXPECT_EQ(Variable("before").AsInteger(), 2);
    EXPECT_EQ(Variable("after").AsInteger(), 1);
    EXPECT_TRUE(DM_BusSourcePostFader(*mConsole, 5).GetValue());
    EXPECT_EQ(Variable("group").AsInteger(), 2);
    EXPECT_EQ(Variable("mains").AsInteger(), 1);
    EXPECT_TRUE(DM_MasterInsertsPreFader(*mConsole, 4).GetValue());
    // Neither an unknown name nor the number 11 touches the variable.
    EXPECT_EQ(Variable("kept").AsInteger(), 9);

    mConsole->mMatrixSources[1].SetValue(3);
    DM_InputFaderSendsPreFader(*mConsole).SetValue(false);
    Run("GetPickOffPoint \"ZK 1-8\" zk\nGetPickOffPoint \"input\" input\n");
    // The stored 3 reads back one higher, as 4.
    EXPECT_EQ(Variable("zk").AsInteger(), 4);
    EXPECT_EQ(Variable("input").AsInteger(), 2);
}
} // namespace
