// The Options page: its tabs and the "Options Tab" setting, the jumps to a pane by pane index and
// by direction with the tabs that stand-alone and test mode hide, the hooks it passes on to its
// panes, and the options section's placement of labels and lines.
#include "GUI/Pages/Options/GUI_OptionsSection.h"
#include "GUI/Pages/Options/GUI_PageOptions.h"

#include "GUI/Toolkit/Menus/GUI_TabListPane.h"
#include "Platform/GUI/Plt_DC.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
constexpr Plt_Rect cOptionsFrame{0, 0, 1024, 675};

// A pane that counts its drawings.
class CountingPane : public GUI_Pane
{
public:
    using GUI_Pane::GUI_Pane;
    void OnDraw() override { ++mDraws; }
    int32_t mDraws = 0;
};

// An options pane that logs the hooks it is told.
class HookPane : public GUI_OptionsPane
{
public:
    HookPane(CGUIPage* inOwner, GUI_Pane* inParent, int32_t inIndex,
             std::vector<std::string>& inLog)
        : GUI_OptionsPane(inOwner, inParent, GUI_PageOptions::cPanePosition,
                          GUI_PageOptions::cPaneSize),
          mIndex(inIndex), mLog(inLog)
    {
    }
    void OnConfigModeChanged(bool inOn) override { Log("config " + std::to_string(inOn)); }
    void OnRackStateChanged() override { Log("rack"); }
    void OnHardwareEnvironmentChanged(const CME_HWEnvironment&) override { Log("hw"); }
    void Activate(bool inActive) override { Log("activate " + std::to_string(inActive)); }
    void OnOptionChanged(int32_t inCode) override { Log("option " + std::to_string(inCode)); }
    void OnConnectionStatusChanged() override { Log("connection"); }
    void OnConsoleStateChanged(bool inState) override { Log("state " + std::to_string(inState)); }
    void OnEventsChanged(int32_t inKind) override { Log("events " + std::to_string(inKind)); }
    void OnDraw() override { Log("draw"); }

private:
    void Log(const std::string& inWhat) { mLog.push_back(std::to_string(mIndex) + " " + inWhat); }
    int32_t mIndex;
    std::vector<std::string>& mLog;
};

class HookPageOptions : public GUI_PageOptions
{
public:
    HookPageOptions(GUI_RangedSettingValue* inSetting, bool inStandAlone, bool inTestMode,
                    std::vector<std::string>& inLog)
        : GUI_PageOptions(inSetting, inStandAlone, inTestMode), mLog(inLog)
    {
    }

protected:
    GUI_OptionsPane* CreatePane(int32_t inPane, GUI_Pane* inRoot) override
    {
        return new HookPane(this, inRoot, inPane, mLog);
    }

private:
    std::vector<std::string>& mLog;
};

class GUI_PageOptionsTest : public KtStrip::PaneTest
{
protected:
    GUI_PageOptionsTest() : KtStrip::PaneTest(cOptionsFrame) {}

    // A page of real panes, or of hook panes, on the desk.
    GUI_PageOptions& Open(bool inStandAlone, bool inTestMode, bool inHookPanes = false)
    {
        mDesk.reset();
        std::unique_ptr<GUI_PageOptions> page;
        if (inHookPanes)
            page = std::make_unique<HookPageOptions>(&Tab(), inStandAlone, inTestMode, mHooks);
        else
            page = std::make_unique<GUI_PageOptions>(&Tab(), inStandAlone, inTestMode);
        mDesk = std::make_unique<KtGUI::PageDesk>(cOptionsFrame, std::move(page));
        mHooks.clear();
        // The system pane, shown first, traces the software's versions.
        const std::string versions = TakeReports();
        EXPECT_TRUE(versions.empty() || versions.find("Software Components") != std::string::npos)
            << versions;
        return Options();
    }
    GUI_PageOptions& Options() { return static_cast<GUI_PageOptions&>(mDesk->Page()); }
    GUI_RangedSettingValue& Tab() { return gGUIMixcore->mOptionsTab; }
    std::vector<std::string> TakeHooks() { return std::exchange(mHooks, {}); }
    bool Shown(int32_t inPane) { return Options().GetPane(inPane)->IsVisible(false); }

    std::vector<std::string> mHooks;
};
} // namespace

// The system configuration pane of a stand-alone front-of-house console, outside configuration
// mode: the section with its controls greyed.
TEST_F(GUI_PageOptionsTest, ThePageWithItsTabsLooksAsItsGoldenPicture)
{
    GUI_PageOptions& page = Open(true, false);
    const CME_HWEnvironment environment = mConsole->mCurrentHWEnvironment.GetValue();
    page.OnHWEnvironmentChanged(&environment);
    page.OnConfigModeChanged(false);
    EXPECT_TRUE(Kt::MatchesGolden(Draw(), "options_page"));
}

// The tab table's lookups, and ShowPane by pane index: the page is requested first, then the
// pane's tab position becomes the setting and its pane the one shown.
TEST_F(GUI_PageOptionsTest, ShowPaneSelectsThePanesTabPosition)
{
    EXPECT_EQ(GUI_PageOptions::GetTabOfPane(eOptionsPane_Snapshots), 3);
    EXPECT_EQ(GUI_PageOptions::GetTabOfPane(eOptionsPane_PlugIns), 7);
    EXPECT_EQ(GUI_PageOptions::GetTabOfPane(42), 0);
    EXPECT_EQ(GUI_PageOptions::GetPaneOfTab(3), eOptionsPane_Snapshots);
    GUI_PageOptions& page = Open(false, false);
    mShell.Take();
    struct Row
    {
        int32_t mPane;
        int32_t mTab;
    };
    for (const Row row : {Row{eOptionsPane_Snapshots, 3}, Row{eOptionsPane_PlugIns, 7},
                          Row{eOptionsPane_Events, 8}})
    {
        EXPECT_TRUE(page.ShowPane(row.mPane, true));
        EXPECT_THAT(mShell.Take(), ElementsAre("page 6"));
        EXPECT_EQ(Tab().Get(), row.mTab);
        EXPECT_EQ(page.GetCurrentTab(), row.mTab);
        EXPECT_TRUE(Shown(row.mPane));
    }
    EXPECT_FALSE(Shown(eOptionsPane_Snapshots));
    EXPECT_TRUE(page.ShowPane(eOptionsPane_Devices, false));
    EXPECT_THAT(mShell.Take(), IsEmpty());
    // The plug-ins tab, whole, has nothing to say of what it cannot do.
    EXPECT_THAT(TakeReports(), Not(HasSubstr("The plug-in installer pane")));
}

// Stand-alone hides the plug-ins tab: no jump there, no page request, and the steps skip it;
// outside test mode the scripts tab is hidden too, so the steps wrap past tab 9.
TEST_F(GUI_PageOptionsTest, TheStepsAndJumpsSkipTheHiddenTabs)
{
    GUI_PageOptions& page = Open(true, false);
    EXPECT_FALSE(page.GetTabList()->IsTabVisible(7));
    EXPECT_FALSE(page.GetTabList()->IsTabVisible(9));
    mShell.Take();
    EXPECT_FALSE(page.ShowPane(eOptionsPane_PlugIns, true));
    EXPECT_THAT(mShell.Take(), IsEmpty());
    struct Row
    {
        int32_t mFrom, mDirection, mTo;
    };
    for (const Row row : {Row{6, 1, 8}, Row{8, 1, 0}, Row{0, -1, 8}, Row{8, -1, 6}, Row{5, 0, 0}})
    {
        Tab().Set(row.mFrom);
        EXPECT_TRUE(page.ShowNextPane(row.mDirection));
        EXPECT_EQ(Tab().Get(), row.mTo) << row.mFrom << " " << row.mDirection;
    }
    // The data model's step command reaches the same steps.
    page.ShowTab(1);
    EXPECT_EQ(Tab().Get(), 1);
}

// A tab stored by a test-mode run that this run hides moves the selection at creation; test mode
// shows the scripts tab and keeps it. The reveal command's SelectTab has no visibility test.
TEST_F(GUI_PageOptionsTest, AHiddenStoredTabMovesTheSelectionAtCreation)
{
    Tab().Set(9);
    Open(false, true);
    EXPECT_EQ(Options().GetCurrentTab(), 9);
    EXPECT_TRUE(Shown(eOptionsPane_Scripts));
    GUI_PageOptions& page = Open(false, false);
    EXPECT_EQ(Tab().Get(), 0);
    EXPECT_EQ(page.GetCurrentTab(), 0);
    EXPECT_TRUE(Shown(eOptionsPane_SystemConfiguration));
    EXPECT_FALSE(Shown(eOptionsPane_Scripts));
    page.SelectTab(9);
    EXPECT_EQ(page.GetCurrentTab(), 9);
}

// "Options Tab" is saved with the GUI's settings and read back by the next run's page.
TEST_F(GUI_PageOptionsTest, TheSelectedTabSurvivesARestart)
{
    Open(false, false).ShowPane(eOptionsPane_Devices, false);
    mDesk.reset();
    gGUIMixcore = nullptr;
    mSettings.reset();
    mSettings = std::make_unique<GUI_Mixcore>(mPreferences);
    gGUIMixcore = mSettings.get();
    EXPECT_EQ(Open(false, false).GetCurrentTab(), 6);
    EXPECT_TRUE(Shown(eOptionsPane_Devices));
}

// Which panes hear which hooks, in which order.
TEST_F(GUI_PageOptionsTest, TheHooksReachTheirPanes)
{
    Tab().Set(1);
    GUI_PageOptions& page = Open(false, true, true);
    page.OnConfigModeChanged(true);
    EXPECT_THAT(TakeHooks(), ElementsAre("1 config 1", "0 config 1", "3 config 1", "4 config 1",
                                         "6 config 1", "2 config 1"));
    page.OnRackStateChanged(2);
    EXPECT_THAT(TakeHooks(), ElementsAre("1 rack"));
    const CME_HWEnvironment environment;
    page.OnHWEnvironmentChanged(&environment);
    EXPECT_THAT(TakeHooks(), ElementsAre("0 hw", "1 hw", "2 hw", "3 hw", "4 hw", "5 hw", "6 hw",
                                         "7 hw", "8 hw", "9 hw"));
    for (int32_t code : {85, 63, 103, 142, 57, 7})
        page.OnPageCommand(code);
    EXPECT_THAT(TakeHooks(),
                ElementsAre("4 option 85", "7 option 63", "8 option 103", "6 option 142"));
    page.RefreshPanes();
    EXPECT_THAT(TakeHooks(), ElementsAre("4 option 88", "7 option 63", "1 activate 1"));
    Tab().Set(3);
    EXPECT_THAT(TakeHooks(), ElementsAre("1 activate 0", "4 activate 1"));
    page.DeactivatePanes();
    EXPECT_THAT(TakeHooks(), ElementsAre("4 activate 0"));
    page.OnConsoleStateChanged(true);
    page.OnConnectionStatusChanged();
    for (int32_t kind : {1, 8})
        page.OnOptionsNotice(kind);
    EXPECT_THAT(TakeHooks(), ElementsAre("4 state 1", "6 connection", "8 events 1", "8 events 8"));
    // The script engine's state redraws the scripts pane when it shows.
    Tab().Set(9);
    TakeHooks();
    page.OnStatusCodeChanged(2);
    EXPECT_THAT(TakeHooks(), ElementsAre("9 draw"));
}

// A control registered under an option code is redrawn when the option changes; the aux-pair
// link option redraws the snapshot aux scope's control as well.
TEST_F(GUI_PageOptionsTest, AnOptionRedrawsThePanesRegisteredUnderIt)
{
    GUI_PageOptions& page = Open(false, false);
    GUI_Pane* shown = page.GetPane(eOptionsPane_SystemConfiguration);
    auto* linked = new CountingPane(&page, shown, {0, 0}, {10, 10});
    auto* scope = new CountingPane(&page, shown, {20, 0}, {10, 10});
    page.SetOptionPane(57, linked);
    page.SetOptionPane(92, scope);
    Draw();
    linked->mDraws = scope->mDraws = 0;
    page.OnPageCommand(57);
    EXPECT_EQ(linked->mDraws, 1);
    EXPECT_EQ(scope->mDraws, 1);
    page.OnPageCommand(92);
    EXPECT_EQ(linked->mDraws, 1);
    EXPECT_EQ(scope->mDraws, 2);
}

// Labels and lines are placed from the content origin (the frame's width, the title bar's
// height); a right-aligned label ends at its x itself.
TEST_F(GUI_PageOptionsTest, TheSectionPlacesItsLabelsAndLinesFromTheContentOrigin)
{
    GUI_OptionsSection section(&Page(), Root(), {0, 0}, {300, 200}, "Title", 3, 20);
    EXPECT_EQ(section.GetLabelRect("Mix", {100, 30}, GUI_OptionsSection::cLabel_RightAligned),
              (Plt_Rect{3, 37, 100, 51}));
    EXPECT_EQ(section.GetLabelRect("Mix", {100, 30}, 0), (Plt_Rect{103, 37, 297, 51}));
    EXPECT_EQ(section.GetHorizontalLineRect(10, -5, 400), (Plt_Rect{3, 30, 297, 31}));
    EXPECT_EQ(section.GetVerticalLineRect(50, -5, 400), (Plt_Rect{53, 20, 54, 197}));
}

// Out-of-range sizes are reported and the section is still drawn.
TEST_F(GUI_PageOptionsTest, ASectionOutOfRangeIsReportedAndDrawn)
{
    auto* section = new GUI_OptionsSection(&Page(), Root(), {0, 0}, {100, 60}, "", 12, 40);
    section->SetColour(0x0000FF);
    const Plt_Bitmap screen = Draw();
    EXPECT_EQ(screen.Row(5)[50], Plt_ColourToPixel(0x0000FF));
    EXPECT_EQ(screen.Row(55)[5], Plt_ColourToPixel(0x0000FF));
    const std::string reports = TakeReports();
    EXPECT_THAT(reports, testing::HasSubstr("(mTitleBarHeight > 6) && (mTitleBarHeight < 30)"));
    EXPECT_THAT(reports, testing::HasSubstr("mBorderWidth<10"));
}
