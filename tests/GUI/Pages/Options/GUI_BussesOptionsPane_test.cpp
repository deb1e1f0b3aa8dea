// The busses pane over a data model's console: its look in the bus modes, and the link editors:
// a link change that would clear plug-in routing or graphic EQs asks first, and the commit sends
// the recall-safe settings (the second bus taking the first's) before the links.
#include "GUI/Pages/Options/GUI_BusLinkEditor.h"
#include "GUI/Pages/Options/GUI_BussesOptionsPane.h"
#include "GUI/Pages/Options/GUI_OptionsSection.h"
#include "GUI/Pages/Options/GUI_PageOptions.h"

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Settings/GUI_SettingValue.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Panes/GUI_DrawLedger.h"
#include "LSCmn/Cmn_ScopeExit.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Model/DM_SnapshotScopes.h"
#include "Shared/LS_TestSupport.h"
#include "tests/GUI/Kt_TextLayout.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
constexpr Plt_Rect cBussesFrame{0, 0, 1024, 675};

class GUI_BussesOptionsPaneTest : public KtStrip::PaneTest
{
protected:
    GUI_BussesOptionsPaneTest() : KtStrip::PaneTest(cBussesFrame) {}

    // The Options page on its busses tab, built in the bus mode given.
    void Open(int32_t inBusMode, bool inConfigMode = true)
    {
        Configure([inBusMode](CME_ConfigDescriptor& d) { d.mBusConfigMode = inBusMode; });
        DM_ConfigModeSwitch(*mConsole).SetValue(inConfigMode);
        gGUIMixcore->mOptionsTab.Set(1);
        mDesk.reset();
        mDesk = std::make_unique<KtGUI::PageDesk>(
            cBussesFrame,
            std::make_unique<GUI_PageOptions>(&gGUIMixcore->mOptionsTab, true, false));
        auto& page = static_cast<GUI_PageOptions&>(mDesk->Page());
        page.OnConfigModeChanged(inConfigMode);
        mPane = static_cast<GUI_BussesOptionsPane*>(page.GetPane(eOptionsPane_Busses));
        Take();
    }
    GUI_BusLinkEditor& Editor(bool inAux) { return *mPane->GetLinkEditor(inAux); }
    DM_AudioStrip& Aux(int32_t inIndex)
    {
        return *static_cast<DM_AudioStrip*>(
            mConsole->GetStrip(DM_StripType(eStripType_Output_Aux, inIndex)));
    }
    static KtStrip::Bytes SafeRequest(const DM_PropertyBase& inProperty,
                                      const DM_SnapshotRecallSafe& inSafe)
    {
        KtStrip::Bytes bytes = KtStrip::Header(inProperty);
        const auto* raw = reinterpret_cast<const uint8_t*>(&inSafe);
        bytes.insert(bytes.end(), raw, raw + sizeof(inSafe));
        return bytes;
    }
    // The recall-safe requests, then one link request per pair, as a commit sends them.
    std::vector<KtStrip::Bytes> Commit(const DM_SnapshotRecallSafe& inSafe, bool inAux,
                                       const std::vector<bool>& inLinks)
    {
        std::vector<KtStrip::Bytes> sent = {SafeRequest(mConsole->mRecallSafe[0], inSafe),
                                            SafeRequest(mConsole->mRecallSafe[1], inSafe)};
        for (size_t pair = 0; pair < inLinks.size(); ++pair)
            sent.push_back(KtStrip::RawBool(
                GUI_BusLinkEditor::Link(*mConsole, inAux, static_cast<int32_t>(pair)),
                inLinks[pair]));
        return sent;
    }

    GUI_BussesOptionsPane* mPane = nullptr;
};
} // namespace

// The pane in the 16-aux mode, in configuration mode, with the first pair linked: every label
// whole and in its place.
TEST_F(GUI_BussesOptionsPaneTest, ThePaneLooksAsItsGoldenPictureWithNoTextCut)
{
    mConsole->mAuxBusPairLinks[0][0].SetValue(true);
    mConsole->mAuxBusPrePickOffPoints[2].SetValue(0);
    mConsole->mAuxBusPrePickOffPoints[5].SetValue(1);
    Open(eBusConfigMode_16AuxSends_MonoGroups);
    GUI_DrawLedger ledger;
    EXPECT_TRUE(Kt::MatchesGolden(Draw(), "options_busses"));
    EXPECT_THAT(KtGUI::TextLayoutFaults(ledger), IsEmpty());
}

// The bus mode decides the pairs, the pick-off columns and the names.
TEST_F(GUI_BussesOptionsPaneTest, TheBusModeDecidesThePairsAndTheNames)
{
    const struct
    {
        int32_t mMode;
        int32_t mBuses;
        const char* mTitle;
    } cases[] = {{eBusConfigMode_8AuxSends_StereoGroups, 8, "Auxiliaries"},
                 {eBusConfigMode_16AuxSends_MonoGroups, 16, "Auxiliaries"},
                 {eBusConfigMode_24AuxSends_VariableGroups, 24, "Auxiliaries & Variable Groups"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mMode);
        Open(c.mMode);
        EXPECT_EQ(mPane->GetNumberAuxBuses(), c.mBuses);
        EXPECT_EQ(Editor(true).GetNumberPairs(), c.mBuses / 2);
        EXPECT_STREQ(mPane->GetAuxSection()->GetTitle().c_str(), c.mTitle);
        GUI_DrawLedger ledger;
        Draw();
        EXPECT_THAT(KtGUI::TextLayoutFaults(ledger), IsEmpty());
    }
    // Only outside 24 bus mode may the stereo group mode change.
    EXPECT_FALSE(mPane->GetGroupModeChooser()->IsEnabled());
}

// Linking an aux pair whose first bus has an insert asks first; OK sends the recall-safe values,
// the second bus taking the first's, then the links.
TEST_F(GUI_BussesOptionsPaneTest, LinkingAnAuxPairWithAnInsertAsksAndOKCommits)
{
    Aux(0).mSWInsert[1].SetValue(7);
    DM_SnapshotRecallSafe safe;
    safe.SetSafe(4, DM_StripType(eStripType_Output_Aux, 0), true);
    mConsole->mRecallSafe[0].SetValue(safe);
    Open(eBusConfigMode_8AuxSends_StereoGroups);
    ASSERT_FALSE(mPane->GetOpenButton(true)->IsDisabled());
    mPane->GetOpenButton(true)->OnRelease();
    EXPECT_TRUE(Editor(true).IsVisible(false));
    EXPECT_TRUE(Editor(true).GetApplyButton()->IsDisabled()) << "nothing edited yet";
    Editor(true).SetEdited(0, true);
    ASSERT_FALSE(Editor(true).GetApplyButton()->IsDisabled());
    Editor(true).GetApplyButton()->OnRelease();

    GUI_BusLinkConfirmation* alert = Editor(true).GetConfirmation();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->IsOpen());
    EXPECT_STREQ(alert->GetTitle().c_str(), "Confirm Plug-In Routing Change");
    EXPECT_STREQ(alert->GetText().c_str(),
                 "Changing the Aux link state will clear some plug-in routing.");
    EXPECT_FALSE(Editor(true).IsVisible(false));
    EXPECT_THAT(Take(), IsEmpty()) << "nothing is sent before the answer";

    alert->OnRightButton();
    DM_SnapshotRecallSafe expected = safe;
    expected.SetSafe(4, DM_StripType(eStripType_Output_Aux, 1), true);
    EXPECT_EQ(Take(), Commit(expected, true, {true, false, false, false}));
    EXPECT_FALSE(alert->IsOpen());
}

// What a change would clear decides the question: nothing commits at once; a rack fed by a
// matrix asks with the matrix texts and Cancel sends nothing; unlinking never asks about the
// graphic EQs, and only pairs being linked copy their recall-safe settings.
TEST_F(GUI_BussesOptionsPaneTest, OnlyAChangeThatClearsSomethingAsks)
{
    DM_SnapshotRecallSafe safe;
    safe.SetSafe(0, DM_StripType(eStripType_Output_Aux, 2), true);
    mConsole->mRecallSafe[0].SetValue(safe);
    mConsole->mAuxBusPairLinks[0][1].SetValue(true);
    Open(eBusConfigMode_8AuxSends_StereoGroups);

    // Pair 1 (auxes 3 and 4) goes apart, pair 3 is linked: nothing is cleared.
    Editor(true).OpenEditor();
    Editor(true).SetEdited(1, false);
    Editor(true).SetEdited(3, true);
    Editor(true).ApplyChanges();
    EXPECT_FALSE(Editor(true).GetConfirmation()->IsOpen());
    EXPECT_EQ(Take(), Commit(safe, true, {false, false, false, true}));

    DM_EffectPatch patch;
    const DM_StripType matrix6(eStripType_Output_Matrix, 5);
    patch.InitAsStripOutput(matrix6, matrix6, false);
    mConsole->mRackSlots[40].mEffectPatch.SetValue(patch);
    Editor(false).OpenEditor();
    Editor(false).SetEdited(2, true);
    Editor(false).ApplyChanges();
    GUI_BusLinkConfirmation* alert = Editor(false).GetConfirmation();
    ASSERT_TRUE(alert->IsOpen());
    EXPECT_STREQ(alert->GetTitle().c_str(), "Confirm Plug-In Routing Change");
    EXPECT_STREQ(alert->GetText().c_str(),
                 "Changing the Matrix link state will clear some plug-in routing.");
    alert->OnLeftButton();
    EXPECT_FALSE(alert->IsOpen());
    EXPECT_EQ(alert->GetNumberPending(), 0);
    EXPECT_THAT(Take(), IsEmpty());
}

// The texts of the question, by what would be cleared and the bus mode.
TEST_F(GUI_BussesOptionsPaneTest, TheQuestionSaysWhatWouldBeCleared)
{
    const struct
    {
        bool mAux;
        bool mRouting;
        bool mGEQs;
        bool m24Bus;
        const char* mTitle;
        const char* mText;
    } cases[] = {
        {true, true, true, false, "Confirm Aux Linking Change",
         "Changing the Aux link state will clear some plug-in routing and some GEQs."},
        {true, false, true, true, "Confirm Aux Linking Change",
         "Changing the Aux or Variable Group link state will clear some GEQs."},
        {true, true, false, true, "Confirm Plug-In Routing Change",
         "Changing the Aux or Variable Group link state will clear some plug-in routing."},
        {false, true, true, false, "Confirm Matrix Linking Change",
         "Changing the Matrix link state will clear some plug-in routing and some GEQs."},
        {false, false, true, false, "Confirm Matrix Linking Change",
         "Changing the Matrix link state will clear some GEQs."},
    };
    for (const auto& c : cases)
    {
        GUI_BusLinkConfirmation alert(c.mAux);
        alert.Describe({c.mRouting, c.mGEQs}, c.m24Bus);
        EXPECT_STREQ(alert.GetTitle().c_str(), c.mTitle);
        EXPECT_STREQ(alert.GetText().c_str(), c.mText);
    }
}

// Outside configuration mode the editors cannot open, and turning it off closes an open one,
// dropping its edits; the follows-pan switch of a pair apart is disabled.
TEST_F(GUI_BussesOptionsPaneTest, ConfigurationModeGuardsTheEditors)
{
    Open(eBusConfigMode_8AuxSends_StereoGroups, false);
    EXPECT_TRUE(mPane->GetOpenButton(true)->IsDisabled());
    EXPECT_TRUE(mPane->GetOpenButton(false)->IsDisabled());

    auto& page = static_cast<GUI_PageOptions&>(mDesk->Page());
    DM_ConfigModeSwitch(*mConsole).SetValue(true);
    page.OnConfigModeChanged(true);
    Editor(true).OpenEditor();
    Editor(true).SetEdited(2, true);
    DM_ConfigModeSwitch(*mConsole).SetValue(false);
    page.OnConfigModeChanged(false);
    EXPECT_FALSE(Editor(true).IsVisible(false));
    EXPECT_THAT(Take(), IsEmpty());
    Editor(true).OpenEditor();
    EXPECT_FALSE(Editor(true).GetEdited(2)) << "a new edit starts from the console's links";
}

// A pending count beyond the kind's pairs is reported and leaves nothing to commit.
TEST_F(GUI_BussesOptionsPaneTest, ACountBeyondThePairsIsRefused)
{
    const uint8_t flags[13] = {1};
    GUI_BusLinkConfirmation matrix(false);
    matrix.SetPending(5, flags);
    EXPECT_EQ(matrix.GetNumberPending(), 0);
    GUI_BusLinkConfirmation aux(true);
    aux.SetPending(13, flags);
    EXPECT_EQ(aux.GetNumberPending(), 0);
    EXPECT_THAT(TakeReports(),
                testing::AllOf(
                    testing::HasSubstr(
                        "inNumberPairs >= 0 && inNumberPairs <= cMaxNumberMatrixOutputStripPairs"),
                    testing::HasSubstr(
                        "inNumberPairs >= 0 && inNumberPairs <= cMaxNumberAuxSendBusPairs")));
}

// A chooser lists its values in the range's direction with the current one ticked, and sends
// the one chosen in the property's size, also the value the stored choice would have hidden (0);
// a value outside its range sends nothing and has no name.
TEST_F(GUI_BussesOptionsPaneTest, TheChoosersListTheirValuesAndSendTheChosenOne)
{
    mConsole->mSoloOperationType.SetValue(ESoloOperationType(1));
    Open(eBusConfigMode_8AuxSends_StereoGroups);
    auto Menu = [](GUI_PopupMenuPane& inChooser)
    {
        int32_t a = 0, b = 0;
        std::unique_ptr<GUI_PopupMenu> menu(inChooser.BuildMenu(0, a, b));
        std::vector<std::string> items;
        for (uint32_t id = 1; id < menu->GetItemCount(); ++id)
        {
            const GUI_PopupMenuItem* item = menu->GetItem(id);
            items.push_back(std::string(item->mAnswerText.c_str()) + " " +
                            item->mDisplayText.c_str() +
                            ((item->mStyle & GUI_PopupMenuItem::eStyle_Checked) != 0 ? " *" : ""));
        }
        return items;
    };
    auto& solo = *mPane->GetSoloTypeChooser();
    EXPECT_THAT(Menu(solo), ElementsAre("0 PFL", "1 Stereo AFL *", "2 Solo In Place"));
    solo.OnPopupText("0", 0, 0);
    solo.OnPopupText("3", 0, 0);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(mConsole->mSoloOperationType, int32_t(0))));

    auto& mode = *mPane->GetGroupModeChooser();
    EXPECT_THAT(Menu(mode), ElementsAre("1 Simple Mode (All Mono/Stereo) *",
                                        "0 Expert Mode (Mixed Mono/Stereo)"));
    mode.OnPopupText("0", 0, 0);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::RawBool(DM_SimpleGroupPanningMode(*mConsole), false)));

    EXPECT_STREQ(solo.GetValueText(3).c_str(), "???");
    EXPECT_THAT(TakeReports(), testing::HasSubstr("inVal >= mFirstValue && inVal <= mLastValue"));
    EXPECT_STREQ(mode.GetValueText(2).c_str(), "???");
    EXPECT_THAT(TakeReports(), testing::HasSubstr("inVal <= mFirstValue && inVal >= mLastValue"));
}

// A chooser on an accessor reads and sets the value behind it, not the console.
TEST_F(GUI_BussesOptionsPaneTest, AChooserOnASettingSetsTheSetting)
{
    Open(eBusConfigMode_8AuxSends_StereoGroups);
    GUI_SettingValue<bool> setting{false};
    GUI_SettingValueAccessor<bool> accessor(setting);
    auto* button = new GUI_ActionButton(&mDesk->Page(), mPane, {0, 0},
                                        GUI_BussesOptionsPane::cSoloTypeBitmap, nullptr, 1, false);
    auto* chooser = GUI_OptionsValueChooser<bool>::OnButton(&accessor, 0, 1, {"12 Hour", "24 Hour"},
                                                            &mDesk->Page(), button);
    chooser->Update();
    EXPECT_STREQ(chooser->GetText().c_str(), "12 Hour");
    EXPECT_FALSE(chooser->IsEnabled()) << "a button without an action counts as disabled";
    chooser->OnPopupText("1", 0, 0);
    EXPECT_TRUE(setting.Get());
    chooser->Update();
    EXPECT_STREQ(chooser->GetText().c_str(), "24 Hour");
    EXPECT_THAT(Take(), IsEmpty());
}

// The monitor level waits for its enable flag (saying why while it is off) and the monitor delay
// for its in-circuit switch, which the lamp beside it toggles; option 50 is AFL following the
// auxes.
TEST_F(GUI_BussesOptionsPaneTest, TheMonitoringControlsWaitForTheirSwitches)
{
    const struct
    {
        bool mEnabled;
        bool mStandAlone;
        const char* mHelp;
    } cases[] = {{false, true, "This control is not available in standalone mode."},
                 {false, false, "Use the control surface to adjust Monitoring level."},
                 {true, false, ""}};
    // The tests after this one in the process run as the stand-alone editor again.
    const Cmn_ScopeExit standAlone([] { LS_TestSupport::SetInstallation(false, true); });
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mHelp);
        LS_TestSupport::SetInstallation(false, c.mStandAlone);
        DM_MonitorLevelEnabled(*mConsole).SetValue(c.mEnabled);
        Open(eBusConfigMode_8AuxSends_StereoGroups);
        EXPECT_EQ(mPane->GetMonitorEntry()->IsEnabled(), c.mEnabled);
        EXPECT_EQ(mPane->GetMonitorKnob()->IsEnabled(), c.mEnabled);
        EXPECT_STREQ(mPane->GetMonitorKnob()->GetHelpTextObject()->GetText().c_str(), c.mHelp);
    }

    DM_MonitorDelayIsInCircuit(*mConsole).SetValue(false);
    EXPECT_FALSE(mPane->GetDelayEntry()->IsEnabled());
    DM_MonitorDelayIsInCircuit(*mConsole).SetValue(true);
    EXPECT_TRUE(mPane->GetDelayEntry()->IsEnabled());
    static_cast<GUI_Button*>(mPane->GetDelaySwitch())->OnRelease();

    auto& page = static_cast<GUI_PageOptions&>(mDesk->Page());
    auto* aflFollows = static_cast<GUI_CheckboxButton*>(page.GetOptionPane(50));
    ASSERT_NE(aflFollows, nullptr);
    EXPECT_STREQ(aflFollows->GetLabel().c_str(), "AFL Follows Auxes");
    DM_AFLFollowsAux(*mConsole).SetValue(true);
    aflFollows->OnRelease();
    EXPECT_THAT(Take(), ElementsAre(KtStrip::RawBool(DM_MonitorDelayIsInCircuit(*mConsole), false),
                                    KtStrip::RawBool(DM_AFLFollowsAux(*mConsole), false)));
}

// The program's end takes every alert before the pages go: a link editor's question, made on
// first use, is not deleted a second time by its editor.
TEST_F(GUI_BussesOptionsPaneTest, TheProgramsEndTakesTheQuestionOnce)
{
    Aux(0).mSWInsert[1].SetValue(7);
    Open(eBusConfigMode_8AuxSends_StereoGroups);
    Editor(true).OpenEditor();
    Editor(true).SetEdited(0, true);
    Editor(true).ApplyChanges();
    ASSERT_NE(Editor(true).GetConfirmation(), nullptr);
    GUI_Alert::DestroyAll();
    EXPECT_EQ(Editor(true).GetConfirmation(), nullptr);
    mDesk.reset();
}
