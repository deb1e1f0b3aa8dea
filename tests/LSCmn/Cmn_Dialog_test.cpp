/*
 * Checks the dialogs from flag word to answer: the flags pick a button set and a default button, a
 * scripted box stands in for the screen, Ask returns a button id and AskUser an action. The
 * fixture's mBox records each box shown and mMark gives the log text written since the mark. Test
 * mode level, installation kind and box backend are shared state, so a test sets them before it
 * asks.
 */
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_TestSupport.h"
#include "Platform/Plt_MessageBox.h"
#include "Shared/LS_Startel.h"
#include "Shared/LS_TestSupport.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Shared/Kt_RecordingClipboard.h"

#include <gtest/gtest.h>

using Cmn_DialogTest = KtLog::ReportTest<>;

TEST(Cmn_Dialog, ConvertAnswerFindsThePositionInTheSet)
{
    struct Case
    {
        uint32_t mFlags;
        int mId;
        EDialogButton mExpected;
    };
    // The low four bits choose the set, and the id's place in that set gives the action. Set 3
    // runs 6, 7, 2, so id 2 is its third button, while set 4 holds only 6 and 7 and gives None. In
    // 0x11112 just the last digit counts: set 2 is 3, 4, 5, so id 4 is second.
    const Case cases[] = {
        {0x0, 1, eDialogButton_Action1},     {0x0, 2, eDialogButton_None},
        {0x1, 2, eDialogButton_Action2},     {0x2, 5, eDialogButton_Action3},
        {0x3, 2, eDialogButton_Action3},     {0x4, 7, eDialogButton_Action2},
        {0x4, 2, eDialogButton_None},        {0x5, 4, eDialogButton_Action1},
        {0x6, 11, eDialogButton_Action3},    {0x7, 1, eDialogButton_None},
        {0x11112, 4, eDialogButton_Action2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cmn_Dialog::ConvertAnswer(c.mFlags, c.mId), c.mExpected)
            << std::hex << c.mFlags << " " << c.mId;
}

TEST_F(Cmn_DialogTest, AskShowsTheLabelsAndReturnsTheButtonId)
{
    // Queued answers are positions from zero, not ids: 1 is the second button, whose id in set 4
    // is 7.
    mBox.QueueAnswer(1);
    EXPECT_EQ(Cmn_Dialog::Ask("Save?", "Question", 0x104, "Save", nullptr), 7);
    mBox.QueueAnswer(-1);
    EXPECT_EQ(Cmn_Dialog::AskUser("Save?", "Question", 0x4), eDialogButton_None);
    // Nothing is queued for this box, so it gives its default, which 0x200 puts on the third
    // button.
    EXPECT_EQ(Cmn_Dialog::AskUser("Go?", "Q", 0x202, "A", "B", "C"), eDialogButton_Action3);

    ASSERT_EQ(mBox.GetShown().size(), 3u);
    const Plt_ScriptedMessageBox::Shown first = mBox.GetShown()[0];
    EXPECT_EQ(first.mText, "Save?");
    EXPECT_EQ(first.mCaption, "Question");
    // The null second label falls back to the set's own wording, and 0x100 makes position 1 the
    // default.
    EXPECT_EQ(first.mLabels, (std::vector<std::string>{"Save", "No"}));
    EXPECT_EQ(first.mDefaultButton, 1);
    EXPECT_FALSE(Cmn_Dialog::IsAsking());
}

// On the console's own machine in test mode every box leaves a text picture of itself on the
// clipboard before it shows: its labels fill three columns from the right.
TEST_F(Cmn_DialogTest, OnTheConsoleInTestModeABoxPutsItsPictureOnTheClipboard)
{
    const bool embedded = LS_Startel::IsXPEmbedded();
    const bool standAlone = LS_Startel::IsStandAlone();
    Kt_RecordingClipboard clipboard;
    Cmn_TestSupport::SetTestModeLevel(1);
    LS_TestSupport::SetInstallation(false, false);
    Cmn_Dialog::Ask("Not on a PC", "Q", 0);
    EXPECT_TRUE(clipboard.mTexts.empty());

    LS_TestSupport::SetInstallation(true, false);
    // Only trailing nulls move labels to the right; a null between two labels leaves its column
    // blank. The first column is padded to 15 characters, but a longer label widens it instead of
    // being cut.
    const struct
    {
        const char* mLabels[3];
        const char* mColumns;
    } cases[] = {
        {{"Replace", "Keep", "Cancel"}, " Replace          |  Keep  |  Cancel\r\n"},
        {{"A much longer label", nullptr, "C"}, " A much longer label  |        |  C\r\n"},
        {{"Save", "Drop", nullptr}, "                  |  Save  |  Drop\r\n"},
        {{"Continue", nullptr, nullptr}, "                  |        |  Continue\r\n"},
        {{nullptr, nullptr, nullptr}, "                  |        |  \r\n"},
    };
    for (const auto& c : cases)
    {
        Cmn_Dialog::Ask("Load the show?\r\n\n", "Filing", 0x3, c.mLabels[0], c.mLabels[1],
                        c.mLabels[2]);
        ASSERT_FALSE(clipboard.mTexts.empty());
        EXPECT_EQ(clipboard.mTexts.back(),
                  std::string(" ----- Filing ----- \r\n\r\nLoad the show?\r\n\r\n") + c.mColumns);
    }
    // One box off the console plus the five cases.
    EXPECT_EQ(mBox.GetShown().size(), 6u);

    // A clipboard that fails reports it once: its failure dialog shows without a picture.
    Cmn_TestSupport::SetTestModeLevel(2);
    clipboard.mOpens = false;
    // Two more boxes appear, the question and the failure report. If the report tried to leave a
    // picture too, it would fail again and raise another report.
    Cmn_Dialog::Ask("Go on?", "Q", 0x4, "Yes", "No");
    EXPECT_EQ(mBox.GetShown().size(), 8u);
    EXPECT_EQ(KtLog::Count(mMark.Since(), "'::OpenClipboard(inWindow)' failed"), 1u);

    Cmn_TestSupport::SetTestModeLevel(0);
    clipboard.mOpens = true;
    clipboard.mTexts.clear();
    Cmn_Dialog::Ask("Not in test mode", "Q", 0);
    EXPECT_TRUE(clipboard.mTexts.empty());
    LS_TestSupport::SetInstallation(embedded, standAlone);
}

TEST_F(Cmn_DialogTest, HeadlessBoxAnswersTheDefaultAndLogsIt)
{
    Plt_SetMessageBoxBackend(nullptr);
    // With no backend nobody can answer, so 0x100 decides: the second button, logged by its label
    // N.
    EXPECT_EQ(Cmn_Dialog::AskUser("Headless question", "Headless", 0x103, "Y", "N", "C"),
              eDialogButton_Action2);
    EXPECT_EQ(KtLog::Count(mMark.Since(), "TITLE=Headless\r\n MSG=Headless question\r\n "
                                          "answered N\r\n"),
              1u);
}

TEST_F(Cmn_DialogTest, AutomationModeAnswersWithoutABox)
{
    Cmn_TestSupport::SetTestModeLevel(5);
    // 0x124 defaults to the second button, Drop. The next call's 0x302 asks for a fourth button,
    // which no set here has, so the first one is taken.
    EXPECT_EQ(Cmn_Dialog::AskUser("Keep it?", "Auto one", 0x124, "Keep", "Drop"),
              eDialogButton_Action2);
    EXPECT_EQ(Cmn_Dialog::AskUser("Pick", "Auto two", 0x302, "A", nullptr, "C"),
              eDialogButton_Action1);
    EXPECT_EQ(Cmn_Dialog::AskUser("Pick", "Auto three", 0x201, "A", "B", "C"),
              eDialogButton_Action1); // two buttons: no third to default to
    EXPECT_TRUE(mBox.GetShown().empty());
    // The full form still shows its box.
    Cmn_Dialog::Ask("Shown", "Shown", 0);
    EXPECT_EQ(mBox.GetShown().size(), 1u);

    std::string log = mMark.Since();
    EXPECT_EQ(KtLog::Count(log, "MessageBox: TITLE=Auto one\r\n MSG=Keep it?\r\n ACTIONS= [ Keep "
                                "] [ Drop ] [ empty ]\r\n"),
              1u);
    EXPECT_EQ(KtLog::Count(log, "MessageBox: performing default action =Drop\r\n"), 1u);
    EXPECT_EQ(KtLog::Count(log, "MessageBox: no default action specified, selecting first "
                                "button =A\r\n"),
              2u);
}
