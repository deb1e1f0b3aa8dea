/*
 * Builds the plug-ins tab from three parts and passes wheel, mode and activation events on to
 * them. The version panel is shared: both the controller and the installer panel are given it.
 */
#include "GUI/Pages/Options/GUI_PlugInsOptionsPane.h"

#include "GUI/Pages/Options/GUI_InstallerPanel.h"
#include "GUI/Pages/Options/GUI_PlugInController.h"
#include "GUI/Pages/Options/GUI_PlugInVersionPanel.h"
#include "GUI/Toolkit/Page/GUI_KeyHandler.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"

namespace
{
// Made before the panels, so that it lies under them.
GUI_Pane* PlugInsGround(CGUIPage* inOwner, GUI_Pane* inPane)
{
    new GUI_ImagePane(inOwner, inPane, {0, 2}, {1024, 624}, -814);
    return inPane;
}
} // namespace

// The parts are made in the order the members are declared, and each needs the ones before it: the
// controller takes the version panel, and the installer panel also takes the controller's model
// and table. Moving a declaration would make a part use one that is not yet made.
GUI_PlugInsOptionsPane::GUI_PlugInsOptionsPane(CGUIPage* inOwner, GUI_Pane* inParent,
                                               Plt_Point inPosition, Plt_Size inSize)
    : GUI_OptionsPane(inOwner, inParent, inPosition, inSize),
      mVersionPanel(
          std::make_unique<GUI_PlugInVersionPanel>(inOwner, PlugInsGround(inOwner, this))),
      mController(std::make_unique<GUI_PlugInController>(inOwner, this, mVersionPanel.get())),
      mInstallerPanel(std::make_unique<GUI_InstallerPanel>(
          inOwner, this, &mController->GetModel(), mVersionPanel.get(), mController->GetTable()))
{
}

// The panes go with the pane tree; the installer model goes before the plug-in model it uses.
GUI_PlugInsOptionsPane::~GUI_PlugInsOptionsPane() = default;

bool GUI_PlugInsOptionsPane::OnWheel(int32_t inScrollCode, bool, bool)
{
    // Any other scroll code is refused with false and moves no focus.
    if (inScrollCode == eGUI_Scroll_Left)
        mInstallerPanel->FocusList();
    else if (inScrollCode == eGUI_Scroll_Right)
        mController->FocusList();
    else
        return false;
    return true;
}

void GUI_PlugInsOptionsPane::OnConfigModeChanged(bool /*inConfigMode*/)
{
    Invalidate(false, true);
}

void GUI_PlugInsOptionsPane::Activate(bool inActive)
{
    GUI_OptionsPane::Activate(inActive);
    mController->SetActive(inActive);
    mInstallerPanel->SetActive(inActive);
}
