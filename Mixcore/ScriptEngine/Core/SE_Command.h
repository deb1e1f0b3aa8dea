// The base of every script command, and the static record that makes a command known: a command
// is one small class whose unit defines its SE_CommandRegistration, so that a command set is a
// folder of such units and nothing central changes to add one. The records link themselves into
// gSE_CommandList before main starts; SE_RegisterCommands builds the keyword map from them.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/ScriptEngine/Core/SE_Parameters.h"

#include <cstdint>
#include <functional>

class SE_Control;

class SE_Command
{
public:
    SE_Command() = default;
    SE_Command(const SE_Command&) = delete;
    SE_Command& operator=(const SE_Command&) = delete;
    virtual ~SE_Command() = default;

    // True when done; false to be executed again at the engine's next turn.
    virtual bool Execute() = 0;
    // Forgets run-time state; called after construction and before every run.
    virtual void Reset() {}
    // The flow-control view of the command; none for a plain command.
    virtual SE_Control* AsControl() { return nullptr; }

    // The script file and line the command comes from; set by the loader.
    Cmn_String mScriptName;
    uint32_t mLineNumber = 0;
};

struct SE_CommandRegistration
{
    // Checks the words of a line and builds the command, or returns none after the check's
    // messages.
    using Constructor = SE_Command* (*)(const SE_Parameters& inParameters);
    // Writes the command's help through SE_HelpLine.
    using HelpCallback = void (*)();

    SE_CommandRegistration(const char* inKeyword, Constructor inConstructor,
                           HelpCallback inHelpCallback, const char* inExample);
    SE_CommandRegistration(const char* inKeyword, Constructor inConstructor, const char* inHelpText,
                           const char* inExample);
    SE_CommandRegistration(const char* inKeyword, const char* inCategory, Constructor inConstructor,
                           HelpCallback inHelpCallback, const char* inExample);
    SE_CommandRegistration(const char* inKeyword, const char* inCategory, Constructor inConstructor,
                           const char* inHelpText, const char* inExample);

    // A record is known by its address, which its constructor links into the list: it is never
    // copied. A copyable record could be built in a temporary that the compiler copies from
    // (or that stands in for a record nothing names), and the list would keep the gone copy.
    SE_CommandRegistration(const SE_CommandRegistration&) = delete;
    SE_CommandRegistration& operator=(const SE_CommandRegistration&) = delete;

    const char* mKeyword;
    const char* mCategory;
    const char* mExample;
    Constructor mConstructor;
    HelpCallback mHelpCallback;
    const char* mHelpText;
    SE_CommandRegistration* mNext;
};

// Every record, the last constructed first.
extern SE_CommandRegistration* gSE_CommandList;

// Builds the keyword map from the list; once, at the engine's initialisation.
void SE_RegisterCommands();
// The record of a keyword (without regard to case), or none.
const SE_CommandRegistration* SE_FindCommand(const char* inKeyword);
SE_CommandRegistration::Constructor SE_FindCommandConstructor(const char* inKeyword);
// Every command of the keyword map, in keyword order (without regard to case).
void SE_ForEachCommand(const std::function<void(const SE_CommandRegistration&)>& inVisit);
// Builds the command of one line's words; none (after the messages) when it cannot. The caller
// owns the command.
SE_Command* SE_CreateCommand(const SE_Parameters& inParameters);
// Writes the help of one command; false when the keyword is not registered.
bool SE_WriteCommandHelp(const char* inKeyword);
