// A plain fill of one colour.
#pragma once

#include "GUI/Toolkit/Panes/GUI_Pane.h"

// The colour is private and has no setter, so it stays as given to the constructor for the pane's
// life.
class GUI_ColourPane : public GUI_Pane
{
public:
    GUI_ColourPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                   Plt_Colour inColour)
        : GUI_Pane(inOwner, inParent, inPosition, inSize), mColour(inColour)
    {
    }

    void OnDraw() override;

private:
    Plt_Colour mColour;
};
