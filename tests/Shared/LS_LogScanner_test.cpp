#include "Shared/LS_LogScanner.h"

#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Version.h"
#include "Platform/Plt_MessageBox.h"
#include "Platform/Plt_SystemActions.h"
#include "Platform/Plt_Zip.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_TestSupport.h"
#include "tests/Shared/Kt_DriveTable.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
std::string Folder(ECmn_Folder inFolder)
{
    Cmn_String path;
    EXPECT_TRUE(gLSFolderFinder.FindFolder(path, inFolder, true));
    return path.c_str();
}

void Write(const std::string& inPath, const std::string& inText)
{
    fs::create_directories(fs::path(inPath).parent_path());
    std::ofstream(inPath, std::ios::binary) << inText;
}

std::string Read(const fs::path& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The files of the folder, by name, with their contents.
std::map<std::string, std::string> FilesIn(const std::string& inFolder, const std::string& inPrefix)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(inFolder))
        files[inPrefix + entry.path().filename().string()] = Read(entry.path());
    return files;
}

// The one archive on the desktop, unzipped.
std::map<std::string, std::string> DesktopArchive()
{
    std::vector<fs::path> archives;
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder(eCmn_Folder_Desktop)))
        archives.push_back(entry.path());
    EXPECT_EQ(archives.size(), 1u);
    std::map<std::string, std::string> files;
    std::vector<Plt_ZipEntry> entries;
    if (archives.size() == 1 && Plt_ReadZip(archives[0].string(), entries))
        for (const Plt_ZipEntry& entry : entries)
            files[entry.mName] = entry.mData;
    return files;
}

constexpr const char* cStartelLog =
    "Kestro Process Startel 3.0.0 (run 12)\r\n"
    "10:00:00 ST REPORT >>> Failed Verify! Dec 1 'a' failed in x.cpp(1).\r\n"
    "10:00:01 line\r\n"
    "10:00:02 GU REPORT >>> Failed Verify! Dec 1 'b' failed in y.cpp(2).\r\n";
constexpr const char* cGUILog = "10:00:00 REPORT >>> Warning! Dec 1 low memory\r\n"
                                "10:00:01 REPORT >>> no kind here\r\n";

// Logs of runs 9 and 12 with reports, a log without, and files the scan leaves alone.
class LogScannerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // As every program does at its start: the archives are then made in this test's own
        // temporary folder, not in a folder relative to the working folder that the tests
        // running beside it share (two backups in one second took each other's archive).
        gLSFolderFinder.Init();
        mLogs = Kt::HomeFolder() + "/scan/Logs/";
        Write(mLogs + "Run #12 Startel - 01.log", cStartelLog);
        Write(mLogs + "Run #9 GUI - 01.log", cGUILog);
        Write(mLogs + "Run #9 Mixcore - 01.log", "10:00:00 quiet\r\n");
        Write(mLogs + "empty.log", "");
        Write(mLogs + "notes.txt", "REPORT >>> Failed Verify! not a log\r\n");
        // Over 100 MiB: sparse, so cheap.
        Write(mLogs + "huge.log", "REPORT >>> Huge! x\r\n");
        fs::resize_file(mLogs + "huge.log", LS_LogScanner::kLargestLog + 1);
    }

    std::string mLogs;
};
} // namespace

TEST_F(LogScannerTest, FindsTheReportsPlantedInTheLogs)
{
    LS_LogScan scan;
    LS_LogScanner::ScanFolder(mLogs.c_str(), scan);
    EXPECT_EQ(scan.mFileCount, 3u);
    EXPECT_EQ(scan.Summary(), "Checked 3 log files and found:\r\n"
                              "\t2 Failed Verifies,\r\n"
                              "\t1 Misc Error,\r\n"
                              "\t1 Warning.");
    // Run 9 before run 12; the launcher's first line heads its reports.
    EXPECT_EQ(scan.List(), std::string("Run #9 GUI - 01.log:\r\n"
                                       "\tWarning! Dec 1 low memory\r\n"
                                       "\tno kind here\r\n"
                                       "Run #12 Startel - 01.log:\r\n"
                                       "\tKestro 3.0.0 (run 12)\r\n"
                                       "\tST Failed Verify! Dec 1 'a' failed in x.cpp(1).\r\n"
                                       "\tGU Failed Verify! Dec 1 'b' failed in y.cpp(2).\r\n") +
                               scan.Summary() + "\r\n");

    LS_LogScan quiet;
    fs::remove(mLogs + "Run #12 Startel - 01.log");
    fs::remove(mLogs + "Run #9 GUI - 01.log");
    LS_LogScanner::ScanFolder(mLogs.c_str(), quiet);
    EXPECT_EQ(quiet.Summary(), "Checked 1 log files and found nothing special to report.");
}

// The scan of the default log folder offers the backup: the logs and the system report are
// zipped to the desktop and unzip equal; the logs are then deleted.
TEST_F(LogScannerTest, ABackupOfTheLogsHoldsThemAndTheSystemReport)
{
    const std::string logs = Folder(eCmn_Folder_Log);
    fs::remove_all(logs);
    fs::create_directories(logs);
    Write(logs + "Run #3 GUI - 01.log", cStartelLog);
    Write(logs + "Run #3 Mixcore - 01.log", cGUILog);
    Write(Folder(eCmn_Folder_Temp) + "System Information.html", "<html>report</html>");
    std::map<std::string, std::string> expected = FilesIn(logs, "Logs/");
    expected["System Information.html"] = "<html>report</html>";

    Plt_ScriptedMessageBox box;
    Plt_MessageBoxBackend* previous = Plt_SetMessageBoxBackend(&box);
    box.QueueAnswer(0); // "Backup Logs"
    LS_LogScanner::ScanLogs("");
    Plt_SetMessageBoxBackend(previous);

    EXPECT_EQ(DesktopArchive(), expected);
    EXPECT_TRUE(FilesIn(logs, "").empty());
    ASSERT_EQ(box.GetShown().size(), 2u);
    EXPECT_EQ(box.GetShown()[1].mCaption, "Log Files Backed Up");
}

// The list of a given folder goes beside it and is opened in the desktop's viewer.
TEST_F(LogScannerTest, TheListIsWrittenAndShown)
{
    Plt_RecordingSystemActions actions;
    Plt_ScriptedMessageBox box;
    Plt_MessageBoxBackend* previous = Plt_SetMessageBoxBackend(&box);
    box.QueueAnswer(0); // "View List"
    LS_LogScanner::ScanLogs(mLogs.c_str());
    Plt_SetMessageBoxBackend(previous);

    const std::string list = Kt::HomeFolder() + "/scan/LogScan.txt";
    LS_LogScan scan;
    LS_LogScanner::ScanFolder(mLogs.c_str(), scan);
    EXPECT_EQ(Read(list), scan.List());
    ASSERT_EQ(actions.Requests().size(), 1u);
    EXPECT_EQ(actions.Requests()[0].mFile, list);
}

// A log folder named relative to the working folder without a separator has no parent to name:
// its list goes to the temporary folder, not to the file system's root.
TEST_F(LogScannerTest, TheListOfAFolderNamedWithoutASeparatorGoesToTheTemporaryFolder)
{
    const fs::path working = fs::current_path();
    fs::current_path(Kt::HomeFolder() + "/scan");
    Plt_RecordingSystemActions actions;
    Plt_ScriptedMessageBox box;
    Plt_MessageBoxBackend* previous = Plt_SetMessageBoxBackend(&box);
    box.QueueAnswer(0); // "View List"
    LS_LogScanner::ScanLogs("Logs");
    Plt_SetMessageBoxBackend(previous);
    fs::current_path(working);

    const std::string list = Folder(eCmn_Folder_Temp) + "LogScan.txt";
    LS_LogScan scan;
    LS_LogScanner::ScanFolder(mLogs.c_str(), scan);
    EXPECT_EQ(Read(list), scan.List());
    ASSERT_EQ(actions.Requests().size(), 1u);
    EXPECT_EQ(actions.Requests()[0].mFile, list);
}

// The console's name in an archive's: the preference, else the launcher's product name, else the
// default; each followed by the launcher's file version when it has one.
TEST_F(LogScannerTest, AnArchiveIsNamedAfterTheConsoleAndTheLaunchersVersion)
{
    ASSERT_TRUE(Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro"));
    Cmn_String version;
    Cmn_VersionResource launcher;
    ASSERT_TRUE(launcher.Load((Kt::BinFolder() + "/Startel").c_str()));
    ASSERT_TRUE(launcher.GetInfo("FileVersion", version));
    const std::string own = std::string("Kestro ") + version.c_str();
    struct Case
    {
        const char* mPreference; // null: none
        std::string mLauncher;
        std::string mName;
    };
    const Case cases[] = {
        {nullptr, Kt::BinFolder() + "/Startel", own},
        // Version information without a product name: the default name, with the version.
        {nullptr, Kt::BinFolder() + "/kt_version_peer", "Tolva 3.0.0.315"},
        {nullptr, Kt::HomeFolder() + "/no-launcher", "Tolva"},
        {"", Kt::BinFolder() + "/Startel", own},
        {"FOH Left", Kt::BinFolder() + "/Startel", std::string("FOH Left ") + version.c_str()},
        {"FOH Left", Kt::HomeFolder() + "/no-launcher", "FOH Left"},
    };
    for (const Case& c : cases)
    {
        if (c.mPreference)
            ASSERT_TRUE(Cmn_Preferences::Registry.Write("ConsoleName", c.mPreference));
        else
            Cmn_Preferences::Delete("ConsoleName");
        EXPECT_EQ(LS_LogScanner::ArchiveConsoleName(c.mLauncher.c_str()), c.mName.c_str())
            << c.mLauncher << " " << (c.mPreference ? c.mPreference : "(none)");
    }
    Cmn_Preferences::Delete("ConsoleName");
}

TEST_F(LogScannerTest, AHistoryBackupHoldsTheChosenFiles)
{
    const std::string work = Kt::HomeFolder() + "/history/";
    Write(work + "a.hst", "first");
    Write(work + "sub/b.hst", "second");
    Write(work + "c.hst", "left out");
    ASSERT_TRUE(LS_LogScanner::BackupHistoryFiles(work.c_str(), {"a.hst"}, {"sub/b.hst"}));
    EXPECT_EQ(DesktopArchive(),
              (std::map<std::string, std::string>{{"a.hst", "first"}, {"sub/b.hst", "second"}}));
}

// On the console's machine the archive goes to a key disk: one disk takes it without a question;
// with several the user is offered them from the one with the least free space on; none is told.
TEST_F(LogScannerTest, OnTheConsolesMachineABackupGoesToAKeyDisk)
{
    Plt_ScriptedMessageBox box;
    Plt_MessageBoxBackend* previous = Plt_SetMessageBoxBackend(&box);
    LS_TestSupport::SetInstallation(true, false);
    const std::string work = Kt::HomeFolder() + "/keydisk/";
    Write(work + "a.hst", "first");
    {
        Kt_DriveTable drives;
        drives.Add('D', "User Data");
        drives.Add('F', "LOCKED", ePlt_DriveType_Removable, true);
        drives.Add('G', "EMPTY", ePlt_DriveType_Removable, false, false);
        EXPECT_FALSE(LS_LogScanner::BackupHistoryFiles(work.c_str(), {"a.hst"}, {}));
        ASSERT_EQ(box.GetShown().size(), 1u);
        EXPECT_EQ(box.GetShown()[0].mCaption, "No Backup Disk Available");

        const std::string stick = drives.Add('E', "STICK", ePlt_DriveType_Removable);
        EXPECT_TRUE(LS_LogScanner::BackupHistoryFiles(work.c_str(), {"a.hst"}, {}));
        ASSERT_EQ(box.GetShown().size(), 2u);
        EXPECT_EQ(box.GetShown()[1].mText.rfind("The history files have been saved on STICK (E:) "
                                                "as\n",
                                                0),
                  0u);
        EXPECT_EQ(std::distance(fs::directory_iterator(stick), fs::directory_iterator()), 1);

        // Two disks: the first offered is passed over and the archive goes to the second. Both
        // lie on the test's one file system, whose free space other programs change between the
        // two readings, so either may come first.
        const std::string other = drives.Add('H', "", ePlt_DriveType_Removable);
        box.QueueAnswer(1); // "Next Disk"
        box.QueueAnswer(0); // "Copy to ..."
        EXPECT_TRUE(LS_LogScanner::BackupHistoryFiles(work.c_str(), {"a.hst"}, {}));
        const auto shown = box.GetShown();
        ASSERT_EQ(shown.size(), 5u);
        const bool stickFirst = shown[2].mText == "Copy history files to STICK (E:)?";
        const std::string first = stickFirst ? "STICK (E:)" : other;
        const std::string second = stickFirst ? other : "STICK (E:)";
        EXPECT_EQ(shown[2].mText, "Copy history files to " + first + "?");
        EXPECT_EQ(shown[2].mLabels,
                  (std::vector<std::string>{"Copy to " + first, "Next Disk", "Cancel"}));
        EXPECT_EQ(shown[3].mLabels,
                  (std::vector<std::string>{"Copy to " + second, "Cancel (No More Disk)"}));
        EXPECT_EQ(std::distance(fs::directory_iterator(stickFirst ? other : stick),
                                fs::directory_iterator()),
                  stickFirst ? 1 : 2);
    }
    LS_TestSupport::SetInstallation(false, true);
    Plt_SetMessageBoxBackend(previous);
}

// The installed plug-ins are traced with their sizes and resource files, relative to the plug-in
// folder.
TEST_F(LogScannerTest, TheInstalledPlugInsAreTraced)
{
    const std::string plugIns = Kt::HomeFolder() + "/Plug-Ins/";
    Write(plugIns + "Delay.rvk", "12345");
    Write(plugIns + "Delay.rvk.rsr", "abc");
    Write(plugIns + "Old/Reverb.RVQ", "1234567");
    Write(plugIns + "readme.txt", "not a plug-in");
    Cmn_Log::Flush();
    const size_t start = Read(Cmn_Log::GetLogFilePath().c_str()).size();
    const bool suspended = Cmn_Log::SuspendTraceTimeStamp(true);
    LS_LogScanner::ListPlugInFolder(plugIns.c_str(), static_cast<int32_t>(plugIns.size()));
    Cmn_Log::SuspendTraceTimeStamp(suspended);
    Cmn_Log::Flush();
    std::string log = Read(Cmn_Log::GetLogFilePath().c_str()).substr(start);
    std::erase(log, '\r');
    const std::string dated = "[A-Z][a-z][a-z] [0-9]+ [0-9]{4}, [0-9]+:[0-9]{2}:[0-9]{2}";
    EXPECT_THAT(log, testing::MatchesRegex("Delay.rvk: 5 bytes, " + dated +
                                           ".\n"
                                           "  No version information available.\n"
                                           "  Resource: 3 bytes, " +
                                           dated +
                                           ".\n"
                                           "Old/Reverb.RVQ: 7 bytes, " +
                                           dated +
                                           ".\n"
                                           "  No version information available.\n"
                                           "  No Resource file.\n"))
        << log;
}
