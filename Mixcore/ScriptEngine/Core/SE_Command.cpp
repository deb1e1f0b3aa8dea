/*
 * Keeps the registered commands and turns script lines into command objects. Each record links
 * itself into a list while static objects are constructed; SE_RegisterCommands later builds the
 * keyword map from that list, and every lookup goes through the map, so nothing is found before it
 * has run. SE_CreateCommand finds the record's constructor callback, which checks the words and
 * builds the command, and then resets the result. Help is found by the same lookup.
 */
#include "Mixcore/ScriptEngine/Core/SE_Command.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"
#include "Mixcore/ScriptEngine/Core/SE_KeywordLess.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <map>

// A null constant is in place before any constructor runs, so records in other units can link
// themselves in whatever order the units are initialised.
SE_CommandRegistration* gSE_CommandList = nullptr;

namespace
{
using SE_CommandMap = std::map<const char*, const SE_CommandRegistration*, SE_KeywordLess>;

// The map is made at its first use. Its keys are the keyword pointers of the records, not copies,
// so those texts have to last as long as the map.
SE_CommandMap& CommandMap()
{
    static SE_CommandMap sMap;
    return sMap;
}

void LinkAtHead(SE_CommandRegistration* inRecord)
{
    inRecord->mNext = gSE_CommandList;
    gSE_CommandList = inRecord;
}
} // namespace

// Without a category the record holds a null pointer, which the help catalogue files under the
// empty text.
SE_CommandRegistration::SE_CommandRegistration(const char* inKeyword, Constructor inConstructor,
                                               HelpCallback inHelpCallback, const char* inExample)
    : SE_CommandRegistration(inKeyword, nullptr, inConstructor, inHelpCallback, inExample)
{
}

SE_CommandRegistration::SE_CommandRegistration(const char* inKeyword, Constructor inConstructor,
                                               const char* inHelpText, const char* inExample)
    : SE_CommandRegistration(inKeyword, nullptr, inConstructor, inHelpText, inExample)
{
}

// The two full constructors differ in the kind of help: this one sets the callback and leaves the
// text null, the other does the reverse. SE_WriteCommandHelp chooses by testing the text first.
SE_CommandRegistration::SE_CommandRegistration(const char* inKeyword, const char* inCategory,
                                               Constructor inConstructor,
                                               HelpCallback inHelpCallback, const char* inExample)
    : mKeyword(inKeyword), mCategory(inCategory), mExample(inExample), mConstructor(inConstructor),
      mHelpCallback(inHelpCallback), mHelpText(nullptr), mNext(nullptr)
{
    LinkAtHead(this);
}

SE_CommandRegistration::SE_CommandRegistration(const char* inKeyword, const char* inCategory,
                                               Constructor inConstructor, const char* inHelpText,
                                               const char* inExample)
    : mKeyword(inKeyword), mCategory(inCategory), mExample(inExample), mConstructor(inConstructor),
      mHelpCallback(nullptr), mHelpText(inHelpText), mNext(nullptr)
{
    LinkAtHead(this);
}

void SE_RegisterCommands()
{
    // The map is built once: the records do not change after main has started.
    static bool sBuilt = false;
    if (sBuilt)
        return;
    sBuilt = true;
    for (SE_CommandRegistration* command = gSE_CommandList; command; command = command->mNext)
    {
        // A record without a keyword or a constructor is reported and left out; the others are
        // still registered.
        if (!Cmn_VERIFY(command->mKeyword != 0 && command->mConstructor != 0))
            continue;
        // emplace does not replace an existing key, and the list starts with the last record
        // constructed. If two records share a keyword, the one constructed later is therefore kept
        // and the other is reported.
        if (!CommandMap().emplace(command->mKeyword, command).second)
        {
            Cmn_String message;
            message.Printf("The command '%s' is multiply defined!", command->mKeyword);
            Cmn_FAILURE(message);
        }
    }
}

const SE_CommandRegistration* SE_FindCommand(const char* inKeyword)
{
    // The map's comparison reads the keyword's text, so a null keyword is answered before the
    // search.
    if (!inKeyword)
        return nullptr;
    const auto found = CommandMap().find(inKeyword);
    return found == CommandMap().end() ? nullptr : found->second;
}

SE_CommandRegistration::Constructor SE_FindCommandConstructor(const char* inKeyword)
{
    const SE_CommandRegistration* record = SE_FindCommand(inKeyword);
    return record ? record->mConstructor : nullptr;
}

void SE_ForEachCommand(const std::function<void(const SE_CommandRegistration&)>& inVisit)
{
    for (const auto& [keyword, command] : CommandMap())
        inVisit(*command);
}

SE_Command* SE_CreateCommand(const SE_Parameters& inParameters)
{
    if (!Cmn_VERIFY(inParameters.Size() > 0))
        return nullptr;
    const SE_CommandRegistration::Constructor constructor =
        SE_FindCommandConstructor(inParameters[0]);
    if (!constructor)
    {
        Cmn_Trace("The command '%s' is unknown.\n", inParameters[0]);
        // The message goes to the program's log and to the script's trace, so the script's own
        // output shows it as well.
        gSE_ScriptEngine.Trace("SCRIPT ERROR!\nThe command '%s' is unknown.\n", inParameters[0]);
        return nullptr;
    }
    SE_Command* command = constructor(inParameters);
    // The callback returns none when its check refused the words, and it has then traced the
    // reason itself; the caller gets the same null result.
    if (command)
        command->Reset();
    return command;
}

bool SE_WriteCommandHelp(const char* inKeyword)
{
    const SE_CommandRegistration* record = SE_FindCommand(inKeyword);
    if (!record)
        return false;
    if (record->mHelpText)
        SE_HelpLine(record->mKeyword, record->mHelpText, record->mExample != nullptr);
    else if (record->mHelpCallback)
    {
        // The flag has to be set before the callback runs, since the callback reads it to learn
        // whether its keyword has an example.
        gSE_HelpLinked = record->mExample != nullptr;
        record->mHelpCallback();
    }
    return true;
}
