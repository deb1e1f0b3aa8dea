// The names a user types for files, folders and consoles are outside input: before one reaches a
// path it must be a plain name of the folder it stays in.
#pragma once

#include "LSCmn/Cmn_String.h"

// Without the blanks at its end.
Cmn_String GUI_WithoutTrailingBlanks(const Cmn_String& inName);
// False for a reserved device name, a name with a path separator, a control byte or one of
// : * ? " < > |, and a name of dots only ("." and ".." lead out of the folder).
bool GUI_IsAcceptableFileName(const Cmn_String& inName);
