// Command records in text form, the command receiver, and the messengers.
#include "Mixcore/Public/Messages/DM_CommandMessage.h"
#include "Mixcore/Public/Messages/DM_Messenger.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/Kt_TextMessages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

namespace
{
// Follows a command record from its numbers to text and back, then through a DM_Commander, which
// gives a record it can parse to its receiver and any other text to its behaviour chain. The
// messenger tests check which clients a send reaches and that local delivery stays local. Results
// come from the fake sender, from the log since a mark, and from the shared event list, to which
// receivers, behaviours and the sender all append.
const char* const kArgumentFailure = "'message.Pop(arguments[argumentNumber - 1])' failed";
const char* const kDomainFailure = "'message.Pop(messageType)' failed";
// The domain's pop has a check of its own inside this one. A missing domain is therefore reported
// twice, a missing command once.
const char* const kCommandFailure =
    "'message.Pop(messageSubType) && CMN_VERIFY(message.Pop(messageType))' failed";

TEST(DM_CommandMessageTest, ARecordTravelsAsItsTextAndFiveCarriageReturnNumbers)
{
    // Domain and command come before the three arguments, and an empty text leaves the message
    // starting with a carriage return.
    EXPECT_EQ(std::string(DM_Commander::ConvertToString(DM_Command{5, 44, {0, 47, 0}}, "").c_str()),
              "\r5\r44\r0\r47\r0");

    struct Case
    {
        const char* mText;
        DM_Command mCommand;
    } cases[] = {
        {"", {5, 44, {0, 47, 0}}},
        {"two\rlines", {-1, 2147483647, {-2147483647 - 1, 3, -4}}},
        {"tail\r", {0, 0, {0, 0, 0}}},
    };
    // The numbers are taken from the end, so a carriage return inside the text, or as its last
    // character, stays part of the text.
    for (const Case& c : cases)
    {
        DM_Command command;
        // Starts with words in it, so the case with an empty text proves that the output is
        // overwritten.
        Cmn_String text("untouched");
        ASSERT_TRUE(DM_Commander::ConvertFromString(
            DM_Commander::ConvertToString(c.mCommand, c.mText), command, text));
        EXPECT_EQ(command, c.mCommand) << c.mText;
        EXPECT_EQ(std::string(text.c_str()), c.mText);
    }
}

TEST(DM_CommandMessageTest, AMessageWithoutFiveNumbersFailsWithTheFailuresOfEachPop)
{
    struct Case
    {
        const char* mMessage;
        size_t mArgumentFailures;
        bool mDomainFailure;
    } cases[] = {
        {"no separator at all", 3, false},
        {"\r7", 2, false},
        {"\r1\r2\r3\r4", 0, true},
    };
    // Pops run from the last argument back to the domain. "\r7" fills one argument, so two fail
    // and then the command fails, before the domain is tried. With four numbers the arguments and
    // the command succeed and the domain is what is missing.
    for (const Case& c : cases)
    {
        KtLog::Mark mark;
        // The nines must survive: even when some numbers were popped, a failed conversion leaves
        // the caller's record and text as they were.
        DM_Command command{9, 9, {9, 9, 9}};
        Cmn_String text("untouched");
        EXPECT_FALSE(DM_Commander::ConvertFromString(c.mMessage, command, text));
        const std::string log = mark.Since();
        EXPECT_EQ(KtLog::Count(log, kArgumentFailure), c.mArgumentFailures) << c.mMessage;
        EXPECT_EQ(KtLog::Count(log, kDomainFailure), c.mDomainFailure ? 1u : 0u) << c.mMessage;
        EXPECT_EQ(KtLog::Count(log, kCommandFailure), 1u) << c.mMessage;
        EXPECT_EQ(command, (DM_Command{9, 9, {9, 9, 9}}));
        EXPECT_EQ(std::string(text.c_str()), "untouched");
    }
}

// Turns each executed command into one event line, so a test can compare its numbers, its text and
// its place among the other events in a single check.
class Kt_RecordingReceiver : public DM_CommandReceiver
{
public:
    void ExecuteCommand(const DM_Command& inCommand, const Cmn_String& inText) override
    {
        // Five numbers at their full width of 11 characters leave 29 for the text; snprintf cuts a
        // longer one.
        char line[96];
        std::snprintf(line, sizeof(line), "cmd %d %d %d %d %d '%s'", inCommand.mDomain,
                      inCommand.mCommand, inCommand.mArguments[0], inCommand.mArguments[1],
                      inCommand.mArguments[2], inText.c_str());
        Kt::gEvents.push_back(line);
    }
};

class DM_CommanderTest : public testing::Test
{
protected:
    // The receiver takes the set-value place and the recorder sits in the chain, so the start of
    // an event, "cmd" or "chain", tells which of them got the message.
    DM_CommanderTest()
    {
        mCommander.SetSetValueBehavior(new Kt_RecordingReceiver);
        mCommander.AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<DM_Command>("chain"));
    }
    Kt::Kt_PropertyWorld mWorld;
    DM_Commander mCommander;
};

TEST_F(DM_CommanderTest, ARequestedRecordIsHandledWithAnEmptyTextAndLeavesTheValue)
{
    // The request succeeds because the receiver took it. The record is not stored and the chain
    // does not run.
    EXPECT_TRUE(mCommander.RequestSetValue(DM_Command{11, 2, {0, 0, 0}}));
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"cmd 11 2 0 0 0 ''"}));
    EXPECT_EQ(mCommander.GetValue(), DM_Command{});
}

TEST_F(DM_CommanderTest, ACommandMessageIsConsumedAndAnyOtherTextGoesOnToTheChain)
{
    mCommander.DeliverMessage(
        DM_Commander::ConvertToString(DM_Command{5, 43, {2, 17, -1}}, "note"));
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"cmd 5 43 2 17 -1 'note'"}));

    Kt::gEvents.clear();
    KtLog::Mark mark;
    // The commander finds out that this is no command by trying to parse it, so a plain text
    // leaves the parse failure in the log and is still passed on.
    mCommander.DeliverMessage("plain");
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"chain:plain"}));
    EXPECT_THAT(mark.Since(), HasSubstr(kCommandFailure));
}

TEST_F(DM_CommanderTest, ACommandMessageSentToTheGUIArrivesAsItsBytes)
{
    mCommander.SendTextMessage(DM_Commander::ConvertToString(DM_Command{5, 44, {0, 47, 0}}, ""),
                               kClientMask_GUI);
    EXPECT_EQ(Kt::SentTexts(mWorld.mSender, mCommander),
              (std::vector<Kt::Kt_SentText>{{"\r5\r44\r0\r47\r0", kClientMask_GUI}}));
    // The event stands for a text sent to client mask 4, the GUI. Neither the receiver nor the
    // chain saw the outgoing message.
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"T4"}));
}

class DM_MessengerTest : public testing::Test
{
protected:
    Kt::Kt_PropertyWorld mWorld;
};

TEST_F(DM_MessengerTest, ARecalledSnapshotIsToldToTheLinkProgramOnlyAndNotDuringAPreview)
{
    DM_Messenger messenger;
    messenger.AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<bool>("local"));
    EXPECT_FALSE(messenger.GetValue());

    // Both numbers are beyond the signed range, so printing them as signed would turn them
    // negative: the first is the largest 64-bit value, and 4000000000 exceeds 2147483647.
    EXPECT_TRUE(messenger.SendLinkSnapshotRecalled("Verse 2", 0xFFFFFFFFFFFFFFFFull, 4000000000u));
    const std::vector<Kt::Kt_SentText> expected{
        {"\rVerse 2\r18446744073709551615\r4000000000\rTolvaLinkSnapshotRecalled",
         kClientMask_Link}};
    EXPECT_EQ(Kt::SentTexts(mWorld.mSender, messenger), expected);
    // The messenger's own behaviour left no event, so the message went out without local delivery.
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"T8"}));

    // The receiver pops the kind first.
    Cmn_String received(expected[0].mText.c_str());
    Cmn_String kind;
    // Pop takes the last item, which is why the kind stands at the end of the message.
    ASSERT_TRUE(received.Pop(kind));
    EXPECT_EQ(std::string(kind.c_str()), "TolvaLinkSnapshotRecalled");

    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, true);
    EXPECT_FALSE(messenger.SendLinkSnapshotRecalled("Verse 2", 1, 2));
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Online, true);
    EXPECT_TRUE(messenger.SendLinkSnapshotRecalled("Verse 2", 1, 2));
    // The first send and the one after the return to online mode; the refused one never reached
    // the sender.
    EXPECT_EQ(mWorld.mSender.mMessages.size(), 2u);
}

TEST_F(DM_MessengerTest, ALocalCommandMessageReachesOnlyTheMessengersOwnReceivers)
{
    DM_Messenger_DM messenger;
    messenger.AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<bool>("local"));
    // The arguments are domain, command and three numbers. The behaviour gets them in the same
    // text form that ConvertToString gives for an empty text.
    EXPECT_TRUE(messenger.SendCommandMessageLocally(5, 44, 0, 47, 0));
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"local:\r5\r44\r0\r47\r0"}));
    EXPECT_TRUE(mWorld.mSender.mMessages.empty());
}

TEST_F(DM_MessengerTest, AutomaticTestTextsGoToTheTestProgramOnly)
{
    DM_Messenger_TolvaAutoTest messenger;
    messenger.AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<bool>("local"));
    // The line goes out unchanged, with no separator or kind added, and the local behaviour is not
    // run.
    EXPECT_TRUE(messenger.SendToAutoTest("trace line"));
    EXPECT_EQ(Kt::SentTexts(mWorld.mSender, messenger),
              (std::vector<Kt::Kt_SentText>{{"trace line", kClientMask_AutoTest}}));
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"T16"}));
}
} // namespace
