// The plug-in host window watcher with a real stand-in of the plug-in host: a peer that holds the
// host's marker and owns one visible and one hidden window, and says each message they get.
#include "GUI/App/GUI_PaliskWindowWatcher.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "tests/Support/Kt_Child.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
const std::string cForeground = "message " + std::to_string(kPlt_WM_SetForeground) + " 0 0";
const std::string cSentinel = "message " + std::to_string(kWM_App) + " 7 0";

class PaliskWatcher : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string ready;
        ASSERT_TRUE(mPeer.ReadLine(ready));
        std::istringstream fields(ready);
        std::string word;
        int32_t pid = 0;
        fields >> word >> pid >> mVisible;
        ASSERT_EQ(word, "ready");
    }

    // The next message the host's windows got; a sentinel posted after the idle steps marks the
    // end of what they sent.
    std::string NextMessage()
    {
        std::string line;
        EXPECT_TRUE(mPeer.ReadLine(line));
        return line;
    }
    void PostSentinel() { ASSERT_TRUE(Plt_PostWindowMessage(mVisible, {kWM_App, 7, 0})); }

    Kt::Child mPeer{"ipc_window_peer",
                    {"marker", "Kestro Process Palisk", "window", "0", "PH Main Window Class",
                     "Palisk", "1", "PH Other", "Hidden", "0"}};
    Plt_WindowHandle mVisible = kPlt_NoWindow;
    int32_t mState = 2;
    uint64_t mNow = 1000;
    GUI_PaliskWindowWatcher mWatcher{[this] { return mState; },
                                     [this]
                                     {
                                         return mNow;
                                     }};
};
} // namespace

TEST_F(PaliskWatcher, AVisibleHostWindowComesForwardAtOnceThenAtMostOnceAMinute)
{
    mWatcher.OnIdle();
    EXPECT_EQ(NextMessage(), cForeground);

    // Checked again two seconds later, and every two seconds; forward again after a minute.
    mNow += 1000;
    mWatcher.OnIdle();
    mNow += 1500;
    mWatcher.OnIdle();
    PostSentinel();
    EXPECT_EQ(NextMessage(), cSentinel);
    mNow = 1000 + 60000 + 1;
    mWatcher.OnIdle();
    EXPECT_EQ(NextMessage(), cForeground);
}

TEST_F(PaliskWatcher, SettledRacksForgetTheWindowsAndBringNothingForward)
{
    mWatcher.OnIdle();
    EXPECT_EQ(NextMessage(), cForeground);

    mState = 0;
    mNow += 5000;
    mWatcher.OnIdle();
    PostSentinel();
    EXPECT_EQ(NextMessage(), cSentinel);

    // Busy again ("Inactive - Constructing"): the window counts as new.
    mState = 6;
    mWatcher.OnIdle();
    EXPECT_EQ(NextMessage(), cForeground);
}
