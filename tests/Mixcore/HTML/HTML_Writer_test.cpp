// The HTML writer's output as it lands in its file, and its refusal while no file is open.
#include "Mixcore/HTML/HTML_Writer.h"

#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
// Runs the writer against a real help.html in the test's home folder, which SetUp creates through
// the output file that the write calls share. A test writes first and calls Written last, because
// Written closes that file to read it back, and writes fail once it is closed. TearDown closes it
// again, also after a test that has already done so.
class HTML_Writer : public testing::Test
{
protected:
    void SetUp() override
    {
        mPath = Kt::HomeFolder() + "/help.html";
        // Create-always empties a help.html left by an earlier test, so Written returns this
        // test's output alone.
        ASSERT_TRUE(HTML_OutputFile().Create(mPath.c_str(), Plt_File::cGenericWrite, 0,
                                             Plt_File::cCreateAlways, Plt_File::cAttributeNormal));
    }
    void TearDown() override { HTML_OutputFile().Close(); }

    // What was written so far; the file is closed.
    std::string Written()
    {
        HTML_OutputFile().Close();
        std::ifstream file(mPath, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string mPath;
};

TEST_F(HTML_Writer, EmptyTextsWriteTheNonBreakingBlankOnlyWhenAskedAndReportIt)
{
    // The first blank in the file comes from this call and the second, with its line end, from the
    // WriteLine that asks for one. The other empty texts add nothing, whether they return true or
    // false.
    EXPECT_TRUE(HTML_Write("", true));
    EXPECT_FALSE(HTML_Write(nullptr));
    EXPECT_FALSE(HTML_Write(Cmn_String()));
    EXPECT_TRUE(HTML_WriteLine(Cmn_String(), false));
    EXPECT_TRUE(HTML_WriteLine(Cmn_String(), true));
    EXPECT_TRUE(HTML_WriteBreakLine(Cmn_String()));
    EXPECT_TRUE(HTML_WriteBreakLine(Cmn_String("end")));
    EXPECT_EQ(Written(), "&nbsp;&nbsp;\r\nend<br>\r\n");
}

TEST_F(HTML_Writer, ElementsCloseOnceAndListItemsWrapTheirText)
{
    {
        // The table's end tag is written by its destructor when the block ends, after the items,
        // so Written has to stay outside the block. The row's second Close succeeds without a
        // second end tag.
        HTML_Element table("table", "border=1");
        HTML_Element row(cHTML_TableRow);
        EXPECT_TRUE(row.Close());
        EXPECT_TRUE(row.Close());
        EXPECT_TRUE(HTML_ListItem(Cmn_String("abc")));
        EXPECT_TRUE(HTML_DefinitionTerm(Cmn_String()));
        EXPECT_TRUE(HTML_DefinitionData(Cmn_String("x")));
    }
    EXPECT_EQ(Written(), "<table border=1>\r\n<tr>\r\n</tr>\r\n"
                         "<li>\r\nabc\r\n</li>\r\n<dt>\r\n</dt>\r\n<dd>\r\nx\r\n</dd>\r\n"
                         "</table>\r\n");
}

TEST_F(HTML_Writer, WritesFailWhileNoFileIsOpen)
{
    HTML_OutputFile().Close();
    EXPECT_FALSE(HTML_Write("text"));
    EXPECT_FALSE(HTML_WriteLine(Cmn_String("text")));
    EXPECT_FALSE(HTML_WriteStartTag("p"));
    EXPECT_FALSE(HTML_ListItem(Cmn_String("text")));
}

TEST(HTML_Escape, ReplacesTheMarkupCharactersAndKeepsTheRest)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"Fader 1 up", "Fader 1 up"},
        {"a<b & c'd", "a&lt;b &amp; c&apos;d"},
        {"\"x\" > ^~", "&quot;x&quot; &gt; &circ;&tilde;"},
        {"\x80 5", "&euro; 5"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(HTML_Escape(Cmn_String(c.in)).c_str(), c.out) << c.in;
}
} // namespace
