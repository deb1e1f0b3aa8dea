// The miscellaneous pane over a data model's console, with a zone folder of the test's own: its
// look, the controls that wait for their switches, the section-view buttons, the tempo knob and
// the pointer; the date and time editor's 12-hour hours, its zone list and its set, which asks
// the machine for the zone and then the UTC moment, and refuses a date that does not exist.
#include "GUI/Pages/Options/GUI_ClockTexts.h"
#include "GUI/Pages/Options/GUI_DateTimeCheckAlert.h"
#include "GUI/Pages/Options/GUI_DateTimeEditor.h"
#include "GUI/Pages/Options/GUI_MiscOptionsPane.h"
#include "GUI/Pages/Options/GUI_PageOptions.h"

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Frame/GUIFooter.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Panes/GUI_DrawLedger.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Platform/Plt_File.h"
#include "Platform/Plt_Pointer.h"
#include "Platform/Plt_SystemActions.h"
#include "Shared/LS_TestSupport.h"
#include "tests/GUI/Kt_TextLayout.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Platform/GUI/Kt_Pictures.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
constexpr Plt_Rect cMiscFrame{0, 0, 1024, 675};
constexpr int32_t cMiscTab = 4;

Plt_SystemTime sNow{};

Plt_SystemTime At(int inYear, int inMonth, int inDay, int inHour, int inMinute)
{
    Plt_SystemTime time{};
    time.wYear = static_cast<uint16_t>(inYear);
    time.wMonth = static_cast<uint16_t>(inMonth);
    time.wDay = static_cast<uint16_t>(inDay);
    time.wHour = static_cast<uint16_t>(inHour);
    time.wMinute = static_cast<uint16_t>(inMinute);
    return time;
}

// A zone file: only the rule at its end matters here.
void WriteZone(const std::string& inFolder, const std::string& inZone, const std::string& inRule)
{
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(inFolder + "/" + inZone).parent_path());
    std::ofstream(inFolder + "/" + inZone, std::ios::binary)
        << "TZif2" + std::string(40, '\0') + "\n" + inRule + "\n";
}

class GUI_MiscOptionsPaneTest : public KtStrip::PaneTest
{
protected:
    GUI_MiscOptionsPaneTest() : KtStrip::PaneTest(cMiscFrame) {}

    void SetUp() override
    {
        KtStrip::PaneTest::SetUp();
        mZones = Kt::HomeFolder() + "/zoneinfo";
        std::filesystem::create_directories(mZones);
        std::ofstream(mZones + "/zone1970.tab")
            << "DE\t+5230+01322\tEurope/Berlin\nNL\t+5222+00454\tEurope/Amsterdam\n"
               "US\t+404251-0740023\tAmerica/New_York\nAU\t-3352+15113\tAustralia/Sydney\n"
               "MA\t+3339-00735\tAfrica/Casablanca\n";
        WriteZone(mZones, "Europe/Berlin", "CET-1CEST,M3.5.0,M10.5.0/3");
        WriteZone(mZones, "Europe/Amsterdam", "CET-1CEST,M3.5.0,M10.5.0/3");
        WriteZone(mZones, "America/New_York", "EST5EDT,M3.2.0,M11.1.0");
        WriteZone(mZones, "Australia/Sydney", "AEST-10AEDT,M10.1.0,M4.1.0/3");
        WriteZone(mZones, "Africa/Casablanca", "<+01>-1");
        WriteZone(mZones, "UTC", "UTC0");
        setenv("TZDIR", mZones.c_str(), 1);
        setenv("TZ", "Europe/Berlin", 1);
        sNow = At(2026, 12, 27, 0, 30);
        GUIFooter::SetLocalTimeSource([] { return sNow; });
    }
    void TearDown() override
    {
        GUIFooter::SetLocalTimeSource(nullptr);
        unsetenv("TZDIR");
        unsetenv("TZ");
        LS_TestSupport::SetInstallation(false, true);
        // The pointer settings a test chose are the user's: the next test meets the defaults.
        Cmn_Registry(HKEY_CURRENT_USER, "Control Panel").DeleteKeyRecursive("Mouse");
        KtStrip::PaneTest::TearDown();
    }

    // The Options page on its miscellaneous tab, on the console's own machine or a desktop.
    void Open(bool inAppliance)
    {
        LS_TestSupport::SetInstallation(inAppliance, !inAppliance);
        gGUIMixcore->mOptionsTab.Set(cMiscTab);
        mDesk.reset();
        mDesk = std::make_unique<KtGUI::PageDesk>(
            cMiscFrame,
            std::make_unique<GUI_PageOptions>(&gGUIMixcore->mOptionsTab, !inAppliance, false));
        mPane = static_cast<GUI_MiscOptionsPane*>(
            static_cast<GUI_PageOptions&>(mDesk->Page()).GetPane(eOptionsPane_Misc));
        Take();
    }
    GUI_DateTimeEditor& Editor() { return *mPane->GetDateTimeEditor(); }
    // A second of the desk's clock, with the timers it fires.
    void Tick()
    {
        mDesk->Desk().Advance(1000);
        mDesk->Pump();
    }

    std::string mZones;
    GUI_MiscOptionsPane* mPane = nullptr;
};
} // namespace

// Every section and label in place, no text cut; the clock shows the time the GUI reads, and the
// editor lies over its section.
TEST_F(GUI_MiscOptionsPaneTest, ThePaneLooksAsItsGoldenPictureWithNoTextCut)
{
    DM_TalkbackOscSwitch(*mConsole, eDM_TalkbackOscSwitch_TalkbackToMasters).SetValue(true);
    Open(true);
    {
        GUI_DrawLedger ledger;
        EXPECT_TRUE(Kt::MatchesGolden(Draw(), "options_misc"));
        EXPECT_THAT(KtGUI::TextLayoutFaults(ledger), IsEmpty());
    }
    // The editor covers the clock's section.
    Editor().OpenEditor();
    EXPECT_TRUE(Kt::MatchesGolden(Draw(), "options_misc_clock_editor"));
}

// Setting the date on the console's machine asks for the zone, then the UTC moment of the
// edited local time in it; the editor closes.
TEST_F(GUI_MiscOptionsPaneTest, SettingTheDateRecordsTheZoneThenTheUTCTime)
{
    Plt_RecordingSystemActions recorder;
    Open(true);
    ASSERT_FALSE(mPane->GetEditButton()->IsDisabled());
    mPane->GetEditButton()->OnRelease();
    ASSERT_TRUE(Editor().IsVisible(false));
    EXPECT_TRUE(Editor().GetSetButton()->IsDisabled()) << "nothing edited yet";
    EXPECT_EQ(Editor().GetEditedZone().mIdentifier, "Europe/Berlin");

    const GUI_TimeZoneList& zones = Editor().GetZones();
    int32_t sydney = 0;
    for (int32_t position = 1; position <= zones.GetCount(); ++position)
        if (zones.GetEntry(position)->mZone.mIdentifier == "Australia/Sydney")
            sydney = position;
    Editor().SetZone(sydney);
    Editor().SetMonth(1);
    Editor().SetField(GUI_DateTimeEditor::eField_Day, 10);
    Editor().SetField(GUI_DateTimeEditor::eField_Year, 2027);
    Editor().SetAmPm(2);
    Editor().SetField(GUI_DateTimeEditor::eField_Minute, 15);
    ASSERT_FALSE(Editor().GetSetButton()->IsDisabled());
    Editor().GetSetButton()->OnRelease();

    // 12:15 PM in a Sydney summer is 01:15 UTC.
    const auto requests = recorder.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_THAT(requests[0].mParameters, ElementsAre("set-timezone", "Australia/Sydney"));
    EXPECT_THAT(requests[1].mParameters, ElementsAre("set-time", "2027-01-10 01:15:00 UTC"));
    EXPECT_FALSE(Editor().IsVisible(false));
}

// The 31st kept into April is refused: nothing is asked of the machine, the editor stays open
// with the day marked, and the run log says why.
TEST_F(GUI_MiscOptionsPaneTest, AnImpossibleDateIsRefused)
{
    Plt_RecordingSystemActions recorder;
    Open(true);
    Editor().OpenEditor();
    Editor().SetField(GUI_DateTimeEditor::eField_Day, 31);
    Editor().SetMonth(4);
    EXPECT_EQ(Editor().GetEditedTime().wDay, 31) << "changing the month keeps the day";
    Editor().ApplyChanges();
    EXPECT_THAT(recorder.Requests(), IsEmpty());
    EXPECT_TRUE(Editor().IsVisible(false));
    EXPECT_THAT(TakeReports(), HasSubstr("The date 2026-04-31 does not exist"));
}

// In 12-hour form 00:30 shows 12 AM; the entry keeps the half of the day; PM at 12:30 PM leaves
// the hour. With the 24-hour setting the AM/PM chooser goes and the entry offers 0-23.
TEST_F(GUI_MiscOptionsPaneTest, TheHourKeepsItsHalfOfTheDay)
{
    Open(true);
    Editor().OpenEditor();
    EXPECT_EQ(Editor().GetField(GUI_DateTimeEditor::eField_Hour), 12);
    EXPECT_EQ(Editor().GetAmPm(), 1);
    Editor().SetAmPm(2);
    EXPECT_EQ(Editor().GetEditedTime().wHour, 12);
    Editor().SetAmPm(2);
    EXPECT_EQ(Editor().GetEditedTime().wHour, 12);
    Editor().SetField(GUI_DateTimeEditor::eField_Hour, 3);
    EXPECT_EQ(Editor().GetEditedTime().wHour, 15);
    Editor().SetField(GUI_DateTimeEditor::eField_Hour, 12);
    EXPECT_EQ(Editor().GetEditedTime().wHour, 12);
    Editor().SetAmPm(1);
    EXPECT_EQ(Editor().GetEditedTime().wHour, 0);
    EXPECT_TRUE(Editor().GetAmPmChooser()->IsVisible(false));

    gGUIMixcore->mDisplayTime24Hour.Set(true);
    Editor().OpenEditor();
    EXPECT_FALSE(Editor().GetAmPmChooser()->IsVisible(false));
    Editor().SetField(GUI_DateTimeEditor::eField_Hour, 17);
    EXPECT_EQ(Editor().GetField(GUI_DateTimeEditor::eField_Hour), 17);
    Editor().CloseEditor();
}

// The clock follows the machine until the first edit, which stops it.
TEST_F(GUI_MiscOptionsPaneTest, TheEditorsClockStopsAtTheFirstEdit)
{
    Open(true);
    Editor().OpenEditor();
    ASSERT_TRUE(Editor().IsClockRunning());
    sNow = At(2026, 12, 27, 0, 31);
    Tick();
    EXPECT_EQ(Editor().GetEditedTime().wMinute, 31);
    Editor().SetField(GUI_DateTimeEditor::eField_Minute, 5);
    sNow = At(2026, 12, 27, 0, 40);
    Tick();
    EXPECT_EQ(Editor().GetEditedTime().wMinute, 5);
    EXPECT_FALSE(Editor().IsClockRunning());
}

// West to east, and within a bias by the name after the offset; a zone is found by its name,
// else by its bias and abbreviation.
TEST_F(GUI_MiscOptionsPaneTest, TheZoneListRunsWestToEast)
{
    GUI_TimeZoneList zones(mZones);
    std::vector<std::string> names;
    for (int32_t position = 1; position <= zones.GetCount(); ++position)
        names.push_back(zones.GetEntry(position)->mDisplayName.c_str());
    EXPECT_THAT(names, ElementsAre("(UTC-05:00) America/New York", "(UTC+00:00) UTC",
                                   "(UTC+01:00) Africa/Casablanca", "(UTC+01:00) Europe/Amsterdam",
                                   "(UTC+01:00) Europe/Berlin", "(UTC+10:00) Australia/Sydney"));
    Plt_TimeZone zone = zones.GetEntry(5)->mZone;
    EXPECT_EQ(zones.FindPosition(zone), 5);
    zone.mIdentifier = "Europe/Paris";
    EXPECT_EQ(zones.FindPosition(zone), 4) << "the first CET of its bias";
    zone.mStandardName = "WAT";
    EXPECT_EQ(zones.FindPosition(zone), 5) << "before the first zone further east";
    zone.mBias = -720;
    EXPECT_EQ(zones.FindPosition(zone), 6);
}

// The clock texts in both forms.
TEST_F(GUI_MiscOptionsPaneTest, TheClockTextsFollowTheFormat)
{
    const struct
    {
        Plt_SystemTime mTime;
        bool m24Hour;
        const char* mText;
    } cases[] = {
        {At(2026, 12, 7, 0, 5), false, "12:05:00 AM"},
        {At(2026, 12, 7, 12, 0), false, "12:00:00 PM"},
        {At(2026, 12, 7, 23, 59), false, "11:59:00 PM"},
        {At(2026, 12, 7, 23, 59), true, "23:59:00"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(GUI_ClockTimeText::Format(c.mTime, c.m24Hour, true).c_str(), c.mText);
    EXPECT_STREQ(GUI_ClockDateText::Format(At(2026, 12, 7, 0, 0)).c_str(), "Dec 07, 2026");
}

// The frequency waits for the variable sine and the oscillator; the tempo knob turns the other
// way in milliseconds.
TEST_F(GUI_MiscOptionsPaneTest, ControlsWaitForTheirModes)
{
    Open(true);
    DM_Property<bool>& oscillator =
        DM_TalkbackOscSwitch(*mConsole, eDM_TalkbackOscSwitch_OscillatorsToMasters);
    const struct
    {
        int32_t mType;
        bool mOn;
        bool mEnabled;
    } cases[] = {{3, true, true}, {3, false, false}, {4, true, false}};
    for (const auto& c : cases)
    {
        mConsole->mTestSignalType.SetValue(c.mType);
        oscillator.SetValue(c.mOn);
        EXPECT_EQ(mPane->GetFrequencyEntry()->IsEnabled(), c.mEnabled) << c.mType << c.mOn;
        EXPECT_EQ(mPane->GetFrequencyKnob()->IsEnabled(), c.mEnabled) << c.mType << c.mOn;
    }

    GUI_RotaryPane& tempo = *mPane->GetTempoKnob();
    mConsole->mTapTempoFormat.SetValue(ETapTempoFormat(0));
    const int32_t beats = tempo.GetPosition();
    mConsole->mTapTempoFormat.SetValue(ETapTempoFormat(1));
    EXPECT_EQ(tempo.GetPosition(), beats == std::numeric_limits<int32_t>::min()
                                       ? std::numeric_limits<int32_t>::max()
                                       : -beats);
    Take();
    tempo.SetPosition(std::numeric_limits<int32_t>::min());
    mConsole->mTapTempoFormat.SetValue(ETapTempoFormat(0));
    tempo.SetPosition(std::numeric_limits<int32_t>::max());
    const auto sent = Take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], sent[1]) << "the most negative position stands for the most positive";
}

// A section-view button that shows on returns the select buttons to normal; one that shows off
// routes its section.
TEST_F(GUI_MiscOptionsPaneTest, SectionViewButtonsRouteTheirSection)
{
    Open(true);
    mConsole->mSelectButtonMode.SetValue(ESelectButtonMode(7));
    DM_RouteToSelectedSource(*mConsole).SetValue(0);
    mPane->GetSectionViewButton(0)->OnRelease();
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(mConsole->mSelectButtonMode, int32_t(0))));
    mPane->GetSectionViewButton(2)->OnRelease();
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(mConsole->mSelectButtonMode, int32_t(7)),
                                    KtStrip::Raw(DM_RouteToSelectedSource(*mConsole), int32_t(2))));
}

// Ten speeds from slow to fast over the system's twenty; a choice on the console stores twice it
// and hands it to the display server. On a desktop the desktop sets the pointer and the clock.
TEST_F(GUI_MiscOptionsPaneTest, ThePointerAndTheClockBelongToTheDesktopOffTheConsole)
{
    for (int32_t speed : {1, 2})
        EXPECT_STREQ(
            GUI_MiscOptionsPane::PointerChoiceText(GUI_MiscOptionsPane::PointerChoiceOfSpeed(speed))
                .c_str(),
            "slow");
    for (int32_t speed : {19, 20})
        EXPECT_STREQ(
            GUI_MiscOptionsPane::PointerChoiceText(GUI_MiscOptionsPane::PointerChoiceOfSpeed(speed))
                .c_str(),
            "fast");

    Plt_RecordingSystemActions recorder;
    Open(true);
    mPane->GetPointerChooser()->SetChoice(4, 0, 0);
    EXPECT_EQ(Plt_GetPointerSpeed(), 8);
    static_cast<GUI_Button*>(mPane->GetSwapButtonsBox())->OnRelease();
    EXPECT_TRUE(Plt_GetPointerButtonsSwapped());
    auto requests = recorder.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_THAT(requests[0].mParameters, ElementsAre("m", "8/10", "4"));
    EXPECT_THAT(requests[1].mParameters, ElementsAre("-e", "pointer = 3 2 1"));

    Open(false);
    EXPECT_TRUE(mPane->GetEditButton()->IsDisabled());
    EXPECT_STREQ(mPane->GetEditButton()->GetHelpTextObject()->GetText().c_str(),
                 GUI_MiscOptionsPane::cDesktopClockHelp);
    EXPECT_FALSE(mPane->GetPointerChooser()->IsEnabled());
    EXPECT_EQ(recorder.Requests().size(), 2u);
}

// On the console's machine the clock is questioned at start-up unless it was checked less than
// 15 days ago (a check time in the future counts as recent); on a desktop never. Confirming, or
// closing the editor, closes the question and stores the time of the check.
TEST_F(GUI_MiscOptionsPaneTest, TheDateCheckAsksEveryFifteenDaysOnTheConsoleOnly)
{
    const uint64_t now = Plt_File::GetSystemTimeAsFileTime();
    const uint64_t day = GUI_DateTimeCheckAlert::cCheckInterval / 15;
    const struct
    {
        bool mAppliance;
        bool mStored;
        uint64_t mLast;
        bool mAsked;
    } cases[] = {{false, false, 0, false},
                 {true, false, 0, true},
                 {true, true, now - 16 * day, true},
                 {true, true, now - 14 * day, false},
                 {true, true, now + 30 * day, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mAppliance << c.mStored << c.mLast);
        if (c.mStored)
            gGUIMixcore->WriteLastDateCheck(c.mLast);
        else
            mPreferences.Delete("Last System Date Check Time");
        auto* alert = new GUI_DateTimeCheckAlert;
        Open(c.mAppliance);
        EXPECT_EQ(alert->IsMinimized(), c.mAsked);
        EXPECT_EQ(alert->WantsIdleUpdates(), c.mAsked);
        if (c.mAsked)
        {
            EXPECT_STREQ(alert->GetText().c_str(),
                         "The date & time are set to December 27 2026, 12:30 AM.\n\nTo ensure "
                         "optimal filing operations, please make sure that the date & time are "
                         "set correctly.");
            EXPECT_STREQ(alert->GetLeftButton().c_str(), "Set Date & Time");
            EXPECT_STREQ(alert->GetRightButton().c_str(), "Date & Time are Correct");
        }
        GUI_Alert::DestroyAll();
    }

    mPreferences.Delete("Last System Date Check Time");
    auto* alert = new GUI_DateTimeCheckAlert;
    Open(true);
    EXPECT_TRUE(alert->OnIdleUpdate(5000));
    // "Set Date & Time" keeps the question as a bar and shows the miscellaneous options.
    alert->Open();
    mShell.Take();
    alert->OnLeftButton();
    EXPECT_TRUE(alert->IsMinimized());
    EXPECT_THAT(mShell.Take(), testing::Contains("options pane 5 1"));
    alert->OnRightButton();
    EXPECT_FALSE(alert->OnIdleUpdate(6000)) << "the updates end with the question";
    uint64_t checked = 0;
    ASSERT_TRUE(gGUIMixcore->ReadLastDateCheck(checked));
    EXPECT_GE(checked, now);

    gGUIMixcore->WriteLastDateCheck(0);
    alert->Open();
    Editor().OpenEditor();
    Editor().CloseEditor();
    EXPECT_FALSE(alert->IsOpen());
    ASSERT_TRUE(gGUIMixcore->ReadLastDateCheck(checked));
    EXPECT_GE(checked, now);
    GUI_Alert::DestroyAll();
}
