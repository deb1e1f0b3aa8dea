// The keyboard moves a table's current cell by moving the mouse pointer onto the new cell: the
// table then follows the mouse move as it follows the user's. A flag shared by the tables of one
// panel tells that the pointer was placed by the program, so that the move keeps the cursor hidden
// and a table the pointer leaves on its way does not show it. Main thread only.
#pragma once

#include "GUI/Settings/GUI_SettingValue.h"
#include "Platform/GUI/Plt_GfxTypes.h"

class GUI_Pane;

// Moves the pointer to a point of the pane. The flag is set and the cursor hidden first, so that
// the mouse move the system reports keeps the cursor hidden.
void GUI_WarpPointer(const GUI_Pane& inPane, Plt_Point inPanePoint, GUI_SettingValue<bool>& ioFlag);
// What every table does first on a mouse move: a set flag is cleared (the move is the warp's),
// else the cursor shows.
void GUI_TakePointerWarp(GUI_SettingValue<bool>& ioFlag);
