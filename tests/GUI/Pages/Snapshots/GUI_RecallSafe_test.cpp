// The global snapshot-safe view of the Snapshots page over a data model's console: how its two
// recall-safe panels look, what a click, a drag, Enter and the summary cells send (the new grid,
// then the value it replaced as the undo copy), the stereo-partner and user-send rules, right-drag
// scrolling, undo and redo, the rows and columns listed, and the view's own keys and tabs.
#include "GUI/Pages/Snapshots/GUI_GlobalSnapshotSafe.h"

#include "GUI/Pages/Snapshots/GUIPage_Snapshots.h"
#include "GUI/Pages/Snapshots/GUI_RecallSafeGrid.h"
#include "GUI/Pages/Snapshots/GUI_RecallSafeHTable.h"
#include "GUI/Pages/Snapshots/GUI_RecallSafePanel.h"
#include "GUI/Pages/Snapshots/GUI_RecallSafeSummaryTables.h"
#include "GUI/Pages/Snapshots/GUI_RecallSafeVTable.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotTable.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Menus/GUI_TabListPane.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Both the base fixture and the page desk get this frame. Its size sets how many rows a panel
// shows, so the scroll test's offsets and the golden pictures depend on it.
constexpr Plt_Rect cSafeViewFrame{0, 0, 1024, 675};

// A sent request: which of the two recall-safe values it asks for, and that value.
struct SafeRequest
{
    int32_t which = -1; // 0 the grid in force, 1 the undo copy, -1 another property
    DM_SnapshotRecallSafe value;
    // The property id, put together from the first three bytes of the message, lowest byte first.
    uint32_t id = 0;
    // The whole message, four header bytes and then the payload. It is kept as sent so that
    // ApplySent can replay it into the data model unchanged.
    std::vector<uint8_t> bytes;
};

// Builds the Snapshots page with the safe view open and gives the tests one cycle: act through
// Input(), read the requests with Sent(), and feed them back with ApplySent() when the next step
// needs the data model to have changed. Without ApplySent the console keeps its old value, and
// several tests rely on that.
class GUI_RecallSafeTest : public KtStrip::PaneTest
{
protected:
    GUI_RecallSafeTest() : KtStrip::PaneTest(cSafeViewFrame) {}
    void SetUp() override
    {
        KtStrip::PaneTest::SetUp();
        // The view is made visible before the page is built, so the page already finds it open
        // when it is constructed.
        gGUIMixcore->mGlobalSnapshotSafeVisible.Set(true);
        // The desk made by the base class goes first. Assigning the new one directly would build
        // the second desk while the first was still alive.
        mDesk.reset();
        mDesk = std::make_unique<KtGUI::PageDesk>(cSafeViewFrame,
                                                  std::make_unique<GUIPage_Snapshots>());
        // Both pointers belong to the page inside mDesk, so they are fetched again here after the
        // desk is replaced and must not be used once it is gone.
        mPage = static_cast<GUIPage_Snapshots*>(&mDesk->Page());
        mView = mPage->GetGlobalSnapshotSafe();
        Draw();
        // Throws away whatever building and drawing the page sent, so that a test counts only its
        // own requests.
        Take();
    }
    GUI_RecallSafePanel& Panel(int32_t inSide) { return *mView->GetPanel(inSide); }
    GUI_RecallSafeGrid& Grid(int32_t inSide = 0) { return *Panel(inSide).GetGrid(); }
    // Shows the side's panel with the strip groups given.
    void Show(int32_t inSide, int32_t inGroups)
    {
        (inSide == 0 ? gGUIMixcore->mRecallSafeInputStripsTab
                     : gGUIMixcore->mRecallSafeOutputStripsTab)
            .Set(inGroups);
        // Side 0 is the input panel and 1 the output panel. The groups are a bit mask: for inputs
        // 1 is the mic/line channels and 2 the FX returns, so 3 lists both. The draw that follows
        // lets the panel lay out its rows before a test works out positions.
        gGUIMixcore->mGlobalSnapshotSafeTab.Set(inSide);
        Draw();
        Take();
    }
    // The centre of a grid cell (or a table cell) on the page.
    Plt_Point At(GUI_Pane& inPane, int32_t inRow, int32_t inColumn, int32_t inCell = 20)
    {
        const Plt_Rect& r = inPane.GetWindowRect();
        // Rows are 20 pixels high in the grid and in the tables; only the column width varies.
        // With the default width, row 2 and column 3 give left + 70 and top + 50.
        return {r.left + inColumn * inCell + inCell / 2, r.top + inRow * 20 + 10};
    }
    void Click(GUI_Pane& inPane, int32_t inRow, int32_t inColumn)
    {
        const Plt_Point p = At(inPane, inRow, inColumn);
        Input().Move(p.x, p.y);
        Input().Click(p.x, p.y);
        Draw();
    }
    // The points are cells, not pixels, with x as the column and y as the row: {0, 4} is column 0,
    // row 4. At() takes the row first, hence the swapped arguments below.
    void Drag(GUI_Pane& inPane, Plt_Point inFrom, Plt_Point inTo)
    {
        const Plt_Point from = At(inPane, inFrom.y, inFrom.x);
        const Plt_Point to = At(inPane, inTo.y, inTo.x);
        Input().Move(from.x, from.y);
        Input().Press(from.x, from.y);
        Input().Move(to.x, to.y);
        Draw();
        Input().Release(to.x, to.y);
        Draw();
    }
    // Empties the queue as it reads, so each call returns only what was sent since the last Sent()
    // or Take(). Requests for other properties are returned too, with which left at -1, so an
    // empty result means that nothing at all was sent.
    std::vector<SafeRequest> Sent()
    {
        std::vector<SafeRequest> sent;
        for (const KtStrip::Bytes& bytes : Take())
        {
            SafeRequest request;
            request.id = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
            request.bytes = bytes;
            // A request counts as a recall-safe value only if the id matches and the size is
            // exactly the header plus the value. The size check also keeps the copy below from
            // reading past the end of the message.
            for (int32_t which : {0, 1})
                if (request.id == mConsole->mRecallSafe[which].GetPropertyID() &&
                    bytes.size() == 4 + sizeof(DM_SnapshotRecallSafe))
                {
                    request.which = which;
                    std::memcpy(&request.value, &bytes[4], sizeof(DM_SnapshotRecallSafe));
                }
            sent.push_back(request);
        }
        mShell.Take();
        return sent;
    }
    // The data model takes the requests, and the GUI hears of the change.
    void ApplySent(const std::vector<SafeRequest>& inSent)
    {
        std::vector<std::vector<uint8_t>> bytes;
        for (const SafeRequest& request : inSent)
            bytes.push_back(request.bytes);
        Apply(bytes);
        // The mirror is filled from the undo copy, so this must come after Apply; before it, the
        // mirror would get the previous copy. The page is told last, when both values are in
        // place.
        gGUIMixcore->mRecallSafeMirror.Set(mConsole->mRecallSafe[1].GetValue());
        mPage->OnGlobalSnapshotSafeChanged(nullptr);
        Draw();
    }
    DM_SnapshotRecallSafe Current() { return mConsole->mRecallSafe[0].GetValue(); }
    // Writes the grid in force straight into the console without touching the undo copy, and has
    // the page redraw. Tests drain the queue afterwards so that only the following gesture is
    // counted.
    void SetCurrent(const DM_SnapshotRecallSafe& inValue)
    {
        mConsole->mRecallSafe[0].SetValue(inValue);
        mPage->OnGlobalSnapshotSafeChanged(nullptr);
        Draw();
    }
    // The index starts at 0, so Ch(4) is the strip the comments call channel 5. While the mic/line
    // group is listed, it is also the strip's row number.
    static DM_StripType Ch(int32_t inIndex) { return {eStripType_Input_MicLine, inIndex}; }
    Kt::Desk& Input() { return mDesk->Desk(); }
    Plt_Bitmap PanelImage(int32_t inSide)
    {
        // The whole page is drawn first and the panel's rectangle copied out of it, so the picture
        // has whatever the page paints over the panel as well.
        Plt_Bitmap screen = Draw();
        const Plt_Rect& r = Panel(inSide).GetWindowRect();
        Plt_Bitmap picture(r.Width(), r.Height());
        Plt_DC(&picture).BitBlt(0, 0, r.Width(), r.Height(), Plt_DC(&screen), r.left, r.top);
        return picture;
    }

    GUIPage_Snapshots* mPage = nullptr;
    GUI_GlobalSnapshotSafe* mView = nullptr;
};
} // namespace

// ---- How it looks

TEST_F(GUI_RecallSafeTest, BothPanelsLookAsTheirGoldenPictures)
{
    // The scene mixes a run of safe faders, single safe cells, an auto-isolated channel and a
    // hover cell, so that one picture per panel covers these states together.
    DM_SnapshotRecallSafe safe;
    for (int32_t channel = 0; channel < 8; ++channel)
        safe.SetSafe(eRecallSafeDataScope_Fader, Ch(channel), true);
    safe.SetSafe(eRecallSafeDataScope_EQ, Ch(2), true);
    safe.SetSafe(eRecallSafeDataScope_UserSends, DM_StripType(eStripType_Output_Matrix, 0), true);
    safe.SetSafe(eRecallSafeDataScope_Mute, DM_StripType(eStripType_Output_LCR, 1), true);
    mConsole->mRecallSafe[0].SetValue(safe);
    Channel(3).mIsAutoIsolated.SetValue(true);
    Show(0, 3);
    // The position is worked out after Show, once the panel is laid out, and the pointer moves
    // there before the picture is taken so that the hover mark is part of it.
    const Plt_Point hover = At(Grid(0), 2, 3);
    Input().Move(hover.x, hover.y);
    EXPECT_TRUE(Kt::MatchesGolden(PanelImage(0), "recall_safe_input_panel"));
    // 63 sets all six low bits, which lights every one of those output strip groups.
    Show(1, 63);
    EXPECT_TRUE(Kt::MatchesGolden(PanelImage(1), "recall_safe_output_panel"));
}

// ---- The grid

TEST_F(GUI_RecallSafeTest, AClickSendsTheNewGridThenTheValueItReplaced)
{
    Show(0, 1);
    DM_SnapshotRecallSafe before;
    before.SetSafe(eRecallSafeDataScope_Mute, Ch(4), true);
    SetCurrent(before);
    Take();
    // Column 1 is mute, row 4 channel 5: a safe cell clears, a clear one sets.
    Click(Grid(), 4, 1);
    std::vector<SafeRequest> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].which, 0);
    EXPECT_EQ(sent[1].which, 1);
    // The only safe cell was the one clicked, so clearing it leaves the whole grid clear.
    EXPECT_TRUE(sent[0].value.IsNone());
    EXPECT_TRUE(sent[1].value == before);

    // The first click was never applied, so the console still holds the value with channel 5 muted
    // safe. That is why the undo copy sent here is the same one again, and not the cleared grid.
    Click(Grid(), 2, 0);
    sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].value.IsSafe(eRecallSafeDataScope_Fader, Ch(2)));
    EXPECT_TRUE(sent[1].value == before);
}

TEST_F(GUI_RecallSafeTest, AnInactiveCellSendsNothing)
{
    Show(1, 1);
    // The output list ends with VCA members, which no mains strip has.
    const int32_t last = Panel(1).GetHeader()->GetColumnCount() - 1;
    // Makes sure the click below lands on the members column. If the column order changed, the
    // test would otherwise click an active cell and fail for a misleading reason.
    ASSERT_EQ(Panel(1).GetHeader()->GetDataType(last), eRecallSafeDataScope_Members);
    Click(Grid(1), 0, last);
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(GUI_RecallSafeTest, ADragTakesTheShapeOfItsPathFromTheAnchor)
{
    Show(0, 3);
    const struct
    {
        // All three drags start at row 5, column 5. Seven columns across and one row down stays on
        // the row; seven rows down and three columns across stays in the column; four each way
        // runs diagonally. The target is column then row, but the path pairs are row then column.
        const char* name;
        Plt_Point to; // column, row
        std::vector<std::pair<int32_t, int32_t>> path;
    } cases[] = {
        {"horizontal",
         {12, 6},
         {{5, 5}, {5, 6}, {5, 7}, {5, 8}, {5, 9}, {5, 10}, {5, 11}, {5, 12}}},
        {"vertical", {8, 12}, {{5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}, {11, 5}, {12, 5}}},
        {"diagonal", {9, 9}, {{5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Plt_Point from = At(Grid(), 5, 5);
        const Plt_Point to = At(Grid(), c.to.y, c.to.x);
        Input().Move(from.x, from.y);
        Input().Press(from.x, from.y);
        Input().Move(to.x, to.y);
        Draw();
        // The path exists only while the button is held, so it is read after the draw and before
        // the release; the last check of the loop confirms that the release empties it.
        std::vector<std::pair<int32_t, int32_t>> path;
        for (const GUI_RecallSafeCell& cell : Grid().GetPaintedPath())
            path.emplace_back(cell.mRow, cell.mColumn);
        EXPECT_EQ(path, c.path);
        Input().Release(to.x, to.y);
        Draw();
        // The requests are read but not applied, so each case starts from the same clear grid and
        // Current() serves as the base for the expected value.
        const std::vector<SafeRequest> sent = Sent();
        ASSERT_EQ(sent.size(), 2u);
        // Every cell of the path is set (none was safe) and nothing else.
        DM_SnapshotRecallSafe expected = Current();
        for (const auto& [row, column] : c.path)
            expected.SetSafe(Panel(0).GetHeader()->GetDataType(column), Ch(row), true);
        EXPECT_TRUE(sent[0].value == expected);
        EXPECT_TRUE(Grid().GetPaintedPath().empty());
    }
}

TEST_F(GUI_RecallSafeTest, ADragFromASafeCellClearsOnlyTheSafeCellsOfItsPath)
{
    Show(0, 1);
    DM_SnapshotRecallSafe before;
    for (int32_t row : {0, 2, 3})
        before.SetSafe(eRecallSafeDataScope_Fader, Ch(row), true);
    SetCurrent(before);
    Take();
    // The anchor, row 0, is safe, so the drag clears. Of rows 0 to 4, rows 0, 2 and 3 were safe
    // and rows 1 and 4 were already clear, which leaves nothing safe.
    Drag(Grid(), {0, 0}, {0, 4});
    std::vector<SafeRequest> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].value.IsNone());

    // From a clear cell the clear ones are set and the safe ones stay.
    Drag(Grid(), {0, 1}, {0, 4});
    sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    // The first drag was not applied, so rows 0, 2 and 3 are still safe in the console. The second
    // drag starts at row 1, which is clear, and adds rows 1 and 4; row 0 is off its path but keeps
    // its old state.
    for (int32_t row = 0; row < 5; ++row)
        EXPECT_TRUE(sent[0].value.IsSafe(eRecallSafeDataScope_Fader, Ch(row))) << row;
}

TEST_F(GUI_RecallSafeTest, ADiagonalOffTheLastRowStopsThereWithTheHoverOnItsEnd)
{
    Show(0, 2); // 8 FX returns
    // Row 5 of rows 0 to 7 leaves only two rows below the anchor, so a diagonal can take two steps
    // at most, though the pointer goes three columns to the right.
    const Plt_Point from = At(Grid(), 5, 0);
    Input().Move(from.x, from.y);
    Input().Press(from.x, from.y);
    // Three columns right, the pointer below the grid: the row clamps to 7, outside the band of
    // one row round the anchor, so the path runs at 45 degrees and stops at the last row.
    const Plt_Point to = At(Grid(), 7, 3);
    Input().Move(to.x, to.y + 40);
    Draw();
    std::vector<std::pair<int32_t, int32_t>> path;
    for (const GUI_RecallSafeCell& cell : Grid().GetPaintedPath())
        path.emplace_back(cell.mRow, cell.mColumn);
    EXPECT_THAT(path,
                ElementsAre(std::make_pair(5, 0), std::make_pair(6, 1), std::make_pair(7, 2)));
    // The hover is the end of the path, row 7 and column 2, not the cell nearest the pointer,
    // which is in column 3. The first number is the row and the second the column.
    const GUI_SettingPair hover = gGUIMixcore->mRecallSafePositions[0].Get();
    EXPECT_EQ(hover.mFirst, 7);
    EXPECT_EQ(hover.mSecond, 2);
    Input().Release(to.x, to.y + 40);
    Draw();
    Take();
}

TEST_F(GUI_RecallSafeTest, ReleasingOnTheAnchorCommitsTheAnchorAlone)
{
    Show(0, 1);
    const Plt_Point from = At(Grid(), 1, 1);
    const Plt_Point far = At(Grid(), 9, 1);
    Input().Move(from.x, from.y);
    Input().Press(from.x, from.y);
    // The path first grows to row 9 and then shrinks back. Three pixels below the centre is still
    // inside the 20-pixel anchor cell, so the rows crossed on the way must leave no trace in the
    // value sent.
    Input().Move(far.x, far.y);
    Input().Move(from.x, from.y + 3);
    Input().Release(from.x, from.y + 3);
    Draw();
    const std::vector<SafeRequest> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    DM_SnapshotRecallSafe expected;
    expected.SetSafe(eRecallSafeDataScope_Mute, Ch(1), true);
    EXPECT_TRUE(sent[0].value == expected);
}

TEST_F(GUI_RecallSafeTest, EnterCommitsTheHoverCellAndTheKeysMoveIt)
{
    Show(0, 1);
    const Plt_Point p = At(Grid(), 3, 2);
    // Enter acts on the hover cell, so the pointer has to be over the grid first. Row 3, column 2
    // is the pre scope of channel 4.
    Input().Move(p.x, p.y);
    Input().Key(kVK_Return);
    Draw();
    std::vector<SafeRequest> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].value.IsSafe(eRecallSafeDataScope_Pre, Ch(3)));

    // Down, then right: the pointer moves and the hover cell follows it.
    // Each key waits for its pointer move, as a hand on the keys does.
    Input().Key(kVK_Down);
    Draw();
    Input().Key(kVK_Right);
    Draw();
    // Starting from row 3, column 2, one step down and one to the right give row 4, column 3.
    const GUI_SettingPair hover = gGUIMixcore->mRecallSafePositions[0].Get();
    EXPECT_EQ(hover.mFirst, 4);
    EXPECT_EQ(hover.mSecond, 3);
}

TEST_F(GUI_RecallSafeTest, ALinkedPartnerAndTheEightUserSendStripsFollowACell)
{
    // Links the first aux pair, aux 1 with aux 2. The link must be in the data model before the
    // click, because the click is what carries the partner along.
    mConsole->mAuxBusPairLinks[0][0].SetValue(true);
    Show(1, 8 | 4); // matrices, then auxes
    GUI_RecallSafeHTable& header = *Panel(1).GetHeader();
    // Finds a scope's column by looking it up, since the list can differ with the hardware and the
    // side. A scope that is not listed gives the list's size, one past the last column.
    const auto column = [&](int32_t inScope)
    {
        const std::vector<int32_t>& list = header.GetDataTypeList();
        return static_cast<int32_t>(std::find(list.begin(), list.end(), inScope) - list.begin());
    };
    // Aux 1 is row 8 (after the 8 matrices); its partner aux 2 is set with it.
    Panel(1).GetGridScroller()->ScrollToPixels(0, 0);
    Draw();
    Click(Grid(1), 8, column(eRecallSafeDataScope_Fader));
    std::vector<SafeRequest> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(
        sent[0].value.IsSafe(eRecallSafeDataScope_Fader, DM_StripType(eStripType_Output_Aux, 0)));
    EXPECT_TRUE(
        sent[0].value.IsSafe(eRecallSafeDataScope_Fader, DM_StripType(eStripType_Output_Aux, 1)));
    // Aux 3 belongs to the next pair, so it must stay clear: the link reaches one partner and no
    // further.
    EXPECT_FALSE(
        sent[0].value.IsSafe(eRecallSafeDataScope_Fader, DM_StripType(eStripType_Output_Aux, 2)));

    // Only the third matrix is clicked, but user sends are switched for all eight matrices
    // together, so each of them must come back safe.
    Click(Grid(1), 2, column(eRecallSafeDataScope_UserSends));
    sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    for (int32_t matrix = 0; matrix < 8; ++matrix)
        EXPECT_TRUE(sent[0].value.IsSafe(eRecallSafeDataScope_UserSends,
                                         DM_StripType(eStripType_Output_Matrix, matrix)))
            << matrix;
}

TEST_F(GUI_RecallSafeTest, ARightDragScrollsARowPerTickTheFartherThePointerTheMoreOften)
{
    Show(0, 3); // 56 rows under a view of 20
    GUI_ScrollPane& scroller = *Panel(0).GetGridScroller();
    const struct
    {
        const char* name;
        int32_t below;                // pixels below the press point
        // One step is one row of 20 pixels. At seven cells every tick scrolls; at three cells only
        // ticks 1 and 4 do, giving 20 three times and then 40; at one cell nothing moves within
        // the six ticks.
        std::vector<int32_t> offsets; // the scroll offset after each 25-ms tick
    } cases[] = {
        {"seven cells", 140, {20, 40, 60, 80, 100, 120}},
        {"three cells", 60, {20, 20, 20, 40, 40, 40}},
        {"one cell", 20, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from the top, since the case before it may have left the grid scrolled
        // and the expected offsets count from 0.
        scroller.ScrollToPixels(0, 0);
        Draw();
        const Plt_Point press = At(Grid(), 2, 4);
        Input().Move(press.x, press.y);
        Input().Press(press.x, press.y, Plt_RawInput::eButton_Right);
        Input().Move(press.x, press.y + c.below);
        Draw();
        ASSERT_TRUE(Grid().IsDragScrolling());
        std::vector<int32_t> offsets;
        for (size_t tick = 0; tick < c.offsets.size(); ++tick)
        {
            // Time moves on by exactly one scroll period, so each pass of the loop gives one tick
            // and one entry in the list.
            Input().Advance(GUI_RecallSafeGrid::cScrollPeriod);
            Draw();
            offsets.push_back(scroller.GetScrollOffset().y);
        }
        EXPECT_EQ(offsets, c.offsets);
        Input().Release(press.x, press.y + c.below, Plt_RawInput::eButton_Right);
        Draw();
        EXPECT_FALSE(Grid().IsDragScrolling());
    }
    // Checked once after all the cases: a right-drag only scrolls and must not send any
    // recall-safe value.
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(GUI_RecallSafeTest, UndoThenRedoSwapsTheGridWithItsUndoCopy)
{
    Show(0, 1);
    auto* undo = static_cast<GUI_ActionButton*>(mView->GetNamedPane("mUndoButton"));
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(undo->IsDisabled()); // both values clear
    Click(Grid(), 0, 0);
    // Applying both requests leaves the edited grid in force and the clear one as the undo copy,
    // which is what enables the button.
    ApplySent(Sent());
    const DM_SnapshotRecallSafe edited = Current();
    ASSERT_TRUE(edited.IsSafe(eRecallSafeDataScope_Fader, Ch(0)));
    ASSERT_FALSE(undo->IsDisabled());
    EXPECT_EQ(undo->GetAction()->GetState(), 0);

    // Presses the button and returns what it sent without applying it, so that a test can check
    // the requests before the data model takes them.
    const auto press = [&]
    {
        const Plt_Rect& r = undo->GetWindowRect();
        Input().Move(r.left + 5, r.top + 5);
        Input().Click(r.left + 5, r.top + 5);
        Draw();
        return Sent();
    };
    std::vector<SafeRequest> sent = press();
    ASSERT_EQ(sent.size(), 2u);
    // Undo sends the same pair as an edit, the new grid and then the value it replaced. Since the
    // new grid is the old undo copy, the two values simply change places, and a second press
    // brings the edit back.
    EXPECT_TRUE(sent[0].which == 0 && sent[0].value.IsNone());
    EXPECT_TRUE(sent[1].which == 1 && sent[1].value == edited);
    ApplySent(sent);
    EXPECT_EQ(undo->GetAction()->GetState(), 2); // the next press redoes

    sent = press();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].value == edited);
    EXPECT_TRUE(sent[1].value.IsNone());
    ApplySent(sent);
    EXPECT_EQ(undo->GetAction()->GetState(), 0);

    // Undone again, then an edit made elsewhere: the button offers undo once more.
    ApplySent(press());
    ASSERT_EQ(undo->GetAction()->GetState(), 2);
    // This edit replaces the undone, clear grid, so the clear value becomes the undo copy and the
    // earlier edit can no longer be redone.
    Click(Grid(), 1, 0);
    ApplySent(Sent());
    EXPECT_EQ(undo->GetAction()->GetState(), 0);
}

// ---- The summary tables

TEST_F(GUI_RecallSafeTest, AScopeCellOfTheAllStripsRowSetsThenClearsTheScopeForAllListed)
{
    Show(1, 8); // the auxes
    const std::vector<int32_t>& list = Panel(1).GetHeader()->GetDataTypeList();
    const int32_t column = static_cast<int32_t>(
        std::find(list.begin(), list.end(), eRecallSafeDataScope_ChSends) - list.begin());
    DM_SnapshotRecallSafe some;
    // Three of the auxes are safe and the rest are not, so the summary is neither none nor all. A
    // press from this mixed state sets the scope everywhere and does not clear it.
    for (int32_t aux : {0, 4, 6})
        some.SetSafe(eRecallSafeDataScope_ChSends, DM_StripType(eStripType_Output_Aux, aux), true);
    SetCurrent(some);
    Take();
    GUI_RecallSafeAllStripsTable& allStrips = *Panel(1).GetAllStrips();
    EXPECT_EQ(allStrips.GetSummary(column), eRecallSafeSummary_Some);
    Click(allStrips, 0, column);
    std::vector<SafeRequest> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    const std::vector<DM_StripType>& auxes = Panel(1).GetRowTable()->GetStripTypeList();
    ASSERT_GE(auxes.size(), 8u);
    for (DM_StripType aux : auxes)
        EXPECT_TRUE(sent[0].value.IsSafe(eRecallSafeDataScope_ChSends, aux)) << aux.GetIndex();
    // The second click has to see a grid in which every listed aux is safe; without applying the
    // first one it would set the scope again and not clear it.
    ApplySent(sent);
    EXPECT_EQ(allStrips.GetSummary(column), eRecallSafeSummary_All);
    Click(allStrips, 0, column);
    sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].value.IsNone());

    // A scope that applies to none of the listed strips: state none, and a press sends nothing.
    Show(1, 1);
    const int32_t members = Panel(1).GetHeader()->GetColumnCount() - 1;
    EXPECT_EQ(allStrips.GetSummary(members), eRecallSafeSummary_None);
    Click(allStrips, 0, members);
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(GUI_RecallSafeTest, ADragDownTheAllScopesColumnFollowsItsFirstRow)
{
    Show(0, 1);
    GUI_RecallSafeAllTypesTable& allTypes = *Panel(0).GetAllTypes();
    DM_SnapshotRecallSafe start;
    // SetRowSafePlain changes only the local value passed to it. The start is row 0 whole, row 1
    // partly safe, row 2 whole and row 3 clear, so the drag crosses each kind of row.
    allTypes.SetRowSafePlain(start, 0, true);              // wholly safe
    allTypes.SetRowSafePlain(start, 2, true);              // wholly safe
    start.SetSafe(eRecallSafeDataScope_Mute, Ch(1), true); // partly safe
    SetCurrent(start);
    Take();
    // From a wholly safe row: the wholly safe rows clear, the partly safe one stays.
    Drag(allTypes, {0, 0}, {0, 3});
    std::vector<SafeRequest> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    // Rows 0 and 2 are cleared and row 3 had nothing to clear. Row 1 counts as not wholly safe, so
    // its single mute cell survives.
    DM_SnapshotRecallSafe expected;
    expected.SetSafe(eRecallSafeDataScope_Mute, Ch(1), true);
    EXPECT_TRUE(sent[0].value == expected);

    // From the partly safe row: every row that was not wholly safe becomes wholly safe.
    Drag(allTypes, {0, 1}, {0, 3});
    sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    // Built from the start value because the first drag was not applied: rows 0 and 2 are still
    // whole, and rows 1 and 3 are filled in.
    DM_SnapshotRecallSafe whole = start;
    allTypes.SetRowSafePlain(whole, 1, true);
    allTypes.SetRowSafePlain(whole, 3, true);
    EXPECT_TRUE(sent[0].value == whole);
}

TEST_F(GUI_RecallSafeTest, TheSafeSwitchColumnSwitchesTheRowsLikeItsFirst)
{
    Show(0, 1);
    Channel(3).mIsAutoIsolated.SetValue(true);
    GUI_RecallSafeChannelSafeTable& switches = *Panel(0).GetChannelSafe();
    // Cells in this column are 26 pixels wide, hence the width passed to At(). The result names
    // each channel whose switch was sent, counted from 1, with the value from the first payload
    // byte, 1 for on and 0 for off.
    const auto drag = [&](int32_t inFrom, int32_t inTo)
    {
        const Plt_Point from = At(switches, inFrom, 0, 26);
        const Plt_Point to = At(switches, inTo, 0, 26);
        Input().Move(from.x, from.y);
        Input().Press(from.x, from.y);
        Input().Move(to.x, to.y);
        Input().Release(to.x, to.y);
        Draw();
        std::vector<std::string> sent;
        for (const SafeRequest& request : Sent())
            for (int32_t channel = 0; channel < 48; ++channel)
                if (request.id == Channel(channel).mIsAutoIsolated.GetPropertyID())
                    sent.push_back("ch" + std::to_string(channel + 1) + " " +
                                   std::to_string(request.bytes[4]));
        return sent;
    };
    // Row 2 is off, so the drag switches on. Channel 4 is on already and gets no request, which
    // leaves channels 3 and 5.
    EXPECT_THAT(drag(2, 4), ElementsAre("ch3 1", "ch5 1"));
    // A press and release on one row that is on switches it off. Nothing is applied, so channel 4
    // remains on in the console.
    EXPECT_THAT(drag(3, 3), ElementsAre("ch4 0"));
    // The button over the column: all on unless all are.
    Panel(0).GetChannelSafeAllButton()->GetAction()->OnPress(0);
    // Of the 48 channels only channel 4 is on, so the button switches on the other 47.
    EXPECT_EQ(Take().size(), 47u);
}

// ---- Rows and columns

TEST_F(GUI_RecallSafeTest, TheRowsFollowTheStripGroupsAndTheColumnsTheHardware)
{
    Show(0, 3);
    const std::vector<DM_StripType>& rows = Panel(0).GetRowTable()->GetStripTypeList();
    // 48 mic/line channels come first and the 8 FX returns after them.
    ASSERT_EQ(rows.size(), 56u);
    EXPECT_TRUE(rows.front() == Ch(0));
    EXPECT_TRUE(rows.back() == DM_StripType(eStripType_Input_FXReturn, 7));
    EXPECT_EQ(Grid(0).GetRowCount(), 56);
    EXPECT_EQ(Panel(0).GetAllTypes()->GetRowCount(), 56);
    // A Shift press on the only lit tab lists nothing.
    Show(0, 1);
    gGUIMixcore->mRecallSafeInputStripsTab.Set(0);
    Draw();
    EXPECT_EQ(Grid(0).GetRowCount(), 0);
    EXPECT_EQ(Panel(0).GetChannelSafe()->GetRowCount(), 0);

    GUI_RecallSafeHTable& input = *Panel(0).GetHeader();
    CME_HWEnvironment environment = mConsole->mCurrentHWEnvironment.GetValue();
    const bool inserts =
        environment.FeatureIsSupported(GUI_RecallSafeHTable::cHardwareInsertFeature);
    // The hardware insert column is there only if the console's hardware has the feature. It then
    // sits at index 11 and makes 19 columns out of 18.
    EXPECT_EQ(input.GetColumnCount(), inserts ? 19 : 18);
    if (inserts)
    {
        EXPECT_EQ(input.GetDataType(11), eRecallSafeDataScope_HW);
    }
    GUI_RecallSafeHTable& output = *Panel(1).GetHeader();
    EXPECT_EQ(output.GetDataType(0), eRecallSafeDataScope_Fader);
    EXPECT_EQ(output.GetDataType(output.GetColumnCount() - 1), eRecallSafeDataScope_Members);
    // An index past the end is reported and answered with the fader scope. The report is taken
    // from the log below and must name the failed range check.
    EXPECT_EQ(output.GetDataType(99), eRecallSafeDataScope_Fader);
    EXPECT_NE(TakeReports().find("inIndex >= 0 && inIndex < (Cmn_Int32) mDataTypeList.size()"),
              std::string::npos);
}

// A double click on a row edits its strip's name in place: the text sent is the name's first 16
// bytes, an empty one gives the default name back (to every selected input strip when the row's
// strip is one of them), and Tab on the last row goes on to the first.
TEST_F(GUI_RecallSafeTest, ADoubleClickedRowRenamesItsStripInPlace)
{
    Show(0, 3);
    GUI_RecallSafeVTable& rows = *Panel(0).GetRowTable();
    GUI_RecallSafeNameEditor& editor = rows.GetNameEditor();
    Channel(3).mName.SetValue(DM_Name<16>("Kick"));
    Take();
    // Using the table's full width as the cell width puts the point in the middle of row 3.
    const Plt_Point row3 = At(rows, 3, 0, rows.GetWidth());
    // The last argument is the click count. A double click arrives as a first click with count 1
    // and then one with count 2 at the same point.
    Input().Click(row3.x, row3.y, 1);
    Input().Click(row3.x, row3.y, 2);
    Draw();
    ASSERT_TRUE(editor.IsEditing());
    EXPECT_EQ(editor.GetRow(), 3);
    EXPECT_STREQ(editor.GetText().c_str(), "Kick");
    EXPECT_EQ(editor.GetWindowRect().left, rows.GetWindowRect().left + 1);
    EXPECT_EQ(editor.GetWindowRect().top, rows.GetWindowRect().top + 3 * 20);
    Take();
    // Lists the renamed channels among the first eight, with the raw name after the four header
    // bytes. The zero padding is kept, so an empty name compares as 16 zero bytes.
    const auto names = [&]
    {
        std::vector<std::string> sent;
        for (const SafeRequest& request : Sent())
            for (int32_t channel = 0; channel < 8; ++channel)
                if (request.id == Channel(channel).mName.GetPropertyID())
                    sent.push_back("ch" + std::to_string(channel + 1) + " '" +
                                   std::string(request.bytes.begin() + 4, request.bytes.end()) +
                                   "'");
        return sent;
    };
    editor.SetText("Kick Drum Inside");
    // Each SetText sends at once. The first text is exactly 16 characters long and the second is
    // 20, so both send the same 16 bytes, and the repeat is still sent.
    editor.SetText("Kick Drum Inside Mic");
    const std::string sixteen("Kick Drum Inside", 16);
    EXPECT_THAT(names(), ElementsAre("ch4 '" + sixteen + "'", "ch4 '" + sixteen + "'"));

    // Empty: the strip alone while it is not selected, else every selected input strip.
    editor.SetText("");
    const std::string empty(16, '\0');
    EXPECT_THAT(names(), ElementsAre("ch4 '" + empty + "'"));
    for (int32_t channel : {1, 3, 5})
        Channel(channel).mIsSelected.SetValue(true);
    // The count of selected inputs is a value of its own in the console, so the test sets it by
    // hand to agree with the three flags above.
    mConsole->mConsoleCounters[cDM_SelectedInputsCounter].SetValue(3);
    editor.SetText("");
    EXPECT_THAT(names(),
                ElementsAre("ch2 '" + empty + "'", "ch4 '" + empty + "'", "ch6 '" + empty + "'"));

    // Tab from the last row edits the first.
    editor.EndEdit();
    // Shows that the fields wrap in both directions: next from the last row goes to row 0, and
    // previous from row 0 goes back to the last.
    rows.BeginNameEdit(rows.GetRowCount() - 1);
    editor.EditNextField();
    EXPECT_EQ(editor.GetRow(), 0);
    EXPECT_TRUE(editor.IsEditing());
    editor.EditPreviousField();
    EXPECT_EQ(editor.GetRow(), rows.GetRowCount() - 1);
}

TEST_F(GUI_RecallSafeTest, TheSlantedHeadersHitTheLeftmostLabelUnderThePointer)
{
    GUI_RecallSafeHTable& header = *Panel(0).GetHeader();
    // At the bottom a label covers only its own column; higher up it leans over the next two,
    // and the leftmost label there wins.
    EXPECT_EQ(header.HitColumn(2 * 20 + 10, 62), 2);
    // Near the top, x = 50 lies under the labels of columns 0, 1 and 2 together, and column 0
    // wins. Further left, x = 5 falls outside even the first label because the labels lean to the
    // right, so the answer is -1.
    EXPECT_EQ(header.HitColumn(2 * 20 + 10, 10), 0);
    EXPECT_EQ(header.HitColumn(5, 5), -1);
}

// ---- The view

TEST_F(GUI_RecallSafeTest, TargetingAStripShowsItsPanelAndGroup)
{
    Show(1, 1);
    gGUIMixcore->mRecallSafeInputStripsTab.Set(1);
    mConsole->mLastInputTarget.SetValue(DM_StripType(eStripType_Input_FXReturn, 2));
    // True puts the input side in charge, so the last input target is the one shown; false below
    // selects the last output target.
    mConsole->GetTargetSideSwitch().SetValue(true);
    mView->ShowTargetInRecallSafe();
    EXPECT_EQ(gGUIMixcore->mGlobalSnapshotSafeTab.Get(), 0);
    // The group of the target is added to those already lit: 1 for the channels plus 2 for the FX
    // returns gives 3. In the same way the VCA group, 32, joins the 1 set by Show and gives 33.
    EXPECT_EQ(gGUIMixcore->mRecallSafeInputStripsTab.Get(), 3);
    EXPECT_EQ(mView->GetTabSelection(), 0);

    mConsole->mLastOutputTarget.SetValue(DM_StripType(eStripType_VCA, 0));
    mConsole->GetTargetSideSwitch().SetValue(false);
    mView->ShowTargetInRecallSafe();
    EXPECT_EQ(gGUIMixcore->mGlobalSnapshotSafeTab.Get(), 1);
    EXPECT_EQ(gGUIMixcore->mRecallSafeOutputStripsTab.Get(), 33);
}

TEST_F(GUI_RecallSafeTest, ControlRRecallsTheSelectedSnapshotsAndRAloneDoesNothing)
{
    {
        // The lock covers only the editing of the list and its selection. The block ends before
        // the page is told of the change, so the page does its refresh with this lock released.
        DM_SnapshotsLock lock;
        DM_SnapshotList& list = *mConsole->GetSnapshotList();
        list.Resize(3);
        list[0].SetIsSelected(true);
        DM_Range range;
        range.mStartNumber = 1;
        range.mEndNumber = 1;
        // The selection is held twice, as a flag on the list entry and as a range in the console,
        // so the test sets both.
        mConsole->mSnapshotSelectionRange.SetValue(range);
    }
    mConsole->mCurrentSnapshot.SetValue(DM_SnapshotTarget{1});
    mPage->OnSnapshotListChanged();
    Draw();
    Take();
    // Picks out the messages to the first commander and shows their first two 32-bit words. The
    // size must be at least 12, the four header bytes plus two words.
    const auto commands = [&]
    {
        std::vector<std::string> sent;
        for (const SafeRequest& request : Sent())
            if (request.id == mConsole->mCommanders[0].GetPropertyID() &&
                request.bytes.size() >= 12)
            {
                int32_t words[2];
                std::memcpy(words, &request.bytes[4], sizeof(words));
                sent.push_back(std::to_string(words[0]) + " " + std::to_string(words[1]));
            }
        return sent;
    };
    // Without Control the key is reported as not handled, and no command goes out.
    EXPECT_FALSE(mView->OnKeyDown('R', 1, 0));
    EXPECT_THAT(commands(), IsEmpty());
    GUI_Utilities::SetModifierOverride(false, true, false);
    EXPECT_TRUE(mView->OnKeyDown('R', 1, 0));
    // The override is cleared right after the key so that it does not affect what follows. The
    // check above is an EXPECT, so this line runs even when it fails.
    GUI_Utilities::ClearModifierOverride();
    // Lets time pass and draws again before looking for the command, so that one sent after a
    // short delay is found too.
    Input().Advance(60);
    Draw();
    EXPECT_THAT(commands(), ElementsAre("5 3"));
}

TEST_F(GUI_RecallSafeTest, ThePivotRowPlacesTheListInItsHolder)
{
    // With no pivot row, the list sits at the top of its holder and the marker is hidden.
    mView->PlaceCurrentMarkerAt(-1);
    EXPECT_EQ(mView->GetTableHolder()->GetVerticalOffset(), 180);
    EXPECT_EQ(mView->GetTable()->GetPosition().y, 0);
    EXPECT_FALSE(mView->GetNamedPane("mPivotMarker")->IsVisible(false));
    mView->PlaceCurrentMarkerAt(3);
    // Three rows of 20 pixels move the list down by 60 inside the holder, and the holder's own
    // offset changes along with it.
    EXPECT_EQ(mView->GetTable()->GetPosition().y, 60);
    EXPECT_EQ(mView->GetTableHolder()->GetVerticalOffset(), 480);
    EXPECT_TRUE(mView->GetNamedPane("mPivotMarker")->IsVisible(false));
}
