// The hardware configuration values in the registry: saved by one console, loaded by the next,
// and what a missing or damaged value leaves.
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Vocabulary/DM_StageHub.h"

#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace
{
using testing::HasSubstr;

constexpr const char* kKey = "Software\\Kestro Hardware Values Test";

class DM_HardwareValues : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        ASSERT_TRUE(mSettings.Create(HKEY_CURRENT_USER, kKey));
    }
    void TearDown() override
    {
        mSettings.Close();
        Cmn_Registry(HKEY_CURRENT_USER, "Software")
            .DeleteKeyRecursive("Kestro Hardware Values Test");
        Kt::ConsoleInBlock::TearDown();
    }
    // A new console in place of the old one, as a restart of the data model builds it.
    void Restart()
    {
        mConsole->~DM_ServerConsole();
        mBlock.Delete();
        mConsole = DM_ServerConsole::CreateInBlock(mBlock);
        ASSERT_NE(mConsole, nullptr);
    }
    DM_FOHUnitsLayout Units(std::initializer_list<int32_t> inUnits, int32_t inSidecarWord)
    {
        DM_FOHUnitsLayout units;
        std::copy(inUnits.begin(), inUnits.end(), units.mUnits);
        units.mCount = inSidecarWord;
        return units;
    }

    Cmn_Registry mSettings;
};

TEST_F(DM_HardwareValues, WhatOneConsoleSavesTheNextLoads)
{
    SStageCards<PStageRackCards> cards;
    cards.mCards[0] = 3;
    cards.mCards[11] = 7;
    mConsole->mStageCards[1].SetValue(cards);
    const DM_FOHUnitsLayout units = Units({1, 0, 2}, (1 << 16) | 1);
    mConsole->mFOHUnitsLayout.SetValue(units);
    DM_FOHCS surface;
    surface.mCSType = eControlSurfaceType_Sarvel;
    mConsole->mConsoleType.SetValue(surface);
    SStageModulesPresent modules;
    modules.mModules[9] = 1;
    mConsole->mStageUnits[0].SetValue(modules);
    mConsole->LoadSaveHardwareConfiguration(mSettings, false);

    Restart();
    mConsole->LoadSaveHardwareConfiguration(mSettings, true);
    EXPECT_EQ(mConsole->mStageCards[1].GetValue(), cards);
    EXPECT_EQ(mConsole->mStageCards[0].GetValue(), SStageCards<PStageRackCards>());
    EXPECT_EQ(mConsole->mFOHUnitsLayout.GetValue(), units);
    EXPECT_EQ(mConsole->mConsoleType.GetValue().mCSType, eControlSurfaceType_Sarvel);
    // The surface type comes with the layout that belongs to it.
    EXPECT_EQ(mConsole->mConsoleType.GetValue().mLayout.GetUnitModule(eFOHUnit_Main),
              eFOHModule_SarvelMain);
    EXPECT_EQ(mConsole->mStageUnits[0].GetValue(), modules);
    EXPECT_EQ(TakeReports(), "");
}

// A behaviour that fails, as a fault while the hardware settings are loaded would.
class Kt_FailingSurface final : public DM_ValueChangedBehavior<DM_FOHCS>
{
public:
    void OnValueChanged(DM_Property<DM_FOHCS>*, const DM_FOHCS*) override
    {
        throw std::runtime_error("a failing load");
    }
};

// A load that fails half-way leaves the saves working: the next save writes the registry.
TEST_F(DM_HardwareValues, ALoadThatFailsLeavesTheLaterSavesWorking)
{
    mConsole->mConsoleType.AddValueChangedBehavior(new Kt_FailingSurface);
    DM_FOHCS surface = mConsole->mConsoleType.GetValue();
    surface.mCSType = eControlSurfaceType_Sarvel;
    mSettings.Write("Console Type", surface.mCSType);
    EXPECT_THROW(mConsole->LoadSaveHardwareConfiguration(mSettings, true), std::runtime_error);

    SStageCards<PStageRackCards> cards;
    cards.mCards[2] = 5;
    mConsole->mStageCards[0].SetValue(cards);
    mConsole->LoadSaveHardwareConfiguration(mSettings, false);
    Restart();
    mConsole->LoadSaveHardwareConfiguration(mSettings, true);
    EXPECT_EQ(mConsole->mStageCards[0].GetValue(), cards);
}

TEST_F(DM_HardwareValues, MissingOrDamagedValuesLeaveTheConsoleAsItWas)
{
    const DM_FOHUnitsLayout units = Units({0, 1}, 1 << 16);
    mConsole->mFOHUnitsLayout.SetValue(units);
    SStageCards<PStageRackCards> cards;
    cards.mCards[2] = 5;
    mConsole->mStageCards[0].SetValue(cards);
    // A sidecar layout without the units; stage cards one byte short; a console type of 7.
    const int32_t sidecars = 2;
    mSettings.WriteBinary("Sidecar Layout", &sidecars, sizeof(sidecars));
    const char shortCards[47] = {9};
    mSettings.WriteBinary("Stage Box 1 Cards", shortCards, sizeof(shortCards));
    mSettings.Write("Console Type", int32_t{7});

    const KtLog::Mark mark;
    mConsole->LoadSaveHardwareConfiguration(mSettings, true);
    EXPECT_EQ(mConsole->mFOHUnitsLayout.GetValue(), units);
    EXPECT_EQ(mConsole->mStageCards[0].GetValue(), cards);
    EXPECT_EQ(mConsole->mConsoleType.GetValue().mCSType, eControlSurfaceType_Kestro);
    const std::string log = mark.Since();
    EXPECT_THAT(log, HasSubstr("\"Stage Box 1 Cards\" is damaged"));
    EXPECT_THAT(log, HasSubstr("\"Console Type\" holds 7: console type 1 is taken."));

    // A console type stored in another form counts as missing, with its report.
    mSettings.WriteBinary("Console Type", &sidecars, sizeof(sidecars));
    mConsole->LoadSaveHardwareConfiguration(mSettings, true);
    EXPECT_EQ(mConsole->mConsoleType.GetValue().mCSType, eControlSurfaceType_Kestro);
    EXPECT_THAT(mark.Since(), HasSubstr("\"Console Type\" is damaged"));
}
// The start-up's defaults: every channel in the layout either way; the editor takes the stage of
// a machine without stage racks (the second rack there with stage 2), the console the hardware
// its registry remembers.
TEST_F(DM_HardwareValues, TheStartUpDefaultsTakeTheEditorsStageOrTheRememberedHardware)
{
    const DM_FOHUnitsLayout remembered = Units({0, 1}, 1 << 16);
    mSettings.WriteBinary("FOH Units", remembered.mUnits, sizeof(remembered.mUnits));
    mSettings.WriteBinary("Sidecar Layout", &remembered.mCount, sizeof(remembered.mCount));
    SStageCards<PStageRackCards> rememberedCards;
    rememberedCards.mCards[0] = 9;
    mSettings.WriteBinary("Stage Box 1 Cards", &rememberedCards, sizeof(rememberedCards));
    CME_ConfigDescriptor configuration = mConsole->mConfiguration.GetValue();
    configuration.mEnableStage2 = true;
    for (const bool standAlone : {true, false})
    {
        Restart();
        mConsole->mNumberChannels.SetValue(40);
        mConsole->SetConfigurationDefaults(configuration, standAlone, mSettings);
        const DM_InputStripLayout layout = mConsole->mInputStripLayout.GetValue();
        EXPECT_EQ(layout.GetLastUsedIndex(), 39) << standAlone;
        EXPECT_EQ(layout.mStrips[39], DM_StripType(eStripType_Input_MicLine, 39)) << standAlone;
        EXPECT_TRUE(layout.mStrips[40].IsNone()) << standAlone;
        DM_StageModules editorCards;
        editorCards.InitStandAloneDefaults();
        if (standAlone)
        {
            EXPECT_EQ(mConsole->mStageUnits[0].GetValue(), SStageModulesPresent());
            EXPECT_EQ(mConsole->mStageUnits[1].GetValue().mModules[0], 1);
            EXPECT_EQ(mConsole->mStageCards[0].GetValue(), editorCards);
            EXPECT_EQ(mConsole->mStageCards[1].GetValue(), editorCards);
            DM_StageHubCards hubCards;
            hubCards.InitDefaults();
            EXPECT_EQ(DM_HubCards(*mConsole).GetValue(), hubCards);
            EXPECT_NE(mConsole->mFOHUnitsLayout.GetValue(), remembered);
        }
        else
        {
            EXPECT_EQ(mConsole->mStageCards[0].GetValue(), rememberedCards);
            EXPECT_EQ(mConsole->mFOHUnitsLayout.GetValue(), remembered);
        }
    }
}

TEST_F(DM_HardwareValues, TheShowNameLosesOnlyTheShowFileExtension)
{
    struct Case
    {
        const char* mPath;
        const char* mName;
    };
    for (const Case& test :
         {Case{"/shows/Gala.kro", "/shows/Gala"}, Case{"/shows/Gala.KRO", "/shows/Gala.KRO"},
          Case{"/shows/kro", "/shows/kro"}, Case{".kro", ""}})
    {
        mConsole->SetShowName(Cmn_String(test.mPath), 42);
        EXPECT_STREQ(mConsole->mLastKnownAs.GetValue().mText, test.mName) << test.mPath;
    }
    EXPECT_EQ(mConsole->mLastLoadTime.GetValue(), 42u);
    // A path longer than the name fills it, unterminated, and no further.
    const std::string longPath(300, 'p');
    mConsole->SetShowName(Cmn_String(longPath.c_str()), 43);
    EXPECT_EQ(mConsole->mLastKnownAs.GetValue().GetLength(), 256u);
}
// The bank-shown flags from the banking: a unit shows the bank at its bank index times the faders
// per bank plus its first fader; the smaller surfaces' main unit shows more banks of eight.
TEST_F(DM_HardwareValues, TheBankFlagsShowTheBanksTheUnitsReach)
{
    struct Case
    {
        const char* mName;
        int32_t mSurface;
        int32_t mMainFirstFader;
        int32_t mSidecarGroup; // -1: no sidecar
        int32_t mPositions;
        int32_t mFXReturnBanks[2];
        std::string mFlags;
    };
    const Case cases[] = {
        {"second surface from position 1",
         eControlSurfaceType_Sarvel,
         1,
         -1,
         96,
         {0, 0},
         "11100000000000"},
        {"sidecar at 41 with 49 strips",
         eControlSurfaceType_Kestro,
         3,
         5,
         49,
         {0, 0},
         "00000101000000"},
        {"third surface at 41 with 49 strips",
         eControlSurfaceType_TN48,
         41,
         -1,
         49,
         {0, 0},
         "00000101000000"},
        {"FX-return banks take the main unit",
         eControlSurfaceType_Kestro,
         1,
         -1,
         96,
         {1, 2},
         "00000010000001"},
        {"second FX-return bank ends the second",
         eControlSurfaceType_Sarvel,
         1,
         -1,
         96,
         {0, 1},
         "10100010000000"},
    };
    for (const Case& c : cases)
    {
        DM_FaderBankingInfo banking;
        banking.mNumberFadersInBank = 8;
        banking.mByteB = c.mMainFirstFader;
        banking.mEntries.fill(-1);
        if (c.mSidecarGroup >= 0)
        {
            banking.mNumberActiveSidecars = 1;
            banking.mEntries[c.mSidecarGroup] = 1;
        }
        mConsole->mNumberFadersInBank.SetValue(banking);
        DM_FOHCS surface;
        surface.mCSType = c.mSurface;
        mConsole->mConsoleType.SetValue(surface);
        DM_InputStripLayout layout = mConsole->mInputStripLayout.GetValue();
        layout.SetLastUsedIndex(c.mPositions - 1);
        mConsole->mInputStripLayout.SetValue(layout);
        for (int32_t bank = 0; bank < 2; ++bank)
            mConsole->mFXReturnsInBank[bank].SetValue(c.mFXReturnBanks[bank]);
        mConsole->UpdateFaderBankIndicators();
        std::string flags;
        for (int32_t flag = 0; flag < cDM_BankShownFlagCount; ++flag)
            flags += DM_BankShownFlag(*mConsole, flag).GetValue() ? '1' : '0';
        EXPECT_EQ(flags, c.mFlags) << c.mName;
    }
    EXPECT_EQ(TakeReports(), "");
}

TEST_F(DM_HardwareValues, EachBottomModeRaisesItsOwnFlag)
{
    const std::pair<int32_t, const char*> cases[] = {
        {0, "100000"}, {3, "000100"}, {4, "000001"}, {5, "000010"}};
    for (const auto& [mode, expected] : cases)
    {
        mConsole->mMasterStripBottomMode.SetValue(mode);
        mConsole->UpdateMasterStripBottomModeFlags();
        std::string flags;
        for (int32_t flag = 0; flag < cDM_BottomModeFlagCount; ++flag)
            flags += DM_BottomModeFlag(*mConsole, flag).GetValue() ? '1' : '0';
        EXPECT_EQ(flags, expected) << "mode " << mode;
    }
}

// The strips overview lights the group that the surface shows: its group numbers 14 to 19 are
// auxes 1-8, auxes 9-16, personal-monitor mixes, matrixes, groups and VCAs; 20, the mains, stays
// on.
TEST_F(DM_HardwareValues, TheBottomModeLightsTheOverviewGroupTheSurfaceShows)
{
    const std::pair<int32_t, int32_t> cases[] = {{0, 14}, {1, 15}, {2, 16},
                                                 {3, 17}, {5, 18}, {4, 19}};
    for (const auto& [mode, group] : cases)
    {
        mConsole->mMasterStripBottomMode.SetValue(mode);
        mConsole->UpdateMasterStripBottomModeFlags();
        for (int32_t other = cDM_BankShownFlagCount; other < cDM_NumberGroupIndicators - 1; ++other)
            EXPECT_EQ(DM_GroupIndicator(*mConsole, other).GetValue(), other == group)
                << "mode " << mode << ", group " << other;
        EXPECT_TRUE(DM_GroupIndicator(*mConsole, cDM_NumberGroupIndicators - 1).GetValue());
    }
}

TEST_F(DM_HardwareValues, ASidecarBeyondTheSixthTakesTheFirstOnesPlace)
{
    DM_FaderBankingInfo banking;
    banking.mEntries.fill(-1);
    banking.mEntries[2] = 1;
    mConsole->mNumberFadersInBank.SetValue(banking);
    EXPECT_EQ(mConsole->GetSidecarBankOffset(6), 17);
    EXPECT_THAT(TakeReports(),
                HasSubstr("inSideCarIndex>=0 && inSideCarIndex<eFOHUnit_SidecarCount"));
}
} // namespace

// The settings that follow the hardware environment: a hub stands in for its stage rack (the
// second rack counts only with stage 2 on), and the surface type is switched to the one the main
// rack calls for through the data-model command. Every rack type can hold an AE unit, so the FOH
// AE switch stays as it was.
TEST_F(DM_HardwareValues, TheHardwareEnvironmentSetsTheRacksAndTheSurfaceItCallsFor)
{
    struct Row
    {
        int32_t mRackType;
        int32_t mSurface;
        bool mHubA, mHubB, mStage2;
        bool mRack1, mRack2;
        DM_Command mCommand; // domain 0: none
    };
    const Row rows[] = {
        {eFOHRackType_FOHRack, 1, false, false, true, true, true, {}},
        {eFOHRackType_FOHRack, 1, true, false, false, false, false, {}},
        {eFOHRackType_TN48, 1, false, true, true, true, false, {1, 11, {3, 0, 0}}},
        {eFOHRackType_TN48, 3, false, false, false, true, false, {}},
        {eFOHRackType_MixRack, 3, false, false, true, true, true, {1, 11, {2, 0, 0}}},
        {eFOHRackType_FOHRack, 3, false, false, true, true, true, {1, 11, {1, 0, 1}}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message()
                     << "rack type " << row.mRackType << ", surface " << row.mSurface);
        CME_HWEnvironment environment;
        environment.mMainRackType = row.mRackType;
        environment.mBrel48APresent = row.mHubA;
        environment.mBrel48BPresent = row.mHubB;
        CME_ConfigDescriptor config = mConsole->mConfiguration.GetValue();
        config.mEnableStage2 = row.mStage2;
        mConsole->mConfiguration.SetValue(config);
        DM_FOHCS surface = mConsole->mConsoleType.GetValue();
        surface.mCSType = row.mSurface;
        mConsole->mConsoleType.SetValue(surface);
        mConsole->mCommanders[0].SetValue(DM_Command{});
        mConsole->mFOHAEPresent.SetValue(true);

        mConsole->ApplyHWEnvironment(environment);
        EXPECT_EQ(mConsole->mStageUnits[0].GetValue().mModules[0] != 0, row.mRack1);
        EXPECT_EQ(mConsole->mStageUnits[1].GetValue().mModules[0] != 0, row.mRack2);
        const DM_Command command = mConsole->mCommanders[0].GetValue();
        EXPECT_EQ(command.mDomain, row.mCommand.mDomain);
        EXPECT_EQ(command.mCommand, row.mCommand.mCommand);
        for (int32_t a = 0; a < 3; ++a)
            EXPECT_EQ(command.mArguments[a], row.mCommand.mArguments[a]) << "argument " << a;
        EXPECT_TRUE(mConsole->mFOHAEPresent.GetValue());
    }
}
