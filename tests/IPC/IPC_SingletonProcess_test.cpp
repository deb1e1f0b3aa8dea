#include "IPC/IPC_SingletonProcess.h"
#include "Platform/Plt_SystemActions.h"
#include "tests/IPC/Kt_IPCLog.h"
#include "tests/Platform/Plt_TestPeer.h"

#include <gtest/gtest.h>

TEST(IPC_SingletonProcess, ASecondInstanceSeesTheFirstUntilItEnds)
{
    uint32_t pid = 0;
    EXPECT_FALSE(IPC_SingletonProcess::ProbeExistance("Kestro Process Test", pid));
    Kt::ReadyEvent ready;
    Kt::Peer first("ipc_peer");
    ASSERT_TRUE(first.Start({"singleton", "Kestro Process Test", ready.Name()}));
    ASSERT_TRUE(ready.Wait());

    {
        IPC_SingletonProcess second("Kestro Process Test");
        EXPECT_TRUE(second.IsAlreadyRunning());
    }
    ASSERT_TRUE(IPC_SingletonProcess::ProbeExistance("Kestro Process Test", pid));
    EXPECT_EQ(static_cast<uint32_t>(first.mProcess.Pid()), pid);
    Kt::Peer third("ipc_peer");
    ASSERT_TRUE(third.Start({"singleton", "Kestro Process Test", ready.Name()}));
    EXPECT_EQ(1, third.ExitCode());

    ASSERT_TRUE(first.KillAndWait());
    IPC_SingletonProcess after("Kestro Process Test");
    EXPECT_FALSE(after.IsAlreadyRunning());
    ASSERT_TRUE(IPC_SingletonProcess::ProbeExistance("Kestro Process Test", pid));
    EXPECT_EQ(static_cast<uint32_t>(Plt_CurrentProcessId()), pid);
}

TEST(IPC_SingletonProcess, ShutDownAsksTheMachineForWhatTheFlagsSay)
{
    Plt_RecordingSystemActions machine;
    struct
    {
        uint32_t mFlags;
        EPlt_PowerAction mAction;
        bool mForce;
    } cases[] = {
        {IPC_SingletonProcess::kLogOff, ePlt_PowerAction_LogOff, false},
        {IPC_SingletonProcess::kShutDown, ePlt_PowerAction_ShutDown, false},
        {IPC_SingletonProcess::kReboot | IPC_SingletonProcess::kForce, ePlt_PowerAction_Reboot,
         true},
        {IPC_SingletonProcess::kShutDown | IPC_SingletonProcess::kPowerOff,
         ePlt_PowerAction_PowerOff, false},
        {IPC_SingletonProcess::kShutDown | IPC_SingletonProcess::kForceIfHung,
         ePlt_PowerAction_ShutDown, true},
    };
    for (const auto& test : cases)
        EXPECT_TRUE(IPC_SingletonProcess::ShutDown(test.mFlags)) << test.mFlags;
    std::vector<Plt_RecordingSystemActions::Request> requests = machine.Requests();
    ASSERT_EQ(std::size(cases), requests.size());
    for (size_t i = 0; i < requests.size(); ++i)
    {
        EXPECT_EQ(cases[i].mAction, requests[i].mPower) << cases[i].mFlags;
        EXPECT_EQ(cases[i].mForce, requests[i].mForce) << cases[i].mFlags;
    }
    EXPECT_TRUE(KtIPC::LogHas("Shutdown successfuly requested to Windows...!"));

    machine.SetResult(false);
    EXPECT_FALSE(IPC_SingletonProcess::ShutDown(IPC_SingletonProcess::kReboot));
    EXPECT_TRUE(KtIPC::LogHas("Shutdown request failed: "));
}
