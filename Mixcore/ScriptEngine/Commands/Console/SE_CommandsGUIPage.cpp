// The GUI's page and tab, and the plug-in window, as a script changes them: the page through the
// console's active-page property (its behaviour publishes it to the GUI), the tab through a
// command record that the GUI hands to its active page.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Console/SE_ConsoleSetting.h"

namespace
{
constexpr int32_t cGUIDomain = 1;
constexpr int32_t cGUITabCommand = 0;
constexpr int32_t cPageCount = 7;

// The page a target's beginning names (letter case aside); -1 for none.
int32_t PageOfName(const Cmn_String& inTarget)
{
    struct Prefix
    {
        const char* mText;
        int32_t mPage;
    };
    static constexpr Prefix cPrefixes[] = {{"In", 0},  {"Out", 1}, {"Sna", 3}, {"Rou", 4},
                                           {"Pat", 4}, {"Fil", 2}, {"Plu", 5}, {"Opt", 6}};
    for (const Prefix& prefix : cPrefixes)
        if (inTarget.BeginsWith(prefix.mText, false))
            return prefix.mPage;
    return -1;
}

class SE_CommandGUIPage : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const Cmn_String target = Text(1);
        int32_t page = PageOfName(target);
        if (page < 0)
        {
            const int32_t number = Integer(1);
            if (number >= 1 && number <= cPageCount)
                page = number - 1;
        }
        // A target that names no page changes nothing, rather than falling back on the first.
        if (page < 0)
        {
            gSE_ScriptEngine.Trace("GUIPage target not recognized: '%s'\n", target.c_str());
            return true;
        }
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        console->mGUIActivePage.RequestSetValue(page);
        if (HasWord(2))
            DM_GUICommander(*console).RequestSetValue(
                DM_Command{cGUIDomain, cGUITabCommand, {Integer(2), 0, 0}});
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GUIPage S [N]",
                         "Change the GUI Page to the page called \"S\", if \"S\" is a "
                         "valid name, otherwise to the Nth page, if \"S\" is a number.");
        SE_WriteHelpLine("", "Valid page names are \"Inputs\", \"Outputs\", \"Snapshots\", "
                             "\"Patchbay\", \"Filing\", \"Plug-Ins\" and \"Options\".");
        SE_WriteHelpLine("", "If N is present, go to the next tab of that page if N is > 0, to the "
                             "previous tab if N < 0, or to the first tab if N = 0.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGUIPage::sRegistration(
    "GUIPage", &SE_CreateWordsCommand<SE_CommandGUIPage, 1, 2, cSE_String, cSE_Number>,
    &SE_CommandGUIPage::Help,
    "GUIPage \"Plug-Ins\" // show the plug-ins page.<br>GUIPage 1 // Show the Inputs page "
    "(that's the first page in the GUI).");

// The window's property behaviour shows or hides the rack's plug-in window.
class SE_CommandZoomEffect : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const bool show = Flag(1);
        if (DM_SharedConsole* console = SE_GetConsole())
            DM_RackPlugInWindowIsShowing(*console).RequestSetValue(show);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("ZoomEffect B", "Show the effect window if B is true, hide it otherwise.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandZoomEffect::sRegistration(
    "ZoomEffect", "Rack & Plug-In", &SE_CreateWordsCommand<SE_CommandZoomEffect, 1, 1, cSE_Number>,
    &SE_CommandZoomEffect::Help, nullptr);
} // namespace
