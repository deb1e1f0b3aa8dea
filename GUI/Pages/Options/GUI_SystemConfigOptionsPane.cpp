#include "GUI/Pages/Options/GUI_SystemConfigOptionsPane.h"

#include "GUI/Pages/Options/GUI_DSPConfigSection.h"

GUI_SystemConfigOptionsPane::GUI_SystemConfigOptionsPane(CGUIPage* inOwner, GUI_Pane* inParent,
                                                         Plt_Point inPosition, Plt_Size inSize,
                                                         bool inStandAlone)
    : GUI_OptionsPane(inOwner, inParent, inPosition, inSize),
      mConfigSection(new GUI_DSPConfigSection(inOwner, this, GUI_DSPConfigSection::cPosition,
                                              GUI_DSPConfigSection::cSize, inStandAlone))
{
}

void GUI_SystemConfigOptionsPane::OnConfigModeChanged(bool inConfigMode)
{
    mConfigSection->OnConfigModeChanged(inConfigMode);
    if (!inConfigMode)
        mConfigSection->CloseEditor();
}

void GUI_SystemConfigOptionsPane::OnHardwareEnvironmentChanged(
    const CME_HWEnvironment& inEnvironment)
{
    mConfigSection->OnHardwareEnvironmentChanged(inEnvironment);
}
