#include "tests/Mixcore/ScriptEngine/Core/Kt_ScriptFixture.h"

#include "LSCmn/Cmn_Time.h"
#include "Shared/LS_FolderFinder.h"
#include "tests/Support/Kt_TestEnv.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace KtSE
{

void ScriptHarness::BeginScripts()
{
    RegisterCommands();
    // Each test starts from an engine with no script, whatever the one before left loaded.
    gSE_ScriptEngine.SetState(eSE_State_None);
    mScripts = Kt::HomeFolder() + "/Scripts";
    std::filesystem::remove_all(mScripts);
    std::filesystem::create_directories(mScripts);
    // The engine is one object for the process: each test finds it at its first line, with fresh
    // variables.
    gSE_ScriptEngine.SetCurrentCommand(0);
    gSE_ScriptEngine.SetLastTracedCommand(UINT32_MAX);
    gSE_ScriptEngine.ResetVariables();
    gSE_ScriptEngine.SetScriptFolders({mScripts.c_str()});
    // The trace file is in the log folder of the test's home.
    if (!gLSFolderFinder.IsInitialized())
        gLSFolderFinder.Init();
    gSE_ScriptEngine.OpenTraceFile("Script.log", false);
    ASSERT_TRUE(gSE_ScriptEngine.IsTraceFileOpen());
    Cmn_String logs;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(logs, eCmn_Folder_Log, false));
    mTracePath = std::string(logs.c_str()) + "/Script.log";
}

void ScriptHarness::EndScripts()
{
    gSE_ScriptEngine.Detach();
    gSE_ScriptEngine.ClearScript();
    gSE_ScriptEngine.CloseTraceFile();
}

void ScriptHarness::WriteScript(const std::string& inName, const std::string& inText) const
{
    const std::filesystem::path path = mScripts + "/" + inName;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << inText;
}

std::string ScriptHarness::TraceText() const
{
    gSE_ScriptEngine.FlushTraceFile();
    std::ifstream file(mTracePath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool ScriptHarness::RunScript(const std::string& inText)
{
    WriteScript("run.txt", inText);
    if (!gSE_ScriptEngine.Load("run.txt"))
        return false;
    gSE_ScriptEngine.Reset(false);
    // Running, as a started script is: a Stop on the way ends the run.
    gSE_ScriptEngine.SetState(eSE_State_Running);
    for (int guard = 0; guard < 100000 && gSE_ScriptEngine.GetState() == eSE_State_Running &&
                        gSE_ScriptEngine.GetCurrentCommand() < gSE_ScriptEngine.GetCommandCount();
         ++guard)
        gSE_ScriptEngine.ExecuteCurrentLine();
    if (gSE_ScriptEngine.GetState() == eSE_State_Running)
        gSE_ScriptEngine.SetState(eSE_State_Loaded);
    return true;
}

bool ScriptHarness::RunTimed(const std::function<void(int)>& inBetweenTurns,
                             const std::function<bool()>& inAnswer)
{
    const uint64_t giveUp = Cmn_Time::GetInMilliseconds() + 30000;
    for (int turn = 0; gSE_ScriptEngine.GetState() == eSE_State_Running &&
                       gSE_ScriptEngine.GetCurrentCommand() < gSE_ScriptEngine.GetCommandCount();
         ++turn)
    {
        if (Cmn_Time::GetInMilliseconds() >= giveUp)
            return false;
        if (inBetweenTurns)
            inBetweenTurns(turn);
        const uint32_t line = gSE_ScriptEngine.GetCurrentCommand();
        gSE_ScriptEngine.ExecuteCurrentLine();
        // A command that waits with nothing to answer waits for the clock.
        if (!(inAnswer && inAnswer()) && gSE_ScriptEngine.GetCurrentCommand() == line)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string ScriptFixture::Listing() const
{
    std::string listing;
    for (uint32_t i = 0; i < gSE_ScriptEngine.GetCommandCount(); ++i)
    {
        const auto* command = static_cast<const KtWordsCommand*>(gSE_ScriptEngine.GetCommand(i));
        listing +=
            std::string(command->mScriptName) + " " + std::to_string(command->mLineNumber) + ":";
        for (uint32_t w = 0; w < command->mWords.Size(); ++w)
            listing += std::string(" ") + command->mWords[w];
        listing += "\n";
    }
    return listing;
}
} // namespace KtSE
