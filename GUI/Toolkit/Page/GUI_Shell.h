// What the toolkit asks of the application object and of the console replica: whether the console
// exists and is locked or previewing, the modifier-key and page requests, footer messages, command
// records and the open alert. The application object installs its shell for the run; before that
// (and in programs without one) the plain shell stands in, for which there is no console, so that
// pages take no keys and send nothing.
#pragma once

#include "Platform/Plt_Wait.h"

#include <cstdint>

class CGUIPage;
class Cmn_String;
class GUI_BlinkPhaseTarget;
class Plt_Window;

enum EGUI_ModifierKey : int32_t
{
    eGUI_ModifierKey_Shift = 0,
    eGUI_ModifierKey_Control = 1,
    eGUI_ModifierKey_Windows = 2,
    eGUI_ModifierKey_Alt = 3,
};

class GUI_Shell
{
public:
    virtual ~GUI_Shell() = default;

    // The shell in use: the installed one, else the plain one. Installing null restores the plain.
    // Inline: every page behaviour asks for it at each change.
    static GUI_Shell& Get() { return *sShell; }
    static void Install(GUI_Shell* inShell);

    // The page window on screen; null when none.
    virtual CGUIPage* GetPageOnScreen() const { return nullptr; }
    // One of the application's seven pages by number, and the footer window; null when none.
    virtual CGUIPage* GetPage(int32_t inPage) const { return nullptr; }
    virtual CGUIPage* GetFooterWindow() const { return nullptr; }
    // Shows the page that the console's active-page property names and hides the others.
    virtual void ShowActivePage() {}
    // The console replica exists.
    virtual bool HasConsole() const { return false; }
    virtual bool IsConsoleLocked() const { return false; }
    virtual bool IsInPreviewMode() const { return false; }
    // The control surface's own Shift and Control keys (console properties).
    virtual bool IsSurfaceShiftDown() const { return false; }
    virtual bool IsSurfaceControlDown() const { return false; }

    // Stores the key's state in the console's keyboard-modifier property and tells the data model
    // when it changed.
    virtual void SetModifierKey(EGUI_ModifierKey inKey, bool inDown) {}
    // A footer message of priority 0 to 10; a negative time takes the priority's default, an empty
    // text clears the priority.
    virtual void SetFooterMessage(int32_t inPriority, const Cmn_String& inText, int32_t inTime) {}
    // The footer's progress bar of a priority: shown or not, and its fraction (0 to 1).
    virtual void EnableFooterProgress(int32_t inPriority, bool inEnable) {}
    virtual void SetFooterProgress(int32_t inPriority, float inFraction) {}
    // The footer's button that cancels the running copy, shown or hidden for a priority's
    // progress.
    virtual void ShowCopyCancelButton(int32_t inPriority, bool inShow) {}
    // Ends the plug-in racks' progress messages and bars.
    virtual void ClearFooterProgress() {}
    // Waits until the item is signalled, serving the windows' messages meanwhile without taking
    // the mouse and keys; false when the program's end cut the wait short.
    virtual bool ServeMessagesUntil(Plt_Waitable inWaitable)
    {
        return Plt_WaitAny(&inWaitable, 1, kPlt_Infinite) == 0;
    }
    // The command record {domain, command, first, second, third} on the console's commander
    // property: every command request of the GUI leaves here.
    virtual void SendCommand(int32_t inDomain, int32_t inCommand, int32_t inFirst = 0,
                             int32_t inSecond = 0, int32_t inThird = 0)
    {
    }
    // Requests on the console's page-request and preview-mode properties.
    virtual void RequestActivePage(int32_t inPage) {}
    virtual void RequestPreviewMode(int32_t inMode) {}
    // Selects a strip (its 16-bit strip type, not 0) as a click on it does.
    virtual void SelectStrip(uint16_t inStripType) {}
    virtual void ShowShutDownConfirmation(int32_t inKind) {}
    // Closes the floating filing window, first carrying out its pending operation when asked.
    virtual void CloseFilingWindow(bool inApply) {}
    virtual bool IsFilingWindowVisible() const { return false; }
    // The Routing page shows the target (0 input, 1 output, 2 control surface) in the patchbay of
    // its tab 0 to 3.
    virtual void RevealInPatchBay(int32_t inTab, int32_t inTarget) {}
    // The Inputs page shows its section 0 or 1.
    virtual void ShowInputsSection(int32_t inSection) {}
    // A command record {9, handler key, argument, ...} with its text for the living command
    // handler (GUI_CommandHandler); false when there is none.
    virtual bool RunCommandHandler(const int32_t* inRecord, int32_t inArgument,
                                   const Cmn_String& inText)
    {
        return false;
    }
    // Hands the text to the command handler of the key later, from the application's run loop,
    // once the event in hand is done; false (nothing will run) without a run loop.
    virtual bool PostCommand(int32_t inHandlerKey, const Cmn_String& inText) { return false; }

    // The GUI's main window, whose client area the alert windows are laid out in; null: the
    // screen's origin.
    virtual Plt_Window* GetMainWindow() const { return nullptr; }
    // Links the footer's rack status to the alert window that blinks with it (null: unlinks).
    virtual void SetAlertIndicatorPage(GUI_BlinkPhaseTarget* inWindow) {}
    // Raises the floating filing window above the alert bars, when it is shown.
    virtual void KeepFilingWindowOnTop() {}
    // Selects a pane of the Options page by its pane index, with the switch to that page when
    // asked; nothing when the pane's tab is hidden.
    virtual void ShowOptionsPane(int32_t inPane, bool inSwitchPage) {}
    // Selects a tab position (0-9) of the Options page, hidden or not.
    virtual void SelectOptionsTab(int32_t inTab) {}

    // The open alert; each answers true when it acted.
    virtual bool PressAlertButtonByLabel(const char* inLabel) { return false; }
    virtual bool PressAlertButton(int32_t inResponseCode) { return false; }
    virtual bool CopyAlertToClipboard() { return false; }
    virtual bool OpenNextAlert() { return false; }
    virtual bool OpenPreviousAlert() { return false; }

private:
    static GUI_Shell sPlainShell;
    static GUI_Shell* sShell;
};
