// The time-code and tap-tempo entries on a page over a console in its block (for the frame rate,
// the fine adjustment and the tempo format): typing into a field or the whole time code, steps
// with their carries at each frame rate, the moves of the selection, drags and Escape; the tempo
// typed in milliseconds.
#include "GUI/Client/GUI_TapTempoTextEntry.h"
#include "GUI/Client/GUI_TimeCodeEntry.h"

#include "GUI/Toolkit/Page/GUI_KeyHandler.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
class FakeTimeCode : public GUI_TimeCodeEditInterface
{
public:
    void GetTimeCode(DM_TimeCode& outTimeCode) override { outTimeCode = value; }
    void SetTimeCode(DM_TimeCode inTimeCode) override
    {
        value = inTimeCode;
        written.push_back(inTimeCode.AsString(0).c_str());
    }
    Cmn_String GetText() override { return value.AsString(0); }

    DM_TimeCode value;
    std::vector<std::string> written;
};

// A tempo in thousandths of a beat per minute, within 20 to 250 beats per minute.
class FakeTempo : public GUI_NumericEditInterface
{
public:
    int32_t GetValue() override { return value; }
    void SetValue(int32_t inValue) override
    {
        value = inValue;
        written.push_back(inValue);
    }
    Cmn_String GetText() override { return Cmn_String(value); }
    int32_t GetMinimum() override { return 20000; }
    int32_t GetMaximum() override { return 250000; }
    int32_t GetStepSize(bool) override { return 1000; }

    int32_t value = 120000;
    std::vector<int32_t> written;
};

constexpr Plt_Point cTimeCodeAt{50, 50};
constexpr Plt_Size cTimeCodeSize{120, 20};

DM_TimeCode TC(int32_t inHours, int32_t inMinutes, int32_t inSeconds, int32_t inFrames)
{
    return DM_TimeCode::Make(inHours, inMinutes, inSeconds, inFrames, 3);
}

class GUI_TimeCodeEntryTest : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        mDesk = std::make_unique<KtGUI::PageDesk>(Plt_Rect{0, 0, 300, 200});
        mEntry = new GUI_TimeCodeEntry(&mDesk->Page(), mDesk->Root(), cTimeCodeAt, cTimeCodeSize,
                                       14, &mValue, 0xFFFFFF, 0x202020);
    }
    void TearDown() override
    {
        mDesk.reset();
        Kt::ConsoleInBlock::TearDown();
    }
    void SetRate(int32_t inRate) { mConsole->mMTCFrameRate.SetValue(inRate); }
    // A press on the entry at inX (pane coordinates): the first begins the edit.
    void PressAt(int32_t inX)
    {
        const int32_t y = cTimeCodeAt.y + cTimeCodeSize.cy / 2;
        mDesk->Desk().Move(cTimeCodeAt.x + inX, y);
        mDesk->Desk().Press(cTimeCodeAt.x + inX, y);
        mDesk->Desk().Release(cTimeCodeAt.x + inX, y);
        mDesk->Pump();
    }
    // The middle of a field's figures, as the text stands at the pane's right edge.
    int32_t FieldX(int32_t inFirstCharacter)
    {
        const Cmn_String text = mEntry->GetText();
        const int32_t left = mEntry->GetWidth() - mEntry->TextWidth(text);
        return left + mEntry->TextWidth(text.SubString(0, inFirstCharacter + 1));
    }
    void Type(const std::string& inKeys)
    {
        mDesk->Desk().Type(inKeys);
        mDesk->Pump();
    }
    void Key(uint8_t inKey)
    {
        mDesk->Desk().Key(inKey);
        mDesk->Pump();
    }
    std::vector<std::string> TakeWrites() { return std::exchange(mValue.written, {}); }

    KtGUI::FakeShell mShell;
    FakeTimeCode mValue;
    std::unique_ptr<KtGUI::PageDesk> mDesk;
    GUI_TimeCodeEntry* mEntry = nullptr;
};
} // namespace

// Digits enter a field from the right, the third pushing out the first; on the whole time code
// they shift in from the frames; numbers beyond a field's maximum commit at the maximum.
TEST_F(GUI_TimeCodeEntryTest, TypedDigitsEnterTheirFieldFromTheRight)
{
    const struct
    {
        int32_t mRate;
        DM_TimeCode mStart;
        int32_t mFieldAt; // first character of the field pressed; -1 the whole time code
        std::string mKeys;
        const char* mShown;
        const char* mCommitted;
    } cases[] = {
        {1, TC(1, 2, 3, 4), 3, "456", "01:56:03:04", "01:56:03:04"},
        {3, TC(0, 0, 0, 0), -1, "1234", "00:00:12:34", "00:00:12:29"},
        {3, TC(0, 0, 0, 0), -1, "12345", "00:01:23:45", "00:01:23:29"},
        {1, TC(0, 0, 0, 0), 9, "99", "00:00:00:99", "00:00:00:24"},
        {1, TC(0, 0, 0, 0), 0, "99", "99:00:00:00", "23:00:00:00"},
        // Only digits count: Backspace and signs are ignored.
        {3, TC(0, 0, 0, 0), 6, "4+-.7", "00:00:47:00", "00:00:47:00"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mKeys);
        SetRate(c.mRate);
        mValue.value = c.mStart;
        PressAt(c.mFieldAt < 0 ? 1 : FieldX(c.mFieldAt));
        if (c.mFieldAt < 0)
            mEntry->SelectDefault();
        Type(c.mKeys);
        EXPECT_STREQ(mEntry->GetTypedText().c_str(), c.mShown);
        Key(kVK_Return);
        EXPECT_FALSE(mEntry->IsEditing());
        EXPECT_THAT(TakeWrites(), ElementsAre(c.mCommitted));
    }
}

// The wheel steps the selected field (the whole time code counting as the frames), carrying into
// the fields above and skipping the frames that drop frame omits; nothing is written before
// Enter, and Escape puts back the value the edit began with.
TEST_F(GUI_TimeCodeEntryTest, StepsCarryAtTheFrameRateAndEscapeUndoesThem)
{
    const struct
    {
        int32_t mRate;
        DM_TimeCode mStart;
        bool mUp;
        DM_TimeCode mStepped;
    } cases[] = {
        {3, TC(0, 0, 59, 29), true, TC(0, 1, 0, 0)},
        {2, TC(0, 0, 59, 29), true, TC(0, 1, 0, 2)},
        {0, TC(0, 0, 0, 0), false, DM_TimeCode::Make(23, 59, 59, 23, 0)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mRate);
        SetRate(c.mRate);
        mValue.value = c.mStart;
        PressAt(1);
        mEntry->SelectDefault();
        mEntry->OnWheel(c.mUp ? eGUI_Scroll_Up : eGUI_Scroll_Down, false, false);
        EXPECT_EQ(mEntry->GetEdited(), c.mStepped);
        EXPECT_THAT(TakeWrites(), IsEmpty());
        Key(kVK_Return);
        EXPECT_THAT(TakeWrites(), ElementsAre(c.mStepped.AsString(0).c_str()));
    }

    SetRate(1);
    mValue.value = TC(1, 2, 3, 4);
    PressAt(FieldX(6));
    for (int32_t step = 0; step < 3; ++step)
        mEntry->OnWheel(eGUI_Scroll_Up, false, false);
    EXPECT_EQ(mEntry->GetEdited(), TC(1, 2, 6, 4));
    Key(kVK_Escape);
    EXPECT_THAT(TakeWrites(), ElementsAre("01:02:03:04"));
}

// Alt and the wheel move the selection with wrapping; a drag moves the selected field by a unit
// per three pixels (two with the fine adjustment on).
TEST_F(GUI_TimeCodeEntryTest, AltWheelMovesTheSelectionAndDragsStepTheField)
{
    SetRate(1);
    mValue.value = TC(1, 2, 3, 4);
    PressAt(FieldX(9));
    ASSERT_EQ(mEntry->GetSelectedField(), eTimeCodeField_Frames);
    mEntry->OnWheel(eGUI_Scroll_Right, false, false); // Alt and wheel down: toward the frames
    EXPECT_EQ(mEntry->GetSelectedField(), GUI_TimeCodeEntry::cWholeTimeCode);
    EXPECT_EQ(mEntry->GetSelectionStart(), 0);
    EXPECT_EQ(mEntry->GetSelectionEnd(), 11);
    mEntry->OnWheel(eGUI_Scroll_Left, false, false); // Alt and wheel up: toward the hours
    EXPECT_EQ(mEntry->GetSelectedField(), eTimeCodeField_Frames);
    EXPECT_EQ(mEntry->GetSelectionStart(), 9);
    mEntry->OnWheel(eGUI_Scroll_Left, false, false);
    EXPECT_EQ(mEntry->GetSelectedField(), eTimeCodeField_Seconds);

    for (const bool fine : {false, true})
    {
        SCOPED_TRACE(fine);
        mConsole->mStateSwitches[3].SetValue(fine);
        const int32_t x = cTimeCodeAt.x + FieldX(6);
        const int32_t y = cTimeCodeAt.y + 10;
        mDesk->Desk().Move(x, y);
        mDesk->Desk().Press(x, y);
        mDesk->Desk().Move(x, y - 6); // the drag begins beyond five pixels, anchored here
        mDesk->Desk().Move(x, y - 13);
        mDesk->Pump();
        EXPECT_EQ(mEntry->GetEdited(), TC(1, 2, fine ? 3 + 2 + 3 : 3 + 2, 4));
        mDesk->Desk().Release(x, y - 13);
        mDesk->Pump();
    }
    mConsole->mStateSwitches[3].SetValue(false);
}

// In milliseconds per beat a typed number is converted: 500 ms is 120 beats per minute, 0 the
// slowest tempo, held to the interface's range; in beats per minute it is taken as it is.
TEST_F(GUI_TimeCodeEntryTest, ATempoTypedInMillisecondsIsConverted)
{
    FakeTempo tempo;
    auto* entry = new GUI_TapTempoTextEntry(&mDesk->Page(), mDesk->Root(), {50, 100}, {80, 20}, 14,
                                            &tempo, GUI_TapTempoTextEntry::cTextColour, 1000, 0, {},
                                            1, &mConsole->mTapTempoFormat);
    EXPECT_EQ(entry->ConvertTempo(500000), 120000);
    EXPECT_EQ(entry->ConvertTempo(0), GUI_TapTempoTextEntry::cSlowestConverted);
    const struct
    {
        int32_t mFormat;
        const char* mTyped;
        int32_t mSet;
    } cases[] = {{1, "500", 120000},
                 {1, "0", 250000},
                 {1, "-3", 250000},
                 {0, "98.5", 98500},
                 {0, "400", 250000}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mTyped);
        mConsole->mTapTempoFormat.SetValue(static_cast<ETapTempoFormat>(c.mFormat));
        mDesk->Desk().Move(90, 110);
        mDesk->Desk().Press(90, 110);
        mDesk->Desk().Release(90, 110);
        mDesk->Desk().Type(c.mTyped);
        mDesk->Desk().Key(kVK_Return);
        mDesk->Pump();
        EXPECT_THAT(tempo.written, ElementsAre(c.mSet));
        tempo.written.clear();
    }
    // In milliseconds the wheel moves the shown milliseconds its way: up lowers the tempo.
    mConsole->mTapTempoFormat.SetValue(static_cast<ETapTempoFormat>(1));
    tempo.value = 120000;
    entry->OnWheel(eGUI_Scroll_Up, false, false);
    EXPECT_EQ(tempo.value, 119000);
}
