/*
 * Formats the control's value at the time of each call, so nothing is cached.
 */
#include "GUI/Toolkit/Text/GUI_PropertyTextPane.h"

#include "Mixcore/Public/Model/DM_Control.h"

Cmn_String GUI_PropertyTextPane::GetText() const
{
    return mProperty != nullptr ? mProperty->GetValueText(mProperty->GetValue())
                                : GUI_TextPane::GetText();
}
