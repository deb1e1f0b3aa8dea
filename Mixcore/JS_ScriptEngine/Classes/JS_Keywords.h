// The keyword rules the script classes share: a script's word is compared in lower case, and for
// most vocabularies without its blanks and hyphens, so that "FX Return", "fx-return" and
// "FXRETURN" name the same thing. Traces go to the script trace of the engine in use.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>
#include <map>
#include <string>

// A copy of the word without its blanks (and, with inDropHyphens, its '-' characters), in lower
// case.
Cmn_String JS_NormaliseKeyword(const Cmn_String& inWord, bool inDropHyphens);

// A line in the script trace; nothing without an engine.
void JS_Trace(const char* inFormat, ...) __attribute__((format(printf, 1, 2)));

// inValue times 10 held inside the 32-bit range: a script's whole dB as the console's tenths.
int32_t JS_WholeToTenths(int32_t inValue);

// A vocabulary of one kind: lower-case names to values, in name order.
using JS_KeywordTable = std::map<std::string, int32_t>;
// The value of the word compared in lower case only; for a word the table lacks, the line
// "<inConversion>: The parameter "<word as given>" isn't valid." and inFallback.
int32_t JS_LookupKeyword(const JS_KeywordTable& inTable, const Cmn_String& inWord,
                         int32_t inFallback, const char* inConversion);
// The first name in name order that has the value; empty for none.
Cmn_String JS_KeywordName(const JS_KeywordTable& inTable, int32_t inValue);
