// A plug-in's update advice comes from the compatibility database beside the programs when it
// is one of this software's, else from the built-in tables, by its module's file version.
#include "LSCmn/Cmn_Version.h"
#include "Platform/Plt_Environment.h"
#include "Platform/Plt_File.h"
#include "Shared/LS_PluginCollection.h"
#include "Storage/St_Document.h"
#include "tests/Filing/Kt_CopyTree.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Shared/Kt_ConsoleFiles.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace
{
// The modules are copies of a library of this build, whose version information is "0.1.0.0".
std::string Module(const std::string& inFolder, const std::string& inName)
{
    // The folder is made first because copy_file does not create missing parents; a folder that
    // exists already is no error. inFolder must end in a slash, since the name is simply appended
    // to it.
    fs::create_directories(inFolder);
    // The same library serves under whatever plug-in name a test asks for, and overwriting lets a
    // test ask for one name twice.
    fs::copy_file(Kt::BinFolder() + "/../lib/libCorekit.so", inFolder + inName,
                  fs::copy_options::overwrite_existing);
    return inFolder + inName;
}

// "critical|recommended|none page" of a look-up.
std::string Advice(const std::string& inPath)
{
    Cmn_String product, file, company, page;
    bool critical = true;
    const LS_PluginUpdateInfo* info =
        LS_PluginItem::LookUpPluginUpdate(inPath.c_str(), product, file, company, page, critical);
    // The flag counts only when an entry was found. The page is added in either case, because a
    // module without advice still gets the default page.
    return std::string(!info ? "none" : critical ? "critical" : "recommended") + " " + page.c_str();
}

class LS_PluginUpdatesTest : public KtLog::ReportTest<>
{
};

TEST_F(LS_PluginUpdatesTest, WithoutADatabaseFileTheBuiltInTablesAdvise)
{
    const std::string folder = Kt::FreshFolder("modules") + "/";
    Cmn_String product, file, company, page;
    bool critical = true;
    EXPECT_EQ(LS_PluginItem::LookUpPluginUpdate(Module(folder, "Meter.RVQ").c_str(), product, file,
                                                company, page, critical)
                  ->mMinimumVersion,
              "3.0.2");
    EXPECT_FALSE(critical);
    EXPECT_STREQ(file.c_str(), "0.1.0.0");
    EXPECT_STREQ(product.c_str(), "0.1.0.0");
    EXPECT_STREQ(company.c_str(), "Halvorn");
    EXPECT_THAT(mMark.Since(), HasSubstr("Using internal PI compat database."));
    // Kept so that the two look-ups below can be held against the same page without spelling out
    // its address.
    const std::string page0 = page.c_str();
    EXPECT_FALSE(page0.empty());
    EXPECT_EQ(Advice(Module(folder, "CompressorLimiter.rvk")), "critical " + page0);
    EXPECT_EQ(Advice(Module(folder, "Unknown.rvk")), "none " + page0) << "the default page";
    // A file without version information never gets advice.
    Kt::WriteFile(folder + "Text.rvk", "no module");
    // Filled beforehand so that an empty string afterwards proves the look-up clears its output
    // even when it returns null.
    file = "stale";
    EXPECT_EQ(LS_PluginItem::LookUpPluginUpdate((folder + "Text.rvk").c_str(), product, file,
                                                company, page, critical),
              nullptr);
    EXPECT_TRUE(file.IsEmpty());
    // The text matches both the internal and the external message. Four look-ups have run by now,
    // yet one line is expected.
    EXPECT_EQ(KtLog::Count(mMark.Since(), "PI compat database"), 1u) << "loaded once";
}

// Run by the test below from a copy of this program beside a database it wrote, on the modules
// it made.
TEST_F(LS_PluginUpdatesTest, DISABLED_TheDatabaseBesideTheProgramAdvises)
{
    // The value must end in a slash, as the names are appended directly; the parent test sets it
    // that way.
    const std::string folder = Plt_File::GetEnvironment("KT_PLUGIN_MODULES");
    for (const char* name : {"Delay.rvk", "Echo.rvk", "Flanger.rvk", "Meter.rvk"})
        std::printf("%s=%s\n", name, Advice(folder + name).c_str());
    // The log goes to the same output, so the parent can also tell which database was used.
    std::printf("%s", mMark.Since().c_str());
}

// Saves a database with two record streams and a default page; inVersion lets the caller write one
// that the look-up refuses.
void WriteDatabase(const std::string& inPath, int32_t inVersion)
{
    St_Document database("pidb");
    database.SetPath(inPath.c_str());
    *database.GetFileTypeElement() = Cmn_String("Kestro Plug-In Compat Database");
    database.GetFileVersionElement()->mValue = inVersion;
    database.GetPartialSupportVersionElement()->mValue = 0x03000001;
    const auto records = [&](const char* inName, std::vector<std::vector<const char*>> inRows)
    {
        // The rows are flattened into one run of strings with no count or separator. A complete
        // record is four strings here, so Flanger's three end the stream too early.
        St_Serial* stream = database.GetDocument().ProvideElement<St_Serial>(inName);
        for (const auto& row : inRows)
            for (const char* text : row)
                stream->WriteString(Cmn_String(text));
    };
    // Delay: critical only from 0.0.5, recommended below 0.2; Echo: critical below 0.3;
    // Flanger: an incomplete last record.
    records("Critical Updates",
            {{"Delay", "0.0.5", "old", "http://critical/delay"}, {"Echo", "0.3", "bad", ""}});
    // The lower-case "delay" has to match the module Delay.rvk, so names are compared without
    // regard to case.
    records("Recommended Updates",
            {{"delay", "0.2", "newer", "http://recommended/delay"}, {"Flanger", "0.9", "x"}});
    database.GetDocument().ProvideElement<St_String>("Default Plug-Ins Page")->mValue =
        "http://default";
    St_SaveParameters parameters;
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(database.ImmediateSave(&parameters), eSTResult_Success);
}

TEST_F(LS_PluginUpdatesTest, ADatabaseOfThisSoftwareBesideTheProgramsReplacesTheTables)
{
    const std::string installed = Kt::HomeFolder() + "/install/tests/";
    fs::create_directories(installed);
    // A hard link gives the program a path of its own inside the install folder. Through a
    // symbolic link, /proc/self/exe would still resolve to the original place.
    fs::create_hard_link(fs::read_symlink("/proc/self/exe"), installed + "test_LS_Collections");
    const std::string modules = Kt::FreshFolder("modules") + "/";
    for (const char* name : {"Delay.rvk", "Echo.rvk", "Flanger.rvk", "Meter.rvk"})
        Module(modules, name);
    // Set before the first run, because the child process inherits it.
    ASSERT_TRUE(Plt_SetEnvironment("KT_PLUGIN_MODULES", modules.c_str()));
    // Every call starts a new process, since the database is loaded once per process and a second
    // file would go unnoticed in this one.
    const auto run = [&]
    {
        std::string output;
        EXPECT_EQ(Kt::RunProgram(installed + "test_LS_Collections",
                                 {"--gtest_also_run_disabled_tests",
                                  "--gtest_filter=*DISABLED_TheDatabaseBesideTheProgramAdvises"},
                                 &output),
                  0)
            << output;
        return output;
    };
    WriteDatabase(installed + "KestroPlugInCompatDataBase.pidb", 1);
    const std::string external = run();
    EXPECT_THAT(external, HasSubstr("Using external PI compat database."));
    EXPECT_THAT(external, HasSubstr("Delay.rvk=recommended http://recommended/delay"));
    EXPECT_THAT(external, HasSubstr("Echo.rvk=critical http://default"));
    EXPECT_THAT(external, HasSubstr("Flanger.rvk=none http://default"));
    EXPECT_THAT(external, HasSubstr("Meter.rvk=none http://default"));
    // Another version of the database is not read.
    WriteDatabase(installed + "KestroPlugInCompatDataBase.pidb", 2);
    const std::string internal = run();
    EXPECT_THAT(internal, HasSubstr("Using internal PI compat database."));
    // The external database had nothing for Meter, so this advice can come only from the built-in
    // tables.
    EXPECT_THAT(internal, HasSubstr("Meter.rvk=recommended"));
}
} // namespace
