// The widgets the header and footer are built from: action buttons and their actions, multi-state
// panes, text panes handing their clicks to a mouse handler, and centred image panes.
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "Platform/GUI/Plt_DC.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
// Logs what reaches it.
class LogAction : public GUI_ButtonAction
{
public:
    // Keeps a reference, so the log must live as long as events can reach the action.
    explicit LogAction(std::vector<std::string>& inLog) : mLog(inLog) {}
    bool IsDisabled() override { return disabled; }
    void OnPress(uint32_t) override { mLog.push_back("press"); }
    void OnRelease() override { mLog.push_back("release"); }
    int32_t GetState() override { return state; }
    bool FiresOnReleaseOutside() override { return outside; }

    // The tests change these after the button has the action. The button asks through the virtual
    // calls above, so a new value counts from its next question on.
    bool disabled = false;
    bool outside = false;
    int32_t state = 0;

private:
    std::vector<std::string>& mLog;
};

class GUI_WidgetsTest : public KtLog::ReportTest<>
{
protected:
    // The cancel button's picture: 60 x 18, one column in three rows.
    GUI_ActionButton* MakeButton(LogAction* inAction, int32_t inBitmapID = -882,
                                 int32_t inStatesPerRow = 1)
    {
        // No size is given: the button takes it from one state of its picture, so the default one
        // covers {100, 100, 160, 118}.
        return new GUI_ActionButton(&mDesk.Page(), mDesk.Root(), {100, 100}, inBitmapID, inAction,
                                    inStatesPerRow, false);
    }

    KtGUI::FakeShell mShell;
    KtGUI::PageDesk mDesk;
    std::vector<std::string> mLog;
};
} // namespace

TEST_F(GUI_WidgetsTest, AnActionButtonPressesAndReleasesThroughItsAction)
{
    auto* action = new LogAction(mLog);
    GUI_ActionButton* button = MakeButton(action);
    EXPECT_EQ(button->GetWindowRect(), (Plt_Rect{100, 100, 160, 118}));
    EXPECT_EQ(action->GetOwner(), button);
    mDesk.Desk().Move(110, 110);
    mDesk.Desk().Click(110, 110);
    mDesk.Pump();
    // Released outside: no release unless the action fires there.
    mDesk.Desk().Press(110, 110);
    mDesk.Desk().Move(300, 200);
    mDesk.Desk().Release(300, 200);
    mDesk.Pump();
    mDesk.Desk().Advance(1000);
    action->outside = true;
    mDesk.Desk().Move(110, 110);
    mDesk.Desk().Press(110, 110);
    mDesk.Desk().Move(300, 200);
    mDesk.Desk().Release(300, 200);
    mDesk.Pump();
    // The click gives press and release, the first drag only a press, and the second, with outside
    // set, a press and a release again.
    EXPECT_THAT(mLog, ElementsAre("press", "release", "press", "press", "release"));
}

TEST_F(GUI_WidgetsTest, ADisabledActionSeesNoPressAndTheButtonShowsItsDisabledRow)
{
    auto* action = new LogAction(mLog);
    // Two states per row, so the picture shown is the action's state plus two for each row further
    // down: with state 1 that is 1 when disabled, 3 when normal and 5 when hovered.
    GUI_ActionButton* button = MakeButton(action, -632, 2);
    action->disabled = true;
    action->state = 1;
    mDesk.Desk().Move(105, 105);
    mDesk.Desk().Click(105, 105);
    mDesk.Pump();
    EXPECT_THAT(mLog, IsEmpty());
    EXPECT_FALSE(button->IsPressed());
    // The fields were changed behind the button's back; Update makes it ask the action again
    // before the state is read.
    button->Update(false);
    EXPECT_EQ(button->GetCurrentState(), 1); // row 0
    action->disabled = false;
    button->Update(false);
    EXPECT_EQ(button->GetCurrentState(), 1 + 2 * 2); // hovered row: the pointer is over it
    mDesk.Desk().Move(300, 200);
    mDesk.Pump();
    button->Update(false);
    EXPECT_EQ(button->GetCurrentState(), 1 + 2); // normal row
}

TEST_F(GUI_WidgetsTest, AButtonWithoutAnActionIsDisabledInColumnZero)
{
    GUI_ActionButton* button = MakeButton(nullptr);
    EXPECT_TRUE(button->IsDisabled());
    button->Update(false);
    EXPECT_EQ(button->GetCurrentState(), 0);
    EXPECT_FALSE(button->OnDoubleClick(0, 0, 0));
    // A replaced action is handed back, not deleted.
    LogAction kept(mLog);
    // The action lives on the stack, so the button must not delete it. Taking it away again before
    // the test ends also leaves the button without a pointer to a dead object.
    button->SetAction(&kept);
    EXPECT_EQ(kept.GetOwner(), button);
    button->SetAction(nullptr);
    EXPECT_EQ(kept.GetOwner(), nullptr);
}

TEST_F(GUI_WidgetsTest, AProgrammaticClickReleasesOnlyAsThePointerLies)
{
    auto* action = new LogAction(mLog);
    GUI_ActionButton* button = MakeButton(action);
    // The pointer was never moved onto the button, so the release half of the click counts as
    // outside: it reaches the action only once outside is set. The button does not stay pressed in
    // either case.
    button->Click(0);
    EXPECT_THAT(mLog, ElementsAre("press"));
    action->outside = true;
    button->Click(0);
    EXPECT_THAT(mLog, ElementsAre("press", "press", "release"));
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(GUI_WidgetsTest, AStateOutsideThePicturesIsReportedAndRefused)
{
    struct Fixed : GUI_MultiStatePane
    {
        using GUI_MultiStatePane::GUI_MultiStatePane;
        int32_t GetState() override { return state; }
        int32_t state = 0;
    };
    // The empty size makes the pane take that of one state, 26 x 13. With four states the valid
    // ones are 0 to 3.
    auto* pane = new Fixed(&mDesk.Page(), mDesk.Root(), {0, 0}, {}, -919, 4, true);
    EXPECT_EQ(pane->GetWidth(), 26);
    EXPECT_EQ(pane->GetHeight(), 13);
    EXPECT_FALSE(pane->SetState(0)); // unchanged
    // SetState answers true only when the state changes. The refused 4 leaves the pane at 3, the
    // last valid state.
    EXPECT_TRUE(pane->SetState(3));
    EXPECT_FALSE(pane->SetState(4));
    EXPECT_EQ(pane->GetCurrentState(), 3);
    EXPECT_THAT(mMark.Since(), HasSubstr("inNewState >= 0 && inNewState < mNumberStates"));
    // A count of zero is refused and the four states stay. The two reports have different texts,
    // so the earlier one cannot satisfy the check for this one.
    pane->SetNumberStates(0);
    EXPECT_EQ(pane->GetNumberStates(), 4);
    EXPECT_THAT(mMark.Since(), HasSubstr("inNumStates > 0"));
}

TEST_F(GUI_WidgetsTest, ATextPaneHandsItsClicksToItsHandler)
{
    struct Handler : GUI_PaneMouseHandler
    {
        // Returning true tells the pane that the press was taken; the test then expects the
        // matching release to arrive here too.
        bool OnLButtonDown(uint32_t) override
        {
            log.push_back("down");
            return true;
        }
        void OnLButtonUp(uint32_t) override { log.push_back("up"); }
        bool OnDoubleClick(uint32_t) override
        {
            log.push_back("double");
            return true;
        }
        std::vector<std::string> log;
    } handler;
    auto* text = new GUI_TextPane(&mDesk.Page(), mDesk.Root(), {10, 10}, {100, 20}, "Label",
                                  Plt_RGB(255, 255, 255), 15, "Arial Bold", 0x20);
    text->SetMouseHandler(&handler);
    mDesk.Desk().Click(20, 20);
    // The last argument makes this the second click of a double click, which arrives as one
    // "double" and not as another "down".
    mDesk.Desk().Click(20, 20, 2);
    mDesk.Pump();
    // The double click's own release goes nowhere: the double click took no capture.
    EXPECT_THAT(handler.log, ElementsAre("down", "up", "double"));
    // A new text, colour or face redraws; the same one changes nothing.
    text->SetText("Label");
    // The same face as at construction: the call must leave the pane with a usable font.
    text->SetFontFace("Arial Bold", true);
    EXPECT_TRUE(text->GetFont().IsSet());
}

TEST_F(GUI_WidgetsTest, AnImagePaneCentresItsPicture)
{
    // Centring rounds down: (80 - 38) / 2 is 21 and (60 - 39) / 2 is 10, which puts the picture's
    // corner at screen (31, 20).
    new GUI_ImagePane(&mDesk.Page(), mDesk.Root(), {10, 10}, {80, 60}, 661);
    mDesk.Page().Invalidate();
    mDesk.Pump();
    // The 38 x 39 picture at (10 + 21, 10 + 10); the frame around it shows the page.
    GUI_Bitmap* picture = gBitmapMap.GetBitmap(661);
    Plt_Bitmap expected = Plt_DC::CreateCompatibleBitmap(38, 39);
    Plt_DC dc(&expected);
    // Drawn straight into a bitmap without a pane, so the expected pixels do not depend on the
    // centring being tested.
    picture->Draw(&dc, 0, 0, 38, 39, 0, 0);
    const Plt_Bitmap& screen = mDesk.Display().Screen();
    // Two opposite corners and a point inside: a picture moved or scaled would have to match at
    // all three to go unnoticed.
    for (const Plt_Point p : {Plt_Point{0, 0}, Plt_Point{19, 14}, Plt_Point{37, 38}})
    {
        EXPECT_EQ(screen.GetPixel(31 + p.x, 20 + p.y) & 0xFFFFFF,
                  expected.GetPixel(p.x, p.y) & 0xFFFFFF)
            << p.x << "," << p.y;
    }
    // One pixel left of the picture the page must show through. This relies on the picture's
    // corner having another colour than the page.
    EXPECT_NE(screen.GetPixel(30, 20) & 0xFFFFFF, expected.GetPixel(0, 0) & 0xFFFFFF);
}
