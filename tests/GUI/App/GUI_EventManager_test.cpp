// The GUI's event manager holds the requests that a handler makes while it is served: they reach
// the data model together, in one packed frame, once the handler is done.
#include "GUI/App/GUI_EventManager.h"
#include "LSCmn/Cmn_ScopeExit.h"
#include "Platform/Plt_Event.h"
#include "tests/IPC/Kt_ServedPipe.h"

#include <gtest/gtest.h>

namespace
{
// A handler that sends two requests when its event is set.
class Kt_TwoRequests : public IF_EventHandler
{
public:
    explicit Kt_TwoRequests(DM_ClientConnection& inConnection) : mConnection(inConnection)
    {
        mEvent.CreateUnnamed(false, true);
    }
    Plt_Waitable GetEventToWaitOn() override { return mEvent.Waitable(); }
    void RespondToEvent() override
    {
        const uint32_t request[2] = {1u | (uint32_t(eClientRequestKind_Set) << 24), 7};
        EXPECT_TRUE(mConnection.Send(request, sizeof request));
        EXPECT_TRUE(mConnection.Send(request, sizeof request));
    }

private:
    DM_ClientConnection& mConnection;
    Plt_Event mEvent;
};

TEST(GUI_EventManager, TheRequestsOfOneHandlerGoTogetherWhenItHasBeenServed)
{
    // The managers here publish themselves over the one the GUI's application made in an earlier
    // test of the process, and unpublish themselves as they go: that one is put back after them.
    IF_EventManager* const published = gIF_EventManager;
    const Cmn_ScopeExit putBack([published] { gIF_EventManager = published; });
    Kt::Kt_ServedServer server(cDMClients[eDM_Client_GUI].mRequestPipe, cRequestPipeBufferSize);
    server.mPipe.mRunTakes = SIZE_MAX;
    DM_ClientConnection connection(eDM_Client_GUI);
    ASSERT_TRUE(connection.ConnectRequests(Kt::kServedPipeBound));
    ASSERT_TRUE(server.mPipe.WaitUntil([&] { return server.mPipe.mAnnounced == 1; }));
    Kt_TwoRequests handler(connection);
    GUI_EventManager manager;
    manager.HoldRequestsOf(&connection);
    ASSERT_TRUE(manager.RegisterHandler(&handler));
    EXPECT_EQ(manager.ProcessOneEvent(0), eIF_Event_Handled);
    manager.UnregisterHandler(&handler);
    ASSERT_TRUE(server.mPipe.WaitUntil([&] { return server.mPipe.mMessages.size() == 2; }));
    // The second came in the first's frame (taken from its run).
    EXPECT_EQ(server.mPipe.mFromRuns.load(), 1u);
}
} // namespace
