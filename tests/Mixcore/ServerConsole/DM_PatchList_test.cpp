// The patch list as the file holds it: an input's uses on one line, a stereo strip's sides, the
// groups left out when nothing of them is patched, a plug-in output of an empty slot, and the
// I/O of group 4 that the list never shows; the file is handed to the desktop to open.
#include "LSCmn/Cmn_FS.h"
#include "Platform/Plt_SystemActions.h"
#include "Shared/LS_FolderFinder.h"
#include "tests/Support/Kt_TestEnv.h"

#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"
#include "tests/Mixcore/Public/Kt_VocabularyFakes.h"

#include <gmock/gmock.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
using testing::HasSubstr;
using testing::Not;

DM_PatchBayIO Point(int32_t inGroup, int32_t inIndex, bool inInput)
{
    return DM_PatchBayIO::FromRaw(
        static_cast<uint16_t>((inGroup << 8) | inIndex | (inInput ? 0x800 : 0)));
}

std::string Label(DM_PatchBayIO inPoint)
{
    return DM_PatchBayIO::FormatRangeLabel(inPoint, inPoint, false, false, false).c_str();
}

class DM_PatchList : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        Cmn_String folder;
        ASSERT_TRUE(gLSFolderFinder.FindFolder(folder, eCmn_Folder_Log, true));
        mPath = std::string(folder.c_str()) + "Untitled.txt";
    }
    // The list written, and the file the desktop was asked to open.
    std::string Export()
    {
        mConsole->ExportPatchList();
        const auto requests = mDesktop.Requests();
        EXPECT_FALSE(requests.empty());
        if (!requests.empty())
        {
            EXPECT_EQ(requests.back().mVerb, "open");
            EXPECT_EQ(requests.back().mFile, mPath);
        }
        std::ifstream file(mPath, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    std::string Name(const DM_Strip& inStrip) { return inStrip.GetDisplayName().c_str(); }
    void Patch(DM_InputStrip& inStrip, int32_t inSide, DM_PatchBayIO inInput)
    {
        inStrip.mInput[inSide].SetValue(inInput);
    }

    // A front-of-house rack with its 24 inputs and outputs and a stage rack.
    Kt::Kt_FakePatchBayHardware mHardware;
    Plt_RecordingSystemActions mDesktop;
    std::string mPath;
};

TEST_F(DM_PatchList, AnInputsUsesShareALineAndAStereoStripNamesItsSides)
{
    const DM_PatchBayIO foh1 = Point(ePatchBayType_FOH, 0, true);
    Patch(Channel(0), 0, foh1);
    Patch(Channel(1), 0, foh1);
    Channel(2).mIsStereo.SetValue(true);
    Patch(Channel(2), 0, Point(ePatchBayType_FOH, 2, true));
    Patch(Channel(2), 1, Point(ePatchBayType_FOH, 3, true));
    // A stage input names its channel on the stage's cards too.
    const DM_PatchBayIO stage1 = Point(ePatchBayType_Stage1, 0, true);
    Patch(Channel(4), 0, stage1);
    const std::string list = Export();
    EXPECT_THAT(list, HasSubstr("\n" + Label(stage1) + "\t" +
                                DM_PatchBayIO::GetStageChannelLabel(true, 0).c_str() + "\t" +
                                Name(Channel(4)) + "\n"));
    EXPECT_EQ(list.rfind("\nTolva Patch List\n\n\nInput Patching\n\n--------------\n\n", 0), 0u)
        << list;
    EXPECT_THAT(list, HasSubstr("\n" + Label(foh1) + "\t" + Name(Channel(0)) + ", " +
                                Name(Channel(1)) + "\n"));
    EXPECT_THAT(list, HasSubstr("\n" + Label(Point(ePatchBayType_FOH, 2, true)) + "\t" +
                                Name(Channel(2)) + "-L\n"));
    EXPECT_THAT(list, HasSubstr("\n" + Label(Point(ePatchBayType_FOH, 3, true)) + "\t" +
                                Name(Channel(2)) + "-R\n"));
    // The groups follow each other with a blank line; nothing else is patched, so the other
    // groups write nothing, not even their blank line.
    EXPECT_THAT(list, HasSubstr(Name(Channel(4)) + "\n\n" + Label(foh1)));
    EXPECT_THAT(list, HasSubstr(Name(Channel(2)) + "-R\n\n\nOutput Patching\n\n---------------"
                                                   "\n\n\nH/W Insert Patching\n\n"
                                                   "-------------------"));
}

TEST_F(DM_PatchList, OutputsNameTheirUsersAndAnEmptySlotsPlugInOutputHasNone)
{
    DM_OutputAssignments assignments = mConsole->mOutputAssignments.GetValue();
    DM_OutputUser aux;
    ASSERT_TRUE(aux.InitAsStripOutput(Aux(0).GetStripType(), eSide_Left, false));
    DM_OutputUser plugIn;
    ASSERT_TRUE(plugIn.InitAsPlugInOutput(7, 2));
    const DM_PatchBayIO out1 = Point(ePatchBayType_FOH, 0, false);
    const DM_PatchBayIO out2 = Point(ePatchBayType_FOH, 1, false);
    assignments.SetAssignment(out1, aux);
    assignments.SetAssignment(out2, plugIn);
    // Group 4's first four outputs never appear.
    assignments.SetAssignment(Point(ePatchBayType_FOHMisc, 0, false), aux);
    mConsole->mOutputAssignments.SetValue(assignments);
    const std::string list = Export();
    EXPECT_THAT(list, HasSubstr("\n" + Label(out1) + "\t " + Name(Aux(0)) + "\n"));
    EXPECT_THAT(list, HasSubstr("\n" + Label(out2) + "\t \n"));
    EXPECT_THAT(list, Not(HasSubstr(Label(Point(ePatchBayType_FOHMisc, 0, false)))));
}

TEST_F(DM_PatchList, HardwareInsertsAndTheMiscInputsThatAreNeverListed)
{
    const DM_PatchBayIO insert = Point(ePatchBayType_FOH, 5, true);
    Aux(1).mHWInsertPatch[0].SetValue(insert);
    // Group 4's third and fourth inputs never appear.
    Patch(Channel(3), 0, Point(ePatchBayType_FOHMisc, 2, true));
    const std::string list = Export();
    EXPECT_THAT(list, HasSubstr("\n" + Label(insert) + "\t" + Name(Aux(1)) + " (insert return)"));
    EXPECT_THAT(list, HasSubstr("\n" + Name(Aux(1)) + "\t" + Label(insert)));
    EXPECT_THAT(list, Not(HasSubstr(Name(Channel(3)))));
}

// What the list's export must show in a home whose name is not ASCII ("Café" on disk, "Caf\xE9"
// as the system's text): the file the file system names and the desktop is handed. 0 when it
// does, else the step that failed, told on stderr.
int ExportUnderAccentedHome(DM_ServerConsole& inConsole, Plt_RecordingSystemActions& inDesktop)
{
    Cmn_String logs;
    if (!gLSFolderFinder.FindFolder(logs, eCmn_Folder_Log, false) ||
        std::string(logs.c_str()).find("/Caf\xE9/") == std::string::npos)
        return std::fprintf(stderr, "home not accented: %s\n", logs.c_str()), 1;
    // The recording desktop starts no program: the export's result says only that.
    inConsole.ExportPatchList();
    if (!Cmn_FS::Exists(logs + "Untitled.txt"))
        return std::fprintf(stderr, "no list where the console looks\n"), 2;
    const std::string onDisk = Cmn_FS::ToSystemPath(logs + "Untitled.txt");
    std::ifstream file(onDisk, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (text.str().find("Tolva Patch List") == std::string::npos)
        return std::fprintf(stderr, "not the list's file: %s\n", onDisk.c_str()), 3;
    const auto requests = inDesktop.Requests();
    if (requests.empty() || requests.back().mFile != onDisk)
        return std::fprintf(stderr, "the desktop opens another file\n"), 4;
    return 0;
}

// The test main makes each process's home in the temporary folder: a child of this test, whose
// temporary folder is "Café", has an accented home.
TEST_F(DM_PatchList, UnderAnAccentedHomeTheListIsTheFileTheFileSystemNames)
{
    const std::string accented = Kt::HomeFolder() + "/Caf\xC3\xA9";
    std::filesystem::create_directories(accented);
    setenv("TMPDIR", accented.c_str(), 1);
    testing::GTEST_FLAG(death_test_style) = "threadsafe";
    EXPECT_EXIT(
        {
            const int result = ExportUnderAccentedHome(*mConsole, mDesktop);
            std::fflush(stderr);
            _exit(result);
        },
        testing::ExitedWithCode(0), "");
}
} // namespace
