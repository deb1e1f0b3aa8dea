/*
 * Pairs a pointer move made by the program with the mouse move that follows it, through a flag the
 * caller owns.
 */
#include "GUI/Toolkit/Panes/GUI_PointerWarp.h"

#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "Platform/GUI/Plt_WindowSystem.h"

void GUI_WarpPointer(const GUI_Pane& inPane, Plt_Point inPanePoint, GUI_SettingValue<bool>& ioFlag)
{
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    // Leaves the flag alone, since no move would come to clear it.
    if (system == nullptr)
        return;
    const Plt_Point screen = inPane.LocalToScreen(inPanePoint);
    ioFlag.Set(true);
    GUI_Pane::HideMouseCursor();
    system->SetCursorPos(screen);
}

void GUI_TakePointerWarp(GUI_SettingValue<bool>& ioFlag)
{
    if (ioFlag.Get())
        ioFlag.Set(false);
    else
        GUI_Pane::ShowMouseCursor();
}
