/*
 * Builds the EQ section with a digital and an analog set of bands lying over each other, and shows
 * the set and bands that suit the target strip. The constructor creates both sets and sorts their
 * panes into outer and middle lists by set, 0 digital and 1 analog. Layout then works on those
 * lists alone, so a pane that depends on the set or on the number of bands must be pushed into the
 * right one. Values are bound and refreshed by control number through GUI_ACSControls. Layout does
 * not touch the preset button, so a change of strip needs Retarget as well.
 */
#include "GUI/Strips/ACS/GUI_ACSEQSection.h"

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Pages/Filing/GUI_FilingButton.h"
#include "GUI/Strips/ACS/GUI_ACSControls.h"
#include "GUI/Strips/ACS/GUI_ACSInputActions.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"

namespace
{
constexpr Plt_Size cEQEntrySize = {67, 22};
constexpr int32_t cEQEntryBackground = -551;
constexpr int32_t cEQFilingKind = 2;
} // namespace

GUI_ACSEQSectionPane::GUI_ACSEQSectionPane(CGUIPage* inOwner, GUI_ACSGraphHost* inHost,
                                           GUI_Pane* inParent, Plt_Point inPosition,
                                           Plt_Size inSize, GUI_ACSControls& inControls)
    : GUI_ACSSectionPane(inOwner, inHost, inParent, inPosition, inSize, eSection_EQ),
      mControls(inControls)
{
    for (int32_t set = 0; set < 2; ++set)
    {
        const int32_t images[3] = {set == 0 ? -523 : -874, set == 0 ? -524 : -873,
                                   set == 0 ? -525 : -872};
        mEQOuterPanes[set].push_back(inControls.AddImage(this, {2, 2}, {125, 120}, images[0]));
        mEQOuterPanes[set].push_back(inControls.AddImage(this, {2, 328}, {64, 101}, images[1]));
        mEQMiddlePanes[set].push_back(inControls.AddImage(this, {2, 143}, {51, 166}, images[2]));
    }
    // These two switches are in neither list, so they stay visible whichever set is shown.
    inControls.AddBoolButton(this, {7, 4}, -496, 24, new GUI_SectionInAction(24));
    inControls.AddBoolButton(this, {93, 4}, -900, 144, nullptr);
    for (int32_t set = 0; set < 2; ++set)
        for (int32_t band = 0; band < 4; ++band)
            BuildBand(set, band);
    // Entered in the digital set's outer list only, so the bell switches disappear with the analog
    // set.
    mEQOuterPanes[0].push_back(inControls.AddBoolButton(this, {58, 95}, -527, 35, nullptr));
    mEQOuterPanes[0].push_back(inControls.AddBoolButton(this, {58, 380}, -527, 38, nullptr));
    mFilingButton = new GUI_FilingButton(inOwner, this, {2, 399}, cEQFilingKind, 0,
                                         GUI_FilingWindowRect(eGUI_FilingWindowPlace_Inputs), 0);
    mFilingButton->SetHelpText("Click to manage the EQ presets.");
}

// Numbers run consecutively by band within each kind of control, so a band's controls are a base
// for its set plus the band. Set 1, band 2 gives switch 33, gain 18, frequency 22 and Q 26. Bands
// 1 and 2 are the middle ones.
void GUI_ACSEQSectionPane::BuildBand(int32_t inSet, int32_t inBand)
{
    static constexpr int32_t gains[4] = {42, 141, 234, 327};
    static constexpr int32_t frequencies[4] = {98, 191, 284, 383};
    static constexpr int32_t qs[4] = {67, 167, 260, 352};
    const bool middle = inBand == 1 || inBand == 2;
    const bool flag = inBand % 2 == 1;
    std::vector<GUI_Pane*>& panes = middle ? mEQMiddlePanes[inSet] : mEQOuterPanes[inSet];
    const int32_t bandIn = (inSet == 0 ? 27 : 31) + inBand;
    const int32_t gain = (inSet == 0 ? 4 : 16) + inBand;
    const int32_t frequency = (inSet == 0 ? 8 : 20) + inBand;
    const int32_t q = (inSet == 0 ? 12 : 24) + inBand;
    // The entry spans x 42 to 109 and its knob starts at 90, hence the alternative margins that
    // keep the text left of the knob. Scale 10 turns a typed 3.5 into 35.
    panes.push_back(mControls.AddEntry(this, {42, gains[inBand]}, cEQEntrySize, gain, bandIn, 10,
                                       cEQEntryBackground, GUI_ACSControls::cAlternativeMargins));
    panes.push_back(mControls.AddRotary(this, {90, gains[inBand]}, -576, 15, gain, bandIn, flag));
    panes.push_back(mControls.AddBoolButton(this, {98, gains[inBand] + 28}, -518, bandIn, nullptr));
    panes.push_back(mControls.AddEntry(this, {42, frequencies[inBand] + 17}, cEQEntrySize,
                                       frequency, bandIn, GUI_ACSControls::cPlainScale,
                                       cEQEntryBackground, GUI_ACSControls::cAlternativeMargins));
    panes.push_back(
        mControls.AddRotary(this, {90, frequencies[inBand]}, -573, 15, frequency, bandIn, flag));
    // The analog set's Q exists for its middle bands only.
    if (inSet == 1 && !middle)
        return;
    // Scale 100 keeps two decimals, so a typed 1.25 becomes 125.
    panes.push_back(mControls.AddEntry(this, {2, qs[inBand] + 9}, cEQEntrySize, q, bandIn, 100,
                                       cEQEntryBackground, GUI_ACSControls::cAlternativeMargins));
    panes.push_back(mControls.AddRotary(this, {50, qs[inBand]}, -578, 8, q, bandIn, flag));
}

// Reads the strip's analog switch and type once per call, so it has to be called again when either
// changes. Without a strip the whole section is hidden and the band panes keep their last state.
void GUI_ACSEQSectionPane::Layout(DM_InputStrip* inStrip)
{
    GUI_ACSShow(this, inStrip != nullptr, "mEQSection");
    if (inStrip == nullptr)
        return;
    const bool analog = inStrip->mEQIsAnalog.GetValue();
    // Strips of any other type get the outer bands only.
    const bool full = inStrip->GetStripType().GetType() == eStripType_Input_MicLine;
    for (int32_t set = 0; set < 2; ++set)
    {
        // True for the set that matches the switch: with analog off, set 0 gives false == false
        // and is shown, while set 1 gives true == false and is hidden.
        const bool shown = (set == 1) == analog;
        for (GUI_Pane* pane : mEQOuterPanes[set])
            GUI_ACSShow(pane, shown, "EQ band pane");
        for (GUI_Pane* pane : mEQMiddlePanes[set])
            GUI_ACSShow(pane, shown && full, "EQ band pane");
    }
}

void GUI_ACSEQSectionPane::Retarget(DM_StripType inStrip)
{
    mFilingButton->SetTarget(cEQFilingKind, inStrip.mValue);
}
