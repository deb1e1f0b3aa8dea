// The alerts of the auto-save and of show and preset files on a console replica of the test's
// own, on the headless window system: the data model's value opens each with its title and text,
// and "OK" answers 0.
#include "GUI/App/GUI_FileAlerts.h"

#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "GUI/Toolkit/Alerts/GUI_AlertPage.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "tests/GUI/App/Kt_AlertSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using KtGUI::RequestBytes;

// The fixture gives each test a console replica, a headless display to open alerts on and a writer
// that records the requests sent to the data model. The test plays the data model by setting a
// property's value, then looks at the alert page and at the recorded requests. The request writer
// is registered globally on DM_PropertyBase, so it is in place for the test body and withdrawn at
// the end.
class GUI_FileAlertsTest : public testing::Test
{
protected:
    GUI_FileAlertsTest()
    {
        gBitmapMap.SetPackPath(KT_IMAGE_PACK);
        DM_PropertyBase::SetRequestWriter(&mWriter);
    }
    ~GUI_FileAlertsTest() override
    {
        // Members are destroyed after this body, so the alerts go while the display, the console
        // and the writer still exist.
        GUI_Alert::DestroyAll();
        // The global pointer refers to a member of this fixture and would dangle once the fixture
        // is gone.
        DM_PropertyBase::SetRequestWriter(nullptr);
    }

    Plt_HeadlessDisplay mDisplay;
    Kt::Kt_RecordingWriter mWriter;
    std::unique_ptr<DM_SharedConsole> mConsole = std::make_unique<DM_SharedConsole>(nullptr);
    // Members initialise in declaration order, so this reference must stay below mConsole.
    DM_SharedConsole& c = *mConsole;
};

TEST_F(GUI_FileAlertsTest, EachSaveOrLoadAlertOpensWithItsTextAndOKClosesIt)
{
    GUI_InstallFileAlerts(c);
    const struct
    {
        // A reference, so setting the value acts on the console's own property that the installed
        // alerts follow.
        DM_AlertControlProperty& mProperty;
        const char* mTitle;
        const char* mText;
    } cases[] = {
        {DM_AutoSaveFailedAlert(c), "Auto-Save Failed",
         "The system experienced a problem while trying to auto-save the console's settings."},
        {DM_FileAlert(c, false, eDM_FileAlert_SaveFailed), "Save Failed",
         "The system experienced a problem while trying to save the show."},
        {DM_FileAlert(c, false, eDM_FileAlert_LoadFailed), "Load Failed",
         "The system experienced a problem while trying to load the show."},
        {DM_FileAlert(c, false, eDM_FileAlert_Unreadable), "Load Failed",
         "The show couldn't be loaded because the file could not be read properly."},
        {DM_FileAlert(c, false, eDM_FileAlert_Version), "Load Failed",
         "The show couldn't be loaded because its version is not supported."},
        {DM_FileAlert(c, true, eDM_FileAlert_SaveFailed), "Save Failed",
         "The system experienced a problem while trying to save the preset."},
        {DM_FileAlert(c, true, eDM_FileAlert_LoadFailed), "Load Failed",
         "The system experienced a problem while trying to load the preset."},
        {DM_FileAlert(c, true, eDM_FileAlert_Unreadable), "Load Failed",
         "The preset couldn't be loaded because the file could not be read properly."},
        {DM_FileAlert(c, true, eDM_FileAlert_Version), "Load Failed",
         "The preset couldn't be loaded because its version is not supported."},
    };
    for (const auto& test : cases)
    {
        // The text identifies the row because titles repeat: "Load Failed" heads six of the nine.
        SCOPED_TRACE(test.mText);
        DM_AlertControlProperty& property = test.mProperty;
        property.SetValue(eAlertControl_Open);
        GUI_Alert* alert = GUI_AlertPage::GetOpenAlert();
        // A fatal check, since the lines below dereference the alert.
        ASSERT_NE(alert, nullptr);
        EXPECT_STREQ(alert->GetTitle().c_str(), test.mTitle);
        EXPECT_STREQ(alert->GetText().c_str(), test.mText);
        EXPECT_EQ(alert->GetType(), 1);
        EXPECT_STREQ(alert->GetRightButton().c_str(), "OK");
        alert->OnRightButton();
        // Exactly one request may be recorded, so neither setting the value here nor closing the
        // previous row's alert may have written one.
        EXPECT_THAT(mWriter.Take(), testing::ElementsAre(RequestBytes(property, int32_t(0))));
        // The button's request goes only to the recording writer, so the test itself supplies the
        // closing value that the data model would send back.
        property.SetValue(eAlertControl_Close);
        EXPECT_EQ(GUI_AlertPage::GetOpenAlert(), nullptr);
    }
}
} // namespace
