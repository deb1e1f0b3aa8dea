// The Options page's system configuration pane. Of its parts only the system configuration's
// section and editor are built; the system tasks, the report and the console lock are not.
#pragma once

#include "GUI/Pages/Options/GUI_OptionsPane.h"

class GUI_DSPConfigSection;

class GUI_SystemConfigOptionsPane : public GUI_OptionsPane
{
public:
    GUI_SystemConfigOptionsPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                Plt_Size inSize, bool inStandAlone);

    void OnConfigModeChanged(bool inConfigMode) override;
    void OnHardwareEnvironmentChanged(const CME_HWEnvironment& inEnvironment) override;

    GUI_DSPConfigSection* GetConfigSection() const { return mConfigSection; }

private:
    GUI_DSPConfigSection* mConfigSection;
};
