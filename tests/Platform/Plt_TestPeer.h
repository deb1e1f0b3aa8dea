// Starting a test peer program and waiting for it to be ready.
#pragma once

#include "Platform/Plt_Event.h"
#include "Platform/Plt_Process.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kt
{
// Generous bounds: CI is a busy 2-core machine.
constexpr uint32_t kPeerBound = 10000;

// A peer that is killed when the test leaves, whatever happened.
class Peer
{
public:
    explicit Peer(std::string inProgram = "plt_peer") : mProgram(std::move(inProgram)) {}
    ~Peer()
    {
        if (mProcess.IsRunning())
        {
            mProcess.Kill();
            mProcess.WaitGone(kPeerBound);
        }
    }

    // Starts the peer program with the arguments.
    bool Start(std::vector<std::string> inArguments)
    {
        inArguments.insert(inArguments.begin(), BinFolder() + "/" + mProgram);
        return mProcess.Spawn(inArguments);
    }

    // Kills it and waits until it is gone.
    bool KillAndWait() { return mProcess.Kill() && mProcess.WaitGone(kPeerBound) == 0; }

    // Its exit code once it ended within the bound; -1 otherwise.
    int ExitCode()
    {
        uint32_t code = 0;
        if (mProcess.WaitGone(kPeerBound) != 0 || !mProcess.GetExitCode(code))
            return -1;
        return static_cast<int>(code);
    }

    std::string mProgram;
    Plt_Process mProcess;
};

// The named auto-reset event by which peers say they are ready.
class ReadyEvent
{
public:
    explicit ReadyEvent(std::string inName = "Test Ready") : mName(std::move(inName))
    {
        bool existed = true;
        EXPECT_TRUE(mEvent.CreateNamed(mName, false, false, existed));
        EXPECT_FALSE(existed);
    }
    const std::string& Name() const { return mName; }
    bool Wait() { return mEvent.Wait(kPeerBound) == 0; }

private:
    std::string mName;
    Plt_Event mEvent;
};
} // namespace Kt
