// The licence-agreement window on the headless window system: rich and plain agreement texts as
// runs and wrapped lines, the window's look with a sample agreement, its caption and buttons, the
// answers of Accept and Decline (Alt in test mode), a missing file, and the installer's question
// asked through it.
#include "GUI/Pages/Options/GUI_LicenseTextScroller.h"
#include "GUI/Pages/Options/GUI_LicenseWindow.h"

#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Panes/GUI_CaptionPane.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Text/GUI_RichText.h"
#include "LSCmn/Cmn_TestSupport.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Platform/GUI/Kt_Pictures.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using testing::ElementsAre;

namespace
{
// A sample agreement as a word processor saves it.
constexpr const char* cSampleAgreement =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
    "{\\colortbl;\\red0\\green0\\blue0;}{\\*\\generator Writer 4.2;}\\viewkind4\\uc1\\pard"
    "\\f0\\fs28\\b Software Licence Agreement\\b0\\par\\fs20\\par "
    "Please read this agreement before you install the plug-in. By pressing \\i Accept\\i0  you "
    "agree to be bound by its terms.\\par\\par\\b 1. Grant.\\b0  The licensor grants you the "
    "right to use the software on one console caf\\'e9 \\{house\\} \\u8217?s own.\\par "
    "\\b 2. Restrictions.\\b0\\tab You may not copy, modify or distribute the software.\\par}";

using Runs = std::vector<GUI_RichTextRun>;

// Arguments follow the field order of GUI_RichTextRun. Sizes are in half-points, so 28 means
// 14-point type, and inEnd marks a run that closes its paragraph.
GUI_RichTextRun TextRun(const char* inText, bool inBold, bool inItalic, int32_t inHalfPoints,
                        bool inEnd)
{
    return {inText, inBold, inItalic, inHalfPoints, inEnd};
}

// Gives the tests a 1024 by 768 desk, the size the centring sums count on, and helpers that write
// an agreement file and answer a modal window.
class GUI_LicenseWindowTest : public KtStrip::PaneTest
{
protected:
    GUI_LicenseWindowTest() : KtStrip::PaneTest({0, 0, 1024, 768}) {}

    // The test mode level is static state that outlives a test, so it goes back to 0 here;
    // otherwise a case that raised it would change what Alt does in the next test.
    void TearDown() override
    {
        Cmn_TestSupport::SetTestModeLevel(0);
        KtStrip::PaneTest::TearDown();
    }
    // Binary mode keeps the bytes and line ends exactly as given. The temporary stream closes at
    // the end of its statement, so the file is complete before the path is returned.
    std::string WriteAgreement(const std::string& inName, const std::string& inText)
    {
        const std::string path = Kt::HomeFolder() + "/" + inName;
        std::ofstream(path, std::ios::binary) << inText;
        return path;
    }
    // Runs the window until the press that the GUI's thread makes once it is shown; inAlt: with
    // the Alt key physically held.
    GUI_LicenseWindow::EResult Answer(GUI_LicenseWindow& inWindow, bool inAccept, bool inAlt)
    {
        if (inAlt)
            mDesk->Desk().KeyDown(kVK_LMenu);
        mDesk->Pump();
        // The press has to be queued before RunModal, which does not return until the window is
        // answered. Capturing by reference is fine because the press runs while this call is still
        // on the stack.
        Plt_WindowSystem::Get()->Queue().Defer(
            [&]
            {
                // The page is looked up only when the press runs, because the table of cases hands
                // in windows that nobody has initialised yet.
                GUI_LicenseAgreementPage* page = inWindow.GetPage();
                (inAccept ? page->GetAcceptButton() : page->GetDeclineButton())->OnRelease();
            });
        const GUI_LicenseWindow::EResult result = inWindow.RunModal();
        // Alt stays down until the answer is in, then is released and pumped, so the next case on
        // the same desk starts without it.
        if (inAlt)
            mDesk->Desk().KeyUp(kVK_LMenu);
        mDesk->Pump();
        return result;
    }
};
} // namespace

TEST(GUI_RichText, ARichAgreementBecomesFormattedRunsAndPlainTextStaysAsTyped)
{
    const Runs rich = GUI_RichText::Parse(cSampleAgreement);
    // Stops the test here if parsing gave too few runs, since the checks below index into them.
    ASSERT_GE(rich.size(), 6u);
    // The paragraph's end belongs to the text before it: \b0 precedes \par, yet the closing run is
    // still the bold one.
    EXPECT_EQ(rich[0], TextRun("Software Licence Agreement", true, false, 28, true));
    // The second \par has no text of its own, so the blank line is an empty run, already at the
    // size set by \fs20.
    EXPECT_EQ(rich[1], TextRun("", false, false, 20, true));
    EXPECT_EQ(rich[2],
              TextRun("Please read this agreement before you install the plug-in. By pressing ",
                      false, false, 20, false));
    // A change of style ends a run without ending the paragraph. The single space after \i only
    // delimits the control word and is not part of the text.
    EXPECT_EQ(rich[3], TextRun("Accept", false, true, 20, false));
    std::string text;
    for (const GUI_RichTextRun& run : rich)
        text += run.mText + (run.mEndsParagraph ? "|" : "");
    // Font and colour tables and the generator's group show nothing; escapes become characters.
    EXPECT_EQ(text.find("Arial"), std::string::npos);
    EXPECT_EQ(text.find("Writer"), std::string::npos);
    EXPECT_NE(text.find("console caf\xE9 {house} \x92s own.|"), std::string::npos) << text;
    EXPECT_NE(text.find("Restrictions.\tYou may not"), std::string::npos) << text;

    // A CR LF pair ends one paragraph, not two, and the tab stays in the text. The last run has no
    // line end after it, so it does not close a paragraph.
    EXPECT_EQ(GUI_RichText::Parse("Terms\r\n\r\nof use\tnow"),
              (Runs{TextRun("Terms", false, false, 20, true), TextRun("", false, false, 20, true),
                    TextRun("of use\tnow", false, false, 20, false)}));
    EXPECT_TRUE(GUI_RichText::Parse("").empty());
}

TEST_F(GUI_LicenseWindowTest, LooksAsDrawnWithTheSampleAgreementUnderItsTitle)
{
    GUI_LicenseWindow window(WriteAgreement("License.rtf", cSampleAgreement).c_str(), nullptr);
    window.SetTitle("License Agreement for Delay");
    ASSERT_TRUE(window.Initialise());
    GUI_LicenseAgreementPage* page = window.GetPage();
    ASSERT_TRUE(page->Exists());
    EXPECT_EQ(page->GetCaption()->GetText(), "License Agreement for Delay");
    // The buttons are at least 50 wide, Accept's right edge at 694 and Decline 30 left of it.
    GUI_TextButton* accept = page->GetAcceptButton();
    GUI_TextButton* decline = page->GetDeclineButton();
    EXPECT_GE(accept->GetWidth(), 50);
    EXPECT_EQ(accept->GetPosition().x + accept->GetWidth(), 694);
    EXPECT_EQ(decline->GetPosition().x + decline->GetWidth(), accept->GetPosition().x - 30);
    // The right edge less the width: 694 - 50 = 644.
    EXPECT_EQ(GUI_LicenseAgreementPage::AcceptX(50), 644);
    // Both widths and the gap come off the right edge: 694 - 50 - 60 - 30 = 554.
    EXPECT_EQ(GUI_LicenseAgreementPage::DeclineX(50, 60), 554);
    // Centred on the screen without a main window.
    EXPECT_EQ(page->GetWindowRect().left, (1024 - 724) / 2);
    EXPECT_EQ(page->GetWindowRect().top, (768 - 450) / 2);
    mDesk->Pump();
    EXPECT_TRUE(Kt::MatchesGolden(mDesk->Display().Screen(), "license_window"));
}

// Long text wraps at the text's width; the scroll bar moves it by lines, and so do the page's
// scroll keys, while every other key is taken and does nothing.
TEST_F(GUI_LicenseWindowTest, TheTextWrapsAndScrollsByLines)
{
    std::string text;
    for (int line = 1; line <= 60; ++line)
        text += "Clause " + std::to_string(line) +
                ": the licensee keeps this notice with every copy of the software it makes.\n";
    GUI_LicenseWindow window(WriteAgreement("License.txt", text).c_str(), nullptr);
    ASSERT_TRUE(window.Initialise());
    GUI_LicenseAgreementPage* page = window.GetPage();
    EXPECT_EQ(page->GetCaption()->GetText(), "License Agreement");
    GUI_LicenseTextScroller* scroller = page->GetScroller();
    GUI_RichTextPane* pane = scroller->GetText();
    // Each clause fits on one line, and the newline after the last one adds no 61st line.
    EXPECT_EQ(pane->GetLineCount(), 60);
    EXPECT_EQ(pane->GetLineText(0),
              "Clause 1: the licensee keeps this notice with every copy of the software it makes.");
    GUI_ScrollBar* bar = page->GetScrollBar();
    const int32_t page1 = bar->GetPage();
    // Integer division: a line only partly visible in the height of 313 does not count towards the
    // page.
    EXPECT_EQ(page1, 313 / pane->GetLineHeight());
    EXPECT_GE(bar->GetMaximum(), 60 - page1);
    const struct
    {
        uint8_t key;
        int32_t line;
    } keys[] = {{kVK_Down, 1},
                {kVK_Next, page1},
                {kVK_Up, page1 - 1},
                {kVK_End, bar->GetMaximum()},
                {'A', bar->GetMaximum()},
                {kVK_Home, 0}};
    for (const auto& key : keys)
    {
        page->SendMessage(kWM_KeyDown, key.key, 0);
        EXPECT_EQ(scroller->GetFirstVisibleLine(), key.line) << int(key.key);
    }

    // A narrower text wraps a long paragraph into lines that each fit.
    std::vector<GUI_RichTextRun> runs{
        {std::string(10, ' ') + "word word word word word word word word word word", false, false,
         20, true}};
    GUI_RichTextPane narrow(&mDesk->Page(), mDesk->Root(), {0, 0}, 120);
    narrow.SetRuns(runs);
    EXPECT_GT(narrow.GetLineCount(), 2);
    // Starting with "word" shows that lines break between words, and that the ten leading spaces
    // are not in the first line's text.
    for (int32_t line = 0; line < narrow.GetLineCount(); ++line)
        EXPECT_EQ(narrow.GetLineText(line).substr(0, 4), "word") << line;
}

// Alt changes the answer only together with Accept and a raised test mode; Decline stays a refusal
// even then.
TEST_F(GUI_LicenseWindowTest, AcceptAndDeclineAnswerAndAltAcceptsAllOnlyInTestMode)
{
    const std::string path = WriteAgreement("License.txt", "The terms.");
    const struct
    {
        int32_t testMode;
        bool accept;
        bool alt;
        GUI_LicenseWindow::EResult result;
    } cases[] = {{0, true, false, GUI_LicenseWindow::eResult_Accept},
                 {0, false, false, GUI_LicenseWindow::eResult_Decline},
                 {0, true, true, GUI_LicenseWindow::eResult_Accept},
                 {1, true, true, GUI_LicenseWindow::eResult_AcceptForAll},
                 {1, false, true, GUI_LicenseWindow::eResult_Decline}};
    for (const auto& test : cases)
    {
        Cmn_TestSupport::SetTestModeLevel(test.testMode);
        GUI_LicenseWindow window(path.c_str(), nullptr);
        EXPECT_EQ(Answer(window, test.accept, test.alt), test.result)
            << "test mode " << test.testMode << " accept " << test.accept << " alt " << test.alt;
    }
    // A missing file leaves the text empty; the buttons still answer.
    GUI_LicenseWindow missing((Kt::HomeFolder() + "/none.rtf").c_str(), nullptr);
    // Initialising succeeds without the file. LoadText is then called directly because its result
    // is what reports the failure.
    ASSERT_TRUE(missing.Initialise());
    EXPECT_FALSE(missing.GetPage()->LoadText((Kt::HomeFolder() + "/none.rtf").c_str()));
    EXPECT_TRUE(missing.GetPage()->GetScroller()->GetText()->GetRuns().empty());
    EXPECT_EQ(Answer(missing, false, false), GUI_LicenseWindow::eResult_Decline);
}

// The installer asks through the window, on the GUI's thread or from another one.
TEST_F(GUI_LicenseWindowTest, TheInstallersQuestionIsAskedInTheWindow)
{
    const Cmn_String path = WriteAgreement("License.rtf", cSampleAgreement).c_str();
    // Queues an answer for a window that does not exist yet, so it must be called before
    // GUI_ShowLicenseAgreement, which blocks until answered. inAccept is captured by value because
    // press has returned by the time the deferred call runs.
    const auto press = [this](bool inAccept)
    {
        Plt_WindowSystem::Get()->Queue().Defer(
            [this, inAccept]
            {
                // The window is created inside the call under test and never handed out, so its
                // page is found by type among the top-level windows.
                std::vector<GUI_LicenseAgreementPage*> shown;
                for (Plt_Window* window : Plt_WindowSystem::Get()->TopLevelWindows())
                    if (auto* page = dynamic_cast<GUI_LicenseAgreementPage*>(window))
                        shown.push_back(page);
                // Exactly one page may be open; on the second question this also shows that the
                // first window has left the list.
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_EQ(shown[0]->GetCaption()->GetText(), "License Agreement for Delay");
                (inAccept ? shown[0]->GetAcceptButton() : shown[0]->GetDeclineButton())
                    ->OnRelease();
            });
    };
    press(true);
    EXPECT_EQ(GUI_ShowLicenseAgreement(path, "License Agreement for Delay"),
              LS_InstallerCollection::eLicenseAnswer_Accepted);
    press(false);
    EXPECT_EQ(GUI_ShowLicenseAgreement(path, "License Agreement for Delay"),
              LS_InstallerCollection::eLicenseAnswer_Refused);
}
