// The four-band EQ of the assignable channel strip in its digital and analog sets (one shown, by
// the strip's EQ-analog switch): per band gain, frequency and Q with its band-in switch, the EQ in
// and analog switches, the high and low bands' bell switches, and the filing button of the EQ
// presets. An FX return's EQ has only its high and low bands. Main thread only.
#pragma once

#include "GUI/Strips/ACS/GUI_ACSSectionPane.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <array>
#include <vector>

class DM_InputStrip;
class GUI_ACSControls;
class GUI_FilingButton;

class GUI_ACSEQSectionPane : public GUI_ACSSectionPane
{
public:
    GUI_ACSEQSectionPane(CGUIPage* inOwner, GUI_ACSGraphHost* inHost, GUI_Pane* inParent,
                         Plt_Point inPosition, Plt_Size inSize, GUI_ACSControls& inControls);

    // Shown for an input strip (null: none), with the set and bands it has.
    void Layout(DM_InputStrip* inStrip);
    // The EQ presets of the strip.
    void Retarget(DM_StripType inStrip);

private:
    void BuildBand(int32_t inSet, int32_t inBand);

    GUI_ACSControls& mControls;
    // The outer (high and low) and the middle bands' panes, digital then analog.
    std::array<std::vector<GUI_Pane*>, 2> mEQOuterPanes;
    std::array<std::vector<GUI_Pane*>, 2> mEQMiddlePanes;
    GUI_FilingButton* mFilingButton = nullptr;
};
