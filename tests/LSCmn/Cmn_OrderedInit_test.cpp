#include "LSCmn/Cmn_OrderedInit.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using Cmn_OrderedInitTest = KtLog::ReportTest<>;

TEST_F(Cmn_OrderedInitTest, PriorityOutOfRangeIsAFailedAssertion)
{
    EXPECT_THROW(Cmn_OrderedInit(nullptr, static_cast<EOrderedInitPriority>(7)),
                 std::runtime_error);
    EXPECT_THROW(Cmn_OrderedInit(nullptr, static_cast<EOrderedInitPriority>(-1)),
                 std::runtime_error);
    EXPECT_THAT(mMark.Since(), testing::HasSubstr("inPriority >= EOrderedInitPriority_Run && "
                                                  "inPriority <= EOrderedInitPriority_Max"));
}

// The peer registers at priorities 3, 1 and 3 while it loads; its slots run once, lowest first,
// each in the order of registration.
TEST(Cmn_OrderedInit, SlotsRunOnceInOrder)
{
    KtLog::PeerResult peer = KtLog::RunPeer({"orderedinit", "orderedinit", "path"});
    ASSERT_EQ(peer.mExitCode, 0) << peer.mOutput;
    EXPECT_THAT(peer.mOutput, testing::StartsWith("1 3a 3b ran\nran\n"));
    std::string logPath = peer.mOutput.substr(peer.mOutput.find("ran\nran\n") + 8);
    logPath.erase(logPath.find('\n'));
    EXPECT_EQ(KtLog::Count(KtLog::ReadFile(logPath), "!sInited"), 1u);
}
