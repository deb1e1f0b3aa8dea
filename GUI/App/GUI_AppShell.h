// What the toolkit asks of the application while the GUI program runs: the client console, the
// page requests and the preview mode.
#pragma once

#include "GUI/GUI_Shell.h"

class DM_SharedConsole;

class GUI_AppShell : public GUI_Shell
{
public:
    // Installs itself for its life.
    explicit GUI_AppShell(DM_SharedConsole& inConsole);
    ~GUI_AppShell() override;

    bool HasConsole() const override { return true; }
    bool IsInPreviewMode() const override;
    void RequestActivePage(int32_t inPage) override;

private:
    DM_SharedConsole& mConsole;
};
