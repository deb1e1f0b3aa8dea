// Show files loaded and saved by a script, as the filing page loads and saves them: the console
// does the work inside the command. A load into another system configuration restarts the
// software; the script's state is saved first so that it goes on after the restart.
#include "Mixcore/ScriptEngine/Commands/Console/SE_ConsoleSetting.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_FileOperations.h"

#include <filesystem>

namespace
{
// The show's path through the console, with the refusal that the command gives. Before the
// program hands the file operations over there is no console to load into: nothing is done.
class ShowPath
{
public:
    ShowPath(const Cmn_String& inFolder, const Cmn_String& inShow)
        : mOperations(gSE_ScriptEngine.GetFileOperations())
    {
        if (mOperations)
            mResult = mOperations->GetShowPath(inFolder, inShow, mPath);
    }
    DM_IF_FileOperations* const mOperations;
    EDM_ShowPath mResult = eDM_ShowPath_Found;
    Cmn_String mPath;
};

class SE_CommandLoadShow : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const bool restarted = Load(Text(1), Text(2));
        if (HasWord(3))
            Result(3).SetBool(restarted);
        if (restarted)
            gSE_ScriptEngine.SaveState();
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("LoadShow S1 S2 [V]", "Load the show S2 from the show folder S1.");
        SE_WriteHelpLine("", "Return in V (if present) whether the system was restarted.");
    }
    static SE_CommandRegistration sRegistration;

private:
    // Whether the load restarted the system.
    static bool Load(const Cmn_String& inFolder, const Cmn_String& inShow)
    {
        const ShowPath show(inFolder, inShow);
        if (!show.mOperations)
            return false;
        if (show.mResult == eDM_ShowPath_NoShowsFolder)
        {
            gSE_ScriptEngine.ScriptWarning("Couldn't find the show folder...");
            return false;
        }
        // Names that lead out of the shows folder name no show there.
        if (show.mResult != eDM_ShowPath_Found ||
            !std::filesystem::is_regular_file(show.mPath.c_str()))
        {
            gSE_ScriptEngine.ScriptWarning("Couldn't find the show %s\\%s", inFolder.c_str(),
                                           inShow.c_str());
            return false;
        }
        show.mOperations->LoadShow(show.mPath);
        return !show.mOperations->IsAutoSaveEnabled();
    }
};
SE_CommandRegistration SE_CommandLoadShow::sRegistration(
    "LoadShow", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandLoadShow, 2, 3, cSE_String, cSE_String, cSE_Variable>,
    &SE_CommandLoadShow::Help, nullptr);

// The show folder is not checked: the console's save makes what it needs.
class SE_CommandSaveShow : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const Cmn_String folder = Text(1);
        const Cmn_String name = Text(2);
        const ShowPath show(folder, name);
        if (!show.mOperations)
            return true;
        if (show.mResult != eDM_ShowPath_Found)
        {
            gSE_ScriptEngine.ScriptWarning("Couldn't save the show %s\\%s", folder.c_str(),
                                           name.c_str());
            return true;
        }
        show.mOperations->SaveShow(show.mPath);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("SaveShow S1 S2",
                         "Save the current settings as show S2 in the show folder S1.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSaveShow::sRegistration(
    "SaveShow", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandSaveShow, 2, 2, cSE_String, cSE_String>,
    &SE_CommandSaveShow::Help, nullptr);
} // namespace
