// The application's idle work and command answers, in the test process's own application object.
#include "GUI/App/GUIApp.h"
#include "GUI/App/GUI_IdleTarget.h"
#include "GUI/Toolkit/Page/GUI_CommandHandler.h"
#include "LSCmn/Cmn_String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Logs itself before running its step, so a target whose step changes the set still appears in the
// log of that walk.
class Target : public GUI_IdleTarget
{
public:
    explicit Target(std::vector<const Target*>& inLog) : mLog(inLog) {}
    void OnIdle() override
    {
        mLog.push_back(this);
        if (mStep)
            mStep();
    }
    std::function<void()> mStep;

private:
    std::vector<const Target*>& mLog;
};

// Records the command before running its step, so the step already sees its own call counted.
class Handler : public GUI_CommandHandler
{
public:
    void OnCommand(int32_t inArgument, const Cmn_String& inText) override
    {
        mArguments.push_back(inArgument);
        mTexts.push_back(inText.c_str());
        if (mStep)
            mStep();
    }
    std::vector<int32_t> mArguments;
    std::vector<std::string> mTexts;
    std::function<void()> mStep;
};
} // namespace

TEST(GUIAppIdle, ATargetThatChangesTheSetEndsTheWalkAndTheNextWalkStartsOver)
{
    std::vector<const Target*> log;
    std::vector<std::unique_ptr<Target>> targets;
    for (int i = 0; i < 4; ++i)
        targets.push_back(std::make_unique<Target>(log));
    std::vector<const Target*> order;
    for (const auto& target : targets)
        order.push_back(target.get());
    // The walk goes by address, not by creation, so the expected order has to be sorted the same
    // way.
    std::sort(order.begin(), order.end());

    // The second in the walk's order adds a target in its step.
    std::unique_ptr<Target> added;
    Target* changer = const_cast<Target*>(order[1]);
    changer->mStep = [&]
    {
        if (!added)
            added = std::make_unique<Target>(log);
    };
    // True says that work is left: the walk broke off after the second target and two of the four
    // were not reached.
    EXPECT_TRUE(theApp.OnIdle(0));
    EXPECT_EQ(log, std::vector<const Target*>(order.begin(), order.begin() + 2));

    log.clear();
    // The changer finds its target already added and changes nothing, so this walk gets through
    // all five and reports false.
    EXPECT_FALSE(theApp.OnIdle(1));
    EXPECT_EQ(log.size(), 5u);
    EXPECT_TRUE(std::is_sorted(log.begin(), log.end()));

    // A target that removes itself ends the walk too.
    log.clear();
    changer->mStep = [&]
    {
        added.reset();
    };
    // By address the added target may come before or after the changer, so the log's length
    // varies; its last entry does not.
    theApp.OnIdle(2);
    EXPECT_EQ(log.back(), changer);
}

TEST(GUIAppCommands, OnlyARegisteredHandlerAnswersItsRecordsOfTheGUIDomain)
{
    auto handler = std::make_unique<Handler>();
    Handler other;
    // The first number is the domain, 9 for the GUI, and the second the key of the handler meant.
    const int32_t record[5] = {9, handler->GetCommandKey(), 0, 0, 0};
    EXPECT_TRUE(theApp.DispatchCommand(record, 42, "text"));
    EXPECT_EQ(handler->mArguments, std::vector<int32_t>{42});
    EXPECT_EQ(handler->mTexts, std::vector<std::string>{"text"});
    EXPECT_TRUE(other.mArguments.empty());

    // The key fits, but domain 8 is not the GUI's, so the handler must not be called.
    const int32_t otherDomain[5] = {8, handler->GetCommandKey(), 0, 0, 0};
    EXPECT_FALSE(theApp.DispatchCommand(otherDomain, 1, ""));
    EXPECT_EQ(handler->mArguments.size(), 1u);

    // With the handler gone its key leads nowhere, and the record that was answered before is
    // refused.
    handler.reset();
    EXPECT_FALSE(theApp.DispatchCommand(record, 2, ""));
}

// A posted command waits for the run loop's turn; one posted while the posted ones run waits for
// the next turn, and one whose handler went meanwhile is dropped.
TEST(GUIAppCommands, APostedCommandRunsAtTheLoopsNextTurnOnlyForALivingHandler)
{
    Handler first;
    auto second = std::make_unique<Handler>();
    theApp.PostCommand(first.GetCommandKey(), "one");
    theApp.PostCommand(second->GetCommandKey(), "two");
    // Posts again on the first text alone; without that check each turn would queue another
    // command.
    first.mStep = [&]
    {
        if (first.mTexts.size() == 1)
            theApp.PostCommand(first.GetCommandKey(), "again");
    };
    EXPECT_TRUE(first.mTexts.empty()) << "nothing runs at the post";
    // Goes between the post and the turn, so "two" finds no handler.
    second.reset();
    theApp.RunPostedCommands();
    EXPECT_EQ(first.mTexts, std::vector<std::string>{"one"});
    theApp.RunPostedCommands();
    EXPECT_EQ(first.mTexts, (std::vector<std::string>{"one", "again"}));
    theApp.RunPostedCommands();
    EXPECT_EQ(first.mTexts.size(), 2u);
}
