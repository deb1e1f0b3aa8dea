// Windows in the tests: the windows of a peer, and a window of the test that records what it
// is sent.
#pragma once

#include "IPC/IPC_MessageWindow.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "tests/Platform/Plt_TestPeer.h"
#include "tests/Support/Kt_Child.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace KtIPC
{
struct PeerWindows
{
    int32_t mPid = 0;
    std::vector<Plt_WindowHandle> mHandles;
};

// The peer's "ready <pid> <handle>..." line.
inline PeerWindows ReadyLine(Kt::Child& inPeer)
{
    PeerWindows windows;
    std::string line, word;
    EXPECT_TRUE(inPeer.ReadLine(line, Kt::kPeerBound));
    std::istringstream words(line);
    words >> word >> windows.mPid;
    EXPECT_EQ("ready", word) << line;
    Plt_WindowHandle handle;
    while (words >> handle)
        windows.mHandles.push_back(handle);
    return windows;
}

// The peer's next line.
inline std::string NextLine(Kt::Child& inPeer)
{
    std::string line;
    EXPECT_TRUE(inPeer.ReadLine(line, Kt::kPeerBound));
    return line;
}

class RecordingWindow : public IPC_MessageWindow
{
public:
    // Serves the window until it has recorded inCount messages; false when they did not come in
    // time.
    bool WaitFor(size_t inCount)
    {
        Plt_Waitable wait = GetEventToWaitOn();
        while (mMessages.size() < inCount)
        {
            if (Plt_WaitAny(&wait, 1, Kt::kPeerBound) != 0)
                return false;
            RespondToEvent();
        }
        return true;
    }

    std::vector<Plt_PostedMessage> mMessages;

protected:
    void OnMessage(uint32_t inMessage, uint32_t inWParam, int32_t inLParam) override
    {
        mMessages.push_back({inMessage, inWParam, inLParam});
    }
};
} // namespace KtIPC
