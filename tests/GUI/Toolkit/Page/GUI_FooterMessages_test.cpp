// The footer line: one message per priority, the highest one that has not expired on show, and the
// progress bar following the progress priorities while no higher message is up.
#include "GUI/Toolkit/Page/GUI_FooterMessages.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
uint64_t sNow = 1000;
uint64_t TestClock()
{
    return sNow;
}

// The footer as the calls it received, one line each.
class LogDisplay : public GUI_FooterDisplay
{
public:
    void SetMessage(int32_t inPriority, const Cmn_String& inText) override
    {
        shown = std::to_string(inPriority) + " " + inText.c_str();
    }
    void ShowProgress(bool inShow) override
    {
        log.push_back(inShow ? "progress on" : "progress off");
    }
    void SetProgress(float inFraction, bool inRedraw) override
    {
        log.push_back("fraction " + std::to_string(inFraction) + (inRedraw ? " now" : ""));
    }
    void ShowBusy(bool inShow) override { log.push_back(inShow ? "busy on" : "busy off"); }

    std::string shown;
    std::vector<std::string> log;
};

class GUI_FooterMessagesTest : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        sNow = 1000;
    }
    // Moves the clock on and lets the run loop's check run.
    void Pass(uint64_t inMilliseconds)
    {
        sNow += inMilliseconds;
        if (sNow > mMessages.GetNextFooterExpiry())
            mMessages.UpdateFooterMessage();
    }

    LogDisplay mDisplay;
    GUI_FooterMessages mMessages{&mDisplay, &TestClock};
};
} // namespace

TEST_F(GUI_FooterMessagesTest, DefaultTimesFollowThePriorityAndWhetherThereIsAText)
{
    struct Case
    {
        int32_t priority;
        int32_t withText;
        int32_t empty;
    };
    const Case cases[] = {{0, 4000, 0}, {1, 2500, 0}, {2, 2000, 0}, {3, 1200, 0}, {4, 1500, 0},
                          {5, 1500, 0}, {6, 0, 400},  {7, 0, 400},  {8, 3000, 0}, {9, 0, 400},
                          {10, 0, 400}, {11, 0, 0},   {-1, 0, 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(GUI_FooterMessages::DefaultTime(c.priority, true), c.withText) << c.priority;
        EXPECT_EQ(GUI_FooterMessages::DefaultTime(c.priority, false), c.empty) << c.priority;
    }
}

TEST_F(GUI_FooterMessagesTest, AHigherMessageHidesALowerOneUntilItExpires)
{
    mMessages.SetFooterMessage(9, "Help of the pane", -1);
    EXPECT_EQ(mDisplay.shown, "9 Help of the pane");
    mMessages.SetFooterMessage(0, "Rename failed", -1);
    EXPECT_EQ(mDisplay.shown, "0 Rename failed");
    EXPECT_EQ(mMessages.GetNextFooterExpiry(), 5000u);
    Pass(4000); // at the expiry itself it is still up
    EXPECT_EQ(mDisplay.shown, "0 Rename failed");
    Pass(1);
    EXPECT_EQ(mDisplay.shown, "9 Help of the pane");
    EXPECT_EQ(mMessages.GetNextFooterExpiry(), GUI_FooterMessages::cNever);
}

TEST_F(GUI_FooterMessagesTest, AnEmptyTextLeavesTheOldTextUpForItsTimeAndANewTextReplacesItAtOnce)
{
    mMessages.SetFooterMessage(9, "Fader", -1);
    mMessages.SetFooterMessage(9, "", -1);
    EXPECT_EQ(mDisplay.shown, "9 Fader");
    Pass(300);
    mMessages.SetFooterMessage(9, "Mute", -1);
    EXPECT_EQ(mDisplay.shown, "9 Mute");
    Pass(500); // the new text has no expiry
    EXPECT_EQ(mDisplay.shown, "9 Mute");
    mMessages.SetFooterMessage(9, "", -1);
    Pass(401);
    EXPECT_EQ(mDisplay.shown, "11 ");
    // An empty text with the time 0 clears at once (for a priority without an empty-text time too).
    mMessages.SetFooterMessage(2, "Blue", 0);
    mMessages.SetFooterMessage(2, "", -1);
    Pass(1);
    EXPECT_EQ(mDisplay.shown, "11 ");
}

TEST_F(GUI_FooterMessagesTest, ATimedMessageOverAStandingOneGivesWayWhenItExpires)
{
    mMessages.SetFooterMessage(6, "Saving show...", -1);
    mMessages.SetFooterMessage(1, "Marker log entry generated.", -1);
    EXPECT_EQ(mDisplay.shown, "1 Marker log entry generated.");
    Pass(2501);
    EXPECT_EQ(mDisplay.shown, "6 Saving show...");
}

TEST_F(GUI_FooterMessagesTest, AStandingTopMessageKeepsAnExpiredLowerOneUntilItGoes)
{
    mMessages.SetFooterMessage(3, "Gain +3 dB", -1);
    mMessages.SetFooterMessage(0, "Locked", 0);
    Pass(5000);
    EXPECT_EQ(mDisplay.shown, "0 Locked");
    // The expired entry below is dropped only when it comes first.
    mMessages.SetFooterMessage(0, "", 0);
    Pass(1);
    EXPECT_EQ(mDisplay.shown, "11 ");
}

TEST_F(GUI_FooterMessagesTest, APriorityOutOfRangeIsReportedAndStoredWithTimeZero)
{
    mMessages.SetFooterMessage(12, "Odd", -1);
    EXPECT_NE(
        mMark.Since().find("inFooterPriority >= 0 && inFooterPriority < eFooterPriority_None"),
        std::string::npos);
    EXPECT_EQ(mDisplay.shown, "12 Odd");
    Pass(100000);
    EXPECT_EQ(mDisplay.shown, "12 Odd");
}

TEST_F(GUI_FooterMessagesTest, TheProgressBarFollowsAPriorityOnlyWhileNoHigherMessageIsUp)
{
    mMessages.SetFooterMessage(0, "Error", -1);
    mMessages.EnableFooterProgress(7, true);
    mMessages.SetFooterProgress(7, 0.5f, true);
    mMessages.SetFooterBusy(6, true);
    EXPECT_TRUE(mDisplay.log.empty());
    Pass(4001);
    mMessages.SetFooterMessage(7, "Initializing the plug-in racks...", -1);
    mMessages.SetFooterProgress(7, 0.25f, false);
    mMessages.EnableFooterProgress(10, true); // priority 7 is up, above 10
    mMessages.SetFooterBusy(7, true);
    EXPECT_EQ(mDisplay.log, (std::vector<std::string>{"fraction 0.250000", "busy on"}));
}

TEST_F(GUI_FooterMessagesTest, ClearingTheProgressEndsBothRackPrioritiesAndHidesTheBar)
{
    mMessages.SetFooterMessage(10, "Reshuffling the racks...", -1);
    mMessages.EnableFooterProgress(10, true);
    mMessages.SetFooterMessage(7, "Initializing the plug-in racks...", -1);
    mMessages.EnableFooterProgress(7, true);
    mDisplay.log.clear();
    mMessages.ClearFooterProgress();
    // Both texts stay for their 0 ms and go at the next check.
    Pass(1);
    EXPECT_EQ(mDisplay.shown, "11 ");
    EXPECT_EQ(mDisplay.log, (std::vector<std::string>{"progress off", "progress off"}));
    // With an error on top the bar is left alone.
    mMessages.SetFooterMessage(0, "Error", -1);
    mDisplay.log.clear();
    mMessages.ClearFooterProgress();
    EXPECT_TRUE(mDisplay.log.empty());
}
