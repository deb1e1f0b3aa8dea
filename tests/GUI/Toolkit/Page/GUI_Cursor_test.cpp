// The cursors by number and the busy-cursor stack, on the headless display, which records the
// cursor it shows.
#include "GUI/Toolkit/Page/GUI_Cursor.h"

#include "tests/GUI/Kt_GUISupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;
using testing::Not;

namespace
{
class GUI_CursorTest : public KtLog::ReportTest<>
{
protected:
    EPlt_Cursor Shown() { return mDesk.Display().GetCursor(); }

    KtGUI::PageDesk mDesk;
};
} // namespace

TEST_F(GUI_CursorTest, PushedCursorsComeBackInTurnAsTheyArePopped)
{
    GUI_Cursor::Set(eGUI_Cursor_Hand);
    GUI_Cursor::Push(eGUI_Cursor_Wait);
    EXPECT_EQ(Shown(), ePlt_Cursor_Wait);
    GUI_Cursor::Push(eGUI_Cursor_AppStarting);
    EXPECT_EQ(Shown(), ePlt_Cursor_AppStarting);
    EXPECT_EQ(GUI_Cursor::GetID(GUI_Cursor::GetShown()), eGUI_Cursor_AppStarting);
    GUI_Cursor::Pop();
    EXPECT_EQ(Shown(), ePlt_Cursor_Wait);
    {
        const GUI_BusyCursor busy(eGUI_Cursor_Arrow);
        EXPECT_EQ(Shown(), ePlt_Cursor_Arrow);
    }
    EXPECT_EQ(Shown(), ePlt_Cursor_Wait);
    GUI_Cursor::Pop();
    EXPECT_EQ(Shown(), ePlt_Cursor_Hand);
    EXPECT_EQ(GUI_Cursor::GetStackDepth(), 0u);
    // Set leaves the stack alone and answers the cursor it replaced.
    EXPECT_EQ(GUI_Cursor::GetID(GUI_Cursor::Set(eGUI_Cursor_Arrow)), eGUI_Cursor_Hand);
    EXPECT_EQ(GUI_Cursor::GetStackDepth(), 0u);
}

TEST_F(GUI_CursorTest, AnUnknownCursorIsTheArrowAndIsTracedOnce)
{
    EXPECT_EQ(GUI_Cursor::Get(7), GUI_Cursor::Get(eGUI_Cursor_Arrow));
    EXPECT_EQ(GUI_Cursor::Get(7), GUI_Cursor::Get(eGUI_Cursor_Arrow));
    EXPECT_EQ(KtLog::Count(mMark.Since(), "Cursor 7 unknown: using Arrow instead..."), 1u);
    // The system cursors are distinct.
    EXPECT_NE(GUI_Cursor::Get(eGUI_Cursor_Wait), GUI_Cursor::Get(eGUI_Cursor_Hand));
}

TEST_F(GUI_CursorTest, APopWithNothingPushedIsReportedAndChangesNothing)
{
    GUI_Cursor::Set(eGUI_Cursor_Hand);
    GUI_Cursor::Pop();
    EXPECT_EQ(Shown(), ePlt_Cursor_Hand);
    EXPECT_THAT(mMark.Since(), HasSubstr("sPastCursors.size() > 0"));
}

// Without a window system nothing shows, and the pop that matches such a push changes nothing.
TEST(GUI_CursorAlone, APushWithoutAWindowSystemIsPairedByItsPop)
{
    GUI_Cursor::Push(eGUI_Cursor_Wait);
    EXPECT_EQ(GUI_Cursor::GetShown(), nullptr);
    EXPECT_EQ(GUI_Cursor::GetStackDepth(), 1u);
    GUI_Cursor::Pop();
    EXPECT_EQ(GUI_Cursor::GetStackDepth(), 0u);
}
