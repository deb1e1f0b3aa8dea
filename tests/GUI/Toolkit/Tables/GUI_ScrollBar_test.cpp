// Scroll bars and scroll panes on a headless page, driven through the display's input path with
// the test clock: the buttons' and the track's repeats, the thumb, the wheel, linked panes, and
// the scroll pane's range as its content and its own size change.
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
class GUI_ScrollBarTest : public KtLog::ReportTest<>
{
protected:
    // A 110-pixel window onto 100 rows of 20 pixels: a page of 5 steps, a maximum of 95.
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        KtGUI::UseBuiltPack();
        mPane = new GUI_ScrollPane(&mDesk.Page(), mDesk.Root(), {10, 10}, {200, 110});
        mContent = new GUI_Pane(&mDesk.Page(), mPane, {0, 0}, {200, 2000});
        mContent->SetScrollUnits(1, 20);
        mBar = new GUI_VScrollBar(&mDesk.Page(), mDesk.Root(), {220, 10}, {20, 250});
        mBar->AttachScrollPane(mPane);
        mDesk.Pump();
    }

    // The centre of a part, in window coordinates.
    Plt_Point At(int32_t inPart) const
    {
        const Plt_Rect& r = mBar->GetPartRect(inPart);
        return {mBar->GetWindowRect().left + (r.left + r.right) / 2,
                mBar->GetWindowRect().top + (r.top + r.bottom) / 2};
    }
    void Press(Plt_Point inAt)
    {
        mDesk.Desk().Move(inAt.x, inAt.y);
        mDesk.Desk().Press(inAt.x, inAt.y);
        mDesk.Pump();
    }
    void Release(Plt_Point inAt)
    {
        mDesk.Desk().Release(inAt.x, inAt.y);
        mDesk.Pump();
    }
    void MoveTo(Plt_Point inAt)
    {
        mDesk.Desk().Move(inAt.x, inAt.y);
        mDesk.Pump();
    }
    // The value after the clock moves on, one millisecond at a time so that no tick is skipped.
    int32_t After(uint64_t inMilliseconds)
    {
        for (uint64_t i = 0; i < inMilliseconds; ++i)
        {
            mDesk.Desk().Advance(1);
            mDesk.Pump();
        }
        return mBar->GetValue();
    }
    int32_t ContentOffset() const
    {
        return mPane->GetWindowRect().top - mContent->GetWindowRect().top;
    }

    KtGUI::FakeShell mShell;
    KtGUI::PageDesk mDesk{{0, 0, 400, 300}};
    GUI_ScrollPane* mPane = nullptr;
    GUI_Pane* mContent = nullptr;
    GUI_VScrollBar* mBar = nullptr;
};
} // namespace

TEST_F(GUI_ScrollBarTest, AttachingTakesThePageAndRangeFromThePane)
{
    EXPECT_EQ(mBar->GetPage(), 5);
    EXPECT_EQ(mBar->GetMaximum(), 95);
    EXPECT_EQ(mBar->GetValue(), 0);
    EXPECT_EQ(mPane->GetScrollBar(true), mBar);
    // From the top: line-back arrow, track, line-forward, page-back and page-forward.
    const auto top = [this](int32_t inPart)
    {
        return mBar->GetPartRect(inPart).top;
    };
    EXPECT_LT(top(eGUI_ScrollPart_LineBack), top(eGUI_ScrollPart_Track));
    EXPECT_LT(top(eGUI_ScrollPart_Track), top(eGUI_ScrollPart_LineForward));
    EXPECT_LT(top(eGUI_ScrollPart_LineForward), top(eGUI_ScrollPart_PageBack));
    EXPECT_LT(top(eGUI_ScrollPart_PageBack), top(eGUI_ScrollPart_PageForward));
    EXPECT_EQ(mBar->GetPartRect(eGUI_ScrollPart_PageForward).bottom, 250 - 2);
    EXPECT_EQ(mBar->GetPartRect(eGUI_ScrollPart_Thumb).top, top(eGUI_ScrollPart_Track));
}

TEST_F(GUI_ScrollBarTest, EachButtonActsOnceOnAPressAndTheContentFollows)
{
    struct Case
    {
        int32_t part;
        int32_t expected;
    };
    // From 10, with a page of 5.
    for (const Case& c : {Case{eGUI_ScrollPart_PageBack, 6}, Case{eGUI_ScrollPart_PageForward, 14},
                          Case{eGUI_ScrollPart_LineBack, 9}, Case{eGUI_ScrollPart_LineForward, 11}})
    {
        mPane->ScrollToSteps(0, 10);
        ASSERT_EQ(mBar->GetValue(), 10);
        Press(At(c.part));
        Release(At(c.part));
        EXPECT_EQ(mBar->GetValue(), c.expected) << c.part;
        EXPECT_EQ(ContentOffset(), c.expected * 20) << c.part;
    }
}

TEST_F(GUI_ScrollBarTest, HoldingAButtonRepeatsAfter330MsThenEvery55AndPausesOffTheButton)
{
    Press(At(eGUI_ScrollPart_LineForward));
    EXPECT_EQ(mBar->GetValue(), 1);
    EXPECT_EQ(After(329), 1);
    EXPECT_EQ(After(1), 2);
    EXPECT_EQ(After(54), 2);
    EXPECT_EQ(After(1), 3);
    EXPECT_EQ(After(55), 4);
    // Off the button the steps stop without a release, and resume when the pointer returns.
    MoveTo({At(eGUI_ScrollPart_LineForward).x, 200});
    EXPECT_EQ(mBar->GetArmedPart(), eGUI_ScrollPart_None);
    EXPECT_EQ(After(165), 4);
    MoveTo(At(eGUI_ScrollPart_LineForward));
    EXPECT_EQ(After(55), 5);
    Release(At(eGUI_ScrollPart_LineForward));
    EXPECT_EQ(After(500), 5);
    EXPECT_EQ(ContentOffset(), 100);
}

TEST_F(GUI_ScrollBarTest, HoldingTheTrackPagesUntilTheThumbPassesThePointerAndNeverTurnsBack)
{
    mPane->ScrollToSteps(0, 95);
    const Plt_Rect& track = mBar->GetPartRect(eGUI_ScrollPart_Track);
    const int32_t x = At(eGUI_ScrollPart_Track).x;
    // A third of the way down the track: about value 30.
    const Plt_Point point{x, mBar->GetWindowRect().top + track.top + track.Height() / 3};
    Press(point);
    EXPECT_EQ(mBar->GetValue(), 91);
    const int32_t settled = After(330 + 55 * 30);
    EXPECT_LT(settled, 40);
    EXPECT_GT(settled, 20);
    EXPECT_LE(mBar->GetPartRect(eGUI_ScrollPart_Thumb).top + mBar->GetWindowRect().top, point.y);
    // Below the thumb now: the press paged toward the minimum, so nothing moves.
    MoveTo({x, mBar->GetWindowRect().top + track.bottom - 2});
    EXPECT_EQ(After(55 * 5), settled);
    Release({x, point.y});
}

TEST_F(GUI_ScrollBarTest, DraggingTheThumbFollowsThePointerAndClampsAtTheEnds)
{
    const Plt_Rect& track = mBar->GetPartRect(eGUI_ScrollPart_Track);
    const Plt_Point thumb = At(eGUI_ScrollPart_Thumb);
    Press(thumb);
    const int32_t travel = track.Height() - 18;
    MoveTo({thumb.x, thumb.y + travel / 2});
    EXPECT_EQ(mBar->GetValue(), 95 * (travel / 2) / travel);
    MoveTo({thumb.x, thumb.y + 5000});
    EXPECT_EQ(mBar->GetValue(), 95);
    EXPECT_EQ(mBar->GetPartRect(eGUI_ScrollPart_Thumb).bottom, track.bottom);
    MoveTo({thumb.x, thumb.y - 5000});
    EXPECT_EQ(mBar->GetValue(), 0);
    Release(thumb);
    EXPECT_EQ(ContentOffset(), 0);
    // The thumb has no repeat: the clock moves nothing.
    EXPECT_EQ(After(400), 0);
}

TEST_F(GUI_ScrollBarTest, TheWheelAndScrollKeysStepLinePageOrToTheEnd)
{
    struct Case
    {
        int32_t code;
        bool shift, control;
        bool handled;
        int32_t expected; // from 50
    };
    const Case cases[] = {
        {eGUI_Scroll_Down, false, false, true, 51},
        {eGUI_Scroll_Up, false, false, true, 49},
        {eGUI_Scroll_Right, false, false, true, 51},
        {eGUI_Scroll_PageDown, false, false, true, 54},
        {eGUI_Scroll_PageUp, false, false, true, 46},
        {eGUI_Scroll_End, false, false, true, 95},
        {eGUI_Scroll_Home, false, false, true, 0},
        {eGUI_Scroll_Down, false, true, false, 50},
        {eGUI_Scroll_Down, true, false, false, 50},
        {12, false, false, false, 50},
    };
    for (const Case& c : cases)
    {
        mPane->ScrollToSteps(0, 50);
        EXPECT_EQ(mBar->OnWheel(c.code, c.shift, c.control), c.handled) << c.code;
        EXPECT_EQ(mBar->GetValue(), c.expected) << c.code;
    }
    // The page's wheel reaches the bar as its vertical scroll target.
    mPane->ScrollToSteps(0, 50);
    mDesk.Page().SetScrollTargets(nullptr, mBar);
    Kt::Raw wheel = Kt::Raw::Pointer(Kt::Raw::eKind_Wheel, 100, 50);
    wheel.wheelY = -1; // toward the user: down
    mDesk.Desk().Move(100, 50);
    mDesk.Desk().Inject(wheel);
    mDesk.Pump();
    EXPECT_EQ(mBar->GetValue(), 51);
}

TEST_F(GUI_ScrollBarTest, ContentShorterThanThePaneLeavesNothingToScroll)
{
    mContent->SetHeight(60);
    EXPECT_EQ(mBar->GetMaximum(), mBar->GetMinimum());
    EXPECT_EQ(ContentOffset(), 0);
    EXPECT_EQ(mBar->HitTest(10, mBar->GetPartRect(eGUI_ScrollPart_Track).top + 2),
              eGUI_ScrollPart_Track);
    Press(At(eGUI_ScrollPart_LineForward));
    Release(At(eGUI_ScrollPart_LineForward));
    EXPECT_EQ(mBar->GetValue(), 0);
    EXPECT_EQ(ContentOffset(), 0);
}

TEST_F(GUI_ScrollBarTest, APageOfOneMakesThePageButtonsStandStill)
{
    mPane->SetHeight(20);
    mPane->ScrollToSteps(0, 10);
    EXPECT_EQ(mBar->GetPage(), 1);
    Press(At(eGUI_ScrollPart_PageForward));
    Release(At(eGUI_ScrollPart_PageForward));
    EXPECT_EQ(mBar->GetValue(), 10);
}

TEST_F(GUI_ScrollBarTest, ThePaneKeepsTheBarInItsRangeAsSizesChange)
{
    mPane->ScrollToSteps(0, 90);
    // The content shrinks to 50 rows: the maximum follows and the content stays at its end.
    mContent->SetHeight(1000);
    EXPECT_EQ(mBar->GetMaximum(), 45);
    EXPECT_EQ(mBar->GetValue(), 45);
    EXPECT_EQ(ContentOffset(), 900);
    // A taller pane changes the page alone; the range and the content's place follow the
    // content's next resize.
    mPane->SetHeight(210);
    EXPECT_EQ(mBar->GetPage(), 10);
    EXPECT_EQ(mBar->GetMaximum(), 45);
    EXPECT_EQ(mBar->GetValue(), 45);
    EXPECT_EQ(ContentOffset(), 900);
    mContent->SetHeight(1020);
    EXPECT_EQ(mBar->GetMaximum(), 41);
    EXPECT_EQ(ContentOffset(), 820);
    // A locked range is the owner's: the pane leaves maximum and page alone.
    mBar->SetRangeLocked(true);
    mContent->SetHeight(4000);
    mPane->SetHeight(110);
    EXPECT_EQ(mBar->GetMaximum(), 41);
    EXPECT_EQ(mBar->GetPage(), 10);
    EXPECT_EQ(ContentOffset(), 820);
}

TEST_F(GUI_ScrollBarTest, BringingIntoViewScrollsTheLeastAndAlignsTallRectanglesAtTheTop)
{
    const auto bring = [this](int32_t inTop, int32_t inBottom)
    {
        const int32_t origin = mContent->GetWindowRect().top;
        mContent->RequestBringIntoView({10, origin + inTop, 50, origin + inBottom});
        return ContentOffset();
    };
    EXPECT_EQ(bring(300, 320), 320 - 110);
    EXPECT_EQ(bring(100, 120), 100);    // above: aligned at the top
    EXPECT_EQ(bring(150, 170), 100);    // in view: nothing moves
    EXPECT_EQ(bring(1000, 1400), 1000); // taller than the pane: its top
    EXPECT_EQ(mBar->GetValue(), 50);
}

TEST_F(GUI_ScrollBarTest, LinkedPanesScrollTogether)
{
    auto* other = new GUI_ScrollPane(&mDesk.Page(), mDesk.Root(), {10, 150}, {200, 110});
    auto* otherContent = new GUI_Pane(&mDesk.Page(), other, {0, 0}, {200, 2000});
    otherContent->SetScrollUnits(1, 20);
    mBar->AddLinkedPane(other);
    mBar->ScrollBy(3);
    EXPECT_EQ(ContentOffset(), 60);
    EXPECT_EQ(other->GetScrollOffset().y, 60);
    // One pane scrolled by itself carries the others along through the bar.
    other->ScrollToSteps(0, 7);
    EXPECT_EQ(mBar->GetValue(), 7);
    EXPECT_EQ(ContentOffset(), 140);
}

TEST_F(GUI_ScrollBarTest, ABarTornDownWhileAButtonIsHeldGetsNoFurtherTick)
{
    Press(At(eGUI_ScrollPart_LineForward));
    delete mBar;
    mBar = nullptr;
    for (int i = 0; i < 400; ++i)
    {
        mDesk.Desk().Advance(1);
        mDesk.Pump();
    }
    EXPECT_EQ(ContentOffset(), 20);
    EXPECT_EQ(mPane->GetScrollBar(true), nullptr);
}
