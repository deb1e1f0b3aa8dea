// The help-line writer that every command's help uses, and the anchor names of help terms.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>

// 1 while command entries are written, 0 while operation entries are.
extern uint8_t gSE_HelpCommandMode;
// The link flag of the entry being written; set before each help callback, passed on by it.
extern uint8_t gSE_HelpLinked;

// One help line: the term (the usage line, or empty for a further line of description) and its
// text, to the script trace.
void SE_HelpLine(const char* inTerm, const char* inText, bool inLinked);
// The anchor name of a term: the command form (from the keyword) or the operation form.
Cmn_String SE_HelpAnchor(const char* inText, bool inCommandForm);
// name="value", the value unchanged.
Cmn_String SE_HtmlAttribute(const char* inName, const char* inValue);
