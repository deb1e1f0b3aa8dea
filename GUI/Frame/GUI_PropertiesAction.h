// The bases of the header's and footer's actions and mouse handlers: each reads and requests the
// console values of the header and footer.
#pragma once

#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"

struct GUI_HeaderFooterProperties;

class GUI_PropertiesAction : public GUI_ButtonAction
{
public:
    explicit GUI_PropertiesAction(const GUI_HeaderFooterProperties& inProperties)
        : mProperties(inProperties)
    {
    }

protected:
    const GUI_HeaderFooterProperties& mProperties;
};

class GUI_PropertiesMouseHandler : public GUI_PaneMouseHandler
{
public:
    explicit GUI_PropertiesMouseHandler(const GUI_HeaderFooterProperties& inProperties)
        : mProperties(inProperties)
    {
    }

protected:
    const GUI_HeaderFooterProperties& mProperties;
};
