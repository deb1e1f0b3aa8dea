// The Routing page's output panels over a console of the test's making: the direct outs with
// their pick-off points and the refusal past the output strips' limit, the masters with the
// monitor bus, the inserts with their diagonal drag, each panel's looks and read-out, and the
// output header's menus and its reveal of an output's user.
#include "GUI/Pages/Routing/GUI_DirectsRoutingPanel.h"
#include "GUI/Pages/Routing/GUI_InsertsRoutingPanel.h"
#include "GUI/Pages/Routing/GUI_MastersRoutingPanel.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Menus/GUI_TabListPane.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"
#include "Shared/LS_TestSupport.h"
#include "tests/GUI/Kt_TextLayout.h"
#include "tests/GUI/Pages/Routing/Kt_RoutingPageTest.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace
{
using namespace KtRouting;

// Packs the group above the low byte and the index into it, so Output(1, 4) passes 0x104. The
// index must stay below 256, or it would spill into the group, and the group must fit the four
// bits left of the twelve.
DM_PatchBayIO Output(int32_t inGroup, int32_t inIndex)
{
    DM_PatchBayIO io;
    io.SetFrom12Bits(static_cast<uint16_t>((inGroup << 8) | inIndex), false);
    return io;
}

// Side 0 is the left one and any other number the right. With inDirect the output carries the
// strip's direct out, without it the strip's own output; the panels and the output header treat
// the two differently.
DM_OutputUser UserOf(DM_StripType inStrip, int32_t inSide, bool inDirect)
{
    DM_OutputUser user;
    user.InitAsStripOutput(inStrip, inSide == 0 ? eSide_Left : eSide_Right, inDirect);
    return user;
}

// The texts that reach a bool property, as an alert's watcher sees them.
class TextWatcher : public DM_ValueChangedBehavior<bool>
{
public:
    // The list is shared, not copied: several watchers can write into one list, and the test can
    // still read it whatever becomes of the watchers.
    explicit TextWatcher(std::shared_ptr<std::vector<std::string>> inTexts) : mTexts(inTexts) {}
    // Changes of the value are ignored on purpose, so that the list holds texts and nothing else.
    void OnValueChanged(DM_Property<bool>*, const bool*) override {}
    void OnText(const Cmn_String& inText) override { mTexts->push_back(inText.c_str()); }

private:
    std::shared_ptr<std::vector<std::string>> mTexts;
};

// A click here sends a command and leaves the console's own values as they were. A test that needs
// the result on the page therefore writes it into the console itself, with Assign or SetValue,
// before it goes on. Take hands over what was sent since it was last called, which is why the
// order of clicks and Takes matters throughout.
class GUI_OutputPatchbaysTest : public PageTest
{
protected:
    // Switches the page to a panel and throws away what that sent, so that the next Take holds
    // just the messages of the test's own action. Settings and hardware are best set before this
    // call, because it draws.
    void Show(int32_t inPanel)
    {
        gGUIMixcore->mRoutingTab.Set(inPanel);
        Draw();
        Take();
    }
    // Reads the whole table, changes one output and writes the table back, so earlier assignments
    // stay. This plays the part of the data model's answer to a command.
    void Assign(DM_PatchBayIO inOutput, DM_OutputUser inUser)
    {
        DM_OutputAssignments assignments = mConsole->mOutputAssignments.GetValue();
        assignments.SetAssignment(inOutput, inUser);
        mConsole->mOutputAssignments.SetValue(assignments);
        Draw();
    }
    // The exact bytes that a click on a grid should send. An empty DM_StripType with inMonitor
    // false frees the output; the same empty strip with inMonitor true gives it to the monitor
    // bus.
    KtStrip::Bytes Command(DM_StripType inStrip, ESide inSide, bool inDirect, DM_PatchBayIO inOut,
                           bool inMonitor)
    {
        return KtStrip::Raw(
            mConsole->mStripOutputAssignCommand,
            DM_StripOutputAssignCommand(inStrip, inSide, inDirect, inOut, inMonitor));
    }
    // Puts the current cell at inCell, refreshes the display's texts by hand and joins its three
    // parts. A row of -1 stands for the column's label. An empty part still leaves its separator,
    // as in "Kick (Ch 1) | to | ".
    std::string ReadOut(int32_t inPanel, GUI_SettingPair inCell)
    {
        GUI_RoutingPanel& panel = PanelOf(inPanel);
        panel.GetSettings()->mPosition.Set(inCell);
        panel.GetRouteDisplay()->UpdateTexts();
        const GUI_RouteDisplay& display = *panel.GetRouteDisplay();
        return std::string(display.GetLeftText().c_str()) + " | " +
               display.GetMiddleText().c_str() + " | " + display.GetRightText().c_str();
    }
    // A range whose two ends are the same output gives the label of that single output.
    static std::string Label(DM_PatchBayIO inIO)
    {
        return DM_PatchBayIO::FormatRangeLabel(inIO, inIO, false, false, false).c_str();
    }
    // Every output strip's side that the console has, stereo ones both, in master order.
    std::vector<std::pair<DM_StripType, int32_t>> MasterSides()
    {
        // Each strip adds its left side and then its right, so sides[0] and sides[1] are the first
        // strip's and sides[2] is the second strip's left.
        std::vector<std::pair<DM_StripType, int32_t>> sides;
        for (EStripType type :
             {eStripType_Output_LCR, eStripType_Output_Group, eStripType_Output_Aux,
              eStripType_Output_Matrix, eStripType_Output_ZK})
            for (int32_t index = 0; index < mConsole->GetNumberStrips(type); ++index)
            {
                const DM_StripType strip(type, index);
                // This changes the console as well as reading it: the strips must be stereo for
                // their right sides to have rows of their own, so that row n of the panel matches
                // sides[n].
                mConsole->GetStrip(strip)->mIsStereo.SetValue(true);
                sides.push_back({strip, 0});
                sides.push_back({strip, 1});
            }
        return sides;
    }
};
} // namespace

// ---- Direct outs

TEST_F(GUI_OutputPatchbaysTest, ADirectOutIsPatchedByAClickAndTakenBackByAClickOnItsLitCell)
{
    Show(eRoutingPanel_Directs);
    const DM_StripType kick(eStripType_Input_MicLine, 0);
    Click({0, 2});
    EXPECT_THAT(Take(), ElementsAre(Command(kick, eSide_Left, true, Output(1, 2), false)));
    // The click above only sent its command, so the assignment is made here; without it the cell
    // would stay unlit and the second click would connect again instead of freeing the output.
    Assign(Output(1, 2), UserOf(kick, 0, true));
    EXPECT_TRUE(PanelOf(eRoutingPanel_Directs).GetGrid()->IsConnected(0, 2));
    Click({0, 2});
    // Taking back names no strip: the output alone says what is freed.
    EXPECT_THAT(Take(),
                ElementsAre(Command(DM_StripType(), eSide_Left, true, Output(1, 2), false)));

    // Ch 3's right side on an output that Ch 2 uses: the grids' question first.
    Assign(Output(1, 5), UserOf(DM_StripType(eStripType_Input_MicLine, 1), 0, true));
    // Ch 1 and Ch 2 take a row each and Ch 3, with two sides, takes rows 2 and 3, so row 3 is its
    // right side.
    Click({3, 5});
    GUI_Alert* question = GUIPatchbayGrid::GetConfirmation();
    ASSERT_TRUE(question != nullptr && question->IsOpen());
    EXPECT_THAT(question->GetText().c_str(), HasSubstr("is already assigned to Ch 2"));
    // Nothing may be sent while the question is open; the command goes out once the right button
    // is pressed.
    EXPECT_THAT(Take(), IsEmpty());
    question->OnRightButton();
    EXPECT_THAT(Take(), ElementsAre(Command(DM_StripType(eStripType_Input_MicLine, 2), eSide_Right,
                                            true, Output(1, 5), false)));
}

TEST_F(GUI_OutputPatchbaysTest, AnOutputStripPastTheLimitIsRefusedWithTheMessageButMayUnpatch)
{
    // 51 other output-strip sides on outputs (past the stage's) already: the first main's left
    // side may not drive a direct out.
    const auto sides = MasterSides();
    // The loop below reads up to sides[51 + 1], which is sides[52], so at least 53 sides are
    // needed.
    ASSERT_GT(sides.size(), 52u);
    DM_OutputAssignments assignments;
    // Fills outputs 61 to 111 with sides[2] to sides[52]. The first main's two sides are left out,
    // so a direct out from its left side would make the 52nd side in use.
    for (int32_t n = 1; n <= 51; ++n)
        assignments.SetNthAssignment(
            n + 60, UserOf(sides[size_t(n) + 1].first, sides[size_t(n) + 1].second, false));
    mConsole->mOutputAssignments.SetValue(assignments);
    // Selects the tab with the output strips before the panel is shown; the check of row 0 below
    // makes sure that the rows really follow the order of MasterSides.
    PanelOf(eRoutingPanel_Directs).GetSettings()->mVerticalTab.Set(4);
    Show(eRoutingPanel_Directs);
    ASSERT_TRUE(PanelOf(eRoutingPanel_Directs).GetRowTable()->GetRowStrip(0) == sides[0].first);
    Click({0, 7});
    GUI_Alert* alert = GUI_DirectsPatchbay::GetLimitAlert();
    ASSERT_TRUE(alert != nullptr && alert->IsOpen());
    EXPECT_STREQ(alert->GetTitle().c_str(), "Too Many Direct Outs");
    EXPECT_EQ(alert->GetText(), Cmn_String("Only 51 output channels can drive direct outs.  You "
                                           "are attempting to use 52 output channels."));
    // The refusal comes before the command: the message is up and the data model has heard
    // nothing.
    EXPECT_THAT(Take(), IsEmpty());
    alert->Close();

    // A side already on outputs counts once: its direct out is let through; taking one back
    // never asks the limit.
    Click({2, 7});
    EXPECT_THAT(Take(),
                ElementsAre(Command(sides[2].first, eSide_Left, true, Output(1, 7), false)));
    // The local table still holds the 51 sides, and this adds the first main's left as the 52nd.
    // The console is now past the limit, yet the click on the lit cell must free the output
    // without the message.
    assignments.SetAssignment(Output(1, 9), UserOf(sides[0].first, 0, true));
    mConsole->mOutputAssignments.SetValue(assignments);
    Draw();
    Click({0, 9});
    // Close hides the alert but leaves the object in place, so the same pointer can be asked again
    // here.
    EXPECT_FALSE(alert->IsOpen());
    EXPECT_THAT(Take(),
                ElementsAre(Command(DM_StripType(), eSide_Left, true, Output(1, 9), false)));
}

// The limit's message goes with its window, as every alert does at the program's end; the next
// refusal makes it again.
TEST_F(GUI_OutputPatchbaysTest, TheLimitMessageComesBackAfterItsWindowTookIt)
{
    const auto sides = MasterSides();
    ASSERT_GT(sides.size(), 52u);
    DM_OutputAssignments assignments;
    // The same 51 sides as in the test above, again without the first main's, so that a click on
    // row 0 is refused in both rounds.
    for (int32_t n = 1; n <= 51; ++n)
        assignments.SetNthAssignment(
            n + 60, UserOf(sides[size_t(n) + 1].first, sides[size_t(n) + 1].second, false));
    mConsole->mOutputAssignments.SetValue(assignments);
    PanelOf(eRoutingPanel_Directs).GetSettings()->mVerticalTab.Set(4);
    Show(eRoutingPanel_Directs);
    // The first round makes the message and loses it; the second shows that the click makes a new
    // one and does not reach for the old.
    for (int round = 1; round <= 2; ++round)
    {
        SCOPED_TRACE(round);
        Click({0, 7});
        GUI_Alert* alert = GUI_DirectsPatchbay::GetLimitAlert();
        ASSERT_TRUE(alert != nullptr && alert->IsOpen());
        EXPECT_STREQ(alert->GetTitle().c_str(), "Too Many Direct Outs");
        EXPECT_THAT(Take(), IsEmpty());
        GUI_Alert::DestroyAll();
        // After DestroyAll the pointer held above is dead and must not be used. The getter has to
        // answer null, since the next click relies on that to know that a new alert is needed.
        EXPECT_EQ(GUI_DirectsPatchbay::GetLimitAlert(), nullptr);
    }
}

// The middle text is fixed, so the cases differ in their ends: no output gives an empty right
// part, one gives its label, and several give the first one's label with a star.
TEST_F(GUI_OutputPatchbaysTest, TheDirectsRouteDisplayNamesTheFirstOutputOrThePlugInFed)
{
    Show(eRoutingPanel_Directs);
    const DM_StripType kick(eStripType_Input_MicLine, 0);
    EXPECT_EQ(ReadOut(eRoutingPanel_Directs, {0, 0}), "Kick (Ch 1) | to | ");
    Assign(Output(1, 4), UserOf(kick, 0, true));
    EXPECT_EQ(ReadOut(eRoutingPanel_Directs, {0, 0}), "Kick (Ch 1) | to | " + Label(Output(1, 4)));
    Assign(Output(1, 6), UserOf(kick, 0, true));
    // Kick now drives outputs 4 and 6 of the group: the lower one is named and the star stands for
    // the rest.
    EXPECT_EQ(ReadOut(eRoutingPanel_Directs, {0, 0}),
              "Kick (Ch 1) | to | " + Label(Output(1, 4)) + "*");

    // No output, but the plug-in in rack slot 3 is fed from Ch 2's direct out.
    DM_EffectPatch patch;
    patch.InitAsStripOutput(DM_StripType(eStripType_Input_MicLine, 1),
                            DM_StripType(eStripType_Output_Aux, 0), true);
    // Index 2 is the third slot, which the display writes as "PI 1-3 " with a blank at its end.
    mConsole->mRackSlots[2].mEffectPatch.SetValue(patch);
    EXPECT_EQ(ReadOut(eRoutingPanel_Directs, {1, 0}), "Ch 2 | to | PI 1-3 ");

    // Over a column's label: who uses the output.
    EXPECT_EQ(ReadOut(eRoutingPanel_Directs, {-1, 4}), "Kick | to | " + Label(Output(1, 4)));
    // Nobody uses this output, so the left part is empty while the output itself is still named.
    EXPECT_EQ(ReadOut(eRoutingPanel_Directs, {-1, 5}), " | to | " + Label(Output(1, 5)));
}

TEST_F(GUI_OutputPatchbaysTest, ThePickOffMenuOffersTheStripsPointsAndSetsTheChosenOne)
{
    Show(eRoutingPanel_Directs);
    auto& rows = static_cast<GUI_DirectsVLabels&>(*PanelOf(eRoutingPanel_Directs).GetRowTable());
    // Set before the menu is built, because the mark is expected on the item of the current point,
    // here the third.
    Channel(0).mDirectOutPickOffPoint.SetValue(2);
    const auto items = [&](int32_t inRow)
    {
        // The menu comes back as the caller's to delete, hence the unique_ptr.
        std::unique_ptr<GUI_PopupMenu> menu(rows.BuildPickOffMenu(inRow));
        std::vector<std::string> texts;
        for (const KtStrip::MenuEntry& entry : KtStrip::AllMenuItems(*menu))
            texts.push_back(entry.path + (entry.marks != 0 ? " *" : "") + " = " + entry.answer);
        // Each line reads path, a star if the item is marked, then the answer that choosing it
        // would give, so one comparison covers the wording, the mark and the answer.
        return texts;
    };
    const std::string point2 =
        mConsole->GetPickOffPointName(DM_StripType(eStripType_Input_MicLine, 0), 2, false, false)
            .c_str();
    EXPECT_THAT(items(0),
                ElementsAre(HasSubstr("= DirectsVLabels0"), "Insert Return = DirectsVLabels1",
                            point2 + " * = DirectsVLabels2"));
    // The number at the end of the answer is the point: "DirectsVLabels1" sends 1 to the channel's
    // property.
    rows.OnPopupText("DirectsVLabels1", 0, 0);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(Channel(0).mDirectOutPickOffPoint, int32_t(1))));
    // A number past the last choice is reported and not sent, while a text without the expected
    // beginning, as further below, is simply passed over.
    rows.OnPopupText("DirectsVLabels9", 0, 0);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_THAT(TakeReports(), HasSubstr("index <= eExternalSourcePickOffPoint_LastChoice"));
    rows.OnPopupText("Something else", 0, 0);
    EXPECT_THAT(Take(), IsEmpty());
}

// ---- Masters

TEST_F(GUI_OutputPatchbaysTest, TheMonitorBusPatchesWithItsFlagAndAClickOnItsLitCellFreesIt)
{
    Show(eRoutingPanel_Masters);
    GUI_RoutingVLabelTable& rows = *PanelOf(eRoutingPanel_Masters).GetRowTable();
    // The mains, then the monitor bus's two sides.
    const int32_t mains = mConsole->GetNumberStrips(eStripType_Output_LCR);
    ASSERT_EQ(rows.GetRowEntry(mains).mKind, GUI_RoutingVLabelTable::cMonitorKind);
    EXPECT_EQ(rows.GetRowText(mains), Cmn_String("Monitor"));
    Click({mains, 3});
    EXPECT_THAT(Take(),
                ElementsAre(Command(DM_StripType(), eSide_Left, false, Output(1, 3), true)));
    DM_OutputUser monitor;
    monitor.InitAsMonitorBus(eSide_Left);
    Assign(Output(1, 3), monitor);
    EXPECT_EQ(ReadOut(eRoutingPanel_Masters, {mains, 0}),
              "Monitor L | to | " + Label(Output(1, 3)));
    Click({mains, 3});
    // The same command as before except for the flag, which is now false: the output goes to
    // nobody.
    EXPECT_THAT(Take(),
                ElementsAre(Command(DM_StripType(), eSide_Left, false, Output(1, 3), false)));

    // A main's output is its strip's, never a direct out.
    Click({0, 1});
    EXPECT_THAT(Take(), ElementsAre(Command(DM_StripType(eStripType_Output_LCR, 0), eSide_Left,
                                            false, Output(1, 1), false)));
}

TEST_F(GUI_OutputPatchbaysTest, WithoutPersonalMixesTheirTabGoesAndTheirRowsWithIt)
{
    GUI_RoutingPanel& masters = PanelOf(eRoutingPanel_Masters);
    EXPECT_TRUE(masters.GetVerticalTabs()->IsTabVisible(1));
    // The environment is copied, changed in one field and written back whole, so the rest of the
    // console's hardware stays as the fixture set it.
    CME_HWEnvironment environment = mConsole->mCurrentHWEnvironment.GetValue();
    environment.mMainRackType = 2; // the TN48 main rack: no personal mixes
    mConsole->mCurrentHWEnvironment.SetValue(environment);
    ASSERT_EQ(mConsole->GetNumberStrips(eStripType_Output_ZK), 0);
    // The setting keeps tabs as bits, so 2 is the tab with index 1, the very one about to vanish.
    // With it still selected the panel must show no rows, not rows of strips that do not exist.
    masters.GetSettings()->mVerticalTab.Set(2);
    // The changed environment is not announced to the page in this test, so the page is asked
    // directly to look again at which tabs it can offer.
    mPage->RefreshPanelAvailability();
    Draw();
    EXPECT_FALSE(masters.GetVerticalTabs()->IsTabVisible(1));
    EXPECT_EQ(masters.GetRowTable()->GetNumberRows(), 0);
}

// ---- Inserts

TEST_F(GUI_OutputPatchbaysTest, AnInsertsDragPatchesOneDiagonalCellAColumn)
{
    // A drag here moves one row and one column at a time, since an insert takes one place for each
    // strip side. A drag that stays in its row or its column therefore patches nothing, unlike the
    // line that the plain grid draws.
    Show(eRoutingPanel_Inserts);
    GUIPatchbayGrid& grid = *PanelOf(eRoutingPanel_Inserts).GetGrid();
    ASSERT_GE(grid.GetColumnCount(), 4);
    const auto inserts = [&]
    {
        // Turns the sent messages back into lines such as "ch1L" and an output's label. Each
        // message is held against the insert property of both sides of the first eight channels;
        // messages about anything else are passed over.
        std::vector<std::string> lines;
        for (const KtStrip::Bytes& bytes : Take())
            for (int32_t channel = 0; channel < 8; ++channel)
                for (int32_t side = 0; side < 2; ++side)
                {
                    const KtStrip::Bytes header =
                        KtStrip::Header(Channel(channel).mHWInsertPatch[side]);
                    // The size is checked first, so the comparison and the two value bytes below
                    // stay inside the message.
                    if (bytes.size() != 6 ||
                        !std::equal(header.begin(), header.end(), bytes.begin()))
                        continue;
                    // The value follows a four-byte header, low byte first: bytes 0x02 and 0x01
                    // make 0x0102.
                    const DM_PatchBayIO io =
                        DM_PatchBayIO::FromRaw(static_cast<uint16_t>(bytes[4] | (bytes[5] << 8)));
                    lines.push_back("ch" + std::to_string(channel + 1) + (side ? "R " : "L ") +
                                    (io.IsNone() ? std::string("none") : Label(io)));
                }
        return lines;
    };
    // The labels are taken from the panel's own columns, so the cases hold whichever outputs the
    // fixture's hardware puts there.
    const GUI_RoutingHLabelTable& columns = *PanelOf(eRoutingPanel_Inserts).GetColumnTable();
    const auto out = [&](int32_t inColumn)
    {
        return Label(columns.GetIOAt(inColumn));
    };
    const struct
    {
        const char* name;
        GUI_PatchbayCell from, to;
        // The patches in the order the drag reaches them. From {1, 3} to {0, 0} the first cell is
        // row 1, column 3 and the next row 0, column 2; the one after would be row -1, so the drag
        // ends after two although the pointer went three columns.
        std::vector<std::string> patches;
    } cases[] = {
        {"two right, two down: three cells",
         {0, 0},
         {2, 2},
         {"ch1L " + out(0), "ch2L " + out(1), "ch3L " + out(2)}},
        {"along a row: nothing", {4, 0}, {4, 3}, {}},
        {"along a column: nothing", {4, 1}, {7, 1}, {}},
        {"up and left, stopped at the top", {1, 3}, {0, 0}, {"ch2L " + out(3), "ch1L " + out(2)}},
    };
    // This switch counts as Alt held, so the grid applies at once and no question can hold back a
    // case.
    mConsole->mStateSwitches[cDM_FirstResetToDefaultSwitch].SetValue(true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Drag(c.from, c.to);
        EXPECT_EQ(inserts(), c.patches);
        EXPECT_THAT(grid.GetPending(), IsEmpty());
    }
    // A lit cell takes its side's insert away.
    Channel(0).mHWInsertPatch[0].SetValue(columns.GetIOAt(1));
    // The insert was set straight in the console, so the page is drawn before the click falls on
    // its lit cell.
    Draw();
    Click({0, 1});
    EXPECT_THAT(inserts(), ElementsAre("ch1L none"));
    // The click sent "none", but the console still holds the old insert, so the read-out goes on
    // naming it.
    EXPECT_EQ(ReadOut(eRoutingPanel_Inserts, {0, 0}), "Kick (Ch 1) | to/from | " + out(1));
}

// ---- Looks and the output header

TEST_F(GUI_OutputPatchbaysTest, EachOutputPanelLooksAsItsGoldenPicture)
{
    // Analog output cards in the stage rack's output slots.
    for (int32_t card = 0; card < 6; ++card)
        mHardware->mOutputCards[card] = eStageIOCard_AnalogOutput;
    // The cards were changed in the hardware behind the page's back; this makes it look at them
    // again before the pictures are taken.
    mPage->RefreshPanelAvailability();
    const DM_StripType kick(eStripType_Input_MicLine, 0);
    DM_OutputAssignments assignments;
    assignments.SetAssignment(Output(1, 1), UserOf(kick, 0, true));
    assignments.SetAssignment(Output(1, 4),
                              UserOf(DM_StripType(eStripType_Output_LCR, 0), 0, false));
    mConsole->mOutputAssignments.SetValue(assignments);
    Channel(1).mHWInsertPatch[0].SetValue(Output(ePatchBayType_FOH, 2));
    // Each panel is paired with the name of its picture. All of them are drawn from the one set of
    // assignments made above, so a change there touches all three pictures.
    for (const auto& [panel, golden] : {std::pair{eRoutingPanel_Masters, "routing_page_masters"},
                                        std::pair{eRoutingPanel_Directs, "routing_page_directs"},
                                        std::pair{eRoutingPanel_Inserts, "routing_page_inserts"}})
    {
        SCOPED_TRACE(golden);
        Show(panel);
        EXPECT_TRUE(Kt::MatchesGolden(PageImage(), golden));
    }
}

TEST_F(GUI_OutputPatchbaysTest, EveryOutputPanelsTextsStandWholeAndClear)
{
    for (int32_t card = 0; card < 6; ++card)
        mHardware->mOutputCards[card] = eStageIOCard_AnalogOutput;
    Assign(Output(1, 4), UserOf(DM_StripType(eStripType_Input_MicLine, 1), 0, true));
    Channel(1).mHWInsertPatch[0].SetValue(Output(ePatchBayType_FOH, 2));
    // A caption of a run that the view shows in part is cut, as its columns are.
    const std::vector<KtGUI::TextAllowance> scrolled = {
        {"a caption of a run the view shows in part", [](const GUI_DrawLedger::Text& inText)
         {
             // The allowance is for the column header alone; a cut text in any other pane still
             // counts as a fault.
             if (dynamic_cast<const GUI_RoutingHLabelTable*>(inText.pane) == nullptr)
                 return false;
             const Plt_Rect view = inText.pane->GetClipRect();
             // Sideways cuts are let through and no others: a caption that starts at 190 in a view
             // that starts at 200 passes, but one cut at its top or bottom does not.
             return inText.box.left < view.left || inText.box.right > view.right;
         }}};
    for (int32_t panel : {eRoutingPanel_Masters, eRoutingPanel_Directs, eRoutingPanel_Inserts})
    {
        SCOPED_TRACE(panel);
        Show(panel);
        PanelOf(panel).GetSettings()->mPosition.Set({1, 4});
        Draw();
        // The ledger is made after a first draw has settled the new position, so the texts it is
        // judged by are those of the second draw.
        GUI_DrawLedger ledger;
        Draw();
        EXPECT_THAT(KtGUI::TextLayoutFaults(ledger, scrolled), IsEmpty());
    }
}

// A click on a column's label leads to whoever uses the output: the panel is chosen by whether the
// output is a direct out, the vertical tab by the strip's type and the horizontal tab by the
// output's group.
TEST_F(GUI_OutputPatchbaysTest, AClickOnAUsedOutputsLabelShowsItsUsersPanelAndTabs)
{
    Show(eRoutingPanel_Inserts);
    const DM_StripType fxReturn(eStripType_Input_FXReturn, 0);
    Assign(Output(1, 2), UserOf(fxReturn, 0, true));
    Assign(Output(ePatchBayType_FOHMisc, 4),
           UserOf(DM_StripType(eStripType_Output_Matrix, 1), 0, false));
    Show(eRoutingPanel_Directs);
    // The labels stand at (150, 103) of the panel, the captions above y 24 in them.
    const auto clickLabel = [&](int32_t inColumn)
    {
        // Time is moved on before each click so that no two come close together.
        mDesk->Desk().Advance(1000);
        // The panel stands at (194, 56) of the screen and a column is 20 wide. For column 2 the
        // click falls at x 194 + 150 + 40 + 10 = 394 and y 199, which is 40 into the labels and so
        // below the captions.
        mDesk->Desk().Click(194 + 150 + inColumn * 20 + 10, 56 + 103 + 40);
        Draw();
    };
    clickLabel(0);
    EXPECT_EQ(gGUIMixcore->mRoutingTab.Get(), eRoutingPanel_Directs) << "an unused output";
    clickLabel(2);
    GUI_PatchbaySettings& directs = *PanelOf(eRoutingPanel_Directs).GetSettings();
    // The output carries a direct out, so the panel stays; only its tabs move, to the effect
    // returns and the stage.
    EXPECT_EQ(gGUIMixcore->mRoutingTab.Get(), eRoutingPanel_Directs);
    EXPECT_EQ(directs.mVerticalTab.Get(), 2);
    EXPECT_EQ(directs.mHorizontalTab.Get(), 1);

    // A matrix's main output on the 2-track: the masters with the matrices and the front of house.
    directs.mHorizontalTab.Set(4);
    // The columns follow the horizontal tab, so the panel is drawn before the search; otherwise
    // the 2-track's column might not be there to find.
    Draw();
    const GUI_RoutingHLabelTable& columns = *PanelOf(eRoutingPanel_Directs).GetColumnTable();
    int32_t twoTrack = -1;
    for (int32_t column = 0; column < columns.GetNumberColumns(); ++column)
        if (columns.GetIOAt(column) == Output(ePatchBayType_FOHMisc, 4))
            twoTrack = column;
    ASSERT_GE(twoTrack, 0);
    clickLabel(twoTrack);
    GUI_PatchbaySettings& masters = *PanelOf(eRoutingPanel_Masters).GetSettings();
    EXPECT_EQ(gGUIMixcore->mRoutingTab.Get(), eRoutingPanel_Masters);
    EXPECT_EQ(masters.mVerticalTab.Get(), 4);
    EXPECT_EQ(masters.mHorizontalTab.Get(), 4);
    // Showing a user is a matter of the page alone and must send the console nothing.
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(GUI_OutputPatchbaysTest, TheANetAndMADICaptionsMenusLinkPairsAndSetTheFormat)
{
    MakeFiveCardSystem();
    // An A-Net pair in the first two output slots (G and H, after the six input slots).
    mHardware->mOutputCards[0] = eStageIOCard_ANetOutput;
    mHardware->mOutputCards[1] = eStageIOCard_ANetOutput2;
    mConsole->mStageOutputCards[0].SetValue(eStageIOCard_ANetOutput);
    mConsole->mStageOutputCards[1].SetValue(eStageIOCard_ANetOutput2);
    // Card 1, pair 2, both counted from 0: 8 outputs of the first card and 4 of the second come
    // before it, so it is columns 12 and 13 and the menu's "Link Outputs 13-14".
    DM_OutputPairLink(*mConsole, 1, 2).SetValue(true);
    mHardware->mLurren[0] = true;
    GUI_PatchbaySettings& directs = *PanelOf(eRoutingPanel_Directs).GetSettings();
    // Two tabs at once, as bits: the stage's outputs for the A-Net pair and the assignable ones
    // for the MADI card further down.
    directs.mHorizontalTab.Set(1 | 8);
    Show(eRoutingPanel_Directs);
    auto& columns = *PanelOf(eRoutingPanel_Directs).GetColumnTable();
    // The pair is captioned once over both cards, with the menu's mark.
    const std::vector<GUI_RoutingHLabelTable::CaptionRun> runs = columns.GetCaptionRuns();
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs[0].mText, Cmn_String("A-Net Card G & H"));
    EXPECT_EQ(runs[0].mCount, 16);
    EXPECT_TRUE(runs[0].mMenu);
    EXPECT_FALSE(runs[1].mMenu);
    EXPECT_TRUE(columns.IsLinkedPair(12) && columns.IsLinkedPair(13));
    // Columns 11 and 14 belong to the pairs on either side, so a link that spread by one column
    // would show here.
    EXPECT_FALSE(columns.IsLinkedPair(11) || columns.IsLinkedPair(14));
    // Any column under the pair's caption would do; column 3 is on the first card, yet the menu
    // covers the 16 outputs of both.
    std::unique_ptr<GUI_PopupMenu> link(columns.BuildLinkMenu(3));
    ASSERT_TRUE(link != nullptr);
    std::vector<std::string> items;
    std::map<std::string, std::string> answers;
    for (const KtStrip::MenuEntry& entry : KtStrip::AllMenuItems(*link))
    {
        items.push_back(entry.path + (entry.enabled ? "" : " (off)") + (entry.marks ? " *" : ""));
        // The answers are kept by the item's text, so the steps below can choose an item as a user
        // would, without knowing how its answer is spelt.
        answers[entry.path] = entry.answer;
    }
    EXPECT_THAT(items, ElementsAre("Auto Link *", "Link All", "Unlink All", "Link Outputs 1-2",
                                   "Link Outputs 3-4", "Link Outputs 5-6", "Link Outputs 7-8",
                                   "Link Outputs 9-10", "Link Outputs 11-12",
                                   "Link Outputs 13-14 *", "Link Outputs 15-16"));
    EXPECT_EQ(columns.BuildLinkMenu(20), nullptr) << "an analog card";
    // On a console (not the stand-alone editor) the card's test mode follows, disabled: the
    // console keeps no A-Net test permission to enable it. Its answer asks the card's test-mode
    // alert (a text on the card's property) and sends the data model nothing.
    auto texts = std::make_shared<std::vector<std::string>>();
    // Both cards report to one list, so the single text expected below also shows that just one of
    // them was asked.
    DM_ANetTestMode(*mConsole, 0).AddValueChangedBehavior(new TextWatcher(texts));
    DM_ANetTestMode(*mConsole, 1).AddValueChangedBehavior(new TextWatcher(texts));
    LS_TestSupport::SetInstallation(false, false);
    std::unique_ptr<GUI_PopupMenu> onConsole(columns.BuildLinkMenu(3));
    // Put back straight after the menu is built and before the assertion, so that a failure there
    // cannot leave the setting changed for what follows.
    LS_TestSupport::SetInstallation(false, true);
    ASSERT_TRUE(onConsole != nullptr);
    const std::vector<KtStrip::MenuEntry> consoleItems = KtStrip::AllMenuItems(*onConsole);
    ASSERT_EQ(consoleItems.size(), items.size() + 1);
    EXPECT_EQ(consoleItems.back().path, "Test Mode...");
    EXPECT_FALSE(consoleItems.back().enabled);
    // The answer is passed in by hand, since a disabled item could not be chosen from the menu.
    columns.OnPopupText(consoleItems.back().answer.c_str(), 0, 0);
    EXPECT_THAT(*texts, ElementsAre("-"));
    EXPECT_TRUE(Take().empty()) << "nothing is sent";
    // An answer that nobody recognises reports "'false' failed", as the nonsense text at the end
    // does; its absence shows that this one was understood.
    EXPECT_THAT(TakeReports(), Not(HasSubstr("'false' failed")));

    columns.OnPopupText(answers["Link Outputs 5-6"].c_str(), 0, 0);
    // Linking one pair by hand first turns off the link of both cards and then asks for pair 2,
    // outputs 5 and 6, to be inverted. That last request holds no value, so the expected bytes are
    // a header alone.
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(DM_OutputCardLink(*mConsole, 0), false),
                                    KtStrip::Raw(DM_OutputCardLink(*mConsole, 1), false),
                                    KtStrip::Header(DM_OutputPairLink(*mConsole, 0, 2),
                                                    eClientRequestKind_Invert)));
    columns.OnPopupText(answers["Unlink All"].c_str(), 0, 0);
    // Ten messages in a fixed order: the four pairs of the first card, the four of the second, and
    // then the two cards' own links.
    std::vector<KtStrip::Bytes> unlink;
    for (int32_t card = 0; card < 2; ++card)
        for (int32_t pair = 0; pair < 4; ++pair)
            unlink.push_back(KtStrip::Raw(DM_OutputPairLink(*mConsole, card, pair), false));
    unlink.push_back(KtStrip::Raw(DM_OutputCardLink(*mConsole, 0), false));
    unlink.push_back(KtStrip::Raw(DM_OutputCardLink(*mConsole, 1), false));
    EXPECT_EQ(Take(), unlink);

    // The first MADI card's columns offer its output format, 64 channels marked.
    int32_t madi = -1;
    // The loop ends at the first assignable output, and -1 is left if there is none, which the
    // assertion below catches.
    for (int32_t column = 0; column < columns.GetNumberColumns() && madi < 0; ++column)
        if (columns.GetIOAt(column).GetType() == ePatchBayType_Assignables)
            madi = column;
    ASSERT_GE(madi, 0);
    mHardware->mLurrenFormat[0] = 1;
    std::unique_ptr<GUI_PopupMenu> format(columns.BuildFormatMenu(madi));
    ASSERT_TRUE(format != nullptr);
    std::vector<KtStrip::MenuEntry> entries = KtStrip::AllMenuItems(*format);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].path, "64 Channel MADI Output");
    EXPECT_NE(entries[0].marks, 0u);
    EXPECT_EQ(entries[1].marks, 0u);
    // The unmarked entry is the other format, so choosing it sends 0 for the first card where the
    // hardware reports 1.
    columns.OnPopupText(entries[1].answer.c_str(), 0, 0);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(mConsole->mMADIChannelFormats[0],
                                                 static_cast<ELurrenChannelFormat>(0))));
    columns.OnPopupText("nonsense", 0, 0);
    EXPECT_THAT(TakeReports(), HasSubstr("'false' failed"));
}

TEST_F(GUI_OutputPatchbaysTest, ACombinedCardIsCaptionedInHalvesMeetingAtADashedEdge)
{
    // An I/O hub's 16-channel cards: the first output card is analog and digital in one.
    mHardware->mBrel48[0] = true;
    // Set before the panel is shown, because the captions are made from the cards in the hardware.
    mHardware->mOutputCards[0] = eStageIOCard_AnalogDigitalOutput16;
    Show(eRoutingPanel_Directs);
    const std::vector<GUI_RoutingHLabelTable::CaptionRun> runs =
        PanelOf(eRoutingPanel_Directs).GetColumnTable()->GetCaptionRuns();
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs[0].mText, Cmn_String("Analog Card "));
    EXPECT_EQ(runs[0].mCount, 8);
    // The two halves share one edge, so it is dashed on the right of the first and on the left of
    // the second; the outer edges stay plain.
    EXPECT_TRUE(runs[0].mDashedRight && !runs[0].mDashedLeft);
    EXPECT_EQ(runs[1].mText, Cmn_String("Digital Card "));
    EXPECT_TRUE(runs[1].mDashedLeft && !runs[1].mDashedRight);
}

// A pick-off point set elsewhere (the surface, a script, another client) shows on its row when
// the data model tells the page, not only at the next repaint.
TEST_F(GUI_OutputPatchbaysTest, APickOffPointChangedElsewhereRedrawsItsRow)
{
    Show(eRoutingPanel_Directs);
    const GUI_RoutingVLabelTable& rows = *PanelOf(eRoutingPanel_Directs).GetRowTable();
    ASSERT_TRUE(rows.GetRowStrip(0) == Channel(0).GetStripType());
    // The pick-off column of channel 1's row as the screen shows it.
    const auto pickOffColumn = [&]
    {
        // Pump handles just the repaints already asked for. Draw would not do here, as the test is
        // about whether the change itself asks for one.
        mDesk->Pump();
        const Plt_Bitmap screen = mDesk->Display().Screen();
        const Plt_Rect& table = rows.GetWindowRect();
        std::vector<Plt_Pixel> pixels;
        // Takes the pixels of the first row's height and of the pick-off width at the table's
        // right edge, so a change anywhere else on the page cannot pass for the one expected.
        for (int32_t y = table.top; y < table.top + rows.GetRowHeight(); ++y)
            for (int32_t x = table.right - GUI_DirectsVLabels::cPickOffWidth; x < table.right; ++x)
                pixels.push_back(screen.Row(y)[x]);
        return pixels;
    };
    const std::vector<Plt_Pixel> before = pickOffColumn();
    Channel(0).mDirectOutPickOffPoint.SetValue(2);
    EXPECT_EQ(pickOffColumn(), before) << "nothing told the page yet";
    // The page learns of the change through this call; it is what marks the row to be painted
    // again.
    mPage->OnStripDirectOutChanged(Channel(0).GetStripType());
    EXPECT_NE(pickOffColumn(), before);
}

TEST_F(GUI_OutputPatchbaysTest, TheDataModelsChangesRedrawTheShownPanel)
{
    // The cell's centre on the screen, as the page paints what it was told has changed.
    const auto cellPixel = [&](GUI_PatchbayCell inCell)
    {
        // Pending repaints are worked off first, so the pixel read is what the page shows of its
        // own accord.
        mDesk->Pump();
        const Plt_Point at = Cell(inCell.row, inCell.column);
        const Plt_Bitmap screen = mDesk->Display().Screen();
        return screen.Row(at.y)[at.x];
    };
    Show(eRoutingPanel_Directs);
    // The colour is read before the change, so the test needs no fixed colours: it must stay the
    // same until the page is told and differ afterwards.
    const Plt_Pixel unlit = cellPixel({0, 2});
    DM_OutputAssignments assignments;
    assignments.SetAssignment(Output(1, 2),
                              UserOf(DM_StripType(eStripType_Input_MicLine, 0), 0, true));
    mConsole->mOutputAssignments.SetValue(assignments);
    EXPECT_EQ(cellPixel({0, 2}), unlit) << "nothing told the page yet";
    mPage->OnOutputAssignmentsChanged(&assignments);
    EXPECT_NE(cellPixel({0, 2}), unlit);

    Show(eRoutingPanel_Inserts);
    // The place is taken from column 1 of the panel itself, so that the patch lights exactly the
    // cell that is watched.
    const DM_PatchBayIO insert = PanelOf(eRoutingPanel_Inserts).GetColumnTable()->GetIOAt(1);
    const Plt_Pixel noInsert = cellPixel({0, 1});
    Channel(0).mHWInsertPatch[0].SetValue(insert);
    EXPECT_EQ(cellPixel({0, 1}), noInsert);
    mPage->OnStripRoutingChanged(DM_StripType(eStripType_Input_MicLine, 0), 0, insert.GetRaw());
    EXPECT_NE(cellPixel({0, 1}), noInsert);
}
