// The pieces the system report writes its HTML from, each into the one report file
// (HTML_OutputFile): elements that open where they are made and close where they go, tables with
// their body, shaded rows, cells by width and alignment, bold texts, section headings and page
// breaks. Texts from the console (names the user typed) are written escaped; the report's own
// markup ("<br>", "&nbsp;") goes as it stands.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/HTML/HTML_Writer.h"

#include <cstdint>

namespace GUI_Report
{
// The number in decimal (Cmn_String's + of a number would add to the text's address).
Cmn_String Number(int64_t inValue);
// name="value"
Cmn_String Attribute(const char* inName, const Cmn_String& inValue);

// A table of inWidth percent with its body.
class Table
{
public:
    Table(int32_t inWidth, int32_t inBorder);

private:
    HTML_Element mTable;
    HTML_Element mBody;
};

// A row, with its background when a shade is given.
class Row
{
public:
    explicit Row(const char* inShade = nullptr);

private:
    HTML_Element mRow;
};

// How a cell is laid out: its width (none, percent or points), centred or not, the columns it
// spans.
struct CellLayout
{
    int32_t mWidth = 0;
    bool mPoints = false;
    // 0 left, 'c' centred; anything else is reported and taken as 0.
    char mAlign = 0;
    int32_t mSpan = 0;
};

class Cell
{
public:
    explicit Cell(const CellLayout& inLayout = {});
    static Cmn_String Style(const CellLayout& inLayout);

private:
    HTML_Element mCell;
};

// The text escaped; an empty one writes "&nbsp;" when asked, else nothing.
void Text(const Cmn_String& inText, bool inNonBreakingWhenEmpty = false);
// The report's own markup, as it stands.
void Markup(const char* inMarkup);
void Bold(const Cmn_String& inText);
// A cell holding the text (escaped), bold when asked.
void TextCell(const Cmn_String& inText, const CellLayout& inLayout = {}, bool inBold = false,
              bool inNonBreakingWhenEmpty = false);
// The blue heading of a section.
void Heading(const char* inText);

// A page break, closed where it goes (the report keeps some open around a block).
class PageBreak
{
public:
    PageBreak();

private:
    HTML_Element mBreak;
};
// A plain "br" element kept open around a block.
class Break
{
public:
    Break();

private:
    HTML_Element mBreak;
};
} // namespace GUI_Report
