// The assignable channel strip's small parts, the insert selectors and the direct-out button
// over a data model's console: what they show for the target and what they send, to the byte.
#include "GUI/Strips/GUI_ACSPanes.h"
#include "GUI/Strips/GUI_DirectOutButton.h"
#include "GUI/Strips/GUI_InsertsPopup.h"
#include "GUI/Strips/GUI_RackSlots.h"

#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Panes/GUI_DrawLedger.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"
#include "tests/GUI/Kt_TextLayout.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Mixcore/Public/Kt_VocabularyFakes.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
class GUI_ACSPanesTest : public KtStrip::PaneTest
{
protected:
    // Physical output n (1-160) gets the strip's main (or direct) output of a side.
    void Patch(int32_t inOutput, DM_Strip& inStrip, ESide inSide, bool inDirect = false)
    {
        DM_OutputAssignments assignments = mConsole->mOutputAssignments.GetValue();
        DM_OutputUser user;
        ASSERT_TRUE(user.InitAsStripOutput(inStrip.GetStripType(), inSide, inDirect));
        assignments.SetNthAssignment(inOutput, user);
        mConsole->mOutputAssignments.SetValue(assignments);
    }
    static DM_PatchBayIO Output(int32_t inNth)
    {
        DM_PatchBayIO output;
        output.SetFromNthOutput(inNth);
        return output;
    }
    static Cmn_String Label(DM_PatchBayIO inOutput)
    {
        return DM_PatchBayIO::FormatRangeLabel(inOutput, inOutput, false, false, false);
    }
    // Rack slot n's plug-in takes the strip's output.
    void Feed(int32_t inSlot, DM_Strip& inStrip)
    {
        DM_EffectPatch patch;
        patch.InitAsStripOutput(inStrip.GetStripType(), DM_StripType(), false);
        mConsole->mRackSlots[inSlot - 1].mEffectPatch.SetValue(patch);
    }
    DM_Commander& GUICommander() { return DM_GUICommander(*mConsole); }
    DM_LCRMasterStrip& Mains(int32_t inIndex) { return mConsole->mStrips.mLCRStrips[inIndex]; }
};
} // namespace

TEST_F(GUI_ACSPanesTest, TheNamePaneShowsAndRenamesTheTarget)
{
    auto* pane = new GUI_ACSNamePane(&Page(), Root(), {0, 0}, {259, 38}, 0xFEC997, 20, 0);
    EXPECT_STREQ(pane->GetText().c_str(), "") << "no target";
    TargetInput(Channel(2));
    EXPECT_STREQ(pane->GetText().c_str(), "Ch 3");
    pane->SetText("Kick drum inside beater");
    EXPECT_THAT(Take(),
                ElementsAre(KtStrip::Raw(Channel(2).mName, DM_Name<16>("Kick drum inside"))));
    // An empty name goes to every selected input strip when the target is one of them.
    Channel(2).mIsSelected.SetValue(true);
    Channel(5).mIsSelected.SetValue(true);
    Aux(0).mIsSelected.SetValue(true);
    DM_SelectedStripCounter(*mConsole, true).SetValue(2);
    pane->SetText("");
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(Channel(2).mName, DM_Name<16>()),
                                    KtStrip::Raw(Channel(5).mName, DM_Name<16>())));
}

// A stereo aux patched to two outputs names both; patched nowhere it names the rack slot it
// feeds, with "*" for a second one; an input names its inputs; a VCA its name.
TEST_F(GUI_ACSPanesTest, TheRoutingButtonNamesWhereTheTargetGoesOrComesFrom)
{
    auto* button = new GUI_ACSRoutingButton(&Page(), Root(), {0, 0}, -1037, 2);
    mConsole->GetTargetSideSwitch().SetValue(false);
    TargetOutput(Aux(0));
    Aux(0).mIsStereo.SetValue(true);
    Patch(3, Aux(0), eSide_Left);
    Patch(4, Aux(0), eSide_Right);
    EXPECT_EQ(button->BuildLabel(),
              Cmn_String("Aux 1: ") + Label(Output(3)) + ", " + Label(Output(4)));

    TargetOutput(Aux(1));
    Feed(3, Aux(1));
    EXPECT_STREQ(button->BuildLabel().c_str(), "Aux 2: PI 1-3 None");
    Feed(30, Aux(1));
    EXPECT_STREQ(button->BuildLabel().c_str(), "Aux 2: PI 1-3 None*");

    mConsole->GetTargetSideSwitch().SetValue(true);
    TargetInput(mConsole->mStrips.mVCAStrips[1]);
    EXPECT_STREQ(button->BuildLabel().c_str(), "VCA 2");
    TargetInput(mConsole->mStrips.mFXReturnStrips[0]);
    mConsole->mStrips.mFXReturnStrips[0].mFXInputSourceRackPos.SetValue(2);
    EXPECT_STREQ(button->BuildLabel().c_str(), "PI 1-2: None");

    // Presses: the FX return's rack slot opens on the Plug-ins page; an unpatched channel shows
    // its input in the patchbay; an aux patched to outputs shows them.
    mShell.Take();
    button->OnRelease();
    EXPECT_THAT(mShell.Take(), ElementsAre("page 5"));
    TargetInput(Channel(0));
    button->OnRelease();
    mConsole->GetTargetSideSwitch().SetValue(false);
    TargetOutput(Aux(0));
    button->OnRelease();
    const auto sent = Take();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], KtStrip::Raw(mConsole->mSelectedRackSlot, int32_t{2}));
    EXPECT_EQ(sent[2], KtStrip::Command(GUICommander(), 0, 0, 0));
    EXPECT_EQ(sent[3], KtStrip::Command(GUICommander(), 0, 1, 1));
}

TEST_F(GUI_ACSPanesTest, TheStepInsertAndBusActionsActOnTheTarget)
{
    struct Case
    {
        bool back, output;
        int32_t command;
    };
    for (const Case& c :
         {Case{false, false, 0}, Case{false, true, 1}, Case{true, false, 2}, Case{true, true, 3}})
        EXPECT_EQ(GUI_ACSStepTargetAction(c.back, c.output).GetCommand(), c.command);
    GUI_ACSStepTargetAction previous(true, false);
    previous.OnPress(4 | 8);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Command(Commander(), 8, 2, 4)));

    // Insert 2 of the right mains is the left mains' (a linked pair).
    mConsole->GetTargetSideSwitch().SetValue(false);
    TargetOutput(Mains(1));
    Mains(0).mSWInsert[1].SetValue(7);
    mConsole->mRackSlots[6].mInCircuit.SetValue(false);
    GUI_ACSInsertAction insert(2, 1);
    EXPECT_EQ(insert.GetRackSlot(), 7);
    EXPECT_EQ(insert.GetState(), 0);
    insert.OnPress(0);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::RawBool(mConsole->mRackSlots[6].mInCircuit, true)));
    Mains(0).mSWInsert[1].SetValue(0);
    insert.OnPress(0);
    EXPECT_THAT(Take(), IsEmpty());

    // Group bus 3 of the input target: its assignment, or its stereo one while stereo groups pan.
    TargetInput(Channel(1));
    GUI_ACSBusAssignAction bus(2);
    mConsole->mConsoleSwitches[1].SetValue(false);
    EXPECT_EQ(bus.GetControl(), 95);
    bus.OnPress(0);
    mConsole->mRuntimeSwitches[0].SetValue(true);
    EXPECT_EQ(bus.GetControl(), 103);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Switch(Channel(1).mBusAssigns.mIsAssigned[2],
                                                    Channel(1), 95, true)));
}

// A stereo channel chooses insert pairs: pair k sets the left insert to output 2k - 4 and the
// right to 2k - 3; "None" clears both.
TEST_F(GUI_ACSPanesTest, TheHardwareInsertMenuOffersOutputsOrPairs)
{
    TargetInput(Channel(0));
    GUI_HWInsertPopupAction action(true, 0);
    Kt::Kt_FakePatchBayHardware hardware;
    // The first mono item is insert 2, or 18 where the inserts' outputs start at 16.
    for (const auto& [rack, first] : {std::pair{0, 2}, std::pair{2, 18}})
    {
        hardware.mRackType = rack;
        std::unique_ptr<GUI_PopupMenu> menu(action.BuildMenu());
        const std::vector<std::string> items = KtStrip::MenuItems(*menu, true);
        ASSERT_GE(items.size(), 3u);
        EXPECT_EQ(items[0], "None [x]");
        EXPECT_EQ(items[1], "-");
        EXPECT_EQ(menu->GetAnswer(3).AsInt32(), first) << rack;
    }
    hardware.mRackType = 0;

    Channel(0).mIsStereo.SetValue(true);
    action.ExecuteChoice(3);
    action.ExecuteChoice(1);
    const auto foh = [](int32_t inIndex)
    {
        return DM_PatchBayIO::FromRaw(uint16_t(0x300 | inIndex));
    };
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(Channel(0).mHWInsertPatch[0], foh(2)),
                                    KtStrip::Raw(Channel(0).mHWInsertPatch[1], foh(3)),
                                    KtStrip::Raw(Channel(0).mHWInsertPatch[0], DM_PatchBayIO()),
                                    KtStrip::Raw(Channel(0).mHWInsertPatch[1], DM_PatchBayIO())));
    Channel(0).mHWInsertPatch[0].SetValue(foh(2));
    Channel(0).mHWInsertPatch[1].SetValue(foh(3));
    std::unique_ptr<GUI_PopupMenu> menu(action.BuildMenu());
    const std::vector<std::string> pairs = KtStrip::MenuItems(*menu, true);
    EXPECT_EQ(pairs[0], "None");
    EXPECT_EQ(std::count_if(pairs.begin(), pairs.end(),
                            [](const std::string& inItem) { return inItem.ends_with("[x]"); }),
              1);
    GUI_HWInsertButton button(&Page(), Root(), {0, 0}, -570, 0);
    bool unavailable = false;
    EXPECT_EQ(button.BuildText(unavailable).Find("FOH"), -1);
    button.OnRelease();
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Command(GUICommander(), 0, 3, 0)));

    // Without an audio target the action is disabled.
    TargetInput(mConsole->mStrips.mVCAStrips[0]);
    EXPECT_TRUE(action.IsDisabled());
}

TEST_F(GUI_ACSPanesTest, TheSoftwareInsertMenuAndButtonFollowTheRackSlot)
{
    TargetInput(Channel(3));
    GUI_SWInsertPopupAction action(true, 0, 2);
    GUI_SWInsertButton button(&Page(), Root(), {0, 0}, -570, 0, 2);
    bool unavailable = false;
    EXPECT_STREQ(button.BuildText(unavailable).c_str(), "None");
    std::unique_ptr<GUI_PopupMenu> menu(action.BuildMenu());
    std::vector<std::string> items = KtStrip::MenuItems(*menu, true);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0], "None [x]");
    EXPECT_EQ(items[2], mConsole->GetRackColumnName(1).c_str());

    // A slot whose plug-in type is missing reads as its label in angle brackets.
    Channel(3).mSWInsert[1].SetValue(5);
    mConsole->mRackSlots[4].mEffectType.SetValue(3);
    EXPECT_STREQ(button.BuildText(unavailable).c_str(), "<PI 1-5>");
    menu.reset(action.BuildMenu());
    items = KtStrip::MenuItems(*menu, true);
    EXPECT_EQ(items[0], "None");
    EXPECT_EQ(items[2], std::string(mConsole->GetRackColumnName(1).c_str()) + " [x]");

    action.ExecuteChoice(-1);
    action.ExecuteChoice(12);
    action.ExecuteChoice(101);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(Channel(3).mSWInsert[1], int32_t{0}),
                                    KtStrip::Raw(Channel(3).mSWInsert[1], int32_t{12})));
    mShell.Take();
    button.OnRelease();
    EXPECT_THAT(mShell.Take(), ElementsAre("page 5"));
}

// Every label whole in the button's box: a mono output and a stereo pair of one block on one
// line, a pair of two blocks and a pair with one side unpatched on two lines.
TEST_F(GUI_ACSPanesTest, TheDirectOutButtonDrawsEveryLabelWhole)
{
    mDesk.reset();
    mDesk = std::make_unique<KtGUI::PageDesk>(Plt_Rect{0, 0, 80, 40});
    const struct
    {
        const char* name;
        bool stereo;
        int32_t left; // the physical output of each side, 0 none
        int32_t right;
    } cases[] = {
        {"mono", false, 5, 0},
        {"pair of one block", true, 5, 6},
        {"pair of two blocks", true, 5, 53},
        {"right side alone", true, 0, 53},
    };
    TargetInput(Channel(0));
    auto* button = new GUI_DirectOutButton(&Page(), Root(), {0, 0}, -502, 0);
    const Plt_Size size{button->GetWidth(), button->GetHeight()};
    Plt_Bitmap sheet(size.cx * static_cast<int32_t>(std::size(cases)), size.cy);
    int32_t x = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mConsole->mOutputAssignments.SetValue(DM_OutputAssignments());
        Channel(0).mIsStereo.SetValue(c.stereo);
        if (c.left != 0)
            Patch(c.left, Channel(0), eSide_Left, true);
        if (c.right != 0)
            Patch(c.right, Channel(0), eSide_Right, true);
        GUI_DrawLedger ledger;
        Plt_Bitmap screen = Draw();
        EXPECT_THAT(KtGUI::TextLayoutFaults(ledger), IsEmpty());
        Plt_DC(&sheet).BitBlt(x, 0, size.cx, size.cy, Plt_DC(&screen), 0, 0);
        x += size.cx;
    }
    EXPECT_TRUE(Kt::MatchesGolden(sheet, "direct_out_labels"));
}

// A mono channel whose direct output feeds nothing shows no text, feeding two outputs the first
// with "*"; the mains' click names an output strip.
TEST_F(GUI_ACSPanesTest, TheDirectOutButtonNamesTheDirectOutputs)
{
    TargetInput(Channel(4));
    GUI_DirectOutButton button(&Page(), Root(), {0, 0}, -502, 0);
    bool italic = false;
    EXPECT_STREQ(button.BuildText(italic).c_str(), "");
    Patch(7, Channel(4), eSide_Left, true);
    Patch(9, Channel(4), eSide_Left, true);
    EXPECT_EQ(button.BuildText(italic), Label(Output(7)) + "*");
    EXPECT_EQ(italic, !Output(7).IsHardwarePresent());
    button.OnRelease();
    mConsole->GetTargetSideSwitch().SetValue(false);
    TargetOutput(Mains(0));
    GUI_DirectOutButton mains(&Page(), Root(), {0, 0}, -502, 1);
    mains.OnRelease();
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Command(GUICommander(), 0, 2, 0),
                                    KtStrip::Command(GUICommander(), 0, 2, 1)));
}
