/*
 * Writes help lines to the script trace and turns help terms into anchor names and attributes for
 * the HTML pages. A link and its target both get their name from SE_HelpAnchor, so they match only
 * when both pass the same term and the same form. The two globals are just stored here; the page
 * writers set them.
 */
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"

#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

uint8_t gSE_HelpCommandMode = 0;
uint8_t gSE_HelpLinked = 0;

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
    // Stops at the first space, so the usage line "Loop V N1 N2" and the bare keyword "Loop" both
    // give "_Loop_".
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
            // A space leaves just the underscore, so "Math & Logic" gives "Math_+_Logic", while
            // "a=b" gives "a_3Db". The cast keeps characters above 127 at two digits; a negative
            // char would print as eight.
            if (*c != ' ')
                anchor.AppendPrintf("%02X", static_cast<unsigned char>(*c));
        }
    }
    return anchor;
}
} // namespace

// Either text may be null and then prints as empty, since a null for %s is undefined behaviour.
void SE_HelpLine(const char* inTerm, const char* inText, bool)
{
    // The help page, which takes these lines as HTML entries, is not built yet: every line goes
    // to the script trace.
    gSE_ScriptEngine.Trace("  %s    %s\n", inTerm ? inTerm : "", inText ? inText : "");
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
