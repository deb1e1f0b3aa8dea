/*
 * Builds the column of pan, bus assignments, group buses and direct output once, then shows,
 * refreshes or invalidates its parts on request. Numbered controls go into the shared
 * GUI_ACSControls, from which the pan pane fetches its entries and rotaries again; the group bus
 * buttons and the two buttons that share a place below them are kept here. Layout decides what the
 * target shows, and the bus count, read afresh from the console, chooses between the group buses
 * and the label that replaces them. Placing the balance is a separate call that Layout does not
 * make.
 */
#include "GUI/Strips/ACS/GUI_ACSBusesSection.h"

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_PropertyActions.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Strips/ACS/GUI_ACSControls.h"
#include "GUI/Strips/ACS/GUI_ACSInputActions.h"
#include "GUI/Strips/GUI_ACSPanes.h"
#include "GUI/Strips/GUI_DirectOutButton.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
constexpr int32_t cPanEntryBackground = -553;
constexpr Plt_Size cPanEntrySize = {44, 39};
// The pan and width values stand under their knobs, with the entry's own margins.
constexpr GUI_TextMargins cPanMargins{};
} // namespace

GUI_ACSPanPane::GUI_ACSPanPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                               GUI_ACSControls& inControls)
    : GUI_Pane(inOwner, inParent, inPosition, {94, 85}), mControls(inControls)
{
    // The three labels overlap at the top of the pane, so Layout has to leave no more than one
    // visible.
    mPanLabels = {inControls.AddImage(this, {25, 5}, {46, 10}, -548),
                  inControls.AddImage(this, {19, 5}, {57, 10}, -549),
                  inControls.AddImage(this, {36, 5}, {21, 10}, -574)};
    // Control 1 is built in its place beside the width; PlaceBalance centres it when there is no
    // width.
    inControls.AddEntry(this, {1, 44}, cPanEntrySize, 1, GUI_ACSControls::cNoSwitch,
                        GUI_ACSControls::cPlainScale, cPanEntryBackground, cPanMargins);
    inControls.AddRotary(this, {3, 25}, -573, 15, 1, GUI_ACSControls::cNoSwitch, false);
    inControls.AddEntry(this, {49, 44}, cPanEntrySize, 2, GUI_ACSControls::cNoSwitch,
                        GUI_ACSControls::cPlainScale, cPanEntryBackground, cPanMargins);
    inControls.AddRotary(this, {51, 25}, -579, 15, 2, GUI_ACSControls::cNoSwitch, false);
}

// Touches only the labels and the width. Control 1 is left as it is, and a label number outside 0
// to 2 would hide all three labels.
void GUI_ACSPanPane::Layout(int32_t inLabel, bool inWidth)
{
    GUI_ACSShow(mPanLabels[0], inLabel == 0, "mPanLabels[0]");
    GUI_ACSShow(mPanLabels[1], inLabel == 1, "mPanLabels[1]");
    GUI_ACSShow(mPanLabels[2], inLabel == 2, "mPanLabels[2]");
    GUI_ACSShow(mControls.GetEntry(2), inWidth, "mNumericTextEntryPanes[2]");
    GUI_ACSShow(mControls.GetRotary(2), inWidth, "mACSRotaryPanes[2]");
}

void GUI_ACSPanPane::PlaceBalance(bool inBesideWidth)
{
    GUI_NumericTextEntry* entry = mControls.GetEntry(1);
    GUI_RotaryPane* rotary = mControls.GetRotary(1);
    // With either pane missing neither moves, so a knob never parts from its value.
    if (entry == nullptr || rotary == nullptr)
        return;
    // Centred in the 94 pixels of the pane: (94 - 44) / 2 = 25. The knob below moves by the same
    // 24 pixels, from 3 to 27.
    entry->SetPosition(inBesideWidth ? Plt_Point{1, 44} : Plt_Point{25, 44}, true);
    // The qualified name calls the base pane's SetPosition directly, without dispatch to an
    // override in the rotary.
    rotary->GUI_Pane::SetPosition(inBesideWidth ? Plt_Point{3, 25} : Plt_Point{27, 25}, true);
}

GUI_ACSBusAssignPane::GUI_ACSBusAssignPane(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, GUI_ACSControls& inControls)
    : GUI_Pane(inOwner, inParent, inPosition, {75, 29})
{
    // Both buttons bring their own action, so AddBoolButton does not create its default one for
    // the control number.
    inControls.AddBoolButton(this, {0, 0}, -496, 91, new GUI_StripBoolControlOrConsoleAction(true));
    inControls.SetBoolLabel(91, inControls.AddImage(this, {8, 23}, {15, 6}, -498));
    inControls.AddBoolButton(this, {41, 0}, -496, 92,
                             new GUI_StripBoolControlOrConsoleAction(false));
    inControls.SetBoolLabel(92, inControls.AddImage(this, {38, 23}, {37, 6}, -499));
}

GUI_ACSDirectOutPane::GUI_ACSDirectOutPane(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, GUI_ACSControls& inControls,
                                           int32_t inSide)
    : GUI_Pane(inOwner, inParent, inPosition, {94, 58})
{
    // The side reaches only the button that names the outputs. The on switch gets the default
    // action, which follows the target selector of the controls instead.
    inControls.AddImage(this, {15, 4}, {65, 10}, -503);
    auto* button = new GUI_DirectOutButton(inOwner, this, {2, 24}, -502, inSide);
    button->SetHelpText("Click to view this direct out assignment in the Patchbay.");
    inControls.AddBoolButton(this, {61, 29}, -904, 143, nullptr);
}

// The section's panes lie where the page's layout puts them: at (192, 98) of the page, the section
// being a column of 94 x 337 from there.
GUI_ACSBusesSection::GUI_ACSBusesSection(CGUIPage* inOwner, GUI_Pane* inParent,
                                         Plt_Point inPosition, Plt_Size inSize,
                                         GUI_ACSControls& inControls)
    : GUI_Pane(inOwner, inParent, inPosition, inSize)
{
    // The lowest pane of the column: 252 + 85 gives the section's height of 337.
    mPanPane = new GUI_ACSPanPane(inOwner, this, {0, 252}, inControls);
    mBusLabel = inControls.AddImage(this, {16, 0}, {62, 12}, -497);
    mBusAssignPane = new GUI_ACSBusAssignPane(inOwner, this, {11, 20}, inControls);
    mGroupBusPane = inControls.AddImage(this, {0, 57}, {94, 123}, -500);
    // Two columns and four rows: bus 5 is column 1, row 2, at (52, 46) of the group bus pane. The
    // buttons are children of that pane.
    for (int32_t bus = 0; bus < 8; ++bus)
        mGroupBusButtons[bus] =
            new GUI_ActionButton(inOwner, mGroupBusPane, {11 + 41 * (bus % 2), 23 * (bus / 2)},
                                 -906, new GUI_ACSBusAssignAction(bus), 3, false);
    mNoGroupsLabel = inControls.AddImage(this, {18, 173}, {58, 7}, -940);
    // This button and the next one stand at the same point; LayoutBuses never shows both.
    mBusButtonA =
        new GUI_ActionButton(inOwner, this, {32, 151}, -906, new GUI_GroupAssignAction, 3, false);
    mBusButtonB =
        new GUI_ActionButton(inOwner, this, {32, 151}, -496, new GUI_ACSVarGroupsAction, 2, false);
    // Needs the group bus pane and the label already made, since GUI_ACSShow reports a null pane.
    // It settles only those two; the buttons wait for Layout.
    ShowBusesOfConfiguration();
    mDirectOutPane = new GUI_ACSDirectOutPane(inOwner, this, {0, 189}, inControls, 0);
}

void GUI_ACSBusesSection::Layout(bool inInput, bool inStereo)
{
    // The casts give the list one element type, which the loop needs to deduce it.
    for (GUI_Pane* pane :
         {static_cast<GUI_Pane*>(mPanPane), static_cast<GUI_Pane*>(mBusLabel),
          static_cast<GUI_Pane*>(mBusAssignPane), static_cast<GUI_Pane*>(mDirectOutPane)})
        GUI_ACSShow(pane, inInput, "input pane");
    // An input strip gets label 1 with the width when stereo, label 2 without it when mono. For
    // any other target label 0 is set, though the pane itself has just been hidden.
    mPanPane->Layout(!inInput ? 0 : inStereo ? 1 : 2, inStereo);
    LayoutBuses(inInput);
}

// Goes by the bus count alone; LayoutBuses makes the same choice with the target's kind added.
// Without a console the group buses are shown.
void GUI_ACSBusesSection::ShowBusesOfConfiguration()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const bool all24 = console != nullptr && GUI_ACSNumberOfBuses(*console) == 24;
    GUI_ACSShow(mGroupBusPane, !all24, "mGroupBusPane");
    GUI_ACSShow(mNoGroupsLabel, all24, "mNoGroupsLabel");
}

void GUI_ACSBusesSection::LayoutBuses(bool inInput)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const bool all24 = console != nullptr && GUI_ACSNumberOfBuses(*console) == 24;
    GUI_ACSShow(mGroupBusPane, inInput && !all24, "mGroupBusPane");
    GUI_ACSShow(mNoGroupsLabel, inInput && all24, "mNoGroupsLabel");
    // The null test comes first and guards the read. On such a console with 24 buses an input
    // strip gets button B in place of A; on other consoles A stays at every bus count.
    const bool surfaceTwo = console != nullptr && console->mConsoleType.GetValue().mCSType == 2;
    GUI_ACSShow(mBusButtonB, surfaceTwo && inInput && all24, "mBusButtonB");
    GUI_ACSShow(mBusButtonA, surfaceTwo ? inInput && !all24 : inInput, "mBusButtonA");
}

// Button B is not included; it has a refresh of its own.
void GUI_ACSBusesSection::RefreshBusButtons()
{
    for (GUI_ActionButton* button : mGroupBusButtons)
        GUI_ACSRefresh(button);
    GUI_ACSRefresh(mBusButtonA);
}

// Maps a control number to its button by the offset from the first of its range. The range tests
// also keep the index inside the array.
void GUI_ACSBusesSection::RefreshGroupBusControl(int32_t inControl)
{
    if (inControl >= eBoolControlType_FirstGroupBus && inControl <= eBoolControlType_LastGroupBus)
        GUI_ACSRefresh(mGroupBusButtons[inControl - eBoolControlType_FirstGroupBus]);
    else if (inControl >= eBoolControlType_FirstGroupBusStereo &&
             inControl <= eBoolControlType_LastGroupBusStereo)
        GUI_ACSRefresh(mGroupBusButtons[inControl - eBoolControlType_FirstGroupBusStereo]);
    else if (inControl >= eBoolControlType_FirstGroupBusLinked &&
             inControl <= eBoolControlType_LastGroupBusLinked)
    {
        // A linked control stands for two buses: offset 3 refreshes buttons 6 and 7.
        const int32_t pair = inControl - eBoolControlType_FirstGroupBusLinked;
        GUI_ACSRefresh(mGroupBusButtons[2 * pair]);
        GUI_ACSRefresh(mGroupBusButtons[2 * pair + 1]);
    }
    // Runs for every number, also one outside the three ranges.
    GUI_ACSRefresh(mBusButtonA);
}

void GUI_ACSBusesSection::RefreshBusButtonA()
{
    GUI_ACSRefresh(mBusButtonA);
}

void GUI_ACSBusesSection::RefreshBusButtonB()
{
    // A hidden button is skipped, so this may be called whatever the layout.
    if (mBusButtonB->IsVisible(false))
        GUI_ACSRefresh(mBusButtonB);
}

void GUI_ACSBusesSection::InvalidateGroupBuses()
{
    GUI_ACSInvalidate(mGroupBusPane, "mGroupBusPane");
}

void GUI_ACSBusesSection::RedrawBlinkingBuses()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    // Both conditions are needed: the modifier on and the simple pan mode off.
    const bool stereoAssigns =
        DM_GroupBusModifier(*console).GetValue() && !DM_SimpleGroupPanMode(*console).GetValue();
    if (stereoAssigns)
        InvalidateGroupBuses();
    // Either reason is enough for the button. With 24 buses and the modifier off it alone is
    // redrawn; with 16 buses and stereo assignments both it and the group buses are.
    if (stereoAssigns || GUI_ACSNumberOfBuses(*console) == 24)
        GUI_ACSInvalidate(mBusButtonA, "mBusButtonA");
}

void GUI_ACSBusesSection::InvalidateBusAssign()
{
    GUI_ACSInvalidate(mBusAssignPane, "mBusAssignPane");
}

void GUI_ACSBusesSection::InvalidatePan()
{
    GUI_ACSInvalidate(mPanPane, "mPanPane");
}

void GUI_ACSBusesSection::InvalidateDirectOut()
{
    GUI_ACSInvalidate(mDirectOutPane, "mDirectOutPane");
}

GUI_Pane* GUI_ACSBusesSection::GetNamedPane(const char* inName) const
{
    // The names are plain strings, independent of the members: renaming a member does not change
    // what callers look up. The pan labels belong to the pan pane and are fetched through it.
    return GUI_ACSFindPane(inName, {{"mPanPane", mPanPane},
                                    {"mBusAssignPane", mBusAssignPane},
                                    {"mGroupBusPane", mGroupBusPane},
                                    {"mNoGroupsLabel", mNoGroupsLabel},
                                    {"mBusButtonA", mBusButtonA},
                                    {"mBusButtonB", mBusButtonB},
                                    {"mDirectOutPane", mDirectOutPane},
                                    {"mPanLabel0", mPanPane->GetLabel(0)},
                                    {"mPanLabel1", mPanPane->GetLabel(1)},
                                    {"mPanLabel2", mPanPane->GetLabel(2)}});
}
