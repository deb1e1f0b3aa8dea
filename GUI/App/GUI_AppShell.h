// What the toolkit asks of the application while the GUI program runs: the client console, the
// page on screen, the console lock and the control surface's modifier keys, the GUI's own modifier
// keys, command records, page, preview and selection requests, and the footer messages.
#pragma once

#include "GUI/Toolkit/Page/GUI_Shell.h"

class CGUIApp;
class DM_SharedConsole;
template <class T> class DM_Property;

class GUI_AppShell : public GUI_Shell
{
public:
    // Installs itself for its life. The GUI keeps its own modifier keys in its copy of the
    // console from now on: the strip requests read the Windows key there.
    GUI_AppShell(CGUIApp& inApp, DM_SharedConsole& inConsole);
    ~GUI_AppShell() override;

    CGUIPage* GetPageOnScreen() const override;
    CGUIPage* GetPage(int32_t inPage) const override;
    CGUIPage* GetFooterWindow() const override;
    void ShowActivePage() override;
    bool HasConsole() const override { return true; }
    bool IsConsoleLocked() const override;
    bool IsInPreviewMode() const override;
    bool IsSurfaceShiftDown() const override;
    bool IsSurfaceControlDown() const override;

    void SetModifierKey(EGUI_ModifierKey inKey, bool inDown) override;
    void SetFooterMessage(int32_t inPriority, const Cmn_String& inText, int32_t inTime) override;
    void EnableFooterProgress(int32_t inPriority, bool inEnable) override;
    void SetFooterProgress(int32_t inPriority, float inFraction) override;
    void ShowCopyCancelButton(int32_t inPriority, bool inShow) override;
    void ClearFooterProgress() override;
    bool ServeMessagesUntil(Plt_Waitable inWaitable) override;
    void SendCommand(int32_t inDomain, int32_t inCommand, int32_t inFirst, int32_t inSecond,
                     int32_t inThird) override;
    void RequestActivePage(int32_t inPage) override;
    void RequestPreviewMode(int32_t inMode) override;
    void SelectStrip(uint16_t inStripType) override;
    void ShowShutDownConfirmation(int32_t inMode) override;
    // The floating filing window: closed (its target's settings put back first when asked),
    // asked whether it shows, raised over the alert bars.
    void CloseFilingWindow(bool inApply) override;
    bool IsFilingWindowVisible() const override;
    void KeepFilingWindowOnTop() override;

    // Alerts stand in the host window, their indicator in the footer.
    Plt_Window* GetMainWindow() const override;
    void SetAlertIndicatorPage(GUI_BlinkPhaseTarget* inWindow) override;
    void ShowOptionsPane(int32_t inPane, bool inSwitchPage) override;
    void SelectOptionsTab(int32_t inTab) override;
    void RevealInPatchBay(int32_t inTab, int32_t inTarget) override;
    void ShowInputsSection(int32_t inSection) override;
    bool RunCommandHandler(const int32_t* inRecord, int32_t inArgument,
                           const Cmn_String& inText) override;
    bool PostCommand(int32_t inHandlerKey, const Cmn_String& inText) override;
    bool PressAlertButtonByLabel(const char* inLabel) override;
    bool PressAlertButton(int32_t inResponseCode) override;
    bool CopyAlertToClipboard() override;
    bool OpenNextAlert() override;
    bool OpenPreviousAlert() override;

    // The modifier-key timer's step: the keys as they are held now (Shift, Alt, Control, the left
    // Windows key), each told to the data model when it changed.
    void UpdateModifierKeys();

private:
    DM_Property<bool>* GUIKey(EGUI_ModifierKey inKey) const;
    bool IsSurfaceKeyDown(EGUI_ModifierKey inKey) const;

    CGUIApp& mApp;
    DM_SharedConsole& mConsole;
};
