// The strip fader over a data model's console in its block: what a drag, a double click and an
// Alt-press send (to the byte, through a recording writer), where the cap stands, and that the
// cap follows the console once the data model has applied the change.
#include "GUI/Strips/GUI_StripFader.h"

#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_ModifierKeys.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/GUI/Strips/Kt_StripRequests.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
using Bytes = std::vector<uint8_t>;
constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
constexpr int32_t kBottom = std::numeric_limits<int32_t>::min();
// The fader of the strips overview: 15 x 91, its cap 29 high, so a travel of 62.
constexpr Plt_Point kAt{40, 20};
constexpr int32_t kTravel = 91 - 29;

Bytes Header(const DM_PropertyBase& inProperty, uint8_t inKind)
{
    const uint32_t id = inProperty.GetPropertyID();
    return {uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), inKind};
}

Bytes Touch(const DM_PropertyBase& inHeld, bool inOn)
{
    Bytes bytes = Header(inHeld, 1);
    bytes.push_back(inOn ? 1 : 0);
    return bytes;
}

// A fader request: kind 10 (relative) or 11 (absolute), control type 0.
Bytes Level(const DM_PropertyBase& inFader, uint8_t inKind, DM_StripType inStrip, int32_t inValue)
{
    Bytes bytes = Header(inFader, inKind);
    const uint16_t strip = inStrip.mValue;
    const auto value = static_cast<uint32_t>(inValue);
    bytes.insert(bytes.end(),
                 {0, 0, uint8_t(strip), uint8_t(strip >> 8), 0, 0, 0, 0, uint8_t(value),
                  uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)});
    return bytes;
}

class GUI_FaderTest : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        KtGUI::UseBuiltPack();
        DM_PropertyBase::SetRequestWriter(&mWriter);
        mDesk = std::make_unique<KtGUI::PageDesk>(Plt_Rect{0, 0, 200, 150});
        mFader = new GUI_StripFader(&mDesk->Page(), mDesk->Root(), kAt, {15, 91}, &Channel(3));
        mDesk->Pump();
    }
    void TearDown() override
    {
        mDesk.reset();
        DM_PropertyBase::SetRequestWriter(nullptr);
        Kt::ConsoleInBlock::TearDown();
    }
    // A point on the cap, in window coordinates, inDown pixels below its top.
    Plt_Point OnCap(int32_t inDown = 10)
    {
        return {kAt.x + 7, kAt.y + mFader->CapTopForPosition(mFader->GetFaderPosition()) + inDown};
    }
    void DataModelApplies() { Apply(mWriter.Take()); }

    KtGUI::FakeShell mShell;
    Kt::Kt_RecordingWriter mWriter;
    std::unique_ptr<KtGUI::PageDesk> mDesk;
    GUI_StripFader* mFader = nullptr;
};
} // namespace

TEST_F(GUI_FaderTest, TheCapSpansTheTravelAndDragsClampToItsEnds)
{
    struct Case
    {
        int32_t position;
        int32_t capTop;
    };
    for (const Case& c : {Case{kTop, 0}, Case{kBottom, kTravel}, Case{0, 30}})
        EXPECT_EQ(mFader->CapTopForPosition(c.position), c.capTop) << c.position;
    struct Back
    {
        int32_t y;
        int32_t position;
    };
    for (const Back& c : {Back{-40, kTop}, Back{0, kTop}, Back{kTravel, kBottom},
                          Back{kTravel + 40, kBottom}, Back{31, 0}})
        EXPECT_EQ(mFader->PositionForCapTop(c.y), c.position) << c.y;
}

// Touch first (selecting the strip, as the console's "Change Target By:" touching option is on
// here; a new console has it off), then one level per move (none held back), then the release.
TEST_F(GUI_FaderTest, ADragSendsTouchThenEveryLevelThenRelease)
{
    DM_TouchingFadersSelects(*mConsole, true).SetValue(true);
    DM_MicLineInputStrip& strip = Channel(3);
    const DM_StripType type = strip.GetStripType();
    const Plt_Point cap = OnCap();
    mDesk->Desk().Move(cap.x, cap.y);
    mDesk->Desk().Press(cap.x, cap.y);
    mDesk->Pump();
    mDesk->Desk().Move(cap.x, cap.y - 200); // past the top
    mDesk->Pump();
    mDesk->Desk().Move(cap.x, cap.y + 200); // past the bottom
    mDesk->Pump();
    mDesk->Desk().Release(cap.x, cap.y + 200);
    mDesk->Pump();
    EXPECT_THAT(mWriter.Take(), ElementsAre(KtStrip::Selection(strip, true, false),
                                            Touch(strip.mSkipMultiEdit, true),
                                            Level(strip.mFader, 10, type, strip.mFader.mMaximum),
                                            Level(strip.mFader, 10, type, strip.mFader.mMinimum),
                                            Touch(strip.mSkipMultiEdit, false)));
}

TEST_F(GUI_FaderTest, ADoubleClickOrAnAltPressResetsWithoutTouching)
{
    DM_MicLineInputStrip& strip = Channel(3);
    const Bytes reset = Level(strip.mFader, 11, strip.GetStripType(), strip.mFader.mDefault);
    const Plt_Point cap = OnCap();
    mDesk->Desk().Move(cap.x, cap.y);
    mDesk->Desk().Click(cap.x, cap.y);
    mDesk->Desk().Advance(10);
    mDesk->Desk().Click(cap.x, cap.y, 2);
    mDesk->Pump();
    const std::vector<Bytes> sent = mWriter.Take();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), reset);

    mDesk->Desk().Advance(1000);
    DM_GetModifierKeyProperty(*mConsole, eDM_Client_CS, eDM_ModifierKey_Alt)->SetValue(true);
    mDesk->Desk().Click(cap.x, cap.y);
    mDesk->Pump();
    EXPECT_THAT(mWriter.Take(), ElementsAre(reset));
}

TEST_F(GUI_FaderTest, APressOnTheTravelBesideTheCapSendsNothing)
{
    const Plt_Point cap = OnCap();
    const int32_t below = kAt.y + 90; // the cap stands at 0 dB, well above the bottom
    ASSERT_GT(below, cap.y + 29);
    mDesk->Desk().Click(cap.x, below);
    mDesk->Pump();
    EXPECT_THAT(mWriter.Take(), IsEmpty());
}

// The cap moves only when the console's value does, and Refresh redraws only then.
TEST_F(GUI_FaderTest, TheCapFollowsTheConsoleOnceTheDataModelApplied)
{
    DM_MicLineInputStrip& strip = Channel(3);
    const int32_t before = mFader->CapTopForPosition(mFader->GetFaderPosition());
    mFader->SetFaderPosition(kTop);
    EXPECT_EQ(mFader->CapTopForPosition(mFader->GetFaderPosition()), before);
    DataModelApplies();
    EXPECT_EQ(strip.mFader.GetValue(), strip.mFader.mMaximum);
    EXPECT_EQ(mFader->CapTopForPosition(mFader->GetFaderPosition()), 0);
    EXPECT_TRUE(mFader->GetResetText().BeginsWith("Reset Fader to ", true));
}
