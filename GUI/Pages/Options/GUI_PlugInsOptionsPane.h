// The plug-ins tab of the Options page: the installed plug-ins' list with its menu and the
// version panel of the file selected alone. The installer half is not built yet; the run log
// says so when the tab is first shown.
#pragma once

#include "GUI/Pages/Options/GUI_OptionsPane.h"

#include <memory>

class GUI_PlugInController;
class GUI_PlugInVersionPanel;

class GUI_PlugInsOptionsPane : public GUI_OptionsPane
{
public:
    GUI_PlugInsOptionsPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                           Plt_Size inSize);
    ~GUI_PlugInsOptionsPane() override;

    // The menus depend on configuration mode.
    void OnConfigModeChanged(bool inConfigMode) override;
    void Activate(bool inActive) override;

    GUI_PlugInController& GetController() const { return *mController; }
    GUI_PlugInVersionPanel& GetVersionPanel() const { return *mVersionPanel; }

private:
    std::unique_ptr<GUI_PlugInVersionPanel> mVersionPanel;
    std::unique_ptr<GUI_PlugInController> mController;
    bool mInstallerGapLogged = false;
};
