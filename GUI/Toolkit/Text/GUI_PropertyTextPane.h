// A label that shows an integer control's display text for the control's current value, so that
// it follows the console without code of its own. Without a control it shows its own text.
#pragma once

#include "GUI/Toolkit/Text/GUI_TextPane.h"

class DM_Control;

class GUI_PropertyTextPane : public GUI_TextPane
{
public:
    // Arial 14 through the bitmap font when one is given; the control is not owned.
    GUI_PropertyTextPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         Plt_Size inSize, DM_Control* inProperty, const char* inText,
                         Plt_Colour inColour, GUI_FontStrip* inFontStrip, uint32_t inFormat)
        : GUI_TextPane(inOwner, inParent, inPosition, inSize, inText, inColour, inFontStrip,
                       inFormat),
          mProperty(inProperty)
    {
    }

    Cmn_String GetText() const override;
    DM_Control* GetProperty() const { return mProperty; }

private:
    DM_Control* mProperty;
};
