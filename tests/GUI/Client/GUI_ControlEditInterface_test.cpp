// The numeric edit interfaces over real controls of a data model's console in its block: what
// each taper formats, how far a step and a drag move it, the limits, and the requests it sends
// (to the byte, through a recording writer).
#include "GUI/Client/GUI_ControlEditInterface.h"

#include "Mixcore/Public/Model/DM_Control.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
using Bytes = std::vector<uint8_t>;

// A value of its own over 0..inMaximum, stepping by 3 (1 when fine).
class PlainValue : public GUI_NumericEditInterface
{
public:
    explicit PlainValue(int32_t inMaximum) : mMaximum(inMaximum) {}
    int32_t GetValue() override { return mValue; }
    void SetValue(int32_t inValue) override { mValue = inValue; }
    Cmn_String GetText() override { return Cmn_String(); }
    int32_t GetMaximum() override { return mMaximum; }
    int32_t GetStepSize(bool inFine) override { return inFine ? 1 : 3; }

    int32_t mValue = 0;
    int32_t mMaximum;
};

// Records what an interface asks of the entry it serves.
struct EntryRecorder : GUI_NumericEditEntry
{
    void EndEdit() override { mCalls.push_back("end"); }
    void Refresh(bool inNow) override { mCalls.push_back(inNow ? "refresh now" : "refresh"); }
    std::vector<std::string> mCalls;
};

Bytes RequestHeader(const DM_PropertyBase& inProperty, uint8_t inKind)
{
    const uint32_t id = inProperty.GetPropertyID();
    return {uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), inKind};
}

Bytes ValueRequest(const DM_PropertyBase& inProperty, int32_t inValue)
{
    Bytes bytes = RequestHeader(inProperty, 1);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(uint8_t(uint32_t(inValue) >> shift));
    return bytes;
}

// Kind 10: selection byte, link override, strip, control number, value.
Bytes RelativeRequest(const DM_PropertyBase& inControl, DM_StripType inStrip, int32_t inNumber,
                      int32_t inValue)
{
    Bytes bytes = RequestHeader(inControl, 10);
    const uint16_t strip = inStrip.mValue;
    bytes.insert(bytes.end(), {0, 0, uint8_t(strip), uint8_t(strip >> 8)});
    for (const int32_t word : {inNumber, inValue})
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(uint8_t(uint32_t(word) >> shift));
    return bytes;
}

class GUI_ControlEditInterfaceTest : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        DM_PropertyBase::SetRequestWriter(&mWriter);
    }
    void TearDown() override
    {
        DM_PropertyBase::SetRequestWriter(nullptr);
        Kt::ConsoleInBlock::TearDown();
    }

    Kt::Kt_RecordingWriter mWriter;
};

// The strip-control kinds of one control of each taper.
struct Taper
{
    const char* mName;
    int32_t mKind;
};
constexpr Taper kTapers[] = {
    {"fader dB", 0},    {"EQ gain dB", 4},         {"EQ frequency", 8},
    {"EQ Q", 12},       {"HPF frequency", 29},     {"compressor attack time", 31},
    {"delay time", 28}, {"aux send level dB", 46}, {"pan", 1},
};
} // namespace

TEST(GUI_NumericEditInterface, DragCoversTheRangeIn120PixelsOr960WhenFineAndStepsHoldAtTheLimits)
{
    PlainValue value(120);
    EXPECT_EQ(value.GetDragValue(10, 1, false), 11);
    EXPECT_EQ(value.GetDragValue(10, 40, false), 50);
    EXPECT_EQ(value.GetDragValue(10, 8, true), 11);
    EXPECT_EQ(value.GetDragValue(10, 7, true), 11); // 7 / 8 + 0.5 rounds up
    EXPECT_EQ(value.GetDragValue(10, 500, false), 120);
    EXPECT_EQ(value.GetDragValue(10, -500, false), 0);
    value.mMaximum = 2147483647; // the span does not overflow
    EXPECT_EQ(value.GetDragValue(0, 120, false), 2147483647);

    value.mMaximum = 10;
    value.mValue = 8;
    value.Step(true, false);
    EXPECT_EQ(value.mValue, 10);
    value.Step(false, true);
    EXPECT_EQ(value.mValue, 9);
    value.mValue = 2;
    value.Step(false, false);
    EXPECT_EQ(value.mValue, 0);
}

// For every taper: the text is the control's own, plus-signed only above 0 when asked; a coarse
// drag of 100 pixels moves as far as 60 (the whole travel); a fine one 100/480 of the travel;
// stepping stops at the limits.
TEST_F(GUI_ControlEditInterfaceTest, EachTaperFormatsDragsStepsAndHoldsItsLimits)
{
    for (const Taper& taper : kTapers)
    {
        SCOPED_TRACE(taper.mName);
        DM_Control& control = *DM_GetStripIntControl(Channel(3), taper.mKind);
        GUI_ControlEditInterface edit(true);
        edit.SetControl(&control);
        EXPECT_EQ(edit.GetMinimum(), control.mMinimum);
        EXPECT_EQ(edit.GetMaximum(), control.mMaximum);
        for (const int32_t value : {control.mMinimum, control.mMaximum, 0})
        {
            control.SetValue(value);
            const std::string own = control.GetValueText(control.GetValue()).c_str();
            EXPECT_EQ(edit.GetText().c_str(), (control.GetValue() > 0 ? "+" : "") + own);
        }

        // The ends of the travel (inverted tapers such as Q run from their maximum).
        const int32_t bottom = control.ExtIntToValue(-2147483647 - 1);
        const int32_t top = control.ExtIntToValue(2147483646);
        EXPECT_EQ(edit.GetDragValue(bottom, 60, false), top);
        EXPECT_EQ(edit.GetDragValue(bottom, 100, false), top);
        EXPECT_EQ(edit.GetDragValue(top, -100, false), bottom);
        const int64_t fineDelta = static_cast<int64_t>(4294967294.0 / 480 * 100);
        const int32_t finePosition =
            static_cast<int32_t>(control.ValueToExtInt(bottom) + fineDelta);
        EXPECT_EQ(edit.GetDragValue(bottom, 100, true), control.ExtIntToValue(finePosition));
        EXPECT_NE(control.ExtIntToValue(finePosition), bottom);

        // A step from the top asks for no more than the maximum.
        control.SetValue(control.mMaximum);
        mWriter.Take();
        edit.Step(true, false);
        EXPECT_THAT(mWriter.Take(), ElementsAre(ValueRequest(control, control.mMaximum)));
    }
}

TEST_F(GUI_ControlEditInterfaceTest, AZeroStepControlStepsAlongItsPositionAndOthersByTheirStep)
{
    DM_Control& frequency = *DM_GetStripIntControl(Channel(0), 8);
    ASSERT_EQ(frequency.GetStepSize(false), 0);
    GUI_ControlEditInterface edit(false);
    edit.SetControl(&frequency);
    const int32_t position = frequency.GetNormalizedValue();
    edit.Step(true, true);
    const int32_t expected = frequency.ExtIntToValue(position + frequency.GetExtIntStepSize(true));
    EXPECT_THAT(mWriter.Take(), ElementsAre(ValueRequest(frequency, expected)));

    DM_Control& fader = Channel(0).mFader;
    ASSERT_EQ(fader.GetStepSize(false), 10);
    edit.SetControl(&fader);
    fader.SetValue(-100);
    edit.Step(false, false);
    EXPECT_THAT(mWriter.Take(), ElementsAre(ValueRequest(fader, -110)));
    // Without a control a step is refused and a drag keeps its base value.
    GUI_ControlEditInterface none(false);
    none.SetControl(&frequency);
    none.SetControl(nullptr);
    EXPECT_EQ(none.GetDragValue(7, 30, false), 7);
    none.Step(true, false); // step size 0 without control: the position path verifies
    EXPECT_THAT(TakeReports(), testing::HasSubstr("mControl"));
    EXPECT_THAT(mWriter.Take(), IsEmpty());
}

TEST_F(GUI_ControlEditInterfaceTest, SwitchesAndModeDecideHighlightAndEditing)
{
    DM_Control& fader = Channel(0).mFader;
    DM_Property<bool> on;
    GUI_ControlEditInterface edit(false);
    EXPECT_TRUE(edit.IsHighlighted());
    EXPECT_FALSE(edit.IsEnabled());
    edit.SetControl(&fader);
    EXPECT_FALSE(edit.IsHighlighted());
    EXPECT_TRUE(edit.IsEnabled());
    edit.SetHighlightSwitch(&on);
    edit.SetEnableSwitch(&on);
    EXPECT_TRUE(edit.IsHighlighted());
    EXPECT_FALSE(edit.IsEnabled());
    edit.SetValue(5); // disabled: nothing is sent
    EXPECT_THAT(mWriter.Take(), IsEmpty());
    on.SetValue(true);
    EXPECT_FALSE(edit.IsHighlighted());
    EXPECT_TRUE(edit.IsEnabled());
    edit.SetMode(GUI_ControlEditInterface::cLockedMode);
    EXPECT_TRUE(edit.IsHighlighted());
    EXPECT_FALSE(edit.IsEnabled());
}

// A strip interface follows the page's strip: an edit in progress is committed first, then the
// control is looked up on the new strip; without a strip it reads 0 over 0..1, not enabled.
TEST_F(GUI_ControlEditInterfaceTest, AStripInterfaceFollowsTheStripAndSendsRelativeRequests)
{
    EntryRecorder entry;
    GUI_StripControlEditInterface plain(0);
    GUI_SwitchedStripControlEditInterface switched(0, 3);
    for (GUI_StripControlEditInterface* edit :
         std::initializer_list<GUI_StripControlEditInterface*>{&plain, &switched})
    {
        EXPECT_EQ(edit->GetValue(), 0);
        EXPECT_EQ(edit->GetMinimum(), 0);
        EXPECT_EQ(edit->GetMaximum(), 1);
        EXPECT_FALSE(edit->IsEnabled());
    }
    EXPECT_TRUE(plain.IsHighlighted());
    EXPECT_FALSE(switched.IsHighlighted());

    plain.SetStrip(&entry, &Channel(1));
    EXPECT_THAT(entry.mCalls, ElementsAre("refresh")); // nothing was bound: no edit to end
    Channel(1).mFader.SetValue(-50);
    EXPECT_EQ(plain.GetValue(), -50);
    plain.SetValue(-40);
    EXPECT_THAT(mWriter.Take(),
                ElementsAre(RelativeRequest(Channel(1).mFader, Channel(1).GetStripType(), 0, -40)));
    entry.mCalls.clear();
    plain.SetStrip(&entry, &Channel(2));
    EXPECT_THAT(entry.mCalls, ElementsAre("end", "refresh"));
    EXPECT_EQ(plain.GetControl(), &Channel(2).mFader);

    // The switched form is highlighted while the strip's switch (here its mute) is off.
    switched.SetStrip(&entry, &Channel(2));
    DM_Property<bool>& mute = *DM_GetStripBoolControl(Channel(2), 3);
    mute.SetValue(false);
    EXPECT_TRUE(switched.IsHighlighted());
    mute.SetValue(true);
    EXPECT_FALSE(switched.IsHighlighted());
    GUI_DoubleSwitchedStripControlEditInterface twice(0, 3, 5);
    twice.SetStrip(&entry, &Channel(2));
    EXPECT_TRUE(twice.IsHighlighted()); // the second switch (solo) is off
}

// Delays are held in samples and shown in tenths of the display unit; samples pass unchanged.
TEST_F(GUI_ControlEditInterfaceTest, DelaysAreShownAndRequestedInTheDisplayUnit)
{
    DM_Control& delay = *DM_GetStripIntControl(Channel(0), 28);
    delay.SetValue(480); // 10 ms
    GUI_ScaledStripControlEditInterface strip(28, 27);
    strip.SetStrip(nullptr, &Channel(0));
    GUI_ScaledControlEditInterface fixed(false);
    fixed.SetControl(&delay);
    mConsole->mDelayDisplayUnit.SetValue(0);
    EXPECT_EQ(strip.GetValue(), 100);
    EXPECT_EQ(fixed.GetValue(), 100);
    EXPECT_EQ(strip.GetStepSize(true), 1);
    EXPECT_EQ(strip.GetStepSize(false), 10);
    strip.SetValue(125);
    fixed.SetValue(125);
    EXPECT_THAT(mWriter.Take(),
                ElementsAre(RelativeRequest(delay, Channel(0).GetStripType(), 28, 600),
                            ValueRequest(delay, 600)));
    mConsole->mDelayDisplayUnit.SetValue(3);
    EXPECT_EQ(strip.GetValue(), 480);
    EXPECT_EQ(strip.GetMaximum(), delay.mMaximum);
}

// A send shows its bus's name, shortened, until the pointer is over it, it is edited, or a
// change keeps the value visible for a while.
TEST_F(GUI_ControlEditInterfaceTest, ASendShowsItsBusNameWhileIdle)
{
    GUI_NamedStripControlEditInterface send(46 + 9, 0); // bus 9: group 1 in bus mode 0 (8 auxes)
    send.SetStrip(nullptr, &Channel(0));
    mConsole->mStrips.mGroupStrips[1].mName.SetValue(DM_Name<16>("Backing Vocals"));
    DM_Control& level = *DM_GetStripIntControl(Channel(0), 46 + 9);
    const std::string value = level.GetValueText(level.GetValue()).c_str();
    EXPECT_TRUE(send.IsNameMode());
    Cmn_String shortened = mConsole->mStrips.mGroupStrips[1].GetDisplayName();
    shortened.Shrink(6);
    EXPECT_STREQ(send.GetText().c_str(), shortened.c_str());
    EXPECT_LE(std::string(send.GetText().c_str()).size(), 6u);
    send.SetHovering(true);
    EXPECT_EQ(send.GetText().c_str(), value);
    send.SetHovering(false);
    send.SetEditing(true);
    EXPECT_EQ(send.GetText().c_str(), value);
    send.SetEditing(false);
    send.SetNameTime(uint64_t(-1));
    EXPECT_FALSE(send.IsNameMode());
}
