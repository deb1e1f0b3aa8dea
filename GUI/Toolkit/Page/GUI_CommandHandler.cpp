/*
 * Maps command keys to living handlers, so that a posted command carries a number and not a
 * pointer. Post sends the key through the shell, and Dispatch looks it up again on delivery.
 */
#include "GUI/Toolkit/Page/GUI_CommandHandler.h"

#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_String.h"

#include <map>

namespace
{
// The living handlers by key, in key order (the order of their making).
std::map<int32_t, GUI_CommandHandler*>& Handlers()
{
    static std::map<int32_t, GUI_CommandHandler*> sHandlers;
    return sHandlers;
}
} // namespace

GUI_CommandHandler::GUI_CommandHandler()
{
    static int32_t sLastKey = 0;
    // Keys count up from 1 and a freed one is not given out again, so a late command cannot reach
    // a handler made afterwards.
    mCommandKey = ++sLastKey;
    Handlers()[mCommandKey] = this;
}

GUI_CommandHandler::~GUI_CommandHandler()
{
    Handlers().erase(mCommandKey);
}

bool GUI_CommandHandler::Post(const Cmn_String& inText) const
{
    return GUI_Shell::Get().PostCommand(mCommandKey, inText);
}

bool GUI_CommandHandler::Dispatch(int32_t inKey, int32_t inArgument, const Cmn_String& inText)
{
    const auto found = Handlers().find(inKey);
    if (found == Handlers().end())
        return false;
    // The iterator is not touched after this call, so OnCommand may delete its own handler.
    found->second->OnCommand(inArgument, inText);
    return true;
}
