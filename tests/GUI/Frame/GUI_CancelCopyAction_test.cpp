// The footer's cancel button stops the copy that is running.
#include "Filing/Cmn_CopyHandler.h"
#include "GUI/Frame/GUIFooter_Panes.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// CollectCancelReport gets no context argument, so the texts it collects have to live outside the
// test body.
std::vector<std::string> sCancelReports;

void CollectCancelReport(int32_t inKind, const char* inText, int32_t)
{
    if (inKind == eCopyProgress_Complete)
        sCancelReports.push_back(inText);
}

TEST(GUI_CancelCopyAction, APressCancelsTheRunningCopy)
{
    sCancelReports.clear();
    const std::string root = Kt::HomeFolder() + "/cancel-copy";
    std::filesystem::create_directories(root + "/A");
    std::ofstream(root + "/A/show.kro") << "show";
    Cmn_CopyHandler handler;
    // The copy must still be in progress when MergeCopy returns. Otherwise the press would have
    // nothing to cancel, so the test stops here.
    ASSERT_EQ(eCopyProgress_InProgress,
              handler.MergeCopy((root + "/A").c_str(), (root + "/B").c_str(), CollectCancelReport));
    // The action is handed no handler: it has to reach the running copy by itself.
    GUI_CancelCopyAction().OnPress(0);
    EXPECT_FALSE(handler.IsBusy());
    EXPECT_EQ(std::vector<std::string>{"Operation cancelled."}, sCancelReports);
    EXPECT_FALSE(std::filesystem::exists(root + "/B/show.kro"));
}
} // namespace
