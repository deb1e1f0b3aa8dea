// kestro-reg run as a program against the test's registry.
#include "Platform/Plt_Registry.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace Reg = Plt_Registry;

namespace
{
using Tree = std::map<std::string, std::pair<uint32_t, std::vector<uint8_t>>>;

// Every key (as "path\") and value (as "path:name") below a key, names folded to upper case.
void Dump(Reg::HKey inKey, const std::string& inPath, Tree& ioTree)
{
    // The key gets an entry of its own, so a key without values still counts when two trees are
    // compared. Names go in as the registry gives them, and a lookup in the tree must use that
    // spelling.
    ioTree[inPath + "\\"] = {};
    std::string name;
    uint32_t type;
    std::vector<uint8_t> data;
    // Enumeration goes by index until the status is no longer Ok, so an error ends the loop just
    // as the end of the list does.
    for (uint32_t i = 0; Reg::EnumValue(inKey, i, name, type, data) == Reg::eStatus_Ok; ++i)
        ioTree[inPath + ":" + name] = {type, data};
    for (uint32_t i = 0; Reg::EnumKey(inKey, i, name) == Reg::eStatus_Ok; ++i)
    {
        Reg::HKey child;
        // ASSERT_EQ returns from the function on failure, which GoogleTest allows only in
        // functions returning void; hence the tree is handed in by reference instead of being
        // returned.
        ASSERT_EQ(Reg::OpenKey(inKey, name, false, child), Reg::eStatus_Ok);
        Dump(child, inPath + "\\" + name, ioTree);
        Reg::CloseKey(child);
    }
}

// Reads whichever database this process has in use at the moment, so call it before or after
// Reg::UseDatabase according to which one is wanted.
Tree DumpAll()
{
    Tree tree;
    Dump(Reg::kLocalMachine, "HKLM", tree);
    Dump(Reg::kCurrentUser, "HKCU", tree);
    return tree;
}

// Stores the bytes exactly as given, with no terminator added: a text that should end in a NUL
// must bring it along. Pass literals that hold NULs with the sv suffix, since a plain char pointer
// would be cut at the first one.
void Set(Reg::HKey inRoot, std::string_view inPath, std::string_view inName, uint32_t inType,
         std::string_view inBytes)
{
    Reg::HKey key;
    ASSERT_EQ(Reg::CreateKey(inRoot, inPath, true, key), Reg::eStatus_Ok);
    ASSERT_EQ(
        Reg::SetValue(key, inName, inType, inBytes.data(), static_cast<uint32_t>(inBytes.size())),
        Reg::eStatus_Ok);
    Reg::CloseKey(key);
}

// Binary mode keeps line ends as they are in the file. A file that cannot be opened reads as an
// empty string, with no error.
std::string ReadFile(const std::string& inPath)
{
    std::ifstream in(inPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const std::string& inPath, const std::string& inText)
{
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before a program run next reads it.
    std::ofstream(inPath, std::ios::binary | std::ios::trunc) << inText;
}

int Tool(std::vector<std::string> inArgs, std::string* outOutput = nullptr,
         std::string* outErrors = nullptr)
{
    return Kt::RunProgram("kestro-reg", inArgs, outOutput, outErrors);
}

// The copy is checked twice: by exporting it again and comparing the texts, and by reading both
// databases directly. The texts alone would also agree if export left out the same thing both
// times.
TEST(KestroReg, ExportThenImportIntoAnEmptyDatabaseGivesTheSameValues)
{
    using namespace std::string_view_literals;
    const auto kestro = "Software\\Halvorn\\Kestro"sv;
    Set(Reg::kCurrentUser, kestro, "Test Mode", Reg::eType_DWord, "\x0a\0\0\0"sv);
    Set(Reg::kCurrentUser, kestro, "", Reg::eType_String, "default\0"sv);
    // The name holds the characters that need care in a quoted text: quote, backslash and the
    // equals sign that also parts name from data. In the data, byte 0x80 is the euro sign in code
    // page 1252 and 0x81 has no character there; it is expected in the file as U+0081.
    Set(Reg::kCurrentUser, kestro, "Quote \" back \\ equals = ", Reg::eType_String,
        "C:\\Path \"x\" caf\xe9 \x80 \x81\0"sv);
    Set(Reg::kCurrentUser, kestro, "Empty text", Reg::eType_String, "\0"sv);
    Set(Reg::kCurrentUser, kestro, "Lines", Reg::eType_String, "a\r\nb\0"sv);
    // This text without its NUL and the dword of three bytes below do not fit the usual form of
    // their types. The tree comparison demands that they come back with the same length, not
    // completed.
    Set(Reg::kCurrentUser, kestro, "Unterminated", Reg::eType_String, "abc"sv);
    Set(Reg::kCurrentUser, kestro, "Short dword", Reg::eType_DWord, "\1\2\3"sv);
    Set(Reg::kCurrentUser, kestro, "Qword", Reg::eType_QWord, "\1\2\3\4\5\6\7\x88"sv);
    Set(Reg::kCurrentUser, kestro, "Expand", Reg::eType_ExpandString, "%HOME%\\x\0"sv);
    Set(Reg::kCurrentUser, kestro, "Multi", Reg::eType_MultiString, "one\0\xf6\x9f\0\0"sv);
    Set(Reg::kCurrentUser, kestro, "None", Reg::eType_None, ""sv);
    Set(Reg::kCurrentUser, std::string(kestro) + "\\GUI Settings\\\xc9t\xe9", "Empty binary",
        Reg::eType_Binary, ""sv);
    Set(Reg::kLocalMachine, "Software\\Halvorn", "Long binary", Reg::eType_Binary,
        std::string(200, '\xab'));
    Reg::HKey empty;
    // A key without values must survive too, and the brackets in its name mean that the first ']'
    // on the line is not the end of the key.
    ASSERT_EQ(Reg::CreateKey(Reg::kCurrentUser, "Software\\Empty [key]", true, empty),
              Reg::eStatus_Ok);
    Reg::CloseKey(empty);

    const std::string exported = Kt::HomeFolder() + "/exported.reg";
    const std::string copy = Kt::HomeFolder() + "/copy.db";
    ASSERT_EQ(Tool({"export", "--out", exported}), 0);
    ASSERT_EQ(Tool({"--db", copy, "import", exported}), 0);
    std::string again;
    ASSERT_EQ(Tool({"--db", copy, "export"}, &again), 0);
    EXPECT_EQ(again, ReadFile(exported));

    // The original is dumped before the switch, because DumpAll reads the database in use; the
    // switch back comes before any check.
    const Tree original = DumpAll();
    Reg::UseDatabase(copy);
    const Tree imported = DumpAll();
    Reg::UseDatabase("");
    EXPECT_EQ(imported, original);
    // Two empty trees would be equal as well, so this makes sure that the comparison had something
    // in it.
    EXPECT_EQ(original.count("HKCU\\Software\\Halvorn\\Kestro:Test Mode"), 1u);

    // A few lines in the form's own spelling (UTF-8 in the file).
    const std::string text = ReadFile(exported);
    // Texts that cannot stand on one quoted line are written as UTF-16 bytes, low byte first.
    // "Lines" becomes 61,00 for 'a', 0d,00 and 0a,00 for the line end, 62,00 for 'b' and 00,00 for
    // the NUL. In "Multi", byte 0x9f of code page 1252 is U+0178 and so gives 78,01.
    for (const char* expected :
         {"Windows Registry Editor Version 5.00\n\n",
          "[HKEY_CURRENT_USER\\Software\\Halvorn\\Kestro]\n@=\"default\"\n",
          "\"Test Mode\"=dword:0000000a\n",
          "\"Quote \\\" back \\\\ equals = \"=\"C:\\\\Path \\\"x\\\" caf\xc3\xa9 \xe2\x82\xac "
          "\xc2\x81\"\n",
          "\"Qword\"=hex(b):01,02,03,04,05,06,07,88\n",
          "\"Lines\"=hex(1):61,00,0d,00,0a,00,62,00,00,00\n",
          "\"Multi\"=hex(7):6f,00,6e,00,65,00,00,00,f6,00,78,01,00,00,00,00\n",
          "\"None\"=hex(0):\n", "[HKEY_CURRENT_USER\\Software\\Empty [key]]\n\n",
          "[HKEY_CURRENT_USER\\Software\\Halvorn\\Kestro\\GUI Settings\\\xc3\x89t\xc3\xa9]\n"
          "\"Empty binary\"=hex:\n"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

TEST(KestroReg, ImportsTheFormAsOtherToolsWriteIt)
{
    // One key to be deleted whole, one value to be deleted alone, and one value that the file does
    // not mention and that must be left as it is.
    Set(Reg::kCurrentUser, "Software\\Old", "Gone", Reg::eType_DWord, std::string(4, '\0'));
    Set(Reg::kCurrentUser, "Software\\Keep", "Gone", Reg::eType_DWord, std::string(4, '\0'));
    Set(Reg::kCurrentUser, "Software\\Keep", "Stays", Reg::eType_DWord, std::string(4, '\0'));
    const std::string file = Kt::HomeFolder() + "/in.reg";
    // Puts together what a reader must put up with: a UTF-8 byte order mark, CRLF line ends, a
    // comment, spaces around the equals sign, upper-case digits, and a backslash that carries the
    // bytes on to an indented next line.
    WriteFile(file, "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
                    "\r\n"
                    "; a comment\r\n"
                    "[-HKEY_CURRENT_USER\\Software\\Old]\r\n"
                    "[HKEY_CURRENT_USER\\Software\\Keep]\r\n"
                    "\"Gone\"=-\r\n"
                    "\"Dword\" = dword:FFFFFFFE\r\n"
                    "\"Bytes\"=hex:01,02,\\\r\n"
                    "  03,0A\r\n"
                    "@=\"d\xc3\xa9\"\r\n");
    ASSERT_EQ(Tool({"import", file}), 0);

    // A dword is printed as an unsigned decimal, so FFFFFFFE gives 4294967294. Bytes come out in
    // lower case on one line, whatever the file looked like. A value that is gone gives exit code
    // 1 and no output.
    const struct
    {
        const char* mName;
        int mExit;
        const char* mOutput;
    } gets[] = {
        {"Dword", 0, "4294967294\n"},
        {"Bytes", 0, "01,02,03,0a\n"},
        {"", 0, "d\xc3\xa9\n"},
        {"Stays", 0, "0\n"},
        {"Gone", 1, ""},
    };
    for (const auto& g : gets)
    {
        std::string output;
        EXPECT_EQ(Tool({"get", "HKCU\\Software\\Keep", g.mName}, &output), g.mExit) << g.mName;
        EXPECT_EQ(output, g.mOutput) << g.mName;
    }
    Reg::HKey old;
    EXPECT_EQ(Reg::OpenKey(Reg::kCurrentUser, "Software\\Old", false, old), Reg::eStatus_NotFound);
}

// A faulty file changes nothing, and every fault, found in the text or while applying it, names
// its line; text that would not be stored as it reads (not UTF-8, or not in code page 1252) is
// refused, not turned into '?'.
TEST(KestroReg, FaultyImportChangesNothingAndNamesTheLine)
{
    Set(Reg::kCurrentUser, "Software\\Target", "Value", Reg::eType_DWord, std::string(4, '\1'));
    const Tree before = DumpAll();
    // Lines 1 to 6; each fault follows from line 7 on.
    const std::string start = "Windows Registry Editor Version 5.00\n\n"
                              "[HKEY_CURRENT_USER\\Software\\Target]\n\"Value\"=dword:00000002\n"
                              "\"New\"=\"x\"\n\n";
    const std::string key = "[HKEY_CURRENT_USER\\Software]\n";
    // Most faults lie in the text itself, but some, such as the name of 16384 characters, come
    // after a good value in the same file, which must not stay behind either. The bytes 00,4e are
    // U+4E00, low byte first, which code page 1252 lacks. The name with a NUL is built with its
    // length of 19, as the literal would otherwise end at the NUL.
    const struct
    {
        std::string mFault;
        std::string mError; // what the message holds after "line <n>: "
        int mLine;
    } faults[] = {
        {"[HKEY_USERS\\Software]\n\"A\"=dword:1\n", "unknown root key [HKEY_USERS\\Software]", 7},
        {key + "\"A\"=dword:123456789\n", "a dword needs 1 to 8 hexadecimal digits", 8},
        {key + "\"A\"=hex(7):41\n", "even number of bytes", 8},
        {key + "\"A\"=\"no end\n", "a quoted text has no end", 8},
        {key + "\"A\"=\"bad \\escape\"\n", "unknown escape", 8},
        {"\"A\"=hex:zz\n", "malformed hexadecimal bytes", 7},
        {key + "\"bad \xff\xfe name\"=dword:1\n", "a quoted text holds text that is not UTF-8", 8},
        {key + "\"ok\"=\"bad \xc3 text\"\n", "not UTF-8", 8},
        {"[HKEY_CURRENT_USER\\Bad\xe9]\n", "the key name holds text that is not UTF-8", 7},
        {key + "\"ok\"=\"\xe6\xbc\xa2\"\n", "a character that code page 1252 has not", 8},
        {key + "\"ok\"=hex(1):00,4e,00,00\n", "a character that code page 1252 has not", 8},
        {key + "\n[HKEY_USERS\\Software]\n\"A\"=dword:1\n",
         "unknown root key [HKEY_USERS\\Software]", 9},
        {"[HKEY_CURRENT_USER\\Bad\\\\Path]\n",
         "[HKEY_CURRENT_USER\\Bad\\\\Path]: invalid parameter", 7},
        {key + "\"ok\"=dword:1\n\"" + std::string(16384, 'n') + "\"=dword:1\n",
         "[HKEY_CURRENT_USER\\Software]: invalid parameter: malformed value name", 9},
        {key + std::string("\"nul\0name\"=dword:1\n", 19), "malformed value name", 8},
        {"[-HKEY_CURRENT_USER]\n", "[-HKEY_CURRENT_USER]: a root key cannot be deleted", 7},
    };
    const std::string file = Kt::HomeFolder() + "/faulty.reg";
    for (const auto& fault : faults)
    {
        // Each file begins with good lines that would set "Value" to 2 and add "New". An import
        // that applied lines as it read them would therefore show up in the comparison with the
        // tree taken before.
        WriteFile(file, start + fault.mFault);
        std::string errors;
        EXPECT_EQ(Tool({"import", file}, nullptr, &errors), 1) << fault.mError;
        EXPECT_NE(errors.find("line " + std::to_string(fault.mLine) + ": "), std::string::npos)
            << errors;
        EXPECT_NE(errors.find(fault.mError), std::string::npos) << errors;
        EXPECT_EQ(DumpAll(), before) << fault.mError;
    }
    // Another header than the one used above is refused, even with nothing after it.
    WriteFile(file, "REGEDIT4\n");
    EXPECT_EQ(Tool({"import", file}), 1);
}

TEST(KestroReg, SetGetAndDeleteFromTheCommandLine)
{
    const std::string key = "HKEY_LOCAL_MACHINE\\Software\\Tool";
    // The text forms wrap or convert as follows: -1 as a dword is 4294967295, 0x10 is 16, and the
    // qword is the largest that 64 bits hold. The sharp s is written in octal because a
    // hexadecimal escape would take the 'e' after it as one more digit.
    const struct
    {
        std::vector<std::string> mSet;
        const char* mGot;
    } cases[] = {
        {{"dword", "-1"}, "4294967295\n"},
        {{"dword", "0x10"}, "16\n"},
        {{"qword", "18446744073709551615"}, "18446744073709551615\n"},
        {{"sz", "Stra\303\237e"}, "Stra\303\237e\n"},
        {{"multi_sz", "a", "b c"}, "a\nb c\n"},
        {{"binary", "00,ff,10"}, "00,ff,10\n"},
    };
    // All cases write the same value, so each set must replace both the data and the type left by
    // the one before.
    for (const auto& c : cases)
    {
        std::vector<std::string> args{"set", key, "V"};
        args.insert(args.end(), c.mSet.begin(), c.mSet.end());
        ASSERT_EQ(Tool(args), 0) << c.mSet[0];
        std::string output;
        // Asks for "v" where "V" was set: value names are matched without regard to case.
        ASSERT_EQ(Tool({"get", key, "v"}, &output), 0);
        EXPECT_EQ(output, c.mGot);
    }
    // 4294967296 is one more than a dword holds, "0" is half a byte, and sz takes a single text.
    // Such arguments give exit code 2, while a failure in the registry itself gives 1.
    for (std::vector<std::string> bad : {std::vector<std::string>{"dword", "4294967296"},
                                         {"dword", "12x"},
                                         {"qword", "-"},
                                         {"binary", "0"},
                                         {"sz", "a", "b"},
                                         {"float", "1"}})
    {
        std::vector<std::string> args{"set", key, "V"};
        args.insert(args.end(), bad.begin(), bad.end());
        EXPECT_EQ(Tool(args), 2) << bad[0] << " " << bad[1];
    }
    // The order matters: deleting the value leaves the key, so the key can still be deleted once,
    // and the second attempt finds nothing. A root key is refused with 1, but a root that does not
    // exist is a faulty argument and gives 2.
    EXPECT_EQ(Tool({"delete", key, "V"}), 0);
    EXPECT_EQ(Tool({"get", key, "V"}), 1);
    EXPECT_EQ(Tool({"delete", key}), 0);
    EXPECT_EQ(Tool({"delete", key}), 1);
    EXPECT_EQ(Tool({"delete", "HKLM"}), 1);
    EXPECT_EQ(Tool({"get", "HKEY_NOWHERE\\x", "V"}), 2);
}

// Mended: a database that could not be opened was told as a missing key, and a read made the file
// named, with its folders.
TEST(KestroReg, ADatabaseThatCannotBeOpenedIsToldAsSuchAndNothingIsMade)
{
    const std::string home = Kt::HomeFolder();
    const std::string damaged = home + "/damaged.db";
    WriteFile(damaged, "not a registry at all");
    const std::string key = "HKCU\\Software";
    // Reading and deleting need an existing file, while set may make the file but not the folder
    // it lies in. For the damaged file the expected text stops at the colon, leaving the reason
    // open.
    const struct
    {
        std::vector<std::string> mArgs;
        std::string mError; // how the one line on standard error begins
    } cases[] = {
        {{"--db", home + "/missing/x.db", "get", key, "V"},
         "kestro-reg: cannot open the database " + home + "/missing/x.db: there is no such file\n"},
        {{"--db", home + "/x.db", "export"},
         "kestro-reg: cannot open the database " + home + "/x.db: there is no such file\n"},
        {{"--db", home + "/x.db", "delete", key, "V"},
         "kestro-reg: cannot open the database " + home + "/x.db: there is no such file\n"},
        {{"--db", home + "/missing/x.db", "set", key, "V", "dword", "1"},
         "kestro-reg: cannot make the database " + home + "/missing/x.db: there is no folder " +
             home + "/missing\n"},
        {{"--db", damaged, "get", key, "V"},
         "kestro-reg: cannot open the database " + damaged + ": "},
    };
    for (const auto& c : cases)
    {
        std::string errors;
        EXPECT_EQ(Tool(c.mArgs, nullptr, &errors), 1) << c.mArgs[1];
        EXPECT_EQ(errors.substr(0, c.mError.size()), c.mError);
        // Only the beginning was compared above, so the count of line ends makes sure that no
        // second message follows.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
    // Checked after all the runs, so that a file or folder made by any one of them is found.
    EXPECT_FALSE(std::filesystem::exists(home + "/missing"));
    EXPECT_FALSE(std::filesystem::exists(home + "/x.db"));
    EXPECT_EQ(ReadFile(damaged), "not a registry at all");
}
} // namespace
