// The Inputs page's processing sections: the aux sends in pairs, the four-band EQ in its digital
// and analog sets, and the dynamics with their gain-reduction meters and side chains; and the
// section panes that bring their graph forward and carry the section menus.
#include "GUI/Pages/GUIPage_Inputs.h"

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Pages/GUIPage_InputsActions.h"
#include "GUI/Pages/GUI_FilingButton.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Strips/GUI_MeterScale.h"
#include "GUI/Strips/GUI_MeterSource.h"
#include "GUI/Strips/GUI_SectionCommands.h"
#include "GUI/Strips/GUI_StripMenus.h"
#include "GUI/Strips/GUI_StripMeter.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"

namespace
{
constexpr Plt_Size cSectionEntrySize = {63, 22};
constexpr Plt_Size cEQEntrySize = {67, 22};
constexpr int32_t cSectionEntryBackground = -550;
constexpr int32_t cEQEntryBackground = -551;
// These texts are the answers the menu items carry and OnPopupText compares, not the words the
// user reads. The strip copy commands in the same menu get each answer first, so none of theirs
// may equal one of these.
const char* const cSectionReset = "Reset";
const char* const cSectionCopy = "Copy";
const char* const cSectionPaste = "Paste";

// The rows of a group of aux pairs: the background's, the pair pane's and the controls' tops.
struct AuxRows
{
    // Each array is indexed by the row within a group, 0 to 3. A pair pane starts 8 below its
    // background in the first outer row and 6 below it elsewhere. The controls share the
    // background's top, except in that first outer row, where they start 2 lower.
    int32_t background[4];
    int32_t pairPane[4];
    int32_t controls[4];
    int32_t backgrounds[4];
    int32_t labels[4];
    Plt_Size backgroundSize[4];
    Plt_Size labelSize[4];
};

// Only group 1 has its own layout; any other index gets the outer one. The tables are static, so
// the returned reference stays valid.
const AuxRows& RowsOfGroup(int32_t inGroup)
{
    static const AuxRows sOuter = {{21, 74, 125, 176},
                                   {29, 80, 131, 182},
                                   {23, 74, 125, 176},
                                   {-530, -532, -534, -536},
                                   {-529, -531, -533, -535},
                                   {{150, 51}, {150, 49}, {150, 49}, {150, 49}},
                                   {{45, 34}, {47, 34}, {47, 34}, {47, 34}}};
    static const AuxRows sInner = {{0, 51, 102, 153},
                                   {6, 57, 108, 159},
                                   {0, 51, 102, 153},
                                   {-538, -540, -542, -546},
                                   {-537, -544, -541, -547},
                                   {{151, 49}, {151, 49}, {151, 49}, {151, 51}},
                                   {{48, 34}, {49, 34}, {50, 34}, {49, 34}}};
    return inGroup == 1 ? sInner : sOuter;
}

// A section's menu items: its reset, copy and paste texts and the store scope.
struct SectionTexts
{
    const char* reset;
    const char* copy;
    const char* paste;
    // The scope goes out with both copy and paste, so that a paste addresses the same settings as
    // the copy. The clipboard value below names the content that must be held before Paste is
    // enabled, so the two must stand for the same section.
    int32_t scope;
    EDM_SectionClipboard clipboard;
};

// Returns null for a section that has no menu, and both callers then stop. The result points to a
// static table, so callers never release it.
const SectionTexts* TextsOf(GUI_ACSSectionPane::ESection inSection)
{
    static const SectionTexts sEQ = {"Reset EQ Section", "Copy EQ & HPF Settings",
                                     "Paste EQ & HPF Settings", cGUI_ScopeEQ,
                                     eDM_SectionClipboard_EQ};
    static const SectionTexts sCompLim = {"Reset Comp/Lim Section", "Copy Comp/Lim Settings",
                                          "Paste Comp/Lim Settings", cGUI_ScopeCompLim,
                                          eDM_SectionClipboard_CompLim};
    static const SectionTexts sExpGate = {"Reset Exp/Gate Section", "Copy Exp/Gate Settings",
                                          "Paste Exp/Gate Settings", cGUI_ScopeExpGate,
                                          eDM_SectionClipboard_ExpGate};
    switch (inSection)
    {
    case GUI_ACSSectionPane::eSection_EQ:
        return &sEQ;
    case GUI_ACSSectionPane::eSection_CompLim:
        return &sCompLim;
    case GUI_ACSSectionPane::eSection_ExpGate:
        return &sExpGate;
    default:
        return nullptr;
    }
}
} // namespace

// The three group panes take four pairs each, so cNumberAuxPairs must not exceed twelve, or the
// group index runs past the panes built here. Groups 0 and 2 occupy the same rectangle with group
// 1 below them, so those two cannot both be seen in full.
void GUIPage_Inputs::BuildAuxSends(GUI_Pane* inPane)
{
    mAuxTitles = {AddImage(inPane, {69, 2}, {61, 10}, -545),
                  AddImage(inPane, {53, 1}, {92, 12}, -941)};
    mAuxGroupPanes = {new GUI_Pane(this, inPane, {0, 0}, {198, 225}),
                      new GUI_Pane(this, inPane, {0, 227}, {198, 204}),
                      new GUI_Pane(this, inPane, {0, 0}, {198, 225})};
    for (int32_t pair = 0; pair < cNumberAuxPairs; ++pair)
    {
        // Pair 5, for example, is row 1 of group 1: its background and controls stand at y 51 and
        // its pair pane at y 57, all measured within a group pane that itself starts at y 227.
        const int32_t group = pair / 4;
        const int32_t row = pair % 4;
        const AuxRows& rows = RowsOfGroup(group);
        GUI_Pane* parent = mAuxGroupPanes[group];
        AuxPair& panes = mAuxPairs[pair];
        panes.group = parent;
        panes.background = AddImage(parent, {46, rows.background[row]}, rows.backgroundSize[row],
                                    rows.backgrounds[row]);
        panes.pairPane = new GUI_Pane(this, parent, {65, rows.pairPane[row]}, {132, 51});
        AddImage(panes.pairPane, {0, 0}, rows.labelSize[row], rows.labels[row]);
        panes.preLabel = AddImage(panes.pairPane, {94, 35}, {38, 7}, -943);

        const int32_t y = rows.controls[row];
        // The numbers follow from the pair index: two send values from 46, their switches from 67,
        // two further switches from 43 and one value for the pair from 70. Pair 5 gets values 56
        // and 57, switches 77 and 78, further switches 53 and 54, and pair value 75. Twelve pairs
        // end the sends at 69, so a thirteenth would collide with the first pair value.
        const int32_t odd = 46 + 2 * pair;
        const bool even = pair % 2 == 0;
        AddEntry(parent, {21, y}, cSectionEntrySize, odd, 67 + 2 * pair, 10,
                 cSectionEntryBackground, false);
        AddRotary(parent, {1, y}, -517, 16, odd, 67 + 2 * pair, even);
        AddBoolButton(parent, {65, y + 27}, -900, 43 + 2 * pair, nullptr);
        AddBoolButton(parent, {9, y + 28}, -526, 67 + 2 * pair, nullptr);
        AddEntry(parent, {121, y}, cSectionEntrySize, odd + 1, 68 + 2 * pair, 10,
                 cSectionEntryBackground, false);
        AddRotary(parent, {101, y}, -517, 16, odd + 1, 68 + 2 * pair, false);
        AddBoolButton(parent, {109, y + 28}, -526, 68 + 2 * pair, nullptr);
        // The pair's own value depends on the first send's switch alone. Its entry spans x 114 to
        // 177 and the second send's spans 121 to 184, so the two claim the same space and cannot
        // both be read at once.
        AddEntry(parent, {114, y}, cSectionEntrySize, 70 + pair, 67 + 2 * pair, 0,
                 cSectionEntryBackground, false);
        AddRotary(parent, {158, y}, -573, 15, 70 + pair, 67 + 2 * pair, even);
        AddBoolButton(parent, {165, y + 27}, -900, 44 + 2 * pair, nullptr);
    }
}

// Both sets are laid out at the same positions. Their panes are gathered by set and by outer or
// middle bands, so that each group can be handled as a unit. The lists are only appended to, so a
// second call would double their contents.
void GUIPage_Inputs::BuildEQSection(GUI_Pane* inSection)
{
    for (int32_t set = 0; set < 2; ++set)
    {
        const int32_t images[3] = {set == 0 ? -523 : -874, set == 0 ? -524 : -873,
                                   set == 0 ? -525 : -872};
        mEQOuterPanes[set].push_back(AddImage(inSection, {2, 2}, {125, 120}, images[0]));
        mEQOuterPanes[set].push_back(AddImage(inSection, {2, 328}, {64, 101}, images[1]));
        mEQMiddlePanes[set].push_back(AddImage(inSection, {2, 143}, {51, 166}, images[2]));
    }
    // The switch number is given to the button and again to its action, and the two must agree.
    // The dynamics sections repeat the pattern with 14 and 19.
    AddBoolButton(inSection, {7, 4}, -496, 24, new GUI_SectionInAction(24));
    AddBoolButton(inSection, {93, 4}, -900, 144, nullptr);
    static constexpr int32_t gains[4] = {42, 141, 234, 327};
    static constexpr int32_t frequencies[4] = {98, 191, 284, 383};
    static constexpr int32_t qs[4] = {67, 167, 260, 352};
    for (int32_t set = 0; set < 2; ++set)
        for (int32_t band = 0; band < 4; ++band)
        {
            const bool middle = band == 1 || band == 2;
            const bool flag = band % 2 == 1;
            std::vector<GUI_Pane*>& panes = middle ? mEQMiddlePanes[set] : mEQOuterPanes[set];
            // Each kind of number is a run of four per set, offset by the band. Band 2 of set 1
            // gets switch 33, gain 18, frequency 22 and Q 26. Switches and values are numbered
            // separately: 30 is a band switch here, but the compressor's first value in
            // BuildDynamicsControls.
            const int32_t bandIn = (set == 0 ? 27 : 31) + band;
            const int32_t gain = (set == 0 ? 4 : 16) + band;
            const int32_t frequency = (set == 0 ? 8 : 20) + band;
            const int32_t q = (set == 0 ? 12 : 24) + band;
            panes.push_back(AddEntry(inSection, {42, gains[band]}, cEQEntrySize, gain, bandIn, 10,
                                     cEQEntryBackground, false));
            panes.push_back(AddRotary(inSection, {90, gains[band]}, -576, 15, gain, bandIn, flag));
            panes.push_back(
                AddBoolButton(inSection, {98, gains[band] + 28}, -518, bandIn, nullptr));
            panes.push_back(AddEntry(inSection, {42, frequencies[band] + 17}, cEQEntrySize,
                                     frequency, bandIn, 0, cEQEntryBackground, false));
            panes.push_back(
                AddRotary(inSection, {90, frequencies[band]}, -573, 15, frequency, bandIn, flag));
            // The analog set's Q exists for its middle bands only.
            if (set == 1 && !middle)
                continue;
            panes.push_back(AddEntry(inSection, {2, qs[band] + 9}, cEQEntrySize, q, bandIn, 100,
                                     cEQEntryBackground, false));
            panes.push_back(AddRotary(inSection, {50, qs[band]}, -578, 8, q, bandIn, flag));
        }
    // These two switches are 35 plus the band, for bands 0 and 3. They join set 0's outer panes
    // because set 1 has no counterpart, and must come and go with that set.
    mEQOuterPanes[0].push_back(AddBoolButton(inSection, {58, 95}, -527, 35, nullptr));
    mEQOuterPanes[0].push_back(AddBoolButton(inSection, {58, 380}, -527, 38, nullptr));
    // The slot in mFilingButtons and the number given to the button differ: the EQ has slot 1 and
    // number 2, the dynamics slots 2 and 3 and numbers 4 and 5.
    mFilingButtons[1] = new GUI_FilingButton(this, inSection, {2, 399}, 2, DM_StripType(), 0);
    mFilingButtons[1]->SetHelpText("Click to manage the EQ presets.");
}

void GUIPage_Inputs::BuildDynamicsControls(GUI_Pane* inPane, bool inCompressor)
{
    static constexpr int32_t x[6] = {3, 91, 179, 48, 136, 224};
    static constexpr int32_t r[6] = {34, 34, 34, 67, 67, 67};
    static constexpr int32_t compScales[6] = {10, 1, 1, 100, 0, 10};
    static constexpr int32_t gateScales[6] = {10, 1, 1, 100, 1, 10};
    // The compressor's six values are 30 to 35 and the gate's 38 to 43. The numbers following each
    // run, 36 and 37, then 44 and 45, are the side chain filters in BuildSideChain, so neither run
    // can grow.
    const int32_t first = inCompressor ? 30 : 38;
    const int32_t sectionIn = inCompressor ? 14 : 19;
    for (int32_t i = 0; i < 6; ++i)
    {
        const int32_t control = first + i;
        const bool knee = inCompressor && i == 4;
        // The upper three entries sit to the right of their rotaries, the lower three to the left
        // and further down. Control 0 has its rotary at (3, 34) and entry at (23, 34); control 3
        // has them at (48, 67) and (4, 84).
        const Plt_Point entryAt =
            i < 3 ? Plt_Point{x[i] + 20, r[i]} : Plt_Point{x[i] - 44, r[i] + 17};
        AddEntry(inPane, entryAt, cSectionEntrySize, control, sectionIn,
                 inCompressor ? compScales[i] : gateScales[i], cSectionEntryBackground, i >= 3);
        AddRotary(inPane, {x[i], r[i]}, knee ? -578 : -573, knee ? 8 : 15, control, sectionIn,
                  false);
    }
}

// Both side chains fill the whole area, one over the other, and each section pane is kept so that
// the two can be handled apart.
void GUIPage_Inputs::BuildSideChain(GUI_Pane* inArea, bool inCompressor)
{
    GUI_Pane* section =
        new GUI_Pane(this, inArea, {0, 0}, {inArea->GetWidth(), inArea->GetHeight()});
    (inCompressor ? mSideChainCompLimSectionPane : mSideChainExpGateSectionPane) = section;
    const int32_t lowPass = inCompressor ? 37 : 45;
    const int32_t highPass = inCompressor ? 36 : 44;
    const int32_t lowPassIn = inCompressor ? 16 : 21;
    const int32_t highPassIn = inCompressor ? 15 : 20;
    const int32_t listen = inCompressor ? 18 : 23;
    const int32_t key = inCompressor ? 17 : 22;
    // The filter panes are stored under their switch's number, not their value's, so a change of
    // switch 16 leads straight to the entry and rotary of value 37.
    mSwitchedEntryPanes[lowPassIn] = AddEntry(section, {20, 2}, cSectionEntrySize, lowPass,
                                              lowPassIn, 0, cSectionEntryBackground, false);
    mSwitchedRotaryPanes[lowPassIn] =
        AddRotary(section, {0, 2}, -577, 16, lowPass, lowPassIn, false);
    AddBoolButton(section, {8, 30}, -518, lowPassIn, nullptr);
    mSwitchedEntryPanes[highPassIn] = AddEntry(section, {1, 60}, cSectionEntrySize, highPass,
                                               highPassIn, 0, cSectionEntryBackground, false);
    mSwitchedRotaryPanes[highPassIn] =
        AddRotary(section, {45, 43}, -517, 16, highPass, highPassIn, false);
    AddBoolButton(section, {53, 71}, -518, highPassIn, nullptr);
    AddBoolButton(section, {2, 101}, -906, listen, new GUI_SideChainListenAction(listen), 3);
    AddBoolButton(section, {51, 101}, -904, key, nullptr);
    if (inCompressor)
        return;
    // The key sources; their routing pop-ups are the Routing page's.
    AddImage(section, {2, 170}, {79, 46}, -522);
    mKeySourceButtons = {
        new GUI_ActionButton(this, section, {1, 138}, -575, new GUI_ButtonAction, 1, false),
        new GUI_ActionButton(this, section, {1, 178}, -575, new GUI_ButtonAction, 1, false)};
}

void GUIPage_Inputs::BuildDynamicsSection(GUI_Pane* inSection)
{
    const GUI_MeterImages reduction = {
        gBitmapMap.GetBitmap(558), gBitmapMap.GetBitmap(559), gBitmapMap.GetBitmap(801), 2, 2, 3};
    for (bool compressor : {true, false})
    {
        auto* pane = new GUI_ACSSectionPane(this, inSection, {0, compressor ? 0 : 110}, {266, 108},
                                            compressor ? GUI_ACSSectionPane::eSection_CompLim
                                                       : GUI_ACSSectionPane::eSection_ExpGate);
        (compressor ? mCompLimPane : mExpGatePane) = pane;
        AddImage(pane, {0, 0}, {266, 108}, compressor ? -512 : -511);
        // The source takes 1 for the compressor and 0 for the gate, the reverse of the array index
        // below. Swapping either would show one section's reduction on the other's meter.
        auto* source = new GUI_DynMeterSource(DM_StripType(), compressor ? 1 : 0, reduction);
        mMeterSources.emplace_back(source);
        const int32_t index = compressor ? 0 : 1;
        mGainReductionSources[index] = source;
        mGainReductionMeters[index] = new GUI_StripLEDMeter(
            this, pane, {114, 8},
            compressor ? GUI_MeterScale::HorizontalA() : GUI_MeterScale::HorizontalB(),
            GUI_StripMeter::eOrientation_Horizontal);
        mGainReductionMeters[index]->SetSource(source);
        BuildDynamicsControls(pane, compressor);
        if (compressor)
            AddBoolButton(pane, {3, 2}, -904, 14, new GUI_SectionInAction(14));
        else
            AddBoolButton(pane, {5, 2}, -902, 19, new GUI_SectionInAction(19));
        mFilingButtons[compressor ? 2 : 3] =
            new GUI_FilingButton(this, pane, {231, -1}, compressor ? 4 : 5, DM_StripType(), 0);
    }
    // One setting serves both radio buttons, which makes them a single choice: 0 is the compressor
    // and 1 the gate. DispatchLButtonDown sets mSideChainSection with the same two values.
    auto* setting = Own<GUI_SideChainSettingInterface>();
    mSideChainSelectCompressor =
        new GUI_RadioButton(this, inSection, {268, 0}, {26, 109}, 0, setting, nullptr, -514, 0);
    mSideChainSelectExpander =
        new GUI_RadioButton(this, inSection, {268, 109}, {26, 109}, 1, setting, nullptr, -515, 0);
    // The area starts 2 inside the radio buttons, which end at x 294; its image is shifted by 2 to
    // begin exactly there.
    auto* area = new GUI_Pane(this, inSection, {292, 0}, {86, 218});
    AddImage(area, {2, 0}, {84, 218}, -513);
    BuildSideChain(area, true);
    BuildSideChain(area, false);
}

GUI_ACSSectionPane::GUI_ACSSectionPane(GUIPage_Inputs* inPage, GUI_Pane* inParent,
                                       Plt_Point inPosition, Plt_Size inSize, ESection inSection)
    : GUI_Pane(inPage, inParent, inPosition, inSize), mInputsPage(inPage), mSection(inSection)
{
}

// The base class handles the press first, and its result is returned unchanged, so a press on a
// control inside the section works as usual and also brings the section's graph forward.
GUI_Pane* GUI_ACSSectionPane::DispatchLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY,
                                                  bool inResetCapture)
{
    GUI_Pane* taker = GUI_Pane::DispatchLButtonDown(inFlags, inX, inY, inResetCapture);
    if (mInputsPage == nullptr)
    {
        Cmn_Assert::FailedVerify("mInputsPage", __FILE__, __LINE__);
        return taker;
    }
    // The test runs after the dispatch, so it sees the state the press has left. During a bulk
    // change neither the graph nor the side chain follows the press.
    if (!IsVisible(true) || mInputsPage->IsBulkChange())
        return taker;
    if (mSection == eSection_EQ)
        mInputsPage->ShowGraph(GUIPage_Inputs::cEQGraph, false);
    else
        mInputsPage->ShowGraph(GUIPage_Inputs::cDynamicsGraph, false);
    if ((mSection == eSection_CompLim || mSection == eSection_ExpGate) && gGUIMixcore != nullptr)
        gGUIMixcore->mSideChainSection.Set(mSection == eSection_CompLim ? 0 : 1);
    return taker;
}

// Returns null when there is no console, target strip or menu text, or when a dynamics section
// meets a strip that is not mic/line. The menu is allocated only after these tests, so a null
// result leaves nothing to release.
GUI_PopupMenu* GUI_ACSSectionPane::BuildMenu()
{
    const SectionTexts* texts = TextsOf(mSection);
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_InputStrip* strip = GUI_InputTarget();
    if (texts == nullptr || console == nullptr || strip == nullptr ||
        (mSection != eSection_EQ && strip->GetStripType().GetType() != eStripType_Input_MicLine))
        return nullptr;
    // This flag affects only the wording of Reset and Paste, which then say that the selected
    // strips are included.
    const bool applies = GUI_InputSelectionApplies(*console, *strip);
    auto* menu = new GUI_PopupMenu;
    const GUI_PopupMenuHandle root = menu->GetRoot();
    menu->InsertItem(root,
                     GUI_WithSelectionWords(texts->reset, " on Selected Input Strips", applies),
                     cSectionReset, true, 0);
    menu->InsertSeparator(root);
    menu->InsertItem(root, texts->copy, cSectionCopy, true, 0);
    menu->InsertItem(root,
                     GUI_WithSelectionWords(texts->paste, " to Selected Input Strips", applies),
                     cSectionPaste, GUI_SectionClipboardHolds(*console, texts->clipboard), 0);
    menu->InsertSeparator(root);
    GUI_AddStripCopyItems(*menu, *console, *strip);
    return menu;
}

bool GUI_ACSSectionPane::OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    if (mInputsPage == nullptr)
    {
        Cmn_Assert::FailedVerify("mInputsPage", __FILE__, __LINE__);
        return false;
    }
    GUI_PopupMenu* menu = BuildMenu();
    return menu != nullptr && ShowMenuAtPress(*menu, inFlags, inX, inY);
}

// The console and strip are fetched anew, since either may have changed while the menu was open.
void GUI_ACSSectionPane::OnPopupText(const Cmn_String& inText, int32_t, int32_t)
{
    const SectionTexts* texts = TextsOf(mSection);
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_InputStrip* strip = GUI_InputTarget();
    // The strip copy handler must stay last in this condition: it acts on the text as well as
    // testing it, and dereferences the pointers checked before it.
    if (texts == nullptr || console == nullptr || strip == nullptr ||
        GUI_HandleStripCopyCommand(*console, *strip, inText))
        return;
    if (inText == cSectionReset)
    {
        // The EQ reset accepts the strip as it is, while the dynamics reset needs a mic/line
        // strip; for another kind the cast gives null and nothing happens.
        if (mSection == eSection_EQ)
            GUI_ResetEQSection(*console, *strip);
        else if (auto* channel = dynamic_cast<DM_MicLineInputStrip*>(strip))
            GUI_ResetDynamicsSection(*console, *channel, mSection == eSection_CompLim);
    }
    else if (inText == cSectionCopy)
        GUI_SendStoreCommand(*console, cGUI_StoreCopy, texts->scope);
    else if (inText == cSectionPaste)
        GUI_SendStoreCommand(*console, cGUI_StorePaste, texts->scope);
}
