#include "LSCmn/Cmn_Registry.h"

#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_TestSupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

using testing::HasSubstr;
using testing::Not;

namespace
{
constexpr const char* kTestKey = "Software\\Kestro Test";

class Cmn_RegistryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Cmn_Log::TraceInTerminal = false;
        Cmn_TestSupport::SetTestModeLevel(0); // no dialogs, whatever the preferences say
        ASSERT_TRUE(mKey.Create(HKEY_CURRENT_USER, kTestKey));
    }
    void TearDown() override
    {
        mKey.Close();
        Cmn_Registry root(HKEY_CURRENT_USER, "Software");
        root.DeleteKeyRecursive("Kestro Test");
    }

    // A value of any type and bytes, written below the typed interface.
    void SetRaw(const char* inName, uint32_t inType, const std::string& inBytes)
    {
        ASSERT_EQ(Plt_Registry::SetValue(mKey, inName, inType, inBytes.data(),
                                         static_cast<uint32_t>(inBytes.size())),
                  Plt_Registry::eStatus_Ok);
    }
    std::string Raw(const char* inName, uint32_t& outType)
    {
        std::vector<uint8_t> data;
        EXPECT_EQ(Plt_Registry::QueryValue(mKey, inName, outType, data), Plt_Registry::eStatus_Ok);
        return {data.begin(), data.end()};
    }

    Cmn_Registry mKey;
};

TEST_F(Cmn_RegistryTest, NumbersAreStoredAsDWordOrQWordWithTheirExtension)
{
    using namespace std::string_literals;
    uint32_t type;
    const struct
    {
        const char* mName;
        bool (*mWrite)(Cmn_Registry&);
        uint32_t mType;
        std::string mBytes;
    } cases[] = {
        {"true", [](Cmn_Registry& r) { return r.Write("true", true); }, 4, "\1\0\0\0"s},
        {"false", [](Cmn_Registry& r) { return r.Write("false", false); }, 4, "\0\0\0\0"s},
        {"char -1", [](Cmn_Registry& r) { return r.Write("char -1", char(-1)); }, 4,
         "\xff\xff\xff\xff"s},
        {"uchar 255", [](Cmn_Registry& r) { return r.Write("uchar 255", (unsigned char)255); }, 4,
         "\xff\0\0\0"s},
        {"short -2", [](Cmn_Registry& r) { return r.Write("short -2", int16_t(-2)); }, 4,
         "\xfe\xff\xff\xff"s},
        {"ushort", [](Cmn_Registry& r) { return r.Write("ushort", uint16_t(0xfffe)); }, 4,
         "\xfe\xff\0\0"s},
        {"long", [](Cmn_Registry& r) { return r.Write("long", int32_t(-5)); }, 4,
         "\xfb\xff\xff\xff"s},
        {"ulong", [](Cmn_Registry& r) { return r.Write("ulong", uint32_t(0x01020304)); }, 4,
         "\4\3\2\1"s},
        {"int64", [](Cmn_Registry& r) { return r.Write("int64", int64_t(-2)); }, 11,
         "\xfe\xff\xff\xff\xff\xff\xff\xff"s},
        {"uint64", [](Cmn_Registry& r) { return r.Write("uint64", uint64_t(0x0102030405060708)); },
         11, "\x08\x07\x06\x05\x04\x03\x02\x01"s},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        ASSERT_TRUE(c.mWrite(mKey));
        EXPECT_EQ(Raw(c.mName, type), c.mBytes);
        EXPECT_EQ(type, c.mType);
    }
}

TEST_F(Cmn_RegistryTest, ReadsTakeOnlyTheExactTypeAndSize)
{
    using namespace std::string_literals;
    SetRaw("two", Plt_Registry::eType_DWord, "\2\0\0\0"s);
    SetRaw("300", Plt_Registry::eType_DWord, "\x2c\x01\0\0"s);
    SetRaw("minus one", Plt_Registry::eType_DWord, "\xff\xff\xff\xff"s);
    SetRaw("short dword", Plt_Registry::eType_DWord, "\1\2\3"s);
    SetRaw("long dword", Plt_Registry::eType_DWord, "\1\2\3\4\5"s);
    SetRaw("text", Plt_Registry::eType_String, "5\0"s);
    SetRaw("qword", Plt_Registry::eType_QWord, "\1\0\0\0\0\0\0\x80"s);
    SetRaw("binary dword", Plt_Registry::eType_Binary, "\1\0\0\0"s);

    bool flag = false;
    EXPECT_TRUE(mKey.Read("two", flag));
    EXPECT_TRUE(flag);
    unsigned char small = 0;
    EXPECT_TRUE(mKey.Read("300", small));
    EXPECT_EQ(small, 44);
    char c = 0;
    EXPECT_TRUE(mKey.Read("minus one", c));
    EXPECT_EQ(c, -1);
    int16_t s = 0;
    EXPECT_TRUE(mKey.Read("minus one", s));
    EXPECT_EQ(s, -1);
    int64_t wide = 0;
    EXPECT_TRUE(mKey.Read("qword", wide));
    EXPECT_EQ(wide, static_cast<int64_t>(0x8000000000000001ull));

    // Every mismatch fails and leaves the value as it was.
    for (const char* name : {"short dword", "long dword", "text", "qword", "binary dword", "none"})
    {
        SCOPED_TRACE(name);
        int32_t value = 77;
        EXPECT_FALSE(mKey.Read(name, value));
        EXPECT_EQ(value, 77);
        bool b = false;
        EXPECT_FALSE(mKey.Read(name, b));
    }
    uint64_t q = 9;
    EXPECT_FALSE(mKey.Read("two", q)) << "a DWORD is no 64-bit number";
    EXPECT_EQ(q, 9u);
}

TEST_F(Cmn_RegistryTest, TextsUpTo2048BytesWithTheirTerminator)
{
    uint32_t type;
    EXPECT_TRUE(mKey.Write("text", Cmn_String("caf\xe9")));
    EXPECT_EQ(Raw("text", type), std::string("caf\xe9\0", 5));
    EXPECT_EQ(type, Plt_Registry::eType_String);
    EXPECT_TRUE(mKey.Write("no buffer", Cmn_String()));
    EXPECT_EQ(Raw("no buffer", type), std::string("\0", 1));
    EXPECT_TRUE(mKey.Write("literal", "lit"));

    Cmn_String text("old");
    EXPECT_TRUE(mKey.Read("text", text));
    EXPECT_EQ(text, "caf\xe9");
    SetRaw("embedded zero", Plt_Registry::eType_String, std::string("ab\0cd\0", 6));
    EXPECT_TRUE(mKey.Read("embedded zero", text));
    EXPECT_EQ(text, "ab");

    SetRaw("2048", Plt_Registry::eType_String, std::string(2047, 'x') + '\0');
    SetRaw("2049", Plt_Registry::eType_String, std::string(2048, 'x') + '\0');
    EXPECT_TRUE(mKey.Read("2048", text));
    EXPECT_EQ(text.GetLength(), 2047);
    EXPECT_FALSE(mKey.Read("2049", text));
    EXPECT_TRUE(text.IsEmpty()) << "a failed text read empties the string";

    ASSERT_TRUE(mKey.Write("number", int32_t(5)));
    text = "old";
    EXPECT_FALSE(mKey.Read("number", text));
    EXPECT_TRUE(text.IsEmpty());
    int32_t size = 0;
    EXPECT_TRUE(mKey.GetSize("2049", size));
    EXPECT_EQ(size, 2049);
    EXPECT_FALSE(mKey.GetSize("missing", size));
}

TEST_F(Cmn_RegistryTest, BinaryReadsNeedTheExactSize)
{
    uint8_t data[48];
    for (int i = 0; i < 48; ++i)
        data[i] = static_cast<uint8_t>(i + 1);
    ASSERT_TRUE(mKey.WriteBinary("block", data, sizeof data));

    uint8_t buffer[64] = {};
    EXPECT_TRUE(mKey.ReadBinary("block", buffer, 48));
    EXPECT_EQ(std::memcmp(buffer, data, 48), 0);
    std::memset(buffer, 0, sizeof buffer);
    EXPECT_FALSE(mKey.ReadBinary("block", buffer, 32));
    EXPECT_EQ(buffer[0], 0) << "a longer value writes nothing";
    EXPECT_FALSE(mKey.ReadBinary("block", buffer, 64));
    EXPECT_EQ(std::memcmp(buffer, data, 48), 0) << "a shorter value fills its bytes";

    ASSERT_TRUE(mKey.Write("dword", uint32_t(1)));
    std::memset(buffer, 0, sizeof buffer);
    EXPECT_FALSE(mKey.ReadBinary("dword", buffer, 4));
    EXPECT_EQ(buffer[0], 0);
}

TEST_F(Cmn_RegistryTest, MultiStrings)
{
    ASSERT_TRUE(mKey.WriteMultiStrings("list", Cmn_String("first\rsecond\r"), '\r'));
    uint32_t type;
    EXPECT_EQ(Raw("list", type), std::string("first\0second\0", 13)) << "nothing more is added";
    EXPECT_EQ(type, Plt_Registry::eType_MultiString);
    ASSERT_TRUE(mKey.WriteMultiStrings("kept", Cmn_String("a\rb"), 0));
    EXPECT_EQ(Raw("kept", type), "a\rb");

    const char* strings = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(mKey.ReadMultiStrings("list", strings, size));
    EXPECT_EQ(std::string(strings, size), std::string("first\0second\0", 13));
    delete[] strings;

    ASSERT_TRUE(mKey.WriteMultiStrings("raw", "x\0\0", 3));
    ASSERT_TRUE(mKey.Write("text", "not a list"));
    size = 5;
    EXPECT_FALSE(mKey.ReadMultiStrings("text", strings, size));
    EXPECT_EQ(strings, nullptr);
    EXPECT_EQ(size, 0u);
    strings = "x";
    size = 5;
    EXPECT_FALSE(mKey.ReadMultiStrings("missing", strings, size));
    EXPECT_EQ(strings, nullptr);
    EXPECT_EQ(size, 5u) << "only the pointer is reset when the value is missing";
}

TEST_F(Cmn_RegistryTest, KeysOpenCreateAndDelete)
{
    {
        Cmn_Registry deep(mKey, "Tree\\A\\B");
        ASSERT_TRUE(deep.Inited());
        ASSERT_TRUE(deep.Write("v", true));
        Cmn_Registry side(mKey, "Tree\\C");
    }
    EXPECT_FALSE(mKey.DeleteKey("Tree")) << "it has sub-keys";
    EXPECT_TRUE(mKey.DeleteKeyRecursive("Tree"));
    Cmn_Registry gone;
    EXPECT_FALSE(gone.Open(mKey, "Tree", eRegistryAccess_ReadOnly));
    EXPECT_FALSE(gone.Inited());
    EXPECT_FALSE(mKey.DeleteKeyRecursive("Tree"));

    Cmn_Registry readOnly;
    ASSERT_TRUE(readOnly.Open(HKEY_CURRENT_USER, kTestKey, eRegistryAccess_ReadOnly));
    EXPECT_FALSE(readOnly.Write("v", true));
    ASSERT_TRUE(mKey.Write("v", int32_t(3)));
    int32_t v = 0;
    EXPECT_TRUE(readOnly.Read("v", v));
    EXPECT_EQ(v, 3);
    EXPECT_TRUE(readOnly.Close());
    EXPECT_TRUE(readOnly.Close()) << "closing without a key";
    EXPECT_TRUE(mKey.Delete("v"));
    EXPECT_FALSE(mKey.Delete("v"));
}

TEST_F(Cmn_RegistryTest, FailuresAreReportedWhereAsked)
{
    KtLog::Mark mark;
    Cmn_Registry quiet;
    EXPECT_FALSE(quiet.Create(HKEY_CURRENT_USER, nullptr, eRegistryAccess_AllOperations, false));
    EXPECT_FALSE(quiet.Create(mKey, "Bad\\\\Path", eRegistryAccess_AllOperations, false));
    EXPECT_FALSE(quiet.Open(mKey, "Missing", eRegistryAccess_AllOperations));
    EXPECT_THAT(mark.Since(), Not(HasSubstr("Failure")));

    EXPECT_FALSE(quiet.Create(HKEY_CURRENT_USER, nullptr));
    EXPECT_THAT(mark.Since(), HasSubstr("Cmn_Registry::SetRoot invalid parameters!"));
    EXPECT_FALSE(quiet.Create(mKey, "Bad\\\\Path"));
    EXPECT_THAT(mark.Since(), HasSubstr("Failure to access registry! (invalid parameter"));

    int32_t value = 7;
    EXPECT_FALSE(quiet.Read("x", value));
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(quiet.Write("x", value));
    EXPECT_THAT(mark.Since(), HasSubstr("'mRegistryKey != 0' failed in"));
}

TEST_F(Cmn_RegistryTest, DamagedDatabaseIsTracedAndReadsKeepTheirDefaults)
{
    const std::string path = Kt::HomeFolder() + "/damaged.db";
    std::ofstream(path, std::ios::binary) << std::string(4096, '\x5a');
    // Marked first: setting up the log's folders may already read the registry.
    KtLog::Mark mark;
    Plt_Registry::UseDatabase(path);
    Cmn_Registry key;
    EXPECT_FALSE(key.Create(HKEY_CURRENT_USER, kTestKey, eRegistryAccess_AllOperations, false));
    EXPECT_FALSE(Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro"));
    Plt_Registry::UseDatabase("");
    EXPECT_THAT(mark.Since(), HasSubstr("Registry: the registry database is damaged"));
    EXPECT_THAT(mark.Since(), HasSubstr(path));
}

TEST(Cmn_Preferences, ValuesBeforeSetRootFailAndAfterItLiveInTheProductKey)
{
    Cmn_Log::TraceInTerminal = false;
    Cmn_TestSupport::SetTestModeLevel(0);
    Cmn_Preferences::Registry.Close();
    KtLog::Mark mark;
    int32_t value = 1;
    EXPECT_FALSE(Cmn_Preferences::Registry.Read("Value", value));
    EXPECT_THAT(mark.Since(), HasSubstr("'mRegistryKey != 0' failed in"));

    ASSERT_TRUE(Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro"));
    EXPECT_TRUE(Cmn_Preferences::Registry.Write("Value", int32_t(12)));
    {
        Cmn_Registry settings(Cmn_Preferences::Registry, "GUI Settings");
        EXPECT_TRUE(settings.Write("Inner", true));
    }
    Cmn_Registry check;
    ASSERT_TRUE(
        check.Open(HKEY_CURRENT_USER, "SOFTWARE\\halvorn\\kestro", eRegistryAccess_ReadOnly));
    EXPECT_TRUE(check.Read("value", value));
    EXPECT_EQ(value, 12);
    EXPECT_TRUE(Cmn_Preferences::Flush());
    EXPECT_TRUE(Cmn_Preferences::Delete("Value"));
    EXPECT_FALSE(check.Read("value", value));
    Cmn_Preferences::Registry.Close();
}

// The test level comes from "Test Mode" of the preferences key, read once in a fresh process.
TEST(Cmn_Preferences, TestModeIsTheDWordOfThePreferencesKey)
{
    Cmn_TestSupport::SetTestModeLevel(0);
    const struct
    {
        const char* mName;
        void (*mWrite)(Cmn_Registry&);
        const char* mOrder; // the peer's order of SetRoot and the first query
        const char* mExpected;
    } cases[] = {
        {"dword 5", [](Cmn_Registry& r) { r.Write("Test Mode", uint32_t(5)); }, "root-first",
         "test 1 automation 1"},
        {"dword 1", [](Cmn_Registry& r) { r.Write("Test Mode", uint32_t(1)); }, "root-first",
         "test 1 automation 0"},
        {"text 5", [](Cmn_Registry& r) { r.Write("Test Mode", "5"); }, "root-first",
         "test 0 automation 0"},
        {"qword 5", [](Cmn_Registry& r) { r.Write("Test Mode", uint64_t(5)); }, "root-first",
         "test 0 automation 0"},
        {"missing", [](Cmn_Registry& r) { r.Delete("Test Mode"); }, "root-first",
         "test 0 automation 0"},
        {"asked before the root", [](Cmn_Registry& r) { r.Write("Test Mode", uint32_t(5)); },
         "query-first", "test 0 automation 0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        {
            Cmn_Registry preferences(HKEY_CURRENT_USER, "Software\\Halvorn\\Kestro");
            c.mWrite(preferences);
        }
        std::string output;
        ASSERT_EQ(Kt::RunProgram("kt_pref_peer", {c.mOrder}, &output), 0);
        EXPECT_EQ(output, std::string(c.mExpected) + "\n");
    }
}
} // namespace
