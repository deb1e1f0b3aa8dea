// The console's programs as a test of the GUI runs them: the data model, a second client of it,
// the GUI and the launcher, each started when the test asks; the GUI headless, or in its window on
// a private X server that the test drives as a user does. Whatever the test reached, they end GUI
// first, then the client, the data model and the launcher.
#pragma once

#include "IPC/IPC_SharedMemory.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_Bitmap.h"
#include "tests/GUI/App/Kt_XScreen.h"
#include "tests/Mixcore/Kt_DMClientPeer.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_Xvfb.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Kt
{
// Every run log of the program in the test's home, in run order (lines end in "\r\n").
std::string RunLogs(const std::string& inProgram);

class GUIProgramsTest : public testing::Test
{
protected:
    // How long a change may take to reach the screen on a loaded machine; only a failing test
    // waits that long.
    static constexpr uint32_t kScreenBoundMs = 60000;

    explicit GUIProgramsTest(bool inOnScreen) : mOnScreen(inOnScreen) {}
    void SetUp() override;
    void TearDown() override;

    // "Mixcore reset", and the test's copy of the console it makes, of this build's layout.
    void StartDataModel();
    // The data model runs its mix engine on the simulated cards of foh-two-card: a copy of it
    // beside the cards' driver library, out of stand-alone mode (the cards go at the end).
    void UseCards();
    void StartDataModelOnCards();
    // The test's copy of the console over the block of the data model that runs.
    void OpenConsole();
    // A client of the data model that sends what the test gives it (as "QAT"), once the data
    // model has put it in step (read on the test's copy of the console, or on the one given).
    void StartClient(const DM_SharedConsole* inConsole = nullptr);
    void StartGUI();
    void StartLauncher();
    // SIGTERM, which the data model answers with its shutdown and exit code 0.
    virtual void StopDataModel();

    // The GUI's screen once it has served what reached it before the request (the screenshot
    // tool also waits for a GUI still starting).
    Plt_Bitmap Screen();
    // Takes screens until the test passes; false when it still did not by the deadline.
    bool WaitForScreen(const std::function<bool(const Plt_Bitmap&)>& inTest);
    // A point of the header's tab of the page, left of every label (the tabs are 146 pixels
    // wide, in page order).
    static Plt_Pixel TabPixel(const Plt_Bitmap& inScreen, int32_t inPage);
    // Until the page's tab has the colour of the shown page's tab.
    bool WaitForTab(int32_t inPage, Plt_Pixel inLit);
    // Whether the screen holds the picture (its colours; alpha aside) with its top-left corner at
    // the point: a text the test draws as the GUI does, say.
    static bool Holds(const Plt_Bitmap& inScreen, const Plt_Bitmap& inPicture, Plt_Point inAt);

    const bool mOnScreen;
    // The private X server's screen: width x height x depth.
    const char* mScreenSize = "1024x768x24";
    std::string mScreenPath;
    XvfbServer mServer;
    XScreen mX;
    std::string mCardsDataModel; // the copy of the data model beside the driver library
    std::unique_ptr<Child> mDataModel;
    IPC_SharedMemory mBlock{cDataModelDataName};
    std::unique_ptr<DM_SharedConsole> mConsole;
    std::unique_ptr<DMClientPeer> mClient;
    std::unique_ptr<Child> mGUI;
    std::unique_ptr<Child> mLauncher;
};
} // namespace Kt
