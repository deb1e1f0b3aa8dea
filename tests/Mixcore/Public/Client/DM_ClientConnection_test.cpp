// A client's held requests: they go packed at the outermost release, and a wait of the holding
// thread that may block sends them first, so that none waits for as long as the thread does.
#include "Mixcore/Public/Client/DM_ClientConnection.h"
#include "Platform/Plt_Thread.h"
#include "Platform/Plt_Wait.h"
#include "tests/IPC/Kt_ServedPipe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
class DM_ClientConnectionTest : public testing::Test
{
protected:
    DM_ClientConnectionTest()
    {
        // The messages of a packed frame behind its first are taken from a run, and counted.
        mServer.mPipe.mRunTakes = SIZE_MAX;
        EXPECT_TRUE(mConnection.ConnectRequests(Kt::kServedPipeBound));
        EXPECT_TRUE(mServer.mPipe.WaitUntil([&] { return mServer.mPipe.mAnnounced == 1; }));
    }
    bool Send(uint32_t inValue)
    {
        const uint32_t request[2] = {1u | (uint32_t(eClientRequestKind_Set) << 24), inValue};
        return mConnection.Send(request, sizeof request);
    }
    bool Arrived(size_t inCount)
    {
        return mServer.mPipe.WaitUntil([&] { return mServer.mPipe.mMessages.size() >= inCount; });
    }
    uint32_t ValueOf(size_t inIndex)
    {
        uint32_t value = 0;
        std::memcpy(&value, mServer.mPipe.mMessages.at(inIndex).data() + 4, sizeof value);
        return value;
    }

    Kt::Kt_ServedServer mServer{cDMClients[eDM_Client_GUI].mRequestPipe, cRequestPipeBufferSize};
    DM_ClientConnection mConnection{eDM_Client_GUI};
};

TEST_F(DM_ClientConnectionTest, HeldRequestsGoTogetherInOrderAtTheOutermostRelease)
{
    mConnection.HoldRequests();
    EXPECT_TRUE(Send(1));
    {
        const DM_HeldRequests inner(&mConnection);
        EXPECT_TRUE(Send(2));
    }
    // Still held after the inner release: the third goes in the same frame as the first two.
    EXPECT_TRUE(Send(3));
    mConnection.ReleaseRequests();
    ASSERT_TRUE(Arrived(3));
    EXPECT_EQ(mServer.mPipe.mFromRuns.load(), 2u);
    EXPECT_EQ((std::vector<uint32_t>{ValueOf(0), ValueOf(1), ValueOf(2)}),
              (std::vector<uint32_t>{1, 2, 3}));
    // Released: a request goes on its own again.
    EXPECT_TRUE(Send(4));
    ASSERT_TRUE(Arrived(4));
    EXPECT_EQ(mServer.mPipe.mFromRuns.load(), 2u);
}

// The server's thread records on a condition, which is no wait of the platform's: only the
// holding thread's own wait can have sent the request.
TEST_F(DM_ClientConnectionTest, AWaitOfTheHoldingThreadSendsWhatIsHeldFirst)
{
    const std::vector<std::pair<const char*, std::function<void()>>> waits = {
        {"a sleep",
         []
         {
             Plt_Sleep(1);
         }},
        {"a wait with a time",
         []
         {
             Plt_WaitAny(nullptr, 0, 1);
         }},
    };
    size_t sent = 0;
    for (const auto& [name, wait] : waits)
    {
        SCOPED_TRACE(name);
        const DM_HeldRequests held(&mConnection);
        EXPECT_TRUE(Send(uint32_t(++sent)));
        wait();
        EXPECT_TRUE(Arrived(sent));
    }
}
} // namespace
