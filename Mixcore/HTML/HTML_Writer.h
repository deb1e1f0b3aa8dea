// Free functions that write HTML text into one process-wide output file: texts, lines, start tags,
// scoped elements, list items and definition-list entries, and an escaper for text that must not
// be read as markup. The caller opens a file on HTML_OutputFile(); until then every write fails.
#pragma once

#include "LSCmn/Cmn_Handle.h"
#include "LSCmn/Cmn_String.h"

Cmn_Handle& HTML_OutputFile();

// The text; an empty one writes "&nbsp;" when inNonBreakingWhenEmpty, else nothing (false).
bool HTML_Write(const Cmn_String& inText, bool inNonBreakingWhenEmpty = false);
bool HTML_Write(const char* inText, bool inNonBreakingWhenEmpty = false);
// The text and a line end; an empty text without the flag writes nothing and succeeds.
bool HTML_WriteLine(const Cmn_String& inText, bool inNonBreakingWhenEmpty = false);
// The text and "<br>" with a line end; an empty text writes nothing and succeeds.
bool HTML_WriteBreakLine(const Cmn_String& inText);
// "<tag attributes>" and a line end.
bool HTML_WriteStartTag(const char* inTag, const char* inAttributes = nullptr);

// An element opened at construction and closed once, by Close or at destruction.
class HTML_Element
{
public:
    explicit HTML_Element(const char* inTag, const char* inAttributes = nullptr);
    ~HTML_Element();
    HTML_Element(const HTML_Element&) = delete;
    HTML_Element& operator=(const HTML_Element&) = delete;

    // Writes the closing tag when it was not written yet.
    bool Close();

private:
    Cmn_String mClosing;
};

// The element "li", "dt" or "dd" around the text; false only when the text could not be written.
bool HTML_ListItem(const Cmn_String& inText);
bool HTML_DefinitionTerm(const Cmn_String& inText);
bool HTML_DefinitionData(const Cmn_String& inText);

// The text with the characters that markup reads replaced by their entities.
Cmn_String HTML_Escape(const Cmn_String& inText);

// The names the callers use for tags and attributes.
extern const char* const cHTML_Style;
extern const char* const cHTML_TableData;
extern const char* const cHTML_TableRow;
extern const char* const cHTML_Break;
