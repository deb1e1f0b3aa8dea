// What the toolkit asks of the application while the GUI program runs: the client console, the
// page on screen, the page requests, the preview mode and the footer messages.
#pragma once

#include "GUI/Toolkit/GUI_Shell.h"

class CGUIApp;
class DM_SharedConsole;

class GUI_AppShell : public GUI_Shell
{
public:
    // Installs itself for its life.
    GUI_AppShell(CGUIApp& inApp, DM_SharedConsole& inConsole);
    ~GUI_AppShell() override;

    CGUIPage* GetPageOnScreen() const override;
    bool HasConsole() const override { return true; }
    bool IsInPreviewMode() const override;
    void RequestActivePage(int32_t inPage) override;
    void SetFooterMessage(int32_t inPriority, const Cmn_String& inText, int32_t inTime) override;

private:
    CGUIApp& mApp;
    DM_SharedConsole& mConsole;
};
