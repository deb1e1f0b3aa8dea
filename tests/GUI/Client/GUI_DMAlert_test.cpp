// Alerts bound to an alert-control property of a data model's console in its block: the values and
// text messages of the data model drive the alert, its buttons send their response codes (to the
// byte, through a recording writer), and the alert built before the GUI was in sync shows what the
// data model asked for then.
#include "GUI/Client/GUI_DMAlert.h"

#include "GUI/Toolkit/Alerts/GUI_AlertPage.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
using Bytes = std::vector<uint8_t>;

// Low three bytes of the property's ID, kind 1, then the value as four bytes, lowest first. Only
// the low byte of the code is written, so it suits codes from 0 to 255: code 5 ends in 5, 0, 0, 0.
Bytes CodeRequest(const DM_PropertyBase& inProperty, int32_t inCode)
{
    const uint32_t id = inProperty.GetPropertyID();
    return {uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), 1, uint8_t(inCode), 0, 0, 0};
}

// Records the two command hooks in call order, so a test can check both that they ran and with
// what text.
class HookAlert : public GUI_DMAlert
{
public:
    using GUI_DMAlert::GUI_DMAlert;
    void OnUpdateCommand() override { log.push_back("update"); }
    void OnMessageCommand(const Cmn_String& inText) override
    {
        log.push_back(std::string("message ") + inText.c_str());
    }
    std::vector<std::string> log;
};

class GUI_DMAlertTest : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        DM_PropertyBase::SetRequestWriter(&mWriter);
        mDesk = std::make_unique<KtGUI::PageDesk>(Plt_Rect{0, 0, 600, 400});
    }
    // Undoes SetUp in reverse. The tests never delete the alerts they make, so these go first,
    // while the desk and the console's property still exist. The request writer is shared by all
    // properties and points into this fixture, so it is cleared before the fixture goes.
    void TearDown() override
    {
        GUI_Alert::DestroyAll();
        mDesk.reset();
        DM_PropertyBase::SetRequestWriter(nullptr);
        Kt::ConsoleInBlock::TearDown();
    }
    DM_AlertControlProperty& Property() { return mConsole->mEventAlerts[0]; }
    HookAlert* Make() { return new HookAlert(Property(), 2, "Event Disabled", "", "Review", "OK"); }
    // Plays the data model's part: the requests recorded so far are applied to the console, then
    // the desk is pumped. Until a test calls this, a pressed button has only sent its request.
    void DataModelApplies()
    {
        Apply(mWriter.Take());
        mDesk->Pump();
    }

    KtGUI::FakeShell mShell;
    Kt::Kt_RecordingWriter mWriter;
    // Held by pointer so that it is made after the base SetUp and released before the base
    // TearDown.
    std::unique_ptr<KtGUI::PageDesk> mDesk;
};

TEST_F(GUI_DMAlertTest, TheDataModelsValuesOpenMinimiseAndCloseIt)
{
    HookAlert* alert = Make();
    Property().SetValue(eAlertControl_Open);
    EXPECT_TRUE(alert->IsOpen());
    // The conditional values respect the state they name: this one leaves an open alert open, and
    // its counterpart below leaves a minimised one minimised.
    Property().SetValue(eAlertControl_MinimizeUnlessOpen);
    EXPECT_TRUE(alert->IsOpen());
    Property().SetValue(eAlertControl_Minimize);
    EXPECT_TRUE(alert->IsMinimized());
    Property().SetValue(eAlertControl_OpenUnlessMinimized);
    EXPECT_TRUE(alert->IsMinimized());
    // A button's code held by the property is an answer, not an order to the alert, so its state
    // stays as it was.
    Property().SetValue(eAlertControl_RightButton);
    EXPECT_TRUE(alert->IsMinimized());
    Property().SetValue(eAlertControl_Close);
    EXPECT_EQ(alert->GetState(), eGUI_AlertState_Closed);
}

// A property of the GUI's own, without the data model's behaviours on it.
TEST_F(GUI_DMAlertTest, TextMessagesSetTheFieldTheirLastLetterNames)
{
    DM_AlertControlProperty property;
    auto* alert = new HookAlert(property, 2, "?", "?", "", "OK");
    struct Case
    {
        const char* message;
        // Whether the message must trip the alert's check of its type range.
        bool reported;
    };
    // The last character selects the field and the rest is its content. Newlines just before the
    // letter are dropped and inner ones stay: "Two\nlines\nX" gives the text "Two\nlines". "7Y" is
    // outside the type range and "fooQ" ends in no known letter; both are reported by the same
    // check.
    const Case cases[] = {{"New title\n\nT", false},
                          {"Two\nlines\nX", false},
                          {"LeftL", false},
                          {"RightR", false},
                          {"FarF", false},
                          {"3Y", false},
                          {"7Y", true},
                          {"fooQ", true},
                          {"A", false},
                          {"CancelM", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // A new mark for each case keeps an earlier case's report from counting for this one.
        const KtLog::Mark mark;
        property.DeliverMessage(c.message);
        EXPECT_EQ(mark.Since().find("type >= eAlertType_First && type <= eAlertType_Last") !=
                      std::string::npos,
                  c.reported);
    }
    // One alert took every message in turn, so these values also show that no later message
    // disturbed an earlier field. The type is still 3, so the refused "7Y" changed nothing.
    EXPECT_STREQ(alert->GetTitle().c_str(), "New title");
    EXPECT_STREQ(alert->GetText().c_str(), "Two\nlines");
    EXPECT_STREQ(alert->GetLeftButton().c_str(), "Left");
    EXPECT_STREQ(alert->GetRightButton().c_str(), "Right");
    EXPECT_STREQ(alert->GetFarLeftButton().c_str(), "Far");
    EXPECT_EQ(alert->GetType(), 3);
    EXPECT_THAT(alert->log, ElementsAre("update", "message Cancel"));
    // Messages only fill the alert in; opening it takes a value of the property.
    EXPECT_EQ(alert->GetState(), eGUI_AlertState_Closed);
}

TEST_F(GUI_DMAlertTest, ButtonsSendTheirCodesAndTheDataModelDecides)
{
    HookAlert* alert = Make();
    alert->SetFarLeftButton("More");
    Property().SetValue(eAlertControl_Open);
    alert->OnLeftButton();
    alert->OnRightButton();
    alert->OnFarLeftButton();
    // Left, right and far left send 5, 6 and 7. Taking them here also empties the recorder, so the
    // next step applies only the one answer pressed after it.
    EXPECT_THAT(mWriter.Take(), ElementsAre(CodeRequest(Property(), 5), CodeRequest(Property(), 6),
                                            CodeRequest(Property(), 7)));
    EXPECT_TRUE(alert->IsOpen());

    // The data model takes the answer; its own answer (0) closes the alert.
    alert->OnRightButton();
    DataModelApplies();
    EXPECT_EQ(Property().GetValue(), eAlertControl_RightButton);
    EXPECT_TRUE(alert->IsOpen());
    Property().SetValue(eAlertControl_Close);
    EXPECT_EQ(alert->GetState(), eGUI_AlertState_Closed);

    // With no writer set, a press must pass without sending anything.
    DM_PropertyBase::SetRequestWriter(nullptr);
    alert->OnLeftButton();
    EXPECT_THAT(mWriter.Take(), IsEmpty());
}

TEST_F(GUI_DMAlertTest, AnAlertBuiltBeforeTheSyncShowsWhatThePropertyHoldsThen)
{
    // The value is in place before the alert exists, and building the alert does not act on it. It
    // stays closed until NotifyChangedProperties passes the pending change on.
    Property().AssignValue(eAlertControl_Open);
    HookAlert* alert = Make();
    EXPECT_EQ(alert->GetState(), eGUI_AlertState_Closed);
    DM_PropertyBase::NotifyChangedProperties();
    EXPECT_TRUE(alert->IsOpen());
}

// The property's chain outlives an alert that disposes of itself: later changes reach nothing.
TEST_F(GUI_DMAlertTest, ADisposedAlertIsNotReachedByLaterChanges)
{
    DM_AlertControlProperty property;
    auto* alert = new HookAlert(property, 2, "?", "?", "", "OK");
    property.SetValue(eAlertControl_Open);
    alert->Dispose();
    // The desk is pumped before the property changes again, so the later value and message arrive
    // after the disposal has had its turn. The alert's pointer is not used from here on; the check
    // looks at the shown windows instead.
    mDesk->Pump();
    property.SetValue(eAlertControl_Minimize);
    property.DeliverMessage("TitleT");
    EXPECT_TRUE(GUI_AlertPage::GetShownWindows().empty());
}
} // namespace
