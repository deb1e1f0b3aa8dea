// The pane tree on a page of the headless window system: geometry and clipping, which pane takes
// a press, the capture, double clicks, the hover chain with its help texts, visibility, popup
// answers, and teardown that leaves no stale pointer.
#include "GUI/Toolkit/Panes/GUI_Pane.h"

#include "LSCmn/Cmn_String.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using KtGUI::LogPane;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
class GUI_PaneTest : public testing::Test
{
protected:
    // Panes are created on the heap and handed to their parent, since deleting a parent deletes
    // its sub-panes. A test must not delete a pane whose parent is already gone.
    LogPane* Add(const char* inName, GUI_Pane* inParent, Plt_Rect inFrame, Plt_Colour inColour = 0)
    {
        return new LogPane(inName, mLog, &mDesk.Page(), inParent, inFrame, inColour);
    }
    // Swapping hands out the lines so far and leaves the log empty, so each check sees just what
    // happened since the one before.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(mLog);
        return taken;
    }
    GUI_Pane* Root() { return mDesk.Root(); }

    KtGUI::FakeShell mShell;
    KtGUI::PageDesk mDesk;
    std::vector<std::string> mLog;
};
} // namespace

TEST_F(GUI_PaneTest, PositionsAreRelativeToTheParentAndClippingToEveryAncestor)
{
    LogPane* outer = Add("outer", Root(), {10, 20, 110, 120});
    LogPane* inner = Add("inner", outer, {80, 70, 140, 110});
    // The parent's corner (10, 20) is added to the frame: 80 + 10 and 70 + 20 give the corner (90,
    // 90).
    EXPECT_EQ(inner->GetWindowRect(), (Plt_Rect{90, 90, 150, 130}));
    EXPECT_EQ(inner->GetPosition(), (Plt_Point{80, 70}));
    // The outer pane ends at 110, 120, so the inner one loses its part from 110 to 150 across and
    // from 120 to 130 down.
    EXPECT_EQ(inner->GetClipRect(), (Plt_Rect{90, 90, 110, 120}));
    // Moving the outer pane moves and re-clips the inner one.
    outer->MoveTo(0, 0);
    EXPECT_EQ(inner->GetWindowRect(), (Plt_Rect{80, 70, 140, 110}));
    EXPECT_EQ(inner->GetClipRect(), (Plt_Rect{80, 70, 100, 100}));
    outer->SetSize(200, 200);
    // At 200 by 200 the outer pane holds all of the inner one, so the clip equals the window
    // rectangle again.
    EXPECT_EQ(inner->GetClipRect(), (Plt_Rect{80, 70, 140, 110}));
    // The inner pane is 60 wide and 40 high. Its right and bottom edges lie outside it, so 59,39
    // is the last point within and x = 60 is already out.
    EXPECT_TRUE(inner->ContainsLocalPoint(59, 39));
    EXPECT_FALSE(inner->ContainsLocalPoint(60, 0));
}

TEST_F(GUI_PaneTest, TheLaterOfTwoOverlappingPanesIsDrawnOnTopAndTakesThePress)
{
    LogPane* first = Add("first", Root(), {0, 0, 60, 60}, Plt_RGB(255, 0, 0));
    LogPane* second = Add("second", Root(), {30, 30, 90, 90}, Plt_RGB(0, 0, 255));
    mDesk.Page().Invalidate();
    // Invalidate marks the page for redrawing, and the pump lets the painting happen before the
    // pixels are read.
    mDesk.Pump();
    const Plt_Bitmap& screen = mDesk.Display().Screen();
    // Point 10,10 lies in the first pane alone, while 40,40 lies in both and shows which is on
    // top.
    EXPECT_EQ(Plt_PixelToColour(screen.GetPixel(10, 10)), Plt_RGB(255, 0, 0));
    EXPECT_EQ(Plt_PixelToColour(screen.GetPixel(40, 40)), Plt_RGB(0, 0, 255));

    // The press reaches the pane in its own coordinates: 40 - 30 = 10. It also takes the capture,
    // so it must be released before the next press can count.
    EXPECT_EQ(Root()->DispatchLButtonDown(0, 40, 40, false), second);
    Root()->DispatchLButtonUp(0, 40, 40);
    // When the later pane declines, the earlier one is asked, then the parent's own step.
    second->takesPress = false;
    EXPECT_EQ(Root()->DispatchLButtonDown(0, 40, 40, false), first);
    Root()->DispatchLButtonUp(0, 40, 40);
    first->takesPress = false;
    // With both panes declining there is no taker and no capture, so this press needs no release.
    EXPECT_EQ(Root()->DispatchLButtonDown(0, 40, 40, false), nullptr);
    EXPECT_EQ(GUI_Pane::GetMouseCapture(), nullptr);
    EXPECT_THAT(Take(), ElementsAre("second down 10,10", "second up 10,10", "second down 10,10",
                                    "first down 40,40", "first up 40,40", "second down 10,10",
                                    "first down 40,40"));
}

TEST_F(GUI_PaneTest, TheCapturePaneKeepsTheMouseUntilItsOwnButtonIsReleased)
{
    LogPane* a = Add("a", Root(), {0, 0, 50, 50});
    LogPane* b = Add("b", Root(), {100, 0, 150, 50});
    a->wantsFocus = true;
    b->wantsFocus = true;
    // Everything below depends on a holding the capture, so the test stops here if it does not.
    ASSERT_EQ(Root()->DispatchLButtonDown(0, 10, 10, false), a);
    EXPECT_EQ(GUI_KeyHandler::GetFocused(), a);
    // A second press is ignored: no pane, no focus change.
    EXPECT_EQ(Root()->DispatchLButtonDown(0, 110, 10, false), nullptr);
    EXPECT_EQ(GUI_KeyHandler::GetFocused(), a);
    // A right release does not end a left capture.
    Root()->DispatchRButtonUp(0, 110, 10);
    EXPECT_EQ(GUI_Pane::GetMouseCapture(), a);
    // Moves and the release go to the capture pane wherever the mouse is.
    Root()->DispatchMouseMove(0, 130, 20);
    // Point 130,20 lies over b, yet a gets the drag and the release, and b logs nothing.
    Root()->DispatchLButtonUp(0, 130, 20);
    EXPECT_EQ(GUI_Pane::GetMouseCapture(), nullptr);
    EXPECT_THAT(Take(), ElementsAre("a down 10,10", "a drag 130,20", "a up 130,20"));
    // The pane is still alive at this point, so it is taken off the static key-handler stack by
    // hand.
    GUI_KeyHandler::Remove(a);
}

TEST_F(GUI_PaneTest, ADoubleClickNoPaneTakesIsAFreshPress)
{
    LogPane* pane = Add("pane", Root(), {0, 0, 50, 50});
    // The pane logs the double click but declines it, so the same point is sent again as a press,
    // which takes the capture like any other.
    EXPECT_EQ(Root()->DispatchDoubleClick(0, 5, 6), pane);
    EXPECT_THAT(Take(), ElementsAre("pane double 5,6", "pane down 5,6"));
    EXPECT_EQ(GUI_Pane::GetMouseCapture(), pane);
    Root()->DispatchLButtonUp(0, 5, 6);
    pane->takesDoubleClick = true;
    // This time the double click is taken, so no "pane down" follows it in the log.
    Root()->DispatchDoubleClick(0, 5, 6);
    EXPECT_THAT(Take(), ElementsAre("pane up 5,6", "pane double 5,6"));
}

TEST_F(GUI_PaneTest, TheHoverChainEntersOuterFirstAndLeavesInnerFirst)
{
    std::vector<std::string> help;
    KtGUI::LogHelpDisplay display(help);
    LogPane* outer = Add("outer", Root(), {0, 0, 100, 100});
    LogPane* inner = Add("inner", outer, {10, 10, 40, 40});
    LogPane* other = Add("other", Root(), {200, 0, 250, 50});
    outer->SetHelpText("Outer help");
    inner->SetHelpText("Inner help");

    Root()->DispatchMouseMove(0, 20, 20);
    // Both panes on the path are entered, but the move goes to the innermost one alone, in its
    // coordinates: 20 - 10 = 10.
    EXPECT_THAT(Take(), ElementsAre("outer enter", "inner enter", "inner move 10,10"));
    EXPECT_THAT(help, ElementsAre("help Outer help", "help Inner help"));
    help.clear();
    // Back into the parent: the sub-pane is left, the parent entered "self".
    Root()->DispatchMouseMove(0, 60, 60);
    // The outer pane was not left when the mouse went into its sub-pane, so coming back is marked
    // "self" to tell it from a first entry.
    EXPECT_THAT(Take(), ElementsAre("inner leave", "outer enter self", "outer move 60,60"));
    EXPECT_THAT(help, ElementsAre("help cleared", "help Outer help"));
    help.clear();
    Root()->DispatchMouseMove(0, 210, 10);
    EXPECT_THAT(Take(), ElementsAre("outer leave", "other enter", "other move 10,10"));
    // The other pane has no help text, so the old text is cleared and nothing replaces it.
    EXPECT_THAT(help, ElementsAre("help cleared"));
    EXPECT_EQ(GUI_Pane::GetHoveredPane(), other);
}

TEST_F(GUI_PaneTest, AHiddenPaneIsNeitherDrawnNorHitAndHidingItRedrawsItsArea)
{
    LogPane* under = Add("under", Root(), {0, 0, 60, 60}, Plt_RGB(0, 255, 0));
    LogPane* over = Add("over", Root(), {0, 0, 60, 60}, Plt_RGB(255, 0, 0));
    // This pump paints what creating the panes left to draw. The update region is then empty, and
    // what it holds later comes from the hiding alone.
    mDesk.Pump();
    EXPECT_TRUE(mDesk.Page().GetUpdateRgn().IsEmpty());
    // SetVisible answers whether the state changed, so hiding a pane that is already hidden gives
    // false.
    EXPECT_TRUE(over->SetVisible(false, true));
    EXPECT_FALSE(over->SetVisible(false, true));
    EXPECT_TRUE(mDesk.Page().GetUpdateRgn().SamePixels(Plt_Region({0, 0, 60, 60})));
    mDesk.Pump();
    EXPECT_EQ(Plt_PixelToColour(mDesk.Display().Screen().GetPixel(30, 30)), Plt_RGB(0, 255, 0));
    EXPECT_EQ(Root()->DispatchLButtonDown(0, 30, 30, false), under);
    Root()->DispatchLButtonUp(0, 30, 30);
    EXPECT_EQ(Root()->FindPaneAt(0, 30, 30), under);
}

TEST_F(GUI_PaneTest, PopupAnswersReachTheWaitingPaneOnly)
{
    LogPane* waiting = Add("waiting", Root(), {0, 0, 10, 10});
    LogPane* other = Add("other", Root(), {20, 0, 30, 10});
    struct Case
    {
        GUI_Pane* to;
        const char* answer; // null: no answer text at all
        std::vector<std::string> log;
        const char* report;
    };
    // An answer is two numbers, a bar and an optional text. "3:7|" arrives as a number answer and
    // "3:7|Rename" as a text answer. "x|Rename" fails at the numbers. "3:7" gets past them, since
    // scanf does not count the missing bar and still returns 2, and fails at the search for the
    // bar.
    const Case cases[] = {
        {waiting, "3:7|", {"waiting popup number 3 7"}, nullptr},
        {waiting, "3:7|Rename", {"waiting popup text Rename 3 7"}, nullptr},
        {other, "3:7|", {}, nullptr},
        {waiting, nullptr, {}, "inCmd != 0"},
        {waiting, "x|Rename", {}, "::_stscanf(inCmd->c_str(), _T(\"%d:%d|\"), &a, &b) == 2"},
        {waiting, "3:7", {}, "p >= 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer ? c.answer : "null");
        // An answer to the waiting pane ends the wait, so it has to be set up afresh for each
        // case.
        GUI_Pane::SetPopupPane(waiting);
        KtLog::Mark mark;
        GUI_Pane::HandlePopupAnswer(c.to, c.answer ? new Cmn_String(c.answer) : nullptr);
        EXPECT_EQ(Take(), c.log);
        if (c.report)
        {
            EXPECT_THAT(mark.Since(), HasSubstr(c.report));
        }
        // The wait ends for malformed and null answers as well, not just for those that reach the
        // pane.
        if (c.to == waiting)
        {
            EXPECT_EQ(GUI_Pane::GetPopupPane(), nullptr); // the wait is over
        }
    }
    GUI_Pane::SetPopupPane(nullptr);
}

TEST_F(GUI_PaneTest, APaneThatOpensTheNextMenuFromAnAnswerWaitsForItsAnswer)
{
    // A pane that answers one menu by opening another.
    class Chained : public LogPane
    {
    public:
        using LogPane::LogPane;
        // The new wait is set while the first answer is still being delivered. The old wait must
        // therefore be cleared before this call; clearing it afterwards would wipe out the new
        // one.
        void OnPopupNumber(int32_t inFirst, int32_t inSecond) override
        {
            LogPane::OnPopupNumber(inFirst, inSecond);
            GUI_Pane::SetPopupPane(this);
        }
    };
    auto* pane = new Chained("chained", mLog, &mDesk.Page(), Root(), {0, 0, 10, 10});
    GUI_Pane::SetPopupPane(pane);
    GUI_Pane::HandlePopupAnswer(pane, new Cmn_String("1:2|"));
    EXPECT_EQ(GUI_Pane::GetPopupPane(), pane);
    // The text answer is not overridden and opens no further menu, so the chain ends here.
    GUI_Pane::HandlePopupAnswer(pane, new Cmn_String("4:5|Next"));
    EXPECT_THAT(Take(), ElementsAre("chained popup number 1 2", "chained popup text Next 4 5"));
}

TEST_F(GUI_PaneTest, DeletingAPaneLeavesNoStalePointerBehind)
{
    std::vector<std::string> help;
    KtGUI::LogHelpDisplay display(help);
    LogPane* parent = Add("parent", Root(), {0, 0, 100, 100});
    LogPane* child = Add("child", parent, {0, 0, 50, 50});
    child->wantsFocus = true;
    Root()->DispatchMouseMove(0, 10, 10);
    ASSERT_EQ(Root()->DispatchLButtonDown(0, 10, 10, false), child);
    // By now the child is the hovered pane, the capture pane, the popup pane and a candidate for
    // the key focus. Each is a static pointer that would dangle if the deletion missed it.
    GUI_Pane::SetPopupPane(child);
    ASSERT_EQ(GUI_Pane::GetHoveredPane(), child);

    delete parent; // takes the child along
    EXPECT_EQ(GUI_Pane::GetMouseCapture(), nullptr);
    EXPECT_EQ(GUI_Pane::GetHoveredPane(), nullptr);
    EXPECT_EQ(GUI_Pane::GetPopupPane(), nullptr);
    // This checks just that the child is not the focused handler, whatever else may be.
    EXPECT_NE(GUI_KeyHandler::GetFocused(), static_cast<GUI_KeyHandler*>(child));
    EXPECT_THAT(Root()->GetSubPanes(), IsEmpty());
    // The next move builds a fresh chain without touching the deleted panes.
    Root()->DispatchMouseMove(0, 300, 200);
    // With its sub-panes gone, the root is the only pane left under the mouse.
    EXPECT_EQ(GUI_Pane::GetHoveredPane(), Root());
}

TEST_F(GUI_PaneTest, BadSubPaneRequestsAreReportedAndChangeNothing)
{
    LogPane* pane = Add("pane", Root(), {0, 0, 10, 10});
    KtLog::Mark mark;
    Root()->AddSubPane(nullptr);
    Root()->RemoveSubPane(nullptr);
    // This pane has no parent, so it is not in the root's list. Removing it must be reported and
    // must leave the existing entry alone.
    LogPane stranger("stranger", mLog, &mDesk.Page(), nullptr, {0, 0, 5, 5});
    Root()->RemoveSubPane(&stranger);
    EXPECT_THAT(Root()->GetSubPanes(), ElementsAre(pane));
    EXPECT_THAT(mark.Since(), HasSubstr("inSubPane"));
    EXPECT_THAT(mark.Since(), HasSubstr("iter != mSubPaneList.end()"));
}
