// The automatic-test bridge across processes: a client connected as the automatic-test program
// sends request archives to a real Mixcore on the auto-test command property and reads the reply
// archives, byte for byte, that it alone is sent; a Wait it asked for ends when a third process
// sets the continue event.
#include "Mixcore/AutoTest/CmdExecutor.h"
#include "Mixcore/AutoTest/DM_AutoTestArchive.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Shared/LS_StartelCommands.h"
#include "tests/Mixcore/Kt_DMClientPeer.h"
#include "tests/Mixcore/Kt_MixcoreRun.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Type 1 marks the element that names the command; these tests put it first in a request.
ValueHolder KeywordElement(const std::string& inText)
{
    return {1, inText};
}
ValueHolder TextElement(const std::string& inText)
{
    return {ValueHolder::eType_Text, inText};
}
ValueHolder VariableElement(const std::string& inName)
{
    return {ValueHolder::eType_VariableName, ValueHolder::VariableName{inName}};
}
ValueHolder CodeElement(int64_t inCode)
{
    return {ValueHolder::eType_Integer, inCode};
}

// Each test gets its own Mixcore process and its own connected client. Send and Reply take their
// property IDs from the console image in the shared block, so neither works before SetUp has
// opened it.
class DM_AutoTestProcess : public testing::Test
{
protected:
    // The order matters: the program runs before its console image is opened, and the image's
    // compatibility is checked before anything is read through it. A failed ASSERT here skips the
    // test body, yet TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(mMixcore.Start(KtMixcore::ProgramInHome()));
        const void* image = DM_OpenConsoleImage(mBlock);
        ASSERT_NE(image, nullptr);
        mConsole = std::make_unique<DM_SharedConsole>(image);
        ASSERT_EQ(mConsole->CheckCompatibility(mBlock.GetUserDataSize()), nullptr);
        mClient = std::make_unique<Kt::DMClientPeer>("QAT");
        ASSERT_TRUE(mClient->IsReady());
    }
    // The client goes before the program is asked to quit. The program's lines are printed last,
    // so that an exit code other than 0 brings them out too.
    void TearDown() override
    {
        mClient.reset();
        EXPECT_EQ(mMixcore.Quit(), 0);
        if (HasFailure())
            mMixcore.PrintLines();
    }
    void Send(const std::string& inText)
    {
        mClient->Send(DM_ClientRequest::Text(mConsole->mDMMessenger2.GetPropertyID(),
                                             kClientMask_DataModel, inText.c_str()));
    }
    // The next text the client is sent on the reply property, whole (its line ends kept).
    std::string Reply()
    {
        // The space and the quote after the number end it: for property 12 the start is "text 12
        // '", which a line for property 120 does not match.
        const std::string start =
            "text " + std::to_string(mConsole->mAutoTestMessengers[0].GetPropertyID()) + " '";
        mClient->ReadUntilMatch(
            [&](const std::string& inLine) { return inLine.rfind(start, 0) == 0; }, "no reply");
        std::string text = mClient->LastLine().substr(start.size());
        std::string line;
        // An archive ends in a line end and the reply goes on after it, so the peer prints one
        // reply over several lines. They are joined until one ends in the closing quote; a reply
        // line that itself ended in a quote would be taken for the last.
        while (text.empty() || text.back() != '\'')
        {
            // When the rest does not come within the bound, the marked fragment is returned, which
            // fails the comparison and shows how far the reply got.
            if (!mClient->Process().ReadLine(line, Kt::DMClientPeer::kLineBound))
                return "(cut) " + text;
            text += "\n" + line;
        }
        text.pop_back();
        return text;
    }
    // The archive ends in a line end, so the expected text's last line is " 0".
    static std::string Expected(const DM_AutoTestSequence& inReply)
    {
        return DM_WriteAutoTestArchive(inReply) + " 0";
    }

    // Members are destroyed in reverse order, so the client and the console view go before the
    // block that holds the image.
    KtMixcore::Process mMixcore;
    IPC_SharedMemory mBlock{cDataModelDataName};
    std::unique_ptr<DM_SharedConsole> mConsole;
    std::unique_ptr<Kt::DMClientPeer> mClient;
};

TEST_F(DM_AutoTestProcess, EachRequestIsAnsweredWithItsCodeAndOutputs)
{
    struct Case
    {
        const char* mWhat;
        DM_AutoTestSequence mRequest;
        DM_AutoTestSequence mReply;
    };
    // The cases run against one program and their order counts: the last one reads "out", which
    // still holds the "two words" that the first one stored under "Out".
    for (const Case& test : std::initializer_list<Case>{
             {"finished, one output",
              {KeywordElement("Set"), VariableElement("Out"), TextElement("two words")},
              {CodeElement(0), TextElement("two words")}},
             {"not registered",
              {KeywordElement("NoSuchCommand"), TextElement("x")},
              {CodeElement(3), TextElement("Command not found.")}},
             {"refused arguments",
              {KeywordElement("Set")},
              {CodeElement(4), TextElement("Invalid arguments passed.")}},
             {"empty", {}, {CodeElement(2), TextElement("Not initialized command.")}},
             {"two outputs, in their order",
              {KeywordElement("Set"), VariableElement("again"), VariableElement("out")},
              {CodeElement(0), TextElement("two words"), TextElement("two words")}}})
    {
        Send(DM_WriteAutoTestArchive(test.mRequest));
        EXPECT_EQ(Reply(), Expected(test.mReply)) << test.mWhat;
    }
    // Not an archive: the reason instead of a reply, and the next request is served.
    Send("not an archive");
    EXPECT_EQ(Reply().rfind("ZOVU critical exception: ", 0), 0u);
    Send(DM_WriteAutoTestArchive({KeywordElement("NoSuchCommand")}));
    EXPECT_EQ(Reply(), Expected({CodeElement(3), TextElement("Command not found.")}));
}

TEST_F(DM_AutoTestProcess, AWaitEndsWhenAnotherProcessSetsTheContinueEvent)
{
    Send(DM_WriteAutoTestArchive({KeywordElement("Wait")}));
    // The event is set only after the trace shows the command waiting, so the reply below is the
    // end of a real wait.
    ASSERT_TRUE(mMixcore.WaitForTrace("The automatic-test command 'Wait' waits"));
    Kt::Child peer("ipc_peer", {"set", kLS_ContinueScriptEventName});
    ASSERT_EQ(peer.Wait(), 0);
    EXPECT_EQ(Reply(), Expected({CodeElement(0)}));
}
} // namespace
