// The plug-in rack and show-file alerts on a console replica of the test's own, on the headless
// window system: the texts built from the console, what each button asks of the data model (in
// order, in a recording writer), and the conversion notice's hold on the input-card alert.
#include "GUI/App/GUI_RackAlerts.h"

#include "GUI/App/GUIApp.h"
#include "GUI/App/GUI_AppShell.h"
#include "GUI/App/GUI_HardwareAlerts.h"
#include "GUI/Toolkit/Alerts/GUI_AlertPage.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "tests/GUI/App/Kt_AlertSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Platform/GUI/Kt_Desk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
using KtGUI::Bytes;
using KtGUI::RequestBytes;

// The application's shell, which sends the command records, with the panes it shows recorded.
class RackPaneShell : public GUI_AppShell
{
public:
    explicit RackPaneShell(DM_SharedConsole& inConsole) : GUI_AppShell(theApp, inConsole) {}
    // Records the call instead of showing a pane. Pane number and switch flag go into one string,
    // so a single matcher checks both: pane 3 with the flag true becomes "3 with page".
    void ShowOptionsPane(int32_t inPane, bool inSwitch) override
    {
        panes.push_back(std::to_string(inPane) + (inSwitch ? " with page" : ""));
    }
    std::vector<std::string> panes;
};

// Every test gets its own console replica, and what the alerts ask for lands in mWriter rather
// than in a data model. A request therefore doesn't change the replica; a test that needs the data
// model's reaction sets the property itself with SetValue.
class GUI_RackAlertsTest : public testing::Test
{
protected:
    // The body runs after all members are built, so mWriter exists by the time its address is
    // handed to the property system.
    GUI_RackAlertsTest()
    {
        gBitmapMap.SetPackPath(KT_IMAGE_PACK);
        DM_PropertyBase::SetRequestWriter(&mWriter);
    }
    ~GUI_RackAlertsTest() override
    {
        // The tests create alerts with new and never delete them. They go here, in the
        // destructor's body, because the members are destroyed only afterwards and the alerts were
        // built on the console.
        GUI_Alert::DestroyAll();
        // The writer pointer is static and outlives the fixture; left set, it would point at a
        // destroyed mWriter when the next test begins.
        DM_PropertyBase::SetRequestWriter(nullptr);
    }
    // The alert at the back of the list, or null when there is none. It reaches alerts that the
    // installed handlers made, for which a test has no pointer of its own.
    static GUI_Alert* Last()
    {
        return GUI_Alert::GetAllAlerts().empty() ? nullptr : GUI_Alert::GetAllAlerts().back();
    }

    Plt_HeadlessDisplay mDisplay;
    // The desk's input is fed straight into the headless display, which has to be declared first
    // because the desk takes it by reference.
    Kt::Desk mDesk{mDisplay, [this](const Kt::Raw& inInput)
                   {
                       mDisplay.Inject(inInput);
                   }};
    Kt::Kt_RecordingWriter mWriter;
    std::unique_ptr<DM_SharedConsole> mConsole = std::make_unique<DM_SharedConsole>(nullptr);
    // Must stay between mConsole and mShell: it dereferences the first when it is initialised, and
    // the second is constructed from it.
    DM_SharedConsole& c = *mConsole;
    RackPaneShell mShell{c};
};

TEST_F(GUI_RackAlertsTest, TheConversionNoticeNamesWhatToVerify)
{
    struct Case
    {
        uint32_t flags;
        const char* text;
    };
    const char* first = "Console settings were converted to be compatible with this version of "
                        "Tolva software. ";
    // The flags are bit sets: 0x09 is 0x01 and 0x08, 0x06 is 0x02 and 0x04, and 0x1F0 is the five
    // bits from 0x10 to 0x100, for which five lines are expected. 0x200 gives the heading with no
    // line below it.
    const Case cases[] = {
        {0x09, "\n\nVerify:\n - Snapshot output delay settings"},
        {0x06, "It is possible that not all data & behaviors could be preserved."},
        {0x200, "\n\nVerify:"},
        {0x1F0,
         "\n\nVerify:\n - Snapshot VCA membership settings\n - Patchbay assignments\n - Snapshot "
         "patchbay assignments\n - Plug-ins routing\n - Snapshot plug-ins routing"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.flags);
        EXPECT_EQ(std::string(GUI_ConversionNotice::TextFor(test.flags).c_str()),
                  std::string(first) + test.text);
    }
}

// The notice is made on the first conversion and kept; while it is open the input-card alert asked
// to open shows as a bar.
TEST_F(GUI_RackAlertsTest, WhileTheConversionNoticeIsOpenTheInputCardAlertIsABar)
{
    GUI_InstallRackAlerts(c);
    auto* cards = new GUI_InputCardAlert(c);
    DM_ShowFileConversionFlags(c).SetValue(0x06);
    GUI_Alert* notice = Last();
    // Had the flags made no notice, the back of the list would still be the input-card alert, and
    // the checks below would test the wrong object.
    ASSERT_NE(notice, cards);
    EXPECT_TRUE(notice->IsOpen());
    EXPECT_TRUE(GUI_ConversionNotice::IsShowing());
    DM_InputCardChangedAlert(c).SetValue(eAlertControl_OpenUnlessMinimized);
    EXPECT_TRUE(cards->IsMinimized());
    EXPECT_TRUE(notice->IsOpen());

    DM_ShowFileConversionFlags(c).SetValue(0);
    EXPECT_EQ(notice->GetState(), eGUI_AlertState_Closed);
    // The property still holds OpenUnlessMinimized from the request above, so it goes through
    // Close to make the next request a change of value.
    DM_InputCardChangedAlert(c).SetValue(eAlertControl_Close);
    DM_InputCardChangedAlert(c).SetValue(eAlertControl_OpenUnlessMinimized);
    EXPECT_TRUE(cards->IsOpen());
    // A second conversion must reopen or update the same notice: a newly made one would stand at
    // the back of the list instead.
    DM_ShowFileConversionFlags(c).SetValue(0x08);
    EXPECT_EQ(Last(), notice);
}

TEST_F(GUI_RackAlertsTest, ThePlugInProblemNamesTheRackSlotOfItsEffect)
{
    auto* alert = new GUI_PlugInProblemAlert(c);
    struct Case
    {
        uint32_t effect;
        const char* text;
    };
    // Effects count from 1 across racks of 25 slots. For 26, (26 - 1) / 25 = 1 and the remainder
    // is 0, so rack 2 slot 1; for 100, 99 / 25 = 3 and the remainder is 24, so rack 4 slot 25, the
    // last slot before the next rack.
    const Case cases[] = {
        {26, "There appears to be a problem with the plug-in currently in Rack 2 slot 1."},
        {100, "There appears to be a problem with the plug-in currently in Rack 4 slot 25."},
    };
    for (const Case& test : cases)
    {
        DM_PlugInProblemEffect(c).SetValue(test.effect);
        alert->Open();
        EXPECT_STREQ(alert->GetText().c_str(), test.text);
        alert->Close();
    }
    // Effect 0 names no slot, so Open must not make a window. A fresh alert is used so that
    // nothing left from the cases above can affect the check.
    auto* nothing = new GUI_PlugInProblemAlert(c);
    DM_PlugInProblemEffect(c).SetValue(0);
    nothing->Open();
    EXPECT_EQ(nothing->GetWindow(), nullptr);
}

// Outside config mode the deactivation enters it and leaves it again; in config mode it stays.
TEST_F(GUI_RackAlertsTest, DeactivatingThePlugInTakesItsEffectOutOfUseInConfigMode)
{
    auto* alert = new GUI_PlugInProblemAlert(c);
    DM_PlugInProblemEffect(c).SetValue(26);
    alert->Open();
    // The array counts from 0 and effects from 1, so effect 26 is at index 25.
    DM_RackSlot& slot = c.mRackSlots[25];
    const Bytes page = RequestBytes(c.mGUIActivePage, int32_t(5));
    const Bytes select = RequestBytes(c.mSelectedRackSlot, int32_t(26));
    const Bytes inactive = RequestBytes(slot.mUserActive, false);
    const Bytes answer = RequestBytes(alert->GetProperty(), int32_t(6));
    alert->OnRightButton();
    // The order matters: config mode is entered before the slot is selected and taken out of use,
    // and left before the alert is answered with 6.
    EXPECT_THAT(mWriter.Take(),
                ElementsAre(page, RequestBytes(DM_ConfigModeSwitch(c), true), select, inactive,
                            RequestBytes(DM_ConfigModeSwitch(c), false), answer));
    // Sets the replica directly, which the writer doesn't record; the first press only requested
    // the mode. Now the same press must send neither switch request, so a mode the user had on
    // isn't turned off.
    DM_ConfigModeSwitch(c).SetValue(true);
    alert->OnRightButton();
    EXPECT_THAT(mWriter.Take(), ElementsAre(page, select, inactive, answer));
}

TEST_F(GUI_RackAlertsTest, TheRackAndConversionQuestionsAnswerTheDataModel)
{
    GUI_InstallRackAlerts(c);
    DM_RacksCantInitialiseAlert(c).SetValue(eAlertControl_Open);
    GUI_Alert* racks = GUI_AlertPage::GetOpenAlert();
    ASSERT_NE(racks, nullptr);
    racks->OnLeftButton();
    racks->OnRightButton();
    // Left answers 5 and right answers 6 on the alert's own property. Between them the two presses
    // show a pane just once, as the next check proves.
    EXPECT_THAT(mWriter.Take(),
                ElementsAre(RequestBytes(DM_RacksCantInitialiseAlert(c), int32_t(5)),
                            RequestBytes(DM_RacksCantInitialiseAlert(c), int32_t(6))));
    EXPECT_THAT(mShell.panes, ElementsAre("3 with page"));

    DM_ShowFileConversionAlert(c).SetValue(eAlertControl_Open);
    GUI_Alert* question = GUI_AlertPage::GetOpenAlert();
    ASSERT_NE(question, racks);
    EXPECT_STREQ(question->GetLeftButton().c_str(), "Keep");
    question->OnLeftButton();
    question->OnRightButton();
    // Keep answers 0 on the alert's property, while the right button sends a command record
    // through the first commander and leaves the property alone.
    EXPECT_THAT(mWriter.Take(),
                ElementsAre(RequestBytes(DM_ShowFileConversionAlert(c), int32_t(0)),
                            RequestBytes(c.mCommanders[0], DM_Command{1, 10, {1, 0, 0}})));
}

// The plug-in host recovery's one-button questions: each opens on its property's value 1 with
// its type, title and text, shows no left button, and its button answers 6; 0 closes it.
TEST_F(GUI_RackAlertsTest, TheRecoveryQuestionsOpenWithTheirTextsAndAnswerSix)
{
    const std::string reset =
        "Plug-Ins continue to process audio but will need to be reset before you can adjust "
        "parameters again.\n\nDuring the reset, AUDIO MAY BE INTERRUPTED AND/OR AUDIO LEVELS MAY "
        "CHANGE.\n\nAs a result, it is recommended you wait for a suitably long break in the "
        "performance prior to hitting the \"Reset\" button below.";
    struct Case
    {
        int32_t mAlert, mType;
        const char* mTitle;
        // Held as a string because one text is joined at run time; a plain pointer into that
        // temporary would dangle.
        std::string mText;
        const char* mButton;
    };
    const Case cases[] = {
        {2, 1, "Plug-In Racks Need Reset", reset, "Reset"},
        {3, 1, "Plug-In Racks Need Reset",
         "The plug-in racks have encountered a problem. " + reset, "Reset"},
        {1, 2, "Plug-In Racks Ready",
         "The plug-in racks have been successfully reset and are ready to be used again.\n\n"
         "Placing the racks back in-use may result in AUDIO BEING INTERRUPTED AND/OR AUDIO LEVEL "
         "CHANGES.\n\nAs a result, it is recommended you wait for a break in the performance "
         "prior to hitting the \"Use Racks\" button below.",
         "Use Racks"},
    };
    GUI_InstallRackRecoveryAlerts(c);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mAlert);
        DM_AlertControlProperty& property = DM_PlugInHostRecoveryAlert(c, test.mAlert);
        property.SetValue(eAlertControl_OpenUnlessMinimized);
        GUI_Alert* alert = GUI_AlertPage::GetOpenAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->GetType(), test.mType);
        EXPECT_STREQ(alert->GetTitle().c_str(), test.mTitle);
        EXPECT_EQ(std::string(alert->GetText().c_str()), test.mText);
        EXPECT_STREQ(alert->GetLeftButton().c_str(), "");
        EXPECT_STREQ(alert->GetRightButton().c_str(), test.mButton);
        alert->OnRightButton();
        EXPECT_THAT(mWriter.Take(), ElementsAre(RequestBytes(property, int32_t(6))));
        // The button only sent a request, so the alert is closed through its property here, before
        // the next round asks the page for its open alert.
        property.SetValue(eAlertControl_Close);
        EXPECT_EQ(alert->GetState(), eGUI_AlertState_Closed);
    }
}

// Without a plug-in host to wait for, the racks go out of use and back at once.
TEST_F(GUI_RackAlertsTest, ARacksResetRequestAsksOrResetsAtOnce)
{
    const std::vector<Bytes> reset = {RequestBytes(DM_PlugInRacksOn(c), false),
                                      RequestBytes(DM_PlugInRacksOn(c), true)};
    // With 1 the reset goes out at once: the confirmation object exists afterwards but stays
    // closed. With 0, below, it opens and waits for a button.
    GUI_RacksResetConfirmation::Request(c, 1);
    GUI_RacksResetConfirmation* confirmation = GUI_RacksResetConfirmation::Find();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->GetState(), eGUI_AlertState_Closed);
    EXPECT_EQ(mWriter.Take(), reset);

    GUI_RacksResetConfirmation::Request(c, 0);
    // The same object serves every request, so the pointer found first stays valid for the rest of
    // the test.
    EXPECT_EQ(GUI_RacksResetConfirmation::Find(), confirmation);
    EXPECT_TRUE(confirmation->IsOpen());
    confirmation->OnLeftButton();
    EXPECT_EQ(confirmation->GetState(), eGUI_AlertState_Closed);
    // The earlier Take emptied the writer, so an empty result means that the left button sent
    // nothing.
    EXPECT_THAT(mWriter.Take(), IsEmpty());
    GUI_RacksResetConfirmation::Request(c, 0);
    confirmation->OnRightButton();
    EXPECT_EQ(confirmation->GetState(), eGUI_AlertState_Closed);
    EXPECT_EQ(mWriter.Take(), reset);
}
} // namespace
