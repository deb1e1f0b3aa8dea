#include "LSCmn/Cmn_String.h"
#include "LSCmn/Cmn_TraceGather.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using testing::MatchesRegex;

namespace
{
using Cmn_TraceGatherTest = KtLog::ReportTest<>;

const char* const cStamp = "[0-9]+\\.[0-9]{3} ";

// A text of whole lines of inLength characters each, line feed included.
std::string Lines(char inFill, size_t inLines, size_t inLength)
{
    std::string text;
    for (size_t i = 0; i < inLines; ++i)
        text += std::string(inLength - 1, inFill) + "\n";
    return text;
}

std::string InFile(std::string inText)
{
    for (size_t at = inText.find('\n'); at != std::string::npos; at = inText.find('\n', at + 2))
        inText.replace(at, 1, "\r\n");
    return inText;
}
} // namespace

// Texts are held until the next would not fit in one trace line; each trace line of the log
// then holds whole texts, in order, behind a single time stamp, and nothing is cut.
TEST_F(Cmn_TraceGatherTest, TracesWholeTextsInLinesThatFit)
{
    const std::string first = Lines('a', 12, 100);
    const std::string second = Lines('b', 7, 100);
    const std::string third = Lines('c', 3, 50);
    {
        Cmn_TraceGather gather;
        gather.Add(first.c_str());
        gather.Add(second.c_str());
        EXPECT_EQ(mMark.Since(), "") << "1,900 bytes fit in one line";
        gather.Add(third.c_str());
        EXPECT_THAT(mMark.Since(), MatchesRegex(cStamp + InFile(first + second)));
    }
    EXPECT_THAT(mMark.Since(), MatchesRegex(std::string(cStamp) + InFile(first + second) + cStamp +
                                            InFile(third)));
}

TEST_F(Cmn_TraceGatherTest, FlushTracesWhatIsHeldOnceAndNothingWhenEmpty)
{
    Cmn_TraceGather gather;
    gather.Flush();
    EXPECT_EQ(mMark.Since(), "");
    gather.Add("one\n");
    gather.Add("two\n");
    gather.Flush();
    gather.Flush();
    EXPECT_THAT(mMark.Since(), MatchesRegex(std::string(cStamp) + "one\r\ntwo\r\n"));
}
