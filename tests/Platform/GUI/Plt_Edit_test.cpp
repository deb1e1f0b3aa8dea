// Edit controls driven by scripted input: typing, selecting, the clipboard, a character filter,
// scrolling, wrapping, masking, alignment and the text limit.
#include "Kt_Desk.h"

#include "Platform/GUI/Plt_Edit.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "Platform/Plt_Clipboard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using Kt::Desk;
using Kt::LogWindow;
using Kt::Raw;
using testing::Contains;

class MemoryClipboard : public Plt_ClipboardBackend
{
public:
    bool Open() override { return true; }
    void Empty() override { mHas = false; }
    bool SetText(const std::string& inText) override
    {
        mText = inText;
        mHas = true;
        return true;
    }
    bool GetText(std::string& outText) override
    {
        outText = mText;
        return mHas;
    }

    std::string mText;
    bool mHas = false;
};

// Refuses 'x' and turns '-' into '_'.
class FilteringEdit : public Plt_Edit
{
protected:
    bool FilterChar(char& ioChar) override
    {
        if (ioChar == '-')
            ioChar = '_';
        return ioChar != 'x';
    }
};

struct EditDesk : testing::Test
{
    Plt_HeadlessDisplay display;
    Desk desk{display, [this](const Raw& inInput)
              {
                  display.Inject(inInput);
              }};
    std::vector<std::string> log;
    LogWindow host{"host", log, Plt_RGB(200, 200, 200)};
    MemoryClipboard clipboard;
    Plt_ClipboardBackend* previous = nullptr;

    void SetUp() override
    {
        previous = Plt_SetClipboardBackend(&clipboard);
        ASSERT_TRUE(
            host.Create("Host", "Host", kWS_Popup | kWS_Visible, 0, {0, 0, 1024, 768}, nullptr));
        host.onMessage = [this](uint32_t inMessage, uintptr_t, intptr_t)
        {
            if (inMessage == kWM_LButtonDown)
                host.SetFocus();
            return false;
        };
    }
    void TearDown() override { Plt_SetClipboardBackend(previous); }

    std::string Line(uint32_t inCode, uint32_t inId)
    {
        return "host command " + std::to_string(inId) + "/" + std::to_string(inCode);
    }
    void Shifted(uint8_t inKey)
    {
        desk.KeyDown(kVK_LShift);
        desk.Key(inKey);
        desk.KeyUp(kVK_LShift);
    }
    // The pixels of a screen rectangle, row by row.
    std::vector<Plt_Pixel> Pixels(const Plt_Rect& inRect) const
    {
        std::vector<Plt_Pixel> pixels;
        for (int32_t y = inRect.top; y < inRect.bottom; ++y)
            for (int32_t x = inRect.left; x < inRect.right; ++x)
                pixels.push_back(display.Screen().GetPixel(x, y) & 0xFFFFFF);
        return pixels;
    }
};

TEST_F(EditDesk, TakesTypedTextASelectionAPasteAndAFilterThatRefusesACharacter)
{
    FilteringEdit edit;
    ASSERT_TRUE(edit.Create(kES_AutoHScroll | kWS_Visible, {100, 100, 300, 116}, host, 5));
    desk.Click(150, 108);
    desk.Type("Hello");
    desk.Pump();
    EXPECT_EQ(Plt_Window::GetFocus(), &edit);
    EXPECT_EQ(edit.GetText(), "Hello");
    EXPECT_EQ(edit.Caret(), 5u);

    Shifted(kVK_Home);
    desk.Control('C');
    desk.Pump();
    EXPECT_EQ(edit.SelectionStart(), 0u);
    EXPECT_EQ(edit.SelectionEnd(), 5u);
    EXPECT_EQ(clipboard.mText, "Hello");

    desk.Key(kVK_End);
    desk.Type(" ");
    desk.Control('V');
    desk.Pump();
    EXPECT_EQ(edit.GetText(), "Hello Hello");

    const int32_t beeps = desk.System().BeepCount();
    desk.Type("axb-");
    desk.Pump();
    EXPECT_EQ(edit.GetText(), "Hello Helloab_");
    EXPECT_EQ(desk.System().BeepCount(), beeps + 1);

    // Back and Delete, a word selected with Control and Shift, a cut.
    desk.Key(kVK_Back);
    desk.Key(kVK_Home);
    desk.Key(kVK_Delete);
    desk.KeyDown(kVK_LControl);
    Shifted(kVK_Right);
    desk.KeyUp(kVK_LControl);
    desk.Control('X');
    desk.Pump();
    EXPECT_EQ(clipboard.mText, "ello ");
    EXPECT_EQ(edit.GetText(), "Helloab");

    // A click elsewhere takes the focus: the parent is told the edit lost it.
    log.clear();
    desk.Click(10, 10);
    desk.Pump();
    EXPECT_THAT(log, Contains(Line(kEN_KillFocus, 5)));
    EXPECT_NE(Plt_Window::GetFocus(), &edit);
}

TEST_F(EditDesk, ASingleLineScrollsToKeepTheCaretInViewOrRefusesWhatDoesNotFit)
{
    Plt_Edit scrolling;
    Plt_Edit fixed;
    ASSERT_TRUE(scrolling.Create(kES_AutoHScroll | kWS_Visible, {100, 100, 160, 116}, host, 1));
    ASSERT_TRUE(fixed.Create(kWS_Visible, {100, 200, 160, 216}, host, 2));
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    scrolling.SetFocus();
    desk.Type(letters);
    desk.Pump();
    EXPECT_EQ(scrolling.GetText(), letters);
    EXPECT_GT(scrolling.HorizontalScroll(), 0);
    desk.Key(kVK_Home);
    desk.Pump();
    EXPECT_EQ(scrolling.HorizontalScroll(), 0);

    fixed.SetFocus();
    const int32_t beeps = desk.System().BeepCount();
    desk.Type(letters);
    desk.Pump();
    EXPECT_LT(fixed.GetText().size(), letters.size());
    EXPECT_EQ(letters.rfind(fixed.GetText(), 0), 0u) << "what fits was kept, in order";
    EXPECT_GT(desk.System().BeepCount(), beeps);
}

TEST_F(EditDesk, AMultiLineWrapsWordsAndKeepsLineBreaksWhole)
{
    Plt_Edit edit;
    ASSERT_TRUE(edit.Create(kES_Multiline | kWS_Visible, {100, 100, 170, 160}, host, 1));
    edit.SetText("one two three four five six");
    edit.SetFocus();
    desk.Key(kVK_End);
    desk.Pump();
    const uint32_t firstLineEnd = edit.Caret();
    EXPECT_GT(firstLineEnd, 0u);
    EXPECT_LT(firstLineEnd, edit.GetText().size()) << "End stops at the end of the wrapped line";
    EXPECT_EQ(edit.GetText()[firstLineEnd - 1], ' ') << "wrapped after a blank";
    desk.Key(kVK_Down);
    desk.Pump();
    EXPECT_GT(edit.Caret(), firstLineEnd);

    edit.SetText("ab");
    edit.SendMessage(kEM_SetSel, 2, 2);
    desk.Key(kVK_Return);
    desk.Type("cd");
    desk.Pump();
    EXPECT_EQ(edit.GetText(), "ab\r\ncd");
    edit.SendMessage(kEM_SetSel, 4, 4);
    desk.Key(kVK_Back);
    desk.Pump();
    EXPECT_EQ(edit.GetText(), "abcd") << "one Back takes the whole line break";
}

TEST_F(EditDesk, APasswordShowsMasksAndAlignmentPlacesTheText)
{
    Plt_Edit password;
    Plt_Edit stars;
    Plt_Edit right;
    ASSERT_TRUE(password.Create(kES_Password | kES_AutoHScroll | kWS_Visible, {100, 100, 200, 116},
                                host, 1));
    ASSERT_TRUE(stars.Create(kES_AutoHScroll | kWS_Visible, {100, 200, 200, 216}, host, 2));
    ASSERT_TRUE(right.Create(kES_Right | kWS_Visible, {100, 300, 200, 316}, host, 3));
    password.SetText("abc");
    stars.SetText("***");
    right.SetText("i");
    desk.Pump();
    EXPECT_EQ(Pixels({100, 100, 200, 116}), Pixels({100, 200, 200, 216}));
    const auto blank = [&](const Plt_Rect& inRect)
    {
        const std::vector<Plt_Pixel> pixels = Pixels(inRect);
        return std::all_of(pixels.begin(), pixels.end(),
                           [](Plt_Pixel inPixel) { return inPixel == 0xFFFFFF; });
    };
    EXPECT_TRUE(blank({100, 300, 190, 316}));
    EXPECT_FALSE(blank({190, 300, 200, 316}));

    // A password never reaches the clipboard.
    password.SendMessage(kEM_SetSel, 0, -1);
    password.SendMessage(kWM_Copy);
    EXPECT_FALSE(clipboard.mHas);
}

TEST_F(EditDesk, TheLimitAndTheNumberStyleRefuseWhatTheyMust)
{
    Plt_Edit edit;
    ASSERT_TRUE(edit.Create(kES_AutoHScroll | kWS_Visible, {100, 100, 300, 116}, host, 7));
    edit.SendMessage(kEM_SetLimitText, 5);
    edit.SetFocus();
    const int32_t beeps = desk.System().BeepCount();
    desk.Type("abcdefg");
    desk.Pump();
    EXPECT_EQ(edit.GetText(), "abcde");
    EXPECT_EQ(desk.System().BeepCount(), beeps + 2);
    EXPECT_THAT(log, Contains(Line(kEN_MaxText, 7)));

    // A paste takes what fits in place of the selection.
    clipboard.SetText("12345");
    edit.SendMessage(kEM_SetSel, 1, 3);
    desk.Control('V');
    desk.Pump();
    EXPECT_EQ(edit.GetText(), "a12de");

    Plt_Edit number;
    ASSERT_TRUE(number.Create(kES_Number | kWS_Visible, {100, 200, 300, 216}, host, 8));
    number.SetFocus();
    desk.Type("1a2");
    desk.Pump();
    EXPECT_EQ(number.GetText(), "12");
}
} // namespace
