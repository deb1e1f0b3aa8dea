// The page window's keyboard: the key-handler walk, type-to-find, the page's own shortcuts and
// keystrokes forwarded from other programs.
#include "GUI/Toolkit/Page/GUIPage.h"

#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_String.h"
#include "LSCmn/Cmn_Time.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "Shared/LS_Startel.h"

namespace
{
// Type-to-find: the text typed so far, whether it is all digits (a search by number), and when
// the last key came. Shared by all pages; a new page starts afresh.
Cmn_String sFindText;
// An empty text counts as all digits, so a text that starts with a digit stays a number search
// until another character is typed.
bool sFindAllNumeric = true;
uint64_t sFindLastTime = 0;
// Keys further apart than this start a new text.
constexpr uint64_t cFindKeyInterval = 1500;

// Results use two footer priorities, one for a find or a cleared text and one for a failed search.
// FindAndReport sets one and passes an empty text with time 0 to the other, so the two messages do
// not contradict each other.
constexpr int32_t cFindFooterPriority = 4;
constexpr int32_t cNoMatchFooterPriority = 5;
constexpr int32_t cDefaultFooterTime = -1;

// The GUI's clock: the window system's (which tests drive), else the system's.
uint64_t Now()
{
    const Plt_WindowSystem* system = Plt_WindowSystem::Get();
    return system ? system->Now() : Cmn_Time::GetInMilliseconds();
}

// The gate for type-to-find and the page's shortcuts. The key-handler walk does not use it: the
// message methods test only for a console, so handlers are still offered keys while the console is
// locked.
bool ConsoleTakesKeys()
{
    const GUI_Shell& shell = GUI_Shell::Get();
    return shell.HasConsole() && !shell.IsConsoleLocked();
}

void ShowFindCleared()
{
    GUI_Shell::Get().SetFooterMessage(cFindFooterPriority, "Find Text Cleared.",
                                      cDefaultFooterTime);
}

// Command records of the page's shortcuts {domain, command}.
constexpr int32_t cTestDomain = 5;
constexpr int32_t cEscapeDomain = 15;

// Alert response codes that the test keys press.
constexpr int32_t cAlertMinimise = 2;
// The numeric keypad's 1, 2 and 3 press these in the order far left, left, right, which is not the
// order of the codes.
constexpr int32_t cAlertLeft = 5;
constexpr int32_t cAlertRight = 6;
constexpr int32_t cAlertFarLeft = 7;

constexpr int32_t cShutDownConfirmation = 1;
} // namespace

// Text, digit flag and time are reset together, because a flag left over from an older text would
// misjudge the next one.
void CGUIPage::ResetFind()
{
    sFindText.Clear();
    sFindAllNumeric = true;
    sFindLastTime = 0;
}

// ---- Messages

bool CGUIPage::OnKeyDownMessage(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags)
{
    // Before the console exists keys are dropped.
    return !GUI_Shell::Get().HasConsole() ||
           GUI_KeyHandler::DispatchKeyDown(inKey, inRepeat, inFlags) ||
           HandlePageKey(inKey, inRepeat, inFlags);
}

// The order matters: a handler that takes the character keeps it out of the find text. Without a
// console the character counts as taken, so nothing else acts on it.
bool CGUIPage::OnCharMessage(uint32_t inChar, uint32_t inRepeat, uint32_t inFlags)
{
    return !GUI_Shell::Get().HasConsole() ||
           GUI_KeyHandler::DispatchChar(inChar, inRepeat, inFlags) || TypeToFind(inChar);
}

// Alt keystrokes. Unlike the plain key messages, these are reported as not taken while there is no
// console.
bool CGUIPage::OnSysKeyDownMessage(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags)
{
    if (!GUI_Shell::Get().HasConsole())
    {
        return false;
    }
    if (GUI_KeyHandler::DispatchSysKeyDown(inKey, inRepeat, inFlags))
    {
        return true;
    }
    if (GUI_Shell::Get().IsConsoleLocked())
    {
        return false;
    }
    // With Alt the four paging keys scroll horizontally; HandlePageKey maps the same keys without
    // Alt to the vertical codes.
    int32_t code;
    switch (inKey)
    {
    case kVK_Prior:
        code = eGUI_Scroll_PageLeft;
        break;
    case kVK_Next:
        code = eGUI_Scroll_PageRight;
        break;
    case kVK_Home:
        code = eGUI_Scroll_StartHorizontal;
        break;
    case kVK_End:
        code = eGUI_Scroll_EndHorizontal;
        break;
    default:
        return false;
    }
    return GUI_KeyHandler::DispatchWheel(code, GUI_Utilities::IsShiftKeyDown(),
                                         GUI_Utilities::IsControlKeyDown());
}

// ---- Type-to-find

bool CGUIPage::TypeToFind(uint32_t inChar)
{
    // Codes up to 31 are control characters such as Backspace (8), Tab (9) and Escape (27). Their
    // keys are dealt with in HandlePageKey and must not end up in the text.
    if (!ConsoleTakesKeys() || inChar <= 31 || GUI_Utilities::IsControlKeyDown() ||
        GUI_Utilities::IsWindowsKeyDownNow())
    {
        return false;
    }
    const uint64_t now = Now();
    // With the last key at 10000, a key at 11500 still extends the text and one at 11501 starts a
    // new one. The subtraction is unsigned, so a clock that went backwards gives a huge difference
    // and also starts afresh.
    if (now - sFindLastTime > cFindKeyInterval)
    {
        ResetFind();
    }
    const char c = static_cast<char>(inChar);
    sFindText += c;
    if (c < '0' || c > '9')
    {
        // Only a fresh text makes the search numeric again.
        sFindAllNumeric = false;
    }
    const int32_t result = FindAndReport(eGUI_FindMode_First);
    // The clock is read again after the search, so that a slow search does not use up the typist's
    // interval.
    sFindLastTime = Now();
    return result != eGUI_Find_NotSearched;
}

// Searches for the current text through the key handlers and shows the outcome in the footer.
// Returns the handlers' result, from which callers decide whether the key was taken.
int32_t CGUIPage::FindAndReport(int32_t inMode)
{
    const int32_t result = GUI_KeyHandler::DispatchFind(sFindText, sFindAllNumeric, inMode);
    // No handler searched, so the footer keeps what it shows.
    if (result == eGUI_Find_NotSearched)
    {
        return result;
    }
    GUI_Shell& shell = GUI_Shell::Get();
    // Reached for instance by Tab after Delete: the text is empty, so the result is reported as
    // cleared whether or not something was found.
    if (sFindText.IsEmpty())
    {
        ShowFindCleared();
        shell.SetFooterMessage(cNoMatchFooterPriority, Cmn_String(), 0);
    }
    else if (result == eGUI_Find_Found)
    {
        shell.SetFooterMessage(cFindFooterPriority,
                               Cmn_String().Printf("Find '%s'", sFindText.c_str()),
                               cDefaultFooterTime);
        shell.SetFooterMessage(cNoMatchFooterPriority, Cmn_String(), 0);
    }
    else
    {
        shell.SetFooterMessage(cFindFooterPriority, Cmn_String(), 0);
        shell.SetFooterMessage(cNoMatchFooterPriority,
                               Cmn_String().Printf("No Match for '%s'", sFindText.c_str()),
                               cDefaultFooterTime);
    }
    return result;
}

// The return value says whether the key belongs to find at all; outTaken says whether it had an
// effect and is set only when true is returned.
bool CGUIPage::HandleFindKey(uint32_t inKey, bool& outTaken)
{
    switch (inKey)
    {
    case kVK_Back:
        if (GUI_Utilities::IsShiftKeyDown() || GUI_Utilities::IsControlKeyDown() ||
            GUI_Utilities::IsWindowsKeyDownNow())
        {
            return false;
        }
        // "abc" becomes "ab" and is searched again from the first match. The digit flag is not
        // recomputed: "12a" cut back to "12" is still searched as text. The interval is not
        // checked here, so an old text can be shortened, and the new time lets typing continue
        // from it.
        if (sFindText.GetLength() > 1)
        {
            sFindText.PopLast();
            outTaken = FindAndReport(eGUI_FindMode_First) != eGUI_Find_NotSearched;
            sFindLastTime = Now();
            return true;
        }
        [[fallthrough]]; // one character or none: as Delete
    case kVK_Delete:
        ResetFind();
        ShowFindCleared();
        outTaken = true;
        return true;
    case kVK_Tab:
        // Stepping through matches leaves the time of the last key alone. The text outlives the
        // interval, since only the next typed character discards it, so Tab works long after
        // typing.
        outTaken = FindAndReport(GUI_Utilities::IsShiftKeyDown()
                                     ? eGUI_FindMode_Previous
                                     : eGUI_FindMode_Next) != eGUI_Find_NotSearched;
        return true;
    default:
        return false;
    }
}

// ---- The page's shortcuts

bool CGUIPage::HandlePageKey(uint32_t inKey, uint32_t, uint32_t)
{
    if (!ConsoleTakesKeys())
    {
        return false;
    }
    bool taken = false;
    // A find key ends here even when it was not taken, so it never reaches the shortcuts below.
    if (HandleFindKey(inKey, taken))
    {
        return taken;
    }
    GUI_Shell& shell = GUI_Shell::Get();
    switch (inKey)
    {
    case kVK_Prior:
        return GUI_KeyHandler::DispatchWheel(eGUI_Scroll_PageUp, GUI_Utilities::IsShiftKeyDown(),
                                             GUI_Utilities::IsControlKeyDown());
    case kVK_Next:
        return GUI_KeyHandler::DispatchWheel(eGUI_Scroll_PageDown, GUI_Utilities::IsShiftKeyDown(),
                                             GUI_Utilities::IsControlKeyDown());
    case kVK_End:
        return GUI_KeyHandler::DispatchWheel(eGUI_Scroll_End, GUI_Utilities::IsShiftKeyDown(),
                                             GUI_Utilities::IsControlKeyDown());
    case kVK_Home:
        return GUI_KeyHandler::DispatchWheel(eGUI_Scroll_Home, GUI_Utilities::IsShiftKeyDown(),
                                             GUI_Utilities::IsControlKeyDown());
    case kVK_Left:
        return GUI_KeyHandler::DispatchWheel(eGUI_Scroll_Left, GUI_Utilities::IsShiftKeyDown(),
                                             GUI_Utilities::IsControlKeyDown());
    case kVK_Up:
        return GUI_KeyHandler::DispatchWheel(eGUI_Scroll_Up, GUI_Utilities::IsShiftKeyDown(),
                                             GUI_Utilities::IsControlKeyDown());
    case kVK_Right:
        return GUI_KeyHandler::DispatchWheel(eGUI_Scroll_Right, GUI_Utilities::IsShiftKeyDown(),
                                             GUI_Utilities::IsControlKeyDown());
    case kVK_Down:
        return GUI_KeyHandler::DispatchWheel(eGUI_Scroll_Down, GUI_Utilities::IsShiftKeyDown(),
                                             GUI_Utilities::IsControlKeyDown());
    case kVK_Escape:
        // Escape first cancels an alert that has such a button; only otherwise is the command
        // sent. It counts as taken either way.
        if (!shell.PressAlertButtonByLabel("Cancel"))
        {
            shell.SendCommand(cEscapeDomain, 0);
        }
        return true;
    case 'C':
        // A plain C, or one with nothing copied, is not taken, so OnForwardedKey can still pass
        // its character on to type-to-find.
        return GUI_Utilities::IsControlKeyDown() && shell.CopyAlertToClipboard();
    case 'Q':
        if (!GUI_Utilities::IsControlKeyDown())
        {
            return false;
        }
        shell.ShowShutDownConfirmation(cShutDownConfirmation);
        return true;
    default:
        break;
    }
    // F1 to F7 request pages 0 to 6; F3, for example, gives 2.
    if (inKey >= kVK_F1 && inKey <= kVK_F1 + 6)
    {
        shell.RequestActivePage(static_cast<int32_t>(inKey - kVK_F1));
        return true;
    }
    if (!Cmn_InTestMode())
    {
        return false;
    }
    // The test keys: "Control" is its physical state unless the row says otherwise.
    const bool windows = GUI_Utilities::IsWindowsKeyDownNow();
    const bool control = GUI_Utilities::IsControlKeyDownNow();
    // Both values are needed: HandleTestKey presets taken to true, so it means nothing when the
    // key matched no row.
    return HandleTestKey(inKey, control, windows, taken) && taken;
}

// Returns whether the key and its modifiers match a row; outTaken then tells whether the action
// succeeded.
bool CGUIPage::HandleTestKey(uint32_t inKey, bool inControl, bool inWindows, bool& outTaken)
{
    GUI_Shell& shell = GUI_Shell::Get();
    // The two sets exclude each other, and without Control neither holds, so no row matches.
    const bool alertKeys = inControl && inWindows;
    const bool commandKeys = inControl && !inWindows;
    const bool embedded = LS_Startel::IsXPEmbedded();
    outTaken = true;
    switch (inKey)
    {
    case kVK_Return:
        if (alertKeys)
        {
            outTaken = shell.PressAlertButtonByLabel("OK");
            return true;
        }
        if (commandKeys && !embedded)
        {
            shell.SendCommand(cTestDomain, 3);
            return true;
        }
        return false;
    case kVK_Numpad0 + 1:
    case kVK_Numpad0 + 2:
    case kVK_Numpad0 + 3:
    {
        static const int32_t cButtons[] = {cAlertFarLeft, cAlertLeft, cAlertRight};
        if (!alertKeys)
        {
            return false;
        }
        // Keypad 2 gives index 1, which is cAlertLeft. The case labels keep the index within the
        // three entries.
        outTaken = shell.PressAlertButton(cButtons[inKey - kVK_Numpad0 - 1]);
        return true;
    }
    case kVK_Multiply:
        if (commandKeys)
        {
            SaveReferenceState();
            return true;
        }
        if (alertKeys)
        {
            outTaken = shell.PressAlertButton(cAlertMinimise);
            return true;
        }
        return false;
    case kVK_Add:
    case kVK_Subtract:
        if (commandKeys && !embedded)
        {
            shell.SendCommand(cTestDomain, inKey == kVK_Add ? 10 : 11);
            return true;
        }
        if (alertKeys)
        {
            outTaken = inKey == kVK_Add ? shell.OpenNextAlert() : shell.OpenPreviousAlert();
            return true;
        }
        return false;
    case kVK_Decimal:
        if (commandKeys && !embedded)
        {
            // The same key enters and leaves preview, depending on the current state.
            shell.RequestPreviewMode(shell.IsInPreviewMode() ? 0 : 2);
            return true;
        }
        return false;
    case kVK_Divide:
        if (commandKeys)
        {
            CompareWithReference();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// ---- Keystrokes from other programs

intptr_t CGUIPage::OnForwardedKey(uintptr_t inWParam, intptr_t inLParam)
{
    // For example 0x40410041 unpacks to key 0x41, character 0x41 and Control alone.
    const uint32_t key = inWParam & 0xFFFF;
    const uint32_t character = (inWParam >> 16) & 0xFF;
    const bool alt = (inWParam >> 29) & 1;
    const bool control = (inWParam >> 30) & 1;
    const bool shift = (inWParam >> 31) & 1;
    // Cut to 32 unsigned bits, so the shift for the flags brings in no sign bits: 0xC0010001 gives
    // repeat 1, flags 0xC001 and a release.
    const uint32_t lParam = static_cast<uint32_t>(inLParam);
    const uint32_t repeat = lParam & 0xFFFF;
    const uint32_t flags = lParam >> 16;
    const bool release = (lParam >> 31) & 1;

    // The handlers see the forwarded keystroke's modifiers, not this program's.
    GUI_Utilities::SetModifierOverride(shift, control, alt);
    // Alt selects the system-key path. Without it a press goes to the handlers, then the
    // shortcuts, then as a character to the handlers and last to type-to-find, stopping at the
    // first that takes it.
    if (!alt)
    {
        if (release)
        {
            GUI_KeyHandler::DispatchKeyUp(key, repeat, flags);
        }
        else if (!GUI_KeyHandler::DispatchKeyDown(key, repeat, flags) &&
                 !HandlePageKey(key, repeat, flags) && character != 0 &&
                 !GUI_KeyHandler::DispatchChar(character, repeat, flags))
        {
            TypeToFind(character);
        }
    }
    else if (!release)
    {
        OnSysKeyDownMessage(key, repeat, flags);
    }
    else if (GUI_Shell::Get().HasConsole())
    {
        GUI_KeyHandler::DispatchSysKeyUp(key, repeat, flags);
    }
    // Every path above must reach this line, so do not return early: an override left in place
    // would give later local keys the forwarded modifiers.
    GUI_Utilities::ClearModifierOverride();
    return 0;
}
