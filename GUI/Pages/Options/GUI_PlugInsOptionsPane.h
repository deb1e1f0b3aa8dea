// The plug-ins tab of the Options page: the installer half (sources, installers, the install
// button), the installed plug-ins' list with its menu, and the version panel of the file selected
// alone in either list. Alt with the wheel moves the key focus between the two lists.
#pragma once

#include "GUI/Pages/Options/GUI_OptionsPane.h"

#include <memory>

class GUI_InstallerPanel;
class GUI_PlugInController;
class GUI_PlugInVersionPanel;

class GUI_PlugInsOptionsPane : public GUI_OptionsPane
{
public:
    GUI_PlugInsOptionsPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                           Plt_Size inSize);
    ~GUI_PlugInsOptionsPane() override;

    // Code 0 (forward) focuses the installer list, code 1 (back) the plug-in list.
    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;
    // The install button and the menus depend on configuration mode.
    void OnConfigModeChanged(bool inConfigMode) override;
    void Activate(bool inActive) override;

    GUI_PlugInController& GetController() const { return *mController; }
    GUI_InstallerPanel& GetInstallerPanel() const { return *mInstallerPanel; }
    GUI_PlugInVersionPanel& GetVersionPanel() const { return *mVersionPanel; }

private:
    std::unique_ptr<GUI_PlugInVersionPanel> mVersionPanel;
    std::unique_ptr<GUI_PlugInController> mController;
    std::unique_ptr<GUI_InstallerPanel> mInstallerPanel;
};
