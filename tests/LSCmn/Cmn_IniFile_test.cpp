#include "LSCmn/Cmn_IniFile.h"

#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
class Cmn_IniFileTest : public testing::Test
{
protected:
    void Write(const std::string& inText) { std::ofstream(mPath, std::ios::binary) << inText; }
    std::string Read()
    {
        std::ifstream file(mPath, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    std::string Get(const char* inSection, const char* inKey, const char* inDefault = "default")
    {
        return Cmn_IniFile::GetString(mPath.c_str(), inSection, inKey, inDefault).c_str();
    }

    std::string mPath = Kt::HomeFolder() + "/" +
                        testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini";
};
} // namespace

TEST_F(Cmn_IniFileTest, ReadsWithWindowsRules)
{
    Write("; a comment=not a key\r\n"
          "[Other]\r\n"
          "Key=other\r\n"
          "  [ Log Files Settings ]  \r\n"
          "Current_Run_Number = 7 \r\n"
          "Quoted=\"  spaced  \"\n"
          "Empty=\r\n"
          "NoEqualSign\r\n");
    struct Case
    {
        const char* mSection;
        const char* mKey;
        const char* mExpected;
    };
    const Case cases[] = {
        {"Log Files Settings", "Current_Run_Number", "7"},
        {"LOG FILES SETTINGS", "current_run_number", "7"}, // names match whatever the case
        {"Log Files Settings", "Quoted", "  spaced  "},    // one pair of quotes is removed
        {"Log Files Settings", "Empty", ""},               // present but empty: not the default
        {"Log Files Settings", "Key", "default"},          // a key of another section
        {"Other", "Key", "other"},
        {"Log Files Settings", "NoEqualSign", "default"},
        {"Missing", "Key", "default"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get(c.mSection, c.mKey), c.mExpected) << c.mSection << "/" << c.mKey;
}

TEST_F(Cmn_IniFileTest, MissingFileGivesTheDefault)
{
    EXPECT_EQ(Get("Section", "Key", "fallback"), "fallback");
}

TEST_F(Cmn_IniFileTest, WritingCreatesReplacesAndAddsInPlace)
{
    ASSERT_TRUE(Cmn_IniFile::WriteString(mPath.c_str(), "Log Files Settings", "A", "1"));
    EXPECT_EQ(Read(), "[Log Files Settings]\r\nA=1\r\n");

    ASSERT_TRUE(Cmn_IniFile::WriteString(mPath.c_str(), "Second", "X", "y"));
    ASSERT_TRUE(Cmn_IniFile::WriteString(mPath.c_str(), "log files settings", "B", "2"));
    ASSERT_TRUE(Cmn_IniFile::WriteString(mPath.c_str(), "Log Files Settings", "a", "10"));
    EXPECT_EQ(Read(), "[Log Files Settings]\r\na=10\r\nB=2\r\n[Second]\r\nX=y\r\n");
    EXPECT_EQ(Get("Log Files Settings", "A"), "10");
    EXPECT_EQ(Get("Second", "x"), "y");
}

TEST_F(Cmn_IniFileTest, WritingKeepsTheRestOfTheFile)
{
    Write("; settings\n[S]\nK=old\n\n[T]\nZ=1\n");
    ASSERT_TRUE(Cmn_IniFile::WriteString(mPath.c_str(), "S", "K", "new"));
    ASSERT_TRUE(Cmn_IniFile::WriteString(mPath.c_str(), "T", "N", "2"));
    EXPECT_EQ(Read(), "; settings\r\n[S]\r\nK=new\r\n\r\n[T]\r\nZ=1\r\nN=2\r\n");
}

TEST_F(Cmn_IniFileTest, WritingIntoAMissingFolderFails)
{
    EXPECT_FALSE(Cmn_IniFile::WriteString((Kt::HomeFolder() + "/no/such/folder.ini").c_str(), "S",
                                          "K", "V"));
}
