// The IPv4 address entry on a page: digits typed into fields and held to their limits when read
// back (an address's first field below multicast, a mask's up to 255), Backspace, steps that stop
// at the limits, the field a press selects, "." moving on with wrapping, drags, and Escape.
#include "GUI/Pages/Options/GUI_IPEntry.h"

#include "tests/GUI/Kt_GUISupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
class FakeAddress : public GUI_NumericEditInterface
{
public:
    int32_t GetValue() override { return static_cast<int32_t>(value); }
    void SetValue(int32_t inValue) override
    {
        value = static_cast<uint32_t>(inValue);
        written.push_back(GUI_IPEntry::Format(value).c_str());
    }
    Cmn_String GetText() override { return GUI_IPEntry::Format(value); }
    int32_t GetMaximum() override { return 255; }
    int32_t GetStepSize(bool) override { return 1; }

    uint32_t value = 0x0A000001;
    std::vector<std::string> written;
};

constexpr Plt_Point cIPAt{40, 40};
constexpr Plt_Size cIPSize{125, 24};

uint32_t IP(uint32_t inA, uint32_t inB, uint32_t inC, uint32_t inD)
{
    return inA << 24 | inB << 16 | inC << 8 | inD;
}

class GUI_IPEntryTest : public testing::Test
{
protected:
    void SetUp() override { Make(false); }
    void Make(bool inMask)
    {
        mDesk.reset();
        mDesk = std::make_unique<KtGUI::PageDesk>(Plt_Rect{0, 0, 300, 200});
        mEntry = new GUI_IPEntry(&mDesk->Page(), mDesk->Root(), cIPAt, cIPSize, 14, &mValue,
                                 0xFFFFFF, 0x202020, inMask);
    }
    // A press at inX (entry coordinates); the first begins the edit.
    void PressAt(int32_t inX)
    {
        const int32_t y = cIPAt.y + cIPSize.cy / 2;
        mDesk->Desk().Move(cIPAt.x + inX, y);
        mDesk->Desk().Press(cIPAt.x + inX, y);
        mDesk->Desk().Release(cIPAt.x + inX, y);
        mDesk->Pump();
    }
    // A press on the first field: the edit begins there.
    void Begin() { PressAt(cIPSize.cx / 2 - 30); }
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
    FakeAddress mValue;
    std::unique_ptr<KtGUI::PageDesk> mDesk;
    GUI_IPEntry* mEntry = nullptr;
};
} // namespace

// The first digit in a field replaces it, later ones append (a fourth pushes out the first);
// "." goes on to the next field; a field past its limit is held to it when Enter commits.
TEST_F(GUI_IPEntryTest, TypedFieldsCommitHeldToTheirLimits)
{
    const struct
    {
        bool mMask;
        std::string mKeys;
        const char* mShown;
        const char* mCommitted;
    } cases[] = {
        {false, "300", "300.0.0.1", "223.0.0.1"},
        {true, "300", "300.0.0.1", "255.0.0.1"},
        {false, "192.168.1.2", "192.168.1.2", "192.168.1.2"},
        {false, "1234", "234.0.0.1", "223.0.0.1"},
        {true, "255.255.255.0", "255.255.255.0", "255.255.255.0"},
        // "." past the last field wraps to the first.
        {false, "1...7.8", "8.0.0.7", "8.0.0.7"},
        // Letters and signs edit nothing.
        {false, "+-5", "5.0.0.1", "5.0.0.1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mKeys);
        Make(c.mMask);
        mValue.value = IP(10, 0, 0, 1);
        Begin();
        ASSERT_EQ(mEntry->GetSelectedField(), 0);
        Type(c.mKeys);
        EXPECT_STREQ(mEntry->GetTypedText().c_str(), c.mShown);
        Key(kVK_Return);
        EXPECT_FALSE(mEntry->IsEditing());
        EXPECT_THAT(TakeWrites(), ElementsAre(c.mCommitted));
    }
}

// Backspace leaves "0" of a single digit and drops the last of more; a field moved away from is
// held to its limit at once, and so shown.
TEST_F(GUI_IPEntryTest, BackspaceAndMovingOnReadTheFieldBack)
{
    mValue.value = IP(192, 7, 0, 1);
    Begin();
    Key(kVK_Back);
    EXPECT_STREQ(mEntry->GetTypedText().c_str(), "19.7.0.1");
    Type(".");
    Key(kVK_Back);
    EXPECT_STREQ(mEntry->GetTypedText().c_str(), "19.0.0.1");

    Type(".999.");
    EXPECT_STREQ(mEntry->GetTypedText().c_str(), "19.0.255.1");
    EXPECT_EQ(mEntry->GetSelectedField(), 3);
    EXPECT_THAT(TakeWrites(), IsEmpty());
}

// The wheel steps the selected field without wrapping: the limits hold; Escape puts back the value
// the edit began with, and a drag moves a field a unit per three pixels.
TEST_F(GUI_IPEntryTest, StepsStopAtTheLimitsAndEscapeUndoes)
{
    const struct
    {
        bool mMask;
        uint32_t mStart;
        int32_t mField;
        bool mUp;
        uint32_t mStepped;
    } cases[] = {
        {false, IP(10, 0, 0, 255), 3, true, IP(10, 0, 0, 255)},
        {false, IP(0, 1, 2, 3), 0, false, IP(0, 1, 2, 3)},
        {false, IP(223, 1, 2, 3), 0, true, IP(223, 1, 2, 3)},
        {true, IP(223, 1, 2, 3), 0, true, IP(224, 1, 2, 3)},
        {false, IP(10, 0, 0, 1), 2, true, IP(10, 0, 1, 1)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mField);
        Make(c.mMask);
        mValue.value = c.mStart;
        Begin();
        for (int32_t move = 0; move < c.mField; ++move)
            mEntry->OnAltWheel(2, 0);
        mEntry->OnWheel(c.mUp ? eGUI_Scroll_Up : eGUI_Scroll_Down, false, false);
        EXPECT_EQ(mEntry->GetEdited(), c.mStepped);
        Key(kVK_Return);
        EXPECT_THAT(TakeWrites(), ElementsAre(GUI_IPEntry::Format(c.mStepped).c_str()));
    }

    mValue.value = IP(10, 0, 0, 1);
    Begin();
    mEntry->OnWheel(eGUI_Scroll_Up, false, false);
    Key(kVK_Escape);
    EXPECT_THAT(TakeWrites(), ElementsAre("10.0.0.1"));

    Begin();
    const int32_t x = cIPAt.x + cIPSize.cx / 2 - 30;
    const int32_t y = cIPAt.y + cIPSize.cy / 2;
    mDesk->Desk().Press(x, y);
    // Past the drag threshold, then 30 pixels up.
    mDesk->Desk().Move(x, y - 10);
    mDesk->Desk().Move(x, y - 40);
    mDesk->Desk().Release(x, y - 40);
    mDesk->Pump();
    EXPECT_EQ(mEntry->GetEdited(), IP(20, 0, 0, 1));
}

// A press left of the centred text selects the first field, right of it the last, and on a field
// that field; without wrapping the selection stops at the ends.
TEST_F(GUI_IPEntryTest, APressSelectsTheFieldUnderIt)
{
    mValue.value = IP(192, 168, 100, 200);
    Begin();
    EXPECT_EQ(mEntry->FieldAt(0), 0);
    EXPECT_EQ(mEntry->FieldAt(cIPSize.cx - 1), 3);
    PressAt(cIPSize.cx - 1);
    EXPECT_EQ(mEntry->GetSelectedField(), 3);
    EXPECT_EQ(mEntry->GetSelectionStart(), 12);
    EXPECT_EQ(mEntry->GetSelectionEnd(), 15);
    mEntry->OnAltWheel(2, 0);
    EXPECT_EQ(mEntry->GetSelectedField(), 3);
    PressAt(cIPSize.cx / 2);
    const int32_t middle = mEntry->GetSelectedField();
    EXPECT_TRUE(middle == 1 || middle == 2) << middle;
    PressAt(1);
    EXPECT_EQ(mEntry->GetSelectedField(), 0);
    mEntry->OnAltWheel(1, 0);
    EXPECT_EQ(mEntry->GetSelectedField(), 0);
    mEntry->OnAltWheel(1, 1);
    EXPECT_EQ(mEntry->GetSelectedField(), 3);
}
