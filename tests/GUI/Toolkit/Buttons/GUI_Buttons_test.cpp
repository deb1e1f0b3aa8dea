// The toolkit's buttons on a page of the headless window system: every kind drawn in each of its
// states against a golden picture, and presses, releases, drags off and back and shortcut keys
// through the page window giving each kind's state changes and work.
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_Button.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Page/GUI_ToolkitActions.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Font.h"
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
// An action whose answers the test sets; it logs what reaches it.
class ScriptedAction : public GUI_ButtonAction
{
public:
    // The log may be null: the golden-picture test builds actions without one and asks them just
    // for their column and disabled flag. A log that is given stays with the caller and must
    // outlive the presses and releases that reach the action.
    explicit ScriptedAction(std::vector<std::string>* inLog = nullptr) : mLog(inLog) {}
    bool IsDisabled() override { return disabled; }
    void OnPress(uint32_t) override { Log("press"); }
    void OnRelease() override { Log("release"); }
    int32_t GetState() override { return column; }
    bool FiresOnReleaseOutside() override { return outside; }

    bool disabled = false;
    bool outside = false;
    int32_t column = 0;

private:
    void Log(const char* inLine)
    {
        if (mLog != nullptr)
            mLog->push_back(inLine);
    }
    std::vector<std::string>* mLog;
};

// A button of the flag family that logs its press and release.
class LogButton : public GUI_Button
{
public:
    // The size is fixed at 28 x 24, which the tests' pointer positions count on: a button at
    // 100,100 has its centre at 114,112. The log is kept by reference, so one log can gather the
    // lines of several buttons in order.
    LogButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, int32_t inBitmapID,
              int16_t inStatesPerRow, int32_t inFlags, std::vector<std::string>& inLog)
        : GUI_Button(inOwner, inParent, inPosition, {28, 24}, inBitmapID, inStatesPerRow, inFlags),
          mLog(inLog)
    {
    }
    int16_t GetColumn() override { return column; }
    void OnPress(uint32_t) override { mLog.push_back("press"); }
    void OnRelease() override { mLog.push_back("release"); }
    void OnDraw() override
    {
        // Counted before the base class draws, so that a test can tell a repaint from a refresh
        // that found nothing new to show.
        ++draws;
        GUI_Button::OnDraw();
    }

    int16_t column = 0;
    int draws = 0;

private:
    std::vector<std::string>& mLog;
};

class Latch : public GUI_LatchingButton
{
public:
    // The default flags 3 give the strip a disabled row (1) and a hover row (2) around the normal
    // one, so with two columns a hovered latch shows picture 4 when off and 5 when on.
    Latch(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, bool inMomentary,
          int32_t inFlags = 3)
        : GUI_LatchingButton(inOwner, inParent, inPosition, {28, 24}, -737, inMomentary, inFlags)
    {
    }
    // Each call is recorded, even one that sets the value it already has. The final value alone
    // could not show that a button went on at the press and off again at the release.
    void SetValue(bool inValue) override
    {
        value = inValue;
        sets.push_back(inValue);
    }
    bool GetValue() override { return value; }

    bool value = false;
    std::vector<bool> sets;
};

class Push : public GUI_PushButton
{
public:
    using GUI_PushButton::GUI_PushButton;
    void Fire() override { ++fired; }
    int fired = 0;
};

// Stands in for the control behind a check box. The button works through its address, so a box
// must stay in place for as long as its button is drawn or clicked.
struct Box : GUI_CheckboxControlInterface
{
    bool GetValue() override { return value; }
    void SetValue(bool inValue) override { value = inValue; }
    bool value = false;
};

// A plain light panel under the buttons, so that the check boxes' dark labels read.
class Panel : public GUI_Pane
{
public:
    using GUI_Pane::GUI_Pane;
    // Fills the pane's whole area in its own coordinates, which start at 0,0 wherever the pane
    // stands in its parent.
    void OnDraw() override
    {
        GetDC()->FillSolidRect({0, 0, GetWidth(), GetHeight()}, Plt_RGB(0xC8, 0xCD, 0xD2));
    }
};

// The report base brings mMark, through which a test reads what was logged since it began. The
// tests send raw input to the desk and then pump, because the input takes effect as the messages
// are served.
class GUI_ButtonsTest : public KtLog::ReportTest<>
{
protected:
    // The page starts at the screen's origin, so a pane's window coordinates are also screen
    // coordinates. Centre and the golden picture's copy from 0,0 both rest on this; another origin
    // would need an offset in each.
    GUI_ButtonsTest() : mDesk({0, 0, 1024, 700}) {}

    // The button's window rectangle's centre.
    static Plt_Point Centre(const GUI_Pane* inPane)
    {
        const Plt_Rect& r = inPane->GetWindowRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void Click(const GUI_Pane* inPane)
    {
        // The pointer is moved first, so the button is entered and hovered before the press. It
        // stays there afterwards, which is why the states checked after a click come from the
        // hover row.
        const Plt_Point c = Centre(inPane);
        mDesk.Desk().Move(c.x, c.y);
        mDesk.Desk().Click(c.x, c.y);
        mDesk.Pump();
    }
    // Pressed over the pane, dragged away (and back when asked), released where the pointer is.
    void Drag(const GUI_Pane* inPane, bool inBack)
    {
        const Plt_Point c = Centre(inPane);
        mDesk.Desk().Move(c.x, c.y);
        mDesk.Desk().Press(c.x, c.y);
        mDesk.Desk().Move(c.x + 300, c.y + 200);
        mDesk.Pump();
        mDragged = true;
        if (inBack)
            mDesk.Desk().Move(c.x, c.y);
        else
            mDesk.Desk().Move(c.x + 300, c.y + 201);
        mDesk.Pump();
        // The release is given the place of the last move, so that the pointer does not jump at
        // the release and what the button knows of it being inside or outside still holds.
        const Plt_Point at = inBack ? c : Plt_Point{c.x + 300, c.y + 201};
        mDesk.Desk().Release(at.x, at.y);
        mDesk.Pump();
    }

    // Declared before the desk, so the shell is there when the page is built and goes after the
    // page and its panes have gone.
    KtGUI::FakeShell mShell;
    KtGUI::PageDesk mDesk;
    std::vector<std::string> mLog;
    bool mDragged = false;
};
} // namespace

// Each row is one kind, each cell one of its states, on a light panel.
TEST_F(GUI_ButtonsTest, EveryKindInEachOfItsStatesMatchesTheGoldenPicture)
{
    // Six cells of 150 and nine rows of 44 make a panel of 910 x 416, which fits in the 1024 x 700
    // page. A new row needs cRows raised with it, or it would fall outside the panel and the
    // compared picture.
    constexpr int32_t cCell = 150, cRow = 44, cLeft = 10, cTop = 10, cRows = 9;
    GUI_Pane* panel = new Panel(&mDesk.Page(), mDesk.Root(), {0, 0},
                                {cLeft + 6 * cCell, cTop * 2 + cRows * cRow});
    const auto at = [](int32_t inRow, int32_t inColumn, int32_t inCell = 150)
    {
        return Plt_Point{cLeft + inColumn * inCell, cTop + inRow * cRow};
    };
    // Hover and press call the panes' handlers directly instead of moving the pointer: there is
    // one pointer, but the sheet needs many buttons hovered or held down at the same time. A press
    // is left without its release, so that the pressed picture remains.
    const auto hover = [](GUI_Pane* inPane)
    {
        inPane->OnMouseEnter();
    };
    const auto press = [](GUI_Pane* inPane)
    {
        inPane->OnMouseEnter();
        inPane->OnLButtonDown(0, 1, 1);
    };
    // Action buttons: normal, hovered and disabled rows of their columns.
    const auto action = [](int32_t inColumn, bool inDisabled)
    {
        // Each button gets an action of its own, since the column and the disabled flag are held
        // in the action and differ from cell to cell.
        auto* scripted = new ScriptedAction;
        scripted->column = inColumn;
        scripted->disabled = inDisabled;
        return scripted;
    };
    // Columns 0 and 1 alternate through three pairs: cells 0 and 1 are normal, 2 and 3 hovered, 4
    // and 5 disabled.
    for (int32_t i = 0; i < 6; ++i)
    {
        auto* button = new GUI_ActionButton(&mDesk.Page(), panel, at(0, i), -737,
                                            action(i % 2, i >= 4), 2, false);
        if (i == 2 || i == 3)
            hover(button);
    }
    for (int32_t i = 0; i < 4; ++i)
    {
        auto* button =
            new GUI_TwoStateActionButton(&mDesk.Page(), panel, at(1, i), -632, action(0, i == 3));
        if (i == 1)
            hover(button);
        if (i == 2)
            press(button);
    }
    for (int32_t i = 0; i < 4; ++i)
    {
        auto* text = new GUI_TextButton(&mDesk.Page(), panel, at(2, i), -739,
                                        action(i == 1 ? 1 : 0, i == 3), 2, false, 12, 12);
        text->SetLabel("Recall");
        text->SetWidth(140);
        auto* momentary = new GUI_MomentaryTextButton(&mDesk.Page(), panel, at(3, i), -740,
                                                      action(0, i == 3), 12, 12);
        // The label's answer is the width the button needs: the two caps of 12 and the text
        // between them. The width of 140 set next replaces it, so that the button fills its
        // 150-pixel cell but for a gap of 10.
        EXPECT_EQ(momentary->SetLabel("Store"), 24 + Plt_Font::Default()->TextWidth("Store"));
        momentary->SetWidth(140);
        if (i == 2)
        {
            hover(text);
            press(momentary);
        }
        if (i == 1)
            hover(momentary);
    }
    for (int32_t i = 0; i < 4; ++i)
    {
        auto* push = new Push(&mDesk.Page(), panel, at(4, i), {28, 24}, -737, 3);
        push->SetDisabled(i == 3);
        if (i == 1)
            hover(push);
        if (i == 2)
            press(push);
    }
    // The boxes are declared outside the loop because the check boxes read their values again when
    // the page is pumped further down.
    Box boxes[6];
    for (int32_t i = 0; i < 6; ++i)
    {
        boxes[i].value = i % 2 == 1;
        auto* box =
            new GUI_CheckboxButton(&mDesk.Page(), panel, at(5, i), {140, 24}, &boxes[i], "Phantom");
        box->SetDisabled(i >= 4);
        if (i == 2 || i == 3)
            hover(box);
    }
    // The cells show off, on, on and hovered, and on and disabled.
    for (int32_t i = 0; i < 4; ++i)
    {
        auto* latch = new Latch(&mDesk.Page(), panel, at(6, i), false);
        latch->value = i > 0;
        latch->SetDisabled(i == 3);
        if (i == 2)
            hover(latch);
    }
    GUI_SettingValue<bool> collapsed[4];
    for (int32_t i = 0; i < 4; ++i)
    {
        // The button shows the inverse of its setting, so the false setting in cell 1 is the one
        // drawn as on; the other cells are off, off and hovered, and off and disabled.
        collapsed[i].Set(i != 1);
        auto* setting =
            new GUI_SettingLatchingButton(&mDesk.Page(), panel, at(7, i), {36, 29}, &collapsed[i]);
        setting->SetDisabled(i == 3);
        if (i == 2)
            hover(setting);
    }
    for (int32_t level = 0; level < 9; ++level)
        new GUI_IndicatorPane(&mDesk.Page(), panel, at(8, level, 24));
    // Each indicator's level is worked out from its place, so this must use the same left edge and
    // 24-pixel pitch as the loop above: the one at x = 130 gets (130 - 10) / 24 = 5.
    for (GUI_Pane* pane : panel->GetSubPanes())
        if (auto* indicator = dynamic_cast<GUI_IndicatorPane*>(pane))
            indicator->mIndicatorState = (indicator->GetPosition().x - cLeft) / 24;

    // The whole page is invalidated before the pump, so the screen holds all the cells in their
    // final states, including those changed after their buttons were made.
    mDesk.Page().Invalidate();
    mDesk.Pump();
    Plt_Bitmap screen = mDesk.Display().Screen();
    Plt_Bitmap sheet(panel->GetWidth(), panel->GetHeight());
    Plt_DC(&sheet).BitBlt(0, 0, sheet.Width(), sheet.Height(), Plt_DC(&screen), 0, 0);
    EXPECT_TRUE(Kt::MatchesGolden(sheet, "buttons"));
}

TEST_F(GUI_ButtonsTest, TheFlagsLayTheRowsOfTheStrip)
{
    struct Case
    {
        int32_t flags;
        int32_t states;
        int16_t column;
        bool disabled, hovered, selected;
        int32_t picture;
    };
    // With two columns a row holds two pictures. Flag 1 adds a disabled row before the normal one,
    // flag 2 a hover row after it, and flag 8 a second, selected half as long as the first. For
    // flags 11, selected, column 1, the half starts at 6, the normal row adds 2 and the column 1,
    // which gives picture 9.
    const Case cases[] = {
        {3, 6, 1, true, false, false, 1},   // the disabled row comes first
        {3, 6, 1, false, false, false, 3},  // then the normal row
        {3, 6, 0, false, true, false, 4},   // then the hover row
        {11, 12, 1, false, false, true, 9}, // the selected half follows the whole first half
        {11, 12, 0, true, true, true, 6},   // disabled and selected: no hover
        {2, 4, 1, true, false, false, 1},   // without flag 1 the disabled flag does nothing
        {2, 4, 1, false, true, false, 3},   //
        {0, 2, 1, false, true, false, 1},   // no hover row either
        {9, 8, 1, false, false, true, 7},   // selected, no hover row
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        auto* button = new LogButton(&mDesk.Page(), mDesk.Root(), {0, 0}, -767, 2, c.flags, mLog);
        EXPECT_EQ(button->GetNumberStates(), c.states);
        button->column = c.column;
        button->SetDisabled(c.disabled);
        button->SetSelected(c.selected);
        if (c.hovered)
            button->OnMouseEnter();
        // GetState works the picture out afresh from the flags and the column, so no refresh or
        // pump is needed after the setters. GetCurrentState, used in other tests, gives the state
        // that was last taken over for showing.
        EXPECT_EQ(button->GetState(), c.picture);
        delete button;
    }
}

TEST_F(GUI_ButtonsTest, ADisabledButtonWithItsDisabledRowIgnoresThePressButIsPressed)
{
    // The two differ in flag 1. With it the disabled flag counts and the button's work is held
    // back; without it there is no disabled row, and SetDisabled leaves the button working as
    // before.
    auto* honours = new LogButton(&mDesk.Page(), mDesk.Root(), {10, 10}, -737, 2, 3, mLog);
    auto* plain = new LogButton(&mDesk.Page(), mDesk.Root(), {60, 10}, -767, 2, 2, mLog);
    honours->SetDisabled(true);
    plain->SetDisabled(true);
    const Plt_Point c = Centre(honours);
    mDesk.Desk().Move(c.x, c.y);
    mDesk.Desk().Press(c.x, c.y);
    mDesk.Pump();
    // The press is still tracked on the disabled button and ends with the release; what is held
    // back is the call of OnPress and OnRelease, so the log stays empty.
    EXPECT_TRUE(honours->IsPressed());
    mDesk.Desk().Release(c.x, c.y);
    mDesk.Pump();
    EXPECT_FALSE(honours->IsPressed());
    EXPECT_THAT(mLog, IsEmpty());
    Click(plain);
    EXPECT_THAT(mLog, ElementsAre("press", "release"));
}

// A press dragged off the button shows the normal row and does no work at a release outside;
// dragged back it shows the hover row again and the release does the work.
TEST_F(GUI_ButtonsTest, APressDraggedOffAndBackWorksOnlyWhenReleasedOverTheButton)
{
    auto* button = new LogButton(&mDesk.Page(), mDesk.Root(), {100, 100}, -737, 2, 3, mLog);
    const Plt_Point c = Centre(button);
    mDesk.Desk().Move(c.x, c.y);
    mDesk.Desk().Press(c.x, c.y);
    mDesk.Pump();
    // Hover row (4) plus column 0. Once the pointer is off the button, though it is still held
    // down, the picture falls back to 2, the start of the normal row.
    EXPECT_EQ(button->GetCurrentState(), 4);
    mDesk.Desk().Move(c.x + 200, c.y);
    mDesk.Pump();
    EXPECT_FALSE(button->IsHovered());
    EXPECT_EQ(button->GetCurrentState(), 2);
    mDesk.Desk().Move(c.x + 1, c.y);
    mDesk.Pump();
    EXPECT_EQ(button->GetCurrentState(), 4);
    mDesk.Desk().Release(c.x + 1, c.y);
    mDesk.Pump();
    EXPECT_THAT(mLog, ElementsAre("press", "release"));

    mLog.clear();
    Drag(button, false);
    EXPECT_THAT(mLog, ElementsAre("press"));
    // The buttons that act on every release use ReleaseAnywhere.
    mLog.clear();
    button->ReleaseAnywhere();
    EXPECT_THAT(mLog, ElementsAre("release"));
}

TEST_F(GUI_ButtonsTest, APushButtonFiresAtThePressAndShowsItPressed)
{
    auto* push = new Push(&mDesk.Page(), mDesk.Root(), {100, 100}, {28, 24}, -737, 3);
    const Plt_Point c = Centre(push);
    mDesk.Desk().Move(c.x, c.y);
    mDesk.Desk().Press(c.x, c.y);
    mDesk.Pump();
    EXPECT_EQ(push->fired, 1);
    EXPECT_EQ(push->GetCurrentState(), 5); // hover row, column 1
    mDesk.Desk().Release(c.x, c.y);
    mDesk.Pump();
    EXPECT_EQ(push->GetCurrentState(), 4);
    // The release brings the column back to 0 and fires nothing more, so work in Fire runs once
    // per press, and also for a press that is later dragged off.
    EXPECT_EQ(push->fired, 1);
}

// A short press latches; a press that switched the value on and was held more than a second
// switches it off at the release; a press on an active button switches it off at once.
TEST_F(GUI_ButtonsTest, AMomentaryLatchingButtonGoesOffAfterAHoldOfMoreThanASecond)
{
    auto* latch = new Latch(&mDesk.Page(), mDesk.Root(), {100, 100}, true);
    const Plt_Point c = Centre(latch);
    // One press of the given length in milliseconds on the desk's clock. The pump before the clock
    // moves on lets the button take the press at its own time, from which the hold is measured.
    const auto hold = [&](uint64_t inHeld)
    {
        mDesk.Desk().Move(c.x, c.y);
        mDesk.Desk().Press(c.x, c.y);
        mDesk.Pump();
        mDesk.Desk().Advance(inHeld);
        mDesk.Desk().Release(c.x, c.y);
        mDesk.Pump();
        mDesk.Desk().Advance(1000); // no double click with the next press
    };
    // Exactly 1000 is not yet more than a second, so the value stays on. The next press finds it
    // on and switches it off at once. The last one switches it on at the press and, after 1001,
    // off at the release.
    hold(1000);
    EXPECT_TRUE(latch->value);
    hold(10);
    EXPECT_FALSE(latch->value);
    hold(1001);
    EXPECT_FALSE(latch->value);
    EXPECT_THAT(latch->sets, ElementsAre(true, false, true, false));
    // A plain latching button holds whatever the hold.
    auto* plain = new Latch(&mDesk.Page(), mDesk.Root(), {200, 100}, false);
    const Plt_Point p = Centre(plain);
    mDesk.Desk().Move(p.x, p.y);
    mDesk.Desk().Press(p.x, p.y);
    mDesk.Desk().Advance(5000);
    mDesk.Desk().Release(p.x, p.y);
    mDesk.Pump();
    EXPECT_TRUE(plain->value);
    // Hover row (4) plus column 1 for on: the hold of five seconds has not switched the plain
    // button off.
    EXPECT_EQ(plain->GetCurrentState(), 5);
}

TEST_F(GUI_ButtonsTest, AStateIsRedrawnOnlyWhenItChanges)
{
    auto* button = new LogButton(&mDesk.Page(), mDesk.Root(), {100, 100}, -737, 2, 3, mLog);
    mDesk.Page().Invalidate();
    mDesk.Pump();
    const int drawn = button->draws;
    EXPECT_EQ(drawn, 1);
    // SetState answers whether the state changed. Giving it the current one must neither report a
    // change nor invalidate the button, or panes refreshed at each pass would be drawn over and
    // over.
    EXPECT_FALSE(button->SetState(button->GetCurrentState()));
    button->Update(false);
    button->Refresh(false);
    mDesk.Pump();
    EXPECT_EQ(button->draws, drawn);
    // A new column is not noticed by itself; the refresh asks for it, finds 3 (normal row 2 plus
    // column 1) in place of 2, and has the button drawn once.
    button->column = 1;
    button->Refresh(false);
    mDesk.Pump();
    EXPECT_EQ(button->draws, drawn + 1);
    EXPECT_EQ(button->GetCurrentState(), 3);
}

namespace
{
// A page's shortcut: the key clicks the button as the mouse would.
class Shortcut : public GUI_KeyHandler
{
public:
    // Brings itself to the top of the key handlers as it is made, so that the test's keys reach
    // it. The button is not owned and must live as long as keys can arrive.
    Shortcut(uint32_t inKey, GUI_ActionButton* inButton) : mKey(inKey), mButton(inButton)
    {
        GUI_KeyHandler::BringToTop(this);
    }
    bool OnKeyDown(uint32_t inKey, uint32_t, uint32_t) override
    {
        if (inKey != mKey)
            return false;
        mButton->Click(0);
        return true;
    }
    bool WantsKeyFocus() override { return true; }

private:
    uint32_t mKey;
    GUI_ActionButton* mButton;
};
} // namespace

// The release of a shortcut's click happens where the pointer is: away from the button only an
// action that fires on a release outside does its release work.
TEST_F(GUI_ButtonsTest, AShortcutKeyClicksTheButtonAsThePointerLies)
{
    // The test keeps the pointer after handing the action to the button, to change its answers
    // between the keys. The button must therefore still exist whenever the action is touched.
    auto* action = new ScriptedAction(&mLog);
    auto* button =
        new GUI_ActionButton(&mDesk.Page(), mDesk.Root(), {100, 100}, -737, action, 2, true);
    const Shortcut shortcut('R', button);
    // At 5,5 the pointer is well away from the button at 100,100, so the first key gives a press
    // without release work. The same key gives both once the action fires outside, and again with
    // that switched off when the pointer lies over the button.
    mDesk.Desk().Move(5, 5);
    mDesk.Desk().Key('R');
    mDesk.Pump();
    EXPECT_THAT(mLog, ElementsAre("press"));
    action->outside = true;
    mDesk.Desk().Key('R');
    mDesk.Pump();
    EXPECT_THAT(mLog, ElementsAre("press", "press", "release"));
    action->outside = false;
    const Plt_Point c = Centre(button);
    mDesk.Desk().Move(c.x, c.y);
    mDesk.Desk().Key('R');
    mDesk.Pump();
    EXPECT_THAT(mLog, ElementsAre("press", "press", "release", "press", "release"));
    EXPECT_FALSE(button->IsPressed());
    // A disabled button takes no click.
    action->disabled = true;
    mDesk.Desk().Key('R');
    mDesk.Pump();
    EXPECT_EQ(mLog.size(), 5u);
}

TEST_F(GUI_ButtonsTest, AnActionThatOverridesNothingLeavesItsButtonEnabledAndIdle)
{
    auto* button = new GUI_ActionButton(&mDesk.Page(), mDesk.Root(), {100, 100}, -737,
                                        new GUI_ButtonAction, 2, false);
    auto* parent = new KtGUI::LogPane("parent", mLog, &mDesk.Page(), mDesk.Root(), {0, 0, 1, 1});
    (void)parent;
    EXPECT_FALSE(button->IsDisabled());
    Click(button);
    EXPECT_EQ(button->GetCurrentState(), 4); // hovered row, column 0
    // False means that the default action does not take the double click. The popup text sent next
    // is likewise ignored without a report to the log.
    EXPECT_FALSE(button->OnDoubleClick(0, 1, 1));
    button->OnPopupText("1:2|x", 1, 2);
    EXPECT_THAT(mLog, IsEmpty());
}

TEST_F(GUI_ButtonsTest, ACheckBoxSetsTheInverseValueAndRedrawsItsParentWhenAsked)
{
    Box box;
    box.mRedrawAfterSet = 1;
    auto* parent =
        new KtGUI::LogPane("parent", mLog, &mDesk.Page(), mDesk.Root(), {50, 50, 300, 100});
    auto* check =
        new GUI_CheckboxButton(&mDesk.Page(), parent, {10, 10}, {150, 30}, &box, "Phantom");
    // The box is centred in the button's height: (30 - 16) / 2 = 7.
    EXPECT_EQ(check->mVerticalOffset, 7); // a 16-pixel box in 30
    Click(check);
    EXPECT_TRUE(box.value);
    EXPECT_EQ(check->GetCurrentState(), 5); // ticked, hovered
    // Draws what the click left to be drawn, so that the update region read below comes from
    // SetValue alone. There must be no pump between that call and the reading, since drawing would
    // empty the region again.
    mDesk.Pump();
    check->SetValue(false);
    EXPECT_FALSE(box.value);
    // The whole parent waits to be drawn.
    Plt_Region outside(parent->GetWindowRect());
    // Takes the area waiting to be drawn away from the parent's rectangle. Nothing is left over
    // just when the update region covers the whole parent and not merely the check box.
    outside.Combine(outside, mDesk.Page().GetUpdateRgn(), ePlt_RegionCombine_Diff);
    EXPECT_TRUE(outside.IsEmpty());

    // Without a control interface the check box reads as off, and setting it changes nothing; the
    // missing interface is named in the log.
    GUI_CheckboxButton orphan(&mDesk.Page(), nullptr, {0, 0}, {20, 20}, nullptr, nullptr);
    EXPECT_FALSE(orphan.GetValue());
    orphan.SetValue(true);
    EXPECT_THAT(mMark.Since(), HasSubstr("mControlInterface"));
}

TEST_F(GUI_ButtonsTest, ASettingLatchingButtonShowsAndSwitchesTheInverseOfItsSetting)
{
    GUI_SettingValue<bool> collapsed(false);
    auto* parent =
        new KtGUI::LogPane("parent", mLog, &mDesk.Page(), mDesk.Root(), {50, 50, 300, 100});
    parent->takesDoubleClick = true;
    auto* button =
        new GUI_SettingLatchingButton(&mDesk.Page(), parent, {10, 10}, {36, 29}, &collapsed);
    EXPECT_TRUE(button->GetValue());
    // The button shows on for a false setting. The click asks it for off, and the inverse of that,
    // true, is stored in the setting.
    Click(button);
    EXPECT_TRUE(collapsed.Get());
    EXPECT_EQ(button->GetCurrentState(), 4); // off, hovered
    // A change made elsewhere shows at the next pass.
    collapsed.Set(false);
    mDesk.Pump();
    EXPECT_EQ(button->GetCurrentState(), 5);
    // A double click goes no further than the button.
    mLog.clear();
    // The parent is set to take double clicks and logs them, so one passed on by the button would
    // show in the log.
    const Plt_Point c = Centre(button);
    mDesk.Desk().Click(c.x, c.y, 2);
    mDesk.Pump();
    for (const std::string& line : mLog)
        EXPECT_THAT(line, testing::Not(HasSubstr("double")));
    // The button watches its setting and must sign off when deleted. The change made afterwards
    // would otherwise notify a button that no longer exists.
    delete button;
    collapsed.Set(true);
    EXPECT_EQ(collapsed.CountObservers(), 0u);
}

namespace
{
struct StateHandler : GUI_StateMouseHandler
{
    bool OnLButtonDown(uint32_t) override
    {
        // The answer is false here, unlike the other handlers' true, and the test still expects
        // the matching release to arrive.
        log.push_back("down");
        return false;
    }
    void OnLButtonUp(uint32_t) override { log.push_back("up"); }
    bool OnRButtonDown(uint32_t) override
    {
        log.push_back("right down");
        return true;
    }
    void OnRButtonUp(uint32_t) override { log.push_back("right up"); }
    bool OnDoubleClick(uint32_t) override
    {
        log.push_back("double");
        return true;
    }
    int32_t GetState() override { return state; }
    std::vector<std::string> log;
    int32_t state = 0;
};
} // namespace

TEST_F(GUI_ButtonsTest, AHandlerStatePaneHandsItsMouseToItsHandler)
{
    StateHandler handler;
    auto* pane = new GUI_HandlerStatePane(&mDesk.Page(), mDesk.Root(), {100, 100}, -444, &handler);
    EXPECT_EQ(pane->GetNumberStates(), 2);
    const Plt_Point c = Centre(pane);
    mDesk.Desk().Move(c.x, c.y);
    mDesk.Desk().Press(c.x, c.y, Kt::Raw::eButton_Right);
    mDesk.Desk().Release(c.x, c.y, Kt::Raw::eButton_Right);
    mDesk.Desk().Click(c.x, c.y);
    mDesk.Desk().Click(c.x, c.y, 2);
    handler.state = 1;
    pane->Refresh(false);
    mDesk.Pump();
    // The inputs were queued and served by a single pump, in order. The double click adds one
    // entry of its own and no further down or up.
    EXPECT_THAT(handler.log, ElementsAre("right down", "right up", "down", "up", "double"));
    EXPECT_EQ(pane->GetCurrentState(), 1);
    // Without a handler the pane shows state 0 and its double click goes to the parent.
    auto* parent =
        new KtGUI::LogPane("parent", mLog, &mDesk.Page(), mDesk.Root(), {300, 300, 400, 400});
    parent->takesDoubleClick = true;
    auto* bare = new GUI_HandlerStatePane(&mDesk.Page(), parent, {0, 0}, -444, nullptr);
    EXPECT_EQ(bare->GetState(), 0);
    // The answer is the parent's own. The pane lies at the parent's corner, so the point 1,1 is
    // the same for both.
    EXPECT_TRUE(bare->OnDoubleClick(0, 1, 1));
    EXPECT_THAT(mLog, ElementsAre("parent double 1,1"));
}

namespace
{
struct Pages : GUI_PageStepper
{
    // The sign of the step picks the end that matters: -1 is refused at the start and 1 at the
    // end. With the values given here one can go forward but not back.
    bool CanStep(int32_t inStep) override { return inStep > 0 ? !atEnd : !atStart; }
    void Step(int32_t inStep) override { steps.push_back(inStep); }
    bool atStart = true;
    bool atEnd = false;
    std::vector<int32_t> steps;
};
} // namespace

TEST_F(GUI_ButtonsTest, TheRackButtonsCollapseTheRackAndStepThroughItsPages)
{
    Cmn_Registry none;
    GUI_Mixcore settings(none);
    // The toggle action finds its setting through this global, so it must be set before the button
    // is asked for its column. It points to a local object and is cleared again before that object
    // goes.
    gGUIMixcore = &settings;
    auto* collapse = new GUI_ActionButton(&mDesk.Page(), mDesk.Root(), {100, 100}, -737,
                                          new GUI_SettingToggleAction, 2, false);
    // The column is the inverse of the setting: 1 while the rack is open, 0 once it is collapsed.
    EXPECT_EQ(collapse->GetColumn(), 1);
    Click(collapse);
    EXPECT_TRUE(settings.mRackCollapsed.Get());
    EXPECT_EQ(collapse->GetColumn(), 0);
    gGUIMixcore = nullptr;

    Pages pages;
    auto* back = new GUI_ActionButton(&mDesk.Page(), mDesk.Root(), {200, 100}, -737,
                                      new GUI_PageStepAction(&pages, -1), 2, false);
    auto* next = new GUI_ActionButton(&mDesk.Page(), mDesk.Root(), {300, 100}, -737,
                                      new GUI_PageStepAction(&pages, 1), 2, false);
    EXPECT_TRUE(back->IsDisabled());
    mDesk.Desk().Advance(1000);
    Click(back);
    Click(next);
    pages.atStart = false;
    // Lets the double-click time pass, so that the next click on the same button counts as a new
    // press.
    mDesk.Desk().Advance(1000);
    Click(back);
    // The first click on the back button left no entry, as it was disabled at the start; its -1
    // comes from the click after atStart was cleared.
    EXPECT_THAT(pages.steps, ElementsAre(1, -1));
}
