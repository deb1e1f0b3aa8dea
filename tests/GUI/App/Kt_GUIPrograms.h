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
#include "tests/Support/Kt_ScopedEnv.h"
#include "tests/Support/Kt_Xvfb.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kt
{
// Every run log of the program in the test's home, in run order (lines end in "\r\n"), from where
// each stood when the test began (MarkRunLogs, at each test's start): the tests of one process
// share the home and its logs.
std::string RunLogs(const std::string& inProgram);
void MarkRunLogs();

class GUIProgramsTest : public testing::Test
{
protected:
    // How long a change may take to reach the screen on a loaded machine; only a failing test
    // waits that long.
    static constexpr uint32_t kScreenBoundMs = 60000;
    // How long the GUI's start may take on a loaded machine, from its programs' start until it
    // takes requests: each console program runs on the first processor only, so the programs of
    // every test that runs at once share one processor. Only a failing test waits that long.
    static constexpr uint32_t kStartBoundMs = 120000;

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

    // The GUI's screen once it has served what reached it before the request. It waits for a GUI
    // that is still starting until its loop takes requests (kStartBoundMs, while a program that
    // brings a GUI runs), then for the screen (kScreenBoundMs). A screen that does not come ends
    // the test there with why, as a fatal assertion does (an exception that the test reports).
    Plt_Bitmap Screen();
    // The same for the screen of a GUI that is still starting (its splash): it waits until the GUI
    // has begun its start.
    Plt_Bitmap StartScreen();
    // Takes screens until the test passes; false when it still did not by the deadline.
    bool WaitForScreen(const std::function<bool(const Plt_Bitmap&)>& inTest);
    // A point of the header's tab of the page, left of every label (the tabs are 146 pixels
    // wide, in page order). A screen too small to hold it fails the test and gives 0.
    static Plt_Pixel TabPixel(const Plt_Bitmap& inScreen, int32_t inPage);
    // Until the page's tab has the colour of the shown page's tab.
    bool WaitForTab(int32_t inPage, Plt_Pixel inLit);
    // Whether the screen holds the picture (its colours; alpha aside) with its top-left corner at
    // the point: a text the test draws as the GUI does, say.
    static bool Holds(const Plt_Bitmap& inScreen, const Plt_Bitmap& inPicture, Plt_Point inAt);

    // Sets a variable of the environment (null: removes it) until the test's end, which puts back
    // what was there: the next test of the process meets the environment the tests began with.
    void SetEnvironment(const char* inName, const char* inValue);

    // Until a GUI takes the requests of the name: it holds the request's event, the screen's from
    // its loop on, the start's from its splash on. Before that it is starting, which takes long on
    // a loaded machine; its answer comes soon after. When none does within kStartBoundMs, or no
    // program that brings a GUI runs, the test ends there as Screen says.
    void WaitForTheGUIToTake(const char* inRequest);
    // Whether the GUI's programs run: the GUI the test started, or the launcher that starts it.
    bool BringsAGUI();
    // The screen that kestro-screenshot writes with the arguments once a GUI holds the request.
    Plt_Bitmap AskForScreen(const char* inRequest, const std::vector<std::string>& inArgs);

    const bool mOnScreen;
    std::vector<std::unique_ptr<ScopedEnv>> mEnvironment;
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
