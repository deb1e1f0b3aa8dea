// Work that the GUI's run loop does when it has nothing else to do (idle targets). Each registers
// itself with the application while it lives. The receivers of deferred commands are the
// toolkit's (GUI/Toolkit/Page/GUI_CommandHandler.h), so that pages can own them.
#pragma once

#include <cstdint>

class GUI_IdleTarget
{
public:
    GUI_IdleTarget();
    virtual ~GUI_IdleTarget();
    GUI_IdleTarget(const GUI_IdleTarget&) = delete;
    GUI_IdleTarget& operator=(const GUI_IdleTarget&) = delete;

    virtual void OnIdle() = 0;
};
