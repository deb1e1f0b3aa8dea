// The front-of-house surface tables, its unit layout, and fader banking of layout positions.
#include "Mixcore/Public/Vocabulary/DM_FOHCS.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Checks how a surface type picks its figures from lookup tables, how placing modules in units
// keeps the layout and the type in step, and how a layout position splits into a fader and a bank.
// Out-of-range input is expected to give a fixed fallback and a logged condition, so those tests
// take a log mark, make the bad calls, then search the text logged since. The last test uses a
// fake provider of rotary modes that stays registered for as long as it lives.
DM_FOHCS OfType(int32_t inType)
{
    DM_FOHCS surface;
    // Written straight into the field, so a test can also plant a type that has no table row, such
    // as 4 or -1.
    surface.mCSType = inType;
    return surface;
}

TEST(DM_FOHCS, TablesAnswerPerSurfaceTypeAndReportABadType)
{
    const struct
    {
        // One GPI figure per row serves twice, because the GPO count is expected to equal it.
        int32_t mType, mFootSwitches, mGPIs, mInputStrips, mFunctionButtons, mGEQBanks;
        const char* mName;
    } cases[] = {
        {0, 0, 0, 24, 0, 0, "Unknown Console"},
        {1, 2, 0, 8, 4, 4, "Kestro"},
        {2, 2, 8, 24, 8, 2, "Sarvel"},
        {3, 2, 2, 16, 8, 2, "TN48"},
    };
    for (const auto& test : cases)
    {
        const DM_FOHCS surface = OfType(test.mType);
        EXPECT_EQ(surface.GetFootSwitchCount(), test.mFootSwitches);
        EXPECT_EQ(surface.GetGPICount(), test.mGPIs);
        EXPECT_EQ(surface.GetGPOCount(), test.mGPIs);
        EXPECT_EQ(surface.GetInputStripCount(), test.mInputStrips);
        EXPECT_EQ(surface.GetFunctionButtonCount(), test.mFunctionButtons);
        EXPECT_EQ(surface.GetGEQBanksCount(), test.mGEQBanks);
        // These two counts do not vary with the type, not even for the unknown type 0.
        EXPECT_EQ(surface.GetOutputStripCount(), 8);
        EXPECT_EQ(surface.GetMainsMeterStripCount(), 3);
        EXPECT_STREQ(surface.GetControlSurfaceName().c_str(), test.mName);
    }

    KtLog::Mark mark;
    // Type 4 is one past the last row and -1 one before the first: the name falls back to the text
    // of type 0 and the count to 0.
    EXPECT_STREQ(OfType(4).GetControlSurfaceName().c_str(), "Unknown Console");
    EXPECT_EQ(OfType(-1).GetGPICount(), 0);
    const std::string log = mark.Since();
    // The logged condition names the array, so each search shows which table's bound was hit.
    EXPECT_NE(log.find("'mCSType >= 0 && mCSType < ARRAY_SIZE(sControlSurfaceName)' failed"),
              std::string::npos);
    EXPECT_NE(log.find("'mCSType >= 0 && mCSType < ARRAY_SIZE(sGPICount)' failed"),
              std::string::npos);
}

TEST(DM_FOHCS, TheMainUnitsModuleDecidesTheTypeAndModulesFoldInLookups)
{
    DM_FOHCS surface;
    surface.SetUnit(eFOHUnit_Main, 6, false);
    EXPECT_EQ(surface.mCSType, 2);
    surface.SetUnit(eFOHUnit_Main, 3, false);
    EXPECT_EQ(surface.mCSType, 0);
    surface.SetUnit(eFOHUnit_Main, 2, false);
    surface.SetUnit(4, 3, true);
    // Unit 4 has just taken module 3, yet the type stays at the 1 that module 2 gave the main
    // unit.
    EXPECT_EQ(surface.mCSType, 1);
    // The main unit holds module 2, but a search for module 1 finds it too. The slot is a unit
    // number, so 0 is a hit and only -1 means not found.
    EXPECT_EQ(surface.mLayout.GetModuleSlot(1, false), 0);
    EXPECT_EQ(surface.mLayout.GetModuleSlot(3, true), 4);
    EXPECT_EQ(surface.mLayout.GetModuleSlot(4, false), -1);
    EXPECT_EQ(surface.mLayout.GetUnitFlagCode(4), 2);
    EXPECT_EQ(surface.mLayout.GetUnitModule(4), 3);
    // Shown to differ first, so that the equality after Reset proves the reset did something.
    EXPECT_NE(surface, DM_FOHCS());
    surface.Reset();
    EXPECT_EQ(surface, DM_FOHCS());

    DM_FOHCSLayout layout;
    DM_FOHUnitsLayout::SetForConsoleKind(layout, 3);
    EXPECT_EQ(layout.GetUnitModule(eFOHUnit_Main), 8);
    EXPECT_EQ(layout.GetModuleSlot(9, false), 0);

    KtLog::Mark mark;
    EXPECT_EQ(layout.GetUnitModule(7), -1);
    EXPECT_FALSE(layout.GetUnitFlag(-1));
    EXPECT_EQ(layout.GetModuleSlot(10, false), -1);
    layout.SetUnit(7, 5, false); // the map entry is still recorded
    EXPECT_EQ(layout.GetModuleSlot(5, false), 7);
    layout.SetUnit(1, 12, false); // a module outside the map touches only the unit
    EXPECT_EQ(layout.GetUnitModule(1), 12);
    const std::string log = mark.Since();
    EXPECT_NE(log.find("'inUnit >= 0 && inUnit < eFOHUnit_MaxCount' failed"), std::string::npos);
    EXPECT_NE(log.find("'inModule >= eFOHModule_First && inModule <= eFOHModule_Last' failed"),
              std::string::npos);
}

TEST(DM_FaderBankingInfo, LayoutPositionsLandOnFadersAndBanks)
{
    const struct
    {
        // With 24 faders in a bank, position 50 is fader 50 % 24 = 2 in bank 50 / 24 + 1 = 3.
        // Banks count from 1, which leaves 0 for none: with 16 faders, position 80 would need bank
        // 6, but 4 are active.
        int32_t mFadersInBank, mIndex, mFader, mBank;
    } cases[] = {
        {24, 50, 2, 3}, {24, 95, 23, 4}, {24, 0, 0, 1}, {16, 80, 0, 0}, {16, 63, 15, 4},
    };
    for (const auto& test : cases)
    {
        const DM_FaderBankingInfo info(1, 48, 0, test.mFadersInBank, 4, 0, 0);
        EXPECT_EQ(info.GetFaderOfLayoutIndex(test.mIndex), test.mFader) << test.mIndex;
        EXPECT_EQ(info.GetFaderBankOfLayoutIndex(test.mIndex), test.mBank) << test.mIndex;
    }

    std::array<int32_t, cMaxNumberPhysicalFaders> bankSafe{};
    bankSafe[2] = 2;
    const DM_FaderBankingInfo info(1, 48, 0, 24, 4, 0, 0);
    // Position 26 is fader 2 in bank 2, which matches the stored 2, so the state is 1. Position 2
    // is the same fader in bank 1, so the state is 2, and IsBankSafe does not accept that.
    EXPECT_EQ(info.GetBankSafeState(26, bankSafe), 1);
    EXPECT_EQ(info.GetBankSafeState(2, bankSafe), 2);
    EXPECT_EQ(info.GetBankSafeState(3, bankSafe), 0);
    EXPECT_TRUE(info.IsBankSafe(26, bankSafe));
    EXPECT_FALSE(info.IsBankSafe(2, bankSafe));
    EXPECT_FALSE(info.IsBankSafe(96, bankSafe));
    EXPECT_EQ(info.GetBankSafeState(-1, bankSafe), 0);

    KtLog::Mark mark;
    EXPECT_EQ(info.GetFaderOfLayoutIndex(96), -1);
    // A default-made info fails its validity check, so even an ordinary position gets no fader and
    // no bank.
    EXPECT_EQ(DM_FaderBankingInfo().GetFaderOfLayoutIndex(3), -1);
    EXPECT_EQ(DM_FaderBankingInfo().GetFaderBankOfLayoutIndex(3), 0);
    // A bank bigger than the faders there are puts positions on no physical fader.
    const DM_FaderBankingInfo wide(1, 96, 6, 80, 1, 0, 0);
    // 70 % 80 leaves fader 70, which fails the array's bound, so the state falls back to 0.
    EXPECT_EQ(wide.GetBankSafeState(70, bankSafe), 0);
    const std::string log = mark.Since();
    EXPECT_NE(log.find("'inIndex >= 0 && inIndex < cInputStripLayoutSize' failed"),
              std::string::npos);
    EXPECT_NE(log.find("'bankingInfo.IsValid()' failed"), std::string::npos);
    EXPECT_NE(log.find("'bankSafeIndex >= 0 && bankSafeIndex < cMaxNumberPhysicalFaders' failed"),
              std::string::npos);
}

TEST(DM_FaderBankingInfo, ConstructorCutsCountsAndEntriesAnswerQueries)
{
    KtLog::Mark mark;
    // Each count is cut to its nearest limit: 97 to 96, 9 to 6, -3 to 0 and 7 to 4.
    DM_FaderBankingInfo info(2, 97, 9, -3, 7, 1, 2);
    EXPECT_EQ(info.mNumberActiveMicLines, 96);
    EXPECT_EQ(info.mNumberActiveSidecars, 6);
    EXPECT_EQ(info.mNumberFadersInBank, 0);
    EXPECT_EQ(info.mNumberActiveFaderBanks, 4);
    const std::string log = mark.Since();
    EXPECT_NE(log.find("'(inNumberActiveMicLines) <= (cMaxNumberMicLineInputStrips)' failed"),
              std::string::npos);
    EXPECT_NE(log.find("'(0) <= (inNumberFadersInBank)' failed"), std::string::npos);

    info.mEntries = {0, 0, 5, 5, 5, 7, 5};
    int32_t position = -1;
    EXPECT_TRUE(info.FindEntry(5, position));
    EXPECT_EQ(position, 2);
    // The count covers the unbroken run from the first match: 5 stands at 2, 3, 4 and again at 6,
    // and the result is 3.
    EXPECT_EQ(info.CountEntries(5), 3);
    EXPECT_FALSE(info.FindEntry(9, position));
    EXPECT_EQ(info.CountEntries(9), 0);
    EXPECT_NE(info, DM_FaderBankingInfo(2, 96, 6, 0, 4, 1, 2));
}

// Each unit's top mode is 10 + unit and its bottom mode 20 + unit.
class FakeRotaryModes : public DM_IF_FOHUnitRotaryModes
{
public:
    // Registration lasts from constructor to destructor through one shared pointer, so two of
    // these must not overlap: the first to die would unregister the other.
    FakeRotaryModes() { sModes = this; }
    ~FakeRotaryModes() { sModes = nullptr; }
    int32_t GetInputStripRotaryMode(int32_t inUnit, bool inTop) const override
    {
        return (inTop ? 10 : 20) + inUnit;
    }
};

TEST(DM_FOHCS, UnitRotaryModes)
{
    EXPECT_EQ(DM_FOHCS::GetFOHUnitValueA(eFOHUnit_Main), 0); // no console
    FakeRotaryModes modes;
    // Value A reads the top mode and value B the bottom one, hence 10 and 20 for unit 0.
    EXPECT_EQ(DM_FOHCS::GetFOHUnitValueA(eFOHUnit_Main), 10);
    EXPECT_EQ(DM_FOHCS::GetFOHUnitValueB(eFOHUnit_Main), 20);
    EXPECT_EQ(DM_FOHCS::GetFOHUnitValueA(eFOHUnit_LastSidecar), 16);
    EXPECT_EQ(DM_FOHCS::GetFOHUnitValueB(eFOHUnit_LastSidecar), 26);

    KtLog::Mark mark;
    // The unit is checked before the provider's answer is used; otherwise unit 7 would give 17
    // here and unit -1 would give 19.
    EXPECT_EQ(DM_FOHCS::GetFOHUnitValueA(7), 0);
    EXPECT_EQ(DM_FOHCS::GetFOHUnitValueB(-1), 0);
    EXPECT_NE(mark.Since().find("'unit >= eFOHUnit_Main && unit <= eFOHUnit_LastSidecar' failed"),
              std::string::npos);
}
} // namespace
