// The inserts section of the assignable channel strip: the hardware insert (its in switch, the
// button that names it and shows it on the Routing page, the button that assigns one) with the
// five radio buttons of its position in the signal path, and the four plug-in inserts (in switch,
// the plug-in in the insert, the button that assigns one). The hardware row is shown only where
// the hardware offers inserts; without it the plug-in rows move up into its place. Main thread
// only.
#pragma once

#include "GUI/Strips/GUI_TargetStripPanes.h"

#include <array>
#include <cstdint>
#include <vector>

class CME_HWEnvironment;
class GUI_ACSControls;
class GUI_ActionButton;
class GUI_RadioButton;

class GUI_ACSInsertsSection : public GUI_TargetStripHeaderPane
{
public:
    GUI_ACSInsertsSection(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                          Plt_Size inSize, GUI_ACSControls& inControls);

    // The plug-in inserts' in switches, plug-ins and assign buttons.
    void RefreshPlugIns();
    // The hardware insert's buttons.
    void RefreshHardware();
    // The radio buttons of the hardware insert's position.
    void RefreshPositions();
    // The section's picture and the hardware row follow what the hardware offers.
    void OnHWEnvironmentChanged(const CME_HWEnvironment& inEnvironment);
    // The assign button of plug-in insert 0-3, or of the hardware insert (-1).
    GUI_ActionButton* GetInsertAssignButton(int32_t inInsert) const;

private:
    void BuildHardwareRow();
    void BuildPlugInRows();
    void ShowHardwareRow(bool inShown);

    std::array<GUI_RadioButton*, 5> mHWInsertPositionButtons{};
    std::vector<GUI_Pane*> mSoftwareInsertInButtons;
    std::vector<GUI_Pane*> mSoftwareInsertAssignButtons;
    std::vector<GUI_Pane*> mSoftwareInsertDisplays;
    std::vector<GUI_Pane*> mHardwareInsertPanes;
    bool mHardwareInsertRowShown = true;
};
