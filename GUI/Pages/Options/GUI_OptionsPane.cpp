/*
 * Gives key focus to the pane's key handler or withdraws it.
 */
#include "GUI/Pages/Options/GUI_OptionsPane.h"

void GUI_OptionsPane::Activate(bool inActive)
{
    if (mKeyHandler == nullptr)
        return;
    if (inActive)
        GUI_KeyHandler::SetFocus(mKeyHandler);
    else
        GUI_KeyHandler::Remove(mKeyHandler);
}
