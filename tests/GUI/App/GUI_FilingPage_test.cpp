// The Filing page in the real GUI on the stand-alone console: the data model (Mixcore) and the GUI
// run as their programs, the GUI in its window on a private X server that the test clicks into as
// the user does, and a second client moves a fader. A show saved from the Save tab, the fader
// moved, the show loaded from the Load tab: the fader is back, for the client and the console.
// The load kept the moved console as a history copy, which the History tab recalls.
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Shared/LS_FolderFinder.h"
#include "tests/GUI/App/Kt_GUIPrograms.h"
#include "tests/Shared/Kt_ConsoleFiles.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{
// The page below the header; its tab strip at (0, 9), four tabs of 150 pixels.
constexpr int32_t cFilingPageTop = 48;
constexpr int32_t cFilingPageIndex = 2;
constexpr Plt_Point TabStrip(int32_t inTab)
{
    return {150 * inTab + 75, cFilingPageTop + 9 + 20};
}
// The first show file's row, the Load button and the Save tab's new-show button.
constexpr Plt_Point cFirstFile{326 + 100, cFilingPageTop + 94 + 10};
constexpr Plt_Point cLoadButton{324 + 143, cFilingPageTop + 622 + 21};
constexpr Plt_Point cNewShowButton{324 + 143 + 71, cFilingPageTop + 582 + 21};

class GUIFilingPage : public Kt::GUIProgramsTest
{
protected:
    GUIFilingPage() : Kt::GUIProgramsTest(true) {}

    bool ClientIsToldOf(const DM_PropertyBase& inProperty)
    {
        const std::string id = std::to_string(inProperty.GetPropertyID());
        mClient->ReadUntilMatch(
            [&](const std::string& inLine)
            { return inLine == "plain " + id || inLine.rfind("value " + id + " ", 0) == 0; },
            "the client was not told of property " + id);
        return mClient->Found();
    }
    bool Until(const std::function<bool()>& inTest)
    {
        return Kt::WaitUntil(inTest, kScreenBoundMs);
    }
    std::string CurrentShow()
    {
        const DM_Name<256> name = mConsole->GetImageValue(mConsole->mLastKnownAs);
        return std::string(name.mText, name.GetLength());
    }
    int32_t Fader() { return mConsole->GetImageValue(mConsole->mStrips.mMicLineStrips[0].mFader); }
    void Click(Plt_Point inPoint) { mX.Click(inPoint.x, inPoint.y); }
    // A file of the kind in the folder or below it.
    static bool HoldsFile(const std::string& inFolder, const char* inExtension)
    {
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(inFolder, error))
            if (entry.path().extension() == inExtension)
                return true;
        return false;
    }
};
} // namespace

TEST_F(GUIFilingPage, AShowSavedLoadedAndRecalledFromHistoryBringsTheFaderBack)
{
    // A show folder on the console's disk, empty.
    const std::string shows = Kt::OwnFolder(eLS_Folder_Shows);
    fs::create_directories(shows + "Tour");
    ASSERT_NO_FATAL_FAILURE(StartDataModel());
    ASSERT_NO_FATAL_FAILURE(StartClient());
    StartGUI();
    const Plt_Bitmap start = Screen();
    ASSERT_TRUE(mX.FindWindow("Kestro"));

    // The Filing page, its Save tab, and a new show in the folder.
    const Plt_Pixel lit = TabPixel(start, 0);
    mX.Click(146 * cFilingPageIndex + 73, 24);
    ASSERT_TRUE(Until([&] { return mConsole->GetImageValue(mConsole->mGUIActivePage) == 2; }));
    // The footer's message takes no click: the pointer leaves the tab, which shows its own colour.
    mX.Click(250, 750);
    ASSERT_TRUE(WaitForTab(cFilingPageIndex, lit));
    Click(TabStrip(1));
    const int32_t level = Fader();
    Click(cNewShowButton);
    ASSERT_TRUE(Until([&] { return CurrentShow() == shows + "Tour/Untitled 1"; }))
        << "the current show is '" << CurrentShow() << "'";
    EXPECT_TRUE(fs::exists(shows + "Tour/Untitled 1.kro"));

    // A second client moves channel 1's fader.
    DM_MicLineInputStrip& channel = mConsole->mStrips.mMicLineStrips[0];
    const int32_t moved =
        level - 400 >= static_cast<int32_t>(channel.mFader.mMinimum) ? level - 400 : level + 400;
    mClient->Send(DM_ClientRequest::Set(channel.mFader.GetPropertyID(), moved));
    ASSERT_TRUE(ClientIsToldOf(channel.mFader));
    ASSERT_TRUE(Until([&] { return Fader() == moved; }));

    // The Load tab: the saved show loaded, the fader back for the client and the console.
    Click(TabStrip(0));
    Click(cFirstFile);
    Click(cLoadButton);
    EXPECT_TRUE(ClientIsToldOf(channel.mFader));
    ASSERT_TRUE(Until([&] { return Fader() == level; })) << "the fader is at " << Fader();

    // The load kept the moved console in the history; the History tab recalls it.
    const std::string history = Kt::OwnFolder(eLS_Folder_History);
    ASSERT_TRUE(Until([&] { return HoldsFile(history, ".kro"); })) << "no history copy";
    Click(TabStrip(3));
    Click(cFirstFile);
    Click(cLoadButton);
    EXPECT_TRUE(Until([&] { return Fader() == moved; })) << "the fader is at " << Fader();
}
