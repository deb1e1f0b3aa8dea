/*
 * Builds two HTML pages from a table of categories: a help page with an introduction, an index for
 * each category and then a help section for each, and a samples page with the entries that have an
 * example. Both walk the table through ForEachSection, so their sections follow the same order.
 * Markup goes to a shared writer, and an element ends when its object is destroyed, so scopes and
 * declaration order decide the nesting. Index and help headings link to each other by anchor,
 * sample headings link back to the help page, and help texts are handed to SE_HelpLine.
 */
#include "Mixcore/ScriptEngine/Core/SE_HelpPage.h"

#include "Mixcore/HTML/HTML_Writer.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"

#include <cctype>
#include <memory>

// The samples page puts this name in front of the anchor in its links, so they resolve only if the
// help page is stored under exactly this name beside it.
const char* const cSE_HelpPageName = "Script Engine Help.html";
const char* const cSE_SamplesPageName = "Kestro Script Engine Code Samples.html";

namespace
{
constexpr const char* cHelpTitle = "Kestro Script Engine Help";
constexpr const char* cSamplesTitle = "Kestro Script Engine Code Samples";
// The language's version and date, as the pages have always shown them.
constexpr const char* cLanguageVersion = "3.0";
constexpr const char* cVersionLine = "3.0.0.315 2/6/2012";
constexpr uint32_t cWideDisplay = 1280;

using SE_CommandsByKeyword = decltype(SE_HelpCategory::mCommands);

// The space goes in only once something has been joined, so the result never starts with one
// because of an empty first attribute.
Cmn_String Joined(std::initializer_list<Cmn_String> inAttributes)
{
    Cmn_String joined;
    for (const Cmn_String& attribute : inAttributes)
    {
        if (!joined.IsEmpty())
            joined += ' ';
        joined += attribute;
    }
    return joined;
}

Cmn_String Decimal(int32_t inValue)
{
    Cmn_String text;
    text.Printf("%d", inValue);
    return text;
}

// An operation's shown name: "$" before a keyword that could be read as a variable.
Cmn_String OperationName(const char* inKeyword)
{
    Cmn_String name;
    // "Date" is shown as "$Date", while "+" stays as it is. The cast is needed because isalpha is
    // undefined for negative values other than EOF. An empty keyword stops at its terminator and
    // gives an empty name.
    if (std::isalpha(static_cast<unsigned char>(*inKeyword)))
        name = "$";
    name += inKeyword;
    return HTML_Escape(name);
}

Cmn_String Link(const Cmn_String& inPage, const Cmn_String& inAnchor)
{
    // An empty page leaves just "#" and the anchor, which is a link within the current page.
    return SE_HtmlAttribute("href", inPage + "#" + inAnchor);
}

// The table element: width as a style, then border, padding, spacing and the class.
std::unique_ptr<HTML_Element> SE_WriteHelpTable(const char* inWidth, int32_t inBorder,
                                                int32_t inPadding, int32_t inSpacing,
                                                const char* inClass)
{
    Cmn_String attributes = Joined({SE_HtmlAttribute("style", Cmn_String("width: ") + inWidth),
                                    SE_HtmlAttribute("border", Decimal(inBorder)),
                                    SE_HtmlAttribute("cellpadding", Decimal(inPadding)),
                                    SE_HtmlAttribute("cellspacing", Decimal(inSpacing))});
    // An empty class leaves the attribute out; a null pointer is not allowed, as the first
    // character is read.
    if (*inClass)
        attributes += Cmn_String(" ") + SE_HtmlAttribute("class", inClass);
    // The caller owns the open table and has to keep the pointer in a local variable: the table
    // ends when the pointer is destroyed, so a dropped result would end it before its first row.
    return std::make_unique<HTML_Element>("table", attributes.c_str());
}

// The number of columns sizes the index cells. Zero means a page without index tables and leaves
// their rules out, which also keeps the division below from dividing by zero.
void SE_WriteHelpStyle(int32_t inColumns)
{
    // The HTML comment around the rules hides them from browsers that don't know the style element
    // and would show them as text. It is ended together with the element at the bottom.
    HTML_WriteLine("<style type=\"text/css\"><!--");
    // The order of the link rules matters: they have equal weight in CSS and the later one wins,
    // so hover has to follow link and visited, and active has to follow hover.
    for (const char* line :
         {"BODY { font: small tahoma, verdana, arial, helvetica, sans-serif; background-color: "
          "white; font-size: 10pt; }",
          "PRE, TABLE, TR, TD, TH { font-size: 10pt; }",
          "TD, TH { vertical-align: top; }",
          "P, LI, DD, DT, TD { text-align: justify; }",
          "DT { font-family: Lucida Console, Courier New, Courier, System; font-size: 8pt; "
          "font-weight: plain; color: rgb(0, 0, 153); }",
          "DT A:link\t\t{ text-decoration: underline; color: rgb(0, 0, 153); }",
          "DT A:visited\t{ text-decoration: underline; color: rgb(0, 0, 153); }",
          "DT A:hover\t\t{ text-decoration: underline; color: white; }",
          "DT A:active\t\t{ text-decoration: underline; color: white; background-color:red; }",
          "H1 { font-size: 20pt; }",
          "H2 { font-size: 16pt; }",
          "H3 { font-size: 14pt; }",
          "H4 { font-size: 12pt; }",
          "H5 { font-size: 10pt; }",
          "H6 { font-size: 9pt; }",
          "A:link\t\t{ text-decoration: none; color: black; }",
          "A:visited\t{ text-decoration: none; color: black; }",
          "A:hover\t\t{ text-decoration: none; color: white; background-color:blue; }",
          "A:active\t{ text-decoration: none; color: white; background-color:red; }",
          "table { width: 100%; text-align: left; margin-left: auto; margin-right: auto; padding: "
          "1px; empty-cells: show; }",
          "table.frame { border-style: solid; border-width: 1px; background-color:#E2E3EF; "
          "padding: 25px; }",
          "table.bordered { border-style: solid; border-color: rgb(0, 0, 153); border-width: 1px; "
          "background-color: rgb(0, 0, 153); }",
          "table.bordered td { background-color: #F1F2F7; text-align: left; }"})
        HTML_WriteLine(line);
    if (inColumns > 0)
    {
        HTML_WriteLine("table.index { border-style: solid; border-color: rgb(0, 153, 0); "
                       "border-width: 1px; background-color: rgb(0, 153, 0); }");
        Cmn_String cells;
        // Integer division: 5 columns give 20%, 4 give 25%, and 3 would give 33%. The doubled
        // percent sign prints as one.
        cells.Printf(
            "table.index td { background-color: #F1F2F7; text-align: center; width: %d%%; }",
            100 / inColumns);
        HTML_WriteLine(cells);
    }
    HTML_WriteLine("TD.keyword { width: 30%; }");
    HTML_WriteLine("DL.sample DD { font-family: Lucida Console, Courier New, Courier, System; "
                   "font-size: 8pt; font-weight: plain; text-align: left;  }");
    HTML_WriteLine("--></style>");
}

void WriteHead(const char* inTitle, int32_t inColumns)
{
    HTML_Element head("head");
    // A meta element has no end tag, so just the start tag is written instead of using an
    // HTML_Element. The character set comes before the title so that the browser knows it before
    // it reads any text.
    HTML_WriteStartTag("meta",
                       Joined({SE_HtmlAttribute("http-equiv", "content-type"),
                               SE_HtmlAttribute("content", "text/html; charset=ISO-8859-1")})
                           .c_str());
    {
        // The inner scope ends the title before the next meta tag; without it the rest of the head
        // would land inside the title.
        HTML_Element title("title");
        HTML_Write(inTitle);
    }
    HTML_WriteStartTag(
        "meta", Joined({SE_HtmlAttribute("name", "author"),
                        SE_HtmlAttribute("content", Cmn_String("Kestro ") + cLanguageVersion)})
                    .c_str());
    // The title goes into a quoted attribute unchanged, so it must not contain a double quote.
    HTML_WriteStartTag("meta", Joined({SE_HtmlAttribute("name", "description"),
                                       SE_HtmlAttribute("content", inTitle)})
                                   .c_str());
    SE_WriteHelpStyle(inColumns);
}

void WriteHeading(const char* inTitle, const Cmn_String& inVersionLine)
{
    HTML_Element heading("H2", SE_HtmlAttribute("style", "text-align: center"));
    // Nothing separates the title from the version line, so the caller supplies the space: the
    // help page ends its title with one, the samples page starts its version line with one.
    HTML_Write(inTitle);
    HTML_WriteLine(inVersionLine);
}

// The cell that opens a row or follows another, and its end (which may end the row).
void OpenCell(int32_t inColumns, int32_t inCounter)
{
    HTML_Write(inCounter % inColumns == 0 ? "<tr><td>" : "<td>");
}

// OpenCell tests the counter before it is raised and CloseCell after. With 4 columns, cell 0 opens
// a row, and closing cell 3 raises the counter to 4 and ends the row. The number of columns must
// not be zero.
void CloseCell(int32_t inColumns, int32_t& inOutCounter)
{
    ++inOutCounter;
    HTML_WriteLine(inOutCounter % inColumns != 0 ? "</td>" : "</td></tr>");
}

// The last row may stay open on return. The counter carries the position on to
// SE_WriteOperationIndexCells, which continues in the same row and ends it, so it has to run
// afterwards with the same counter and number of columns.
void SE_WriteCommandIndexCells(const SE_CommandsByKeyword& inCommands, int32_t inColumns,
                               int32_t& inOutCounter)
{
    for (const auto& [keyword, command] : inCommands)
    {
        OpenCell(inColumns, inOutCounter);
        {
            // The link sits in its own scope so that it ends before CloseCell writes the end of
            // the cell.
            HTML_Element link("a", Link("", SE_HelpAnchor(keyword, true)));
            HTML_WriteLine(keyword);
        }
        CloseCell(inColumns, inOutCounter);
    }
}

// The operations' cells, then the padding of the last row.
void SE_WriteOperationIndexCells(const SE_OperationsByKeyword& inOperations, int32_t inColumns,
                                 int32_t& inOutCounter)
{
    for (const auto& [keyword, operation] : inOperations)
    {
        OpenCell(inColumns, inOutCounter);
        {
            HTML_Element link("a", Link("", SE_HelpAnchor(keyword, false)));
            HTML_WriteLine(OperationName(keyword.c_str()));
        }
        CloseCell(inColumns, inOutCounter);
    }
    // A full last row was already ended by CloseCell, and a counter of 0 means that no row was
    // ever opened.
    if (inOutCounter % inColumns == 0)
        return;
    // With 5 columns and 7 cells, three empty cells raise the counter to 10 and the row is then
    // ended.
    while (inOutCounter % inColumns != 0)
    {
        HTML_Write("<td></td>");
        ++inOutCounter;
    }
    HTML_WriteLine("</tr>");
}

// Writes the heading and the table of links for one category. Its heading and that of
// SE_WriteCategoryHelp point at each other: for "Math" this one is the target "Math_index" and
// links to "Math", the other does the reverse.
void SE_WriteCategoryIndex(const char* inName, int32_t inColumns, const SE_HelpCategory& inEntry)
{
    const Cmn_String anchor = SE_HelpAnchor(inName, false);
    {
        HTML_Element heading("H5");
        // The target is closed at once and stays empty, because HTML does not allow one link
        // element inside another and the visible link follows.
        HTML_Element(
            "a",
            SE_HtmlAttribute("name", SE_HelpAnchor((Cmn_String(inName) + "_index").c_str(), false)))
            .Close();
        HTML_Element link("a", Link("", anchor));
        HTML_Write(Cmn_String("&darr;&nbsp;") + SE_HelpSectionTitle(inName, "Index",
                                                                    inEntry.mCommands.size(),
                                                                    inEntry.mOperations.size()));
    }
    const auto table = SE_WriteHelpTable("100%", 0, 2, 1, "index");
    // One counter runs through both calls, so the operations follow the commands without a gap.
    int32_t counter = 0;
    SE_WriteCommandIndexCells(inEntry.mCommands, inColumns, counter);
    SE_WriteOperationIndexCells(inEntry.mOperations, inColumns, counter);
}

// Passes on the help of each command: a fixed text if there is one, otherwise whatever the
// callback writes. A command with neither is left out, although it still has its cell in the
// index.
void SE_WriteAllCommandsHelp(const SE_CommandsByKeyword& inCommands)
{
    gSE_HelpCommandMode = 1;
    for (const auto& [keyword, command] : inCommands)
    {
        const bool linked = command->mExample != nullptr;
        if (command->mHelpText)
            SE_HelpLine(command->mKeyword, command->mHelpText, linked);
        else if (command->mHelpCallback)
        {
            // The callback takes no arguments, so the link flag reaches it through this global,
            // which has to be set anew before each call.
            gSE_HelpLinked = linked;
            command->mHelpCallback();
        }
    }
    SE_HelpLine("", "", false);
}

void SE_WriteAllOperationsHelp(const SE_OperationsByKeyword& inOperations)
{
    gSE_HelpCommandMode = 0;
    // A null or an empty description skips the operation, whereas for commands an empty text still
    // gives a line.
    for (const auto& [keyword, operation] : inOperations)
        if (operation->mDescription && *operation->mDescription)
            SE_HelpLine(operation->mKeyword, operation->mDescription,
                        operation->mExample != nullptr);
    SE_HelpLine("", "", false);
}

void SE_WriteCategoryHelp(const char* inName, const SE_HelpCategory& inEntry)
{
    {
        HTML_Element heading("H5");
        HTML_Element("a", SE_HtmlAttribute("name", SE_HelpAnchor(inName, false))).Close();
        HTML_Element link("a",
                          Link("", SE_HelpAnchor((Cmn_String(inName) + "_index").c_str(), false)));
        HTML_Write(Cmn_String("&uarr;&nbsp;") + SE_HelpSectionTitle(inName, "Help",
                                                                    inEntry.mCommands.size(),
                                                                    inEntry.mOperations.size()));
    }
    HTML_Element list("dl");
    SE_WriteAllCommandsHelp(inEntry.mCommands);
    SE_WriteAllOperationsHelp(inEntry.mOperations);
}

void SE_WriteSampleEntry(const char* inKeyword, bool inCommandForm, const char* inExample,
                         const char* inHelpPage)
{
    if (!inExample)
        return;
    // The same anchor is used twice: as the target of this entry on the samples page and, behind
    // the help page's name, as its link.
    const Cmn_String anchor = SE_HelpAnchor(inKeyword, inCommandForm);
    {
        HTML_Element term("dt");
        HTML_Element("a", SE_HtmlAttribute("name", anchor)).Close();
        HTML_Element link("a", Link(inHelpPage, anchor));
        HTML_WriteLine(inCommandForm ? HTML_Escape(inKeyword) : OperationName(inKeyword), true);
    }
    HTML_Element data("dd");
    // The example is passed on without HTML_Escape, so it has to be HTML already.
    HTML_WriteLine(inExample);
}

void SE_WriteCategorySamples(const SE_HelpCategory& inEntry, const char* inName,
                             const char* inHelpPage)
{
    // Counts just the records with an example, as each comparison adds 1 or 0. The counts decide
    // whether there is a section at all and what its title names: a category with 3 commands but a
    // sample for just one token is titled as Tokens.
    size_t commands = 0;
    for (const auto& [keyword, command] : inEntry.mCommands)
        commands += command->mExample != nullptr;
    size_t operations = 0;
    for (const auto& [keyword, operation] : inEntry.mOperations)
        operations += operation->mExample != nullptr;
    if (commands == 0 && operations == 0)
        return;
    {
        HTML_Element heading("H5");
        HTML_Element link("a", Link(inHelpPage, SE_HelpAnchor(inName, false)));
        HTML_Write(Cmn_String("&larr;&nbsp;") +
                   SE_HelpSectionTitle(inName, "Code Samples", commands, operations));
    }
    HTML_Element list("dl", SE_HtmlAttribute("class", "sample"));
    gSE_HelpCommandMode = 1;
    for (const auto& [keyword, command] : inEntry.mCommands)
        SE_WriteSampleEntry(command->mKeyword, true, command->mExample, inHelpPage);
    gSE_HelpCommandMode = 0;
    for (const auto& [keyword, operation] : inEntry.mOperations)
        SE_WriteSampleEntry(operation->mKeyword, false, operation->mExample, inHelpPage);
}

// Every named category in table order, then the one of records without a category.
template <class Write> void ForEachSection(const SE_HelpCategoryTable& inTable, Write inWrite)
{
    for (const auto& [name, entry] : inTable)
        if (!name.IsEmpty())
            inWrite(name.c_str(), entry);
    // The entry skipped above comes last, under cSE_OtherCategoryName, which then also forms its
    // anchors. A table without such an entry ends after the named ones.
    const auto other = inTable.find("");
    if (other != inTable.end())
        inWrite(cSE_OtherCategoryName, other->second);
}
} // namespace

int32_t SE_HelpIndexColumns(uint32_t inDisplayWidth)
{
    // The limit itself still counts as narrow: 1280 gives 4 columns, 1281 gives 5.
    return inDisplayWidth > cWideDisplay ? 5 : 4;
}

// "Math" with the word "Help", 3 commands and 0 operations gives "Math Commands Help"; with both
// counts 0 it is just "Math Help". The result is HTML, with the ampersand as an entity and the
// name unescaped.
Cmn_String SE_HelpSectionTitle(const char* inName, const char* inWord, size_t inCommands,
                               size_t inOperations)
{
    Cmn_String title(inName);
    if (inCommands > 0 && inOperations > 0)
        title += " Commands &amp; Tokens";
    else if (inCommands > 0)
        title += " Commands";
    else if (inOperations > 0)
        title += " Tokens";
    title += ' ';
    title += inWord;
    return title;
}

void SE_WriteHelpPage(const SE_HelpCategoryTable& inTable, int32_t inColumns)
{
    // The locals nest in the order they are declared and are destroyed in reverse, so the cell,
    // row, table, body and page end in that order on return. Moving a declaration changes the
    // nesting.
    HTML_Element html("html");
    WriteHead(cHelpTitle, inColumns);
    HTML_Element body("body");
    const auto frame = SE_WriteHelpTable("99%", 0, 0, 1, "frame");
    HTML_Element row("tr");
    HTML_Element cell("td");
    WriteHeading("Kestro Script Engine Help ", cVersionLine);
    SE_WriteHelpIntroduction();
    // Two passes put all indexes ahead of the first help section. The number of columns has to be
    // positive, since the index cells divide by it.
    ForEachSection(inTable, [inColumns](const char* inName, const SE_HelpCategory& inEntry)
                   { SE_WriteCategoryIndex(inName, inColumns, inEntry); });
    ForEachSection(inTable, [](const char* inName, const SE_HelpCategory& inEntry)
                   { SE_WriteCategoryHelp(inName, inEntry); });
}

void SE_WriteSamplesPage(const SE_HelpCategoryTable& inTable)
{
    HTML_Element html("html");
    // This page has no index tables, so zero columns leaves their style rules out.
    WriteHead(cSamplesTitle, 0);
    HTML_Element body("body");
    const auto frame = SE_WriteHelpTable("99%", 0, 0, 1, "frame");
    HTML_Element row("tr");
    HTML_Element cell("td");
    WriteHeading(cSamplesTitle, Cmn_String(" ") + cVersionLine);
    ForEachSection(inTable, [](const char* inName, const SE_HelpCategory& inEntry)
                   { SE_WriteCategorySamples(inEntry, inName, cSE_HelpPageName); });
}
