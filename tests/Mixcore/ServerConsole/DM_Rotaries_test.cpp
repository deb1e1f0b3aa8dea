// The surface's rotary modes folding onto linked pairs, refused where the buses do not exist and
// remembered outside the aux modes; the check of the surface's units layout.
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

namespace
{
using testing::HasSubstr;

// Sets rotary modes row by row and reads back the two mode properties of the top and bottom
// rotaries, then feeds bad unit layouts to the check that resets them. A mode request can be
// folded onto the first aux of a linked pair, refused without a report when the buses lack it, or
// refused with a report when it is out of range. Each case sets its links or layout anew before
// the call, and TakeReports is read right after it because that also empties the reports.
class DM_Rotaries : public Kt::ConsoleInBlock
{
protected:
    int32_t Top(int32_t inRow) const
    {
        return mConsole->mInputStripTopRotaryModes[inRow].GetValue();
    }
    int32_t Bottom(int32_t inRow) const
    {
        return mConsole->mInputStripBottomRotaryModes[inRow].GetValue();
    }
    // Pair 1 (auxes 3 and 4) linked, its pan following the channel's.
    void LinkPairOne(bool inPanFollows)
    {
        // The first index picks the flag, 0 for the link and 1 for the pan following; the second
        // is the pair, counted from 0.
        mConsole->mAuxBusPairLinks[0][1].SetValue(true);
        mConsole->mAuxBusPairLinks[1][1].SetValue(inPanFollows);
    }
    void Units(std::initializer_list<int32_t> inUnits, int32_t inSidecarWord)
    {
        DM_FOHUnitsLayout units;
        // Copies only the units given. The other places keep what a fresh layout holds, and the
        // list must not be longer than mUnits.
        std::copy(inUnits.begin(), inUnits.end(), units.mUnits);
        units.mCount = inSidecarWord;
        mConsole->mFOHUnitsLayout.SetValue(units);
    }
};

TEST_F(DM_Rotaries, AuxModesFoldOntoLinkedPairsWhosePanFollows)
{
    struct Case
    {
        bool mPanFollows;
        bool mTop;
        int32_t mMode;
        int32_t mShown;
    };
    // Mode 4 is aux 1, so modes 6 and 7 are auxes 3 and 4. With the link and the pan following, 7
    // becomes 6; without the pan following it stays 7. Mode 9 is aux 6, outside the linked pair,
    // and is left as it is.
    const Case cases[] = {
        {true, true, 7, 6}, {true, false, 7, 6}, {false, true, 7, 7},
        {true, true, 6, 6}, {true, true, 9, 9},
    };
    for (const Case& test : cases)
    {
        LinkPairOne(test.mPanFollows);
        const bool set = test.mTop ? mConsole->SetCSTopRotaryMode(false, test.mMode, 3)
                                   : mConsole->SetCSRotaryMode(false, test.mMode, 3);
        EXPECT_TRUE(set) << test.mMode;
        EXPECT_EQ(test.mTop ? Top(3) : Bottom(3), test.mShown) << test.mMode;
    }
    EXPECT_EQ(TakeReports(), "");
}

TEST_F(DM_Rotaries, ModesTheBusesDoNotHaveAreRefused)
{
    // Bus mode 0 has 8 aux sends: modes 4-11.
    mConsole->SetCSRotaryMode(false, 5, 0);
    // With modes 4 to 11 in use, 12 is the first one beyond the 8 sends.
    EXPECT_FALSE(mConsole->SetCSRotaryMode(false, 12, 0));
    EXPECT_FALSE(mConsole->SetCSTopRotaryMode(true, 13, 0));
    EXPECT_EQ(Bottom(0), 5);
    EXPECT_EQ(TakeReports(), "");

    // A mode beyond the whole range is a caller's error and is reported, unlike one the present
    // buses merely lack.
    EXPECT_FALSE(mConsole->SetCSBottomRotaryMode(24, 0));
    EXPECT_THAT(TakeReports(), HasSubstr("inNewMode >=eCSInputStripRotaryMode_FirstChoice && "
                                         "inNewMode <= eCSInputStripRotaryMode_LastChoice"));
    // Mode 3 lies just under the first aux mode, 4.
    EXPECT_FALSE(mConsole->SetCSRotaryAuxMode(3, 0));
    EXPECT_THAT(TakeReports(), HasSubstr("inNewMode >=eCSInputStripRotaryMode_Aux_FirstChoice"));
    EXPECT_FALSE(mConsole->SetCSRotaryMode(false, 0, 7));
    EXPECT_EQ(Bottom(0), 5);
}

TEST_F(DM_Rotaries, RowsRememberTheirLastModeOutsideTheAuxModes)
{
    // For each rotary a mode outside the auxes comes first and an aux mode second. The second is
    // the one shown, yet the first must be the one remembered: 21 for the bottom, 20 for the top.
    mConsole->SetCSBottomRotaryMode(21, 2);
    mConsole->SetCSBottomRotaryMode(6, 2);
    mConsole->SetCSRotaryAuxMode(20, 2);
    mConsole->SetCSRotaryAuxMode(5, 2);
    EXPECT_EQ(mConsole->GetRememberedRotaryMode(false, 2), 21);
    EXPECT_EQ(mConsole->GetRememberedRotaryMode(true, 2), 20);
    EXPECT_EQ(Bottom(2), 6);
    EXPECT_EQ(Top(2), 5);
    // The start-up's restore writes the remembered modes only.
    mConsole->SetCSInputStripRotaryMode(false, 1, 2);
    // Refused, as 2 is below the lowest mode the top rotary takes, so 20 stays remembered.
    mConsole->SetCSInputStripRotaryMode(true, 2, 2);
    EXPECT_THAT(TakeReports(), HasSubstr("inMode>= eCSInputStripRotaryMode_Aux_FirstChoice"));
    EXPECT_EQ(mConsole->GetRememberedRotaryMode(false, 2), 1);
    EXPECT_EQ(mConsole->GetRememberedRotaryMode(true, 2), 20);
    EXPECT_EQ(Bottom(2), 6);
}

TEST_F(DM_Rotaries, AnInconsistentUnitsLayoutIsReset)
{
    struct Case
    {
        const char* mWhat;
        std::vector<int32_t> mUnits;
        int32_t mSidecarWord;
        const char* mReport;
    };
    // Each row breaks one rule of the layout: exactly one main unit, sidecars only where the
    // hardware has them, and a sidecar word that agrees with the units listed.
    const Case cases[] = {
        {"two main units", {0, 0}, 0, ""},
        {"no main unit", {1}, 0, "unitFound[eFOHUnit_Main]"},
        {"sidecars without the feature",
         {1, 0},
         1,
         "right + left == 0 || this->mCurrentHWEnvironment()"},
        {"a sidecar word that does not match",
         {0},
         1 << 16,
         "currentUnits.mSidecarLayout == DM_FOHUnitsLayout::SSidecarLayout(left, right)"},
    };
    DM_FOHCS surface;
    surface.mCSType = eControlSurfaceType_Sarvel;
    mConsole->mConsoleType.SetValue(surface);
    // A TN48 main rack drives no sidecars.
    CME_HWEnvironment environment = mConsole->mCurrentHWEnvironment.GetValue();
    environment.mMainRackType = eFOHRackType_TN48;
    mConsole->mCurrentHWEnvironment.SetValue(environment);
    for (const Case& test : cases)
    {
        DM_FOHUnitsLayout units;
        std::copy(test.mUnits.begin(), test.mUnits.end(), units.mUnits);
        units.mCount = test.mSidecarWord;
        mConsole->mFOHUnitsLayout.SetValue(units);
        mConsole->CheckFOHUnitsLayout();
        const DM_FOHUnitsLayout reset = mConsole->mFOHUnitsLayout.GetValue();
        // Every bad layout ends the same way on this surface: one main unit, the next place empty
        // as -1, and no sidecars.
        EXPECT_EQ(reset.mUnits[0], eFOHUnit_Main) << test.mWhat;
        EXPECT_EQ(reset.mUnits[1], -1) << test.mWhat;
        EXPECT_EQ(reset.mCount, 0) << test.mWhat;
        const std::string reports = TakeReports();
        EXPECT_THAT(reports, HasSubstr("Resetting control surface layout...")) << test.mWhat;
        EXPECT_THAT(reports, HasSubstr(test.mReport)) << test.mWhat;
    }

    // A consistent layout stays; the first surface type's reset comes with a right sidecar.
    Units({0}, 0);
    mConsole->CheckFOHUnitsLayout();
    EXPECT_EQ(TakeReports(), "");
    surface.mCSType = eControlSurfaceType_Kestro;
    mConsole->mConsoleType.SetValue(surface);
    // Two main units again, but this surface type resets to a main unit with its first sidecar
    // instead of a main unit alone.
    Units({0, 0}, 0);
    mConsole->CheckFOHUnitsLayout();
    const DM_FOHUnitsLayout reset = mConsole->mFOHUnitsLayout.GetValue();
    EXPECT_EQ(reset.mUnits[1], eFOHUnit_FirstSidecar);
    // A single right sidecar is a 1 in the upper 16 bits of the word.
    EXPECT_EQ(reset.mCount, 1 << 16);
}
} // namespace
