// One picture of the bitmap cache, centred in the pane; a pane made 0 wide takes the picture's
// size when its page is shown.
#pragma once

#include "GUI/Toolkit/Panes/GUI_Pane.h"

class GUI_Bitmap;

class GUI_ImagePane : public GUI_Pane
{
public:
    GUI_ImagePane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                  int32_t inBitmapID, bool inTransparentColourMode = false,
                  Plt_Colour inKeyColour = 0);

    void OnPageShown() override;
    void OnDraw() override;

private:
    GUI_Bitmap* mBitmap;
    bool mTransparentColourMode;
    Plt_Colour mKeyColour;
};
