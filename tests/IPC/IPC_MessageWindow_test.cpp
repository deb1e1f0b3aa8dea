#include "IPC/IPC_MessageWindow.h"
#include "tests/IPC/Kt_IPCLog.h"
#include "tests/IPC/Kt_WindowSupport.h"
#include "tests/Support/Kt_Child.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>

TEST(IPC_MessageWindow, WindowsAreFoundByClassAndTitleAndGoWithTheirOwner)
{
    Kt::Child peer("ipc_window_peer",
                   {"window", "0", "Kt Class A", "Title 1", "1", "Kt Class B", "Title 2", "0"});
    KtIPC::PeerWindows windows = KtIPC::ReadyLine(peer);
    ASSERT_EQ(2u, windows.mHandles.size());
    const Plt_WindowHandle first = windows.mHandles[0], second = windows.mHandles[1];

    const std::string_view title1 = "Title 1", title2 = "Title 2", other = "Title 3";
    EXPECT_EQ(first, Plt_FindWindow("Kt Class A", &title1));
    EXPECT_EQ(kPlt_NoWindow, Plt_FindWindow("Kt Class A", &title2));
    EXPECT_EQ(kPlt_NoWindow, Plt_FindWindow("Kt Class B", &other));
    EXPECT_EQ(second, Plt_FindWindow("Kt Class B", nullptr));
    EXPECT_EQ(kPlt_NoWindow, Plt_FindWindow("kt class b", nullptr));
    EXPECT_EQ(windows.mPid, Plt_WindowProcessId(first));
    EXPECT_EQ(windows.mPid, Plt_WindowProcessId(second));
    for (Plt_WindowHandle special : {0u, 1u, 0xFFFFFFFEu, 0xFFFFFFFFu})
        EXPECT_EQ(0, Plt_WindowProcessId(special)) << special;

    // A window that ends with its owner, however it ends, is gone for everybody.
    peer.Kill(SIGKILL);
    peer.Wait();
    EXPECT_EQ(kPlt_NoWindow, Plt_FindWindow("Kt Class A", nullptr));
    EXPECT_EQ(0, Plt_WindowProcessId(first));
    EXPECT_FALSE(Plt_PostWindowMessage(first, {kWM_App, 1, 2}));
}

TEST(IPC_MessageWindow, MessagesArriveInOrderAndTheWindowsOwnerCanHideIt)
{
    KtIPC::RecordingWindow window;
    ASSERT_TRUE(window.Create("Kt Own Class", "Own", true));
    for (int32_t i = 0; i < 5; ++i)
        ASSERT_TRUE(Plt_PostWindowMessage(window.GetHandle(), {kWM_App, 3, -i}));
    ASSERT_TRUE(window.WaitFor(5));
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ((Plt_PostedMessage{kWM_App, 3, -i}), window.mMessages[static_cast<size_t>(i)]);

    auto visible = [&]
    {
        std::vector<Plt_WindowInfo> all;
        EXPECT_TRUE(Plt_ListWindows(all));
        for (const Plt_WindowInfo& info : all)
            if (info.mHandle == window.GetHandle())
                return info.mVisible;
        ADD_FAILURE() << "the window is not listed";
        return false;
    };
    EXPECT_TRUE(visible());
    ASSERT_TRUE(window.SetVisible(false));
    EXPECT_FALSE(visible());
    // Hidden, it still takes messages.
    ASSERT_TRUE(Plt_PostWindowMessage(window.GetHandle(), {kWM_App, 4, 4}));
    ASSERT_TRUE(window.WaitFor(6));

    const Plt_WindowHandle handle = window.GetHandle();
    window.Destroy();
    EXPECT_FALSE(Plt_PostWindowMessage(handle, {kWM_App, 4, 4}));
}

// A window whose owner is busy keeps what other programs post to it, thousands of messages, and
// hands them over in order once its owner serves it again.
TEST(IPC_MessageWindow, PostsToABusyWindowAreKeptUntilItsOwnerServesIt)
{
    constexpr uint32_t kCount = 3000;
    KtIPC::RecordingWindow window;
    ASSERT_TRUE(window.Create("Kt Busy Class", "Busy"));
    std::string output;
    ASSERT_EQ(0,
              Kt::RunProgram("ipc_window_peer",
                             {"post", std::to_string(window.GetHandle()), std::to_string(kCount)},
                             &output));
    EXPECT_EQ("posted " + std::to_string(kCount) + "\n", output);
    ASSERT_TRUE(window.WaitFor(kCount));
    for (uint32_t i = 0; i < kCount; ++i)
        ASSERT_EQ((Plt_PostedMessage{kWM_App, i, -static_cast<int32_t>(i)}), window.mMessages[i]);
}

TEST(IPC_MessageWindow, AMessageOfAnotherUserIsRefusedAndTraced)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "posting as a second user id needs root";
    KtIPC::RecordingWindow window;
    ASSERT_TRUE(window.Create("Kt Refusing Class", "Refusing"));
    int code = Kt::RunProgram("ipc_window_peer", {"otheruser", std::to_string(window.GetHandle())});
    if (code == 77)
        GTEST_SKIP() << "this system would not let the peer change to the user nobody";
    ASSERT_EQ(0, code);

    // Ours comes after the refused one, so both have been taken once ours is there.
    ASSERT_TRUE(Plt_PostWindowMessage(window.GetHandle(), {kWM_App, 2, 0}));
    ASSERT_TRUE(window.WaitFor(1));
    ASSERT_EQ(1u, window.mMessages.size());
    EXPECT_EQ((Plt_PostedMessage{kWM_App, 2, 0}), window.mMessages[0]);
    EXPECT_TRUE(KtIPC::LogHas("IPC_MessageWindow 'Kt Refusing Class' refused a message of "
                              "another user (user 65534"));
}
