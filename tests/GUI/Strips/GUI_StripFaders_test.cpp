// The strip faders beyond the drag: the selection that a touch makes, the VCA-contribution and
// snapshot-level ghosts, the target fader, and the strip menus with their commands, to the byte.
#include "GUI/Strips/GUI_StripFader.h"

#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Platform/GUI/Plt_Menu.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/GUI/Strips/Kt_StripRequests.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// A menu's items as "label" or "label (off)" for a disabled one, separators as "-".
std::vector<std::string> FaderMenuItems(GUI_PopupMenu* inMenu)
{
    // Takes ownership, so a test can pass the result of BuildPopupMenu straight in. The list holds
    // copies of the texts and outlives the menu.
    std::unique_ptr<GUI_PopupMenu> menu(inMenu);
    std::vector<std::string> items;
    const Plt_Menu* root = menu->GetRoot().mMenu;
    for (int32_t position = 0; position < root->GetItemCount(); ++position)
    {
        Plt_MenuItemInfo info;
        // The mask names the fields wanted back: the state tells whether an item is greyed, and
        // the ID leads to the GUI item with its text.
        info.mask = kMIIM_State | kMIIM_ID;
        root->GetItemInfo(position, true, info);
        const GUI_PopupMenuItem* item = menu->GetItem(info.id);
        // An ID without a GUI item is listed as a separator too, so such an entry still shows up
        // in the expected list.
        if (item == nullptr || (item->mStyle & GUI_PopupMenuItem::eStyle_Separator) != 0)
        {
            items.push_back("-");
            continue;
        }
        std::string text = item->mDisplayText.c_str();
        if ((info.state & kMFS_Grayed) != 0)
            text += " (off)";
        items.push_back(text);
    }
    return items;
}

// Fixture with a page to put faders on and a writer that records their requests. Its parts depend
// on each other, so SetUp and TearDown keep an order: console, pictures, writer, desk, and the
// desk goes first at the end.
class GUI_StripFadersTest : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        mShell.commander = &mConsole->mCommanders[0];
        KtGUI::UseBuiltPack();
        DM_PropertyBase::SetRequestWriter(&mWriter);
        mDesk = std::make_unique<KtGUI::PageDesk>(Plt_Rect{0, 0, 100, 150});
    }
    void TearDown() override
    {
        // Every report a test expects it takes; any other is a fault.
        EXPECT_EQ(TakeReports(), "");
        // The faders on the page hold pointers to the console's strips, so the page goes while the
        // console and the writer still exist.
        mDesk.reset();
        DM_PropertyBase::SetRequestWriter(nullptr);
        Kt::ConsoleInBlock::TearDown();
    }
    // Creates a fader of type T on the desk's page, for a strip or for a blank place when inStrip
    // is null. T must take the same constructor arguments as GUI_StripFader.
    template <class T = GUI_StripFader> T* Fader(DM_Strip* inStrip)
    {
        return new T(&mDesk->Page(), mDesk->Root(), {10, 10}, {15, 91}, inStrip);
    }
    // Puts the first inCount channels into the slots in order, so that channel n stands at place
    // n. The move command below relies on this.
    void SetLayout(int32_t inCount)
    {
        DM_InputStripLayout layout;
        for (int32_t slot = 0; slot < inCount; ++slot)
            layout.mStrips[slot] = DM_StripType(eStripType_Input_MicLine, slot);
        layout.mCount = inCount;
        mConsole->mInputStripLayout.SetValue(layout);
    }
    DM_Commander& Commander() { return mConsole->mCommanders[0]; }

    KtGUI::FakeShell mShell;
    Kt::Kt_RecordingWriter mWriter;
    std::unique_ptr<KtGUI::PageDesk> mDesk;
};
} // namespace

// A touch may send a selection request first and then marks the strip as touched. The option for
// the strip's own side decides: inputs for channels, outputs for the aux.
TEST_F(GUI_StripFadersTest, ATouchSelectsTheStripWhenItsSideSaysSo)
{
    struct Case
    {
        DM_Strip* strip;
        bool inputsOption, outputsOption, touched, selected;
        uint32_t flags;
        // Stands for the two flags of the expected request, select and add: 0 replaces the
        // selection, 1 adds to it with Shift, and 2 deselects a strip that was selected.
        int selection; // -1 none, else 0: {1,0}, 1: {1,1}, 2: {0,0}
    };
    const Case cases[] = {
        {&Channel(0), true, false, false, false, 0, 0},
        {&Channel(0), true, false, false, false, kMK_Shift, 1},
        {&Channel(0), true, false, false, true, 0, 2},
        {&Channel(0), true, true, true, false, 0, -1}, // already touched
        {&Channel(0), false, true, false, false, 0, -1},
        {&Aux(1), true, false, false, false, 0, -1},
        {&Aux(1), false, true, false, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        DM_TouchingFadersSelects(*mConsole, true).SetValue(c.inputsOption);
        DM_TouchingFadersSelects(*mConsole, false).SetValue(c.outputsOption);
        // The touched state is kept in mSkipMultiEdit. When it is already set, no selection is
        // sent, even with both options on.
        c.strip->mSkipMultiEdit.SetValue(c.touched);
        c.strip->mIsSelected.SetValue(c.selected);
        GUI_StripFader* fader = Fader(c.strip);
        fader->BeginTouch(c.flags);
        std::vector<KtStrip::Bytes> expected;
        // Decodes the case: 0 gives (true, false), 1 gives (true, true) and 2 gives (false,
        // false).
        if (c.selection >= 0)
            expected.push_back(KtStrip::Selection(*c.strip, c.selection != 2, c.selection == 1));
        // The touch flag is requested in every case, also when it was already set, and it comes
        // after the selection.
        expected.push_back(KtStrip::RawBool(c.strip->mSkipMultiEdit, true));
        EXPECT_EQ(mWriter.Take(), expected) << c.strip->GetDefaultName().c_str() << c.selection;
        // Removes the fader, so that the next case starts with a page that has only its own.
        delete fader;
    }
}

TEST_F(GUI_StripFadersTest, TheVCAGhostStandsWhereTheVCAsTakeTheLevel)
{
    GUI_StripFader* fader = Fader(&Channel(2));
    Cmn_SimpleBitMask<8, unsigned char> members;
    members.mBits = 0x05; // VCAs 1 and 3
    Channel(2).mVCAMembership.SetValue(members);
    // Levels are in tenths of a decibel, so this VCA adds 10 dB and the one below adds nothing.
    mConsole->mStrips.mVCAStrips[0].mFader.SetValue(100);
    mConsole->mStrips.mVCAStrips[2].mFader.SetValue(0);
    struct Case
    {
        int32_t level;
        bool ghost;
        int32_t ghostLevel;
        int32_t alpha;
    };
    // +5 dB with +10 dB from the VCAs: +12 dB at most; -144 dB shows none.
    for (const Case& c :
         {Case{50, true, 120, 83}, Case{-1440, false, 0, 0}, Case{-200, true, -100, 85}})
    {
        Channel(2).mFader.SetValue(c.level);
        int32_t level = 0;
        uint8_t alpha = 0;
        EXPECT_EQ(fader->GetVCAGhost(level, alpha), c.ghost) << c.level;
        // Without a ghost the two outputs mean nothing and are not compared.
        if (c.ghost)
        {
            EXPECT_EQ(level, c.ghostLevel);
            EXPECT_EQ(alpha, c.alpha);
        }
    }

    // The overlay asks for a redraw while the option is on and the strip has VCAs, and once after
    // the strip has left them: the ghost drawn has to go.
    EXPECT_FALSE(fader->NeedsOverlayRedraw());
    DM_ShowVCAContribution(*mConsole).SetValue(true);
    EXPECT_TRUE(fader->NeedsOverlayRedraw());
    // Paints the page at once. The painting matters here, because the fader has to know whether a
    // ghost is on the screen.
    const auto draw = [&]
    {
        mDesk->Page().Invalidate();
        mDesk->Pump();
    };
    draw();
    members.mBits = 0;
    Channel(2).mVCAMembership.SetValue(members);
    // The strip has no VCAs any more, but the last drawing showed a ghost. One more redraw is due
    // to remove it, and after that drawing the answer turns false.
    EXPECT_TRUE(fader->NeedsOverlayRedraw());
    draw();
    EXPECT_FALSE(fader->NeedsOverlayRedraw());
    members.mBits = 0x02;
    Channel(2).mVCAMembership.SetValue(members);
    EXPECT_TRUE(fader->NeedsOverlayRedraw());
    // A VCA's own fader shows no ghost.
    EXPECT_FALSE(Fader(&mConsole->mStrips.mVCAStrips[0])->NeedsOverlayRedraw());
}

TEST_F(GUI_StripFadersTest, TheSnapshotFaderShowsTheStoredLevelOfAScopedFader)
{
    auto* fader = Fader<GUI_StripSnapshotFader>(&Aux(1));
    int32_t level = 0;
    // Each condition is tried in turn: a current snapshot, a record for it, and fader levels in
    // scope. Without any one of them there is no level to show.
    EXPECT_FALSE(fader->GetSnapshotLevel(level)) << "no current snapshot";
    mConsole->mCurrentSnapshot.SetValue(DM_SnapshotTarget{2});
    EXPECT_FALSE(fader->GetSnapshotLevel(level)) << "no record 2";
    {
        // The lock is held only while the list is changed. The inner block releases it before the
        // fader reads the level.
        DM_SnapshotsLock lock;
        DM_SnapshotList& list = *mConsole->GetSnapshotList();
        // Snapshot targets count from one and the list from zero: target 2 is the record list[1],
        // so two records are needed.
        list.Resize(2);
        *list[1].GetStripData().GetStripVolume(Aux(1).GetStripType().GetLinearIndex()) =
            static_cast<uint16_t>(-300);
    }
    EXPECT_TRUE(fader->GetSnapshotLevel(level));
    // The record keeps the level as an unsigned 16-bit value, in which -300 is 65236. Reading it
    // without restoring the sign would give a large positive level.
    EXPECT_EQ(level, -300);
    DM_SnapshotDataTypeScope types;
    // Clears the bit for fader levels and leaves the other data types in scope.
    types.mWords[0] &= ~0x80u;
    mConsole->mEditedDataTypeScope.SetValue(types);
    EXPECT_FALSE(fader->GetSnapshotLevel(level)) << "fader levels out of scope";
    // Draws the fader with no stored level to show. Only a report raised while drawing could fail
    // here.
    mDesk->Page().Invalidate();
    mDesk->Pump();
}

TEST_F(GUI_StripFadersTest, AChannelsMenuFollowsTheSelectionAndConfigMode)
{
    SetLayout(8);
    GUI_StripFader* fader = Fader(&Channel(0));
    fader->SetStrip(&Channel(0), 0);
    Channel(1).mIsSelected.SetValue(true);
    // One strip other than the fader's own is selected and config mode is off. The texts are in
    // the singular, and the items that change strips are greyed.
    EXPECT_THAT(FaderMenuItems(fader->BuildPopupMenu(0)),
                ElementsAre("Reset Fader to 0.0 dB", "Reset Ch 1 (off)", "-", "Copy Ch 1",
                            "Paste to Selected Strip (off)", "-",
                            "Make Selected Mono Strips Stereo (off)",
                            "Move Selected Strip Here (off)", "Insert Blank Strip (off)"));

    DM_ConfigModeSwitch(*mConsole).SetValue(true);
    Channel(0).mIsSelected.SetValue(true);
    // Two strips are now selected, one of them the fader's own, so the reset items speak of the
    // selection and the texts turn plural. Config mode enables the items that were greyed.
    EXPECT_THAT(FaderMenuItems(fader->BuildPopupMenu(0)),
                ElementsAre("Reset Selected Input Faders to 0.0 dB", "Reset Selected Input Strips",
                            "-", "Copy Ch 1", "Paste to Selected Strips", "-",
                            "Make Selected Mono Strips Stereo", "Move Selected Strips Here",
                            "Insert Blank Strips at Selection"));

    // A blank place offers the blank-strip items.
    GUI_StripFader* blank = Fader(nullptr);
    // Place 9 lies past the eight strips of the layout. The commands for inserting and removing a
    // blank carry this place.
    blank->SetStrip(nullptr, 9);
    EXPECT_THAT(
        FaderMenuItems(blank->BuildPopupMenu(0)),
        ElementsAre("Insert Blank Strip", "Remove Blank Strip", "-", "Remove All Blank Strips"));
    blank->OnPopupText("Insert Blank Strip", 0, 0);
    blank->OnPopupText("Remove Blank Strip", 0, 0);
    blank->OnPopupText("Remove All Blank Strips", 0, 0);
    // The same text on a fader that has a strip sends another command, without a place: it inserts
    // at the selection.
    fader->OnPopupText("Insert Blank Strip", 0, 0);
    EXPECT_THAT(mWriter.Take(), ElementsAre(KtStrip::Command(Commander(), 29, 0, 9),
                                            KtStrip::Command(Commander(), 29, 2, 9),
                                            KtStrip::Command(Commander(), 29, 3),
                                            KtStrip::Command(Commander(), 29, 1)));
}

TEST_F(GUI_StripFadersTest, TheStereoMoveAndLatchCommandsReachTheDataModel)
{
    SetLayout(8);
    GUI_StripFader* fader = Fader(&Channel(4));
    for (int32_t channel : {1, 2, 3})
        Channel(channel).mIsSelected.SetValue(true);
    Channel(2).mIsStereo.SetValue(true);
    fader->OnPopupText("Make Stereo", 0, 0);
    EXPECT_THAT(mWriter.Take(), ElementsAre(KtStrip::Selection(Channel(1), false, true),
                                            KtStrip::Selection(Channel(3), false, true),
                                            KtStrip::Command(Commander(), 23, 0)));
    fader->OnPopupText("Split to Mono", 0, 0);
    // The command carries place 4, where the fader's own channel stands in the layout.
    fader->OnPopupText("Move Selected Strip Here", 0, 0);
    // Builds the expected request by hand: the property's header, then the strip type's 16-bit
    // value with the low byte first.
    KtStrip::Bytes latch = KtStrip::Header(DM_FlexChannelStrip(*mConsole));
    const uint16_t strip = Channel(4).GetStripType().mValue;
    latch.insert(latch.end(), {uint8_t(strip), uint8_t(strip >> 8)});
    fader->OnPopupText("Latch", 0, 0);
    EXPECT_THAT(mWriter.Take(), ElementsAre(KtStrip::Selection(Channel(2), false, true),
                                            KtStrip::Command(Commander(), 23, 0),
                                            KtStrip::Command(Commander(), 24, 0, 4), latch));
    // Anything else is the base's: the fader's default.
    fader->OnPopupText("Default", 0, 0);
    // Checks only that one request goes out; its bytes are not compared in this test.
    EXPECT_EQ(mWriter.Take().size(), 1u);
}

TEST_F(GUI_StripFadersTest, TheTargetFaderFollowsItsTarget)
{
    // The last argument, 1, picks the output side: the fader follows mLastOutputTarget. Nothing is
    // targeted yet, so it starts without a strip.
    auto* fader = new GUI_TargetStripFader(&mDesk->Page(), mDesk->Root(), {10, 10}, {29, 130}, 1);
    EXPECT_EQ(fader->GetStrip(), nullptr);
    // Without a strip the menu still has its first item, with an empty text, and the separator.
    EXPECT_THAT(FaderMenuItems(fader->BuildPopupMenu(0)), ElementsAre("", "-"));
    mConsole->mLastOutputTarget.SetValue(Aux(2).GetStripType());
    // The fader was not told of the change; it looks its strip up from the target when asked.
    EXPECT_EQ(fader->GetStrip(), &Aux(2));
    EXPECT_THAT(FaderMenuItems(fader->BuildPopupMenu(0)),
                ElementsAre("Reset Fader to 0.0 dB", "-", "Reset Aux 3 (off)"));
    Aux(2).mFader.SetValue(Aux(2).mFader.mMaximum);
    EXPECT_EQ(fader->GetFaderPosition(), Aux(2).mFader.GetNormalizedValue());
    // At the strip's maximum the cap stands at the very top of its travel, which is 0.
    EXPECT_EQ(fader->CapTopForPosition(fader->GetFaderPosition()), 0);
    mDesk->Page().Invalidate();
    mDesk->Pump();
}
