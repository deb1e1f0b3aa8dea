// The plug-in rack's test view on the Plug-ins page, over a console of the test's making as an
// effect rack's host left it: its looks in rack and observer mode, the state texts, the presses of
// the header, the slot list (with Control and Control+Shift), the observers' titles, pages and
// knobs, and the effect-setting buttons, as the requests they send.
#include "GUI/Pages/PlugIns/GUI_TestPanes.h"

#include "GUI/Pages/PlugIns/GUIPage_PlugIns.h"
#include "GUI/Pages/PlugIns/GUI_EffectIconPane.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "LSCmn/Cmn_TestSupport.h"
#include "Mixcore/Public/Console/DM_ConsoleBlocks.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Vocabulary/DM_ConsoleConversions.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Platform/GUI/Kt_Pictures.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
constexpr Plt_Rect cTestViewFrame{0, 0, 1024, 675};

class GUI_RackTestViewTest : public KtStrip::PaneTest
{
protected:
    GUI_RackTestViewTest() : KtStrip::PaneTest(cTestViewFrame) {}

    void SetUp() override
    {
        KtStrip::PaneTest::SetUp();
        // The page's thumbnails come from a folder of the test's own.
        const std::string icons = Kt::HomeFolder() + "/Plug-In Icons/";
        std::filesystem::create_directories(icons);
        GUI_EffectIconPane::UseIconFolder(icons.c_str());
        {
            DM_EffectTypesLock lock;
            DM_EffectTypesBlock* block = mConsole->GetEffectTypesBlock();
            block->mCount = 0;
            for (const auto& [name, channels] :
                 {std::pair{"Reverb Hall", 2}, {"Channel Comp", 1}, {"Tape Echo", 2}})
            {
                DM_SharedEffectType& record = block->mRecords[block->mCount++];
                record = DM_SharedEffectType{};
                record.mAvailable = 1;
                record.mNumberInputs = channels;
                record.mNumberOutputs = channels;
                std::snprintf(record.mName, sizeof record.mName, "%s", name);
            }
        }
        // What a host leaves after it built two plug-ins and found no DSP for a third.
        mConsole->mRackState.SetValue(static_cast<EFX_RackState>(0));
        DM_PlugInRacksOn(*mConsole).SetValue(true);
        for (const auto& [slot, type, state] : {std::tuple{1, 1, 0}, {3, 2, 0}, {27, 3, 4}})
        {
            DM_RackSlot& record = mConsole->mRackSlots[slot - 1];
            record.mEffectType.SetValue(type);
            record.mActiveState.SetValue(static_cast<EFX_EffectState>(state));
        }
        mConsole->mRackSlots[2].mInCircuit.SetValue(false);
        mConsole->mRackSlots[26].mUserActive.SetValue(false);
        mConsole->mSelectedRackSlot.SetValue(3);
        // The main observer on slot 3, page 2 of 3, with a continuous and a discrete control.
        mConsole->mSurfaceMainPage.mTargetPage.SetValue(GUI_RackTest::PackTargetPage(3, 2, 3));
        SetControl(1, "Threshold", false, 0, 1, 0, "-12.0", "-12.0 dB");
        SetControl(2, "Ratio", true, 4, 0, GUI_RackTest::StepValue(3, 4), "8:1", "8.0 : 1");

        Cmn_TestSupport::SetTestModeLevel(1);
        mDesk.reset();
        mDesk =
            std::make_unique<KtGUI::PageDesk>(cTestViewFrame, std::make_unique<GUIPage_PlugIns>());
        mPage = static_cast<GUIPage_PlugIns*>(&mDesk->Page());
        mPage->RefreshPanes();
        mDesk->Pump();
        Take();
    }
    void TearDown() override
    {
        GUI_PopupMenu::CloseOpenMenu();
        mDesk->Pump();
        mDesk.reset();
        GUI_EffectIconPane::ForgetThumbnails();
        Cmn_TestSupport::SetTestModeLevel(0);
        KtStrip::PaneTest::TearDown();
    }
    void SetControl(int32_t inControl, const char* inName, bool inDiscrete, int32_t inSteps,
                    int32_t inMode, int32_t inValue, const char* inShort, const char* inLong)
    {
        auto& control = mConsole->mSurfaceMainPage.mControls[inControl - 1];
        DM_ObservedControlInfo info;
        info.mValid = 1;
        std::snprintf(info.mName, sizeof info.mName, "%s", inName);
        info.mDiscrete = inDiscrete ? 1 : 0;
        info.mNumberSteps = inSteps;
        info.mInfo = inMode;
        control.mInfo.SetValue(info);
        auto value = control.mValue.GetValue();
        value.mValue = inValue;
        std::snprintf(value.mShortText, sizeof value.mShortText, "%s", inShort);
        std::snprintf(value.mLongText, sizeof value.mLongText, "%s", inLong);
        control.mValue.SetValue(value);
    }
    // Control+Shift+T, which the page takes only in test mode.
    void ToggleView()
    {
        mDesk->Desk().KeyDown(kVK_LControl);
        mDesk->Desk().KeyDown(kVK_LShift);
        mDesk->Pump();
        mPage->SendMessage(kWM_KeyDown, 'T', 0);
        mDesk->Desk().KeyUp(kVK_LShift);
        mDesk->Desk().KeyUp(kVK_LControl);
        mDesk->Pump();
    }
    GUI_RackTestPane& View() { return *mPage->GetRackTestView(); }
    // A press of a pane at a point of its own, with the keys held.
    void Press(GUI_Pane* inPane, Plt_Point inAt, bool inControl = false, bool inShift = false)
    {
        if (inControl)
            mDesk->Desk().KeyDown(kVK_LControl);
        if (inShift)
            mDesk->Desk().KeyDown(kVK_LShift);
        mDesk->Pump();
        inPane->OnLButtonDown(0, inAt.x, inAt.y);
        if (inShift)
            mDesk->Desk().KeyUp(kVK_LShift);
        if (inControl)
            mDesk->Desk().KeyUp(kVK_LControl);
        mDesk->Pump();
    }
    // The requests as "id value" of their first word, in order.
    std::vector<std::string> Sent()
    {
        mDesk->Pump();
        std::vector<std::string> lines;
        for (const KtStrip::Bytes& bytes : Take())
        {
            const uint32_t id = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
            int32_t value = 0;
            if (bytes.size() >= 8)
                std::memcpy(&value, bytes.data() + 4, 4);
            else if (bytes.size() >= 5)
                value = bytes[4];
            lines.push_back(Name(id) + " " + std::to_string(value));
        }
        return lines;
    }
    std::string Name(uint32_t inID) const
    {
        for (int32_t slot = 1; slot <= 100; ++slot)
        {
            const DM_RackSlot& record = mConsole->mRackSlots[slot - 1];
            if (inID == record.mEffectType.GetPropertyID())
                return "type" + std::to_string(slot);
            if (inID == record.mUserActive.GetPropertyID())
                return "active" + std::to_string(slot);
            if (inID == record.mInCircuit.GetPropertyID())
                return "second" + std::to_string(slot);
        }
        if (inID == mConsole->mSelectedRackSlot.GetPropertyID())
            return "selected";
        if (inID == DM_PlugInRacksOn(*mConsole).GetPropertyID())
            return "racks on";
        if (inID == DM_RackPlugInWindowIsShowing(*mConsole).GetPropertyID())
            return "plug-in window";
        if (inID == mConsole->mSurfaceMainPage.mTargetPage.GetPropertyID())
            return "target";
        if (inID == mConsole->mEffectSettingCommand.GetPropertyID())
            return "setting";
        for (int32_t control = 0; control < 2; ++control)
        {
            if (inID == mConsole->mSurfaceMainPage.mControls[control].mSetValue.GetPropertyID())
                return "set" + std::to_string(control + 1);
            if (inID == mConsole->mSurfaceMainPage.mControls[control].mDefault.GetPropertyID())
                return "trigger" + std::to_string(control + 1);
        }
        return std::to_string(inID);
    }
    static std::string Target(int32_t inEffect, int32_t inPage)
    {
        return "target " + std::to_string(static_cast<int32_t>(
                               GUI_RackTest::PackTargetPage(inEffect, inPage, 0).mValue));
    }

    GUIPage_PlugIns* mPage = nullptr;
};
} // namespace

TEST(GUI_RackTest, StatesNamesAndTargetPagesAsTheViewShowsThem)
{
    EXPECT_EQ(GUI_RackTest::EffectStateName(-1), "undef");
    EXPECT_EQ(GUI_RackTest::EffectStateName(3), "noPI");
    EXPECT_EQ(GUI_RackTest::EffectStateName(11), "Wait");
    EXPECT_EQ(GUI_RackTest::RackStateName(10), "Inactive - Palisk Died");
    const DM_TargetEffectPage target = GUI_RackTest::PackTargetPage(100, -1, 254);
    EXPECT_EQ(target.mValue, (100u << 16) | (0xFFu << 8) | 254u);
    EXPECT_EQ(GUI_RackTest::TargetEffect(target), 100);
    EXPECT_EQ(GUI_RackTest::TargetPage(target), -1);
    EXPECT_EQ(GUI_RackTest::TargetTotalPages(target), 254);
    for (int32_t steps : {2, 3, 4, 7})
        for (int32_t step = 0; step < steps; ++step)
            EXPECT_EQ(DM_ValueToStepIndex(GUI_RackTest::StepValue(step, steps), steps), step)
                << step << " of " << steps;
}

TEST_F(GUI_RackTestViewTest, TheViewShowsTheRackAsItsHostLeftItAndItsObservers)
{
    EXPECT_FALSE(mPage->IsRackTestViewShown());
    ToggleView();
    ASSERT_TRUE(mPage->IsRackTestViewShown());
    EXPECT_TRUE(Kt::MatchesGolden(Draw(), "rack_test_view"));
    Press(&View(), {100, 8});
    EXPECT_EQ(View().GetMode(), GUI_RackTestPane::eMode_Observer);
    EXPECT_TRUE(Kt::MatchesGolden(Draw(), "rack_test_view_observer"));
    Press(&View(), {100, 8});
    EXPECT_EQ(View().GetMode(), GUI_RackTestPane::eMode_Settings);
    Press(&View(), {100, 8});
    EXPECT_EQ(View().GetMode(), GUI_RackTestPane::eMode_Rack);
    // Control on the mode bar asks for the plug-in window instead.
    Press(&View(), {100, 8}, true);
    EXPECT_THAT(Sent(), ElementsAre("plug-in window 1"));
    // Outside test mode the keys leave the view alone.
    Cmn_TestSupport::SetTestModeLevel(0);
    ToggleView();
    EXPECT_TRUE(mPage->IsRackTestViewShown());
}

TEST_F(GUI_RackTestViewTest, TheHeaderPagesTheSlotsAndSwitchesTheRack)
{
    GUI_RackTestHeader* header = View().GetHeader();
    for (int32_t first : {40, 80, 0})
    {
        Press(header, {10, 9});
        EXPECT_EQ(View().GetFirstSlot(), first);
    }
    Press(header, {40, 9});
    EXPECT_THAT(Sent(), ElementsAre("racks on 0"));
    Press(header, {150, 9});
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(GUI_RackTestViewTest, ThePressesOfTheSlotListAsk)
{
    GUI_RackSlotTestList* list = View().GetList();
    const struct
    {
        Plt_Point at;
        bool control;
        std::vector<std::string> sent;
    } presses[] = {
        {{10, 2 * 16 + 8}, false, {"selected 0"}},  // slot 3, the selected one
        {{10, 0 * 16 + 8}, false, {"selected 1"}},  // slot 1
        {{30, 26 * 16 + 8}, false, {"active27 1"}}, // slot 27's active switch (off)
        {{50, 2 * 16 + 8}, false, {"second3 1"}},   // slot 3's second switch (off)
        {{280, 0 * 16 + 8}, false, {}},             // the state cell
    };
    for (const auto& press : presses)
    {
        Press(list, press.at, press.control);
        EXPECT_EQ(Sent(), press.sent) << press.at.x << "," << press.at.y;
    }
    // From slot 81 the list ends at 100: nothing below its 20th row.
    Press(View().GetHeader(), {10, 9});
    Press(View().GetHeader(), {10, 9});
    Take();
    EXPECT_EQ(list->SlotAt(19 * 16 + 8), 100);
    EXPECT_EQ(list->SlotAt(20 * 16 + 8), 0);
    Press(list, {10, 20 * 16 + 8});
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_THAT(TakeReports(), HasSubstr("'IsRackSlotValid(effectNum)' failed"));
    // Control on slot 95's active switch sets 95 to 100 alike.
    Press(list, {30, 14 * 16 + 8}, true);
    EXPECT_THAT(Sent(), ElementsAre("active95 0", "active96 0", "active97 0", "active98 0",
                                    "active99 0", "active100 0"));
    // Control+Shift on an effect cell places the types in turn, without a menu.
    Press(list, {100, 16 * 16 + 8}, true, true);
    EXPECT_THAT(Sent(), ElementsAre("type97 1", "type98 2", "type99 3", "type100 1"));
    // The menu: None, then the types by channels; a choice with Control fills on.
    std::unique_ptr<GUI_PopupMenu> menu(list->BuildEffectMenu());
    std::vector<std::string> items;
    for (const KtStrip::MenuEntry& entry : KtStrip::AllMenuItems(*menu))
        items.push_back(entry.path + "=" + entry.answer);
    EXPECT_THAT(items, ElementsAre("None=0", "Mono=", "Mono/Channel Comp=2",
                                   "Stereo=", "Stereo/Reverb Hall=1", "Stereo/Tape Echo=3"));
    list->OnPopupText("2", 98, 1);
    EXPECT_THAT(Sent(), ElementsAre("type98 2", "type99 2", "type100 2"));
    list->OnPopupText("0", 5, 0);
    EXPECT_THAT(Sent(), ElementsAre("type5 0"));
}

TEST_F(GUI_RackTestViewTest, TheObserversTitlesPagesAndKnobsAsk)
{
    View().SetMode(GUI_RackTestPane::eMode_Observer);
    GUI_ObserverTestSubPanel* main = View().GetObserverPanel()->GetSubPanel(1);
    GUI_ObserverPagePane* pagePane = main->GetPagePane();
    GUI_ObserverTitlePane* title = main->GetTitlePane();
    // "P" on page 2 goes to 1; "N" below the total goes up; the page menu lists the pages.
    Press(pagePane, {6, 9});
    Press(pagePane, {91, 9});
    EXPECT_THAT(Sent(), ElementsAre(Target(3, 1), Target(3, 3)));
    mConsole->mSurfaceMainPage.mTargetPage.SetValue(GUI_RackTest::PackTargetPage(3, 3, 3));
    Press(pagePane, {91, 9});
    mConsole->mSurfaceMainPage.mTargetPage.SetValue(GUI_RackTest::PackTargetPage(3, 0, 3));
    Press(pagePane, {6, 9});
    EXPECT_THAT(Sent(), ElementsAre(Target(3, 3), Target(3, 0)));
    std::unique_ptr<GUI_PopupMenu> pages(pagePane->BuildPageMenu());
    EXPECT_THAT(KtStrip::MenuItems(*pages),
                ElementsAre("Page #0", "-", "Page # 1", "Page # 2", "Page # 3"));
    pagePane->OnPopupText("2", 0, 0);
    EXPECT_THAT(Sent(), ElementsAre(Target(3, 2)));
    // The title's menu names the slots with their plug-ins; a slot also becomes the selection.
    std::unique_ptr<GUI_PopupMenu> targets(title->BuildTargetMenu());
    const std::vector<KtStrip::MenuEntry> entries = KtStrip::AllMenuItems(*targets);
    ASSERT_GE(entries.size(), 4u);
    EXPECT_EQ(entries[0].path, "None");
    EXPECT_EQ(entries[1].path, "1-40");
    EXPECT_EQ(entries[2].path, "1-40/PI 1-1:  - Reverb Hall (stereo)");
    EXPECT_EQ(entries[3].path, "1-40/PI 1-2: ");
    title->OnPopupText("27", 0, 0);
    title->OnPopupText("0", 0, 0);
    EXPECT_THAT(Sent(), ElementsAre(Target(27, -1), "selected 27", Target(0, -1)));

    // Knobs: the discrete one steps and wraps, Control fires the trigger, the continuous one
    // follows a drag up, saturated.
    GUI_Pane* ratio = main->GetSubPanes()[1];
    GUI_Pane* threshold = main->GetSubPanes()[0];
    Press(ratio, {18, 18});
    ratio->OnLButtonUp(0, 18, 18);
    EXPECT_THAT(Sent(), ElementsAre("set2 " + std::to_string(GUI_RackTest::StepValue(0, 4))));
    Press(ratio, {18, 18}, true);
    EXPECT_THAT(Sent(), ElementsAre("trigger2 1"));
    Press(threshold, {18, 30});
    threshold->OnMouseMove(0, 18, 20, true);
    threshold->OnMouseMove(0, 18, -200, true);
    threshold->OnLButtonUp(0, 18, -200);
    EXPECT_THAT(Sent(), ElementsAre("set1 536870910", "set1 2147483647"));
}

TEST_F(GUI_RackTestViewTest, TheSettingButtonsSendTheirCommand)
{
    View().SetMode(GUI_RackTestPane::eMode_Settings);
    for (GUI_Pane* button : View().GetSettings()->GetSubPanes())
        button->OnLButtonDown(0, 5, 5);
    EXPECT_THAT(Sent(), ElementsAre("setting 0", "setting 1", "setting 2"));
}
