/*
 * Fills only the update rectangle, and nothing without a DC.
 */
#include "GUI/Toolkit/Panes/GUI_ColourPane.h"

#include "Platform/GUI/Plt_DC.h"

void GUI_ColourPane::OnDraw()
{
    if (Plt_DC* dc = GetDC())
        dc->FillSolidRect(GetUpdateRect(), mColour);
}
