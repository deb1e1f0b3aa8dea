/*
 * Checks how updaters are found on the drives, which words the user is shown for them, and that
 * one runs only after confirmation. The fixture's drive table maps drive letters to folders, the
 * tests place batch files and programs there, and the search fills a list whose order matters.
 * Title, text and button come from a program's version texts or a batch file's opening REM lines,
 * with defaults where they give none. The last test hands a found updater to a recording runner
 * and scripts the answers of the message box.
 */
#include "Shared/LS_Updater.h"

#include "Shared/LS_FolderFinder.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Shared/Kt_DriveTable.h"
#include "tests/Shared/Kt_Module.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace
{
// The three defaults apply one by one: an updater that brings only a button still gets this title
// and the text below.
const char* const cDefaultTitle = "Confirm System Update";
const char* const cDefaultText =
    "Are you sure you want to quit the Tolva software and update the system?";
const char* const cDefaultButton = "Update";

class LS_UpdaterTest : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        // The finder is global, so it is set up again for every test, after the base class has
        // prepared its part.
        gLSFolderFinder.Init();
    }

    // A file below a drive's root, with its folders.
    std::string Put(char inDrive, const std::string& inPath, const std::string& inText = "")
    {
        const std::string path = mDrives.Root(inDrive) + inPath;
        fs::create_directories(fs::path(path).parent_path());
        // Binary mode keeps line ends exactly as the test wrote them. An existing file is
        // replaced, which lets a test reuse one name for many contents.
        std::ofstream(path, std::ios::binary) << inText;
        return path;
    }
    // A program that describes itself (or not, with no texts).
    std::string PutProgram(char inDrive, const std::string& inPath,
                           const std::vector<std::pair<std::string, std::string>>& inTexts)
    {
        // Put() makes the folders and an empty file, which the module then overwrites.
        const std::string path = Put(inDrive, inPath);
        Kt::WriteModule(path, inTexts);
        return path;
    }
    // Keeps the order of the list, so comparing the paths also checks the order of the search.
    std::vector<std::string> Paths(const std::vector<LS_Updater>& inUpdaters)
    {
        std::vector<std::string> paths;
        for (const LS_Updater& updater : inUpdaters)
            paths.push_back(updater.mPath.c_str());
        return paths;
    }

    Kt_DriveTable mDrives;
};

struct Kt_Texts
{
    std::string mTitle, mDescription, mButton;
    bool operator==(const Kt_Texts&) const = default;
};
// GoogleTest finds this function through the type's namespace, so it has to stay beside Kt_Texts;
// without it a failed comparison would not show the three texts in readable form.
void PrintTo(const Kt_Texts& inTexts, std::ostream* outStream)
{
    *outStream << "{" << inTexts.mTitle << " | " << inTexts.mDescription << " | " << inTexts.mButton
               << "}";
}
Kt_Texts TextsOf(const LS_Updater& inUpdater)
{
    return {inUpdater.mTitle.c_str(), inUpdater.mDescription.c_str(), inUpdater.mButton.c_str()};
}
} // namespace

TEST_F(LS_UpdaterTest, DrivesFromZDownToDInTheSearchOrder)
{
    // There is no button among these texts, so a program with them shows two words of its own and
    // the default "Update".
    const std::vector<std::pair<std::string, std::string>> described = {
        {"Kestro Title", "Console Update"}, {"Kestro Description", "New firmware"}};
    mDrives.Add('D', "Old", ePlt_DriveType_Fixed);
    mDrives.Add('E', "STICK", ePlt_DriveType_Removable);
    mDrives.Add('F', "Unreadable", ePlt_DriveType_Removable, false, false);
    mDrives.Add('G', "Other", ePlt_DriveType_Fixed);

    // Never searched: the system drive, and a drive whose volume cannot be read.
    Put('C', "Kestro Updater.bat");
    Put('F', "Kestro Updater.bat");

    // E's root: both updaters, batch file first; a self-describing program that sorts before
    // the updater program; a program that does not describe itself, offered by no wildcard.
    const std::string eBatch = Put('E', "Kestro Updater.bat");
    const std::string eProgram = PutProgram('E', "Kestro Updater.exe", {});
    const std::string eAny = PutProgram('E', "Another.exe", described);
    // Sorts before "Another.exe", so the wildcard search has to pass over a program without a
    // description and go on to the next.
    PutProgram('E', "Aaa Plain.exe", {});
    // Installers one folder down (names matched without regard to case), but not in the
    // volume's housekeeping folders.
    const std::string eInstaller = Put('E', "Tools/KESTRO INSTALLER.BAT");
    const std::string eInstallerProgram = PutProgram('E', "Pkg/Kestro Installer.exe", {});
    Put('E', ".Trash-0/Pkg/Kestro Installer.bat");
    Put('E', "lost+found/Kestro Installer.bat");
    const std::string eDeploy = Put('E', "dailybuild/Deployment/deploy.bat");
    // Only one updater of a name per folder.
    const std::string gInstaller = Put('G', "A/Kestro Installer.bat");
    // Must stay out of the list: the search already has the installer of this name in the folder
    // above.
    Put('G', "A/Sub/Kestro Installer.bat");
    // D is searched after E.
    const std::string dProgram = PutProgram('D', "Kestro Updater.exe", described);

    // Starts with one blank entry. Only the eight found paths may be in the result, so the search
    // has to replace the list and not add to it.
    std::vector<LS_Updater> updaters(1);
    EXPECT_TRUE(LS_Startel::FindUpdaters(updaters));
    // Drive G comes first, then E, then D. Within E the order is the root's updaters, the
    // installers one folder down, the self-describing program and last the deployment file. Entry
    // 2 is therefore the program without texts and entry 5 the described one, as checked below.
    const std::vector<std::string> expected = {gInstaller,        eBatch, eProgram, eInstaller,
                                               eInstallerProgram, eAny,   eDeploy,  dProgram};
    EXPECT_EQ(Paths(updaters), expected);
    EXPECT_EQ(TextsOf(updaters[2]), (Kt_Texts{cDefaultTitle, cDefaultText, cDefaultButton}));
    EXPECT_EQ(TextsOf(updaters[5]), (Kt_Texts{"Console Update", "New firmware", cDefaultButton}));

    const std::string log = mMark.Since();
    EXPECT_THAT(log, HasSubstr("Found 8 updater(s):"));
    EXPECT_THAT(log, HasSubstr("Path: " + dProgram + "\r\n"));
    EXPECT_THAT(log, HasSubstr("Title: Console Update\r\n"));
    EXPECT_THAT(log, HasSubstr("Description: New firmware\r\n"));
    EXPECT_THAT(log, HasSubstr("Button: Update\r\n"));
}

TEST_F(LS_UpdaterTest, AProgramFoundTwiceIsListedOnce)
{
    mDrives.Add('E', "STICK", ePlt_DriveType_Removable);
    // Matches twice, by its name and, since it describes itself, by the wildcard too.
    const std::string program =
        PutProgram('E', "Kestro Updater.exe", {{"Kestro Button", "Install"}});
    // Describes itself as well but sorts after the updater. The wildcard search ends with the
    // first program that fits, even though that one is already listed, so this one is not offered.
    PutProgram('E', "Later.exe", {{"Kestro Button", "Later"}});
    std::vector<LS_Updater> updaters;
    EXPECT_TRUE(LS_Startel::FindUpdaters(updaters));
    EXPECT_EQ(Paths(updaters), std::vector<std::string>{program});
    EXPECT_EQ(TextsOf(updaters[0]), (Kt_Texts{cDefaultTitle, cDefaultText, "Install"}));
}

TEST_F(LS_UpdaterTest, BatchFileHeaders)
{
    struct Case
    {
        const char* mName;
        std::string mText;
        Kt_Texts mExpected;
    };
    // The header is read in a fixed order: title, text lines, button. The first line that does not
    // fit ends it, so a text after the button or an "echo off" after the title leaves the default
    // text. Blank lines are passed over and trailing blanks are cut. Each text line counts even
    // when empty: "", "second" and "" are joined to "\nsecond\n". A file of more than 2 MB keeps
    // the defaults in spite of its title.
    const Case cases[] = {
        {"keywords in any case",
         "@ECHO OFF\r\nrem title My Update\r\nREM Text Line one \r\nrem TEXT Line two\r\ncopy a "
         "b\r\n",
         {"My Update", "Line one\nLine two", cDefaultButton}},
        {"an ordinary command first",
         "copy a b\r\nREM Title Late\r\n",
         {cDefaultTitle, cDefaultText, cDefaultButton}},
        {"empty text lines",
         "@echo off\nREM Text\n\n  \t\nREM Text second\nREM Text\nREM Button Go  \n",
         {cDefaultTitle, "\nsecond\n", "Go"}},
        {"out of order", "REM Title T\nREM Button B\nREM Text late\n", {"T", cDefaultText, "B"}},
        {"echo off after the title",
         "REM Title T\n@echo off\nREM Text t\n",
         {"T", cDefaultText, cDefaultButton}},
        {"a keyword without a blank",
         "REM Titled\n",
         {cDefaultTitle, cDefaultText, cDefaultButton}},
        {"a large file",
         "REM Title Big\r\n" + std::string(2 * 1024 * 1024, ' '),
         {cDefaultTitle, cDefaultText, cDefaultButton}},
    };
    mDrives.Add('E', "STICK", ePlt_DriveType_Removable);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // Overwrites the previous case's file, so the drive holds a single updater and entry 0 is
        // the one under test.
        Put('E', "Kestro Updater.bat", c.mText);
        std::vector<LS_Updater> updaters;
        ASSERT_TRUE(LS_Startel::FindUpdaters(updaters));
        EXPECT_EQ(TextsOf(updaters[0]), c.mExpected);
    }
}

TEST_F(LS_UpdaterTest, TheEthernetControlSoftwareIsOfferedWhileNotInstalled)
{
    Cmn_String optional, programFiles;
    gLSFolderFinder.FindFolder(optional, eLS_Folder_OptionalInstallers, true);
    const std::string installer =
        std::string(optional.c_str()) + "Kestro Ethernet Control Software/Kestro Installer.bat";
    fs::create_directories(fs::path(installer).parent_path());
    std::ofstream(installer) << "REM Title Ethernet Control\n";

    std::vector<LS_Updater> updaters;
    EXPECT_TRUE(LS_Startel::FindUpdaters(updaters));
    // No drive has been added yet, so the optional installer is the only thing to offer.
    EXPECT_EQ(Paths(updaters), std::vector<std::string>{installer});
    EXPECT_EQ(updaters[0].mTitle, "Ethernet Control");

    // Beside the network deployment alone.
    mDrives.Add('D', "Deploy");
    const std::string deploy = Put('D', "Kestro Network Deploy/Kestro Installer.bat");
    EXPECT_TRUE(LS_Startel::FindUpdaters(updaters));
    // The optional installer is added after whatever the drives gave.
    EXPECT_EQ(Paths(updaters), (std::vector<std::string>{deploy, installer}));

    // Not beside any other updater.
    mDrives.Add('E', "STICK", ePlt_DriveType_Removable);
    const std::string other = Put('E', "Kestro Updater.bat");
    EXPECT_TRUE(LS_Startel::FindUpdaters(updaters));
    // A further updater pushes the optional installer out, while the network deployment stays; E
    // is searched before D.
    EXPECT_EQ(Paths(updaters), (std::vector<std::string>{other, deploy}));
    // Back to the state in which the optional installer was offered, so that its absence below can
    // only be due to the new folder.
    fs::remove(other);

    // Not once installed.
    gLSFolderFinder.FindFolder(programFiles, eCmn_Folder_ProgramFiles, true);
    // The empty folder is enough to count as installed; no program is placed in it.
    fs::create_directories(std::string(programFiles.c_str()) + "Kestro Ethernet Control Software");
    EXPECT_TRUE(LS_Startel::FindUpdaters(updaters));
    EXPECT_EQ(Paths(updaters), std::vector<std::string>{deploy});

    // Nothing at all: nothing traced.
    fs::remove(deploy);
    KtLog::Mark mark;
    // The list still holds the deployment file from the previous search, so this also shows that a
    // search without a result empties it.
    EXPECT_FALSE(LS_Startel::FindUpdaters(updaters));
    EXPECT_TRUE(updaters.empty());
    EXPECT_EQ(mark.Since(), "");
}

TEST_F(LS_UpdaterTest, DiagnosticsSubstitute)
{
    LS_Updater found;
    // A failed search must leave the caller's updater as it was, unlike FindUpdaters(), which
    // empties its list.
    found.mTitle = "unchanged";
    EXPECT_FALSE(LS_Startel::FindHalvtestSubstitute(found));
    EXPECT_EQ(found.mTitle, "unchanged");

    // Added with the same two false arguments as the unreadable drive of the first test, yet its
    // program is found: this search does not pass over such a drive.
    mDrives.Add('E', "STICK", ePlt_DriveType_Removable, false, false);
    mDrives.Add('F', "Other");
    Put('C', "HalvTestSubstitute/HalvTestSubstitute.exe");
    Put('F', "HalvTestSubstitute/HalvTestSubstitute.exe");
    // The folder and the extension differ in case from the other two copies and must still match.
    // E's copy is chosen although C and F hold one too, and F would come before E in the order of
    // FindUpdaters().
    const std::string first = PutProgram('E', "halvtestsubstitute/HalvTestSubstitute.EXE",
                                         {{"Kestro Title", "Diagnostics"}});
    EXPECT_TRUE(LS_Startel::FindHalvtestSubstitute(found));
    EXPECT_EQ(found.mPath, first.c_str());
    EXPECT_EQ(found.mTitle, "Diagnostics");
}

namespace
{
class Kt_Runner : public LS_UpdaterRunner
{
public:
    // Runs nothing; it records the path and claims success, so the tests can tell whether and with
    // what it was called.
    bool Run(const Cmn_String& inPath) override
    {
        mRuns.push_back(inPath.c_str());
        return true;
    }
    std::vector<std::string> mRuns;
};
} // namespace

TEST_F(LS_UpdaterTest, AnUpdaterRunsOnlyOnceTheUserConfirmedIt)
{
    mDrives.Add('E', "STICK", ePlt_DriveType_Removable);
    const std::string path = Put('E', "Kestro Updater.bat",
                                 "REM Title Firmware\nREM Text Replaces the firmware.\nREM Button "
                                 "Flash\n");
    std::vector<LS_Updater> updaters;
    ASSERT_TRUE(LS_Startel::FindUpdaters(updaters));
    Kt_Runner runner;

    // An answer is the index of a button among the labels, 0 for the updater's own and 1 for
    // "Cancel". It must be queued before the call that shows the box.
    mBox.QueueAnswer(1); // "Cancel"
    EXPECT_FALSE(LS_Startel::RunUpdater(updaters[0], runner));
    EXPECT_TRUE(runner.mRuns.empty());
    mBox.QueueAnswer(0); // "Flash"
    EXPECT_TRUE(LS_Startel::RunUpdater(updaters[0], runner));
    EXPECT_EQ(runner.mRuns, std::vector<std::string>{path});

    // The box names the file and its drive beside the file's own words; "Cancel" is the default.
    ASSERT_EQ(mBox.GetShown().size(), 2u);
    // The first of the two boxes, the cancelled one; the assertion above guards the access.
    const Plt_ScriptedMessageBox::Shown shown = mBox.GetShown()[0];
    EXPECT_EQ(shown.mCaption, "Firmware");
    EXPECT_EQ(shown.mText,
              "Replaces the firmware.\n\nFile: " + path + "\nDrive: E: \"STICK\" (removable)");
    EXPECT_EQ(shown.mLabels, (std::vector<std::string>{"Flash", "Cancel"}));
    EXPECT_EQ(shown.mDefaultButton, 1);

    // Unattended tests take the default: nothing runs.
    Cmn_TestSupport::SetTestModeLevel(5);
    EXPECT_FALSE(LS_Startel::RunUpdater(updaters[0], runner));
    EXPECT_EQ(runner.mRuns.size(), 1u);
}
