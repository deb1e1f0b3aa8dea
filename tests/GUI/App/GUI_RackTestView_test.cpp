// The rack's test view in the real GUI, in test mode: the data model (Mixcore) and the GUI run as
// their programs, the GUI in its window on a private X server. Control+Shift+T on the Plug-ins
// page puts the test view in place of the rack, and a change that a second client makes in the
// data model (another slot targeted) is drawn there from what the data model holds. On the
// simulated cards, with the tests' stand-in plug-in host beside the data model under the host's
// name, what the host does shows there too: the rack ready once the host has declared its types,
// and a plug-in the host has built in the slot it was asked for.
#include "GUI/Pages/PlugIns/GUI_TestPanes.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "Mixcore/FXMgr/FX_RackTypes.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Platform/GUI/Plt_DC.h"
#include "tests/GUI/App/Kt_GUIPrograms.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
constexpr int32_t cTestViewPage = 5;
constexpr int32_t cTestViewTop = 48;
// The view's mode bar, and a point of the fourth slot's effect cell (the list starts 34 below the
// view's top, 16 pixels a row).
constexpr Plt_Point cModeBar{150, cTestViewTop + 3};
constexpr Plt_Point cFourthSlot{150, cTestViewTop + 34 + 3 * 16 + 8};
constexpr Plt_Point cTestViewQuiet{250, 750};
constexpr Plt_Point cPageEdge{1000, cTestViewTop + 500};
constexpr Plt_Colour cSelectedGround = Plt_RGB(32, 32, 255);

constexpr Plt_Colour cTestGround = Plt_RGB(0, 0, 64);
constexpr Plt_Colour cTestWhite = Plt_RGB(255, 255, 255);
// The header's rack state cell, and the first slot's effect and state cells, on the screen.
constexpr Plt_Rect cRackStateCell{62, cTestViewTop + 16, 300, cTestViewTop + 16 + 18};
constexpr Plt_Rect cFirstEffectCell{62, cTestViewTop + 34, 260, cTestViewTop + 34 + 16};
constexpr Plt_Rect cFirstStateCell{260, cTestViewTop + 34, 300, cTestViewTop + 34 + 16};

class GUIRackTestView : public Kt::GUIProgramsTest
{
protected:
    GUIRackTestView() : Kt::GUIProgramsTest(true) {}

    // The Plug-ins page, then Control+Shift+T on it (a click on its empty right edge gives it the
    // keys): the view's green mode bar where the rack's own view was.
    void ShowTestView()
    {
        const Plt_Bitmap start = Screen();
        ASSERT_TRUE(mX.FindWindow("Kestro"));
        const Plt_Pixel lit = TabPixel(start, mConsole->mGUIActivePage.GetValue());
        mX.Click(cTestViewPage * 146 + 73, 24);
        mX.Click(cTestViewQuiet.x, cTestViewQuiet.y);
        ASSERT_TRUE(WaitForTab(cTestViewPage, lit));
        mX.Click(cPageEdge.x, cPageEdge.y);
        const Plt_Bitmap rack = Screen();
        mX.Key(XK_Control_L, true);
        mX.Key(XK_Shift_L, true);
        mX.Type(XK_T);
        mX.Key(XK_Shift_L, false);
        mX.Key(XK_Control_L, false);
        ASSERT_TRUE(WaitForScreen(
            [&](const Plt_Bitmap& inScreen)
            {
                return inScreen.GetPixel(cModeBar.x, cModeBar.y) !=
                           rack.GetPixel(cModeBar.x, cModeBar.y) &&
                       Plt_PixelToColour(inScreen.GetPixel(cModeBar.x, cModeBar.y)) ==
                           Plt_RGB(0, 64, 0);
            }))
            << "the test view did not show";
    }

    // Whether the screen shows the view's cell with the text: the cell drawn as the view draws
    // it (its ground, a white edge and the white text, centred or from the left).
    static bool CellShows(const Plt_Bitmap& inScreen, const Plt_Rect& inCell,
                          const Cmn_String& inText, bool inCentred = true)
    {
        Plt_Bitmap expected(inCell.Width(), inCell.Height());
        Plt_DC dc(&expected);
        const Plt_Rect cell{0, 0, inCell.Width(), inCell.Height()};
        dc.FillSolidRect(cell, cTestWhite);
        dc.FillSolidRect({1, 1, cell.right - 1, cell.bottom - 1}, cTestGround);
        GUI_Font font;
        font.Create(-13, "Arial", false, 0);
        dc.SelectFont(font.Get());
        dc.SetBkMode(ePlt_BkMode_Transparent);
        dc.SetTextColor(cTestWhite);
        Plt_Rect text{2, 0, cell.right - 2, cell.bottom};
        dc.DrawText(inText.c_str(), text,
                    (inCentred ? cPlt_DT_Center : cPlt_DT_Left) | cPlt_DT_VCenter |
                        cPlt_DT_SingleLine | cPlt_DT_NoPrefix);
        return Holds(inScreen, expected, {inCell.left, inCell.top});
    }
    // Reads what the second client was told so far, so that it never waits on a full pipe.
    void DrainClient()
    {
        std::string line;
        while (mClient->Process().ReadLine(line, 0))
        {
        }
    }
    bool WaitForCell(const Plt_Rect& inCell, const Cmn_String& inText, bool inCentred = true)
    {
        return WaitForScreen(
            [&](const Plt_Bitmap& inScreen)
            {
                DrainClient();
                return CellShows(inScreen, inCell, inText, inCentred);
            });
    }
};
} // namespace

TEST_F(GUIRackTestView, AChangeInTheDataModelShowsInTheTestView)
{
    ASSERT_EQ(Kt::RunProgram("kestro-reg",
                             {"set", "HKCU\\Software\\Halvorn\\Kestro", "Test Mode", "dword", "1"}),
              0);
    ASSERT_NO_FATAL_FAILURE(StartDataModel());
    ASSERT_NO_FATAL_FAILURE(StartClient());
    StartGUI();
    ASSERT_NO_FATAL_FAILURE(ShowTestView());

    // A second client targets slot 4: its row is drawn on the selection's ground.
    ASSERT_NE(mConsole->GetImageValue(mConsole->mSelectedRackSlot), 4);
    const Plt_Bitmap before = Screen();
    mClient->Send(DM_ClientRequest::Set(mConsole->mSelectedRackSlot.GetPropertyID(), int32_t(4)));
    ASSERT_TRUE(Kt::WaitUntil(
        [&] { return mConsole->GetImageValue(mConsole->mSelectedRackSlot) == 4; }, kScreenBoundMs));
    EXPECT_TRUE(WaitForScreen(
        [&](const Plt_Bitmap& inScreen) {
            return Plt_PixelToColour(inScreen.GetPixel(cFourthSlot.x, cFourthSlot.y)) ==
                   cSelectedGround;
        }))
        << "slot 4's row is not drawn as the target";
    EXPECT_NE(Plt_PixelToColour(before.GetPixel(cFourthSlot.x, cFourthSlot.y)), cSelectedGround);
}

TEST_F(GUIRackTestView, WhatTheStandInHostDoesShowsInTheTestView)
{
    ASSERT_EQ(Kt::RunProgram("kestro-reg",
                             {"set", "HKCU\\Software\\Halvorn\\Kestro", "Test Mode", "dword", "1"}),
              0);
    ASSERT_NO_FATAL_FAILURE(UseCards());
    // The rack starts the host beside the data model once the GUI connects.
    std::filesystem::create_symlink(Kt::BinFolder() + "/kt_standin_host",
                                    std::filesystem::path(mCardsDataModel).parent_path() /
                                        "Palisk");
    ASSERT_NO_FATAL_FAILURE(StartDataModelOnCards());
    ASSERT_NO_FATAL_FAILURE(StartClient());
    StartGUI();
    ASSERT_NO_FATAL_FAILURE(ShowTestView());
    EXPECT_TRUE(WaitForCell(cRackStateCell, GUI_RackTest::RackStateName(eFX_RackState_Ready)))
        << "the rack did not show ready";

    // A plug-in of the host's first type asked for in slot 1 (in Config mode, where the rack is
    // edited): the host builds it, and the row shows the type the host declared, ready.
    ASSERT_EQ(mConsole->GetImageValue(mConsole->mRackSlots[0].mEffectType), 0);
    const Plt_Bitmap before = Screen();
    EXPECT_TRUE(CellShows(before, cFirstEffectCell, "", false));
    mClient->Send(DM_ClientRequest::Set(DM_ConfigModeSwitch(*mConsole).GetPropertyID(), true));
    mClient->Send(
        DM_ClientRequest::Set(mConsole->mRackSlots[0].mEffectType.GetPropertyID(), int32_t(1)));
    ASSERT_TRUE(Kt::WaitUntil(
        [&]
        {
            DrainClient();
            return mConsole->GetImageValue(mConsole->mRackSlots[0].mEffectType) == 1;
        },
        kScreenBoundMs))
        << "the data model did not take the plug-in";
    const Cmn_String type = GUI_RackTest::EffectTypeText(*mConsole, 1);
    EXPECT_FALSE(type.IsEmpty());
    EXPECT_TRUE(WaitForCell(cFirstEffectCell, type, false)) << type.c_str();
    EXPECT_TRUE(WaitForCell(cFirstStateCell, GUI_RackTest::EffectStateName(0)))
        << "slot 1 did not show ready";
}
