/*
 * Checks three parts of the program's start-up without starting the program: the choice between
 * reset and reconnect, the text that describes a reduced configuration, and the clearing of the
 * clients' shared update blocks. The first two are plain calls compared with expected results; the
 * last works on real named blocks, opened twice to show that both views share their bits.
 */
#include "Mixcore/Program/DM_Mixcore.h"

#include "Mixcore/Clients/DM_UpdateBlocks.h"
#include "Mixcore/MixEngine/Source/CME_IF_MixEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(DM_MixcoreStartup, TheArgumentOrElseThePreferenceDecidesWhetherToReconnect)
{
    // The program's name is the first argument, so a count of 1 means none was given and the
    // preference decides, any value but 0 in these rows meaning reconnect. Otherwise "reset" in
    // any letter case refuses and another word reconnects, whatever the preference says.
    const struct
    {
        std::vector<const char*> mArguments;
        int32_t mPreference;
        bool mReconnect;
    } cases[] = {
        {{"Mixcore", "reset"}, 1, false},
        {{"Mixcore", "RESET"}, 1, false},
        {{"Mixcore", "reconnect"}, 0, true},
        {{"Mixcore", "whatever"}, 0, true},
        {{"Mixcore"}, 0, false},
        {{"Mixcore"}, 7, true},
        {{"Mixcore", "ReSeT", "extra"}, 1, false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.mReconnect, DM_WantsReconnect(int(test.mArguments.size()),
                                                     test.mArguments.data(), test.mPreference))
            << test.mArguments.size() << " " << test.mArguments.back();
}

TEST(DM_MixcoreStartup, AReducedConfigurationNamesWhatWasRequestedBesideWhatIsProvided)
{
    CME_ConfigDescriptor requested{};
    requested.mNumberChannels = 96;
    requested.mNumberFXReturns = 16;
    requested.mNumberGEQs = 24;
    requested.mLCRNotLRM = true;
    requested.mBusConfigMode = eBusConfigMode_16AuxesAnd8VariableGroups;
    requested.mEnableStage2 = true;
    requested.mInputSource49To96 = eInputSource_Jessek;
    // Starting from a copy leaves just the five fields changed below different; only their lines
    // may name a request in brackets.
    CME_ConfigDescriptor actual = requested;
    actual.mNumberChannels = 64;
    actual.mNumberGEQs = 8;
    actual.mLCRNotLRM = false;
    actual.mEnableStage2 = false;
    actual.mInputSource49To96 = eInputSource_StageRacks;

    const std::string text =
        DM_DescribeConfigReduction(requested, actual, CME_GetStandAloneMixEngine()).c_str();
    EXPECT_EQ("\t64 input channels (96 were requested)"
              "\n\t16 FX returns"
              "\n\t8 graphic EQs (24 were requested)"
              "\n\tLR+M Panning Mode (LCR Panning Mode was requested)"
              "\n\t16 Auxes + 8 Variable Groups (24 bus)"
              "\n\tStage 2 disabled (Stage 2 enabled was requested)"
              "\n\tOrvend2 disabled"
              "\n\tOrvend2 doesn't mirror Orvend1"
              "\n\tInputs 1-48 from Stage 1"
              "\n\tInputs 49-96 from Stage 2 (Inputs 49-96 from Jessek2 requested)",
              text);
}

// A client that starts afresh must start from a clear block: a block is clear when made, also
// when it re-uses a live one, and can be cleared whole while clients look at it.
TEST(DM_MixcoreStartup, UpdateBlocksStartClearAndCanBeClearedWhole)
{
    DM_UpdateBlocks blocks;
    ASSERT_TRUE(blocks.Create());
    DM_UpdateBits* gui = blocks.Get(eDM_Client_GUI).GetBits();
    ASSERT_NE(nullptr, gui);
    // The first and the last property's bits, so that a clearing which stops short at either end
    // is noticed.
    EXPECT_TRUE(gui->Set(0, true));
    EXPECT_TRUE(gui->Set(DM_PropertyBase::cMaxNumberProperties - 1, true));

    // A second object under the same name, made while the first is still in use.
    DM_UpdateBlock again(cDMClients[eDM_Client_GUI].mUpdateBlock);
    ASSERT_TRUE(again.Create());
    EXPECT_TRUE(again.GetBits()->IsNone());
    EXPECT_TRUE(gui->IsNone()); // the same shared words

    EXPECT_TRUE(gui->Set(4711, true));
    blocks.Get(eDM_Client_GUI).ClearAll();
    EXPECT_TRUE(gui->IsNone());
    // Nothing was set here: the GUI's bits must not appear in another client's block.
    EXPECT_TRUE(blocks.Get(eDM_Client_QAT).GetBits()->IsNone());
}
