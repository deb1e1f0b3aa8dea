// The input strip layout's edits, bank safe following its strip through layout and banking
// changes, and the fader banking worked out of the surface and its sidecars.
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gmock/gmock.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
using testing::HasSubstr;

// Edits the input strip layout, holds strips bank safe and changes the surface, then checks where
// the strips end up. A strip's place in the layout, counted from 0, divided by the faders in a
// bank gives its bank, and the remainder gives its fader; most expected numbers here follow from
// that. SetUp starts from 48 channels in order on 8 faders a bank. Tests edit a copy of the layout
// and hand it back with SetInputStripLayout, or call the console functions that edit its own.
// After a change of surface or configuration they call UpdateFaderBankingInfo before reading the
// banking.
constexpr EStripType kCh = eStripType_Input_MicLine;
constexpr EStripType kFX = eStripType_Input_FXReturn;

class DM_LayoutBanking : public Kt::SnapshotConsole
{
protected:
    void SetUp() override
    {
        Kt::SnapshotConsole::SetUp();
        // The surface comes first, since the banking update reads it. The last call throws away
        // the reports of the set-up, so that a test sees its own alone.
        Surface(eControlSurfaceType_Kestro, 0, 0); // 8 faders a bank
        mConsole->ResetInputStripLayout();
        mConsole->UpdateFaderBankingInfo(true);
        Failures();
    }
    // Packs both sidecar counts into one number, the right one in the upper 16 bits and the left
    // one in the lower: one on each side gives 0x00010001. The mask keeps a negative left count
    // from spilling into the right half. This stores the values and does not work out the banking.
    void Surface(int32_t inType, int32_t inLeft, int32_t inRight)
    {
        DM_FOHCS surface;
        surface.mCSType = inType;
        mConsole->mConsoleType.SetValue(surface);
        DM_FOHUnitsLayout units = mConsole->mFOHUnitsLayout.GetValue();
        units.mCount = static_cast<int32_t>((static_cast<uint32_t>(inRight) << 16) |
                                            (static_cast<uint32_t>(inLeft) & 0xFFFF));
        mConsole->mFOHUnitsLayout.SetValue(units);
    }
    // The reports since the last call, without the banking update's trace line.
    std::string Failures()
    {
        std::string kept;
        std::istringstream lines(TakeReports());
        for (std::string line; std::getline(lines, line);)
            if (line.find("Updating fader banking info!") == std::string::npos)
                kept += line + "\n";
        return kept;
    }
    // Returns a copy: edits to it reach the console when it is passed to SetInputStripLayout.
    DM_InputStripLayout Layout() const { return mConsole->mInputStripLayout.GetValue(); }
    // The layout as text: channel numbers, '-' for a blank, up to the last used place.
    static std::string Text(const DM_InputStripLayout& inLayout, int32_t inUpTo = 12)
    {
        std::string text;
        for (int32_t place = 0; place < inUpTo && place <= inLayout.GetLastUsedIndex(); ++place)
        {
            const DM_StripType strip = inLayout.mStrips[place];
            text += strip.IsNone() ? "-" : std::to_string(strip.GetIndex() + 1);
            text += ' ';
        }
        return text;
    }
    // Takes numbers counted from 1 and adds to the selection; strips selected earlier stay
    // selected.
    void Select(EStripType inType, std::initializer_list<int32_t> inNumbers)
    {
        for (int32_t number : inNumbers)
            mConsole->GetStrip(DM_StripType(inType, number - 1))->mIsSelected.SetValue(true);
    }
    // Each fader has one value: 0 when nothing is held, otherwise the bank whose strip it holds.
    // Channel banks count from 1, and the two FX-return banks are 5 and 6.
    int32_t BankSafe(int32_t inFader) const { return mConsole->mBankSafeTypes[inFader].GetValue(); }
    std::vector<int32_t> HeldFaders() const
    {
        std::vector<int32_t> held;
        for (int32_t fader = 0; fader < cMaxNumberPhysicalFaders; ++fader)
            if (BankSafe(fader) != 0)
                held.push_back(fader);
        return held;
    }
    // 48 channels with 48 blanks after channel 1: the last used place is 95.
    void FillLayout()
    {
        DM_InputStripLayout layout = Layout();
        for (int32_t blank = 0; blank < 48; ++blank)
            mConsole->InsertLayoutBlankAt(layout, 1);
        ASSERT_EQ(layout.GetLastUsedIndex(), 95);
        mConsole->SetInputStripLayout(layout);
    }
};

TEST_F(DM_LayoutBanking, ResetLaysTheChannelsInUseOutInOrder)
{
    const DM_InputStripLayout layout = Layout();
    EXPECT_EQ(layout.GetLastUsedIndex(), 47);
    EXPECT_EQ(Text(layout, 4), "1 2 3 4 ");
    EXPECT_TRUE(layout.mStrips[48].IsNone());
    EXPECT_TRUE(mConsole->VerifyInputLayoutConsistency(layout));
    EXPECT_EQ(Failures(), "");
}

TEST_F(DM_LayoutBanking, BlanksGoInAndComeOutOnlyWhereTheyMayStand)
{
    // The blank takes place 2 itself and channel 3 moves to place 3, so the last used place goes
    // from 47 to 48.
    mConsole->InsertLayoutBlank(2);
    EXPECT_EQ(Text(Layout(), 5), "1 2 - 3 4 ");
    EXPECT_EQ(Layout().GetLastUsedIndex(), 48);

    struct Case
    {
        const char* mWhat;
        bool mInsert;
        int32_t mIndex;
    };
    // None of these changes the layout.
    for (const Case& test :
         {Case{"removing a strip", false, 3}, Case{"removing past the end", false, 60},
          Case{"inserting past the end", true, 49}})
    {
        // Place 3 holds channel 3 and is no blank; 60 and 49 lie beyond the last used place, 48.
        // All three are still inside the 96 places, so they are ignored without a report, unlike
        // the indexes 96 and -1 further down.
        const DM_InputStripLayout before = Layout();
        DM_InputStripLayout layout = before;
        if (test.mInsert)
            mConsole->InsertLayoutBlankAt(layout, test.mIndex);
        else
            mConsole->RemoveLayoutBlankAt(layout, test.mIndex);
        EXPECT_EQ(layout, before) << test.mWhat;
    }
    EXPECT_EQ(Failures(), "");

    mConsole->RemoveLayoutBlank(2);
    EXPECT_EQ(Text(Layout(), 4), "1 2 3 4 ");
    EXPECT_EQ(Layout().GetLastUsedIndex(), 47);

    // An index outside the layout is refused with a report, not written beyond it.
    DM_InputStripLayout layout = Layout();
    mConsole->RemoveLayoutBlankAt(layout, 96);
    mConsole->InsertLayoutBlankAt(layout, -1);
    EXPECT_EQ(layout, Layout());
    EXPECT_THAT(Failures(), HasSubstr("inBlankIndex >= 0 && inBlankIndex < cInputStripLayoutSize"));
}

TEST_F(DM_LayoutBanking, AFullLayoutTakesNoMoreBlanks)
{
    FillLayout();
    const DM_InputStripLayout full = Layout();
    // One more blank would push channel 48 out of the last place, so both ways of inserting must
    // leave the layout as it is, and quietly.
    mConsole->InsertLayoutBlank(0);
    Select(kCh, {1, 2});
    mConsole->InsertLayoutBlanksAtSelectedStrips();
    EXPECT_EQ(Layout(), full);
    EXPECT_EQ(Failures(), "");
}

TEST_F(DM_LayoutBanking, SelectedStripsGetABlankRightBeforeEach)
{
    Select(kCh, {3, 5});
    // Channel 5 stands at place 4 before the edit, but its blank ends up at place 5, because the
    // blank before channel 3 has already moved it by one.
    mConsole->InsertLayoutBlanksAtSelectedStrips();
    EXPECT_EQ(Text(Layout(), 8), "1 2 - 3 4 - 5 6 ");
    EXPECT_EQ(Layout().GetLastUsedIndex(), 49);
}

TEST_F(DM_LayoutBanking, TheConsistencyCheckNamesEachFault)
{
    // Each case damages a fresh copy in one way, and mReport is the condition the check must name.
    // The lambdas capture nothing, which lets them convert to plain function pointers.
    struct Case
    {
        const char* mWhat;
        void (*mBreak)(DM_InputStripLayout&);
        const char* mReport;
    };
    const Case cases[] = {
        {"channel 2 before channel 1",
         [](DM_InputStripLayout& ioLayout) { std::swap(ioLayout.mStrips[0], ioLayout.mStrips[1]); },
         "stripType.IsNone()"},
        {"a channel missing",
         [](DM_InputStripLayout& ioLayout)
         {
             // The last used place is pulled back to 46 along with the removal, so the layout
             // still ends on a channel and the fault left is the count: 47 channels found where 48
             // are active.
             ioLayout.mStrips[47] = DM_StripType();
             ioLayout.SetLastUsedIndex(46);
         },
         "nextStripIndex >= numActiveStrips"},
        {"an empty layout", [](DM_InputStripLayout& ioLayout) { ioLayout = {}; },
         "last >= 0 && last < cInputStripLayoutSize"},
        {"the last used place short of the last channel",
         [](DM_InputStripLayout& ioLayout) { ioLayout.SetLastUsedIndex(40); },
         "inLayout.mStrip[last] == DM_StripType(eStripType_Input_MicLine, numActiveStrips - 1)"},
    };
    for (const Case& test : cases)
    {
        DM_InputStripLayout layout = Layout();
        test.mBreak(layout);
        EXPECT_FALSE(mConsole->VerifyInputLayoutConsistency(layout)) << test.mWhat;
        EXPECT_THAT(Failures(), HasSubstr(test.mReport)) << test.mWhat;
    }
}

TEST_F(DM_LayoutBanking, SelectedChannelsGatherAtTheTargetInTheirOrder)
{
    DM_InputStripLayout layout = Layout();
    Select(kCh, {2, 7, 9});
    // The target counts places before the move: place 5 holds channel 6, so the group lands right
    // before it. Channel 2 leaves from the left of the target, so the group starts at place 4.
    mConsole->MoveSelectedStripsInLayout(layout, 5);
    EXPECT_EQ(Text(layout, 10), "1 3 4 5 2 7 9 6 8 10 ");
    EXPECT_EQ(layout.GetLastUsedIndex(), 47);

    // The last channel moved to the front: the used part ends on the channel now last.
    layout = Layout();
    // Channels 2, 7 and 9 are still selected from above, so channel 48 joins them, and the group
    // comes out in layout order.
    mConsole->GetStrip(DM_StripType(kCh, 47))->mIsSelected.SetValue(true);
    mConsole->MoveSelectedStripsInLayout(layout, 0);
    EXPECT_EQ(Text(layout, 5), "2 7 9 48 1 ");
    EXPECT_EQ(layout.GetLastUsedIndex(), 47);
    EXPECT_EQ(layout.mStrips[47], DM_StripType(kCh, 46));

    // A negative target is refused with a report.
    mConsole->MoveSelectedStripsInLayout(layout, -1);
    EXPECT_THAT(Failures(), HasSubstr("inMoveToLeftOfLayoutIndex >= 0"));
}

TEST_F(DM_LayoutBanking, AStripMoveTracesTheChannelsAndTheChannelTheyGoBefore)
{
    struct Case
    {
        int32_t mBefore;
        const char* mTrace;
    };
    // Strips move in config mode. A place past the last strip names the channel after the last one.
    DM_ConfigModeSwitch(*mConsole).SetValue(true);
    // The target is a place counted from 0 while the trace shows channel numbers: place 5 holds
    // channel 6, and 48, one past the last strip, is named 49.
    for (const Case& test :
         {Case{5, "Moving strip(s) 2 7 9 to 6."}, Case{48, "Moving strip(s) 2 7 9 to 49."}})
    {
        // Undoes the previous round's move, so that both cases start with the channels in order;
        // the reports so far are then dropped.
        mConsole->ResetInputStripLayout();
        Select(kCh, {2, 7, 9});
        Failures();
        mConsole->MoveStrips(test.mBefore);
        EXPECT_THAT(Failures(), HasSubstr(test.mTrace)) << test.mBefore;
    }
}

TEST_F(DM_LayoutBanking, BankSafeTogglesAndHoldsTheStripsBank)
{
    // FX return 12 needs 16 returns configured, and the banking must be worked out again before it
    // has a fader.
    Configure([](CME_ConfigDescriptor& ioConfig) { ioConfig.mNumFXReturns = 16; });
    mConsole->UpdateFaderBankingInfo(true);
    // Channel 13 lies on fader 4 of bank 2.
    mConsole->SetStripBankSafe(DM_StripType(kCh, 12), false);
    EXPECT_EQ(BankSafe(4), 2);
    EXPECT_TRUE(mConsole->IsStripBankSafe(DM_StripType(kCh, 12)));
    // The same call switches the hold off again. Channel 13 is at place 12: 12 / 8 gives the
    // second bank, remainder 4 the fader.
    mConsole->SetStripBankSafe(DM_StripType(kCh, 12), false);
    EXPECT_EQ(BankSafe(4), 0);
    // FX return 12 belongs to the second FX-return bank.
    mConsole->SetStripBankSafe(DM_StripType(kFX, 11), false);
    // Index 11 leaves remainder 3, and the second FX-return bank has the value 6. The list also
    // shows that fader 4 was really released.
    EXPECT_THAT(HeldFaders(), testing::ElementsAre(3));
    EXPECT_EQ(BankSafe(3), 6);
    EXPECT_EQ(Failures(), "");
}

TEST_F(DM_LayoutBanking, TheSelectionIsHeldOrReleasedTogether)
{
    Select(kCh, {2, 12});
    Select(kFX, {1});
    // With true the call covers the whole selection, not just the strip it names. Channel 2 goes
    // to fader 1 of bank 1, channel 12 (place 11) to fader 3 of bank 2, and FX return 1 to fader 0
    // with the value 5.
    mConsole->SetStripBankSafe(DM_StripType(kCh, 1), true);
    EXPECT_THAT(HeldFaders(), testing::ElementsAre(0, 1, 3));
    EXPECT_EQ(BankSafe(1), 1);
    EXPECT_EQ(BankSafe(3), 2);
    EXPECT_EQ(BankSafe(0), 5);
    // Naming another held strip of the selection releases all three.
    mConsole->SetStripBankSafe(DM_StripType(kCh, 11), true);
    EXPECT_TRUE(HeldFaders().empty());
}

TEST_F(DM_LayoutBanking, AHeldStripFollowsItsStripThroughALayoutChange)
{
    // Channel 5 on fader 4 of bank 1; four blanks before it move it to fader 0 of bank 2.
    mConsole->SetStripBankSafe(DM_StripType(kCh, 4), false);
    ASSERT_EQ(BankSafe(4), 1);
    DM_InputStripLayout layout = Layout();
    for (int32_t blank = 0; blank < 4; ++blank)
        mConsole->InsertLayoutBlankAt(layout, 4);
    // Storing the layout is enough to move the hold; no banking update is called here. Fader 4
    // must be let go, or it would go on holding a bank where channel 5 no longer stands.
    mConsole->SetInputStripLayout(layout);
    EXPECT_THAT(HeldFaders(), testing::ElementsAre(0));
    EXPECT_EQ(BankSafe(0), 2);
    EXPECT_TRUE(mConsole->IsStripBankSafe(DM_StripType(kCh, 4)));
}

TEST_F(DM_LayoutBanking, BankingSkipsTheHeldStripsAndKeepsThemHeld)
{
    mConsole->SetStripBankSafe(DM_StripType(kCh, 20), false); // fader 4 of bank 3
    ASSERT_EQ(BankSafe(4), 3);
    // A wider surface: 24 faders a bank put channel 21 on fader 20 of bank 1.
    Surface(eControlSurfaceType_Sarvel, 0, 0);
    // The bank size has changed, so the unforced update is enough. Place 20 now falls within the
    // first 24 faders, and the hold has to leave fader 4 for fader 20.
    mConsole->UpdateFaderBankingInfo(false);
    EXPECT_EQ(mConsole->mNumberFadersInBank.GetValue().mNumberFadersInBank, 24);
    EXPECT_THAT(HeldFaders(), testing::ElementsAre(20));
    EXPECT_TRUE(mConsole->IsStripBankSafe(DM_StripType(kCh, 20)));
}

TEST_F(DM_LayoutBanking, SavedBankSafeBytesHoldTheStripsAgainAfterALoad)
{
    // The two strips lie on different faders, channel 10 on fader 1 and FX return 3 on fader 2. On
    // a shared fader the second hold would replace the first, as a fader has one value.
    mConsole->SetStripBankSafe(DM_StripType(kCh, 9), false);
    mConsole->SetStripBankSafe(DM_StripType(kFX, 2), false);
    mConsole->SaveBankSafeFlags();
    // Clearing the holds by hand stands in for a load, so what comes back can come just from the
    // saved flags.
    for (auto& bankSafe : mConsole->mBankSafeTypes)
        bankSafe.SetValue(EBankSafeType{});
    mConsole->RestoreBankSafeAfterLoad();
    EXPECT_TRUE(mConsole->IsStripBankSafe(DM_StripType(kCh, 9)));
    EXPECT_TRUE(mConsole->IsStripBankSafe(DM_StripType(kFX, 2)));
    EXPECT_EQ(HeldFaders().size(), 2u);
}

TEST_F(DM_LayoutBanking, BankingCountsTheSidecarsItMayUse)
{
    struct Case
    {
        int32_t mLeft, mRight;
        int32_t mFaders, mBanks, mMainFirstFader;
        const char* mReport;
    };
    // 48 layout places on the 8-fader main unit with 16 faders per sidecar.
    const Case cases[] = {
        {0, 0, 8, 4, 1, ""},
        {1, 1, 40, 2, 17, ""},
        {2, 2, 40, 2, 33,
         "numberSidecarsToRightOfMainUnit >= 0 && numberSidecarsToRightOfMainUnit <= "
         "maxRightSidecars"},
    };
    for (const Case& test : cases)
    {
        Surface(eControlSurfaceType_Kestro, test.mLeft, test.mRight);
        mConsole->UpdateFaderBankingInfo(true);
        const DM_FaderBankingInfo info = mConsole->mNumberFadersInBank.GetValue();
        EXPECT_EQ(info.mNumberFadersInBank, test.mFaders) << test.mLeft << "/" << test.mRight;
        EXPECT_EQ(info.mNumberActiveFaderBanks, test.mBanks) << test.mLeft << "/" << test.mRight;
        EXPECT_EQ(info.mByteB, test.mMainFirstFader) << test.mLeft << "/" << test.mRight;
        const std::string reports = Failures();
        if (*test.mReport == '\0')
            EXPECT_EQ(reports, "");
        else
            EXPECT_THAT(reports, HasSubstr(test.mReport));
    }
    // Left sidecars' groups, then the main unit's, then the right ones'.
    Surface(eControlSurfaceType_Kestro, 1, 1);
    mConsole->UpdateFaderBankingInfo(true);
    // Each entry stands for a group of 8 faders, so a sidecar fills two and the main unit one. The
    // 40 faders make five groups, and -1 follows the last.
    const DM_FaderBankingInfo info = mConsole->mNumberFadersInBank.GetValue();
    EXPECT_THAT(std::vector<int32_t>(info.mEntries.begin(), info.mEntries.begin() + 6),
                testing::ElementsAre(1, 1, 0, 2, 2, -1));
}

TEST_F(DM_LayoutBanking, TheEditorClearsImpossibleSidecarCounts)
{
    // The tests run as the stand-alone editor.
    const DM_FaderBankingInfo before = mConsole->mNumberFadersInBank.GetValue();
    Surface(eControlSurfaceType_Kestro, 4, 1);
    mConsole->UpdateFaderBankingInfo(true);
    // Both counts go to 0, including the right one, which was not the one reported.
    EXPECT_EQ(mConsole->mFOHUnitsLayout.GetValue().mCount, 0);
    EXPECT_EQ(mConsole->mNumberFadersInBank.GetValue(), before);
    EXPECT_THAT(
        Failures(),
        HasSubstr("numberSidecarsToLeftOfMainUnit >= 0 && numberSidecarsToLeftOfMainUnit <= 3"));
}

TEST_F(DM_LayoutBanking, AnUpdateWaitsForThePendingDelay)
{
    Surface(eControlSurfaceType_Sarvel, 0, 0);
    // A value other than 0 holds the update back: the bank stays at 8 faders although the surface
    // already has 24.
    mConsole->mBankingWord.SetValue(10);
    // Reads the log from this point on rather than through Failures, which would filter out the
    // very line this test looks for.
    const KtLog::Mark mark;
    mConsole->UpdateFaderBankingInfo(false);
    EXPECT_EQ(mConsole->mNumberFadersInBank.GetValue().mNumberFadersInBank, 8);
    EXPECT_THAT(mark.Since(), testing::Not(HasSubstr("Updating fader banking info!")));
    // With the delay at 0 the same unforced call goes through and picks up the waiting surface
    // change.
    mConsole->mBankingWord.SetValue(0);
    mConsole->UpdateFaderBankingInfo(false);
    EXPECT_EQ(mConsole->mNumberFadersInBank.GetValue().mNumberFadersInBank, 24);
    EXPECT_THAT(mark.Since(), HasSubstr("Updating fader banking info!"));
}
} // namespace
