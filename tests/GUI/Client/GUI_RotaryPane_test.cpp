// Rotary knobs over a data model's console in its real block: dragging, fine adjustment, presses
// in the assignment and reset modes, the active look, the LED ring, and the Channel Control menu
// with its answers. Requests are recorded to the byte.
#include "GUI/Client/GUI_RotaryControlInterface.h"
#include "GUI/Client/GUI_RotaryPane.h"

#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "Mixcore/Public/Model/DM_Control.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Platform/GUI/Plt_DC.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
using Bytes = std::vector<uint8_t>;

constexpr int32_t cMinimum = -2147483647 - 1;
constexpr int32_t cMaximum = 2147483647;
constexpr int32_t cRing = -517;
constexpr int32_t cRingPositions = 16;
// The knob's place on the page, and the point where drags start.
constexpr Plt_Point cAt{100, 100};
constexpr int32_t cX = 120;
constexpr int32_t cY = 120;

void AppendWord(Bytes& inOutBytes, int32_t inWord)
{
    for (int shift = 0; shift < 32; shift += 8)
        inOutBytes.push_back(uint8_t(uint32_t(inWord) >> shift));
}

Bytes KnobHeader(const DM_PropertyBase& inProperty, uint8_t inKind)
{
    const uint32_t id = inProperty.GetPropertyID();
    return {uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), inKind};
}

Bytes KnobValueRequest(const DM_PropertyBase& inProperty, int32_t inValue)
{
    Bytes bytes = KnobHeader(inProperty, 1);
    AppendWord(bytes, inValue);
    return bytes;
}

Bytes Concat(Bytes inFirst, const Bytes& inSecond)
{
    inFirst.insert(inFirst.end(), inSecond.begin(), inSecond.end());
    return inFirst;
}

// Kinds 10 and 11: selection byte, link override, strip, control number, value.
Bytes KnobStripRequest(uint8_t inKind, const DM_PropertyBase& inControl, DM_StripType inStrip,
                       int32_t inNumber, int32_t inValue)
{
    Bytes bytes = KnobHeader(inControl, inKind);
    bytes.insert(bytes.end(), {0, 0, uint8_t(inStrip.mValue), uint8_t(inStrip.mValue >> 8)});
    AppendWord(bytes, inNumber);
    AppendWord(bytes, inValue);
    return bytes;
}

// A binding whose answers the test sets.
class FakeKnobBinding : public GUI_RotaryControlInterface
{
public:
    int32_t GetPosition() override { return position; }
    int32_t GetRingMode() override { return ringMode; }
    bool IsAlternate() override { return alternate; }
    Cmn_String GetDefaultText() override { return defaultText; }
    bool GetControlNumber(int32_t& outNumber) override
    {
        outNumber = number;
        return number != cNone;
    }
    void ResetToDefault() override { ++resets; }
    bool IsEnabled() override
    {
        return enabled.has_value() ? *enabled : GUI_RotaryControlInterface::IsEnabled();
    }

    static constexpr int32_t cNone = -5000;
    std::optional<bool> enabled; // the interface's own answer while unset
    int32_t position = 0;
    int32_t ringMode = 32;
    bool alternate = false;
    Cmn_String defaultText = "0.0 dB";
    int32_t number = cNone;
    int32_t resets = 0;
};

// The grey of a strip page behind the knobs.
class KnobPanel : public GUI_Pane
{
public:
    using GUI_Pane::GUI_Pane;
    void OnDraw() override
    {
        GetDC()->FillSolidRect({0, 0, GetWidth(), GetHeight()}, Plt_RGB(0x3A, 0x3F, 0x45));
    }
};

class GUI_RotaryPaneTest : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        DM_PropertyBase::SetRequestWriter(&mWriter);
        mDesk = std::make_unique<KtGUI::PageDesk>(Plt_Rect{0, 0, 400, 400});
    }
    void TearDown() override
    {
        GUI_PopupMenu::CloseOpenMenu();
        mDesk.reset();
        DM_PropertyBase::SetRequestWriter(nullptr);
        Kt::ConsoleInBlock::TearDown();
    }

    // A knob on channel 1's control inNumber, the pointer resting on it.
    GUI_RotaryPane* StripKnob(GUI_PlainStripRotaryControlInterface& inInterface)
    {
        auto* knob = new GUI_RotaryPane(&mDesk->Page(), mDesk->Root(), cAt, cRing, cRingPositions,
                                        &inInterface, false);
        inInterface.SetStrip(knob, &Channel(0));
        mDesk->Desk().Move(cX, cY - 90);
        mDesk->Pump();
        return knob;
    }
    // Drags from the press point through the given heights, without releasing.
    void DragThrough(std::initializer_list<int32_t> inUpwards)
    {
        mDesk->Desk().Move(cX, cY);
        mDesk->Desk().Press(cX, cY);
        for (const int32_t up : inUpwards)
            mDesk->Desk().Move(cX, cY - up);
        mDesk->Pump();
    }
    // The value requested by a kind-10 request: its last four bytes.
    static int32_t RequestedValue(const Bytes& inRequest)
    {
        int32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= int32_t(inRequest[inRequest.size() - 4 + i]) << (8 * i);
        return value;
    }
    void SetRack(int32_t inRackType)
    {
        CME_HWEnvironment environment = mConsole->mCurrentHWEnvironment.GetValue();
        environment.SetMainRackType(inRackType);
        mConsole->mCurrentHWEnvironment.SetValue(environment);
    }
    // "text=answer", with " v" when ticked and " (off)" when disabled; "-" for separators; the
    // submenu's items follow its title indented.
    static std::vector<std::string> Items(GUI_PopupMenu& inMenu)
    {
        std::vector<std::string> items;
        for (uint32_t id = 1; id <= inMenu.GetItemCount(); ++id)
            if (const GUI_PopupMenuItem* item = inMenu.GetItem(id))
            {
                if ((item->mStyle & GUI_PopupMenuItem::eStyle_Separator) != 0)
                    continue;
                std::string line =
                    std::string(item->mDisplayText.c_str()) + "=" + item->mAnswerText.c_str();
                if ((item->mStyle & GUI_PopupMenuItem::eStyle_Checked) != 0)
                    line += " v";
                items.push_back(line);
            }
        return items;
    }

    KtGUI::FakeShell mShell;
    Kt::Kt_RecordingWriter mWriter;
    // The bindings of the knobs a test places; they outlive the page.
    std::array<FakeKnobBinding, 20> mKnobBindings;
    std::unique_ptr<KtGUI::PageDesk> mDesk;
};
} // namespace

// Sixty pixels up from the bottom reach the top; further changes nothing; thirty back down return
// to the middle. Every step is one relative strip request of the control's value there.
TEST_F(GUI_RotaryPaneTest, ADragOf60PixelsSweepsTheRangeAndComesBackToTheSameValues)
{
    GUI_PlainStripRotaryControlInterface gain(4);
    DM_Control* control = DM_GetStripIntControl(Channel(0), 4);
    ASSERT_NE(control, nullptr);
    control->SetValue(control->mMinimum);
    StripKnob(gain);

    DragThrough({60, 70, 30, 0});
    const DM_StripType strip = Channel(0).GetStripType();
    const int32_t middle = control->ExtIntToValue(cMinimum + 2147483647);
    EXPECT_THAT(mWriter.Take(),
                ElementsAre(KnobStripRequest(10, *control, strip, 4, control->mMaximum),
                            KnobStripRequest(10, *control, strip, 4, control->mMaximum),
                            KnobStripRequest(10, *control, strip, 4, middle),
                            KnobStripRequest(10, *control, strip, 4, control->mMinimum)));
    mDesk->Desk().Release(cX, cY);
    mDesk->Desk().Move(cX, cY - 10);
    mDesk->Pump();
    EXPECT_THAT(mWriter.Take(), IsEmpty()) << "released: the pointer no longer turns the knob";
}

// Fine adjustment pressed in mid-drag carries on from where the knob is; 480 pixels then sweep
// the range, and releasing it carries on again without a jump.
TEST_F(GUI_RotaryPaneTest, FineAdjustmentTakenUpMidDragContinuesWithoutAJump)
{
    GUI_PlainStripRotaryControlInterface gain(4);
    StripKnob(gain)->GetInterface();
    DM_Control* control = DM_GetStripIntControl(Channel(0), 4);
    control->SetValue(control->mMinimum);
    const int64_t coarse = int64_t(4294967294.0 / 60 * 15);
    const int64_t fine = int64_t(4294967294.0 / 480 * 240);

    DragThrough({15});
    auto& controlKey = mConsole->mStateSwitches[3]; // the GUI's Control key
    controlKey.SetValue(true);
    mDesk->Desk().Move(cX, cY - 15);
    mDesk->Desk().Move(cX, cY - 15 - 240);
    mDesk->Pump();
    controlKey.SetValue(false);
    mDesk->Desk().Move(cX, cY - 15 - 240 - 1);
    mDesk->Pump();
    const std::vector<Bytes> requests = mWriter.Take();
    ASSERT_EQ(requests.size(), 4u);
    const auto value = [control](int64_t inPosition)
    {
        return control->ExtIntToValue(int32_t(inPosition));
    };
    EXPECT_EQ(RequestedValue(requests[0]), value(cMinimum + coarse));
    EXPECT_EQ(RequestedValue(requests[1]), value(cMinimum + coarse)) << "no jump on switching";
    EXPECT_EQ(RequestedValue(requests[2]), value(cMinimum + coarse + fine));
    EXPECT_EQ(RequestedValue(requests[3]),
              value(cMinimum + coarse + fine + int64_t(4294967294.0 / 60)));
}

// A press assigns in the user assignment mode (moving the target on, 8 wraps to 1), resets while
// Alt is held, and is refused by a knob whose strip lacks the control.
TEST_F(GUI_RotaryPaneTest, APressAssignsResetsOrIsRefusedByTheConsolesModes)
{
    GUI_PlainStripRotaryControlInterface gain(4);
    GUI_RotaryPane* knob = StripKnob(gain);
    DM_Control* control = DM_GetStripIntControl(Channel(0), 4);
    const DM_StripType strip = Channel(0).GetStripType();

    mConsole->mChannelControlUserMode.SetValue(true);
    mConsole->mChannelControlTarget.SetValue(7);
    EXPECT_TRUE(knob->OnLButtonDown(0, 5, 5));
    EXPECT_THAT(mWriter.Take(), ElementsAre(KnobValueRequest(mConsole->mExtIntControlTypes[7], 4),
                                            KnobValueRequest(mConsole->mChannelControlTarget, 0)));
    EXPECT_FALSE(knob->IsDragging());
    // A target out of the encoders' range (the property is a plain number) assigns nothing.
    for (int32_t target : {-1, 8})
    {
        mConsole->mChannelControlTarget.SetValue(target);
        EXPECT_TRUE(knob->OnLButtonDown(0, 5, 5));
        EXPECT_THAT(mWriter.Take(), IsEmpty()) << target;
    }

    mConsole->mChannelControlUserMode.SetValue(false);
    mConsole->mStateSwitches[6].SetValue(true); // the GUI's Alt key
    EXPECT_TRUE(knob->OnLButtonDown(0, 5, 5));
    EXPECT_THAT(mWriter.Take(),
                ElementsAre(KnobStripRequest(11, *control, strip, 4, control->mDefault)));
    EXPECT_FALSE(knob->IsDragging());

    // Without a strip there is no control: disabled, alternate row at the middle, no menu.
    GUI_PlainStripRotaryControlInterface unbound(4);
    GUI_RotaryPane idle(&mDesk->Page(), nullptr, {0, 0}, cRing, cRingPositions, &unbound, false);
    EXPECT_FALSE(idle.OnLButtonDown(0, 5, 5));
    EXPECT_FALSE(idle.OnRButtonDown(0, 5, 5));
    EXPECT_EQ(idle.GetState(), cRingPositions + 7);
    EXPECT_EQ(idle.BuildAssignmentMenu(), nullptr);
    mConsole->mStateSwitches[6].SetValue(false);
    EXPECT_THAT(mWriter.Take(), IsEmpty());
}

// The ring index of the position for each ring mode, in the alternate row when asked; an unknown
// mode is reported and drawn as one from the bottom.
TEST_F(GUI_RotaryPaneTest, TheStateIsTheRingPositionOfTheValueForItsMode)
{
    struct Case
    {
        int32_t mode;
        int32_t position;
        bool alternate;
        int32_t state;
    };
    const Case cases[] = {
        {0, cMinimum, false, 0},  {0, 0, false, 7},          {0, cMaximum, false, 14},
        {64, cMaximum, false, 7}, {32, cMinimum, false, 0},  {48, cMaximum, false, 15},
        {16, 0, true, 16 + 7},    {99, cMaximum, false, 15},
    };
    FakeKnobBinding binding;
    GUI_RotaryPane knob(&mDesk->Page(), nullptr, {0, 0}, cRing, cRingPositions, &binding, false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.position);
        binding.ringMode = c.mode;
        binding.position = c.position;
        binding.alternate = c.alternate;
        EXPECT_EQ(knob.GetState(), c.state);
    }
    EXPECT_THAT(TakeReports(), HasSubstr("false"));
}

// A value turned from elsewhere, within one ring position, shows the active look for 1.2 s; during
// the data model's bulk changes it does not. A value that moves the ring redraws it at once and
// lights the knob at the next update.
TEST_F(GUI_RotaryPaneTest, AnOutsideChangeLightsTheKnobForAWhileExceptDuringBulkChanges)
{
    GUI_PlainStripRotaryControlInterface gain(4);
    GUI_RotaryPane* knob = StripKnob(gain);
    DM_Control* control = DM_GetStripIntControl(Channel(0), 4);
    const int32_t ring = knob->GetState();
    control->SetValue(control->GetValue() + 1);
    ASSERT_EQ(knob->GetState(), ring);
    knob->Update(false);
    EXPECT_TRUE(knob->IsActiveLookTimerRunning());
    EXPECT_EQ(knob->GetCachedPosition(), control->GetNormalizedValue());
    mDesk->Desk().Advance(GUI_RotaryPane::cActiveLookTime);
    mDesk->Pump();
    EXPECT_FALSE(knob->IsActiveLookTimerRunning());

    mConsole->mTransactionFlag.SetValue(true);
    control->SetValue(control->GetValue() - 1);
    knob->Update(false);
    EXPECT_FALSE(knob->IsActiveLookTimerRunning());
    EXPECT_EQ(knob->GetCachedPosition(), control->GetNormalizedValue());

    mConsole->mTransactionFlag.SetValue(false);
    control->SetValue(control->mMaximum);
    knob->Update(false);
    EXPECT_NE(knob->GetState(), ring);
    EXPECT_FALSE(knob->IsActiveLookTimerRunning());
    knob->Update(false);
    EXPECT_TRUE(knob->IsActiveLookTimerRunning());
    EXPECT_THAT(mWriter.Take(), IsEmpty());
}

// A knob deleted while its active look lasts takes its timer with it: the tick that was due finds
// no pane (a tick of the deleted knob is a use after free, which the sanitizer build reports).
TEST_F(GUI_RotaryPaneTest, ADeletedKnobGetsNoTickOfItsActiveLook)
{
    GUI_PlainStripRotaryControlInterface gain(4);
    GUI_RotaryPane* knob = StripKnob(gain);
    DM_Control* control = DM_GetStripIntControl(Channel(0), 4);
    control->SetValue(control->GetValue() + 1);
    knob->Update(false);
    ASSERT_TRUE(knob->IsActiveLookTimerRunning());
    delete knob;
    mDesk->Desk().Advance(GUI_RotaryPane::cActiveLookTime);
    mDesk->Pump();
    // The slot of the deleted knob's timer is free again: the next pane timer takes it.
    GUI_Pane probe(&mDesk->Page(), mDesk->Root(), {0, 0}, {4, 4});
    const uint32_t probeTimer = mDesk->Page().SetPaneTimer(&probe, 10);
    EXPECT_EQ(probeTimer, 1u);
    mDesk->Page().KillPaneTimer(&probe, probeTimer);
}

// On a system with the Channel Control section: the reset item, then the assignment submenu.
// Encoder 3 holds the stereo aux pair's pan under the second send's number (47): the pan knob
// (70) shows it ticked and may clear, but its clear leaves number 47 alone; clearing all is a
// command to the data model.
TEST_F(GUI_RotaryPaneTest, TheChannelControlMenuTicksThePanPairButClearsOnlyItsOwnNumber)
{
    SetRack(eFOHRackType_TN48);
    Aux(0).mIsStereo.SetValue(true);
    mConsole->mExtIntControlTypes[2].SetValue(static_cast<EExtIntControlType>(47));
    mConsole->mExtIntControlTypes[5].SetValue(static_cast<EExtIntControlType>(0));
    const std::string pan =
        std::string("Pan ") +
        mConsole->GetDisplayName(DM_StripType(eStripType_Output_Aux, 0)).c_str();
    FakeKnobBinding binding;
    binding.number = 70;
    GUI_RotaryPane knob(&mDesk->Page(), mDesk->Root(), cAt, cRing, cRingPositions, &binding, false);
    std::unique_ptr<GUI_PopupMenu> menu(knob.BuildAssignmentMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_THAT(Items(*menu), ElementsAre("Reset to 0.0 dB=Reset to 0.0 dB", "Channel Control=",
                                          "Assign " + pan + " to...=", "1:  =1", "2:  =2",
                                          "3: " + pan + "=3 v", "4:  =4", "5:  =5", "6: Gain=6",
                                          "7:  =7", "8:  =8", "Enter User Assignment Mode=Assign",
                                          "Clear " + pan + "=Cl", "Clear All Assignments=ACl"));

    knob.OnPopupText("Cl", 0, 0);
    EXPECT_THAT(mWriter.Take(), IsEmpty());
    // Clearing all is the data model's command, which it carries out after the user confirmed.
    knob.OnPopupText("ACl", 0, 0);
    EXPECT_THAT(mWriter.Take(),
                ElementsAre(KnobValueRequest(DM_ClearAllChannelControlCommand(*mConsole), 1)));
    binding.number = 0;
    knob.OnPopupText("Cl", 0, 0);
    knob.OnPopupText("4", 0, 0);
    knob.OnPopupText("Assign", 0, 0);
    knob.OnPopupText("Reset to 0.0 dB", 0, 0);
    EXPECT_THAT(mWriter.Take(),
                ElementsAre(KnobValueRequest(mConsole->mExtIntControlTypes[5], -1000),
                            KnobValueRequest(mConsole->mExtIntControlTypes[3], 0),
                            Concat(KnobHeader(mConsole->mChannelControlUserMode, 1), {1})));
    EXPECT_EQ(binding.resets, 1);
    knob.OnPopupText("9", 0, 0);
    EXPECT_THAT(TakeReports(), HasSubstr("i >=0 && i < cNumberOfCoreControlRotaries"));
    EXPECT_THAT(mWriter.Take(), IsEmpty());
}

// The menu holds only the reset item for a control the encoders cannot take, and on systems
// without the Channel Control section.
TEST_F(GUI_RotaryPaneTest, WithoutAnAssignableNumberOrTheSectionTheMenuOnlyResets)
{
    GUI_PlainStripRotaryControlInterface unassignable(85);
    int32_t number = 0;
    EXPECT_FALSE(unassignable.GetControlNumber(number));

    FakeKnobBinding binding;
    GUI_RotaryPane knob(&mDesk->Page(), mDesk->Root(), cAt, cRing, cRingPositions, &binding, false);
    for (const int32_t rack : {eFOHRackType_TN48, eFOHRackType_FOHRack})
    {
        SetRack(rack);
        binding.number = rack == eFOHRackType_TN48 ? FakeKnobBinding::cNone : 4;
        std::unique_ptr<GUI_PopupMenu> menu(knob.BuildAssignmentMenu());
        ASSERT_NE(menu, nullptr);
        EXPECT_THAT(Items(*menu), ElementsAre("Reset to 0.0 dB=Reset to 0.0 dB"));
    }
}

TEST_F(GUI_RotaryPaneTest, ControlNamesFollowTheAuxPairsAndTheSelectedStrip)
{
    const auto name = [](int32_t inNumber)
    {
        return std::string(GUI_RotaryPane::GetControlName(inNumber).c_str());
    };
    const auto bus = [this](int32_t inBus)
    {
        return std::string(
            mConsole->GetDisplayName(DM_StripType(eStripType_Output_Aux, inBus)).c_str());
    };
    EXPECT_EQ(name(-1), "Right Offset");
    EXPECT_EQ(name(16), "EQ High Gain");
    EXPECT_EQ(name(27), "EQ Low Q");
    EXPECT_EQ(name(37), "Comp/Lim Key HF");
    EXPECT_EQ(name(45), "Exp/Gate Key HF");
    EXPECT_EQ(name(120), " ");
    EXPECT_EQ(name(47), bus(1));
    EXPECT_EQ(name(70), bus(1));
    Aux(0).mIsStereo.SetValue(true);
    EXPECT_EQ(name(46), bus(0));
    EXPECT_EQ(name(47), "Pan " + bus(0));
    EXPECT_EQ(name(70), "Pan " + bus(0));

    EXPECT_EQ(name(1), "Pan");
    mConsole->mLastInputTarget.SetValue(Channel(2).GetStripType());
    mConsole->GetTargetSideSwitch().SetValue(true);
    Channel(2).mIsStereo.SetValue(true);
    EXPECT_EQ(name(1), "Balance");
}

// Rows: a ring from the bottom and a centred ring at five positions, the alternate row, then a
// hovered, a dragged (active) and a disabled knob and the alternate cap.
TEST_F(GUI_RotaryPaneTest, KnobsInTheirLooksMatchTheGoldenPicture)
{
    constexpr int32_t cCell = 50, cMargin = 5;
    auto* panel = new KnobPanel(&mDesk->Page(), mDesk->Root(), {0, 0},
                                {2 * cMargin + 5 * cCell, 2 * cMargin + 4 * cCell});
    int32_t used = 0;
    const int32_t positions[] = {cMinimum, cMinimum / 2, 0, cMaximum / 2, cMaximum};
    const auto knob = [&](int32_t inRow, int32_t inColumn, int32_t inMode, int32_t inPosition,
                          bool inAlternateKnob = false)
    {
        FakeKnobBinding& binding = mKnobBindings[used++];
        binding.ringMode = inMode;
        binding.position = inPosition;
        auto* pane = new GUI_RotaryPane(&mDesk->Page(), panel,
                                        {cMargin + inColumn * cCell, cMargin + inRow * cCell},
                                        cRing, cRingPositions, &binding, inAlternateKnob);
        pane->CacheValue();
        return std::make_pair(pane, &binding);
    };
    for (int32_t i = 0; i < 5; ++i)
    {
        knob(0, i, 32, positions[i]);
        knob(1, i, 0, positions[i]);
    }
    for (int32_t i = 0; i < 3; ++i)
        knob(2, i, 32, positions[2 * i]).second->alternate = true;
    knob(3, 0, 32, 0).first->OnMouseEnter();
    knob(3, 1, 32, positions[3]).first->OnLButtonDown(0, 1, 1);
    auto [disabled, lock] = knob(3, 2, 32, 0);
    lock->SetMode(GUI_RotaryControlInterface::cLockedMode);
    disabled->OnMouseEnter();
    knob(3, 3, 32, positions[1], true);

    mDesk->Page().Invalidate();
    mDesk->Pump();
    Plt_Bitmap screen = mDesk->Display().Screen();
    Plt_Bitmap sheet(panel->GetWidth(), panel->GetHeight());
    Plt_DC(&sheet).BitBlt(0, 0, sheet.Width(), sheet.Height(), Plt_DC(&screen), 0, 0);
    EXPECT_TRUE(Kt::MatchesGolden(sheet, "knobs"));
}

// A knob disabled while it is dragged (its strip lost the control) ends the drag on the release.
TEST_F(GUI_RotaryPaneTest, AKnobDisabledInMidDragEndsTheDragOnTheRelease)
{
    FakeKnobBinding binding;
    binding.enabled = true;
    GUI_RotaryPane knob(&mDesk->Page(), nullptr, {0, 0}, cRing, cRingPositions, &binding, false);
    EXPECT_TRUE(knob.OnLButtonDown(0, 5, 5));
    EXPECT_TRUE(knob.IsDragging());
    binding.enabled = false;
    knob.OnLButtonUp(0, 5, 5);
    EXPECT_FALSE(knob.IsDragging());
}
