// kestro-reg: reads and writes the registry from the command line, and exports and imports it in
// the .reg text form (for tests, installers and support). Arguments and files are UTF-8.
#include "LSCmn/Cmn_CodePage.h"
#include "Platform/Plt_Registry.h"
#include "Utilities/kestro-reg/Reg_Text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace
{
namespace Reg = Plt_Registry;

constexpr const char* kUsage =
    R"(usage: kestro-reg [--db FILE] COMMAND ...
  get KEY NAME                   prints a value
  set KEY NAME TYPE VALUE...     TYPE: dword qword sz expand_sz multi_sz binary
                                 (multi_sz: one argument per text; binary: hex bytes 01,ff,...)
  delete KEY [NAME]              deletes a value, or without NAME the key and all below it
  export [--out FILE] [KEY]      writes the key (default: the whole registry) as .reg text
  import FILE                    applies a .reg file ("-" reads standard input), all or nothing
KEY is HKEY_CURRENT_USER\path or HKEY_LOCAL_MACHINE\path (HKCU, HKLM for short); the NAME ""
is the key's default value. --db works on another database file.
)";

// The exit code of the process, since main returns what Run returns. Usage errors are kept apart
// from commands that were understood but failed.
enum EExit
{
    eExit_Ok = 0,
    eExit_Failed = 1,
    eExit_Usage = 2,
};

std::string FromArg(std::string_view inText)
{
    return Cmn_CodePage::FromUTF8(inText.data(), inText.size());
}

std::string ToUTF8(std::string_view inText)
{
    return Cmn_CodePage::ToUTF8(inText.data(), inText.size());
}

int Fail(const std::string& inWhat)
{
    std::cerr << "kestro-reg: " << inWhat << '\n';
    return eExit_Failed;
}

// Adds the registry's own last error to the message, so call it right after the registry call that
// failed, before another one can replace the detail.
int FailRegistry(const std::string& inWhat)
{
    return Fail(inWhat + ": " + ToUTF8(Reg::LastErrorDetail()));
}

int Usage(const char* inWhy)
{
    std::cerr << "kestro-reg: " << inWhy << '\n' << kUsage;
    return eExit_Usage;
}

// Splits "HKEY_CURRENT_USER\a\b" (code page 1252) into the root and the path below it.
bool SplitRoot(std::string_view inKey, Reg::HKey& outRoot, std::string_view& outPath)
{
    // Without a backslash slash is npos: substr then takes the whole key as the root, and the path
    // is empty. HKCU\a\b splits into HKCU and a\b. outPath points into inKey, so the caller's
    // string must stay alive while the path is used.
    size_t slash = inKey.find('\\');
    std::string root(inKey.substr(0, slash));
    outPath = slash == inKey.npos ? std::string_view() : inKey.substr(slash + 1);
    auto is = [&](const char* inName)
    {
        return Cmn_CodePage::CompareNoCase(root.c_str(), inName) == 0;
    };
    if (is("HKEY_CURRENT_USER") || is("HKCU"))
        outRoot = Reg::kCurrentUser;
    else if (is("HKEY_LOCAL_MACHINE") || is("HKLM"))
        outRoot = Reg::kLocalMachine;
    else
        return false;
    return true;
}

// ---- get and set

std::string HexList(const std::vector<uint8_t>& inData)
{
    std::string out;
    char hex[4];
    for (size_t i = 0; i < inData.size(); ++i)
    {
        // The comma goes before every byte but the first, which gives 01,ff, a form that "set"
        // with the type binary reads back.
        std::snprintf(hex, sizeof hex, i ? ",%02x" : "%02x", inData[i]);
        out += hex;
    }
    return out;
}

uint64_t LittleEndian(const std::vector<uint8_t>& inData)
{
    uint64_t n = 0;
    // Starts at the last byte, which is the highest: 01 02 00 00 gives 0x201, printed as 513. The
    // i-- in the condition lets the unsigned index reach 0 and stop without wrapping.
    for (size_t i = inData.size(); i-- > 0;)
        n = n << 8 | inData[i];
    return n;
}

void PrintValue(uint32_t inType, const std::vector<uint8_t>& inData)
{
    std::string_view bytes(reinterpret_cast<const char*>(inData.data()), inData.size());
    // The size is checked along with the type. A dword or qword of another length is not read as a
    // number but falls through to the list of hex bytes.
    if ((inType == Reg::eType_DWord && inData.size() == 4) ||
        (inType == Reg::eType_QWord && inData.size() == 8))
        std::cout << LittleEndian(inData) << '\n';
    else if (inType == Reg::eType_String || inType == Reg::eType_ExpandString)
        std::cout << ToUTF8(bytes.substr(0, bytes.find('\0'))) << '\n';
    else if (inType == Reg::eType_MultiString)
    {
        for (size_t at = 0; at < bytes.size();)
        {
            // The min turns a missing zero into the end of the data, so a last text without its
            // terminator is still printed. An empty text marks the end of the list: 61 00 62 00 00
            // prints a and b, and stops at the last zero.
            size_t end = std::min(bytes.find('\0', at), bytes.size());
            if (end == at)
                break;
            std::cout << ToUTF8(bytes.substr(at, end - at)) << '\n';
            at = end + 1;
        }
    }
    else
        std::cout << HexList(inData) << '\n';
}

// Base 0 takes decimal, 0x for hexadecimal and a leading 0 for octal, so 010 is 8. A negative
// number is returned as its two's complement in 64 bits, and the caller has to look at the text
// again to tell -1 from the largest unsigned number.
bool ParseInteger(const char* inText, bool inSigned, uint64_t& outValue)
{
    errno = 0;
    char* end = nullptr;
    if (inSigned && inText[0] == '-')
        outValue = static_cast<uint64_t>(std::strtoll(inText, &end, 0));
    else if (inText[0] != '-')
        outValue = std::strtoull(inText, &end, 0);
    // end stays null when neither branch ran, that is for a minus sign where none is allowed. The
    // other tests refuse text without digits, text left after the number, and numbers out of
    // range, which are reported through errno; that is why errno is cleared first.
    return end && end != inText && *end == '\0' && errno == 0;
}

bool ParseBinary(std::string_view inText, std::vector<uint8_t>& outData)
{
    std::string digits;
    for (char c : inText)
        if (c != ',' && c != ' ')
            digits += c;
    // Separators are dropped before the digits are paired, so 01,ff and 01ff give the same two
    // bytes. An empty text gives empty data and succeeds.
    if (digits.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < digits.size(); i += 2)
    {
        char pair[3] = {digits[i], digits[i + 1], 0};
        char* end = nullptr;
        unsigned long byte = std::strtoul(pair, &end, 16);
        // strtoul would take "+5" as a number, so the signs are refused by hand. With "0x" it
        // stops at the x, which the test of end catches.
        if (*end != '\0' || pair[0] == '-' || pair[0] == '+')
            return false;
        outData.push_back(static_cast<uint8_t>(byte));
    }
    return true;
}

// The value of "set" from its type name and arguments.
bool MakeValue(const std::string& inType, char** inArgs, int inCount, uint32_t& outType,
               std::vector<uint8_t>& outData)
{
    // Checks a single number against its range and stores the low inBytes bytes, lowest first. For
    // a dword, -1 is stored as FF FF FF FF, the same as 4294967295.
    auto number = [&](uint32_t inRegType, int inBytes, int64_t inLowest, uint64_t inHighest)
    {
        uint64_t n;
        if (inCount != 1 || !ParseInteger(inArgs[0], true, n))
            return false;
        // The sign in the text picks the comparison. Comparing all numbers as signed would refuse
        // qwords above INT64_MAX, and comparing all as unsigned would refuse the negative ones of
        // a dword.
        if (inArgs[0][0] == '-' ? static_cast<int64_t>(n) < inLowest : n > inHighest)
            return false;
        outType = inRegType;
        for (int i = 0; i < inBytes; ++i)
            outData.push_back(static_cast<uint8_t>(n >> (8 * i)));
        return true;
    };
    // Each text gets its ending zero, and a multi_sz one more to close the list: a and b become 61
    // 00 62 00 00. Only multi_sz may have several texts or none; with none the data is a single
    // zero.
    auto texts = [&](uint32_t inRegType)
    {
        outType = inRegType;
        for (int i = 0; i < inCount; ++i)
        {
            std::string text = FromArg(inArgs[i]);
            outData.insert(outData.end(), text.begin(), text.end());
            outData.push_back(0);
        }
        if (inRegType == Reg::eType_MultiString)
            outData.push_back(0);
        return inRegType == Reg::eType_MultiString || inCount == 1;
    };
    if (inType == "dword")
        return number(Reg::eType_DWord, 4, INT32_MIN, UINT32_MAX);
    if (inType == "qword")
        return number(Reg::eType_QWord, 8, INT64_MIN, UINT64_MAX);
    if (inType == "sz")
        return texts(Reg::eType_String);
    if (inType == "expand_sz")
        return texts(Reg::eType_ExpandString);
    if (inType == "multi_sz")
        return texts(Reg::eType_MultiString);
    if (inType == "binary")
    {
        outType = Reg::eType_Binary;
        return inCount == 1 && ParseBinary(inArgs[0], outData);
    }
    return false;
}

int Get(const std::string& inKey, const std::string& inName)
{
    Reg::HKey root, key;
    std::string_view path;
    if (!SplitRoot(inKey, root, path))
        return Usage("unknown root key");
    if (Reg::OpenKey(root, path, false, key) != Reg::eStatus_Ok)
        return FailRegistry("cannot open the key");
    uint32_t type = 0;
    std::vector<uint8_t> data;
    Reg::EStatus st = Reg::QueryValue(key, inName, type, data);
    // The key is closed before the status is looked at, so that the failing path does not leave it
    // open.
    Reg::CloseKey(key);
    if (st != Reg::eStatus_Ok)
        return FailRegistry("cannot read the value");
    PrintValue(type, data);
    return eExit_Ok;
}

int Set(const std::string& inKey, const std::string& inName, uint32_t inType,
        const std::vector<uint8_t>& inData)
{
    Reg::HKey root, key;
    std::string_view path;
    if (!SplitRoot(inKey, root, path))
        return Usage("unknown root key");
    // Creating instead of opening lets "set" write to a key that is not there yet.
    if (Reg::CreateKey(root, path, true, key) != Reg::eStatus_Ok)
        return FailRegistry("cannot create the key");
    Reg::EStatus st =
        Reg::SetValue(key, inName, inType, inData.data(), static_cast<uint32_t>(inData.size()));
    Reg::CloseKey(key);
    return st == Reg::eStatus_Ok ? eExit_Ok : FailRegistry("cannot write the value");
}

// A null inName means the whole key with everything below it, while a pointer to an empty string
// means only the default value. Mixing the two up would delete a tree in place of one value.
int Delete(const std::string& inKey, const std::string* inName)
{
    Reg::HKey root, key;
    std::string_view path;
    if (!SplitRoot(inKey, root, path))
        return Usage("unknown root key");
    if (!inName)
    {
        // An empty path is the root itself, and deleting its tree would take everything stored
        // under that root.
        if (path.empty())
            return Fail("a root key cannot be deleted");
        if (Reg::DeleteKeyTree(root, path) != Reg::eStatus_Ok)
            return FailRegistry("cannot delete the key");
        return eExit_Ok;
    }
    if (Reg::OpenKey(root, path, true, key) != Reg::eStatus_Ok)
        return FailRegistry("cannot open the key");
    Reg::EStatus st = Reg::DeleteValue(key, *inName);
    Reg::CloseKey(key);
    return st == Reg::eStatus_Ok ? eExit_Ok : FailRegistry("cannot delete the value");
}

// ---- export and import

// Appends the key at inPath and everything below it; a root's own section only when it has
// values.
bool ExportKey(Reg::HKey inKey, const std::string& inPath, bool inIsRoot, std::string& ioText,
               std::string& outError)
{
    Reg_Section section;
    section.mPath = inPath;
    Reg::EStatus st;
    // The index runs until the call no longer succeeds. Only eStatus_NoMoreItems is the normal
    // end; another status fails the export, so that a half-read key does not pass as complete.
    for (uint32_t i = 0;; ++i)
    {
        Reg_Value value;
        st = Reg::EnumValue(inKey, i, value.mName, value.mType, value.mData);
        if (st != Reg::eStatus_Ok)
            break;
        section.mValues.push_back(std::move(value));
    }
    if (st != Reg::eStatus_NoMoreItems)
        return outError = Reg::LastErrorDetail(), false;
    // A key without values still gets its section line, because an import creates the key from
    // that line alone.
    if ((!inIsRoot || !section.mValues.empty()) && !Reg_Format(section, ioText, outError))
        return outError += " in " + ToUTF8(inPath), false;

    // Subkeys follow after the key's own section, each written with all its descendants before the
    // next one. The recursion goes as deep as the keys are nested.
    for (uint32_t i = 0;; ++i)
    {
        std::string name;
        st = Reg::EnumKey(inKey, i, name);
        if (st != Reg::eStatus_Ok)
            break;
        Reg::HKey child;
        if (Reg::OpenKey(inKey, name, false, child) != Reg::eStatus_Ok)
            return outError = Reg::LastErrorDetail(), false;
        bool ok = ExportKey(child, inPath + "\\" + name, false, ioText, outError);
        // Closed before the result is tested, so a failure deep in the tree still closes the keys
        // on the way up.
        Reg::CloseKey(child);
        if (!ok)
            return false;
    }
    return st == Reg::eStatus_NoMoreItems || (outError = Reg::LastErrorDetail(), false);
}

int Export(const std::string* inKey, const std::string* inOut)
{
    std::string text = std::string(kRegHeader) + "\n\n";
    std::string error;
    Reg::Snapshot snapshot; // one consistent state of the whole tree
    if (snapshot.Status() != Reg::eStatus_Ok)
        return FailRegistry("cannot read the registry");
    if (inKey)
    {
        Reg::HKey root, key;
        std::string_view path;
        if (!SplitRoot(*inKey, root, path))
            return Usage("unknown root key");
        if (Reg::OpenKey(root, path, false, key) != Reg::eStatus_Ok)
            return FailRegistry("cannot open the key");
        // The long root name is written even when the key was given with HKCU or HKLM. The path
        // below it is kept as it was typed.
        std::string full = (root == Reg::kCurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE");
        if (!path.empty())
            full += "\\" + std::string(path);
        bool ok = ExportKey(key, full, path.empty(), text, error);
        Reg::CloseKey(key);
        if (!ok)
            return Fail("cannot export: " + ToUTF8(error));
    }
    else
    {
        for (auto [root, name] : {std::pair{Reg::kLocalMachine, "HKEY_LOCAL_MACHINE"},
                                  std::pair{Reg::kCurrentUser, "HKEY_CURRENT_USER"}})
            if (!ExportKey(root, name, true, text, error))
                return Fail("cannot export: " + ToUTF8(error));
    }
    // The whole text is built in memory before the output is opened. An export that fails earlier
    // therefore does not empty a file that is already there.
    if (!inOut || *inOut == "-")
    {
        std::cout << text << std::flush;
        return std::cout ? eExit_Ok : Fail("cannot write the standard output");
    }
    std::ofstream out(*inOut, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a write that fails only now is seen by the test that follows.
    out.close();
    return out ? eExit_Ok : Fail("cannot write " + *inOut + ": " + std::strerror(errno));
}

// "line <n>: " before a message about the file's text.
std::string AtLine(size_t inLine)
{
    return "line " + std::to_string(inLine) + ": ";
}

// Applies one section through the registry calls and, on failure, returns the status with a
// message naming the line. Import calls it while its batch is open, so what is done here counts
// only after the commit.
Reg::EStatus ApplySection(const Reg_Section& inSection, std::string& outError)
{
    const std::string section =
        "[" + std::string(inSection.mDelete ? "-" : "") + ToUTF8(inSection.mPath) + "]";
    auto failedAt = [&](size_t inLine, const std::string& inWhat, Reg::EStatus inStatus)
    {
        outError = AtLine(inLine) + inWhat;
        return inStatus;
    };
    Reg::HKey root, key;
    std::string_view path;
    if (!SplitRoot(inSection.mPath, root, path))
        return failedAt(inSection.mLine, "unknown root key " + section,
                        Reg::eStatus_InvalidParameter);
    if (inSection.mDelete)
    {
        if (path.empty())
            return failedAt(inSection.mLine, section + ": a root key cannot be deleted",
                            Reg::eStatus_InvalidParameter);
        // A key that is already gone is what the section asks for, so eStatus_NotFound counts as
        // success. The same file can then be imported twice.
        Reg::EStatus st = Reg::DeleteKeyTree(root, path);
        return st == Reg::eStatus_Ok || st == Reg::eStatus_NotFound
                   ? Reg::eStatus_Ok
                   : failedAt(inSection.mLine, section + ": " + ToUTF8(Reg::LastErrorDetail()), st);
    }
    // The key is created even when the section has no values or only deletes some.
    if (Reg::EStatus st = Reg::CreateKey(root, path, true, key); st != Reg::eStatus_Ok)
        return failedAt(inSection.mLine, section + ": " + ToUTF8(Reg::LastErrorDetail()), st);
    Reg::EStatus st = Reg::eStatus_Ok;
    for (const Reg_Value& value : inSection.mValues)
    {
        st = value.mDelete ? Reg::DeleteValue(key, value.mName)
                           : Reg::SetValue(key, value.mName, value.mType, value.mData.data(),
                                           static_cast<uint32_t>(value.mData.size()));
        // As with keys, deleting a value that does not exist is no failure. The test of mDelete
        // keeps eStatus_NotFound an error when a value is being set.
        if (st == Reg::eStatus_NotFound && value.mDelete)
            st = Reg::eStatus_Ok;
        if (st != Reg::eStatus_Ok)
        {
            // The message takes the line of the value, not of the section, and is built before the
            // key is closed. The break leads to the common CloseKey, and st carries the failure
            // out.
            failedAt(value.mLine, section + ": " + ToUTF8(Reg::LastErrorDetail()), st);
            break;
        }
    }
    Reg::CloseKey(key);
    return st;
}

int Import(const std::string& inFile)
{
    std::string text;
    if (inFile == "-")
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
    else
    {
        std::ifstream in(inFile, std::ios::binary);
        if (!in)
            return Fail("cannot read " + inFile + ": " + std::strerror(errno));
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<Reg_Section> sections;
    std::string error;
    // The whole text is parsed before the batch begins, so a malformed line anywhere ends the
    // import before the registry is written.
    if (!Reg_Parse(text, sections, error))
        return Fail(inFile + ": " + error);

    // Ties all sections together: the returns in the loop below leave before Commit, and the
    // message "nothing imported" rests on that.
    Reg::Batch batch;
    if (batch.Status() != Reg::eStatus_Ok)
        return FailRegistry("cannot write the registry");
    for (const Reg_Section& section : sections)
        if (ApplySection(section, error) != Reg::eStatus_Ok)
            return Fail("nothing imported: " + error);
    if (batch.Commit() != Reg::eStatus_Ok)
        return FailRegistry("nothing imported");
    return eExit_Ok;
}

// Opens the database before the command, so that a database that cannot be opened is told as
// such and not as a missing key. A file named with --db is made only by a command that writes
// (set, import), and only in a folder that exists: a mistyped name leaves nothing behind.
int OpenDatabase(const char* inNamed, bool inMayCreate)
{
    if (inNamed)
    {
        namespace fs = std::filesystem;
        // Passing an error code makes the file system calls report failure by their result instead
        // of throwing. A path that cannot be examined counts as not there.
        std::error_code error;
        const fs::path path(inNamed);
        // A bare file name has no parent path, so the current folder is checked in its place.
        const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
        if (!fs::exists(path, error))
        {
            if (!inMayCreate)
                return Fail(std::string("cannot open the database ") + inNamed +
                            ": there is no such file");
            if (!fs::is_directory(folder, error))
                return Fail(std::string("cannot make the database ") + inNamed +
                            ": there is no folder " + folder.string());
        }
    }
    // Opened only to look at its status. It ends with this function, before the command opens a
    // snapshot or a batch of its own.
    Reg::Snapshot probe;
    if (probe.Status() != Reg::eStatus_Ok)
        return FailRegistry("cannot open the database " + Reg::DatabasePath());
    return eExit_Ok;
}

int Run(int inCount, char** inArgs)
{
    int at = 1;
    auto more = [&](int inNeeded)
    {
        return at + inNeeded <= inCount;
    };
    const char* named = nullptr;
    // Needs two arguments, so a lone --db is taken for a command and refused as unknown. The
    // database must be chosen here, before OpenDatabase makes the first registry access.
    if (more(2) && std::strcmp(inArgs[at], "--db") == 0)
    {
        named = inArgs[at + 1];
        Reg::UseDatabase(named);
        at += 2;
    }
    if (!more(1))
        return Usage("no command");
    std::string command = inArgs[at++];
    const int rest = inCount - at;
    // "delete" is not counted among the writers that may make the file: in a database that does
    // not exist there is nothing to delete.
    const bool writes = command == "set" || command == "import";
    if (!writes && command != "get" && command != "delete" && command != "export")
        return Usage(("unknown command " + command).c_str());
    // Only a result other than eExit_Ok, which is 0, ends the run here. The argument counts are
    // checked later, so a database that cannot be opened is reported before a wrong number of
    // arguments.
    if (int failed = OpenDatabase(named, writes))
        return failed;

    if (command == "get" && rest == 2)
        return Get(FromArg(inArgs[at]), FromArg(inArgs[at + 1]));
    if (command == "set" && rest >= 3)
    {
        uint32_t type;
        std::vector<uint8_t> data;
        // KEY, NAME and TYPE take three places and the rest are values: in "set HKCU\a n dword 5"
        // rest is 4 and one value is passed. Nothing is written until type and value have been
        // accepted.
        if (!MakeValue(inArgs[at + 2], inArgs + at + 3, rest - 3, type, data))
            return Usage("malformed type or value");
        return Set(FromArg(inArgs[at]), FromArg(inArgs[at + 1]), type, data);
    }
    if (command == "delete" && (rest == 1 || rest == 2))
    {
        std::string name = rest == 2 ? FromArg(inArgs[at + 1]) : "";
        // The count decides, not the text: an empty NAME argument still gives a pointer and
        // deletes the default value, and only a missing one deletes the key.
        return Delete(FromArg(inArgs[at]), rest == 2 ? &name : nullptr);
    }
    if (command == "export" && rest <= 3)
    {
        std::string out, key;
        // The file name is kept as it was given, while the key is converted to the registry's code
        // page. Without a second argument --out would be taken as the key and refused as an
        // unknown root.
        if (rest >= 2 && std::strcmp(inArgs[at], "--out") == 0)
        {
            out = inArgs[at + 1];
            at += 2;
        }
        // After the option at most one argument, the key, may be left. This catches "export a b",
        // which the test of rest lets through.
        if (inCount - at > 1)
            return Usage("too many arguments");
        if (at < inCount)
            key = FromArg(inArgs[at]);
        return Export(at < inCount ? &key : nullptr, out.empty() ? nullptr : &out);
    }
    if (command == "import" && rest == 1)
        return Import(inArgs[at]);
    return Usage("wrong number of arguments");
}
} // namespace

int main(int argc, char** argv)
{
    return Run(argc, argv);
}
