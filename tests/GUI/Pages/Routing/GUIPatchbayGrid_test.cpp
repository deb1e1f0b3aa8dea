// The patchbay grid every patchbay builds on, over a small patchbay whose cells the test owns:
// what a click, a drag and Enter toggle, the one apply that connects or disconnects as its first
// cell says, the question before an output changes owner (and none with Alt or when
// disconnecting), the keys that move the current cell, and how it looks.
#include "GUI/Pages/Routing/GUIPatchbayGrid.h"

#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "GUI/Toolkit/Panes/GUI_ColourPane.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <utility>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
constexpr Plt_Point cGridOrigin{10, 10};

// Rows and columns that the test sets; column k is output k + 1.
class FixedLabels : public GUI_PatchbayRows, public GUI_PatchbayColumns
{
public:
    void RebuildRows() override {}
    int32_t GetNumberRows() const override { return rows; }
    DM_StripType GetRowStrip(int32_t inRow) const override
    {
        return DM_StripType(eStripType_Output_Aux, inRow);
    }
    void RebuildColumns() override {}
    int32_t GetNumberColumns() const override { return columns; }
    DM_PatchBayIO GetColumnIO(int32_t inColumn) const override
    {
        DM_PatchBayIO output;
        output.SetFromNthOutput(inColumn + 1);
        return output;
    }

    int32_t rows = 12;
    int32_t columns = 10;
};

// A patchbay whose connections are a set of cells; a toggle flips one and is logged.
class CellPatchbay : public GUIPatchbayGrid
{
public:
    CellPatchbay(CGUIPage* inOwner, GUI_Pane* inParent, FixedLabels* inLabels,
                 GUI_PatchbaySettings* inSettings)
        : GUIPatchbayGrid(inOwner, inParent, {0, 0}, inLabels, inLabels, inSettings)
    {
    }
    bool Toggle(int32_t inRow, int32_t inColumn) override
    {
        const std::pair<int32_t, int32_t> cell{inRow, inColumn};
        const bool connect = connected.erase(cell) == 0;
        if (connect)
            connected.insert(cell);
        toggled.push_back((connect ? "+" : "-") + std::to_string(inRow) + "," +
                          std::to_string(inColumn));
        return !failing;
    }
    bool IsConnected(int32_t inRow, int32_t inColumn) override
    {
        return connected.count({inRow, inColumn}) != 0;
    }
    bool IsColumnPresent(int32_t inRow, int32_t inColumn) override
    {
        return !(inRow == 11 && inColumn == 9);
    }

    std::set<std::pair<int32_t, int32_t>> connected;
    std::vector<std::string> toggled;
    bool failing = false;
};

class GUIPatchbayGridTest : public KtStrip::PaneTest
{
protected:
    void SetUp() override
    {
        KtStrip::PaneTest::SetUp();
        // The grid draws no background of its own: a ground under it.
        new GUI_ColourPane(&Page(), Root(), {0, 0}, {400, 300}, 0x000000);
        mScroller = new GUI_ScrollPane(&Page(), Root(), cGridOrigin, {200, 240});
        mGrid = new CellPatchbay(&Page(), mScroller, &mLabels, &mSettings);
        Draw();
    }
    void TearDown() override
    {
        if (GUI_Alert* alert = GUIPatchbayGrid::GetConfirmation(); alert && alert->IsOpen())
            alert->Close();
        KtStrip::PaneTest::TearDown();
    }
    // The middle of a cell on the screen.
    static Plt_Point Cell(int32_t inRow, int32_t inColumn)
    {
        return {cGridOrigin.x + inColumn * 20 + 10, cGridOrigin.y + inRow * 20 + 10};
    }
    void Drag(GUI_PatchbayCell inFrom, GUI_PatchbayCell inTo)
    {
        const Plt_Point from = Cell(inFrom.row, inFrom.column);
        const Plt_Point to = Cell(inTo.row, inTo.column);
        mDesk->Desk().Press(from.x, from.y);
        mDesk->Desk().Move((from.x + to.x) / 2, (from.y + to.y) / 2);
        mDesk->Desk().Move(to.x, to.y);
        mDesk->Desk().Release(to.x, to.y);
        Draw();
    }
    std::vector<std::string> Toggled() { return std::exchange(mGrid->toggled, {}); }
    void GiveOutputAnOwner(int32_t inColumn)
    {
        DM_OutputAssignments assignments = mConsole->mOutputAssignments.GetValue();
        DM_OutputUser owner;
        owner.InitAsStripOutput(DM_StripType(eStripType_Output_Aux, 5), eSide_Left, false);
        assignments.SetAssignment(mLabels.GetColumnIO(inColumn), owner);
        mConsole->mOutputAssignments.SetValue(assignments);
    }
    bool Asking()
    {
        GUI_Alert* alert = GUIPatchbayGrid::GetConfirmation();
        return alert != nullptr && alert->IsOpen();
    }

    FixedLabels mLabels;
    GUI_PatchbaySettings mSettings{3, 15};
    GUI_ScrollPane* mScroller = nullptr;
    CellPatchbay* mGrid = nullptr;
};
} // namespace

TEST_F(GUIPatchbayGridTest, AClickTogglesItsCellAndADragTheCellsOfItsLine)
{
    EXPECT_EQ(mGrid->GetRowCount(), 12);
    EXPECT_EQ(mGrid->GetColumnCount(), 10);
    Drag({3, 4}, {3, 4});
    EXPECT_THAT(Toggled(), ElementsAre("+3,4"));
    Drag({3, 4}, {3, 4});
    EXPECT_THAT(Toggled(), ElementsAre("-3,4"));

    const struct
    {
        const char* name;
        GUI_PatchbayCell from, to;
        std::vector<std::string> toggled;
    } cases[] = {
        {"down its own column: nothing", {2, 2}, {8, 2}, {}},
        {"a shallow drag is a straight line",
         {5, 2},
         {6, 7},
         {"+5,2", "+5,3", "+5,4", "+5,5", "+5,6", "+5,7"}},
        {"a steep one the diagonal, cut at the last row",
         {6, 2},
         {11, 9},
         {"+6,2", "+7,3", "+8,4", "+9,5", "+10,6", "+11,7"}},
        {"as steep as half its columns: still a line",
         {8, 2},
         {11, 9},
         {"+8,2", "+8,3", "+8,4", "+8,5", "+8,6", "+8,7", "+8,8", "+8,9"}},
        {"leftwards and up", {4, 6}, {0, 2}, {"+4,6", "+3,5", "+2,4", "+1,3", "+0,2"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mGrid->connected.clear();
        Drag(c.from, c.to);
        EXPECT_EQ(Toggled(), c.toggled);
        EXPECT_THAT(mGrid->GetPending(), IsEmpty());
    }
}

TEST_F(GUIPatchbayGridTest, OneApplyConnectsOrDisconnectsAsItsFirstCellSays)
{
    mGrid->connected = {{5, 3}, {5, 5}};
    // The first cell is free: only the free ones are connected.
    Drag({5, 2}, {5, 6});
    EXPECT_THAT(Toggled(), ElementsAre("+5,2", "+5,4", "+5,6"));
    // The first is connected: only the connected ones go.
    mGrid->connected = {{5, 3}, {5, 5}};
    Drag({5, 3}, {5, 6});
    EXPECT_THAT(Toggled(), ElementsAre("-5,3", "-5,5"));
    // A toggle that fails stops the apply and drops the rest.
    mGrid->connected.clear();
    mGrid->failing = true;
    Drag({1, 1}, {1, 4});
    EXPECT_THAT(Toggled(), ElementsAre("+1,1"));
    EXPECT_THAT(mGrid->GetPending(), IsEmpty());
}

TEST_F(GUIPatchbayGridTest, AnOwnedOutputIsOnlyTakenAfterTheQuestion)
{
    GiveOutputAnOwner(4);
    Drag({2, 4}, {2, 4});
    EXPECT_THAT(Toggled(), IsEmpty());
    ASSERT_TRUE(Asking());
    EXPECT_STREQ(GUIPatchbayGrid::GetConfirmation()->GetTitle().c_str(), "Confirm Assignment");
    EXPECT_THAT(mGrid->BuildConflictText(true).c_str(),
                testing::EndsWith(". Do you wish to change this assignment?"));
    EXPECT_THAT(mGrid->BuildConflictText(false).c_str(),
                testing::StrEq("One or more of these outputs are already assigned.  Do you wish "
                               "to change their assignments?"));
    // Assign applies; Cancel drops the cells.
    GUIPatchbayGrid::GetConfirmation()->OnRightButton();
    EXPECT_THAT(Toggled(), ElementsAre("+2,4"));
    EXPECT_FALSE(Asking());
    Drag({3, 2}, {3, 6});
    ASSERT_TRUE(Asking());
    GUIPatchbayGrid::GetConfirmation()->OnLeftButton();
    EXPECT_THAT(Toggled(), IsEmpty());
    EXPECT_THAT(mGrid->GetPending(), IsEmpty());

    // While asking, a press on a pending cell applies, elsewhere cancels.
    Drag({3, 2}, {3, 6});
    const Plt_Point pending = Cell(3, 5);
    mDesk->Desk().Click(pending.x, pending.y);
    Draw();
    EXPECT_THAT(Toggled(), ElementsAre("+3,2", "+3,3", "+3,4", "+3,5", "+3,6"));
    EXPECT_FALSE(Asking());

    // Disconnecting never asks; Alt held never asks.
    Drag({2, 4}, {2, 4});
    EXPECT_THAT(Toggled(), ElementsAre("-2,4"));
    mConsole->mStateSwitches[cDM_FirstResetToDefaultSwitch].SetValue(true);
    Drag({6, 4}, {6, 4});
    EXPECT_THAT(Toggled(), ElementsAre("+6,4"));
    EXPECT_FALSE(Asking());
}

TEST_F(GUIPatchbayGridTest, TheKeysMoveTheCurrentCellAndEnterToggleIt)
{
    GUI_KeyHandler::SetFocus(mGrid);
    mSettings.mPosition.Set({0, 0});
    const auto key = [&](uint8_t inKey)
    {
        mDesk->Desk().Key(inKey);
        Draw();
        const GUI_PatchbayCell cell = mGrid->GetCursor();
        return std::to_string(cell.row) + "," + std::to_string(cell.column);
    };
    EXPECT_EQ(key(kVK_Right), "0,1");
    EXPECT_EQ(key(kVK_Down), "1,1");
    EXPECT_EQ(key(kVK_End), "11,1");
    EXPECT_EQ(key(kVK_Down), "11,1");
    EXPECT_EQ(key(kVK_Home), "0,1");
    EXPECT_EQ(key(kVK_Return), "0,1");
    EXPECT_THAT(Toggled(), ElementsAre("+0,1"));
    // Up from the first row leaves the grid for the column labels.
    EXPECT_EQ(key(kVK_Up), "-1,-1");
    EXPECT_TRUE(mSettings.mFlag.Get());
}

TEST_F(GUIPatchbayGridTest, ItLooksAsItsGoldenPicture)
{
    mGrid->connected = {{0, 0}, {1, 3}, {4, 4}, {7, 2}};
    mSettings.mPosition.Set({4, 6});
    const Plt_Point from = Cell(9, 1);
    const Plt_Point to = Cell(9, 4);
    mDesk->Desk().Press(from.x, from.y);
    mDesk->Desk().Move(to.x, to.y);
    Plt_Bitmap screen = Draw();
    Plt_Bitmap grid(220, 260);
    Plt_DC(&grid).BitBlt(0, 0, 220, 260, Plt_DC(&screen), 0, 0);
    EXPECT_TRUE(Kt::MatchesGolden(grid, "patchbay_grid"));
    mDesk->Desk().Release(to.x, to.y);
    Draw();
}
