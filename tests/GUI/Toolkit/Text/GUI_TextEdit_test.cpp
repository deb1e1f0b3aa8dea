// Text edit panes edited through their page's host: what ends an edit and what the pane keeps,
// the numerals-only and filtered fields, Tab between fields, the control chosen for a format and
// the host laid over the pane.
#include "GUI/Toolkit/Text/GUI_TextEditHost.h"
#include "GUI/Toolkit/Text/GUI_TextEditPane.h"
#include "Platform/GUI/Plt_Font.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

namespace
{
// In a format, this bit picks a one-line control and the low two bits the alignment: 0 left, 1
// centre, 2 right. Format 0x21 is therefore a centred single line, and plain 1 a centred
// multi-line field.
constexpr uint32_t cSingleLine = 0x20;
constexpr Plt_Colour cWhite = Plt_RGB(255, 255, 255);

class GUI_TextEditTest : public KtLog::ReportTest<>
{
protected:
    GUI_TextEditPane* MakeField(Plt_Point inAt, const char* inText, uint32_t inFormat = cSingleLine,
                                bool inTabStop = false, bool inNumeralsOnly = false)
    {
        return new GUI_TextEditPane(&mDesk.Page(), mDesk.Root(), inAt, {120, 20}, inText, cWhite,
                                    16, "Arial", inFormat, inTabStop, 32, inNumeralsOnly);
    }
    // Double-clicks the pane's middle.
    void Edit(GUI_TextEditPane* inPane)
    {
        const Plt_Rect& rect = inPane->GetWindowRect();
        mDesk.Desk().Click(rect.left + 10, rect.top + 10);
        mDesk.Desk().Click(rect.left + 10, rect.top + 10, 2);
        mDesk.Pump();
    }
    // The host belongs to the page and not to a field: it can still be asked for after the edited
    // pane is deleted.
    GUI_TextEditHost* Host() { return mDesk.Page().FindTextEditor(); }

    KtGUI::FakeShell mShell;
    KtGUI::PageDesk mDesk;
};

struct EndCase
{
    const char* name;
    const char* initial; // also the default text; null for none
    const char* typed;   // after the whole text was selected
    uint8_t endKey;
    const char* kept;
};

class GUI_TextEditEndTest : public GUI_TextEditTest, public testing::WithParamInterface<EndCase>
{
};
} // namespace

// A new edit has its whole text selected, so typing "Snare" over "Kick" gives "Snare" and not
// "KickSnare". After the end key the host must be hidden and the focus back on the page, whether
// the text was kept or dropped.
TEST_P(GUI_TextEditEndTest, AnEditEndsAsItsKeySays)
{
    const EndCase& c = GetParam();
    GUI_TextEditPane* field = MakeField({40, 40}, c.initial);
    Edit(field);
    ASSERT_TRUE(field->IsEditing());
    ASSERT_NE(Host(), nullptr);
    EXPECT_TRUE(Host()->IsVisible(false));
    // Typing an empty string would send no key at all and leave "Kick" in place, so the empty
    // cases erase the selection.
    if (*c.typed != 0)
        mDesk.Desk().Type(c.typed);
    else
        mDesk.Desk().Key(kVK_Back); // clears the selected text
    mDesk.Desk().Key(c.endKey);
    mDesk.Pump();
    EXPECT_EQ(std::string(field->GetText().c_str()), c.kept);
    EXPECT_FALSE(field->IsEditing());
    EXPECT_FALSE(Host()->IsVisible(false));
    EXPECT_EQ(Plt_Window::GetFocus(), &mDesk.Page());
}

// Return on an emptied field gives back "Kick" where that was the initial text, and keeps the
// empty text where the initial text was null.
INSTANTIATE_TEST_SUITE_P(
    Keys, GUI_TextEditEndTest,
    testing::Values(EndCase{"EnterCommits", "Kick", "Snare", kVK_Return, "Snare"},
                    EndCase{"EscapeDiscards", "Kick", "Snare", kVK_Escape, "Kick"},
                    EndCase{"EmptyTakesTheDefault", "Kick", "", kVK_Return, "Kick"},
                    EndCase{"EmptyWithoutDefaultStaysEmpty", nullptr, "", kVK_Return, ""}),
    [](const testing::TestParamInfo<EndCase>& inInfo) { return inInfo.param.name; });

TEST_F(GUI_TextEditTest, AClickElsewhereCommitsAndASelectedPaneIgnoresDoubleClicks)
{
    GUI_TextEditPane* field = MakeField({40, 40}, "Vox");
    Edit(field);
    mDesk.Desk().Type("Lead");
    mDesk.Desk().Click(300, 250); // on the page, outside the edit
    mDesk.Pump();
    EXPECT_STREQ(field->GetText().c_str(), "Lead");
    EXPECT_FALSE(field->IsEditing());

    field->SetSelected(true);
    Edit(field);
    EXPECT_FALSE(field->IsEditing());
}

TEST_F(GUI_TextEditTest, ANumeralsOnlyFieldBeepsAtLettersAndPastesButErases)
{
    GUI_TextEditPane* field = MakeField({40, 40}, "12", cSingleLine, false, true);
    Edit(field);
    Plt_WindowSystem& system = mDesk.Desk().System();
    const int32_t beeps = system.BeepCount();
    // The 4 replaces the selected "12", the a is refused with a beep and the 5 is appended, which
    // makes "45"; Control+V then adds a beep and no text.
    mDesk.Desk().Type("4a5");
    mDesk.Desk().Control('V');
    mDesk.Pump();
    EXPECT_EQ(system.BeepCount(), beeps + 2) << "the letter and Control+V";
    mDesk.Desk().Key(kVK_Back);
    mDesk.Desk().Key(kVK_Return);
    mDesk.Pump();
    EXPECT_STREQ(field->GetText().c_str(), "4");
}

TEST_F(GUI_TextEditTest, TheFilterReplacesCharactersAndEachTypedCharacterIsTold)
{
    struct Upper : GUI_TextEditPane
    {
        using GUI_TextEditPane::GUI_TextEditPane;
        bool FilterChar(uint32_t& inOutChar) override
        {
            // False means the character was not changed, not that it is refused: the space and the
            // 2 come through here and still reach the text.
            if (inOutChar < 'a' || inOutChar > 'z')
                return false;
            inOutChar -= 'a' - 'A';
            return true;
        }
        void OnTextChanged() override { ++changes; }
        int changes = 0;
    };
    auto* field = new Upper(&mDesk.Page(), mDesk.Root(), {40, 40}, {120, 20}, "", cWhite, 16,
                            "Arial", cSingleLine, false, 32, false);
    Edit(field);
    mDesk.Desk().Type("bus 2");
    mDesk.Desk().Key(kVK_Return);
    mDesk.Pump();
    EXPECT_STREQ(field->GetText().c_str(), "BUS 2");
    // Five typed characters must bring the count to 5: neither opening the edit nor Return may add
    // to it.
    EXPECT_EQ(field->changes, 5);
}

TEST_F(GUI_TextEditTest, TabAndShiftTabCommitAndMoveAlongTheTabStops)
{
    GUI_TextEditPane* first = MakeField({40, 40}, "One", cSingleLine, true);
    GUI_TextEditPane* second = MakeField({40, 80}, "Two", cSingleLine, true);
    GUI_TextEditPane* third = MakeField({40, 120}, "Three", cSingleLine, true);
    Edit(first);
    mDesk.Desk().Type("A");
    mDesk.Desk().Key(kVK_Tab);
    mDesk.Pump();
    EXPECT_STREQ(first->GetText().c_str(), "A");
    EXPECT_TRUE(second->IsEditing());
    mDesk.Desk().Type("B");
    // Shift has to be held around the Tab key and released again, or the plain Tab further down
    // would also go backwards.
    mDesk.Desk().KeyDown(kVK_LShift);
    mDesk.Desk().Key(kVK_Tab);
    mDesk.Desk().KeyUp(kVK_LShift);
    mDesk.Pump();
    EXPECT_STREQ(second->GetText().c_str(), "B");
    EXPECT_TRUE(first->IsEditing());
    // A field that goes away leaves the order of the others as it was.
    delete second;
    mDesk.Desk().Key(kVK_Tab);
    mDesk.Pump();
    EXPECT_TRUE(third->IsEditing());
}

TEST_F(GUI_TextEditTest, TheFormatChoosesTheControlAndTheHostFramesThePane)
{
    struct Case
    {
        uint32_t format;
        // Counts only for a single line, where it overrides the alignment: 0x21 with a password
        // gives the password control, while format 2 with one still gives the right-aligned
        // multi-line control.
        bool password;
        GUI_TextEditHost::EGUI_EditStyle style;
    };
    const Case cases[] = {
        {cSingleLine, false, GUI_TextEditHost::eGUI_EditStyle_Left},
        {cSingleLine | 1, false, GUI_TextEditHost::eGUI_EditStyle_Centre},
        {cSingleLine | 2, false, GUI_TextEditHost::eGUI_EditStyle_Right},
        {cSingleLine | 1, true, GUI_TextEditHost::eGUI_EditStyle_Password},
        {0, false, GUI_TextEditHost::eGUI_EditStyle_MultiLeft},
        {1, false, GUI_TextEditHost::eGUI_EditStyle_MultiCentre},
        {2, true, GUI_TextEditHost::eGUI_EditStyle_MultiRight},
    };
    for (const Case& c : cases)
    {
        GUI_TextEditPane* field = MakeField({60, 50}, "Text", c.format);
        field->SetPassword(c.password);
        field->BeginEditOnPage();
        mDesk.Pump();
        GUI_TextEditHost* host = Host();
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->GetCurrentControl(), &host->GetControl(c.style)) << c.format;
        // The control covers the pane from 4 pixels left to 4 right; the host frames it.
        const int32_t lineHeight =
            (c.format & cSingleLine) != 0 ? field->GetFont().Get()->Metrics().height : 20;
        // The pane spans 60 to 180, so the control runs from 56 to 184, 128 wide. Only its height
        // depends on the format: a single line takes the font's line height, a multi-line field
        // the pane's 20.
        EXPECT_EQ(host->GetCurrentControl()->GetWindowRect(),
                  (Plt_Rect{56, 50, 56 + 128, 50 + lineHeight}))
            << c.format;
        // Around the control the host leaves 4 pixels on the left, 5 on the right, 6 above and 7
        // below; for a multi-line field that is 52 to 189 across and 44 to 77 down.
        EXPECT_EQ(host->GetWindowRect(), (Plt_Rect{52, 44, 52 + 137, 44 + lineHeight + 13}));
        field->FocusWindow();
        delete field;
    }
}

TEST_F(GUI_TextEditTest, WithoutSelectAllTheCaretStartsAtTheEnd)
{
    GUI_TextEditPane* field = MakeField({40, 40}, "Kick");
    field->SetSelectAllOnBegin(false);
    Edit(field);
    GUI_EditControl* control = Host()->GetCurrentControl();
    // Start and end both at 4, the length of "Kick", mean nothing is selected; the s is then
    // appended instead of replacing the word.
    EXPECT_EQ(control->SelectionStart(), 4u);
    EXPECT_EQ(control->SelectionEnd(), 4u);
    mDesk.Desk().Type("s");
    mDesk.Desk().Key(kVK_Return);
    mDesk.Pump();
    EXPECT_STREQ(field->GetText().c_str(), "Kicks");
}

TEST_F(GUI_TextEditTest, APaneDeletedWhileEditedEndsTheEditQuietly)
{
    GUI_TextEditPane* field = MakeField({40, 40}, "Kick");
    GUI_TextEditPane* other = MakeField({40, 80}, "Snare");
    Edit(field);
    mDesk.Desk().Type("x");
    delete field;
    mDesk.Pump();
    EXPECT_FALSE(Host()->IsVisible(false));
    // The host outlives the pane and must let go of the control that was editing it; the second
    // field then shows that the host can be used again.
    EXPECT_EQ(Host()->GetCurrentControl(), nullptr);
    Edit(other);
    EXPECT_TRUE(other->IsEditing());
}
