// The EQ and dynamics response graphs over a data model's console: the curves they compute, the
// handles they drag and the requests those send, their menus and the section commands.
#include "GUI/Strips/GUI_DynResponseGraph.h"
#include "GUI/Strips/GUI_EQResponseGraph.h"
#include "GUI/Strips/GUI_SectionCommands.h"

#include "Mixcore/Public/Filters/CME_FilterModels.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
constexpr Plt_Point cGraphAt{100, 100};

// A band's settings: in, gain (tenths), frequency (Hz), Q (hundredths), bell.
struct BandSetting
{
    bool in;
    int32_t gain;
    int32_t frequency;
    int32_t q;
    bool bell;
};

// The response in dB of a strip's EQ and high-pass filter, computed here from the coefficient
// models with the bands' kinds as the mix engine uses them.
double ExpectedResponse(const DM_InputStrip& inStrip, double inFrequency)
{
    const std::complex<double> z = std::polar(1.0, -2.0 * M_PI * inFrequency / 48000.0);
    const auto sectionDB = [&](double b0, double b1, double b2, double a1, double a2)
    {
        return 20.0 *
               std::log10(std::abs((b0 + b1 * z + b2 * z * z) / (1.0 + a1 * z + a2 * z * z)));
    };
    const bool analog = inStrip.mEQIsAnalog.GetValue();
    const bool fxReturn = inStrip.GetStripType().GetType() == eStripType_Input_FXReturn;
    double sum = 0;
    for (int32_t band = 0; band < 4; ++band)
    {
        const DM_EQBand& eq = inStrip.mEQBands[(analog ? 4 : 0) + band];
        const bool in = eq.mIsIn.GetValue() && !(fxReturn && (band == 1 || band == 2));
        const double gain = in ? eq.mGain.GetValue() / 10.0 : 0.0;
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        if (analog)
        {
            const int32_t kinds[] = {6, 8, 4, 5};
            ComputeClassicEQCoefficients(eq.mFrequency.GetValue(), gain, eq.mQ.GetValue() / 100.0,
                                         kinds[band], 48000.0, b0, b1, b2, a1, a2);
        }
        else
        {
            const bool bell = eq.mIsBell.GetValue();
            const int32_t kinds[] = {bell ? 4 : 6, 4, 4, bell ? 4 : 5};
            ComputeEQCoefficients(eq.mFrequency.GetValue(), gain, eq.mQ.GetValue() / 100.0,
                                  kinds[band], 48000.0, b0, b1, b2, a1, a2);
        }
        sum += sectionDB(b0, b1, b2, a1, a2);
    }
    const auto* channel = dynamic_cast<const DM_MicLineInputStrip*>(&inStrip);
    if (channel != nullptr && channel->mHPF.mIsIn.GetValue())
        for (int32_t section = 1; section <= 2; ++section)
        {
            double b0, b1, b2, a1, a2;
            ComputeButterworthSection(1, section, 4, channel->mHPF.mFrequency.GetValue(), b0, b1,
                                      b2, a1, a2);
            sum += sectionDB(b0, b1, b2, a1, a2);
        }
    return sum;
}

class GUI_ResponseGraphsTest : public KtStrip::PaneTest
{
protected:
    DM_FXReturnInputStrip& FXReturn(int32_t inIndex)
    {
        return mConsole->mStrips.mFXReturnStrips[inIndex];
    }
    void SetBands(DM_InputStrip& inStrip, int32_t inSet, const BandSetting (&inBands)[4])
    {
        for (int32_t band = 0; band < 4; ++band)
        {
            DM_EQBand& eq = inStrip.mEQBands[inSet * 4 + band];
            eq.mIsIn.SetValue(inBands[band].in);
            eq.mGain.SetValue(inBands[band].gain);
            eq.mFrequency.SetValue(inBands[band].frequency);
            eq.mQ.SetValue(inBands[band].q);
            eq.mIsBell.SetValue(inBands[band].bell);
        }
    }
    GUI_EQResponseGraph* EQGraph()
    {
        return new GUI_EQResponseGraph(&Page(), Root(), cGraphAt, {201, 188});
    }
    GUI_DynResponseGraph* DynGraph()
    {
        return new GUI_DynResponseGraph(&Page(), Root(), cGraphAt, {197, 191});
    }
    // A drag through the window system from one pane point to another.
    void Drag(Plt_Point inFrom, Plt_Point inTo)
    {
        Kt::Desk& desk = mDesk->Desk();
        desk.Move(cGraphAt.x + inFrom.x, cGraphAt.y + inFrom.y);
        desk.Press(cGraphAt.x + inFrom.x, cGraphAt.y + inFrom.y);
        desk.Move(cGraphAt.x + inTo.x, cGraphAt.y + inTo.y);
        desk.Release(cGraphAt.x + inTo.x, cGraphAt.y + inTo.y);
        mDesk->Pump();
    }
    void SetCompressor(bool inIn, int32_t inThreshold, int32_t inRatio, int32_t inKnee,
                       int32_t inGain)
    {
        DM_CompLimSection& comp = Channel(0).mCompLim;
        comp.mIsIn.SetValue(inIn);
        comp.mThreshold.SetValue(inThreshold);
        comp.mRatio.SetValue(inRatio);
        comp.mKneeWidth.SetValue(inKnee);
        comp.mMakeupGain.SetValue(inGain);
    }
    void SetExpander(bool inIn, int32_t inThreshold, int32_t inRatio, int32_t inRange)
    {
        DM_ExpGateSection& gate = Channel(0).mExpGate;
        gate.mIsIn.SetValue(inIn);
        gate.mThreshold.SetValue(inThreshold);
        gate.mRatio.SetValue(inRatio);
        gate.mRange.SetValue(inRange);
    }
};
} // namespace

TEST_F(GUI_ResponseGraphsTest, TheEQGridSpansTwentyHertzToTwentyKilohertzAndReadsOut)
{
    GUI_EQResponseGraph* graph = EQGraph();
    ASSERT_EQ(graph->GetColumnCount(), 163);
    EXPECT_EQ(graph->GetColumnFrequency(0), 20);
    EXPECT_EQ(graph->GetColumnFrequency(162), 20000);
    EXPECT_EQ(graph->ClampToPlot(0, 0), (Plt_Point{28, 5}));
    EXPECT_EQ(graph->ClampToPlot(500, 500), (Plt_Point{190, 165}));
    // Ascending, one frequency per pixel column.
    for (int32_t column = 1; column < 163; ++column)
        EXPECT_GE(graph->GetColumnFrequency(column), graph->GetColumnFrequency(column - 1));

    struct Case
    {
        int32_t gain, frequency;
        const char* text;
    };
    for (const Case& c : {Case{0, 1250, "0.0 dB  1.25 kHz"}, Case{35, 1200, "3.5 dB  1.2 kHz"},
                          Case{-120, 1000, "-12.0 dB  1.0 kHz"}, Case{-5, 999, "-0.5 dB  999 Hz"},
                          Case{180, 1050, "18.0 dB  1.05 kHz"}})
        EXPECT_STREQ(GUI_EQResponseGraph::FormatReadout(c.gain, c.frequency).c_str(), c.text);
}

// The curve is the filter models' response, at 1,000 frequencies, for the digital set with its
// shelves and bells, the analog set, the high-pass filter, and an FX return whose middle bands do
// not count.
TEST_F(GUI_ResponseGraphsTest, TheEQCurveMatchesTheFilterModelsAtAThousandFrequencies)
{
    SetBands(Channel(0), 0,
             {{true, 60, 8000, 70, false},
              {true, -45, 2000, 200, false},
              {true, 30, 400, 100, false},
              {true, -60, 100, 70, true}});
    Channel(0).mHPF.mIsIn.SetValue(true);
    Channel(0).mHPF.mFrequency.SetValue(80);
    SetBands(Channel(1), 1,
             {{true, 90, 12000, 100, false},
              {true, -30, 3000, 150, false},
              {false, 120, 500, 100, false},
              {true, 45, 60, 100, false}});
    Channel(1).mEQIsAnalog.SetValue(true);
    SetBands(FXReturn(0), 0,
             {{true, -20, 6000, 100, true},
              {true, 150, 1000, 100, false},
              {true, 150, 300, 100, false},
              {true, 50, 200, 100, false}});

    for (DM_InputStrip* strip :
         {static_cast<DM_InputStrip*>(&Channel(0)), static_cast<DM_InputStrip*>(&Channel(1)),
          static_cast<DM_InputStrip*>(&FXReturn(0))})
    {
        GUI_EQCurveModel model;
        GUI_EQResponseGraph::SetSections(model, *strip);
        double largest = 0;
        for (int32_t i = 0; i < 1000; ++i)
        {
            const double frequency = 20.0 * std::pow(1000.0, i / 999.0);
            const double expected = ExpectedResponse(*strip, frequency);
            largest = std::max(largest, std::abs(expected));
            ASSERT_NEAR(model.Evaluate(0, 6, frequency), expected, 0.05)
                << strip->GetDefaultName().c_str() << " at " << frequency << " Hz";
        }
        EXPECT_GT(largest, 3.0) << "the settings shape the curve";
    }
}

// A press on a band's handle and a move far above the graph set the band to +18 dB at the
// pointer's frequency, as relative strip requests; a press beside every handle drags nothing.
TEST_F(GUI_ResponseGraphsTest, DraggingAHandleSendsTheBandsGainAndFrequency)
{
    TargetInput(Channel(2));
    SetBands(Channel(2), 0,
             {{true, 0, 10000, 70, false},
              {true, 60, 1000, 100, false},
              {false, 0, 400, 100, false},
              {true, 0, 100, 70, false}});
    GUI_EQResponseGraph* graph = EQGraph();
    const Plt_Point handle = graph->HandlePosition(1000, 60);
    Drag(handle, {handle.x, -60});
    const int32_t frequency = graph->GetColumnFrequency(handle.x - 28);
    EXPECT_THAT(
        Take(),
        ElementsAre(KtStrip::Level(Channel(2).mEQBands[1].mGain, Channel(2), 5, 180),
                    KtStrip::Level(Channel(2).mEQBands[1].mFrequency, Channel(2), 9, frequency)));

    // The analog set drags its own controls; off the handles nothing is sent.
    Channel(2).mEQIsAnalog.SetValue(true);
    SetBands(Channel(2), 1,
             {{true, 0, 10000, 70, false},
              {false, 0, 1000, 100, false},
              {false, 0, 400, 100, false},
              {true, -90, 100, 70, false}});
    const Plt_Point low = graph->HandlePosition(100, -90);
    Drag(low, {low.x, low.y + 300});
    EXPECT_THAT(Take(),
                ElementsAre(KtStrip::Level(Channel(2).mEQBands[7].mGain, Channel(2), 19, -180),
                            KtStrip::Level(Channel(2).mEQBands[7].mFrequency, Channel(2), 23,
                                           graph->GetColumnFrequency(low.x - 28))));
    Drag({low.x + 40, low.y}, {low.x + 60, low.y});
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(graph->GetDraggedBand(), -1);
}

// With EQ in and the high-pass filter out the EQ is filled in the in colour over the filter's
// flat sections; an output target draws nothing and takes no drag.
TEST_F(GUI_ResponseGraphsTest, TheFillShowsWhatIsInAndOtherTargetsDrawNothing)
{
    TargetInput(Channel(0));
    SetBands(Channel(0), 0,
             {{true, 120, 8000, 70, false},
              {false, 0, 1000, 100, false},
              {false, 0, 400, 100, false},
              {false, 0, 100, 70, false}});
    Channel(0).mEQIsIn.SetValue(true);
    GUI_EQResponseGraph* graph = EQGraph();
    const int32_t column = 170; // about 8 kHz, inside the boost
    // Whether the column shows the colour between the curve and the zero line.
    const auto filledWith = [&](Plt_Colour inColour)
    {
        const Plt_Bitmap screen = Draw();
        const int32_t top = graph->GainToY(
            graph->GetModel().Evaluate(0, 6, graph->GetColumnFrequency(column - 28)));
        EXPECT_LT(top, graph->GetZeroLine() - 5) << "the boost shows at the column";
        for (int32_t y = top + 1; y < graph->GetZeroLine(); ++y)
            if (Plt_PixelToColour(screen.GetPixel(cGraphAt.x + column, cGraphAt.y + y)) == inColour)
                return true;
        return false;
    };
    EXPECT_TRUE(filledWith(Plt_RGB(45, 88, 0)));

    Channel(0).mEQIsIn.SetValue(false);
    Channel(0).mHPF.mIsIn.SetValue(true);
    EXPECT_TRUE(filledWith(Plt_RGB(26, 52, 0)));

    TargetInput(Aux(0));
    EXPECT_EQ(graph->BuildMenu(), nullptr);
    Drag(graph->HandlePosition(8000, 120), {150, 0});
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(GUI_ResponseGraphsTest, TheEQMenuResetsCopiesAndPastesTheSection)
{
    TargetInput(Channel(3));
    GUI_EQResponseGraph* graph = EQGraph();
    std::unique_ptr<GUI_PopupMenu> menu(graph->BuildMenu());
    EXPECT_THAT(KtStrip::MenuItems(*menu),
                ElementsAre("Reset EQ Section", "-", "Copy EQ & HPF Settings",
                            "Paste EQ & HPF Settings (off)"));
    // Two input strips selected, the target among them; the clipboard holds EQ settings.
    Channel(3).mIsSelected.SetValue(true);
    FXReturn(1).mIsSelected.SetValue(true);
    DM_SelectedStripCounter(*mConsole, true).SetValue(2);
    DM_SectionClipboardHeader(*mConsole, eDM_SectionClipboard_EQ)
        .SetValue(FX_EffectTypeID{GUI_Tag("HALV"), GUI_Tag("HEQ4"), GUI_Tag("HEQ4")});
    menu.reset(graph->BuildMenu());
    EXPECT_THAT(KtStrip::MenuItems(*menu),
                ElementsAre("Reset EQ Section on Selected Input Strips", "-",
                            "Copy EQ & HPF Settings",
                            "Paste EQ & HPF Settings to Selected Input Strips"));
    // Another section's tag does not enable the paste.
    DM_SectionClipboardHeader(*mConsole, eDM_SectionClipboard_EQ)
        .SetValue(FX_EffectTypeID{GUI_Tag("HALV"), GUI_Tag("LVCL"), GUI_Tag("LVCL")});
    menu.reset(graph->BuildMenu());
    EXPECT_EQ(KtStrip::MenuItems(*menu).back(),
              "Paste EQ & HPF Settings to Selected Input Strips (off)");

    graph->OnPopupText("Copy", 0, 0);
    graph->OnPopupText("Paste", 0, 0);
    DM_StoreCommand copy;
    copy.mCommand = 5;
    copy.mArguments[0] = 2;
    DM_StoreCommand paste = copy;
    paste.mCommand = 6;
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(mConsole->mStoreCommand, copy),
                                    KtStrip::Raw(mConsole->mStoreCommand, paste)));

    // Reset: both selected strips' bands in and at their defaults, the analog shelves' bell off.
    for (DM_InputStrip* strip :
         {static_cast<DM_InputStrip*>(&Channel(3)), static_cast<DM_InputStrip*>(&FXReturn(1)),
          static_cast<DM_InputStrip*>(&Channel(4))})
        for (DM_EQBand& band : strip->mEQBands)
        {
            band.mIsIn.SetValue(false);
            band.mGain.SetValue(band.mGain.mDefault + 30);
            band.mIsBell.SetValue(false);
        }
    graph->OnPopupText("Reset", 0, 0);
    Apply(Take());
    for (DM_InputStrip* strip :
         {static_cast<DM_InputStrip*>(&Channel(3)), static_cast<DM_InputStrip*>(&FXReturn(1))})
        for (int32_t band = 0; band < 8; ++band)
        {
            const DM_EQBand& eq = strip->mEQBands[band];
            EXPECT_TRUE(eq.mIsIn.GetValue()) << band;
            EXPECT_EQ(eq.mGain.GetValue(), eq.mGain.mDefault) << band;
            EXPECT_EQ(eq.mIsBell.GetValue(), band != 4 && band != 7) << band;
        }
    // A strip that is not selected keeps its EQ.
    EXPECT_EQ(Channel(4).mEQBands[0].mGain.GetValue(), Channel(4).mEQBands[0].mGain.mDefault + 30);
}

TEST_F(GUI_ResponseGraphsTest, TheDynamicsCurveHasItsKneeBreakPointAndLowerOfBoth)
{
    GUI_DynamicsCurve hard;
    hard.SetupCompressor(-20, 4, 0, 0);
    EXPECT_EQ(hard.GetCurvature(), 0);
    EXPECT_EQ(hard.GetKneeStart(), -20);
    EXPECT_EQ(hard.GetKneeEnd(), -20);
    EXPECT_DOUBLE_EQ(hard.GetOutputLevel(0), -15);
    GUI_DynamicsCurve soft;
    soft.SetupCompressor(-20, 4, 100, 0);
    EXPECT_DOUBLE_EQ(soft.GetKneeStart(), -35);
    EXPECT_DOUBLE_EQ(soft.GetKneeEnd(), -5);
    // The knee joins both straight parts.
    EXPECT_NEAR(soft.GetOutputLevel(-5.0001), soft.GetOutputLevel(-5), 1e-3);

    // Range -80 dB at 2:1 below -40 dB: the break point lies at -120 dB, below the input's floor.
    SetCompressor(false, -200, 200, 0, 0);
    SetExpander(true, -400, 200, -800);
    EXPECT_EQ(GUI_DynResponseGraph::BreakPoint(Channel(0)), -1200);
    EXPECT_EQ(GUI_DynResponseGraph::CurveOutput(Channel(0), -600), -800);

    // Both in: the lower curve at every level.
    SetCompressor(true, -200, 400, 0, 0);
    SetExpander(true, -300, 200, -400);
    EXPECT_EQ(GUI_DynResponseGraph::CurveOutput(Channel(0), -350), -400); // the expander's
    EXPECT_EQ(GUI_DynResponseGraph::CurveOutput(Channel(0), 0), -150);    // the compressor's
}

TEST_F(GUI_ResponseGraphsTest, DraggingTheDynamicsHandlesSendsThresholdsAndRatios)
{
    TargetInput(Channel(0));
    GUI_DynResponseGraph* graph = DynGraph();
    // -20 dB at 2:1: the ratio handle stands at +20 dB in, 0 dB out; raised to +10 dB out the
    // line from the threshold gives 1.33:1.
    SetCompressor(true, -200, 200, 0, 0);
    const Plt_Point ratio = GUI_DynResponseGraph::LevelToPixel(200, 0);
    Drag(ratio, GUI_DynResponseGraph::LevelToPixel(200, 100));
    DM_CompLimSection& comp = Channel(0).mCompLim;
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Level(comp.mRatio, Channel(0), 33, 133)));
    // The threshold handle follows the input level.
    const Plt_Point threshold = GUI_DynResponseGraph::LevelToPixel(-200, -200);
    Drag(threshold, GUI_DynResponseGraph::LevelToPixel(-300, -300));
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Level(comp.mThreshold, Channel(0), 30, -300)));

    // The expander's ratio handle dragged to the right of its threshold: the ratio's maximum.
    SetCompressor(false, -200, 200, 0, 0);
    SetExpander(true, -400, 200, -100);
    DM_ExpGateSection& gate = Channel(0).mExpGate;
    Drag(GUI_DynResponseGraph::LevelToPixel(-500, -600),
         GUI_DynResponseGraph::LevelToPixel(-100, -300));
    EXPECT_THAT(Take(),
                ElementsAre(KtStrip::Level(gate.mRatio, Channel(0), 41, gate.mRatio.mMaximum)));
    EXPECT_EQ(graph->GetDraggedHandle(), GUI_DynResponseGraph::eHandle_ExpRatio);

    // An FX return has no dynamics: no drag, no menu.
    TargetInput(mConsole->mStrips.mFXReturnStrips[0]);
    Drag(ratio, {ratio.x, ratio.y - 20});
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(graph->BuildMenu(), nullptr);
}

TEST_F(GUI_ResponseGraphsTest, TheDynamicsMenuResetsBothSectionsAndPastesBothClipboards)
{
    TargetInput(Channel(1));
    GUI_DynResponseGraph* graph = DynGraph();
    const FX_EffectTypeID comp{GUI_Tag("HALV"), GUI_Tag("LVCL"), GUI_Tag("LVCL")};
    DM_SectionClipboardHeader(*mConsole, eDM_SectionClipboard_CompLim).SetValue(comp);
    std::unique_ptr<GUI_PopupMenu> menu(graph->BuildMenu());
    EXPECT_THAT(KtStrip::MenuItems(*menu),
                ElementsAre("Reset Dynamics Section", "-", "Copy Dynamics Settings",
                            "Paste Dynamics Settings (off)"));
    DM_SectionClipboardHeader(*mConsole, eDM_SectionClipboard_ExpGate)
        .SetValue(FX_EffectTypeID{GUI_Tag("HALV"), GUI_Tag("LVEG"), GUI_Tag("LVEG")});
    menu.reset(graph->BuildMenu());
    EXPECT_EQ(KtStrip::MenuItems(*menu).back(), "Paste Dynamics Settings");

    Channel(1).mCompLim.mIsIn.SetValue(true);
    Channel(1).mCompLim.mRatio.SetValue(900);
    Channel(1).mExpGate.mIsIn.SetValue(true);
    Channel(1).mExpGate.mSidechain.mListen.SetValue(true);
    graph->OnPopupText("Reset", 0, 0);
    Apply(Take());
    EXPECT_FALSE(Channel(1).mCompLim.mIsIn.GetValue());
    EXPECT_EQ(Channel(1).mCompLim.mRatio.GetValue(), Channel(1).mCompLim.mRatio.mDefault);
    EXPECT_FALSE(Channel(1).mExpGate.mIsIn.GetValue());
    EXPECT_FALSE(Channel(1).mExpGate.mSidechain.mListen.GetValue());

    graph->OnPopupText("Copy", 0, 0);
    DM_StoreCommand copy;
    copy.mCommand = 5;
    copy.mArguments[0] = 6;
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(mConsole->mStoreCommand, copy)));
}
