// Show files loaded and saved by a script, as the filing page loads and saves them: the console
// does the work inside the command. A load into another system configuration restarts the
// software; the script's state is saved first so that it goes on after the restart.
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ShowFiles.h"
#include "Mixcore/ScriptEngine/Commands/Console/SE_ConsoleSetting.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_FileOperations.h"
#include "Shared/LS_FolderFinder.h"

#include <cstring>
#include <filesystem>

namespace
{
constexpr int32_t cSaveOverwriting = 1;
constexpr int32_t cLoad = 2;
constexpr int32_t cShowFileItem = 0;

// The file command of the show, or false when its path does not fit the command.
bool MakeShowCommand(int32_t inOperation, const std::filesystem::path& inFile,
                     DM_FileCommand& outCommand)
{
    const std::string path = inFile.string();
    if (path.size() >= DM_FileCommand::kTextSize)
        return false;
    outCommand.mCommand = inOperation;
    outCommand.mArguments[0] = cShowFileItem;
    outCommand.mArguments[1] = 0;
    std::memcpy(outCommand.mText, path.c_str(), path.size() + 1);
    return true;
}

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
        SE_WordsHelp("LoadShow S1 S2 [V]", "Load the show S2 from the show folder S1.");
        SE_WordsHelp("", "Return in V (if present) whether the system was restarted.");
    }
    static SE_CommandRegistration sRegistration;

private:
    // Whether the load restarted the system.
    static bool Load(const Cmn_String& inFolder, const Cmn_String& inShow)
    {
        Cmn_String shows;
        if (!gLSFolderFinder.FindFolder(shows, eLS_Folder_Shows, false))
        {
            gSE_ScriptEngine.ScriptWarning("Couldn't find the show folder...");
            return false;
        }
        std::filesystem::path file;
        DM_FileCommand command;
        if (!SE_GetShowFile(shows, inFolder, inShow, file) ||
            !std::filesystem::is_regular_file(file) || !MakeShowCommand(cLoad, file, command))
        {
            gSE_ScriptEngine.ScriptWarning("Couldn't find the show %s\\%s", inFolder.c_str(),
                                           inShow.c_str());
            return false;
        }
        DM_IF_FileOperations* operations = gSE_ScriptEngine.GetFileOperations();
        if (!operations)
            return false;
        operations->ExecuteFileCommand(command);
        return !operations->IsAutoSaveEnabled();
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
        const Cmn_String show = Text(2);
        Cmn_String shows;
        std::filesystem::path file;
        DM_FileCommand command;
        if (!gLSFolderFinder.FindFolder(shows, eLS_Folder_Shows, false) ||
            !SE_GetShowFile(shows, folder, show, file) ||
            !MakeShowCommand(cSaveOverwriting, file, command))
        {
            gSE_ScriptEngine.ScriptWarning("Couldn't save the show %s\\%s", folder.c_str(),
                                           show.c_str());
            return true;
        }
        if (DM_IF_FileOperations* operations = gSE_ScriptEngine.GetFileOperations())
            operations->ExecuteFileCommand(command);
        return true;
    }
    static void Help()
    {
        SE_WordsHelp("SaveShow S1 S2",
                     "Save the current settings as show S2 in the show folder S1.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSaveShow::sRegistration(
    "SaveShow", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandSaveShow, 2, 2, cSE_String, cSE_String>,
    &SE_CommandSaveShow::Help, nullptr);
} // namespace
