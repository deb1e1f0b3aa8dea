/*
 * Registers each target with theApp on construction and unregisters it on destruction.
 */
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
