// The floating filing window over a console of the test's making, on the headless window
// system: the filing buttons hand it over and each keeps where it stood on its page, its size
// stays within its limits with the buttons following the bottom edge, a click loads a preset at
// once (but for route maps) and Cancel and Escape put the target back, and its look.
#include "GUI/Pages/Filing/GUI_FilingWindow.h"

#include "Filing/FL_Observatory.h"
#include "GUI/Pages/Filing/GUI_FilingButton.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "LSCmn/Cmn_EventManager.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Shared/LS_FolderFinder.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Platform/GUI/Kt_Pictures.h"
#include "tests/Shared/Kt_ConsoleFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
intptr_t MousePoint(int32_t inX, int32_t inY)
{
    return intptr_t((uint32_t(uint16_t(inY)) << 16) | uint16_t(inX));
}

class GUI_FilingWindowTest : public KtStrip::PaneTest
{
protected:
    GUI_FilingWindowTest() : KtStrip::PaneTest({0, 0, 1024, 700}) {}
    void SetUp() override
    {
        KtStrip::PaneTest::SetUp();
        mShell.pageOnScreen = &Page();
        mPresets = Kt::OwnFolder(eLS_Folder_EffectPresets);
        // The tests of one process share the console home: each starts on the one folder "Mine",
        // whatever folders an earlier test made there (the window opens the first of them).
        for (const fs::directory_entry& entry : fs::directory_iterator(mPresets))
            fs::remove_all(entry.path());
        fs::create_directories(mPresets + "Mine");
        mWindow = std::make_unique<GUI_FilingWindow>();
        ASSERT_TRUE(mWindow->CreateWindow(nullptr));
        mController =
            std::make_unique<GUI_FilingWindowController>(mWindow.get(), mWindow->GetRootPane());
        mWindow->SetController(mController.get());
        gGUI_FilingWindowController = mController.get();
        mController->BuildPanes();
        mChannel = mConsole->mStrips.mMicLineStrips[0].GetStripType().mValue;
        mInputs = new GUI_FilingButton(&Page(), Root(), {10, 10}, GUI_FilingButton::cChannelPresets,
                                       mChannel, &mSettings->mInputsFilingRect, 0);
        mSnapshots = new GUI_FilingButton(&Page(), Root(), {60, 10}, GUI_FilingButton::cScopeSets,
                                          0, &mSettings->mRoutemapsFilingRect, -628);
        mDesk->Pump();
        Take();
    }
    void TearDown() override
    {
        mController.reset();
        mWindow.reset();
        fs::remove_all(mPresets + "Mine");
        KtStrip::PaneTest::TearDown();
    }
    // The window's message of the mouse at a point of its own.
    void Mouse(uint32_t inMessage, int32_t inX, int32_t inY)
    {
        mWindow->SendMessage(inMessage, inMessage == kWM_LButtonUp ? 0 : 1, MousePoint(inX, inY));
    }
    // Two presets in the open category of the channel's presets.
    void WritePresets()
    {
        FL_Collection* open = mController->GetCollection()->GetOpenFolder();
        ASSERT_NE(open, nullptr);
        for (const char* name : {"Kick.ich", "Vocal.ich"})
            Kt::WriteFile(open->GetFullPath().c_str() + std::string(name), name);
        open->Scan();
        mController->GetItemTable()->SyncRowCount(true);
    }
    DM_StoreCommand LastStoreCommand()
    {
        const KtStrip::Bytes header = KtStrip::Header(mConsole->mStoreCommand);
        DM_StoreCommand last;
        last.mCommand = -1;
        for (const KtStrip::Bytes& request : Take())
            if (request.size() == header.size() + sizeof(DM_StoreCommand) &&
                std::equal(header.begin(), header.end(), request.begin()))
                std::memcpy(static_cast<void*>(&last), request.data() + header.size(),
                            sizeof(last));
        return last;
    }

    Cmn_EventManager mEvents;
    FL_ObservatoryInternals mObservatory;
    std::string mPresets;
    std::unique_ptr<GUI_FilingWindow> mWindow;
    std::unique_ptr<GUI_FilingWindowController> mController;
    GUI_FilingButton* mInputs = nullptr;
    GUI_FilingButton* mSnapshots = nullptr;
    int32_t mChannel = 0;
};

TEST_F(GUI_FilingWindowTest, EachButtonOpensTheWindowWhereItLastStoodOnItsPage)
{
    const Plt_Rect start = mSettings->mInputsFilingRect.Get();
    mInputs->OnPress(0);
    EXPECT_TRUE(mController->IsShown());
    EXPECT_EQ(mInputs->GetValue(), 1);
    EXPECT_EQ(mWindow->GetWindowRect(), start);
    EXPECT_EQ(mController->GetTitle(), "Kestro Input Channel");

    // Moved, closed and opened again: where it was closed.
    const Plt_Rect moved{300, 100, 600, 500};
    mWindow->MoveWindow(moved, true);
    mInputs->OnPress(0);
    EXPECT_FALSE(mController->IsShown());
    EXPECT_EQ(mInputs->GetValue(), 0);
    EXPECT_EQ(mSettings->mInputsFilingRect.Get(), moved);
    mInputs->OnPress(0);
    EXPECT_EQ(mWindow->GetWindowRect(), moved);

    // Another page's button takes the window to its own place; the first keeps where it was.
    mSnapshots->OnPress(0);
    EXPECT_EQ(mSnapshots->GetValue(), 1);
    EXPECT_EQ(mInputs->GetValue(), 0);
    EXPECT_EQ(mWindow->GetWindowRect(), mSettings->mRoutemapsFilingRect.Get());
    EXPECT_EQ(mSettings->mInputsFilingRect.Get(), moved);
    EXPECT_EQ(mController->GetTitle(), "Kestro Scope Set");

    // Hiding another page leaves it open; hiding its button's page closes it.
    mInputs->OnPageHidden();
    EXPECT_TRUE(mController->IsShown());
    mSnapshots->OnPageHidden();
    EXPECT_FALSE(mController->IsShown());

    // A plug-in button without a rack slot is greyed and takes no press.
    mSnapshots->SetTarget(GUI_FilingButton::cPlugInPresets, 0);
    EXPECT_TRUE(mSnapshots->IsDisabled());
    mSnapshots->SetTarget(GUI_FilingButton::cPlugInPresets, 4);
    EXPECT_FALSE(mSnapshots->IsDisabled());
}

TEST_F(GUI_FilingWindowTest, TheWindowMovesAndSizesWithinItsLimitsAndItsButtonsFollow)
{
    mInputs->OnPress(0);
    const Plt_Rect start = mWindow->GetWindowRect();
    // The close button's corner of the caption does not move the window.
    Mouse(kWM_LButtonDown, start.Width() - 20, 10);
    Mouse(kWM_MouseMove, start.Width() + 30, 60);
    Mouse(kWM_LButtonUp, start.Width() + 30, 60);
    EXPECT_EQ(mWindow->GetWindowRect(), start);
    // The rest of the caption moves it.
    Mouse(kWM_LButtonDown, 100, 10);
    Mouse(kWM_MouseMove, 150, 30);
    Mouse(kWM_LButtonUp, 150, 30);
    EXPECT_EQ(mWindow->GetWindowRect().left, start.left + 50);
    EXPECT_EQ(mWindow->GetWindowRect().top, start.top + 20);
    EXPECT_EQ(mWindow->GetWindowRect().Width(), start.Width());

    const struct
    {
        int32_t dx;
        int32_t dy;
        Plt_Size size;
    } drags[] = {{500, 500, {360, 676}}, {-200, -500, {290, 376}}, {30, 100, {320, 476}}};
    for (const auto& drag : drags)
    {
        const Plt_Rect before = mWindow->GetWindowRect();
        const Plt_Point corner{before.Width() - 5, before.Height() - 5};
        Mouse(kWM_LButtonDown, corner.x, corner.y);
        Mouse(kWM_MouseMove, corner.x + drag.dx, corner.y + drag.dy);
        Mouse(kWM_LButtonUp, 0, 0);
        mDesk->Pump();
        const Plt_Rect after = mWindow->GetWindowRect();
        EXPECT_EQ(after.Width(), drag.size.cx);
        EXPECT_EQ(after.Height(), drag.size.cy);
        for (GUI_ActionButton* button :
             {mController->GetSaveButton(), mController->GetCancelButton()})
            EXPECT_EQ(button->GetOrigin().y, after.Height() - 46);
        EXPECT_EQ(mController->GetGrip()->GetOrigin(),
                  (Plt_Point{after.Width() - 40, after.Height() - 40}));
        EXPECT_EQ(mController->GetCloseButton()->GetOrigin().x, after.Width() - 37);
        EXPECT_EQ(mController->GetListArea()->GetHeight(), after.Height() - 176);
    }
}

TEST_F(GUI_FilingWindowTest, AClickLoadsAPresetAtOnceAndCancelPutsTheChannelBack)
{
    mInputs->OnPress(0);
    EXPECT_EQ(LastStoreCommand().mCommand, 3) << "the channel's settings are remembered";
    ASSERT_NO_FATAL_FAILURE(WritePresets());
    EXPECT_TRUE(mController->LoadsOnClick());
    EXPECT_TRUE(mController->GetCancelButton()->IsVisible(false));
    EXPECT_FALSE(mController->GetLoadButton()->IsVisible(false));

    // Arrow down from no selection takes the first preset, and loads it.
    EXPECT_TRUE(mController->GetItemTable()->OnWheel(eGUI_Scroll_Down, false, false));
    DM_StoreCommand load = LastStoreCommand();
    EXPECT_EQ(load.mCommand, 2);
    EXPECT_EQ(load.mArguments[1], mChannel);
    EXPECT_THAT(std::string(load.mText), testing::EndsWith("/Kick.ich"));

    // Escape closes an open alert's question only; then it puts the channel back and closes.
    mShell.alertLabels = {"Cancel"};
    EXPECT_TRUE(mController->GetItemTable()->OnKeyDown(kVK_Escape, 1, 0));
    EXPECT_TRUE(mController->IsShown());
    mShell.alertLabels.clear();
    EXPECT_TRUE(mController->GetItemTable()->OnKeyDown(kVK_Escape, 1, 0));
    EXPECT_EQ(LastStoreCommand().mCommand, 4);
    EXPECT_FALSE(mController->IsShown());

    // Route maps: a click only selects, Load takes Cancel's place and the header changes.
    mController->SetTarget(9, 0);
    EXPECT_FALSE(mController->LoadsOnClick());
    EXPECT_EQ(mController->GetBackground()->GetHeader(), -699);
    EXPECT_TRUE(mController->GetLoadButton()->IsVisible(false));
    EXPECT_FALSE(mController->GetCancelButton()->IsVisible(false));
    mController->SetTarget(GUI_FilingButton::cChannelPresets, mChannel);
    EXPECT_EQ(mController->GetBackground()->GetHeader(), -693);
    mController->GetBackground()->SetHeader(700);
    EXPECT_EQ(mController->GetBackground()->GetHeader(), -693);
    EXPECT_THAT(TakeReports(), testing::HasSubstr("GUI_FilingWndBG"));
}

TEST_F(GUI_FilingWindowTest, TheWindowLooksAsItsGoldenPicture)
{
    mInputs->OnPress(0);
    ASSERT_NO_FATAL_FAILURE(WritePresets());
    mController->GetCollection()->SelectFile(1, true);
    mWindow->Invalidate();
    mDesk->Pump();
    const Plt_Rect rect = mWindow->GetWindowRect();
    Plt_Bitmap screen = Draw();
    Plt_Bitmap window(rect.Width(), rect.Height());
    Plt_DC(&window).BitBlt(0, 0, rect.Width(), rect.Height(), Plt_DC(&screen), rect.left, rect.top);
    EXPECT_TRUE(Kt::MatchesGolden(window, "filing_window"));
}
} // namespace
