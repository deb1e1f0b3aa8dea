// Scripts run against a data model's console in its real block with every behaviour installed, as
// the start-up leaves it: the commands reach the console as they do in the program.
#pragma once

#include "Mixcore/Behaviours/DM_BehaviourInstaller.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"
#include "tests/Mixcore/ScriptEngine/Core/Kt_ScriptFixture.h"

#include <string>

namespace KtSE
{
class ConsoleScripts : public Kt::ConsoleInBlock, protected ScriptHarness
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        DM_InstallBehaviours(mConsole);
        gSE_ScriptEngine.SetSnapshotOperations(&mConsole->GetSnapshotOperations());
        BeginScripts();
    }
    void TearDown() override
    {
        EndScripts();
        gSE_ScriptEngine.SetSnapshotOperations(nullptr);
        DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, true);
        Kt::ConsoleInBlock::TearDown();
    }
    // Runs the script and gives what it traced: loading a script empties the trace file.
    std::string Run(const std::string& inScript)
    {
        gSE_ScriptEngine.OpenTraceFile("Script.log", true);
        EXPECT_TRUE(RunScript(inScript)) << TraceText();
        return TraceText();
    }
    // The snapshot commands' private stores (the backup list and the stored states) live in the
    // program, beyond one test: loading a script that holds their commands empties them.
    void ForgetScriptStores()
    {
        WriteScript("forget.txt", "BackupSnapshotList\nStoreState \"-\"\n");
        EXPECT_TRUE(gSE_ScriptEngine.Load("forget.txt"));
    }
    SE_Value Variable(const char* inName)
    {
        SE_Value value;
        gSE_ScriptEngine.GetVariableValue(inName, value, false);
        return value;
    }
};
} // namespace KtSE
