#include "GUI/Pages/Filing/GUI_FilingButton.h"

#include "LSCmn/Cmn_Log.h"

GUI_FilingButton::GUI_FilingButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                   int32_t inFilingKind, DM_StripType inTarget, int32_t inBitmapID)
    : GUI_Button(inOwner, inParent, inPosition, {33, 31},
                 inBitmapID != 0 ? inBitmapID : cDefaultBitmap, 2,
                 cFlag_DisabledRow | cFlag_HoverRow | cFlag_RedrawOnPress),
      mFilingKind(inFilingKind), mTarget(inTarget)
{
}

void GUI_FilingButton::SetTarget(int32_t inFilingKind, DM_StripType inTarget)
{
    mFilingKind = inFilingKind;
    mTarget = inTarget;
    Refresh(false);
}

void GUI_FilingButton::SetRackSlotTarget(int32_t inRackSlot)
{
    mFilingKind = cPlugInPresets;
    mTarget = DM_StripType();
    mRackSlot = inRackSlot;
    Refresh(false);
}

void GUI_FilingButton::OnRelease()
{
    if (mFilingKind == cPlugInPresets)
    {
        Cmn_Trace("The filing window is not built yet: the plug-in presets of rack slot %d are "
                  "not shown.\n",
                  mRackSlot);
        return;
    }
    Cmn_Trace("The filing window is not built yet: the presets of kind %d for strip 0x%03X are "
              "not shown.\n",
              mFilingKind, mTarget.mValue);
}
