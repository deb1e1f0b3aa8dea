#include "GUI/App/GUI_AppShell.h"

#include "Mixcore/Public/DM_SharedConsole.h"

GUI_AppShell::GUI_AppShell(DM_SharedConsole& inConsole) : mConsole(inConsole)
{
    GUI_Shell::Install(this);
}

GUI_AppShell::~GUI_AppShell()
{
    GUI_Shell::Install(nullptr);
}

bool GUI_AppShell::IsInPreviewMode() const
{
    return mConsole.IsInPreviewMode();
}

void GUI_AppShell::RequestActivePage(int32_t inPage)
{
    mConsole.mGUIActivePage.RequestValue(inPage);
}
