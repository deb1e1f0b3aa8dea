// What an event's action does to the console when it is performed, and what undoes it when it is
// reset. Actions work as a client would: property requests through the set-value behaviours, and
// command records through the command table, so that the console's own rules apply.
#pragma once

#include "Mixcore/Public/Events/DM_EventActionInfo.h"

class DM_ServerConsole;

void DM_PerformEventAction(DM_ServerConsole& ioConsole, DM_EventActionInfo inAction);
void DM_ResetEventAction(DM_ServerConsole& ioConsole, DM_EventActionInfo inAction);
