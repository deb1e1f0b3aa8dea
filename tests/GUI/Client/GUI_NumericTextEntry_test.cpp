// Numeric entries and step buttons over a console in its real block (for the fine adjustment and
// the delay display unit), driven through the window system's input: drag threshold, throttle,
// fine adjustment mid-drag, typing and committing in the integer and decimal forms, Escape, the
// wheel, the repeat of a held step button, and the looks.
#include "GUI/Client/GUI_NumericTextEntry.h"

#include "GUI/Client/GUI_ControlEditInterface.h"

#include "Mixcore/Public/Model/DM_Control.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// A value of -1000..1000 shown as "<value> ms"; every write is recorded.
class FakeEntryValue : public GUI_NumericEditInterface
{
public:
    int32_t GetValue() override { return value; }
    void SetValue(int32_t inValue) override
    {
        value = inValue;
        written.push_back(inValue);
    }
    Cmn_String GetText() override
    {
        Cmn_String text(value);
        text += " ms";
        return text;
    }
    int32_t GetMinimum() override { return -1000; }
    int32_t GetMaximum() override { return 1000; }
    int32_t GetStepSize(bool inFine) override { return inFine ? 1 : 10; }
    bool IsHighlighted() override { return highlighted; }
    bool IsEnabled() override { return enabled; }

    int32_t value = 0;
    bool highlighted = false;
    bool enabled = true;
    std::vector<int32_t> written;
};

constexpr Plt_Point cEntryAt{50, 50};
constexpr Plt_Size cEntrySize{80, 20};
constexpr int32_t cEntryX = 90;
constexpr int32_t cEntryY = 60;

class GUI_NumericTextEntryTest : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        mDesk = std::make_unique<KtGUI::PageDesk>(Plt_Rect{0, 0, 300, 200});
    }
    void TearDown() override
    {
        mDesk.reset();
        Kt::ConsoleInBlock::TearDown();
    }

    GUI_NumericTextEntry* Entry()
    {
        return new GUI_NumericTextEntry(&mDesk->Page(), mDesk->Root(), cEntryAt, cEntrySize, 14,
                                        &mValue, 0xFFFFFF, 0x202020);
    }
    GUI_DecimalTextEntry* Decimal(int32_t inScale)
    {
        return new GUI_DecimalTextEntry(&mDesk->Page(), mDesk->Root(), cEntryAt, cEntrySize, 14,
                                        &mValue, 0xFFFFFF, 0, {}, 1, inScale);
    }
    void Press()
    {
        mDesk->Desk().Move(cEntryX, cEntryY);
        mDesk->Desk().Press(cEntryX, cEntryY);
        mDesk->Pump();
    }
    void MoveUp(int32_t inUp)
    {
        mDesk->Desk().Move(cEntryX, cEntryY - inUp);
        mDesk->Pump();
    }
    void Release()
    {
        mDesk->Desk().Release(cEntryX, cEntryY);
        mDesk->Pump();
    }
    // Clicks the entry, types the keys (text, or '\b' Back, '\r' Return, '\x1b' Escape).
    void ClickAndType(const std::string& inKeys)
    {
        Press();
        Release();
        for (char c : inKeys)
        {
            if (c == '\b' || c == '\r' || c == '\x1b')
                mDesk->Desk().Key(static_cast<uint8_t>(c));
            else
                mDesk->Desk().Type(std::string(1, c));
        }
        mDesk->Pump();
    }
    std::vector<int32_t> TakeWrites()
    {
        std::vector<int32_t> taken;
        taken.swap(mValue.written);
        return taken;
    }
    void SetFine(bool inFine) { mConsole->mStateSwitches[3].SetValue(inFine); }

    KtGUI::FakeShell mShell;
    FakeEntryValue mValue;
    std::unique_ptr<KtGUI::PageDesk> mDesk;
};
} // namespace

// Five pixels from the press are no drag; the sixth starts one, anchored there; up raises the
// value along the interface's drag rule (120 px over 2000 units, rounded half up toward zero),
// and a value already applied is not sent again.
TEST_F(GUI_NumericTextEntryTest, ADragStartsAfterFivePixelsAndUpRaisesTheValue)
{
    GUI_NumericTextEntry* entry = Entry();
    Press();
    EXPECT_TRUE(entry->IsEditing());
    MoveUp(5);
    MoveUp(-5);
    EXPECT_FALSE(entry->IsDragging());
    MoveUp(6);
    EXPECT_TRUE(entry->IsDragging());
    EXPECT_THAT(TakeWrites(), IsEmpty()) << "the move that starts a drag only anchors it";
    MoveUp(12);
    MoveUp(12);
    MoveUp(0);
    EXPECT_THAT(TakeWrites(), ElementsAre(100, -99));
    Release();
    EXPECT_TRUE(entry->IsEditing()) << "a click leaves the entry editing";
}

// With a 100 ms throttle, moves inside the interval wait; the timer then applies the latest
// distance once.
TEST_F(GUI_NumericTextEntryTest, AThrottledDragAppliesTheLatestDistanceWhenTheTimerFires)
{
    GUI_NumericTextEntry* entry = Entry();
    entry->SetDragThrottle(100);
    Press();
    MoveUp(6);
    MoveUp(12); // the press stamped the last step a throttle ago: applies at once
    EXPECT_THAT(TakeWrites(), ElementsAre(100));
    MoveUp(18);
    MoveUp(24);
    mDesk->Desk().Advance(50);
    mDesk->Pump();
    EXPECT_THAT(TakeWrites(), IsEmpty());
    mDesk->Desk().Advance(50);
    mDesk->Pump();
    EXPECT_THAT(TakeWrites(), ElementsAre(300));
    mDesk->Desk().Advance(200);
    mDesk->Pump();
    EXPECT_THAT(TakeWrites(), IsEmpty()) << "the timer lives only to its first tick";
}

// Fine adjustment taken up mid-drag continues from the value reached (960 px over the range).
TEST_F(GUI_NumericTextEntryTest, FineAdjustmentMidDragContinuesWithoutAJump)
{
    Entry();
    Press();
    MoveUp(6);
    MoveUp(18);
    EXPECT_THAT(TakeWrites(), ElementsAre(200));
    SetFine(true);
    MoveUp(18 + 1); // re-anchored at the last position: 1 px fine
    MoveUp(18 + 48);
    EXPECT_THAT(TakeWrites(), ElementsAre(202, 300));
    SetFine(false);
    MoveUp(18 + 48 + 6);
    EXPECT_THAT(TakeWrites(), ElementsAre(400));
}

// Typed texts and what Return commits: the integer form takes the number at the start of the
// text, a sign only first, and clamps to the interface's range; nothing readable commits 0.
TEST_F(GUI_NumericTextEntryTest, TypedTextsCommitTheirNumberHeldInTheRange)
{
    struct Case
    {
        const char* keys;
        int32_t scale; // 0: the integer entry
        int32_t committed;
    };
    const Case cases[] = {
        {"-5\r", 0, -5},
        {"5-\r", 0, 5},
        {"+42\r", 0, 42},
        {"5000\r", 0, 1000},
        {"-99999\r", 0, -1000},
        {"7\b\r", 0, 0},
        {".\r", 0, 0},
        {"12.7\r", 0, 12},
        {"12.35\r", 10, 123},
        {"1.2.3\r", 10, 12},
        {"1.2\b\b.5\r", 10, 15},
        {"-0.09\r", 10, 0},
        {"99999999999\r", 10, 1000},
        {"-99999999999\r", 10, -1000},
        {"12.35\r", 1, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "keys " << testing::PrintToString(c.keys) << " scale " << c.scale);
        mValue.value = 77;
        GUI_NumericTextEntry* entry =
            c.scale == 0 ? Entry() : static_cast<GUI_NumericTextEntry*>(Decimal(c.scale));
        ClickAndType(c.keys);
        EXPECT_THAT(TakeWrites(), ElementsAre(c.committed));
        EXPECT_FALSE(entry->IsEditing());
        EXPECT_NE(GUI_KeyHandler::GetFocused(), entry);
        delete entry;
    }
}

TEST_F(GUI_NumericTextEntryTest, ReturnWithoutTypingKeepsTheDragAndEscapeRestoresTheStartValue)
{
    mValue.value = 10;
    Entry();
    Press();
    MoveUp(6);
    MoveUp(12);
    Release();
    mDesk->Desk().Key(kVK_Return);
    mDesk->Pump();
    EXPECT_THAT(TakeWrites(), ElementsAre(110));

    Press();
    MoveUp(6);
    MoveUp(12);
    Release();
    mDesk->Desk().Type("3");
    mDesk->Desk().Key(kVK_Escape);
    mDesk->Pump();
    EXPECT_THAT(TakeWrites(), ElementsAre(210, 110)) << "Escape undoes drag and typing";
}

// The mode entry reads whole samples when the console shows delays in samples, else tenths.
TEST_F(GUI_NumericTextEntryTest, TheModeEntryScalesByTheDelayDisplayUnit)
{
    new GUI_ModeDecimalTextEntry(&mDesk->Page(), mDesk->Root(), cEntryAt, cEntrySize, 14, &mValue,
                                 0xFFFFFF, 0, {}, 1);
    mConsole->mDelayDisplayUnit.SetValue(0);
    ClickAndType("2.5\r");
    mConsole->mDelayDisplayUnit.SetValue(3);
    ClickAndType("2.5\r");
    EXPECT_THAT(TakeWrites(), ElementsAre(25, 2));
}

// The wheel steps by the coarse or (with Control) fine step; Alt wheel codes are taken; a
// disabled entry takes no wheel and a press does not start editing.
TEST_F(GUI_NumericTextEntryTest, TheWheelStepsAndADisabledEntryIgnoresInput)
{
    GUI_NumericTextEntry* entry = Entry();
    EXPECT_TRUE(entry->OnWheel(eGUI_Scroll_Up, false, false));
    EXPECT_TRUE(entry->OnWheel(eGUI_Scroll_Down, false, true));
    EXPECT_TRUE(entry->OnWheel(eGUI_Scroll_Left, false, false));
    EXPECT_FALSE(entry->OnWheel(eGUI_Scroll_PageUp, false, false));
    EXPECT_THAT(TakeWrites(), ElementsAre(10, 9));

    mValue.enabled = false;
    EXPECT_FALSE(entry->OnWheel(eGUI_Scroll_Up, false, false));
    Press();
    EXPECT_FALSE(entry->IsEditing());
    EXPECT_THAT(TakeWrites(), IsEmpty());
}

// An entry disabled while it is edited ends the edit, and commits what was typed, when the page
// refreshes it; a paint before that sends nothing and leaves the edit open.
TEST_F(GUI_NumericTextEntryTest, AnEntryDisabledMidEditCommitsOnRefreshNotInAPaint)
{
    GUI_NumericTextEntry* entry = Entry();
    ClickAndType("37");
    ASSERT_TRUE(entry->IsEditing());
    mValue.enabled = false;
    entry->Invalidate(false, false);
    mDesk->Pump();
    EXPECT_TRUE(entry->IsEditing());
    EXPECT_THAT(TakeWrites(), IsEmpty());

    entry->Refresh(false);
    EXPECT_FALSE(entry->IsEditing());
    EXPECT_THAT(TakeWrites(), ElementsAre(37));
}

// Held for a second: a step at the press, one at 330 ms, then every 55 ms (12 more); the
// release stops it.
TEST_F(GUI_NumericTextEntryTest, AHeldStepButtonRepeatsAfter330MsThenEvery55Ms)
{
    auto* button = new GUI_NumericStepButton(&mDesk->Page(), mDesk->Root(), {10, 10}, {16, 16},
                                             true, -1111, &mValue, 4);
    mDesk->Desk().Move(15, 15);
    mDesk->Desk().Press(15, 15);
    mDesk->Pump();
    // The writes so far, a millisecond before and at the first repeat and the second, and after
    // a second.
    const std::pair<int32_t, size_t> checks[] = {{0, 1},   {329, 1}, {330, 2},
                                                 {384, 2}, {385, 3}, {1000, 14}};
    int32_t now = 0;
    size_t writes = 0;
    for (const auto& [at, expected] : checks)
    {
        for (; now < at; ++now)
        {
            mDesk->Desk().Advance(1);
            mDesk->Pump();
        }
        writes += TakeWrites().size();
        EXPECT_EQ(writes, expected) << "at " << at << " ms";
    }
    EXPECT_TRUE(button->IsRepeating());
    mDesk->Desk().Release(15, 15);
    mDesk->Desk().Advance(500);
    mDesk->Pump();
    EXPECT_THAT(TakeWrites(), IsEmpty());
    EXPECT_EQ(mValue.value, 140);
}

// Stray input is reported, never the end of the GUI: a tick of a timer that is not the entry's or
// the button's changes nothing, and a second press while the step timer runs steps again and
// leaves one timer (the old one killed), so the repeat is not doubled.
TEST_F(GUI_NumericTextEntryTest, AStrayTickOrASecondPressIsReportedAndLeavesOneTimer)
{
    GUI_NumericTextEntry* entry = Entry();
    entry->SetDragThrottle(100);
    TakeReports();
    entry->OnTimer(77);
    auto* button = new GUI_NumericStepButton(&mDesk->Page(), mDesk->Root(), {10, 10}, {16, 16},
                                             true, -1111, &mValue, 4);
    button->OnTimer(78);
    EXPECT_THAT(TakeWrites(), IsEmpty());
    const std::string reports = TakeReports();
    const std::string stray = "'inTimerID == mTimerID' failed";
    const size_t first = reports.find(stray);
    ASSERT_NE(first, std::string::npos) << reports;
    EXPECT_NE(reports.find(stray, first + 1), std::string::npos) << reports;

    button->OnLButtonDown(0, 5, 5);
    mDesk->Desk().Advance(100);
    mDesk->Pump();
    button->OnLButtonDown(0, 5, 5);
    EXPECT_THAT(TakeReports(), testing::HasSubstr("'mTimerID==0' failed"));
    EXPECT_EQ(TakeWrites().size(), 2u);
    // 330 ms after the second press: one repeat, from the second press's timer alone.
    mDesk->Desk().Advance(329);
    mDesk->Pump();
    EXPECT_THAT(TakeWrites(), IsEmpty());
    mDesk->Desk().Advance(1);
    mDesk->Pump();
    EXPECT_EQ(TakeWrites().size(), 1u);
    EXPECT_EQ(TakeReports(), "") << "no tick of the killed timer arrives";
    button->OnLButtonUp(0, 5, 5);
}

// The grey of a page behind the entries.
class EntryPanel : public GUI_Pane
{
public:
    using GUI_Pane::GUI_Pane;
    void OnDraw() override
    {
        GetDC()->FillSolidRect({0, 0, GetWidth(), GetHeight()}, Plt_RGB(0x3A, 0x3F, 0x45));
    }
};

// Top: idle entries (plain; highlighted in a decimal entry, right-aligned inside its margins);
// bottom: one entry editing, first with its number selected, then after typing "-4.".
TEST_F(GUI_NumericTextEntryTest, EntriesInTheirLooksMatchTheGoldenPicture)
{
    static FakeEntryValue values[3];
    values[0].value = -12;
    values[1].value = 250;
    values[1].highlighted = true;
    values[2].value = 480;
    auto* panel = new EntryPanel(&mDesk->Page(), mDesk->Root(), {0, 0}, {160, 44});
    new GUI_NumericTextEntry(&mDesk->Page(), panel, {0, 0}, {80, 22}, 14, &values[0], 0xE0E0E0,
                             0x202020);
    new GUI_DecimalTextEntry(&mDesk->Page(), panel, {80, 0}, {80, 22}, 14, &values[1], 0xE0E0E0, 0,
                             {2, 0, 8, 0}, 2, 10);
    auto* editing = new GUI_NumericTextEntry(&mDesk->Page(), panel, {0, 22}, {80, 22}, 14,
                                             &values[2], 0xE0E0E0, 0x202020);
    Plt_Bitmap sheet(160, 44);
    const auto shoot =
        [&](int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight, int32_t inToX)
    {
        mDesk->Page().Invalidate();
        mDesk->Pump();
        Plt_Bitmap screen = mDesk->Display().Screen();
        Plt_DC(&sheet).BitBlt(inToX, inY, inWidth, inHeight, Plt_DC(&screen), inX, inY);
    };
    editing->BeginEdit();
    shoot(0, 0, 160, 44, 0);
    editing->AddChar('-');
    editing->AddChar('4');
    editing->AddChar('.');
    shoot(0, 22, 80, 22, 80);
    EXPECT_TRUE(Kt::MatchesGolden(sheet, "numeric_entries"));
}

// A send shows its bus name while idle and its value while the pointer is over it or it is being
// edited; a name too wide for the entry loses characters until it fits. Left: idle (name, cut to
// the width), right: hovered (value).
TEST_F(GUI_NumericTextEntryTest, ANameValueEntryShowsTheValueWhileHoveredOrEdited)
{
    GUI_NamedStripControlEditInterface send(46 + 9, 0); // bus 9: group 1 with 8 auxes
    send.SetStrip(nullptr, &Channel(0));
    send.SetNameTime(0);
    mConsole->mStrips.mGroupStrips[1].mName.SetValue(DM_Name<16>("Backing Vocals"));
    DM_Control& level = *DM_GetStripIntControl(Channel(0), 46 + 9);
    level.SetValue(level.mMaximum);
    auto* panel = new EntryPanel(&mDesk->Page(), mDesk->Root(), {0, 0}, {100, 40});
    auto* named = new GUI_NameValueTextEntry(&mDesk->Page(), panel, {0, 0}, {24, 20}, &send, 1126,
                                             1125, 0xE0E0E0, 0, {}, 1, 10);
    auto* hovered = new GUI_NameValueTextEntry(&mDesk->Page(), panel, {40, 0}, {60, 20}, &send,
                                               1126, 1125, 0xE0E0E0, 0, {}, 1, 10);
    mDesk->Page().Invalidate();
    mDesk->Pump();
    Plt_Bitmap screen = mDesk->Display().Screen();
    Plt_Bitmap sheet(100, 20);
    Plt_DC(&sheet).BitBlt(0, 0, 40, 20, Plt_DC(&screen), 0, 0);

    mDesk->Desk().Move(60, 10);
    mDesk->Pump();
    EXPECT_FALSE(send.IsNameMode());
    mDesk->Page().Invalidate();
    mDesk->Pump();
    screen = mDesk->Display().Screen();
    Plt_DC(&sheet).BitBlt(40, 0, 60, 20, Plt_DC(&screen), 40, 0);
    EXPECT_TRUE(Kt::MatchesGolden(sheet, "name_value_entries"));

    mDesk->Desk().Move(60, 35);
    mDesk->Pump();
    EXPECT_TRUE(send.IsNameMode());
    hovered->BeginEdit();
    EXPECT_FALSE(send.IsNameMode());
    hovered->EndEdit();
    EXPECT_TRUE(send.IsNameMode());
    EXPECT_FALSE(named->IsEditing());
}
