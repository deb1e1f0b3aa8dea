#include "Hookvane/RequestThread.h"

#include "Hookvane/ShellShared.h"
#include "LSCmn/Cmn_Registry.h"
#include "Shared/LS_Startel.h"

#include <gtest/gtest.h>

namespace
{
constexpr uint32_t cBound = 30000;

bool IsSet(IPC_Event& inEvent)
{
    return inEvent.WaitForEvent(0);
}

// A request thread serving a shared state of its own, with the pause cleared so that a request's
// effect on it shows.
class RequestThreadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        mShared.PauseEvent().ResetEvent();
        mThread = CreateKeyBoardFilterThread(mShared, mThreadID);
        ASSERT_NE(mThread, nullptr);
    }
    void TearDown() override
    {
        StopKeyBoardFilterThread();
        EXPECT_EQ(Plt_WaitForThread(mThread, cBound), ePlt_ThreadWait_Ended);
        Plt_CloseThread(mThread);
    }
    // Posts the requests, then quit all, and waits until the thread has served them.
    void Serve(std::initializer_list<int32_t> inCommands)
    {
        for (int32_t command : inCommands)
            ASSERT_TRUE(LS_Startel::Request(static_cast<EStartelCommand>(command), 0));
        ASSERT_TRUE(LS_Startel::Request(eStartelCommand_QuitAll, 0));
        ASSERT_TRUE(mShared.QuitAllEvent().WaitForEvent(cBound));
    }

    ShellShared mShared;
    Plt_ThreadHandle mThread = nullptr;
    uint32_t mThreadID = 0;
};
} // namespace

TEST_F(RequestThreadTest, RestartAndShutDownSetTheirEventsAndQuitAll)
{
    struct Case
    {
        EStartelCommand mCommand;
        bool mShutdown;
        bool mRestart;
    };
    const Case cases[] = {
        {eStartelCommand_Restart, true, true},
        {eStartelCommand_ShutDown, true, false},
        {eStartelCommand_QuitAll, false, false},
    };
    for (const Case& test : cases)
    {
        for (IPC_Event* event : {&mShared.QuitAllEvent(), &mShared.ShutdownEvent(),
                                 &mShared.RestartEvent(), &mShared.PauseEvent()})
            event->ResetEvent();
        ASSERT_TRUE(LS_Startel::Request(test.mCommand, 0));
        ASSERT_TRUE(mShared.QuitAllEvent().WaitForEvent(cBound)) << test.mCommand;
        EXPECT_TRUE(IsSet(mShared.PauseEvent())) << test.mCommand;
        EXPECT_EQ(IsSet(mShared.ShutdownEvent()), test.mShutdown) << test.mCommand;
        EXPECT_EQ(IsSet(mShared.RestartEvent()), test.mRestart) << test.mCommand;
    }
}

TEST_F(RequestThreadTest, TheDataModelsSaveReportsReachTheSharedState)
{
    Serve({eStartelCommand_MixcoreSavingStarted, eStartelCommand_MixcoreSavingEnded});
    EXPECT_FALSE(mShared.IsMixcoreSaving());
    EXPECT_TRUE(mShared.MixcoreSaveCompleted());
}

TEST_F(RequestThreadTest, ClearConsoleRequestsAreNotedWithTheirSender)
{
    ASSERT_TRUE(LS_Startel::Request(eStartelCommand_ClearConsoleAndRestartByScript, 0));
    ASSERT_TRUE(mShared.QuitAllEvent().WaitForEvent(cBound));
    bool byScript = false;
    EXPECT_TRUE(mShared.ShouldClearConsoleAndRestart(byScript));
    EXPECT_TRUE(byScript);
}

TEST_F(RequestThreadTest, CodesWithoutACommandChangeNothing)
{
    Serve({0, 14, 76, 200});
    EXPECT_FALSE(IsSet(mShared.ShutdownEvent()));
    EXPECT_FALSE(IsSet(mShared.RestartEvent()));
    bool byScript = false;
    EXPECT_FALSE(mShared.ShouldClearConsoleAndRestart(byScript));
}

TEST_F(RequestThreadTest, ASecondThreadEndsAtOnceAndTheFirstKeepsServing)
{
    uint32_t secondID = 0;
    ShellShared other;
    Plt_ThreadHandle second = CreateKeyBoardFilterThread(other, secondID);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Plt_WaitForThread(second, cBound), ePlt_ThreadWait_Ended);
    Plt_CloseThread(second);
    Serve({});
}

TEST_F(RequestThreadTest, TheEndOfTheThreadQuitsAll)
{
    StopKeyBoardFilterThread();
    EXPECT_EQ(Plt_WaitForThread(mThread, cBound), ePlt_ThreadWait_Ended);
    EXPECT_TRUE(IsSet(mShared.QuitAllEvent()));
    EXPECT_TRUE(IsSet(mShared.PauseEvent()));
    // Nobody takes requests any more.
    EXPECT_FALSE(LS_Startel::Request(eStartelCommand_QuitAll, 0));
}
