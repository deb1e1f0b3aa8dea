/*
 * Runs the GUI, the data model and the launcher as child processes and reads back what they show
 * and log. SetUp sets the environment that tells the programs where the picture goes and which
 * display to use, so it comes before any start. Starting a data model also opens the shared
 * console, from which StartClient takes the property ID it waits for unless given another console.
 * Pictures pass through AskForScreen, which waits for the GUI's named event, runs the screenshot
 * program and reads its file. TearDown stops the programs before it restores the environment.
 */
#include "tests/GUI/App/Kt_GUIPrograms.h"

#include "GUI/App/GUI_ScreenshotRequest.h"
#include "LSCmn/Cmn_Registry.h"
#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "Platform/GUI/Plt_Png.h"
#include "Platform/Plt_Event.h"
#include "tests/Mixcore/Kt_ConsoleCopy.h"
#include "tests/Platform/DSPSim/Kt_DSPSimTool.h"
#include "tests/Shared/Kt_ConsoleFiles.h"
#include "tests/Support/Kt_TestEnv.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Kt
{
namespace
{
// What the run logs held when the test began: each one's size and a digest of its text. The names
// come round again as old runs' logs go, and a new log under the name often gets the file number
// the deleted one had: a log whose first bytes are no longer those is another run's, read whole.
struct LogMark
{
    size_t mSize = 0;
    size_t mDigest = 0;
};
// The map is built on first use, so it is ready whenever a listener or a test first asks for it.
// MarkRunLogs fills it and RunLogs reads it.
std::map<std::string, LogMark>& LogsBefore()
{
    static std::map<std::string, LogMark> sMarks;
    return sMarks;
}

// Binary mode keeps the length equal to the bytes on disk, which the marks rely on. A file that
// cannot be opened reads as empty text.
std::string ReadLog(const std::filesystem::path& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// This hash need not be the same in another run of the program; marks are made and compared within
// one process.
size_t Digest(std::string_view inText)
{
    return std::hash<std::string_view>{}(inText);
}

// A missing folder gives an empty list. Directory order is unspecified, so the paths are sorted to
// join the logs in a steady order.
std::vector<std::filesystem::path> LogFiles()
{
    namespace fs = std::filesystem;
    std::vector<fs::path> logs;
    const fs::path folder = HomeFolder() + "/Kestro/Logs";
    std::error_code ignored;
    if (fs::exists(folder, ignored))
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored))
            logs.push_back(entry.path());
    std::sort(logs.begin(), logs.end());
    return logs;
}

// Every test of the program reads the run logs from where they stood at its start.
class MarkLogsAtEachTest : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo&) override { MarkRunLogs(); }
};
// The comma expression registers the listener during static initialisation, before tests run, and
// yields true for the constant. The test framework owns the listener from then on.
[[maybe_unused]] const bool sMarkLogsAtEachTest =
    (testing::UnitTest::GetInstance()->listeners().Append(new MarkLogsAtEachTest), true);
} // namespace

void MarkRunLogs()
{
    LogsBefore().clear();
    for (const std::filesystem::path& log : LogFiles())
    {
        const std::string text = ReadLog(log);
        LogsBefore()[log.string()] = {text.size(), Digest(text)};
    }
}

std::string RunLogs(const std::string& inProgram)
{
    std::string text;
    for (const std::filesystem::path& log : LogFiles())
    {
        // The name must stand between a space and " - ", so "GUI" does not match a longer program
        // name that merely ends in it.
        if (log.filename().string().find(" " + inProgram + " - ") == std::string::npos)
            continue;
        std::string whole = ReadLog(log);
        const auto before = LogsBefore().find(log.string());
        // With a mark of 100 bytes, a log now 150 long whose first 100 give the same digest yields
        // its last 50. One now 80 long, or with another beginning, is kept whole, as is a log
        // without a mark.
        if (before != LogsBefore().end() && before->second.mSize <= whole.size() &&
            before->second.mDigest ==
                Digest(std::string_view(whole).substr(0, before->second.mSize)))
            whole.erase(0, before->second.mSize);
        text += whole;
    }
    return text;
}

void GUIProgramsTest::SetUp()
{
    // Each test's programs start on the default console, not on what the ones before kept.
    ForgetConsoleState();
    mScreenPath = HomeFolder() + "/screen.png";
    SetEnvironment("KESTRO_GUI_SCREENSHOT", mScreenPath.c_str());
    if (!mOnScreen)
    {
        SetEnvironment("KESTRO_GUI_HEADLESS", "1");
        return;
    }
    ASSERT_EQ(mServer.Start(mScreenSize), "");
    SetEnvironment("DISPLAY", mServer.Display().c_str());
    SetEnvironment("SDL_VIDEODRIVER", "x11");
    SetEnvironment("KESTRO_GUI_HEADLESS", nullptr);
    ASSERT_TRUE(mX.Open(mServer.Display()));
}

// Each entry holds its variable until TearDown, so a name set twice returns to its first setting
// and then to the original.
void GUIProgramsTest::SetEnvironment(const char* inName, const char* inValue)
{
    mEnvironment.push_back(std::make_unique<ScopedEnv>(inName, inValue));
}

void GUIProgramsTest::TearDown()
{
    if (mGUI)
    {
        mGUI->Kill(SIGTERM);
        mGUI->Wait();
    }
    // The client and the console copy are released before the data model they depend on is
    // stopped.
    mClient.reset();
    mConsole.reset();
    if (mDataModel)
        StopDataModel();
    if (mLauncher && mLauncher->Running())
    {
        mLauncher->Kill(SIGINT);
        mLauncher->Wait();
    }
    // UseCards fills this path, so it tells that the simulated cards were set up.
    if (!mCardsDataModel.empty())
        Plt_DSPSimBlock::Remove();
    // The variables as they were before the test, the last set first.
    while (!mEnvironment.empty())
        mEnvironment.pop_back();
}

void GUIProgramsTest::StartDataModel()
{
    mDataModel = std::make_unique<Child>("Mixcore", std::vector<std::string>{"reset"});
    OpenConsole();
    // A failed assertion in OpenConsole leaves only that function, so the pointer is checked again
    // here.
    if (mConsole)
    {
        ASSERT_EQ(mConsole->CheckCompatibility(mBlock.GetUserDataSize()), nullptr);
    }
}

void GUIProgramsTest::UseCards()
{
    ASSERT_EQ(0, DSPSimTool({"init", "foh-two-card"}));
    // The data model opens the cards' driver library that lies beside it.
    namespace fs = std::filesystem;
    const fs::path folder = HomeFolder() + "/console";
    // A fresh folder: an earlier test of the process may have put a plug-in host beside its copy.
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(BinFolder() + "/Mixcore", folder / "Mixcore",
                  fs::copy_options::overwrite_existing);
    // A relative link target would be resolved from the new folder, so the link gets the absolute
    // path. canonical throws if the library does not exist.
    fs::create_symlink(fs::canonical(BinFolder() + "/../lib/libQEL.so"), folder / "libQEL.so");
    mCardsDataModel = (folder / "Mixcore").string();
    Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
    ASSERT_TRUE(Cmn_Preferences::Registry.Write("Standalone Mode", int32_t(0)));
}

// UseCards must have run first, as it makes the program copy whose path is used here.
void GUIProgramsTest::StartDataModelOnCards()
{
    mDataModel = std::make_unique<Child>(mCardsDataModel, std::vector<std::string>{"reset"});
    OpenConsole();
    if (mConsole)
    {
        ASSERT_EQ(mConsole->CheckCompatibility(mBlock.GetUserDataSize()), nullptr);
    }
}

void GUIProgramsTest::OpenConsole()
{
    mConsole = OpenConsoleCopy(mBlock);
    ASSERT_NE(mConsole, nullptr);
}

void GUIProgramsTest::StartClient(const DM_SharedConsole* inConsole)
{
    mClient = std::make_unique<DMClientPeer>("QAT");
    ASSERT_TRUE(mClient->IsReady());
    // The data model takes the client's requests and passes it texts once it has put it in step
    // (its sync text).
    const DM_SharedConsole* console = inConsole != nullptr ? inConsole : mConsole.get();
    ASSERT_NE(console, nullptr);
    // For a property ID of 12 this waits for the line "text 12 ''".
    mClient->ReadUntil("text " + std::to_string(console->mClientSync.GetPropertyID()) + " ''");
    ASSERT_TRUE(mClient->Found());
}

void GUIProgramsTest::StartGUI()
{
    mGUI = std::make_unique<Child>("GUI", std::vector<std::string>{});
}

void GUIProgramsTest::StartLauncher()
{
    mLauncher = std::make_unique<Child>("Startel", std::vector<std::string>{});
}

void GUIProgramsTest::StopDataModel()
{
    mDataModel->Kill(SIGTERM);
    EXPECT_EQ(mDataModel->Wait(), 0);
}

// A GUI started by the launcher is not held in mGUI, so a running launcher counts as well.
bool GUIProgramsTest::BringsAGUI()
{
    return (mGUI && mGUI->Running()) || (mLauncher && mLauncher->Running());
}

void GUIProgramsTest::WaitForTheGUIToTake(const char* inRequest)
{
    const auto held = [inRequest]
    {
        Plt_Event request;
        return request.OpenNamed(inRequest);
    };
    // The wait also ends when no program is left that could bring a GUI, so the event is tried
    // once more to tell success from that early end.
    if (!WaitUntil([&] { return held() || !BringsAGUI(); }, kStartBoundMs) || !held())
        throw std::runtime_error(BringsAGUI()
                                     ? "no screen: the GUI did not come to take requests within " +
                                           std::to_string(kStartBoundMs / 1000) + " s"
                                     : "no screen: no GUI runs, nor the launcher that starts one");
}

Plt_Bitmap GUIProgramsTest::AskForScreen(const char* inRequest,
                                         const std::vector<std::string>& inArgs)
{
    WaitForTheGUIToTake(inRequest);
    // The old picture goes first, so a file found afterwards comes from this request.
    std::filesystem::remove(mScreenPath);
    std::vector<std::string> args = inArgs;
    // The bound is passed last and in whole seconds; the division drops any remainder.
    args.push_back(std::to_string(kScreenBoundMs / 1000));
    std::string errors;
    const int code = RunProgram("kestro-screenshot", args, nullptr, &errors);
    if (code != 0)
        throw std::runtime_error("no screen: kestro-screenshot ended with " + std::to_string(code) +
                                 ": " + errors);
    Plt_Bitmap screen;
    if (!Plt_Png::Read(mScreenPath, screen, Plt_Png::eAlpha_None) || screen.IsEmpty())
        throw std::runtime_error("no screen: " + mScreenPath + " holds no picture");
    return screen;
}

Plt_Bitmap GUIProgramsTest::Screen()
{
    return AskForScreen(cGUI_ScreenshotRequestName, {});
}

Plt_Bitmap GUIProgramsTest::StartScreen()
{
    return AskForScreen(cGUI_StartScreenshotRequestName, {"--starting"});
}

bool GUIProgramsTest::WaitForScreen(const std::function<bool(const Plt_Bitmap&)>& inTest)
{
    return WaitUntil(
        [&]
        {
            const Plt_Bitmap screen = Screen();
            // A picture of another width counts as not there yet, and inTest does not see it.
            return screen.Width() == 1024 && inTest(screen);
        },
        kScreenBoundMs);
}

Plt_Pixel GUIProgramsTest::TabPixel(const Plt_Bitmap& inScreen, int32_t inPage)
{
    // Page 0 is read at x 20 and page 2 at 20 + 292 = 312. On a screen 1024 wide, page 7 would
    // fall at 1042 and is reported as a failure.
    const Plt_Point at{20 + inPage * 146, 30};
    if (inPage < 0 || at.x >= inScreen.Width() || at.y >= inScreen.Height())
    {
        ADD_FAILURE() << "a screen of " << inScreen.Width() << "x" << inScreen.Height()
                      << " has no tab of page " << inPage;
        return 0;
    }
    return inScreen.GetPixel(at.x, at.y);
}

bool GUIProgramsTest::Holds(const Plt_Bitmap& inScreen, const Plt_Bitmap& inPicture, Plt_Point inAt)
{
    // A picture 100 wide at x 924 just fits a screen of 1024; at 925 it does not, and the answer
    // is false before any pixel is read.
    if (inAt.x < 0 || inAt.y < 0 || inAt.x + inPicture.Width() > inScreen.Width() ||
        inAt.y + inPicture.Height() > inScreen.Height())
        return false;
    for (int32_t y = 0; y < inPicture.Height(); ++y)
        for (int32_t x = 0; x < inPicture.Width(); ++x)
            if (Plt_PixelToColour(inPicture.GetPixel(x, y)) !=
                Plt_PixelToColour(inScreen.GetPixel(inAt.x + x, inAt.y + y)))
                return false;
    return true;
}

bool GUIProgramsTest::WaitForTab(int32_t inPage, Plt_Pixel inLit)
{
    return WaitForScreen([&](const Plt_Bitmap& inScreen)
                         { return TabPixel(inScreen, inPage) == inLit; });
}
} // namespace Kt
