// The check of a page's texts as drawn: a text must lie whole inside its pane (and inside its own
// rectangle where its drawing clips to it), must not overlap another pane's text, and must not be
// drawn over by a later pane's picture. Each fault is one line naming the text, its pane and what
// cuts or covers it.
//
// A text that the page cuts on purpose is let through by a named allowance that says why; there
// is no general tolerance. An allowance lets a cut pass, never an overlap: the part of a text
// that is drawn must still stand clear of the others.
#pragma once

#include "GUI/Toolkit/Panes/GUI_DrawLedger.h"

#include <functional>
#include <string>
#include <vector>

namespace KtGUI
{
struct TextAllowance
{
    const char* name;
    // Whether the allowance covers this text's cut (as drawn, with its pane).
    std::function<bool(const GUI_DrawLedger::Text&)> covers;
};

// The pane as "kind at (x, y) w x h" (window coordinates).
std::string DescribePane(GUI_Pane* inPane);

// "no text was drawn" when the ledger holds no text.
std::vector<std::string> TextLayoutFaults(const GUI_DrawLedger& inLedger,
                                          const std::vector<TextAllowance>& inAllowances = {});
} // namespace KtGUI
