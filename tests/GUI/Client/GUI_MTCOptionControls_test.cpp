// The time-code option controls over a data model's console in its real block: the frame-rate
// change and its three requests (to the byte, in order), the choice list, the frame-rate text
// while reading external time code, and the start-time entry's interface.
#include "GUI/Client/GUI_MTCOptionControls.h"

#include "GUI/Client/GUI_MembersOfInterfaces.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_FontStrip.h"
#include "GUI/Toolkit/Tables/GUI_TextListTable.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Platform/GUI/Plt_DC.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace
{
using Bytes = std::vector<uint8_t>;

// The bytes of a request whose value is made of 32-bit words: three bytes of the property's
// number, the kind 1, then the words.
Bytes Request(const DM_PropertyBase& inProperty, std::vector<uint32_t> inWords)
{
    const uint32_t id = inProperty.GetPropertyID();
    Bytes bytes{uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), 1};
    // Each word goes out low byte first, whatever the machine's own order: 0x01020304 becomes 04
    // 03 02 01.
    for (const uint32_t word : inWords)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(uint8_t(word >> shift));
    return bytes;
}

// Codes are always made at rate 3, the non-drop one, where every frame from 0 to 29 exists. So a
// test can start from a time that the rate it changes to does not have.
DM_TimeCode Code(int32_t inHours, int32_t inMinutes, int32_t inSeconds, int32_t inFrames)
{
    return DM_TimeCode::Make(inHours, inMinutes, inSeconds, inFrames, 3);
}

class GUI_MTCOptionControlsTest : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        DM_PropertyBase::SetRequestWriter(&mWriter);
        // The shell's commander is the console's first one, the property that the expected stop
        // request names.
        mShell.commander = &mConsole->mCommanders[0];
    }
    void TearDown() override
    {
        // The writer is a member of the fixture, so the process-wide pointer to it must not
        // outlast the test.
        DM_PropertyBase::SetRequestWriter(nullptr);
        Kt::ConsoleInBlock::TearDown();
    }
    // The value is 7 and four zero words, 24 bytes in all with the header.
    Bytes StopGenerator() { return Request(mConsole->mCommanders[0], {7, 0, 0, 0, 0}); }
    // A time code travels as its one packed word.
    Bytes StartTime(DM_TimeCode inCode)
    {
        return Request(mConsole->mMTCStartTime, {inCode.mValue});
    }
    Bytes Rate(int32_t inRate) { return Request(mConsole->mMTCFrameRate, {uint32_t(inRate)}); }

    Kt::Kt_RecordingWriter mWriter;
    GUI_MTCFrameRateChoiceSource mChoices;
    KtGUI::FakeShell mShell;
    GUI_MTCStartTimeEditInterface mStartTime;
};
} // namespace

TEST_F(GUI_MTCOptionControlsTest, ARateChangeStopsTheGeneratorKeepsTheStartTimeValidThenSetsTheRate)
{
    struct Case
    {
        const char* mName;
        DM_TimeCode mStart;
        int32_t mRate;
        int32_t mChoice;
        DM_TimeCode mAdjusted; // 0: the start time is not requested
    };
    // Rate 2 is drop-frame, where minute 1 starts at frame 2, so 00:01:00:00 does not exist and
    // goes back to 00:00:59:29. At rate 0 the frames end at 23, so frame 29 becomes 23. Frame 20
    // exists at rate 1 and needs no request.
    const Case cases[] = {
        {"to drop frame on a dropped frame", Code(0, 1, 0, 0), 3, 3, Code(0, 0, 59, 29)},
        {"to 24 fps from frame 29", Code(1, 2, 3, 29), 3, 1, Code(1, 2, 3, 23)},
        {"already valid", Code(1, 2, 3, 20), 3, 2, {}},
        {"the rate already set", Code(1, 2, 3, 20), 1, 2, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // Start time and rate are set directly in the console, as the data model's own changes
        // would arrive, so they add nothing to the recorded requests.
        mConsole->mMTCStartTime.SetValue(c.mStart);
        mConsole->mMTCFrameRate.SetValue(c.mRate);
        mChoices.SetChoice(c.mChoice, 5, 6);
        std::vector<Bytes> expected{StopGenerator()};
        // A packed value of 0 is also the time 00:00:00:00, so no case can expect an adjustment to
        // that time.
        if (c.mAdjusted.mValue != 0)
            expected.push_back(StartTime(c.mAdjusted));
        // Choices count from one and rates from zero: choice 3 requests rate 2. The request is
        // expected even when the rate is already set.
        expected.push_back(Rate(c.mChoice - 1));
        // The order is part of the check. The start time has to be valid at the new rate before
        // that rate is asked for.
        EXPECT_THAT(mWriter.Take(), ElementsAreArray(expected));
        // Nothing is kept locally: the data model's notifications bring the new values.
        EXPECT_EQ(mConsole->mMTCStartTime.GetValue(), c.mStart);
        EXPECT_EQ(mConsole->mMTCFrameRate.GetValue(), c.mRate);
    }

    // With no writer installed, both controls must return quietly. The recorder is put back before
    // it is read, and it must have heard nothing.
    DM_PropertyBase::SetRequestWriter(nullptr);
    mChoices.SetChoice(1, 0, 0);
    mStartTime.SetValue(static_cast<int32_t>(Code(0, 0, 0, 1).mValue));
    DM_PropertyBase::SetRequestWriter(&mWriter);
    EXPECT_THAT(mWriter.Take(), IsEmpty());
}

TEST_F(GUI_MTCOptionControlsTest, TheChoiceListsTheFourRatesAndIsEnabledOnlyInConfigMode)
{
    mConsole->mMTCFrameRate.SetValue(2);
    // The same shift by one in the other direction: rate 2 is shown as choice 3.
    EXPECT_EQ(mChoices.GetChoice(), 3);
    ASSERT_EQ(mChoices.GetCount(), 4);
    std::vector<std::string> items;
    for (int32_t item = 1; item <= mChoices.GetCount(); ++item)
        items.push_back(mChoices.GetItemText(item).c_str());
    EXPECT_THAT(items, ElementsAre("24 fps", "25 fps", "30 fps drop", "30 fps non-drop"));

    // Off first and then on, so that both controls are seen to follow the switch and not a value
    // read once.
    for (const bool config : {false, true})
    {
        DM_ConfigModeSwitch(*mConsole).SetValue(config);
        EXPECT_EQ(mChoices.IsEnabled(), config);
        EXPECT_EQ(mStartTime.IsEnabled(), config);
    }
}

TEST_F(GUI_MTCOptionControlsTest, TheRateTextWaitsForDetectionOnlyWhileReadingExternalTimeCode)
{
    // The pane has no page, parent or font, which is enough because it is asked for its text and
    // never drawn here.
    GUI_MTCFrameRateTextPane text(nullptr, nullptr, {0, 0}, {186, 30}, &mConsole->mMTCFrameRate,
                                  "Frame Rate: ", 0x5C5350, nullptr, 0x24);
    mConsole->mMTCFrameRate.SetValue(1);
    struct Case
    {
        int32_t mSource;
        bool mDetected;
        const char* mText;
    };
    // Rate 1 reads "25 fps" throughout. Just one pair gives way to the waiting text: source 1
    // without detection. Source 2 shows the rate whether or not it was detected.
    const Case cases[] = {
        {0, false, "25 fps"}, {1, false, "Not Yet Detected"},
        {1, true, "25 fps"},  {2, false, "25 fps"},
        {2, true, "25 fps"},
    };
    for (const Case& c : cases)
    {
        // Names the case in one number: 11 is source 1 with the rate detected.
        SCOPED_TRACE(c.mSource * 10 + c.mDetected);
        mConsole->mMTCMode.SetValue(c.mSource);
        DM_MTCRateDetected(*mConsole).SetValue(c.mDetected);
        EXPECT_EQ(std::string(text.GetText().c_str()), c.mText);
    }
}

TEST_F(GUI_MTCOptionControlsTest, TheStartTimeIsShownAtTheCurrentRateAndRequestedAsOneWord)
{
    const DM_TimeCode start = Code(10, 9, 8, 7);
    mConsole->mMTCStartTime.SetValue(start);
    // The stored time stays the same and just the text follows the rate: drop-frame puts a
    // semicolon before the frames, the other rate a colon.
    mConsole->mMTCFrameRate.SetValue(2);
    EXPECT_EQ(std::string(mStartTime.GetText().c_str()), "10:09:08;07");
    mConsole->mMTCFrameRate.SetValue(1);
    EXPECT_EQ(std::string(mStartTime.GetText().c_str()), "10:09:08:07");
    EXPECT_EQ(mStartTime.GetValue(), static_cast<int32_t>(start.mValue));
    EXPECT_FALSE(mStartTime.IsHighlighted());

    const DM_TimeCode typed = Code(0, 30, 0, 12);
    // The entry hands over the packed word as a signed number, not a count of frames. The console
    // keeps the old time until the data model answers.
    mStartTime.SetValue(static_cast<int32_t>(typed.mValue));
    EXPECT_THAT(mWriter.Take(), ElementsAre(StartTime(typed)));
    EXPECT_EQ(mConsole->mMTCStartTime.GetValue(), start);
}

// An entry taken to either end lands on a time that exists at the console's rate: 00:00:00:00, or
// 23:59:59 and the rate's last frame.
TEST_F(GUI_MTCOptionControlsTest, TheStartTimesLimitsAreTheFirstAndLastTimeCodeOfTheRate)
{
    EXPECT_EQ(mStartTime.GetMinimum(), 0);
    // Each rate with its last frame. Drop-frame ends at 29 like non-drop, since it leaves out
    // frame numbers at the start of a minute and not at its end.
    const std::pair<int32_t, int32_t> lastFrames[] = {{0, 23}, {1, 24}, {2, 29}, {3, 29}};
    for (const auto& [rate, lastFrame] : lastFrames)
    {
        SCOPED_TRACE(rate);
        mConsole->mMTCFrameRate.SetValue(rate);
        const DM_TimeCode last{static_cast<uint32_t>(mStartTime.GetMaximum())};
        EXPECT_EQ(last, Code(23, 59, 59, lastFrame));
        // The expected code was made at rate 3, so its validity at the rate under test is checked
        // separately.
        EXPECT_TRUE(last.IsValid(rate));
    }
}

// The frame-rate place of the time-code options as the options pane lays it out (the text pane,
// or the choice field 2 pixels inside its -1111 button) beside a list of a bus's members: the
// text while the rate is not yet detected and once it is, the field in Config mode and out of it.
TEST_F(GUI_MTCOptionControlsTest, TheFrameRateControlsAndAMembersListMatchTheGoldenPicture)
{
    // Paints the ground beneath the other panes in the same colour the sheet is filled with, so
    // the part of the sheet that gets no second shot does not stand out.
    struct Backdrop : GUI_Pane
    {
        using GUI_Pane::GUI_Pane;
        void OnDraw() override
        {
            GetDC()->FillSolidRect({0, 0, GetWidth(), GetHeight()}, Plt_RGB(0xC8, 0xCD, 0xD2));
        }
    };
    // Everything the panes use outlives the page, which destroys them.
    KtGUI::FakeShell shell;
    GUI_FontStrip labels(1125);
    GUI_MembersOfInterfaces members;
    KtGUI::PageDesk desk(Plt_Rect{0, 0, 400, 200});
    auto* backdrop = new Backdrop(&desk.Page(), desk.Root(), {0, 0}, {400, 80});
    auto* holder = new GUI_Pane(&desk.Page(), backdrop, {4, 4}, {186, 30});
    new GUI_MTCFrameRateTextPane(&desk.Page(), holder, {0, 0}, {186, 30}, &mConsole->mMTCFrameRate,
                                 "Frame Rate: ", 0x5C5350, &labels, 0x24);
    auto* action = new GUI_PopupEnabledAction; // the button's
    new GUI_ActionButton(&desk.Page(), backdrop, {4, 40}, -1111, action, 1, false);
    // The button needs its action when it is made, while the pane comes later, so the action is
    // given its pane afterwards.
    action->mPane = new GUI_ChoicePopupPane(&desk.Page(), backdrop, {6, 42}, {186, 30}, &mChoices,
                                            0xEEEEEE, 13, "Arial Bold", 0, 0);

    // The list shows the members of the targeted output, here the first aux. Three channels are
    // switched on to it, one of them with a name of its own.
    DM_StripTarget(*mConsole, false).SetValue(DM_StripType(eStripType_Output_Aux, 0));
    for (const int32_t channel : {2, 7, 11})
        Channel(channel).mAuxSends[0].mSends[0].mIsOn.SetValue(true);
    Channel(7).mName.SetValue(DM_Name<16>("Lead Vox"));
    auto* list = new GUI_TextListTable(&desk.Page(), backdrop, {200, 4}, {120, 0}, 0, 1, &members);
    // The table was made with no height, and its rows are counted once the members are in place.
    list->SyncRowCount();

    mConsole->mMTCFrameRate.SetValue(1);
    mConsole->mMTCMode.SetValue(1);
    // Top: not detected, out of Config mode, with the list; below: detected, in Config mode.
    Plt_Bitmap sheet(400, 160);
    Plt_DC(&sheet).FillSolidRect({0, 0, 400, 160}, Plt_RGB(0xC8, 0xCD, 0xD2));
    // Redraws the whole page and lets the drawing finish before the screen is copied, so that a
    // shot shows the present state.
    const auto shoot = [&](int32_t inWidth, int32_t inToY)
    {
        desk.Page().Invalidate();
        desk.Pump();
        Plt_Bitmap screen = desk.Display().Screen();
        Plt_DC(&sheet).BitBlt(0, inToY, inWidth, 80, Plt_DC(&screen), 0, 0);
    };
    shoot(400, 0);
    DM_MTCRateDetected(*mConsole).SetValue(true);
    DM_ConfigModeSwitch(*mConsole).SetValue(true);
    // Just the left 200 pixels: the list begins there and is already in the upper shot.
    shoot(200, 80);
    EXPECT_TRUE(Kt::MatchesGolden(sheet, "time_code_and_members"));
}
