#include "GUI/App/GUI_AppShell.h"

#include "GUI/App/GUIApp.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

GUI_AppShell::GUI_AppShell(CGUIApp& inApp, DM_SharedConsole& inConsole)
    : mApp(inApp), mConsole(inConsole)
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

CGUIPage* GUI_AppShell::GetPageOnScreen() const
{
    return mApp.GetActivePage();
}

void GUI_AppShell::SetFooterMessage(int32_t inPriority, const Cmn_String& inText, int32_t inTime)
{
    mApp.FooterMessages().SetFooterMessage(inPriority, inText, inTime);
}
