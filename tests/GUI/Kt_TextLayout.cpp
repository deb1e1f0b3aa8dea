/*
 * Turns the ledger of what a page drew into a sorted list of fault lines. TextLayoutFaults holds
 * each text against its room, then against the texts after it, and last goes through the covers
 * the ledger recorded; the helpers word the panes and rectangles. The lines are gathered in a set,
 * so a fault that gives the same line twice is reported once.
 */
#include "tests/GUI/Kt_TextLayout.h"

#include "GUI/Toolkit/Panes/GUI_Pane.h"

#include <algorithm>
#include <cstdio>
#include <cxxabi.h>
#include <memory>
#include <set>
#include <typeinfo>

namespace KtGUI
{
namespace
{
std::string Kind(GUI_Pane* inPane)
{
    const char* mangled = typeid(*inPane).name();
    int status = 0;
    // The demangled name comes from malloc, so it is released with free. If demangling fails, the
    // mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : mangled;
}

std::string Describe(const Plt_Rect& inRect)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%d, %d)-(%d, %d)", inRect.left, inRect.top, inRect.right,
                  inRect.bottom);
    return text;
}

std::string Describe(const GUI_DrawLedger::Text& inText)
{
    return "'" + inText.text + "' " + Describe(inText.box) + " of " + DescribePane(inText.pane);
}

// The walk starts at the parent, so a pane is not its own ancestor.
bool IsAncestorOf(const GUI_Pane* inAncestor, const GUI_Pane* inPane)
{
    for (const GUI_Pane* pane = inPane->GetParent(); pane != nullptr; pane = pane->GetParent())
        if (pane == inAncestor)
            return true;
    return false;
}
} // namespace

std::string DescribePane(GUI_Pane* inPane)
{
    const Plt_Rect& r = inPane->GetWindowRect();
    char where[80];
    std::snprintf(where, sizeof where, " at (%d, %d) %d x %d", r.left, r.top, r.Width(),
                  r.Height());
    return Kind(inPane) + where;
}

std::vector<std::string> TextLayoutFaults(const GUI_DrawLedger& inLedger,
                                          const std::vector<TextAllowance>& inAllowances)
{
    std::set<std::string> faults;
    const auto allowed = [&](const GUI_DrawLedger::Text& inText)
    {
        return std::any_of(inAllowances.begin(), inAllowances.end(),
                           [&](const TextAllowance& inAllowance)
                           { return inAllowance.covers(inText); });
    };
    const std::vector<GUI_DrawLedger::Text>& texts = inLedger.Texts();
    // A check of nothing would pass whatever the page does.
    if (texts.empty())
        return {"no text was drawn"};
    for (size_t i = 0; i < texts.size(); ++i)
    {
        const GUI_DrawLedger::Text& text = texts[i];
        if (!text.room.Holds(text.box) && !allowed(text))
            faults.insert(Describe(text) + " is cut to " + Describe(text.room));
        // Starting at i + 1 meets each pair once. Texts of one pane, or of panes with different
        // owners, are not compared, and allowances are not asked.
        for (size_t j = i + 1; j < texts.size(); ++j)
        {
            const GUI_DrawLedger::Text& other = texts[j];
            if (other.pane != text.pane && other.pane->GetOwner() == text.pane->GetOwner() &&
                !other.drawn.Intersect(text.drawn).IsEmpty())
                faults.insert(Describe(text) + " overlaps " + Describe(other));
        }
    }
    // A cover names its text by index into the same list. A picture drawn by a pane that contains
    // the text's pane is no fault.
    for (const GUI_DrawLedger::Cover& cover : inLedger.Covers())
    {
        const GUI_DrawLedger::Text& text = texts[cover.text];
        if (!IsAncestorOf(cover.pane, text.pane))
            faults.insert(Describe(text) + " is drawn over by " + DescribePane(cover.pane) +
                          " at " + Describe(cover.hidden));
    }
    return {faults.begin(), faults.end()};
}
} // namespace KtGUI
