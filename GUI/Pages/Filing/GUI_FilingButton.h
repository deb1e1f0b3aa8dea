// The button that opens a page's floating filing window for the presets of one kind (1 plug-in,
// 2 EQ, 4 compressor/limiter, 5 expander/gate, 7 input channel) and target: a strip, or for the
// plug-in presets a rack slot. The filing windows are not built yet: a press says so in the run
// log and opens nothing.
#pragma once

#include "GUI/Toolkit/Buttons/GUI_Button.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <cstdint>

class GUI_FilingButton : public GUI_Button
{
public:
    static constexpr int32_t cDefaultBitmap = -510;

    // inBitmapID 0: the default picture.
    GUI_FilingButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                     int32_t inFilingKind, DM_StripType inTarget, int32_t inBitmapID);

    static constexpr int32_t cPlugInPresets = 1;

    void SetTarget(int32_t inFilingKind, DM_StripType inTarget);
    // The plug-in presets of a rack slot (0: none).
    void SetRackSlotTarget(int32_t inRackSlot);
    int32_t GetFilingKind() const { return mFilingKind; }
    DM_StripType GetTarget() const { return mTarget; }
    int32_t GetRackSlotTarget() const { return mRackSlot; }

    int16_t GetColumn() override { return 0; }
    bool IsDisabled() override
    {
        return mFilingKind == cPlugInPresets ? mRackSlot == 0 : mTarget.IsNone();
    }
    void OnRelease() override;

private:
    int32_t mFilingKind;
    DM_StripType mTarget;
    int32_t mRackSlot = 0;
};
