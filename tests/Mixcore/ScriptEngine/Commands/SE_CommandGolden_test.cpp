// Each folder of Golden/ holds a script of the console's command sets that must trace what its
// Expected.log holds, byte for byte, run against a fresh console; KT_SCRIPT_GOLDEN_UPDATE=1
// rewrites the expected logs.
#include "Shared/LS_FolderFinder.h"
#include "tests/Mixcore/ScriptEngine/Commands/Kt_ConsoleScripts.h"
#include "tests/Support/Kt_TestEnv.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
class SE_CommandGolden : public KtSE::ConsoleScripts
{
};

std::string ReadFile(const std::filesystem::path& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST_F(SE_CommandGolden, ScriptsTraceTheirExpectedLogs)
{
    // The show commands' scripts save and load below the Shows folder.
    Cmn_String shows;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(shows, eLS_Folder_Shows, true));
    int cases = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             Kt::SourcePath("tests/Mixcore/ScriptEngine/Commands/Golden")))
    {
        SCOPED_TRACE(entry.path().filename().string());
        // Each script starts from the console's defaults and the engine's default modes.
        mConsole->~DM_ServerConsole();
        mBlock.Delete();
        mConsole = DM_ServerConsole::CreateInBlock(mBlock);
        ASSERT_NE(mConsole, nullptr);
        Configure([](CME_ConfigDescriptor&) {});
        DM_InstallBehaviours(mConsole);
        gSE_ScriptEngine.SetSnapshotOperations(&mConsole->GetSnapshotOperations());
        gSE_ScriptEngine.SetFileOperations(&mConsole->GetFileOperations());
        gSE_ScriptEngine.SetTraceProgress(true);
        gSE_ScriptEngine.ResetVariables();
        ForgetScriptStores();
        const std::string trace = Run(ReadFile(entry.path() / "main.txt"));
        if (getenv("KT_SCRIPT_GOLDEN_UPDATE"))
            std::ofstream(entry.path() / "Expected.log", std::ios::binary) << trace;
        EXPECT_EQ(trace, ReadFile(entry.path() / "Expected.log"));
        ++cases;
    }
    gSE_ScriptEngine.SetFileOperations(nullptr);
    EXPECT_GT(cases, 0);
}
} // namespace
