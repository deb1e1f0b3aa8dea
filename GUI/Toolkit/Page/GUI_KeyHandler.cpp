/*
 * Offers key, character, wheel and find requests to a shared stack of handlers, from the focused
 * one at the top downwards, until one accepts. The key dispatchers first bring the shell's
 * modifier state up to date, then give Walk a small function that calls the matching virtual
 * method. SetFocus and BringToTop decide the order, and the destructor takes a handler out, so
 * that no raw pointer in the stack outlives its object. The base class declines every request, so
 * a derived handler overrides just what it handles.
 */
#include "GUI/Toolkit/Page/GUI_KeyHandler.h"

#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_String.h"
#include "Platform/GUI/Plt_WindowMessages.h"

#include <algorithm>
#include <vector>

namespace
{
// The last entry is the top: the handler with the key focus. Not owned.
std::vector<GUI_KeyHandler*> sKeyHandlerStack;

// The Alt context bit of the key flags.
constexpr uint32_t cAltContext = 0x2000;

// Offers the operation to the handlers from the top down; the first true answer ends the walk.
// A handler may leave the stack (or be deleted) while it answers: the walk goes on below it in the
// stack as it is then, never through a stale copy.
template <typename Operation> bool Walk(Operation inOperation)
{
    // The index is one above the next handler to ask: with three handlers the order is 2, 1, 0.
    size_t index = sKeyHandlerStack.size();
    while (index > 0)
    {
        --index;
        if (index >= sKeyHandlerStack.size())
        {
            // Reached when a handler's answer shrank the stack by more than itself. If the one at
            // 4 of five leaves with two others, the next index 3 is past the new size 2, so the
            // walk restarts at 2 and asks handler 1.
            index = sKeyHandlerStack.size();
            continue;
        }
        if (inOperation(*sKeyHandlerStack[index]))
        {
            // The handler is not touched after a true answer, so it may have been deleted while
            // giving it.
            return true;
        }
    }
    return false;
}

// The keyboard-modifier property that a key sets while it is down; false for other keys.
bool ModifierOf(uint32_t inKey, EGUI_ModifierKey& outModifier)
{
    switch (inKey)
    {
    case kVK_Shift:
        outModifier = eGUI_ModifierKey_Shift;
        return true;
    case kVK_Control:
        outModifier = eGUI_ModifierKey_Control;
        return true;
    case kVK_LWin:
        outModifier = eGUI_ModifierKey_Windows;
        return true;
    // outModifier stays unset here, so callers read it only after a true answer. Alt is not in
    // this list because the system key dispatchers set it themselves.
    default:
        return false;
    }
}
} // namespace

GUI_KeyHandler::~GUI_KeyHandler()
{
    // The derived part is already destroyed here; Remove only compares pointers and calls no
    // virtual method.
    Remove(this);
}

bool GUI_KeyHandler::OnKeyDown(uint32_t, uint32_t, uint32_t)
{
    return false;
}

bool GUI_KeyHandler::OnSysKeyDown(uint32_t, uint32_t, uint32_t)
{
    return false;
}

bool GUI_KeyHandler::OnChar(uint32_t, uint32_t, uint32_t)
{
    return false;
}

bool GUI_KeyHandler::OnKeyUp(uint32_t, uint32_t, uint32_t)
{
    return false;
}

bool GUI_KeyHandler::OnSysKeyUp(uint32_t, uint32_t, uint32_t)
{
    return false;
}

bool GUI_KeyHandler::OnWheel(int32_t, bool, bool)
{
    return false;
}

int32_t GUI_KeyHandler::FindByNumber(const Cmn_String&, int32_t)
{
    // With this answer DispatchFind goes on to Find, and then to the handler below.
    return eGUI_Find_NotSearched;
}

int32_t GUI_KeyHandler::FindByName(const Cmn_String&, int32_t)
{
    return eGUI_Find_NotSearched;
}

int32_t GUI_KeyHandler::Find(const Cmn_String&, int32_t)
{
    return eGUI_Find_NotSearched;
}

bool GUI_KeyHandler::WillGiveUpFocus(GUI_KeyHandler*)
{
    // A handler that answers false stays in the stack under the new one and still gets the events
    // that one declines.
    return false;
}

bool GUI_KeyHandler::WantsKeyFocus()
{
    // Without an override, SetFocus does not put the handler on the stack.
    return false;
}

void GUI_KeyHandler::Remove(GUI_KeyHandler* inHandler)
{
    const auto it = std::find(sKeyHandlerStack.begin(), sKeyHandlerStack.end(), inHandler);
    if (inHandler && it != sKeyHandlerStack.end())
    {
        sKeyHandlerStack.erase(it);
    }
}

GUI_KeyHandler* GUI_KeyHandler::GetFocused()
{
    return sKeyHandlerStack.empty() ? nullptr : sKeyHandlerStack.back();
}

void GUI_KeyHandler::BringToTop(GUI_KeyHandler* inHandler)
{
    // Removing first keeps a handler in the stack at most once, which Remove relies on, as it
    // erases only the first match. The handler must not be null, since Walk dereferences each
    // entry.
    Remove(inHandler);
    sKeyHandlerStack.push_back(inHandler);
}

// The two steps are independent: the old top leaves only if it agrees, and the new handler goes on
// top only if it wants the focus. If the old one leaves and the new one declines or is null, the
// focus falls to the next handler down.
void GUI_KeyHandler::SetFocus(GUI_KeyHandler* inHandler)
{
    GUI_KeyHandler* top = GetFocused();
    if (top == inHandler)
    {
        return;
    }
    if (top && top->WillGiveUpFocus(inHandler))
    {
        Remove(top);
    }
    if (inHandler && inHandler->WantsKeyFocus())
    {
        BringToTop(inHandler);
    }
}

bool GUI_KeyHandler::DispatchKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags)
{
    EGUI_ModifierKey modifier;
    if (ModifierOf(inKey, modifier))
    {
        // Set before the walk, so that a handler reading the modifiers during this event already
        // sees the key as down.
        GUI_Shell::Get().SetModifierKey(modifier, true);
    }
    return Walk([&](GUI_KeyHandler& inHandler)
                { return inHandler.OnKeyDown(inKey, inRepeat, inFlags); });
}

bool GUI_KeyHandler::DispatchKeyUp(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags)
{
    EGUI_ModifierKey modifier;
    if (ModifierOf(inKey, modifier))
    {
        // Cleared before the walk, so the modifier is released even when a handler takes the key.
        GUI_Shell::Get().SetModifierKey(modifier, false);
    }
    return Walk([&](GUI_KeyHandler& inHandler)
                { return inHandler.OnKeyUp(inKey, inRepeat, inFlags); });
}

bool GUI_KeyHandler::DispatchChar(uint32_t inChar, uint32_t inRepeat, uint32_t inFlags)
{
    return Walk([&](GUI_KeyHandler& inHandler)
                { return inHandler.OnChar(inChar, inRepeat, inFlags); });
}

bool GUI_KeyHandler::DispatchSysKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags)
{
    // Alt only updates the modifier state here and still goes to the handlers as a system key.
    if (inKey == kVK_Menu)
    {
        GUI_Shell::Get().SetModifierKey(eGUI_ModifierKey_Alt, true);
    }
    else if (inKey == kVK_F10 && (inFlags & cAltContext) == 0)
    {
        // F10 alone arrives as a system key, but it is an ordinary key to the console.
        return DispatchKeyDown(inKey, inRepeat, inFlags);
    }
    return Walk([&](GUI_KeyHandler& inHandler)
                { return inHandler.OnSysKeyDown(inKey, inRepeat, inFlags); });
}

bool GUI_KeyHandler::DispatchSysKeyUp(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags)
{
    if (inKey == kVK_Menu)
    {
        GUI_Shell::Get().SetModifierKey(eGUI_ModifierKey_Alt, false);
    }
    else if (inKey == kVK_F10 && (inFlags & cAltContext) == 0)
    {
        // The release is rerouted under the same test as the press, so F10 alone ends in OnKeyUp.
        // With Alt held the context bit is set, and the key goes to OnSysKeyUp instead.
        return DispatchKeyUp(inKey, inRepeat, inFlags);
    }
    return Walk([&](GUI_KeyHandler& inHandler)
                { return inHandler.OnSysKeyUp(inKey, inRepeat, inFlags); });
}

bool GUI_KeyHandler::DispatchWheel(int32_t inScrollCode, bool inShift, bool inControl)
{
    return Walk([&](GUI_KeyHandler& inHandler)
                { return inHandler.OnWheel(inScrollCode, inShift, inControl); });
}

int32_t GUI_KeyHandler::DispatchFind(const Cmn_String& inText, bool inAllNumeric, int32_t inMode)
{
    // This value is returned when the stack is empty or no handler searches.
    int32_t result = eGUI_Find_NotSearched;
    Walk(
        [&](GUI_KeyHandler& inHandler)
        {
            result = inAllNumeric ? inHandler.FindByNumber(inText, inMode)
                                  : inHandler.FindByName(inText, inMode);
            // Find is the same handler's second chance, asked before the walk moves down.
            if (result == eGUI_Find_NotSearched)
            {
                result = inHandler.Find(inText, inMode);
            }
            // Any other result ends the walk, so handlers further down are not asked once one has
            // searched.
            return result != eGUI_Find_NotSearched;
        });
    return result;
}

// Turns a scroll code into a relative step for a list; outStep is unchanged when the answer is
// false. The step is not limited to the list, so the caller has to clamp: End at row 3 of 20 gives
// 23.
bool GUI_ListStep(int32_t inCode, int32_t inPage, int32_t inCount, int32_t& outStep)
{
    switch (inCode)
    {
    case eGUI_Scroll_Up:
        outStep = -1;
        return true;
    case eGUI_Scroll_Down:
        outStep = 1;
        return true;
    case eGUI_Scroll_PageUp:
        // A page step is one row short of a page, so one row stays in view: a page of 10 moves by
        // -9 or 9, and a page of 1 does not move at all.
        outStep = 1 - inPage;
        return true;
    case eGUI_Scroll_PageDown:
        outStep = inPage - 1;
        return true;
    case eGUI_Scroll_Home:
        outStep = -inCount;
        return true;
    case eGUI_Scroll_End:
        outStep = inCount;
        return true;
    default:
        return false;
    }
}
