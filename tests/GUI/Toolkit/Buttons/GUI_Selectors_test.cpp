// The panes that select: rows of tabs over a GUI setting (single and multi-select, hiding,
// stepping, laid out by their shape), radio buttons over a group's value, and popup-menu fields
// with their choice sources, clicked through the page window of the headless window system.
#include "GUI/Settings/GUI_SettingValue.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_RadioButton.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenuPane.h"
#include "GUI/Toolkit/Menus/GUI_TabListPane.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyBase.h"
#include "Mixcore/Public/Model/DM_Control.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Font.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// Five header-tab pictures, 146 x 48 each, two columns per row.
constexpr int32_t cTabIDs[] = {-330, -331, -334, -332, -333};
constexpr int32_t cTabWidth = 146;
constexpr int32_t cTabHeight = 48;

// The fixture puts real panes on a simulated desk and drives them with mouse and key input.
// mSelection is declared last, so it is destroyed before mDesk; a tab list that a test does not
// delete therefore outlives the setting it follows.
class GUI_SelectorsTest : public KtLog::ReportTest<>
{
protected:
    // The body runs once the members are built, so the pack is in use after the desk exists but
    // before a test creates its first pane.
    GUI_SelectorsTest() { KtGUI::UseBuiltPack(); }

    // Makes a list of the five tabs at the root's top left corner, bound to mSelection. inSize is
    // free because its shape, not its fit, decides between a row and a column.
    GUI_TabListPane* Tabs(Plt_Size inSize, bool inMultiSelect = false)
    {
        return new GUI_TabListPane(&mDesk.Page(), mDesk.Root(), {0, 0}, inSize, 5, cTabIDs,
                                   &mSelection, inMultiSelect);
    }
    // The columns the tabs show, as "01000".
    static std::string Columns(GUI_TabListPane* inTabs)
    {
        std::string columns;
        // A tab picture has two columns per row, so the remainder by 2 keeps the column and drops
        // the row: states 1 and 3 both give '1'.
        for (int32_t i = 0; i < 5; ++i)
            columns += static_cast<char>('0' + inTabs->GetTab(i)->GetState() % 2);
        return columns;
    }
    // Clicks 10 pixels in from the tab's top left corner, well within 146 x 48. The pointer moves
    // there first, and the pump delivers the messages, so callers can check the setting as soon as
    // this returns.
    void ClickTab(GUI_TabListPane* inTabs, int32_t inIndex)
    {
        const Plt_Rect& at = inTabs->GetTab(inIndex)->GetWindowRect();
        mDesk.Desk().Move(at.left + 10, at.top + 10);
        mDesk.Desk().Click(at.left + 10, at.top + 10);
        mDesk.Pump();
    }

    KtGUI::FakeShell mShell;
    KtGUI::PageDesk mDesk{{0, 0, 1000, 700}};
    // Holds a tab index for a single-select list and a bit mask for a multi-select one. The
    // initial 0 thus means the first tab in one case and no tab in the other.
    GUI_SettingValue<int32_t> mSelection{0};
};

// A group's value that logs every set.
class Group : public GUI_RadioControlInterface
{
public:
    int32_t GetValue() override { return value; }
    void SetValue(int32_t inValue) override
    {
        // The value is stored as well as logged, so the next click is compared with the new
        // current button.
        value = inValue;
        sets.push_back(inValue);
    }
    void SetDisabled(bool inDisabled) override { disabled = inDisabled; }
    bool IsDisabled() override { return disabled; }

    // Starting at 1 makes the middle of three buttons, with values 0 to 2, the current one.
    int32_t value = 1;
    bool disabled = false;
    std::vector<int32_t> sets;
};

// Five items whose third is a separator; logs what is set.
class Drums : public GUI_ChoiceSource
{
public:
    int32_t GetChoice() override { return choice; }
    void SetChoice(int32_t inChoice, int32_t inA, int32_t inB) override
    {
        // Only logs: choice stays at 2, so a test can tell an answer handed to the source from one
        // that changed it.
        sets.push_back(inChoice);
    }
    bool IsEnabled() override { return enabled; }
    Cmn_String GetItemText(int32_t inItem) override
    {
        static const char* const cTexts[] = {"Kick", "Snare", "", "Tom", "Ride"};
        // Items count from 1, so item 4 reads cTexts[3], "Tom". Numbers outside 1 to 5 give an
        // empty text instead of reading past the array.
        return inItem >= 1 && inItem <= 5 ? cTexts[inItem - 1] : "";
    }
    int32_t GetCount() override { return 5; }

    int32_t choice = 2;
    bool enabled = true;
    std::vector<int32_t> sets;
};

// A page's own field over the base pane: it logs what reaches SetChoice.
class OwnField : public GUI_PopupMenuPane
{
public:
    using GUI_PopupMenuPane::GUI_PopupMenuPane;
    int32_t GetChoice() override { return choice; }
    void UpdateText() override { mText = choice > 0 ? "Chosen" : ""; }
    // As in Drums, choice keeps its 2 after a set, so each answer in a test is compared with the
    // same current choice.
    void SetChoice(int32_t inChoice, int32_t, int32_t) override { sets.push_back(inChoice); }
    // The tests call this field's placement and answer methods directly and never open its menu,
    // so there is none to build.
    GUI_PopupMenu* BuildMenu(uint32_t, int32_t&, int32_t&) override { return nullptr; }

    int32_t choice = 2;
    std::vector<int32_t> sets;
};

// Catches the requests that properties send. It installs itself when built and puts the previous
// writer back when destroyed, so several writers must be destroyed in the reverse order of their
// creation.
class Writer : public DM_RequestWriter
{
public:
    Writer() { mPrevious = DM_PropertyBase::SetRequestWriter(this); }
    ~Writer() override { DM_PropertyBase::SetRequestWriter(mPrevious); }
    bool Send(const void* inData, int32_t inSize) override
    {
        const auto* bytes = static_cast<const uint8_t*>(inData);
        // The bytes are copied because the buffer belongs to the sender and need not outlive the
        // call.
        messages.emplace_back(bytes, bytes + inSize);
        return true;
    }
    std::vector<std::vector<uint8_t>> messages;

private:
    DM_RequestWriter* mPrevious;
};
} // namespace

TEST_F(GUI_SelectorsTest, TabsLineUpFromTheLeftOrStackFromTheBottomByThePanesShape)
{
    GUI_TabListPane* row = Tabs({800, 30});
    GUI_TabListPane* column = Tabs({30, 300});
    for (int32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(row->GetTab(i)->GetPosition(), (Plt_Point{i * cTabWidth, 0})) << i;
        // The column fills upwards: in a pane 300 high, tab 0 has its top at 252 and tab 4 at 60.
        EXPECT_EQ(column->GetTab(i)->GetPosition(), (Plt_Point{0, 300 - (i + 1) * cTabHeight}))
            << i;
    }
    // A hidden tab keeps its place; later tabs close up, and move back when it shows again.
    EXPECT_TRUE(row->HideTab(1));
    // Hiding a tab that is already hidden changes nothing and says so by returning false.
    EXPECT_FALSE(row->HideTab(1));
    EXPECT_EQ(row->GetTab(2)->GetPosition(), (Plt_Point{cTabWidth, 0}));
    // The hidden tab 1 and the visible tab 2 now share x = 146, so a position alone does not tell
    // which tab is on show.
    EXPECT_EQ(row->GetTab(1)->GetPosition(), (Plt_Point{cTabWidth, 0}));
    EXPECT_EQ(row->CountVisibleTabs(), 4);
    EXPECT_TRUE(row->ShowTab(1));
    EXPECT_EQ(row->GetTab(2)->GetPosition(), (Plt_Point{2 * cTabWidth, 0}));
    EXPECT_EQ(row->GetTab(4)->GetPosition(), (Plt_Point{4 * cTabWidth, 0}));
}

TEST_F(GUI_SelectorsTest, APressedTabBecomesTheSettingAndEveryTabFollowsTheSetting)
{
    GUI_TabListPane* tabs = Tabs({800, 48});
    EXPECT_EQ(Columns(tabs), "10000");
    ClickTab(tabs, 3);
    EXPECT_EQ(mSelection.Get(), 3);
    EXPECT_EQ(Columns(tabs), "00010");
    mSelection.Set(1); // from elsewhere: the page
    EXPECT_EQ(Columns(tabs), "01000");
}

TEST_F(GUI_SelectorsTest, AMultiSelectListKeepsABitMaskThatShiftTogglesBitByBit)
{
    GUI_TabListPane* tabs = Tabs({800, 48}, true);
    ClickTab(tabs, 2);
    // The mask has one bit per tab, 1 << index: tab 2 gives 4.
    EXPECT_EQ(mSelection.Get(), 4);
    mDesk.Desk().KeyDown(kVK_LShift);
    ClickTab(tabs, 0);
    // With Shift held, the click flips one bit and keeps the rest: 4 gains bit 0 and becomes 5.
    // The next click on tab 2 takes 4 away again and leaves 1.
    EXPECT_EQ(mSelection.Get(), 5);
    EXPECT_EQ(Columns(tabs), "10100");
    ClickTab(tabs, 2);
    EXPECT_EQ(mSelection.Get(), 1);
    mDesk.Desk().KeyUp(kVK_LShift);
    ClickTab(tabs, 4);
    // Without Shift the click replaces the whole mask: the 1 for tab 0 goes and 1 << 4 remains.
    EXPECT_EQ(mSelection.Get(), 16);
}

TEST_F(GUI_SelectorsTest, HidingTheSelectedTabMovesTheSelectionFirst)
{
    GUI_TabListPane* tabs = Tabs({800, 48});
    struct Case
    {
        int32_t selected, hidden, after;
    } cases[] = {
        {3, 3, 0}, // to the first tab
        {2, 3, 2}, // not selected: left alone
        {0, 0, 4}, // the first tab hands over to the last, hidden or not
    };
    // Tab 4 stays hidden through all the cases, so the last one shows that the selection can land
    // on a hidden tab.
    tabs->HideTab(4);
    for (const Case& c : cases)
    {
        // An earlier case may have left this tab hidden, as the first does with tab 3. It must be
        // visible again, or the hiding below would have nothing to do.
        tabs->ShowTab(c.hidden);
        mSelection.Set(c.selected);
        tabs->HideTab(c.hidden);
        EXPECT_EQ(mSelection.Get(), c.after) << c.hidden;
        EXPECT_FALSE(tabs->IsTabVisible(c.hidden));
    }
}

TEST_F(GUI_SelectorsTest, StepsStartFromTheFirstVisibleTabAndWrapAround)
{
    GUI_TabListPane* tabs = Tabs({800, 48});
    mSelection.Set(3);
    tabs->StepSelection(true);
    EXPECT_EQ(mSelection.Get(), 1) << "from tab 0, not from the selection";
    tabs->StepSelection(false);
    EXPECT_EQ(mSelection.Get(), 4);
    tabs->HideTab(0);
    tabs->HideTab(1);
    tabs->StepSelection(false);
    // Tab 2 is now the first visible one, and a step back from it gives 1. Hidden tabs are not
    // skipped, so a step can select one.
    EXPECT_EQ(mSelection.Get(), 1);
    for (int32_t i = 2; i < 5; ++i)
        tabs->HideTab(i);
    tabs->StepSelection(true);
    EXPECT_EQ(mSelection.Get(), 0) << "none visible: forward from the end wraps to 0";
    tabs->StepSelection(false);
    EXPECT_EQ(mSelection.Get(), 4) << "none visible: back from 0 wraps to the last";
}

TEST_F(GUI_SelectorsTest, AnIndexOutsideTheTabsIsReportedAndChangesNothing)
{
    GUI_TabListPane* tabs = Tabs({800, 48});
    // The two indexes lie just outside the valid range of 0 to 4, one on each side.
    for (int32_t index : {-1, 5})
    {
        // A fresh mark for each index keeps the report about -1 from satisfying the check for 5.
        mMark = KtLog::Mark();
        EXPECT_FALSE(tabs->HideTab(index));
        EXPECT_FALSE(tabs->ShowTab(index));
        EXPECT_FALSE(tabs->IsTabVisible(index));
        tabs->SetTabBitmap(index, -330);
        EXPECT_THAT(mMark.Since(),
                    HasSubstr("inTabIndex >= 0 && (Cmn_UInt32) inTabIndex < mTabList.size()"));
    }
    EXPECT_EQ(tabs->CountVisibleTabs(), 5);
    EXPECT_EQ(mSelection.Get(), 0);
}

TEST_F(GUI_SelectorsTest, ATabListGoneFirstLeavesTheSettingWithoutItsObserver)
{
    GUI_TabListPane* tabs = Tabs({800, 48});
    EXPECT_EQ(mSelection.CountObservers(), 1u);
    delete tabs;
    EXPECT_EQ(mSelection.CountObservers(), 0u);
    mSelection.Set(2); // reaches no freed pane (the sanitizer watches)
}

TEST_F(GUI_SelectorsTest, ARadioButtonShowsAndSetsItsGroupsValue)
{
    Group group;
    GUI_Pane* holder = new GUI_Pane(&mDesk.Page(), mDesk.Root(), {10, 10}, {300, 30});
    GUI_RadioButton* buttons[3];
    for (int32_t i = 0; i < 3; ++i)
        buttons[i] = new GUI_RadioButton(&mDesk.Page(), holder, {i * 100, 0}, {90, 30}, i, &group,
                                         "Post", GUI_RadioButton::cLabelledBitmap, 3);
    // The offset is 7, which centres a height of 16 in the button's 30.
    EXPECT_EQ(buttons[0]->mVerticalOffset, (30 - 16) / 2);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(buttons[i]->GetColumn(), i == 1 ? 1 : 0) << i;
    // Three clicks make two sets: the first moves the value from 1 to 2, the second lands on the
    // button that is already current, and the third goes back to 1.
    for (int32_t i : {2, 2, 1})
    {
        const Plt_Rect& at = buttons[i]->GetWindowRect();
        mDesk.Desk().Move(at.left + 5, at.top + 15);
        mDesk.Desk().Click(at.left + 5, at.top + 15);
        mDesk.Pump();
    }
    EXPECT_THAT(group.sets, ElementsAre(2, 1)) << "a release over the current button sets nothing";

    // Disabling goes to the group; forcing disables one button alone.
    buttons[0]->SetDisabled(true);
    EXPECT_TRUE(group.disabled);
    EXPECT_TRUE(buttons[2]->IsDisabled());
    // The group is enabled again by hand, so that a disabled button 2 below can be due to its
    // forced flag alone.
    group.disabled = false;
    buttons[2]->SetForcedDisabled(true);
    EXPECT_TRUE(buttons[2]->IsDisabled());
    EXPECT_FALSE(buttons[1]->IsDisabled());
    buttons[2]->SetForcedDisabled(false);
    EXPECT_FALSE(buttons[2]->IsDisabled());
}

TEST_F(GUI_SelectorsTest, ARadioButtonWithoutGroupIsReportedNeverCurrentAndKeepsItsOwnDisabling)
{
    GUI_RadioButton button(&mDesk.Page(), nullptr, {0, 0}, {20, 20}, 0, nullptr, nullptr,
                           GUI_RadioButton::cLabelledBitmap, 3);
    EXPECT_FALSE(button.IsCurrent());
    // With no group there is no value to set, so this call must get by without one. The disabling
    // that follows is kept by the button itself.
    button.Select(true);
    button.SetDisabled(true);
    EXPECT_TRUE(button.IsDisabled());
    EXPECT_THAT(mMark.Since(), HasSubstr("mControlInterface"));
}

TEST_F(GUI_SelectorsTest, APopupFieldOpensItsMenuWhereItsPlacementSays)
{
    struct Case
    {
        int32_t placement;
        Plt_Point frame;
        // Points are relative to the field, which is 100 x 20: {0, 20} is its lower left corner
        // and {100, 0} its upper right one.
        Plt_Point point;
        uint32_t track;
    } cases[] = {
        {0, {10, 10}, {0, 20}, 0},    {1, {10, 10}, {0, 0}, 0x20}, {2, {10, 10}, {0, 0}, 8},
        {3, {10, 10}, {100, 0}, 0},   {4, {10, 10}, {50, 20}, 0},  {5, {10, 10}, {100, 20}, 0},
        {6, {10, 557}, {0, 0}, 0x20}, // bottom edge at 577: above
        {6, {10, 556}, {0, 20}, 0},   // bottom edge at 576: below
    };
    for (const Case& c : cases)
    {
        OwnField field(&mDesk.Page(), mDesk.Root(), c.frame, {100, 20}, 0xEEEEEE, 12, "Arial", 0,
                       c.placement);
        Plt_Point point;
        // No case expects 99, so a match proves that the call wrote the value, even where 0 is
        // expected.
        uint32_t track = 99;
        field.GetMenuPlacement(point, track);
        EXPECT_EQ(point, c.point) << c.placement << " at " << c.frame.y;
        EXPECT_EQ(track, c.track) << c.placement << " at " << c.frame.y;
    }
    // Placement 7 is one past the last in the table. The field answers it with a failed assertion
    // on a literal 0, which is the text looked for below.
    OwnField odd(&mDesk.Page(), mDesk.Root(), {10, 10}, {100, 20}, 0xEEEEEE, 12, "Arial", 0, 7);
    Plt_Point point;
    uint32_t track = 0;
    odd.GetMenuPlacement(point, track);
    EXPECT_THAT(mMark.Since(), HasSubstr("'0' failed"));
}

TEST_F(GUI_SelectorsTest, AChoiceFieldListsItsSourceAndHandsEveryAnswerToIt)
{
    Drums drums;
    auto* field = new GUI_ChoicePopupPane(&mDesk.Page(), mDesk.Root(), {10, 10}, {100, 20}, &drums,
                                          0xEEEEEE, 12, "Arial", 0, 0);
    int32_t a = 0;
    int32_t b = 0;
    std::unique_ptr<GUI_PopupMenu> menu(field->BuildMenu(0, a, b));
    EXPECT_STREQ(field->GetText().c_str(), "Snare");
    std::vector<std::string> items;
    // Item ids start at 1 and the count is one more than the last id, hence the strict comparison.
    // An id without an item is skipped.
    for (uint32_t id = 1; id < menu->GetItemCount(); ++id)
        if (const GUI_PopupMenuItem* item = menu->GetItem(id))
        {
            const bool separator = (item->mStyle & GUI_PopupMenuItem::eStyle_Separator) != 0;
            const bool checked = (item->mStyle & GUI_PopupMenuItem::eStyle_Checked) != 0;
            items.push_back(separator ? "-"
                                      : std::string(item->mDisplayText.c_str()) + "=" +
                                            item->mAnswerText.c_str() + (checked ? " v" : ""));
        }
    // Each entry reads text=answer, with v for the checked item. The separator uses up number 3,
    // so Tom answers 4.
    EXPECT_THAT(items, ElementsAre("Kick=1", "Snare=2 v", "-", "Tom=4", "Ride=5"));

    // Through the page: a click opens the menu below the field, at (10, 30); a click on its first
    // item answers 1.
    mDesk.Desk().Move(50, 20);
    mDesk.Desk().Click(50, 20);
    mDesk.Pump();
    ASSERT_TRUE(GUI_PopupMenu::IsMenuOpen());
    GUI_Font menuFont;
    menuFont.Create(-12, "Arial", false, 0);
    // Aims at the middle of the first row: 30 is the field's bottom edge, the row starts 2 below
    // it, and a row is the font height plus 4. A height of 14 would give 32 + 9 = 41. Measuring
    // the font keeps the click on target if its metrics change.
    const int32_t firstItemY = 30 + 2 + (menuFont.Get()->Metrics().height + 4) / 2;
    mDesk.Desk().Move(40, firstItemY);
    mDesk.Desk().Click(40, firstItemY);
    mDesk.Pump();
    EXPECT_FALSE(GUI_PopupMenu::IsMenuOpen());
    field->OnPopupText("2", 0, 0); // the current choice still reaches the source
    EXPECT_THAT(drums.sets, ElementsAre(1, 2));

    // A page's own field applies only a changed choice.
    OwnField own(&mDesk.Page(), nullptr, {0, 0}, {100, 20}, 0xEEEEEE, 12, "Arial", 0, 0);
    own.Update();
    own.OnPopupText("2", 0, 0);
    own.OnPopupText("3", 0, 0);
    // The answer "2" equals the field's current choice and is dropped; "3" differs and gets
    // through. The choice field above hands over both kinds.
    EXPECT_THAT(own.sets, ElementsAre(3));
}

// The menu that a click on a field opened takes the keyboard: no item is selected at first, so
// Down three times moves Kick, Snare, then over the separator to Tom, and Return answers it.
TEST_F(GUI_SelectorsTest, AMenuOpenedByAClickOnAFieldTakesTheKeys)
{
    Drums drums;
    new GUI_ChoicePopupPane(&mDesk.Page(), mDesk.Root(), {10, 10}, {100, 20}, &drums, 0xEEEEEE, 12,
                            "Arial", 0, 0);
    mDesk.Desk().Move(50, 20);
    mDesk.Desk().Click(50, 20);
    mDesk.Pump();
    ASSERT_TRUE(GUI_PopupMenu::IsMenuOpen());
    for (int i = 0; i < 3; ++i)
        mDesk.Desk().Key(kVK_Down);
    mDesk.Desk().Key(kVK_Return);
    mDesk.Pump();
    EXPECT_FALSE(GUI_PopupMenu::IsMenuOpen());
    // The keys pass over the separator but the numbering does not, so the third Down reaches item
    // 4.
    EXPECT_THAT(drums.sets, ElementsAre(4));
}

TEST_F(GUI_SelectorsTest, ADisabledFieldTakesNoPressAndDisablesItsButton)
{
    Drums drums;
    drums.enabled = false;
    GUI_ChoicePopupPane field(&mDesk.Page(), nullptr, {0, 0}, {100, 20}, &drums, 0xEEEEEE, 12,
                              "Arial", 0, 0);
    EXPECT_FALSE(field.OnLButtonDown(0, 5, 5));
    EXPECT_FALSE(GUI_PopupMenu::IsMenuOpen());
    GUI_PopupEnabledAction action;
    EXPECT_FALSE(action.IsDisabled()) << "no field set";
    // The action asks the field, and the field its source, at each call. Changing drums.enabled is
    // therefore enough to change the answer, with no update in between.
    action.mPane = &field;
    EXPECT_TRUE(action.IsDisabled());
    drums.enabled = true;
    EXPECT_FALSE(action.IsDisabled()) << "asked afresh";
}

TEST_F(GUI_SelectorsTest, APropertyChoiceListsTheControlsValuesAndRequestsTheChosenOne)
{
    struct Mode : DM_Control
    {
        // The control runs from 0 to 3 and stands at 2, which gives the four choices expected
        // below.
        Mode() : DM_Control(0, 3, 2, 0) {}
        Cmn_String GetValueText(int32_t inValue) const override
        {
            static const char* const cNames[] = {"Off", "Pre", "Post", "Direct"};
            return inValue >= 0 && inValue <= 3 ? cNames[inValue] : "?";
        }
    } mode;
    Writer writer;
    GUI_PropertyChoiceSource source(&mode);
    EXPECT_EQ(source.GetCount(), 4);
    // Choices count from 1 while values start at the control's minimum, so value 2 is choice 3.
    // The way back takes the 1 off again: choice 4 requests value 3.
    EXPECT_EQ(source.GetChoice(), 3);
    EXPECT_STREQ(source.GetItemText(1).c_str(), "Off");
    EXPECT_STREQ(source.GetItemText(4).c_str(), "Direct");
    source.SetChoice(4, 0, 0);
    ASSERT_EQ(writer.messages.size(), 1u);
    const std::vector<uint8_t>& message = writer.messages[0];
    ASSERT_EQ(message.size(), 8u);
    uint32_t word = 0;
    int32_t value = 0;
    // Copying the bytes out avoids reading integers through a pointer into a byte buffer, which
    // need not be aligned for them.
    std::memcpy(&word, message.data(), 4);
    std::memcpy(&value, message.data() + 4, 4);
    // The first word carries the low 24 bits of the property ID with 1 in the top byte; the second
    // word is the requested value.
    EXPECT_EQ(word, (mode.GetPropertyID() & 0x00FFFFFFu) | 0x01000000u);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(mode.GetValue(), 2) << "nothing changes before the data model answers";

    GUI_PropertyChoiceSource none(nullptr);
    none.SetChoice(1, 0, 0);
    EXPECT_EQ(none.GetChoice(), 0);
    EXPECT_EQ(none.GetCount(), 0);
    // A source without a control offers no choices and sends nothing, so the count stays at the
    // one message from before.
    EXPECT_EQ(writer.messages.size(), 1u);
}

// A row of tabs with the second selected, labelled radio buttons of an enabled and a disabled
// group, and choice fields inside their buttons, enabled and disabled.
TEST_F(GUI_SelectorsTest, TabsRadioButtonsAndChoiceFieldsMatchTheGoldenPicture)
{
    struct Backdrop : GUI_Pane
    {
        using GUI_Pane::GUI_Pane;
        void OnDraw() override
        {
            // A solid fill under the panes keeps whatever lies behind them out of the picture.
            GetDC()->FillSolidRect({0, 0, GetWidth(), GetHeight()}, Plt_RGB(0xC8, 0xCD, 0xD2));
        }
    };
    auto* backdrop = new Backdrop(&mDesk.Page(), mDesk.Root(), {0, 0}, {5 * cTabWidth, 200});
    mSelection.Set(1);
    new GUI_TabListPane(&mDesk.Page(), backdrop, {0, 0}, {5 * cTabWidth, cTabHeight}, 5, cTabIDs,
                        &mSelection, false);
    // Both groups start at 1, so the middle button is current in each row and the picture shows
    // that state enabled and disabled.
    Group enabled, disabled;
    disabled.disabled = true;
    for (int32_t i = 0; i < 3; ++i)
    {
        new GUI_RadioButton(&mDesk.Page(), backdrop, {10 + i * 100, 60}, {90, 30}, i, &enabled,
                            "Pre", GUI_RadioButton::cLabelledBitmap, 3);
        new GUI_RadioButton(&mDesk.Page(), backdrop, {10 + i * 100, 95}, {90, 30}, i, &disabled,
                            "Post", GUI_RadioButton::cLabelledBitmap, 3);
    }
    Drums on, off;
    off.enabled = false;
    GUI_PopupEnabledAction* actions[2] = {new GUI_PopupEnabledAction, new GUI_PopupEnabledAction};
    Drums* sources[2] = {&on, &off};
    for (int32_t i = 0; i < 2; ++i)
    {
        const Plt_Point at{10 + i * 200, 140};
        new GUI_ActionButton(&mDesk.Page(), backdrop, at, -1111, actions[i], 1, false);
        // The field lies 2 pixels inside its button and is created after it. The link must be set
        // before the pump below draws the page, because an action without a field counts as
        // enabled.
        actions[i]->mPane =
            new GUI_ChoicePopupPane(&mDesk.Page(), backdrop, {at.x + 2, at.y + 2}, {186, 30},
                                    sources[i], 0x5C5350, 14, "Arial", 0, 0);
    }

    mDesk.Page().Invalidate();
    mDesk.Pump();
    Plt_Bitmap screen = mDesk.Display().Screen();
    Plt_Bitmap sheet(backdrop->GetWidth(), backdrop->GetHeight());
    // The backdrop sits at the desk's origin, so copying its size from (0, 0) cuts out just the
    // panes, 730 x 200, and leaves the rest of the screen out of the comparison.
    Plt_DC(&sheet).BitBlt(0, 0, sheet.Width(), sheet.Height(), Plt_DC(&screen), 0, 0);
    EXPECT_TRUE(Kt::MatchesGolden(sheet, "selectors"));
}
