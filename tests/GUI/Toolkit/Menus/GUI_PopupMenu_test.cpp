// Popup menus opened by a pane on the headless window system: the answer for a chosen item, a
// click outside, Escape and a closed menu; the order of the close (forgotten as the open menu,
// answered, then destroyed) that lets a pane open the next menu from its answer; building the
// item tree; the owner-drawn items against a golden picture.
#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "Platform/GUI/Plt_Font.h"
#include "Platform/GUI/Plt_Menu.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
// Logs its own destruction, so that a test sees when the machinery lets the menu go.
class LoggedMenu : public GUI_PopupMenu
{
public:
    explicit LoggedMenu(std::vector<std::string>& inLog) : mLog(inLog) {}
    ~LoggedMenu() override { mLog.push_back("menu destroyed"); }

private:
    std::vector<std::string>& mLog;
};

class GUI_PopupMenuTest : public KtLog::ReportTest<>
{
protected:
    GUI_PopupMenuTest()
    {
        mPane = new KtGUI::LogPane("pane", mLog, &mDesk.Page(), mDesk.Root(), {20, 20, 120, 60});
    }
    ~GUI_PopupMenuTest() override
    {
        GUI_PopupMenu::CloseOpenMenu();
        mDesk.Pump();
    }

    // Kick, Snare (checked, bold), a separator, Hat (disabled), and More with Tom (italic).
    GUI_PopupMenu* MakeMenu()
    {
        auto* menu = new LoggedMenu(mLog);
        const GUI_PopupMenuHandle root = menu->GetRoot();
        menu->InsertItem(root, "Kick", "k", true, 0);
        menu->InsertItem(root, "Snare", "s", true,
                         GUI_PopupMenuItem::eStyle_Checked | GUI_PopupMenuItem::eStyle_Bold);
        menu->InsertSeparator(root);
        menu->InsertItem(root, "Hat", "h", false, 0);
        const GUI_PopupMenuHandle more = menu->InsertNewSubMenu(root, "More", true, 0);
        menu->InsertItem(more, "Tom", "t", true, GUI_PopupMenuItem::eStyle_Italic);
        return menu;
    }
    // The height of a text item: the text's height and 4.
    static int32_t ItemHeight()
    {
        GUI_Font font;
        font.Create(-12, "Arial", false, 0);
        return font.Get()->Metrics().height + 4;
    }
    void Open(int32_t inA = 3, int32_t inB = 7)
    {
        MakeMenu()->Show(mPane, {10, 10}, inA, inB);
        mDesk.Pump();
    }
    std::vector<std::string> Answers()
    {
        std::vector<std::string> answers;
        for (const std::string& line : mLog)
            if (line.find("popup") != std::string::npos || line == "menu destroyed")
                answers.push_back(line);
        mLog.clear();
        return answers;
    }

    KtGUI::FakeShell mShell;
    KtGUI::PageDesk mDesk;
    std::vector<std::string> mLog;
    KtGUI::LogPane* mPane;
};
} // namespace

TEST_F(GUI_PopupMenuTest, AChosenItemAnswersItsTextAndDismissalsAnswerTheNumbers)
{
    // The menu opens at the pane's point (30, 30); its first item lies 2 pixels in.
    const int32_t firstItemY = 30 + 2 + ItemHeight() / 2;
    struct Case
    {
        const char* name;
        std::function<void(Kt::Desk&)> act;
        std::vector<std::string> answers;
    };
    const std::vector<Case> cases = {
        {"keys",
         [](Kt::Desk& inDesk) { inDesk.Key(kVK_Down), inDesk.Key(kVK_Return); },
         {"pane popup text k 3 7", "menu destroyed"}},
        // Kick, Snare, Hat, More: the keys pass over the separator, as over any menu's.
        {"keys over the separator",
         [](Kt::Desk& inDesk)
         {
             for (int step = 0; step < 4; ++step)
                 inDesk.Key(kVK_Down);
             inDesk.Key(kVK_Right), inDesk.Key(kVK_Return);
         },
         {"pane popup text t 3 7", "menu destroyed"}},
        {"click",
         [=](Kt::Desk& inDesk) { inDesk.Click(60, firstItemY); },
         {"pane popup text k 3 7", "menu destroyed"}},
        {"outside",
         [](Kt::Desk& inDesk) { inDesk.Click(390, 290); },
         {"pane popup number 3 7", "menu destroyed"}},
        {"escape",
         [](Kt::Desk& inDesk) { inDesk.Key(kVK_Escape); },
         {"pane popup number 3 7", "menu destroyed"}},
    };
    for (const Case& c : cases)
    {
        Open();
        EXPECT_TRUE(GUI_PopupMenu::IsMenuOpen()) << c.name;
        EXPECT_EQ(GUI_Pane::GetPopupPane(), mPane) << c.name;
        mLog.clear();
        c.act(mDesk.Desk());
        mDesk.Pump();
        EXPECT_EQ(Answers(), c.answers) << c.name;
        EXPECT_FALSE(GUI_PopupMenu::IsMenuOpen()) << c.name;
        EXPECT_EQ(GUI_Pane::GetPopupPane(), nullptr) << c.name;
    }
}

TEST_F(GUI_PopupMenuTest, TheLoopRunsWhileOpenAndTheAnswerComesAfterTheCloseBeforeTheDestruction)
{
    // The pane opens the next menu from its answer: the first menu is no longer the open one
    // then, and is destroyed only once the answer has been delivered.
    struct Chaining : KtGUI::LogPane
    {
        using KtGUI::LogPane::LogPane;
        void OnPopupText(const Cmn_String& inText, int32_t inA, int32_t inB) override
        {
            Log(std::string("answer ") + inText.c_str() +
                (GUI_PopupMenu::IsMenuOpen() ? " while open" : " after close"));
            auto* next = new GUI_PopupMenu;
            next->InsertItem(next->GetRoot(), "Again", "again", true, 0);
            next->Show(this, {0, 0}, inA + 1, inB);
        }
    };
    auto* pane = new Chaining("chain", mLog, &mDesk.Page(), mDesk.Root(), {200, 20, 300, 60});
    MakeMenu()->Show(pane, {0, 0}, 1, 2);
    // The main loop keeps serving other work while the menu is open.
    bool served = false;
    mDesk.Desk().System().Queue().Defer([&] { served = true; });
    mDesk.Pump();
    EXPECT_TRUE(served);
    EXPECT_THAT(mLog, IsEmpty()) << "no answer before the menu closes";
    mDesk.Desk().Key(kVK_Down);
    mDesk.Desk().Key(kVK_Return);
    mDesk.Pump();
    EXPECT_THAT(mLog, ElementsAre("chain answer k after close", "menu destroyed"));
    EXPECT_TRUE(GUI_PopupMenu::IsMenuOpen()) << "the next menu";
    EXPECT_EQ(GUI_Pane::GetPopupPane(), pane);
}

TEST_F(GUI_PopupMenuTest, AMenuOpenedByTheLeftButtonChoosesWithTheLeftButtonOnly)
{
    // Opens its menu from either press, at the pane's point (0, 0): the screen's (200, 20).
    struct Opener : KtGUI::LogPane
    {
        Opener(std::vector<std::string>& inLog, CGUIPage* inPage, GUI_Pane* inRoot,
               GUI_PopupMenu* (*inMake)(std::vector<std::string>&))
            : KtGUI::LogPane("opener", inLog, inPage, inRoot, {200, 20, 300, 60}), log(inLog),
              make(inMake)
        {
        }
        bool OnLButtonDown(uint32_t, int32_t, int32_t) override { return Open(); }
        bool OnRButtonDown(uint32_t, int32_t, int32_t) override { return Open(); }
        bool Open()
        {
            make(log)->Show(this, {0, 0}, 0, 0);
            return true;
        }
        std::vector<std::string>& log;
        GUI_PopupMenu* (*make)(std::vector<std::string>&);
    };
    auto make = [](std::vector<std::string>& inLog) -> GUI_PopupMenu*
    {
        auto* menu = new LoggedMenu(inLog);
        menu->InsertItem(menu->GetRoot(), "Kick", "k", true, 0);
        return menu;
    };
    new Opener(mLog, &mDesk.Page(), mDesk.Root(), make);
    const int32_t itemY = 20 + 2 + ItemHeight() / 2;
    Kt::Desk& desk = mDesk.Desk();

    desk.Click(250, 40); // the left press opens it
    mDesk.Pump();
    mLog.clear();
    desk.Press(230, itemY, Kt::Raw::eButton_Right);
    desk.Release(230, itemY, Kt::Raw::eButton_Right);
    mDesk.Pump();
    EXPECT_THAT(Answers(), IsEmpty()) << "the right button does not choose";
    desk.Click(230, itemY);
    mDesk.Pump();
    EXPECT_EQ(Answers(), (std::vector<std::string>{"opener popup text k 0 0", "menu destroyed"}));

    desk.Press(250, 40, Kt::Raw::eButton_Right); // the right press opens it
    desk.Release(250, 40, Kt::Raw::eButton_Right);
    mDesk.Pump();
    mLog.clear();
    desk.Press(230, itemY, Kt::Raw::eButton_Right);
    desk.Release(230, itemY, Kt::Raw::eButton_Right);
    mDesk.Pump();
    EXPECT_EQ(Answers(), (std::vector<std::string>{"opener popup text k 0 0", "menu destroyed"}));
}

TEST_F(GUI_PopupMenuTest, ClosingHidingOrDeletingTheWaitingPaneEndsTheMenu)
{
    EXPECT_FALSE(GUI_PopupMenu::CloseOpenMenu()) << "no menu open";
    Open();
    mLog.clear();
    EXPECT_TRUE(GUI_PopupMenu::CloseOpenMenu());
    mDesk.Pump();
    EXPECT_EQ(Answers(), (std::vector<std::string>{"pane popup number 3 7", "menu destroyed"}));

    // The pane goes away while its menu is open: the menu closes and its answer is dropped.
    Open();
    mLog.clear();
    delete mPane;
    mPane = nullptr;
    mDesk.Pump();
    EXPECT_FALSE(Plt_IsTrackingMenu());
    EXPECT_EQ(Answers(), (std::vector<std::string>{"menu destroyed"}));
}

TEST_F(GUI_PopupMenuTest, AnEmptyMenuOrNoPaneShowsNothing)
{
    (new LoggedMenu(mLog))->Show(mPane, {0, 0}, 1, 1);
    mDesk.Pump();
    EXPECT_FALSE(Plt_IsTrackingMenu());
    EXPECT_EQ(GUI_Pane::GetPopupPane(), nullptr);
    EXPECT_EQ(Answers(), (std::vector<std::string>{"menu destroyed"})) << "and no answer";

    MakeMenu()->ShowAt(nullptr, 10, 10, 1, 1);
    mDesk.Pump();
    EXPECT_FALSE(Plt_IsTrackingMenu());
    EXPECT_THAT(mMark.Since(), HasSubstr("inPopupMenuHandlerPane"));
}

TEST_F(GUI_PopupMenuTest, ItemIDsFollowInsertionOverTheTreeAndStatesChangeByPositionOrID)
{
    std::unique_ptr<GUI_PopupMenu> menu(MakeMenu());
    // Kick 1, Snare 2, separator 3, Hat 4, More 5, Tom 6.
    EXPECT_EQ(menu->GetItemCount(), 7u) << "record 0 and six items";
    EXPECT_STREQ(menu->GetAnswer(6).c_str(), "t");
    EXPECT_STREQ(menu->GetAnswer(5).c_str(), "") << "a submenu item answers nothing";
    EXPECT_STREQ(menu->GetAnswer(0).c_str(), "");
    EXPECT_STREQ(menu->GetAnswer(99).c_str(), "");
    const GUI_PopupMenuHandle root = menu->GetRoot();
    const GUI_PopupMenuHandle more = menu->GetSubMenu(root, 4);
    ASSERT_NE(more.mMenu, nullptr);
    // An insert at a position goes before it.
    EXPECT_EQ(menu->InsertItem(root, "First", "f", true, 0, 0), 7u);
    EXPECT_EQ(root.mMenu->GetItemId(0), 7u);

    auto grayed = [](GUI_PopupMenuHandle inMenu, uint32_t inItem, bool inByPosition)
    {
        Plt_MenuItemInfo info;
        info.mask = kMIIM_State;
        EXPECT_TRUE(inMenu.mMenu->GetItemInfo(inItem, inByPosition, info));
        return (info.state & kMFS_Grayed) == kMFS_Grayed;
    };
    menu->EnableItem(root, 6, false); // found in the submenu
    EXPECT_TRUE(grayed(more, 0, true));
    menu->EnableItemAt(root, 4, true); // Hat
    EXPECT_FALSE(grayed(root, 4, true));
    menu->EnableLastItem(root, false); // More
    EXPECT_TRUE(grayed(root, 5, true));

    // Disabling all but submenu items walks into More and leaves it enabled itself.
    menu->EnableLastItem(root, true);
    menu->EnableItem(root, 6, true);
    menu->DisableAll(root, true, false);
    EXPECT_TRUE(grayed(root, 1, true));
    EXPECT_FALSE(grayed(root, 5, true));
    EXPECT_TRUE(grayed(more, 0, true));

    // Items that are not there are reported and change nothing.
    menu->EnableItemAt(root, 40, true);
    menu->VerifyItem(root, 99, true, true);
    const std::string reports = mMark.Since();
    EXPECT_THAT(reports, HasSubstr("::GetMenuItemInfo(inMenu.mMenu, inIndex, true, &infos)"));
    EXPECT_THAT(reports, HasSubstr("inID < mMenuItems.Size()"));
}

TEST_F(GUI_PopupMenuTest, TheOpenMenuMatchesTheGoldenPicture)
{
    Open();
    mDesk.Desk().Key(kVK_Down); // Kick drawn selected
    mDesk.Pump();
    // The menu's own window only: what lies around it is whatever the page image last held.
    const Plt_Window* menuWindow = mDesk.Desk().System().WindowFromPoint({31, 31});
    ASSERT_NE(menuWindow, nullptr);
    const Plt_Rect area = menuWindow->GetWindowRect();
    Plt_Bitmap shot = Plt_DC::CreateCompatibleBitmap(area.Width(), area.Height());
    Plt_DC dc(&shot);
    Plt_DC source;
    source.SelectBitmap(const_cast<Plt_Bitmap*>(&mDesk.Display().Screen()));
    dc.BitBlt(0, 0, area.Width(), area.Height(), source, area.left, area.top);
    EXPECT_TRUE(Kt::MatchesGolden(shot, "popup_menu"));
}

// An item's text is drawn whole: its ink reaches as far right as the text is wide, 18 pixels in
// from the item's left, with no ellipsis in place of its end.
TEST_F(GUI_PopupMenuTest, AnItemsTextIsDrawnWhole)
{
    const char* const text = "Reset Fader to 0.0 dB";
    auto* menu = new GUI_PopupMenu;
    menu->InsertItem(menu->GetRoot(), text, "reset", true, 0);
    menu->Show(mPane, {10, 10}, 0, 0);
    mDesk.Pump();
    const Plt_Window* menuWindow = mDesk.Desk().System().WindowFromPoint({31, 31});
    ASSERT_NE(menuWindow, nullptr);
    const Plt_Rect area = menuWindow->GetWindowRect();
    GUI_Font font;
    font.Create(-12, "Arial", false, 0);
    const int32_t width = font.Get()->TextWidth(text);
    const Plt_Bitmap& screen = mDesk.Display().Screen();
    int32_t inkRight = -1;
    for (int32_t y = area.top + 2; y < area.bottom - 2; ++y)
        for (int32_t x = area.left + 2; x < area.right - 2; ++x)
        {
            const Plt_Colour colour = Plt_PixelToColour(screen.GetPixel(x, y));
            if (Plt_GetRValue(colour) + Plt_GetGValue(colour) + Plt_GetBValue(colour) < 3 * 100)
                inkRight = std::max(inkRight, x);
        }
    EXPECT_GE(inkRight, area.left + 2 + 18 + width - 3)
        << "the text ends " << width << " pixels after its start";
}
