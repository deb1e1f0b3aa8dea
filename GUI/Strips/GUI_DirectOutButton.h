// Names the physical outputs that the target strip's direct output feeds (side 0 the input target,
// 1 the output target, 2 the current target), in italics while the first output's hardware is not
// there and marked "*" when a side feeds several; a click shows the direct output on the Routing
// page's directs panel. Main thread only.
#pragma once

#include "GUI/Toolkit/Buttons/GUI_Button.h"

#include <cstdint>

class GUI_DirectOutButton : public GUI_Button
{
public:
    GUI_DirectOutButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                        int32_t inBitmapID, int32_t inSide);

    int16_t GetColumn() override { return 0; }
    void OnDraw() override;
    void OnRelease() override;
    // The text for the target now; outItalic while the first output's hardware is missing.
    Cmn_String BuildText(bool& outItalic) const;

private:
    int32_t mSide;
};
