// The graphic-EQ panes over a data model's console: the band faders and the overlay follow the
// output target's assigned GEQ, the assignment pop-up lists and assigns GEQs and pairs, and the
// in switch, trim and bank indicator act on and show the assigned GEQ.
#include "GUI/Strips/GUI_GEQPanes.h"

#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Panes/GUI_ColourPane.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"
#include "Platform/GUI/Plt_DC.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Drives the graphic-EQ panes from the data model: a test picks the output target, writes
// assignments, owners or in-circuit switches straight into the console, then reads the panes or
// collects the requests they sent with Take. Setting a value and sending a request are separate
// here, so a test that needs a press to have taken effect sets the value itself. The assignment on
// a strip and the owner on a GEQ are separate values too: faders and labels follow the first, the
// pop-up's menu shows the second.
class GUI_GEQPanesTest : public KtStrip::PaneTest
{
protected:
    void SetUp() override
    {
        KtStrip::PaneTest::SetUp();
        Configure([](CME_ConfigDescriptor& d) { d.mNumGEQs = 8; });
    }
    // GEQs are numbered from 1, as in the labels, while the array starts at 0: GEQ(3) is
    // m31BandEQs[2]. In an assignment 0 means no GEQ, so it must not be passed here, where it
    // would index before the array.
    DM_31BandEQ& GEQ(int32_t inNumber) { return mConsole->m31BandEQs[inNumber - 1]; }
    DM_LCRMasterStrip& Mains(int32_t inIndex) { return mConsole->mStrips.mLCRStrips[inIndex]; }
    // A right side of 0 leaves that side without a GEQ, as a mono strip needs. The GEQ's owner is
    // not touched; a test that wants it in the menu calls Own.
    void Assign(DM_AudioMasterStrip& inStrip, int32_t inLeft, int32_t inRight = 0)
    {
        inStrip.m31BandEQsAssigned.SetValue(DM_31BandEQsAssigned(inLeft, inRight));
    }
    void Own(int32_t inGEQ, DM_Strip& inStrip, bool inLeft)
    {
        DM_StripTypeAndSide owner;
        owner.Set(inStrip.GetStripType(), inLeft);
        GEQ(inGEQ).mOwner.SetValue(owner);
    }
    // The pop-up lives for this call alone, so the items show the console as it is at that moment.
    // The caller owns the menu that BuildMenu returns, hence the unique_ptr.
    std::vector<std::string> AssignMenu()
    {
        GUI_GEQAssignPopup popup(&Page(), Root(), {0, 0}, {80, 20}, 0);
        int32_t a = 0, b = 0;
        std::unique_ptr<GUI_PopupMenu> menu(popup.BuildMenu(0, a, b));
        return KtStrip::MenuItems(*menu, true);
    }
};
} // namespace

TEST_F(GUI_GEQPanesTest, TheBandFadersFollowTheAssignedGEQ)
{
    TargetOutput(Aux(0));
    auto* pane = new GUI_GEQBandsPane(&Page(), Root(), {0, 0}, {504, 280});
    ASSERT_EQ(pane->GetBands().size(), 31u);
    GUI_GEQBandFader* band = pane->GetBands()[4];
    // The bands are 16 pixels wide after a margin of 4, so index 4 runs from 4 + 4 * 16 = 68 to
    // 84. With a margin on both sides 31 bands take 4 + 496 + 4 = 504, the pane's width.
    EXPECT_EQ(band->GetFrame(), (Plt_Rect{68, 4, 84, 276}));
    // No GEQ: the faders sit in the middle, out-of-circuit caps, a faint overlay, nothing sent.
    EXPECT_EQ(band->GetFaderPosition(), 0);
    EXPECT_EQ(GUI_GEQBandFader::GetCapImage(), -730);
    EXPECT_EQ(GUI_GEQBandsPane::GetOverlayAlpha(), 63);
    // Without a GEQ there is no gain to read a default from, so the text stops after "to ".
    EXPECT_STREQ(band->GetResetText().c_str(), "Reset 50 Hz to ");
    EXPECT_STREQ(band->GetValueText().c_str(), "");
    band->SetFaderPosition(1000);
    band->ResetToDefault();
    EXPECT_THAT(Take(), IsEmpty());

    Assign(Aux(0), 3);
    GEQ(3).mInCircuit.SetValue(true);
    DM_Control& gain = GEQ(3).mBandGains[4];
    // At the maximum the gain is away from the middle position 0 checked above, so the fader must
    // have read this band's gain to match it.
    gain.SetValue(gain.mMaximum);
    EXPECT_EQ(band->GetFaderPosition(), gain.GetNormalizedValue());
    EXPECT_EQ(GUI_GEQBandFader::GetCapImage(), -717);
    EXPECT_EQ(GUI_GEQBandsPane::GetOverlayAlpha(), 255);
    const Cmn_String defaultText = gain.GetValueText(gain.mDefault);
    EXPECT_EQ(band->GetResetText(), Cmn_String("Reset 50 Hz to ") + defaultText);
    // The lowest int32 is the bottom of the fader's travel and has to arrive as the gain's own
    // minimum, not as the raw position.
    band->SetFaderPosition(std::numeric_limits<int32_t>::min());
    band->ResetToDefault();
    EXPECT_THAT(Take(),
                ElementsAre(KtStrip::Raw(gain, gain.mMinimum), KtStrip::Raw(gain, gain.mDefault)));
    GEQ(3).mInCircuit.SetValue(false);
    EXPECT_EQ(GUI_GEQBandFader::GetCapImage(), -730);

    // An input target has no GEQ at all.
    TargetOutput(Channel(0));
    EXPECT_STREQ(band->GetResetText().c_str(), "");
    // Numbers 0 and 32 lie just outside 1 to 31. No expectation follows: the calls only have to
    // return without touching a band that does not exist.
    pane->RefreshBand(0);
    pane->RefreshBand(32);
}

// Eight GEQs: a stereo aux chooses among four pairs with their owners, a mono matrix among all
// eight; the target's own GEQs are marked, else "None".
TEST_F(GUI_GEQPanesTest, TheAssignMenuListsPairsOrSinglesWithTheirOwners)
{
    Aux(1).mIsStereo.SetValue(true);
    // Both halves of the pair 3-4 get an owner, but 5-6 gets one on GEQ 5 alone, so its label must
    // fill the other half with "None". A pair without owners has no brackets.
    Own(3, Aux(1), true);
    Own(4, Aux(1), false);
    Own(5, mConsole->mStrips.mMatrixStrips[0], true);
    TargetOutput(Aux(0));
    Aux(0).mIsStereo.SetValue(true);
    EXPECT_THAT(AssignMenu(),
                ElementsAre("None [x]", "-", "GEQ 1-2", "GEQ 3-4 (Aux 2 - L, Aux 2 - R)",
                            "GEQ 5-6 (Mtx 1, None)", "GEQ 7-8"));
    // Owning one half is enough to mark the pair: GEQ 7 belongs to aux 1, GEQ 8 to nobody, and 7-8
    // gets the mark while "None" loses it.
    Own(7, Aux(0), true);
    EXPECT_THAT(AssignMenu(),
                ElementsAre("None", "-", "GEQ 1-2", "GEQ 3-4 (Aux 2 - L, Aux 2 - R)",
                            "GEQ 5-6 (Mtx 1, None)", "GEQ 7-8 (Aux 1 - L, None) [x]"));

    // The mark moves to GEQ 5 because its owner is this matrix; no assignment was set on the
    // strip. The owner was stored as a left side, yet a mono matrix reads "Mtx 1" without "- L".
    TargetOutput(mConsole->mStrips.mMatrixStrips[0]);
    EXPECT_THAT(AssignMenu(),
                ElementsAre("None", "-", "GEQ 1", "GEQ 2", "GEQ 3 (Aux 2 - L)", "GEQ 4 (Aux 2 - R)",
                            "GEQ 5 (Mtx 1) [x]", "GEQ 6", "GEQ 7 (Aux 1 - L)", "GEQ 8"));
}

TEST_F(GUI_GEQPanesTest, AChoiceAssignsAGEQOrAPairAndTheLabelShowsIt)
{
    GUI_GEQAssignPopup popup(&Page(), Root(), {0, 0}, {80, 20}, 0);
    DM_MatrixMasterStrip& matrix = mConsole->mStrips.mMatrixStrips[2];
    // A choice is the number of a GEQ, and for a pair that of its first: 3 on the stereo aux sends
    // left 3 and right 4, while 6 on the mono matrix sends left 6 and right 0.
    struct Case
    {
        DM_AudioMasterStrip* target;
        bool stereo;
        int32_t choice;
        DM_31BandEQsAssigned sent;
    };
    const Case cases[] = {
        {&Aux(0), true, 3, DM_31BandEQsAssigned(3, 4)},
        {&Aux(0), true, GUI_GEQAssignPopup::cNoneChoice, DM_31BandEQsAssigned(0, 0)},
        {&matrix, false, 6, DM_31BandEQsAssigned(6, 0)},
        // The mains' left and right are one linked pair: the first gets n, the second n + 1.
        {&Mains(0), false, 5, DM_31BandEQsAssigned(5, 0)},
        {&Mains(1), false, 5, DM_31BandEQsAssigned(6, 0)},
    };
    for (const Case& c : cases)
    {
        TargetOutput(*c.target);
        c.target->mIsStereo.SetValue(c.stereo);
        popup.SetChoice(c.choice, 0, 0);
        // Take also empties the recorder, so each case is checked for exactly one request.
        EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(c.target->m31BandEQsAssigned, c.sent)))
            << c.choice;
    }

    struct Label
    {
        DM_AudioMasterStrip* target;
        bool stereo;
        // The partner is the other strip of the mains, which keeps its GEQ in its own left slot.
        // With 6 on the second and 5 on the first the label reads "GEQ 5-6"; a half without a GEQ
        // is left blank, hence the two spaces in "GEQ  -2".
        int32_t left, right, partnerLeft;
        const char* text;
    };
    const Label labels[] = {
        {&Aux(0), true, 0, 0, 0, "None"},       {&Aux(0), true, 3, 4, 0, "GEQ 3-4"},
        {&Aux(0), true, 0, 4, 0, "GEQ  -4"},    {&matrix, false, 6, 0, 0, "GEQ 6"},
        {&matrix, false, 0, 0, 0, "None"},      {&Mains(1), false, 6, 0, 5, "GEQ 5-6"},
        {&Mains(0), false, 0, 0, 2, "GEQ  -2"},
    };
    for (const Label& l : labels)
    {
        TargetOutput(*l.target);
        l.target->mIsStereo.SetValue(l.stereo);
        Assign(*l.target, l.left, l.right);
        // For an aux or a matrix this picks the first mains strip, whose assignment is 0 in those
        // rows and plays no part in the label.
        DM_LCRMasterStrip& partner = l.target == &Mains(0) ? Mains(1) : Mains(0);
        Assign(partner, l.partnerLeft);
        EXPECT_STREQ(GUI_GEQAssignPopup::BuildLabel().c_str(), l.text) << l.text;
    }

    // Without an output bus the pop-up is disabled and shows none.
    TargetOutput(mConsole->mStrips.mVCAStrips[0]);
    EXPECT_FALSE(popup.DetermineEnabled());
    EXPECT_STREQ(GUI_GEQAssignPopup::BuildLabel().c_str(), "None");
}

TEST_F(GUI_GEQPanesTest, TheInSwitchTrimAndBankIndicatorWorkOnTheAssignedGEQ)
{
    TargetOutput(Aux(2));
    GUI_GEQInAction in;
    GUI_GEQTrimEditInterface trim;
    GUI_GEQTrimRotaryInterface knob;
    EXPECT_TRUE(in.IsDisabled());
    EXPECT_FALSE(trim.IsEnabled());
    EXPECT_EQ(trim.GetValue(), 0);
    // The setters are called although the controls are disabled: they have to check for a GEQ
    // themselves rather than rely on the pane to block the input.
    in.OnPress(0);
    trim.SetValue(10);
    knob.ResetToDefault();
    EXPECT_THAT(Take(), IsEmpty());

    Assign(Aux(2), 7);
    DM_Control& outputTrim = GEQ(7).mOutputTrim;
    // The in switch needs just an assignment, since it is what brings the GEQ into circuit; the
    // trim also needs the GEQ to be in circuit.
    EXPECT_FALSE(in.IsDisabled());
    EXPECT_FALSE(trim.IsEnabled()) << "out of circuit";
    in.OnPress(0);
    // The press above asked for true. The value is set here so that the next press finds true and
    // asks for false.
    GEQ(7).mInCircuit.SetValue(true);
    EXPECT_TRUE(trim.IsEnabled());
    EXPECT_EQ(in.GetState(), 1);
    in.OnPress(0);
    trim.SetValue(-30);
    knob.ResetToDefault();
    EXPECT_THAT(Take(),
                ElementsAre(KtStrip::Raw(GEQ(7).mInCircuit, true),
                            KtStrip::Raw(GEQ(7).mInCircuit, false), KtStrip::Raw(outputTrim, -30),
                            KtStrip::Raw(outputTrim, outputTrim.mDefault)));
    // A drag of 60 pixels spans the whole range, held at the trim's limits.
    EXPECT_EQ(trim.GetDragValue(outputTrim.mMinimum, 60, false), outputTrim.mMaximum);
    EXPECT_EQ(trim.GetDragValue(outputTrim.mMinimum, 500, false), outputTrim.mMaximum);
    // The last argument selects the fine drag, in which the range takes 480 pixels instead of 60,
    // an eighth of the speed.
    EXPECT_EQ(trim.GetDragValue(outputTrim.mMaximum, -480, true), outputTrim.mMinimum);
    EXPECT_EQ(trim.GetDragValue(outputTrim.mMinimum, 480, true), outputTrim.mMaximum);

    // Bank indicators: other surfaces than type 1 count banks 2 and 4 as 1 and 3.
    struct Case
    {
        int32_t surface, underControl, bank, lit;
    };
    // The folding applies to the indicator's own bank, not to the bank under control. On surface
    // 2, bank 2 counts as 1 and lights for 1; bank 4 counts as 3, so it lights for 3 but stays
    // dark when 4 is under control.
    for (const Case& c : {Case{1, 2, 2, 1}, Case{1, 1, 2, 0}, Case{2, 1, 2, 1}, Case{2, 3, 4, 1},
                          Case{2, 3, 3, 1}, Case{2, 4, 4, 0}})
    {
        // The whole console type is read, changed in one field and written back, which keeps its
        // other fields.
        DM_FOHCS surface = mConsole->mConsoleType.GetValue();
        surface.mCSType = c.surface;
        mConsole->mConsoleType.SetValue(surface);
        mConsole->m31BandEQBankUnderControl.SetValue(c.underControl);
        GUI_GEQBankIndicator indicator(&Page(), Root(), {0, 0}, -997, c.bank);
        EXPECT_EQ(indicator.GetState(), c.lit)
            << c.surface << " " << c.underControl << " " << c.bank;
    }
}

// The graphic EQ shown: GEQ 3-4 on a stereo aux, in circuit, a smile curve over the bands, with
// its assignment, in switch, output trim and bank indicators beside the faders.
TEST_F(GUI_GEQPanesTest, TheGraphicEQLooksAsItsGoldenPicture)
{
    // The old desk goes first; the assignment alone would build the new one while the old still
    // existed.
    mDesk.reset();
    mDesk = std::make_unique<KtGUI::PageDesk>(Plt_Rect{0, 0, 640, 300});
    TargetOutput(Aux(0));
    Aux(0).mIsStereo.SetValue(true);
    Assign(Aux(0), 3, 4);
    GEQ(3).mInCircuit.SetValue(true);
    for (int32_t band = 0; band < 31; ++band)
    {
        DM_Control& gain = GEQ(3).mBandGains[band];
        const int32_t distance = band - 15;
        // A parabola around band 15, the middle of 0 to 30: band 15 stays at the default, bands 0
        // and 30 reach 225 / 225, the maximum, and band 10 rises by 25 / 225, a ninth of the way.
        // The division comes last because 25 / 225 in integers would be 0.
        gain.SetValue(gain.mDefault + distance * distance * (gain.mMaximum - gain.mDefault) / 225);
    }
    GEQ(3).mOutputTrim.SetValue(GEQ(3).mOutputTrim.mDefault);
    mConsole->m31BandEQBankUnderControl.SetValue(2);
    // The backdrop is created before the other panes so that they are drawn over it.
    new GUI_ColourPane(&Page(), Root(), {0, 0}, {640, 300}, 0x2B3036);
    new GUI_GEQBandsPane(&Page(), Root(), {0, 0}, {504, 280});
    new GUI_GEQAssignPopup(&Page(), Root(), {520, 10}, {110, 22}, 0);
    new GUI_ActionButton(&Page(), Root(), {520, 40}, -488, new GUI_GEQInAction, 2, false);
    GUI_GEQTrimRotaryInterface knob;
    new GUI_RotaryPane(&Page(), Root(), {520, 70}, -573, 15, &knob, false);
    for (int32_t bank = 1; bank <= 4; ++bank)
        new GUI_GEQBankIndicator(&Page(), Root(), {520 + 20 * (bank - 1), 120}, -997, bank);
    Plt_Bitmap screen = Draw();
    Plt_Bitmap sheet(640, 300);
    Plt_DC(&sheet).BitBlt(0, 0, 640, 300, Plt_DC(&screen), 0, 0);
    EXPECT_TRUE(Kt::MatchesGolden(sheet, "graphic_eq"));
    EXPECT_STREQ(GUI_GEQAssignPopup::BuildLabel().c_str(), "GEQ 3-4");
}
