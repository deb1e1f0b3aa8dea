// Selecting strips and returning them to their defaults. A selection goes through each strip's
// selection request, so that the console's select-button mode decides what it does, as for a
// press on the strip's select button.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ScopedBoolRequest.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ForceOnlineScope.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWalk.h"
#include "Mixcore/ScriptEngine/Commands/Strips/SE_StripCommand.h"

namespace
{
// Selects strips and resets them for a script. SelectStrip chooses its path by the number of words
// and by whether one of them is "all" or "none": a single word acts on the whole console, more
// words on the named kinds or strips. Its paths all end in this function, whose inKeepOthers tells
// whether the request leaves the other strips selected. ResetStrip walks the strips in the same
// way but calls Reset on them directly, inside two scopes that last until the command returns.
void RequestSelection(DM_Strip& inStrip, bool inSelect, bool inKeepOthers)
{
    inStrip.mSelectionRequest.RequestSetValue(DM_MakeSelectionRequest(inSelect, inKeepOthers));
}

// "all" selects every strip not selected yet, "none" deselects every selected one; the others
// keep their selection.
void SelectAllOrNone(DM_SharedConsole& inConsole, bool inSelect, int32_t inKind)
{
    // With eStripType_None, n counts through all strips of the console; otherwise it is the
    // strip's number within its kind. The limit and the lookup below must make the same choice.
    const int32_t count =
        inKind == eStripType_None ? inConsole.GetTotalNumberStrips() : SE_GetNumberStrips(inKind);
    for (int32_t n = 1; n <= count; ++n)
    {
        DM_Strip* strip = inKind == eStripType_None
                              ? inConsole.GetNthStrip(n)
                              : inConsole.GetStrip(SE_MakeStripType(inKind, n));
        // Strips already in the wanted state get no request. With strips 1 and 3 of 4 selected,
        // "all" asks strips 2 and 4, and "none" asks strips 1 and 3. Keeping the others matters,
        // because the strips are asked one by one.
        if (strip && strip->mIsSelected.GetValue() != inSelect)
            RequestSelection(*strip, inSelect, true);
    }
}

class SE_CommandSelectStrip : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        SE_Value first;
        if (!console || !gSE_ScriptEngine.EvaluateWord(Word(1), first))
            return true;
        // With a single word there is no number to walk by, so this form has to branch off before
        // a walk is made.
        if (!HasWord(2))
        {
            SelectEverything(*console, first.AsString());
            return true;
        }
        SelectInKinds(*console);
        return true;
    }
    static void Help()
    {
        const char* kinds = "S1 is \"channel\", \"fx\", \"aux\", \"zk\", \"matrix\", \"group\" or "
                            "\"main\".";
        const char* kind = "S is \"channel\", \"fx\", \"aux\", \"zk\", \"matrix\", \"group\" or "
                           "\"main\".";
        SE_StripHelp("SelectStrip S", "Select or unselect all strips. S is \"all\" or \"none\".");
        SE_StripHelp("SelectStrip S1 S2", "Select or unselect all strips of a kind.");
        SE_StripHelp("", kinds);
        SE_StripHelp("", "S2 is \"all\" or \"none\".");
        SE_StripHelp("SelectStrip S N", "Select a single strip of a kind, unselect all others.");
        SE_StripHelp("", kind);
        SE_StripHelp("", "N is a strip number.");
        SE_StripHelp("SelectStrip S N B", "Add or remove a strip from current selection.");
        SE_StripHelp("", kind);
        SE_StripHelp("", "N is a strip number.");
        SE_StripHelp("", "B is true to add to the selection, false to remove from the selection.");
    }
    static SE_CommandRegistration sRegistration;

private:
    static void SelectEverything(DM_SharedConsole& inConsole, const Cmn_String& inWord)
    {
        // A word other than these two gives a warning and leaves the selection alone.
        if (inWord.Equal("all", false) || inWord.Equal("none", false))
            SelectAllOrNone(inConsole, inWord.Equal("all", false), eStripType_None);
        else
            gSE_ScriptEngine.ScriptWarning("Invalid parameter: '%s'\n", inWord.c_str());
    }
    void SelectInKinds(DM_SharedConsole& inConsole) const
    {
        SE_StripWalk walk(Word(1), Word(2), true);
        // The second word is read as text first, since it may be "all" or "none" in place of a
        // strip number.
        const Cmn_String which = walk.GetNumberValue().AsString();
        if (which.Equal("all", false) || which.Equal("none", false))
        {
            // The first word can stand for several kinds, and each is then handled in full by its
            // own call.
            walk.ForEachKind(
                [&](int32_t inKind)
                {
                    if (HasWord(3))
                        gSE_ScriptEngine.ScriptWarning("Third parameter ignored: %s\n", Word(3));
                    SelectAllOrNone(inConsole, which.Equal("all", false), inKind);
                });
            return;
        }
        walk.ForEachStrip(
            [&](const SE_WalkedStrip& inStrip)
            {
                // A third word makes the request add or remove a strip and keep the rest:
                // "SelectStrip aux 2 1" asks to add aux 2, while "SelectStrip aux 2" asks for it
                // without the others. The word is evaluated again for each strip walked.
                if (HasWord(3))
                    RequestSelection(*inStrip.mStrip, gSE_ScriptEngine.EvalBool(Word(3)), true);
                else
                    RequestSelection(*inStrip.mStrip, true, false);
            });
    }
};
// The second word is declared as a string because it has to accept "all" and "none" as well as a
// number.
SE_CommandRegistration SE_CommandSelectStrip::sRegistration(
    "SelectStrip", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandSelectStrip, 1, 3, cSE_String, cSE_String, cSE_Number>,
    &SE_CommandSelectStrip::Help, nullptr);

class SE_CommandResetStrip : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        const SE_ForceOnlineScope online;
        // Wraps all the resets in one bulk change request. It is declared after the online scope,
        // so it is destroyed before it and ends while that scope still holds.
        const DM_ScopedBoolRequest bulk(DM_BulkChange(*console), true);
        SE_StripWalk walk(Word(1), Word(2), false);
        walk.ForEachStrip([](const SE_WalkedStrip& inStrip) { inStrip.mStrip->Reset(false); });
        return true;
    }
    static void Help()
    {
        SE_StripHelp("ResetStrip S N", "Reset the Nth strip of type S.");
        SE_StripHelp("", "S is a strip type, or \"all\", or \"inputs\" or \"outputs\".");
        SE_StripHelp("", "N is a strip number, or 0 for all strips of that type.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandResetStrip::sRegistration(
    "ResetStrip", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandResetStrip, 2, 2, cSE_String, cSE_Number>,
    &SE_CommandResetStrip::Help, nullptr);
} // namespace
