/*
 * Exercises the stand-alone mix engine through the CME_IF_MixEngine interface: its stored
 * settings, its default configurations, its description texts and its feature table. Settings
 * travel through the preferences registry, which the tests reach either by the engine's own write
 * and read calls or by writing single values under their names. A hardware environment drives the
 * rest, since the default configuration, the description and the feature support are all derived
 * from it.
 */
#include "Mixcore/MixEngine/Source/CME_IF_MixEngine.h"

#include "LSCmn/Cmn_Registry.h"
#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class CME_StandAloneMixEngineTest : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        // The engine and the test that writes single values both work below this root, so it has
        // to be set before either touches the registry.
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
    }
    CME_IF_MixEngine& mEngine = CME_GetStandAloneMixEngine();
};
} // namespace

TEST_F(CME_StandAloneMixEngineTest, ConfigurationAndEnvironmentAreKeptInThePreferences)
{
    CME_ConfigDescriptor config{};
    CME_HWEnvironment environment;
    // With nothing stored yet, both reads report failure instead of handing back defaults as a
    // success.
    EXPECT_FALSE(mEngine.ReadConfiguration(config));
    EXPECT_FALSE(mEngine.GetHWEnvironment(environment));

    environment.SetEnvironment(eMainRackType_MixRack, 3, true, false, true, false, false, true,
                               false);
    config = mEngine.GetDefaultConfiguration(environment);
    config.mEnableStage2 = true;
    config.mInputSource1To48 = eInputSource_Lurren;
    mEngine.WriteConfiguration(config);
    mEngine.WriteHWEnvironment(environment);

    // Fresh objects, so the equality below can only come from what the reads filled in.
    CME_ConfigDescriptor readConfig{};
    CME_HWEnvironment readEnvironment;
    ASSERT_TRUE(mEngine.ReadConfiguration(readConfig));
    ASSERT_TRUE(mEngine.GetHWEnvironment(readEnvironment));
    EXPECT_EQ(config, readConfig);
    EXPECT_EQ(environment, readEnvironment);
}

// A registry written by an older version knows the bus mode only as its aux-count flag; the
// virtual-soundcheck flags default to on and a source out of range stays as it was.
TEST_F(CME_StandAloneMixEngineTest, MissingAndOlderValuesReadAsTheirDefaults)
{
    Cmn_Registry& key = Cmn_Preferences::Registry;
    // These four values alone do not make a readable configuration: the read still fails until the
    // two further down are written.
    for (const char* name : {"Config Channel Count", "Config FX Return Count",
                             "Config Graphic EQ Count", "Config LCR Not LRM Panning Mode"})
        ASSERT_TRUE(key.Write(name, int32_t(16)));
    CME_ConfigDescriptor config{};
    EXPECT_FALSE(mEngine.ReadConfiguration(config));

    ASSERT_TRUE(key.Write("Config 16 Auxes Not Stereo Groups", int32_t(1)));
    // 7 names no input source, so the read succeeds but leaves the field as config already held
    // it.
    ASSERT_TRUE(key.Write("Config Input Source 1", int32_t(7)));
    ASSERT_TRUE(mEngine.ReadConfiguration(config));
    EXPECT_EQ(eBusConfigMode_16AuxesAnd8MonoGroups, config.mBusConfigMode);
    EXPECT_EQ(eInputSource_StageRacks, config.mInputSource1To48);
    EXPECT_TRUE(config.mFirstCardForVirtualSoundcheck);
    EXPECT_TRUE(config.mSecondCardForVirtualSoundcheck);
    EXPECT_FALSE(config.mEnableStage2);
}

TEST_F(CME_StandAloneMixEngineTest, DescriptionsNameTheConfigurationAndTheHardware)
{
    CME_HWEnvironment environment;
    // An environment as constructed describes itself as a FOH Rack with two engines, which gives
    // 48 channels, 16 returns and 16 EQs; one engine gives 32, 8 and 0 below.
    CME_ConfigDescriptor config = mEngine.GetDefaultConfiguration(environment);
    EXPECT_STREQ("48 channels, 16 FX returns, 16 Graphic EQ, 16 Auxes + 8 Mono Groups, LR+M, "
                 "Inputs 1-48 from Stage 1",
                 mEngine.GetDescription(config).c_str());
    // Enabling Stage 2 adds both its own entry and the source of inputs 49-96; the first card's
    // flag adds the soundcheck wording to inputs 1-48.
    config.mEnableStage2 = true;
    config.mInputSource1To48 = eInputSource_Jessek;
    config.mFirstCardForVirtualSoundcheck = true;
    EXPECT_STREQ("48 channels, 16 FX returns, 16 Graphic EQ, 16 Auxes + 8 Mono Groups, LR+M, "
                 "Stage 2 Enabled, Inputs 1-48 from Jessek1 Virtual Soundcheck, Inputs 49-96 "
                 "from Stage 2",
                 mEngine.GetDescription(config).c_str());

    EXPECT_STREQ("FOH Rack, 2 Mix Engines", mEngine.GetDescription(environment).c_str());
    environment.SetEnvironment(eMainRackType_TN48, 1, true, false, false, false, false, false,
                               true);
    EXPECT_STREQ("TN48, 1 Mix Engine, Brel48A, TeskMainIO",
                 mEngine.GetDescription(environment).c_str());
    // One card: the smallest configuration.
    const CME_ConfigDescriptor small = mEngine.GetDefaultConfiguration(environment);
    EXPECT_EQ(32, small.mNumberChannels);
    EXPECT_EQ(8, small.mNumberFXReturns);
    EXPECT_EQ(0, small.mNumberGEQs);
}

TEST_F(CME_StandAloneMixEngineTest, FeatureSupportFollowsTheRackType)
{
    CME_HWEnvironment environment;
    EXPECT_EQ(2, mEngine.GetFeatureSupport(environment, 13));
    EXPECT_EQ(2, mEngine.GetFeatureSupport(environment, 19));
    EXPECT_EQ(2, mEngine.GetFeatureSupport(environment, 8));
    environment.SetEnvironment(eMainRackType_TN48, 2, true, false, false, false, false, false,
                               false);
    EXPECT_EQ(3, mEngine.GetFeatureSupport(environment, 19));
    EXPECT_EQ(0, mEngine.GetFeatureSupport(environment, 8));
    // Row 25 lies outside the table: the result is -1 and the failed range condition lands in the
    // log, where 0 is an ordinary answer for a valid row.
    EXPECT_EQ(-1, mEngine.GetFeatureSupport(environment, 25));
    EXPECT_NE(std::string::npos, mMark.Since().find("inRow >= 0 && inRow < kFeatureRows"));
}
