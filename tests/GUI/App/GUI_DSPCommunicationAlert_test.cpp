// The DSP-communication alert on a console replica, on the headless window system: the data
// model's first report opens it, later reports leave it as the user left it.
#include "GUI/App/GUI_DSPCommunicationAlert.h"

#include "GUI/Toolkit/Alerts/GUI_AlertPage.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A fresh console with the watcher installed shows no alert, and setting the failure property to
// true brings up one whose title, text, type and buttons are checked. The test then minimizes it
// and reports the failure again, using the same alert pointer throughout. The left button's text
// is empty, so Reset is the one labelled choice.
TEST(GUI_DSPCommunicationAlert, TheFirstReportOpensTheOneAlertLaterOnesLeaveIt)
{
    gBitmapMap.SetPackPath(KT_IMAGE_PACK);
    Plt_HeadlessDisplay display;
    auto console = std::make_unique<DM_SharedConsole>(nullptr);
    GUI_InstallDSPCommunicationWatcher(*console);
    DM_TriggerProperty& failure = DM_DSPCommunicationFailure(*console);
    EXPECT_EQ(GUI_AlertPage::GetOpenAlert(), nullptr);

    failure.SetValue(true);
    GUI_Alert* alert = GUI_AlertPage::GetOpenAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_STREQ(alert->GetTitle().c_str(), "Critical DSP Communication Error");
    EXPECT_STREQ(alert->GetText().c_str(),
                 "The system is having problems communicating with one or more DSPs.\nTry to "
                 "Reset and if the problem persists the FOH may need to be serviced.\n");
    EXPECT_STREQ(alert->GetLeftButton().c_str(), "");
    EXPECT_STREQ(alert->GetRightButton().c_str(), "Reset");
    EXPECT_EQ(alert->GetType(), 1);

    alert->Minimize();
    // Going back through false makes the second true a new failure, not a repeat of the value
    // already held. GetOpenAlert returning null then shows that nothing was reopened or added.
    failure.SetValue(false);
    failure.SetValue(true);
    EXPECT_EQ(GUI_AlertPage::GetOpenAlert(), nullptr);
    EXPECT_EQ(alert->GetState(), eGUI_AlertState_Minimized);
    GUI_Alert::DestroyAll();
}
} // namespace
