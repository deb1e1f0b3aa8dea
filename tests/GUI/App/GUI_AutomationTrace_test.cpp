// The GUI's failure reports reach the automatic-test program through the data model: the GUI's
// application runs in this process against a running Mixcore, and a client connected as the
// automatic-test program (its own process) prints each text it is sent on the trace output.
#include "GUI/App/GUI_AutomationTraceSink.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_TestSupport.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "tests/GUI/App/Kt_AppWithDataModel.h"
#include "tests/Mixcore/Kt_DMClientPeer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class GUIAutomationTrace : public KtGUI::AppWithDataModel
{
protected:
    void SetUp() override
    {
        KtGUI::AppWithDataModel::SetUp();
        if (HasFatalFailure())
            return;
        mAutoTest = std::make_unique<Kt::DMClientPeer>("QAT");
        ASSERT_TRUE(mAutoTest->IsReady());
        // The data model passes texts to a client only once it has put it in step (its sync
        // text): one sent before, as a loaded machine may let happen, is not passed on.
        mAutoTest->ReadUntil("text " + std::to_string(mConsole->mClientSync.GetPropertyID()) +
                             " ''");
        ASSERT_TRUE(mAutoTest->Found());
    }
    void TearDown() override
    {
        Cmn_TestSupport::SetTestModeLevel(0);
        mAutoTest.reset();
        KtGUI::AppWithDataModel::TearDown();
    }
    // The texts the automatic-test program is sent on the trace output, up to and with the first
    // that holds the mark.
    std::vector<std::string> TracesUntil(const std::string& inMark)
    {
        const std::string start =
            "text " + std::to_string(mConsole->mAutoTestMessengers[1].GetPropertyID()) + " '";
        std::vector<std::string> traces;
        mAutoTest->ReadUntilMatch(
            [&](const std::string& inLine)
            {
                if (inLine.rfind(start, 0) != 0)
                    return false;
                traces.push_back(inLine.substr(start.size()));
                return inLine.find(inMark) != std::string::npos;
            },
            "no trace holding '" + inMark + "'");
        return traces;
    }

    std::unique_ptr<Kt::DMClientPeer> mAutoTest;
};

TEST_F(GUIAutomationTrace, AtTheAutomationLevelAReportOfTheGUIReachesTheTestProgram)
{
    Cmn_TestSupport::SetTestModeLevel(5);
    Cmn_Warning("fader %d stuck", 7);
    const std::vector<std::string> traces = TracesUntil("fader 7 stuck");
    ASSERT_FALSE(traces.empty());
    EXPECT_EQ(traces.back().rfind("Warning | ", 0), 0u) << traces.back();
}

TEST_F(GUIAutomationTrace, BelowTheAutomationLevelTheSinkSendsNothing)
{
    Cmn_TestSupport::SetTestModeLevel(0);
    Cmn_Warning("report of level 0");
    GUI_AutomationTraceSink(*mConsole).Send("text given to the sink at level 0");
    // Behind whatever the sink had sent, on the same pipe: the first trace is the mark.
    DM_AutomationTrace(*mConsole).SendTextMessage("mark", kClientMask_DataModel);
    const std::vector<std::string> traces = TracesUntil("mark");
    EXPECT_EQ(traces, std::vector<std::string>{"mark'"});
}
} // namespace
