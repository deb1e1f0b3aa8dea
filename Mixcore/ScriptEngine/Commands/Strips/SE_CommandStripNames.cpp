// Strip names read and set by scripts. SetStripName walks many strips and evaluates the name per
// strip, so that one line can name a whole console from its loop variables.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ScopedBoolRequest.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ForceOnlineScope.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWalk.h"
#include "Mixcore/ScriptEngine/Commands/Strips/SE_StripCommand.h"

namespace
{
constexpr int32_t cStripNameLength = 16;

class SE_CommandGetStripName : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        const SE_ForceOnlineScope online;
        const int32_t kind = SE_ParseStripName(Text(1).c_str());
        if (kind == 0)
            return true;
        const int32_t number = gSE_ScriptEngine.EvalInteger(Word(2));
        const int32_t count = SE_GetNumberStrips(kind);
        if (number < 1 || number > count)
        {
            gSE_ScriptEngine.ScriptWarning("Strip number out of range: %d [1-%d]\n", number, count);
            return true;
        }
        Result(3).SetText(console->GetStrip(SE_MakeStripType(kind, number))->GetDisplayName());
        return true;
    }
    static void Help()
    {
        SE_StripHelp("GetStripName S N V", "Get in V the name of the Nth strip of type S.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetStripName::sRegistration(
    "GetStripName", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandGetStripName, 3, 3, cSE_String, cSE_Number, cSE_Variable>,
    &SE_CommandGetStripName::Help, nullptr);

// The names are one bulk change: the clients redraw once, not once per strip.
class SE_CommandSetStripName : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        const SE_ForceOnlineScope online;
        const DM_ScopedBoolRequest bulk(DM_BulkChange(*console), true);
        SE_StripWalk walk(Word(1), Word(2), true);
        walk.ForEachStrip(
            [&](const SE_WalkedStrip& inStrip)
            {
                // A name that fills the 16 bytes is kept without its terminating zero.
                Cmn_String name = Text(3);
                name.Shrink(cStripNameLength);
                inStrip.mStrip->mName.RequestSetValue(DM_Name<16>(name.c_str()));
            });
        return true;
    }
    static void Help()
    {
        SE_StripHelp("SetStripName S1 N S2", "Set the name of the Nth strip of type S1 to S2.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSetStripName::sRegistration(
    "SetStripName", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandSetStripName, 3, 3, cSE_String, cSE_Number, cSE_String>,
    &SE_CommandSetStripName::Help, nullptr);
} // namespace
