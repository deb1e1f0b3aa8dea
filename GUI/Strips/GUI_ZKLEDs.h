// The personal-monitor status lamp of the Outputs page: lit while the GUI's status mask has the
// bit of the personal-monitor mix the page shows. The page names the mix (0 to 7) and redraws the
// pane when the mask changes.
#pragma once

#include "GUI/Toolkit/Panes/GUI_MultiStatePane.h"

class GUI_ZKLEDs : public GUI_MultiStatePane
{
public:
    GUI_ZKLEDs(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, int32_t inBitmapID,
               int32_t inMixIndex);

    // 0 to 7; any other index is reported and the pane keeps its mix. The pane redraws.
    void SetMixIndex(int32_t inMixIndex);
    int32_t GetState() override;

private:
    uint32_t mBitMask = 0;
};
