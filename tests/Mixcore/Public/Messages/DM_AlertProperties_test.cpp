// Alert properties: their texts on the way to the GUI, the messages they receive, the generic alert
// with its queue, and the lock that lets two threads change them.
#include "Mixcore/Public/Messages/DM_AlertProperties.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/Kt_TextMessages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

using testing::HasSubstr;
using Texts = std::vector<Kt::Kt_SentText>;

namespace
{
// Drives the two alert properties through their setters or through DeliverMessage and compares
// what the recording sender got. A fixture's Sent() narrows the recorded messages to its own alert
// and returns text and client mask in the order of sending. Messages and events pile up during a
// test, so a step that expects an exact list clears them first. The last test lets two threads
// work on one pair of alerts and looks at the state after both have ended.
constexpr uint32_t kGUI = kClientMask_GUI;
// The report quotes the condition as it is written in the code under test, so rewording that check
// makes the tests below fail.
const char* const kTypeFailure = "'type >= eAlertType_First && type <= eAlertType_Last' failed";

class DM_AlertTest : public testing::Test
{
protected:
    Texts Sent() { return Kt::SentTexts(mWorld.mSender, mAlert); }
    void Clear()
    {
        mWorld.mSender.mMessages.clear();
        Kt::gEvents.clear();
    }

    // Declared ahead of the alert, so the sender exists before the alert is constructed and
    // outlives it.
    Kt::Kt_PropertyWorld mWorld;
    DM_AlertControlProperty mAlert;
};

TEST_F(DM_AlertTest, EachSetterSendsItsTextWithItsLetterOnlyWhenItChanges)
{
    struct Case
    {
        void (DM_AlertControlProperty::*mSetter)(const Cmn_String&);
        const char* mExpected;
    } cases[] = {
        {&DM_AlertControlProperty::SetTitle, "Stage rackT"},
        {&DM_AlertControlProperty::SetMessageText, "Stage rackX"},
        {&DM_AlertControlProperty::SetLeftButtonText, "Stage rackL"},
        {&DM_AlertControlProperty::SetRightButtonText, "Stage rackR"},
        {&DM_AlertControlProperty::SetFurtherButtonText, "Stage rackF"},
    };
    // Two calls with the same words must leave one message, the words with the setter's letter
    // behind them.
    for (const Case& c : cases)
    {
        Clear();
        (mAlert.*c.mSetter)("Stage rack");
        (mAlert.*c.mSetter)("Stage rack");
        EXPECT_EQ(Sent(), (Texts{{c.mExpected, kGUI}}));
    }
    Clear();
    // The type travels as decimal text before its letter: 2 gives "2Y", the repeated 2 is no
    // change, and 3 is one again.
    mAlert.SetAlertType(2);
    mAlert.SetAlertType(2);
    mAlert.SetAlertType(3);
    EXPECT_EQ(Sent(), (Texts{{"2Y", kGUI}, {"3Y", kGUI}}));
    // Texts share no store: the same words as another button are still a change.
    Clear();
    // Both buttons still hold "Stage rack" from the loop, so the longer text is a change for each
    // of them.
    mAlert.SetLeftButtonText("Stage rack!");
    mAlert.SetRightButtonText("Stage rack!");
    EXPECT_EQ(Sent(), (Texts{{"Stage rack!L", kGUI}, {"Stage rack!R", kGUI}}));
}

TEST_F(DM_AlertTest, OneShotCommandsAreSentEveryTimeAndNeverStored)
{
    mAlert.SendCommandA();
    mAlert.SendCommandA();
    mAlert.SendAlertCommand("Cancel");
    // No text was set in this test, and the commands left nothing behind, so the resend adds no
    // message.
    mAlert.ResendAlertTexts();
    EXPECT_EQ(Sent(), (Texts{{"A", kGUI}, {"A", kGUI}, {"CancelM", kGUI}}));
}

TEST_F(DM_AlertTest, DeliveredMessagesReachTheSettersByTheirLastLetter)
{
    // The last letter picks the setter and the text before it is the argument. The second "OKL"
    // therefore meets the stored "OK" and sends nothing, which is why eight deliveries give seven
    // messages.
    mAlert.DeliverMessage("OKL");
    mAlert.DeliverMessage("OKL");
    mAlert.DeliverMessage("2Y");
    mAlert.DeliverMessage("A");
    mAlert.DeliverMessage("Fan failedT");
    mAlert.DeliverMessage("RetryF");
    mAlert.DeliverMessage("line 1\nline 2X");
    mAlert.DeliverMessage("IgnoreR");
    EXPECT_EQ(Sent(), (Texts{{"OKL", kGUI},
                             {"2Y", kGUI},
                             {"A", kGUI},
                             {"Fan failedT", kGUI},
                             {"RetryF", kGUI},
                             {"line 1\nline 2X", kGUI},
                             {"IgnoreR", kGUI}}));
}

// Types 1 to 3 are accepted elsewhere in these tests, and 4, 0 and -1 lie just outside. "Q" has no
// setter, and "t" shows that a small letter does not count as the title's "T".
TEST_F(DM_AlertTest, ABadTypeOrLetterIsReportedAndChangesNothing)
{
    struct Case
    {
        const char* mMessage;
        const char* mReport;
    } cases[] = {
        {"4Y", kTypeFailure},         {"0Y", kTypeFailure},    {"-1Y", kTypeFailure},
        {"TitleQ", "'false' failed"}, {"t", "'false' failed"},
    };
    for (const Case& c : cases)
    {
        // A new mark for each message keeps the report of an earlier case from satisfying this
        // one.
        KtLog::Mark mark;
        mAlert.DeliverMessage(c.mMessage);
        EXPECT_THAT(mark.Since(), HasSubstr(c.mReport)) << c.mMessage;
    }
    // A rejected type or text that had been stored all the same would come out here.
    mAlert.ResendAlertTexts();
    EXPECT_EQ(Sent(), Texts{});
}

TEST_F(DM_AlertTest, AnEmptyMessageResendsTheStoredTextsInDialogOrder)
{
    // The message text is set before the title, so a resend in the order of the calls would put
    // "X" first and fail.
    mAlert.SetMessageText("Power supply B failed");
    mAlert.SetTitle("Warning");
    Clear();
    // Buttons and type are still unset and are left out, not sent as empty texts.
    mAlert.DeliverMessage("");
    EXPECT_EQ(Sent(), (Texts{{"WarningT", kGUI}, {"Power supply B failedX", kGUI}}));

    // Set as type, further, right, left, they come back as left, right, further, type, behind the
    // title and the message text.
    mAlert.SetAlertType(1);
    mAlert.SetFurtherButtonText("Help");
    mAlert.SetRightButtonText("Cancel");
    mAlert.SetLeftButtonText("OK");
    Clear();
    mAlert.DeliverMessage("");
    EXPECT_EQ(Sent(), (Texts{{"WarningT", kGUI},
                             {"Power supply B failedX", kGUI},
                             {"OKL", kGUI},
                             {"CancelR", kGUI},
                             {"HelpF", kGUI},
                             {"1Y", kGUI}}));
}

TEST_F(DM_AlertTest, AFailedSendKeepsTheTextForTheNextResend)
{
    mWorld.mSender.mTextSendsSucceed = false;
    mAlert.SetTitle("Clock lost");
    mWorld.mSender.mTextSendsSucceed = true;
    // The fake records a text even when it answers that the send failed, so the failed attempt has
    // to be removed before the next check.
    Clear();
    // The title was stored although its send failed. Setting it again is no change, and it takes a
    // resend to get it out.
    mAlert.SetTitle("Clock lost");
    EXPECT_EQ(Sent(), Texts{});
    mAlert.ResendAlertTexts();
    EXPECT_EQ(Sent(), (Texts{{"Clock lostT", kGUI}}));
}

TEST_F(DM_AlertTest, TheValueAlwaysPublishesUncountedAndBehavioursDoNotRunAgainOnRequest)
{
    EXPECT_EQ(mAlert.GetFlags(),
              DM_PropertyBase::cFlagAlwaysPublish | DM_PropertyBase::cFlagNotCounted);
    EXPECT_EQ(mAlert.GetValue(), eAlertControl_Close);
    mAlert.AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<EAlertControl>("chain"));
    // The alert already holds this value, yet the set runs the chain and then notifies property 1.
    EXPECT_TRUE(mAlert.SetValue(eAlertControl_Close));
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"chain", "N1"}));

    Clear();
    mAlert.NotifyBehaviors();
    mAlert.NotifyChanged();
    EXPECT_EQ(Kt::gEvents, std::vector<std::string>{});
}

class DM_GenericAlertTest : public testing::Test
{
protected:
    Texts Sent() { return Kt::SentTexts(mWorld.mSender, mAlert); }
    // The title is the one part that varies, so equal titles make equal alerts and the title
    // decides the order in the queue.
    void Show(const char* inTitle)
    {
        mAlert.ShowGenericAlert(true, 2, inTitle, "Text", "OK", "", "Later");
    }

    Kt::Kt_PropertyWorld mWorld;
    DM_GenericAlertProperty mAlert;
};

TEST_F(DM_GenericAlertTest, AnAlertIsOneMessageOfSevenItems)
{
    // Each item has a carriage return in front of it, the flag being written as 0 or 1. The empty
    // last item therefore still shows as the carriage return at the end.
    mAlert.ShowGenericAlert(false, 3, "Title", "Two\nlines", "Yes", "No", "");
    EXPECT_EQ(Sent(), (Texts{{"\r0\r3\rTitle\rTwo\nlines\rYes\rNo\r", kGUI}}));
    EXPECT_EQ(mAlert.GetNumberQueuedAlerts(), 0u);
}

TEST_F(DM_GenericAlertTest, AnAlertThatCannotBeSentIsQueuedOnceAndSentOnAnEmptyMessage)
{
    // Without a sender the alert goes to the queue. The second "B" equals the first and is kept
    // once, so "B" and "A" make two.
    DM_PropertyBase::SetMsgSender(nullptr);
    Show("B");
    Show("B");
    Show("A");
    EXPECT_EQ(mAlert.GetNumberQueuedAlerts(), 2u);

    DM_PropertyBase::SetMsgSender(&mWorld.mSender);
    mWorld.mSender.mTextSendsSucceed = false;
    // A sender that answers with failure leads to the queue just as a missing one does.
    Show("C");
    EXPECT_EQ(mAlert.GetNumberQueuedAlerts(), 3u);

    // Sent in the set's order, and dropped whatever the sends answer.
    mWorld.mSender.mMessages.clear();
    mAlert.DeliverMessage("");
    EXPECT_EQ(Sent(), (Texts{{"\r1\r2\rA\rText\rOK\r\rLater", kGUI},
                             {"\r1\r2\rB\rText\rOK\r\rLater", kGUI},
                             {"\r1\r2\rC\rText\rOK\r\rLater", kGUI}}));
    EXPECT_EQ(mAlert.GetNumberQueuedAlerts(), 0u);
}

TEST_F(DM_GenericAlertTest, AnyOtherTextGoesToTheMessengersBehaviours)
{
    mAlert.AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<bool>("chain"));
    mAlert.DeliverMessage("hello");
    // The chain ran once, with the delivered text; this call adds no second event.
    mAlert.NotifyBehaviors();
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"chain:hello"}));
}

// The data model's polling thread and its event-manager thread change the same texts and queue;
// unguarded, the shared strings and the set break (the sanitizer build catches it).
TEST(DM_AlertLockTest, TwoThreadsChangeTextsAndTheQueueSafely)
{
    Kt::Kt_PropertyWorld world;
    DM_AlertControlProperty alert;
    DM_GenericAlertProperty generic;
    // With failing sends each generic alert goes into the queue, so both threads keep changing the
    // set.
    world.mSender.mTextSendsSucceed = false;
    constexpr int kRounds = 2000;

    auto work = [&](int inThread)
    {
        for (int i = 0; i < kRounds; ++i)
        {
            Cmn_String text;
            // The thread number and i % 7 give 2 x 7 = 14 different texts, which bounds the queue
            // however long the threads run.
            text.Printf("%d-%d", inThread, i % 7);
            alert.SetTitle(text);
            alert.DeliverMessage(text + "X");
            // Now and then a resend reads the texts, and below a flush empties the queue, while
            // the other thread may be changing them.
            if (i % 50 == 0)
                alert.DeliverMessage("");
            generic.ShowGenericAlert(false, 1, text, "", "", "", "");
            if (i % 100 == 0)
                generic.DeliverMessage("");
        }
    };
    std::thread other(work, 1);
    work(2);
    // Both threads must have ended before the checks, which expect a queue and texts that no
    // longer change.
    other.join();

    // Every queued alert is one of the 14 texts and each is queued once.
    EXPECT_LE(generic.GetNumberQueuedAlerts(), 14u);
    world.mSender.mMessages.clear();
    alert.ResendAlertTexts();
    const Texts sent = Kt::SentTexts(world.mSender, alert);
    // Title and message text are the two texts that were set. Which thread wrote last is open, so
    // just the closing letters are compared.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].mText.back(), 'T');
    EXPECT_EQ(sent[1].mText.back(), 'X');
}
} // namespace
