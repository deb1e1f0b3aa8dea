// The inserts section of the assignable channel strip: the hardware insert (its in switch, the
// button that names it and shows it on the Routing page, the button that assigns one) with the
// five radio buttons of its position in the signal path, and the four plug-in inserts (in switch,
// the plug-in in the insert, the button that assigns one), for the target of one side (0 the input
// target, 1 the output target; each side has its own panel and spacing). The hardware row is shown
// only where the hardware offers inserts; without it the plug-in rows move up into its place. Main
// thread only.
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
                          Plt_Size inSize, GUI_ACSControls& inControls, int32_t inSide = 0);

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
    // The hardware row is shown.
    bool IsHardwareRowShown() const { return mHardwareInsertRowShown; }

    // Where a side's panes stand in the section.
    struct Geometry
    {
        Plt_Point title;
        Plt_Point hardwareIn;
        Plt_Point hardwareName;
        int32_t assignX;
        int32_t firstPlugInY;
        int32_t inX;
        int32_t nameX;
        int32_t radioX;
        int32_t radioY[5];
        // How far the plug-in rows move down when the hardware row comes.
        Plt_Point rowShift;
        int32_t nameBitmap;
        const char* assignHelp;
    };

private:
    void BuildHardwareRow();
    void BuildPlugInRows();
    void ShowHardwareRow(bool inShown);

    int32_t mSide;
    const Geometry& mGeometry;
    std::array<GUI_RadioButton*, 5> mHWInsertPositionButtons{};
    std::vector<GUI_Pane*> mSoftwareInsertInButtons;
    std::vector<GUI_Pane*> mSoftwareInsertAssignButtons;
    std::vector<GUI_Pane*> mSoftwareInsertDisplays;
    std::vector<GUI_Pane*> mHardwareInsertPanes;
    bool mHardwareInsertRowShown = true;
};
// Both pages' inserts sections are the strip editor's own.
using GUI_InsertsSectionPane = GUI_ACSInsertsSection;
