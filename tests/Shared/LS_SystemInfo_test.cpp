/*
 * Checks what the program finds out about its machine: the motherboard, whether its BIOS needs an
 * update, the versions of the installed components and the state of the power button device. The
 * input is simulated with firmware texts, registry values and small module files below the test's
 * home. The board is remembered once it has been read, so a test that wants a new answer must set
 * the firmware again or have the machine forgotten. The version tests build on the firmware
 * fixture and also exchange the global folder finder, which they restore afterwards.
 */
#include "Shared/LS_SystemInfo.h"

#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_TestSupport.h"
#include "Platform/Plt_Diagnostics.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_TestSupport.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Shared/Kt_FakeFirmware.h"
#include "tests/Shared/Kt_Module.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

namespace
{
class LS_SystemInfoTest : public KtLog::ReportTest<>
{
protected:
    Kt::FakeFirmware mFirmware;
};

const char* const cAward = "Award Software International, Inc.";
} // namespace

TEST_F(LS_SystemInfoTest, TheBoardIsKnownByItsFirmwareTexts)
{
    struct Case
    {
        const char* mName;
        Kt::FirmwareFiles mFiles;
        EMotherboard mExpected;
        // True unless a case says otherwise; the same Intel texts are a known board with it and an
        // unknown one without it.
        bool mEmbedded = true;
    };
    // The rules differ by board. Kontron's text must be the whole BIOS version, so " rev" after it
    // spoils the match, while Advantech's may stand inside a longer text. Where Portwell and
    // Advantech both appear, the board name decides before the product name. "PEB-7603" alone
    // lacks the final "VG2A" and matches nothing.
    const Case cases[] = {
        {"Intel board",
         {{"board_vendor", "Intel Corporation"}, {"board_name", "D865GBF"}},
         eMotherboard_IntelD865GBF},
        {"Intel board off the console",
         {{"board_vendor", "Intel Corporation"}, {"board_name", "D865GBF"}},
         eMotherboard_Unknown,
         false},
        {"no Award BIOS",
         {{"bios_vendor", "Phoenix"}, {"board_name", "AIMB-742"}},
         eMotherboard_Unknown},
        {"Kontron's whole text",
         {{"bios_vendor", cAward}, {"bios_version", "IntelR - 42302e31"}},
         eMotherboard_KontronMBATX865G},
        {"Kontron's text with more after it",
         {{"bios_vendor", cAward}, {"bios_version", "IntelR - 42302e31 rev"}},
         eMotherboard_Unknown},
        {"Advantech's text in the middle",
         {{"bios_vendor", cAward}, {"board_name", "Rev AIMB-742 A1"}},
         eMotherboard_AdvantechAIMB742},
        {"Advantech beats Kontron",
         {{"bios_vendor", cAward},
          {"bios_version", "IntelR - 42302e31"},
          {"board_name", "AIMB-742"}},
         eMotherboard_AdvantechAIMB742},
        {"the first of Portwell and Advantech",
         {{"bios_vendor", cAward}, {"board_name", "PEB-7603VG2A"}, {"product_name", "AIMB-742"}},
         eMotherboard_PortwellPEB7603},
        {"the first of Advantech and Portwell",
         {{"bios_vendor", cAward}, {"board_name", "AIMB-742"}, {"product_name", "PEB-7603VG2A"}},
         eMotherboard_AdvantechAIMB742},
        {"a text cut at the end of the texts",
         {{"bios_vendor", cAward}, {"product_name", "PEB-7603"}},
         eMotherboard_Unknown},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mFirmware.Set(c.mFiles, c.mEmbedded);
        EXPECT_EQ(LS_Startel::GetMotherboard(), c.mExpected);
    }
    // Without an argument these calls describe the current board, which the last case of the table
    // left unknown.
    EXPECT_STREQ(LS_Startel::GetMotherboardName(), "Unknown");
    EXPECT_STREQ(LS_Startel::GetMotherboardSignature(), "-u");
    EXPECT_STREQ(LS_Startel::GetMotherboardName(eMotherboard_PortwellPEB7603),
                 "Portwell PEB-7603VG2A");
    EXPECT_STREQ(LS_Startel::GetMotherboardSignature(eMotherboard_KontronMBATX865G), "-k");
    // Has to come before the next two calls, since those are meant to write to the log.
    EXPECT_EQ(mMark.Since(), "");

    EXPECT_STREQ(LS_Startel::GetMotherboardName(static_cast<EMotherboard>(5)), "???");
    EXPECT_STREQ(LS_Startel::GetMotherboardSignature(static_cast<EMotherboard>(-7)), "");
    EXPECT_EQ(KtLog::Count(mMark.Since(), "Failed Verify"), 2u);

    // Firmware that gives no texts, or no folder at all, is reported.
    mFirmware.Set({{"bios_vendor", cAward}});
    EXPECT_EQ(LS_Startel::GetMotherboard(), eMotherboard_Unknown);
    EXPECT_THAT(mMark.Since(), HasSubstr("version"));
    fs::remove_all(mFirmware.Folder());
    // Deleting the folder is not enough, because the board already read would be returned again.
    // Forgetting it makes the next call go to the firmware and fail there.
    LS_TestSupport::ForgetMachine();
    EXPECT_EQ(LS_Startel::GetMotherboard(), eMotherboard_Unknown);
    // Four backslashes in this literal are two in the log, where the key appears as source code
    // spells it.
    EXPECT_THAT(mMark.Since(), HasSubstr("HARDWARE\\\\DESCRIPTION\\\\System"));
}

TEST_F(LS_SystemInfoTest, TheBoardIsReadOncePerProcess)
{
    mFirmware.Set({{"board_vendor", "Intel"}, {"board_name", "D865GBF"}});
    EXPECT_EQ(LS_Startel::GetMotherboard(), eMotherboard_IntelD865GBF);
    // With the texts gone, the same answer can only come from what the first call remembered.
    fs::remove_all(mFirmware.Folder());
    EXPECT_EQ(LS_Startel::GetMotherboard(), eMotherboard_IntelD865GBF);
    EXPECT_STREQ(LS_Startel::GetMotherboardSignature(), "-i");
}

TEST_F(LS_SystemInfoTest, BIOSUpdates)
{
    const Kt::FirmwareFiles intel = {{"board_vendor", "Intel"}, {"board_name", "D865GBF"}};
    const Kt::FirmwareFiles advantech = {{"bios_vendor", cAward}, {"board_name", "AIMB-742"}};
    const Kt::FirmwareFiles kontron = {{"bios_vendor", cAward},
                                       {"bios_version", "IntelR - 42302e31"}};
    const Kt::FirmwareFiles portwell = {{"bios_vendor", cAward}, {"board_name", "PEB-7603VG2A"}};
    Kt::FirmwareFiles portwellFixed = portwell;
    // The date stays as in the plain Portwell case and only the BIOS version is added. That turns
    // 08/05/2008 from critical into no update, so this version outweighs the date.
    portwellFixed["bios_version"] = "6.00 PG 08062008";
    struct Case
    {
        const Kt::FirmwareFiles* mBoard;
        const char* mDate;
        EBIOSUpdate mExpected;
    };
    // Several pairs sit on both sides of a limit. For Intel, 11/23/2004 is critical and the day
    // after is only recommended; for Kontron, 12/15/2008 is recommended and the day after needs
    // nothing. "11/24/04" also shows that a year of two digits is understood.
    const Case cases[] = {
        {&intel, "11/23/2004", eBIOSUpdate_Critical},
        {&intel, "11/24/04", eBIOSUpdate_Recommended},
        {&intel, "08/04/2005", eBIOSUpdate_None},
        {&advantech, "08/10/2006", eBIOSUpdate_Critical},
        {&advantech, "08/11/2006", eBIOSUpdate_None},
        {&kontron, "01/24/2007", eBIOSUpdate_Critical},
        {&kontron, "12/15/2008", eBIOSUpdate_Recommended},
        {&kontron, "12/16/2008", eBIOSUpdate_None},
        {&portwell, "08/05/2008", eBIOSUpdate_Critical},
        {&portwell, "03/02/2009", eBIOSUpdate_Recommended},
        {&portwellFixed, "08/05/2008", eBIOSUpdate_None},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mDate);
        // A copy, because several cases share one board and must not inherit each other's date.
        Kt::FirmwareFiles files = *c.mBoard;
        files["bios_date"] = c.mDate;
        mFirmware.Set(files);
        // A mark for this case alone. The checks below also ask that a warning is absent, and an
        // earlier case's warning would break them.
        KtLog::Mark mark;
        EXPECT_EQ(LS_Startel::CheckForBIOSUpdate(), c.mExpected);
        const std::string log = mark.Since();
        EXPECT_THAT(log, HasSubstr(std::string("BIOS: ") + c.mDate));
        // Each warning must appear exactly when its result is expected, so a case without an
        // update fails if either one is logged.
        EXPECT_EQ(log.find("This BIOS has a critical update available.") != std::string::npos,
                  c.mExpected == eBIOSUpdate_Critical);
        EXPECT_EQ(log.find("This BIOS has a recommended update available.") != std::string::npos,
                  c.mExpected == eBIOSUpdate_Recommended);
    }

    // The Intel BIOS that breaks the restore CD is reported, and is critical.
    Kt::FirmwareFiles broken = intel;
    // This date lies before 11/24/2004 and would be critical anyway; what sets it apart is the
    // extra line in the log.
    broken["bios_date"] = "09/29/2004";
    mFirmware.Set(broken);
    KtLog::Mark mark;
    EXPECT_EQ(LS_Startel::CheckForBIOSUpdate(), eBIOSUpdate_Critical);
    EXPECT_THAT(mark.Since(), HasSubstr("This BIOS needs to be updated ASAP!"));

    // A date of two numbers, or none: no update and no warning; a missing date is reported.
    for (const char* date : {"11/2004", ""})
    {
        SCOPED_TRACE(date);
        Kt::FirmwareFiles files = kontron;
        files["bios_date"] = date;
        mFirmware.Set(files);
        KtLog::Mark since;
        EXPECT_EQ(LS_Startel::CheckForBIOSUpdate(), eBIOSUpdate_None);
        const std::string log = since.Since();
        EXPECT_THAT(log, Not(HasSubstr("update available")));
        // True for the empty date only. "11/2004" is read without trouble and merely cannot be
        // used as a date, so no failed read is logged for it.
        EXPECT_EQ(log.find("machine.Read(\"SystemBiosDate\", biosDate)") != std::string::npos,
                  *date == '\0');
    }
    // A PC's board is unknown: nothing is read.
    Kt::FirmwareFiles old = intel;
    old["bios_date"] = "01/01/2001";
    // On a console this date would be critical. Off it the board is unknown, and the missing
    // "BIOS: " line shows that the check ended before the date was logged.
    mFirmware.Set(old, false);
    KtLog::Mark pc;
    EXPECT_EQ(LS_Startel::CheckForBIOSUpdate(), eBIOSUpdate_None);
    EXPECT_THAT(pc.Since(), Not(HasSubstr("BIOS: ")));
}

namespace
{
// A folder finder whose program and system folders are the test's.
class Kt_InstallationFinder : public LS_FolderFinder
{
public:
    explicit Kt_InstallationFinder(const std::string& inRoot)
    {
        // The folders are made first and then entered in the finder's cache, so that lookups end
        // in the test's own tree. The entries keep their final slash because file names are
        // appended to them directly.
        for (const char* folder : {"bin/", "system/drivers/", "programs/"})
            fs::create_directories(inRoot + folder);
        mCache[eCmn_Folder_Bin] = (inRoot + "bin/").c_str();
        mCache[eCmn_Folder_System] = (inRoot + "system/").c_str();
        mCache[eCmn_Folder_ProgramFiles] = (inRoot + "programs/").c_str();
    }
};

class LS_VersionReportTest : public LS_SystemInfoTest
{
protected:
    void SetUp() override
    {
        LS_SystemInfoTest::SetUp();
        // Saved before the test's finder is constructed, so that TearDown can put back the one
        // that was there.
        mInstalled = Cmn_FolderFinder::sFolderFinder;
        // Ends in a slash, so Put() can append relative paths such as "bin/GUI" as they are.
        mRoot = Kt::HomeFolder() + "/" +
                testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        mFinder = std::make_unique<Kt_InstallationFinder>(mRoot);
    }
    void TearDown() override
    {
        // The test's finder goes first and the global pointer is set afterwards, so whatever its
        // destruction does to that pointer, the saved finder is what remains.
        mFinder.reset();
        Cmn_FolderFinder::sFolderFinder = mInstalled;
        // The level is global, and left raised it would add "TEST" to the labels of later tests.
        Cmn_TestSupport::SetTestModeLevel(0);
        LS_SystemInfoTest::TearDown();
    }
    // Writes one module whose version is inVersion. It makes no folders, so a caller that needs
    // one below bin/ creates it beforehand.
    void Put(const std::string& inPath, const char* inVersion)
    {
        Kt::WriteModule(mRoot + inPath, {{"FileVersion", inVersion}});
    }
    // Writes into the same four strings each time. They start as "old" or still hold the previous
    // report, so a text that was appended to and not replaced would show in the comparisons.
    void Report()
    {
        LS_Startel::GetVersionStrings(mHeading, mDetails, mSummary, mLabel);
        EXPECT_EQ(mHeading, "Software Components");
    }

    std::string mRoot; // the installation's folder, one per test
    std::unique_ptr<Kt_InstallationFinder> mFinder;
    Cmn_FolderFinder* mInstalled = nullptr;
    Cmn_String mHeading{"old"}, mDetails{"old"}, mSummary{"old"}, mLabel{"old"};
};
} // namespace

TEST_F(LS_VersionReportTest, StandAloneEditor)
{
    // With true as the second argument the report is the editor's; the console test passes false
    // for both.
    LS_TestSupport::SetInstallation(false, true);
    for (const char* name : {"Startel", "Mixcore", "GUI", "libCorekit.so"})
        Put(std::string("bin/") + name, "3.0.0.315");
    // The driver is present but must not show up below, because the editor's report leaves it out.
    Put("system/drivers/Kaltor.sys", "1.2.0.0");
    Report();
    EXPECT_EQ(mDetails, "Startel 3.0.0.315; libHookvane.so not found; Mixcore 3.0.0.315; GUI "
                        "3.0.0.315; libCorekit.so 3.0.0.315.");
    // The missing library is listed in the details but does not count here: all versions found are
    // equal, so the summary gives one number and no range.
    EXPECT_EQ(mSummary, "Tolva 3.0.0.315.");
    EXPECT_EQ(mLabel, "Version 3.0.0.315");

    Cmn_TestSupport::SetTestModeLevel(1);
    Report();
    EXPECT_EQ(mLabel, "Version 3.0.0.315 TEST");
}

TEST_F(LS_VersionReportTest, ConsoleWithMixedVersions)
{
    LS_TestSupport::SetInstallation(false, false);
    Put("bin/Startel", "3.1.0.2");
    Put("bin/Mixcore", "3.0.0.300");
    Put("bin/GUI", "3.0.0.300.0"); // the same number as Mixcore's: the earlier file stays lowest
    fs::create_directories(mRoot + "bin/TolvaLinkApp");
    Put("bin/TolvaLinkApp/TolvaLinkApp", "3.1.0.2");
    Put("system/drivers/Kaltor.sys", "1.2.0.0");
    Report();
    EXPECT_EQ(mDetails,
              "Startel 3.1.0.2; libHookvane.so not found; Mixcore 3.0.0.300; CS not found; GUI "
              "3.0.0.300.0; TolvaLinkApp/TolvaLinkApp 3.1.0.2; libCorekit.so not found; Palisk not "
              "found; libQEL.so not found\nKaltor.sys 1.2.0.0.");
    EXPECT_EQ(mSummary, "Tolva 3.0.0.300-3.1.0.2, DAL 1.2.0.0.");
    // The label shows the top of the range, and the final "-" marks that the versions differ;
    // equal versions gave the plain number.
    EXPECT_EQ(mLabel, "Version 3.1.0.2-");

    // Nothing installed, no driver.
    fs::remove_all(mRoot);
    // The folders went with the root, and constructing a finder makes them again, this time empty.
    mFinder = std::make_unique<Kt_InstallationFinder>(mRoot);
    Report();
    EXPECT_THAT(mDetails.c_str(), HasSubstr("libQEL.so not found\nKaltor.sys not found."));
    // Without any version the words and the comma stay and only the numbers are missing.
    EXPECT_EQ(mSummary, "Tolva , DAL ");
    EXPECT_EQ(mLabel, "Version ");
}

// A console's versions on a fresh home: the system folder, where the DSP cards' driver would be,
// is made below the home when looked up, so the driver is told as not found and nothing failed.
TEST_F(LS_VersionReportTest, AFreshHomesSystemFolderIsFoundForTheDriver)
{
    class FreshHomeFinder : public Kt_InstallationFinder
    {
    public:
        using Kt_InstallationFinder::Kt_InstallationFinder;
        // An empty cache entry makes the finder look the folder up anew instead of using the one
        // set by the constructor.
        void ForgetSystemFolder() { mCache[eCmn_Folder_System].Clear(); }
    };
    // Local to the test body, so it is destroyed before TearDown restores the global finder.
    FreshHomeFinder finder(mRoot);
    finder.ForgetSystemFolder();
    const std::string system = Kt::HomeFolder() + "/Windows/System32";
    // Removed so that its presence at the end proves that the lookup made it.
    fs::remove_all(system);
    LS_TestSupport::SetInstallation(false, false);
    Report();
    EXPECT_THAT(mDetails.c_str(), HasSubstr("libQEL.so not found\nKaltor.sys not found."));
    EXPECT_EQ(mSummary, "Tolva , DAL ");
    EXPECT_THAT(mMark.Since(), Not(HasSubstr("Failed")));
    EXPECT_TRUE(fs::is_directory(system));
}

TEST_F(LS_VersionReportTest, TheConsolesMachine)
{
    // No SetInstallation() here: firmware set without a second argument already makes this the
    // console, as the board tests show.
    mFirmware.Set({{"board_vendor", "Intel"}, {"board_name", "D865GBF"}});
    {
        Cmn_Registry environment(
            HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment");
        environment.Write("RUNTIMEOEMREV", Cmn_String("Tolva OS 2.1-i"));
    }
    EXPECT_EQ(LS_Startel::GetXPeVersion(), "Tolva OS 2.1-i");
    Put("bin/Startel", "3.0.0.315");
    Put("bin/HalvTest-LS", "2.0.0.7");
    Report();
    EXPECT_THAT(mDetails.c_str(),
                HasSubstr("libQEL.so not found; HalvTest-LS 2.0.0.7; No VNC Server.\nKaltor.sys "
                          "not found.\nSystem: Tolva OS 2.1-i."));
    Plt_MemoryStatus memory;
    ASSERT_TRUE(Plt_GetMemoryStatus(memory));
    // The summary gives memory rounded up to a multiple of 32 MB: 1000 MB would become (1000 + 31)
    // / 32 = 32 whole steps, so 1024, while an exact 1024 stays 1024.
    const uint64_t megabytes = (memory.mTotalPhysical / (1024 * 1024) + 31) / 32 * 32;
    EXPECT_EQ(mSummary.c_str(),
              "Tolva 3.0.0.315, DAL , Tolva OS 2.1-i, Motherboard: Intel D865GBF, " +
                  std::to_string(megabytes) + " MB of RAM.");

    // The VNC server's version; a version resource without it is reported.
    fs::create_directories(mRoot + "programs/Kestro Ethernet Control Software");
    // The server's version is taken from ProductVersion, whereas the components written by Put()
    // carry FileVersion.
    Kt::WriteModule(mRoot + "programs/Kestro Ethernet Control Software/winvnc",
                    {{"ProductVersion", "4.1.1"}});
    fs::remove(mRoot + "bin/HalvTest-LS");
    Report();
    EXPECT_THAT(mDetails.c_str(),
                HasSubstr("HalvTest-LS not found; VNC Server 4.1.1.\nKaltor.sys not found."));
    Kt::WriteModule(mRoot + "programs/Kestro Ethernet Control Software/winvnc",
                    {{"FileVersion", "4.1.1"}});
    Report();
    // Third outcome for the server: no program gives "No VNC Server", a readable one gives its
    // version, and a program without the wanted text drops the entry from the line altogether.
    EXPECT_THAT(mDetails.c_str(), HasSubstr("HalvTest-LS not found.\nKaltor.sys"));
    EXPECT_THAT(mMark.Since(), HasSubstr("versionRes.GetInfo(_T(\"ProductVersion\"), version)"));
}

TEST_F(LS_SystemInfoTest, PowerButtonDevice)
{
    const std::string device = Kt::HomeFolder() + "/ffb";
    const std::string previous = Plt_SetPowerButtonDevice(device);
    // A mark to recognise: both failing calls must leave the caller's word at 7.
    uint32_t word = 7;
    EXPECT_FALSE(LS_Startel::CheckFixedFeatureButtonPush(&word));
    EXPECT_THAT(mMark.Since(), HasSubstr("CreateFile failed with an invalid handle - check that "
                                         "driver is installed."));

    // The file now exists but is empty, so opening succeeds and the read fails, which has a
    // message of its own.
    std::ofstream(device) << "";
    EXPECT_FALSE(LS_Startel::CheckFixedFeatureButtonPush(&word));
    EXPECT_THAT(mMark.Since(), HasSubstr("DeviceIOControl failed in CheckFixedFeatureButtonPush."));
    EXPECT_EQ(word, 7u);

    // The length is given because these are raw bytes and not text. The lowest byte comes first,
    // so 01 02 03 04 is read as 0x04030201. The temporary stream closes at the end of the
    // statement, before the device is read.
    std::ofstream(device, std::ios::binary).write("\x01\x02\x03\x04", 4);
    EXPECT_TRUE(LS_Startel::CheckFixedFeatureButtonPush(&word));
    EXPECT_EQ(word, 0x04030201u);
    Plt_SetPowerButtonDevice(previous);
}
