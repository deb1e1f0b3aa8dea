// The Options page in the real GUI: the data model (Mixcore) and the GUI run as their programs,
// the GUI in its window on a private X server that the test clicks as the user does. A click on
// the Options tab makes it the data model's active page; Edit, a panning choice and Apply write
// the new configuration for the data model's next start.
#include "LSCmn/Cmn_Registry.h"
#include "tests/GUI/App/Kt_GUIPrograms.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The page below the header, the system configuration pane at (0, 47) in it, its section at
// (10, 5) in the pane, the editor one pixel right and 21 down of the section.
constexpr int32_t cOptionsPageTop = 48;
constexpr int32_t cSectionX = 10;
constexpr int32_t cSectionY = cOptionsPageTop + 47 + 5;
constexpr int32_t cEditorX = cSectionX + 1;
constexpr int32_t cEditorY = cSectionY + 21;
// Edit at (28, 422) of the section, Apply at (width - 108, 401) of the 1003-pixel editor, the
// L-C-R radio at (31, 90) of the panning box at (582, 4): points inside their pictures.
constexpr Plt_Point cEditButton{cSectionX + 28 + 20, cSectionY + 422 + 12};
constexpr Plt_Point cApplyButton{cEditorX + 1003 - 108 + 20, cEditorY + 401 + 12};
constexpr Plt_Point cLCRRadio{cEditorX + 582 + 31 + 8, cEditorY + 4 + 90 + 16};

class GUIOptionsPage : public Kt::GUIProgramsTest
{
protected:
    GUIOptionsPage() : Kt::GUIProgramsTest(true) {}

    bool ClientIsToldOf(const DM_PropertyBase& inProperty)
    {
        const std::string id = std::to_string(inProperty.GetPropertyID());
        mClient->ReadUntilMatch(
            [&](const std::string& inLine)
            { return inLine == "plain " + id || inLine.rfind("value " + id + " ", 0) == 0; },
            "the client was not told of property " + id);
        return mClient->Found();
    }
    bool WaitForChangeAt(Plt_Point inAt, Plt_Pixel inFrom)
    {
        return WaitForScreen([&](const Plt_Bitmap& inScreen)
                             { return inScreen.GetPixel(inAt.x, inAt.y) != inFrom; });
    }
    static int32_t StoredLCR()
    {
        Cmn_Registry key;
        int32_t value = -1;
        if (key.Create(HKEY_CURRENT_USER, "Software\\Halvorn\\Kestro", eRegistryAccess_ReadOnly,
                       false))
            key.Read("Config LCR Not LRM Panning Mode", value);
        return value;
    }
};
} // namespace

TEST_F(GUIOptionsPage, TheTabAndAnAppliedConfigurationReachTheDataModelAndThePreferences)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModel());
    ASSERT_NO_FATAL_FAILURE(StartClient());
    StartGUI();
    const Plt_Bitmap start = Screen();
    ASSERT_TRUE(mX.FindWindow("Kestro"));

    // The Options tab: the data model makes it the active page, the GUI shows it.
    const Plt_Pixel lit = TabPixel(start, 0);
    mX.Click(6 * 146 + 73, 24);
    EXPECT_TRUE(ClientIsToldOf(mConsole->mGUIActivePage));
    EXPECT_EQ(mConsole->GetImageValue(mConsole->mGUIActivePage), 6);
    mX.Click(700, 700);
    ASSERT_TRUE(WaitForTab(6, lit));

    // The stand-alone data model starts in configuration mode: Edit opens the editor, whose Apply
    // button stands where the section has none.
    const Plt_Pixel closed = Screen().GetPixel(cApplyButton.x, cApplyButton.y);
    mX.Click(cEditButton.x, cEditButton.y);
    ASSERT_TRUE(WaitForChangeAt(cApplyButton, closed)) << "the editor did not open";
    const Plt_Pixel before = Screen().GetPixel(cLCRRadio.x, cLCRRadio.y);
    mX.Click(cLCRRadio.x, cLCRRadio.y);
    ASSERT_TRUE(WaitForChangeAt(cLCRRadio, before)) << "L-C-R was not chosen";
    mX.Click(cApplyButton.x, cApplyButton.y);
    EXPECT_TRUE(Kt::WaitUntil([] { return StoredLCR() == 1; }, kScreenBoundMs))
        << "the preferences hold " << StoredLCR();
}
