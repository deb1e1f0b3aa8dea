// The automatic-test bridge in one process: its archives (the library's text format, and the
// archives its reader refuses without allocating for them), and requests run as commands with
// their replies: output variables in order, the result codes and their texts, a waiting command
// polled until it is done, a pending restart, and the critical-exception answer.
#include "LSCmn/Cmn_EventManager.h"
#include "Mixcore/AutoTest/DM_AutoTestProcessing.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "tests/Mixcore/AutoTest/Kt_ArchiveExercise.h"
#include "tests/Mixcore/ScriptEngine/Core/Kt_ScriptFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{
ValueHolder Text(const std::string& inText)
{
    return {ValueHolder::eType_Text, inText};
}
ValueHolder Word(const std::string& inText)
{
    return {1, inText};
}
ValueHolder Variable(const std::string& inName)
{
    return {ValueHolder::eType_VariableName, ValueHolder::VariableName{inName}};
}
ValueHolder Integer(int64_t inValue)
{
    return {ValueHolder::eType_Integer, inValue};
}

// The reply of a result code other than 0.
std::string CodeReply(int64_t inCode)
{
    return DM_WriteAutoTestArchive({Integer(inCode), Text(DM_ExecuteCodeText(int32_t(inCode)))}) +
           " 0";
}

TEST(DM_AutoTestArchive, TheReplyIsTheLibrarysPlainTextArchive)
{
    // Header (signature, library version), the collection's class information, count and item
    // version, then each element: its class information with the first only (tracking 0,
    // version 0), its type code, the variant's (the same), its alternative's index and value.
    const std::string archive = DM_WriteAutoTestArchive({Integer(3), Text("Command not found.")});
    EXPECT_EQ(archive.substr(0, 26), "22 serialization::archive ");
    EXPECT_EQ(archive.substr(26), "18 0 0 2 0 0 0 0 0 0 0 3 4 3 18 Command not found.\n");
    // Every alternative reads back as written.
    const DM_AutoTestSequence written{Integer(-7), {2, uint64_t(18446744073709551615ull)},
                                      {2, 0.1},    Text("two words"),
                                      {2, true},   Variable("g_out")};
    const DM_AutoTestSequence read = DM_ReadAutoTestArchive(DM_WriteAutoTestArchive(written));
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i)
    {
        EXPECT_EQ(read[i].mType, written[i].mType) << i;
        EXPECT_EQ(read[i].GetText(), written[i].GetText()) << i;
    }
    EXPECT_EQ(read[2].GetText(), "0.10000000000000001");
    EXPECT_EQ(ValueHolder({2, 2.5}).GetText(), "2.5");
    EXPECT_EQ(read[4].GetText(), "1");
    EXPECT_THROW(ValueHolder({ValueHolder::eType_Text, 5.0}).GetText(), std::invalid_argument);
}

TEST(DM_AutoTestArchive, AnArchiveFromOutsideIsRefusedWithoutAllocatingForItsNumbers)
{
    const std::string good = DM_WriteAutoTestArchive({Word("Set"), Text("abc")});
    // The good archive with one of its parts replaced.
    const auto replaced = [&good](const std::string& inPart, const std::string& inBy)
    {
        std::string text = good;
        const size_t at = text.find(inPart);
        EXPECT_NE(at, std::string::npos) << inPart << " in " << good;
        return at == std::string::npos ? text : text.replace(at, inPart.size(), inBy);
    };
    struct Case
    {
        const char* mWhat;
        std::string mText;
    };
    for (const Case& test : std::initializer_list<Case>{
             {"empty", ""},
             {"another signature", replaced("::archive ", "::archivf ")},
             {"a later library version", replaced("::archive 18 ", "::archive 999 ")},
             {"a signature longer than the archive", replaced("22 ", "4000000000 ")},
             {"a count far beyond the archive", replaced(" 0 0 2 0 ", " 0 0 4000000000 0 ")},
             {"a text far beyond the archive", replaced(" 3 abc", " 99999999999 abc")},
             {"a negative text length", replaced(" 3 abc", " -3 abc")},
             {"a truncated text", good.substr(0, good.find("abc") + 2)},
             {"cut inside its last element", good.substr(0, good.find(" 3 abc"))},
             {"not numbers", replaced(" 0 0 2 0 ", " one two ")},
             {"bytes after its end", good + " 7"},
             {"longer than accepted", std::string(cDM_MaxRequestSize + 1, ' ')}})
        EXPECT_ANY_THROW(DM_ReadAutoTestArchive(test.mText)) << test.mWhat;
    EXPECT_EQ(DM_ReadAutoTestArchive(good + " \n").size(), 2u);
}

// The fuzz target's seeds and findings, each put through again; the two well-formed seeds read.
TEST(DM_AutoTestArchive, EveryKeptArchiveIsReadOrRefusedWithoutHarm)
{
    for (const auto& entry : std::filesystem::directory_iterator(KT_ARCHIVE_FUZZ_CASES_FOLDER))
    {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        KtAutoTest::ExerciseArchive(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        const std::string name = entry.path().filename().string();
        if (name == "set.txt" || name == "alternatives.txt")
        {
            EXPECT_NO_THROW(DM_ReadAutoTestArchive(text)) << name;
        }
    }
}

class DM_AutoTest : public KtSE::ScriptFixture
{
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        KtSE::gSaid = 0;
    }
    void TearDown() override
    {
        gSE_ScriptEngine.Reset(false);
        ScriptFixture::TearDown();
    }
    // Sends the request's archive; what was answered since the last call.
    std::vector<std::string> Send(const DM_AutoTestSequence& inRequest)
    {
        mProcessing.ProcessCommand(DM_WriteAutoTestArchive(inRequest).c_str());
        return Take();
    }
    std::vector<std::string> Take() { return std::exchange(mReplies, {}); }

    // The timers of waiting commands register with it; the test serves it.
    Cmn_EventManager mEvents;
    std::vector<std::string> mReplies;
    DM_AutoTestProcessing mProcessing{[this](const Cmn_String& inText)
                                      {
                                          mReplies.push_back(inText.c_str());
                                      }};
};

TEST_F(DM_AutoTest, EachRequestGetsItsReplyWithTheCodeAndItsTextOrTheOutputs)
{
    using Replies = std::vector<std::string>;
    // A command without arguments: code 0 and nothing more.
    EXPECT_EQ(Send({Word("End")}), Replies{DM_WriteAutoTestArchive({Integer(0)}) + " 0"});
    // Two output variables, in the order the request names them; texts become quoted words.
    EXPECT_EQ(Send({Word("Push"), {0, int64_t(3)}, Text("two words")}).size(), 1u);
    EXPECT_EQ(Send({Word("Pop"), Variable("First"), Variable("second")}),
              Replies{DM_WriteAutoTestArchive({Integer(0), Text("3"), Text("two words")}) + " 0"});
    EXPECT_EQ(Send({Word("NoSuchCommand"), Text("x")}), Replies{CodeReply(3)});
    // The next request is served normally.
    EXPECT_EQ(Send({Word("Set"), Variable("x"), {0, int64_t(5)}}),
              Replies{DM_WriteAutoTestArchive({Integer(0), Text("5")}) + " 0"});
    // Registered, but its constructor refuses the arguments.
    EXPECT_EQ(Send({Word("GetVersion")}), Replies{CodeReply(4)});
    // An empty request answers with the state after the last reply.
    EXPECT_EQ(Send({}), Replies{CodeReply(2)});
    EXPECT_EQ(mProcessing.GetExecutor().GetExecuteCode(), eDM_ExecuteCode_NotInitialized);
}

TEST_F(DM_AutoTest, AWrongElementGetsTheCriticalExceptionAndLeavesNothingForTheNextRequest)
{
    const std::vector<std::string> replies =
        Send({Word("KtSay"), Text("a"), {ValueHolder::eType_Text, int64_t(5)}});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], "ZOVU critical exception: a text element (type 4) holds no text\n");
    EXPECT_EQ(KtSE::gSaid, 0);

    const std::string empty = DM_WriteAutoTestArchive({});
    mProcessing.ProcessCommand((empty.substr(0, empty.find(" 0 ")) + " 4000000000 0").c_str());
    ASSERT_EQ(Take().size(), 1u);

    // Its own words only: "b", none left of the failed request.
    EXPECT_EQ(Send({Word("KtSay"), Text("b")}).size(), 1u);
    EXPECT_EQ(KtSE::gSaid, 1);
    EXPECT_EQ(KtSE::gLastSaid, "\"b\"");
}

TEST_F(DM_AutoTest, AWaitingCommandIsPolledUntilItIsDoneAndAnotherRequestStopsThePoll)
{
    // KtWait 3 is done at its third call: one now, two more from the poll timer.
    EXPECT_TRUE(Send({Word("KtWait"), {0, int64_t(3)}}).empty());
    EXPECT_TRUE(mProcessing.GetExecutor().IsPolling());
    for (int turn = 0; turn < 100 && mReplies.empty(); ++turn)
        mEvents.ProcessOneEvent(1000);
    EXPECT_EQ(Take(), std::vector<std::string>{DM_WriteAutoTestArchive({Integer(0)}) + " 0"});
    EXPECT_FALSE(mProcessing.GetExecutor().IsPolling());

    // A request while one is polled discards it: the poll serves the new one or stops.
    EXPECT_TRUE(Send({Word("KtWait"), {0, int64_t(100)}}).empty());
    EXPECT_EQ(Send({Word("KtSay"), Text("c")}).size(), 1u);
    EXPECT_FALSE(mProcessing.GetExecutor().IsPolling());
}

TEST_F(DM_AutoTest, APendingRestartRepliesCodeSixAndAPolledCommandEndsInOne)
{
    EXPECT_TRUE(Send({Word("KtWait"), {0, int64_t(2)}}).empty());
    CmdExecutor::OnSoftwareRestart();
    for (int turn = 0; turn < 100 && mReplies.empty(); ++turn)
        mEvents.ProcessOneEvent(1000);
    EXPECT_EQ(Take(), std::vector<std::string>{DM_WriteAutoTestArchive({Integer(0)}) + " 1"});
    // Once pending, nothing more runs, and the reply ends in 0.
    EXPECT_EQ(Send({Word("KtSay"), Text("d")}), std::vector<std::string>{CodeReply(6)});
    EXPECT_EQ(KtSE::gSaid, 0);
}
} // namespace
