// The stage rack and hub behaviours on the stand-alone editor's console, as the start-up installs
// them: new card lists reach the card positions, the hardware environment lays the positions out,
// a rack coming up is announced, the hub's power supplies are reported, output card settings raise
// the tick's flags, the surface's type reaches the rack, and the stages' module tables follow the
// hardware.
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Behaviours/DM_IF_Behaviours.h"
#include "Mixcore/Behaviours/DM_StageBehaviours.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/ServerConsole/DM_TickFlags.h"

#include "tests/Mixcore/Behaviours/Kt_InstalledConsole.h"
#include "tests/Mixcore/Public/Engine/Kt_FakeRack.h"

#include <gmock/gmock.h>

#include <cstring>

namespace
{
using testing::ElementsAre;
using testing::HasSubstr;

SStageIOCardLocation At(int32_t inRack, int32_t inSlot)
{
    return {inRack, inSlot};
}

// Records every value of the bulk-change flag.
class Kt_FlagRecorder : public DM_ValueChangedBehavior<bool>
{
public:
    explicit Kt_FlagRecorder(std::vector<bool>& outValues) : mValues(outValues) {}
    void OnValueChanged(DM_Property<bool>*, const bool* inValue) override
    {
        mValues.push_back(*inValue);
    }

private:
    std::vector<bool>& mValues;
};

class DM_StageBehaviours : public Kt::InstalledConsole
{
protected:
    void SetUp() override
    {
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        ASSERT_TRUE(gMixcoreSettings.Create(Cmn_Preferences::Registry, PREFERENCE_DM_SETTINGS));
        Kt::InstalledConsole::SetUp();
        // The stand-alone editor's rack with its cards' DSPs, running the configuration it
        // carries, so that a new environment that carries it too is taken without a restart.
        CME_HWEnvironment environment;
        environment.SetEnvironment(eFOHRackType_FOHRack, CME_HWEnvironment::cDefaultNumberCards,
                                   false, false, false, false, false, false, false);
        mConsole->mCurrentHWEnvironment.SetValue(environment);
        CME_ConfigDescriptor configuration = mConsole->mConfiguration.GetValue();
        ASSERT_TRUE(configuration.MakeBestConfig(environment));
        mConsole->mConfiguration.SetValue(configuration);
    }
    void TearDown() override
    {
        gFXRack = nullptr;
        Kt::InstalledConsole::TearDown();
        gMixcoreSettings.Close();
    }
    std::vector<int32_t> CardTypes(bool inInputs)
    {
        std::vector<int32_t> types;
        for (auto& card : inInputs ? mConsole->mStageInputCards : mConsole->mStageOutputCards)
            types.push_back(static_cast<int32_t>(card.GetValue()));
        return types;
    }
    void SetEnvironment(bool inHub)
    {
        CME_HWEnvironment environment = mConsole->mCurrentHWEnvironment.GetValue();
        environment.mBrel48APresent = inHub;
        mConsole->mCurrentHWEnvironment.RequestSetValue(environment);
    }
    static SModuleStateInformation Status(uint32_t inState, uint32_t inModules)
    {
        SModuleStateInformation status;
        const uint32_t words[2] = {inState, inModules};
        std::memcpy(static_cast<void*>(&status), words, sizeof words);
        return status;
    }
};

// Stage rack 1's new cards: traced, its output cards' A-Net test modes off, the pair links
// refreshed on the next tick, and the positions it feeds take the cards; its bank selector coming
// back to it applies the kept list again.
TEST_F(DM_StageBehaviours, ARackCardListReachesThePositionsItFeeds)
{
    DM_ServerConsole& c = *mConsole;
    for (int32_t card : {2, 9})
        DM_ANetTestMode(c, card).SetValue(true);
    gPairLinksDirty = false;
    SStageCards<PStageRackCards> cards;
    const int32_t kinds[12] = {1, 1, 3, 0, 0, 7, 2, 5, 0, 0, 0, 4};
    std::copy(std::begin(kinds), std::end(kinds), cards.mCards);
    const KtLog::Mark mark;
    c.mStageCards[0].RequestSetValue(cards);
    const std::string log = mark.Since();
    EXPECT_THAT(log, HasSubstr("Stage Rack 1 Input cards: Analog Input (KZU), Analog Input (KZU), "
                               "Digital Input (QEL), -, -, Analog Input (KE16)."));
    EXPECT_THAT(log,
                HasSubstr("Stage Rack 1 Output cards: Analog Output (KZE), A-Net Output (KEW), "
                          "-, -, -, Digital Output (QEK)."));
    EXPECT_FALSE(DM_ANetTestMode(c, 2).GetValue());
    EXPECT_TRUE(DM_ANetTestMode(c, 9).GetValue());
    EXPECT_TRUE(gPairLinksDirty);
    EXPECT_THAT(CardTypes(true), ElementsAre(1, 1, 3, 0, 0, 7, 0, 0, 0, 0, 0, 0));
    EXPECT_THAT(CardTypes(false), ElementsAre(2, 5, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0));
    // Another card in a slot that held one asks the user only on the console, not here.
    EXPECT_EQ(DM_InputCardChangedAlert(c).GetValue(), eAlertControl_Close);

    c.mStageInputCards[2].SetValue(eStageIOCard_None);
    DM_StageCardBankSelector(c, 0).RequestSetValue(static_cast<EStageIOCardLocation>(2));
    EXPECT_EQ(c.mStageInputCards[2].GetValue(), eStageIOCard_None);
    DM_StageCardBankSelector(c, 0).RequestSetValue(static_cast<EStageIOCardLocation>(1));
    EXPECT_EQ(c.mStageInputCards[2].GetValue(), eStageIOCard_DigitalInput);

    // The same list again changes nothing, so nothing runs.
    gPairLinksDirty = false;
    c.mStageCards[0].RequestSetValue(cards);
    EXPECT_FALSE(gPairLinksDirty);
}

// A hardware environment with the I/O hub, under bulk changes: its three input slots and two
// output slots take two positions each (output positions 4 and 5 none), stage rack 2 the second
// bank; the DSP card list follows the environment. The hub's cards then reach its positions, and
// the hardware configuration is stored.
TEST_F(DM_StageBehaviours, TheHubsEnvironmentLaysOutThePositionsAndItsCardsFillThem)
{
    DM_ServerConsole& c = *mConsole;
    std::vector<bool> bulk;
    DM_BulkChange(c).AddValueChangedBehavior(new Kt_FlagRecorder(bulk));
    SetEnvironment(true);
    // The layout, then the strips the new environment lacks let go, each under its bulk change.
    EXPECT_THAT(bulk, ElementsAre(true, false, true, false));
    for (int32_t position = 0; position < 12; ++position)
    {
        EXPECT_EQ(c.mStageInputCardLocations[position].GetValue(),
                  position < 6 ? At(3, position / 2) : At(2, position - 6))
            << position;
        EXPECT_EQ(c.mStageOutputCardLocations[position].GetValue(),
                  position < 4   ? At(3, 3 + position / 2)
                  : position < 6 ? At(0, 0)
                                 : At(2, position))
            << position;
    }
    EXPECT_EQ(DM_StageCardBankSelector(c, 0).GetValue(), static_cast<EStageIOCardLocation>(3));
    EXPECT_EQ(DM_StageCardBankSelector(c, 1).GetValue(), static_cast<EStageIOCardLocation>(2));
    // Two cards of nine DSPs; those the configuration uses first, the rest available.
    const DM_FXCards cards = c.mFXCards.GetValue();
    ASSERT_EQ(cards.mCount, 2);
    EXPECT_STREQ(cards.mCards[1].mName, "Mix Engine #2");
    const CME_HWEnvironment environment = c.mCurrentHWEnvironment.GetValue();
    const int32_t used =
        environment.mNumDSPs - c.mConfiguration.GetValue().GetNumberSpareDSPs(environment);
    ASSERT_LT(used, 18);
    for (int32_t dsp = 0; dsp < 18; ++dsp)
    {
        const DM_FXCardEntry& entry = cards.mCards[dsp / 9].mEntries[dsp % 9];
        EXPECT_STREQ(entry.mName, dsp < used ? "Mix Engine" : "Available") << dsp;
        EXPECT_EQ(entry.mEffect, 100);
    }

    SStageCards<PBrel48Cards> hubCards;
    const int32_t kinds[5] = {7, 7, 3, 8, 11};
    std::copy(std::begin(kinds), std::end(kinds), hubCards.mCards);
    const KtLog::Mark mark;
    DM_HubCards(c).RequestSetValue(hubCards);
    EXPECT_THAT(mark.Since(), HasSubstr("slot 5: A-Net Output (KN16), not connected"));
    EXPECT_THAT(CardTypes(true), ElementsAre(7, 7, 7, 7, 3, 3, 0, 0, 0, 0, 0, 0));
    EXPECT_THAT(CardTypes(false), ElementsAre(8, 8, 11, 11, 0, 0, 0, 0, 0, 0, 0, 0));
    int32_t consoleType = 0;
    EXPECT_TRUE(gMixcoreSettings.Read("Console Type", consoleType));

    SBrel48SlotConnections connections;
    connections.mSlots[0] = 1;
    const KtLog::Mark connected;
    c.mBrel48SlotConnections.RequestSetValue(connections);
    EXPECT_THAT(connected.Since(), HasSubstr("slot 1: Analog Input (KE16), connected"));

    // Back to the stage racks: every position has its place in a rack again.
    SetEnvironment(false);
    EXPECT_EQ(c.mStageOutputCardLocations[5].GetValue(), At(1, 11));
    EXPECT_EQ(c.mStageInputCardLocations[1].GetValue(), At(1, 1));
    EXPECT_EQ(DM_StageCardBankSelector(c, 0).GetValue(), static_cast<EStageIOCardLocation>(1));
}

// A stage rack that reports every module answering is announced; any other status is not.
TEST_F(DM_StageBehaviours, OnlyARackReportingEveryModuleIsAnnounced)
{
    DM_GetConsoleBehaviours().InstallStageRackStatusBehaviours();
    struct Row
    {
        bool mRack1;
        uint32_t mState, mModules;
        const char* mTrace;
    };
    for (const Row& row : {Row{true, 2, 0x3FFF, "Status changed for Stage Rack 1."},
                           Row{false, 2, 0x3FFF, "Status changed for Stage Rack 2."},
                           Row{false, 2, 0x3FFE, ""}, Row{true, 1, 0x3FFF, ""}})
    {
        const KtLog::Mark mark;
        DM_StageRackStatus(*mConsole, row.mRack1).SetValue(Status(row.mState, row.mModules));
        const std::string log = mark.Since();
        if (*row.mTrace != '\0')
            EXPECT_THAT(log, HasSubstr(row.mTrace));
        else
            EXPECT_THAT(log, testing::Not(HasSubstr("Status changed"))) << row.mState;
    }
}

// The hub's power supplies reach the first front-of-house supply status: both working clear its
// bit 0 and remember that a second supply exists; one missing sets it only where a second one is
// expected.
TEST_F(DM_StageBehaviours, TheHubsPowerSuppliesAreReportedWhereASecondOneIsExpected)
{
    DM_ServerConsole& c = *mConsole;
    Cmn_Preferences::Delete("Redundant FOH PSU detected");
    DM_FOHPSUStatusProperty& supplies = c.mFOHPSUStatus[0];
    const auto hub = [&](uint32_t inA, uint32_t inB)
    {
        CME_Brel48Status status;
        status.mWords[0] = inA;
        status.mWords[1] = inB;
        DM_HubStatus(c).SetValue(status);
    };
    hub(1, 0);
    EXPECT_EQ(supplies.GetValue(), DM_FOHPSUStatus{0});
    supplies.SetValue(DM_FOHPSUStatus{1});
    hub(1, 1);
    EXPECT_EQ(supplies.GetValue(), DM_FOHPSUStatus{0});
    bool seen = false;
    EXPECT_TRUE(Cmn_Preferences::Registry.Read("Redundant FOH PSU detected", seen) && seen);
    hub(0, 1);
    EXPECT_EQ(supplies.GetValue(), DM_FOHPSUStatus{1});
    hub(0, 0);
    EXPECT_EQ(supplies.GetValue(), DM_FOHPSUStatus{1});

    // A mix rack has the second supply as standard: a missing one is reported at once.
    Cmn_Preferences::Delete("Redundant FOH PSU detected");
    supplies.SetValue(DM_FOHPSUStatus{0});
    CME_HWEnvironment mixRack = c.mCurrentHWEnvironment.GetValue();
    mixRack.mMainRackType = eFOHRackType_MixRack;
    c.mCurrentHWEnvironment.SetValue(mixRack);
    hub(1, 0);
    EXPECT_EQ(supplies.GetValue(), DM_FOHPSUStatus{1});
    Cmn_Preferences::Delete("Redundant FOH PSU detected");
}

// An output card's A-Net test mode and pair links ask the tick to write its stage again; its card
// link asks for the output-pair links.
TEST_F(DM_StageBehaviours, OutputCardSettingsRaiseTheirStagesFlags)
{
    DM_ServerConsole& c = *mConsole;
    struct Row
    {
        const char* mCase;
        DM_Property<bool>& mSetting;
        std::atomic<bool>& mFlag;
    };
    const Row rows[] = {
        {"A-Net test of card 3", DM_ANetTestMode(c, 2), gStageRack1Dirty},
        {"A-Net test of card 9", DM_ANetTestMode(c, 8), gStageRack2Dirty},
        {"pair 4 of card 10", DM_OutputPairLink(c, 9, 3), gStageRack2Dirty},
        {"card link of card 6", DM_OutputCardLink(c, 5), gPairLinksDirty},
    };
    for (const Row& row : rows)
    {
        for (std::atomic<bool>* flag : {&gStageRack1Dirty, &gStageRack2Dirty, &gPairLinksDirty})
            *flag = false;
        row.mSetting.RequestSetValue(!row.mSetting.GetValue());
        EXPECT_TRUE(row.mFlag) << row.mCase;
        EXPECT_EQ(int(gStageRack1Dirty) + int(gStageRack2Dirty) + int(gPairLinksDirty), 1)
            << row.mCase;
    }
}

// The surface's type reaches the rack and the banking; a console without a type gets the first.
TEST_F(DM_StageBehaviours, TheSurfacesTypeReachesTheRackAndTheBanking)
{
    Kt_FakeRack rack;
    gFXRack = &rack;
    mConsole->mConsoleType.SetStoredValue(DM_FOHCS());
    new FOHCSChangedBehavior(*mConsole, gMixcoreSettings);
    EXPECT_EQ(mConsole->mConsoleType.GetValue().mCSType, eControlSurfaceType_Kestro);
    // No banking-update delay pending: the banking is worked out at once.
    mConsole->mBankingWord.SetStoredValue(0);
    const KtLog::Mark mark;
    DM_FOHCS surface;
    surface.mCSType = eControlSurfaceType_TN48;
    DM_FOHUnitsLayout::SetForConsoleKind(surface.mLayout, surface.mCSType);
    mConsole->mConsoleType.RequestSetValue(surface);
    EXPECT_EQ(rack.mSurfaceTypes.back(), eControlSurfaceType_TN48);
    EXPECT_EQ(rack.mSurfaceTypes.front(), eControlSurfaceType_Kestro);
    EXPECT_THAT(mark.Since(), HasSubstr("Updating fader banking info!"));
}

// The stand-alone editor's module tables as the hardware allows them.
TEST_F(DM_StageBehaviours, TheStagesModuleTablesFollowTheHardware)
{
    DM_ServerConsole& c = *mConsole;
    const auto table = [](std::initializer_list<uint8_t> inBytes)
    {
        SStageModulesPresent modules;
        std::copy(inBytes.begin(), inBytes.end(), modules.mModules);
        return modules;
    };
    struct Row
    {
        const char* mCase;
        bool mFirst, mHub, mStage2;
        SStageModulesPresent mRequested, mStored;
    };
    const Row rows[] = {
        {"modules kept", true, false, false, table({0, 1, 5, 5, 5}), table({1, 1, 5, 5, 5})},
        {"modules cleared but the third byte", true, false, false, table({0, 0, 5, 6, 7, 8}),
         table({1, 0, 5})},
        {"the hub in place of the rack", true, true, false, table({1, 1, 5, 6}), table({})},
        {"no second stage", false, false, false, table({1, 1, 5}), table({})},
        {"a second stage", false, false, true, table({0, 1, 5}), table({1, 1, 5})},
    };
    for (const Row& row : rows)
    {
        CME_HWEnvironment environment = c.mCurrentHWEnvironment.GetValue();
        environment.mBrel48APresent = row.mHub;
        c.mCurrentHWEnvironment.SetStoredValue(environment);
        CME_ConfigDescriptor configuration = c.mConfiguration.GetValue();
        configuration.mEnableStage2 = row.mStage2;
        c.mConfiguration.SetStoredValue(configuration);
        DM_Property<SStageModulesPresent>& modules = c.mStageUnits[row.mFirst ? 0 : 1];
        modules.RequestSetValue(row.mRequested);
        EXPECT_EQ(modules.GetValue(), row.mStored) << row.mCase;
    }
    // A configuration without the second stage takes its table away.
    CME_ConfigDescriptor configuration = c.mConfiguration.GetValue();
    configuration.mEnableStage2 = false;
    c.mConfiguration.SetValue(configuration);
    EXPECT_EQ(c.mStageUnits[1].GetValue(), table({}));
}
} // namespace
