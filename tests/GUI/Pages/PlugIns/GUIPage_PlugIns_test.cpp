// The Plug-ins page over a console of the test's making: its looks with the whole rack and
// collapsed, the slot's click, buttons and drag as the requests they send, the removal question,
// the page's keys and type-to-find, the one-column view and the rack names, and the effect icon's
// thumbnails, state words and settings menu.
#include "GUI/Pages/PlugIns/GUIPage_PlugIns.h"

#include "Filing/FL_Observatory.h"
#include "GUI/Pages/Filing/GUI_FilingButton.h"
#include "GUI/Pages/Filing/GUI_FilingWindow.h"
#include "GUI/Pages/PlugIns/GUI_EffectIconPane.h"
#include "GUI/Pages/PlugIns/GUI_IconicEffectPane.h"
#include "GUI/Pages/PlugIns/GUI_PlugInViewBar.h"
#include "GUI/Pages/PlugIns/GUI_RackEffectTable.h"
#include "GUI/Pages/PlugIns/GUI_RackScrollPane.h"
#include "GUI/Pages/PlugIns/GUI_RackSlotMenus.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Panes/GUI_DrawLedger.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "LSCmn/Cmn_EventManager.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/Plt_WindowMessageNames.h"
#include "Shared/LS_Startel.h"
#include "tests/GUI/Kt_TextLayout.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/IPC/Kt_WindowSupport.h"
#include "tests/Mixcore/Public/Kt_VocabularyFakes.h"
#include "tests/Platform/GUI/Kt_Pictures.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
// The page's own area, 1024 by 675. The test desk, the pointer positions and the cut of the golden
// picture all use it, so a new size moves all three together.
constexpr Plt_Rect cPlugInsFrame{0, 0, 1024, 675};
// Where the top left corner of slot 1's cell lies on the page while nothing is scrolled. SlotPoint
// counts the other cells from here.
constexpr Plt_Point cRackOrigin{43, 57};

// Every test starts from the same rack: the stereo Reverb Hall in slots 1 and 27, the mono Channel
// Comp in slot 3, all three switched on, and slot 3 as the target. Slots are numbered from 1 down
// each column of 25, while mRackSlots is indexed from 0. The page's requests are only recorded: a
// test that needs one carried out changes the console itself through the helpers below.
class GUIPage_PlugInsTest : public KtStrip::PaneTest
{
protected:
    GUIPage_PlugInsTest() : KtStrip::PaneTest(cPlugInsFrame) {}
    void SetUp() override
    {
        KtStrip::PaneTest::SetUp();
        // The thumbnails of this test's own, in its home.
        mIconFolder = Kt::HomeFolder() + "/Plug-In Icons/";
        std::filesystem::create_directories(mIconFolder);
        // A thumbnail's path is this text with the file name put straight after it, so the folder
        // has to keep its final slash.
        GUI_EffectIconPane::UseIconFolder(mIconFolder.c_str());
        // The order matters, as a slot names its type by its place in this list counted from 1: 1
        // is Reverb Hall and 2 is Channel Comp.
        MakeEffectTypes({{"Reverb Hall", 2, 2, 0x52455648}, {"Channel Comp", 1, 1, 0x434F4D50}});
        PutPlugIn(1, 1);
        PutPlugIn(3, 2);
        PutPlugIn(27, 1);
        for (int32_t slot : {1, 3, 27})
        {
            mConsole->mRackSlots[slot - 1].mUserActive.SetValue(true);
            mConsole->mRackSlots[slot - 1].mInCircuit.SetValue(true);
        }
        // Index 26 is slot 27. State 4 is the one whose text says that there wasn't enough DSP, so
        // the pictures also show a plug-in that is on but cannot run.
        mConsole->mRackSlots[26].mActiveState.SetValue(static_cast<EFX_EffectState>(4));
        mConsole->mRackColumnNames[0].SetValue(DM_Name<31>("Drums"));
        mConsole->mRackColumnNames[1].SetValue(DM_Name<31>("Vocals"));
        // Set before the page is built, because a refresh that finds no target sends a request to
        // target slot 1.
        mConsole->mSelectedRackSlot.SetValue(3);
        MakePage();
    }
    void TearDown() override
    {
        // The menu and the alerts are closed while the desk and its page still exist, and the pump
        // then delivers what their closing has posted. Only after that may the desk go.
        GUI_PopupMenu::CloseOpenMenu();
        GUI_PlugInWithSnapshotsBeingRemovedAlert::DisposePosted();
        if (GUI_RackAlert* alert = GUI_RackAlert::Get())
            alert->Close();
        mDesk->Pump();
        mDesk.reset();
        // The loaded thumbnails are held for the whole class and not by a pane, so they would
        // outlive this page and reach the next test, which has a folder of its own.
        GUI_EffectIconPane::ForgetThumbnails();
        KtStrip::PaneTest::TearDown();
    }
    struct TypeSpec
    {
        const char* name;
        int32_t inputs;
        int32_t outputs;
        uint32_t product;
    };
    // Replaces the whole type table. The lock is held until the last record is written, so a
    // reader that takes it sees either the old list or the new one.
    void MakeEffectTypes(std::initializer_list<TypeSpec> inTypes)
    {
        DM_EffectTypesLock lock;
        DM_EffectTypesBlock* block = mConsole->GetEffectTypesBlock();
        block->mCount = 0;
        for (const TypeSpec& type : inTypes)
        {
            // The first type goes into record 0 and the count becomes 1, so type number n is found
            // in record n - 1.
            DM_SharedEffectType& record = block->mRecords[block->mCount++];
            // Clears what an earlier call or a test left in the record, such as the categories,
            // the flags and the delay.
            record = DM_SharedEffectType{};
            record.mAvailable = 1;
            // The types differ only in the middle number here. The three together are the identity
            // that the thumbnail's file name and the type menu's answers are made of.
            record.mTypeID = {0x4B53544F, type.product, 1};
            record.mNumberInputs = type.inputs;
            record.mNumberOutputs = type.outputs;
            // The 64 samples that the settings menu shows as its process delay.
            record.mDelay = 64;
            std::snprintf(record.mName, sizeof record.mName, "%s", type.name);
        }
    }
    // Takes both numbers counted from 1. It changes the console only and does not tell the page,
    // so a test whose page must react calls OnRackSlotChanged as well, which counts the slot from
    // 0.
    void PutPlugIn(int32_t inSlot, int32_t inType)
    {
        mConsole->mRackSlots[inSlot - 1].mEffectType.SetValue(inType);
    }
    void MakePage()
    {
        // The old desk is destroyed before the new page is constructed, so two pages do not exist
        // at the same time.
        mDesk.reset();
        mDesk =
            std::make_unique<KtGUI::PageDesk>(cPlugInsFrame, std::make_unique<GUIPage_PlugIns>());
        mPage = static_cast<GUIPage_PlugIns*>(&mDesk->Page());
        mPage->RefreshPanes();
        Draw();
        // Throws away the requests sent while the page was set up, so that a test's first Take
        // holds only what the test itself caused.
        Take();
    }
    GUI_RackEffectTable& Table() { return *mPage->GetTable(); }
    // The cell pane that shows the slot now (the table hands its panes to the cells in view).
    GUI_IconicEffectPane* CellOf(int32_t inSlot)
    {
        // Hidden panes are passed over, since they may still carry the number of a slot they
        // showed earlier. The result is null when the slot is out of view, and it should be
        // fetched again after a scroll or a change of view.
        for (GUI_Pane* pane : Table().GetSubPanes())
            if (auto* cell = dynamic_cast<GUI_IconicEffectPane*>(pane);
                cell != nullptr && cell->IsVisible(false) && cell->GetRackSlot() == inSlot)
                return cell;
        return nullptr;
    }
    // The middle of the row-number box of a slot's cell, on the page.
    Plt_Point SlotPoint(int32_t inSlot, Plt_Point inInCell = {18, 12})
    {
        // The cell's place in the whole rack, less what is scrolled away. Slot 28 gives row 27 %
        // 25 = 2 and column 27 / 25 = 1, so with collapsed rows of 55 and no scrolling the default
        // point is x = 43 + 233 + 18 = 294 and y = 57 + 110 + 12 = 179.
        const Plt_Point offset = mPage->GetScrollPane()->GetScrollOffset();
        const int32_t row = (inSlot - 1) % 25;
        const int32_t column = (inSlot - 1) / 25;
        return {cRackOrigin.x + column * 233 + inInCell.x - offset.x,
                cRackOrigin.y + row * Table().GetRowHeight() + inInCell.y - offset.y};
    }
    void Click(Plt_Point inPoint)
    {
        // A second passes first, so that the press stands apart from the click before it and the
        // two are not taken for a double-click.
        mDesk->Desk().Advance(1000);
        mDesk->Desk().Click(inPoint.x, inPoint.y);
        Draw();
    }
    void ClickButton(GUI_Pane* inButton)
    {
        // Clicks by position and not by calling the button, so a button that is hidden, covered or
        // disabled behaves as it would for a user.
        const Plt_Rect& r = inButton->GetWindowRect();
        Click({r.left + r.Width() / 2, r.top + r.Height() / 2});
    }
    // A drag of slot inFrom's icon to the cell of inTo, released there.
    void Drag(int32_t inFrom, int32_t inTo)
    {
        mDesk->Desk().Advance(1000);
        // The point (100, 60) lies on the icon and not in the row-number box. It needs the whole
        // form of the rack: collapsed rows are 55 high, so 60 down would already be in the next
        // slot's cell.
        const Plt_Point from = SlotPoint(inFrom, {100, 60});
        const Plt_Point to = SlotPoint(inTo, {100, 60});
        mDesk->Desk().Press(from.x, from.y);
        // A short first move turns the press into a drag, and the long one then carries it to the
        // destination.
        mDesk->Desk().Move(from.x + 5, from.y + 5);
        mDesk->Desk().Move(to.x, to.y);
        mDesk->Desk().Release(to.x, to.y);
        mDesk->Pump();
    }
    void ChooseMenuItem(int32_t inNth)
    {
        // One Down for each place, then Return. In the menu that a drop opens, 1 gives the copy
        // and 2 the move.
        for (int32_t step = 0; step < inNth; ++step)
            mDesk->Desk().Key(kVK_Down);
        mDesk->Desk().Key(kVK_Return);
        mDesk->Pump();
    }
    // The request expected when the page targets a slot. It is only compared with what was sent;
    // the console's own target stays where it was.
    KtStrip::Bytes Target(int32_t inSlot)
    {
        return KtStrip::Raw(mConsole->mSelectedRackSlot, inSlot);
    }
    KtStrip::Bytes RackCommand(int32_t inCommand, int32_t inFirst, int32_t inSecond)
    {
        // The 26 is common to the rack's commands and inCommand picks one: 0 moves a plug-in, 1
        // copies it, 3 removes the unavailable ones, and 4 is sent when the type menu is built.
        // The moves and copies carry the source slot and then the destination.
        return KtStrip::Command(Commander(), 26, inCommand, inFirst, inSecond);
    }
    Plt_Bitmap PageImage()
    {
        // The drawn screen is cut to the page's frame, so that the golden picture does not depend
        // on anything the desk draws beyond it.
        Plt_Bitmap screen = Draw();
        Plt_Bitmap page(cPlugInsFrame.Width(), cPlugInsFrame.Height());
        Plt_DC(&page).BitBlt(0, 0, page.Width(), page.Height(), Plt_DC(&screen), 0, 0);
        return page;
    }
    void ReferenceInSnapshot(int32_t inSlot)
    {
        DM_SnapshotsLock lock;
        DM_SnapshotList& list = *mConsole->GetSnapshotList();
        // The list has exactly one snapshot afterwards, whatever it held before, so a plug-in put
        // into it here counts as used by one snapshot.
        list.Resize(1);
        list[0].SetName("Verse");
        list[0].SetPlugIn(inSlot, true, DM_EffectPatch(), nullptr);
    }
    void SetConfigMode(bool inOn)
    {
        // The value is set before the page is told, because the page's buttons and menus read the
        // console when they decide whether they are enabled.
        DM_ConfigModeSwitch(*mConsole).SetValue(inOn);
        mPage->OnConfigModeChanged(inOn);
    }
    void SetPlugInWindow(bool inShowing)
    {
        // Plays the console's part: the page's button only sends a request, and this is what
        // happens once the request has been granted.
        DM_RackPlugInWindowIsShowing(*mConsole).SetValue(inShowing);
        mPage->OnRackStateChanged(inShowing ? 1 : 0);
        Draw();
    }
    void SetTarget(int32_t inSlot)
    {
        // The page may answer a new target with requests of its own, so tests that check the next
        // request call Take after this.
        mConsole->mSelectedRackSlot.SetValue(inSlot);
        mPage->OnRackValueChanged(inSlot);
        Draw();
    }
    void UseSmallRack()
    {
        CME_HWEnvironment environment;
        // Rack type 2 is the small rack with ten rows a column. The page learns of it through the
        // hardware notice, and the refresh then brings the panes and the target into line.
        environment.SetMainRackType(2);
        mConsole->mCurrentHWEnvironment.SetValue(environment);
        mPage->OnHWEnvironmentChanged(nullptr);
        mPage->RefreshPanes();
        Draw();
    }

    // Owned by mDesk, so it is good only until MakePage builds another page or TearDown drops the
    // desk.
    GUIPage_PlugIns* mPage = nullptr;
    // Ends in a slash. The thumbnail test compares whole paths with this text plus the file name.
    std::string mIconFolder;
};
} // namespace

TEST_F(GUIPage_PlugInsTest, ThePageLooksAsItsGoldenPicturesWholeAndCollapsed)
{
    EXPECT_TRUE(Kt::MatchesGolden(PageImage(), "plugins_page"));
    // The table follows the setting at once: the next lines find the new row height without a draw
    // or a notice in between.
    gGUIMixcore->mRackCollapsed.Set(true);
    EXPECT_EQ(Table().GetRowHeight(), 55);
    EXPECT_FALSE(Table().GetCellPane(0, 0)->GetSubPanes().empty());
    auto* cell = static_cast<GUI_IconicEffectPane*>(Table().GetCellPane(0, 0));
    EXPECT_EQ(cell->GetHeight(), 55);
    EXPECT_FALSE(cell->GetIcon()->IsVisible(false));
    EXPECT_EQ(mPage->GetBackground(), -640);
    // 605 is eleven collapsed rows of 55, so no row is cut at the lower edge.
    EXPECT_EQ(mPage->GetScrollPane()->GetHeight(), 605);
    EXPECT_TRUE(Kt::MatchesGolden(PageImage(), "plugins_page_collapsed"));
    // Every text whole and clear in both forms.
    for (bool collapsed : {true, false})
    {
        // The whole form comes last, which also leaves the shared setting as the other tests
        // expect it.
        gGUIMixcore->mRackCollapsed.Set(collapsed);
        SetConfigMode(true);
        // The first draw lets the changes settle before the ledger exists, so the ledger holds the
        // texts of one complete draw and none from the form before.
        Draw();
        GUI_DrawLedger ledger;
        Draw();
        EXPECT_THAT(KtGUI::TextLayoutFaults(ledger), IsEmpty()) << collapsed;
    }
}

TEST_F(GUIPage_PlugInsTest, AClickTargetsTheSlotButASlowClickOrADragDoesNot)
{
    // Slot 28 is empty, which shows that a slot needs no plug-in to become the target.
    Click(SlotPoint(28));
    EXPECT_THAT(Take(), ElementsAre(Target(28)));

    const Plt_Point slot2 = SlotPoint(2);
    mDesk->Desk().Advance(1000);
    mDesk->Desk().Press(slot2.x, slot2.y);
    mDesk->Pump();
    // The second passes between press and release, and this alone keeps the release from counting
    // as a click.
    mDesk->Desk().Advance(1000);
    mDesk->Desk().Release(slot2.x, slot2.y);
    mDesk->Pump();
    EXPECT_THAT(Take(), IsEmpty()) << "a slow click";

    // Out of config mode a pressed move starts no drag, and the click selects nothing.
    mDesk->Desk().Advance(1000);
    mDesk->Desk().Press(slot2.x, slot2.y);
    mDesk->Desk().Move(slot2.x + 4, slot2.y);
    mDesk->Desk().Release(slot2.x + 4, slot2.y);
    mDesk->Pump();
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_FALSE(GUI_PopupMenu::IsMenuOpen());
}

TEST_F(GUIPage_PlugInsTest, TheSlotButtonsSendTheirSwitchesAndPowerWaitsForConfigMode)
{
    // Cells are asked for by row and column from 0, so (2, 0) is slot 3. The check of the slot
    // number guards the tests below against a change in that order.
    auto* cell = static_cast<GUI_IconicEffectPane*>(Table().GetCellPane(2, 0));
    ASSERT_EQ(cell->GetRackSlot(), 3);
    DM_RackSlot& slot = mConsole->mRackSlots[2];
    ClickButton(cell->GetInCircuitButton());
    // The button sends the opposite of the present value, and SetUp switched the slot in. Unlike
    // the power button, it works out of config mode and leaves the target alone.
    EXPECT_THAT(Take(), ElementsAre(KtStrip::RawBool(slot.mInCircuit, false)));

    ClickButton(cell->GetPowerButton());
    EXPECT_THAT(Take(), IsEmpty()) << "out of config mode";
    SetConfigMode(true);
    ClickButton(cell->GetPowerButton());
    // The power switch goes first and the slot is targeted after it, and ElementsAre holds the
    // page to that order.
    EXPECT_THAT(Take(), ElementsAre(KtStrip::RawBool(slot.mUserActive, false), Target(3)));

    // The power button's three states: off, on but unable to run, running.
    auto* power = static_cast<GUI_RackSlotAction*>(cell->GetPowerButton()->GetAction());
    // The state is worked out from the slot at each call, so setting the values is enough and no
    // notice is needed.
    EXPECT_EQ(power->GetState(), 2);
    slot.mActiveState.SetValue(static_cast<EFX_EffectState>(5));
    EXPECT_EQ(power->GetState(), 1);
    // The user's switch outranks the plug-in's state: the state is still 5 here, yet the button
    // shows off.
    slot.mUserActive.SetValue(false);
    EXPECT_EQ(power->GetState(), 0);
}

TEST_F(GUIPage_PlugInsTest, AConfigModeDragMovesOrCopiesAndAsksWhenSnapshotsUseTheDestination)
{
    SetConfigMode(true);
    // Back onto its own cell: no menu.
    Drag(3, 3);
    EXPECT_FALSE(GUI_PopupMenu::IsMenuOpen());
    EXPECT_FALSE(Table().IsDragging());

    // From slot 3 to slot 30 (the second rack's fifth row): Move sends the record at once.
    Drag(3, 30);
    ASSERT_TRUE(GUI_PopupMenu::IsMenuOpen());
    // The move was only recorded, so slot 3 still holds its plug-in and the same drag can be made
    // again below.
    ChooseMenuItem(2);
    EXPECT_THAT(Take(), ElementsAre(RackCommand(0, 3, 30)));
    Drag(3, 30);
    ChooseMenuItem(1);
    EXPECT_THAT(Take(), ElementsAre(RackCommand(1, 3, 30)));

    // A snapshot uses slot 30: the question first; Cancel sends nothing, Remove sends the move.
    PutPlugIn(30, 1);
    ReferenceInSnapshot(30);
    Drag(3, 30);
    ChooseMenuItem(2);
    GUI_PlugInWithSnapshotsBeingRemovedAlert* alert =
        GUI_PlugInWithSnapshotsBeingRemovedAlert::GetPosted();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->IsOpen());
    EXPECT_EQ(alert->GetTitle(), "Confirm Removal of Plug-In");
    EXPECT_EQ(alert->GetRightButton(), "Remove");
    // The alert names the destination by its rack's name and row. Slot 30 gives column 29 / 25 =
    // 1, which is Vocals, and row 29 % 25 = 4, counted from 1 as slot 5.
    EXPECT_STREQ(alert->GetText().c_str(),
                 "The Reverb Hall plug-in currently in Vocals slot 5 is referenced by one or more "
                 "snapshots. Removing this plug-in will clear those snapshot references.\n\nAre "
                 "you sure you want to remove the Reverb Hall plug-in?");
    // The left button is Cancel. The pump lets the closed alert go before the test asks whether
    // one is still posted.
    alert->OnLeftButton();
    mDesk->Pump();
    EXPECT_FALSE(GUI_PlugInWithSnapshotsBeingRemovedAlert::IsPosted());
    EXPECT_THAT(Take(), IsEmpty());
    // Cancel drops the pending move altogether, so the drag has to be made again to reach the
    // other answer.
    Drag(3, 30);
    ChooseMenuItem(2);
    GUI_PlugInWithSnapshotsBeingRemovedAlert::GetPosted()->OnRightButton();
    mDesk->Pump();
    EXPECT_THAT(Take(), ElementsAre(RackCommand(0, 3, 30)));

    // An empty slot starts no drag.
    Drag(2, 4);
    EXPECT_FALSE(GUI_PopupMenu::IsMenuOpen());

    // A drag whose capture is taken away ends without a drop mark or a menu.
    const Plt_Point from = SlotPoint(3, {100, 60});
    const Plt_Point to = SlotPoint(30, {100, 60});
    mDesk->Desk().Advance(1000);
    mDesk->Desk().Press(from.x, from.y);
    mDesk->Desk().Move(from.x + 5, from.y + 5);
    mDesk->Desk().Move(to.x, to.y);
    mDesk->Pump();
    ASSERT_TRUE(Table().IsDragging());
    // Row 4 and column 1, both counted from 0, are slot 30. The button is still held, so the mark
    // shows where a release would drop the plug-in.
    EXPECT_TRUE(Table().IsDropCell(4, 1));
    Table().CancelMouseCapture(0);
    EXPECT_FALSE(Table().IsDragging());
    EXPECT_FALSE(Table().IsDropCell(4, 1));
    // The release still arrives after the capture is lost. It must find no drag to finish, or it
    // would open the drop menu.
    mDesk->Desk().Release(to.x, to.y);
    mDesk->Pump();
    EXPECT_FALSE(GUI_PopupMenu::IsMenuOpen());
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(GUIPage_PlugInsTest, DraggingBelowTheRowsScrollsSlowlyThenFastAndStopsAtTheLastRow)
{
    SetConfigMode(true);
    const Plt_Point from = SlotPoint(3, {100, 60});
    mDesk->Desk().Advance(1000);
    mDesk->Desk().Press(from.x, from.y);
    mDesk->Desk().Move(from.x + 5, from.y + 5);
    // 672 is below the table's rows but still inside the page, which is 675 high. The pointer then
    // rests, and the scrolling goes on by the clock alone.
    mDesk->Desk().Move(from.x, 672);
    mDesk->Pump();
    EXPECT_EQ(Table().GetAutoScrollInterval(), 330u);
    const auto row = [&]
    {
        // Counted in rows and not in pixels, so the checks hold for any row height.
        return mPage->GetScrollPane()->GetScrollOffsetSteps().y;
    };
    // Each of the first four ticks of 330 ms scrolls one row. After the fourth the interval drops
    // to 110 ms, a third of it.
    for (int32_t tick = 1; tick <= 4; ++tick)
    {
        mDesk->Desk().Advance(330);
        mDesk->Pump();
        EXPECT_EQ(row(), tick) << tick;
    }
    EXPECT_EQ(Table().GetAutoScrollInterval(), 110u);
    // The table stands at row 4 and has 16 rows left to go, so 40 ticks run well past the end and
    // show that it stops there.
    for (int32_t tick = 0; tick < 40; ++tick)
    {
        mDesk->Desk().Advance(110);
        mDesk->Pump();
    }
    // Five rows are in view, so the first one shown can be at most 25 - 5 = 20.
    EXPECT_EQ(row(), 20) << "the last row in view, no further";
    // Back inside the table the scrolling stops.
    mDesk->Desk().Move(from.x, 300);
    mDesk->Pump();
    EXPECT_EQ(Table().GetAutoScrollInterval(), 0u);
    mDesk->Desk().Release(from.x, 300);
    mDesk->Pump();
    // Releasing over the table may have opened the drop menu, which would otherwise stay open
    // beyond the test.
    GUI_PopupMenu::CloseOpenMenu();
    mDesk->Pump();
}

TEST_F(GUIPage_PlugInsTest, TheKeysMoveTheTargetWithinTheRackAndTypeToFindJumpsToARow)
{
    struct Case
    {
        // The target before the key is pressed.
        int32_t from;
        int32_t code;
        int32_t to; // 0: nothing sent
    };
    // Codes 3 and 2 go one row down and up, 1 and 0 one rack right and left, 7 and 6 a page down
    // and up, 11 and 10 to the rack's last and first row, 5 and 4 to the last and first rack. The
    // row is kept across racks, as in 3 + 75 = 78, and the rack across rows, as in 30 to 26.
    const Case cases[] = {
        {3, 3, 4},   {3, 2, 2},   {1, 2, 0},  {3, 1, 28},  {78, 1, 0},
        {23, 7, 25}, {24, 7, 25}, {3, 6, 1},  {3, 11, 25}, {30, 10, 26},
        {30, 0, 5},  {3, 5, 78},  {78, 4, 3}, {25, 7, 0},  {3, 12, -1},
    };
    for (const Case& c : cases)
    {
        SetTarget(c.from);
        // Clears whatever the new target made the page send, so that only the key's own request is
        // compared.
        Take();
        const bool handled = mPage->OnWheel(c.code, false, false);
        // A key at the edge of the rack is still handled, although it sends nothing. Only a code
        // that the page does not know, marked -1, is passed on.
        EXPECT_EQ(handled, c.to >= 0) << c.from << " code " << c.code;
        if (c.to > 0)
            EXPECT_THAT(Take(), ElementsAre(Target(c.to))) << c.from << " code " << c.code;
        else
            EXPECT_THAT(Take(), IsEmpty()) << c.from << " code " << c.code;
    }
    EXPECT_FALSE(mPage->OnWheel(3, true, false)) << "with Shift";

    // No target: the keys change nothing.
    SetTarget(0);
    Take();
    EXPECT_TRUE(mPage->OnWheel(3, false, false));
    EXPECT_THAT(Take(), IsEmpty());

    SetTarget(30);
    Take();
    // The second argument picks the rack: 0 the target's, 1 the one after it, 2 the one before it.
    // From slot 30 in the second rack, row 7 is therefore 25 + 7 = 32, 50 + 7 = 57 and 7. The
    // requests do not change the target, so all three calls start from slot 30.
    EXPECT_EQ(mPage->FindByNumber("7", 0), eGUI_Find_Found);
    EXPECT_EQ(mPage->FindByNumber("7", 1), eGUI_Find_Found);
    EXPECT_EQ(mPage->FindByNumber("7", 2), eGUI_Find_Found);
    EXPECT_THAT(Take(), ElementsAre(Target(32), Target(57), Target(7)));
    // The number is a row within a rack and not a slot, so 26 is out of range although slot 26
    // exists.
    EXPECT_EQ(mPage->FindByNumber("26", 0), eGUI_Find_NoMatch);
    EXPECT_EQ(mPage->FindByNumber("0", 1), eGUI_Find_NoMatch);
    SetTarget(0);
    Take();
    // Without a target there is no rack to go on from, so only the plain search works, and it
    // takes the first rack.
    EXPECT_EQ(mPage->FindByNumber("7", 1), eGUI_Find_NoMatch);
    EXPECT_EQ(mPage->FindByNumber("7", 0), eGUI_Find_Found);
    EXPECT_THAT(Take(), ElementsAre(Target(7)));
}

TEST_F(GUIPage_PlugInsTest, ASmallRackHasTenRowsAColumnAndNoCollapsedForm)
{
    // Collapsed beforehand, so that the test can see the change to the small rack undo it.
    gGUIMixcore->mRackCollapsed.Set(true);
    SetTarget(0);
    Take();
    UseSmallRack();
    EXPECT_THAT(Take(), ElementsAre(Target(1))) << "the refresh targets slot 1";
    EXPECT_FALSE(gGUIMixcore->mRackCollapsed.Get());
    EXPECT_FALSE(mPage->GetCollapseButton()->IsVisible(false));
    EXPECT_EQ(Table().GetRowCount(), 10);
    EXPECT_TRUE(mPage->GetScrollBar()->IsVisible(false));
    // Ten rows with five in view leave five steps to scroll.
    EXPECT_EQ(mPage->GetScrollBar()->GetMaximum(), 5);
    EXPECT_EQ(mPage->FindByNumber("11", 0), eGUI_Find_NoMatch);
    SetTarget(9);
    Take();
    // A page down from row 9 would pass the end, so it stops at the last row, which is 10 in this
    // rack and not 25.
    mPage->OnWheel(7, false, false);
    EXPECT_THAT(Take(), ElementsAre(Target(10))) << "Page Down stops at row 10";
}

TEST_F(GUIPage_PlugInsTest, ThePlugInWindowShowsOneColumnSteppedByTheColumnButtons)
{
    // Slot 60 is in column 59 / 25 = 2, the third rack, and the single column opens there.
    SetTarget(60);
    SetPlugInWindow(true);
    GUI_RackScrollPane* scroller = mPage->GetScrollPane();
    EXPECT_EQ(scroller->GetWidth(), 233);
    EXPECT_EQ(mPage->GetBackground(), -642);
    EXPECT_EQ(mPage->GetVisibleColumn(), 2) << "the target's rack";
    EXPECT_FALSE(mPage->GetLinkButton()->IsVisible(false));
    EXPECT_FALSE(mPage->GetFilingButton()->IsVisible(false));
    GUI_ActionButton* left = mPage->GetColumnButton(false);
    GUI_ActionButton* right = mPage->GetColumnButton(true);
    ASSERT_TRUE(right->IsVisible(false));
    // Only the visible rack's name shows, between the column buttons.
    for (int32_t index = 0; index < 4; ++index)
    {
        // The four headers share one place in this view, so exactly one of them may be visible or
        // the names would be drawn over each other.
        EXPECT_EQ(mPage->GetHeader(index)->IsVisible(false), index == 2) << index;
        EXPECT_EQ(mPage->GetHeader(index)->GetPosition().x, 65);
        EXPECT_EQ(mPage->GetHeader(index)->GetWidth(), 174);
    }
    ClickButton(right);
    EXPECT_EQ(mPage->GetVisibleColumn(), 3);
    EXPECT_TRUE(right->IsDisabled());
    // A click on the disabled button must leave the last column in place and not step beyond it.
    ClickButton(right);
    EXPECT_EQ(mPage->GetVisibleColumn(), 3);
    // Three steps lead from column 3 to column 0, where the left button becomes disabled in its
    // turn.
    for (int32_t step = 0; step < 3; ++step)
        ClickButton(left);
    EXPECT_EQ(mPage->GetVisibleColumn(), 0);
    EXPECT_TRUE(left->IsDisabled());
    EXPECT_TRUE(mPage->GetHeader(0)->IsVisible(false));
    // The column in view is the page's own matter: stepping through the racks sends no request, so
    // the console's target is still slot 60.
    EXPECT_THAT(Take(), IsEmpty()) << "the target stays";

    SetPlugInWindow(false);
    // Four columns of 233 make 932, and the headers go back to their own columns at 45, 278, 511
    // and 744.
    EXPECT_EQ(scroller->GetWidth(), 932);
    EXPECT_FALSE(right->IsVisible(false));
    for (int32_t index = 0; index < 4; ++index)
    {
        EXPECT_TRUE(mPage->GetHeader(index)->IsVisible(false));
        EXPECT_EQ(mPage->GetHeader(index)->GetPosition().x, 45 + 233 * index);
    }
}

TEST_F(GUIPage_PlugInsTest, LeavingThePageHidesThePlugInWindowAndReturningShowsItAgain)
{
    const KtStrip::Bytes show = KtStrip::RawBool(DM_RackPlugInWindowIsShowing(*mConsole), true);
    const KtStrip::Bytes hide = KtStrip::RawBool(DM_RackPlugInWindowIsShowing(*mConsole), false);
    SetPlugInWindow(true);
    Take();
    mPage->DeactivatePanes();
    EXPECT_THAT(Take(), ElementsAre(hide));
    // Carries out the hide request by hand, as the console would. The page has to remember by
    // itself that the window was showing when it was left.
    SetPlugInWindow(false);
    mPage->RefreshPanes();
    EXPECT_THAT(Take(), ElementsAre(show));
    // The show request was not carried out, so the window is hidden in the console when the page
    // is left this second time. There is nothing to hide and nothing to bring back.
    mPage->DeactivatePanes();
    mPage->RefreshPanes();
    EXPECT_THAT(Take(), IsEmpty()) << "hidden when left: hidden on return";
}

TEST_F(GUIPage_PlugInsTest, ThePageButtonsSendTheirFlagsAndTheCollapseSetting)
{
    // Both buttons send the opposite of the present value: the window is hidden at the start, and
    // the link to the console is on.
    ClickButton(mPage->GetPlugInWindowButton());
    ClickButton(mPage->GetLinkButton());
    EXPECT_THAT(Take(),
                ElementsAre(KtStrip::RawBool(DM_RackPlugInWindowIsShowing(*mConsole), true),
                            KtStrip::RawBool(DM_PlugInWindowLinkedToConsole(*mConsole), false)));
    // The data model's view step toggles the window (0 closes it); its filing command presses
    // the filing button, which opens the filing window for the slot's presets and closes it.
    mPage->ShowTab(1);
    // Asking for view 0 sends a plain false, while view 1 before it goes out as a toggle without a
    // value. Neither changes the console here, so the window counts as hidden throughout.
    mPage->ShowTab(0);
    EXPECT_THAT(Take(),
                ElementsAre(KtStrip::Header(DM_RackPlugInWindowIsShowing(*mConsole), 7),
                            KtStrip::RawBool(DM_RackPlugInWindowIsShowing(*mConsole), false)));
    {
        // These live only in this block and are destroyed in the reverse order, so the controller
        // goes before the window it was given.
        Cmn_EventManager events;
        FL_ObservatoryInternals observatory;
        GUI_FilingWindow window;
        ASSERT_TRUE(window.CreateWindow(nullptr));
        GUI_FilingWindowController controller(&window, window.GetRootPane());
        window.SetController(&controller);
        // The page reaches the filing window through this global pointer, so it has to be set
        // before the page's filing command is used.
        gGUI_FilingWindowController = &controller;
        controller.BuildPanes();
        mPage->OnRevealSection(0);
        EXPECT_TRUE(controller.IsShown());
        // The argument is the target slot, so the window opens on the presets of the plug-in in
        // slot 3.
        EXPECT_EQ(controller.GetCollection()->mFilingArg, 3);
        mPage->OnRevealSection(0);
        EXPECT_FALSE(controller.IsShown());
        Take();
    }
    ClickButton(mPage->GetCollapseButton());
    // Collapsing is a setting of this program and takes effect at once.
    EXPECT_TRUE(gGUIMixcore->mRackCollapsed.Get());
    EXPECT_EQ(mPage->GetFilingButton()->GetFilingArg(), 3);
    SetTarget(27);
    EXPECT_EQ(mPage->GetFilingButton()->GetFilingArg(), 27);
}

TEST_F(GUIPage_PlugInsTest, ARackNameIsCutTo31BytesAndTabGoesRoundTheFour)
{
    GUI_RackNameHeader* first = mPage->GetHeader(0);
    EXPECT_EQ(first->GetText(), "Drums");
    // Far longer than the field. The request holds the first 31 bytes, which end in the middle of
    // a word.
    first->SetText("A rack name well beyond the thirty-one bytes of the field");
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(mConsole->mRackColumnNames[0],
                                                 DM_Name<31>("A rack name well beyond the thi"))));
    first->BeginEditOnPage();
    // Going back from the first name wraps to the fourth, and going on from the fourth wraps to
    // the first.
    first->EditPreviousField();
    EXPECT_TRUE(mPage->GetHeader(3)->IsEditing());
    mPage->GetHeader(3)->EditNextField();
    EXPECT_TRUE(first->IsEditing());
    // Takes the focus away from the name's field, so that the edit is over before the text is
    // measured.
    first->FocusWindow();
    mDesk->Pump();

    // A short name is centred, one wider than the pane starts at its left.
    Plt_DC& dc = *mDesk->Page().GetDrawingDC();
    // IsCentred measures the name with the font selected in the device context, so the header's
    // own font must be in it.
    dc.SelectFont(first->GetFont().Get());
    EXPECT_TRUE(first->IsCentred(dc));
    mConsole->mRackColumnNames[0].SetValue(DM_Name<31>("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
    EXPECT_FALSE(first->IsCentred(dc));
}

// ---- The effect icon

TEST_F(GUIPage_PlugInsTest, TheIconTellsTheStateAndItsMenuCopiesPastesAndShowsTheDelay)
{
    struct Case
    {
        // The plug-in's state is followed by the rack's. The same state 0 gives two texts: with
        // rack state 0 the plug-in can be opened by a double-click, with 5 it is merely active.
        int32_t state;
        int32_t rack;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "Double-click to view this plug-in."},
        {0, 5, "This plug-in is active."},
        {2, 0, "This plug-in is turned off."},
        {4, 0, "This plug-in is inactive because there wasn't enough DSP available."},
        {7, 0, "This plug-in is inactive, because the rack is not active."},
        {11, 0, "This plug-in will be instantiated as soon as possible."},
        {-1, 0, ""},
        {12, 0, ""},
    };
    // States 0 to 11 lie within the known range. The two at the end, -1 and 12, are just outside
    // it and must give an empty text.
    for (const Case& c : cases)
        EXPECT_STREQ(GUI_EffectIconPane::StateText(c.state, c.rack).c_str(), c.text) << c.state;

    auto* cell = static_cast<GUI_IconicEffectPane*>(Table().GetCellPane(2, 0));
    GUI_EffectIconPane* icon = cell->GetIcon();
    const auto menuOf = [&]
    {
        // The menu is built anew at each call and belongs to the caller, so each list shows the
        // console as it is at that moment.
        std::unique_ptr<GUI_PopupMenu> menu(icon->BuildSettingsMenu());
        return KtStrip::MenuItems(*menu);
    };
    EXPECT_THAT(menuOf(), ElementsAre("Process Delay: 64 Samples (off)", "-",
                                      "Copy Plug-In Settings", "Paste Plug-In Settings (off)"));
    {
        DM_EffectTypesLock lock;
        // Record 1 is type 2, the one in slot 3. A delay of one sample takes the singular.
        mConsole->GetEffectTypesBlock()->mRecords[1].mDelay = 1;
    }
    // The third number differs from the type's own 1, and Paste is still offered: the first two
    // decide. The clipboard below has another middle number, and Paste is off again.
    DM_PlugInClipboardContent(*mConsole).SetValue({0x4B53544F, 0x434F4D50, 7});
    EXPECT_THAT(menuOf(), ElementsAre("Process Delay: 1 Sample (off)", "-", "Copy Plug-In Settings",
                                      "Paste Plug-In Settings"));
    {
        DM_EffectTypesLock lock;
        // With the top bit set the delay is not a number of samples, and the menu calls it
        // unknown.
        mConsole->GetEffectTypesBlock()->mRecords[1].mDelay = 0x80000000u;
    }
    DM_PlugInClipboardContent(*mConsole).SetValue({0x4B53544F, 0x52455648, 1});
    EXPECT_THAT(menuOf(), ElementsAre("Process Delay:  Unknown (off)", "-", "Copy Plug-In Settings",
                                      "Paste Plug-In Settings (off)"));

    icon->OnPopupText("1", 0, 0);
    icon->OnPopupText("2", 0, 0);
    // Copy and paste are the same record but for the command, 5 and 6. The second argument is the
    // slot, counted from 1.
    DM_StoreCommand copy;
    copy.mCommand = 5;
    copy.mArguments[0] = 1;
    copy.mArguments[1] = 3;
    DM_StoreCommand paste = copy;
    paste.mCommand = 6;
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(mConsole->mStoreCommand, copy),
                                    KtStrip::Raw(mConsole->mStoreCommand, paste)));
    // An empty slot's icon has no menu and sends nothing.
    auto* empty = static_cast<GUI_IconicEffectPane*>(Table().GetCellPane(1, 0));
    std::unique_ptr<GUI_PopupMenu> none(empty->GetIcon()->BuildSettingsMenu());
    // The result for an empty slot is a menu without items and not null, so it can be read like
    // any other.
    EXPECT_THAT(KtStrip::MenuItems(*none), IsEmpty());
    empty->GetIcon()->OnPopupText("1", 0, 0);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(GUIPage_PlugInsTest, ALongNameIsCutButKeepsFiveCharacters)
{
    Plt_DC& dc = *mDesk->Page().GetDrawingDC();
    GUI_Font font;
    font.Create(-11, "Arial", false, 700);
    dc.SelectFont(font.Get());
    // Starts as true, so that the false below can only have come from FitName.
    bool two = true;
    // The name and its format fit into 114 pixels together, so they come back as one text and the
    // flag says that no second line is needed.
    EXPECT_STREQ(GUI_EffectIconPane::FitName(dc, "Comp", "(mono)", 114, two).c_str(),
                 "Comp (mono)");
    EXPECT_FALSE(two);
    const Cmn_String cut = GUI_EffectIconPane::FitName(dc, "A Very Long Plug-In Name Indeed",
                                                       "(2 in, 6 out)", 114, two);
    EXPECT_TRUE(two);
    // With a second line for the format, the name has the whole width to itself and is cut until
    // it fits.
    EXPECT_LE(dc.GetTextExtent(cut.c_str()).cx, 114);
    EXPECT_TRUE(Cmn_String("A Very Long Plug-In Name Indeed").BeginsWith(cut.c_str(), true));
    // Five of these letters are wider than 20 pixels. The minimum of five characters outranks the
    // width, so the text may stick out.
    EXPECT_STREQ(GUI_EffectIconPane::FitName(dc, "WWWWWWWWWWWW", "(stereo)", 20, two).c_str(),
                 "WWWWW");
    EXPECT_STREQ(GUI_EffectIconPane::FormatText(2, 6).c_str(), "(2 in, 6 out)");
}

TEST_F(GUIPage_PlugInsTest, AThumbnailDroppedIntoTheFolderShowsAndRecreateDeletesItForTheHost)
{
    const Cmn_String path = GUI_EffectIconPane::ThumbnailPath({0x4B53544F, 0x434F4D50, 1});
    auto* cell = static_cast<GUI_IconicEffectPane*>(Table().GetCellPane(2, 0));
    GUI_EffectIconPane* icon = cell->GetIcon();
    GUI_Bitmap* fallback = icon->GetImage(true, false);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->GetResourceID(), GUI_EffectIconPane::cDefaultImage);

    // Each of the three identity numbers is written as eight hex digits, so the last one, 1,
    // becomes 00000001.
    EXPECT_EQ(std::string(path.c_str()), mIconFolder + "4B53544F434F4D5000000001.bmp");
    Plt_Bitmap thumbnail(120, 70);
    Plt_DC(&thumbnail).FillSolidRect({0, 0, 120, 70}, 0x2080F0);
    ASSERT_TRUE(thumbnail.WriteBMP(path.c_str()));
    GUI_Bitmap* loaded = icon->GetImage(true, false);
    ASSERT_NE(loaded, fallback) << "the active slot's next draw picks the file up";
    // The test's own file is 120 wide, which shows that the picture really came from the folder.
    EXPECT_EQ(loaded->GetWidth(), 120);

    // Recreate Thumbnail: offered for the target of a ready rack while the window shows.
    KtIPC::RecordingWindow host;
    // The request to rebuild goes to a window of this class, so it has to exist before the menu
    // item is chosen.
    ASSERT_TRUE(host.Create(LS_Startel::kPHWindowClass, ""));
    mConsole->mRackState.SetValue(static_cast<EFX_RackState>(0));
    SetPlugInWindow(true);
    ASSERT_NE(CellOf(3), nullptr);
    // The change to one column may have handed slot 3 to another pane, so the icon is looked up
    // again by its slot.
    icon = CellOf(3)->GetIcon();
    std::unique_ptr<GUI_PopupMenu> menu(icon->BuildSettingsMenu());
    EXPECT_THAT(KtStrip::MenuItems(*menu), testing::Contains("Recreate Thumbnail"));
    icon->OnPopupText("Recreate Thumbnail", 0, 0);
    EXPECT_FALSE(std::filesystem::exists(path.c_str()));
    // Deleting the file is not enough: the picture already loaded must go too, or the icon would
    // keep showing it.
    EXPECT_EQ(icon->GetImage(true, false), fallback);
    ASSERT_TRUE(host.WaitFor(1));
    // Registering the same text gives the same message number throughout the system, so the two
    // sides need to agree only on the name.
    EXPECT_EQ(host.mMessages[0],
              (Plt_PostedMessage{Plt_RegisterWindowMessage("PH Rebuild Plug-In Thumbnail"), 0, 0}));
    EXPECT_THAT(TakeReports(), HasSubstr("Deleting '" + std::string(path.c_str()) + "'"));

    // A file that is no image is skipped with a line in the run log, and deleted.
    std::FILE* junk = std::fopen(path.c_str(), "wb");
    ASSERT_NE(junk, nullptr);
    std::fputs("not a bitmap", junk);
    std::fclose(junk);
    // Drops what is remembered, so that the next GetImage has to read the file.
    GUI_EffectIconPane::ForgetThumbnails();
    EXPECT_EQ(icon->GetImage(true, false), fallback);
    // Kept in a variable, because both lines checked below must come from this one failed load.
    const std::string reports = TakeReports();
    EXPECT_THAT(reports, HasSubstr("Failed to load: " + std::string(path.c_str())));
    EXPECT_THAT(reports, HasSubstr("Deleting '" + std::string(path.c_str()) + "'"));
    EXPECT_FALSE(std::filesystem::exists(path.c_str()));
}

// ---- The slot's menus

namespace
{
// Lists every entry of the menu and its submenus by its full path, with (off) behind a disabled
// one and, if asked, [x] behind a checked one.
std::vector<std::string> Paths(const GUI_PopupMenu& inMenu, bool inMarks = false)
{
    std::vector<std::string> paths;
    for (const KtStrip::MenuEntry& entry : KtStrip::AllMenuItems(inMenu))
        paths.push_back(
            entry.path + (entry.enabled ? "" : " (off)") +
            (inMarks && (entry.marks & GUI_PopupMenuItem::eStyle_Checked) ? " [x]" : ""));
    return paths;
}
} // namespace

TEST_F(GUIPage_PlugInsTest, TheTypeMenuListsTheTypesByLayoutAndCategoryAndOffersTheRackCommands)
{
    MakeEffectTypes({{"Reverb Hall", 2, 2, 0x52455648},
                     {"Channel Comp", 1, 1, 0x434F4D50},
                     {"Widener", 1, 2, 0x57494445},
                     {"Old Delay", 1, 1, 0x4F4C4444}});
    {
        DM_EffectTypesLock lock;
        DM_SharedEffectType* records = mConsole->GetEffectTypesBlock()->mRecords;
        // Each bit is a category: 3 is Reverb, 1 Dynamics and 4 Delay. Widener gets none and falls
        // under Other, and with one input and two outputs it is neither mono nor stereo, hence
        // Other/Other.
        records[0].mCategories = 1u << 3;
        records[1].mCategories = 1u << 1;
        records[3].mCategories = 1u << 4;
        records[3].mAvailable = 0;
    }
    mConsole->mRackState.SetValue(static_cast<EFX_RackState>(0));
    auto* cell = static_cast<GUI_IconicEffectPane*>(Table().GetCellPane(2, 0));
    auto* type = static_cast<GUI_PlugInTypeMenuAction*>(cell->GetTypeButton()->GetAction());
    EXPECT_TRUE(type->IsDisabled()) << "out of config mode";
    SetConfigMode(true);
    std::unique_ptr<GUI_PopupMenu> menu(type->BuildMenu(0));
    // The check mark of the current type is repeated on each submenu that leads to it, so the way
    // to it can be seen from the top level.
    EXPECT_THAT(Paths(*menu, true),
                ElementsAre("None", "Mono [x]", "Mono/Dynamics [x]",
                            "Mono/Dynamics/Channel Comp [x]", "Stereo", "Stereo/Reverb",
                            "Stereo/Reverb/Reverb Hall", "Other", "Other/Other",
                            "Other/Other/Widener (1 in, 2 out)"));
    EXPECT_THAT(Take(), ElementsAre(RackCommand(4, 0, 0)))
        << "the unused unavailable type left out";
    // The answer holds the type's identity and not its place in the table, with the first two
    // numbers in hex.
    EXPECT_EQ(KtStrip::AllMenuItems(*menu)[3].answer, ":4b53544f:434f4d50:1:");
    // With Shift: Clear All Racks; a slot using the unavailable type: Remove Unavailable.
    PutPlugIn(50, 4);
    menu.reset(type->BuildMenu(cGUI_MenuShift));
    EXPECT_THAT(KtStrip::MenuItems(*menu),
                ElementsAre("None", "-", "Mono", "Stereo", "Other", "-", "Clear All Racks",
                            "Remove Unavailable Plug-Ins..."));
    // Stand-alone, an unavailable type is not called so; it is drawn in the menu's second font.
    const std::vector<KtStrip::MenuEntry> entries = KtStrip::AllMenuItems(*menu);
    const auto old = std::find_if(entries.begin(), entries.end(),
                                  [](const KtStrip::MenuEntry& inEntry)
                                  { return inEntry.path == "Mono/Delay/Old Delay"; });
    ASSERT_NE(old, entries.end());
    // The type is listed now because slot 50 uses it, although it is still marked unavailable.
    EXPECT_NE(old->marks & GUI_PopupMenuItem::eStyle_Italic, 0u);

    type->Choose("Clear All Racks");
    ASSERT_NE(GUI_RackAlert::Get(), nullptr);
    EXPECT_EQ(GUI_RackAlert::Get()->GetTitle(), "Confirm Clear All Racks");
    EXPECT_EQ(GUI_RackAlert::Get()->GetRightButton(), "Clear Racks");
    GUI_RackAlert::Get()->OnLeftButton();
    // This Take covers everything since the first menu's request, so it also shows that building
    // the second menu sent nothing.
    EXPECT_THAT(Take(), IsEmpty());
    type->Choose("Remove Unavailable Plug-Ins...");
    EXPECT_EQ(GUI_RackAlert::Get()->GetTitle(), "Remove Unavailable Plug-Ins");
    GUI_RackAlert::Get()->OnRightButton();
    EXPECT_THAT(Take(), ElementsAre(RackCommand(3, 0, 0)));
}

TEST_F(GUIPage_PlugInsTest, ChangingATypeThatSnapshotsUseAsksFirstUnlessTheIdentityStays)
{
    SetConfigMode(true);
    auto* cell = static_cast<GUI_IconicEffectPane*>(Table().GetCellPane(2, 0));
    auto* type = static_cast<GUI_PlugInTypeMenuAction*>(cell->GetTypeButton()->GetAction());
    // The slot's own value. It stays at type 2 all through the test, because the choices are only
    // sent.
    DM_Property<int32_t>& slot3 = mConsole->mRackSlots[2].mEffectType;
    type->Choose(":4b53544f:52455648:1:");
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(slot3, int32_t(1))));

    ReferenceInSnapshot(3);
    // Slot 3 still holds this very type, so its snapshot references would stay good and no
    // question is needed.
    type->Choose(":4b53544f:434f4d50:1:");
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(slot3, int32_t(2)))) << "the same identity";
    type->Choose(":4b53544f:52455648:1:");
    EXPECT_THAT(Take(), IsEmpty());
    GUI_PlugInWithSnapshotsBeingRemovedAlert* alert =
        GUI_PlugInWithSnapshotsBeingRemovedAlert::GetPosted();
    ASSERT_NE(alert, nullptr);
    // The wording follows the choice: another type asks to change, None asks to remove.
    EXPECT_EQ(alert->GetRightButton(), "Change");
    EXPECT_THAT(alert->GetText().c_str(), HasSubstr("Changing this plug-in"));
    alert->OnRightButton();
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(slot3, int32_t(1))));
    type->Choose("None");
    ASSERT_NE(GUI_PlugInWithSnapshotsBeingRemovedAlert::GetPosted(), nullptr);
    EXPECT_EQ(GUI_PlugInWithSnapshotsBeingRemovedAlert::GetPosted()->GetRightButton(), "Remove");
    // A choice that arrives after config mode went off is refused.
    SetConfigMode(false);
    GUI_PlugInWithSnapshotsBeingRemovedAlert::DisposePosted();
    // Goes in the way a closing menu delivers its answer. The enabled state is tested again there,
    // and the refusal leaves the failed condition in the reports.
    type->OnPopupResult(":4b53544f:52455648:1:", 0, 0);
    EXPECT_THAT(TakeReports(), HasSubstr("this->DetermineEnabled()"));
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(GUIPage_PlugInsTest, TheSnapshotsMenuNamesTheTargetOrTheSelectionAndSendsItsCommands)
{
    // Three selected snapshots, the first the target; the first two hold slot 3's plug-in.
    {
        DM_SnapshotsLock lock;
        DM_SnapshotList& list = *mConsole->GetSnapshotList();
        list.Resize(3);
        for (uint32_t i = 0; i < 3; ++i)
        {
            list[i].SetName(("Song " + std::to_string(i + 1)).c_str());
            list[i].SetIsSelected(true);
        }
        list[0].SetPlugIn(3, true, DM_EffectPatch(), nullptr);
        list[1].SetPlugIn(3, true, DM_EffectPatch(), nullptr);
    }
    // The range counts snapshots from 1, while the list is indexed from 0: 1 to 3 covers entries 0
    // to 2.
    mConsole->mSnapshotSelectionRange.SetValue(DM_Range{1, 3});
    mConsole->mCurrentSnapshot.SetValue(DM_SnapshotTarget{1});
    auto* cell = static_cast<GUI_IconicEffectPane*>(Table().GetCellPane(2, 0));
    auto* snapshots =
        static_cast<GUI_PlugInSnapshotsMenuAction*>(cell->GetSnapshotsButton()->GetAction());
    std::unique_ptr<GUI_PopupMenu> menu(snapshots->BuildMenu(0));
    EXPECT_THAT(
        Paths(*menu),
        ElementsAre(
            "2 Snapshots Contain this Plug-In",
            "2 Snapshots Contain this Plug-In/Select Snapshot to Recall (off)",
            "2 Snapshots Contain this Plug-In/Song 1", "2 Snapshots Contain this Plug-In/Song 2",
            "Create New Snapshot Containing this Plug-In", "Update Plug-In in Selected Snapshots",
            "Add Plug-In to Selected Snapshots", "Remove Plug-In from Selected Snapshots"));
    // Only the target of the three holds it: the target's name.
    {
        DM_SnapshotsLock lock;
        // Leaves the plug-in in Song 1 alone, so an update can concern only that snapshot and the
        // menu names it.
        mConsole->GetSnapshotList()->operator[](1).RemovePlugIn(3);
    }
    menu.reset(snapshots->BuildMenu(0));
    EXPECT_THAT(Paths(*menu), testing::Contains("Update Plug-In in Target Snapshot \"Song 1\""));
    EXPECT_THAT(Paths(*menu), testing::Contains("Add Plug-In to Selected Snapshots"));

    // The answers 1 to 4 give one command each with the slot number 3. The answer 11 picks
    // snapshot 1 and takes two requests: the new target and then the recall.
    for (const char* answer : {"1", "2", "3", "4", "11"})
        snapshots->Choose(answer);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Command(Commander(), 5, 29, 3),
                                    KtStrip::Command(Commander(), 5, 31, 3, 1),
                                    KtStrip::Command(Commander(), 5, 31, 3, 0),
                                    KtStrip::Command(Commander(), 5, 33, 3),
                                    KtStrip::Raw(mConsole->mCurrentSnapshot, DM_SnapshotTarget{1}),
                                    KtStrip::Command(Commander(), 5, 3)));
    // The button is lit while the target holds the plug-in and recalls the plug-ins.
    {
        DM_SnapshotsLock lock;
        DM_SnapshotDataTypeScope scope;
        // Data type 5 stands for the plug-ins. Without it the target would hold the plug-in but
        // not recall it, and the button would stay dark.
        scope.Set(5, true);
        mConsole->GetSnapshotList()->operator[](0).SetDataTypeScope(scope);
    }
    EXPECT_EQ(snapshots->GetState(), 1);
}

TEST_F(GUIPage_PlugInsTest, ThePatchMenusOfferInsertsBussesAndDirectsAndAFullStripGetsNoSlot)
{
    SetConfigMode(true);
    auto* cell = static_cast<GUI_IconicEffectPane*>(Table().GetCellPane(2, 0));
    auto* input =
        static_cast<GUI_PlugInInputPatchMenuAction*>(cell->GetPatchButton(true)->GetAction());
    auto* output =
        static_cast<GUI_PlugInOutputPatchMenuAction*>(cell->GetPatchButton(false)->GetAction());
    // A plug-in without a patch shows a dash. Its output depends on what feeds it, so that menu
    // stays off until an input is chosen.
    EXPECT_STREQ(input->GetLabel().c_str(), "-");
    EXPECT_FALSE(output->IsMenuEnabled()) << "no input yet";
    std::unique_ptr<GUI_PopupMenu> menu(input->BuildMenu(0));
    EXPECT_THAT(KtStrip::MenuItems(*menu, true),
                ElementsAre("None [x]", "-", "Inserts", "Bus Outs", "Directs"));
    const std::vector<std::string> paths = Paths(*menu);
    EXPECT_THAT(paths, testing::Contains("Inserts/Channel 1-24"));
    EXPECT_THAT(paths, testing::Contains("Inserts/Channel 25-48"));
    EXPECT_THAT(paths, testing::Contains("Directs/Channel 1-24"));
    EXPECT_THAT(paths, testing::Contains("Bus Outs/Mains/Monitor - stereo"));

    // A bus item names the first output the bus drives; a bus that drives none, only itself.
    const DM_StripType aux1(eStripType_Output_Aux, 0);
    const DM_StripType aux2(eStripType_Output_Aux, 1);
    DM_PatchBayIO stage3;
    // The 12 bits are the type above the low eight and the number within them. The number counts
    // from 0, so 2 is the third output.
    stage3.SetFrom12Bits(static_cast<uint16_t>((ePatchBayType_Stage1 << 8) | 2), false);
    DM_OutputUser aux1Main;
    ASSERT_TRUE(aux1Main.InitAsStripOutput(aux1, eSide_Left, false));
    // The assignments are one value, so they are copied out, changed and set back as a whole.
    DM_OutputAssignments assignments = mConsole->mOutputAssignments.GetValue();
    assignments.SetAssignment(stage3, aux1Main);
    mConsole->mOutputAssignments.SetValue(assignments);
    menu.reset(input->BuildMenu(0));
    const std::string auxes =
        std::string("Bus Outs/") + DM_StripType::GetTypeName(eStripType_Output_Aux, false).c_str();
    EXPECT_THAT(
        Paths(*menu),
        testing::IsSupersetOf(
            {auxes + "/" + mConsole->GetDisplayName(aux1).c_str() + " - " +
                 DM_PatchBayIO::FormatRangeLabel(stage3, stage3, false, false, false).c_str(),
             auxes + "/" + mConsole->GetDisplayName(aux2).c_str()}));

    // An insert on channel 1: the first free insert slot, none when all four hold plug-ins.
    const DM_StripType channel1(eStripType_Input_MicLine, 0);
    DM_EffectPatch insert;
    // The menu's item for a channel names no insert slot. Which of the four it becomes is decided
    // when the item is chosen.
    insert.InitAsInsert(channel1, DM_EffectPatch::cNoInsertSlot);
    DM_MicLineInputStrip& strip = mConsole->mStrips.mMicLineStrips[0];
    // Rack slot 10 takes the first insert, so the choice must land in the second, which has index
    // 1.
    strip.mSWInsert[0].SetValue(10);
    input->Choose(Cmn_String().Printf("%u", insert.GetRaw()));
    DM_EffectPatch second;
    second.InitAsInsert(channel1, 1);
    EXPECT_THAT(Take(),
                ElementsAre(KtStrip::Raw(mConsole->mRackSlots[2].mEffectPatch, second), Target(3)));
    // The other three get rack slots 11, 12 and 13, so all four are taken and the patch goes out
    // as it was, still without a slot.
    for (int32_t slot = 1; slot < 4; ++slot)
        strip.mSWInsert[slot].SetValue(10 + slot);
    input->Choose(Cmn_String().Printf("%u", insert.GetRaw()));
    EXPECT_THAT(Take(),
                ElementsAre(KtStrip::Raw(mConsole->mRackSlots[2].mEffectPatch, insert), Target(3)));

    // The output menu of the insert: its four slots, those of other plug-ins named.
    PutPlugIn(11, 1);
    // Index 1 reads as Insert 2 in the menu and as 2 in the short label.
    mConsole->mRackSlots[2].mEffectPatch.SetValue(second);
    EXPECT_STREQ(output->GetLabel().c_str(), "I - 2");
    EXPECT_STREQ(input->GetLabel().c_str(), mConsole->GetDisplayName(channel1).c_str());
    menu.reset(output->BuildMenu(0));
    // The insert slots hold rack slots 10 to 13, and of these only 11 has a plug-in, so the other
    // names are empty after the colon.
    EXPECT_THAT(KtStrip::MenuItems(*menu, true),
                ElementsAre("None", "-", "Insert 1 - (PI 1-10: )",
                            "Insert 2 - (PI 1-11: Reverb Hall) [x]", "Insert 3 - (PI 1-12: )",
                            "Insert 4 - (PI 1-13: )"));
}

TEST_F(GUIPage_PlugInsTest, AFedPlugInsOutputMenuOffersChannelsFXReturnsAndRunsOfOutputs)
{
    // A front-of-house rack whose stage rack has its 48 outputs.
    Kt::Kt_FakePatchBayHardware hardware;
    auto* cell = static_cast<GUI_IconicEffectPane*>(Table().GetCellPane(0, 0));
    auto* output =
        static_cast<GUI_PlugInOutputPatchMenuAction*>(cell->GetPatchButton(false)->GetAction());
    // Slot 1's stereo plug-in, fed by the direct out of channel 1, to the second stage output pair.
    const DM_StripType channel1(eStripType_Input_MicLine, 0);
    DM_PatchBayIO pair;
    // Number 2 from 0 is the third output, which begins the second pair, outputs 3 and 4.
    pair.SetFrom12Bits(static_cast<uint16_t>((ePatchBayType_Stage1 << 8) | 2), false);
    DM_EffectPatch patch;
    patch.InitAsAToDOutput(channel1, pair, 2, true);
    mConsole->mRackSlots[0].mEffectPatch.SetValue(patch);
    std::unique_ptr<GUI_PopupMenu> menu(output->BuildMenu(0));
    const std::vector<KtStrip::MenuEntry> entries = KtStrip::AllMenuItems(*menu);
    EXPECT_EQ(entries.front().path, "None");
    EXPECT_EQ(entries.front().marks & GUI_PopupMenuItem::eStyle_Checked, 0u);
    const std::string stage = DM_PatchBayIO::GetIOGroupLabel(false, ePatchBayType_Stage1).c_str();
    std::vector<std::string> stageRuns;
    for (const KtStrip::MenuEntry& entry : entries)
        if (entry.path.rfind(stage + "/", 0) == 0)
        {
            // Added before the check below, so a size of 2 means that this entry is the second
            // pair, the one the plug-in feeds.
            stageRuns.push_back(entry.path);
            EXPECT_TRUE(entry.enabled) << entry.path;
            const bool current = (entry.marks & GUI_PopupMenuItem::eStyle_Checked) != 0;
            EXPECT_EQ(current, stageRuns.size() == 2) << entry.path;
        }
    EXPECT_EQ(stageRuns.size(), 24u) << "48 outputs in pairs";
    const auto submenu =
        std::find_if(entries.begin(), entries.end(),
                     [&](const KtStrip::MenuEntry& inEntry) { return inEntry.path == stage; });
    ASSERT_NE(submenu, entries.end());
    EXPECT_NE(submenu->marks & GUI_PopupMenuItem::eStyle_Checked, 0u);
    EXPECT_STREQ(output->GetLabel().c_str(),
                 DM_PatchBayIO::FormatRangeLabel(pair, pair, false, true, false).c_str());

    // A choice of a channel feeds it and targets the slot.
    DM_EffectPatch toChannel;
    // Index 5 is the sixth channel, which the short label shows as C6.
    toChannel.InitAsStripOutput(channel1, DM_StripType(eStripType_Input_MicLine, 5), true);
    output->Choose(Cmn_String().Printf("%u", toChannel.GetRaw()));
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(mConsole->mRackSlots[0].mEffectPatch, toChannel),
                                    Target(1)));
    // Choose has only sent the patch, so the test puts it into the slot before it reads the label.
    mConsole->mRackSlots[0].mEffectPatch.SetValue(toChannel);
    EXPECT_STREQ(output->GetLabel().c_str(), "C6");
}

// ---- The plug-in view bar

TEST_F(GUIPage_PlugInsTest, TheViewBarFollowsTheTargetSlotAndShowsItsSideChainAndSnapshotCount)
{
    {
        // Record 0 is type 1, so slots 1 and 27 have a side-chain input and slot 3 has none.
        DM_EffectTypesLock lock;
        mConsole->GetEffectTypesBlock()->mRecords[0].mFlags[0] = 1; // Reverb Hall keys
    }
    SetTarget(1);
    SetPlugInWindow(true);
    GUI_PlugInViewBar* bar = mPage->GetViewBar();
    ASSERT_TRUE(bar->IsVisible(false));
    EXPECT_FALSE(mPage->GetLinkButton()->IsVisible(false)) << "the bar's buttons instead";
    EXPECT_TRUE(bar->GetSideChainArea()->IsVisible(false));
    EXPECT_EQ(bar->GetFilingButton()->GetFilingArg(), 1);
    // The labels are worked out from the console when asked, so the changes below show without a
    // notice to the page.
    const auto label = [&](GUI_ActionButton* inButton)
    {
        return std::string(
            static_cast<GUI_RackSlotMenuAction*>(inButton->GetAction())->GetLabel().c_str());
    };
    ReferenceInSnapshot(1);
    EXPECT_EQ(label(bar->GetSnapshotsButton()), "1") << "the bar counts where the slot says S";
    EXPECT_EQ(label(CellOf(1)->GetSnapshotsButton()), "S");

    // The target moves: the bar's controls and its filing button go with it.
    SetTarget(3);
    EXPECT_EQ(bar->GetFilingButton()->GetFilingArg(), 3);
    EXPECT_FALSE(bar->GetSideChainArea()->IsVisible(false)) << "slot 3's plug-in has no key";
    SetConfigMode(true);
    ClickButton(bar->GetInCircuitButton());
    // Index 2 is slot 3: the bar's button now switches the new target and not slot 1, for which
    // the bar was first shown.
    EXPECT_THAT(Take(), ElementsAre(KtStrip::RawBool(mConsole->mRackSlots[2].mInCircuit, false)));

    // A type with a side-chain input chosen for the target shows the area at once, and a type
    // without hides it again.
    PutPlugIn(3, 1);
    // The notice counts from 0, so 2 means slot 3. The target itself has not moved, and this call
    // alone makes the bar look at its type again.
    mPage->OnRackSlotChanged(2);
    EXPECT_TRUE(bar->GetSideChainArea()->IsVisible(false));
    PutPlugIn(3, 2);
    mPage->OnRackSlotChanged(2);
    EXPECT_FALSE(bar->GetSideChainArea()->IsVisible(false));

    // The long output label names the insert.
    DM_EffectPatch insert;
    // Insert index 2 is the third slot. The bar has room to write Insert 3, where the rack's cell
    // would use the short form with an I.
    insert.InitAsInsert(DM_StripType(eStripType_Input_MicLine, 0), 2);
    mConsole->mRackSlots[2].mEffectPatch.SetValue(insert);
    EXPECT_EQ(label(bar->GetPatchButton(false)), "Insert 3");
    SetPlugInWindow(false);
    EXPECT_FALSE(bar->IsVisible(false));
}
