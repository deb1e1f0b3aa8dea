/*
 * Answers mouse presses in one section of the channel strip: a left press picks the graph and side
 * chain that the page shows, a right press offers the section's menu. Both BuildMenu and
 * OnPopupText work from the one text table that TextsOf keeps, so a section without an entry has
 * neither menu nor commands. The chosen item comes back to OnPopupText as a command string.
 * Console and input target are looked up afresh in each of the two, because the target can change
 * while the menu is open.
 */
#include "GUI/Strips/ACS/GUI_ACSSectionPane.h"

#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Strips/ACS/GUI_ACSInputActions.h"
#include "GUI/Strips/GUI_SectionCommands.h"
#include "GUI/Strips/GUI_StripMenus.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"

namespace
{
// BuildMenu hands these strings out with the items and OnPopupText compares against them. They
// stay the same for each section, while the visible text varies with section and selection.
const char* const cSectionReset = "Reset";
const char* const cSectionCopy = "Copy";
const char* const cSectionPaste = "Paste";

// A section's menu items: its reset, copy and paste texts and the store scope.
struct SectionTexts
{
    const char* reset;
    const char* copy;
    const char* paste;
    // Copy and paste send the same scope, so a paste asks for the kind of settings that the copy
    // stored.
    int32_t scope;
    EDM_SectionClipboard clipboard;
};

// Null for eSection_Dynamics, which has no entry; the callers must test for it. The entries are
// static, so the pointer stays valid.
const SectionTexts* TextsOf(GUI_ACSSectionPane::ESection inSection)
{
    static const SectionTexts sEQ = {"Reset EQ Section", "Copy EQ & HPF Settings",
                                     "Paste EQ & HPF Settings", cGUI_ScopeEQ,
                                     eDM_SectionClipboard_EQ};
    static const SectionTexts sCompLim = {"Reset Comp/Lim Section", "Copy Comp/Lim Settings",
                                          "Paste Comp/Lim Settings", cGUI_ScopeCompLim,
                                          eDM_SectionClipboard_CompLim};
    static const SectionTexts sExpGate = {"Reset Exp/Gate Section", "Copy Exp/Gate Settings",
                                          "Paste Exp/Gate Settings", cGUI_ScopeExpGate,
                                          eDM_SectionClipboard_ExpGate};
    switch (inSection)
    {
    case GUI_ACSSectionPane::eSection_EQ:
        return &sEQ;
    case GUI_ACSSectionPane::eSection_CompLim:
        return &sCompLim;
    case GUI_ACSSectionPane::eSection_ExpGate:
        return &sExpGate;
    default:
        return nullptr;
    }
}
} // namespace

GUI_ACSSectionPane::GUI_ACSSectionPane(CGUIPage* inOwner, GUI_ACSGraphHost* inHost,
                                       GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                                       ESection inSection)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mInputsPage(inHost), mSection(inSection)
{
}

// The panes inside the section get the press first, and their answer is returned unchanged.
// Showing the graph is a side effect that happens even when a control inside has taken the press.
GUI_Pane* GUI_ACSSectionPane::DispatchLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY,
                                                  bool inResetCapture)
{
    GUI_Pane* taker = GUI_Pane::DispatchLButtonDown(inFlags, inX, inY, inResetCapture);
    if (mInputsPage == nullptr)
    {
        Cmn_Assert::FailedVerify("mInputsPage", __FILE__, __LINE__);
        return taker;
    }
    if (!IsVisible(true) || mInputsPage->IsBulkChange())
        return taker;
    // Sections other than EQ share the dynamics graph. eSection_Dynamics brings it forward too but
    // leaves the side chain choice as it was.
    if (mSection == eSection_EQ)
        mInputsPage->ShowGraph(GUI_ACSGraphHost::cEQGraph, false);
    else
        mInputsPage->ShowGraph(GUI_ACSGraphHost::cDynamicsGraph, false);
    if ((mSection == eSection_CompLim || mSection == eSection_ExpGate) && gGUIMixcore != nullptr)
        gGUIMixcore->mSideChainSection.Set(mSection == eSection_CompLim ? 0 : 1);
    return taker;
}

// Returns a new menu. The EQ section accepts any input strip, while the dynamics sections need a
// mic/line strip: an FX return as target gets a menu in the EQ section and null in the other two.
GUI_PopupMenu* GUI_ACSSectionPane::BuildMenu()
{
    const SectionTexts* texts = TextsOf(mSection);
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_InputStrip* strip = GUI_InputTarget();
    if (texts == nullptr || console == nullptr || strip == nullptr ||
        (mSection != eSection_EQ && strip->GetStripType().GetType() != eStripType_Input_MicLine))
        return nullptr;
    const bool applies = GUI_InputSelectionApplies(*console, *strip);
    auto* menu = new GUI_PopupMenu;
    const GUI_PopupMenuHandle root = menu->GetRoot();
    menu->InsertItem(root,
                     GUI_WithSelectionWords(texts->reset, " on Selected Input Strips", applies),
                     cSectionReset, true, 0);
    menu->InsertSeparator(root);
    menu->InsertItem(root, texts->copy, cSectionCopy, true, 0);
    // Paste is offered only while the clipboard holds settings of this section's kind; reset and
    // copy need no such test.
    menu->InsertItem(root,
                     GUI_WithSelectionWords(texts->paste, " to Selected Input Strips", applies),
                     cSectionPaste, GUI_SectionClipboardHolds(*console, texts->clipboard), 0);
    menu->InsertSeparator(root);
    GUI_AddStripCopyItems(*menu, *console, *strip);
    return menu;
}

bool GUI_ACSSectionPane::OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    if (mInputsPage == nullptr)
    {
        Cmn_Assert::FailedVerify("mInputsPage", __FILE__, __LINE__);
        return false;
    }
    // Without a menu the press is reported as not taken.
    GUI_PopupMenu* menu = BuildMenu();
    return menu != nullptr && ShowMenuAtPress(*menu, inFlags, inX, inY);
}

void GUI_ACSSectionPane::OnPopupText(const Cmn_String& inText, int32_t, int32_t)
{
    const SectionTexts* texts = TextsOf(mSection);
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_InputStrip* strip = GUI_InputTarget();
    // The strip's own copy and paste items sit in the same menu, so their handler looks at the
    // text first; the section's commands follow only if it declines.
    if (texts == nullptr || console == nullptr || strip == nullptr ||
        GUI_HandleStripCopyCommand(*console, *strip, inText))
        return;
    if (inText == cSectionReset)
    {
        if (mSection == eSection_EQ)
            GUI_ResetEQSection(*console, *strip);
        else if (auto* channel = dynamic_cast<DM_MicLineInputStrip*>(strip))
            GUI_ResetDynamicsSection(*console, *channel, mSection == eSection_CompLim);
    }
    else if (inText == cSectionCopy)
        GUI_SendStoreCommand(*console, cGUI_StoreCopy, texts->scope);
    else if (inText == cSectionPaste)
        GUI_SendStoreCommand(*console, cGUI_StorePaste, texts->scope);
}
