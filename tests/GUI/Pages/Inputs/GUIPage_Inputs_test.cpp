// The Inputs page over a data model's console: how it looks for its target in its main states,
// how its layout follows the target's kind and the configuration, the graphs and side chains it
// chooses, what its hooks refresh and what its actions, menus and keys send.
#include "GUI/Pages/Inputs/GUIPage_Inputs.h"

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Strips/ACS/GUI_ACSInputActions.h"
#include "GUI/Strips/GUI_ACSPanes.h"
#include "GUI/Strips/GUI_DynResponseGraph.h"
#include "GUI/Strips/GUI_EQResponseGraph.h"
#include "GUI/Strips/GUI_SectionCommands.h"
#include "GUI/Strips/GUI_StripFader.h"
#include "GUI/Strips/GUI_StripMenus.h"
#include "GUI/Strips/GUI_StripMeter.h"
#include "GUI/Strips/GUI_StripsPane.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Platform/GUI/Plt_DC.h"
#include "tests/GUI/Kt_TextLayout.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
constexpr Plt_Rect cPageFrame{0, 0, 1024, 675};

class GUIPage_InputsTest : public KtStrip::PaneTest
{
protected:
    GUIPage_InputsTest() : KtStrip::PaneTest(cPageFrame) {}
    void SetUp() override
    {
        KtStrip::PaneTest::SetUp();
        DM_InputStripLayout layout;
        for (int32_t slot = 0; slot < 48; ++slot)
            layout.mStrips[slot] = DM_StripType(eStripType_Input_MicLine, slot);
        layout.mCount = 48;
        mConsole->mInputStripLayout.SetValue(layout);
        TargetInput(Channel(0));
        mDesk.reset();
        mDesk = std::make_unique<KtGUI::PageDesk>(cPageFrame, std::make_unique<GUIPage_Inputs>());
        mPage = static_cast<GUIPage_Inputs*>(&mDesk->Page());
    }
    // The page after a target change, drawn: the page's part of the screen.
    Plt_Bitmap Retarget(DM_Strip& inStrip)
    {
        const DM_StripType previous = mConsole->mLastInputTarget.GetValue();
        TargetInput(inStrip);
        mPage->OnInputTargetChanged(previous, inStrip.GetStripType());
        Plt_Bitmap screen = Draw();
        Plt_Bitmap page(cPageFrame.Width(), cPageFrame.Height());
        Plt_DC(&page).BitBlt(0, 0, page.Width(), page.Height(), Plt_DC(&screen), 0, 0);
        return page;
    }
    bool Shown(const char* inName) { return mPage->GetNamedPane(inName)->IsVisible(true); }

    GUIPage_Inputs* mPage = nullptr;
};
} // namespace

// A mono channel with its EQ graph: a high shelf boost, a mid cut and the high-pass filter in.
TEST_F(GUIPage_InputsTest, TheChannelWithItsEQGraphLooksAsItsGoldenPicture)
{
    Channel(0).mEQBands[0].mGain.SetValue(60);
    Channel(0).mEQBands[1].mGain.SetValue(-45);
    Channel(0).mHPF.mIsIn.SetValue(true);
    Channel(0).mName.SetValue(DM_Name<16>("Kick In"));
    EXPECT_TRUE(Kt::MatchesGolden(Retarget(Channel(0)), "inputs_page_eq"));
}

// A stereo channel with its dynamics graph: the compressor and the gate in, the gate's side chain
// shown, linked aux pairs 1-2 and 3-4 with their pans, 16 buses.
TEST_F(GUIPage_InputsTest, TheStereoChannelWithItsDynamicsGraphLooksAsItsGoldenPicture)
{
    Configure([](CME_ConfigDescriptor& d)
              { d.mBusConfigMode = eBusConfigMode_16AuxSends_MonoGroups; });
    DM_MicLineInputStrip& channel = Channel(2);
    channel.mIsStereo.SetValue(true);
    channel.mCompLim.mIsIn.SetValue(true);
    channel.mCompLim.mThreshold.SetValue(-200);
    channel.mCompLim.mRatio.SetValue(400);
    channel.mExpGate.mIsIn.SetValue(true);
    channel.mExpGate.mThreshold.SetValue(-450);
    mConsole->mAuxBusPairLinks[0][0].SetValue(true);
    mConsole->mAuxBusPairLinks[0][1].SetValue(true);
    Retarget(channel);
    mPage->ShowGraph(GUIPage_Inputs::cDynamicsGraph, true);
    gGUIMixcore->mSideChainSection.Set(1);
    mPage->RefreshPanes();
    mPage->ShowGraph(GUIPage_Inputs::cDynamicsGraph, true);
    EXPECT_TRUE(Kt::MatchesGolden(Retarget(channel), "inputs_page_dynamics"));
}

// In each of the page's main states every text lies whole in its pane, clear of the other panes'
// texts and of the knobs and buttons drawn after it: the aux names beside their knobs, the values
// of the EQ, the dynamics and the side chains.
TEST_F(GUIPage_InputsTest, NoTextIsCutOrCoveredInTheMainStates)
{
    struct State
    {
        const char* name;
        std::function<void()> apply;
    };
    // The widest texts: each control at an end of its range, each switch on or off.
    const auto Extremes = [&](bool inHighest)
    {
        DM_MicLineInputStrip& channel = Channel(6);
        channel.mIsStereo.SetValue(true);
        for (int32_t kind = 0; kind < cNumberStripIntControlTypes; ++kind)
            if (DM_Control* control = DM_GetStripIntControl(channel, kind))
                control->SetValue(inHighest ? control->mMaximum : control->mMinimum);
        for (int32_t kind = 0; kind < cNumberStripBoolControlTypes; ++kind)
            if (DM_Property<bool>* control = DM_GetStripBoolControl(channel, kind))
                control->SetValue(inHighest);
        Retarget(channel);
    };
    const State states[] = {
        {"a mono channel with 8 buses and its EQ graph",
         [&]
         {
             Channel(0).mHPF.mIsIn.SetValue(true);
             Channel(0).mName.SetValue(DM_Name<16>("Kick In"));
             Retarget(Channel(0));
         }},
        {"a stereo channel with 16 buses, a linked pair, its dynamics and the gate's side chain",
         [&]
         {
             Configure([](CME_ConfigDescriptor& d)
                       { d.mBusConfigMode = eBusConfigMode_16AuxSends_MonoGroups; });
             Channel(2).mIsStereo.SetValue(true);
             Channel(2).mCompLim.mIsIn.SetValue(true);
             mConsole->mAuxBusPairLinks[0][0].SetValue(true);
             Retarget(Channel(2));
             gGUIMixcore->mSideChainSection.Set(1);
             mPage->ShowGraph(GUIPage_Inputs::cDynamicsGraph, true);
         }},
        {"24 buses showing aux 17-24",
         [&]
         {
             Configure([](CME_ConfigDescriptor& d)
                       { d.mBusConfigMode = eBusConfigMode_24AuxSends_VariableGroups; });
             mConsole->mVariableGroupsEnabled.SetValue(true);
             Retarget(Channel(1));
         }},
        {"an FX return with the analog EQ",
         [&]
         {
             mConsole->mStrips.mFXReturnStrips[0].mEQIsAnalog.SetValue(true);
             Retarget(mConsole->mStrips.mFXReturnStrips[0]);
         }},
        {"names of sixteen characters",
         [&]
         {
             Configure([](CME_ConfigDescriptor& d)
                       { d.mBusConfigMode = eBusConfigMode_16AuxSends_MonoGroups; });
             Channel(3).mName.SetValue(DM_Name<16>("WWWWWWWWWWWWWWWW"));
             Aux(9).mName.SetValue(DM_Name<16>("Wedge Mon DS 10"));
             Aux(15).mName.SetValue(DM_Name<16>("MMMMMMMMMMMMMMMM"));
             Retarget(Channel(3));
         }},
        {"every control and switch of a stereo channel at its lowest",
         [&]
         {
             Extremes(false);
         }},
        {"every control and switch of a stereo channel at its highest",
         [&]
         {
             Extremes(true);
         }},
        {"an aux as the target",
         [&]
         {
             Retarget(Aux(3));
         }},
    };
    // The strip's name pane shows a name wider than itself from its left edge and cuts it at its
    // right edge, rather than shortening it: only the right end of its name may be cut.
    const KtGUI::TextAllowance longName{
        "a strip name wider than its pane", [](const GUI_DrawLedger::Text& inText)
        {
            const Plt_Rect& room = inText.room;
            return dynamic_cast<GUI_ACSNamePane*>(inText.pane) != nullptr &&
                   Plt_Rect{room.left, room.top, inText.box.right, room.bottom}.Holds(inText.box);
        }};
    GUI_DrawLedger ledger;
    for (const State& state : states)
    {
        SCOPED_TRACE(state.name);
        state.apply();
        mPage->RefreshPanes();
        Draw();
        ledger.Clear();
        Draw();
        EXPECT_THAT(KtGUI::TextLayoutFaults(ledger, {longName}), IsEmpty());
    }
}

// Every mark of the fader's scale stands where the fader's index line stands when the fader reads
// the mark's level, whatever the fader's law: ticks are found on the scale's right edge (with the
// cap away from them), the index line as the white row across the cap.
TEST_F(GUIPage_InputsTest, TheFaderScaleMarksStandWhereTheFaderReadsThem)
{
    const Plt_Rect fader = mPage->GetFader()->GetWindowRect();
    const Plt_Rect section = mPage->GetNamedPane("mInputSection")->GetWindowRect();
    const int32_t tickColumn = section.left + 70 + 21 - 2;
    const auto brightness = [](Plt_Pixel inPixel)
    {
        return (inPixel & 0xFF) + ((inPixel >> 8) & 0xFF) + ((inPixel >> 16) & 0xFF);
    };
    const auto drawAt = [&](int32_t inLevel)
    {
        Channel(0).mFader.SetValue(inLevel);
        mPage->OnStripLevelChanged(Channel(0).GetStripType(), 0);
        return Draw();
    };
    // The ticks: one-pixel rows brighter than the rows two above and below, outside the cap.
    std::vector<int32_t> ticks;
    for (int32_t level : {Channel(0).mFader.mMinimum, Channel(0).mFader.mMaximum})
    {
        const Plt_Bitmap screen = drawAt(level);
        const Plt_Rect cap = {fader.left,
                              fader.top + mPage->GetFader()->CapTopForPosition(
                                              Channel(0).mFader.GetNormalizedValue()),
                              fader.right, 0};
        for (int32_t y = fader.top + 2; y < fader.bottom - 2; ++y)
        {
            const bool underCap = y >= cap.top - 2 && y < cap.top + 44;
            const uint32_t here = brightness(screen.GetPixel(tickColumn, y));
            if (!underCap && here > brightness(screen.GetPixel(tickColumn, y - 2)) + 60 &&
                here > brightness(screen.GetPixel(tickColumn, y + 2)) + 60 &&
                std::find(ticks.begin(), ticks.end(), y) == ticks.end())
                ticks.push_back(y);
        }
    }
    EXPECT_EQ(ticks.size(), 9u);
    for (int32_t level : {100, 50, 0, -50, -100, -200, -300, -400, -600})
    {
        SCOPED_TRACE(level);
        const Plt_Bitmap screen = drawAt(level);
        const int32_t middle = (fader.left + fader.right) / 2;
        int32_t index = -1;
        for (int32_t y = fader.top; y < fader.bottom && index < 0; ++y)
            if (brightness(screen.GetPixel(middle, y)) > 3 * 200)
                index = y;
        ASSERT_GE(index, 0) << "the cap's index line";
        const bool marked =
            std::any_of(ticks.begin(), ticks.end(),
                        [&](int32_t inTick) { return inTick >= index - 1 && inTick <= index + 2; });
        EXPECT_TRUE(marked) << "the index line at row " << index;
    }
}

// Every knob of the EQ and of the dynamics has its name printed on the panel it stands on: the
// panel's picture carries a caption's ink within 12 pixels of the knob or its value, where no
// other pane lies.
TEST_F(GUIPage_InputsTest, TheEQAndDynamicsKnobsHaveTheirNamesBesideThem)
{
    Draw();
    struct Panel
    {
        int32_t image;
        const char* section;
        Plt_Point at;
    };
    const Panel panels[] = {{-523, "mEQSection", {2, 2}},
                            {-525, "mEQSection", {2, 143}},
                            {-524, "mEQSection", {2, 328}},
                            {-512, "mDynamicsSection", {0, 0}},
                            {-511, "mDynamicsSection", {0, 110}}};
    const auto brightness = [](Plt_Pixel inPixel)
    {
        return (inPixel & 0xFF) + ((inPixel >> 8) & 0xFF) + ((inPixel >> 16) & 0xFF);
    };
    const auto grown = [](const Plt_Rect& inRect, int32_t inBy)
    {
        return Plt_Rect{inRect.left - inBy, inRect.top - inBy, inRect.right + inBy,
                        inRect.bottom + inBy};
    };
    std::vector<int32_t> knobs;
    for (int32_t control = 4; control <= 15; ++control)
        knobs.push_back(control);
    for (int32_t control = 30; control <= 43; ++control)
        if (control != 36 && control != 37)
            knobs.push_back(control);
    for (int32_t control : knobs)
    {
        SCOPED_TRACE(control);
        // The control's knob and its value.
        const Plt_Rect knob = mPage->GetRotary(control)->GetWindowRect();
        const Plt_Rect value = mPage->GetEntry(control)->GetWindowRect();
        const Plt_Rect near =
            grown({std::min(knob.left, value.left), std::min(knob.top, value.top),
                   std::max(knob.right, value.right), std::max(knob.bottom, value.bottom)},
                  12);
        bool named = false;
        for (const Panel& panel : panels)
        {
            const GUI_Pane* section = mPage->GetNamedPane(panel.section);
            GUI_Bitmap* picture = gBitmapMap.GetBitmap(panel.image);
            const Plt_Rect where = Plt_Rect{0, 0, picture->GetWidth(), picture->GetHeight()}.Offset(
                section->GetWindowRect().left + panel.at.x,
                section->GetWindowRect().top + panel.at.y);
            if (where.Intersect(near).IsEmpty())
                continue;
            // The panes over the section that a caption must keep clear of.
            std::vector<Plt_Rect> taken;
            std::vector<const GUI_Pane*> open = {section};
            while (!open.empty())
            {
                const GUI_Pane* pane = open.back();
                open.pop_back();
                for (const GUI_Pane* child : pane->GetSubPanes())
                {
                    if (!child->IsVisible(true))
                        continue;
                    if (dynamic_cast<const GUI_ImagePane*>(child) == nullptr &&
                        !child->GetSubPanes().empty())
                        open.push_back(child);
                    else if (dynamic_cast<const GUI_ImagePane*>(child) == nullptr)
                        taken.push_back(child->GetWindowRect());
                }
            }
            const Plt_Bitmap& pixels = picture->GetBitmap();
            const Plt_Rect inside = grown(where, -3).Intersect(near);
            for (int32_t y = inside.top; y < inside.bottom && !named; ++y)
                for (int32_t x = inside.left; x < inside.right && !named; ++x)
                {
                    const bool free =
                        std::none_of(taken.begin(), taken.end(),
                                     [&](const Plt_Rect& r) { return r.Contains(x, y); });
                    named = free &&
                            brightness(pixels.GetPixel(x - where.left, y - where.top)) > 3 * 110;
                }
        }
        EXPECT_TRUE(named) << "no name beside the control";
    }
}

// What each kind of target shows: the high-pass filter and the dynamics only for channels, the
// right gain and the width for stereo strips (the left gain moving up), the EQ's middle bands not
// for FX returns, and nothing of an input strip for another target.
TEST_F(GUIPage_InputsTest, TheLayoutFollowsTheTargetsKind)
{
    Channel(5).mIsStereo.SetValue(true);
    struct Case
    {
        DM_Strip* strip;
        bool channel, stereo, input;
    };
    const Case cases[] = {{&Channel(4), true, false, true},
                          {&Channel(5), true, true, true},
                          {&mConsole->mStrips.mFXReturnStrips[0], false, true, true},
                          {&Aux(0), false, false, false}};
    for (const Case& c : cases)
    {
        Retarget(*c.strip);
        SCOPED_TRACE(c.strip->GetDefaultName().c_str());
        EXPECT_EQ(Shown("mHPFPane"), c.channel);
        EXPECT_EQ(Shown("mDynamicsSection"), c.channel);
        EXPECT_EQ(Shown("mRightGainPane"), c.input && c.stereo);
        EXPECT_EQ(mPage->GetNamedPane("mPanLabel0")->IsVisible(false), !c.input);
        EXPECT_EQ(Shown("mPanLabel1"), c.input && c.stereo);
        EXPECT_EQ(Shown("mPanLabel2"), c.input && !c.stereo);
        EXPECT_EQ(Shown("mAuxSendsPane"), c.input);
        EXPECT_EQ(Shown("mInsertsSectionPane"), c.input);
        EXPECT_EQ(Shown("mEQSection"), c.input);
        // The digital set's high and high-mid gains: the middle band only on a channel.
        EXPECT_EQ(mPage->GetEntry(4)->IsVisible(true), c.input);
        EXPECT_EQ(mPage->GetEntry(5)->IsVisible(true), c.channel);
        if (c.input)
        {
            EXPECT_EQ(mPage->GetNamedPane("mACSInputGainRotary")->GetPosition(),
                      c.stereo ? (Plt_Point{2, 16}) : (Plt_Point{46, 17}));
            // The gain's entry beside its knob on a stereo strip, below it on a mono one.
            const auto* gain =
                static_cast<GUI_NumericTextEntry*>(mPage->GetNamedPane("mACSInputGainTextEntry"));
            EXPECT_EQ(gain->GetPosition(), c.stereo ? (Plt_Point{22, 16}) : (Plt_Point{2, 34}));
            EXPECT_EQ(gain->GetMargins(), GUI_ACSControls::EntryMargins(!c.stereo));
        }
    }
    // The analog set takes the digital one's place when the EQ switches to it.
    Retarget(Channel(4));
    Channel(4).mEQIsAnalog.SetValue(true);
    mPage->OnStripSwitchChanged(Channel(4).GetStripType(), 144, 1);
    EXPECT_FALSE(mPage->GetEntry(4)->IsVisible(true));
    EXPECT_TRUE(mPage->GetEntry(16)->IsVisible(true));
    EXPECT_TRUE(mPage->GetEntry(25)->IsVisible(true)) << "the analog mid bands have a Q";
}

// The fader's entry keeps its text off the frame of its picture; the input meters' bars stand at
// the left of their backgrounds, two pixels down, three pixels to an LED.
TEST_F(GUIPage_InputsTest, TheFaderEntryAndTheInputMetersKeepToTheirPictures)
{
    EXPECT_EQ(mPage->GetEntry(0)->GetMargins(), (GUI_TextMargins{2, 4, 2, 2}));
    Channel(1).mIsStereo.SetValue(true);
    Retarget(Channel(1));
    for (const char* name : {"mInputSectionLeftMeter", "mInputSectionRightMeter"})
    {
        const auto* meter = static_cast<GUI_StripLEDMeter*>(mPage->GetNamedPane(name));
        ASSERT_TRUE(meter->IsVisible(true)) << name;
        const Plt_Rect bar = meter->GetLEDRect();
        EXPECT_EQ((Plt_Point{bar.left, bar.top}), (Plt_Point{0, 2})) << name;
        EXPECT_EQ(meter->LevelToPixels(INT32_MAX), bar.Height() / 3 * 3) << name;
    }
}

// Buses and aux sends by the bus configuration: no group buses with 24 buses, only aux 17-24 with
// its flag set, pairs beyond the buses hidden; a linked pair shows its pan for the even aux.
TEST_F(GUIPage_InputsTest, BusesAndAuxSendsFollowTheConfiguration)
{
    Configure([](CME_ConfigDescriptor& d)
              { d.mBusConfigMode = eBusConfigMode_24AuxSends_VariableGroups; });
    mConsole->mVariableGroupsEnabled.SetValue(true);
    mPage->RefreshPanes();
    EXPECT_FALSE(Shown("mGroupBusPane"));
    EXPECT_TRUE(Shown("mNoGroupsLabel"));
    EXPECT_TRUE(Shown("mAuxGroup3"));
    EXPECT_FALSE(Shown("mAuxGroup1"));
    EXPECT_TRUE(mPage->GetRotary(46 + 2 * 11)->IsVisible(true));

    Configure([](CME_ConfigDescriptor& d)
              { d.mBusConfigMode = eBusConfigMode_16AuxSends_MonoGroups; });
    mConsole->mAuxBusPairLinks[0][0].SetValue(true);
    mPage->RefreshPanes();
    EXPECT_TRUE(Shown("mGroupBusPane"));
    EXPECT_TRUE(Shown("mAuxGroup1"));
    EXPECT_FALSE(Shown("mAuxGroup3"));
    EXPECT_TRUE(mPage->GetRotary(46 + 2 * 7)->IsVisible(true)) << "aux 15 of 16";
    EXPECT_FALSE(mPage->GetRotary(46 + 2 * 8)->IsVisible(false)) << "aux 17 of 16";
    EXPECT_FALSE(mPage->GetRotary(47)->IsVisible(false)) << "the linked pair's even aux";
    EXPECT_TRUE(mPage->GetRotary(70)->IsVisible(true)) << "the linked pair's pan";
    EXPECT_EQ(mPage->GetACSBoolPane(43)->GetPosition().x, 84);
    // The pan-hiding flag keeps the pan hidden.
    mConsole->mAuxBusPairLinks[1][0].SetValue(true);
    mPage->OnPageCommand(57);
    EXPECT_FALSE(mPage->GetRotary(70)->IsVisible(false));
}

// A compressor control shows the compressor's side chain at once and the dynamics graph unless
// the graph changed within 250 ms; with the bulk-change flag set neither switches; a press in a
// section brings its graph forward at once.
TEST_F(GUIPage_InputsTest, GraphsAndSideChainsFollowTheControls)
{
    const DM_StripType channel = Channel(0).GetStripType();
    gGUIMixcore->mSideChainSection.Set(1);
    mPage->OnStripLevelChanged(channel, 30);
    EXPECT_EQ(gGUIMixcore->mSideChainSection.Get(), 0);
    EXPECT_EQ(mPage->GetGraphMode(), GUIPage_Inputs::cEQGraph) << "within 250 ms of the last";
    mDesk->Desk().Advance(300);
    mPage->OnStripLevelChanged(channel, 30);
    EXPECT_EQ(mPage->GetGraphMode(), GUIPage_Inputs::cDynamicsGraph);
    EXPECT_TRUE(mPage->GetDynamicsGraph()->IsVisible(true));
    EXPECT_FALSE(mPage->GetEQGraph()->IsVisible(false));

    mDesk->Desk().Advance(300);
    mConsole->mTransactionFlag.SetValue(true);
    mPage->OnStripLevelChanged(channel, 4);
    mPage->OnStripLevelChanged(channel, 40);
    EXPECT_EQ(mPage->GetGraphMode(), GUIPage_Inputs::cDynamicsGraph);
    EXPECT_EQ(gGUIMixcore->mSideChainSection.Get(), 0);
    mConsole->mTransactionFlag.SetValue(false);
    mPage->OnStripLevelChanged(channel, 4);
    EXPECT_EQ(mPage->GetGraphMode(), GUIPage_Inputs::cEQGraph);

    // A press on the gate's pane, within the 250 ms: its graph and its side chain.
    const Plt_Rect& gate = mPage->GetNamedPane("mDynamicsSection")->GetWindowRect();
    mDesk->Desk().Click(gate.left + 250, gate.top + 200);
    mDesk->Pump();
    EXPECT_EQ(mPage->GetGraphMode(), GUIPage_Inputs::cDynamicsGraph);
    EXPECT_EQ(gGUIMixcore->mSideChainSection.Get(), 1);
    EXPECT_TRUE(Shown("mSideChainExpGateSectionPane"));
}

TEST_F(GUIPage_InputsTest, TheInSwitchesResetWithAltAndTheOptionsWaitForPreviewToEnd)
{
    auto* eqIn = static_cast<GUI_ActionButton*>(mPage->GetACSBoolPane(24));
    const bool eqWasIn = Channel(0).mEQIsIn.GetValue();
    eqIn->GetAction()->OnPress(0);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Switch(Channel(0).mEQIsIn, Channel(0), 24, !eqWasIn)));
    // With Alt held the EQ section is reset instead: every band of both sets.
    mConsole->mStateSwitches[6].SetValue(true);
    eqIn->GetAction()->OnPress(0);
    EXPECT_EQ(Take().size(), 40u);
    mConsole->mStateSwitches[6].SetValue(false);

    // Input direct restarts the blink before it switches.
    auto* direct = static_cast<GUI_ActionButton*>(mPage->GetACSBoolPane(11));
    direct->GetAction()->OnPress(0);
    EXPECT_THAT(Take(),
                ElementsAre(KtStrip::Command(Commander(), 1, 0),
                            KtStrip::Switch(Channel(0).mInputDirect, Channel(0), 11, true)));

    // Switching sample-rate conversion off asks first, with the confirmation's own words.
    GUI_SRCDefeatAction src;
    src.OnPress(0);
    ASSERT_NE(src.GetConfirmation(), nullptr);
    EXPECT_STREQ(src.GetConfirmation()->GetTitle().c_str(), "Disable Sample Rate Conversion");
    EXPECT_STREQ(src.GetConfirmation()->GetText().c_str(),
                 "The source device must be slaved to the Word Clock output of the QEL card if "
                 "SRC is disabled.  Do you wish to proceed?");
    EXPECT_STREQ(src.GetConfirmation()->GetRightButton().c_str(), "Disable SRC");
    EXPECT_STREQ(src.GetConfirmation()->GetLeftButton().c_str(), "Cancel");
    src.GetConfirmation()->Close();

    mConsole->mPreviewMode.SetValue(ePreviewMode_Preview);
    EXPECT_TRUE(direct->IsDisabled());
    EXPECT_TRUE(src.IsDisabled());
    EXPECT_TRUE(GUI_DigitalModeAction().IsDisabled());
    EXPECT_TRUE(static_cast<GUI_ActionButton*>(mPage->GetACSBoolPane(12))->IsDisabled());
    mConsole->mPreviewMode.SetValue(ePreviewMode_Off);
}

TEST_F(GUIPage_InputsTest, TheSectionMenusCopyPasteAndResetTheirSection)
{
    auto* section = static_cast<GUI_ACSSectionPane*>(mPage->GetNamedPane("mEQSection"));
    std::unique_ptr<GUI_PopupMenu> menu(section->BuildMenu());
    EXPECT_THAT(KtStrip::MenuItems(*menu),
                ElementsAre("Reset EQ Section", "-", "Copy EQ & HPF Settings",
                            "Paste EQ & HPF Settings (off)", "-", "Copy Ch 1",
                            "Paste to Selected Strip (off)"));
    section->OnPopupText("Copy", 0, 0);
    section->OnPopupText(cGUI_CopyStripCommand, 0, 0);
    DM_StoreCommand copy;
    copy.mCommand = 5;
    copy.mArguments[0] = 2;
    EXPECT_THAT(Take(),
                ElementsAre(KtStrip::Raw(mConsole->mStoreCommand, copy),
                            KtStrip::Command(Commander(), 1, 7, Channel(0).GetStripType().mValue)));

    // The compressor's menu on a channel; an FX return has the EQ menu and no dynamics menus.
    auto* compressor = static_cast<GUI_ACSSectionPane*>(mPage->GetNamedPane("mCompLimPane"));
    menu.reset(compressor->BuildMenu());
    EXPECT_EQ(KtStrip::MenuItems(*menu)[0], "Reset Comp/Lim Section");
    Retarget(mConsole->mStrips.mFXReturnStrips[2]);
    EXPECT_EQ(compressor->BuildMenu(), nullptr);
    menu.reset(section->BuildMenu());
    EXPECT_NE(menu, nullptr);
}

// The arrows (and the wheel with Alt) step the target, Shift adding to the selection; typed
// numbers and names find input strips, wrapping around.
TEST_F(GUIPage_InputsTest, KeysStepTheTargetAndFindStrips)
{
    EXPECT_TRUE(mPage->OnWheel(0, false, false));
    EXPECT_TRUE(mPage->OnWheel(1, true, false));
    EXPECT_FALSE(mPage->OnWheel(0, false, true));
    EXPECT_FALSE(mPage->OnWheel(4, false, false));
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Command(Commander(), 8, 2, 0),
                                    KtStrip::Command(Commander(), 8, 0, 1)));

    EXPECT_EQ(mPage->FindByNumber("0", 0), 2);
    EXPECT_EQ(mPage->FindByNumber("57", 0), 2) << "48 channels and 8 FX returns";
    EXPECT_EQ(mPage->FindByNumber("49", 0), 1);
    EXPECT_THAT(Take(),
                ElementsAre(KtStrip::Selection(mConsole->mStrips.mFXReturnStrips[0], true, false)));

    Channel(3).mName.SetValue(DM_Name<16>("Kick"));
    Channel(9).mName.SetValue(DM_Name<16>("kick sub"));
    EXPECT_EQ(mPage->FindByName("KI", 0), 1);
    EXPECT_EQ(mPage->FindByName("KI", 1), 1);
    EXPECT_EQ(mPage->FindByName("KI", 1), 1) << "wraps round to the first";
    EXPECT_EQ(mPage->FindByName("KI", 2), 1);
    EXPECT_EQ(mPage->FindByName("Snare", 0), 2);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Selection(Channel(3), true, false),
                                    KtStrip::Selection(Channel(9), true, false),
                                    KtStrip::Selection(Channel(3), true, false),
                                    KtStrip::Selection(Channel(9), true, false)));
}

// The hardware insert row comes and goes with the features, moving the plug-in inserts; the root
// marks the section the surface works on unless a plug-in is mapped onto it.
TEST_F(GUIPage_InputsTest, TheInsertRowAndTheOverlaysFollowTheConsole)
{
    GUI_ActionButton* first = mPage->GetInsertAssignButton(0);
    const Plt_Point shown = first->GetPosition();
    CME_HWEnvironment environment;
    mPage->OnHWEnvironmentChanged(&environment);
    const bool row = environment.FeatureIsSupported(11) || environment.FeatureIsSupported(13);
    EXPECT_EQ(first->GetPosition().y, row ? shown.y : shown.y - 15);
    EXPECT_EQ(mPage->GetInsertAssignButton(-1)->IsVisible(false), row);

    auto* root = static_cast<GUI_InputsRootPane*>(mPage->GetRootPane());
    const auto images = [&]
    {
        std::vector<int32_t> ids;
        for (const GUI_InputsRootPane::Overlay& overlay : root->EvaluateOverlays())
            ids.push_back(overlay.image);
        return ids;
    };
    // Eight buses shade the aux sends they leave out, last.
    mConsole->mCoreControlMode.SetValue(static_cast<ECoreControlMode>(3));
    EXPECT_THAT(images(), ElementsAre(-1128, -1156));
    Channel(0).mMapEQPlugIn.SetValue(true);
    EXPECT_THAT(images(), ElementsAre(-1156));
    // The compressor section: the surface's mode brings its graph and side chain forward.
    gGUIMixcore->mSideChainSection.Set(1);
    mConsole->mCoreControlMode.SetValue(static_cast<ECoreControlMode>(4));
    EXPECT_EQ(mPage->GetGraphMode(), GUIPage_Inputs::cDynamicsGraph);
    EXPECT_THAT(images(), ElementsAre(-1132, -1137, -1156));
    mConsole->mCoreControlMode.SetValue(static_cast<ECoreControlMode>(9));
    EXPECT_THAT(images(), ElementsAre(-1156));
    EXPECT_NE(TakeReports().find("false"), std::string::npos) << "a mode above 7 is reported";
}

// A fader's change moves the overview's fader of its strip; the level hook comes for every strip
// (outputs, and channels the layout leaves out), and the overview passes over those it does not
// show.
TEST_F(GUIPage_InputsTest, ALevelChangeReachesTheOverviewsFaderAndPassesOverStripsItLacks)
{
    DM_InputStripLayout layout = mConsole->mInputStripLayout.GetValue();
    layout.mStrips[47] = DM_StripType();
    layout.mCount = 47;
    mConsole->mInputStripLayout.SetValue(layout);
    mPage->GetStripsPane()->ApplyInputStripLayout();
    Draw();
    GUI_StripFader* fader = mPage->GetStripsPane()->FindFader(Channel(3).GetStripType());
    ASSERT_NE(fader, nullptr);
    const Plt_Rect r = fader->GetWindowRect();
    const auto faderPixels = [&]
    {
        std::vector<Plt_Pixel> pixels;
        const Plt_Bitmap& screen = mDesk->Display().Screen();
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                pixels.push_back(screen.GetPixel(x, y));
        return pixels;
    };
    const std::vector<Plt_Pixel> before = faderPixels();
    Channel(3).mFader.SetValue(Channel(3).mFader.mMaximum);
    mPage->OnStripLevelChanged(Channel(3).GetStripType(), 0);
    mDesk->Pump();
    EXPECT_NE(faderPixels(), before) << "the overview's fader moved";

    for (DM_Strip* strip : {static_cast<DM_Strip*>(&Aux(0)), static_cast<DM_Strip*>(&Channel(47)),
                            static_cast<DM_Strip*>(&mConsole->mStrips.mVCAStrips[0])})
    {
        mPage->OnStripLevelChanged(strip->GetStripType(), 0);
        EXPECT_EQ(TakeReports(), "") << strip->GetDefaultName().c_str();
    }
}

// The turns of the blink phases redraw what blinks: the slow one the input direct button of the
// page, the fast one the overview's clear-solos button while something is soloed.
TEST_F(GUIPage_InputsTest, TheBlinkPhasesTurnTheBlinkingButtons)
{
    Channel(0).mInputDirect.SetValue(true);
    mConsole->mKeyListenIsSolod.SetValue(true);
    DM_Property<bool>& slow = mConsole->mBlinkPhases[1];
    DM_Property<bool>& fast = mConsole->mBlinkPhases[0];
    auto* direct = static_cast<GUI_ActionButton*>(mPage->GetACSBoolPane(11));
    GUI_ActionButton* clearSolos = mPage->GetStripsPane()->GetClearSolosButton();
    // The pictures each shows at each turn: lit, dark, lit.
    std::vector<int32_t> directShown, clearSolosShown;
    for (bool phase : {true, false, true})
    {
        slow.SetValue(phase);
        mPage->OnSlowBlink(phase);
        directShown.push_back(direct->GetCurrentState());
        fast.SetValue(phase);
        mPage->OnFastBlink(phase);
        clearSolosShown.push_back(clearSolos->GetCurrentState());
    }
    for (const std::vector<int32_t>* shown : {&directShown, &clearSolosShown})
    {
        EXPECT_NE((*shown)[0], (*shown)[1]);
        EXPECT_EQ((*shown)[0], (*shown)[2]);
    }
}

namespace
{
// The page alone: no console, no window.
class GUIPage_InputsAloneTest : public KtLog::ReportTest<>
{
protected:
    KtGUI::FakeShell mShell;
};
} // namespace

// Without a console the step keys send nothing and say what they missed.
TEST_F(GUIPage_InputsAloneTest, StepsWithoutAConsoleAreReportedAndSendNothing)
{
    ASSERT_EQ(DM_SharedConsole::GetConsole(), nullptr);
    GUIPage_Inputs page;
    page.StepTarget(true, false);
    EXPECT_THAT(mShell.log, IsEmpty());
    EXPECT_NE(mMark.Since().find("'gConsole' failed in "), std::string::npos);
}
