// The target snapshot's MIDI and plug-in pane on the Snapshots page: how its lists look, the
// selection that each list keeps in the data model, the context menus and the commands they
// send, the add popup's kinds and rack slots, the MIDI message editor's layout per kind and its
// replace commands, and a plug-in row opened on the Plug-ins page.
#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_TimeCodeEntry.h"
#include "GUI/Pages/Snapshots/GUI_MIDIEditorPane.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotMIDI.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotMIDITable.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotPlugInTable.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotTable.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotsAddMIDI.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "Mixcore/Public/Console/DM_ConsoleBlocks.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "tests/GUI/Pages/Snapshots/Kt_SnapshotsPage.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// The enlarged pane's first list row on the page: content (0, 56) + pane (554, 53) + list (4, 35).
constexpr int32_t cRowsLeft = 554 + 4;
// Comes to 144, with rows 20 pixels high: row 1 spans 164 to 183. If the page's layout moves,
// these two offsets must follow, or the simulated clicks land on other rows.
constexpr int32_t cRowsTop = 56 + 53 + 35;

// The texts a property is given, kept where the test reads them after the property is gone.
class TextCatch : public DM_ValueChangedBehavior<bool>
{
public:
    // The vector is shared with the test, so the texts outlive both this object and the property
    // it is added to.
    explicit TextCatch(std::shared_ptr<std::vector<std::string>> inTexts)
        : mTexts(std::move(inTexts))
    {
    }
    // Changes of the bool value are ignored; a text counts even when the value stays as it was.
    void OnValueChanged(DM_Property<bool>*, const bool*) override {}
    void OnText(const Cmn_String& inText) override { mTexts->push_back(inText.c_str()); }

private:
    std::shared_ptr<std::vector<std::string>> mTexts;
};

// Fixture that drives the page with simulated keys and clicks and compares the requests it sends,
// as strings from Sent(). A request changes nothing in the console by itself: a test that needs
// its effect passes it to Apply, as Click and ShowPlugIns do.
class GUI_SnapshotMIDITest : public KtSnapshots::PageTest
{
protected:
    // The base set-up runs first, since Draw needs its page. The pane is then opened, because the
    // row offsets above hold for the enlarged pane.
    void SetUp() override
    {
        KtSnapshots::PageTest::SetUp();
        gGUIMixcore->mSnapshotMIDICollapsed.Set(false);
        Draw();
    }
    GUI_SnapshotMIDI* Pane() { return mPage->GetMIDIPane(); }
    GUI_SnapshotMIDITable* MIDI() { return Pane()->GetMIDIList(); }
    GUI_SnapshotPlugInTable* PlugIns() { return Pane()->GetPlugInList(); }
    GUI_MIDIEditorPane* Editor() { return MIDI()->GetEditor(); }
    // A point in the middle of a row's height, counted from 0: Row(2) is (618, 194).
    static Plt_Point Row(int32_t inRow) { return {cRowsLeft + 60, cRowsTop + inRow * 20 + 10}; }

    // Snapshots 1..5 with the target's messages, of kinds inKinds (channel and parameters
    // numbered by their place).
    void MakeMessages(int32_t inTarget, std::vector<int32_t> inKinds, const char* inLocked = "")
    {
        // inTarget counts from 1. inLocked holds one digit per snapshot from the first, so "01"
        // locks snapshot 2.
        MakeSnapshots(5, "", inLocked, inTarget);
        {
            // The inner scope ends the lock before Refresh makes the page read the snapshots
            // again.
            DM_SnapshotsLock lock;
            DM_Snapshot* snapshot = mConsole->GetSnapshotRecordForEdit(inTarget);
            for (size_t i = 0; i < inKinds.size(); ++i)
            {
                // Message i gets channel i, first parameter 60 + i and second 100, so row 1 holds
                // channel 1, 61, 100. The editor test builds its expected message from these
                // numbers.
                DM_MIDIMsg message;
                const auto n = static_cast<int32_t>(i);
                message.Set(static_cast<EMIDIMsgKind>(inKinds[i]), n, 60 + n, 100);
                snapshot->AddMIDIMsg(message);
            }
        }
        Refresh();
    }
    void Refresh()
    {
        // The list is told of the change by hand and drawn. Take then drops what that sent, so the
        // next Sent() holds just the answer to the test's own step.
        mPage->OnSnapshotListChanged();
        Draw();
        Take();
    }
    // The console takes what the pane asked for, as the data model would.
    void Apply(const std::vector<std::string>& inSent)
    {
        // Lines that fit none of the four patterns, such as commands, are skipped. "midi flag 3 1"
        // sets the flag of row 3, "midi flag 3 0" clears it.
        for (const std::string& line : inSent)
        {
            int32_t a = 0;
            int32_t b = 0;
            if (std::sscanf(line.c_str(), "midi focus %d", &a) == 1)
                mConsole->mSelectedMIDIRow.SetValue(a);
            else if (std::sscanf(line.c_str(), "midi flag %d %d", &a, &b) == 2)
                mConsole->mMIDIRowsSelected[a].SetValue(b != 0);
            else if (std::sscanf(line.c_str(), "plug-in focus %d", &a) == 1)
                mConsole->mSelectedPlugInRow.SetValue(a);
            else if (std::sscanf(line.c_str(), "plug-in flag %d %d", &a, &b) == 2)
                mConsole->mPlugInRowsSelected[a].SetValue(b != 0);
        }
    }
    // What a run of selection requests amounts to: the focus sent, the flags set, and how many
    // flags were sent; anything else as it came.
    std::string Selection(const std::vector<std::string>& inSent)
    {
        // A dash means that no focus was sent, which differs from a sent -1, the request for no
        // focus. If several come, the last one stands.
        std::string focus = "-";
        std::string on;
        int32_t flags = 0;
        std::string other;
        for (const std::string& line : inSent)
        {
            // The "%*s" in the focus pattern reads a word and drops it, so one pattern serves both
            // lists.
            int32_t a = 0;
            int32_t b = 0;
            if (std::sscanf(line.c_str(), "%*s focus %d", &a) == 1)
                focus = std::to_string(a);
            else if (std::sscanf(line.c_str(), "midi flag %d %d", &a, &b) == 2 ||
                     std::sscanf(line.c_str(), "plug-in flag %d %d", &a, &b) == 2)
            {
                // Cleared flags count too. This tells a request for the whole list, "of 20", from
                // the toggle of a single row, "of 1", even if the same rows end up on.
                ++flags;
                if (b != 0)
                    on += (on.empty() ? "" : ",") + std::to_string(a);
            }
            else
                other += "; " + line;
        }
        // Focus 1 with 20 flags, of which flag 1 is set, gives "focus 1 on {1} of 20". Rows stand
        // in the order sent, and unrelated requests follow after semicolons, so an unexpected one
        // fails the comparison.
        return "focus " + focus + " on {" + on + "} of " + std::to_string(flags) + other;
    }
    // Clicks, feeds the requests back into the console and returns their summary. Successive calls
    // therefore build on each other's selection, as they would in use.
    std::string Click(Plt_Point inAt, uint8_t inModifier = 0)
    {
        // The modifier is held across the whole click and let go afterwards, so it can't affect
        // the next one. Zero stands for no modifier.
        if (inModifier != 0)
            Input().KeyDown(inModifier);
        Input().Click(inAt.x, inAt.y);
        if (inModifier != 0)
            Input().KeyUp(inModifier);
        Draw();
        // Kept in a variable because it is needed twice: to update the console and to make the
        // summary.
        const std::vector<std::string> sent = Sent();
        Apply(sent);
        return Selection(sent);
    }
    // Writes the selection straight into the console, so no request is recorded for it. A focus of
    // -1 means none.
    void SelectMIDI(std::initializer_list<int32_t> inRows, int32_t inFocus)
    {
        // All 20 flags are cleared first, also those past the last row, so nothing remains from an
        // earlier step.
        for (int32_t row = 0; row < 20; ++row)
            mConsole->mMIDIRowsSelected[row].SetValue(false);
        for (int32_t row : inRows)
            mConsole->mMIDIRowsSelected[row].SetValue(true);
        mConsole->mSelectedMIDIRow.SetValue(inFocus);
    }
    static std::vector<std::string> Items(GUI_PopupMenu* inMenu)
    {
        // Takes ownership of the menu that the caller built and frees it on return. A null menu
        // gives one readable entry, so the comparison fails with a clear text instead of crashing.
        std::unique_ptr<GUI_PopupMenu> menu(inMenu);
        return menu ? KtStrip::MenuItems(*menu) : std::vector<std::string>{"(no menu)"};
    }
    // Effect types by name, and the plug-ins of rack slots in the target's list.
    void MakeEffectTypes(std::initializer_list<const char*> inNames)
    {
        DM_EffectTypesLock lock;
        DM_EffectTypesBlock* block = mConsole->GetEffectTypesBlock();
        // Starting the count again makes the type numbers follow the names given: with {"Reverb",
        // "Delay"}, type 1 is Reverb and type 2 is Delay.
        block->mCount = 0;
        for (const char* name : inNames)
        {
            DM_SharedEffectType& record = block->mRecords[block->mCount++];
            // Cleared before it is filled, so no field keeps a value from an earlier list.
            record = DM_SharedEffectType{};
            record.mAvailable = 1;
            // Bounded by the field's size: a longer name is cut but still ends in a null.
            std::snprintf(record.mName, sizeof record.mName, "%s", name);
        }
    }
    void PutPlugIn(int32_t inSlot, int32_t inType)
    {
        // Slots count from 1 and the array from 0: slot 27 is element 26.
        mConsole->mRackSlots[inSlot - 1].mEffectType.SetValue(inType);
    }
    void AddEntry(int32_t inTarget, int32_t inSlot, bool inInCircuit, bool inSettings)
    {
        // Without settings a null pointer is passed, which the list later shows as "NO SETTINGS".
        // The lock covers the whole edit.
        DM_SnapshotsLock lock;
        mConsole->GetSnapshotRecordForEdit(inTarget)->SetPlugIn(
            inSlot, inInCircuit, DM_EffectPatch(), inSettings ? new FX_EffectSetting : nullptr);
    }
    void ShowPlugIns(bool inShow)
    {
        // The property says that MIDI is shown, so the argument is inverted.
        gGUIMixcore->mDisplayMIDINotFXPresets.Set(!inShow);
        Draw();
        // The switch asks for both selections to be cleared; applying this lets a test read the
        // cleared state from the lists afterwards.
        Apply(Sent());
    }
};
} // namespace

// ---- How it looks

TEST_F(GUI_SnapshotMIDITest, TheListsLookAsTheirGoldenPictures)
{
    // Seven messages in rows 0 to 6, with two Locates at the end so that a valid and a skipped
    // time code can be seen together.
    MakeMessages(2, {2, 4, 5, 7, 8, 15, 15});
    {
        // A Locate of frame 0 of minute 1, which drop-frame time code skips: drawn in red.
        DM_SnapshotsLock lock;
        DM_MIDIMsg skipped;
        skipped.Set(eMIDIMsgKind_MMCLocate, 0, 127, 0);
        // For a Locate the second parameter carries a whole packed time code, not a single MIDI
        // byte.
        skipped.SetNthParameter(2, static_cast<int32_t>(DM_TimeCode::Make(0, 1, 0, 0, 2).mValue));
        // Message numbers count from 1 and rows from 0, so 7 is the second Locate, in row 6.
        mConsole->GetSnapshotRecordForEdit(2)->SetNthMIDIMsg(7, skipped);
    }
    // The same rate, 2, that was passed to DM_TimeCode::Make above. The time code must be judged
    // at that rate for the frame to count as skipped.
    mConsole->mMTCFrameRate.SetValue(2);
    Refresh();
    EXPECT_TRUE(Kt::MatchesGolden(PageImage(), "snapshots_page_midi"));
    gGUIMixcore->mDisplayMIDIInHex.Set(true);
    Draw();
    EXPECT_TRUE(Kt::MatchesGolden(PageImage(), "snapshots_page_midi_hex"));
    // Set back so that the editor's picture shows decimal values.
    gGUIMixcore->mDisplayMIDIInHex.Set(false);

    // Row 5 is the first Locate, so the picture includes the time code entry.
    MIDI()->EditRow(5, 0);
    Draw();
    EXPECT_TRUE(Kt::MatchesGolden(PageImage(), "snapshots_page_midi_editor"));
}

// ---- The MIDI list's selection

TEST_F(GUI_SnapshotMIDITest, PressesSelectThroughTheDataModel)
{
    // Six rows, 0 to 5, fewer than the 20 flags that a full selection request sends.
    MakeMessages(2, {2, 2, 2, 2, 2, 2});
    // A plain press: the row alone, every one of the 20 flags sent.
    EXPECT_EQ(Click(Row(1)), "focus 1 on {1} of 20");
    // Control toggles one row, but never the focus row off.
    EXPECT_EQ(Click(Row(3), kVK_LControl), "focus - on {3} of 1");
    // Row 1 is still the focus from the plain press, so its flag is sent as on again. Row 3, which
    // isn't the focus, does go off in the next step.
    EXPECT_EQ(Click(Row(1), kVK_LControl), "focus - on {1} of 1");
    EXPECT_EQ(Click(Row(3), kVK_LControl), "focus - on {} of 1");
    // Shift: the rows from the focus to the press.
    EXPECT_EQ(Click(Row(4), kVK_LShift), "focus - on {1,2,3,4} of 20");
    // A press on one of several selected waits for its release, then selects it alone.
    const Plt_Point third = Row(2);
    // Rows 1 to 4 are selected by now. Press and release are sent apart here, so that the empty
    // answer in between can be checked.
    Input().Press(third.x, third.y);
    Draw();
    EXPECT_THAT(Sent(), IsEmpty());
    Input().Release(third.x, third.y);
    Draw();
    EXPECT_EQ(Selection(Sent()), "focus 2 on {2} of 20");

    // Shift without a selection is a plain press.
    SelectMIDI({}, -1);
    // Without a focus there is nothing to extend from, so the focus is sent as well.
    EXPECT_EQ(Click(Row(4), kVK_LShift), "focus 4 on {4} of 20");

    // The arrows move the focus within the rows; Control+A sets all 20 flags.
    const auto key = [&](uint8_t inKey)
    {
        // Unlike Click, this doesn't apply the answer; the test does so itself where the next step
        // depends on it.
        Input().Key(inKey);
        Draw();
        return Sent();
    };
    // Click applied focus 4, so Down asks for row 5, the last of the six.
    EXPECT_EQ(Selection(key(kVK_Down)), "focus 5 on {5} of 20");
    Apply({"midi focus 5"});
    // The focus is at the last row, so a further Down sends nothing at all rather than the same
    // row again.
    EXPECT_THAT(key(kVK_Down), IsEmpty());
    Input().Control('A');
    Draw();
    EXPECT_EQ(Selection(Sent()),
              "focus - on {0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19} of 20");
}

TEST_F(GUI_SnapshotMIDITest, SwitchingTheListClearsBothSelectionsAndAnUpdateKeepsThem)
{
    // A plain update of the list must keep row 1 selected, while the switch to the plug-ins must
    // clear it.
    MakeMessages(2, {2, 2, 2});
    SelectMIDI({1}, 1);
    Refresh();
    EXPECT_TRUE(MIDI()->IsRowSelected(1));
    ShowPlugIns(true);
    // The lists read their selection from the console, so this holds because ShowPlugIns applied
    // the clearing requests.
    EXPECT_EQ(MIDI()->GetFocusIndex(), -1);
    EXPECT_FALSE(MIDI()->IsRowSelected(1));
    EXPECT_TRUE(Pane()->GetPlugInList()->IsVisible(true));
    EXPECT_FALSE(Pane()->GetHexButton()->IsVisible(true));
    ShowPlugIns(false);
    // Selected anew after switching back, to show that updates still leave the selection alone
    // after a switch.
    SelectMIDI({1}, 1);
    Refresh();
    EXPECT_TRUE(MIDI()->IsRowSelected(1));
}

TEST_F(GUI_SnapshotMIDITest, AMessageAddedToTheShownSnapshotTakesTheKeyFocus)
{
    MakeMessages(2, {2});
    // The focus starts on the snapshot table, so that finding it on the MIDI list proves that it
    // moved.
    GUI_KeyHandler::SetFocus(mPage->GetTable());
    {
        DM_SnapshotsLock lock;
        mConsole->GetSnapshotRecordForEdit(2)->AddMIDIMsg(GUI_NewMIDIMessage(2));
    }
    Refresh();
    EXPECT_EQ(GUI_KeyHandler::GetFocused(), MIDI());
    // Another target with more messages: the focus stays.
    GUI_KeyHandler::SetFocus(mPage->GetTable());
    {
        DM_SnapshotsLock lock;
        for (int32_t i = 0; i < 4; ++i)
            mConsole->GetSnapshotRecordForEdit(3)->AddMIDIMsg(GUI_NewMIDIMessage(2));
    }
    // The row count rises here too, from 2 to 4, but because of the new target. A larger count
    // alone must not take the focus.
    mConsole->mCurrentSnapshot.SetValue(DM_SnapshotTarget{3});
    mPage->OnSnapshotTargetChanged(nullptr);
    Draw();
    EXPECT_EQ(GUI_KeyHandler::GetFocused(), mPage->GetTable());
    EXPECT_EQ(MIDI()->GetRowCount(), 4);
}

TEST_F(GUI_SnapshotMIDITest, TheArrowsCarryTheKeyFocusBetweenTheListsAndFindWalksTheRows)
{
    MakeMessages(2, {2, 4, 2});
    GUI_KeyHandler::SetFocus(mPage->GetTable());
    Take();
    Input().Key(kVK_Right);
    Draw();
    EXPECT_EQ(GUI_KeyHandler::GetFocused(), MIDI());
    // The list had no focus row, so arriving by the arrow selects the first one.
    EXPECT_EQ(Selection(Sent()), "focus 0 on {0} of 20");
    Input().Key(kVK_Left);
    Draw();
    EXPECT_EQ(GUI_KeyHandler::GetFocused(), mPage->GetTable());
    // Leaving the list clears its selection: focus -1 and 20 flags, none of them on.
    EXPECT_EQ(Selection(Sent()), "focus -1 on {} of 20");

    // Type-to-find: from the top, or onwards from the focus, either way round the rows.
    const struct
    {
        const char* text;
        int32_t mode;
        // The row that has the focus before the search. First ignores it, Next and Previous start
        // beside it.
        int32_t focus;
        int32_t result;
        // Rows 0 and 2 are notes and row 1 a control change. Next from row 2 for "control" passes
        // the end and finds row 1; Previous from row 2 for "note" skips row 1 and finds row 0.
        // Capitals don't matter.
        const char* selection;
    } cases[] = {
        {"NOTE", eGUI_FindMode_First, 2, eGUI_Find_Found, "focus 0 on {0} of 20"},
        {"note", eGUI_FindMode_Next, 1, eGUI_Find_Found, "focus 2 on {2} of 20"},
        {"note", eGUI_FindMode_Previous, 2, eGUI_Find_Found, "focus 0 on {0} of 20"},
        {"control", eGUI_FindMode_Next, 2, eGUI_Find_Found, "focus 1 on {1} of 20"},
        {"pitch", eGUI_FindMode_First, 0, eGUI_Find_NoMatch, "focus - on {} of 0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // No flags are set, so a search without a match must leave the console untouched and send
        // nothing.
        SelectMIDI({}, c.focus);
        EXPECT_EQ(MIDI()->FindByName(Cmn_String(c.text), c.mode), c.result);
        EXPECT_EQ(Selection(Sent()), c.selection);
    }
}

TEST_F(GUI_SnapshotMIDITest, RecordingNeedsRoomButCanAlwaysBeSwitchedOff)
{
    GUI_ActionButton* record = Pane()->GetRecordButton();
    // No snapshot has been made yet, so there is no target to record into.
    EXPECT_TRUE(record->IsDisabled());
    // Nineteen of the 20 messages a snapshot can hold: the last free place still allows recording.
    MakeMessages(2, std::vector<int32_t>(19, 2));
    EXPECT_FALSE(record->IsDisabled());
    record->Click(0);
    Draw();
    EXPECT_THAT(Sent(), ElementsAre("recording 1"));
    MakeMessages(2, std::vector<int32_t>(20, 2));
    EXPECT_TRUE(record->IsDisabled());
    // The snapshot is full, yet the button must work while recording runs, or it couldn't be
    // stopped. Nothing is drawn before the check, so the button has to follow the property by
    // itself.
    mConsole->mIsRecordingMIDI.SetValue(true);
    EXPECT_FALSE(record->IsDisabled());
    mConsole->mIsRecordingMIDI.SetValue(false);
    // There is plenty of room here; the lock on snapshot 2 alone disables the button.
    MakeMessages(2, {2}, "01");
    EXPECT_TRUE(record->IsDisabled());
}

// ---- The MIDI list's menu

TEST_F(GUI_SnapshotMIDITest, TheMenuOffersWhatTheSelectionAllowsAndSendsDomainSix)
{
    MakeMessages(2, {2, 2, 2});
    SelectMIDI({1}, 1);
    EXPECT_THAT(
        Items(MIDI()->BuildContextMenu()),
        ElementsAre("Edit", "Duplicate", "-", "Delete", "-", "Select All", "Deselect All (off)"));
    // The answers are passed in directly by their text, without a menu being open.
    MIDI()->OnPopupText("Duplicate", 0, 0);
    MIDI()->OnPopupText("Delete", 0, 0);
    // After the domain 6 come the command, 1 for Duplicate and 2 for Delete, and the target
    // snapshot, 2. The rows aren't in the command; they are in the selection flags.
    EXPECT_THAT(Sent(), ElementsAre("command 6 1 2 0 0", "command 6 2 2 0 0"));
    MIDI()->OnPopupText("Select All", 0, 0);
    // The menu's Select All sends flags for the three rows there are and moves the focus to row 0,
    // whereas Control+A sends 20 flags and leaves the focus.
    EXPECT_EQ(Selection(Sent()), "focus 0 on {0,1,2} of 3");
    MIDI()->OnPopupText("Deselect All", 0, 0);
    EXPECT_EQ(Selection(Sent()), "focus -1 on {} of 3");

    // Collapsed: no Edit; a locked target: nothing that changes it.
    gGUIMixcore->mSnapshotMIDICollapsed.Set(true);
    EXPECT_THAT(Items(MIDI()->BuildContextMenu()),
                ElementsAre("Edit (off)", "Duplicate", "-", "Delete", "-", "Select All",
                            "Deselect All (off)"));
    gGUIMixcore->mSnapshotMIDICollapsed.Set(false);
    MakeMessages(2, {2, 2, 2}, "01");
    // Two rows are selected now, so Deselect All is offered; with one row it was greyed. Selecting
    // changes no message, so the lock doesn't affect it.
    SelectMIDI({0, 1}, 1);
    EXPECT_THAT(Items(MIDI()->BuildContextMenu()),
                ElementsAre("Edit (off)", "Duplicate (off)", "-", "Delete (off)", "-", "Select All",
                            "Deselect All"));

    // Twenty messages: no Duplicate, and a forced one is refused with its report.
    MakeMessages(2, std::vector<int32_t>(20, 2));
    SelectMIDI({0}, 0);
    EXPECT_EQ(Items(MIDI()->BuildContextMenu())[1], "Duplicate (off)");
    // One selected row plus 20 present makes 21, over the limit of 20. The handler checks this
    // itself and doesn't rely on the greyed item.
    MIDI()->OnPopupText("Duplicate", 0, 0);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_THAT(TakeReports(),
                testing::HasSubstr("selectionSize + mNumRows <= cMaxNumberMIDIMsgs"));
}

// ---- The add popup

TEST_F(GUI_SnapshotMIDITest, TheAddPopupAppendsANewMessageOfTheChosenKind)
{
    GUI_SnapshotsAddMIDI* add = Pane()->GetAddPopup();
    // There is no target snapshot yet; an empty one, made below, is enough to enable the popup.
    EXPECT_FALSE(add->IsEnabled());
    EXPECT_TRUE(Pane()->GetAddButton()->IsDisabled());
    MakeMessages(4, {});
    EXPECT_TRUE(add->IsEnabled());
    // BuildMenu requires these two arguments; the test doesn't read them.
    int32_t a = 0;
    int32_t b = 0;
    const std::vector<std::string> kinds = Items(add->BuildMenu(0, a, b));
    // Fifteen kinds and one separator. The separator at index 7 stands between kinds 7 and 8, so
    // from MMC Stop on the index equals the kind, while Note Off, kind 1, is at index 0.
    ASSERT_EQ(kinds.size(), 16u);
    EXPECT_EQ(kinds[0], "Note Off");
    EXPECT_EQ(kinds[7], "-");
    EXPECT_EQ(kinds[8], "MMC Stop");
    EXPECT_EQ(kinds[15], "MMC Locate");

    // The packed message travels in the record: Note On on channel 1 with zeros; the machine
    // control kinds for every device (127).
    const struct
    {
        int32_t kind;
        uint32_t packed;
    } cases[] = {{2, 0x02000000u}, {8, 0x08007F00u}, {15, 0x7F800000u}};
    // Note On gives "command 6 0 4 33554432 0": command 0 adds, 4 is the target and 0x02000000 is
    // 33554432. The cast is there because the record prints signed numbers.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        add->OnPopupText(Cmn_String(std::to_string(c.kind).c_str()), 0, 0);
        EXPECT_THAT(Sent(), ElementsAre("command 6 0 4 " +
                                        std::to_string(static_cast<int32_t>(c.packed)) + " 0"));
    }
    // One past the last kind, 15: the answer is ignored.
    add->OnPopupText("16", 0, 0);
    EXPECT_THAT(Sent(), IsEmpty());

    // With the snapshot system off the kinds are greyed; twenty messages disable the popup.
    mConsole->mSnapshotSystemIsDisabled.SetValue(true);
    // The menu is still built, so the kinds stay readable; index 1 is Note On.
    EXPECT_EQ(Items(add->BuildMenu(0, a, b))[1], "Note On (off)");
    mConsole->mSnapshotSystemIsDisabled.SetValue(false);
    MakeMessages(4, std::vector<int32_t>(20, 2));
    EXPECT_FALSE(add->IsEnabled());
    ShowPlugIns(true);
    EXPECT_FALSE(add->IsEnabled());
}

TEST_F(GUI_SnapshotMIDITest, TheAddPopupOffersTheRackSlotsWhileThePlugInsShow)
{
    MakeEffectTypes({"Reverb", "Delay"});
    PutPlugIn(1, 1);
    // The racks have 25 slots here, so slot 27 is the second slot of the second rack.
    PutPlugIn(27, 2);
    MakeMessages(4, {});
    ShowPlugIns(true);
    GUI_SnapshotsAddMIDI* add = Pane()->GetAddPopup();
    int32_t a = 0;
    int32_t b = 0;
    // The caller owns the built menu; here it must live until its entries have been read.
    std::unique_ptr<GUI_PopupMenu> menu(add->BuildMenu(0, a, b));
    ASSERT_TRUE(menu);
    const CME_HWEnvironment environment = mConsole->GetImageValue(mConsole->mCurrentHWEnvironment);
    std::vector<std::string> slots;
    // Picks the entries to compare out of a long menu. An empty answer belongs to an entry that
    // can't be chosen, such as a rack's heading.
    for (const KtStrip::MenuEntry& entry : KtStrip::AllMenuItems(*menu))
        if (entry.answer == "1" || entry.answer == "2" || entry.answer == "27" ||
            entry.answer == "-1" || entry.answer.empty())
            slots.push_back(entry.path + (entry.enabled ? "" : " (off)") + " = " + entry.answer);
    // The rack names are asked from the console, so the expected paths follow its wording.
    const std::string rack1 = mConsole->GetRackColumnName(1).c_str();
    const std::string rack2 = mConsole->GetRackColumnName(2).c_str();
    // Stops the test early if the set-up's hardware has no slot 27, since the paths expected below
    // would then make no sense.
    ASSERT_TRUE(environment.IsNthRackSlotAvailable(27));
    EXPECT_THAT(slots, testing::IsSupersetOf(std::vector<std::string>{
                           rack1 + " = ", rack1 + "/1: Reverb = 1", rack1 + "/2:  (off) = 2",
                           rack2 + " = ", rack2 + "/2: Delay = 27", "All Plug-Ins = -1"}));
    add->OnPopupText("27", 0, 0);
    add->OnPopupText("-1", 0, 0);
    // Not a slot the popup accepts. Three answers go in and two commands are expected, so this one
    // must send nothing. The -1 before it stands for all plug-ins.
    add->OnPopupText("101", 0, 0);
    EXPECT_THAT(Sent(), ElementsAre("command 5 31 27 0 0", "command 5 31 -1 0 0"));
}

// ---- The message editor

TEST_F(GUI_SnapshotMIDITest, TheEditorShowsTheControlsOfTheMessagesKind)
{
    // One message for each layout of the editor, in the order of the rows in the table below.
    MakeMessages(2, {0, 2, 5, 7, 8, 15});
    const struct
    {
        int32_t row;
        const char* name;
        bool channel;
        // An empty label stands for a parameter that the kind lacks: its first character is then
        // the null, which the checks below test for.
        const char* first;
        const char* second;
        bool timeCode;
    } cases[] = {
        {0, "Not Defined", false, "", "", false},
        {1, "Note On", true, "Note", "Velocity", false},
        {2, "Program Change", true, "Program", "", false},
        {3, "Pitch Bend", true, "LSB Value", "MSB Value", false},
        {4, "MMC Stop", false, "Target Device ID", "", false},
        {5, "MMC Locate", false, "Target Device ID", "Time Code", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The editor stays open from one case to the next, so this also checks that it moves to
        // another row and drops the controls of the former kind.
        MIDI()->EditRow(c.row, 0);
        Draw();
        GUI_MIDIEditorPane* editor = Editor();
        ASSERT_TRUE(editor->IsVisible(true));
        EXPECT_STREQ(editor->GetKindMenu()->GetText().c_str(), c.name);
        EXPECT_EQ(editor->GetChannelButton()->IsVisible(true), c.channel);
        EXPECT_EQ(editor->GetParameterEntry(1)->IsVisible(true), *c.first != 0);
        EXPECT_STREQ(editor->GetParameterLabel(1)->GetText().c_str(), c.first);
        EXPECT_EQ(editor->GetParameterLabel(2)->IsVisible(true), *c.second != 0);
        EXPECT_STREQ(editor->GetParameterLabel(2)->GetText().c_str(), c.second);
        // For a Locate the label of the second parameter stays, but the time code entry takes the
        // place of its number entry.
        EXPECT_EQ(editor->GetParameterEntry(2)->IsVisible(true), *c.second != 0 && !c.timeCode);
        EXPECT_EQ(editor->GetTimeCodeEntry()->IsVisible(true), c.timeCode);
        // Centred on its 20-pixel row.
        EXPECT_EQ(editor->GetWindowRect().top, cRowsTop + c.row * 20 - 6);
    }
    // The editor follows a kind that changes under it.
    {
        DM_SnapshotsLock lock;
        // The loop left the editor on row 5, which is message 6. The Locate becomes a Note On, so
        // the channel and the second number entry must appear.
        mConsole->GetSnapshotRecordForEdit(2)->SetNthMIDIMsg(6, GUI_NewMIDIMessage(2));
    }
    Refresh();
    EXPECT_TRUE(Editor()->GetChannelButton()->IsVisible(true));
    EXPECT_TRUE(Editor()->GetParameterEntry(2)->IsVisible(true));
}

TEST_F(GUI_SnapshotMIDITest, EveryChangeInTheEditorReplacesTheMessage)
{
    MakeMessages(2, {2, 2});
    MIDI()->EditRow(1, 0);
    Draw();
    Take();
    GUI_MIDIEditorPane* editor = Editor();
    DM_MIDIMsg message;
    // Equal to what MakeMessages put in row 1. The replacements are never applied to the console,
    // so each expected message below starts from this one again.
    message.Set(eMIDIMsgKind_NoteOn, 1, 61, 100);
    const auto replaced = [&](const DM_MIDIMsg& inMessage)
    {
        // Command 3 replaces: target snapshot 2, then message 2, which is row 1 counted from 1,
        // then the packed message.
        return "command 6 3 2 2 " + std::to_string(static_cast<int32_t>(inMessage.GetPackedData()));
    };

    // The kind shown sends nothing; another resets the message.
    editor->GetKindMenu()->OnPopupText("3", 0, 0);
    EXPECT_THAT(Sent(), IsEmpty());
    // The menu's answers are one more than the kind, as kind 0 takes answer 1: "3" was Note On,
    // kind 2, and "9" is MMC Stop, kind 8.
    editor->GetKindMenu()->OnPopupText("9", 0, 0);
    EXPECT_THAT(Sent(), ElementsAre(replaced(GUI_NewMIDIMessage(eMIDIMsgKind_MMCStop))));

    editor->GetChannelMenu()->OnPopupText("16", 0, 0);
    DM_MIDIMsg channel = message;
    // Channels are offered as 1 to 16 and stored as 0 to 15.
    channel.SetChannel(15);
    EXPECT_THAT(Sent(), ElementsAre(replaced(channel)));

    // The interface's bounds, and the low 8 bits of what reaches it.
    GUI_MIDIParameterNI& velocity = editor->GetParameterInterface(2);
    EXPECT_EQ(velocity.GetValue(), 100);
    EXPECT_EQ(velocity.GetMaximum(), 127);
    // SetValue doesn't hold the value to the maximum of 127: 300 is 0x12C, and its low 8 bits,
    // 0x2C, make 44.
    velocity.SetValue(300);
    DM_MIDIMsg low = message;
    low.SetNthParameter(2, 300 & 0xFF);
    EXPECT_THAT(Sent(), ElementsAre(replaced(low)));

    // Enter closes it; the target's change closes it too.
    Input().Key(kVK_Return);
    Draw();
    EXPECT_FALSE(editor->IsVisible(true));
    MIDI()->EditRow(1, 0);
    Draw();
    // The editor was opened again for this, since the row it edits belongs to the former target.
    mConsole->mCurrentSnapshot.SetValue(DM_SnapshotTarget{3});
    mPage->OnSnapshotTargetChanged(nullptr);
    Draw();
    EXPECT_FALSE(editor->IsVisible(true));
    Take();
}

TEST_F(GUI_SnapshotMIDITest, ADoubleClickOpensTheEditorOnlyWhereItMay)
{
    MakeMessages(2, {2, 2});
    const Plt_Point second = Row(1);
    // The last argument is the click count: a double click arrives as a first click and then a
    // second one.
    Input().Click(second.x, second.y, 1);
    Input().Click(second.x, second.y, 2);
    Draw();
    EXPECT_TRUE(Editor()->IsVisible(true));
    EXPECT_EQ(Editor()->GetMessageIndex(), 1);
    // The editor took the key focus: the list let its selection go.
    EXPECT_EQ(GUI_KeyHandler::GetFocused(), Editor());
    // The clicks have sent selection requests of their own, so the test looks for this one among
    // them.
    EXPECT_THAT(Sent(), testing::Contains("midi focus -1"));
    Editor()->Close();

    MakeMessages(2, {2, 2}, "01");
    // Calls the list directly, so the lock is checked in EditRow itself and not just in the mouse
    // handling. The user gets a notice instead of the editor.
    MIDI()->EditRow(1, 0);
    EXPECT_FALSE(Editor()->IsVisible(true));
    EXPECT_THAT(Sent(), ElementsAre("locked notice"));
    // Made again without the lock, so that the collapsed pane is the one thing left that can
    // prevent the editor.
    MakeMessages(2, {2, 2});
    gGUIMixcore->mSnapshotMIDICollapsed.Set(true);
    MIDI()->EditRow(1, 0);
    EXPECT_FALSE(Editor()->IsVisible(true));
}

// ---- The plug-in list

TEST_F(GUI_SnapshotMIDITest, PlugInRowsNameTheirSlotTypeAndState)
{
    MakeEffectTypes({"Reverb", "Delay"});
    PutPlugIn(3, 1);
    PutPlugIn(26, 2);
    // The second argument marks the selected snapshots, one digit each: "01" selects snapshot 2,
    // which is also the target.
    MakeSnapshots(5, "01", "", 2);
    AddEntry(2, 3, true, true);
    AddEntry(2, 26, false, false);
    ShowPlugIns(true);
    Refresh();
    EXPECT_EQ(PlugIns()->GetRowCount(), 2);
    // Entries count from 1. With 25 slots a rack, slot 3 is "1-3" and slot 26 is "2-1"; the type's
    // name comes from the effect types made above.
    EXPECT_STREQ(GUI_SnapshotPlugInTable::GetEntryText(1).c_str(), "PI 1-3: Reverb");
    EXPECT_STREQ(GUI_SnapshotPlugInTable::GetEntryText(2).c_str(),
                 "PI 2-1: Delay - NO SETTINGS - BYPASSED");
    EXPECT_TRUE(Kt::MatchesGolden(PageImage(), "snapshots_page_plugins"));

    // One selected snapshot names it; the answers act on the snapshot the menu was opened for.
    Apply({"plug-in flag 1 1", "plug-in focus 1"});
    EXPECT_THAT(Items(PlugIns()->BuildContextMenu()),
                ElementsAre("Update Plug-In in Target Snapshot \"Song 2\"", "-", "Edit Plug-In",
                            "-", "Remove Plug-In from Target Snapshot \"Song 2\"", "-",
                            "Select All", "Deselect All (off)"));
    // The 2 is the snapshot that the menu was opened for; it comes back as the first number after
    // the command.
    PlugIns()->OnPopupText("Update Plug-In", 2, 0);
    PlugIns()->OnPopupText("Remove Plug-In", 2, 0);
    EXPECT_THAT(Sent(), ElementsAre("command 5 34 2 1 0", "command 5 35 2 0 0"));
    MakeSnapshots(5, "011", "", 2);
    // Row 1 is still selected, so there are now two plug-ins, and "011" selects snapshots 2 and 3.
    // The item's text therefore speaks of several of both.
    Apply({"plug-in flag 0 1"});
    EXPECT_EQ(Items(PlugIns()->BuildContextMenu())[0],
              "Update Selected Plug-Ins in Selected Snapshots");

    // Control+A selects the rows there are, not all hundred.
    GUI_KeyHandler::SetFocus(PlugIns());
    Take();
    Input().Control('A');
    Draw();
    // Two flags for the two rows, and the focus isn't sent.
    EXPECT_EQ(Selection(Sent()), "focus - on {0,1} of 2");
}

TEST_F(GUI_SnapshotMIDITest, ADoubleClickedPlugInOpensOnThePlugInsPage)
{
    MakeEffectTypes({"Reverb"});
    PutPlugIn(3, 1);
    MakeSnapshots(5, "01", "", 2);
    AddEntry(2, 3, true, true);
    ShowPlugIns(true);
    Refresh();
    PlugIns()->OpenPlugIn(0);
    // The page, the rack slot and the plug-in window are requested in this order.
    EXPECT_THAT(Sent(), ElementsAre("page 5", "rack slot 3", "plug-in window 1"));

    // A slot this system lacks (a TN48 has ten a rack): only the page, and the reason.
    CME_HWEnvironment small = mConsole->GetImageValue(mConsole->mCurrentHWEnvironment);
    small.mMainRackType = eFOHRackType_TN48;
    mConsole->mCurrentHWEnvironment.SetValue(small);
    // Slot 12 would lie in the first rack of 25 slots but is beyond the ten that this rack type
    // has.
    PutPlugIn(12, 1);
    AddEntry(2, 12, true, true);
    Refresh();
    // Shared with the TextCatch, so the test can still read the texts whatever becomes of the
    // property.
    auto footer = std::make_shared<std::vector<std::string>>();
    DM_FooterMessage(*mConsole, 0).AddValueChangedBehavior(new TextCatch(footer));
    // Row 1 is the entry for slot 12, added second.
    PlugIns()->OpenPlugIn(1);
    // The page still opens, but slot 0 and window 0 leave no rack slot chosen and no plug-in
    // window open.
    EXPECT_THAT(Sent(), ElementsAre("page 5", "rack slot 0", "plug-in window 0"));
    EXPECT_THAT(*footer, ElementsAre("The plug-in is in a rack slot that isn't available on "
                                     "this system."));
}
