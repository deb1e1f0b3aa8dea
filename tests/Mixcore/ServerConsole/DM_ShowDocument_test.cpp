// The show document written from a console and read back into it: every setting a show keeps
// comes back as it was, and nothing else moves.
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include "tests/Mixcore/ServerConsole/Kt_ShowConsole.h"
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;
using testing::IsEmpty;

class DM_ShowDocumentTest : public Kt::SnapshotConsole
{
protected:
    void SetUp() override
    {
        Kt::SnapshotConsole::SetUp();
        Kt::ConfigureShowConsole(*mConsole);
        mPath = Kt::HomeFolder() + "/show.kro";
        TakeReports();
    }

    ESaveResult Save()
    {
        DM_ShowFileSaveRequest request;
        request.mPath = mPath.c_str();
        request.mReplace = true;
        return mConsole->SaveToShowFile(request);
    }
    ELoadResult Load(ELoadOperation inOperation = eLoadOperation_Manual,
                     uint32_t inFlags = cLoadFlags_WholeShow)
    {
        return mConsole->LoadFromShowFile(inOperation, mPath.c_str(), inFlags, true, true, mStatus);
    }

    std::string mPath;
    int32_t mStatus = 0;
};

TEST_F(DM_ShowDocumentTest, WriteThenReadGivesBackTheConsoleAndItsLists)
{
    Kt::DressShow(*mConsole, 1);
    const Kt::ConsoleValues values = Kt::CaptureValues();
    const auto lists = Kt::CaptureLists(*mConsole);
    ASSERT_EQ(Save(), eSaveResult_Saved);

    Kt::DressShow(*mConsole, 2);
    ASSERT_EQ(Load(), eLoadResult_Loaded);
    EXPECT_EQ(mStatus, eShowFileStatus_Current);
    EXPECT_THAT(
        Kt::DifferingProperties(*mConsole, values, Kt::CaptureValues(), Kt::LoadResets(*mConsole)),
        IsEmpty());
    EXPECT_EQ(Kt::FirstDifference(lists, Kt::CaptureLists(*mConsole)), "");
}
} // namespace
