// The target snapshot's large number and name and its note on the Snapshots page: what they show,
// what a typed number, name or note sends, when an edit may begin, the panels' two sizes, and an
// edit that the target leaves in the middle, which sends nothing.
#include "GUI/Pages/Snapshots/GUI_LargeSnapshotDisplay.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotNote.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotTable.h"
#include "GUI/Toolkit/Text/GUI_TextEditHost.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "tests/GUI/Pages/Snapshots/Kt_SnapshotsPage.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Their middles on the page: the content lies 56 pixels down.
constexpr Plt_Point cNumber{557 + 29, 56 + 10 + 17};
constexpr Plt_Point cName{615 + 100, 56 + 10 + 17};
constexpr Plt_Point cSmallNote{786 + 100, 56 + 219 + 80};

class GUI_SnapshotTargetPanesTest : public KtSnapshots::PageTest
{
protected:
    void DoubleClick(Plt_Point inAt)
    {
        Input().Click(inAt.x, inAt.y, 1);
        Input().Click(inAt.x, inAt.y, 2);
        Draw();
    }
    void SetComment(int32_t inNumber, const char* inText)
    {
        DM_SnapshotsLock lock;
        mConsole->GetSnapshotRecordForEdit(inNumber)->SetComment(Cmn_String(inText));
    }
    void Retarget(int32_t inTarget)
    {
        mConsole->mCurrentSnapshot.SetValue(DM_SnapshotTarget{inTarget});
        mPage->OnSnapshotTargetChanged(nullptr);
        Draw();
    }
    std::string EditedText()
    {
        GUI_TextEditHost* host = mPage->FindTextEditor();
        return host != nullptr && host->GetCurrentControl() != nullptr
                   ? host->GetCurrentControl()->GetText()
                   : std::string("(no edit)");
    }
    GUI_SnapshotNoteText* Note() { return mPage->GetNote()->GetNoteText(); }
};
} // namespace

TEST_F(GUI_SnapshotTargetPanesTest, ThePanesShowTheTargetAndLookAsTheirGoldenPictures)
{
    GUI_SnapshotNumberDisplay* number = mPage->GetNumberDisplay();
    GUI_SnapshotNameDisplay* name = mPage->GetNameDisplay();
    EXPECT_STREQ(number->GetText().c_str(), "");
    EXPECT_STREQ(name->GetText().c_str(), "");
    EXPECT_STREQ(Note()->GetText().c_str(), "");

    MakeSnapshots(20, "0001", "", 4);
    SetComment(4, "Lead vocal mic swapped for the handheld; check the monitor mix.");
    Draw();
    EXPECT_STREQ(number->GetText().c_str(), "004");
    EXPECT_STREQ(name->GetText().c_str(), "Song 4");
    EXPECT_TRUE(Kt::MatchesGolden(PageImage(), "snapshots_page_target"));

    // Italics exactly while the target is the last recalled one and modified since.
    const auto faces = [&]
    {
        Draw();
        return std::string(number->GetFontFace().c_str()) + "/" + name->GetFontFace().c_str();
    };
    mConsole->mLastRecalledSnapshotNumber.SetValue(4);
    EXPECT_EQ(faces(), "Arial/Arial");
    mConsole->mLastRecalledSnapshotDirty.SetValue(true);
    mPage->OnSnapshotStateChanged(1);
    EXPECT_EQ(faces(), "Arial Italic/Arial Italic");
    mConsole->mLastRecalledSnapshotNumber.SetValue(3);
    mPage->OnSnapshotPositionChanged(3);
    EXPECT_EQ(faces(), "Arial/Arial");

    // The note's setting enlarges it over the page, on its backdrop.
    gGUIMixcore->mSnapshotNoteCollapsed.Set(false);
    Draw();
    GUI_SnapshotNote* note = mPage->GetNote();
    EXPECT_EQ(note->GetPosition(), (Plt_Point{554, 53}));
    EXPECT_EQ(note->GetWidth(), 463);
    EXPECT_EQ(Note()->GetWidth(), 463 - 14);
    EXPECT_EQ(Note()->GetHeight(), 322 - 44);
    EXPECT_TRUE(Kt::MatchesGolden(PageImage(), "snapshots_page_note_open"));
    gGUIMixcore->mSnapshotNoteCollapsed.Set(true);
    Draw();
    EXPECT_EQ(note->GetPosition(), (Plt_Point{786, 219}));
    EXPECT_EQ(Note()->GetHeight(), 156 - 44);
}

TEST_F(GUI_SnapshotTargetPanesTest, ATypedNumberMovesTheSelectionSoTheTargetLandsThere)
{
    const struct
    {
        const char* name;
        const char* selected;
        int32_t target;
        const char* typed;
        std::vector<std::string> sent;
    } cases[] = {
        {"0 goes to the first place", "001", 3, "0", {"command 5 27 1 0 0"}},
        {"nothing typed goes there too", "001", 3, "", {"command 5 27 1 0 0"}},
        {"past the end ends the block at the last place", "0011", 3, "40", {"command 5 27 21 0 0"}},
        {"the middle of three, moved up", "000011100", 6, "2", {"command 5 27 1 0 0"}},
        {"a target not selected moves nothing", "1", 3, "5", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeSnapshots(20, c.selected, "", c.target);
        mPage->GetNumberDisplay()->SetText(Cmn_String(c.typed));
        EXPECT_EQ(Sent(), c.sent);
    }

    // Typed in place: the double-click asks for the target again, then edits it.
    MakeSnapshots(20, "0001", "0001", 4);
    DoubleClick(cNumber);
    EXPECT_THAT(Sent(), ElementsAre("target 1 4"));
    EXPECT_EQ(EditedText(), "004");
    Input().Type("12");
    Input().Key(kVK_Return);
    Draw();
    EXPECT_THAT(Sent(), ElementsAre("command 5 27 13 0 0"));
}

TEST_F(GUI_SnapshotTargetPanesTest, ADoubleClickedNameRenamesAnUnlockedTarget)
{
    // No target: nothing to edit.
    DoubleClick(cName);
    EXPECT_FALSE(mPage->GetNameDisplay()->IsEditing());
    EXPECT_THAT(Sent(), IsEmpty());

    MakeSnapshots(20, "0001", "", 4);
    DoubleClick(cName);
    EXPECT_THAT(Sent(), ElementsAre("target 1 4"));
    EXPECT_EQ(EditedText(), "Song 4");
    Input().Type("Chorus");
    Input().Key(kVK_Return);
    Draw();
    EXPECT_THAT(Sent(), ElementsAre("text Chorus|5|19|4|0|0"));

    // Tab commits and steps the target round the list.
    MakeSnapshots(20, "", "", 20);
    DoubleClick(cName);
    Take();
    Input().Type("Encore");
    Input().Key(kVK_Tab);
    Draw();
    EXPECT_THAT(Sent(), ElementsAre("text Encore|5|19|20|0|0", "target 3 1"));

    // Locked: the notice instead of the edit; the snapshot system off: nothing.
    MakeSnapshots(20, "0001", "0001", 4);
    DoubleClick(cName);
    EXPECT_FALSE(mPage->GetNameDisplay()->IsEditing());
    EXPECT_THAT(Sent(), ElementsAre("locked notice"));
    MakeSnapshots(20, "0001", "", 4);
    mConsole->mSnapshotSystemIsDisabled.SetValue(true);
    DoubleClick(cName);
    DoubleClick(cNumber);
    EXPECT_FALSE(mPage->GetNameDisplay()->IsEditing());
    EXPECT_FALSE(mPage->GetNumberDisplay()->IsEditing());
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(GUI_SnapshotTargetPanesTest, TheNoteIsEditedThroughTheDataModel)
{
    DoubleClick(cSmallNote);
    EXPECT_FALSE(Note()->IsEditing());

    MakeSnapshots(20, "", "", 20);
    SetComment(20, "Band walks on");
    DoubleClick(cSmallNote);
    EXPECT_EQ(EditedText(), "Band walks on");
    Input().Type("Lights down");
    // Enter makes a new line; Tab commits and steps to the next snapshot, the first.
    Input().Key(kVK_Tab);
    Draw();
    EXPECT_THAT(Sent(), ElementsAre("text Lights down|5|18|20|0|0", "target 3 1"));

    MakeSnapshots(20, "", "00001", 5);
    DoubleClick(cSmallNote);
    EXPECT_FALSE(Note()->IsEditing());
    EXPECT_THAT(Sent(), ElementsAre("locked notice"));
}

TEST_F(GUI_SnapshotTargetPanesTest, ATargetChangeInTheMiddleOfAnEditSendsNothing)
{
    MakeSnapshots(20, "", "", 4);
    SetComment(5, "Snapshot five's note");

    // The name's edit is dropped: what was typed for snapshot 4 never renames snapshot 5.
    DoubleClick(cName);
    Take();
    Input().Type("Bridge");
    Draw();
    Retarget(5);
    EXPECT_FALSE(mPage->GetNameDisplay()->IsEditing());
    EXPECT_THAT(Sent(), IsEmpty());

    // The note's edit goes on with the new target's note.
    Retarget(4);
    DoubleClick(cSmallNote);
    Input().Type("Four's note");
    Draw();
    Retarget(5);
    EXPECT_TRUE(Note()->IsEditing());
    EXPECT_EQ(EditedText(), "Snapshot five's note");
    EXPECT_THAT(Sent(), IsEmpty());
    Input().Key(kVK_Tab);
    Draw();
    EXPECT_THAT(Sent(), ElementsAre("text Snapshot five's note|5|18|5|0|0", "target 3 1"));
}
