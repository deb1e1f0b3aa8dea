#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"

#include "Mixcore/HTML/HTML_Writer.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <cctype>

uint8_t gSE_HelpCommandMode = 0;
uint8_t gSE_HelpLinked = 0;
uint8_t gSE_HelpEntryOpen = 0;
Cmn_String gSE_HelpSamplesPage;

namespace
{
bool IsAsciiAlphanumeric(char inChar)
{
    return (inChar >= 'a' && inChar <= 'z') || (inChar >= 'A' && inChar <= 'Z') ||
           (inChar >= '0' && inChar <= '9');
}

bool EndsWithUnderscore(const Cmn_String& inText)
{
    return inText.Last() == '_';
}

Cmn_String CommandAnchor(const char* inText)
{
    Cmn_String anchor("_");
    for (const char* c = inText; *c && *c != ' '; ++c)
        anchor += IsAsciiAlphanumeric(*c) ? *c : '_';
    if (!EndsWithUnderscore(anchor))
        anchor += '_';
    return anchor;
}

Cmn_String OperationAnchor(const char* inText)
{
    Cmn_String anchor;
    for (const char* c = inText; *c; ++c)
    {
        if (IsAsciiAlphanumeric(*c) || *c == '-' || *c == '_')
            anchor += *c;
        else if (*c == '&')
            anchor += '+';
        else
        {
            if (!EndsWithUnderscore(anchor))
                anchor += '_';
            if (*c != ' ')
                anchor.AppendPrintf("%02X", static_cast<unsigned char>(*c));
        }
    }
    return anchor;
}
// The HTML entry of one help line, while the help page is written.
void WriteHtmlHelpLine(const char* inTerm, const char* inText, bool inLinked)
{
    if (*inTerm || !*inText)
    {
        if (gSE_HelpEntryOpen)
            HTML_WriteLine("</dd>");
        gSE_HelpEntryOpen = 0;
        if (!*inText)
            return;
    }
    if (!gSE_HelpEntryOpen)
    {
        HTML_WriteLine("<dt>");
        const Cmn_String anchor = SE_HelpAnchor(inTerm, gSE_HelpCommandMode == 1);
        HTML_Element("a", SE_HtmlAttribute("name", anchor)).Close();
        Cmn_String term;
        if (gSE_HelpCommandMode == 0 && std::isalpha(static_cast<unsigned char>(*inTerm)))
            term = "$";
        term += inTerm;
        const Cmn_String shown = HTML_Escape(term);
        if (!inLinked || gSE_HelpSamplesPage.IsEmpty())
            HTML_WriteLine(shown, true);
        else
        {
            HTML_Element link("a", SE_HtmlAttribute("href", gSE_HelpSamplesPage + "#" + anchor));
            HTML_WriteLine(shown, true);
        }
        HTML_WriteLine("</dt><dd>");
        gSE_HelpEntryOpen = 1;
    }
    HTML_WriteBreakLine(HTML_Escape(inText));
}
} // namespace

void SE_HelpLine(const char* inTerm, const char* inText, bool inLinked)
{
    const char* term = inTerm ? inTerm : "";
    const char* text = inText ? inText : "";
    if (HTML_OutputFile().IsValid())
        WriteHtmlHelpLine(term, text, inLinked);
    else
        gSE_ScriptEngine.Trace("  %s    %s\n", term, text);
}

Cmn_String SE_HelpAnchor(const char* inText, bool inCommandForm)
{
    return inCommandForm ? CommandAnchor(inText) : OperationAnchor(inText);
}

Cmn_String SE_HtmlAttribute(const char* inName, const char* inValue)
{
    Cmn_String attribute(inName);
    attribute += "=\"";
    attribute += inValue;
    attribute += '"';
    return attribute;
}
