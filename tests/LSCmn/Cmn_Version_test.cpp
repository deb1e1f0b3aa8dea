#include "LSCmn/Cmn_Version.h"

#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
uint64_t Fields(uint64_t in1, uint64_t in2, uint64_t in3, uint64_t in4)
{
    return in1 << 48 | in2 << 32 | in3 << 16 | in4;
}

Cmn_Version Parsed(const char* inText)
{
    Cmn_Version version;
    version.SetVersion(inText);
    return version;
}

std::string VersionFile(const char* inName, const std::string& inText)
{
    std::string path = Kt::HomeFolder() + "/" + inName;
    EXPECT_TRUE(Cmn_String(inText.c_str()).WriteFile(path.c_str()));
    return path;
}
} // namespace

TEST(Cmn_Version, Parsing)
{
    struct Case
    {
        const char* mText;
        uint64_t mVersion;
    };
    const Case cases[] = {
        {"3.0.0.315", Fields(3, 0, 0, 315)},
        {"3.0", Fields(3, 0, 0, 0)},
        {"1.2.3.4.5", Fields(1, 2, 3, 4)},      // a fifth field is ignored
        {"2, 8, 5, 241", Fields(2, 8, 5, 241)}, // any run of non-digits separates
        {"4.1 build 77\r\n", Fields(4, 1, 77, 0)},
        {"65537.2", Fields(1, 2, 0, 0)}, // 16 bits a field
        {"v3.1", Fields(0, 1, 0, 0)},    // a first field that does not begin with a digit reads 0
        {"no digits here", 0},
        {"", 0},
    };
    for (const Case& c : cases)
    {
        Cmn_Version version;
        EXPECT_EQ(version.SetVersion(c.mText), c.mVersion != 0) << c.mText;
        EXPECT_EQ(version.GetNumber(), c.mVersion) << c.mText;
        EXPECT_EQ(version.GetVersion(), c.mText);
    }
}

TEST(Cmn_Version, OrderingComparesTheNumbersOnly)
{
    EXPECT_TRUE(Parsed("2.8.5.241") < Parsed("3.0.0.315"));
    EXPECT_FALSE(Parsed("3.0.0.315") < Parsed("2.8.5.241"));
    EXPECT_TRUE(Parsed("3.0.0.9") < Parsed("3.0.0.10")); // numeric, not textual
    EXPECT_TRUE(Parsed("3.0") == Parsed("3.0.0.0"));
    EXPECT_TRUE(Parsed("3.0") <= Parsed("3.0.0.0"));
    EXPECT_FALSE(Parsed("3.0") < Parsed("3.0.0.0"));
    EXPECT_TRUE(Parsed("65535.0") < Parsed("65535.1")); // the top field compares unsigned
    EXPECT_FALSE(Parsed("65535.0") <= Parsed("1.0"));

    Cmn_Version copy = Parsed("3.0.0.315");
    Cmn_Version assigned;
    assigned = copy;
    EXPECT_TRUE(assigned == copy);
    EXPECT_EQ(assigned.GetVersion(), "3.0.0.315");
}

TEST(Cmn_Version, TextFileVersion)
{
    Cmn_Version version = Parsed("1.0");
    EXPECT_TRUE(version.LoadTextFileVersion(VersionFile("version.txt", "3.0.0.315\r\n").c_str()));
    EXPECT_EQ(version.GetNumber(), Fields(3, 0, 0, 315));

    // A missing or oversized file leaves the version as it was.
    EXPECT_FALSE(version.LoadTextFileVersion((Kt::HomeFolder() + "/missing.txt").c_str()));
    EXPECT_FALSE(version.LoadTextFileVersion(
        VersionFile("big.txt", "2.0" + std::string(102400, ' ')).c_str()));
    EXPECT_EQ(version.GetVersion(), "3.0.0.315\r\n");

    EXPECT_FALSE(version.LoadTextFileVersion(VersionFile("words.txt", "none").c_str()));
    EXPECT_EQ(version.GetNumber(), 0u);
}

TEST(Cmn_Version, FileVersionOfTheSystemsModules)
{
    for (std::string module :
         {Kt::BinFolder() + "/kestro-reg", Kt::BinFolder() + "/../lib/libCorekit.so"})
    {
        Cmn_Version version;
        EXPECT_TRUE(version.LoadFileVersion(module.c_str())) << module;
        EXPECT_NE(version.GetNumber(), 0u);

        Cmn_VersionResource resource;
        Cmn_String product;
        ASSERT_TRUE(resource.Load(module.c_str()));
        EXPECT_TRUE(resource.GetInfo("ProductName", product));
        EXPECT_EQ(product, "Kestro");
    }
}

TEST(Cmn_Version, FileWithoutVersionInformation)
{
    Cmn_Version version;
    EXPECT_FALSE(version.LoadFileVersion(VersionFile("plain.txt", "3.0.0.315").c_str()));
    EXPECT_FALSE(version.LoadFileVersion((Kt::HomeFolder() + "/missing").c_str()));
    EXPECT_FALSE(version.LoadFileVersion(Kt::HomeFolder().c_str())); // a folder
    EXPECT_EQ(version.GetNumber(), 0u);

    Cmn_VersionResource resource;
    Cmn_String value("kept");
    EXPECT_FALSE(resource.GetInfo("FileVersion", value)); // nothing loaded
}

TEST(Cmn_Version, USEnglishIsLookedUpFirst)
{
    std::string peer = Kt::BinFolder() + "/kt_version_peer";
    Cmn_VersionResource resource;
    ASSERT_TRUE(resource.Load(peer.c_str()));
    Cmn_String value;
    EXPECT_TRUE(resource.GetInfo("FileVersion", value));
    EXPECT_EQ(value, "3.0.0.315"); // though the German translation comes first
    // An empty U.S. English value falls back to the other languages.
    EXPECT_TRUE(resource.GetInfo("Comments", value));
    EXPECT_EQ(value, "Nur deutsch");
    EXPECT_FALSE(resource.GetInfo("ProductName", value));
    EXPECT_EQ(value, "");

    Cmn_Version version;
    EXPECT_TRUE(version.LoadFileVersion(peer.c_str()));
    EXPECT_EQ(version.GetNumber(), Fields(3, 0, 0, 315));
}
