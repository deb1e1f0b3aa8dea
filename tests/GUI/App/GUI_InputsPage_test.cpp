// The Inputs page of the GUI's application object, against a data model that is its own process:
// scripted edits of a knob, a numeric entry, a button, an EQ band's handle and an insert selector,
// made through the window system's input, reach the data model as the request messages to the
// byte (kt_dm_recorder prints each); and against Mixcore itself a drag of the page's fader and of
// an EQ knob move the channel's controls in the data model.
#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Pages/Inputs/GUIPage_Inputs.h"
#include "GUI/Strips/GUI_EQResponseGraph.h"
#include "GUI/Strips/GUI_StripColumn.h"
#include "GUI/Strips/GUI_StripFader.h"
#include "GUI/Strips/GUI_StripsPane.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Platform/GUI/Plt_InputTranslator.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "tests/GUI/App/Kt_AppWithDataModel.h"
#include "tests/GUI/Strips/Kt_StripRequests.h"
#include "tests/Mixcore/Kt_RequestHex.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// The page's top on the screen: below the header.
constexpr int32_t cInputsPageTop = 48;

std::string HexOf(const KtStrip::Bytes& inBytes)
{
    std::string hex;
    char pair[3];
    for (uint8_t byte : inBytes)
    {
        std::snprintf(pair, sizeof(pair), "%02x", byte);
        hex += pair;
    }
    return hex;
}

// The page's panes on the screen and the input the user gives them.
class InputsPageApp : public KtGUI::AppWithDataModel
{
protected:
    GUIPage_Inputs* Page() { return dynamic_cast<GUIPage_Inputs*>(theApp.GetPage(0)); }
    DM_MicLineInputStrip& Channel1() { return mConsole->mStrips.mMicLineStrips[0]; }
    // A point of a pane (its own coordinates) on the screen.
    static Plt_Point OnScreen(const GUI_Pane& inPane, Plt_Point inAt)
    {
        const Plt_Rect& r = inPane.GetWindowRect();
        return {r.left + inAt.x, cInputsPageTop + r.top + inAt.y};
    }
    void Drag(Plt_Point inFrom, Plt_Point inTo, int32_t inSteps)
    {
        Pointer(Plt_RawInput::eKind_Motion, inFrom.x, inFrom.y);
        Pointer(Plt_RawInput::eKind_ButtonDown, inFrom.x, inFrom.y);
        for (int32_t step = 1; step <= inSteps; ++step)
            Pointer(Plt_RawInput::eKind_Motion, inFrom.x + (inTo.x - inFrom.x) * step / inSteps,
                    inFrom.y + (inTo.y - inFrom.y) * step / inSteps);
        Pointer(Plt_RawInput::eKind_ButtonUp, inTo.x, inTo.y);
    }
    void Click(Plt_Point inAt) { Drag(inAt, inAt, 0); }
    void Key(uint8_t inKey)
    {
        mDisplay->Inject(Plt_RawInput::Key(Plt_RawInput::eKind_KeyDown, inKey));
        mDisplay->Inject(Plt_RawInput::Key(Plt_RawInput::eKind_KeyUp, inKey));
    }
    void Type(const std::string& inDigits)
    {
        for (char digit : inDigits)
        {
            mDisplay->Inject(Plt_RawInput::Key(Plt_RawInput::eKind_KeyDown, uint8_t(digit)));
            mDisplay->Inject(Plt_RawInput::Text(std::string(1, digit)));
            mDisplay->Inject(Plt_RawInput::Key(Plt_RawInput::eKind_KeyUp, uint8_t(digit)));
        }
    }
    // The Inputs page on screen with channel 1 as its target, as its hook makes it.
    void TargetChannel1()
    {
        ASSERT_TRUE(ServeUntil(
            [&] { return mConsole->mLastInputTarget.GetValue() == Channel1().GetStripType(); }))
            << "the data model did not target channel 1";
        ASSERT_NE(Page(), nullptr);
        Page()->OnInputTargetChanged(DM_StripType(), Channel1().GetStripType());
        Page()->Plt_Window::Invalidate();
        ASSERT_TRUE(ServeUntil([&] { return Page()->GetUpdateRgn().IsEmpty(); }))
            << "the page was not painted";
    }
};

class GUIInputsPageRequests : public InputsPageApp
{
protected:
    GUIInputsPageRequests()
    {
        mDataModelProgram = "kt_dm_recorder";
        mDataModelArguments = {};
    }
    void StopDataModel() override
    {
        mDataModel->CloseInput();
        mDataModel->Wait();
    }
    void SetUp() override
    {
        InputsPageApp::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(
            mDataModel->Write("target " + std::to_string(Channel1().GetStripType().mValue) + "\n"));
        ASSERT_NO_FATAL_FAILURE(TargetChannel1());
        // The start-up's own requests are passed over: the pipe keeps the order of what the GUI
        // sends, so they have all reached the data model once a marker sent after them has.
        // (The marker asks again for the target the data model holds already.)
        const DM_Property<DM_StripType>& target = mConsole->mLastInputTarget;
        target.RequestValue(Channel1().GetStripType());
        const std::string marker =
            Kt::Hex(DM_ClientRequest::Set(target.GetPropertyID(), Channel1().GetStripType()));
        std::vector<std::string> startUp;
        while (startUp.empty() || startUp.back() != marker)
        {
            const std::vector<std::string> received = Requests(1);
            ASSERT_FALSE(received.empty()) << "the marker did not reach the data model";
            startUp.insert(startUp.end(), received.begin(), received.end());
        }
    }
    // The requests the data model has received since the last call, served until there are at
    // least inCount.
    std::vector<std::string> Requests(size_t inCount)
    {
        std::vector<std::string> received;
        KtGUI::ServeUntil(
            [&]
            {
                std::string line;
                while (mDataModel->ReadLine(line, 0))
                    if (line.rfind("request ", 0) == 0)
                        received.push_back(line.substr(8));
                return received.size() >= inCount;
            },
            cSettleTime);
        return received;
    }
};

class GUIInputsPageMixcore : public InputsPageApp
{
};
} // namespace

TEST_F(GUIInputsPageRequests, EditsOfEachKindOfControlReachTheDataModelToTheByte)
{
    GUIPage_Inputs* page = Page();
    DM_MicLineInputStrip& channel = Channel1();

    // A button: phase invert switches on, a kind-12 strip request.
    GUI_Pane* phase = page->GetACSBoolPane(9);
    Click(OnScreen(*phase, {phase->GetWidth() / 2, phase->GetHeight() / 2}));
    EXPECT_EQ(Requests(1), std::vector<std::string>{
                               HexOf(KtStrip::Switch(channel.mPhaseIsInverted, channel, 9, true))});

    // A numeric entry: 200 typed into the high-pass frequency, a kind-10 strip request.
    GUI_NumericTextEntry* frequency = page->GetEntry(29);
    Click(OnScreen(*frequency, {frequency->GetWidth() / 2, frequency->GetHeight() / 2}));
    Type("200");
    Key(kVK_Return);
    EXPECT_EQ(Requests(1), std::vector<std::string>{
                               HexOf(KtStrip::Level(channel.mHPF.mFrequency, channel, 29, 200))});

    // A knob: the EQ's high gain dragged up, kind-10 strip requests rising with the drag.
    GUI_RotaryPane* knob = page->GetRotary(4);
    const Plt_Point centre = OnScreen(*knob, {knob->GetWidth() / 2, knob->GetHeight() / 2});
    Drag(centre, {centre.x, centre.y - 30}, 3);
    const std::vector<std::string> turns = Requests(3);
    ASSERT_EQ(turns.size(), 3u);
    const std::string head = HexOf(KtStrip::Level(channel.mEQBands[0].mGain, channel, 4, 0));
    for (const std::string& turn : turns)
        EXPECT_EQ(turn.substr(0, 24), head.substr(0, 24)) << turn;
    const DM_Control& gain = channel.mEQBands[0].mGain;
    EXPECT_EQ(turns.back(),
              HexOf(KtStrip::Level(gain, channel, 4, gain.ExtIntToValue(knob->GetPosition()))))
        << "the last turn requests where the knob stands";

    // A band's handle: the high-mid band dragged above the graph, gain +18 dB at its frequency.
    GUI_EQResponseGraph* graph = page->GetEQGraph();
    const DM_EQBand& band = channel.mEQBands[1];
    const Plt_Point handle =
        graph->HandlePosition(band.mFrequency.GetValue(), band.mGain.GetValue());
    Drag(OnScreen(*graph, handle), OnScreen(*graph, {handle.x, -40}), 1);
    const int32_t column = graph->GetColumnFrequency(handle.x - 28);
    EXPECT_EQ(Requests(2), (std::vector<std::string>{
                               HexOf(KtStrip::Level(band.mGain, channel, 5, 180)),
                               HexOf(KtStrip::Level(band.mFrequency, channel, 9, column))}));

    // An insert selector: the first insert's menu, its first item ("None"), a value request.
    GUI_ActionButton* assign = page->GetInsertAssignButton(0);
    Click(OnScreen(*assign, {assign->GetWidth() / 2, assign->GetHeight() / 2}));
    ASSERT_TRUE(ServeUntil([] { return GUI_PopupMenu::IsMenuOpen(); }));
    Key(kVK_Down);
    Key(kVK_Return);
    EXPECT_EQ(Requests(1),
              std::vector<std::string>{HexOf(KtStrip::Raw(channel.mSWInsert[0], int32_t{0}))});
}

TEST_F(GUIInputsPageMixcore, TheFaderAndAnEQKnobMoveTheChannelInTheDataModel)
{
    DM_MicLineInputStrip& channel = Channel1();
    mConsole->mLastInputTarget.RequestValue(channel.GetStripType());
    ASSERT_NO_FATAL_FAILURE(TargetChannel1());
    GUIPage_Inputs* page = Page();

    GUI_TargetStripFader* fader = page->GetFader();
    const int32_t capTop = fader->CapTopForPosition(channel.mFader.GetNormalizedValue());
    const Plt_Point cap = OnScreen(*fader, {14, capTop + 20});
    Drag(cap, {cap.x, cap.y - 300}, 30);
    EXPECT_TRUE(ServeUntil([&] { return channel.mFader.GetValue() == channel.mFader.mMaximum; }))
        << "Mixcore holds " << channel.mFader.GetValue();

    const DM_Control& gain = channel.mEQBands[0].mGain;
    GUI_RotaryPane* knob = page->GetRotary(4);
    const Plt_Point centre = OnScreen(*knob, {knob->GetWidth() / 2, knob->GetHeight() / 2});
    Drag(centre, {centre.x, centre.y + 70}, 70);
    EXPECT_TRUE(ServeUntil([&] { return gain.GetValue() == gain.mMinimum; }))
        << "Mixcore holds " << gain.GetValue() << ", the bottom is " << gain.mMinimum;
}

// The overview's input strips are bound to the layout the data model holds once the GUI is in
// sync: the first slot shows channel 1 with its buttons, its mute button mutes the channel in
// Mixcore, and its fader follows the channel's fader.
TEST_F(GUIInputsPageMixcore, TheOverviewsInputStripsAreTheLayoutsChannels)
{
    DM_MicLineInputStrip& channel = Channel1();
    mConsole->mLastInputTarget.RequestValue(channel.GetStripType());
    ASSERT_NO_FATAL_FAILURE(TargetChannel1());
    GUI_StripsPane* overview = Page()->GetStripsPane();
    ASSERT_EQ(mConsole->mInputStripLayout.GetValue().mStrips[0], channel.GetStripType());
    GUI_StripFader* fader = overview->FindFader(channel.GetStripType());
    ASSERT_NE(fader, nullptr) << "channel 1 has a fader in the overview";
    EXPECT_EQ(fader->GetStrip(), &channel);
    GUI_Pane* mute = overview->GetSlot(0).column->GetButton(0);
    ASSERT_TRUE(mute->IsVisible(true)) << "the slot shows its buttons";

    const bool muted = channel.mIsMuted.GetValue();
    Click(OnScreen(*mute, {mute->GetWidth() / 2, mute->GetHeight() / 2}));
    EXPECT_TRUE(ServeUntil([&] { return channel.mIsMuted.GetValue() != muted; }))
        << "a click on the overview's mute button mutes channel 1 in Mixcore";

    const int32_t before = fader->CapTopForPosition(fader->GetFaderPosition());
    GUI_TargetStripFader* target = Page()->GetFader();
    const Plt_Point cap = OnScreen(
        *target, {14, target->CapTopForPosition(channel.mFader.GetNormalizedValue()) + 20});
    Drag(cap, {cap.x, cap.y - 300}, 30);
    ASSERT_TRUE(ServeUntil([&] { return channel.mFader.GetValue() == channel.mFader.mMaximum; }));
    EXPECT_LT(fader->CapTopForPosition(fader->GetFaderPosition()), before);
}
