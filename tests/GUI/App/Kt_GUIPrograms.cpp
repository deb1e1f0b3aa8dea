#include "tests/GUI/App/Kt_GUIPrograms.h"

#include "LSCmn/Cmn_Registry.h"
#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "Platform/GUI/Plt_Png.h"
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
#include <sstream>
#include <vector>

namespace Kt
{
std::string RunLogs(const std::string& inProgram)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> logs;
    const fs::path folder = HomeFolder() + "/Kestro/Logs";
    if (fs::exists(folder))
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().find(" " + inProgram + " - ") != std::string::npos)
                logs.push_back(entry.path());
    std::sort(logs.begin(), logs.end());
    std::string text;
    for (const fs::path& log : logs)
    {
        std::ifstream file(log, std::ios::binary);
        std::stringstream content;
        content << file.rdbuf();
        text += content.str();
    }
    return text;
}

void GUIProgramsTest::SetUp()
{
    // Each test's data model starts on the default console, not on what the one before kept.
    ForgetDataModelState();
    mScreenPath = HomeFolder() + "/screen.png";
    setenv("KESTRO_GUI_SCREENSHOT", mScreenPath.c_str(), 1);
    if (!mOnScreen)
    {
        setenv("KESTRO_GUI_HEADLESS", "1", 1);
        return;
    }
    ASSERT_EQ(mServer.Start(mScreenSize), "");
    setenv("DISPLAY", mServer.Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("KESTRO_GUI_HEADLESS");
    ASSERT_TRUE(mX.Open(mServer.Display()));
}

void GUIProgramsTest::TearDown()
{
    if (mGUI)
    {
        mGUI->Kill(SIGTERM);
        mGUI->Wait();
    }
    mClient.reset();
    mConsole.reset();
    if (mDataModel)
        StopDataModel();
    if (mLauncher && mLauncher->Running())
    {
        mLauncher->Kill(SIGINT);
        mLauncher->Wait();
    }
    if (mOnScreen)
        unsetenv("DISPLAY");
    if (!mCardsDataModel.empty())
        Plt_DSPSimBlock::Remove();
}

void GUIProgramsTest::StartDataModel()
{
    mDataModel = std::make_unique<Child>("Mixcore", std::vector<std::string>{"reset"});
    OpenConsole();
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
    fs::create_directories(folder);
    fs::copy_file(BinFolder() + "/Mixcore", folder / "Mixcore",
                  fs::copy_options::overwrite_existing);
    fs::remove(folder / "libQEL.so");
    fs::create_symlink(fs::canonical(BinFolder() + "/../lib/libQEL.so"), folder / "libQEL.so");
    mCardsDataModel = (folder / "Mixcore").string();
    Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
    ASSERT_TRUE(Cmn_Preferences::Registry.Write("Standalone Mode", int32_t(0)));
}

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

Plt_Bitmap GUIProgramsTest::Screen()
{
    std::filesystem::remove(mScreenPath);
    std::string errors;
    EXPECT_EQ(RunProgram("kestro-screenshot", {}, nullptr, &errors), 0) << errors;
    Plt_Bitmap screen;
    EXPECT_TRUE(Plt_Png::Read(mScreenPath, screen, Plt_Png::eAlpha_None));
    return screen;
}

bool GUIProgramsTest::WaitForScreen(const std::function<bool(const Plt_Bitmap&)>& inTest)
{
    return WaitUntil(
        [&]
        {
            const Plt_Bitmap screen = Screen();
            return screen.Width() == 1024 && inTest(screen);
        },
        kScreenBoundMs);
}

Plt_Pixel GUIProgramsTest::TabPixel(const Plt_Bitmap& inScreen, int32_t inPage)
{
    return inScreen.GetPixel(20 + inPage * 146, 30);
}

bool GUIProgramsTest::Holds(const Plt_Bitmap& inScreen, const Plt_Bitmap& inPicture, Plt_Point inAt)
{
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
