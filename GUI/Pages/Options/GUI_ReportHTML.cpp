/*
 * Writes the report's HTML through objects whose lifetime is the element's extent, so the nesting
 * of the output follows the nesting of scopes in the caller. Small helpers first put the
 * attributes together as text, which is then handed to the element's constructor. Whatever is
 * written meanwhile lands inside the innermost open element.
 */
#include "GUI/Pages/Options/GUI_ReportHTML.h"

#include "LSCmn/Cmn_Assert.h"

namespace GUI_Report
{
namespace
{
Cmn_String StyleOf(const Cmn_String& inStyle)
{
    return Attribute(cHTML_Style, inStyle);
}

Cmn_String TableAttributes(int32_t inWidth, int32_t inBorder)
{
    Cmn_String style;
    // The doubled percent sign prints one: 100 gives "width: 100%".
    style.Printf("text-align: left; width: %d%%; font-size: 10pt", inWidth);
    Cmn_String attributes = StyleOf(style);
    attributes += Cmn_String(" ") + Attribute("border", Number(inBorder));
    attributes += Cmn_String(" ") + Attribute("cellpadding", "2");
    attributes += Cmn_String(" ") + Attribute("cellspacing", "2");
    return attributes;
}

Cmn_String RowAttributes(const char* inShade)
{
    return inShade == nullptr ? Cmn_String() : StyleOf(Cmn_String("background: ") + inShade);
}

Cmn_String CellAttributes(const CellLayout& inLayout)
{
    Cmn_String attributes;
    if (inLayout.mSpan > 0)
        attributes = Attribute("Colspan", Number(inLayout.mSpan)) + " ";
    return attributes + StyleOf(Cell::Style(inLayout));
}
} // namespace

Cmn_String Number(int64_t inValue)
{
    Cmn_String text;
    text += inValue;
    return text;
}

Cmn_String Attribute(const char* inName, const Cmn_String& inValue)
{
    // The value goes between the quotes as it stands, so it must hold no double quote of its own.
    return Cmn_String(inName) + "=\"" + inValue + "\"";
}

// mTable is declared before mBody, so the table opens first and, as members go in reverse order,
// the body closes before it.
Table::Table(int32_t inWidth, int32_t inBorder)
    : mTable("table", TableAttributes(inWidth, inBorder).c_str()), mBody("tbody")
{
}

Row::Row(const char* inShade) : mRow(cHTML_TableRow, RowAttributes(inShade).c_str()) {}

Cmn_String Cell::Style(const CellLayout& inLayout)
{
    Cmn_String style = "vertical-align: top;";
    // A width of 30 gives "width: 30%;", or "width: 30pt;" with mPoints set; 0 writes no width at
    // all.
    if (inLayout.mWidth > 0)
    {
        style += " width: ";
        style += inLayout.mWidth;
        style += inLayout.mPoints ? "pt;" : "%;";
    }
    char align = inLayout.mAlign;
    if (align != 0 && align != 'c')
    {
        Cmn_Assert::FailedVerify("inAlign == 0", __FILE__, __LINE__);
        align = 0;
    }
    if (align == 'c')
        style += "text-align: center;";
    return style;
}

Cell::Cell(const CellLayout& inLayout) : mCell(cHTML_TableData, CellAttributes(inLayout).c_str()) {}

void Text(const Cmn_String& inText, bool inNonBreakingWhenEmpty)
{
    HTML_Write(HTML_Escape(inText), inNonBreakingWhenEmpty);
}

void Markup(const char* inMarkup)
{
    HTML_Write(inMarkup);
}

void Bold(const Cmn_String& inText)
{
    HTML_Element span("span", StyleOf("font-weight: bold;").c_str());
    Text(inText);
}

void TextCell(const Cmn_String& inText, const CellLayout& inLayout, bool inBold,
              bool inNonBreakingWhenEmpty)
{
    Cell cell(inLayout);
    // An empty bold text goes the plain way, since Bold has no means of asking for the
    // non-breaking space.
    if (inBold && !inText.IsEmpty())
        Bold(inText);
    else
        Text(inText, inNonBreakingWhenEmpty);
}

void Heading(const char* inText)
{
    // The span is made after the paragraph and so closes before it.
    HTML_Element paragraph("p");
    HTML_Element span(
        "span", StyleOf("font-size: 14pt; font-weight: bold; color: rgb(0, 0, 170);").c_str());
    Text(inText);
}

PageBreak::PageBreak() : mBreak(cHTML_Break, StyleOf("page-break-before: always").c_str()) {}

Break::Break() : mBreak(cHTML_Break) {}
} // namespace GUI_Report
