#include "GUI/Pages/Options/GUI_PlugInsOptionsPane.h"

#include "GUI/Pages/Options/GUI_PlugInController.h"
#include "GUI/Pages/Options/GUI_PlugInVersionPanel.h"
#include "LSCmn/Cmn_Log.h"

GUI_PlugInsOptionsPane::GUI_PlugInsOptionsPane(CGUIPage* inOwner, GUI_Pane* inParent,
                                               Plt_Point inPosition, Plt_Size inSize)
    : GUI_OptionsPane(inOwner, inParent, inPosition, inSize),
      mVersionPanel(std::make_unique<GUI_PlugInVersionPanel>(inOwner, this)),
      mController(std::make_unique<GUI_PlugInController>(inOwner, this, mVersionPanel.get()))
{
}

// The panes go with the pane tree; the list's model stops watching its folder with the controller.
GUI_PlugInsOptionsPane::~GUI_PlugInsOptionsPane() = default;

void GUI_PlugInsOptionsPane::OnConfigModeChanged(bool /*inConfigMode*/)
{
    Invalidate(false, true);
}

void GUI_PlugInsOptionsPane::Activate(bool inActive)
{
    GUI_OptionsPane::Activate(inActive);
    mController->SetActive(inActive);
    if (inActive && !mInstallerGapLogged)
    {
        mInstallerGapLogged = true;
        Cmn_Trace("The plug-in installer pane is not built yet: installers cannot be listed or "
                  "installed from the Options page.");
    }
}
