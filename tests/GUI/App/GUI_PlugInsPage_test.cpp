// The Plug-ins page in the real GUI: the data model (Mixcore) and the GUI run as their programs,
// the GUI in its window on a private X server, and a second client renames the first rack and
// makes another slot the rack's target. The page shows both: the rack's name above its column
// and the target ground behind the slot, each drawn anew from what the data model holds.
#include "tests/GUI/App/Kt_GUIPrograms.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int32_t cPlugInsPage = 5;
// The page's content on the screen: below the header; the rack at (43, 57) of it, a slot 233 x
// 122, the first rack's name at (45, 13), 214 x 27.
constexpr int32_t cRackPageTop = 48;
constexpr Plt_Rect cFirstName{45, cRackPageTop + 13, 45 + 214, cRackPageTop + 13 + 27};
// The right part of slot 4's cell (the first rack's fourth row), where only the target ground
// draws.
constexpr Plt_Rect cSlot4Ground{43 + 180, cRackPageTop + 57 + 3 * 122 + 100, 43 + 228,
                                cRackPageTop + 57 + 3 * 122 + 118};
constexpr Plt_Point cQuietCorner{250, 750};

class GUIPlugInsPage : public Kt::GUIProgramsTest
{
protected:
    GUIPlugInsPage() : Kt::GUIProgramsTest(true) {}

    static std::vector<Plt_Pixel> Pixels(const Plt_Bitmap& inScreen, const Plt_Rect& inRect)
    {
        std::vector<Plt_Pixel> pixels;
        for (int32_t y = inRect.top; y < inRect.bottom; ++y)
            for (int32_t x = inRect.left; x < inRect.right; ++x)
                pixels.push_back(inScreen.GetPixel(x, y));
        return pixels;
    }
};
} // namespace

TEST_F(GUIPlugInsPage, ARackChangeFromASecondClientShowsOnThePage)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModel());
    ASSERT_NO_FATAL_FAILURE(StartClient());
    StartGUI();
    const Plt_Bitmap start = Screen();
    ASSERT_TRUE(mX.FindWindow("Kestro"));

    // The Plug-ins tab: the data model makes it the active page, the GUI shows the rack.
    const Plt_Pixel lit = TabPixel(start, mConsole->mGUIActivePage.GetValue());
    mX.Click(cPlugInsPage * 146 + 73, 24);
    ASSERT_TRUE(Kt::WaitUntil(
        [&] { return mConsole->GetImageValue(mConsole->mGUIActivePage) == cPlugInsPage; },
        kScreenBoundMs));
    mX.Click(cQuietCorner.x, cQuietCorner.y);
    ASSERT_TRUE(WaitForTab(cPlugInsPage, lit));
    // A stand-alone console with no slot targeted: the page's refresh leaves it so on a full rack.
    const int32_t target = mConsole->GetImageValue(mConsole->mSelectedRackSlot);
    ASSERT_NE(target, 4);
    const Plt_Bitmap before = Screen();
    const std::vector<Plt_Pixel> name = Pixels(before, cFirstName);
    const std::vector<Plt_Pixel> ground = Pixels(before, cSlot4Ground);

    mClient->Send(DM_ClientRequest::Set(mConsole->mRackColumnNames[0].GetPropertyID(),
                                        DM_Name<31>("Keys and Pads")));
    mClient->Send(DM_ClientRequest::Set(mConsole->mSelectedRackSlot.GetPropertyID(), int32_t(4)));
    ASSERT_TRUE(Kt::WaitUntil(
        [&] { return mConsole->GetImageValue(mConsole->mSelectedRackSlot) == 4; }, kScreenBoundMs));
    EXPECT_EQ(mConsole->GetRackColumnName(1), "Keys and Pads");
    EXPECT_TRUE(WaitForScreen([&](const Plt_Bitmap& inScreen)
                              { return Pixels(inScreen, cFirstName) != name; }))
        << "the first rack's new name shows";
    EXPECT_TRUE(WaitForScreen([&](const Plt_Bitmap& inScreen)
                              { return Pixels(inScreen, cSlot4Ground) != ground; }))
        << "slot 4 shows as the target";
}
