/*
 * Checks what the hardware description says about a rack: which features and limits its type
 * brings, how many cards and DSPs it counts, and how it is stored. SetEnvironment and
 * SetMainRackType do more than store their arguments; they bring cards and main I/O into line with
 * the rack type, and the tests look at the fields afterwards. Assigning mMainRackType directly
 * skips that and changes the type alone, which the table and limit tests use. Lookups out of range
 * and a contradicted type are logged, and the fixture's mark picks up that text.
 */
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"

#include "LSCmn/Cmn_Registry.h"
#include "tests/LSCmn/Kt_LogSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

namespace
{
class CME_HWEnvironmentTest : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
    }
    void TearDown() override
    {
        // The query is static and would otherwise still answer in later tests, turning racks with
        // a hub into TN48s.
        CME_HWEnvironment::SetMotherboardQuery(nullptr);
        KtLog::ReportTest<>::TearDown();
    }
};

int32_t TN48Board()
{
    return 4;
}
} // namespace

TEST_F(CME_HWEnvironmentTest, FeatureTableByRackType)
{
    struct Case
    {
        int32_t mFeature;
        int32_t mSupport[3]; // FOH Rack, Mix Rack, TN48
    };
    const Case cases[] = {{0, {2, 2, 2}},  {3, {3, 0, 0}},  {4, {0, 3, 3}},  {5, {2, 0, 0}},
                          {6, {0, 0, 0}},  {8, {2, 2, 0}},  {12, {0, 0, 3}}, {19, {2, 2, 3}},
                          {21, {0, 0, 3}}, {23, {2, 3, 2}}, {24, {3, 3, 3}}};
    CME_HWEnvironment environment;
    for (const Case& c : cases)
        for (int32_t type = 0; type < 3; ++type)
        {
            environment.mMainRackType = type;
            EXPECT_EQ(c.mSupport[type], environment.GetFeatureSupport(c.mFeature))
                << "row " << c.mFeature << " type " << type;
        }
    // Starts as true so that the false checked below can only come from the call.
    bool value = true;
    environment.mMainRackType = eFOHRackType_TN48;
    EXPECT_TRUE(environment.IsFeatureFixed(eFeature_KestroSidecarsCS, value));
    EXPECT_FALSE(value);
    EXPECT_FALSE(environment.IsFeatureFixed(eFeature_VariableGroups, value));
    EXPECT_STREQ("Stage", environment.GetStageName());

    // 25 is just past the last feature and rack type 3 just past the TN48; both lookups give -1
    // and log a report.
    EXPECT_EQ(-1, environment.GetFeatureSupport(25));
    environment.mMainRackType = 3;
    EXPECT_EQ(-1, environment.GetFeatureSupport(0));
    const std::string log = mMark.Since();
    EXPECT_THAT(log, HasSubstr("'inFeature >= eFeature_FirstChoice && inFeature <= "
                               "eFeature_LastChoice' failed"));
    EXPECT_THAT(log, HasSubstr("'mMainRackType >= eFOHRackType_FirstChoice && mMainRackType <= "
                               "eFOHRackType_LastChoice' failed"));
}

TEST_F(CME_HWEnvironmentTest, LimitsOfTheRackTypes)
{
    CME_HWEnvironment environment;
    EXPECT_EQ(96, environment.GetMaxNumberChannels());
    for (int32_t channels : {16, 24, 32, 48, 64, 80, 96})
        EXPECT_TRUE(environment.IsChannelCountSupported(channels)) << channels;
    // 40 and 56 are multiples of 8 and still refused, so a count has to be one of the supported
    // ones, not just a round number in range.
    for (int32_t channels : {8, 20, 40, 56, 104})
        EXPECT_FALSE(environment.IsChannelCountSupported(channels)) << channels;
    EXPECT_TRUE(environment.IsNthRackSlotAvailable(11));
    environment.mMainRackType = eFOHRackType_TN48;
    EXPECT_FALSE(environment.IsChannelCountSupported(80));
    EXPECT_FALSE(environment.IsNthRackSlotAvailable(11));
    // The open slots are not a plain range: 11 is closed on a TN48 while the higher 26 is open.
    EXPECT_TRUE(environment.IsNthRackSlotAvailable(26));
    EXPECT_EQ(40, environment.GetNumberRackSlots());
    EXPECT_EQ(8, environment.GetMaxNumberFXReturns());
}

TEST_F(CME_HWEnvironmentTest, SettersKeepTheFeatureTable)
{
    CME_HWEnvironment environment;
    EXPECT_EQ(0, environment.mNumDSPs) << "the default environment counts no DSPs";

    // A TN48 has no option cards and always its main I/O; two cards, nine DSPs each.
    environment.SetEnvironment(eFOHRackType_TN48, 5, true, false, true, true, false, false, true);
    EXPECT_FALSE(environment.mJessek1Present || environment.mJessek2Present);
    // Five cards were asked for; the TN48 has 2, and at nine DSPs each that gives 18 in both
    // counts.
    EXPECT_EQ(2, environment.mNumMixEngineCards);
    EXPECT_EQ(18, environment.mNumDSPs);
    EXPECT_EQ(18, environment.mNumMixEngineDSPs);
    EXPECT_TRUE(mMark.Since().empty()) << mMark.Since();

    // A TDM card and a MADI card of one slot: the TDM card wins. A type that the hubs contradict
    // is reported and kept.
    environment.SetEnvironment(eFOHRackType_FOHRack, 0, true, false, true, false, true, true,
                               false);
    EXPECT_EQ(eFOHRackType_FOHRack, environment.mMainRackType);
    EXPECT_FALSE(environment.mMADI1Present);
    EXPECT_TRUE(environment.mMADI2Present);
    // The argument was 0 cards, which is raised to 1.
    EXPECT_EQ(1, environment.mNumMixEngineCards);
    EXPECT_THAT(mMark.Since(), HasSubstr("'mMainRackType == DetermineMainRackType()' failed"));

    // On a Mix Rack a second card needs a first one.
    environment.SetEnvironmentFromPresence(3, true, false, false, true, false, false, false);
    EXPECT_EQ(eFOHRackType_MixRack, environment.mMainRackType);
    EXPECT_FALSE(environment.mJessek2Present);
    // Changing the type applies the TN48's rules to the environment already there: the main I/O is
    // switched on and three cards become 2.
    environment.SetMainRackType(eFOHRackType_TN48);
    EXPECT_TRUE(environment.mTN48MainIOPresent);
    EXPECT_EQ(2, environment.mNumMixEngineCards);

    environment.SetDetected(3, false, false, true, false, false, true, false, 29, 27);
    EXPECT_EQ(29, environment.mNumDSPs);
    // The detected count of 29 lasts until a setter recounts: 3 cards times 9 is 27.
    environment.SetMADI1Present(true);
    EXPECT_EQ(27, environment.mNumDSPs) << "a setter counts nine DSPs a card";
    EXPECT_EQ(1, environment.GetMADICardMode()) << "both MADI cards";
}

TEST_F(CME_HWEnvironmentTest, TheRackTypeComesFromTheHubsAndTheBoard)
{
    CME_HWEnvironment environment;
    environment.mBrel48APresent = true;
    EXPECT_EQ(eFOHRackType_MixRack, environment.DetermineMainRackType());
    CME_HWEnvironment::SetMotherboardQuery(TN48Board);
    EXPECT_EQ(eFOHRackType_TN48, environment.DetermineMainRackType());
    // The board is only half the answer: with the query still in place but no hub, the result is
    // an FOH Rack.
    environment.mBrel48APresent = false;
    EXPECT_EQ(eFOHRackType_FOHRack, environment.DetermineMainRackType());
}

TEST_F(CME_HWEnvironmentTest, TheRegistryKeepsTheEnvironment)
{
    CME_HWEnvironment environment;
    EXPECT_FALSE(environment.ReadFromRegistry());
    EXPECT_EQ(CME_HWEnvironment().mNumMixEngineCards, environment.mNumMixEngineCards);
    EXPECT_EQ(18, environment.mNumMixEngineDSPs) << "the defaults stand for what is missing";

    environment.SetEnvironment(eFOHRackType_MixRack, 3, true, true, true, false, false, true,
                               false);
    environment.WriteToRegistry();
    CME_HWEnvironment read;
    ASSERT_TRUE(read.ReadFromRegistry());
    EXPECT_EQ(environment, read);
    EXPECT_STREQ("Mix Rack, 3 Mix Engines, Jessek1, MADI 2, Brel48A, Brel48B",
                 read.GetDescription().c_str());

    // A rack type out of range is taken from the hubs and the main I/O.
    ASSERT_TRUE(Cmn_Preferences::Registry.Write("Config HW Main Rack Type", int32_t(7)));
    // With the stored type unusable, this entry decides for the TN48. The read then applies that
    // type's rules as well, so the stored 3 cards come back as 2 and the option cards drop out of
    // the text.
    ASSERT_TRUE(Cmn_Preferences::Registry.Write("Config HW TN48 Main IO Present", true));
    ASSERT_TRUE(read.ReadFromRegistry());
    EXPECT_EQ(eFOHRackType_TN48, read.mMainRackType);
    EXPECT_STREQ("TN48, 2 Mix Engines, Brel48A, Brel48B, TeskMainIO",
                 read.GetDescription().c_str());

    // The name comes from the registry, not from an environment: it is Jessek2 until an
    // environment with a MADI card in the second slot has been written.
    EXPECT_STREQ("Jessek2", CME_HWEnvironment::GetLastOrvend2CardName());
    environment.WriteLastOrvend2CardPresent();
    EXPECT_STREQ("MADI 2", CME_HWEnvironment::GetLastOrvend2CardName());
    EXPECT_STREQ("MADI 2", environment.GetSecondOptionCardName());
    EXPECT_STREQ("Jessek1", environment.GetFirstOptionCardName());
}
