// Popup menus tracked by scripted input: the chosen item answers, a click outside answers 0, keys
// walk the items and submenus, and the windows below never see the menu's input.
#include "Kt_Desk.h"

#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "Platform/GUI/Plt_Menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace
{
using Kt::Desk;
using Kt::LogWindow;
using Kt::Raw;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr uint32_t kMore = 99;

// Items are 100 x 20 as the owner measures them, drawn 112 wide (a check mark's width added); the
// separator 8 high. At (200, 200) with a 2-pixel border: item 1 at y 202-222, 2 at 222-242, the
// separator, 3 at 250-270, More at 270-290; the submenu opens right of More, its items 10 and 11
// at y 268-288 and 288-308 from x 328.
struct MenuDesk : testing::Test
{
    Plt_HeadlessDisplay display;
    Desk desk{display, [this](const Raw& inInput)
              {
                  display.Inject(inInput);
              }};
    std::vector<std::string> log;
    LogWindow page{"page", log, Plt_RGB(30, 60, 120)};
    std::vector<uint32_t> measured;
    std::vector<std::pair<uint32_t, uint32_t>> drawn; // id, state
    std::optional<uint32_t> answer;

    void SetUp() override
    {
        ASSERT_TRUE(
            page.Create("Page", "Page", kWS_Popup | kWS_Visible, 0, {0, 0, 1024, 768}, nullptr));
        page.onMessage = [this](uint32_t inMessage, uintptr_t, intptr_t inLParam)
        {
            if (inMessage == kWM_MeasureItem)
            {
                auto* item = reinterpret_cast<Plt_MeasureItem*>(inLParam);
                measured.push_back(item->itemId);
                item->itemWidth = 100;
                item->itemHeight = 20;
                return true;
            }
            if (inMessage == kWM_DrawItem)
            {
                const auto* item = reinterpret_cast<Plt_DrawItem*>(inLParam);
                drawn.emplace_back(item->itemId, item->itemState);
                item->dc->FillSolidRect(item->rcItem, (item->itemState & kODS_Selected)
                                                          ? Plt_RGB(160, 192, 240)
                                                          : Plt_RGB(208, 208, 216));
                return true;
            }
            return false;
        };
        desk.Pump();
        log.clear();
    }

    static void Add(Plt_Menu& inMenu, uint32_t inId, uint32_t inState = kMFS_Enabled)
    {
        Plt_MenuItemInfo info;
        info.mask = kMIIM_FType | kMIIM_ID | kMIIM_State | kMIIM_Data;
        info.type = kMFT_OwnerDraw;
        info.state = inState;
        info.id = inId;
        info.data = inId * 10;
        ASSERT_TRUE(inMenu.InsertItem(inId, false, info));
    }

    // Items 1, 2 (checked), a separator, 3 (disabled) and More with 10 and 11.
    Plt_Menu menu;
    void Fill()
    {
        Add(menu, 1);
        Add(menu, 2, kMFS_Checked);
        Plt_MenuItemInfo separator;
        separator.mask = kMIIM_FType | kMIIM_State;
        separator.type = kMFT_Separator;
        separator.state = kMFS_Grayed;
        ASSERT_TRUE(menu.InsertItem(static_cast<uint32_t>(-1), true, separator));
        Add(menu, 3, kMFS_Grayed);
        auto* more = new Plt_Menu;
        Add(*more, 10);
        Add(*more, 11);
        Plt_MenuItemInfo sub;
        sub.mask = kMIIM_FType | kMIIM_ID | kMIIM_SubMenu;
        sub.type = kMFT_OwnerDraw;
        sub.id = kMore;
        sub.subMenu = more;
        ASSERT_TRUE(menu.InsertItem(static_cast<uint32_t>(-1), true, sub));
    }

    void Track(uint32_t inFlags = kTPM_ReturnCmd | kTPM_NoNotify)
    {
        answer.reset();
        ASSERT_TRUE(Plt_TrackPopupMenu(menu, inFlags, 200, 200, page,
                                       [this](uint32_t inChosen) { answer = inChosen; }));
        desk.Pump();
    }
};

TEST_F(MenuDesk, TheItemsBuildInOrderAndAnswerTheirFields)
{
    Fill();
    EXPECT_EQ(menu.GetItemCount(), 5);
    EXPECT_EQ(menu.GetItemId(1), 2u);
    EXPECT_EQ(menu.GetItemId(4), 0xFFFFFFFFu) << "a submenu item";
    ASSERT_NE(menu.GetSubMenu(4), nullptr);
    // By id the submenus are searched too; an insert by an unknown id appends.
    Plt_MenuItemInfo info;
    info.mask = kMIIM_Data | kMIIM_State;
    ASSERT_TRUE(menu.GetItemInfo(11, false, info));
    EXPECT_EQ(info.data, 110u);
    info.state = kMFS_Grayed;
    ASSERT_TRUE(menu.SetItemInfo(11, false, info));
    Plt_MenuItemInfo state;
    state.mask = kMIIM_State;
    ASSERT_TRUE(menu.GetSubMenu(4)->GetItemInfo(1, true, state));
    EXPECT_EQ(state.state, kMFS_Grayed);
    EXPECT_FALSE(menu.GetItemInfo(12, false, info));
    Add(menu, 12);
    EXPECT_EQ(menu.GetItemId(5), 12u);
}

TEST_F(MenuDesk, AClickOnAnItemAnswersItAndAClickOutsideAnswersZero)
{
    Fill();
    Track();
    EXPECT_THAT(measured, ElementsAre(1, 2, 3, kMore)) << "owner-drawn items are measured";
    EXPECT_TRUE(Plt_IsTrackingMenu());

    desk.Move(250, 232);
    desk.Pump();
    EXPECT_NE(
        std::find(drawn.begin(), drawn.end(), std::make_pair(2u, kODS_Selected | kODS_Checked)),
        drawn.end())
        << "the hovered item is drawn selected (and checked)";
    desk.Click(250, 232);
    desk.Pump();
    EXPECT_EQ(answer, 2u);
    EXPECT_FALSE(Plt_IsTrackingMenu());

    Track();
    desk.Click(10, 10);
    desk.Pump();
    EXPECT_EQ(answer, 0u);
    EXPECT_THAT(log, IsEmpty()) << "the menu's input never reaches the window below";

    // A click on a disabled item chooses nothing; a submenu opens on hover.
    Track();
    desk.Click(250, 260);
    desk.Move(250, 280);
    desk.Move(350, 298);
    desk.Click(350, 298);
    desk.Pump();
    EXPECT_EQ(answer, 11u);
}

TEST_F(MenuDesk, KeysWalkTheItemsAndSubmenus)
{
    Fill();
    Track();
    for (uint8_t key : {kVK_Down, kVK_Down, kVK_Down, kVK_Down, kVK_Right, kVK_Down, kVK_Return})
    {
        desk.Key(key);
    }
    desk.Pump();
    EXPECT_EQ(answer, 11u) << "1, 2, 3 (the separator skipped), More, into it: 10, 11";

    Track();
    for (uint8_t key : {kVK_Up, kVK_Right, kVK_Escape, kVK_Up, kVK_Return})
    {
        desk.Key(key);
    }
    desk.Pump();
    EXPECT_FALSE(answer.has_value())
        << "Up wraps to More, Escape closes only the submenu, 3 is disabled";
    EXPECT_TRUE(Plt_IsTrackingMenu());
    desk.Key(kVK_Escape);
    desk.Pump();
    EXPECT_EQ(answer, 0u);
    EXPECT_FALSE(Plt_IsTrackingMenu());
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(MenuDesk, TheButtonsThatChooseFollowTheFlags)
{
    Fill();
    Track();
    desk.Press(250, 212, Raw::eButton_Right);
    desk.Release(250, 212, Raw::eButton_Right);
    desk.Pump();
    EXPECT_TRUE(Plt_IsTrackingMenu()) << "only the left button chooses";
    desk.Click(250, 212);
    desk.Pump();
    EXPECT_EQ(answer, 1u);

    Track(kTPM_ReturnCmd | kTPM_RightButton);
    desk.Press(250, 212, Raw::eButton_Right);
    desk.Release(250, 212, Raw::eButton_Right);
    desk.Pump();
    EXPECT_EQ(answer, 1u);

    // Without the return flag the choice also comes as WM_COMMAND to the owner.
    Track(0);
    desk.Click(250, 212);
    desk.Pump();
    EXPECT_EQ(answer, 1u);
    EXPECT_THAT(log, ElementsAre("page command 1/0"));
}

TEST_F(MenuDesk, EndingTheMenuOrItsOwnerAnswersZero)
{
    Fill();
    EXPECT_FALSE(Plt_EndMenu());
    Track();
    EXPECT_FALSE(Plt_TrackPopupMenu(menu, 0, 0, 0, page, {})) << "one menu at a time";
    EXPECT_TRUE(Plt_EndMenu());
    desk.Pump();
    EXPECT_EQ(answer, 0u);

    Track();
    desk.Key(kVK_Down);
    page.Destroy();
    desk.Pump();
    EXPECT_EQ(answer, 0u);
    EXPECT_FALSE(Plt_IsTrackingMenu());

    Plt_Menu empty;
    LogWindow other("other", log, 0);
    ASSERT_TRUE(other.Create("Plain", "", kWS_Popup | kWS_Visible, 0, {0, 0, 10, 10}, nullptr));
    EXPECT_FALSE(Plt_TrackPopupMenu(empty, 0, 0, 0, other, {})) << "nothing to show";
}
} // namespace

// A submenu that would run off the screen's right edge opens left of its parent instead of over
// it; its items still answer.
TEST_F(MenuDesk, ASubmenuWithoutRoomOnTheRightOpensOnTheLeft)
{
    Fill();
    ASSERT_TRUE(Plt_TrackPopupMenu(menu, kTPM_ReturnCmd | kTPM_NoNotify, 900, 200, page,
                                   [this](uint32_t inChosen) { answer = inChosen; }));
    desk.Pump();
    // The menu stands at 900-1024 (clamped to the screen), More at y 270-290.
    desk.Move(950, 280);
    desk.Pump();
    const Plt_Window* parent = desk.System().WindowFromPoint({950, 280});
    ASSERT_NE(parent, nullptr);
    const Plt_Rect parentRect = parent->GetWindowRect();
    const Plt_Window* sub = desk.System().WindowFromPoint({parentRect.left - 10, 290});
    ASSERT_TRUE(sub != nullptr && sub != &page) << "the submenu stands left of its parent";
    EXPECT_LE(sub->GetWindowRect().right, parentRect.left);
    desk.Move(parentRect.left - 10, 298);
    desk.Click(parentRect.left - 10, 298);
    desk.Pump();
    EXPECT_EQ(answer, 11u);
}
