// Work that the GUI's run loop does when it has nothing else to do (idle targets), and receivers of
// the command records that GUI components send themselves through the data model (command
// handlers). Each registers itself with the application while it lives.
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

class GUI_CommandHandler
{
public:
    GUI_CommandHandler();
    virtual ~GUI_CommandHandler();
    GUI_CommandHandler(const GUI_CommandHandler&) = delete;
    GUI_CommandHandler& operator=(const GUI_CommandHandler&) = delete;

    virtual void OnCommand(int32_t inArgument) = 0;
    // The number that names this handler in a command record (unique in the process).
    int32_t GetCommandKey() const { return mCommandKey; }

private:
    int32_t mCommandKey;
};
