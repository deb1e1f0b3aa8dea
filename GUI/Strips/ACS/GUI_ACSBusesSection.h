// The buses and pan of the assignable channel strip: the pan (pan or balance, and the width of a
// stereo strip) with its label for the target's kind, the main left-right and centre/mono bus
// assignments, the direct output, and on the Inputs page the eight group buses (or, with 24 buses,
// the label that says there are none) with the button beside them. Main thread only.
#pragma once

#include "GUI/Toolkit/Panes/GUI_Pane.h"

#include <array>
#include <cstdint>

class GUI_ACSControls;
class GUI_ActionButton;
class GUI_ImagePane;

// Pan or balance (control 1) and width (control 2) with the three labels: 0 personal mix, 1
// stereo, 2 mono.
class GUI_ACSPanPane : public GUI_Pane
{
public:
    GUI_ACSPanPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                   GUI_ACSControls& inControls);

    // Shows label inLabel (0-2) alone, and the width when inWidth.
    void Layout(int32_t inLabel, bool inWidth);
    // Pan or balance beside the width (a stereo strip), else centred.
    void PlaceBalance(bool inBesideWidth);
    GUI_ImagePane* GetLabel(int32_t inLabel) const { return mPanLabels[inLabel]; }

private:
    GUI_ACSControls& mControls;
    std::array<GUI_ImagePane*, 3> mPanLabels{};
};

// The main left-right (91) and centre/mono (92) bus assignments with their labels.
class GUI_ACSBusAssignPane : public GUI_Pane
{
public:
    GUI_ACSBusAssignPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         GUI_ACSControls& inControls);
};

// The direct output: its label, the button naming the outputs it feeds, and its on switch (143).
class GUI_ACSDirectOutPane : public GUI_Pane
{
public:
    // inSide: 0 the input target, 1 the output target.
    GUI_ACSDirectOutPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         GUI_ACSControls& inControls, int32_t inSide);
};

// The Inputs page's buses and pan, in one column beside the input section.
class GUI_ACSBusesSection : public GUI_Pane
{
public:
    GUI_ACSBusesSection(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                        Plt_Size inSize, GUI_ACSControls& inControls);

    // Shows what the target has (inInput: an input strip).
    void Layout(bool inInput, bool inStereo);
    void PlaceBalance(bool inStereo) { mPanPane->PlaceBalance(inStereo); }
    // The group buses, or the no-groups label with 24 buses.
    void ShowBusesOfConfiguration();
    // The group buses' buttons and the button beside them.
    void RefreshBusButtons();
    // A group-bus on/off control changed (93-112): its buttons; then the button beside them.
    void RefreshGroupBusControl(int32_t inControl);
    void RefreshBusButtonA();
    // The variable-groups button, while shown.
    void RefreshBusButtonB();
    void InvalidateGroupBuses();
    // At a turn of the blink: the group buses while they switch the stereo assignments, and the
    // button beside them with 24 buses, blink.
    void RedrawBlinkingBuses();
    void InvalidateBusAssign();
    void InvalidatePan();
    void InvalidateDirectOut();
    // The named panes of the section, for the page's lookups; null for another name.
    GUI_Pane* GetNamedPane(const char* inName) const;

private:
    void LayoutBuses(bool inInput);

    GUI_ACSPanPane* mPanPane = nullptr;
    GUI_ImagePane* mBusLabel = nullptr;
    GUI_ACSBusAssignPane* mBusAssignPane = nullptr;
    GUI_ImagePane* mGroupBusPane = nullptr;
    GUI_ImagePane* mNoGroupsLabel = nullptr;
    std::array<GUI_ActionButton*, 8> mGroupBusButtons{};
    GUI_ActionButton* mBusButtonA = nullptr;
    GUI_ActionButton* mBusButtonB = nullptr;
    GUI_ACSDirectOutPane* mDirectOutPane = nullptr;
};
