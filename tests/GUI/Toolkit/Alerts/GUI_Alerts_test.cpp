// Alerts and their windows on the headless window system, inside a 1024 x 768 main window: the
// state machine, one open alert at a time, the bars along the bottom, the buttons' places and
// presses, the operations on the open alert, and the drawing (a golden picture, and texts that do
// not fit or that the font lacks staying inside the window).
#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "GUI/Toolkit/Alerts/GUI_AlertPage.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Panes/GUI_CaptionPane.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "Platform/GUI/Plt_DC.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/GUI/Kt_TextLayout.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
class AlertShell : public KtGUI::FakeShell
{
public:
    Plt_Window* main = nullptr;
    GUI_BlinkPhaseTarget* indicator = nullptr;
    Plt_Window* GetMainWindow() const override { return main; }
    void SetAlertIndicatorPage(GUI_BlinkPhaseTarget* inWindow) override { indicator = inWindow; }
};

// An alert that counts its state changes.
class CountingAlert : public GUI_Alert
{
public:
    using GUI_Alert::GUI_Alert;
    void OnStateChanged() override { ++changes; }
    int32_t changes = 0;
};

class GUI_AlertsTest : public testing::Test
{
protected:
    GUI_AlertsTest()
    {
        mMain.Create("Host", "Main", kWS_Popup | kWS_Visible, 0, {0, 0, 1024, 768}, nullptr);
        mShell.main = &mMain;
        mDesk.Pump();
    }
    ~GUI_AlertsTest() override
    {
        GUI_Alert::DestroyAll();
        GUI_AlertPage::SetAlertsVisible(true);
        GUI_AlertPage::SetAlertsBlinkPhase(0);
    }

    CountingAlert* Make(int32_t inType = 1, const char* inTitle = "Title",
                        const char* inRight = "OK", const char* inLeft = "")
    {
        return new CountingAlert(inType, inTitle, "Message", inLeft, inRight);
    }
    static Plt_Rect Place(const GUI_Alert* inAlert)
    {
        return inAlert->GetWindow()->GetWindowRect();
    }
    static bool Shown(const GUI_Alert* inAlert) { return inAlert->GetWindow()->IsVisible(); }
    // A click in screen coordinates, then every message served.
    void Click(Plt_Point inAt)
    {
        mDesk.Move(inAt.x, inAt.y);
        mDesk.Pump();
        mDesk.Click(inAt.x, inAt.y);
        mDesk.Pump();
    }
    // The middle of a pane on the screen.
    static Plt_Point Middle(const GUI_Pane* inPane)
    {
        const Plt_Rect window = inPane->GetOwner()->GetWindowRect();
        const Plt_Rect pane = inPane->GetWindowRect();
        return {window.left + (pane.left + pane.right) / 2,
                window.top + (pane.top + pane.bottom) / 2};
    }
    Plt_Bitmap Screen()
    {
        mDesk.Pump();
        return mDisplay.Screen();
    }

    Plt_HeadlessDisplay mDisplay;
    Kt::Desk mDesk{mDisplay, [this](const Kt::Raw& inInput)
                   {
                       mDisplay.Inject(inInput);
                   }};
    AlertShell mShell;
    Plt_Window mMain;
};

TEST_F(GUI_AlertsTest, ResponsesMoveTheStateAsTheCodesSay)
{
    struct Case
    {
        int32_t from, code, to;
    };
    const Case cases[] = {
        {eGUI_AlertState_Closed, 1, eGUI_AlertState_Open},
        {eGUI_AlertState_Minimized, 1, eGUI_AlertState_Minimized},
        {eGUI_AlertState_Closed, 2, eGUI_AlertState_Minimized},
        {eGUI_AlertState_Open, 2, eGUI_AlertState_Open},
        {eGUI_AlertState_Minimized, 3, eGUI_AlertState_Open},
        {eGUI_AlertState_Open, 4, eGUI_AlertState_Minimized},
        {eGUI_AlertState_Open, 0, eGUI_AlertState_Closed},
        {eGUI_AlertState_Open, 5, eGUI_AlertState_Open},
        {eGUI_AlertState_Minimized, 7, eGUI_AlertState_Minimized},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " + " << c.code);
        CountingAlert* alert = Make();
        if (c.from == eGUI_AlertState_Open)
            alert->Open();
        else if (c.from == eGUI_AlertState_Minimized)
            alert->Minimize();
        alert->Respond(c.code);
        EXPECT_EQ(alert->GetState(), c.to);
        alert->Dispose();
        mDesk.Pump();
    }
    EXPECT_TRUE(GUI_Alert::GetAllAlerts().empty());
}

TEST_F(GUI_AlertsTest, ReopeningRunsNoStateChangeAndClosingAClosedAlertDoesNothing)
{
    CountingAlert* alert = Make();
    alert->Open();
    alert->Open();
    EXPECT_EQ(alert->changes, 1);
    EXPECT_TRUE(Shown(alert));

    CountingAlert* closed = Make();
    closed->SetDeleteWhenClosed(true);
    closed->Close();
    EXPECT_EQ(closed->changes, 0);
    EXPECT_EQ(GUI_Alert::GetAllAlerts().size(), 2u);

    // A one-shot alert goes with its window once closed.
    closed->Open();
    closed->Close();
    mDesk.Pump();
    EXPECT_EQ(GUI_Alert::GetAllAlerts().size(), 1u);
}

TEST_F(GUI_AlertsTest, OpeningAnAlertMinimisesTheOpenOneAndPriorityDecides)
{
    GUI_Alert* first = Make(3);
    GUI_Alert* second = Make(1);
    first->Open();
    second->Open();
    EXPECT_TRUE(first->IsMinimized());
    EXPECT_TRUE(second->IsOpen());
    EXPECT_EQ(GUI_AlertPage::GetOpenAlert(), second);

    // A type-3 alert gives way to the open type-1 alert; a type-1 alert displaces a type-3 one.
    GUI_Alert* low = Make(3);
    low->ShowByPriority(-1);
    EXPECT_TRUE(low->IsMinimized());
    EXPECT_TRUE(second->IsOpen());
    second->Close();
    first->Open();
    GUI_Alert* high = Make(1);
    high->ShowByPriority(-1);
    EXPECT_TRUE(high->IsOpen());
    EXPECT_TRUE(first->IsMinimized());
}

TEST_F(GUI_AlertsTest, BarsLieAlongTheBottomAndTheOpenAlertAboveThem)
{
    struct Case
    {
        int32_t count, width, secondX;
    };
    // gap 40 / n (at least 2), margin 40 and span 490, or 5 and 530 from eleven bars on.
    const Case cases[] = {{1, 300, 0}, {2, 215, 275}, {11, 45, 5 + 48}, {25, 25, 5 + 27}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        std::vector<GUI_Alert*> alerts;
        for (int32_t i = 0; i < c.count; ++i)
        {
            alerts.push_back(Make());
            alerts.back()->Minimize();
        }
        EXPECT_EQ(Place(alerts[0]),
                  (Plt_Rect{c.count >= 11 ? 5 : 40, 744, (c.count >= 11 ? 5 : 40) + c.width, 768}));
        if (c.count > 1)
        {
            EXPECT_EQ(Place(alerts[1]).left, c.secondX);
        }
        GUI_Alert::DestroyAll();
    }
    GUI_Alert* open = Make();
    open->Open();
    EXPECT_EQ(Place(open), (Plt_Rect{40, 510, 490, 768}));
}

TEST_F(GUI_AlertsTest, HiddenAlertsStayHiddenUntilShownAgainAtTheirPlaces)
{
    GUI_AlertPage::SetAlertsVisible(false);
    GUI_Alert* open = Make();
    GUI_Alert* bar = Make();
    open->Open();
    bar->Minimize();
    EXPECT_FALSE(Shown(open));
    EXPECT_FALSE(Shown(bar));
    GUI_AlertPage::SetAlertsVisible(true);
    EXPECT_TRUE(Shown(open));
    EXPECT_TRUE(Shown(bar));
    EXPECT_EQ(Place(bar).top, 744);
    EXPECT_EQ(Place(open).top, 510);
}

TEST_F(GUI_AlertsTest, MinimisedAndRestoredAnAlertKeepsItsPlaceInTheList)
{
    GUI_Alert* a = Make();
    GUI_Alert* b = Make();
    GUI_Alert* c = Make();
    a->Minimize();
    b->Minimize();
    c->Open();
    const Plt_Rect bPlace = Place(b);
    b->Open(); // c becomes a bar
    EXPECT_TRUE(c->IsMinimized());
    b->Minimize();
    EXPECT_EQ(Place(b), bPlace);
    EXPECT_THAT(GUI_AlertPage::CollectActiveAlerts(), ElementsAre(a, b, c));
}

// A kept alert that its window's end deleted (the window system going, as at a test's end, not
// the program's DestroyAll) is made again, never used; nor is a newer alert at its address.
TEST_F(GUI_AlertsTest, AKeptAlertThatItsWindowTookIsGoneForItsKeeper)
{
    GUI_KeptAlert<GUI_Alert> kept;
    kept.Reset(Make());
    kept.Get()->Open();
    ASSERT_NE(kept.Get()->GetWindow(), nullptr);
    kept.Get()->GetWindow()->Destroy();
    mDesk.Pump();
    EXPECT_EQ(kept.Get(), nullptr);

    GUI_Alert* gone = Make();
    kept.Reset(gone);
    delete gone;
    std::unique_ptr<GUI_Alert> newer(Make());
    EXPECT_EQ(kept.Get(), nullptr) << "whatever address the newer alert took";
    kept.Reset(nullptr);
    EXPECT_EQ(GUI_Alert::GetAllAlerts().size(), 1u) << "the newer one is not deleted for it";
}

TEST_F(GUI_AlertsTest, ButtonsStandRightAlignedAndTheirPressesReachTheAlert)
{
    GUI_Alert* alert = new GUI_Alert(2, "Title", "Text", "No", "Yes", "Far");
    alert->Open();
    GUI_AlertPage* window = alert->GetWindow();
    GUI_ActionButton* right = window->GetRightButtonPane();
    GUI_ActionButton* left = window->GetLeftButtonPane();
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    // The right button ends at 430, the left one 10 pixels before it, each as wide as its label
    // and caps need.
    EXPECT_EQ(right->GetPosition().x + right->GetWidth(), 430);
    EXPECT_EQ(left->GetPosition().x + left->GetWidth(), right->GetPosition().x - 10);
    EXPECT_GE(left->GetWidth(), 50);
    EXPECT_EQ(window->GetFarLeftButtonPane()->GetPosition().x, 20);
    EXPECT_EQ(right->GetPosition().y, 198);
    const int32_t narrow = left->GetWidth();
    alert->SetLeftButton("A much longer label");
    EXPECT_GT(left->GetWidth(), narrow);
    EXPECT_EQ(left->GetPosition().x + left->GetWidth(), right->GetPosition().x - 10);
    // Hiding the right button moves nothing; the left button's next label places it at the end.
    alert->SetRightButton("");
    EXPECT_FALSE(right->IsVisible(false));
    alert->SetLeftButton("No");
    EXPECT_EQ(left->GetPosition().x + left->GetWidth(), 440);

    // Every button of a plain alert closes it.
    Click(Middle(left));
    EXPECT_EQ(alert->GetState(), eGUI_AlertState_Closed);
}

TEST_F(GUI_AlertsTest, TheMinimiseButtonMakesABarAndAClickOnTheBarOpensItAgain)
{
    GUI_Alert* alert = Make();
    alert->Open();
    Click(Middle(alert->GetWindow()->GetMinimiseButton()));
    ASSERT_TRUE(alert->IsMinimized());
    EXPECT_EQ(Place(alert).Height(), 24);
    Click({Place(alert).left + 100, Place(alert).top + 12});
    EXPECT_TRUE(alert->IsOpen());
    EXPECT_EQ(Place(alert).Height(), 258);
}

TEST_F(GUI_AlertsTest, TheFirstListedWindowBlinksWithTheFooter)
{
    GUI_Alert* a = Make();
    GUI_Alert* b = Make();
    GUI_Alert* c = Make();
    a->Minimize();
    b->Minimize();
    c->Minimize();
    EXPECT_EQ(mShell.indicator, a->GetWindow());
    a->Close();
    EXPECT_EQ(mShell.indicator, b->GetWindow());

    // The bars pulse: the frame is drawn from another picture of its strip.
    mShell.indicator->SetBlinkPhase(0);
    const Plt_Pixel dim = Screen().GetPixel(Place(b).left + 3, Place(b).top + 12);
    mShell.indicator->SetBlinkPhase(8);
    EXPECT_NE(Screen().GetPixel(Place(b).left + 3, Place(b).top + 12), dim);
    b->Close();
    c->Close();
    EXPECT_EQ(mShell.indicator, nullptr);
}

TEST_F(GUI_AlertsTest, OperationsOnTheOpenAlert)
{
    EXPECT_FALSE(GUI_Alerts::PressAlertButton(0));
    EXPECT_FALSE(GUI_Alerts::OpenNextAlert());
    GUI_Alert* a = Make(1, "A");
    GUI_Alert* b = Make(1, "B", "OK", "Cancel");
    GUI_Alert* c = Make(1, "C");
    a->Minimize();
    b->Open();
    c->Minimize();
    EXPECT_TRUE(GUI_Alerts::OpenNextAlert());
    EXPECT_TRUE(c->IsOpen());
    EXPECT_TRUE(GUI_Alerts::OpenNextAlert());
    EXPECT_TRUE(a->IsOpen());
    EXPECT_TRUE(GUI_Alerts::OpenPreviousAlert());
    EXPECT_TRUE(c->IsOpen());

    // c has no left label: nothing is pressed.
    EXPECT_FALSE(GUI_Alerts::PressAlertButton(5));
    EXPECT_TRUE(c->IsOpen());
    EXPECT_TRUE(GUI_Alerts::PressAlertButton(2));
    EXPECT_TRUE(c->IsMinimized());
    b->Open();
    EXPECT_FALSE(GUI_Alerts::PressAlertButtonByLabel("Retry"));
    EXPECT_TRUE(GUI_Alerts::PressAlertButtonByLabel("Cancel"));
    EXPECT_EQ(b->GetState(), eGUI_AlertState_Closed);
}

TEST(GUI_AlertClipboard, TheTextPadsTheLabelsAndKeepsOneBreakBeforeThem)
{
    GUI_Alert alert(1, "Title", "Line one\r\n", "", "OK", "Go");
    EXPECT_EQ(GUI_Alerts::ClipboardText(alert),
              " ----- Title ----- \r\n\r\nLine one\r\n\r\n Go             "
              "  |      "
              "  |  OK\r\n");
    alert.SetFarLeftButton("A far-left label longer than fifteen");
    EXPECT_THAT(GUI_Alerts::ClipboardText(alert).c_str(),
                HasSubstr(" A far-left label longer than fifteen  |  "));
}

TEST_F(GUI_AlertsTest, AnUnknownTypeTakesTheFirstButtonPictureAfterAReport)
{
    const KtLog::Mark mark;
    EXPECT_EQ(GUI_AlertPage::GetButtonBitmap(7), -739);
    EXPECT_THAT(mark.Since(), HasSubstr("false"));
    EXPECT_EQ(GUI_AlertPage::GetButtonBitmap(2), -738);
    EXPECT_EQ(GUI_AlertPage::GetButtonBitmap(3), -740);
}

TEST_F(GUI_AlertsTest, AnOpenAlertAndABarMatchTheGoldenPicture)
{
    GUI_Alert* bar = Make(3, "Hardware Monitor");
    bar->Minimize();
    GUI_Alert* alert =
        new GUI_Alert(2, "Confirm Quit", "Are you sure you want to quit?", "Cancel", "Quit");
    alert->Open();
    // The open alert covers the bar; once it is closed the bar shows, in its blink phase 0.
    Plt_Bitmap sheet(490, 258 + 24);
    Plt_Bitmap screen = Screen();
    Plt_DC(&sheet).BitBlt(0, 0, 490, 258, Plt_DC(&screen), 0, 510);
    alert->Close();
    screen = Screen();
    Plt_DC(&sheet).BitBlt(0, 258, 490, 24, Plt_DC(&screen), 0, 744);
    EXPECT_TRUE(Kt::MatchesGolden(sheet, "alerts"));
}

// The texts of an open alert and of the bars under it lie whole in their panes and in the main
// window: one bar, two bars side by side, and the open alert with its buttons.
TEST_F(GUI_AlertsTest, TheTextsOfAnOpenAlertAndOfItsBarsLieWholeInTheMainWindow)
{
    GUI_DrawLedger ledger;
    const auto faults = [&]
    {
        ledger.Clear();
        for (GUI_Alert* alert : GUI_AlertPage::CollectActiveAlerts())
            alert->GetWindow()->Invalidate();
        Screen();
        return KtGUI::TextLayoutFaults(ledger);
    };
    GUI_Alert* selected = new GUI_Alert(3, "Multiple Input Strips Selected",
                                        "There are multiple Input strips currently selected.",
                                        "Exit Multi-Select", "OK");
    selected->Minimize();
    EXPECT_THAT(faults(), testing::IsEmpty()) << "one bar";
    GUI_Alert* monitor = Make(1, "Hardware Monitor");
    monitor->Minimize();
    EXPECT_THAT(faults(), testing::IsEmpty()) << "two bars";
    GUI_Alert* quit = new GUI_Alert(
        2, "Confirm Quit", "Are you sure you want to quit the Tolva software?", "Cancel", "Quit");
    quit->Open();
    EXPECT_THAT(faults(), testing::IsEmpty()) << "the open alert";
}

// A title longer than its pane is cut with an ellipsis; a message longer than its pane, or with
// bytes the font has no glyph for, never reaches the buttons or leaves the window.
TEST_F(GUI_AlertsTest, ALongTextOrOneOutsideTheFontStaysInsideItsPanes)
{
    GUI_Alert* plain = new GUI_Alert(1, "", "", "", "OK");
    plain->Open();
    const Plt_Bitmap before = Screen();
    std::string text;
    for (int32_t i = 0; i < 300; ++i)
        text += "Word\xff\x81\x9d ";
    std::string title(200, 'T');
    plain->SetTitle(title.c_str());
    plain->SetText(text.c_str());
    const Plt_Bitmap after = Screen();
    const Plt_Rect message = plain->GetWindow()->GetMessagePane()->GetWindowRect();
    const Plt_Rect titleRect = plain->GetWindow()->GetTitlePane()->GetWindowRect();
    const Plt_Point origin{Place(plain).left, Place(plain).top};
    int32_t changedInside = 0;
    for (int32_t y = 0; y < 768; ++y)
        for (int32_t x = 0; x < 1024; ++x)
        {
            if (before.GetPixel(x, y) == after.GetPixel(x, y))
                continue;
            const Plt_Point local{x - origin.x, y - origin.y};
            const bool inMessage = message.Contains(local.x, local.y);
            const bool inTitle = titleRect.Contains(local.x, local.y);
            ASSERT_TRUE(inMessage || inTitle) << "drawn at " << x << "," << y;
            changedInside += inMessage;
        }
    EXPECT_GT(changedInside, 0);
    // The font was shrunk to fit as far as it goes; a new text starts again at full height.
    EXPECT_LT(plain->GetWindow()->GetMessagePane()->GetFontHeight(), 17);
    plain->SetText("Short");
    EXPECT_EQ(plain->GetWindow()->GetMessagePane()->GetFontHeight(), 17);
}
} // namespace
