#include "GUI/App/GUI_IdleTarget.h"

#include "GUI/App/GUIApp.h"

GUI_IdleTarget::GUI_IdleTarget()
{
    theApp.RegisterIdleTarget(this, true);
}

GUI_IdleTarget::~GUI_IdleTarget()
{
    theApp.RegisterIdleTarget(this, false);
}

GUI_CommandHandler::GUI_CommandHandler()
{
    static int32_t sLastKey = 0;
    mCommandKey = ++sLastKey;
    theApp.RegisterCommandHandler(this, true);
}

GUI_CommandHandler::~GUI_CommandHandler()
{
    theApp.RegisterCommandHandler(this, false);
}
