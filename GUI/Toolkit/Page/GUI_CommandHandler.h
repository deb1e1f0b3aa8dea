// Receivers of deferred commands: a pane that must not act inside the event it is handling posts
// a command text for its handler, and the application's run loop hands the text to the handler
// once that event is done (GUI command 9 from the data model reaches the same handlers). Each
// handler is registered under its own key while it lives; a command for a handler that has gone
// since it was posted is dropped.
#pragma once

#include <cstdint>

class Cmn_String;

class GUI_CommandHandler
{
public:
    GUI_CommandHandler();
    virtual ~GUI_CommandHandler();
    GUI_CommandHandler(const GUI_CommandHandler&) = delete;
    GUI_CommandHandler& operator=(const GUI_CommandHandler&) = delete;

    // The command's number argument and its text.
    virtual void OnCommand(int32_t inArgument, const Cmn_String& inText) = 0;
    // The number that names this handler in a command record (unique in the process).
    int32_t GetCommandKey() const { return mCommandKey; }
    // Posts the text for this handler through the shell; false when no run loop takes it.
    bool Post(const Cmn_String& inText) const;

    // Hands the command to the living handler of the key; false when there is none.
    static bool Dispatch(int32_t inKey, int32_t inArgument, const Cmn_String& inText);

private:
    int32_t mCommandKey;
};
