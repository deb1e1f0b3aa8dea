// A table of real cell panes in a scroll pane: the pool is as large as the view can show, the
// panes are handed to the visible cells as the view scrolls, and no pane is made or freed while
// the view keeps its size.
#include "GUI/Toolkit/Panes/GUI_ValuePane.h"
#include "GUI/Toolkit/Tables/GUI_DynamicPaneTable.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using testing::HasSubstr;

namespace
{
int sCellsAlive = 0;

class Cell : public GUI_ValuePane
{
public:
    Cell(CGUIPage* inOwner, GUI_Pane* inParent) : GUI_ValuePane(inOwner, inParent, {0, 0}, {60, 20})
    {
        ++sCellsAlive;
    }
    ~Cell() override { --sCellsAlive; }
    int32_t Row() const { return mFirstValue; }
    int32_t Column() const { return mSecondValue; }
    int32_t Rows() const { return mFirstLimit; }
};

class CellTable : public GUI_DynamicPaneTable
{
public:
    using GUI_DynamicPaneTable::GUI_DynamicPaneTable;
    GUI_ValuePane* CreateCellPane() override
    {
        ++created;
        return new Cell(mOwner, this);
    }
    int created = 0;
};

class GUI_DynamicPaneTableTest : public KtLog::ReportTest<>
{
protected:
    // 100 rows of three 60 x 20 cells in a view 110 pixels high.
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        mPane = new GUI_ScrollPane(&mDesk.Page(), mDesk.Root(), {10, 10}, {200, 110});
        mTable = new CellTable(&mDesk.Page(), mPane, {0, 0}, {180, 2000}, 100, 3);
        mTable->Rebuild();
        mBar = new GUI_VScrollBar(&mDesk.Page(), mDesk.Root(), {212, 10}, {20, 250});
        mBar->AttachScrollPane(mPane);
    }
    Cell* CellAt(int32_t inRow, int32_t inColumn)
    {
        return static_cast<Cell*>(mTable->GetCellPane(inRow, inColumn));
    }
    // Every visible pane shows the cell under it, and no cell is shown twice.
    void ExpectCellsInPlace()
    {
        std::set<std::pair<int32_t, int32_t>> shown;
        for (GUI_Pane* pane : mTable->GetSubPanes())
        {
            auto* cell = static_cast<Cell*>(pane);
            EXPECT_EQ(cell->Rows(), 100);
            if (!cell->IsVisible(false))
            {
                EXPECT_EQ(cell->Row(), -1);
                continue;
            }
            EXPECT_TRUE(shown.insert({cell->Row(), cell->Column()}).second);
            EXPECT_EQ(cell->GetWindowRect().left,
                      mTable->GetWindowRect().left + cell->Column() * 60);
            EXPECT_EQ(cell->GetWindowRect().top, mTable->GetWindowRect().top + cell->Row() * 20);
        }
        // Every cell with a visible part has its pane.
        const int32_t first = mPane->GetScrollOffset().y / 20;
        const int32_t last =
            std::min(99, (mPane->GetScrollOffset().y + mPane->GetHeight() - 1) / 20);
        for (int32_t row = first; row <= last; ++row)
            for (int32_t column = 0; column < 3; ++column)
                EXPECT_TRUE(shown.count({row, column})) << row << "," << column;
    }

    KtGUI::FakeShell mShell;
    KtGUI::PageDesk mDesk;
    GUI_ScrollPane* mPane = nullptr;
    CellTable* mTable = nullptr;
    GUI_VScrollBar* mBar = nullptr;
};
} // namespace

TEST_F(GUI_DynamicPaneTableTest, ThePoolCoversTheViewNotTheTable)
{
    // (110 / 20 + 1) rows by (180 / 60 + 1) columns.
    EXPECT_EQ(mTable->GetPoolSize(), 6 * 4);
    EXPECT_EQ(sCellsAlive, 24);
    EXPECT_EQ(mTable->GetVerticalScrollUnit(), 20);
    EXPECT_EQ(mBar->GetMaximum(), 100 - 5);
    ExpectCellsInPlace();
    EXPECT_EQ(CellAt(5, 2)->Row(), 5);
}

TEST_F(GUI_DynamicPaneTableTest, ScrollingHandsThePoolToTheVisibleCells)
{
    for (int32_t step = 0; step < 95; ++step)
    {
        mBar->ScrollBy(1);
        ExpectCellsInPlace();
    }
    EXPECT_EQ(mTable->GetStartRow(), 95);
    EXPECT_EQ(mTable->GetEndRow(), 99);
    mBar->ScrollToStart();
    mPane->ScrollToPixels(0, 30); // half a row
    ExpectCellsInPlace();
    EXPECT_EQ(mTable->created, 24);
    EXPECT_EQ(sCellsAlive, 24);
    Cell* cell = CellAt(2, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Row(), 2);
    EXPECT_EQ(cell->Column(), 1);
}

TEST_F(GUI_DynamicPaneTableTest, ACellOutsideTheLaidOutRangeHasNoPane)
{
    mBar->ScrollBy(50);
    KtLog::Mark mark;
    EXPECT_EQ(mTable->GetCellPane(56, 0), nullptr);
    EXPECT_EQ(mTable->GetCellPane(49, 0), nullptr);
    EXPECT_THAT(mark.Since(), HasSubstr("inRow >= mStartRow && inRow <= mEndRow && inCol >= "
                                        "mStartCol && inCol <= mEndCol"));
    EXPECT_NE(CellAt(54, 2), nullptr);
}

TEST_F(GUI_DynamicPaneTableTest, ATallerViewGrowsThePoolAndItNeverShrinks)
{
    // The pool follows when the table next takes its clip rectangle: at the next paint.
    mPane->SetHeight(210);
    mDesk.Pump();
    EXPECT_EQ(mTable->GetPoolSize(), 11 * 4);
    ExpectCellsInPlace();
    mPane->SetHeight(50);
    mDesk.Pump();
    EXPECT_EQ(mTable->GetPoolSize(), 11 * 4);
    ExpectCellsInPlace();
}
