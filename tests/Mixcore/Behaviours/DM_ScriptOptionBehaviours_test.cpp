// The console's script options and reports between a client and the command-script engine: a
// request reaches the engine, and the console shows what the engine reports back; the engine's
// messages and errors reach the GUI only in test mode.
#include "Mixcore/Behaviours/DM_ScriptOptionBehaviours.h"

#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_TestSupport.h"
#include "Mixcore/Program/DM_ScriptEngineMonitor.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "tests/Mixcore/Behaviours/Kt_InstalledConsole.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using testing::ElementsAre;
using testing::IsEmpty;

class DM_ScriptOptionBehaviours : public Kt::InstalledConsole
{
protected:
    void SetUp() override
    {
        Kt::InstalledConsole::SetUp();
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        DM_InstallScriptOptionObservers(*mConsole);
        mMonitor = std::make_unique<DM_ScriptEngineMonitor>(mConsole);
        gSE_ScriptEngine.Init(mMonitor.get());
        gIF_ScriptEngine = &gSE_ScriptEngine;
        mSender.mMessages.clear();
    }
    void TearDown() override
    {
        gIF_ScriptEngine = nullptr;
        gSE_ScriptEngine.Reset(false);
        Cmn_TestSupport::SetTestModeLevel(0);
        Kt::InstalledConsole::TearDown();
    }
    // The texts sent on a script report messenger, with their client masks.
    std::vector<std::string> Reports(int32_t inReport) const
    {
        std::vector<std::string> texts;
        const uint32_t id = DM_ScriptReport(*mConsole, inReport).GetPropertyID();
        for (const Kt::Kt_Message& message : mSender.mMessages)
            if ((message.mHeader & 0xFFFFFF) == id && !message.mBytes.empty())
                texts.push_back(std::string(message.mBytes.begin(), message.mBytes.end() - 1) +
                                " to " + std::to_string(message.mMask));
        return texts;
    }

    std::unique_ptr<DM_ScriptEngineMonitor> mMonitor;
};
} // namespace

TEST_F(DM_ScriptOptionBehaviours, ARequestReachesTheEngineAndTheConsoleShowsWhatItReports)
{
    // The engine's start: progress on, execution and stop-on-failure off.
    EXPECT_TRUE(DM_ScriptOption(*mConsole, eDM_ScriptOption_TraceProgress).GetValue());
    EXPECT_FALSE(DM_ScriptOption(*mConsole, eDM_ScriptOption_TraceExecution).GetValue());
    for (int32_t option = 0; option < eDM_ScriptOption_Count; ++option)
    {
        DM_Property<bool>& property = DM_ScriptOption(*mConsole, EDM_ScriptOption(option));
        const bool wanted = !property.GetValue();
        EXPECT_TRUE(property.RequestSetValue(wanted)) << option;
        EXPECT_EQ(property.GetValue(), wanted) << option;
    }
    // The engine keeps them for its next start.
    Cmn_Registry settings(Cmn_Preferences::Registry, "Script Engine Settings");
    bool execution = false;
    ASSERT_TRUE(settings.Read("SE Resume Trace Execution", execution));
    EXPECT_TRUE(execution);

    // Without an engine a request changes nothing.
    gIF_ScriptEngine = nullptr;
    DM_Property<bool>& stop = DM_ScriptOption(*mConsole, eDM_ScriptOption_StopOnFailure);
    EXPECT_FALSE(stop.RequestSetValue(false));
    EXPECT_TRUE(stop.GetValue());
    EXPECT_THAT(TakeReports(), testing::HasSubstr("no script engine is current"));
}

TEST_F(DM_ScriptOptionBehaviours, MessagesAndErrorsReachTheGUIOnlyInTestMode)
{
    mMonitor->OnMessage("hidden");
    EXPECT_THAT(Reports(0), IsEmpty());
    Cmn_TestSupport::SetTestModeLevel(1);
    mMonitor->OnMessage("Loaded script 'a.txt'.");
    mMonitor->OnError("Could not find 'a.txt'.");
    EXPECT_THAT(Reports(0), ElementsAre("Loaded script 'a.txt'. to 4"));
    EXPECT_THAT(Reports(1), ElementsAre("Could not find 'a.txt'. to 4"));
}
