// The observer bases and the behaviours on the console's messengers and triggers, as the installer
// leaves them on a console in its block.
#include "Mixcore/Behaviours/DM_MessageBehaviours.h"

#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_TraceSink.h"
#include "Mixcore/Behaviours/DM_BehaviourInstaller.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Engine/Kt_FakeRack.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;
using testing::HasSubstr;

// Counts into a variable of the test. The base's constructor attaches the observer to the
// property, so creating one with new is enough; the counter has to outlive the last set on the
// property.
struct Kt_CountingTrigger : DM_TriggerObserver
{
    Kt_CountingTrigger(DM_Property<bool>& inProperty, int& outCount)
        : DM_TriggerObserver(inProperty), mCount(outCount)
    {
    }
    void Trigger() override { ++mCount; }
    int& mCount;
};

// Logs each change as "previous>new", with the previous value as the base hands it over, so a
// stale cache would show in the text.
struct Kt_ChangeLog : DM_CachedValueChangedBehavior<int32_t>
{
    Kt_ChangeLog(DM_Property<int32_t>& inProperty, std::vector<std::string>& outLog)
        : DM_CachedValueChangedBehavior(inProperty), mLog(outLog)
    {
    }
    void Changed(DM_Property<int32_t>*, const int32_t& inNew, const int32_t& inPrevious) override
    {
        mLog.push_back(std::to_string(inPrevious) + ">" + std::to_string(inNew));
    }
    std::vector<std::string>& mLog;
};

TEST(DM_ObserverBases, ATriggerObserverFiresOnEverySetAndAttachesOnce)
{
    DM_PropertyTestSupport::ResetProcessState();
    DM_TriggerProperty trigger;
    int fired = 0;
    auto* observer = new Kt_CountingTrigger(trigger, fired);
    EXPECT_EQ(fired, 0); // attaching runs nothing
    // The constructor has already attached this observer. Adding it again must have no effect, or
    // the four sets below would count eight.
    trigger.AddValueChangedBehavior(observer);
    // Each value comes twice in a row, so at least two of the four sets change nothing and still
    // have to fire.
    for (bool value : {false, false, true, true})
        trigger.SetValue(value);
    EXPECT_EQ(fired, 4);

    DM_BehaviorList list;
    trigger.ListBehaviors(list);
    EXPECT_EQ(list.mChain.size(), 1u);
}

TEST(DM_ObserverBases, ACachedBehaviourSeesTheValueThePreviousChangeLeft)
{
    DM_PropertyTestSupport::ResetProcessState();
    DM_Property<int32_t> level(5);
    std::vector<std::string> log;
    new Kt_ChangeLog(level, log);
    // The first entry needs the 5 that the property held when the observer was attached; the
    // second needs the cache moved on to 7 by the first change.
    level.SetValue(7);
    level.SetValue(-3);
    EXPECT_THAT(log, ElementsAre("5>7", "7>-3"));
}

TEST(DM_ObserverBases, ATextReachesRecipientsWithoutChangingTheValue)
{
    DM_PropertyTestSupport::ResetProcessState();
    DM_Messenger messenger;
    struct Recipient : DM_MessageRecipient
    {
        using DM_MessageRecipient::DM_MessageRecipient;
        void OnText(const Cmn_String& inText) override { mTexts.push_back(inText.c_str()); }
        std::vector<std::string> mTexts;
    };
    int fired = 0;
    auto* recipient = new Recipient(messenger);
    // A value observer on the same messenger shows that a text takes a separate path: the
    // recipient gets it, while the trigger count stays at 0.
    new Kt_CountingTrigger(messenger, fired);
    messenger.SendTextMessage("hello", kClientMask_DataModel);
    EXPECT_THAT(recipient->mTexts, ElementsAre("hello"));
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(messenger.GetValue());
}

class DM_MessageBehavioursTest : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        // The base builds the console before the behaviours are installed on it. The sender is
        // cleared last, so that the tests see only messages caused by their own steps.
        Kt::ConsoleInBlock::SetUp();
        DM_PropertyBase::SetMsgSender(&mSender);
        DM_InstallBehaviours(mConsole);
        mSender.mMessages.clear();
    }
    void TearDown() override
    {
        // The sender is a member of this fixture and a test's rack is a local variable, so the
        // global pointers to them are reset here. The terminal flag is process-wide too and would
        // carry over into later tests.
        DM_PropertyBase::SetMsgSender(nullptr);
        resetTraceHandleStrategy();
        gFXRack = nullptr;
        Cmn_Log::TraceInTerminal = false;
        Kt::ConsoleInBlock::TearDown();
    }
    static bool IsText(const Kt::Kt_Message& inMessage)
    {
        // A message counts as a text when the top three bits of its header are 011 and its last
        // byte is zero. Sent() relies on that zero, since it reads the bytes as a C string.
        return (inMessage.mHeader & 0xE0000000u) == 0x60000000u && !inMessage.mBytes.empty() &&
               inMessage.mBytes.back() == 0;
    }
    // The texts sent to the clients, each with its property and mask.
    std::vector<std::string> Sent() const
    {
        // Each entry reads id/mask:text; a text "line" sent to mask 16 becomes the property's ID
        // followed by "/16:line".
        std::vector<std::string> sent;
        for (const Kt::Kt_Message& message : mSender.mMessages)
            if (IsText(message))
                sent.push_back(std::to_string(message.mHeader & DM_PropertyBase::cPropertyIDMask) +
                               "/" + std::to_string(message.mMask) + ":" +
                               reinterpret_cast<const char*>(message.mBytes.data()));
        return sent;
    }
    static std::string Id(const DM_PropertyBase& inProperty)
    {
        return std::to_string(inProperty.GetPropertyID());
    }

    Kt::Kt_RecordingSender mSender;
};

TEST_F(DM_MessageBehavioursTest, TheLinkProgramAloneHearsItsSettingsAsTexts)
{
    DM_LinkProgramSettings& link = mConsole->mLinkProgram;
    // The switch is inverted rather than set to a fixed value, so that this is a change whatever
    // the console starts with.
    link.mIsEnabled.SetValue(!link.mIsEnabled.GetValue());
    const bool enabled = link.mIsEnabled.GetValue();
    link.mTCPPort.SetValue(4000);
    DM_Name<64> name;
    std::memset(name.mText, 'n', sizeof(name.mText)); // fills the field, no terminator
    link.mSystemName.SetValue(name);
    DM_ResetLinkTerminalConsoleTrigger(*mConsole).SetValue(false);
    mConsole->mSupportMode.SetValue(!mConsole->mSupportMode.GetValue());

    std::vector<std::string> texts;
    // Only texts to mask 8 are compared, in the order of the sets above. The loop at the end
    // catches a text to any other mask, which this filter would drop unnoticed.
    for (const std::string& sent : Sent())
        if (sent.find("/8:") != std::string::npos)
            texts.push_back(sent);
    EXPECT_THAT(texts, ElementsAre(Id(link.mIsEnabled) + "/8:\r" + (enabled ? "1" : "0"),
                                   Id(link.mTCPPort) + "/8:\r4000",
                                   Id(link.mSystemName) + "/8:\r" + std::string(64, 'n'),
                                   Id(DM_ResetLinkTerminalConsoleTrigger(*mConsole)) + "/8:\r0",
                                   Id(mConsole->mSupportMode) + "/8:\r" +
                                       (mConsole->mSupportMode.GetValue() ? "1" : "0")));
    for (const Kt::Kt_Message& message : mSender.mMessages)
        if (IsText(message) && message.mMask != 8)
            ADD_FAILURE() << "a text went to mask " << message.mMask;
}

TEST_F(DM_MessageBehavioursTest, AHistoryCommentIsKeptUnlessEmpty)
{
    // The empty text has to come first: once a comment is kept, the check could no longer tell
    // whether the empty one was ignored.
    DM_HistoryCommentMessenger(*mConsole).SendTextMessage("", kClientMask_DataModel);
    EXPECT_FALSE(mConsole->HasHistoryComments());
    DM_HistoryCommentMessenger(*mConsole).SendTextMessage("renamed", kClientMask_DataModel);
    EXPECT_TRUE(mConsole->HasHistoryComments());
}

TEST_F(DM_MessageBehavioursTest, TraceLinesAreRepeatedToTheAutomaticTestProgramOnly)
{
    DM_TraceMessenger(*mConsole).SendTextMessage("line", kClientMask_DataModel);
    // The line leaves under the ID of the trace output property, not that of the messenger it came
    // in on, and without the leading carriage return that the link program's texts have.
    EXPECT_THAT(Sent(), ElementsAre(Id(DM_AutoTestTraceOutput(*mConsole)) + "/16:line"));
}

TEST_F(DM_MessageBehavioursTest, TheConsoleResetsReachTheTerminalAndThePlugInHost)
{
    // The mark limits the search to what is logged from here on, so earlier output cannot satisfy
    // the check.
    const KtLog::Mark mark;
    DM_ResetDataModelConsoleTrigger(*mConsole).SetValue(false);
    EXPECT_TRUE(Cmn_Log::TraceInTerminal);
    EXPECT_THAT(mark.Since(), HasSubstr("New console window."));

    // Without a rack the reset is reported instead of carried out. TakeReports() collects that
    // expected report before the rack is put in place.
    gFXRack = nullptr;
    DM_ResetPlugInHostConsoleTrigger(*mConsole).SetValue(false);
    EXPECT_THAT(TakeReports(), HasSubstr("gFXRack"));
    Kt_FakeRack rack;
    gFXRack = &rack;
    DM_ResetPlugInHostConsoleTrigger(*mConsole).SetValue(false);
    // The same value is set a second time on purpose: each set has to reach the rack, which gives
    // two resets.
    DM_ResetPlugInHostConsoleTrigger(*mConsole).SetValue(false);
    EXPECT_EQ(rack.mConsoleResets, 2);
}

// The log marker: the text becomes a failure report of the log, which the log scan lists; the
// property's value stays as it was.
TEST_F(DM_MessageBehavioursTest, AManualAssertTextMarksTheLog)
{
    // Taken before the text is sent, so both lines found below stem from this one message.
    const KtLog::Mark mark;
    DM_ManualAssert(*mConsole).SendTextMessage("making a manual assert", kClientMask_DataModel);
    EXPECT_THAT(mark.Since(), HasSubstr("REPORT >>> Failed Assert!"));
    EXPECT_THAT(mark.Since(), HasSubstr("making a manual assert"));
    EXPECT_FALSE(DM_ManualAssert(*mConsole).GetValue());
}

TEST_F(DM_MessageBehavioursTest, AutomaticTestCommandsGoToTheProcessor)
{
    struct Processor : DM_IF_AutoTestProcessing
    {
        void Request(const Cmn_String& inCommand) override
        {
            mCommands.push_back(inCommand.c_str());
        }
        std::vector<std::string> mCommands;
    } processor;
    // The processor is a local object, so the global pointer is cleared again before the test
    // ends; the commands stay readable in the object itself.
    gDM_AutoTestProcessing = &processor;
    DM_AutoTestCommandMessenger(*mConsole).SendTextMessage("a", kClientMask_DataModel);
    DM_AutoTestCommandMessenger(*mConsole).SendTextMessage("b", kClientMask_DataModel);
    gDM_AutoTestProcessing = nullptr;
    EXPECT_THAT(processor.mCommands, ElementsAre("a", "b"));
}
} // namespace
