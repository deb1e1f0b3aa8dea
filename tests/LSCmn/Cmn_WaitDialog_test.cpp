#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_WaitDialog.h"
#include "Platform/Plt_Event.h"
#include "Platform/Plt_MessageBox.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

namespace
{
using Cmn_WaitDialogTest = KtLog::ReportTest<>;

Cmn_DialogWindow gShownWindow = nullptr;
void RememberShown(Cmn_DialogWindow inWindow)
{
    gShownWindow = inWindow;
}
} // namespace

TEST_F(Cmn_WaitDialogTest, FullFormAddsForcedFlagsAndGivesTheWindowWhileShown)
{
    int owner = 0;
    Cmn_DialogWindow window = nullptr;
    Cmn_Dialog::ForcedFlags = 0x41000;
    Cmn_Dialog::DialogShownCallback = RememberShown;
    EXPECT_EQ(Cmn_Dialog::AskUser(&owner, &window, "Text", "Caption", 0x101, "Go", "Stop", nullptr),
              eDialogButton_Action2);
    Cmn_Dialog::ForcedFlags = 0;
    Cmn_Dialog::DialogShownCallback = nullptr;

    std::vector<Plt_ScriptedMessageBox::Shown> shown = mBox.GetShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].mFlags, 0x41000u | 0x101u | 0x10000u);
    EXPECT_EQ(shown[0].mOwner, &owner);
    EXPECT_EQ(shown[0].mDefaultButton, 1);
    EXPECT_EQ(shown[0].mEscapeButton, 1); // Cancel
    EXPECT_NE(gShownWindow, nullptr);
    EXPECT_EQ(window, nullptr); // ended again
    // The short form's owner is the background window.
    int background = 0;
    EXPECT_EQ(Cmn_Dialog::SetBackgroundWindow(&background), nullptr);
    Cmn_Dialog::Ask("Text", "Caption", 0);
    EXPECT_EQ(mBox.GetShown().back().mOwner, &background);
    EXPECT_EQ(Cmn_Dialog::SetBackgroundWindow(nullptr), &background);
}

TEST_F(Cmn_WaitDialogTest, ShownBoxTakesNewTextsAndEndsWithItsButton)
{
    mBox.QueueAnswer(Plt_ScriptedMessageBox::kHold);
    Cmn_WaitDialog dialog("Updating...", "Firmware", 0x4, "Hide", "Cancel");
    EXPECT_FALSE(dialog.UpdateMessage("Not shown yet", ""));
    ASSERT_TRUE(dialog.Show());
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_TRUE(dialog.Show()); // already the current one
    EXPECT_TRUE(dialog.UpdateMessage("Step 2", ""));
    EXPECT_EQ(mBox.GetShown()[0].mText, "Step 2");
    EXPECT_EQ(mBox.GetShown()[0].mCaption, "Firmware");
    EXPECT_TRUE(dialog.UpdateMessage("Step 3", "Firmware 2"));
    EXPECT_EQ(mBox.GetShown()[0].mCaption, "Firmware 2");

    // An object of the caller's ends the wait first; then the button.
    Plt_Event object;
    ASSERT_TRUE(object.CreateUnnamed(true, true));
    Plt_Waitable waitable = object.Waitable();
    EXPECT_EQ(dialog.Wait(&waitable, 5000), eWaitDialogCause_Object);
    EXPECT_EQ(dialog.Wait(nullptr, 0), eWaitDialogCause_Timeout);
    ASSERT_TRUE(mBox.Press(1));
    EXPECT_EQ(dialog.Wait(nullptr, 30000), eWaitDialogCause_DialogEnded);
    dialog.Close();
    EXPECT_FALSE(dialog.IsVisible());
}

TEST_F(Cmn_WaitDialogTest, BoxWithoutButtonsEndsOnlyByClose)
{
    mBox.QueueAnswer(Plt_ScriptedMessageBox::kHold);
    Cmn_WaitDialog dialog("Please wait", "Busy", 0x4, "", "No");
    EXPECT_EQ(dialog.Wait(nullptr, 30000), eWaitDialogCause_Timeout); // never shown: at once
    ASSERT_TRUE(dialog.Show());
    EXPECT_TRUE(mBox.GetShown()[0].mLabels.empty());

    // Only one wait dialog is shown at a time.
    Cmn_WaitDialog second("Other", "Other", 0);
    EXPECT_FALSE(second.Show());

    EXPECT_TRUE(dialog.Close());
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_EQ(dialog.GetResult(), 0);
    EXPECT_EQ(dialog.GetButton(), eDialogButton_None);

    // Re-armed, it shows again.
    mBox.QueueAnswer(0);
    dialog.Reset("Again", "Busy", 0x0, nullptr);
    dialog.Show(); // the box may have ended before Show saw it
    EXPECT_EQ(dialog.Wait(nullptr, 30000), eWaitDialogCause_DialogEnded);
    dialog.Close();
    EXPECT_EQ(mBox.GetShown().size(), 2u);
}

TEST_F(Cmn_WaitDialogTest, HeadlessWaitDialogIsHeldUntilClosed)
{
    Plt_SetMessageBoxBackend(nullptr);
    Cmn_WaitDialog dialog("Copying", "Copy", 0x1, nullptr, "Cancel");
    ASSERT_TRUE(dialog.Show());
    EXPECT_EQ(dialog.Wait(nullptr, 50), eWaitDialogCause_Timeout);
    dialog.Close();
    EXPECT_EQ(dialog.GetButton(), eDialogButton_None);
    EXPECT_EQ(KtLog::Count(mMark.Since(), "held until its program ends it"), 1u);
}
