// The right-click menu items that act on a strip's settings as a whole, shared by the faders and
// the target strip panes: copy the strip, paste onto the selected strips of its side, and the
// strip reset label. Main thread only.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>

class DM_SharedConsole;
class DM_Strip;
class GUI_PopupMenu;

inline constexpr const char* cGUI_CopyStripCommand = "Copy ";
inline constexpr const char* cGUI_PasteStripCommand = "Paste to Selected Strip";

// The strip is one of two or more selected strips of its side, and the select buttons select.
bool GUI_StripSelectionApplies(DM_SharedConsole& inConsole, DM_Strip& inStrip);

// Appends "Copy <strip>" and "Paste to Selected Strip(s)".
void GUI_AddStripCopyItems(GUI_PopupMenu& ioMenu, DM_SharedConsole& inConsole, DM_Strip& inStrip);
// Carries out a copy or paste command for the strip; false for any other command.
bool GUI_HandleStripCopyCommand(DM_SharedConsole& inConsole, DM_Strip& inStrip,
                                const Cmn_String& inCommand);

// "Reset <strip>", or the reset of the side's selection; empty for a None strip.
Cmn_String GUI_StripResetLabel(DM_SharedConsole& inConsole, DM_Strip& inStrip);
