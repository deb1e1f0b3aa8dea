// The common library's questions and wait dialogs shown inside the window: modal, answered by
// scripted keys and clicks, asked on the GUI's thread or on another.
#include "Kt_Desk.h"

#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_WaitDialog.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using Kt::Desk;
using Kt::LogWindow;
using Kt::Raw;
using testing::IsEmpty;

constexpr uint32_t kYesNoCancel = 3;

struct BoxDesk : testing::Test
{
    Plt_HeadlessDisplay display;
    Desk desk{display, [this](const Raw& inInput)
              {
                  display.Inject(inInput);
              }};
    std::vector<std::string> log;
    LogWindow host{"host", log, Plt_RGB(30, 60, 120)};

    void SetUp() override
    {
        ASSERT_TRUE(
            host.Create("Host", "Host", kWS_Popup | kWS_Visible, 0, {0, 0, 1024, 768}, nullptr));
        desk.Pump();
        log.clear();
    }
    // A test's handler reads the test's locals, which are gone when the host is destroyed.
    void TearDown() override { host.onMessage = nullptr; }
    // The box shown now; null when none is.
    Plt_Window* Box()
    {
        for (Plt_Window* window : desk.System().TopLevelWindows())
        {
            if (window->GetClassName() == "#32770")
                return window;
        }
        return nullptr;
    }
    Cmn_DialogOwner Owner() { return reinterpret_cast<Cmn_DialogOwner>(uintptr_t{host.Handle()}); }
};

TEST_F(BoxDesk, AQuestionOnTheGUIThreadIsModalAndAnsweredByKeys)
{
    // Queued before the box opens: a click on the window below (refused while the box is up),
    // then Right to the second button and Enter.
    desk.Click(900, 50);
    desk.Key(kVK_Right);
    desk.Key(kVK_Return);
    int shownWhileAsking = 0;
    host.onMessage = [&](uint32_t inMessage, uintptr_t, intptr_t)
    {
        shownWhileAsking += inMessage == kWM_LButtonDown;
        return false;
    };
    const int answer = Cmn_Dialog::Ask(Owner(), nullptr, "Save the show?", "Question", kYesNoCancel,
                                       nullptr, nullptr, nullptr);
    EXPECT_EQ(answer, 7) << "No";
    EXPECT_EQ(shownWhileAsking, 0);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_GE(desk.System().BeepCount(), 1) << "the refused click";
}

TEST_F(BoxDesk, AQuestionFromAnotherThreadIsAnsweredByAClickOnItsButton)
{
    std::atomic<int> answer{-1};
    std::thread asker(
        [&] {
            answer =
                Cmn_Dialog::Ask(Owner(), nullptr, "Done.", "Info", 0, "Fine", nullptr, nullptr);
        });
    while (!Box())
    {
        desk.System().Queue().Wait(kPlt_Infinite);
        desk.Pump();
    }
    EXPECT_EQ(Box()->GetText(), "Info");
    // One button, centred at the bottom: 75 x 23, 12 pixels above the box's edge.
    const Plt_Rect box = Box()->GetWindowRect();
    EXPECT_EQ(box.left + box.Width() / 2, 512) << "centred over its owner";
    desk.Click(box.left + box.Width() / 2, box.bottom - 12 - 11);
    desk.Pump();
    asker.join();
    EXPECT_EQ(answer, 1);
    desk.Pump();
    EXPECT_EQ(Box(), nullptr);
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(BoxDesk, AWaitDialogShowsChangesAndClosesWhileTheGUIThreadWorks)
{
    Cmn_WaitDialog wait("Please wait while the current settings are compared...", "Please Wait...",
                        0, "");
    ASSERT_TRUE(wait.Show());
    desk.Pump();
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->GetText(), "Please Wait...");
    EXPECT_TRUE(wait.UpdateMessage("Almost done.", "Comparing"));
    desk.Pump();
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->GetText(), "Comparing");
    EXPECT_TRUE(wait.Close());
    desk.Pump();
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(wait.GetResult(), 0);
}
} // namespace
