// The Snapshots page's MIDI pane and note of the GUI's application object, against Mixcore as
// its own process: a snapshot made from the page, its MIDI pane enlarged, a Note On added from the
// add menu with the keys, its velocity typed in the message editor, and a note typed into the
// note pane all reach the data model's snapshot record through the window system's input.
#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Pages/Snapshots/GUIPage_Snapshots.h"
#include "GUI/Pages/Snapshots/GUI_MIDIEditorPane.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotMIDI.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotMIDITable.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotNote.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "tests/GUI/App/Kt_AppWithDataModel.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The page's top on the screen: below the header.
constexpr int32_t cSnapshotsPageTop = 48;

class GUISnapshotPanesApp : public KtGUI::AppWithDataModel
{
protected:
    GUIPage_Snapshots* Page() { return dynamic_cast<GUIPage_Snapshots*>(theApp.GetPage(3)); }
    static Plt_Point Middle(const GUI_Pane& inPane)
    {
        const Plt_Rect& r = inPane.GetWindowRect();
        return {(r.left + r.right) / 2, cSnapshotsPageTop + (r.top + r.bottom) / 2};
    }
    // A click; the second of two makes a double click.
    void Click(Plt_Point inAt, int32_t inClicks = 1)
    {
        for (int32_t click = 1; click <= inClicks; ++click)
        {
            mDisplay->Inject(Plt_RawInput::Pointer(Plt_RawInput::eKind_Motion, inAt.x, inAt.y));
            mDisplay->Inject(Plt_RawInput::Pointer(Plt_RawInput::eKind_ButtonDown, inAt.x, inAt.y,
                                                   Plt_RawInput::eButton_Left, click));
            mDisplay->Inject(Plt_RawInput::Pointer(Plt_RawInput::eKind_ButtonUp, inAt.x, inAt.y,
                                                   Plt_RawInput::eButton_Left, click));
        }
    }
    void Key(uint8_t inKey)
    {
        mDisplay->Inject(Plt_RawInput::Key(Plt_RawInput::eKind_KeyDown, inKey));
        mDisplay->Inject(Plt_RawInput::Key(Plt_RawInput::eKind_KeyUp, inKey));
    }
    void Type(const std::string& inText)
    {
        for (char c : inText)
        {
            mDisplay->Inject(
                Plt_RawInput::Key(Plt_RawInput::eKind_KeyDown, uint8_t(std::toupper(c))));
            mDisplay->Inject(Plt_RawInput::Text(std::string(1, c)));
            mDisplay->Inject(
                Plt_RawInput::Key(Plt_RawInput::eKind_KeyUp, uint8_t(std::toupper(c))));
        }
    }
    // Message 1 of snapshot 1 as the data model holds it; "Not Defined" while there is none.
    DM_MIDIMsg FirstMessage()
    {
        DM_MIDIMsg message;
        DM_SnapshotsLock lock;
        if (const DM_Snapshot* snapshot = mConsole->GetSnapshotRecord(1))
            snapshot->GetNthMIDIMsg(1, message);
        return message;
    }
    std::string Comment()
    {
        DM_SnapshotsLock lock;
        const DM_Snapshot* snapshot = mConsole->GetSnapshotRecord(1);
        return snapshot != nullptr ? snapshot->GetComment().c_str() : "";
    }
};
} // namespace

TEST_F(GUISnapshotPanesApp, AMessageAndANoteMadeOnThePageReachTheDataModel)
{
    mConsole->mGUIActivePage.RequestValue(3);
    ASSERT_TRUE(ServeUntil([&] { return Page() != nullptr && Page()->IsShown(); }));
    GUIPage_Snapshots* page = Page();
    Click(Middle(*page->GetNamedPane("mSnapshotNew")));
    ASSERT_TRUE(ServeUntil(
        [&] { return mConsole->GetImageValue(mConsole->mCurrentSnapshot).mValue == 1; }));

    // The MIDI pane enlarged by its setting, then a Note On from the add menu: the second kind.
    gGUIMixcore->mSnapshotMIDICollapsed.Set(false);
    GUI_SnapshotMIDI* midi = page->GetMIDIPane();
    ASSERT_TRUE(ServeUntil([&] { return !midi->GetAddButton()->IsDisabled(); }));
    Click(Middle(*midi->GetAddButton()));
    ASSERT_TRUE(ServeUntil([] { return GUI_PopupMenu::IsMenuOpen(); }));
    Key(kVK_Down);
    Key(kVK_Down);
    Key(kVK_Return);
    ASSERT_TRUE(ServeUntil([&] { return FirstMessage().GetKind() == eMIDIMsgKind_NoteOn; }))
        << "the snapshot holds " << FirstMessage().GetDescription().c_str();
    // The list shows it, selected, and holds the key focus.
    GUI_SnapshotMIDITable* list = midi->GetMIDIList();
    ASSERT_TRUE(ServeUntil([&] { return list->GetRowCount() == 1 && list->IsRowSelected(0); }));
    EXPECT_EQ(GUI_KeyHandler::GetFocused(), list);

    // Its velocity typed into the message editor.
    const Plt_Rect row = list->GetWindowRect();
    Click({row.left + 60, cSnapshotsPageTop + row.top + 10}, 2);
    GUI_MIDIEditorPane* editor = list->GetEditor();
    ASSERT_TRUE(ServeUntil([&] { return editor->IsVisible(true); }));
    Click(Middle(*editor->GetParameterEntry(2)));
    Type("99");
    Key(kVK_Return);
    int32_t velocity = 0;
    EXPECT_TRUE(
        ServeUntil([&] { return FirstMessage().GetNthParameter(2, velocity) && velocity == 99; }))
        << "the velocity is " << velocity;

    // A note typed into the note pane (the MIDI pane made small, off it); Tab commits it.
    gGUIMixcore->mSnapshotMIDICollapsed.Set(true);
    GUI_SnapshotNoteText* note = page->GetNote()->GetNoteText();
    Click(Middle(*note), 2);
    ASSERT_TRUE(ServeUntil([&] { return note->IsEditing(); }));
    Type("kick");
    Key(kVK_Tab);
    EXPECT_TRUE(ServeUntil([&] { return Comment() == "kick"; })) << "the note is " << Comment();
}
