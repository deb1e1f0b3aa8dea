/*
 * Builds the compressor and gate halves of the dynamics section, with one side chain for each, and
 * moves their meters and presets to another strip on request. The constructor creates every pane
 * once; later calls only show, hide, rebind or redraw them. Knobs, entries and switches are
 * entered in the shared GUI_ACSControls under their control numbers and are refreshed there, while
 * the meters, preset buttons, radio buttons and key-source popups are kept here. The arrays that
 * pair the two halves hold the compressor at index 0 and the gate at index 1. The meters start on
 * a default strip type, so RetargetMeters has to run before they follow a real strip.
 */
#include "GUI/Strips/ACS/GUI_ACSDynamicsSection.h"

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Pages/Filing/GUI_FilingButton.h"
#include "GUI/Strips/ACS/GUI_ACSControls.h"
#include "GUI/Strips/ACS/GUI_ACSInputActions.h"
#include "GUI/Strips/GUI_MeterScale.h"
#include "GUI/Strips/GUI_MeterSource.h"
#include "GUI/Strips/GUI_RoutingPopup.h"
#include "GUI/Strips/GUI_StripMeter.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenuPane.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"

namespace
{
// The width fixes how far an entry reaches under its knob: one placed 44 to the left of a knob
// ends at -44 + 63 = 19 past the knob's left edge, which the alternative margins leave free of
// text.
constexpr Plt_Size cDynamicsEntrySize = {63, 22};
constexpr int32_t cDynamicsEntryBackground = -550;
// The constructor and RetargetPresets must pass the same kind for a button, or it would change to
// the other section's presets at the first retarget.
constexpr int32_t cCompressorFilingKind = 4;
constexpr int32_t cGateFilingKind = 5;
} // namespace

GUI_ACSDynamicsSectionPane::GUI_ACSDynamicsSectionPane(CGUIPage* inOwner, GUI_ACSGraphHost* inHost,
                                                       GUI_Pane* inParent, Plt_Point inPosition,
                                                       Plt_Size inSize, GUI_ACSControls& inControls)
    : GUI_ACSSectionPane(inOwner, inHost, inParent, inPosition, inSize, eSection_Dynamics),
      mControls(inControls)
{
    const GUI_MeterImages reduction = {
        gBitmapMap.GetBitmap(558), gBitmapMap.GetBitmap(559), gBitmapMap.GetBitmap(801), 2, 2, 3};
    // The compressor's pane fills y 0 to 108 and the gate's starts at 110, so the two never
    // overlap.
    for (bool compressor : {true, false})
    {
        const int32_t index = compressor ? 0 : 1;
        auto* pane = new GUI_ACSDynamicsPane(inOwner, inHost, this, {0, compressor ? 0 : 110},
                                             {266, 108}, compressor);
        mPanes[index] = pane;
        inControls.AddImage(pane, {0, 0}, {266, 108}, compressor ? -512 : -511);
        // The section owns the source and the meter gets only a raw pointer to it, so a source
        // must not be replaced while its meter may still use it. The second argument selects the
        // section, 1 for the compressor and 0 for the gate, which is the reverse of the array
        // index.
        mGainReductionSources[index] =
            std::make_unique<GUI_DynMeterSource>(DM_StripType(), compressor ? 1 : 0, reduction);
        mGainReductionMeters[index] = new GUI_StripLEDMeter(
            inOwner, pane, {114, 8},
            compressor ? GUI_MeterScale::HorizontalA() : GUI_MeterScale::HorizontalB(),
            GUI_StripMeter::eOrientation_Horizontal);
        mGainReductionMeters[index]->SetSource(mGainReductionSources[index].get());
        BuildDynamicsControls(pane, compressor);
        // 14 and 19 are also the switch numbers that BuildDynamicsControls gives to the six knobs
        // and entries of each half, which ties those panes to this button. GUI_SectionInAction
        // adds a reset of the section to the plain toggle.
        if (compressor)
            inControls.AddBoolButton(pane, {3, 2}, -904, 14, new GUI_SectionInAction(14));
        else
            inControls.AddBoolButton(pane, {5, 2}, -902, 19, new GUI_SectionInAction(19));
        mFilingButtons[index] = new GUI_FilingButton(
            inOwner, pane, {231, -1}, compressor ? cCompressorFilingKind : cGateFilingKind, 0,
            GUI_FilingWindowRect(eGUI_FilingWindowPlace_Inputs), 0);
    }
    // Both radio buttons share this one setting, the compressor's with value 0 and the gate's with
    // value 1. The controls own it, so it lasts as long as the page.
    auto* setting = inControls.Own<GUI_SideChainSettingInterface>();
    mSideChainSelectCompressor =
        new GUI_RadioButton(inOwner, this, {268, 0}, {26, 109}, 0, setting, nullptr, -514, 0);
    mSideChainSelectExpander =
        new GUI_RadioButton(inOwner, this, {268, 109}, {26, 109}, 1, setting, nullptr, -515, 0);
    auto* area = new GUI_Pane(inOwner, this, {292, 0}, {86, 218});
    inControls.AddImage(area, {2, 0}, {84, 218}, -513);
    BuildSideChain(area, true);
    BuildSideChain(area, false);
}

// Defined here because the header only forward-declares GUI_MeterSource, and the unique_ptr
// members need the complete type to delete their sources.
GUI_ACSDynamicsSectionPane::~GUI_ACSDynamicsSectionPane() = default;

// Lays out six consecutive controls in two rows of three, 30 to 35 for the compressor and 38 to 43
// for the gate. The order of the x, r and scale tables is therefore the order of the control
// numbers.
void GUI_ACSDynamicsSectionPane::BuildDynamicsControls(GUI_Pane* inPane, bool inCompressor)
{
    static constexpr int32_t x[6] = {3, 91, 179, 48, 136, 224};
    static constexpr int32_t r[6] = {34, 34, 34, 67, 67, 67};
    // A typed number is multiplied by its scale, so 2.5 at scale 10 becomes 25 and 0.5 at scale
    // 100 becomes 50. The tables differ only at the fifth control, which is plain for the
    // compressor.
    static constexpr int32_t compScales[6] = {10, 1, 1, 100, GUI_ACSControls::cPlainScale, 10};
    static constexpr int32_t gateScales[6] = {10, 1, 1, 100, 1, 10};
    const int32_t first = inCompressor ? 30 : 38;
    const int32_t sectionIn = inCompressor ? 14 : 19;
    for (int32_t i = 0; i < 6; ++i)
    {
        const int32_t control = first + i;
        const bool knee = inCompressor && i == 4;
        // In the upper row the entry starts 20 right of its knob's left edge; in the lower row it
        // lies to the left and 17 lower. Control 31 has its knob at (91, 34) and its entry at
        // (111, 34); control 34 has them at (136, 67) and (92, 84). Lower-row entries run under
        // the knob on their right and so take the alternative margins.
        const Plt_Point entryAt =
            i < 3 ? Plt_Point{x[i] + 20, r[i]} : Plt_Point{x[i] - 44, r[i] + 17};
        mControls.AddEntry(inPane, entryAt, cDynamicsEntrySize, control, sectionIn,
                           inCompressor ? compScales[i] : gateScales[i], cDynamicsEntryBackground,
                           i >= 3);
        mControls.AddRotary(inPane, {x[i], r[i]}, knee ? -578 : -573, knee ? 8 : 15, control,
                            sectionIn, false);
    }
}

// Both sections are built over the whole of the same area, so one has to be hidden by
// ShowSideChain for the other to be usable.
void GUI_ACSDynamicsSectionPane::BuildSideChain(GUI_Pane* inArea, bool inCompressor)
{
    GUI_Pane* section =
        new GUI_Pane(GetOwner(), inArea, {0, 0}, {inArea->GetWidth(), inArea->GetHeight()});
    (inCompressor ? mSideChainCompLimSectionPane : mSideChainExpGateSectionPane) = section;
    const int32_t lowPass = inCompressor ? 37 : 45;
    const int32_t highPass = inCompressor ? 36 : 44;
    const int32_t lowPassIn = inCompressor ? 16 : 21;
    const int32_t highPassIn = inCompressor ? 15 : 20;
    const int32_t listen = inCompressor ? 18 : 23;
    const int32_t key = inCompressor ? 17 : 22;
    GUI_NumericTextEntry* lowPassEntry =
        mControls.AddEntry(section, {20, 2}, cDynamicsEntrySize, lowPass, lowPassIn,
                           GUI_ACSControls::cPlainScale, cDynamicsEntryBackground, false);
    // AddSwitched records the knob and entry under the filter's in switch, so that refreshing the
    // switch also refreshes the two panes it turns on and off.
    mControls.AddSwitched(lowPassIn,
                          mControls.AddRotary(section, {0, 2}, -577, 16, lowPass, lowPassIn, false),
                          lowPassEntry);
    mControls.AddBoolButton(section, {8, 30}, -518, lowPassIn, nullptr);
    GUI_NumericTextEntry* highPassEntry = mControls.AddEntry(
        section, {1, 60}, cDynamicsEntrySize, highPass, highPassIn, GUI_ACSControls::cPlainScale,
        cDynamicsEntryBackground, GUI_ACSControls::cAlternativeMargins);
    mControls.AddSwitched(
        highPassIn, mControls.AddRotary(section, {45, 43}, -517, 16, highPass, highPassIn, false),
        highPassEntry);
    mControls.AddBoolButton(section, {53, 71}, -518, highPassIn, nullptr);
    // Three states per row are needed because GUI_SideChainListenAction reports state 2 when lit.
    mControls.AddBoolButton(section, {2, 101}, -906, listen, new GUI_SideChainListenAction(listen),
                            3);
    mControls.AddBoolButton(section, {51, 101}, -904, key, nullptr);
    // Only the gate's call goes on to fill the key-source arrays. RefreshKeySources uses their
    // pointers unchecked and relies on the constructor having made that call.
    if (inCompressor)
        return;
    // The key source and where it is picked off, each a routing popup over its button.
    mControls.AddImage(section, {2, 170}, {79, 46}, -522);
    for (int32_t row = 0; row < 2; ++row)
    {
        // Action and popup need each other's button: the button takes the action when it is built,
        // and the popup takes the button as its parent. The action's pane can therefore be set
        // only after both exist.
        auto* enable = new GUI_PopupEnabledAction;
        auto* button = new GUI_ActionButton(GetOwner(), section, {1, row == 0 ? 138 : 178}, -575,
                                            enable, 1, false);
        // An inset of 2 on every side makes the popup 4 narrower and 4 lower than its button.
        const Plt_Point inset{2, 2};
        const Plt_Size size{button->GetWidth() - 4, button->GetHeight() - 4};
        if (row == 0)
            enable->mPane = new GUI_SideChainSourcePopup(GetOwner(), button, inset, size);
        else
            enable->mPane = new GUI_SideChainPickOffPopup(GetOwner(), button, inset, size);
        mKeySourceButtons[row] = button;
        mKeySourcePopups[row] = enable->mPane;
    }
}

bool GUI_ACSDynamicsSectionPane::ShowSideChain(bool inCompressor)
{
    if (mSideChainCompLimSectionPane == nullptr)
        return false;
    // One flag drives both calls in opposite directions, so exactly one side chain is asked to
    // show. The radio buttons are refreshed afterwards to match the setting.
    GUI_ACSShow(mSideChainCompLimSectionPane, inCompressor, "mSideChainCompLimSectionPane");
    GUI_ACSShow(mSideChainExpGateSectionPane, !inCompressor, "mSideChainExpGateSectionPane");
    GUI_ACSRefresh(mSideChainSelectCompressor);
    GUI_ACSRefresh(mSideChainSelectExpander);
    return true;
}

void GUI_ACSDynamicsSectionPane::RetargetPresets(DM_StripType inCompressor, DM_StripType inGate)
{
    mFilingButtons[0]->SetTarget(cCompressorFilingKind, inCompressor.mValue);
    mFilingButtons[1]->SetTarget(cGateFilingKind, inGate.mValue);
}

void GUI_ACSDynamicsSectionPane::RetargetMeters(DM_StripType inStrip)
{
    for (int32_t i = 0; i < 2; ++i)
    {
        // The source is bound first, so that the meter is refreshed from the new strip and not the
        // previous one. The 1 and 0 must match those given in the constructor.
        mGainReductionSources[i]->Bind(inStrip, i == 0 ? 1 : 0);
        mGainReductionMeters[i]->SetSource(mGainReductionSources[i].get());
        mGainReductionMeters[i]->Refresh(false);
    }
}

void GUI_ACSDynamicsSectionPane::DrawMeters()
{
    for (GUI_StripLEDMeter* meter : mGainReductionMeters)
        meter->Refresh(true);
}

void GUI_ACSDynamicsSectionPane::RefreshKeySources(bool inRedrawOnly)
{
    for (GUI_ActionButton* button : mKeySourceButtons)
    {
        // Only the buttons have a cheaper redraw; the popups below are refreshed in both cases.
        if (inRedrawOnly)
            button->Invalidate(false, true);
        else
            button->Refresh(false);
    }
    for (GUI_PopupMenuPane* popup : mKeySourcePopups)
        popup->Refresh(false);
}

GUI_Pane* GUI_ACSDynamicsSectionPane::GetNamedPane(const char* inName) const
{
    // A name outside this table gives null, and that includes the gate's own pane, which has no
    // entry.
    return GUI_ACSFindPane(inName,
                           {{"mCompLimPane", mPanes[0]},
                            {"mSideChainCompLimSectionPane", mSideChainCompLimSectionPane},
                            {"mSideChainExpGateSectionPane", mSideChainExpGateSectionPane}});
}
