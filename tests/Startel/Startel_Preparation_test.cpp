// The launcher's preparation of the machine: memory checks, the rack's name, the file types and
// the wait for device set-up, run in the test process.
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Platform/Plt_MessageBox.h"
#include "Platform/Plt_Process.h"
#include "Platform/Plt_SystemActions.h"
#include "Shared/LS_SystemInfo.h"
#include "Startel/Startel_Preparation.h"
#include "tests/Shared/Kt_FakeFirmware.h"
#include "tests/Support/Kt_ScopedEnv.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{
constexpr const char* cPreparationKey = "Software\\Halvorn\\Kestro";

std::string ReadPreparedFile(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The scripted box stands in for message boxes during a test. TearDown takes it out again, so that
// no pointer to mBox outlives the fixture.
class PreparationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Cmn_Preferences::SetRoot(cPreparationKey);
        Plt_SetMessageBoxBackend(&mBox);
        // The length is counted in raw bytes, carriage returns included, because NewLog cuts the
        // file at this offset.
        mLogStart = ReadPreparedFile(Cmn_Log::GetLogFilePath().c_str()).size();
    }
    void TearDown() override { Plt_SetMessageBoxBackend(nullptr); }

    // What the run log gained since the test began.
    std::string NewLog()
    {
        // Flushing first brings pending lines into the file. The cut must come before the carriage
        // returns are erased, or the offset would no longer fit. mLogStart stays put, so a later
        // call returns the earlier text again.
        Cmn_Log::Flush();
        std::string log = ReadPreparedFile(Cmn_Log::GetLogFilePath().c_str()).substr(mLogStart);
        std::erase(log, '\r');
        return log;
    }

    Plt_ScriptedMessageBox mBox;
    size_t mLogStart = 0;
};

Plt_MemoryStatus MemoryOfMB(uint64_t inTotalMB)
{
    // A shift by 20 turns megabytes into bytes. The half is a whole-number division: 199 gives 99,
    // which is the "Available: 99 MB" the memory test looks for, and the last figure is the load
    // in percent.
    return {inTotalMB << 20, (inTotalMB / 2) << 20, inTotalMB << 20, 50};
}
} // namespace

TEST_F(PreparationTest, TooLittleOrLostMemoryIsReportedAndTheConsoleMachineRemembersItsMemory)
{
    Cmn_Registry& preferences = Cmn_Preferences::Registry;
    // Starts without a remembered figure, so that neither an earlier run nor another test decides
    // what is compared.
    preferences.Delete("Last Memory Configuration");

    // 199 and 200 lie on the two sides of the limit: the first must bring the warning, the second
    // must not, although the message itself speaks of 256 MB.
    const Plt_MemoryStatus small = MemoryOfMB(199);
    CheckMemoryFigures(&small, false);
    const Plt_MemoryStatus enough = MemoryOfMB(200);
    CheckMemoryFigures(&enough, false);
    std::string log = NewLog();
    EXPECT_THAT(log, HasSubstr("Physical RAM: 199 MB, Available: 99 MB, Load: 50%\n"));
    EXPECT_THAT(log, HasSubstr("Physical memory: 199 MB. You should have 256 MB of RAM at least!"));
    EXPECT_THAT(log, Not(HasSubstr("Physical memory: 200 MB")));
    uint32_t remembered = 0;
    EXPECT_FALSE(preferences.Read("Last Memory Configuration", remembered)) << "PC: not ours";

    // The console's machine notes its memory, and tells when it shrank.
    const Plt_MemoryStatus large = MemoryOfMB(1024);
    CheckMemoryFigures(&large, true);
    ASSERT_TRUE(preferences.Read("Last Memory Configuration", remembered));
    EXPECT_EQ(remembered, 1024u);
    // Going from 1024 to 512 must both log the loss and replace the remembered figure, so the
    // message has to take the old value before it is overwritten.
    const Plt_MemoryStatus less = MemoryOfMB(512);
    CheckMemoryFigures(&less, true);
    EXPECT_TRUE(preferences.Read("Last Memory Configuration", remembered));
    EXPECT_EQ(remembered, 512u);
    log = NewLog();
    EXPECT_THAT(log, HasSubstr("Physical memory discovered: 512 MB. You used to have 1024 MB!"));
    EXPECT_THAT(log, Not(HasSubstr("You used to have 512")));

    // The figures of this machine are read.
    CheckPhysicalMemory(false);
    EXPECT_THAT(NewLog(), HasSubstr("Physical RAM: "));
}

TEST(RackNameTest, ARackStillCalledByTheRacksNameTakesItsAdapterAddress)
{
    // The name is compared without regard to case, and a match gives the standard spelling plus
    // the last six digits of the address: "tolvarack" with "1a3c4d5e" becomes "TolvaRack3c4d5e".
    // Any further character, as in "TolvaRack2", makes it a different name, and the result is
    // empty.
    const struct
    {
        const char* mName;
        const char* mExpected;
    } cases[] = {
        {"TolvaRack", "TolvaRack3c4d5e"},
        {"tolvarack", "TolvaRack3c4d5e"},
        {"TolvaRack2", ""},
        {"Stage", ""},
    };
    for (const auto& test : cases)
        EXPECT_STREQ(RackComputerName(test.mName, "1a3c4d5e").c_str(), test.mExpected)
            << test.mName;

    const Cmn_String address = GetAdapterAddressText();
    // The length is asserted first, because an empty text would pass the search for characters
    // that are not hexadecimal digits.
    ASSERT_EQ(address.GetLength(), 8);
    EXPECT_EQ(std::string(address.c_str()).find_first_not_of("0123456789abcdef"),
              std::string::npos);
}

TEST_F(PreparationTest, TheFileTypesAreRegisteredOnceWithTheDesktopsTool)
{
    Cmn_Registry& preferences = Cmn_Preferences::Registry;
    preferences.Delete("Icon Association");
    Plt_RecordingSystemActions actions;

    {
        // No desktop: nothing done, tried again at the next start.
        Kt::ScopedEnv display("DISPLAY", nullptr);
        // Both the X11 and the Wayland variable are taken out, so the session looks like one
        // without a desktop. The block ends their scope before a display is set below.
        Kt::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        RegisterFileTypes();
        EXPECT_TRUE(actions.Requests().empty());
    }
    Kt::ScopedEnv display("DISPLAY", ":97");
    // The tool's request now fails. The failure must be logged and must leave "Icon Association"
    // unwritten, since that value is what stops later calls from trying again.
    actions.SetResult(false);
    RegisterFileTypes();
    EXPECT_THAT(NewLog(), HasSubstr("xdg-mime is not installed: the console's file types were "
                                    "not registered.\n"));
    int32_t done = 0;
    EXPECT_FALSE(preferences.Read("Icon Association", done));

    actions.SetResult(true);
    RegisterFileTypes();
    RegisterFileTypes();
    const auto requests = actions.Requests();
    // Of the three calls with a display, the first fails, the second succeeds and the third makes
    // no request. That leaves two requests, and index 1 is the successful one.
    ASSERT_EQ(requests.size(), 2u) << "the second call after success does nothing";
    EXPECT_EQ(requests[1].mAction, "tool");
    EXPECT_EQ(requests[1].mFile, "xdg-mime");
    // Asserted before the list is taken apart, since begin() + 3 and index 3 need four parameters.
    ASSERT_EQ(requests[1].mParameters.size(), 4u);
    EXPECT_THAT(std::vector<std::string>(requests[1].mParameters.begin(),
                                         requests[1].mParameters.begin() + 3),
                ElementsAre("install", "--mode", "user"));
    EXPECT_THAT(requests[1].mParameters[3], testing::EndsWith("/halvorn-kestro.xml"));
    // The package is handed to the tool as a file and must be gone once the registration returns.
    EXPECT_FALSE(std::filesystem::exists(requests[1].mParameters[3])) << "no package left over";
    EXPECT_TRUE(preferences.Read("Icon Association", done));
    EXPECT_EQ(done, 6);
}

TEST(FileTypesPackageTest, TheDesktopsDatabaseTakesThePackage)
{
    const char* tool = "/usr/bin/update-mime-database";
    if (!std::filesystem::exists(tool))
        GTEST_SKIP() << "the desktop's type database is not installed";
    // Relies on the test environment setting XDG_DATA_HOME. The tool is given this mime folder and
    // reads the packages subfolder in it.
    const std::filesystem::path folder =
        std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "mime";
    std::filesystem::create_directories(folder / "packages");
    {
        const Cmn_String package = FileTypesPackage();
        // The temporary stream closes at the end of the statement, so the package is complete on
        // disk before the tool starts.
        std::ofstream(folder / "packages" / "halvorn-kestro.xml", std::ios::binary)
            << package.c_str();
    }
    Plt_Process update;
    ASSERT_TRUE(update.Spawn({tool, folder.string()}));
    ASSERT_EQ(update.WaitGone(60000), 0);
    uint32_t code = 1;
    ASSERT_TRUE(update.GetExitCode(code));
    ASSERT_EQ(code, 0u);
    // The tool writes its result to globs2, where a weight stands before the type and its pattern,
    // so the lines are looked for as substrings.
    const std::string globs = ReadPreparedFile((folder / "globs2").string());
    for (const char* line : {"application/x-halvorn.kestro.showfile.1:*.kro",
                             "application/x-halvorn.kestro.plug-in.1:*.rvk",
                             "application/x-halvorn.kestro.plug-indisabled.1:*.rvq",
                             "application/x-halvorn.kestro.preset.1:*.kpr"})
        EXPECT_THAT(globs, HasSubstr(line));
}

TEST_F(PreparationTest, TheDeviceWaitTellsWhetherTheDevicesWereSetUp)
{
    const struct
    {
        int mPendingPolls; // -1: never done
        const char* mExpected;
        uint64_t mLeastTimeMs;
    } cases[] = {
        {0, "Plug'n'play complete.\n", 0},
        {3, "Plug'n'play underway...\nPlug'n'play complete.\n", 400},
        {-1, "Plug'n'play underway...\nPlug'n'play did NOT complete!\n", 15000},
    };
    for (const auto& test : cases)
    {
        int polls = 0;
        uint64_t now = 1000;
        // The three functions tell whether set-up is pending, give the time and sleep. Sleeping
        // only moves the simulated clock, so the 15 seconds of the last case cost no real time.
        // With 3 pending polls, the counter answers yes at 0, 1 and 2 and no at the fourth poll;
        // -1 answers yes for good.
        const DeviceSetupWatch watch{
            [&] { return test.mPendingPolls < 0 || polls++ < test.mPendingPolls; },
            [&] { return now; },
            [&](uint32_t inMs)
            {
                now += inMs;
            }};
        // Moved on for each case, so that NewLog returns the messages of this wait alone.
        mLogStart = ReadPreparedFile(Cmn_Log::GetLogFilePath().c_str()).size();
        WaitForDeviceSetup(watch);
        std::string log = NewLog();
        // Only the messages, without the lines' time stamps.
        std::string messages;
        // Copies from each "Plug'n'play" through its line end. If the last line had none, npos + 1
        // would wrap to 0 and the length would become huge, so substr would take the rest of the
        // log.
        for (size_t at = log.find("Plug'n'play"); at != std::string::npos;
             at = log.find("Plug'n'play", at + 1))
            messages += log.substr(at, log.find('\n', at) + 1 - at);
        EXPECT_EQ(messages, test.mExpected) << test.mPendingPolls;
        EXPECT_GE(now - 1000, test.mLeastTimeMs);
        EXPECT_LE(now - 1000, 60000u);
    }
}

TEST_F(PreparationTest, TheSystemSoftwareCarriesTheTagOfTheBoardItWasMadeFor)
{
    Kt::FakeFirmware firmware;
    // The known board's tag is "-i". A missing tag is appended, "-k" is a mismatch and stays as
    // written, and "-I" does not count as a tag, so it becomes "-I-i". "-u" is accepted on either
    // board. An unknown board gets "-u" and a message, which no longer appears once the tag is
    // there.
    const struct
    {
        const char* mBoardName; // null: an unknown board
        const char* mRevision;
        bool mMatches;
        const char* mWritten;
        bool mUnknownBoardShown;
    } cases[] = {
        {"D865GBF", "XPe 2.1-i", true, "XPe 2.1-i", false},
        {"D865GBF", "XPe 2.1-k", false, "XPe 2.1-k", false},
        {"D865GBF", "XPe 2.1", true, "XPe 2.1-i", false},
        {"D865GBF", "XPe 2.1-I", true, "XPe 2.1-I-i", false},
        {"D865GBF", "XPe 2.1-u", true, "XPe 2.1-u", false},
        {nullptr, "XPe 2.1", true, "XPe 2.1-u", true},
        {nullptr, "XPe 2.1-u", true, "XPe 2.1-u", false},
    };
    for (const auto& test : cases)
    {
        firmware.Set({{"board_vendor", "Intel Corporation"},
                      {"board_name", test.mBoardName ? test.mBoardName : "Other"}});
        Cmn_Registry environment;
        ASSERT_TRUE(
            environment.Create(HKEY_LOCAL_MACHINE,
                               "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment"));
        ASSERT_TRUE(environment.Write("RUNTIMEOEMREV", Cmn_String(test.mRevision)));
        // The box keeps what it showed in earlier cases, so only the growth of the list tells
        // whether this case showed a message.
        const size_t shown = mBox.GetShown().size();

        EXPECT_EQ(CheckBoardAndSystemSoftware(), test.mMatches) << test.mRevision;
        Cmn_String revision;
        EXPECT_TRUE(environment.Read("RUNTIMEOEMREV", revision));
        EXPECT_STREQ(revision.c_str(), test.mWritten) << test.mRevision;
        ASSERT_EQ(mBox.GetShown().size(), shown + (test.mUnknownBoardShown ? 1 : 0));
        if (test.mUnknownBoardShown)
        {
            EXPECT_EQ(mBox.GetShown().back().mCaption, "Unknown Motherboard");
        }
    }
    // The firmware gives the vendor as "Intel Corporation"; the log has the short form.
    EXPECT_THAT(NewLog(), HasSubstr("Motherboard: Intel D865GBF.\n"));
}
