// The floating filing window in the real GUI on the stand-alone console: the Inputs page's filing
// button opens it for the target channel's presets, its Save button has the data model write the
// channel as a preset (Enter keeps the name it is offered under), and once the target is another
// channel a click on the preset loads it there: a second client is told of the second channel's
// fader taking the first one's level.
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
// The Inputs page's channel filing button (33 x 31 at (250, 55) of the page, which begins 48
// pixels down the screen), and the window where it first stands, (2, 53), 290 x 376: its Save
// button 46 pixels above its bottom, its list's first row at (20, 123).
constexpr Plt_Point cFilingButton{250 + 16, 48 + 55 + 15};
constexpr Plt_Point cSaveButton{2 + 18 + 40, 53 + 376 - 46 + 16};
constexpr Plt_Point cFirstPreset{2 + 20 + 100, 53 + 123 + 10};

class GUIFilingWindow : public Kt::GUIProgramsTest
{
protected:
    GUIFilingWindow() : Kt::GUIProgramsTest(true) {}

    bool Until(const std::function<bool()>& inTest)
    {
        return Kt::WaitUntil(inTest, kScreenBoundMs);
    }
    DM_MicLineInputStrip& Channel(int32_t inIndex)
    {
        return mConsole->mStrips.mMicLineStrips[size_t(inIndex)];
    }
    int32_t Fader(int32_t inIndex) { return mConsole->GetImageValue(Channel(inIndex).mFader); }
    bool ClientIsToldOf(const DM_PropertyBase& inProperty)
    {
        const std::string id = std::to_string(inProperty.GetPropertyID());
        mClient->ReadUntilMatch(
            [&](const std::string& inLine)
            { return inLine == "plain " + id || inLine.rfind("value " + id + " ", 0) == 0; },
            "the client was not told of property " + id);
        return mClient->Found();
    }
    void Target(int32_t inIndex)
    {
        mClient->Send(DM_ClientRequest::Set(mConsole->mLastInputTarget.GetPropertyID(),
                                            Channel(inIndex).GetStripType()));
        ASSERT_TRUE(Until(
            [&]
            {
                return mConsole->GetImageValue(mConsole->mLastInputTarget) ==
                       Channel(inIndex).GetStripType();
            }));
    }
    void Click(Plt_Point inPoint) { mX.Click(inPoint.x, inPoint.y); }
    // The pixels of the list's first row on the screen.
    static std::vector<Plt_Pixel> FirstRow(const Plt_Bitmap& inScreen)
    {
        std::vector<Plt_Pixel> row;
        for (int32_t x = cFirstPreset.x - 90; x < cFirstPreset.x + 90; ++x)
            for (int32_t y = cFirstPreset.y - 6; y < cFirstPreset.y + 6; ++y)
                row.push_back(inScreen.GetPixel(x, y));
        return row;
    }
    static int32_t Ich(const std::string& inFolder)
    {
        int32_t count = 0;
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(inFolder, error))
            count += entry.path().extension() == ".ich" ? 1 : 0;
        return count;
    }
};
} // namespace

TEST_F(GUIFilingWindow, TheInputsPagesButtonSavesAChannelPresetThatLoadsOntoAnotherChannel)
{
    // One category of presets on the console's disk, empty.
    const std::string presets = Kt::OwnFolder(eLS_Folder_EffectPresets);
    fs::create_directories(presets + "Mine");
    ASSERT_NO_FATAL_FAILURE(StartDataModel());
    ASSERT_NO_FATAL_FAILURE(StartClient());
    StartGUI();
    Screen();
    ASSERT_TRUE(mX.FindWindow("Kestro"));

    // Channel 1's fader apart from channel 2's, and channel 1 the target.
    const int32_t level = Fader(1);
    DM_MicLineInputStrip& first = Channel(0);
    const int32_t moved =
        level - 500 >= static_cast<int32_t>(first.mFader.mMinimum) ? level - 500 : level + 500;
    mClient->Send(DM_ClientRequest::Set(first.mFader.GetPropertyID(), moved));
    ASSERT_TRUE(Until([&] { return Fader(0) == moved; }));
    ASSERT_NO_FATAL_FAILURE(Target(0));

    // The filing button opens the window; Save writes the channel into the open category.
    const std::vector<Plt_Pixel> empty = FirstRow(Screen());
    Click(cFilingButton);
    ASSERT_TRUE(
        WaitForScreen([&](const Plt_Bitmap& inScreen) { return FirstRow(inScreen) != empty; }))
        << "the window did not show";
    const std::vector<Plt_Pixel> noPreset = FirstRow(Screen());
    Click(cSaveButton);
    ASSERT_TRUE(Until([&] { return Ich(presets + "Mine") == 1; })) << "no preset was saved";
    ASSERT_TRUE(
        WaitForScreen([&](const Plt_Bitmap& inScreen) { return FirstRow(inScreen) != noPreset; }))
        << "the preset is not listed";
    // The new preset opens for renaming: Enter keeps its name.
    const std::vector<Plt_Pixel> renaming = FirstRow(Screen());
    mX.Type(0xFF0D);
    ASSERT_TRUE(
        WaitForScreen([&](const Plt_Bitmap& inScreen) { return FirstRow(inScreen) != renaming; }))
        << "the name field stays open";

    // The preset chosen while channel 1 is the target (it loads onto channel 1, which holds it
    // already); channel 2 the target clears the choice, which shows that the window follows the
    // page, and a click on the preset loads it onto channel 2.
    Click(cFirstPreset);
    const std::vector<Plt_Pixel> chosen = FirstRow(Screen());
    ASSERT_NO_FATAL_FAILURE(Target(1));
    ASSERT_TRUE(
        WaitForScreen([&](const Plt_Bitmap& inScreen) { return FirstRow(inScreen) != chosen; }))
        << "the window did not follow the new target";
    Click(cFirstPreset);
    EXPECT_TRUE(Until([&] { return Fader(1) == moved; })) << "channel 2's fader is at " << Fader(1);
    EXPECT_TRUE(ClientIsToldOf(Channel(1).mFader));
    EXPECT_EQ(Fader(0), moved);
}
