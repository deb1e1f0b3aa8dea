/*
 * Writes HTML piecewise into the single file that HTML_OutputFile hands out. Every writer ends in
 * WriteRaw, which passes plain zero-terminated text to that file, so a caller opens the file first
 * and calls the writers in document order. HTML_Element pairs a start tag with the closing tag it
 * has stored. Texts go out unescaped; a caller passes foreign text through HTML_Escape beforehand.
 */
#include "Mixcore/HTML/HTML_Writer.h"

#include <cstring>

const char* const cHTML_Style = "style";
const char* const cHTML_TableData = "td";
const char* const cHTML_TableRow = "tr";
const char* const cHTML_Break = "br";

namespace
{
constexpr const char* kOpen = "<";
constexpr const char* kOpenClosing = "</";
constexpr const char* kCloseLine = ">\r\n";
constexpr const char* kBlank = " ";
constexpr const char* kLineEnd = "\r\n";
constexpr const char* kNonBreaking = "&nbsp;";

// An empty text succeeds without touching the file, even when none is open. The text must not be
// null, since strlen reads it.
bool WriteRaw(const char* inText)
{
    const size_t length = std::strlen(inText);
    return length == 0 || HTML_OutputFile().Write(inText, static_cast<uint32_t>(length));
}

bool IsEmpty(const char* inText)
{
    return inText == nullptr || inText[0] == 0;
}

// The explicit Close writes the closing tag before the result is returned; the destructor then
// finds nothing left to write.
bool WriteElementText(const char* inTag, const Cmn_String& inText)
{
    HTML_Element element(inTag);
    const bool written = inText.IsEmpty() || (WriteRaw(inText.c_str()) && WriteRaw(kLineEnd));
    element.Close();
    return written;
}

// Null means that the character stays as it is. The unsigned parameter matters for 0x80, which a
// signed char would hold as -128 and never match.
const char* EntityOf(unsigned char inChar)
{
    switch (inChar)
    {
    case '"':
        return "&quot;";
    case '&':
        return "&amp;";
    case '\'':
        return "&apos;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '^':
        return "&circ;";
    case '~':
        return "&tilde;";
    case 0x80: // the euro sign of the system's code page
        return "&euro;";
    default:
        return nullptr;
    }
}
} // namespace

Cmn_Handle& HTML_OutputFile()
{
    static Cmn_Handle sFile;
    return sFile;
}

bool HTML_Write(const char* inText, bool inNonBreakingWhenEmpty)
{
    if (IsEmpty(inText))
        return inNonBreakingWhenEmpty && WriteRaw(kNonBreaking);
    return WriteRaw(inText);
}

bool HTML_Write(const Cmn_String& inText, bool inNonBreakingWhenEmpty)
{
    return HTML_Write(inText.c_str(), inNonBreakingWhenEmpty);
}

bool HTML_WriteLine(const Cmn_String& inText, bool inNonBreakingWhenEmpty)
{
    if (inText.IsEmpty())
        return !inNonBreakingWhenEmpty || (WriteRaw(kNonBreaking) && WriteRaw(kLineEnd));
    return WriteRaw(inText.c_str()) && WriteRaw(kLineEnd);
}

bool HTML_WriteBreakLine(const Cmn_String& inText)
{
    return inText.IsEmpty() || (WriteRaw(inText.c_str()) && WriteRaw("<br>\r\n"));
}

bool HTML_WriteStartTag(const char* inTag, const char* inAttributes)
{
    if (!WriteRaw(kOpen) || !WriteRaw(inTag))
        return false;
    if (!IsEmpty(inAttributes) && (!WriteRaw(kBlank) || !WriteRaw(inAttributes)))
        return false;
    return WriteRaw(kCloseLine);
}

HTML_Element::HTML_Element(const char* inTag, const char* inAttributes)
{
    // The result is dropped, so the closing tag is written later even when the start tag failed.
    // For "td" the stored text is "</td>" with a line end.
    HTML_WriteStartTag(inTag, inAttributes);
    mClosing = kOpenClosing;
    mClosing += inTag;
    mClosing += kCloseLine;
}

HTML_Element::~HTML_Element()
{
    Close();
}

bool HTML_Element::Close()
{
    if (mClosing.IsEmpty())
        return true;
    const bool written = WriteRaw(mClosing.c_str());
    // Cleared even after a failed write, so the closing tag is tried only once.
    mClosing = Cmn_String();
    return written;
}

bool HTML_ListItem(const Cmn_String& inText)
{
    return WriteElementText("li", inText);
}

bool HTML_DefinitionTerm(const Cmn_String& inText)
{
    return WriteElementText("dt", inText);
}

bool HTML_DefinitionData(const Cmn_String& inText)
{
    return WriteElementText("dd", inText);
}

Cmn_String HTML_Escape(const Cmn_String& inText)
{
    Cmn_String escaped;
    // Room for 5 percent growth: 400 characters reserve 420.
    escaped.Reserve(inText.GetLength() + inText.GetLength() / 20, false);
    // One pass over the source never rereads an inserted entity: "a<b" gives "a&lt;b", while
    // escaping that result again would give "a&amp;lt;b".
    for (const char* c = inText.c_str(); *c != 0; ++c)
    {
        if (const char* entity = EntityOf(static_cast<unsigned char>(*c)))
            escaped += entity;
        else
            escaped += *c;
    }
    return escaped;
}
