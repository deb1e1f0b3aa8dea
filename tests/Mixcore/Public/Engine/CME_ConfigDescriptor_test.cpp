/*
 * Exercises the engine configuration: how it is stored and read back, fitted to a rack, shrunk to
 * the DSPs at hand and described in words. The fixture's two builders supply the inputs, a
 * configuration from three counts and an environment from a rack type and a card count; the tests
 * then change single fields and call the method under test. The fixture's log mark lets a test
 * check that a bad value was reported or that nothing was. The registry tests work under a
 * preferences root set before each test.
 */
#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"

#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "tests/LSCmn/Kt_LogSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

namespace
{
class CME_ConfigDescriptorTest : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
    }

    // Fields not named here stay as value initialisation makes them. The bus mode is fixed to 16
    // auxes with mono groups, which the default-config test relies on when it compares whole
    // objects.
    static CME_ConfigDescriptor Config(int32_t inChannels, int32_t inFXReturns, int32_t inGEQs)
    {
        CME_ConfigDescriptor config{};
        config.mNumChannels = inChannels;
        config.mNumFXReturns = inFXReturns;
        config.mNumGEQs = inGEQs;
        config.mBusConfigMode = eBusConfigMode_16AuxSends_MonoGroups;
        return config;
    }
    // The third argument is on for the racks other than the FOH one and the last only for a TN48,
    // so that the presence flags agree with the type; SetEnvironment reports a type that they
    // contradict. No option card is present.
    static CME_HWEnvironment Environment(int32_t inType, int32_t inCards)
    {
        CME_HWEnvironment environment;
        environment.SetEnvironment(inType, inCards, inType != eFOHRackType_FOHRack, false, false,
                                   false, false, false, inType == eFOHRackType_TN48);
        return environment;
    }
};
} // namespace

TEST_F(CME_ConfigDescriptorTest, TheRegistryKeepsEveryField)
{
    CME_ConfigDescriptor config = Config(64, 8, 24);
    config.mLCRNotLRMPanning = true;
    config.mBusConfigMode = eBusConfigMode_24AuxSends_VariableGroups;
    config.mInputSource1To48 = eInputSource_MADI;
    config.mInputSource49To96 = eInputSource_Jessek;
    config.mEnableStage2 = config.mEnableOrvend2 = config.mOrvend2MirrorsOrvend1 = true;
    // Missing soundcheck flags read as on, so only a stored false can bring this one back as off.
    config.mUseOrvend1ForVSC = false;
    config.mUseOrvend2ForVSC = true;
    config.WriteToRegistry();

    CME_ConfigDescriptor read{};
    ASSERT_TRUE(read.ReadFromRegistry());
    EXPECT_EQ(config, read);
    EXPECT_TRUE(mMark.Since().empty()) << mMark.Since();
}

// Older preferences know the bus mode only as the aux-count flag; the virtual-soundcheck flags
// default to on, the other flags to off, and an input source out of range keeps the field.
TEST_F(CME_ConfigDescriptorTest, MissingOlderAndInvalidValues)
{
    Cmn_Registry& key = Cmn_Preferences::Registry;
    for (const char* name :
         {"Config Channel Count", "Config FX Return Count", "Config Bus Mode",
          "Config Graphic EQ Count", "Config LCR Not LRM Panning Mode", "Config Input Source 1",
          "Config Input Source 2", "Config Enable Stage2", "Config Enable Jessek2",
          "Config Orvend2 Mirrors Orvend1", "Config Use Orvend1 For VSC",
          "Config Use Orvend2 For VSC"})
        key.Delete(name);
    CME_ConfigDescriptor config{};
    EXPECT_FALSE(config.ReadFromRegistry());
    for (const char* name : {"Config Channel Count", "Config FX Return Count",
                             "Config Graphic EQ Count", "Config LCR Not LRM Panning Mode"})
        ASSERT_TRUE(key.Write(name, int32_t(16)));
    EXPECT_FALSE(config.ReadFromRegistry()) << "neither bus mode value";

    ASSERT_TRUE(key.Write("Config 16 Auxes Not Stereo Groups", int32_t(1)));
    ASSERT_TRUE(key.Write("Config Input Source 1", int32_t(7)));
    // The stored 7 is no known input source. The field is preset so that finding the same value
    // afterwards shows that the bad entry was passed over while the read as a whole succeeded.
    config.mInputSource1To48 = eInputSource_Jessek;
    ASSERT_TRUE(config.ReadFromRegistry());
    EXPECT_EQ(eBusConfigMode_16AuxSends_MonoGroups, config.mBusConfigMode);
    EXPECT_EQ(eInputSource_Jessek, config.mInputSource1To48);
    EXPECT_TRUE(config.mUseOrvend1ForVSC && config.mUseOrvend2ForVSC);
    EXPECT_FALSE(config.mEnableStage2 || config.mEnableOrvend2 || config.mOrvend2MirrorsOrvend1);
    EXPECT_THAT(mMark.Since(), HasSubstr("'value >= eInputSource_FirstChoice && value <= "
                                         "eInputSource_LastChoice' failed"));

    // An invalid bus mode makes the whole read fail, unlike an invalid input source. The older
    // flag is still stored as 1 but does not stand in once the newer entry exists.
    ASSERT_TRUE(key.Write("Config Bus Mode", int32_t(3)));
    EXPECT_FALSE(config.ReadFromRegistry());
    EXPECT_THAT(mMark.Since(), HasSubstr("'value >= eBusConfigMode_FirstChoice && value <= "
                                         "eBusConfigMode_LastChoice' failed"));
}

TEST_F(CME_ConfigDescriptorTest, CountsAreRoundedAndClampedToTheRackType)
{
    // Channel counts go up to a supported one and then down to the rack's limit: 40 becomes 48 and
    // 72 becomes 80, while 96 becomes 64 on a TN48 and 80 on a Mix Rack. FX returns go down to 8
    // or 16, with 8 as the least: 13 gives 8, 17 gives 16, 0 gives 8. Graphic EQs go down to a
    // multiple of 8, so 30 gives 24 and 7 gives 0.
    struct Case
    {
        int32_t mRackType, mChannels, mFXReturns, mGEQs;
        int32_t mWantChannels, mWantFXReturns, mWantGEQs;
    };
    const Case cases[] = {
        {eFOHRackType_FOHRack, 40, 16, 16, 48, 16, 16},
        {eFOHRackType_FOHRack, 20, 13, 30, 24, 8, 24},
        {eFOHRackType_TN48, 96, 16, 8, 64, 8, 8},
        {eFOHRackType_FOHRack, 8, 0, 0, 16, 8, 0},
        {eFOHRackType_FOHRack, 72, 17, 7, 80, 16, 0},
        {eFOHRackType_MixRack, 96, 24, 24, 80, 16, 24},
    };
    for (const Case& c : cases)
    {
        CME_ConfigDescriptor config = Config(c.mChannels, c.mFXReturns, c.mGEQs);
        config.ApplyHardwareLimits(Environment(c.mRackType, 2));
        EXPECT_EQ(c.mWantChannels, config.mNumChannels) << c.mRackType << " " << c.mChannels;
        EXPECT_EQ(c.mWantFXReturns, config.mNumFXReturns) << c.mFXReturns;
        EXPECT_EQ(c.mWantGEQs, config.mNumGEQs) << c.mGEQs;
    }
}

TEST_F(CME_ConfigDescriptorTest, DSPsNeeded)
{
    const CME_HWEnvironment environment = Environment(eFOHRackType_FOHRack, 2);
    CME_ConfigDescriptor config = Config(48, 16, 16);
    EXPECT_EQ(13, config.GetNumberDSPsNeeded(environment));
    EXPECT_EQ(18 - 13, config.GetNumberSpareDSPs(environment));
    config.mEnableStage2 = true;
    EXPECT_EQ(14, config.GetNumberDSPsNeeded(environment));
    // Switched off again so that the next figure shows the second option card alone: 15 - 13 = 2
    // DSPs, against 1 for the second stage.
    config.mEnableStage2 = false;
    config.mEnableOrvend2 = true;
    EXPECT_EQ(15, config.GetNumberDSPsNeeded(environment));
    // The second stage does not cost a flat single DSP: this small configuration needs 12 with it,
    // while 32 channels without it fit into 8 in the next test.
    CME_ConfigDescriptor small = Config(16, 8, 0);
    small.mEnableStage2 = true;
    EXPECT_EQ(12, small.GetNumberDSPsNeeded(environment));
}

// One card has nine DSPs: graphic EQs go first, then FX returns, then channels.
TEST_F(CME_ConfigDescriptorTest, TheBestConfigShrinksUntilTheDSPsSuffice)
{
    const CME_HWEnvironment oneCard = Environment(eFOHRackType_FOHRack, 1);
    CME_ConfigDescriptor config = Config(48, 16, 16);
    EXPECT_FALSE(config.IsSupported(oneCard));
    // The start needs 13 DSPs and the card has 9. The 16 EQs are given up, the returns halve to 8
    // and the channels drop to 32, which needs 8 and fits.
    ASSERT_TRUE(config.MakeBestConfig(oneCard));
    EXPECT_EQ(32, config.mNumChannels);
    EXPECT_EQ(8, config.mNumFXReturns);
    EXPECT_EQ(0, config.mNumGEQs);
    EXPECT_EQ(8, config.GetNumberDSPsNeeded(oneCard));
    EXPECT_TRUE(config.IsSupported(oneCard));

    CME_HWEnvironment tooFew;
    // With five DSPs no configuration fits. The fields set below differ from what a failure leaves
    // behind, so the checks show which of them it clears.
    tooFew.SetDetected(1, false, false, false, false, false, false, false, 5, 5);
    CME_ConfigDescriptor failed = Config(48, 16, 16);
    failed.mLCRNotLRMPanning = true;
    failed.mOrvend2MirrorsOrvend1 = failed.mUseOrvend1ForVSC = true;
    EXPECT_FALSE(failed.MakeBestConfig(tooFew));
    EXPECT_EQ(0, failed.mNumChannels + failed.mNumFXReturns + failed.mNumGEQs);
    EXPECT_FALSE(failed.mLCRNotLRMPanning);
    EXPECT_EQ(eBusConfigMode_8AuxSends_StereoGroups, failed.mBusConfigMode);
    EXPECT_TRUE(failed.mUseOrvend1ForVSC) << "the soundcheck flags stay";
}

TEST_F(CME_ConfigDescriptorTest, StageAndOptionCardRulesFollowTheHardware)
{
    // Variable groups exist on every rack type.
    for (int32_t type : {eFOHRackType_FOHRack, eFOHRackType_MixRack, eFOHRackType_TN48})
    {
        CME_ConfigDescriptor config = Config(48, 8, 0);
        config.mBusConfigMode = eBusConfigMode_24AuxSends_VariableGroups;
        config.ApplyHardwareLimits(Environment(type, 2));
        EXPECT_EQ(eBusConfigMode_24AuxSends_VariableGroups, config.mBusConfigMode) << type;
    }

    CME_HWEnvironment cards;
    // These flags put a TDM card in the first slot and a MADI card in the second, so MADI for
    // inputs 1-48 finds no card and falls back to the stage.
    cards.SetEnvironment(eFOHRackType_FOHRack, 2, false, false, true, false, false, true, false);
    CME_ConfigDescriptor config = Config(48, 16, 16);
    config.mEnableOrvend2 = config.mOrvend2MirrorsOrvend1 = true;
    config.mInputSource1To48 = eInputSource_MADI; // no first MADI card
    config.ApplyHardwareLimits(cards);
    EXPECT_EQ(eInputSource_Stage, config.mInputSource1To48);
    EXPECT_TRUE(config.mOrvend2MirrorsOrvend1);
    EXPECT_EQ(eInputSource_Stage, config.mInputSource49To96) << "a mirror takes no inputs";

    config.mOrvend2MirrorsOrvend1 = false;
    config.ApplyHardwareLimits(cards);
    EXPECT_EQ(eInputSource_MADI, config.mInputSource49To96) << "the second card feeds 49-96";

    // A Mix Rack has no second stage; one card has too few DSPs for it anyway.
    config.mEnableStage2 = true;
    config.ApplyHardwareLimits(Environment(eFOHRackType_MixRack, 2));
    EXPECT_FALSE(config.mEnableStage2);
    EXPECT_FALSE(config.mEnableOrvend2) << "no second card is present";
    // The call above has cleared the flag, so it is set again; otherwise the one-card check would
    // pass without testing anything.
    config.mEnableStage2 = true;
    config.ApplyHardwareLimits(Environment(eFOHRackType_FOHRack, 1));
    EXPECT_FALSE(config.mEnableStage2);
}

TEST_F(CME_ConfigDescriptorTest, DefaultsNamesAndDescriptions)
{
    CME_ConfigDescriptor config{};
    config.MakeDefaultConfig(Environment(eFOHRackType_FOHRack, 2));
    EXPECT_STREQ("48 channels, 16 FX returns, 16 Graphic EQ, 16 Auxes + 8 Mono Groups, LR+M, "
                 "Inputs 1-48 from Stage 1",
                 config.GetDescription().c_str());
    // A part appears in the text only when it applies: the second stage and inputs 49-96 were
    // absent above. The soundcheck flag of the first card turns its wording to Virtual Soundcheck,
    // while the second card, whose flag is not set here, reads Input Mode.
    config.mEnableStage2 = true;
    config.mInputSource1To48 = eInputSource_Jessek;
    config.mUseOrvend1ForVSC = true;
    config.mInputSource49To96 = eInputSource_MADI;
    EXPECT_STREQ("48 channels, 16 FX returns, 16 Graphic EQ, 16 Auxes + 8 Mono Groups, LR+M, "
                 "Stage 2 Enabled, Inputs 1-48 from Jessek1 Virtual Soundcheck, Inputs 49-96 "
                 "from MADI 2 Input Mode",
                 config.GetDescription().c_str());

    CME_ConfigDescriptor small{};
    small.MakeDefaultConfig(Environment(eFOHRackType_TN48, 1));
    EXPECT_EQ(Config(48, 8, 16), small) << "a TN48 has two cards and eight FX returns";
    small.MakeDefaultConfig(Environment(eFOHRackType_FOHRack, 1));
    EXPECT_EQ(Config(32, 8, 0), small);

    EXPECT_EQ(8, CME_ConfigDescriptor::GetNumberAuxSendsInUse(0));
    EXPECT_EQ(24, CME_ConfigDescriptor::GetNumberAuxSendsInUse(2));
    config.mBusConfigMode = eBusConfigMode_24AuxSends_VariableGroups;
    EXPECT_EQ(16, config.GetNumberAuxes());
    EXPECT_TRUE(config.IsVarGroups());
    // 5 is no known mode, and each function has its own fallback for it: 16 for the number of
    // auxes, the text of the 8-aux mode for the name.
    config.mBusConfigMode = 5;
    EXPECT_EQ(16, config.GetNumberAuxes());
    EXPECT_STREQ("8 Auxes + 8 Stereo Groups", CME_ConfigDescriptor::GetBusConfigModeName(5));
    config.mInputSource49To96 = 3;
    EXPECT_STREQ("Inputs 49-96 from unknown source", config.GetInputs49To96SourceName());
    const std::string log = mMark.Since();
    EXPECT_THAT(log, HasSubstr("'false' failed"));
    EXPECT_THAT(log, HasSubstr("'inBusConfigMode == eBusConfigMode_8AuxSends_StereoGroups'"));
}
