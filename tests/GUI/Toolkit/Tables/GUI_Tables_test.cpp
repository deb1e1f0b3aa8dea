// Tables on a headless page: hit-testing and the cell walk of the grid, the list's stretched row
// pictures and highlights, the text list's source, and a list of 999 rows in a scroll pane found,
// selected and scrolled with the mouse, the keyboard and the wheel; a golden picture of each kind.
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "GUI/Toolkit/Tables/GUI_TextListTable.h"
#include "GUI/Toolkit/Text/GUI_TextEditHost.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
constexpr Plt_Colour cBackdrop = 0x203040;
constexpr Plt_Colour cCellColour = 0x00C000;

std::string Line(const char* inFormat, int32_t inA, int32_t inB, const Plt_Rect& inR)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s %d,%d %d,%d,%d,%d", inFormat, inA, inB, inR.left, inR.top,
                  inR.right, inR.bottom);
    return text;
}

// A plain colour under everything.
class Backdrop : public GUI_Pane
{
public:
    using GUI_Pane::GUI_Pane;
    void OnDraw() override { GetDC()->FillSolidRect({0, 0, mWidth, mHeight}, cBackdrop); }
};

// A grid that logs its hooks and paints its cells in one colour.
class LogTable : public GUI_Table
{
public:
    LogTable(CGUIPage* inOwner, GUI_Pane* inParent, std::vector<std::string>& inLog)
        : GUI_Table(inOwner, inParent, {10, 10}, {}, 3, 2), mLog(inLog)
    {
        SetColumnWidth(50);
        SetRowHeight(20);
    }
    void DrawCell(Plt_DC* inDC, int32_t inRow, int32_t inColumn, const Plt_Rect& inCell) override
    {
        inDC->FillSolidRect(inCell, cCellColour);
        drawn.insert({inRow, inColumn});
    }
    void OnCellPress(uint32_t, int32_t, int32_t, int32_t inRow, int32_t inColumn,
                     const Plt_Rect& inCell) override
    {
        mLog.push_back(Line("press", inRow, inColumn, inCell));
    }
    void OnCellRightPress(uint32_t, int32_t, int32_t, int32_t inRow, int32_t inColumn,
                          const Plt_Rect& inCell) override
    {
        mLog.push_back(Line("right", inRow, inColumn, inCell));
    }
    bool OnCellDoubleClick(uint32_t, int32_t, int32_t, int32_t inRow, int32_t inColumn,
                           const Plt_Rect& inCell) override
    {
        mLog.push_back(Line("double", inRow, inColumn, inCell));
        return doubleClickTaken;
    }

    std::set<std::pair<int32_t, int32_t>> drawn;
    bool doubleClickTaken = false;

private:
    std::vector<std::string>& mLog;
};

// The page's side of a list: rows "Song n" but for two encores, a selection of rows and a log of
// what the table told it.
class SongSource : public GUI_TextListSource
{
public:
    explicit SongSource(std::vector<std::string>& inLog, int32_t inRows = 999)
        : mLog(inLog), mRows(inRows)
    {
    }

    Cmn_String GetRowText(int32_t inRow) override
    {
        if (auto it = renamed.find(inRow); it != renamed.end())
            return it->second.c_str();
        if (inRow == 700)
            return "Encore";
        if (inRow == 900)
            return "Encore Two";
        if (inRow == 3)
            return "A very long song title that runs past the end of its row";
        return Cmn_String().Printf("Song %d", inRow);
    }
    void SelectRow(int32_t inRow, uint32_t inFlags) override
    {
        mLog.push_back("select " + std::to_string(inRow) + " flags " + std::to_string(inFlags));
        // Control toggles a row, Shift extends from the last one, otherwise one row.
        if (inFlags & kMK_Control)
        {
            selected.count(inRow) ? (void)selected.erase(inRow) : (void)selected.insert(inRow);
        }
        else if ((inFlags & kMK_Shift) && current >= 0)
        {
            for (int32_t row = std::min(current, inRow); row <= std::max(current, inRow); ++row)
                selected.insert(row);
        }
        else
        {
            selected = {inRow};
        }
        current = inRow;
    }
    void ShowRowMenu(GUI_TextListTable*, int32_t inRow, Plt_Point inPoint, Plt_Window*) override
    {
        mLog.push_back("menu " + std::to_string(inRow) + " at " + std::to_string(inPoint.x) + "," +
                       std::to_string(inPoint.y));
    }
    bool IsRowSelected(int32_t inRow) override { return selected.count(inRow) != 0; }
    bool CanRename(int32_t inRow) override { return inRow != 5; }
    void RenameRow(int32_t inRow, const Cmn_String& inText) override
    {
        mLog.push_back("rename " + std::to_string(inRow) + " '" + inText.c_str() + "'");
        renamed[inRow] = inText.c_str();
    }
    bool FindRow(const Cmn_String& inText, bool inFromFirst, int32_t inDirection,
                 int32_t& outRow) override
    {
        const std::string wanted = Lower(inText.c_str());
        int32_t row = inFromFirst ? 0 : current + inDirection;
        for (; row >= 0 && row < mRows; row += inDirection)
        {
            if (Lower(GetRowText(row).c_str()).rfind(wanted, 0) == 0)
            {
                outRow = row;
                return true;
            }
        }
        return false;
    }
    int32_t GetRowCount() override { return mRows; }
    int32_t GetSelectedRow() override { return current; }
    int32_t GetSelectedCount() override { return static_cast<int32_t>(selected.size()); }
    void OnPopupText(GUI_TextListTable*, const Cmn_String& inText, int32_t inFirst,
                     int32_t inSecond) override
    {
        mLog.push_back(std::string("popup ") + inText.c_str() + " " + std::to_string(inFirst) +
                       ":" + std::to_string(inSecond));
    }

    std::set<int32_t> selected;
    std::map<int32_t, std::string> renamed;
    int32_t current = -1;

private:
    static std::string Lower(std::string inText)
    {
        for (char& c : inText)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return inText;
    }
    std::vector<std::string>& mLog;
    int32_t mRows;
};

// A list of a page: type-to-find runs over the source and selects the match with flags 1.
class SongList : public GUI_TextListTable
{
public:
    SongList(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, int32_t inWidth,
             SongSource* inSource)
        : GUI_TextListTable(inOwner, inParent, inPosition, {inWidth, 0}, 0, 1, inSource)
    {
        SyncRowCount();
    }
    bool WantsKeyFocus() override { return true; }
    int32_t Find(const Cmn_String& inText, int32_t inMode) override
    {
        int32_t row = -1;
        if (!mSource->FindRow(inText, inMode == eGUI_FindMode_First,
                              inMode == eGUI_FindMode_Previous ? -1 : 1, row))
        {
            return eGUI_Find_NoMatch;
        }
        mSource->SelectRow(row, 1);
        BringCellIntoView(row, 0);
        Invalidate(false, true);
        return eGUI_Find_Found;
    }
    int32_t GetHighlightKind(int32_t inRow) override { return highlightKinds ? inRow % 4 : 0; }

    bool highlightKinds = false;
};

class GUI_TablesTest : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        KtGUI::UseBuiltPack();
        new Backdrop(&mDesk.Page(), mDesk.Root(), {0, 0}, {400, 300});
    }
    Plt_Colour ScreenPixel(int32_t inX, int32_t inY)
    {
        Plt_Bitmap screen = mDesk.Display().Screen();
        return Plt_DC(&screen).GetPixel(inX, inY) & 0xFFFFFF;
    }

    KtGUI::FakeShell mShell;
    KtGUI::PageDesk mDesk{{0, 0, 400, 300}};
    std::vector<std::string> mLog;
};
} // namespace

TEST_F(GUI_TablesTest, PressesBecomeCellEventsAndOutsideTheCellsNoHookRuns)
{
    auto* table = new LogTable(&mDesk.Page(), mDesk.Root(), mLog);
    EXPECT_EQ(table->GetWindowRect(), (Plt_Rect{10, 10, 110, 70}));
    mDesk.Desk().Click(10 + 75, 10 + 25);
    mDesk.Desk().Press(10 + 20, 10 + 59, Kt::Raw::eButton_Right);
    mDesk.Desk().Release(10 + 20, 10 + 59, Kt::Raw::eButton_Right);
    mDesk.Pump();
    EXPECT_THAT(mLog, ElementsAre("press 1,1 50,20,100,40", "right 2,0 0,40,50,60"));
    mLog.clear();
    // A pane larger than its cells: below the last row and right of the last column.
    EXPECT_TRUE(table->OnLButtonDown(0, 20, 60));
    EXPECT_TRUE(table->OnRButtonDown(0, 100, 10));
    EXPECT_TRUE(table->OnDoubleClick(0, 20, 75));
    EXPECT_THAT(mLog, IsEmpty());
    // A double click answers what the cell's hook answers.
    EXPECT_FALSE(table->OnDoubleClick(0, 5, 5));
    table->doubleClickTaken = true;
    EXPECT_TRUE(table->OnDoubleClick(0, 55, 5));
    EXPECT_THAT(mLog, ElementsAre("double 0,0 0,0,50,20", "double 0,1 50,0,100,20"));
}

TEST_F(GUI_TablesTest, OnlyTheCellsThatMeetTheRepaintedAreaAreDrawn)
{
    auto* table = new LogTable(&mDesk.Page(), mDesk.Root(), mLog);
    table->AddRows(7, false);
    table->AddColumns(3, false);
    EXPECT_EQ(table->GetWindowRect(), (Plt_Rect{10, 10, 260, 210}));
    mDesk.Pump();
    table->drawn.clear();
    const Plt_Rect area{10 + 60, 10 + 45, 10 + 101, 10 + 61};
    mDesk.Page().InvalidateRect(&area);
    mDesk.Pump();
    using Cell = std::pair<int32_t, int32_t>;
    EXPECT_EQ(table->drawn, (std::set<Cell>{{2, 1}, {2, 2}, {3, 1}, {3, 2}}));
}

TEST_F(GUI_TablesTest, RemovedRowsArePaintedOverWhenTheTableShrinksWithARedraw)
{
    auto* table = new LogTable(&mDesk.Page(), mDesk.Root(), mLog);
    mDesk.Page().Invalidate();
    mDesk.Pump();
    ASSERT_EQ(ScreenPixel(30, 65), cCellColour);
    table->AddRows(-2, true);
    mDesk.Pump();
    EXPECT_EQ(table->GetHeight(), 20);
    EXPECT_EQ(ScreenPixel(30, 65), cBackdrop);
    EXPECT_EQ(ScreenPixel(30, 15), cCellColour);
}

TEST_F(GUI_TablesTest, AStretchedPictureKeepsItsCapsAndRepeatsItsMiddle)
{
    // A 16-pixel picture whose columns are told apart by their red value.
    Plt_Bitmap stripes(16, 20);
    {
        Plt_DC dc(&stripes);
        for (int32_t x = 0; x < 16; ++x)
            dc.FillSolidRect({x, 0, x + 1, 20}, static_cast<Plt_Colour>(10 * (x + 1)));
    }
    GUI_Bitmap picture(0);
    ASSERT_TRUE(picture.Attach(std::move(stripes)));
    SongSource source(mLog, 3);
    SongList list(&mDesk.Page(), nullptr, {0, 0}, 40, &source);
    const auto sources = [&](int32_t inX, int32_t inWidth)
    {
        Plt_Bitmap row(40, 1);
        Plt_DC dc(&row);
        dc.FillSolidRect({0, 0, 40, 1}, 0);
        list.DrawStretched(&dc, &picture, inX, 0, inWidth, 1);
        std::vector<int32_t> columns;
        for (int32_t x = inX; x < inX + inWidth; ++x)
            columns.push_back(static_cast<int32_t>(dc.GetPixel(x, 0) & 0xFF) / 10 - 1);
        return columns;
    };
    // The left piece to 12, the middle (4 to 11) twice, and the last piece ends with the right cap.
    std::vector<int32_t> expected;
    for (int32_t x = 0; x < 40; ++x)
        expected.push_back(x < 12 ? x : x < 28 ? 4 + (x - 12) % 8 : x - 24);
    EXPECT_EQ(sources(0, 40), expected);
    EXPECT_EQ(sources(30, 10), std::vector<int32_t>(expected.begin() + 30, expected.end()));
    EXPECT_EQ(sources(37, 3), (std::vector<int32_t>{13, 14, 15}));
}

TEST_F(GUI_TablesTest, TheTextListHandsPressesMenusAndAnswersToItsSource)
{
    SongSource source(mLog, 7);
    auto* list = new SongList(&mDesk.Page(), mDesk.Root(), {10, 10}, 180, &source);
    EXPECT_EQ(list->GetRowCount(), 7);
    EXPECT_EQ(list->GetWindowRect(), (Plt_Rect{10, 10, 190, 150}));
    EXPECT_EQ(list->GetVerticalScrollUnit(), 20);
    mDesk.Pump();
    // Plain, Shift and Control presses select one row, a range and toggle a row.
    mDesk.Desk().Click(50, 10 + 25);
    mDesk.Desk().KeyDown(kVK_LShift);
    mDesk.Desk().Click(50, 10 + 85);
    mDesk.Desk().KeyUp(kVK_LShift);
    mDesk.Desk().KeyDown(kVK_LControl);
    mDesk.Desk().Click(50, 10 + 45);
    mDesk.Desk().KeyUp(kVK_LControl);
    mDesk.Desk().Press(60, 10 + 125, Kt::Raw::eButton_Right);
    mDesk.Desk().Release(60, 10 + 125, Kt::Raw::eButton_Right);
    mDesk.Pump();
    EXPECT_THAT(mLog, ElementsAre("select 1 flags 1", "select 4 flags 5", "select 2 flags 9",
                                  "menu 6 at 60,135"));
    EXPECT_EQ(source.selected, (std::set<int32_t>{1, 3, 4}));
    mLog.clear();
    list->OnPopupText("Rename", 4, 2);
    EXPECT_THAT(mLog, ElementsAre("popup Rename 4:2"));
}

TEST_F(GUI_TablesTest, RenamingARowCommitsOnEnterAndTabAndCancelsOnEscape)
{
    SongSource source(mLog, 6);
    auto* list = new SongList(&mDesk.Page(), mDesk.Root(), {10, 10}, 180, &source);
    mDesk.Pump();
    const auto doubleClick = [&](int32_t inRow)
    {
        mDesk.Desk().Click(50, 10 + inRow * 20 + 10);
        mDesk.Desk().Click(50, 10 + inRow * 20 + 10, 2);
        mDesk.Pump();
    };
    GUI_TextListRenameField& field = list->GetRenameField();
    doubleClick(2);
    ASSERT_TRUE(field.IsEditing());
    EXPECT_EQ(field.GetWindowRect().top, 10 + 40 - 1);
    EXPECT_EQ(mDesk.Page().FindTextEditor()->GetCurrentControl()->GetText(), "Song 2");
    mDesk.Desk().Type("Bass");
    mDesk.Desk().Inject(Kt::Raw::Text(":")); // a character a file name cannot hold
    mDesk.Desk().Type(" DI");
    mDesk.Desk().Key(kVK_Return);
    mDesk.Pump();
    EXPECT_FALSE(field.IsEditing());
    EXPECT_EQ(source.renamed[2], "Bass- DI");

    doubleClick(4);
    mDesk.Desk().Type("Gone");
    mDesk.Desk().Key(kVK_Escape);
    mDesk.Pump();
    EXPECT_EQ(source.renamed.count(4), 0u);

    // Tab on the last row commits it and goes on with row 0; Shift+Tab goes back round.
    mLog.clear();
    list->BeginRename(5, 0);
    mDesk.Desk().Type("Last");
    mDesk.Desk().Key(kVK_Tab);
    mDesk.Pump();
    EXPECT_EQ(field.GetRow(), 0);
    mDesk.Desk().KeyDown(kVK_LShift);
    mDesk.Desk().Key(kVK_Tab);
    mDesk.Desk().KeyUp(kVK_LShift);
    mDesk.Desk().Key(kVK_Escape);
    mDesk.Pump();
    EXPECT_THAT(mLog, ElementsAre("select 5 flags 2", "rename 5 'Last'", "select 0 flags 2",
                                  "rename 0 'Song 0'", "select 5 flags 2"));
    // A row the source keeps from renaming: the double click is taken and nothing is edited.
    EXPECT_TRUE(list->OnDoubleClick(0, 20, 5 * 20 + 5));
    EXPECT_FALSE(field.IsEditing());
}

TEST_F(GUI_TablesTest, TypeToFindTheKeysAndTheWheelSelectAndScrollALongList)
{
    SongSource source(mLog);
    auto* pane = new GUI_ScrollPane(&mDesk.Page(), mDesk.Root(), {10, 10}, {200, 110});
    auto* list = new SongList(&mDesk.Page(), pane, {0, 0}, 200, &source);
    auto* bar = new GUI_VScrollBar(&mDesk.Page(), mDesk.Root(), {212, 10}, {20, 250});
    bar->AttachScrollPane(pane);
    mDesk.Page().SetScrollTargets(nullptr, bar);
    EXPECT_EQ(bar->GetMaximum(), 999 - 5);
    mDesk.Pump();
    mDesk.Desk().Click(50, 15); // the list takes the keys
    mDesk.Pump();
    mLog.clear();
    const auto offset = [&]
    {
        return pane->GetScrollOffset().y;
    };

    mDesk.Desk().Type("enc");
    mDesk.Pump();
    EXPECT_EQ(source.current, 700);
    EXPECT_EQ(offset(), 701 * 20 - 110); // the row's bottom at the pane's bottom
    EXPECT_EQ(bar->GetValue(), 696);
    mDesk.Desk().Key(kVK_Tab); // the next match
    mDesk.Pump();
    EXPECT_EQ(source.current, 900);
    mDesk.Desk().KeyDown(kVK_LShift);
    mDesk.Desk().Key(kVK_Tab); // and back
    mDesk.Desk().KeyUp(kVK_LShift);
    mDesk.Pump();
    EXPECT_EQ(source.current, 700);
    EXPECT_THAT(mLog, ElementsAre("select 700 flags 1", "select 700 flags 1", "select 700 flags 1",
                                  "select 900 flags 1", "select 700 flags 1"));
    EXPECT_THAT(mShell.Take(), testing::Contains("footer 4 Find 'enc' -1"));

    // The wheel and the scroll keys move the list by rows and pages through the bar.
    bar->ScrollToStart();
    Kt::Raw wheel = Kt::Raw::Pointer(Kt::Raw::eKind_Wheel, 50, 50);
    wheel.wheelY = -1;
    mDesk.Desk().Inject(wheel);
    mDesk.Pump();
    EXPECT_EQ(offset(), 20);
    mDesk.Desk().Key(kVK_Next);
    mDesk.Pump();
    EXPECT_EQ(offset(), 20 + 4 * 20);
    mDesk.Desk().Key(kVK_End);
    mDesk.Pump();
    EXPECT_EQ(offset(), (999 - 5) * 20);
    // The last row is drawn at the pane's bottom.
    EXPECT_EQ(list->GetWindowRect().bottom, pane->GetWindowRect().top + 100);
}

// Every kind in one picture: a text list with the three highlights and a fourth kind that shows
// none, scrolled to half a row; a vertical bar with a hovered button; a horizontal bar held on its
// page-forward button; a bar with nothing to scroll.
TEST_F(GUI_TablesTest, ListsAndBarsMatchTheGoldenPicture)
{
    SongSource source(mLog, 30);
    source.selected = {1, 2, 3, 4};
    auto* pane = new GUI_ScrollPane(&mDesk.Page(), mDesk.Root(), {10, 10}, {200, 110});
    auto* list = new SongList(&mDesk.Page(), pane, {0, 0}, 200, &source);
    list->highlightKinds = true;
    auto* bar = new GUI_VScrollBar(&mDesk.Page(), mDesk.Root(), {212, 10}, {20, 200});
    bar->AttachScrollPane(pane);
    pane->ScrollToPixels(0, 10);
    bar->OnMouseMove(0, 10, bar->GetPartRect(eGUI_ScrollPart_LineForward).top + 3, false);
    auto* across = new GUI_HScrollBar(&mDesk.Page(), mDesk.Root(), {10, 230}, {200, 20});
    across->SetMaximum(10);
    across->SetPage(3);
    across->ScrollBy(4);
    const Plt_Rect& held = across->GetPartRect(eGUI_ScrollPart_PageForward);
    across->OnLButtonDown(0, held.left + 2, held.top + 2);
    new GUI_VScrollBar(&mDesk.Page(), mDesk.Root(), {240, 10}, {20, 200});

    mDesk.Page().Invalidate();
    mDesk.Pump();
    Plt_Bitmap screen = mDesk.Display().Screen();
    Plt_Bitmap sheet(270, 260);
    Plt_DC(&sheet).BitBlt(0, 0, sheet.Width(), sheet.Height(), Plt_DC(&screen), 0, 0);
    EXPECT_TRUE(Kt::MatchesGolden(sheet, "tables"));
    across->OnLButtonUp(0, held.left + 2, held.top + 2);
}

// A list scrolled moves the rows still in view on the screen and draws only those coming into
// view, yet every step must look exactly as the list drawn whole: after line and page steps both
// ways, half-row offsets, a row changed and not yet painted when the list moves, and a pane lying
// over the list (which must not move with it).
TEST_F(GUI_TablesTest, AScrolledListLooksAsTheListDrawnWhole)
{
    struct CountingSource : SongSource
    {
        using SongSource::SongSource;
        Cmn_String GetRowText(int32_t inRow) override
        {
            asked.push_back(inRow);
            return SongSource::GetRowText(inRow);
        }
        std::vector<int32_t> asked;
    } source(mLog);
    source.selected = {2, 3, 9, 14, 15};
    auto* pane = new GUI_ScrollPane(&mDesk.Page(), mDesk.Root(), {10, 10}, {200, 110});
    auto* list = new SongList(&mDesk.Page(), pane, {0, 0}, 200, &source);
    auto* bar = new GUI_VScrollBar(&mDesk.Page(), mDesk.Root(), {212, 10}, {20, 250});
    bar->AttachScrollPane(pane);
    mDesk.Page().Invalidate();
    mDesk.Pump();
    // The list and what lies around it (the bar is drawn on its own).
    const auto pixels = [&]
    {
        Plt_Bitmap screen = mDesk.Display().Screen();
        Plt_DC dc(&screen);
        std::vector<Plt_Colour> out;
        for (int32_t y = 0; y < 130; ++y)
            for (int32_t x = 0; x < 211; ++x)
                out.push_back(dc.GetPixel(x, y) & 0xFFFFFF);
        return out;
    };
    const auto expectAsDrawnWhole = [&](const char* inStep)
    {
        SCOPED_TRACE(inStep);
        mDesk.Pump();
        const std::vector<Plt_Colour> scrolled = pixels();
        mDesk.Page().Invalidate();
        mDesk.Pump();
        EXPECT_TRUE(scrolled == pixels());
    };

    source.asked.clear();
    bar->ScrollBy(1);
    mDesk.Pump();
    // The half-shown row becomes whole and the next comes in half: only they are drawn.
    EXPECT_THAT(source.asked, ElementsAre(5, 6)) << "rows still in view are moved, not drawn";
    expectAsDrawnWhole("one line on");

    bar->ScrollBy(3);
    expectAsDrawnWhole("three lines on");
    bar->ScrollBy(bar->GetPage() - 1);
    expectAsDrawnWhole("a page on");
    bar->ScrollBy(-2);
    expectAsDrawnWhole("two lines back");
    pane->ScrollToPixels(0, 10 * 20 + 7);
    expectAsDrawnWhole("to a part of a row");
    pane->ScrollByPixels(0, -13);
    expectAsDrawnWhole("back by a part of a row");

    // A row's look changes and the list moves before the page paints it.
    source.selected.insert(12);
    list->InvalidateCell(12, 0, false);
    bar->ScrollBy(1);
    expectAsDrawnWhole("a changed row moved before its paint");

    // A pane drawn over the list stays where it is.
    new Backdrop(&mDesk.Page(), mDesk.Root(), {60, 40}, {40, 30});
    mDesk.Page().Invalidate();
    mDesk.Pump();
    bar->ScrollBy(2);
    expectAsDrawnWhole("under a pane drawn over it");
}

// Line and page steps both ways from a table of places (top, a part of a row, the middle, the
// end): the screen after the step equals the same page drawn whole, highlights and all.
TEST_F(GUI_TablesTest, EveryStepFromEveryPlaceLooksAsTheListDrawnWhole)
{
    SongSource source(mLog);
    for (int32_t row = 0; row < 999; row += 3)
        source.selected.insert(row);
    auto* pane = new GUI_ScrollPane(&mDesk.Page(), mDesk.Root(), {10, 10}, {200, 110});
    auto* list = new SongList(&mDesk.Page(), pane, {0, 0}, 200, &source);
    list->highlightKinds = true;
    auto* bar = new GUI_VScrollBar(&mDesk.Page(), mDesk.Root(), {212, 10}, {20, 250});
    bar->AttachScrollPane(pane);
    const int32_t page = bar->GetPage() - 1;
    const int32_t last = (999 * 20 - 110);
    // The list and what lies around it (the bar is drawn on its own), every byte.
    const auto pixels = [&]
    {
        mDesk.Pump();
        const Plt_Bitmap screen = mDesk.Display().Screen();
        std::vector<Plt_Pixel> out;
        for (int32_t y = 0; y < 130; ++y)
            out.insert(out.end(), screen.Row(y), screen.Row(y) + 211);
        return out;
    };
    for (const int32_t place : {0, 20, 7 * 20 + 9, 500 * 20, last - 20, last})
    {
        for (const int32_t step : {1, -1, page, -page, 2 * page})
        {
            SCOPED_TRACE("from " + std::to_string(place) + " by " + std::to_string(step));
            pane->ScrollToPixels(0, place);
            mDesk.Page().Invalidate();
            mDesk.Pump();
            bar->ScrollBy(step);
            const std::vector<Plt_Pixel> scrolled = pixels();
            mDesk.Page().Invalidate();
            EXPECT_TRUE(scrolled == pixels());
        }
    }
}

// The row picture behind each row is the picture stretched across the row, at any offset and
// after the column's width changes.
TEST_F(GUI_TablesTest, EveryRowShowsTheRowPictureStretchedAcrossIt)
{
    struct BlankSource : SongSource
    {
        using SongSource::SongSource;
        Cmn_String GetRowText(int32_t) override { return ""; }
    } source(mLog, 30);
    auto* pane = new GUI_ScrollPane(&mDesk.Page(), mDesk.Root(), {10, 10}, {200, 110});
    auto* list = new SongList(&mDesk.Page(), pane, {0, 0}, 200, &source);
    GUI_Bitmap* picture = gBitmapMap.GetBitmap(-813);
    for (const int32_t width : {200, 150})
    {
        SCOPED_TRACE(width);
        list->SetColumnWidth(width);
        pane->ScrollToPixels(0, 3 * 20 + 7);
        mDesk.Page().Invalidate();
        mDesk.Pump();
        Plt_Bitmap row(width, 20);
        Plt_DC rowDC(&row);
        list->DrawStretched(&rowDC, picture, 0, 0, width, 20);
        const Plt_Bitmap screen = mDesk.Display().Screen();
        int32_t wrong = 0;
        for (int32_t y = 0; y < 110; ++y)
            for (int32_t x = 0; x < width; ++x)
                wrong += screen.GetPixel(10 + x, 10 + y) != row.GetPixel(x, (y + 7) % 20);
        EXPECT_EQ(wrong, 0);
    }
}
