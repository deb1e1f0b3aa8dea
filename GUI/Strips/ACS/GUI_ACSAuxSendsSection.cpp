/*
 * Builds the aux send panes once and afterwards only shows, hides and shifts them. The constructor
 * makes three group panes, and BuildPair fills them, registering each control in the shared
 * GUI_ACSControls under a number computed from the pair. Layout and LayoutPans compute the same
 * numbers to fetch the panes back, so the formulas in all three must stay in step. Groups 0 and 2
 * occupy the same place, and Layout shows just one of them, by the console's bus count and flags.
 */
#include "GUI/Strips/ACS/GUI_ACSAuxSendsSection.h"

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Strips/ACS/GUI_ACSControls.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include <initializer_list>

namespace
{
constexpr Plt_Size cAuxEntrySize = {63, 22};
constexpr int32_t cAuxEntryBackground = -550;

// The rows of a group of aux pairs: the background's, the pair pane's and the controls' tops.
struct AuxRows
{
    // Tops inside the group pane, one per row 0 to 3; despite the similar name, backgrounds below
    // holds image numbers.
    int32_t background[4];
    int32_t pairPane[4];
    int32_t controls[4];
    int32_t backgrounds[4];
    int32_t labels[4];
    Plt_Size backgroundSize[4];
    Plt_Size labelSize[4];
};

// Groups 0 and 2 stand in the same place and share one table; group 1 has its own, about 21 pixels
// higher because no title stands above its rows.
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
} // namespace

GUI_ACSAuxSendsSection::GUI_ACSAuxSendsSection(CGUIPage* inOwner, GUI_Pane* inParent,
                                               Plt_Point inPosition, Plt_Size inSize,
                                               GUI_ACSControls& inControls)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mControls(inControls)
{
    // The titles are children of the section, not of the groups, so Layout has to switch them
    // along with groups 0 and 2.
    mAuxTitles = {inControls.AddImage(this, {69, 2}, {61, 10}, -545),
                  inControls.AddImage(this, {53, 1}, {92, 12}, -941)};
    // These must exist before the loop below, since BuildPair uses them as parents. Group 1 starts
    // at 227, just under the 225 pixels of the other two.
    mAuxGroupPanes = {new GUI_Pane(inOwner, this, {0, 0}, {198, 225}),
                      new GUI_Pane(inOwner, this, {0, 227}, {198, 204}),
                      new GUI_Pane(inOwner, this, {0, 0}, {198, 225})};
    for (int32_t pair = 0; pair < cNumberAuxPairs; ++pair)
        BuildPair(pair);
}

void GUI_ACSAuxSendsSection::BuildPair(int32_t inPair)
{
    // Four pairs to a group: pair 9 is row 1 of group 2, with sends 64 and 65, pan 79 and send
    // switches 85 and 86.
    const int32_t group = inPair / 4;
    const int32_t row = inPair % 4;
    const AuxRows& rows = RowsOfGroup(group);
    GUI_Pane* parent = mAuxGroupPanes[group];
    AuxPair& panes = mAuxPairs[inPair];
    panes.background = mControls.AddImage(parent, {46, rows.background[row]},
                                          rows.backgroundSize[row], rows.backgrounds[row]);
    // Holds only the label and the pre label. The pair's pan is added to the group pane instead,
    // so it has to be shown and hidden on its own.
    panes.pairPane = new GUI_Pane(GetOwner(), parent, {65, rows.pairPane[row]}, {132, 51});
    mControls.AddImage(panes.pairPane, {0, 0}, rows.labelSize[row], rows.labels[row]);
    panes.preLabel = mControls.AddImage(panes.pairPane, {94, 35}, {38, 7}, -943);

    const int32_t y = rows.controls[row];
    const int32_t odd = 46 + 2 * inPair;
    // Even here speaks of the pair's index, not of the second send of the pair.
    const bool even = inPair % 2 == 0;
    // The entry comes before its rotary, because AddRotary hands an aux level's rotary the entry
    // already registered under that number.
    mControls.AddEntry(parent, {21, y}, cAuxEntrySize, odd, 67 + 2 * inPair, 10,
                       cAuxEntryBackground, false);
    mControls.AddRotary(parent, {1, y}, -517, 16, odd, 67 + 2 * inPair, even);
    mControls.AddBoolButton(parent, {65, y + 27}, -900, 43 + 2 * inPair, nullptr);
    mControls.AddBoolButton(parent, {9, y + 28}, -526, 67 + 2 * inPair, nullptr);
    mControls.AddEntry(parent, {121, y}, cAuxEntrySize, odd + 1, 68 + 2 * inPair, 10,
                       cAuxEntryBackground, false);
    mControls.AddRotary(parent, {101, y}, -517, 16, odd + 1, 68 + 2 * inPair, false);
    mControls.AddBoolButton(parent, {109, y + 28}, -526, 68 + 2 * inPair, nullptr);
    // The pan lies over the second send's controls (x 114 and 158 against 121 and 101), so the two
    // may not show together. It takes the switch of the odd send.
    mControls.AddEntry(parent, {114, y}, cAuxEntrySize, 70 + inPair, 67 + 2 * inPair,
                       GUI_ACSControls::cPlainScale, cAuxEntryBackground,
                       GUI_ACSControls::cAlternativeMargins);
    mControls.AddRotary(parent, {158, y}, -573, 15, 70 + inPair, 67 + 2 * inPair, even);
    mControls.AddBoolButton(parent, {165, y + 27}, -900, 44 + 2 * inPair, nullptr);
}

void GUI_ACSAuxSendsSection::Layout()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    // 8, 16 or 24 buses give 4, 8 or 12 pairs.
    const int32_t pairs = GUI_ACSNumberOfBuses(*console) / 2;
    // The flag alone is not enough: below 24 buses the pairs of group 2 do not exist, and the pane
    // would be empty.
    const bool upper = GUI_ACSShowsAux17To24(*console) && pairs == cNumberAuxPairs;
    GUI_ACSShow(mAuxGroupPanes[0], !upper, "mAuxGroupPanes[0]");
    GUI_ACSShow(mAuxGroupPanes[1], !upper, "mAuxGroupPanes[1]");
    GUI_ACSShow(mAuxTitles[0], !upper, "mAuxTitles[0]");
    GUI_ACSShow(mAuxGroupPanes[2], upper, "mAuxGroupPanes[2]");
    GUI_ACSShow(mAuxTitles[1], upper, "mAuxTitles[1]");
    // Runs over all twelve pairs, so that those beyond the console's buses are hidden again after
    // a change of configuration.
    for (int32_t pair = 0; pair < cNumberAuxPairs; ++pair)
    {
        const bool exists = pair < pairs;
        const bool linked = console->mAuxBusPairLinks[0][pair].GetValue();
        // An offset here, not the control number as in BuildPair: pair 3 gives 6, hence rotary 52.
        const int32_t odd = 2 * pair;
        GUI_ACSShow(mAuxPairs[pair].background, exists && !linked, "aux background");
        GUI_ACSShow(mAuxPairs[pair].pairPane, exists && linked, "aux pair pane");
        // The odd send stays when the pair is linked; only a missing bus hides it.
        for (GUI_Pane* pane : {static_cast<GUI_Pane*>(mControls.GetRotary(46 + odd)),
                               static_cast<GUI_Pane*>(mControls.GetEntry(46 + odd)),
                               mControls.GetBoolPane(43 + odd), mControls.GetBoolPane(67 + odd)})
            GUI_ACSShow(pane, exists, "odd aux pane");
        for (GUI_Pane* pane : {static_cast<GUI_Pane*>(mControls.GetRotary(47 + odd)),
                               static_cast<GUI_Pane*>(mControls.GetEntry(47 + odd)),
                               mControls.GetBoolPane(44 + odd), mControls.GetBoolPane(68 + odd)})
            GUI_ACSShow(pane, exists && !linked, "even aux pane");
        // Both positions are absolute, so repeated layouts do not add up.
        if (GUI_Pane* pre = mControls.GetBoolPane(43 + odd))
            pre->SetX(linked ? 84 : 65, true);
    }
    LayoutPans();
}

void GUI_ACSAuxSendsSection::LayoutPans()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    const int32_t pairs = GUI_ACSNumberOfBuses(*console) / 2;
    for (int32_t pair = 0; pair < cNumberAuxPairs; ++pair)
    {
        // A linked pair still has no pan when its second link flag is set. The bus count is tested
        // first, so with 16 buses pairs 8 to 11 stay hidden whatever their links say.
        const bool shown = pair < pairs && console->mAuxBusPairLinks[0][pair].GetValue() &&
                           !console->mAuxBusPairLinks[1][pair].GetValue();
        GUI_ACSShow(mControls.GetRotary(70 + pair), shown, "pair pan rotary");
        GUI_ACSShow(mControls.GetEntry(70 + pair), shown, "pair pan entry");
        GUI_ACSShow(mAuxPairs[pair].preLabel, shown, "pair pan label");
    }
}

// The names count from 1 and the array from 0. The name must not be null, as it is compared with
// strcmp.
GUI_Pane* GUI_ACSAuxSendsSection::GetNamedPane(const char* inName) const
{
    return GUI_ACSFindPane(inName, {{"mAuxGroup1", mAuxGroupPanes[0]},
                                    {"mAuxGroup2", mAuxGroupPanes[1]},
                                    {"mAuxGroup3", mAuxGroupPanes[2]}});
}
